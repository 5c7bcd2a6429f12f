// The ID3v1 field rules: the track box's integer reading, the cut of text to a field's
// width under single- and double-byte code pages, the record built from texts and read
// back as texts, and the genre words.

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

#include "AnsiText.h"
#include "ID3v1Tag.h"

namespace {

// Copies exactly Width bytes, embedded NULs included, so a fixed-width field with no terminator is
// compared in full.
std::string Field(const char* Bytes, size_t Width) {
    return std::string(Bytes, Width);
}

// Fills with NUL bytes up to Width; Text must be no longer than Width, or the size subtraction
// wraps around.
std::string Padded(const std::string& Text, size_t Width) {
    return Text + std::string(Width - Text.size(), '\0');
}

} // namespace

// Leading blanks are skipped, but a tab, a trailing blank or an inner blank rejects the text. The
// prefixes $, x, X and 0x mean hex, a sign may come before the prefix, and any value outside
// int32_t gives no value at all.
TEST(ReadIntegerText, FollowsTheTrackBoxRules) {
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
    // Each case is decoded from UTF-8 first, so the full-width digit arrives as a single non-ASCII
    // code point and is refused.
    for (const auto& Case : Cases)
        EXPECT_EQ(ReadIntegerText(DecodeUtf8(Case.Text)), Case.Value) << Case.Text;
}

TEST(TruncateAnsiText, CutsBytesAndRespectsDoubleByteCharacters) {
    EXPECT_EQ(TruncateAnsiText("abc", 4, 1252), "abc");
    EXPECT_EQ(TruncateAnsiText("abcd", 4, 1252), "abcd");
    EXPECT_EQ(TruncateAnsiText("abcde", 4, 1252), "abcd");
    // Code page 1252 has no lead bytes, so high bytes are cut at the width exactly like ASCII.
    EXPECT_EQ(TruncateAnsiText("\x81\x82\x83\x84\x85", 4, 1252), "\x81\x82\x83\x84"); // no lead bytes here
    // A width of zero leaves nothing.
    EXPECT_EQ(TruncateAnsiText("abc", 0, 1252), "");
    // "a" then three two-byte characters (0x82 0xA0 is HIRAGANA A in Shift-JIS).
    const std::string Text("a\x82\xa0\x82\xa0\x82\xa0", 7);
    EXPECT_EQ(TruncateAnsiText(Text, 3, 932), std::string("a\x82\xa0", 3));
    // Four bytes would end between the lead and trail byte of the second character, so the cut
    // backs off to three.
    EXPECT_EQ(TruncateAnsiText(Text, 4, 932), std::string("a\x82\xa0", 3)); // byte 4 would be a lead byte
    EXPECT_EQ(TruncateAnsiText(Text, 5, 932), std::string("a\x82\xa0\x82\xa0", 5));
    EXPECT_EQ(TruncateAnsiText(Text, 7, 932), Text);
    // Walking from the start: 0xA0 as a trail byte is not mistaken for anything.
    EXPECT_EQ(TruncateAnsiText(std::string("\x82\xa0\x82\xa0", 4), 3, 932), std::string("\x82\xa0", 2));
}

// The title is NUL-padded to 30 bytes, a character the code page lacks becomes '?', the 40-byte
// album and 35-byte comment are cut to 30, and the year is cut to 4. With no track text the track
// is 0 and the comment keeps all 30 bytes.
TEST(BuildID3v1Tag, FillsEveryFieldFromTheTexts) {
    TTagTexts Texts;
    Texts.Title = U"Chirp";
    Texts.Artist = U"Caf\u00e9 \u20ac \u4e2d"; // é and € exist in 1252, 中 does not
    Texts.Album = std::u32string(40, U'A');
    Texts.Year = U"20261";
    Texts.Comment = std::u32string(35, U'c');
    Texts.GenreIndex = 13;
    const TID3v1Tag Tag = BuildID3v1Tag(Texts, 1252);
    EXPECT_EQ(Field(Tag.Header, 3), "TAG");
    EXPECT_EQ(Field(Tag.Title, 30), Padded("Chirp", 30));
    EXPECT_EQ(Field(Tag.Artist, 30), Padded("Caf\xe9 \x80 ?", 30));
    EXPECT_EQ(Field(Tag.Album, 30), std::string(30, 'A'));
    EXPECT_EQ(Field(Tag.Year, 4), "2026");
    EXPECT_EQ(Tag.Track, 0);
    EXPECT_EQ(Field(Tag.Comment, 30), std::string(30, 'c'));
    EXPECT_EQ(Tag.Genre, 13);
}

