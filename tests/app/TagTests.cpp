// The ID3v1 record built from the tag boxes, the track box's integer reading, and the
// cut of text to a field's width under single- and double-byte code pages.

#include <gtest/gtest.h>

#include <cstring>

#include "CodePage.h"
#include "SegmentTag.h"

namespace {

class CodePageScope {
public:
    explicit CodePageScope(int CodePage) { SetAnsiCodePage(CodePage); }
    ~CodePageScope() { SetAnsiCodePage(0); }
};

QByteArray Field(const char* Bytes, int Width) {
    return QByteArray(Bytes, Width);
}

QByteArray Padded(const QByteArray& Text, int Width) {
    return Text + QByteArray(Width - Text.size(), '\0');
}

} // namespace

TEST(ReadInteger, FollowsTheTrackBoxRules) {
    const struct {
        const char* Text;
        std::optional<int32_t> Value;
    } Cases[] = {
        {"12", 12},
        {"  12", 12},
        {"+7", 7},
        {"-5", -5},
        {"0", 0},
        {"$FF", 255},
        {"xff", 255},
        {"X1f", 31},
        {"0x10", 16},
        {"0X10", 16},
        {"-$10", -16},
        {"007", 7},
        {"2147483647", INT32_MAX},
        {"-2147483648", INT32_MIN},
        {"", {}},
        {"   ", {}},
        {"abc", {}},
        {"12 ", {}},
        {"1 2", {}},
        {"$", {}},
        {"0x", {}},
        {"+", {}},
        {"--1", {}},
        {"12a", {}},
        {"$G", {}},
        {"\t12", {}},
        {"2147483648", {}},
        {"99999999999999999999", {}},
        {"1.5", {}},
        {"\xef\xbc\x91", {}}, // a full-width digit one
    };
    for (const auto& Case : Cases)
        EXPECT_EQ(ReadInteger(QString::fromUtf8(Case.Text)), Case.Value) << Case.Text;
}

TEST(TruncateText, CutsBytesAndRespectsDoubleByteCharacters) {
    {
        CodePageScope Western(1252);
        EXPECT_EQ(TruncateText("abc", 4), "abc");
        EXPECT_EQ(TruncateText("abcd", 4), "abcd");
        EXPECT_EQ(TruncateText("abcde", 4), "abcd");
        EXPECT_EQ(TruncateText("\x81\x82\x83\x84\x85", 4), "\x81\x82\x83\x84"); // no lead bytes here
        EXPECT_EQ(TruncateText("abc", 0), "");
    }
    CodePageScope Japanese(932);
    // "a" then three two-byte characters (0x82 0xA0 is HIRAGANA A in Shift-JIS).
    const QByteArray Text("a\x82\xa0\x82\xa0\x82\xa0", 7);
    EXPECT_EQ(TruncateText(Text, 3), QByteArray("a\x82\xa0", 3));
    EXPECT_EQ(TruncateText(Text, 4), QByteArray("a\x82\xa0", 3)); // byte 4 would be a lead byte
    EXPECT_EQ(TruncateText(Text, 5), QByteArray("a\x82\xa0\x82\xa0", 5));
    EXPECT_EQ(TruncateText(Text, 7), Text);
    // Walking from the start: 0xA0 as a trail byte is not mistaken for anything.
    EXPECT_EQ(TruncateText(QByteArray("\x82\xa0\x82\xa0", 4), 3), QByteArray("\x82\xa0", 2));
}

TEST(TagFieldText, ReadsUpToTheFirstZeroAndKeepsBlanks) {
    CodePageScope Western(1252);
    EXPECT_EQ(TagFieldText(Field("Chirp\0\0\0\0\0", 10), 10), "Chirp");
    EXPECT_EQ(TagFieldText(Field(" Chirp  \0x", 10), 10), " Chirp  ");
    EXPECT_EQ(TagFieldText(Field("2026", 4), 4), "2026"); // full width, no zero
    EXPECT_EQ(TagFieldText(Field("Caf\xe9\0", 5), 5), QString::fromUtf8("Caf\xc3\xa9"));
    CodePageScope Russian(1251);
    EXPECT_EQ(TagFieldText(Field("\xcf\xf0\xe8\xe2\xe5\xf2", 6), 6), QString::fromUtf8("Привет"));
}

