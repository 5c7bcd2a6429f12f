// The source's ID3v2 tag in cuts: each cut of a tagged file is read back through
// TagLib; the picture's bytes, titles in any encoding and the frames the cut leaves
// true stay, TLEN becomes the cut's length, chapters and synchronised frames move onto
// the cut's timeline, frames of the whole source go, and the audio after the tag is the
// very cut the file gives without it. A damaged tag never stops the cut.

#include <gtest/gtest.h>

#include <taglib/attachedpictureframe.h>
#include <taglib/chapterframe.h>
#include <taglib/eventtimingcodesframe.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/synchronizedlyricsframe.h>
#include <taglib/tableofcontentsframe.h>
#include <taglib/textidentificationframe.h>

#include <climits>
#include <fstream>
#include <string>
#include <vector>

#include "Mp3Fixtures.h"

namespace {

namespace ID3v2 = TagLib::ID3v2;

struct TChapter {
    uint32_t StartMs, EndMs;
    std::string Title;
    bool operator==(const TChapter&) const = default;
};

std::string DataPath(const std::string& Name) {
    return std::string(CLIPVANE_TEST_DATA_DIR) + "/" + Name;
}

TBytes DataFile(const std::string& Name) {
    std::ifstream In(DataPath(Name), std::ios::binary);
    return TBytes(std::istreambuf_iterator<char>(In), {});
}

std::string Text(const ID3v2::Tag& Tag, const char* Id) {
    const ID3v2::FrameList& Frames = Tag.frameList(Id);
    return Frames.isEmpty() ? std::string() : Frames.front()->toString().to8Bit(true);
}

TagLib::ByteVector PictureOf(const ID3v2::Tag& Tag) {
    const ID3v2::FrameList& Frames = Tag.frameList("APIC");
    if (Frames.isEmpty()) return {};
    return dynamic_cast<ID3v2::AttachedPictureFrame*>(Frames.front())->picture();
}

std::vector<TChapter> ChaptersOf(const ID3v2::Tag& Tag) {
    std::vector<TChapter> Chapters;
    for (ID3v2::Frame* Frame : Tag.frameList("CHAP")) {
        const auto* Chapter = dynamic_cast<ID3v2::ChapterFrame*>(Frame);
        const ID3v2::FrameList& Titles = Chapter->embeddedFrameList("TIT2");
        Chapters.push_back({Chapter->startTime(), Chapter->endTime(),
                            Titles.isEmpty() ? std::string() : Titles.front()->toString().to8Bit(true)});
    }
    return Chapters;
}

std::vector<std::string> TocChildren(const ID3v2::Tag& Tag) {
    std::vector<std::string> Children;
    for (ID3v2::Frame* Frame : Tag.frameList("CTOC"))
        for (const TagLib::ByteVector& Child :
             dynamic_cast<ID3v2::TableOfContentsFrame*>(Frame)->childElements())
            Children.emplace_back(Child.data(), Child.size());
    return Children;
}

bool HasUserText(const ID3v2::Tag& Tag, const char* Description) {
    for (ID3v2::Frame* Frame : Tag.frameList("TXXX"))
        if (dynamic_cast<ID3v2::UserTextIdentificationFrame*>(Frame)->description() == Description)
            return true;
    return false;
}

// The bytes of the ID3v2 tag at the start of a file, or 0 without one.
size_t TagBytesAtStart(const TBytes& File) {
    if (File.size() < 10 || File[0] != 'I' || File[1] != 'D' || File[2] != '3') return 0;
    return 10 + (size_t{File[6]} << 21 | size_t{File[7]} << 14 | size_t{File[8]} << 7 | File[9]);
}

class ID3v2KeepTest : public EngineTest {
protected:
    // Cuts the committed file twice, with and without its ID3v2 tag; the audio after
    // the tag must be the same bytes.
    TBytes CutKeepingTag(const std::string& Name, int32_t StartMs, int32_t EndMs) {
        Engine->KeepID3v2 = false;
        const TBytes Bare = Cut(DataFile(Name), StartMs, EndMs);
        Engine->KeepID3v2 = true;
        const TBytes Tagged = Cut(DataFile(Name), StartMs, EndMs);
        EXPECT_EQ(TBytes(Tagged.begin() + static_cast<std::ptrdiff_t>(TagBytesAtStart(Tagged)), Tagged.end()),
                  Bare);
        return Tagged;
    }
};

} // namespace