// Only values from 1 to 255 become the track; empty, unreadable, zero, negative or larger values
// give 0. A nonzero track shortens the comment to 28 bytes, and its last two bytes stay NUL.
TEST(BuildID3v1Tag, TrackNumberDecidesTheCommentWidth) {
    const struct {
        const char32_t* Track;
        uint8_t Value;
    } Cases[] = {{U"", 0},    {U"0", 0}, {U"abc", 0},   {U"300", 0},   {U"-5", 0},    {U"256", 0},
                 {U"12", 12}, {U"1", 1}, {U"255", 255}, {U"$FF", 255}, {U" 0x0C", 12}};
    for (const auto& Case : Cases) {
        TTagTexts Texts;
        Texts.Track = Case.Track;
        Texts.Comment = std::u32string(30, U'c');
        const TID3v1Tag Tag = BuildID3v1Tag(Texts, 1252);
        EXPECT_EQ(Tag.Track, Case.Value);
        const std::string Expected = Case.Value > 0 ? Padded(std::string(28, 'c'), 30) : std::string(30, 'c');
        EXPECT_EQ(Field(Tag.Comment, 30), Expected);
    }
}

// Indices 0 to 147 are written as they are; anything outside that range, on either side, gives
// 255.
TEST(BuildID3v1Tag, GenreOutsideTheListGives255) {
    for (const int Index : {-1, 148, 1000}) {
        TTagTexts Texts;
        Texts.GenreIndex = Index;
        EXPECT_EQ(BuildID3v1Tag(Texts, 1252).Genre, 255) << Index;
    }
    TTagTexts Texts;
    Texts.GenreIndex = 147;
    EXPECT_EQ(BuildID3v1Tag(Texts, 1252).Genre, 147);
}

// The track sits at offset 126, after a zero at 125: 3+30+30+30+4+28 = 125. The memcmp requires
// parsing to rebuild the record byte for byte, and leading and trailing blanks survive the round
// trip.
TEST(ID3v1Tag, FileBytesReadBackAsTheSameRecordAndTexts) {
    TTagTexts Texts;
    Texts.Title = U"\u041f\u0440\u0438\u0432\u0435\u0442"; // in code page 1251
    Texts.Artist = U" Chirp  ";                            // blanks are kept
    Texts.Year = U"2026";
    Texts.Comment = U"comment";
    Texts.Track = U"7";
    Texts.GenreIndex = 17;
    const TID3v1Tag Tag = BuildID3v1Tag(Texts, 1251);
    const auto Bytes = ID3v1TagFileBytes(Tag);
    EXPECT_EQ(Bytes[125], 0);
    EXPECT_EQ(Bytes[126], 7);
    const TID3v1Tag Read = ParseID3v1Tag(Bytes.data());
    EXPECT_EQ(std::memcmp(&Read, &Tag, sizeof Tag), 0);
    const TTagTexts Back = TagTextsOf(Read, 1251);
    EXPECT_EQ(Back.Title, Texts.Title);
    EXPECT_EQ(Back.Artist, Texts.Artist);
    EXPECT_EQ(Back.Year, Texts.Year);
    EXPECT_EQ(Back.Comment, Texts.Comment);
    EXPECT_EQ(Back.Track, U"7");
    EXPECT_EQ(Back.GenreIndex, 17);
    // The title field reads back as a narrow string equal to the UTF-8 literal.
    EXPECT_EQ(ID3v1FieldText(Read.Title, sizeof Read.Title, 1251), "\u041f\u0440\u0438\u0432\u0435\u0442");
    // No track, a genre beyond the list: no texts for them.
    TID3v1Tag Bare{};
    // In a zeroed record the track 0 gives an empty track text, and genre 200, beyond 147, gives
    // index -1.
    Bare.Genre = 200;
    EXPECT_EQ(TagTextsOf(Bare, 1252).Track, U"");
    EXPECT_EQ(TagTextsOf(Bare, 1252).GenreIndex, -1);
}

// Names match in any case. A decimal number must lie within 0 to 147, and a near-miss name or an
// empty word gives no index.
TEST(GenreIndexOfWord, ByNameInAnyCaseOrByNumber) {
    EXPECT_EQ(GenreIndexOfWord("Pop"), 13);
    EXPECT_EQ(GenreIndexOfWord("classic rock"), 1);
    EXPECT_EQ(GenreIndexOfWord("0"), 0);
    EXPECT_EQ(GenreIndexOfWord("147"), 147);
    EXPECT_EQ(GenreIndexOfWord("148"), std::nullopt);
    EXPECT_EQ(GenreIndexOfWord("Popp"), std::nullopt);
    EXPECT_EQ(GenreIndexOfWord(""), std::nullopt);
}
