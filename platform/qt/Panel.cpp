/*
 * Paints an optional fill, a flat frame and a centred caption in that order, and each setter asks
 * for a repaint.
 */
#include "Panel.h"

#include "FlatFrame.h"

#include <QPainter>

TPanel::TPanel(QWidget* Parent) : QWidget(Parent) {}

void TPanel::SetCaption(const QString& Value) {
    FCaption = Value;
    update();
}

void TPanel::SetColor(const QColor& Value) {
    FColor = Value;
    // Only a fully opaque fill tells Qt the widget covers its whole area, so Qt need not paint
    // what lies beneath it.
    setAttribute(Qt::WA_OpaquePaintEvent, Value.isValid() && Value.alpha() == 255);
    update();
}

void TPanel::SetFrameColor(const QColor& Value) {
    FFrameColor = Value;
    update();
}

void TPanel::paintEvent(QPaintEvent*) {
    QPainter Painter(this);
    if (FColor.isValid()) Painter.fillRect(rect(), FColor);
    if (FFrameColor.isValid()) {
        DrawFlatFrame(Painter, rect(), FFrameColor);
    }
    if (!FCaption.isEmpty()) {
        Painter.setPen(palette().color(QPalette::WindowText));
        Painter.drawText(rect(), Qt::AlignCenter | Qt::TextShowMnemonic, FCaption);
    }
}
