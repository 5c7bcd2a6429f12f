/*
 * Paints the close and minimize tabs onto a copy of the piece of skin each one covers. Each public
 * function picks a colour set by hot state and converts the background to premultiplied ARGB. It
 * then builds the body outline with TabShape, and PaintBody fills it with a gradient, a sheen and
 * an inner outline. The function adds its own glyph and ends the painter. FinishTopRow then
 * overwrites row 0 with the frame colour, so the frame line runs on through the tab.
 */
#include "Tabs.h"

#include "Palette.h"
#include "Raster.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace skingen {

namespace {

// Radius of the rounded lower corners, shared by TabShape and the outline in PaintBody so the
// stroke follows the filled edge.
constexpr double CornerRadius = 5.0;

// Gradient ends of the body and its outline colour; each tab function picks one set by its hot
// flag.
struct TabColours {
    QColor Top;
    QColor Bottom;
    QColor Outline;
};

// A tab body from row 1 to the bottom, rounded at the chosen lower corners.
QPainterPath TabShape(QSizeF size, bool roundLeft, bool roundRight) {
    const double r = CornerRadius;
    const double bottom = size.height();
    const double right = size.width();
    QPainterPath shape;
    // Row 0 is left out of the path; FinishTopRow paints it with the frame colour afterwards.
    shape.moveTo(0, 1);
    shape.lineTo(right, 1);
    if (roundRight) {
        // For a 40 x 20 tab the right side runs down to y 15, then curves to (35, 20) with its
        // control point in the corner itself.
        shape.lineTo(right, bottom - r);
        shape.quadTo(right, bottom, right - r, bottom);
    } else {
        shape.lineTo(right, bottom);
    }
    if (roundLeft) {
        shape.lineTo(r, bottom);
        shape.quadTo(0, bottom, 0, bottom - r);
    } else {
        shape.lineTo(0, bottom);
    }
    shape.closeSubpath();
    return shape;
}

void PaintBody(QPainter& painter, const QPainterPath& shape, const TabColours& colours, bool outlineLeft,
               bool outlineRight) {
    // The box's top is 1 because the shape starts at row 1, so the gradient spans only the body.
    const QRectF box = shape.boundingRect();
    QLinearGradient fill(0, box.top(), 0, box.bottom());
    fill.setColorAt(0.0, colours.Top);
    fill.setColorAt(1.0, colours.Bottom);
    painter.fillPath(shape, fill);

    // A light line under the frame gives the tab a rounded, glassy top.
    painter.fillRect(QRectF(0, 1, box.width(), 1), QColor(255, 255, 255, 70));
    // For a 20-high tab the box is 19 high: the sheen covers y 2 to 11.5 and fades out by y 10.5.
    // Intersecting it with the shape keeps it out of the corners.
    QLinearGradient sheen(0, 2, 0, box.height() / 2 + 1);
    sheen.setColorAt(0.0, QColor(255, 255, 255, 45));
    sheen.setColorAt(1.0, QColor(255, 255, 255, 0));
    QPainterPath upperHalf;
    upperHalf.addRect(QRectF(0, 2, box.width(), box.height() / 2));
    painter.fillPath(shape.intersected(upperHalf), sheen);

    // Outline on the sides that face the skin, inside the tab.
    painter.save();
    painter.setClipPath(shape);
    QPainterPath edge;
    // The half-pixel inset puts the 1-pixel pen on pixel centres; the clip cuts away any part that
    // falls outside the shape.
    const double inset = 0.5;
    const double r = CornerRadius;
    const double right = box.width() - inset;
    const double bottom = box.bottom() - inset;
    if (outlineLeft) {
        edge.moveTo(inset, 1);
        edge.lineTo(inset, bottom - r);
        edge.quadTo(inset, bottom, inset + r, bottom);
    } else {
        // Without a left outline the stroke starts at the bottom-left corner, so the bottom line
        // is drawn in every case.
        edge.moveTo(0, bottom);
    }
    if (outlineRight) {
        edge.lineTo(right - r, bottom);
        edge.quadTo(right, bottom, right, bottom - r);
        edge.lineTo(right, 1);
    } else {
        // Running to the full width carries the bottom line to the right edge where that side has
        // no outline.
        edge.lineTo(box.width(), bottom);
    }
    painter.strokePath(edge, QPen(colours.Outline, 1.0));
    painter.restore();
}

void FinishTopRow(QImage& picture) {
    FillDesignRect(picture, QRect(0, 0, DesignSize(picture).width(), 1), palette::Frame);
}

} // namespace

