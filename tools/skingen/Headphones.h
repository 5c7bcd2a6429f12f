#pragma once

#include <QRectF>

class QPainter;

namespace skingen {

// The headphones with an orange sound wave at the left of the main window,
// hanging from the title band into the body (about x 29..128, y 24..136),
// clear of the Mark Start button at x 129.
void PaintHeadphones(QPainter& painter);

// The same headphones and wave drawn with shapes only (no soft shadow or glow), so they
// stay sharp at any scale: for the program's icon. HeadphonesOutline is the box they
// fill, in the same coordinates.
void PaintHeadphonesShapes(QPainter& painter);
QRectF HeadphonesOutline();

} // namespace skingen
