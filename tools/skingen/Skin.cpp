#include "Skin.h"

#include "Headphones.h"
#include "Palette.h"
#include "Raster.h"

#include <QPainter>
#include <QRadialGradient>

#include <array>

namespace skingen {

namespace {

constexpr int MainWidth = 592;
constexpr int MainHeight = 452;
constexpr int MainStatusLineRow = 425;
constexpr int AboutWidth = 418;
constexpr int AboutHeight = 283;
constexpr int AboutBottomLineRow = 279;

// Inner edge of the body's side borders, lighter so the white body starts softly.
const QColor SideBorderOuter{0x2F, 0x8F, 0xBE};
const QColor SideBorderInner{0x8C, 0xCE, 0xEA};

struct GradientStop {
    int Row;
    QColor Colour;
};

QColor Interpolate(const GradientStop& from, const GradientStop& to, int row) {
    return Mix(from.Colour, to.Colour, double(row - from.Row) / double(to.Row - from.Row));
}

void FillRow(QImage& image, int row, int firstColumn, int lastColumn, const QColor& colour) {
    for (int x = firstColumn; x <= lastColumn; ++x)
        image.setPixel(x, row, colour.rgb());
}

void PaintTitleBand(QImage& skin) {
    const int right = skin.width() - 3;
    for (int row = TitleBandFirstRow; row <= TitleBandLastRow; ++row)
        FillRow(skin, row, 2, right, TitleBandColour(row));
    FillRow(skin, BandEdgeRow, 2, right, palette::BandEdge);
}

void PaintBody(QImage& skin, int lastRow) {
    const int width = skin.width();
    for (int row = BandEdgeRow + 1; row <= lastRow; ++row) {
        skin.setPixel(2, row, SideBorderOuter.rgb());
        skin.setPixel(3, row, SideBorderInner.rgb());
        FillRow(skin, row, 4, width - 5, Qt::white);
        skin.setPixel(width - 4, row, SideBorderInner.rgb());
        skin.setPixel(width - 3, row, SideBorderOuter.rgb());
    }
}

// The one-pixel frame along rows 1 and h-2 and columns 1 and w-2. Its corners
// follow the rounded outline the window is cut to: the pixels beyond it stay
// magenta (never shown), the two pixels inside the bend are half frame colour
// so the curve reads smooth whichever way the outline rounds its last pixel.
void PaintFrame(QImage& skin) {
    const int right = skin.width() - 2;
    const int bottom = skin.height() - 2;
    FillRow(skin, 1, 1, right, palette::Frame);
    FillRow(skin, bottom, 1, right, palette::Frame);
    for (int row = 1; row <= bottom; ++row) {
        skin.setPixel(1, row, palette::Frame.rgb());
        skin.setPixel(right, row, palette::Frame.rgb());
    }

    enum Cell { Key, Line, Half, Keep };
    // Rows inwards from the corner, columns inwards from the corner.
    constexpr std::array<std::array<Cell, 3>, 3> Corner{{
        {Key, Key, Line},
        {Key, Line, Half},
        {Line, Half, Keep},
    }};
    const std::array<std::array<int, 4>, 4> corners{
        {{1, 1, 1, 1}, {right, 1, -1, 1}, {1, bottom, 1, -1}, {right, bottom, -1, -1}}};
    for (const auto& [cornerX, cornerY, stepX, stepY] : corners)
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) {
                const int x = cornerX + c * stepX;
                const int y = cornerY + r * stepY;
                switch (Corner[size_t(r)][size_t(c)]) {
                case Key:
                    skin.setPixel(x, y, palette::Key.rgb());
                    break;
                case Line:
                    skin.setPixel(x, y, palette::Frame.rgb());
                    break;
                case Half:
                    skin.setPixel(x, y, Mix(palette::Frame, QColor(skin.pixel(x, y)), 0.5).rgb());
                    break;
                case Keep:
                    break;
                }
            }
}

// Faint rings of sound spreading over the title band from a source point,
// with a soft light around the source. Clipped to the band, so rows 2, 103
// and 104 keep their exact colours.
void PaintBandWaves(QImage& skin, QPointF source, double firstRadius) {
    QPainter painter(&skin);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipRect(
        QRect(2, TitleBandFirstRow + 1, skin.width() - 4, TitleBandLastRow - TitleBandFirstRow - 1));
    QRadialGradient glow(source, 95);
    glow.setColorAt(0.0, QColor(255, 255, 255, 46));
    glow.setColorAt(1.0, QColor(255, 255, 255, 0));
    painter.fillRect(skin.rect(), glow);
    painter.setBrush(Qt::NoBrush);
    for (int ring = 0; ring < 6; ++ring) {
        const double radius = firstRadius + ring * 34.0;
        const int alpha = 30 - ring * 4;
        painter.setPen(QPen(QColor(255, 255, 255, alpha), 1.6));
        painter.drawEllipse(source, radius, radius * 0.78);
    }
}

QImage NewSkin(int width, int height) {
    QImage skin(width, height, QImage::Format_ARGB32_Premultiplied);
    skin.fill(palette::Key);
    return skin;
}

} // namespace

QColor TitleBandColour(int row) {
    // The stops at rows 34 and 97 are the backgrounds the title buttons are
    // designed on; between the stops the band runs linearly.
    static const std::array<GradientStop, 4> Stops{{
        {3, palette::BandTop},
        {34, palette::BandButtonsTop},
        {97, palette::BandButtonsBottom},
        {TitleBandLastRow, palette::BandBottom},
    }};
    if (row <= TitleBandFirstRow) return palette::BandHighlight;
    for (size_t i = 1; i < Stops.size(); ++i)
        if (row <= Stops[i].Row) return Interpolate(Stops[i - 1], Stops[i], row);
    return palette::BandBottom;
}

QImage PaintMainSkin() {
    QImage skin = NewSkin(MainWidth, MainHeight);
    PaintTitleBand(skin);
    PaintBody(skin, MainStatusLineRow - 1);
    FillRow(skin, MainStatusLineRow, 2, MainWidth - 3, palette::StatusLine);
    const GradientStop statusTop{MainStatusLineRow + 1, palette::StatusTop};
    const GradientStop statusBottom{MainHeight - 3, palette::StatusBottom};
    for (int row = statusTop.Row; row <= statusBottom.Row; ++row)
        FillRow(skin, row, 2, MainWidth - 3, Interpolate(statusTop, statusBottom, row));
    PaintBandWaves(skin, QPointF(78.5, 86.0), 78.0);
    {
        QPainter painter(&skin);
        PaintHeadphones(painter);
    }
    PaintFrame(skin);
    return skin;
}

QImage PaintAboutSkin() {
    QImage skin = NewSkin(AboutWidth, AboutHeight);
    PaintTitleBand(skin);
    PaintBandWaves(skin, QPointF(AboutWidth / 2.0, 150.0), 92.0);
    PaintBody(skin, AboutBottomLineRow - 1);
    FillRow(skin, AboutBottomLineRow, 2, AboutWidth - 3, palette::StatusLine);
    FillRow(skin, AboutBottomLineRow + 1, 2, AboutWidth - 3, palette::AboutBottomEdge);
    PaintFrame(skin);
    return skin;
}

} // namespace skingen