QImage PaintCloseTab(const QImage& background, bool hot, CloseTabStyle style) {
    const TabColours red =
        hot ? TabColours{QColor(0xFF, 0x7B, 0x5E), QColor(0xE8, 0x3A, 0x22), QColor(0x9E, 0x20, 0x12)}
            : TabColours{QColor(0xE8, 0x5A, 0x48), QColor(0xB3, 0x26, 0x1A), QColor(0x7A, 0x16, 0x0E)};
    // Alone rounds and outlines the left corner too; the right side is rounded and outlined in
    // both styles.
    const bool alone = style == CloseTabStyle::Alone;
    QImage picture = background.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QSize size = DesignSize(picture);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath shape = TabShape(size, alone, true);
    PaintBody(painter, shape, red, alone, true);
    // Beside the minimize tab, a 1-pixel dark column from row 1 down marks the seam in place of a
    // left outline.
    if (!alone) painter.fillRect(QRectF(0, 1, 1, size.height() - 1), QColor(0x4E, 0x10, 0x0A));

    // The cross, with a soft shadow so it stands off the red.
    QImage cross = NewLayer(size, ScaleOf(picture));
    {
        QPainter crossPainter(&cross);
        crossPainter.setRenderHint(QPainter::Antialiasing);
        crossPainter.setPen(QPen(Qt::white, 2.0, Qt::SolidLine, Qt::FlatCap));
        // For a 40-wide tab the centre is (20, 10.5), so the two strokes run between (16, 6.5) and
        // (24, 14.5).
        const QPointF centre(size.width() / 2.0, 10.5);
        constexpr double Arm = 4.0;
        crossPainter.drawLine(centre + QPointF(-Arm, -Arm), centre + QPointF(Arm, Arm));
        crossPainter.drawLine(centre + QPointF(Arm, -Arm), centre + QPointF(-Arm, Arm));
    }
    // The shadow goes down before the cross layer, so the cross covers it.
    DrawSoftShadow(painter, cross, QPointF(0, 1), 1, QColor(0x50, 0x05, 0x00, 150));
    painter.drawImage(0, 0, cross);
    painter.end();
    // The painter is ended before the top row is filled, so that row is written last and stays
    // exactly the frame colour.
    FinishTopRow(picture);
    return picture;
}

QImage PaintMinimizeTab(const QImage& background, bool hot) {
    const TabColours blue =
        hot ? TabColours{QColor(0x7C, 0xC8, 0xF0), QColor(0x3A, 0x92, 0xC8), QColor(0x1E, 0x5F, 0x8C)}
            : TabColours{QColor(0x55, 0xA8, 0xD8), QColor(0x23, 0x6B, 0x9E), QColor(0x15, 0x4A, 0x70)};
    QImage picture = background.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // Rounded and outlined on the left only; its right side meets the close tab.
    PaintBody(painter, TabShape(DesignSize(picture), true, false), blue, true, false);

    // The 9-wide bar starts at x 9, centring it in the 27-wide tab; its shadow is the same bar one
    // row lower.
    const QRectF bar(9, 12, 9, 2);
    painter.fillRect(bar.translated(0, 1), QColor(0x00, 0x2A, 0x4A, 110));
    painter.fillRect(bar, Qt::white);
    painter.end();
    FinishTopRow(picture);
    return picture;
}

} // namespace skingen
