#pragma once
// The one-pixel flat frame of the controls.

#include <QColor>
#include <QPainter>
#include <QRect>

// A frame one design pixel wide just inside Outer, filled edge by edge. On a screen at a
// scale between whole numbers (1.5) a widget may begin in the middle of a device pixel;
// a line drawn with a pen would lie half outside the widget there and its top and left
// edges would vanish, while filled edges always keep the device pixels they cover.
inline void DrawFlatFrame(QPainter& Painter, const QRect& Outer, const QColor& Color) {
    if (Outer.isEmpty()) return;
    Painter.fillRect(QRect(Outer.left(), Outer.top(), Outer.width(), 1), Color);
    if (Outer.height() > 1) Painter.fillRect(QRect(Outer.left(), Outer.bottom(), Outer.width(), 1), Color);
    if (Outer.height() > 2) {
        Painter.fillRect(QRect(Outer.left(), Outer.top() + 1, 1, Outer.height() - 2), Color);
        if (Outer.width() > 1)
            Painter.fillRect(QRect(Outer.right(), Outer.top() + 1, 1, Outer.height() - 2), Color);
    }
}
