// Where a split cuts: CUE sheets and Audacity label files read line by line (good ones,
// and each kind of fault named with its line), equal parts, and times from the end.

#include <gtest/gtest.h>

#include "CueSheet.h"
#include "LabelFile.h"
#include "SplitPoints.h"

namespace {

// An engine that has "analysed" a file of LengthMs (split points read only its facts).
const TMp3Analysis& AudioOf(int64_t LengthMs) {
    // There is one engine for the whole program: each call clears Info and sets a new length, so a
    // reference from an earlier call sees the latest length, and each caller uses it before
    // calling again.
    static TMp3Analysis Engine;
    Engine.Info = TMp3DataInfo{};
    Engine.Info.FileName = "book.mp3";
    Engine.Info.Valid = true;
    Engine.Info.Length = LengthMs;
    return Engine;
}

// Title and Artist default to empty, so the equal-parts cases list only times.
struct TExpected {
    int64_t StartMs = 0, EndMs = 0;
    std::string Title{}, Artist{};
};

// An ASSERT failure on the count returns from this helper, so pieces are never indexed past the
// list's end.
void ExpectPieces(const TPieceList& List, const std::vector<TExpected>& Expected) {
    ASSERT_EQ(List.Pieces.size(), Expected.size());
    for (size_t Index = 0; Index < Expected.size(); ++Index) {
        SCOPED_TRACE(Index);
        EXPECT_EQ(List.Pieces[Index].StartMs, Expected[Index].StartMs);
        EXPECT_EQ(List.Pieces[Index].EndMs, Expected[Index].EndMs);
        EXPECT_EQ(List.Pieces[Index].Title, Expected[Index].Title);
        EXPECT_EQ(List.Pieces[Index].Artist, Expected[Index].Artist);
    }
}

// The message of the refusal of Text, or "" when it is read.
std::string CueRefusal(const std::string& Text) {
    // Exceptions other than ESplitPointsError are not caught here and fail the test; every refusal
    // must carry exit status 2, a usage error.
    try {
        ParseCueSheet(Text, "s.cue", 1252);
        return "";
    } catch (const ESplitPointsError& Error) {
        EXPECT_EQ(Error.ExitStatus, 2);
        return Error.what();
    }
}

// Works like CueRefusal, for label files.
std::string LabelRefusal(const std::string& Text) {
    try {
        ParseLabelFile(Text, "l.txt", 1252);
        return "";
    } catch (const ESplitPointsError& Error) {
        EXPECT_EQ(Error.ExitStatus, 2);
        return Error.what();
    }
}

// The sheet covers lower-case keywords and unquoted text (track 3), an INDEX 00 that does not
// start a track, and a track-level PERFORMER that overrides the sheet's for track 2 only.
const std::string GoodSheet = "REM GENRE Audiobook\n"
                              "PERFORMER \"The Reader\"\n"
                              "TITLE \"A Long Book\"\n"
                              "FILE \"book.mp3\" MP3\n"
                              "  TRACK 01 AUDIO\n"
                              "    TITLE \"Chapter One\"\n"
                              "    INDEX 01 00:00:00\n"
                              "  TRACK 02 AUDIO\n"
                              "    TITLE \"Chapter Two\"\n"
                              "    PERFORMER \"Guest\"\n"
                              "    INDEX 00 01:29:70\n"
                              "    INDEX 01 01:30:74\n"
                              "  track 3 audio\n"
                              "    title Three\n"
                              "    index 01 62:00:01\n";

TEST(CueSheets, TracksTheirTimesAndTexts) {
    struct TCase {
        const char* Name;
        std::string Text;
    };
    std::string Crlf;
    // Every LF becomes CRLF, so the CRLF case is the same sheet line for line.
    for (const char Character : GoodSheet)
        Crlf += Character == '\n' ? std::string("\r\n") : std::string(1, Character);
    // The BOM case opens with the UTF-8 byte order mark, which must be skipped; the last case
    // drops the final newline.
    const TCase Cases[] = {
        {"LF", GoodSheet},
        {"CRLF", Crlf},
        {"BOM", "\xEF\xBB\xBF" + GoodSheet},
        {"no last line end", GoodSheet.substr(0, GoodSheet.size() - 1)},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        const TCueSheet Sheet = ParseCueSheet(Case.Text, "s.cue", 1252);
        EXPECT_EQ(Sheet.Title, "A Long Book");
        EXPECT_EQ(Sheet.Performer, "The Reader");
        // 4000 s of audio lies past track 3's start, so the last piece ends at the length.
        const TPieceList List = SplitByCueSheet(Sheet)->PiecesOf(AudioOf(4000000));
        EXPECT_EQ(List.Album, "A Long Book");
        EXPECT_TRUE(List.TextsForTags);
        // 74 frames of 1/75 s: 986.67 ms, to the nearest.
        ExpectPieces(List, {{0, 90987, "Chapter One", "The Reader"},
                            {90987, 3720013, "Chapter Two", "Guest"},
                            {3720013, 4000000, "Three", "The Reader"}});
    }
    // A sheet in the locale's code page, not UTF-8, as ID3v1 text is read.
    const TCueSheet Latin =
        ParseCueSheet("TITLE \"Caf\xE9\"\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n", "s.cue", 1252);
    // Byte E9 alone is not valid UTF-8, so the sheet is read in the given code page; the UTF-8
    // sheet below must come out the same, not converted a second time.
    EXPECT_EQ(Latin.Title, "Café");
    const TCueSheet Utf8 =
        ParseCueSheet("TITLE \"Café\"\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n", "s.cue", 1252);
    EXPECT_EQ(Utf8.Title, "Café");
}

TEST(CueSheets, FaultsNamedWithTheirLine) {
    struct TCase {
        std::string Text;
        std::string Refusal; // the start of the message
    };
    // Equal start times are refused as well as falling ones. Frames run from 0 to 74 and seconds
    // from 0 to 59. A missing INDEX 01 is named at its TRACK line, and other faults at the line
    // that holds them. The UTF-16 case gives its length because it contains zero bytes.
    const TCase Cases[] = {
        {"TRACK 01 AUDIO\nINDEX 01 01:00:00\nTRACK 02 AUDIO\nINDEX 01 00:59:74\n",
         "s.cue:4: track 2 starts at"},
        {"TRACK 01 AUDIO\nINDEX 01 01:00:00\nTRACK 02 AUDIO\nINDEX 01 01:00:00\n",
         "s.cue:4: track 2 starts at"},
        {"TRACK 01 AUDIO\nINDEX 01 00:00:75\n", "s.cue:2: time \"00:00:75\" has frames of 75"},
        {"TRACK 01 AUDIO\nINDEX 01 00:60:00\n", "s.cue:2: time \"00:60:00\" has seconds of 60"},
        {"TRACK 01 AUDIO\nINDEX 01 0:1\n", "s.cue:2: time \"0:1\" is not mm:ss:ff"},
        {"TRACK 01 AUDIO\nINDEX 01 aa:00:00\n", "s.cue:2: time"},
        {"TRACK 01 AUDIO\nTITLE \"x\"\nTRACK 02 AUDIO\nINDEX 01 00:01:00\n",
         "s.cue:1: track 1 has no INDEX 01"},
        {"TRACK 01 AUDIO\nINDEX 00 00:00:00\n", "s.cue:1: track 1 has no INDEX 01"},
        {"TRACK 01 AUDIO\nINDEX 01\n", "s.cue:2: INDEX without a time"},
        {"TRACK\n", "s.cue:1: TRACK without a number"},
        {"TITLE\n", "s.cue:1: TITLE without a text"},
        {"TITLE \"open\nTRACK 01 AUDIO\n", "s.cue:1: a quote is not closed"},
        {"INDEX 01 00:00:00\n", "s.cue:1: INDEX before the first TRACK"},
        {"FILE a.mp3 MP3\nTRACK 01 AUDIO\nINDEX 01 00:00:00\nFILE b.mp3 MP3\n", "s.cue:4: a second FILE"},
        {"REM nothing\n", "s.cue: no TRACK"},
        {"", "s.cue: no TRACK"},
        {std::string("\xFF\xFE T\0R\0", 8), "s.cue: UTF-16"},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Text);
        // The second CueRefusal call is made only to show the message when the check fails.
        EXPECT_TRUE(CueRefusal(Case.Text).starts_with(Case.Refusal)) << CueRefusal(Case.Text);
    }
    // A track that starts past the end of the audio, named with its line.
    const TCueSheet Sheet = ParseCueSheet(GoodSheet, "s.cue", 1252);
    try {
        // With exactly that length, track 3 would start at the very end, which is refused.
        SplitByCueSheet(Sheet)->PiecesOf(AudioOf(3720013));
        FAIL() << "a track past the end was taken";
    } catch (const ESplitPointsError& Error) {
        EXPECT_EQ(Error.ExitStatus, 2);
        EXPECT_TRUE(std::string(Error.what()).starts_with("s.cue:15: track 3 starts at 01:02:00.013"))
            << Error.what();
    }
}

