// The window's text forms and the marker place formula.

#include <gtest/gtest.h>

#include "DisplayText.h"
#include "MarkerPlace.h"
#include "SaveFailureText.h"

#include <cerrno>

// Hours are not capped at two digits, INT64_MAX is written without overflow, and negative
// positions print as zero.
TEST(FormatPosition, WritesHoursMinutesSecondsAndMilliseconds) {
    const struct {
        int64_t Ms;
        const char* Text;
    } Cases[] = {
        {0, "00:00:00.000"},       {61001, "00:01:01.001"},      {3599999, "00:59:59.999"},
        {3600000, "01:00:00.000"}, {360000000, "100:00:00.000"}, {INT64_MAX, "2562047788015:12:55.807"},
        {-5, "00:00:00.000"},
    };
    for (const auto& Case : Cases)
        EXPECT_EQ(FormatPosition(Case.Ms), QString::fromLatin1(Case.Text)) << Case.Ms;
}

// Hours appear only from one hour on, minutes are unpadded, and milliseconds appear only when not
// zero: 10000 ms gives 0m10s while 65250 ms gives 1m05.250s.
TEST(FileNameTime, WritesATimeWithoutColons) {
    const struct {
        int64_t Ms;
        const char* Text;
    } Cases[] = {
        {0, "0m00s"},
        {10000, "0m10s"},
        {65250, "1m05.250s"},
        {3599999, "59m59.999s"},
        {3725001, "1h02m05.001s"},
        {-5, "0m00s"},
    };
    for (const auto& Case : Cases)
        EXPECT_EQ(FileNameTime(Case.Ms), QString::fromLatin1(Case.Text)) << Case.Ms;
}

TEST(FormatFileSize, RoundsHalvesUpAndGroupsThousandsByLocale) {
    const QLocale English(QLocale::English, QLocale::UnitedStates);
    const QLocale German(QLocale::German, QLocale::Germany);
    const struct {
        int64_t Bytes;
        const char* English;
        const char* German;
    } Cases[] = {
        {-1, "1 KB", "1 KB"},
        {0, "1 KB", "1 KB"},
        {1023, "1 KB", "1 KB"},
        {1024, "1 KB", "1 KB"},
        {1535, "1 KB", "1 KB"},
        {1536, "2 KB", "2 KB"},
        {1048576, "1,024 KB", "1.024 KB"},
        {1048575 + 1024 * 998, "2,022 KB", "2.022 KB"},
        {int64_t{1} << 40, "1,073,741,824 KB", "1.073.741.824 KB"},
        {INT64_MAX, "9,007,199,254,740,992 KB", "9.007.199.254.740.992 KB"},
    };
    for (const auto& Case : Cases) {
        EXPECT_EQ(FormatFileSize(Case.Bytes, English), QString::fromLatin1(Case.English)) << Case.Bytes;
        EXPECT_EQ(FormatFileSize(Case.Bytes, German), QString::fromLatin1(Case.German)) << Case.Bytes;
    }
}

// The version is printed as short as it goes, 1 rather than 1.0, with the locale's separator. The
// numbers are passed through unchecked, so 0 and 4 still print.
TEST(FormatEncoding, UsesShortestVersionWithLocaleDecimalSeparator) {
    const QLocale English(QLocale::English, QLocale::UnitedStates);
    const QLocale French(QLocale::French, QLocale::France);
    EXPECT_EQ(FormatEncoding(1.0, 3, English), "MPEG 1 Layer 3");
    EXPECT_EQ(FormatEncoding(2.0, 2, English), "MPEG 2 Layer 2");
    EXPECT_EQ(FormatEncoding(2.5, 3, English), "MPEG 2.5 Layer 3");
    EXPECT_EQ(FormatEncoding(2.5, 3, French), "MPEG 2,5 Layer 3");
    EXPECT_EQ(FormatEncoding(0.0, 4, English), "MPEG 0 Layer 4");
}

