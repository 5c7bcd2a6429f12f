#include "Picture.h"

#include <QGuiApplication>
#include <QIcon>
#include <QPainter>
#include <QRect>

#include <cmath>

QPixmap LoadPicture(const QString& FileName) {
    // Qt's own lookup of "@Nx" files (as for icons) picks the file; the image reader then
    // gives an "@2x" file its device pixel ratio of 2. The highest scale of all screens
    // decides, so a window moved between screens keeps sharp pictures on the finer one.
    const qreal Scale = qGuiApp != nullptr ? qGuiApp->devicePixelRatio() : 1.0;
    return QPixmap(qt_findAtNxFile(FileName, Scale));
}

QSize PictureSize(const QPixmap& Picture) {
    return Picture.deviceIndependentSize().toSize();
}

QPixmap PicturePart(const QPixmap& Picture, const QRect& Rect) {
    const qreal Ratio = Picture.devicePixelRatio();
    if (Ratio == 1.0) return Picture.copy(Rect);
    const QRect Pixels(std::lround(Rect.x() * Ratio), std::lround(Rect.y() * Ratio),
                       std::lround(Rect.width() * Ratio), std::lround(Rect.height() * Ratio));
    QPixmap Part = Picture.copy(Pixels);
    Part.setDevicePixelRatio(Ratio);
    return Part;
}

void DrawPicture(QPainter& Painter, const QPoint& Place, const QPixmap& Picture) {
    if (Picture.isNull()) return;
    const qreal DeviceRatio = Painter.device() != nullptr ? Painter.device()->devicePixelRatio() : 1.0;
    if (Picture.devicePixelRatio() == DeviceRatio) {
        Painter.drawPixmap(Place, Picture);
        return;
    }
    Painter.save();
    Painter.setRenderHint(QPainter::SmoothPixmapTransform);
    Painter.drawPixmap(QRectF(QPointF(Place), Picture.deviceIndependentSize()), Picture,
                       QRectF(Picture.rect()));
    Painter.restore();
}
