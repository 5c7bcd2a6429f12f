#pragma once
// The ID3v1 tag record: its text fields read for the tag boxes, and the record built
// from the boxes for a saved segment. Text is 8-bit, in the system's ANSI code page.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

#include "KeshMp3.h"

// The field's bytes up to the first zero byte (at most Width), as text.
QString TagFieldText(const char* Field, int Width);

// The first ByteCount bytes of the text, or one fewer when the last of them would be
// the lead byte of a double-byte character (judged by walking from the start).
QByteArray TruncateText(const QByteArray& AnsiText, int ByteCount);

// Reads an integer as the track box always has: leading blanks, an optional sign, then
// decimal digits, or hexadecimal digits after "$", "x", "X", "0x" or "0X", and nothing
// after them. Anything else, the empty text and values beyond 32 bits, is no integer.
std::optional<int32_t> ReadInteger(const QString& Text);

// What the tag boxes hold when a segment is saved.
struct TTagBoxes {
    QString Title, Artist, Album, Year, Track, Comment;
    int GenreIndex = -1; // -1 when no genre is selected
};

// The record handed to the engine: all zero when Include is false (no tag is written),
// else "TAG" and the boxes' contents cut to the field widths.
TID3v1Tag BuildSaveTag(bool Include, const TTagBoxes& Boxes);