TEST(LabelFiles, RegionsPointsAndTheirFaults) {
    // Point labels: split points, each text naming the piece that starts there.
    const std::string Points = "0.000000\t0.000000\tIntro\n"
                               "12.5\t12.5\tNews\r\n"
                               "\\\t120.0\t4000.0\n" // the frequencies of a spectral label
                               "60,25\t60,25\n";
    // The line starting with a backslash is skipped; 60,25 is read with a decimal comma as 60250
    // ms and, having no text, leaves its piece untitled; the piece from the last point runs to the
    // end.
    ExpectPieces(SplitByLabels(ParseLabelFile(Points, "l.txt", 1252))->PiecesOf(AudioOf(90000)),
                 {{0, 12500, "Intro", ""}, {12500, 60250, "News", ""}, {60250, 90000, "", ""}});
    // Region labels: a piece each; a region past the end ends there.
    const std::string Regions = "\xEF\xBB\xBF"
                                "1.0004\t2.0005\tfirst\n"
                                "\n"
                                "30\t95.5\tsecond part, with \"quotes\"\ttabs\n";
    // Times round to the nearest ms: 1.0004 s is 1000 and 2.0005 s is 2001. The blank line is
    // skipped, text after the second tab is kept whole, and 95.5 s is cut back to the 90 s length.
    ExpectPieces(SplitByLabels(ParseLabelFile(Regions, "l.txt", 1252))->PiecesOf(AudioOf(90000)),
                 {{1000, 2001, "first", ""}, {30000, 90000, "second part, with \"quotes\"\ttabs", ""}});
    // The locale's code page where the file is not UTF-8.
    EXPECT_EQ(ParseLabelFile("1\t2\tNa\xEFve\n", "l.txt", 1252).Labels[0].Text, "Naïve");

    struct TCase {
        std::string Text;
        std::string Refusal;
    };
    // Labels must come in time order, end no earlier than they start, be separated by tabs and
    // have non-negative numeric times; a point label may not repeat a time, and an empty or UTF-16
    // file is refused.
    const TCase Cases[] = {
        {"5\t5\tb\n4\t4\ta\n", "l.txt:2: label at 4 s comes after one at"},
        {"5\t4\tx\n", "l.txt:1: the label ends (4) before it starts (5)"},
        {"5 5 x\n", "l.txt:1: not a label"},
        {"five\t5\tx\n", "l.txt:1: start \"five\""},
        {"5\t\tx\n", "l.txt:1: end \"\""},
        {"-5\t5\tx\n", "l.txt:1: start \"-5\""},
        {"1\t1\ta\n1\t1\tb\n", "l.txt:2: a second point label"},
        {"\n\n", "l.txt: no label"},
        {std::string("\xFE\xFF\0"
                     "1",
                     4),
         "l.txt: UTF-16"},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Text);
        EXPECT_TRUE(LabelRefusal(Case.Text).starts_with(Case.Refusal)) << LabelRefusal(Case.Text);
    }
    try {
        // 95 s lies past the 90 s of audio and is named at its line as 00:01:35.000.
        SplitByLabels(ParseLabelFile("10\t10\ta\n95\t95\tb\n", "l.txt", 1252))->PiecesOf(AudioOf(90000));
        FAIL() << "a label past the end was taken";
    } catch (const ESplitPointsError& Error) {
        EXPECT_TRUE(std::string(Error.what()).starts_with("l.txt:2: label at 00:01:35.000")) << Error.what();
    }
}

