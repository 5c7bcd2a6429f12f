/*
 * Paints the small pictures the windows use, each at an integer scale and in design coordinates
 * through the Raster helpers. Most start on a white canvas and draw antialiased shapes on it. Some
 * start on the key colour instead. The file-state icon is painted on a transparent layer, greyed
 * when off, then flattened onto the caller's background with its clear pixels keyed. The thumb
 * strip places the enabled knob, a black-and-white mask taken from that knob's alpha, and the
 * disabled knob in three 18-pixel cells side by side.
 */
#include "SmallPictures.h"

#include "Palette.h"
#include "Raster.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <numbers>

namespace skingen {

namespace {

constexpr int IconSize = 16;
constexpr int ThumbSize = 18;

QImage WhiteCanvas(QSize size, int scale) {
    return NewCanvas(size, scale, Qt::white);
}

// Eighth note for the 16 x 16 file-state disc.
QPainterPath SmallNote() {
    QPainterPath note;
    QPainterPath head;
    // The head is built at the origin, so the rotation on the next line turns it about its own
    // centre before it is moved to (6.3, 11.3).
    head.addEllipse(QPointF(0, 0), 2.8, 2.0);
    note.addPath(QTransform().rotate(-25).map(head).translated(6.3, 11.3));
    note.addRect(QRectF(7.9, 3.0, 1.5, 8.2));
    QPainterPath flag;
    flag.moveTo(7.9, 3.0);
    flag.cubicTo(10.2, 3.9, 12.9, 5.2, 11.6, 9.2);
    flag.cubicTo(11.3, 7.4, 10.3, 6.5, 9.4, 6.3);
    flag.lineTo(7.9, 6.3);
    flag.closeSubpath();
    note.addPath(flag);
    // simplified() merges the overlapping head, stem and flag into one outline, so the odd-even
    // fill rule the path starts with does not leave holes where the parts overlap.
    return note.simplified();
}

void PaintKnob(QPainter& painter, QPointF centre, bool enabled) {
    const QColor outline = enabled ? palette::ControlFrame : QColor(0x9A, 0x9A, 0x9A);
    const QColor bodyLight = enabled ? QColor(0xCF, 0xEF, 0xFD) : QColor(0xEE, 0xEE, 0xEE);
    const QColor bodyDark = enabled ? QColor(0x6C, 0xC0, 0xEC) : QColor(0xBE, 0xBE, 0xBE);
    const QColor centreLight = enabled ? QColor(0x4F, 0xAE, 0xE6) : QColor(0xA8, 0xA8, 0xA8);
    const QColor centreDark = enabled ? QColor(0x14, 0x5E, 0xA8) : QColor(0x70, 0x70, 0x70);

    // Discs are stacked from the outside in: an outline of radius 8.5, a white disc of 7.5 that
    // leaves a one-pixel outline ring, a body of 5.8 with a vertical gradient, and a centre dot of
    // 2.7.
    painter.setPen(Qt::NoPen);
    painter.setBrush(outline);
    painter.drawEllipse(centre, 8.5, 8.5);
    painter.setBrush(Qt::white); // the rim
    painter.drawEllipse(centre, 7.5, 7.5);
    // The gradient spans plus and minus 6 around the centre, just beyond the body's 5.8 radius, so
    // the body uses almost the full light-to-dark range.
    QLinearGradient body(centre.x(), centre.y() - 6, centre.x(), centre.y() + 6);
    body.setColorAt(0.0, bodyLight);
    body.setColorAt(1.0, bodyDark);
    painter.setBrush(body);
    painter.drawEllipse(centre, 5.8, 5.8);
    QRadialGradient dot(centre + QPointF(-0.8, -0.8), 3.4);
    dot.setColorAt(0.0, centreLight);
    dot.setColorAt(1.0, centreDark);
    painter.setBrush(dot);
    painter.drawEllipse(centre, 2.7, 2.7);
}

} // namespace

QImage PaintMarkWedge(int scale) {
    // 7 wide in the top four rows, one narrower on each side every two rows
    // down to the tip; the right-hand pixel of each row is the grey edge. At a
    // higher scale the sides step at the finer pixels, with the same slope, and
    // the grey edge is one design pixel wide.
    QImage wedge = NewCanvas(QSize(9, 9), scale, palette::Key);
    const QColor red(0xFF, 0x00, 0x00);
    const QColor edge(0xC0, 0xC0, 0xC0);
    const int last = 9 * scale - 1;
    for (int row = 0; row <= last; ++row) {
        // At scale 1, rows 0..3 have inset 1 (x 1..7). Rows 4 and 5 have inset 2 and rows 6 and 7
        // have inset 3. Row 8 has inset 4, a single pixel at x 4. Below the top block the inset
        // grows one device pixel every two device rows.
        const int inset = row < 4 * scale ? scale : 2 * scale + (row - 4 * scale) / 2;
        const int left = inset;
        const int right = last - inset;
        for (int x = left; x <= right; ++x)
            wedge.setPixel(x, row, (x > right - scale && right - left + 1 > scale ? edge : red).rgb());
    }
    return wedge;
}

QImage PaintFileState(const QImage& background, bool on) {
    // The layer takes the background's scale, because FlattenWithKey compares the two pixel by
    // pixel.
    QImage icon = NewLayer(QSize(IconSize, IconSize), ScaleOf(background));
    {
        QPainter painter(&icon);
        painter.setRenderHint(QPainter::Antialiasing);
        const QPointF centre(8, 8);
        // The focal point sits up and to the left of the centre, giving the disc its highlight.
        QRadialGradient disc(centre + QPointF(-2, -2.5), 9.5, centre + QPointF(-2.5, -3.5));
        disc.setColorAt(0.0, QColor(0x8C, 0xEB, 0x7E));
        disc.setColorAt(0.5, QColor(0x2E, 0xAE, 0x3C));
        disc.setColorAt(1.0, QColor(0x11, 0x72, 0x24));
        painter.setBrush(disc);
        painter.setPen(QPen(QColor(0x0A, 0x4D, 0x17), 1.0));
        painter.drawEllipse(centre, 7.0, 7.0);
        painter.setPen(Qt::NoPen);
        // A translucent dark copy of the note, shifted by (0.5, 0.7), is painted first as its
        // shadow.
        painter.setBrush(QColor(0x06, 0x3A, 0x10, 150));
        painter.drawPath(SmallNote().translated(0.5, 0.7));
        painter.setBrush(QColor(0xE8, 0xFF, 0x5E));
        painter.drawPath(SmallNote());
    }
    // Greying with opacity 1 keeps the alpha, so the off icon keys exactly the same pixels as the
    // on icon.
    if (!on) icon = Greyed(icon, 1.0);
    return FlattenWithKey(icon, background, palette::Key);
}

QImage PaintThumbCells(int scale) {
    // The strip is 54 x 18 design pixels: enabled knob, mask, then disabled knob.
    QImage cells = WhiteCanvas(QSize(3 * ThumbSize, ThumbSize), scale);
    QImage knob = NewLayer(QSize(ThumbSize, ThumbSize), scale);
    {
        QPainter painter(&knob);
        painter.setRenderHint(QPainter::Antialiasing);
        PaintKnob(painter, QPointF(9, 9), true);
    }
    QImage greyKnob = NewLayer(QSize(ThumbSize, ThumbSize), scale);
    {
        QPainter painter(&greyKnob);
        painter.setRenderHint(QPainter::Antialiasing);
        PaintKnob(painter, QPointF(9, 9), false);
    }
    QPainter painter(&cells);
    painter.drawImage(0, 0, knob);
    painter.drawImage(2 * ThumbSize, 0, greyKnob);
    // The painter is ended before the loop below writes the middle cell's pixels directly.
    painter.end();
    // The mask: black wherever the knob leaves a visible trace.
    for (int y = 0; y < ThumbSize * scale; ++y)
        for (int x = 0; x < ThumbSize * scale; ++x)
            cells.setPixel(ThumbSize * scale + x, y,
                           qAlpha(knob.pixel(x, y)) > 24 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    // Knob pixels with alpha above 24 become black in the mask, while the faint antialiased fringe
    // stays white.
    return cells;
}

QImage PaintMarkGlyph(int scale) {
    QImage glyph = WhiteCanvas(QSize(IconSize, IconSize), scale);
    QPainter painter(&glyph);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(8, 8);
    QPainterPath star;
    constexpr int Points = 8;
    // The 16 vertices alternate between radius 7.4 and 4.1 at steps of pi / 8, starting straight
    // up. The first point is (8, 0.6).
    for (int i = 0; i < 2 * Points; ++i) {
        const double angle = std::numbers::pi * i / Points - std::numbers::pi / 2;
        const double radius = i % 2 == 0 ? 7.4 : 4.1;
        const QPointF p = centre + QPointF(std::cos(angle) * radius, std::sin(angle) * radius);
        if (i == 0)
            star.moveTo(p);
        else
            star.lineTo(p);
    }
    star.closeSubpath();
    // The gradient radius equals the star's outer radius, so its last stop reaches the tips.
    QRadialGradient fill(centre, 7.4);
    fill.setColorAt(0.0, QColor(0xFF, 0xD8, 0x4C));
    fill.setColorAt(0.6, QColor(0xFF, 0xA0, 0x1A));
    fill.setColorAt(1.0, QColor(0xF0, 0x78, 0x00));
    painter.setBrush(fill);
    painter.setPen(QPen(QColor(0xC8, 0x5C, 0x00), 0.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(star);
    QRadialGradient core(centre + QPointF(-0.8, -0.8), 3.2);
    core.setColorAt(0.0, QColor(0xFF, 0xF6, 0xC8));
    core.setColorAt(1.0, QColor(0xFF, 0xC2, 0x2E));
    painter.setPen(Qt::NoPen);
    painter.setBrush(core);
    painter.drawEllipse(centre, 2.8, 2.8);
    return glyph;
}

QImage PaintPlayGlyph(int scale) {
    QImage glyph = WhiteCanvas(QSize(IconSize, IconSize), scale);
    QPainter painter(&glyph);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath triangle;
    triangle.moveTo(4.5, 2.5);
    triangle.lineTo(13.5, 8.0);
    triangle.lineTo(4.5, 13.5);
    triangle.closeSubpath();
    painter.setBrush(QColor(0x00, 0x66, 0xCC));
    painter.setPen(QPen(QColor(0x00, 0x33, 0x99), 1.0, Qt::SolidLine, Qt::SquareCap, Qt::RoundJoin));
    painter.drawPath(triangle);
    return glyph;
}

QImage PaintStopGlyph(int scale) {
    // The stop glyph is drawn without antialiasing on the key colour, so the square covers x and y
    // 3..12 and every other pixel stays keyed.
    QImage glyph = NewCanvas(QSize(IconSize, IconSize), scale, palette::Key);
    QPainter painter(&glyph);
    painter.fillRect(QRect(3, 3, 10, 10), QColor(0x9B, 0x00, 0x00));
    return glyph;
}

QImage PaintWaitPanel(int scale) {
    QImage panel = WhiteCanvas(QSize(190, 50), scale);
    QPainter painter(&panel);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel offset puts the one-pixel pen on pixel centres, so the box edge renders
    // crisp.
    const QRectF box(4.5, 4.5, 179, 38);

    // This black shape is used only for its alpha, which DrawSoftShadow blurs. It is drawn before
    // the fill so the box covers the shadow's inner part.
    QImage boxShape = NewLayer(DesignSize(panel), scale);
    {
        QPainter shape(&boxShape);
        shape.setRenderHint(QPainter::Antialiasing);
        shape.setPen(Qt::NoPen);
        shape.setBrush(Qt::black);
        shape.drawRoundedRect(box, 7, 7);
    }
    DrawSoftShadow(painter, boxShape, QPointF(1.5, 2.5), 2, QColor(0x40, 0x48, 0x50, 110));

    QLinearGradient fill(0, box.top(), 0, box.bottom());
    fill.setColorAt(0.0, QColor(0x74, 0xC8, 0xEC));
    fill.setColorAt(0.5, QColor(0x4C, 0xAE, 0xDB));
    fill.setColorAt(1.0, QColor(0x37, 0x97, 0xC8));
    painter.setBrush(fill);
    painter.setPen(QPen(palette::ControlFrame, 1.0));
    painter.drawRoundedRect(box, 7, 7);

    QLinearGradient gloss(0, box.top(), 0, box.center().y());
    gloss.setColorAt(0.0, QColor(255, 255, 255, 90));
    gloss.setColorAt(1.0, QColor(255, 255, 255, 10));
    painter.setPen(Qt::NoPen);
    painter.setBrush(gloss);
    // The gloss is inset 1.5 inside the pen and covers the top half with a smaller corner radius.
    painter.drawRoundedRect(QRectF(box.left() + 1.5, box.top() + 1.5, box.width() - 3, box.height() / 2 - 1),
                            5.5, 5.5);

    // A ring of dots fading round, the usual sign of work in progress.
    const QPointF centre(18.5, 25.5);
    constexpr int Dots = 8;
    for (int i = 0; i < Dots; ++i) {
        // Angles start at the top and, with y pointing down, run clockwise.
        const double angle = 2 * std::numbers::pi * i / Dots - std::numbers::pi / 2;
        const QPointF dot = centre + QPointF(std::cos(angle), std::sin(angle)) * 5.6;
        // Integer division fades the dots: i 0 gets alpha 255 and i 7 gets 70 + 185 / 8 = 93.
        painter.setBrush(QColor(255, 255, 255, 70 + 185 * (Dots - i) / Dots));
        painter.drawEllipse(dot, 1.5, 1.5);
    }
    return panel;
}

} // namespace skingen
