#pragma once

#include <QColor>

// The colours the window layout fixes; everything else is free artwork.
namespace skingen::palette {

inline const QColor Key{0xFF, 0x00, 0xFF};           // transparent colour of skins and keyed icons
inline const QColor Frame{0x4A, 0x79, 0xA1};         // outline of both windows, also the shadow colour
inline const QColor BandHighlight{0x7B, 0xCF, 0xE8}; // first row of the title band
inline const QColor BandTop{0x40, 0xB2, 0xD9};
inline const QColor BandButtonsTop{0x3B, 0xA6, 0xCF};    // title band at the buttons' top row (34)
inline const QColor BandButtonsBottom{0x2F, 0x86, 0xB1}; // ... and at their bottom row (97)
inline const QColor BandBottom{0x2E, 0x84, 0xAF};
inline const QColor BandEdge{0x19, 0x67, 0x93};
inline const QColor StatusLine{0x26, 0x86, 0xAF};
inline const QColor StatusTop{0x33, 0xA5, 0xCC};
inline const QColor StatusBottom{0x30, 0x85, 0xAF};
inline const QColor AboutBottomEdge{0x37, 0x95, 0xB8};
inline const QColor ControlFrame{0x32, 0x98, 0xCC}; // flat frames of the controls

} // namespace skingen::palette
