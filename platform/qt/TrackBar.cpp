/*
 * Implements a horizontal integer slider: SetMin, SetMax and SetPosition keep Min < Max and Min <=
 * Position <= Max, repaint, and only SetPosition emits Change, and only when the stored value
 * moves. ThumbLeftFor maps a position linearly onto the thumb's travel (width minus both borders
 * and one thumb), and PositionAtThumbLeft maps a left edge back with rounding, so presses, drags,
 * keys and the wheel all end in SetPosition. Painting draws a white background, a framed groove,
 * the thumb (a masked picture cut from a strip, or an ellipse when none is set) and, after
 * keyboard focus, a dotted focus rectangle. A drag lives in FDragging and FGrabOffset and ends on
 * a left-button release or on an enable change.
 */
#include "TrackBar.h"

#include "Colors.h"
#include "FlatFrame.h"
#include "Picture.h"

#include <QBitmap>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

TTrackBar::TTrackBar(QWidget* Parent) : QWidget(Parent) {
    // StrongFocus lets both Tab and a click give focus, which keyPressEvent needs before any key
    // reaches it.
    setFocusPolicy(Qt::StrongFocus);
    // Mouse tracking delivers mouseMoveEvent with no button held, which the hot-thumb tracking in
    // mouseMoveEvent relies on.
    setMouseTracking(true);
    // paintEvent fills the whole rect with white, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TTrackBar::SetMin(int Value) {
    FMin = Value;
    // Example: Min set to 10 while Max is 10 gives Max 11, so the range used as a divisor in
    // ThumbLeftFor never reaches zero.
    if (FMax <= FMin) FMax = FMin + 1;
    // Re-clamps the current position into the new range, which may emit Change.
    SetPosition(FPosition);
    update();
}

void TTrackBar::SetMax(int Value) {
    FMax = Value <= FMin ? FMin + 1 : Value;
    SetPosition(FPosition);
    update();
}

void TTrackBar::SetPosition(int Value) {
    const int Clamped = qBound(FMin, Value, FMax);
    // An unchanged value returns before repainting or emitting, so a drag that stays within one
    // step sends no Change.
    if (Clamped == FPosition) return;
    FPosition = Clamped;
    update();
    emit Change();
}

void TTrackBar::SetThumbStrip(const QPixmap& Strip) {
    // Both pictures are cleared first, so a strip too small for three cells leaves them null and
    // PaintThumb falls back to the ellipse.
    FThumb = QPixmap();
    FThumbDisabled = QPixmap();
    const QSize StripSize = PictureSize(Strip);
    if (StripSize.width() >= 3 * ThumbSize && StripSize.height() >= ThumbSize) {
        // Black in the mask cell is the thumb's shape. The cells are cut at the strip's
        // own resolution, so a strip for a scaled screen keeps its fine pixels.
        const QImage Mask = PicturePart(Strip, QRect(ThumbSize, 0, ThumbSize, ThumbSize)).toImage();
        // One Shape masks both the normal and the disabled cell, so both thumbs share one outline.
        const QBitmap Shape =
            QBitmap::fromImage(Mask.createMaskFromColor(QColor(Qt::black).rgb(), Qt::MaskOutColor)
                                   .convertToFormat(QImage::Format_Mono));
        FThumb = PicturePart(Strip, QRect(0, 0, ThumbSize, ThumbSize));
        FThumb.setMask(Shape);
        FThumbDisabled = PicturePart(Strip, QRect(2 * ThumbSize, 0, ThumbSize, ThumbSize));
        FThumbDisabled.setMask(Shape);
    }
    update();
}

int TTrackBar::ThumbLeftFor(int PositionValue) const {
    // The range is taken in 64 bits, so Max - Min cannot overflow even when the range spans the
    // whole int span.
    const qint64 Range = static_cast<qint64>(FMax) - FMin;
    const qint64 Offset = qBound<qint64>(0, static_cast<qint64>(PositionValue) - FMin, Range);
    // A widget narrower than 26 pixels has negative travel; clamping to 0 pins the thumb at
    // BorderWidth.
    const qint64 Travel = qMax(0, ThumbTravel());
    // Both factors are non-negative: integer division rounds down.
    return BorderWidth + static_cast<int>(Travel * Offset / Range);
}

