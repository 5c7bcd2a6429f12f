#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>

class QPainter;

// Pixel helpers shared by the painters: layers, soft shadows and flattening
// a transparent layer onto the opaque pictures the windows use.
//
// Every picture is painted in design pixels at a scale: at scale 2 it has
// four pixels for each design pixel and carries a device pixel ratio of 2, so
// a QPainter on it keeps drawing in design coordinates. Code that touches
// pixels directly works in device pixels (design pixels times the scale).
namespace skingen {

QColor Mix(const QColor& from, const QColor& to, double amount);

// A transparent premultiplied canvas of the given design size to paint one
// element on.
QImage NewLayer(QSize size, int scale);

// An opaque canvas of the given design size filled with one colour.
QImage NewCanvas(QSize size, int scale, const QColor& colour);

// The scale a picture was painted at, and its size in design pixels.
int ScaleOf(const QImage& image);
int ScaleOf(const QPainter& painter);
QSize DesignSize(const QImage& image);

// The part of a picture under a rectangle given in design pixels.
QImage DesignCopy(const QImage& image, const QRect& designRect);

// Fills a rectangle given in design pixels.
void FillDesignRect(QImage& image, const QRect& designRect, const QColor& colour);

// Paints the layer's blurred silhouette in the given colour (its alpha is the
// shadow's strength), moved by offset; offset and radius are design pixels.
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