TEST_F(ID3v2KeepTest, EachCutStartsWithTheSourcesTagMadeTrueForIt) {
    struct TCase {
        const char* File;
        int32_t StartMs, EndMs;
        unsigned Version;
        std::string Title;
        std::vector<TChapter> Chapters;
        std::vector<std::string> TocChildren;
    };
    const std::string LongTitle = "Привет, мир: a title much longer than the thirty bytes of ID3v1";
    const std::string Utf16Title = "日本語のタイトル";
    const TCase Cases[] = {
        // Chapters outside, across the start, inside, across the end and outside the cut.
        {"tagged-v24.mp3",
         300,
         700,
         4,
         LongTitle,
         {{0, 200, "Second: part/one"}, {100, 300, "Third"}, {350, 400, "Fourth"}},
         {"c2", "c3", "c4"}},
        {"tagged-v24.mp3",
         0,
         INT32_MAX,
         4,
         LongTitle,
         {{0, 250, "Opening"},
          {200, 500, "Second: part/one"},
          {400, 600, "Third"},
          {650, 1000, "Fourth"},
          {800, 1000, "Fifth"}},
         {"c1", "c2", "c3", "c4", "c5"}},
        {"tagged-v23.mp3",
         300,
         700,
         3,
         Utf16Title,
         {{0, 200, "First half"}, {200, 400, "Second half"}},
         {"a", "b"}},
        {"tagged-v23.mp3", 600, 900, 3, Utf16Title, {{0, 300, "Second half"}}, {"b"}},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(std::string(Case.File) + " " + std::to_string(Case.StartMs));
        Engine->LoadFile(DataPath(Case.File));
        const TagLib::ByteVector SourcePicture = [&] {
            TagLib::MPEG::File Source(DataPath(Case.File).c_str(), false);
            return PictureOf(*Source.ID3v2Tag());
        }();
        CutKeepingTag(Case.File, Case.StartMs, Case.EndMs);
        EXPECT_EQ(Engine->SaveNote, "");

        TagLib::MPEG::File Output(Path("out.mp3").c_str(), false);
        ASSERT_TRUE(Output.hasID3v2Tag());
        const ID3v2::Tag& Tag = *Output.ID3v2Tag();
        EXPECT_EQ(Tag.header()->majorVersion(), Case.Version);
        EXPECT_EQ(Text(Tag, "TIT2"), Case.Title);
        EXPECT_EQ(Text(Tag, "TPE1"), "Clipvane Tests");
        EXPECT_EQ(PictureOf(Tag), SourcePicture);
        EXPECT_GT(SourcePicture.size(), 2000u);
        EXPECT_EQ(Text(Tag, "TLEN"), std::to_string(TotalMs));
        EXPECT_EQ(ChaptersOf(Tag), Case.Chapters);
        EXPECT_EQ(TocChildren(Tag), Case.TocChildren);
        // Frames of the whole source are gone; those that hold for any part stay.
        EXPECT_TRUE(Tag.frameList("MLLT").isEmpty());
        EXPECT_TRUE(Tag.frameList("RVA2").isEmpty());
        EXPECT_TRUE(Tag.frameList("RVAD").isEmpty());
        EXPECT_FALSE(HasUserText(Tag, "REPLAYGAIN_TRACK_GAIN"));
        if (Case.Version == 4) {
            EXPECT_TRUE(HasUserText(Tag, "REPLAYGAIN_ALBUM_GAIN"));
            EXPECT_EQ(Tag.frameList("PRIV").size(), 1u);
            EXPECT_EQ(Text(Tag, "TRCK"), "3/9");
        } else {
            EXPECT_EQ(Text(Tag, "TDRC"), "2025"); // TYER in the 2.3 file
        }
        // A little padding, not the source's.
        EXPECT_LE(Tag.header()->tagSize(), Tag.render().size() + 2048);
    }
}

