/*
 * Draws a pair of headphones with a burst of sound bars between the cups, all in fixed skin
 * coordinates. PaintHeadphones paints the band and both cups onto a layer aligned with ArtBox at
 * the painter's scale, draws a soft shadow from that layer shifted down and right, then lays the
 * layer itself over it. It then paints the bars, with their orange glow, on a second layer.
 * PaintHeadphonesShapes draws the same band, cups and bars straight onto the painter with no
 * layers, shadow or glow. HeadphonesOutline gives the box those shapes fill, so a caller can scale
 * them into its own area. Both painting entry points save and restore the painter's state.
 */
#include "Headphones.h"

#include "Raster.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <array>

namespace skingen {

namespace {

// The artwork is drawn on a layer of this box, in skin coordinates.
const QRect ArtBox{24, 20, 118, 124};
constexpr double LeftCupX = 42.5;
constexpr double RightCupX = 114.5;
// 78.5: the band's apex and the axis the sound bars are centred on.
constexpr double CentreX = (LeftCupX + RightCupX) / 2.0;
constexpr double WaveMiddleY = 114.0;

const QColor ShellLight{0x4B, 0x55, 0x66};
const QColor ShellDark{0x16, 0x1A, 0x21};
const QColor Orange{0xFF, 0x8A, 0x1C};
const QColor OrangeLight{0xFF, 0xC2, 0x4D};
const QColor OrangeDeep{0xE8, 0x5D, 0x00};

void PaintHeadband(QPainter& painter) {
    QPainterPath band;
    band.moveTo(LeftCupX - 1.0, 96.0);
    // Starts just outside the left cup at y 96 and rises to the apex (78.5, 28.5); the next curve
    // mirrors it down to the right cup.
    band.cubicTo(LeftCupX - 8.0, 50.0, LeftCupX + 8.0, 28.5, CentreX, 28.5);
    band.cubicTo(RightCupX - 8.0, 28.5, RightCupX + 8.0, 50.0, RightCupX + 1.0, 96.0);

    QLinearGradient shell(0, 24, 0, 96);
    shell.setColorAt(0.0, ShellLight);
    shell.setColorAt(1.0, ShellDark);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QBrush(shell), 8.0, Qt::SolidLine, Qt::RoundCap));
    painter.drawPath(band);

    // Soft cushion along the inside of the band.
    painter.setPen(QPen(QColor(0x6A, 0x75, 0x88), 2.2, Qt::SolidLine, Qt::RoundCap));
    // The same path again, 2.2 units lower, thinner and lighter, leaves a light line along the
    // band's inner side.
    painter.drawPath(band.translated(0, 2.2));

    // Specular stroke on the upper left of the band.
    QPainterPath gloss;
    gloss.moveTo(LeftCupX + 0.5, 70.0);
    gloss.cubicTo(LeftCupX - 1.0, 46.0, LeftCupX + 12.0, 27.0, CentreX + 8, 26.6);
    QLinearGradient glossFade(LeftCupX, 70, CentreX + 8, 26);
    glossFade.setColorAt(0.0, QColor(255, 255, 255, 0));
    glossFade.setColorAt(0.55, QColor(255, 255, 255, 150));
    glossFade.setColorAt(1.0, QColor(255, 255, 255, 0));
    painter.setPen(QPen(QBrush(glossFade), 1.4, Qt::SolidLine, Qt::RoundCap));
    painter.drawPath(gloss);
}

