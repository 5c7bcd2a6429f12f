#pragma once
// A picture on a window: drawn at its design size, with an optional transparent colour, clickable,
// with a hint shown on hover.

#include "ControlProps.h"

#include <QColor>
#include <QPixmap>
#include <QWidget>

class TImage : public QWidget, public TControlProps<TImage> {
    Q_OBJECT
    CLIPVANE_CONTROL_PROPERTIES

public:
    explicit TImage(QWidget* Parent = nullptr);

    QPixmap Picture() const { return FPicture; }
    // The picture, drawn at the top left; pixels of the transparent colour are left out.
    void SetPicture(const QPixmap& Value);
    // An invalid colour (the default) draws the picture opaque.
    QColor TransparentColor() const { return FTransparentColor; }
    void SetTransparentColor(const QColor& Value);
    // AutoSize (off by default): the control takes the picture's size.
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value);

signals:
    void Click();
    void MouseDown(Qt::MouseButton Button, QPoint Position);

protected:
    void paintEvent(QPaintEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;

private:
    void Prepare();
    QPixmap FPicture;
    QPixmap FDrawn;
    QColor FTransparentColor;
    bool FAutoSize = false;
    bool FPressed = false;
};
