/*
 * Draws the three title-band icons as vector paths with gradient fills in fixed button
 * coordinates. Most edges sit on half pixels, so that 1-pixel strokes land on pixel centres. Each
 * painter sets its own pen and brush before its shapes, so it does not depend on the caller's
 * painter state. It does leave the last pen and brush set on that painter.
 */
#include "TitleIcons.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTransform>

namespace skingen {

namespace {

// Two beamed eighth notes; the heads sit on (headX, headY) pairs.
QPainterPath BeamedNotes() {
    // One note head, an ellipse with radii 3.6 x 2.7 tilted by 22 degrees; it is copied to both
    // head positions.
    QPainterPath head;
    head.addEllipse(QPointF(0, 0), 3.6, 2.7);
    const QTransform tilt = QTransform().rotate(-22);
    QPainterPath notes;
    notes.addPath(tilt.map(head).translated(27.0, 31.0));
    notes.addPath(tilt.map(head).translated(37.5, 28.5));
    // The stems are 1.7 wide and 16 high and end at y 30.5 and 28, near their heads; the second
    // stem's right edge, 41.8, is where the beam ends.
    notes.addRect(QRectF(29.6, 14.5, 1.7, 16.0));
    notes.addRect(QRectF(40.1, 12.0, 1.7, 16.0));
    QPainterPath beam;
    // The beam is a parallelogram 3.8 thick from the first stem's top to the second stem's right
    // edge, falling 3 over 12.2, about the slope from head to head.
    beam.moveTo(29.6, 14.5);
    beam.lineTo(41.8, 11.5);
    beam.lineTo(41.8, 15.3);
    beam.lineTo(29.6, 18.3);
    beam.closeSubpath();
    notes.addPath(beam);
    // simplified() merges the overlapping heads, stems and beam into one outline, so the pen
    // strokes only its outer edge.
    return notes.simplified();
}

} // namespace

void PaintDocumentIcon(QPainter& painter) {
    // Fold is the size of the cut top-right corner.
    constexpr double Left = 19.5, Top = 3.5, Right = 44.5, Bottom = 38.5, Fold = 8.0;
    QPainterPath page;
    page.moveTo(Left, Top);
    // The page runs (19.5, 3.5), (36.5, 3.5), (44.5, 11.5), (44.5, 38.5), (19.5, 38.5).
    page.lineTo(Right - Fold, Top);
    page.lineTo(Right, Top + Fold);
    page.lineTo(Right, Bottom);
    page.lineTo(Left, Bottom);
    page.closeSubpath();

    QLinearGradient paper(Left, Top, Right, Bottom);
    paper.setColorAt(0.0, QColor(0xFF, 0xFF, 0xFF));
    paper.setColorAt(1.0, QColor(0xDD, 0xE7, 0xF0));
    painter.setBrush(paper);
    painter.setPen(QPen(QColor(0x6F, 0x84, 0x99), 1.0));
    painter.drawPath(page);

    QPainterPath fold;
    fold.moveTo(Right - Fold, Top);
    fold.lineTo(Right - Fold, Top + Fold);
    fold.lineTo(Right, Top + Fold);
    fold.closeSubpath();
    // The gradient runs from the fold's inner corner (36.5, 11.5) to the middle of the cut edge
    // (40.5, 7.5), darkest at the crease.
    QLinearGradient foldFill(Right - Fold, Top + Fold, Right - Fold / 2, Top + Fold / 2);
    foldFill.setColorAt(0.0, QColor(0xC4, 0xD1, 0xDE));
    foldFill.setColorAt(1.0, QColor(0xF4, 0xF7, 0xFA));
    painter.setBrush(foldFill);
    // The fold is stroked with the page's pen, which is still set.
    painter.drawPath(fold);

    // Spans y 11 to 34, roughly from the top of the beam to the bottom of the heads.
    QLinearGradient green(0, 11, 0, 34);
    green.setColorAt(0.0, QColor(0x4C, 0xD0, 0x62));
    green.setColorAt(1.0, QColor(0x17, 0x86, 0x32));
    painter.setPen(QPen(QColor(0x0F, 0x5E, 0x22, 160), 0.8));
    painter.setBrush(green);
    painter.drawPath(BeamedNotes());
}

void PaintFloppyIcon(QPainter& painter) {
    // The body spans x 16.5..47.5 and y 4.5..37.5.
    const QRectF body(16.5, 4.5, 31, 33);
    QPainterPath shape;
    shape.addRoundedRect(body, 3, 3);
    QPainterPath notch;
    // The notch triangle runs from (42.5, 3.5) to (48.5, 9.5), one pixel past the top and right
    // edges, so the cut leaves no thin strip of body along them.
    notch.moveTo(body.right() - 5, body.top() - 1);
    notch.lineTo(body.right() + 1, body.top() - 1);
    notch.lineTo(body.right() + 1, body.top() + 5);
    notch.closeSubpath();
    shape = shape.subtracted(notch);

    QLinearGradient casing(body.topLeft(), body.bottomRight());
    casing.setColorAt(0.0, QColor(0x4A, 0x6C, 0x9C));
    casing.setColorAt(1.0, QColor(0x1D, 0x31, 0x52));
    painter.setBrush(casing);
    painter.setPen(QPen(QColor(0x13, 0x21, 0x38), 1.0));
    painter.drawPath(shape);

    // Sheen over the upper casing.
    QPainterPath upper;
    upper.addRect(QRectF(body.left(), body.top(), body.width(), 16));
    QLinearGradient sheen(0, body.top(), 0, body.top() + 16);
    sheen.setColorAt(0.0, QColor(255, 255, 255, 60));
    sheen.setColorAt(1.0, QColor(255, 255, 255, 0));
    // Intersecting with the body keeps the sheen inside the rounded corners and the notch.
    painter.fillPath(shape.intersected(upper), sheen);

    // Metal shutter with its window.
    const QRectF shutter(23.5, 4.5, 17, 11);
    // The shutter shares the body's top edge and ends at x 40.5, short of the notch at 42.5; the
    // bright band near 45% runs across it.
    QLinearGradient metal(shutter.topLeft(), shutter.topRight());
    metal.setColorAt(0.0, QColor(0xB4, 0xBE, 0xCA));
    metal.setColorAt(0.45, QColor(0xF4, 0xF7, 0xFA));
    metal.setColorAt(1.0, QColor(0xA2, 0xAD, 0xBA));
    painter.setBrush(metal);
    painter.setPen(QPen(QColor(0x5B, 0x68, 0x78), 1.0));
    painter.drawRect(shutter);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x25, 0x2D, 0x3A));
    // The window is drawn with no pen, x 34 to 38 and y 6.5 to 13.5, inside the shutter's border.
    painter.drawRect(QRectF(34.0, 6.5, 4.0, 7.0));

    // Paper label with a red stripe and writing lines.
    const QRectF label(21.5, 20.5, 21, 15);
    QLinearGradient paper(0, label.top(), 0, label.bottom());
    paper.setColorAt(0.0, QColor(0xFF, 0xFF, 0xFF));
    paper.setColorAt(1.0, QColor(0xE1, 0xE8, 0xF0));
    painter.setBrush(paper);
    painter.setPen(QPen(QColor(0x13, 0x21, 0x38, 120), 1.0));
    painter.drawRoundedRect(label, 1.5, 1.5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xE0, 0x4B, 0x3A));
    // The stripe starts where the label's 1-pixel border ends, x 22 and y 21.
    painter.drawRect(QRectF(22.0, 21.0, 20.0, 2.5));
    painter.setBrush(QColor(0x9F, 0xB4, 0xCB));
    for (double y : {26.0, 29.5, 33.0})
        painter.drawRect(QRectF(24.0, y, 16.0, 1.0));
}