void PaintCup(QPainter& painter, double centreX, bool left) {
    // Moves the slider and shell 1.5 units away from the centre: the left shell spans x 29 to 53
    // and the right one 104 to 128.
    const double outward = left ? -1.0 : 1.0;

    // Metal slider between band and cup.
    QLinearGradient metal(centreX - 3, 0, centreX + 3, 0);
    metal.setColorAt(0.0, QColor(0x9A, 0xA6, 0xB4));
    metal.setColorAt(0.5, QColor(0xF2, 0xF5, 0xF8));
    metal.setColorAt(1.0, QColor(0x8A, 0x95, 0xA3));
    painter.setPen(Qt::NoPen);
    painter.setBrush(metal);
    painter.drawRoundedRect(QRectF(centreX - 2.5 + outward * 1.5, 88, 5, 10), 1.5, 1.5);

    // Shell.
    const QRectF shell(centreX - 12 + outward * 1.5, 94, 24, 40);
    QLinearGradient shellFill(shell.left(), shell.top(), shell.right(), shell.bottom());
    shellFill.setColorAt(0.0, ShellLight);
    shellFill.setColorAt(1.0, ShellDark);
    painter.setBrush(shellFill);
    painter.setPen(QPen(QColor(0x0E, 0x11, 0x16), 1.0));
    painter.drawRoundedRect(shell, 11, 11);

    // Orange ring on the outer face of the shell.
    const QRectF ring = shell.adjusted(3.5, 5, -3.5, -5);
    QLinearGradient ringFill(ring.topLeft(), ring.bottomRight());
    ringFill.setColorAt(0.0, OrangeLight);
    ringFill.setColorAt(1.0, OrangeDeep);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QBrush(ringFill), 2.4));
    painter.drawRoundedRect(ring, 8, 8);

    // Ear cushion facing the middle.
    const QRectF cushion(left ? shell.right() - 4.5 : shell.left() - 3.5, shell.top() + 4, 8,
                         shell.height() - 8);
    // The cushion set just above overlaps the shell by 4.5 units on the side facing the other cup
    // and sticks out 3.5 past it. For the left cup that is x 48.5 to 56.5.
    QLinearGradient cushionFill(cushion.left(), 0, cushion.right(), 0);
    cushionFill.setColorAt(0.0, QColor(0x2A, 0x30, 0x3A));
    cushionFill.setColorAt(0.5, QColor(0x55, 0x5E, 0x6D));
    cushionFill.setColorAt(1.0, QColor(0x22, 0x27, 0x2F));
    painter.setBrush(cushionFill);
    painter.setPen(QPen(QColor(0x0E, 0x11, 0x16), 1.0));
    painter.drawRoundedRect(cushion, 4, 4);

    // Gloss on the shell's upper half.
    QLinearGradient gloss(0, shell.top(), 0, shell.center().y());
    gloss.setColorAt(0.0, QColor(255, 255, 255, 110));
    gloss.setColorAt(1.0, QColor(255, 255, 255, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(gloss);
    painter.drawRoundedRect(QRectF(shell.left() + 2.5, shell.top() + 1.5, shell.width() - 5, 16), 8, 7);
}

// A short burst of sound between the cups: mirrored bars like a waveform.
QPainterPath SoundWaveBars() {
    constexpr std::array<double, 9> Heights{5, 11, 19, 27, 33, 27, 19, 11, 5};
    constexpr double BarWidth = 3.0;
    constexpr double Gap = 1.8;
    // Nine bars and eight gaps span 41.4 units, so the first bar starts at 57.8 and the row is
    // centred on CentreX. Each bar is also centred vertically on WaveMiddleY.
    const double first = CentreX - (Heights.size() * BarWidth + (Heights.size() - 1) * Gap) / 2.0;
    QPainterPath bars;
    for (size_t i = 0; i < Heights.size(); ++i) {
        const double x = first + double(i) * (BarWidth + Gap);
        bars.addRoundedRect(QRectF(x, WaveMiddleY - Heights[i] / 2.0, BarWidth, Heights[i]), 1.5, 1.5);
    }
    return bars;
}

void FillSoundWave(QPainter& painter, const QPainterPath& bars) {
    // Spans 17 units above and below the middle, just beyond the tallest bar's 16.5.
    QLinearGradient fill(0, WaveMiddleY - 17, 0, WaveMiddleY + 17);
    fill.setColorAt(0.0, OrangeLight);
    fill.setColorAt(0.5, Orange);
    fill.setColorAt(1.0, OrangeDeep);
    painter.fillPath(bars, fill);
}

// The bars with a soft orange glow.
void PaintSoundWave(QPainter& painter) {
    const QPainterPath bars = SoundWaveBars();
    // The layer is drawn in skin coordinates by shifting by ArtBox's corner, so it lines up with
    // ArtBox when composited. The flat orange bars on it only feed the glow; the gradient bars go
    // on top afterwards.
    QImage glowLayer = NewLayer(ArtBox.size(), ScaleOf(painter));
    {
        QPainter glow(&glowLayer);
        glow.setRenderHint(QPainter::Antialiasing);
        glow.translate(-ArtBox.topLeft());
        glow.fillPath(bars, Orange);
    }
    DrawSoftShadow(painter, glowLayer, ArtBox.topLeft(), 2, QColor(0xFF, 0x9A, 0x2E, 150));
    FillSoundWave(painter, bars);
}

} // namespace

QRectF HeadphonesOutline() {
    // Spans x 28 to 129 and y 24 to 135, just enclosing the shells (x 29 to 128, bottoms at 134).
    return {LeftCupX - 14.5, 24.0, RightCupX - LeftCupX + 29.0, 111.0};
}

void PaintHeadphonesShapes(QPainter& painter) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    PaintHeadband(painter);
    PaintCup(painter, LeftCupX, true);
    PaintCup(painter, RightCupX, false);
    // Only the filled bars here, without the glow layer PaintSoundWave adds.
    FillSoundWave(painter, SoundWaveBars());
    painter.restore();
}

void PaintHeadphones(QPainter& painter) {
    QImage layer = NewLayer(ArtBox.size(), ScaleOf(painter));
    {
        QPainter art(&layer);
        art.setRenderHint(QPainter::Antialiasing);
        art.translate(-ArtBox.topLeft());
        PaintHeadband(art);
        PaintCup(art, LeftCupX, true);
        PaintCup(art, RightCupX, false);
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The shadow goes down first so the art layer drawn next covers it.
    DrawSoftShadow(painter, layer, ArtBox.topLeft() + QPointF(1.5, 2.5), 3, QColor(0, 30, 60, 90));
    painter.drawImage(ArtBox.topLeft(), layer);
    {
        // The bars get their own layer, so their glow is composited there before it reaches the
        // painter.
        QImage wave = NewLayer(ArtBox.size(), ScaleOf(painter));
        QPainter wavePainter(&wave);
        wavePainter.setRenderHint(QPainter::Antialiasing);
        wavePainter.translate(-ArtBox.topLeft());
        PaintSoundWave(wavePainter);
        wavePainter.end();
        painter.drawImage(ArtBox.topLeft(), wave);
    }
    painter.restore();
}

} // namespace skingen
