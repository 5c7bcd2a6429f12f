// clipvane-cut and the source's ID3v2 tag: info reports it, cuts keep it unless told
// not to, tag options set it too, a damaged one is a warning, and split --at-chapters
// names and tags each piece after its chapter.

#include <gtest/gtest.h>

#include <taglib/id3v1tag.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "ToolRunner.h"

namespace {

// Checks how the tool handles the ID3v2 tag. This covers text made safe for file names, and info
// --json reporting tag fields and chapters. It also covers cut keeping the source tag while tag
// options overwrite single fields in both ID3v2 and ID3v1, and a damaged tag becoming a one-line
// warning. Finally, split --at-chapters must name and tag each piece. Each ToolTags test gets a
// fresh temporary folder as the tool's working folder, removed when the test ends, and reads
// written files back through TagLib.
class ToolTags : public testing::Test {
protected:
    ToolTags() : Folder(MakeTemporaryFolder()) {}
    ~ToolTags() override { std::filesystem::remove_all(Folder); }

    std::string Path(const std::string& Name) const { return Folder + "/" + Name; }

    std::string Folder;
};

// Returns an empty string when the frame is absent, so a missing frame fails as a wrong value
// instead of a crash.
std::string Text(const TagLib::ID3v2::Tag& Tag, const char* Id) {
    const TagLib::ID3v2::FrameList& Frames = Tag.frameList(Id);
    // Only the first frame with the id is read, and to8Bit(true) gives its text as UTF-8.
    return Frames.isEmpty() ? std::string() : Frames.front()->toString().to8Bit(true);
}

} // namespace

TEST(SafeFileNamePart, KeepsTextAndReplacesWhatNamesCannotHold) {
    const struct {
        std::string Text, Safe;
    } Cases[] = {
        {"Opening", "Opening"},
        {"Second: part/one", "Second_ part_one"},
        {"a\\b*c?d\"e<f>g|h", "a_b_c_d_e_f_g_h"},
        {"tab\there\nnew", "tab_here_new"},
        {"  .hidden. ", "hidden"},
        {"..", ""},
        {"Привет, мир", "Привет, мир"},
        {std::string(199, 'a') + "é", std::string(199, 'a')}, // not cut inside the é
    };
    for (const auto& Case : Cases)
        EXPECT_EQ(SafeFileNamePart(Case.Text), Case.Safe) << Case.Text;
    // 2 of 12 is padded to two digits, and the colon in the title becomes an underscore.
    EXPECT_EQ(PieceFileName("%n %t.mp3", 2, 12, "book.mp3", "Part: two"), "02 Part_ two.mp3");
    EXPECT_EQ(PieceFileName("%f-%t.mp3", 3, 12, "book.mp3", ""), "book-03.mp3"); // no title: the number
    // With a second argument of 2, a pattern whose only field is %t is accepted.
    EXPECT_NO_THROW(CheckPattern("%t.mp3", 2));
}

TEST_F(ToolTags, InfoReportsTheID3v2Tag) {
    const TToolResult Result =
        RunTool({"info", "--json", DataFile("tagged-v24.mp3"), DataFile("tagged-damaged.mp3")}, Folder);
    ASSERT_EQ(Result.ExitStatus, 0) << Result.Err;
    // The output is split at the first line break. The second part keeps its own trailing break,
    // which does not affect find.
    const size_t Break = Result.Out.find('\n');
    const std::string Tagged = Result.Out.substr(0, Break);
    const std::string Damaged = Result.Out.substr(Break + 1);
    // The title is longer than an ID3v1 title can hold and must come out whole. Chapters follow as
    // start, end and title, first to fifth.
    EXPECT_NE(
        Tagged.find(R"("id3v2":{"version":"2.4","title":"Привет, мир: a title much longer than the thirty )"
                    R"(bytes of ID3v1","artist":"Clipvane Tests","album":"Fixtures","year":"2026",)"
                    R"("comment":"A comment","track":"3/9","genre":"Pop","has_picture":true,"chapters":[)"
                    R"({"start_ms":0,"end_ms":250,"title":"Opening"},)"),
        std::string::npos)
        << Tagged;
    EXPECT_NE(Tagged.find(R"({"start_ms":800,"end_ms":1000,"title":"Fifth"}]})"), std::string::npos);
    EXPECT_NE(Tagged.find(R"("id3v2_problem":null)"), std::string::npos);
    // A damaged tag reports null for the tag and names the problem, where the good file reports a
    // null problem.
    EXPECT_NE(Damaged.find(R"("id3v2":null,"id3v2_problem":"the ID3v2 tag is damaged)"), std::string::npos)
        << Damaged;
}

