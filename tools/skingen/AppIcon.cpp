#include "AppIcon.h"

#include "Headphones.h"
#include "Palette.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace skingen {

namespace {

// The icon is designed on a 128-unit square.
constexpr double Design = 128.0;
const QRectF Tile{8, 8, 112, 112};
constexpr double TileRadius = 22.0;
const QRectF ArtArea{18, 13, 92, 100}; // where the headphones go, inside the tile

} // namespace

QImage PaintAppIcon(int size) {
    QImage icon(size, size, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / Design, size / Design);

    QLinearGradient band(0, Tile.top(), 0, Tile.bottom());
    band.setColorAt(0.0, palette::BandHighlight);
    band.setColorAt(0.12, palette::BandTop);
    band.setColorAt(1.0, palette::BandBottom);
    QPainterPath tile;
    tile.addRoundedRect(Tile, TileRadius, TileRadius);
    painter.fillPath(tile, band);
    // The outline stays at least one pixel wide at the smallest sizes.
    painter.setPen(QPen(palette::BandEdge, std::max(2.0, Design / size)));
    painter.drawPath(tile);

    const QRectF art = HeadphonesOutline();
    const double scale = std::min(ArtArea.width() / art.width(), ArtArea.height() / art.height());
    painter.translate(ArtArea.center());
    painter.scale(scale, scale);
    painter.translate(-art.center());
    PaintHeadphonesShapes(painter);
    painter.end();
    return icon.convertToFormat(QImage::Format_ARGB32);
}

} // namespace skingen
