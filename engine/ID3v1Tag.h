#pragma once
// ID3v1 tags, the 128 bytes at the end of an MP3 file: the record, read from and
// written to a file; the genre names; the rules by which a tag is built from texts
// (fields cut to their widths without splitting a double-byte character, the track read
// as an integer, the comment shortened for a track number); and a field's text for
// display. Text in the tag is 8-bit, in a Windows "ANSI" code page named by the caller.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#pragma pack(push, 1)
struct TID3v1Tag {
    char Header[3];
    char Title[30];
    char Artist[30];
    char Album[30];
    char Year[4];
    char Comment[30];
    uint8_t Track;
    uint8_t Genre;
};
#pragma pack(pop)
static_assert(sizeof(TID3v1Tag) == 129, "TID3v1Tag must be 129 bytes");

inline constexpr int32_t ID3v1TagBytes = 128;

// The genre names, indexed by the tag's genre byte.
extern const std::array<const char*, 148> Genres;

// The genre of a name (any letter case) or of a number 0 to 147.
std::optional<int> GenreIndexOfWord(std::string_view Word);

// The record of a tag's 128 bytes as a file holds them (the caller has seen "TAG"): a
// zero at comment byte 28 makes it version 1.1, with the track number after it.
TID3v1Tag ParseID3v1Tag(const uint8_t* Bytes);

// Whether the record asks for a tag to be written: its header is "TAG".
bool WantsID3v1Tag(const TID3v1Tag& Tag);

// The 128 bytes written for the record: a track above 0 takes comment bytes 28 and 29.
std::array<uint8_t, ID3v1TagBytes> ID3v1TagFileBytes(const TID3v1Tag& Tag);

class TOutputFile;
// Appends the tag after everything written so far.
void WriteID3v1Tag(TOutputFile& Output, const TID3v1Tag& Tag);

// A text field's bytes up to its first zero byte, at most Width.
std::string_view ID3v1FieldBytes(const char* Field, size_t Width);
// The same as UTF-8 text, read in the code page; blanks are kept, trailing ones too.
std::string ID3v1FieldText(const char* Field, size_t Width, int CodePage);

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

// The texts of a record read in the code page: no track text for track 0, no genre for
// a genre byte beyond the list.
TTagTexts TagTextsOf(const TID3v1Tag& Tag, int CodePage);
