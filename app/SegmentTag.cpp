#include "SegmentTag.h"

#include <QList>

#include <string>

#include "CodePage.h"
#include "ID3v1Tag.h"

namespace {

std::u32string CodePoints(const QString& Text) {
    const QList<uint> Points = Text.toUcs4();
    return std::u32string(Points.begin(), Points.end());
}

} // namespace

QString TagFieldText(const char* Field, int Width) {
    const std::string_view Bytes = ID3v1FieldBytes(Field, static_cast<size_t>(Width));
    return FromAnsi(QByteArray(Bytes.data(), static_cast<qsizetype>(Bytes.size())));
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
