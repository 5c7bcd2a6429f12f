/*
 * Implements the pixel helpers on canvases whose device pixel ratio equals an integer scale, so
 * QPainter calls draw in design coordinates while direct pixel loops multiply design rectangles by
 * ScaleOf. Layers are premultiplied ARGB; the colour filters convert to straight ARGB32 to change
 * colour and alpha separately, then convert back. DrawSoftShadow turns a layer's alpha into a
 * blurred silhouette drawn through the caller's painter. The Flatten pair composes a layer over an
 * opaque background, and FlattenWithKey also replaces every pixel the layer leaves clear with a
 * key colour.
 */
#include "Raster.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace skingen {

QColor Mix(const QColor& from, const QColor& to, double amount) {
    // A linear blend per channel, alpha included: amount 0 gives from and 1 gives to, so 0.5
    // between red 0 and red 255 lands at about 127.5 before setRgbF quantises it.
    const auto channel = [amount](double a, double b) { return a + (b - a) * amount; };
    QColor mixed;
    mixed.setRgbF(channel(from.redF(), to.redF()), channel(from.greenF(), to.greenF()),
                  channel(from.blueF(), to.blueF()), channel(from.alphaF(), to.alphaF()));
    return mixed;
}

QImage NewLayer(QSize size, int scale) {
    return NewCanvas(size, scale, Qt::transparent);
}

QImage NewCanvas(QSize size, int scale, const QColor& colour) {
    // The canvas holds size times scale pixels, so a 16 x 16 design at scale 2 is 32 x 32.
    QImage canvas(size * scale, QImage::Format_ARGB32_Premultiplied);
    canvas.setDevicePixelRatio(scale);
    canvas.fill(colour);
    return canvas;
}

int ScaleOf(const QImage& image) {
    // Rounds the ratio to a whole number, because all the pixel arithmetic here assumes an integer
    // scale.
    return static_cast<int>(std::lround(image.devicePixelRatio()));
}

int ScaleOf(const QPainter& painter) {
    return static_cast<int>(std::lround(painter.device()->devicePixelRatio()));
}

QSize DesignSize(const QImage& image) {
    return image.size() / ScaleOf(image);
}

QImage DesignCopy(const QImage& image, const QRect& designRect) {
    const int scale = ScaleOf(image);
    // Design units are turned into device pixels, so design rect (3, 3, 10, 10) at scale 2 copies
    // pixels (6, 6, 20, 20); the part gets the same ratio so that it still paints in design units.
    QImage part = image.copy(QRect(designRect.topLeft() * scale, designRect.size() * scale));
    part.setDevicePixelRatio(scale);
    return part;
}

void FillDesignRect(QImage& image, const QRect& designRect, const QColor& colour) {
    const int scale = ScaleOf(image);
    const QRgb value = colour.rgb();
    // The right and bottom edges are inclusive, hence the +1. For example, design (2, 5)-(4, 5) at
    // scale 2 fills x 4..9 and y 10..11 with the opaque rgb() value, without blending.
    for (int y = designRect.top() * scale; y < (designRect.bottom() + 1) * scale; ++y)
        for (int x = designRect.left() * scale; x < (designRect.right() + 1) * scale; ++x)
            image.setPixel(x, y, value);
}

namespace {

// One box-blur pass over a strided line of floats.
void BlurLine(float* values, int count, int stride, int radius, std::vector<float>& scratch) {
    // Sums are written to scratch and copied back only after every sum is taken, so each window
    // sees unblurred neighbours. At the ends the window is clipped but the sum is still divided by
    // 2 * radius + 1, so values fade there.
    scratch.assign(static_cast<size_t>(count), 0.0f);
    const float scale = 1.0f / static_cast<float>(2 * radius + 1);
    for (int i = 0; i < count; ++i) {
        float sum = 0.0f;
        for (int k = std::max(0, i - radius); k <= std::min(count - 1, i + radius); ++k)
            sum += values[k * stride];
        scratch[static_cast<size_t>(i)] = sum * scale;
    }
    for (int i = 0; i < count; ++i)
        values[i * stride] = scratch[static_cast<size_t>(i)];
}

} // namespace