int TTrackBar::ThumbLeft() const {
    return ThumbLeftFor(FPosition);
}

QRect TTrackBar::ThumbRect() const {
    // The thumb starts at y 1, so its 18 rows fit within the 20-pixel height of sizeHint.
    return QRect(ThumbLeft(), 1, ThumbSize, ThumbSize);
}

int TTrackBar::PositionAtThumbLeft(int Left) const {
    const int Travel = ThumbTravel();
    // With no travel every left edge means Min, and the division below never divides by zero.
    if (Travel <= 0) return FMin;
    const qint64 Offset = qBound(0, Left - BorderWidth, Travel);
    const qint64 Range = static_cast<qint64>(FMax) - FMin;
    // Adding half the travel rounds to the nearest position. Example: travel 200, range 10, left
    // 69: offset 65, (650 + 100) / 200 = 3, and ThumbLeftFor(3) gives back 64.
    return FMin + static_cast<int>((Offset * Range + Travel / 2) / Travel);
}

QSize TTrackBar::sizeHint() const {
    // A width of 449 gives the thumb 423 pixels of travel.
    return QSize(449, 20);
}

void TTrackBar::PaintThumb(QPainter& Painter, const QRect& Rect) const {
    const QPixmap& Picture = isEnabled() ? FThumb : FThumbDisabled;
    if (!Picture.isNull()) {
        DrawPicture(Painter, Rect.topLeft(), Picture);
        return;
    }
    // Saving and restoring the painter keeps antialiasing, pen and brush from reaching the focus
    // rectangle drawn afterwards in paintEvent.
    Painter.save();
    Painter.setRenderHint(QPainter::Antialiasing);
    Painter.setPen(isEnabled() ? FlatFrameColor() : QColor(0xA0, 0xA0, 0xA0));
    Painter.setBrush(isEnabled() ? QColor(0xBF, 0xE4, 0xF5) : QColor(0xE0, 0xE0, 0xE0));
    // Insetting by 1.5 keeps the one-pixel outline inside the thumb's 18-pixel cell.
    Painter.drawEllipse(QRectF(Rect).adjusted(1.5, 1.5, -1.5, -1.5));
    Painter.restore();
}