TEST(EqualParts, EveryAndPiecesAtTheirEdges) {
    struct TCase {
        const char* Name;
        std::unique_ptr<TSplitPoints> Points;
        int64_t LengthMs;
        std::vector<TExpected> Pieces;
    };
    // Every: pieces of the given length with a shorter last one, so 150001 ms by 75000 leaves a 1
    // ms piece. Pieces: boundaries at 100·k/3 rounded down, giving 33 and 66 with the remainder in
    // the last. An end-relative time counts back from the length: 100000 − 30000 = 70000.
    TCase Cases[] = {
        {"every, not a multiple", SplitEvery(60000), 150000, {{0, 60000}, {60000, 120000}, {120000, 150000}}},
        {"every, a multiple", SplitEvery(50000), 150000, {{0, 50000}, {50000, 100000}, {100000, 150000}}},
        {"every, longer than the audio", SplitEvery(600000), 150000, {{0, 150000}}},
        {"every, one ms short of two",
         SplitEvery(75000),
         150001,
         {{0, 75000}, {75000, 150000}, {150000, 150001}}},
        {"pieces, one", SplitIntoPieces(1), 150000, {{0, 150000}}},
        {"pieces, not a multiple", SplitIntoPieces(3), 100, {{0, 33}, {33, 66}, {66, 100}}},
        {"pieces, 1 ms each", SplitIntoPieces(4), 4, {{0, 1}, {1, 2}, {2, 3}, {3, 4}}},
        {"at, from the start and from the end",
         SplitAtTimes({{30000, false}, {30000, true}}),
         100000,
         {{0, 30000}, {30000, 70000}, {70000, 100000}}},
    };
    // Cases holds unique_ptrs, so it can only be walked by reference; none of these sources gives
    // texts for tags.
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        const TPieceList List = Case.Points->PiecesOf(AudioOf(Case.LengthMs));
        EXPECT_FALSE(List.TextsForTags);
        ExpectPieces(List, Case.Pieces);
    }
    // More pieces than milliseconds, and times that do not fit the audio: refused.
    EXPECT_THROW(SplitIntoPieces(5)->PiecesOf(AudioOf(4)), ESplitPointsError);
    // Refused: a time at the length itself, end-0 at the very end of the audio, end-60000 = 40000
    // falling before 50000, and end-200000 before the start.
    for (const std::vector<TTimeWord>& Times : {std::vector<TTimeWord>{{100000, false}},
                                                {{100000, true}},
                                                {{50000, false}, {60000, true}},
                                                {{200000, true}}}) {
        EXPECT_THROW(SplitAtTimes(Times)->PiecesOf(AudioOf(100000)), ESplitPointsError);
    }
}

} // namespace
