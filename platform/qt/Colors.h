#pragma once
// Colours of the designed look, and the platform's colour values (blue, green, red from
// the high byte down) as Qt colours.

#include <QColor>

// A platform colour value such as 13408306 (#3298CC): the low byte is red.
inline QColor ColorFromValue(int Value) {
    return QColor(Value & 0xFF, (Value >> 8) & 0xFF, (Value >> 16) & 0xFF);
}

// The flat frame colour of the controls (13408306).
inline QColor FlatFrameColor() {
    return QColor(0x32, 0x98, 0xCC);
}
// The window's frame line and shadow colour (10582346).
inline QColor SkinFrameColor() {
    return QColor(0x4A, 0x79, 0xA1);
}
// The system's button-face colour (the disabled groove, the disabled edit boxes).
inline QColor ButtonFaceColor() {
    return QColor(0xF0, 0xF0, 0xF0);
}

// The rest of the controls' palette, lighter and darker steps of the frame colour.
inline QColor HotFrameColor() {
    return QColor(0x1C, 0x7C, 0xB5);
}
inline QColor HotFillColor() {
    return QColor(0xE3, 0xF2, 0xFB);
}
inline QColor PressedFillColor() {
    return QColor(0xC6, 0xE4, 0xF5);
}
inline QColor DisabledFrameColor() {
    return QColor(0xB9, 0xCE, 0xDB);
}
inline QColor DisabledTextColor() {
    return QColor(0x9A, 0xA4, 0xAC);
}
inline QColor TabFillColor() {
    return QColor(0xE6, 0xF3, 0xFA);
}
