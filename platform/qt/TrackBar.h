#pragma once
// The position bar: an integer range with a thumb the user drags, drawn in the designed
// look (groove with a flat frame, a picture thumb).

#include "ControlProps.h"

#include <QPixmap>
#include <QWidget>

class TTrackBar : public QWidget, public TControlProps<TTrackBar> {
    Q_OBJECT
    CLIPVANE_CONTROL_PROPERTIES
    Q_PROPERTY(int Min READ Min WRITE SetMin)
    Q_PROPERTY(int Max READ Max WRITE SetMax)
    Q_PROPERTY(int Position READ Position WRITE SetPosition)

public:
    // The border at each end and the thumb's size.
    static constexpr int BorderWidth = 4;
    static constexpr int ThumbSize = 18;

    explicit TTrackBar(QWidget* Parent = nullptr);

    int Min() const { return FMin; }
    // The maximum stays above the minimum; the position stays within both.
    void SetMin(int Value);
    int Max() const { return FMax; }
    // A maximum not above the minimum becomes the minimum + 1; a maximum below the
    // position moves the position to it.
    void SetMax(int Value);
    int Position() const { return FPosition; }
    // Clamped into [Min, Max]. Change() fires only when the position really changes.
    void SetPosition(int Value);

    // The steps of the arrow keys and of Page Up/Down (0: a hundredth / a tenth of the
    // range).
    void SetLineSize(int Value) { FLineSize = Value; }
    void SetPageSize(int Value) { FPageSize = Value; }

    // The thumb picture: three 18 x 18 cells side by side (thumb, mask, disabled thumb);
    // black in the mask is the thumb's shape. Without one a round thumb is drawn.
    void SetThumbStrip(const QPixmap& Strip);

    // The thumb's left edge in the bar: 4 + (Width - 26) * (p - Min) / (Max - Min),
    // rounded down.
    int ThumbLeft() const;
    // The thumb's left edge for any position (the mark images use the same travel).
    int ThumbLeftFor(int PositionValue) const;
    // The travel of the thumb in pixels: Width - 26.
    int ThumbTravel() const { return width() - 2 * BorderWidth - ThumbSize; }
    bool IsThumbHot() const { return FThumbHot; }

    QSize sizeHint() const override;

signals:
    void Change();

protected:
    void paintEvent(QPaintEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void wheelEvent(QWheelEvent* Event) override;
    void leaveEvent(QEvent* Event) override;
    void changeEvent(QEvent* Event) override;
    void focusInEvent(QFocusEvent* Event) override;
    void focusOutEvent(QFocusEvent* Event) override;

private:
    int PositionAtThumbLeft(int Left) const;
    QRect ThumbRect() const;
    void PaintThumb(class QPainter& Painter, const QRect& Rect) const;
    int FMin = 0, FMax = 10, FPosition = 0;
    int FLineSize = 0, FPageSize = 0;
    QPixmap FThumb, FThumbDisabled;
    bool FDragging = false;
    int FGrabOffset = 0;
    bool FThumbHot = false;
    bool FFocusShown = false; // focus came by keyboard: draw the focus rectangle
};
