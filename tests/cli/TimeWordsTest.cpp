// The command line's time words, and the names of split pieces.

#include "TimeWords.h"
#include "CommandLine.h"
#include "PieceNames.h"

#include <gtest/gtest.h>

namespace {

// Checks how the command line reads and writes times, and how it names split pieces. ParseTimeWord
// is run over a table of accepted and refused words. FormatTimeMs is checked on round values.
// ResolveTimeMs and FormatTimeWord are checked on times counted back from an end. The last test
// covers PieceFileName's fields, padding and safe characters, and the pattern checks.
TEST(TimeWords, ReadsEveryFormAndRefusesTheRest) {
    struct TCase {
        const char* Word;
        bool AllowEnd;
        std::optional<int64_t> Ms; // no value: refused
        // End is false by default, so a row that leaves it out expects a plain time, not one
        // counted back from the end.
        bool End = false;
    };
    // Worked values: "90.05" is 90 s plus 50 ms. "01:02:03.456" is 3600000 + 120000 + 3456 =
    // 3723456 ms. "596:31:23.647" is 2147483647 ms, so one more millisecond is refused. "end"
    // alone needs AllowEnd, but "end-30" is taken either way. Spaces, signs, exponents, bare dots,
    // 60 seconds or a one-digit field after a colon are all refused.
    const TCase Cases[] = {
        {"0", false, 0},
        {"90", false, 90000},
        {"90.5", false, 90500},
        {"90.05", false, 90050},
        {"0.0005", false, 1}, // rounded to the nearest millisecond
        {"0.0004", false, 0},
        {"1.9996", false, 2000},
        {"1:05", false, 65000},
        {"90:00", false, 5400000}, // minutes beyond an hour in mm:ss
        {"01:02:03.456", false, 3723456},
        {"1:02:03", false, 3723000},
        {"596:31:23.647", false, 2147483647}, // the engine's largest time
        {"2147483.647", false, 2147483647},
        {"end", true, 0, true},
        {"end", false, std::nullopt},
        {"end-30", false, 30000, true},
        {"end-1:30", false, 90000, true},
        {"end-0.5", false, 500, true},
        {"end-0", true, 0, true},
        {"end-0", false, std::nullopt}, // "end" itself, where an end is not asked for
        {"end-", true, std::nullopt},
        {"end-end", true, std::nullopt},
        {"end+30", true, std::nullopt},
        {"end - 30", true, std::nullopt},
        {"596:31:23.648", false, std::nullopt}, // one past it
        {"99999999999999", false, std::nullopt},
        {"", false, std::nullopt},
        {"-5", false, std::nullopt},
        {"+5", false, std::nullopt},
        {" 5", false, std::nullopt},
        {"5 ", false, std::nullopt},
        {"1e3", false, std::nullopt},
        {".5", false, std::nullopt},
        {"5.", false, std::nullopt},
        {"1.2.3", false, std::nullopt},
        {"1:60", false, std::nullopt},
        {"1:5", false, std::nullopt},
        {"1:60:00", false, std::nullopt},
        {"1:", false, std::nullopt},
        {":30", false, std::nullopt},
        {"1:2:3:4", false, std::nullopt},
        {"1.5:30", false, std::nullopt},
        {"End", true, std::nullopt},
        {"abc", false, std::nullopt},
        {"٣", false, std::nullopt}, // a digit of another script
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Word);
        const std::optional<TTimeWord> Time = ParseTimeWord(Case.Word, Case.AllowEnd);
        // ASSERT ends the test on a mismatch, so *Case.Ms below is never read from an empty
        // optional.
        ASSERT_EQ(Time.has_value(), Case.Ms.has_value());
        // A refused word has no fields to compare.
        if (!Time) continue;
        EXPECT_EQ(Time->End, Case.End);
        EXPECT_EQ(Time->Ms, *Case.Ms);
    }
}

