/*
 * Checks conversion between QString and 8-bit bytes in one process-wide code page chosen by
 * SetAnsiCodePage, where 0 clears the choice and falls back to the locale's page. ToAnsi, FromAnsi
 * and IsDbcsLeadByte all read that global setting, so each test sets the page before converting,
 * and the fixture puts it back afterwards. The locale mapping is checked twice: CodePageOfLocale
 * against fixed numbers, then CodePageOfLocaleName against CodePageOfLocale.
 */
#include "CodePage.h"
#include "AnsiText.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

// Restores the locale's code page after each test.
class CodePageTest : public ::testing::Test {
protected:
    // The code page is global state, so without this reset a later test would run in whichever
    // page the last one chose.
    void TearDown() override { SetAnsiCodePage(0); }
};

struct TRoundTrip {
    int CodePage;
    QString Text;
    QByteArray Bytes;
};

TEST_F(CodePageTest, ConvertsBothWaysInTheChosenCodePage) {
    const TRoundTrip Cases[] = {
        {1251, QString::fromUtf8("Привет"), QByteArray("\xCF\xF0\xE8\xE2\xE5\xF2")},
        {1252, QString::fromUtf8("Café €"), QByteArray("Caf\xE9 \x80")},
        {1253, QString::fromUtf8("Αθήνα"), QByteArray("\xC1\xE8\xDE\xED\xE1")},
        {1250, QString::fromUtf8("Łódź"), QByteArray("\xA3\xF3\x64\x9F")},
        {932, QString::fromUtf8("日本"), QByteArray("\x93\xFA\x96\x7B")},
        {936, QString::fromUtf8("中文"), QByteArray("\xD6\xD0\xCE\xC4")},
    };
    for (const TRoundTrip& Case : Cases) {
        SCOPED_TRACE(Case.CodePage);
        SetAnsiCodePage(Case.CodePage);
        EXPECT_EQ(ToAnsi(Case.Text), Case.Bytes);
        EXPECT_EQ(FromAnsi(Case.Bytes), Case.Text);
    }
}

TEST_F(CodePageTest, UnmappableCharacterBecomesQuestionMark) {
    SetAnsiCodePage(1252);
    // The result has one '?' per character, not per UTF-16 unit: the emoji is a surrogate pair in
    // QString, yet it gives a single '?', so the output is a?b?c.
    EXPECT_EQ(ToAnsi(QString::fromUtf8("a\u0416b\U0001F600c")), QByteArray("a?b?c"));
    SetAnsiCodePage(1251);
    EXPECT_EQ(ToAnsi(QString::fromUtf8("Жé")), QByteArray("\xC6?"));
    // A byte the code page leaves undefined, and a lead byte cut off at the end.
    SetAnsiCodePage(1252);
    EXPECT_EQ(FromAnsi(QByteArray("x\x81y")), QString("x?y"));
    SetAnsiCodePage(932);
    // The table below shows 0x93 is a lead byte in 932, so with nothing after it the unfinished
    // character becomes one '?'.
    EXPECT_EQ(FromAnsi(QByteArray("ab\x93")), QString("ab?"));
}

// 0x93 counts as a lead byte in 932 but not in 1252, so the answer depends on the page set just
// before each check, not on the byte alone.
TEST_F(CodePageTest, LeadBytesOnlyInDoubleByteCodePages) {
    struct TCase {
        int CodePage;
        unsigned char Byte;
        bool Lead;
    };
    const TCase Cases[] = {
        {932, 0x93, true},  {932, 0xA0, false}, {932, 0xE0, true},   {932, 0xFD, false},
        {932, 0x41, false}, {936, 0x81, true},  {936, 0xFE, true},   {936, 0xFF, false},
        {949, 0xB0, true},  {950, 0xA4, true},  {1252, 0x93, false}, {1251, 0xE0, false},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(testing::Message() << Case.CodePage << " " << int(Case.Byte));
        SetAnsiCodePage(Case.CodePage);
        EXPECT_EQ(IsDbcsLeadByte(Case.Byte), Case.Lead);
    }
}

TEST_F(CodePageTest, CodePageFollowsTheLocaleLanguage) {
    struct TCase {
        const char* Locale;
        int CodePage;
    };
    // sr_RS and sr_Latn_RS differ only in script, yet they map to different pages, so the mapping
    // looks at more than the language; C maps to 1252.
    const TCase Cases[] = {
        {"en_US", 1252},      {"de_DE", 1252}, {"pl_PL", 1250}, {"cs_CZ", 1250}, {"sr_RS", 1251},
        {"sr_Latn_RS", 1250}, {"ru_RU", 1251}, {"uk_UA", 1251}, {"el_GR", 1253}, {"tr_TR", 1254},
        {"he_IL", 1255},      {"ar_EG", 1256}, {"fa_IR", 1256}, {"lt_LT", 1257}, {"vi_VN", 1258},
        {"th_TH", 874},       {"ja_JP", 932},  {"zh_CN", 936},  {"zh_TW", 950},  {"zh_HK", 950},
        {"ko_KR", 949},       {"C", 1252},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Locale);
        EXPECT_EQ(CodePageOfLocale(QLocale(QString::fromLatin1(Case.Locale))), Case.CodePage);
    }
}

TEST_F(CodePageTest, ALocaleNameGivesTheCodePageTheWindowUses) {
    // clipvane-cut reads the locale's name without Qt; it must reach the window's code page.
    const char* const Names[] = {"en_US.UTF-8", "de_DE",         "ru_RU.UTF-8",
                                 "sr_RS",       "sr_RS@latin",   "sr_Latn_RS",
                                 "bs_BA",       "uz_UZ",         "uz_UZ@cyrillic",
                                 "az_AZ",       "zh_CN.GB18030", "zh_TW",
                                 "zh_HK.UTF-8", "zh_SG",         "ja_JP.eucJP",
                                 "ko_KR",       "tt_RU",         "ug_CN",
                                 "el_GR",       "th_TH",         "C",
                                 "POSIX"};
    for (const char* Name : Names) {
        SCOPED_TRACE(Name);
        // The expected value is computed rather than listed, so the two paths must agree for every
        // name, including those with encoding suffixes and @ modifiers.
        EXPECT_EQ(CodePageOfLocaleName(Name), CodePageOfLocale(QLocale(QString::fromLatin1(Name))));
    }
}

TEST_F(CodePageTest, OverrideAndRestore) {
    SetAnsiCodePage(1257);
    EXPECT_EQ(AnsiCodePage(), 1257);
    SetAnsiCodePage(0);
    // Clearing with 0 does not leave 0 behind: AnsiCodePage then reports the locale's page.
    EXPECT_NE(AnsiCodePage(), 0);
}

} // namespace
