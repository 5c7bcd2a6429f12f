#pragma once
// The rules by which a segment's ID3v1 tag is built from texts: fields cut to their
// widths without splitting a double-byte character, the track read as an integer, the
// comment shortened for a track number. No Qt: the window and clipvane-cut share them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "KeshMp3.h"

// The first ByteCount bytes of the text (in the code page), or one fewer when the last
// of them would be the lead byte of a double-byte character (judged from the start).
std::string TruncateAnsiText(std::string_view AnsiText, int ByteCount, int CodePage);

// Reads an integer as the track box always has: leading blanks, an optional sign, then
// decimal digits, or hexadecimal digits after "$", "x", "X", "0x" or "0X", and nothing
// after them. Anything else, the empty text and values beyond 32 bits, is no integer.
std::optional<int32_t> ReadIntegerText(std::u32string_view Text);

// The texts of a tag, as the tag boxes hold them.
struct TTagTexts {
    std::u32string Title, Artist, Album, Year, Track, Comment;
    int GenreIndex = -1; // -1 when no genre is chosen
};

// "TAG" and the texts, converted to the code page and cut to the field widths; the
// track when it reads as 1 to 255 (the comment then keeps 28 bytes), else 0; the genre
// index when it is 0 to 147, else 255.
TID3v1Tag BuildID3v1Tag(const TTagTexts& Texts, int CodePage);
