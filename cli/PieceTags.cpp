/*
 * Builds each output's ID3v1 tag and the changes to its kept ID3v2 tag from three sources, in
 * rising priority: the source's own ID3v1 texts (only with --copy-tag), the title, artist and
 * album the split points give, and the tag options. TagFor encodes the texts in the code page. It
 * warns through Warn for each field wider than its ID3v1 slot and for a track outside 1 to 255,
 * then builds the tag. ID3v2ChangesFor keeps each text whole and writes a numbered track as
 * "number/count".
 */
#include "PieceTags.h"

#include "AnsiText.h"
#include "ID3v1Tag.h"

namespace {

// An absent option gives empty text.
std::u32string Points(const std::optional<std::string>& Text) {
    return Text ? DecodeUtf8(*Text) : std::u32string();
}

// Warns when Text needs more than Width bytes of the code page.
void CheckWidth(const std::u32string& Text, size_t Width, const std::string& What, int CodePage,
                const TWarn& Warn) {
    if (EncodeAnsi(CodePage, Text).size() > Width)
        Warn(What + " is cut to " + std::to_string(Width) + " bytes in the ID3v1 tag");
}

} // namespace

TID3v1Tag TagFor(const TTagOptions& Options, const TMp3DataInfo& Source, int PieceNumber, const TPiece* Piece,
                 const TPieceList* List, int CodePage, const TWarn& Warn) {
    const bool PieceTexts = List != nullptr && List->TextsForTags;
    // With neither options nor piece texts, the zero record is returned, and no tag is written.
    if (!Options.Any() && !PieceTexts) return TID3v1Tag{};
    const bool Overrides = Options.Title || Options.Artist || Options.Album || Options.Year ||
                           Options.Comment || Options.Track || Options.GenreIndex || Options.NumberTracks;
    // An ID3v1 tag is exactly 128 bytes, so any other size means the source has none.
    const bool SourceHasTag = Source.ID3v1Size == 128;
    // The source's tag taken as it stands, byte for byte.
    if (Options.CopyTag && !Overrides && !PieceTexts) return SourceHasTag ? Source.Tag : TID3v1Tag{};

    // Texts stays empty unless the source's tag is copied. Each later step overwrites only the
    // fields it has, so an empty piece title keeps the copied one.
    TTagTexts Texts;
    if (Options.CopyTag && SourceHasTag) Texts = TagTextsOf(Source.Tag, CodePage);
    // The piece's own texts, where the split points give them.
    if (Piece != nullptr && !Piece->Title.empty()) Texts.Title = DecodeUtf8(Piece->Title);
    if (Piece != nullptr && !Piece->Artist.empty()) Texts.Artist = DecodeUtf8(Piece->Artist);
    if (List != nullptr && !List->Album.empty()) Texts.Album = DecodeUtf8(List->Album);
    // What the command line says wins over both.
    if (Options.Title) Texts.Title = Points(Options.Title);
    if (Options.Artist) Texts.Artist = Points(Options.Artist);
    if (Options.Album) Texts.Album = Points(Options.Album);
    if (Options.Year) Texts.Year = Points(Options.Year);
    if (Options.Comment) Texts.Comment = Points(Options.Comment);
    if (Options.Track) Texts.Track = Points(Options.Track);
    if (Options.GenreIndex) Texts.GenreIndex = *Options.GenreIndex;
    // Numbering tracks overrides --track. PieceNumber 0 (a cut) keeps the track from --track or
    // from the copied tag.
    if (Options.NumberTracks && PieceNumber > 0) Texts.Track = DecodeUtf8(std::to_string(PieceNumber));

    // Names where a value came from in warnings: "--title" when the option set it, otherwise "a
    // title" from the split points or the copied tag.
    const auto Origin = [&](const std::optional<std::string>& Option, const char* Name, const char* Plural) {
        return Option ? std::string("--") + Name : std::string("a ") + Plural;
    };
    CheckWidth(Texts.Title, 30, Origin(Options.Title, "title", "title"), CodePage, Warn);
    CheckWidth(Texts.Artist, 30, Origin(Options.Artist, "artist", "artist"), CodePage, Warn);
    CheckWidth(Texts.Album, 30, Origin(Options.Album, "album", "album"), CodePage, Warn);
    CheckWidth(Texts.Year, 4, "--year", CodePage, Warn);
    const std::optional<int32_t> Track = Texts.Track.empty() ? std::nullopt : ReadIntegerText(Texts.Track);
    // ID3v1.1 stores the track in one byte where 0 means none, so only 1 to 255 are kept. A track
    // of "300" or "x" is dropped with a warning.
    const bool HasTrack = Track && *Track >= 1 && *Track <= 255;
    if (!Texts.Track.empty() && !HasTrack)
        Warn("track " + (Options.Track ? *Options.Track : std::to_string(PieceNumber)) +
             " is dropped (an ID3v1 track is 1 to 255)");
    // With a track, the comment gives its last two bytes to the track and keeps 28.
    CheckWidth(Texts.Comment, HasTrack ? 28 : 30, "--comment", CodePage, Warn);
    return BuildID3v1Tag(Texts, CodePage);
}

TID3v2Changes ID3v2ChangesFor(const TTagOptions& Options, int PieceNumber, int Count, const TPiece* Piece,
                              const TPieceList* List) {
    TID3v2Changes Changes;
    // Same order as TagFor without the copied tag: the piece's texts first, then the options
    // replace them.
    if (Piece != nullptr && !Piece->Title.empty()) Changes.Title = Piece->Title;
    if (Piece != nullptr && !Piece->Artist.empty()) Changes.Artist = Piece->Artist;
    if (List != nullptr && !List->Album.empty()) Changes.Album = List->Album;
    if (Options.Title) Changes.Title = Options.Title;
    if (Options.Artist) Changes.Artist = Options.Artist;
    if (Options.Album) Changes.Album = Options.Album;
    Changes.Year = Options.Year;
    Changes.Comment = Options.Comment;
    Changes.Track = Options.Track;
    // GenreIndex picks a name from the Genres table, because ID3v2 holds the genre as text.
    if (Options.GenreIndex) Changes.Genre = Genres[static_cast<size_t>(*Options.GenreIndex)];
    if (Options.NumberTracks && PieceNumber > 0)
        Changes.Track = std::to_string(PieceNumber) + "/" + std::to_string(Count);
    return Changes;
}