TEST(MarkerLeft, SpansTheDesignedBarAndRoundsHalvesToEven) {
    // The designed bar: left edge 128, width 449, so 423 pixels of travel.
    EXPECT_EQ(MarkerLeft(128, 449, 0, 100), 136);
    // Position 0 gives 136, 8 pixels in from the left edge, and the full length gives 136 + 423 =
    // 559.
    EXPECT_EQ(MarkerLeft(128, 449, 100, 100), 559);
    EXPECT_EQ(MarkerLeft(128, 449, 1, 846), 136);  // 0.5 goes to 0
    EXPECT_EQ(MarkerLeft(128, 449, 3, 846), 138);  // 1.5 goes to 2
    EXPECT_EQ(MarkerLeft(128, 449, 5, 846), 138);  // 2.5 goes to 2
    EXPECT_EQ(MarkerLeft(128, 449, 7, 846), 140);  // 3.5 goes to 4
    EXPECT_EQ(MarkerLeft(128, 449, 4, 846), 138);  // 2.0 stays
    EXPECT_EQ(MarkerLeft(128, 449, 6, 1000), 139); // 2.538 goes to 3
    // Two hours with a mark at one hour lands in the middle, as for a short file; the
    // product (423 * 2^31) needs more than 32 bits.
    EXPECT_EQ(MarkerLeft(128, 449, 3600000, 7200000), MarkerLeft(128, 449, 50, 100));
    EXPECT_EQ(MarkerLeft(128, 449, INT32_MAX, INT32_MAX), 559);
    // INT32_MAX / 2 truncates to 1073741823, just under half, so 423 times it over INT32_MAX is
    // 211.4999... rather than the tie 211.5, which would round to even 212.
    EXPECT_EQ(MarkerLeft(128, 449, INT32_MAX / 2, INT32_MAX), 136 + 211); // 211.4999...
}

// The save failure's message: the language's words for the kind, the file, the system's
// reason; without the words (an old language file), the engine's English line.
TEST(SaveFailureTexts, WordsOfTheLanguageElseTheEnginesLine) {
    // The words run headline, unreadable, not creatable, not writable, nothing marked. In the
    // cases, WriteFailed and CommitFailed share the write word, and CreateFailed and
    // OutputNotRegular share the create word.
    const TSaveFailureWords German{
        "Nicht gespeichert.", "Nicht lesbar:", "Nicht anzulegen:", "Nicht zu schreiben:", "Nichts markiert."};
    struct TCase {
        TSaveError Error;
        QString Text;
    };
    // The last line is the system's text for the error number. With 0, ReadFailed explains a file
    // that ended early, and NothingToWrite gives no reason line at all.
    const TCase Cases[] = {
        {{TSaveFailure::WriteFailed, "/m/out.mp3", ENOSPC},
         "Nicht gespeichert.\nNicht zu schreiben:\n/m/out.mp3\nNo space left on device"},
        {{TSaveFailure::CommitFailed, "/m/out.mp3", EXDEV},
         "Nicht gespeichert.\nNicht zu schreiben:\n/m/out.mp3\nInvalid cross-device link"},
        {{TSaveFailure::CreateFailed, "/ro/out.mp3", EACCES},
         "Nicht gespeichert.\nNicht anzulegen:\n/ro/out.mp3\nPermission denied"},
        {{TSaveFailure::OutputNotRegular, "/dev/null", 0},
         "Nicht gespeichert.\nNicht anzulegen:\n/dev/null\nNot a regular file"},
        {{TSaveFailure::ReadFailed, "/m/in.mp3", 0},
         "Nicht gespeichert.\nNicht lesbar:\n/m/in.mp3\nthe file ends early (it changed since it was "
         "opened)"},
        {{TSaveFailure::ReadFailed, "/m/in.mp3", EIO},
         "Nicht gespeichert.\nNicht lesbar:\n/m/in.mp3\nInput/output error"},
        {{TSaveFailure::NothingToWrite, "/m/out.mp3", 0}, "Nicht gespeichert.\nNichts markiert.\n/m/out.mp3"},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Error.Text());
        EXPECT_EQ(SaveFailureText(Case.Error, German), Case.Text);
    }
    // When a kind's word is empty, the headline is followed by the engine's own line, with path,
    // action and reason on one line. A default error gives an empty text.
    EXPECT_EQ(SaveFailureText({TSaveFailure::WriteFailed, "/m/out.mp3", ENOSPC},
                              TSaveFailureWords{"Not saved.", {}, {}, {}, {}}),
              "Not saved.\n/m/out.mp3: writing failed: No space left on device");
    EXPECT_EQ(SaveFailureText({}, German), QString());
}