TEST_F(ToolTags, CutsKeepTheTagAndTagOptionsSetBothTags) {
    const std::string Source = DataFile("tagged-v24.mp3");
    TToolResult Result = RunTool(
        {"cut", Source, "--to", "0.5", "-o", "kept.mp3", "--title", "New title", "--genre", "Jazz"}, Folder);
    ASSERT_EQ(Result.ExitStatus, 0) << Result.Err;
    EXPECT_EQ(Result.Err, "");
    {
        // The false argument tells TagLib not to read audio properties; only the tags are needed
        // here.
        TagLib::MPEG::File Kept(Path("kept.mp3").c_str(), false);
        ASSERT_TRUE(Kept.hasID3v2Tag());
        EXPECT_EQ(Text(*Kept.ID3v2Tag(), "TIT2"), "New title");
        EXPECT_EQ(Text(*Kept.ID3v2Tag(), "TCON"), "Jazz");
        EXPECT_EQ(Text(*Kept.ID3v2Tag(), "TPE1"), "Clipvane Tests"); // not given: kept whole
        // The ID3v1 tag written alongside carries the new title too.
        ASSERT_TRUE(Kept.hasID3v1Tag());
        EXPECT_EQ(Kept.ID3v1Tag()->title().to8Bit(true), "New title");
    }

    Result = RunTool({"cut", Source, "--to", "0.5", "-o", "bare.mp3", "--no-id3v2"}, Folder);
    ASSERT_EQ(Result.ExitStatus, 0) << Result.Err;
    // Without an ID3v2 tag, the file starts with the audio's first byte, not with "ID3".
    EXPECT_EQ(ReadWholeFile(Path("bare.mp3"))[0], '\xFF'); // the header frame first

    // A damaged tag: the cut is made without it, and the user is told in one line.
    Result = RunTool({"cut", DataFile("tagged-damaged.mp3"), "-o", "damaged.mp3"}, Folder);
    EXPECT_EQ(Result.ExitStatus, 0);
    // rfind at position 0 can only match a prefix, so the warning must open stderr.
    EXPECT_EQ(Result.Err.rfind("clipvane-cut: " + DataFile("tagged-damaged.mp3") +
                                   ": warning: the ID3v2 tag is damaged (a frame runs past its end)",
                               0),
              0u)
        << Result.Err;
    EXPECT_EQ(std::count(Result.Err.begin(), Result.Err.end(), '\n'), 1);
    // The damaged tag is not copied into the output.
    EXPECT_NE(ReadWholeFile(Path("damaged.mp3")).substr(0, 3), "ID3");
}

TEST_F(ToolTags, SplitAtChaptersNamesAndTagsEachPiece) {
    const TToolResult Result = RunTool(
        {"split", DataFile("tagged-v24.mp3"), "--at-chapters", "-o", "%n %t.mp3", "--number-tracks"}, Folder);
    ASSERT_EQ(Result.ExitStatus, 0) << Result.Err;
    const std::vector<std::string> Names = {"1 Opening.mp3", "2 Second_ part_one.mp3", "3 Third.mp3",
                                            "4 Fourth.mp3", "5 Fifth.mp3"};
    const std::vector<std::string> Titles = {"Opening", "Second: part/one", "Third", "Fourth", "Fifth"};
    std::string Listed;
    for (const std::string& Name : Names)
        Listed += Name + "\n";
    // Standard output lists each written file on its own line, in chapter order.
    EXPECT_EQ(Result.Out, Listed);
    for (size_t Index = 0; Index < Names.size(); ++Index) {
        SCOPED_TRACE(Names[Index]);
        TagLib::MPEG::File Piece(Path(Names[Index]).c_str(), false);
        ASSERT_TRUE(Piece.hasID3v2Tag());
        EXPECT_EQ(Text(*Piece.ID3v2Tag(), "TIT2"), Titles[Index]);
        EXPECT_EQ(Text(*Piece.ID3v2Tag(), "TRCK"), std::to_string(Index + 1) + "/5");
        // The source's picture frame is kept in every piece.
        EXPECT_FALSE(Piece.ID3v2Tag()->frameList("APIC").isEmpty());
        ASSERT_TRUE(Piece.hasID3v1Tag());
        EXPECT_EQ(Piece.ID3v1Tag()->track(), Index + 1);
        EXPECT_EQ(Piece.ID3v1Tag()->title().to8Bit(true), Titles[Index]);
    }

    // A file without chapters cannot be split at them.
    const TToolResult None =
        RunTool({"split", DataFile("mpeg1-44k-stereo.mp3"), "--at-chapters", "-o", "%n.mp3"}, Folder);
    // Status 1 marks a problem with the file itself, apart from the usage errors that give 2.
    EXPECT_EQ(None.ExitStatus, 1);
    EXPECT_NE(None.Err.find("has no chapters"), std::string::npos) << None.Err;
}
