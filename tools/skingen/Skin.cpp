#include "Skin.h"

#include "Headphones.h"
#include "Palette.h"
#include "Raster.h"

#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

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

QColor Interpolate(const GradientStop& from, const GradientStop& to, double row) {
    return Mix(from.Colour, to.Colour, (row - from.Row) / double(to.Row - from.Row));
}

// One design row, from column firstColumn to lastColumn, in one colour.
void FillRow(QImage& image, int row, int firstColumn, int lastColumn, const QColor& colour) {
    FillDesignRect(image, QRect(QPoint(firstColumn, row), QPoint(lastColumn, row)), colour);
}

// The design rows firstRow..lastRow, each pixel row in the colour of its place:
// at scale 1 the colour of each row, at a higher scale a finer gradient whose
// pixel rows take the colour at their centre.
template <class ColourAt>
void FillGradientRows(QImage& image, int firstRow, int lastRow, int firstColumn, int lastColumn,
                      ColourAt colourAt) {
    const int scale = ScaleOf(image);
    for (int y = firstRow * scale; y < (lastRow + 1) * scale; ++y) {
        const double row = std::clamp((y + 0.5) / scale - 0.5, double(firstRow), double(lastRow));
        const QRgb value = colourAt(row).rgb();
        for (int x = firstColumn * scale; x < (lastColumn + 1) * scale; ++x)
            image.setPixel(x, y, value);
    }
}

void PaintTitleBand(QImage& skin) {
    const int right = DesignSize(skin).width() - 3;
    FillRow(skin, TitleBandFirstRow, 2, right, palette::BandHighlight);
    FillGradientRows(skin, TitleBandFirstRow + 1, TitleBandLastRow, 2, right,
                     [](double row) { return TitleBandColour(row); });
    FillRow(skin, BandEdgeRow, 2, right, palette::BandEdge);
}

void PaintBody(QImage& skin, int lastRow) {
    const int width = DesignSize(skin).width();
    const auto column = [&](int x, const QColor& colour) {
        FillDesignRect(skin, QRect(QPoint(x, BandEdgeRow + 1), QPoint(x, lastRow)), colour);
    };
    column(2, SideBorderOuter);
    column(3, SideBorderInner);
    FillDesignRect(skin, QRect(QPoint(4, BandEdgeRow + 1), QPoint(width - 5, lastRow)), Qt::white);
    column(width - 4, SideBorderInner);
    column(width - 3, SideBorderOuter);
}

enum Cell { Key, Line, Half, Keep };
// The design pixels at each corner of the frame, rows and columns inwards
// from the frame's corner pixel. The Key cells lie outside the outline.
constexpr std::array<std::array<Cell, 3>, 3> Corner{{
    {Key, Key, Line},
    {Key, Line, Half},
    {Line, Half, Keep},
}};

// The frame's corners at a scale above 1. The outline is cut in design pixels,
// so its edge steps as at scale 1; inside it, the line bends round a circle at
// the scale's finer pixels. Pixels beyond the outline, which a screen between
// the scales blends into its edge when it draws the picture down, carry the
// frame colour: never magenta, which would tint the edge.
void PaintFineCorners(QImage& skin, const QImage& under) {
    const int scale = ScaleOf(skin);
    const QSize design = DesignSize(skin);
    // The outline's corner ellipse is 9 x 9 design pixels from the frame's
    // corner (1, 1); the line's inner edge is one design pixel within it.
    constexpr double Centre = 1.0 + 4.5;
    constexpr double InnerRadius = 3.5;
    constexpr int Block = 5; // design pixels from the picture's corner that the bend touches
    constexpr int Samples = 4;
    const auto insideLine = [&](double x, double y) {
        if (x >= Centre || y >= Centre) return x >= 2.0 && y >= 2.0;
        return std::hypot(Centre - x, Centre - y) <= InnerRadius;
    };
    for (const auto& [flipX, flipY] : {std::pair{false, false}, {true, false}, {false, true}, {true, true}})
        for (int py = 0; py < Block * scale; ++py)
            for (int px = 0; px < Block * scale; ++px) {
                const int x = flipX ? design.width() * scale - 1 - px : px;
                const int y = flipY ? design.height() * scale - 1 - py : py;
                const int row = py / scale - 1;
                const int column = px / scale - 1;
                const bool outside = row < 0 || column < 0 ||
                                     (row < 3 && column < 3 && Corner[size_t(row)][size_t(column)] == Key);
                if (outside) {
                    skin.setPixel(x, y, palette::Frame.rgb());
                    continue;
                }
                int covered = 0;
                for (int sy = 0; sy < Samples; ++sy)
                    for (int sx = 0; sx < Samples; ++sx)
                        covered += insideLine((px + (sx + 0.5) / Samples) / scale,
                                              (py + (sy + 0.5) / Samples) / scale);
                const double inner = double(covered) / (Samples * Samples);
                skin.setPixel(x, y, Mix(palette::Frame, QColor(under.pixel(x, y)), inner).rgb());
            }
}