void PaintInfoIcon(QPainter& painter) {
    // With radius 16.5 the sign spans x 15.5..48.5 and y 4.5..37.5, inside the icon box.
    const QPointF centre(32.0, 21.0);
    constexpr double Radius = 16.5;

    // The centre and focal point sit up and left of the disc, so the light spot falls there; the
    // radius of 24.75 reaches past the far edge.
    QRadialGradient sphere(centre + QPointF(-4, -6), Radius * 1.5, centre + QPointF(-4, -8));
    sphere.setColorAt(0.0, QColor(0x7E, 0xC8, 0xFF));
    sphere.setColorAt(0.55, QColor(0x22, 0x78, 0xD8));
    sphere.setColorAt(1.0, QColor(0x0B, 0x43, 0x97));
    painter.setBrush(sphere);
    painter.setPen(QPen(QColor(0xFF, 0xFF, 0xFF, 235), 1.8));
    // Shrinking by half the 1.8 pen width keeps the ring's outer edge at Radius.
    painter.drawEllipse(centre, Radius - 0.9, Radius - 0.9);

    // Glassy reflection on the upper half.
    QLinearGradient gloss(0, centre.y() - Radius, 0, centre.y());
    gloss.setColorAt(0.0, QColor(255, 255, 255, 130));
    gloss.setColorAt(1.0, QColor(255, 255, 255, 8));
    painter.setPen(Qt::NoPen);
    painter.setBrush(gloss);
    // The gloss spans x 20.5..43.5 and y 7..21, the disc's upper half, fading downwards.
    painter.drawEllipse(QRectF(centre.x() - 11.5, centre.y() - Radius + 2.5, 23, 14));

    // The letter i, drawn as shapes so it stays crisp.
    painter.setBrush(Qt::white);
    // The pen is still none from the gloss, so the dot at (32, 13) and the stem x 29.8..34.2, y
    // 17.5..31 are plain white shapes.
    painter.drawEllipse(QPointF(centre.x(), centre.y() - 8.0), 2.6, 2.6);
    painter.drawRoundedRect(QRectF(centre.x() - 2.2, centre.y() - 3.5, 4.4, 13.5), 1.2, 1.2);
}

} // namespace skingen
