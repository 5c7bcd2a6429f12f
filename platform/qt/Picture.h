#pragma once
// Pictures for screens of any scale. Every picture has a 1x file and may have a "@2x"
// file beside it (skin.png, skin@2x.png) with twice the pixels each way. On a scaled
// screen the @2x file is loaded and carries a device pixel ratio of 2, so it covers the
// same design pixels as the 1x one; a screen at an in-between scale (1.25, 1.5) draws it
// down. Sizes and places stay in design pixels: Qt scales them to the screen.

#include <QPixmap>
#include <QSize>

class QPainter;
class QPoint;

// The picture in FileName, or its @2x form when the screens are scaled and that file
// exists. A missing file gives an empty picture, which the controls do not draw.
QPixmap LoadPicture(const QString& FileName);

// The picture's size in design pixels (its pixels divided by its device pixel ratio).
QSize PictureSize(const QPixmap& Picture);

// The part Rect (in design pixels) of a picture, at the picture's own resolution.
QPixmap PicturePart(const QPixmap& Picture, const QRect& Rect);

// Draws Picture unscaled at Place (design pixels); a picture made for another scale
// than the painter's device is drawn smoothly to its design size.
void DrawPicture(QPainter& Painter, const QPoint& Place, const QPixmap& Picture);
