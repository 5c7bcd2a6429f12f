/*
 * Converts between the 128 bytes of an ID3v1 tag, the packed TID3v1Tag record and the editable
 * texts of TTagTexts. ParseID3v1Tag and ID3v1TagFileBytes map file bytes to the record and back,
 * and file byte 125 decides between version 1.0 and 1.1. BuildID3v1Tag and TagTextsOf map the
 * record to texts and back in the caller's code page. Text going in is encoded, then cut by
 * TruncateAnsiText so that no double-byte character is split. Text coming out stops at the field's
 * first zero byte.
 */
#include "ID3v1Tag.h"

#include <strings.h>

#include <cstring>

#include "AnsiText.h"
#include "FileStreams.h"

std::optional<int> GenreIndexOfWord(std::string_view Word) {
    if (!Word.empty() && Word.find_first_not_of("0123456789") == std::string_view::npos) {
        // More than three digits is refused before stoi, so stoi cannot overflow; a digit word of
        // three or fewer must be at most 147. A word that is not all digits, the empty one
        // included, is matched against the names.
        if (Word.size() > 3) return std::nullopt;
        const int Number = std::stoi(std::string(Word));
        if (Number > 147) return std::nullopt;
        return Number;
    }
    const std::string Name(Word);
    for (size_t Index = 0; Index < Genres.size(); ++Index)
        if (::strcasecmp(Genres[Index], Name.c_str()) == 0) return static_cast<int>(Index);
    return std::nullopt;
}

TID3v1Tag ParseID3v1Tag(const uint8_t* Bytes) {
    TID3v1Tag Tag{};
    // Record offsets 0 to 96 match the file: 3 + 30 + 30 + 30 + 4 = 97.
    std::memcpy(&Tag, Bytes, 97); // Header to Year
    // File byte 125 is comment byte 28. In version 1.1 the record's comment bytes 28 and 29 stay
    // zero from Tag{}, so its text ends at 28 bytes.
    if (Bytes[125] == 0) {        // version 1.1: 28 comment bytes, a zero, the track
        std::memcpy(Tag.Comment, Bytes + 97, 28);
        Tag.Track = Bytes[126];
    } else {
        std::memcpy(Tag.Comment, Bytes + 97, 30);
    }
    Tag.Genre = Bytes[127];
    return Tag;
}

bool WantsID3v1Tag(const TID3v1Tag& Tag) {
    return std::memcmp(Tag.Header, "TAG", 3) == 0;
}

std::array<uint8_t, ID3v1TagBytes> ID3v1TagFileBytes(const TID3v1Tag& Tag) {
    std::array<uint8_t, ID3v1TagBytes> Bytes{};
    // The 127 bytes run from Header through Comment. The record's Track byte, at offset 127, is
    // not copied: in the file that place is the genre.
    std::memcpy(Bytes.data(), &Tag, 127);
    if (Tag.Track > 0) {
        Bytes[125] = 0;
        Bytes[126] = Tag.Track;
    }
    Bytes[127] = Tag.Genre;
    return Bytes;
}

void WriteID3v1Tag(TOutputFile& Output, const TID3v1Tag& Tag) {
    // Always after the last frame: the frames copied never reach into a tag, and bytes
    // of a frame that happen to read "TAG" are audio.
    Output.Flush();
    const std::array<uint8_t, ID3v1TagBytes> Bytes = ID3v1TagFileBytes(Tag);
    Output.WriteAt(Output.Size(), Bytes.data(), Bytes.size());
}

std::string_view ID3v1FieldBytes(const char* Field, size_t Width) {
    // The search is bounded by Width, so a field filled to its width needs no terminator.
    const void* Zero = std::memchr(Field, 0, Width);
    return std::string_view(Field,
                            Zero ? static_cast<size_t>(static_cast<const char*>(Zero) - Field) : Width);
}

std::string ID3v1FieldText(const char* Field, size_t Width, int CodePage) {
    return DecodeAnsi(CodePage, ID3v1FieldBytes(Field, Width));
}

std::string TruncateAnsiText(std::string_view AnsiText, int ByteCount, int CodePage) {
    if (ByteCount <= 0) return {};
    const auto Count = static_cast<size_t>(ByteCount);
    if (AnsiText.size() <= Count) return std::string(AnsiText);
    // Lead bytes are judged from the start, because a trail byte can look like a lead byte.
    // Example: Count 5 with a lead byte at index 4 returns 4 bytes. A lead byte at index 3 takes
    // Index to exactly 5, and all 5 bytes are kept.
    size_t Index = 0;
    while (Index < Count) {
        if (IsDbcsLeadByteOf(CodePage, static_cast<unsigned char>(AnsiText[Index]))) {
            if (Index == Count - 1) return std::string(AnsiText.substr(0, Count - 1));
            Index += 2;
        } else {
            ++Index;
        }
    }
    return std::string(AnsiText.substr(0, Count));
}

