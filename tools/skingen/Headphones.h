#pragma once

class QPainter;

namespace skingen {

// The headphones with an orange sound wave at the left of the main window,
// hanging from the title band into the body (about x 29..128, y 24..136),
// clear of the Mark Start button at x 129.
void PaintHeadphones(QPainter& painter);

} // namespace skingen
