#pragma once

#include <QImage>

// The program's icon for the desktop: the headphones on a rounded tile in the colours
// of the title band, with a transparent surround.
namespace skingen {

// Painted afresh at each size (not scaled from one picture), so small sizes stay sharp.
QImage PaintAppIcon(int size);

} // namespace skingen
