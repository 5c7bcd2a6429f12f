#include "SegmentTag.h"

#include <cstring>

#include "CodePage.h"

QString TagFieldText(const char* Field, int Width) {
    const void* Zero = std::memchr(Field, 0, static_cast<size_t>(Width));
    const int Length = Zero ? static_cast<int>(static_cast<const char*>(Zero) - Field) : Width;
    return FromAnsi(QByteArray(Field, Length));
}

QByteArray TruncateText(const QByteArray& AnsiText, int ByteCount) {
    if (ByteCount <= 0) return {};
    if (AnsiText.size() <= ByteCount) return AnsiText;
    qsizetype Index = 0;
    while (Index < ByteCount) {
        if (IsDbcsLeadByte(static_cast<unsigned char>(AnsiText[Index]))) {
            if (Index == ByteCount - 1) return AnsiText.left(ByteCount - 1);
            Index += 2;
        } else {
            ++Index;
        }
    }
    return AnsiText.left(ByteCount);
}

namespace {

int DigitValue(QChar Character, int Base) {
    const char16_t Code = Character.unicode();
    int Value = 99;
    if (Code >= u'0' && Code <= u'9')
        Value = Code - u'0';
    else if (Code >= u'a' && Code <= u'f')
        Value = Code - u'a' + 10;
    else if (Code >= u'A' && Code <= u'F')
        Value = Code - u'A' + 10;
    return Value < Base ? Value : -1;
}

} // namespace

std::optional<int32_t> ReadInteger(const QString& Text) {
    qsizetype Index = 0;
    while (Index < Text.size() && Text[Index] == u' ')
        ++Index;
    bool Negative = false;
    if (Index < Text.size() && (Text[Index] == u'-' || Text[Index] == u'+')) {
        Negative = Text[Index] == u'-';
        ++Index;
    }
    int Base = 10;
    if (Index < Text.size() && (Text[Index] == u'$' || Text[Index] == u'x' || Text[Index] == u'X')) {
        Base = 16;
        ++Index;
    } else if (Index + 1 < Text.size() && Text[Index] == u'0' &&
               (Text[Index + 1] == u'x' || Text[Index + 1] == u'X')) {
        Base = 16;
        Index += 2;
    }
    if (Index == Text.size()) return std::nullopt;
    int64_t Magnitude = 0;
    for (; Index < Text.size(); ++Index) {
        const int Digit = DigitValue(Text[Index], Base);
        if (Digit < 0) return std::nullopt;
        Magnitude = Magnitude * Base + Digit;
        if (Magnitude > int64_t{INT32_MAX} + 1) return std::nullopt;
    }
    const int64_t Value = Negative ? -Magnitude : Magnitude;
    if (Value > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(Value);
}

namespace {

void PutText(char* Field, int Width, const QString& Text) {
    const QByteArray Bytes = TruncateText(ToAnsi(Text), Width);
    std::memcpy(Field, Bytes.constData(), static_cast<size_t>(Bytes.size()));
}

} // namespace

TID3v1Tag BuildSaveTag(bool Include, const TTagBoxes& Boxes) {
    TID3v1Tag Tag{};
    if (!Include) return Tag;
    std::memcpy(Tag.Header, "TAG", 3);
    PutText(Tag.Title, sizeof Tag.Title, Boxes.Title);
    PutText(Tag.Artist, sizeof Tag.Artist, Boxes.Artist);
    PutText(Tag.Album, sizeof Tag.Album, Boxes.Album);
    PutText(Tag.Year, sizeof Tag.Year, Boxes.Year);
    const std::optional<int32_t> Track = ReadInteger(Boxes.Track);
    Tag.Track = Track && *Track >= 1 && *Track <= 255 ? static_cast<uint8_t>(*Track) : 0;
    // ID3v1.1 keeps the last two bytes of the comment for a zero and the track number.
    PutText(Tag.Comment, Tag.Track > 0 ? 28 : 30, Boxes.Comment);
    Tag.Genre =
        Boxes.GenreIndex >= 0 && Boxes.GenreIndex <= 147 ? static_cast<uint8_t>(Boxes.GenreIndex) : 255;
    return Tag;
}
