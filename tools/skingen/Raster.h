#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>

class QPainter;

// Pixel helpers shared by the painters: layers, soft shadows and flattening
// a transparent layer onto the opaque pictures the windows use.
namespace skingen {

QColor Mix(const QColor& from, const QColor& to, double amount);

// A transparent premultiplied canvas to paint one element on.
QImage NewLayer(QSize size);

// Paints the layer's blurred silhouette in the given colour (its alpha is the
// shadow's strength), moved by offset.
void DrawSoftShadow(QPainter& painter, const QImage& layer, QPointF offset, int blurRadius,
                    const QColor& colour);

// Moves every colour of the layer towards white (amount 0..1), alpha untouched.
QImage Brightened(const QImage& layer, double amount);

// Grey version of the layer, its alpha scaled by opacity.
QImage Greyed(const QImage& layer, double opacity);

// The layer composed over an opaque background of the same size.
QImage Flatten(const QImage& layer, const QImage& background);

// As Flatten, but pixels the layer leaves fully clear get the key colour, so
// the window code can mask them; edge pixels are already blended with the
// background they will stand on.
QImage FlattenWithKey(const QImage& layer, const QImage& background, const QColor& key);

// The 24-bit form every picture is written in.
QImage ToRgb(const QImage& image);

} // namespace skingen