TEST_F(ID3v2KeepTest, SynchronisedLyricsAndEventsMoveOntoTheCut) {
    Engine->LoadFile(DataPath("tagged-v24.mp3"));
    CutKeepingTag("tagged-v24.mp3", 300, 700);
    TagLib::MPEG::File Output(Path("out.mp3").c_str(), false);
    const ID3v2::Tag& Tag = *Output.ID3v2Tag();
    ASSERT_EQ(Tag.frameList("SYLT").size(), 1u);
    const auto* Lyrics = dynamic_cast<ID3v2::SynchronizedLyricsFrame*>(Tag.frameList("SYLT").front());
    std::vector<std::pair<uint32_t, std::string>> Lines;
    for (const auto& Line : Lyrics->synchedText())
        Lines.emplace_back(Line.time, Line.text.to8Bit(true));
    // The line sung where the cut starts (from 250 ms) is kept at its start.
    EXPECT_EQ(Lines, (std::vector<std::pair<uint32_t, std::string>>{{0, "two"}, {150, "three"}}));
    ASSERT_EQ(Tag.frameList("ETCO").size(), 1u);
    const auto* Events = dynamic_cast<ID3v2::EventTimingCodesFrame*>(Tag.frameList("ETCO").front());
    ASSERT_EQ(Events->synchedEvents().size(), 1u);
    EXPECT_EQ(Events->synchedEvents().front().time, 200u);
}

TEST_F(ID3v2KeepTest, ChangedFieldsAreSetAndTheOthersKeptWhole) {
    Engine->LoadFile(DataPath("tagged-v24.mp3"));
    Engine->ID3v2Changes.Album = "Ünïcode album, longer than thirty bytes by far";
    Engine->ID3v2Changes.Year = "1999";
    Engine->ID3v2Changes.Track = "";
    Engine->ID3v2Changes.Genre = "Jazz";
    CutKeepingTag("tagged-v24.mp3", 0, 500);
    TagLib::MPEG::File Output(Path("out.mp3").c_str(), false);
    const ID3v2::Tag& Tag = *Output.ID3v2Tag();
    EXPECT_EQ(Text(Tag, "TALB"), "Ünïcode album, longer than thirty bytes by far");
    EXPECT_EQ(Text(Tag, "TDRC"), "1999");
    EXPECT_TRUE(Tag.frameList("TRCK").isEmpty());
    EXPECT_EQ(Text(Tag, "TCON"), "Jazz");
    EXPECT_EQ(Text(Tag, "TIT2"), "Привет, мир: a title much longer than the thirty bytes of ID3v1");
    EXPECT_EQ(Text(Tag, "TPE1"), "Clipvane Tests");
}

TEST_F(ID3v2KeepTest, LeftOutWhenDamagedOrNotWanted) {
    // A frame that claims more bytes than the tag holds: the cut goes on without the tag.
    Engine->LoadFile(DataPath("tagged-damaged.mp3"));
    EXPECT_FALSE(Engine->ID3v2.Present());
    const TBytes Output = Cut(DataFile("tagged-damaged.mp3"), 0, INT32_MAX);
    EXPECT_EQ(TagBytesAtStart(Output), 0u);
    EXPECT_NE(Engine->SaveNote.find("damaged"), std::string::npos) << Engine->SaveNote;
    EXPECT_EQ(Output, Cut(DataFile("mpeg1-44k-stereo.mp3"), 0, INT32_MAX));

    // Not wanted: no tag and nothing to tell.
    Engine->KeepID3v2 = false;
    EXPECT_EQ(TagBytesAtStart(Cut(DataFile("tagged-v24.mp3"), 0, 500)), 0u);
    EXPECT_EQ(Engine->SaveNote, "");
}

