#pragma once
// The designed fonts. Sizes are always design pixel sizes, never points: the screen's
// DPI changes them only through the desktop's scale, with everything else.

#include <QFont>
#include <QString>

// Loads the free stand-ins of "Tahoma" and "MS Sans Serif" (Debian's fonts-wine) when
// present; where a designed family is missing it is substituted by "DejaVu Sans". On a
// scaled screen the bitmap "MS Sans Serif" is not loaded and Tahoma stands in for it.
// Call it once the application object exists. Returns the families loaded from files.
QStringList LoadDesignFonts(const QString& FontDir = QStringLiteral("/usr/share/wine/fonts"));

// A designed font: default "Tahoma", 11 pixels (8 points at 96 pixels per inch), regular.
QFont DesignFont(int PixelSize = 11, bool Bold = false, const QString& Family = QStringLiteral("Tahoma"));

// How far below the top of a line of Font the baseline lies in the designed layout: the
// font's Windows ascent, which leaves room for the marks on capitals ("Á", "Ü"). Toolkits
// that take the typographic ascent put the baseline higher and cut those marks at the top
// of a label sized for the design. At least Font's own ascent.
int DesignAscent(const QFont& Font);