TEST(BuildSaveTag, IsAllZeroWithoutInclude) {
    TTagBoxes Boxes;
    Boxes.Title = "Title";
    Boxes.Track = "3";
    Boxes.GenreIndex = 5;
    const TID3v1Tag Tag = BuildSaveTag(false, Boxes);
    const TID3v1Tag Zero{};
    EXPECT_EQ(std::memcmp(&Tag, &Zero, sizeof Tag), 0);
}

TEST(BuildSaveTag, FillsEveryFieldFromTheBoxes) {
    CodePageScope Western(1252);
    TTagBoxes Boxes;
    Boxes.Title = "Chirp";
    Boxes.Artist =
        QString::fromUtf8("Caf\xc3\xa9 \xe2\x82\xac \xe4\xb8\xad"); // é and € exist in 1252, 中 does not
    Boxes.Album = QString(40, QLatin1Char('A'));
    Boxes.Year = "20261";
    Boxes.Track = "";
    Boxes.Comment = QString(35, QLatin1Char('c'));
    Boxes.GenreIndex = 13;
    const TID3v1Tag Tag = BuildSaveTag(true, Boxes);
    EXPECT_EQ(Field(Tag.Header, 3), "TAG");
    EXPECT_EQ(Field(Tag.Title, 30), Padded("Chirp", 30));
    EXPECT_EQ(Field(Tag.Artist, 30), Padded("Caf\xe9 \x80 ?", 30));
    EXPECT_EQ(Field(Tag.Album, 30), QByteArray(30, 'A'));
    EXPECT_EQ(Field(Tag.Year, 4), "2026");
    EXPECT_EQ(Tag.Track, 0);
    EXPECT_EQ(Field(Tag.Comment, 30), QByteArray(30, 'c'));
    EXPECT_EQ(Tag.Genre, 13);
}

TEST(BuildSaveTag, TrackNumberDecidesTheCommentWidth) {
    CodePageScope Western(1252);
    const struct {
        const char* Track;
        uint8_t Value;
    } Cases[] = {{"", 0},    {"0", 0}, {"abc", 0},   {"300", 0},   {"-5", 0},    {"256", 0},
                 {"12", 12}, {"1", 1}, {"255", 255}, {"$FF", 255}, {" 0x0C", 12}};
    for (const auto& Case : Cases) {
        TTagBoxes Boxes;
        Boxes.Track = Case.Track;
        Boxes.Comment = QString(30, QLatin1Char('c'));
        const TID3v1Tag Tag = BuildSaveTag(true, Boxes);
        EXPECT_EQ(Tag.Track, Case.Value) << Case.Track;
        const QByteArray Expected = Case.Value > 0 ? Padded(QByteArray(28, 'c'), 30) : QByteArray(30, 'c');
        EXPECT_EQ(Field(Tag.Comment, 30), Expected) << Case.Track;
    }
}

TEST(BuildSaveTag, NoGenreSelectedGivesGenre255) {
    for (const int Index : {-1, 148, 1000}) {
        TTagBoxes Boxes;
        Boxes.GenreIndex = Index;
        EXPECT_EQ(BuildSaveTag(true, Boxes).Genre, 255) << Index;
    }
    TTagBoxes Boxes;
    Boxes.GenreIndex = 0;
    EXPECT_EQ(BuildSaveTag(true, Boxes).Genre, 0);
    Boxes.GenreIndex = 147;
    EXPECT_EQ(BuildSaveTag(true, Boxes).Genre, 147);
}

TEST(BuildSaveTag, DoubleByteTitleIsNotCutInsideACharacter) {
    CodePageScope Japanese(932);
    // 29 single bytes then a two-byte character: its lead byte would be byte 30.
    TTagBoxes Boxes;
    Boxes.Title = QString(29, QLatin1Char('t')) + QString::fromUtf8("\xe3\x81\x82"); // HIRAGANA A
    const TID3v1Tag Tag = BuildSaveTag(true, Boxes);
    EXPECT_EQ(Field(Tag.Title, 30), Padded(QByteArray(29, 't'), 30));
    // 28 single bytes then the character: it fits exactly.
    Boxes.Title = QString(28, QLatin1Char('t')) + QString::fromUtf8("\xe3\x81\x82");
    EXPECT_EQ(Field(BuildSaveTag(true, Boxes).Title, 30), QByteArray(28, 't') + QByteArray("\x82\xa0", 2));
}
