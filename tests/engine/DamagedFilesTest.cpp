// Damaged and unusual files built from a real encoder's output: every complete audio
// frame is found and saved, and nothing that is not a frame gets into a cut.

#include <algorithm>
#include <cstring>

#include "Mp3Fixtures.h"
#include "SideInfo.h"

namespace {

// The source's frames in a Layer III cut: what follows the cut's own header frame and a
// silent frame that may lead the audio (side information all zero).
TBytes SourceFramesOf(const TBytes& Cut) {
    size_t At = 0;
    for (int Leading = 0; Leading < 2 && At + 4 <= Cut.size(); ++Leading) {
        TFrameHeader Header;
        if (!DecodeFrameHeader(Cut.data() + At, Header)) break;
        const auto Side = Cut.begin() + static_cast<std::ptrdiff_t>(At + 4);
        const bool Silent =
            std::all_of(Side, Side + SideInfoBytes(Header), [](uint8_t Byte) { return Byte == 0; });
        if (Leading > 0 && !Silent) break;
        At += static_cast<size_t>(Header.FrameBytes);
    }
    return TBytes(Cut.begin() + static_cast<std::ptrdiff_t>(At), Cut.end());
}

// The frames of a constant-bitrate MPEG-1 Layer III file whose first byte is a header.
std::vector<TBytes> SplitFrames(const TBytes& File) {
    static constexpr int32_t Kbps[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
    std::vector<TBytes> Frames;
    size_t At = 0;
    while (At + 4 <= File.size() && File[At] == 0xFF) {
        const size_t Bytes = 144000u * Kbps[File[At + 2] >> 4] / 44100 + ((File[At + 2] >> 1) & 1);
        if (At + Bytes > File.size()) break;
        Frames.emplace_back(File.begin() + static_cast<std::ptrdiff_t>(At),
                            File.begin() + static_cast<std::ptrdiff_t>(At + Bytes));
        At += Bytes;
    }
    return Frames;
}

TBytes Join(const std::vector<TBytes>& Frames, size_t First, size_t Last) {
    TBytes Bytes;
    for (size_t Index = First; Index < Last; ++Index)
        Bytes.insert(Bytes.end(), Frames[Index].begin(), Frames[Index].end());
    return Bytes;
}

// An APE tag with a header, one binary item (a "cover" full of 0xFF and frame-like
// bytes) and a footer.
TBytes ApeTag() {
    std::string Value;
    for (int Index = 0; Index < 300; ++Index)
        Value += std::string("\xFF\xFB\x50\x00\xFF\xD8", 6);
    std::string Item(8, '\0'); // value size (little-endian), flags: binary
    Item[0] = static_cast<char>(Value.size() & 0xFF);
    Item[1] = static_cast<char>(Value.size() >> 8);
    Item[4] = 2;
    Item += std::string("Cover Art (Front)") + '\0' + Value;
    const uint32_t Size = static_cast<uint32_t>(Item.size() + 32); // items and footer
    const auto HeaderOrFooter = [&](bool IsHeader) {
        std::string Bytes(32, '\0');
        std::memcpy(Bytes.data(), "APETAGEX", 8);
        Bytes[8] = static_cast<char>(0xD0); // version 2000
        Bytes[9] = 0x07;
        for (int Index = 0; Index < 4; ++Index)
            Bytes[12 + Index] = static_cast<char>(Size >> (8 * Index));
        Bytes[16] = 1;                                         // one item
        Bytes[23] = static_cast<char>(IsHeader ? 0xA0 : 0x80); // has a header; this is it
        return Bytes;
    };
    const std::string Whole = HeaderOrFooter(true) + Item + HeaderOrFooter(false);
    return TBytes(Whole.begin(), Whole.end());
}

TBytes Lyrics3v2() {
    const std::string Body = "LYRICSBEGININD00002"
                             "10LYR00011[00:01]Hi\xFF\xFB";
    char Size[7];
    std::snprintf(Size, sizeof Size, "%06zu", Body.size());
    const std::string Whole = Body + Size + "LYRICS200";
    return TBytes(Whole.begin(), Whole.end());
}

// An ID3v2.4 tag with a footer: 10 header bytes, Size body bytes, 10 footer bytes.
TBytes ID3v24WithFooter(uint32_t Size) {
    TBytes Tag = ID3v2Tag(Size);
    Tag[3] = 4;
    Tag[5] = 0x10;
    TBytes Footer(Tag.begin(), Tag.begin() + 10);
    std::memcpy(Footer.data(), "3DI", 3);
    return Cat({Tag, Footer});
}

TBytes RiffHeader(uint32_t DataBytes) {
    TBytes Bytes = {'R', 'I', 'F', 'F',  0, 0, 0, 0,    'W',  'A', 'V',  'E',  'f',  'm', 't',  ' ', 30,
                    0,   0,   0,   0x55, 0, 2, 0, 0x44, 0xAC, 0,   0,    0x40, 0x1F, 0,   0,    1,   0,
                    0,   0,   12,  0,    1, 0, 2, 0,    0,    0,   0x20, 1,    1,    0,   0x71, 5,   'f',
                    'a', 'c', 't', 4,    0, 0, 0, 0,    0,    0,   0,    'd',  'a',  't', 'a'};
    for (int Index = 0; Index < 4; ++Index)
        Bytes.push_back(static_cast<uint8_t>(DataBytes >> (8 * Index)));
    return Bytes;
}

TEST_F(EngineTest, DamagedFilesKeepEveryCompleteFrame) {
    const TBytes Encoded = ReadFile(std::string(CLIPVANE_TEST_DATA_DIR) + "/mpeg1-44k-stereo.mp3");
    const std::vector<TBytes> F = SplitFrames(Encoded); // F[0] is the "Info" frame
    ASSERT_EQ(F.size(), 41u);
    const size_t N = F.size();
    const TBytes All = Join(F, 1, N);
    TBytes ShortLast = F[N - 1];
    ShortLast.resize(120);
    const TBytes OldTag = ID3v1Tag("Old", TBytes(30, 'c'), 1);
    const uint8_t PaddedSize[4] = {0, 0, 0, 20};

    struct TCase {
        const char* Name;
        TBytes Source;
        TBytes Expected; // the audio frames saved
    };
    const TCase Cases[] = {
        {"one stray byte", Cat({Join(F, 0, 11), TBytes{0x00}, Join(F, 11, N)}), All},
        {"a frame between two stray bytes",
         Cat({Join(F, 0, 11), TBytes{0x00}, F[11], TBytes{0x00}, Join(F, 12, N)}), All},
        {"frames between stray bytes",
         Cat({Join(F, 0, 11), TBytes{0x00}, F[11], TBytes{0x37, 0x12}, F[12], TBytes{0xFF}, Join(F, 13, N)}),
         All},
        {"101 stray bytes", Cat({Join(F, 0, 21), TBytes(101, 0x5A), Join(F, 21, N)}), All},
        {"stray 0xFF bytes", Cat({Join(F, 0, 21), TBytes(7, 0xFF), Join(F, 21, N)}), All},
        {"junk that starts like a header",
         Cat({Join(F, 0, 6), TBytes{0xFF, 0xFB, 0x50, 0x00}, TBytes(60, 0x00), Join(F, 6, N)}), All},
        {"a frame of another stream",
         Cat({Join(F, 0, 6), Frame({0xFF, 0xF3, 0x80, 0x00}, 208, 3), Join(F, 6, N)}), All},
        {"last frame cut short", Cat({Join(F, 0, N - 1), ShortLast}), Join(F, 1, N - 1)},
        {"last frame cut short, then ID3v1", Cat({Join(F, 0, N - 1), ShortLast, OldTag}), Join(F, 1, N - 1)},
        {"APE tag with a binary item", Cat({Encoded, ApeTag(), OldTag}), All},
        {"APE tag alone", Cat({Encoded, ApeTag()}), All},
        {"Lyrics3v2 and APE", Cat({Encoded, Lyrics3v2(), ApeTag(), OldTag}), All},
        {"ID3v2.4 tag with a footer", Cat({ID3v24WithFooter(200), Encoded}), All},
        {"stacked ID3v2 tags with padding",
         Cat({ID3v2Tag(100), TBytes(30, 0), ID3v2Header(PaddedSize), TBytes(20, 0), TBytes(9, 0), Encoded}),
         All},
        {"junk before the first frame", Cat({TBytes{0x00, 0x37, 0xFF, 0x12}, Encoded}), All},
        {"junk after the ID3v2 tag", Cat({ID3v2Tag(50), TBytes{0x00, 0x00, 0x12}, Encoded}), All},
        {"RIFF header", Cat({RiffHeader(static_cast<uint32_t>(Encoded.size())), Encoded}), All},
        {"ID3v2 tag between frames", Cat({Join(F, 0, 15), ID3v2Tag(700), Join(F, 15, N)}), All},
        // The second file's header frame is audio, as decoders play it.
        {"joined files", Cat({Encoded, ID3v2Tag(40), Encoded}), Cat({All, F[0], All})},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        const TBytes Output = Cut(Case.Source, 0, INT32_MAX, MakeTag("New", "", 1, 2));
        ASSERT_GE(Output.size(), 128u);
        EXPECT_TRUE(SourceFramesOf(TBytes(Output.begin(), Output.end() - 128)) == Case.Expected);
        EXPECT_EQ(std::string(Output.end() - 128, Output.end() - 122), "TAGNew");
        EXPECT_EQ(Engine->Info.AudioFrames,
                  static_cast<int64_t>(Case.Expected.size() / 208)); // 208 or 209 each
        EXPECT_EQ(Engine->Info.Bitrate, 64);
        EXPECT_EQ(Engine->Info.SampleRate, 44100);
    }
}

// Junk, a tag and a header frame where the walk's read window (256 KiB) ends and is
// read again.
TEST_F(EngineTest, DamageAtTheEdgeOfTheReadWindow) {
    const int Before = 262144 / Mpeg1FrameBytes; // 628 frames end 268 bytes before the edge
    const TBytes All = Frames(700);
    const auto Range = [&](int First, int Last) {
        return TBytes(All.begin() + First * Mpeg1FrameBytes, All.begin() + Last * Mpeg1FrameBytes);
    };
    for (const size_t JunkBytes : {266u, 267u, 268u, 269u, 270u, 300u, 700u}) {
        SCOPED_TRACE(JunkBytes);
        EXPECT_EQ(Cut(Cat({Range(0, Before), TBytes(JunkBytes, 0x11), Range(Before, 700)}), 0, INT32_MAX),
                  All);
        EXPECT_EQ(Cut(Cat({Range(0, Before), ID3v2Tag(static_cast<uint32_t>(JunkBytes)), Range(Before, 700)}),
                      0, INT32_MAX),
                  All);
    }
    const TBytes Marker = WithMarker(Mpeg1Frame(9), 36, "Info");
    for (const int Frame : {Before - 1, Before, Before + 1}) {
        SCOPED_TRACE(Frame);
        const TBytes Source = Cat({Range(0, Frame), Marker, Range(Frame, 700)});
        EXPECT_EQ(Cut(Source, 0, INT32_MAX), Source);
    }
}

TEST_F(EngineTest, TrailingTagsAreMeasuredWhole) {
    const TBytes Encoded = ReadFile(std::string(CLIPVANE_TEST_DATA_DIR) + "/mpeg1-44k-stereo.mp3");
    const TBytes Ape = ApeTag();
    Engine->LoadFile(WriteFile("in.mp3", Cat({Encoded, Lyrics3v2(), Ape, ID3v1Tag("T", TBytes(30, 0), 0)})));
    EXPECT_EQ(Engine->Info.APESize, static_cast<int32_t>(Ape.size()));
    EXPECT_EQ(Engine->Info.ID3v1Size, 128);
    EXPECT_EQ(Engine->Info.AudioEnd, static_cast<int64_t>(Encoded.size()));

    Engine->LoadFile(
        WriteFile("in.mp3", Cat({ID3v2Tag(100), TBytes(30, 0), ID3v2Tag(50), TBytes(4, 0), Encoded})));
    EXPECT_EQ(Engine->Info.ID3v2Size, 110 + 30 + 60);
    EXPECT_EQ(Engine->Info.ZeroPadding, 4);
    EXPECT_EQ(Engine->Info.AudioStart, 204);
}

// The first frame is searched for within 64 KiB, and must be confirmed by the next.
TEST_F(EngineTest, FirstFrameSearch) {
    const TBytes Encoded = ReadFile(std::string(CLIPVANE_TEST_DATA_DIR) + "/mpeg1-44k-stereo.mp3");
    struct TCase {
        const char* Name;
        TBytes Source;
        bool Valid;
        int64_t AudioStart;
    };
    // Frame-like junk (a header whose frame the next header does not confirm) before it.
    const TBytes LooksLikeAFrame = Frame({0xFF, 0xFB, 0x50, 0x00}, 100, 0x00);
    const TCase Cases[] = {
        {"at the start", Encoded, true, 0},
        {"after 3 zero bytes", Cat({TBytes(3, 0), Encoded}), true, 3},
        {"after a header-like junk", Cat({LooksLikeAFrame, Encoded}), true, 100},
        {"64 KiB in", Cat({TBytes(65536 - 1, 0x11), Encoded}), true, 65535},
        {"beyond 64 KiB", Cat({TBytes(65536, 0x11), Encoded}), false, 0},
        {"a single unconfirmed header", Cat({TBytes(10, 0), Frame({0xFF, 0xFB, 0x50, 0x00}, 100, 0)}), false,
         0},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        Engine->LoadFile(WriteFile("in.mp3", Case.Source));
        EXPECT_EQ(Engine->Info.Valid, Case.Valid);
        if (Case.Valid) {
            EXPECT_EQ(Engine->Info.AudioStart, Case.AudioStart);
            EXPECT_EQ(Engine->Info.AudioFrames, 40);
            EXPECT_TRUE(Engine->Info.Xing);
        }
    }
}

// Free-format Layer III: the frame length comes from the distance between sync words.
TEST_F(EngineTest, FreeFormatFilesOpen) {
    TBytes Source = ReadFile(std::string(CLIPVANE_TEST_DATA_DIR) + "/mpeg1-44k-stereo.mp3");
    const std::vector<TBytes> F = SplitFrames(Source);
    // The same frames with bitrate index 0: 208 bytes each, 209 with padding.
    size_t At = 0;
    for (const TBytes& One : F) {
        Source[At + 2] &= 0x0F;
        At += One.size();
    }
    Engine->LoadFile(WriteFile("in.mp3", Cat({TBytes(5, 0), Source})));
    ASSERT_TRUE(Engine->Info.Valid);
    EXPECT_EQ(Engine->Info.AudioStart, 5);
    EXPECT_EQ(Engine->Info.Bitrate, 64);
    EXPECT_EQ(Engine->Info.FrameSize, 208 + Engine->Info.Padding);
    EXPECT_EQ(Engine->Info.AudioFrames, 40);
    EXPECT_EQ(Engine->Info.Length, 1000);
    // A cut of all the audio keeps the header frame, whose counts hold for it.
    EXPECT_EQ(Cut(Cat({TBytes(5, 0), Source}), 0, INT32_MAX), Source);
}

} // namespace
