/*
 * Draws the whole check box itself: a flat-framed box whose fill depends on disabled, pressed, hot
 * or plain, a two-stroke tick while checked, the caption with its access key underlined, and a
 * dotted focus rectangle. Enter and leave events keep FHot, which makes the box hot while the
 * mouse is over it. Focus events keep FFocusShown, so the rectangle shows only for keyboard focus.
 * Click is re-emitted from toggled, and hitButton makes the caption clickable too.
 */
#include "CheckBox.h"

#include "Colors.h"
#include "FlatFrame.h"

#include <QEnterEvent>
#include <QFocusEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int BoxSize = 13;
constexpr int CaptionGap = 5;
} // namespace

TCheckBox::TCheckBox(QWidget* Parent) : QCheckBox(Parent) {
    setAttribute(Qt::WA_Hover);
    // toggled comes for every real change: a click, the space key, and the program.
    connect(this, &QCheckBox::toggled, this, [this] { emit Click(); });
}

QSize TCheckBox::sizeHint() const {
    const QFontMetrics Metrics(font());
    // Width is box, gap, caption and 2 spare pixels; height is at least 17. A 40-pixel caption in
    // a 15-pixel font gives 60 x 19.
    return QSize(BoxSize + CaptionGap + Metrics.horizontalAdvance(text()) + 2,
                 qMax(BoxSize + 4, Metrics.height() + 4));
}

void TCheckBox::paintEvent(QPaintEvent*) {
    QPainter Painter(this);
    const bool Enabled = isEnabled();
    // Pressing also counts as hot, but a disabled box is never hot.
    const bool Hot = (FHot || isDown()) && Enabled;
    // The box is centred vertically: in a 19-pixel control its top is (19 - 13) / 2 = 3.
    const QRect Box(0, (height() - BoxSize) / 2, BoxSize, BoxSize);

    // The box: a flat frame, white inside, a light blue inside while hot.
    QLinearGradient Fill(0, Box.top(), 0, Box.bottom());
    if (!Enabled) {
        Fill.setColorAt(0, QColor(0xF4, 0xF4, 0xF4));
        Fill.setColorAt(1, QColor(0xF4, 0xF4, 0xF4));
    } else if (isDown()) {
        Fill.setColorAt(0, PressedFillColor());
        Fill.setColorAt(1, HotFillColor());
    } else if (Hot) {
        Fill.setColorAt(0, Qt::white);
        Fill.setColorAt(1, HotFillColor());
    } else {
        Fill.setColorAt(0, Qt::white);
        Fill.setColorAt(1, Qt::white);
    }
    // The fill is inset by one pixel so the frame drawn next surrounds it without being covered.
    Painter.fillRect(Box.adjusted(1, 1, -1, -1), Fill);
    DrawFlatFrame(Painter, Box, !Enabled ? DisabledFrameColor() : Hot ? HotFrameColor() : FlatFrameColor());

    if (isChecked()) {
        // A tick in two strokes, antialiased.
        Painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath Tick;
        // Tick points are offsets from the box's top-left, chosen to fit inside the 13-pixel box.
        Tick.moveTo(Box.left() + 3.0, Box.top() + 6.5);
        Tick.lineTo(Box.left() + 5.5, Box.top() + 9.0);
        Tick.lineTo(Box.left() + 10.0, Box.top() + 3.5);
        Painter.setPen(QPen(Enabled ? QColor(0x12, 0x5E, 0x96) : DisabledTextColor(), 1.8, Qt::SolidLine,
                            Qt::RoundCap, Qt::RoundJoin));
        Painter.setBrush(Qt::NoBrush);
        Painter.drawPath(Tick);
        // Antialiasing is switched off again so the caption and the dotted rectangle are drawn
        // without it.
        Painter.setRenderHint(QPainter::Antialiasing, false);
    }

    // Box.right() is 12, so the caption starts at x = 18.
    const QRect Caption(Box.right() + 1 + CaptionGap, 0, width() - BoxSize - CaptionGap, height());
    Painter.setPen(Enabled ? palette().color(QPalette::WindowText) : DisabledTextColor());
    Painter.drawText(Caption, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, text());
    if (FFocusShown && hasFocus()) {
        // The same flags as drawText, so the dotted rectangle hugs the drawn text rather than the
        // whole caption area.
        const QRect Used =
            Painter.boundingRect(Caption, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, text());
        Painter.setPen(QPen(FlatFrameColor(), 1, Qt::DotLine));
        Painter.drawRect(Used.adjusted(-2, -1, 1, 0));
    }
}

// The whole control, including the gap and the caption, takes clicks.
bool TCheckBox::hitButton(const QPoint& Position) const {
    return rect().contains(Position);
}

void TCheckBox::enterEvent(QEnterEvent* Event) {
    QCheckBox::enterEvent(Event);
    FHot = true;
    update();
}

void TCheckBox::leaveEvent(QEvent* Event) {
    QCheckBox::leaveEvent(Event);
    FHot = false;
    update();
}

void TCheckBox::focusInEvent(QFocusEvent* Event) {
    QCheckBox::focusInEvent(Event);
    // Focus from a mouse click or from the program shows no rectangle.
    FFocusShown = Event->reason() == Qt::TabFocusReason || Event->reason() == Qt::BacktabFocusReason;
    update();
}

void TCheckBox::focusOutEvent(QFocusEvent* Event) {
    QCheckBox::focusOutEvent(Event);
    FFocusShown = false;
    update();
}
