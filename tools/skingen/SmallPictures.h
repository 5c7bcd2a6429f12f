#pragma once

#include <QImage>

// The small pictures of the main window: mark wedge, file-state icons,
// position-bar thumb cells, button glyphs and the wait panel's background.
namespace skingen {

QImage PaintMarkWedge();                                  // 9 x 9, key #FF00FF
QImage PaintFileState(const QImage& background, bool on); // 16 x 16, key #FF00FF
QImage PaintThumbCells();                                 // 54 x 18: thumb, mask, disabled
QImage PaintMarkGlyph();                                  // 16 x 16 sun, key white
QImage PaintPlayGlyph();                                  // 16 x 16 triangle, key white
QImage PaintStopGlyph();                                  // 16 x 16 square, key #FF00FF
QImage PaintWaitPanel();                                  // 190 x 50

} // namespace skingen