namespace {

int DigitValue(char32_t Code, int Base) {
    // 99 is at least any base used, so a character that is no digit gives -1.
    int Value = 99;
    if (Code >= U'0' && Code <= U'9')
        Value = static_cast<int>(Code - U'0');
    else if (Code >= U'a' && Code <= U'f')
        Value = static_cast<int>(Code - U'a') + 10;
    else if (Code >= U'A' && Code <= U'F')
        Value = static_cast<int>(Code - U'A') + 10;
    return Value < Base ? Value : -1;
}

void PutText(char* Field, int Width, std::u32string_view Text, int CodePage) {
    const std::string Bytes = TruncateAnsiText(EncodeAnsi(CodePage, Text), Width, CodePage);
    // The zero-filled field keeps zeros after a shorter text, and Bytes never holds more than
    // Width bytes.
    std::memcpy(Field, Bytes.data(), Bytes.size());
}

} // namespace

std::optional<int32_t> ReadIntegerText(std::u32string_view Text) {
    size_t Index = 0;
    while (Index < Text.size() && Text[Index] == U' ')
        ++Index;
    bool Negative = false;
    if (Index < Text.size() && (Text[Index] == U'-' || Text[Index] == U'+')) {
        Negative = Text[Index] == U'-';
        ++Index;
    }
    int Base = 10;
    if (Index < Text.size() && (Text[Index] == U'$' || Text[Index] == U'x' || Text[Index] == U'X')) {
        Base = 16;
        ++Index;
    } else if (Index + 1 < Text.size() && Text[Index] == U'0' &&
               (Text[Index + 1] == U'x' || Text[Index + 1] == U'X')) {
        Base = 16;
        Index += 2;
    }
    if (Index == Text.size()) return std::nullopt;
    int64_t Magnitude = 0;
    for (; Index < Text.size(); ++Index) {
        const int Digit = DigitValue(Text[Index], Base);
        if (Digit < 0) return std::nullopt;
        Magnitude = Magnitude * Base + Digit;
        // INT32_MAX + 1 is let through so that "-2147483648" can be read. Checking after each
        // digit keeps Magnitude far from int64 overflow.
        if (Magnitude > int64_t{INT32_MAX} + 1) return std::nullopt;
    }
    const int64_t Value = Negative ? -Magnitude : Magnitude;
    // "2147483648" without a minus sign ends here. A text that ends after its sign or hex prefix,
    // such as "0x", already failed at the empty check.
    if (Value > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(Value);
}

TID3v1Tag BuildID3v1Tag(const TTagTexts& Texts, int CodePage) {
    TID3v1Tag Tag{};
    std::memcpy(Tag.Header, "TAG", 3);
    PutText(Tag.Title, sizeof Tag.Title, Texts.Title, CodePage);
    PutText(Tag.Artist, sizeof Tag.Artist, Texts.Artist, CodePage);
    PutText(Tag.Album, sizeof Tag.Album, Texts.Album, CodePage);
    PutText(Tag.Year, sizeof Tag.Year, Texts.Year, CodePage);
    const std::optional<int32_t> Track = ReadIntegerText(Texts.Track);
    // A track outside 1 to 255, or no integer at all, gives 0, and the comment then keeps all 30
    // bytes.
    Tag.Track = Track && *Track >= 1 && *Track <= 255 ? static_cast<uint8_t>(*Track) : 0;
    // ID3v1.1 keeps the last two bytes of the comment for a zero and the track number.
    PutText(Tag.Comment, Tag.Track > 0 ? 28 : 30, Texts.Comment, CodePage);
    Tag.Genre =
        Texts.GenreIndex >= 0 && Texts.GenreIndex <= 147 ? static_cast<uint8_t>(Texts.GenreIndex) : 255;
    return Tag;
}

TTagTexts TagTextsOf(const TID3v1Tag& Tag, int CodePage) {
    const auto Text = [CodePage](const char* Field, size_t Width) {
        return DecodeUtf8(ID3v1FieldText(Field, Width, CodePage));
    };
    TTagTexts Texts;
    Texts.Title = Text(Tag.Title, sizeof Tag.Title);
    Texts.Artist = Text(Tag.Artist, sizeof Tag.Artist);
    Texts.Album = Text(Tag.Album, sizeof Tag.Album);
    Texts.Year = Text(Tag.Year, sizeof Tag.Year);
    Texts.Comment = Text(Tag.Comment, sizeof Tag.Comment);
    if (Tag.Track > 0) Texts.Track = DecodeUtf8(std::to_string(Tag.Track));
    // Genre bytes 148 to 255, 255 among them (which BuildID3v1Tag writes for no genre), come back
    // as -1.
    Texts.GenreIndex = Tag.Genre < Genres.size() ? Tag.Genre : -1;
    return Texts;
}