// The one-pixel frame along rows 1 and h-2 and columns 1 and w-2. Its corners
// follow the rounded outline the window is cut to: the pixels beyond it stay
// magenta (never shown), the two pixels inside the bend are half frame colour
// so the curve reads smooth whichever way the outline rounds its last pixel.
// At a higher scale the margin beyond the outline takes the frame colour and
// the bend is drawn finer (PaintFineCorners).
void PaintFrame(QImage& skin) {
    const QImage under = skin.copy();
    const int right = DesignSize(skin).width() - 2;
    const int bottom = DesignSize(skin).height() - 2;
    FillRow(skin, 1, 1, right, palette::Frame);
    FillRow(skin, bottom, 1, right, palette::Frame);
    FillDesignRect(skin, QRect(QPoint(1, 1), QPoint(1, bottom)), palette::Frame);
    FillDesignRect(skin, QRect(QPoint(right, 1), QPoint(right, bottom)), palette::Frame);
    if (ScaleOf(skin) > 1) {
        const QSize design = DesignSize(skin);
        FillRow(skin, 0, 0, design.width() - 1, palette::Frame);
        FillRow(skin, design.height() - 1, 0, design.width() - 1, palette::Frame);
        FillDesignRect(skin, QRect(0, 0, 1, design.height()), palette::Frame);
        FillDesignRect(skin, QRect(design.width() - 1, 0, 1, design.height()), palette::Frame);
        PaintFineCorners(skin, under);
        return;
    }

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
    const QSize design = DesignSize(skin);
    painter.setClipRect(
        QRect(2, TitleBandFirstRow + 1, design.width() - 4, TitleBandLastRow - TitleBandFirstRow - 1));
    QRadialGradient glow(source, 95);
    glow.setColorAt(0.0, QColor(255, 255, 255, 46));
    glow.setColorAt(1.0, QColor(255, 255, 255, 0));
    painter.fillRect(QRect(QPoint(0, 0), design), glow);
    painter.setBrush(Qt::NoBrush);
    for (int ring = 0; ring < 6; ++ring) {
        const double radius = firstRadius + ring * 34.0;
        const int alpha = 30 - ring * 4;
        painter.setPen(QPen(QColor(255, 255, 255, alpha), 1.6));
        painter.drawEllipse(source, radius, radius * 0.78);
    }
}

QImage NewSkin(int width, int height, int scale) {
    return NewCanvas(QSize(width, height), scale, palette::Key);
}

} // namespace

QColor TitleBandColour(double row) {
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

QImage PaintMainSkin(int scale) {
    QImage skin = NewSkin(MainWidth, MainHeight, scale);
    PaintTitleBand(skin);
    PaintBody(skin, MainStatusLineRow - 1);
    FillRow(skin, MainStatusLineRow, 2, MainWidth - 3, palette::StatusLine);
    const GradientStop statusTop{MainStatusLineRow + 1, palette::StatusTop};
    const GradientStop statusBottom{MainHeight - 3, palette::StatusBottom};
    FillGradientRows(skin, statusTop.Row, statusBottom.Row, 2, MainWidth - 3,
                     [&](double row) { return Interpolate(statusTop, statusBottom, row); });
    PaintBandWaves(skin, QPointF(78.5, 86.0), 78.0);
    {
        QPainter painter(&skin);
        PaintHeadphones(painter);
    }
    PaintFrame(skin);
    return skin;
}

QImage PaintAboutSkin(int scale) {
    QImage skin = NewSkin(AboutWidth, AboutHeight, scale);
    PaintTitleBand(skin);
    PaintBandWaves(skin, QPointF(AboutWidth / 2.0, 150.0), 92.0);
    PaintBody(skin, AboutBottomLineRow - 1);
    FillRow(skin, AboutBottomLineRow, 2, AboutWidth - 3, palette::StatusLine);
    FillRow(skin, AboutBottomLineRow + 1, 2, AboutWidth - 3, palette::AboutBottomEdge);
    PaintFrame(skin);
    return skin;
}

} // namespace skingen
