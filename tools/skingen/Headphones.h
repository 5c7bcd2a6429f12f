#pragma once

class QPainter;

namespace skingen {

// The headphones with an orange sound wave at the left of the main window,
// hanging from the title band into the body (about x 31..134, y 24..135).
void PaintHeadphones(QPainter& painter);

} // namespace skingen
