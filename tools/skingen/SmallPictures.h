#pragma once

#include <QImage>

// The small pictures of the main window: mark wedge, file-state icons,
// position-bar thumb cells, button glyphs and the wait panel's background.
namespace skingen {

// Sizes in design pixels; each picture is painted at the given scale (the
// file-state icon at the scale of its background).
QImage PaintMarkWedge(int scale);                         // 9 x 9, key #FF00FF
QImage PaintFileState(const QImage& background, bool on); // 16 x 16, key #FF00FF
QImage PaintThumbCells(int scale);                        // 54 x 18: thumb, mask, disabled
QImage PaintMarkGlyph(int scale);                         // 16 x 16 sun, key white
QImage PaintPlayGlyph(int scale);                         // 16 x 16 triangle, key white
QImage PaintStopGlyph(int scale);                         // 16 x 16 square, key #FF00FF
QImage PaintWaitPanel(int scale);                         // 190 x 50

} // namespace skingen
