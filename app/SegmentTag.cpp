/*
 * Converts between the window's tag boxes and the engine's tag records. BuildSaveTag turns box
 * text into code points and lets the engine cut it to the ID3v1 fields in the locale's code page.
 * BoxesFromID3v2 fills the boxes from an ID3v2 tag, and ChangedID3v2Fields compares them against
 * that loaded state.
 */
#include "SegmentTag.h"

#include <QList>

#include <string>

#include "CodePage.h"
#include "ID3v1Tag.h"

namespace {

std::u32string CodePoints(const QString& Text) {
    // Code points, not UTF-16 units, so a character outside the basic plane counts once.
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

TTagBoxes BoxesFromID3v2(const TID3v2Fields& Fields) {
    TTagBoxes Boxes;
    Boxes.Title = QString::fromStdString(Fields.Title);
    Boxes.Artist = QString::fromStdString(Fields.Artist);
    Boxes.Album = QString::fromStdString(Fields.Album);
    Boxes.Year = QString::fromStdString(Fields.Year);
    Boxes.Comment = QString::fromStdString(Fields.Comment);
    // "3/12" gives "3"; with no "/" the whole track text is kept.
    Boxes.Track = QString::fromStdString(Fields.Track.substr(0, Fields.Track.find('/'))).trimmed();
    // A genre name not in the list gives -1, no selection.
    Boxes.GenreIndex = GenreIndexOfWord(Fields.Genre).value_or(-1);
    return Boxes;
}

TID3v2Changes ChangedID3v2Fields(const TTagBoxes& Loaded, const TTagBoxes& Now) {
    TID3v2Changes Changes;
    const auto Text = [](std::optional<std::string>& Field, const QString& Was, const QString& Is) {
        // An unchanged box leaves its field unset, so the tag keeps its own text.
        if (Is != Was) Field = Is.toStdString();
    };
    Text(Changes.Title, Loaded.Title, Now.Title);
    Text(Changes.Artist, Loaded.Artist, Now.Artist);
    Text(Changes.Album, Loaded.Album, Now.Album);
    Text(Changes.Year, Loaded.Year, Now.Year);
    Text(Changes.Comment, Loaded.Comment, Now.Comment);
    if (Now.Track != Loaded.Track) {
        const std::optional<int32_t> Track = ReadIntegerText(CodePoints(Now.Track));
        // A track that is not a number from 1 to 255, such as "0", "300" or "abc", becomes an
        // empty string, which removes the field.
        Changes.Track = Track && *Track >= 1 && *Track <= 255 ? std::to_string(*Track) : std::string();
    }
    if (Now.GenreIndex != Loaded.GenreIndex)
        Changes.Genre = Now.GenreIndex >= 0 && Now.GenreIndex < static_cast<int>(Genres.size())
                            ? std::string(Genres[static_cast<size_t>(Now.GenreIndex)])
                            : std::string();
    return Changes;
}
