#pragma once

#include <QImage>

// The two window skins: a magenta margin, a one-pixel frame with rounded
// corners, the blue title band and a white body.
namespace skingen {

inline constexpr int TitleBandFirstRow = 2;
inline constexpr int TitleBandLastRow = 103;
inline constexpr int BandEdgeRow = 104;

QColor TitleBandColour(int row);

QImage PaintMainSkin();  // 592 x 452
QImage PaintAboutSkin(); // 418 x 283

} // namespace skingen
