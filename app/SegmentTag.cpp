#include "SegmentTag.h"

#include <QList>

#include <cstring>
#include <string>

#include "CodePage.h"
#include "TagRules.h"

namespace {

std::u32string CodePoints(const QString& Text) {
    const QList<uint> Points = Text.toUcs4();
    return std::u32string(Points.begin(), Points.end());
}

} // namespace

QString TagFieldText(const char* Field, int Width) {
    const void* Zero = std::memchr(Field, 0, static_cast<size_t>(Width));
    const int Length = Zero ? static_cast<int>(static_cast<const char*>(Zero) - Field) : Width;
    return FromAnsi(QByteArray(Field, Length));
}

QByteArray TruncateText(const QByteArray& AnsiText, int ByteCount) {
    const std::string Bytes =
        TruncateAnsiText(std::string_view(AnsiText.constData(), static_cast<size_t>(AnsiText.size())),
                         ByteCount, AnsiCodePage());
    return QByteArray(Bytes.data(), static_cast<qsizetype>(Bytes.size()));
}

std::optional<int32_t> ReadInteger(const QString& Text) {
    return ReadIntegerText(CodePoints(Text));
}

TID3v1Tag BuildSaveTag(bool Include, const TTagBoxes& Boxes) {
    if (!Include) return TID3v1Tag{};
    TTagTexts Texts;
    Texts.Title = CodePoints(Boxes.Title);
    Texts.Artist = CodePoints(Boxes.Artist);
    Texts.Album = CodePoints(Boxes.Album);
    Texts.Year = CodePoints(Boxes.Year);
    Texts.Track = CodePoints(Boxes.Track);
    Texts.Comment = CodePoints(Boxes.Comment);
    Texts.GenreIndex = Boxes.GenreIndex;
    return BuildID3v1Tag(Texts, AnsiCodePage());
}