void DrawSoftShadow(QPainter& painter, const QImage& layer, QPointF offset, int blurRadius,
                    const QColor& colour) {
    const int scale = ScaleOf(layer);
    // Each box pass spreads by one radius, so three radii of padding keep the blur inside the
    // buffer. For example, radius 2 at scale 2 becomes 4 device pixels, giving pad 13.
    blurRadius *= scale;
    const int pad = blurRadius * 3 + 1;
    const int width = layer.width() + 2 * pad;
    const int height = layer.height() + 2 * pad;
    std::vector<float> alpha(static_cast<size_t>(width * height), 0.0f);
    for (int y = 0; y < layer.height(); ++y)
        for (int x = 0; x < layer.width(); ++x)
            alpha[static_cast<size_t>((y + pad) * width + x + pad)] = qAlpha(layer.pixel(x, y)) / 255.0f;

    // Three box passes come close to a gaussian.
    std::vector<float> scratch;
    // Each pass blurs every row with stride 1, then every column with stride width.
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < height; ++y)
            BlurLine(&alpha[static_cast<size_t>(y * width)], width, 1, blurRadius, scratch);
        for (int x = 0; x < width; ++x)
            BlurLine(&alpha[static_cast<size_t>(x)], height, width, blurRadius, scratch);
    }

    QImage shadow(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The blurred coverage is scaled by the colour's alpha, so alpha 110 caps the shadow
            // at about 43%.
            const float a = alpha[static_cast<size_t>(y * width + x)] * static_cast<float>(colour.alphaF());
            shadow.setPixel(x, y,
                            qRgba(colour.red(), colour.green(), colour.blue(),
                                  static_cast<int>(std::lround(std::clamp(a, 0.0f, 1.0f) * 255.0f))));
        }
    shadow.setDevicePixelRatio(scale);
    // The buffer starts pad pixels before the layer, so it is drawn pad / scale design pixels
    // earlier, for example 13 / 2 = 6.5.
    painter.drawImage(offset - QPointF(pad, pad) / scale, shadow);
}

QImage Brightened(const QImage& layer, double amount) {
    QImage result = layer.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < result.height(); ++y)
        for (int x = 0; x < result.width(); ++x) {
            const QRgb p = result.pixel(x, y);
            // Moves each channel towards 255 and leaves alpha as it is. For example, c 100 with
            // amount 0.5 becomes 177.5, which rounds to 178.
            const auto lift = [amount](int c) {
                return static_cast<int>(std::lround(c + (255 - c) * amount));
            };
            result.setPixel(x, y, qRgba(lift(qRed(p)), lift(qGreen(p)), lift(qBlue(p)), qAlpha(p)));
        }
    return result.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage Greyed(const QImage& layer, double opacity) {
    QImage result = layer.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < result.height(); ++y)
        for (int x = 0; x < result.width(); ++x) {
            const QRgb p = result.pixel(x, y);
            const int grey = qGray(p);
            // With opacity 1.0 the alpha stays unchanged and only the colour turns grey.
            const int alpha = static_cast<int>(std::lround(qAlpha(p) * opacity));
            result.setPixel(x, y, qRgba(grey, grey, grey, alpha));
        }
    return result.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage Flatten(const QImage& layer, const QImage& background) {
    QImage result = background.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&result);
    // The layer is drawn source-over at the origin, so it must have the background's size and
    // scale.
    painter.drawImage(0, 0, layer);
    return result;
}

QImage FlattenWithKey(const QImage& layer, const QImage& background, const QColor& key) {
    QImage result = Flatten(layer, background);
    for (int y = 0; y < result.height(); ++y)
        for (int x = 0; x < result.width(); ++x)
            if (qAlpha(layer.pixel(x, y)) == 0) result.setPixel(x, y, key.rgb());
    return result;
}

QImage ToRgb(const QImage& image) {
    // The 24-bit format drops alpha, so keyed pixels carry their meaning only through the key
    // colour.
    return image.convertToFormat(QImage::Format_RGB888);
}

} // namespace skingen
