#pragma once

#include <QImage>

// The two window skins: a magenta margin, a one-pixel frame with rounded
// corners, the blue title band and a white body.
namespace skingen {

inline constexpr int TitleBandFirstRow = 2;
inline constexpr int TitleBandLastRow = 103;
inline constexpr int BandEdgeRow = 104;

// The band's colour at a design row; between rows at a finer scale.
QColor TitleBandColour(double row);

QImage PaintMainSkin(int scale);  // 592 x 452 design pixels
QImage PaintAboutSkin(int scale); // 418 x 283 design pixels

} // namespace skingen