void TTrackBar::paintEvent(QPaintEvent*) {
    QPainter Painter(this);
    Painter.fillRect(rect(), Qt::white);
    // The groove: border plus half a thumb in from each end, 4 pixels high at y 8.
    const QRect Groove(BorderWidth + ThumbSize / 2, 8, width() - 2 * (BorderWidth + ThumbSize / 2), 4);
    Painter.fillRect(Groove, isEnabled() ? QColor(Qt::white) : ButtonFaceColor());
    DrawFlatFrame(Painter, Groove, FlatFrameColor());
    // Drawn after the groove, so the thumb covers it.
    PaintThumb(Painter, ThumbRect());
    if (FFocusShown && hasFocus()) {
        Painter.setPen(QPen(FlatFrameColor(), 1, Qt::DotLine));
        Painter.setBrush(Qt::NoBrush);
        // Shrinking by one pixel on the right and bottom keeps the one-pixel rectangle's far edges
        // inside the widget.
        Painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void TTrackBar::mousePressEvent(QMouseEvent* Event) {
    if (!isEnabled() || Event->button() != Qt::LeftButton) return;
    const int X = Event->position().toPoint().x();
    const QRect Thumb = ThumbRect();
    if (Thumb.contains(Event->position().toPoint())) {
        // Keeping the grabbed point's distance from the thumb's left edge stops a press on the
        // thumb from making it jump.
        FGrabOffset = X - Thumb.left();
    } else {
        // A press beside the thumb brings the thumb's middle under the mouse.
        FGrabOffset = ThumbSize / 2;
        // Example: a press at x 109 puts the thumb's left at 100, and PositionAtThumbLeft turns
        // that into the nearest position.
        SetPosition(PositionAtThumbLeft(X - FGrabOffset));
    }
    FDragging = true;
}

void TTrackBar::mouseMoveEvent(QMouseEvent* Event) {
    const QPoint Point = Event->position().toPoint();
    // While dragging, the hot state is left as it was, and a mouse beyond either end clamps
    // through PositionAtThumbLeft.
    if (FDragging) {
        SetPosition(PositionAtThumbLeft(Point.x() - FGrabOffset));
        return;
    }
    const bool Hot = isEnabled() && ThumbRect().contains(Point);
    if (Hot != FThumbHot) {
        FThumbHot = Hot;
        update();
    }
}

void TTrackBar::mouseReleaseEvent(QMouseEvent* Event) {
    // Only the left button ends a drag; releasing another button leaves it running.
    if (Event->button() == Qt::LeftButton) FDragging = false;
}

void TTrackBar::keyPressEvent(QKeyEvent* Event) {
    const qint64 Range = static_cast<qint64>(FMax) - FMin;
    // Without a set size the line step is a hundredth of the range, at least 1: range 10 gives 1,
    // range 1000 gives 10, and its Page a tenth, 100.
    const int Line = FLineSize > 0 ? FLineSize : static_cast<int>(qMax<qint64>(1, Range / 100));
    const int Page = FPageSize > 0 ? FPageSize : static_cast<int>(qMax<qint64>(1, Range / 10));
    switch (Event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Down:
        // The step is taken in 64 bits and clamped at Min before narrowing, so a large step near
        // the int limits cannot wrap; Down moves like Left.
        SetPosition(static_cast<int>(qMax<qint64>(FMin, static_cast<qint64>(FPosition) - Line)));
        break;
    case Qt::Key_Right:
    case Qt::Key_Up:
        SetPosition(static_cast<int>(qMin<qint64>(FMax, static_cast<qint64>(FPosition) + Line)));
        break;
    case Qt::Key_PageDown:
        SetPosition(static_cast<int>(qMax<qint64>(FMin, static_cast<qint64>(FPosition) - Page)));
        break;
    case Qt::Key_PageUp:
        SetPosition(static_cast<int>(qMin<qint64>(FMax, static_cast<qint64>(FPosition) + Page)));
        break;
    case Qt::Key_Home:
        SetPosition(FMin);
        break;
    case Qt::Key_End:
        SetPosition(FMax);
        break;
    default:
        // Unhandled keys go to the base class so they still reach the widget's parents.
        QWidget::keyPressEvent(Event);
    }
}

void TTrackBar::wheelEvent(QWheelEvent* Event) {
    if (!isEnabled()) return;
    const qint64 Range = static_cast<qint64>(FMax) - FMin;
    const int Line = FLineSize > 0 ? FLineSize : static_cast<int>(qMax<qint64>(1, Range / 100));
    // Only whole 120-unit notches count: a smaller delta, as from a fine-grained touchpad,
    // truncates to 0 and is dropped, with no remainder carried to the next event.
    const int Steps = Event->angleDelta().y() / 120;
    if (Steps == 0) return;
    // A positive delta (wheel away from the user) raises the position by one line step per notch.
    const qint64 Target = static_cast<qint64>(FPosition) + static_cast<qint64>(Steps) * Line;
    SetPosition(static_cast<int>(qBound(static_cast<qint64>(FMin), Target, static_cast<qint64>(FMax))));
    Event->accept();
}

void TTrackBar::leaveEvent(QEvent* Event) {
    QWidget::leaveEvent(Event);
    // Leaving the widget clears the hot thumb, since no move event inside it will arrive to do so.
    if (FThumbHot) {
        FThumbHot = false;
        update();
    }
}

void TTrackBar::changeEvent(QEvent* Event) {
    QWidget::changeEvent(Event);
    if (Event->type() == QEvent::EnabledChange) {
        // Disabling or enabling ends any drag, so a press made before disabling cannot keep moving
        // the thumb, and repaints for the other look.
        FDragging = false;
        update();
    }
}

void TTrackBar::focusInEvent(QFocusEvent* Event) {
    QWidget::focusInEvent(Event);
    // Only Tab and Backtab show the focus rectangle; focus taken by a click or otherwise does not.
    FFocusShown = Event->reason() == Qt::TabFocusReason || Event->reason() == Qt::BacktabFocusReason;
    update();
}

void TTrackBar::focusOutEvent(QFocusEvent* Event) {
    QWidget::focusOutEvent(Event);
    FFocusShown = false;
    update();
}
