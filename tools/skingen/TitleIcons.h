#pragma once

class QPainter;

// The pictures on the title band's three big buttons, drawn in the
// button's 64 x 64 coordinates, in the box x 15..49, y 3..39.
namespace skingen {

void PaintDocumentIcon(QPainter& painter); // a page with a green music note
void PaintFloppyIcon(QPainter& painter);   // a floppy disk
void PaintInfoIcon(QPainter& painter);     // a blue round information sign

} // namespace skingen