TEST(TimeWords, FormatsHoursMinutesSecondsAndMilliseconds) {
    EXPECT_EQ(FormatTimeMs(0), "00:00:00.000");
    // 3723456 ms splits into 1 h, 2 min, 3 s and 456 ms. Hours take two digits at least and grow
    // to three for the largest time.
    EXPECT_EQ(FormatTimeMs(3723456), "01:02:03.456");
    EXPECT_EQ(FormatTimeMs(2147483647), "596:31:23.647");
}

TEST(TimeWords, CountedBackFromTheEnd) {
    // An end-counted time is taken from the length: 100000 - 30000 = 70000. Counting back further
    // than the length gives no value, and a plain time passes through unchanged.
    EXPECT_EQ(ResolveTimeMs({30000, true}, 100000), 70000);
    EXPECT_EQ(ResolveTimeMs({0, true}, 100000), 100000);
    EXPECT_EQ(ResolveTimeMs({100000, true}, 100000), 0);
    EXPECT_EQ(ResolveTimeMs({100001, true}, 100000), std::nullopt);
    EXPECT_EQ(ResolveTimeMs({5000, false}, 100000), 5000);
    // The counted-back part is written as a full time, and a zero offset as plain "end".
    EXPECT_EQ(FormatTimeWord({90000, true}), "end-00:01:30.000");
    EXPECT_EQ(FormatTimeWord({0, true}), "end");
}

TEST(PieceNames, FieldsPaddedAndMadeSafe) {
    // Name passes its arguments straight to PieceFileName, with title, artist and album empty by
    // default.
    const auto Name = [](const std::string& Pattern, int Number, int Count, const std::string& Source,
                         const std::string& Title = {}, const std::string& Artist = {},
                         const std::string& Album = {}) {
        return PieceFileName(Pattern, {Number, Count, Source, Title, Artist, Album});
    };
    // %f is the source's file name without its folder and last extension. %n is padded to the
    // digit count of Count: 3 of 12 gives "03", 7 of 9 gives "7", and 42 of 100 gives "042".
    EXPECT_EQ(Name("%f-%n.mp3", 3, 12, "/books/Long Book.mp3"), "Long Book-03.mp3");
    EXPECT_EQ(Name("out/%n of %f", 7, 9, "a.b.mp3"), "out/7 of a.b");
    EXPECT_EQ(Name("100%% %n.mp3", 42, 100, "x.mp3"), "100% 042.mp3");
    // Slashes, colons, question marks, backslashes and angle brackets inside fields become
    // underscores. The slash written in the pattern itself stays a folder separator, and non-ASCII
    // letters are kept.
    EXPECT_EQ(Name("%b/%n %a - %t.mp3", 1, 2, "x.mp3", "AC/DC: Live?", "A\\B", "Ünïcode <1>"),
              "Ünïcode _1_/1 A_B - AC_DC_ Live_.mp3");
    EXPECT_EQ(Name("%t.mp3", 3, 10, "x.mp3", ".."), "03.mp3"); // nothing left: the number
    // The five bytes are a, tab, b, newline and NUL, and each control byte becomes one underscore.
    EXPECT_EQ(Name("%t", 1, 1, "x.mp3", std::string("a\tb\n\0", 5)), "a_b__");
    // A long title is cut at a character's edge, so that the name stays within the limit.
    const std::string Long = Name("%t", 1, 1, "x.mp3", std::string(199, 'x') + "é");
    EXPECT_EQ(Long, std::string(199, 'x'));
    EXPECT_NO_THROW(CheckPattern("one.mp3"));
    EXPECT_NO_THROW(CheckPattern("%n %t %a %b %f %%.mp3"));
    // An unknown field and a lone percent sign at the end are both usage errors.
    EXPECT_THROW(CheckPattern("%d.mp3"), EUsageError);
    EXPECT_THROW(CheckPattern("%n.mp3%"), EUsageError);
    // %t counts as naming pieces apart; %f does not, but it does name sources apart.
    EXPECT_TRUE(PatternNamesPieces("%t.mp3"));
    EXPECT_FALSE(PatternNamesPieces("%f.mp3"));
    EXPECT_TRUE(PatternNamesSources("x/%f.mp3"));
}

} // namespace
