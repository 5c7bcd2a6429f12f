#pragma once

#include <QFont>

namespace skingen {

// Registers the Tahoma stand-ins of the fonts-wine package when present.
// Returns the family the pictures' words are written in.
QString LoadDesignFont();

// The design font at a pixel size; falls back to "DejaVu Sans" when the
// Tahoma stand-ins are missing.
QFont DesignFont(int pixelSize, bool bold);

} // namespace skingen
