/*
 * Keeps the picture as given and a drawn copy masked by the transparent colour; every setter
 * rebuilds that copy through Prepare and repaints. A click is reported only for a left press whose
 * release also lands inside the control.
 */
#include "Image.h"

#include <QBitmap>
#include <QMouseEvent>
#include <QPainter>

#include "Picture.h"

TImage::TImage(QWidget* Parent) : QWidget(Parent) {}

void TImage::SetPicture(const QPixmap& Value) {
    FPicture = Value;
    Prepare();
}

void TImage::SetTransparentColor(const QColor& Value) {
    FTransparentColor = Value;
    Prepare();
}

void TImage::SetAutoSize(bool Value) {
    FAutoSize = Value;
    Prepare();
}

void TImage::Prepare() {
    FDrawn = FPicture;
    if (!FDrawn.isNull() && FTransparentColor.isValid()) {
        // Pixels exactly of that colour become holes in the mask, which is always taken from the
        // unmasked original.
        FDrawn.setMask(FPicture.createMaskFromColor(FTransparentColor, Qt::MaskInColor));
    }
    if (FAutoSize && !FPicture.isNull()) resize(PictureSize(FPicture));
    update();
}

void TImage::paintEvent(QPaintEvent*) {
    if (FDrawn.isNull()) return;
    QPainter Painter(this);
    DrawPicture(Painter, QPoint(0, 0), FDrawn);
}

void TImage::mousePressEvent(QMouseEvent* Event) {
    FPressed = Event->button() == Qt::LeftButton;
    emit MouseDown(Event->button(), Event->position().toPoint());
}

void TImage::mouseReleaseEvent(QMouseEvent* Event) {
    const bool WasPressed = FPressed;
    FPressed = false;
    // A release outside the control or of another button clicks nothing, and FPressed is cleared
    // either way.
    if (WasPressed && Event->button() == Qt::LeftButton && rect().contains(Event->position().toPoint()))
        emit Click();
}