TEST_F(ID3v2KeepTest, WholeFrameCutsKeepTheTagToo) {
    // Layer II frames of 26.12 ms behind a tag made by TagLib: length and chapter in ms.
    ID3v2::Tag Made;
    Made.setTitle("Layer II");
    auto* Length = new ID3v2::TextIdentificationFrame("TLEN", TagLib::String::Latin1);
    Length->setText("1045");
    Made.addFrame(Length);
    Made.addFrame(new ID3v2::ChapterFrame("ch", 0, 1045, 0xFFFFFFFF, 0xFFFFFFFF));
    const TagLib::ByteVector TagBytes = Made.render();
    const TBytes Source = Cat({TBytes(TagBytes.begin(), TagBytes.end()), Frames(40)});
    const TBytes Output = Cut(Source, 100, 300);
    EXPECT_EQ(TBytes(Output.begin() + static_cast<std::ptrdiff_t>(TagBytesAtStart(Output)), Output.end()),
              TBytes(Source.begin() + static_cast<std::ptrdiff_t>(TagBytes.size() + 4 * 417),
                     Source.begin() + static_cast<std::ptrdiff_t>(TagBytes.size() + 12 * 417)));
    TagLib::MPEG::File Read(Path("out.mp3").c_str(), false);
    EXPECT_EQ(Text(*Read.ID3v2Tag(), "TIT2"), "Layer II");
    EXPECT_EQ(Text(*Read.ID3v2Tag(), "TLEN"), std::to_string(TotalMs));
    EXPECT_EQ(ChaptersOf(*Read.ID3v2Tag()), (std::vector<TChapter>{{0, static_cast<uint32_t>(TotalMs), ""}}));
}

TEST_F(ID3v2KeepTest, StackedTagsJoinTheFirstsFrames) {
    // A second tag right after the first: its frames join the first where it has none of
    // their kind, and the cut carries one tag.
    ID3v2::Tag First;
    First.setTitle("First title");
    ID3v2::Tag Second;
    Second.setTitle("Second title");
    Second.setArtist("Second artist");
    const TagLib::ByteVector FirstBytes = First.render(), SecondBytes = Second.render();
    const TBytes Source = Cat({TBytes(FirstBytes.begin(), FirstBytes.end()),
                               TBytes(SecondBytes.begin(), SecondBytes.end()), Frames(40)});
    const TBytes Output = Cut(Source, 0, INT32_MAX);
    const size_t TagBytes = TagBytesAtStart(Output);
    EXPECT_EQ(TBytes(Output.begin() + static_cast<std::ptrdiff_t>(TagBytes), Output.end()), Frames(40));
    TagLib::MPEG::File Read(Path("out.mp3").c_str(), false);
    EXPECT_EQ(Text(*Read.ID3v2Tag(), "TIT2"), "First title");
    EXPECT_EQ(Text(*Read.ID3v2Tag(), "TPE1"), "Second artist");
}

TEST_F(ID3v2KeepTest, ATagTagLibCannotWriteAgainIsKeptAsTheSourcesBytes) {
    // Version 2.2 with a frame of no later version ("XYZ"): TagLib reads it but cannot
    // write it again, so the cut begins with the source's tag as it stood, and says so.
    const TBytes Body = Cat({{'T', 'T', '2', 0, 0, 6, 0, 'T', 'i', 't', 'l', 'e'},
                             {'X', 'Y', 'Z', 0, 0, 3, 'a', 'b', 'c'},
                             TBytes(20, 0)});
    const TBytes Tag = Cat({{'I', 'D', '3', 2, 0, 0, 0, 0, 0, static_cast<uint8_t>(Body.size())}, Body});
    const TBytes Output = Cut(Cat({Tag, Frames(40)}), 100, 300);
    EXPECT_EQ(TBytes(Output.begin(), Output.begin() + static_cast<std::ptrdiff_t>(Tag.size())), Tag);
    EXPECT_EQ(TagBytesAtStart(Output), Tag.size());
    EXPECT_NE(Engine->SaveNote.find("source's bytes"), std::string::npos) << Engine->SaveNote;
}
