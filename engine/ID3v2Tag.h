#pragma once
// The ID3v2 tag at the start of a source, read with TagLib, and the tag that a cut of
// the source starts with: the same frames, except those the cut makes false. The
// length (TLEN) becomes the cut's; chapters, synchronised lyrics and event timing are
// cropped to the cut and moved onto its timeline; frames that describe the whole source
// (MLLT, SEEK, ASPI, track gain and volume adjustment, iTunes' gapless data) are left
// out. No TagLib type appears here: the tag is kept as the source's bytes and read
// again for each cut, so that one source can give many pieces.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class TSourceFile;

struct TID3v2Chapter {
    int64_t StartMs = 0;
    int64_t EndMs = 0;
    std::string Title; // UTF-8; empty when the chapter has none
};

// The tag's fields as an ID3v1 tag holds them, in UTF-8; empty when the tag has none.
struct TID3v2Fields {
    std::string Title, Artist, Album, Year, Comment, Track, Genre;
};

// New values for the tag's fields (UTF-8); a field without a value keeps the tag's own
// text whole, an empty value removes the field.
struct TID3v2Changes {
    std::optional<std::string> Title, Artist, Album, Year, Comment, Track, Genre;
};

// Where a cut lies on the source's timeline.
struct TID3v2CutSpan {
    int64_t StartMs = 0;
    int64_t LengthMs = 0;
    int32_t SampleRate = 0;      // for time stamps counted in MPEG frames
    int32_t SamplesPerFrame = 0; // likewise
};

// The tag rendered for one cut.
struct TID3v2Rendered {
    std::vector<uint8_t> Bytes; // empty when there is no tag to write
    // The source's bytes stand in for a tag that could not be rendered again.
    bool SourceBytes = false;
};

class TID3v2Source {
public:
    // Reads the first TagBytes bytes of the file, the ID3v2 tags the analysis found
    // (several in a row count as one: frames of later ones join the first where it has
    // none of their kind). A damaged tag is not kept: Problem then says why.
    void Read(TSourceFile& File, int64_t TagBytes);
    void Reset();

    // Whether a tag is there to be kept.
    bool Present() const { return !Bytes.empty(); }
    // The source's version: 2, 3 or 4; 0 without a tag.
    int MajorVersion() const { return Major; }
    const TID3v2Fields& Fields() const { return TagFields; }
    bool HasPicture() const { return Picture; }
    const std::vector<TID3v2Chapter>& Chapters() const { return ChapterList; }
    // Why the source's tag is left out of every cut; empty when it is kept or there is none.
    const std::string& Problem() const { return Damage; }

    // The tag for a cut of Span with Changes applied. Rendered in the source's version
    // (2.3 for a 2.2 source, which TagLib cannot write), with little padding.
    TID3v2Rendered RenderForCut(const TID3v2CutSpan& Span, const TID3v2Changes& Changes) const;

private:
    std::vector<uint8_t> Bytes; // the first tag's bytes, later tags after them
    int Major = 0;
    TID3v2Fields TagFields;
    bool Picture = false;
    std::vector<TID3v2Chapter> ChapterList;
    std::string Damage;
};
