// The window's side of the ID3v1 tag: field texts and the record from the boxes in the
// code page of the system's locale (the rules themselves are tested with the engine).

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

TEST(ChangedID3v2Fields, OnlyTheBoxesTheUserChanged) {
    TTagBoxes Loaded;
    Loaded.Title = "A title cut to the box";
    Loaded.Artist = "Artist";
    Loaded.Track = "3";
    Loaded.GenreIndex = 13;
    TTagBoxes Now = Loaded;
    const TID3v2Changes None = ChangedID3v2Fields(Loaded, Now);
    EXPECT_FALSE(None.Title || None.Artist || None.Album || None.Year || None.Comment || None.Track ||
                 None.Genre);

    Now.Artist = QString::fromUtf8("Новый");
    Now.Track = "abc"; // no number: the track goes
    Now.GenreIndex = -1;
    Now.Year = "1999";
    const TID3v2Changes Changed = ChangedID3v2Fields(Loaded, Now);
    EXPECT_FALSE(Changed.Title);
    EXPECT_EQ(Changed.Artist, "Новый");
    EXPECT_EQ(Changed.Track, "");
    EXPECT_EQ(Changed.Genre, "");
    EXPECT_EQ(Changed.Year, "1999");
    Now.Track = " 0x0C";
    Now.GenreIndex = 8;
    EXPECT_EQ(ChangedID3v2Fields(Loaded, Now).Track, "12");
    EXPECT_EQ(ChangedID3v2Fields(Loaded, Now).Genre, "Jazz");
}

TEST(BoxesFromID3v2, AsAnID3v1TagWouldHoldThem) {
    TID3v2Fields Fields;
    Fields.Title = "Привет";
    Fields.Track = "4/12";
    Fields.Genre = "synthpop";
    const TTagBoxes Boxes = BoxesFromID3v2(Fields);
    EXPECT_EQ(Boxes.Title, QString::fromUtf8("Привет"));
    EXPECT_EQ(Boxes.Track, "4");
    EXPECT_EQ(Boxes.GenreIndex, 147);
    Fields.Genre = "Not a listed genre";
    EXPECT_EQ(BoxesFromID3v2(Fields).GenreIndex, -1);
}
