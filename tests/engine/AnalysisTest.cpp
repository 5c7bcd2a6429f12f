// LoadFile: the first frame header, ID3v2 and zero padding, the info-tag marker,
// ID3v1 and APE, errors, and the play length from the player.

#include <cstring>
#include <filesystem>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "FileStreams.h"

#include "Mp3Fixtures.h"

namespace {

// One expected decoding per header. For the invalid cases only Valid is checked, so their other
// fields are left zero.
struct THeaderCase {
    const char* Name;
    std::array<uint8_t, 4> Header;
    bool Valid;
    double Version;
    int32_t Layer, Bitrate, SampleRate, Padding;
    bool Mono;
    int32_t FrameSize;
};

// Value-parameterised form of the engine fixture. Each instance loads one synthetic frame built
// from a THeaderCase.
class HeaderTest : public EngineTest, public ::testing::WithParamInterface<THeaderCase> {};

TEST_P(HeaderTest, DecodesTheFirstFrame) {
    const THeaderCase& Case = GetParam();
    // The file is 1200 bytes long and starts with the four header bytes. Per the comment below,
    // the rest of it is zero. So FileSize must be the written length, whatever the frame size is.
    Engine->LoadFile(WriteFile("in.mp3", Frame(Case.Header, 1200)));
    const TMp3DataInfo& Info = Engine->Info;
    EXPECT_EQ(Info.FileSize, 1200);
    // ASSERT rather than EXPECT: when validity is wrong, none of the field comparisons that follow
    // would mean anything.
    ASSERT_EQ(Info.Valid, Case.Valid);
    if (!Case.Valid) {
        EXPECT_EQ(Info.Bitrate, 0);
        EXPECT_EQ(Info.SampleRate, 0);
        EXPECT_EQ(Info.Length, 0);
        return;
    }
    // Version is compared as a double, but 1.0, 2.0 and 2.5 are exact in binary, so EXPECT_EQ is
    // sound.
    EXPECT_EQ(Info.Version, Case.Version);
    EXPECT_EQ(Info.Layer, Case.Layer);
    EXPECT_EQ(Info.Bitrate, Case.Bitrate);
    EXPECT_EQ(Info.SampleRate, Case.SampleRate);
    EXPECT_EQ(Info.Padding, Case.Padding);
    EXPECT_EQ(Info.Mono, Case.Mono);
    // The header's channel mode bits: stereo, joint stereo (0x40) and single channel occur.
    EXPECT_EQ(static_cast<int>(Info.ChannelMode), Case.Header[3] >> 6);
    // Layer II/III frame size is Trunc(144 * bitrate / rate) + padding, with 72 in place of 144
    // for MPEG-2/2.5 Layer III. For example, 144 * 128000 / 44100 = 417.9 gives 417, 418 when
    // padded, and 72 * 64000 / 22050 = 208.9 gives 208.
    EXPECT_EQ(Info.FrameSize, Case.FrameSize);
    EXPECT_FALSE(Info.Xing);
    EXPECT_EQ(Info.ID3v2Size, 0);
    EXPECT_EQ(Info.ID3v1Size, 0);
    // One frame, followed by zero bytes: the length is its samples, rounded up to ms.
    EXPECT_EQ(Info.AudioFrames, 1);
    // The trailing zero bytes hold no further sync word, so exactly one frame's samples are
    // counted.
    EXPECT_EQ(Info.TotalSamples, Info.SamplesPerFrame);
    // Ceiling division. For example, (1152 * 1000 + 44099) / 44100 = 27 ms for MPEG-1 Layer III,
    // and 576 samples at 22050 Hz also give 27.
    EXPECT_EQ(Info.Length, (int64_t{Info.SamplesPerFrame} * 1000 + Info.SampleRate - 1) / Info.SampleRate);
}

// The name generator turns each case's Name into the test name, so Names must be unique
// identifiers. The invalid headers are these: version bits 01, layer bits 00, bitrate index 0
// (free format) and 15, and sample-rate index 3, all reserved or unsupported. NoSyncByte does not
// start with the 11-bit sync.
INSTANTIATE_TEST_SUITE_P(
    Headers, HeaderTest,
    ::testing::Values(
        THeaderCase{"Mpeg1Layer3", {0xFF, 0xFB, 0x90, 0x00}, true, 1.0, 3, 128, 44100, 0, false, 417},
        THeaderCase{"PaddedMono", {0xFF, 0xFB, 0x92, 0xC0}, true, 1.0, 3, 128, 44100, 1, true, 418},
        THeaderCase{"Mpeg2Layer3", {0xFF, 0xF3, 0x80, 0x00}, true, 2.0, 3, 64, 22050, 0, false, 208},
        THeaderCase{"Mpeg25Layer3", {0xFF, 0xE3, 0x18, 0x00}, true, 2.5, 3, 8, 8000, 0, false, 72},
        THeaderCase{"Mpeg2Layer3At24kHz", {0xFF, 0xF3, 0x14, 0x40}, true, 2.0, 3, 8, 24000, 0, false, 24},
        THeaderCase{"Mpeg1Layer2", {0xFF, 0xFD, 0x94, 0x00}, true, 1.0, 2, 160, 48000, 0, false, 480},
        // Layer I frames are counted in 4-byte slots: (Trunc(12 * 288000 / 44100) + padding) * 4.
        THeaderCase{"Mpeg1Layer1", {0xFF, 0xFF, 0x90, 0x00}, true, 1.0, 1, 288, 44100, 0, false, 312},
        THeaderCase{"Mpeg1Layer1Padded", {0xFF, 0xFF, 0x92, 0x00}, true, 1.0, 1, 288, 44100, 1, false, 316},
        THeaderCase{"Mpeg2Layer1", {0xFF, 0xF7, 0x40, 0x00}, true, 2.0, 1, 64, 22050, 0, false, 136},
        THeaderCase{"ReservedVersion", {0xFF, 0xEB, 0x90, 0x00}, false, 0, 0, 0, 0, 0, false, 0},
        THeaderCase{"ReservedLayer", {0xFF, 0xF9, 0x90, 0x00}, false, 0, 0, 0, 0, 0, false, 0},
        THeaderCase{"FreeBitrate", {0xFF, 0xFB, 0x00, 0x00}, false, 0, 0, 0, 0, 0, false, 0},
        THeaderCase{"BadBitrate", {0xFF, 0xFB, 0xF0, 0x00}, false, 0, 0, 0, 0, 0, false, 0},
        THeaderCase{"ReservedSampleRate", {0xFF, 0xFB, 0x9C, 0x00}, false, 0, 0, 0, 0, 0, false, 0},
        THeaderCase{"NoSyncByte", {0x00, 0xFF, 0xFB, 0x90}, false, 0, 0, 0, 0, 0, false, 0}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(EngineTest, ID3v2SizeIsSynchsafeAndZeroPaddingIsCounted) {
    // Synchsafe sizes use 7 bits per byte: 0x02 * 128 + 0x01 = 257 tag bytes. Adding the 10-byte
    // header gives the 267 expected below.
    const uint8_t Size267[4] = {0x00, 0x00, 0x02, 0x01};
    TBytes Tag = ID3v2Header(Size267);
    Tag.resize(267, 0x41);
    // The five zero bytes between the tag and the first frame are reported as ZeroPadding, not as
    // part of the tag.
    Engine->LoadFile(WriteFile("in.mp3", Cat({Tag, TBytes(5, 0), Frames(2)})));
    EXPECT_TRUE(Engine->Info.Valid);
    EXPECT_EQ(Engine->Info.ID3v2Size, 267);
    EXPECT_EQ(Engine->Info.ZeroPadding, 5);
    EXPECT_EQ(Engine->Info.Bitrate, 128);

    // Every byte has only its ignored top bit set, so the body size is 0 and only the 10-byte
    // header counts.
    const uint8_t HighBitsOnly[4] = {0x80, 0x80, 0x80, 0x80};
    Engine->LoadFile(WriteFile("in.mp3", Cat({ID3v2Header(HighBitsOnly), Frames(1)})));
    EXPECT_TRUE(Engine->Info.Valid);
    EXPECT_EQ(Engine->Info.ID3v2Size, 10);
    EXPECT_EQ(Engine->Info.ZeroPadding, 0);
}

TEST_F(EngineTest, NoFrameAfterTheID3v2TagIsNoMp3) {
    // The tag is followed only by zeros. Both sizes are still reported (30 is 10 more than the
    // argument, matching the header counted above) even though the file is not valid.
    Engine->LoadFile(WriteFile("in.mp3", Cat({ID3v2Tag(20), TBytes(3000, 0)})));
    EXPECT_FALSE(Engine->Info.Valid);
    EXPECT_EQ(Engine->Info.ID3v2Size, 30);
    EXPECT_EQ(Engine->Info.ZeroPadding, 3000);
}

TEST_F(EngineTest, ATagSizePastTheEndLiesAndTheAudioAfterItsHeaderIsFound) {
    // Players play such a file: its audio is found after the tag's header, the tag reaches
    // up to the audio and is left out of cuts as damaged, and a cut is the plain one.
    const uint8_t PastTheEnd[4] = {0x7F, 0x7F, 0x7F, 0x7F};
    // A synchsafe size of all 0x7F bytes claims far more bytes than the file holds. The small TIT2
    // frame is what follows the tag's header.
    const TBytes Tag = Cat({ID3v2Header(PastTheEnd), {'T', 'I', 'T', '2', 0, 0, 0, 3, 0, 0, 'A', 'B'}});
    Engine->LoadFile(WriteFile("in.mp3", Cat({Tag, Frames(8)})));
    ASSERT_TRUE(Engine->Info.Valid);
    // The tag's size is cut back to where the audio was found, so tag and audio meet without a
    // gap.
    EXPECT_EQ(Engine->Info.ID3v2Size, static_cast<int32_t>(Tag.size()));
    EXPECT_EQ(Engine->Info.AudioStart, static_cast<int64_t>(Tag.size()));
    EXPECT_FALSE(Engine->ID3v2.Present());
    EXPECT_NE(Engine->ID3v2.Problem().find("claims more bytes"), std::string::npos)
        << Engine->ID3v2.Problem();
    // A cut over the whole range yields exactly the eight frames. The damaged tag is dropped and
    // noted in SaveNote.
    EXPECT_EQ(Cut(Cat({Tag, Frames(8)}), 0, INT32_MAX), Frames(8));
    EXPECT_NE(Engine->SaveNote.find("damaged"), std::string::npos);

    // Nothing that is audio within reach: no MP3.
    Engine->LoadFile(WriteFile("in.mp3", Cat({ID3v2Header(PastTheEnd), TBytes(3000, 0x12)})));
    EXPECT_FALSE(Engine->Info.Valid);
}

// Offset is where Marker is written into the frame; Seen says whether the engine should report an
// info tag there.
struct TMarkerCase {
    const char* Name;
    std::array<uint8_t, 4> Header;
    size_t Offset;
    const char* Marker;
    bool Seen;
};

class MarkerTest : public EngineTest, public ::testing::WithParamInterface<TMarkerCase> {};

// Info-tag frames: "Xing"/"Info" right after the side information (36, 21 or 13 bytes
// in, by version and channel mode), and "VBRI" at 36.
TEST_P(MarkerTest, FirstFrameMarker) {
    const TMarkerCase& Case = GetParam();
    Engine->LoadFile(
        WriteFile("in.mp3", Cat({WithMarker(Frame(Case.Header, 600), Case.Offset, Case.Marker)})));
    EXPECT_TRUE(Engine->Info.Valid);
    EXPECT_EQ(Engine->Info.Xing, Case.Seen);
}

// The same bytes in a frame amid the stream: audio, as decoders play it (they look for a
// header frame at the start only; joined files carry one at each join).
TEST_P(MarkerTest, MarkerFrameAmidTheStream) {
    const TMarkerCase& Case = GetParam();
    TFrameHeader Header;
    // The header is decoded so that each copy has its real length. Only then are the seven frames
    // contiguous and each found by the frame walk.
    ASSERT_TRUE(DecodeFrameHeader(Case.Header.data(), Header));
    const TBytes Plain = Frame(Case.Header, Header.FrameBytes);
    const TBytes Marked = WithMarker(Plain, Case.Offset, Case.Marker);
    Engine->LoadFile(WriteFile("in.mp3", Cat({Plain, Plain, Plain, Marked, Plain, Plain, Plain})));
    ASSERT_TRUE(Engine->Info.Valid);
    // All seven are counted, the marked one included. A marker is only special in the first frame.
    EXPECT_EQ(Engine->Info.AudioFrames, 7);
}

// Each accepted case places the marker at its version and channel mode's offset. The table also
// expects "Xing" at 36 to be seen in MPEG-1 mono. VBRI counts only at 36, and the match is
// case-sensitive.
INSTANTIATE_TEST_SUITE_P(
    Markers, MarkerTest,
    ::testing::Values(TMarkerCase{"XingStereo", {0xFF, 0xFB, 0x90, 0x00}, 36, "Xing", true},
                      TMarkerCase{"InfoStereo", {0xFF, 0xFB, 0x90, 0x00}, 36, "Info", true},
                      TMarkerCase{"VbriStereo", {0xFF, 0xFB, 0x90, 0x00}, 36, "VBRI", true},
                      TMarkerCase{"XingAt36InMono", {0xFF, 0xFB, 0x90, 0xC0}, 36, "Xing", true},
                      TMarkerCase{"InfoMpeg1Mono", {0xFF, 0xFB, 0x90, 0xC0}, 21, "Info", true},
                      TMarkerCase{"XingMpeg2Stereo", {0xFF, 0xF3, 0x80, 0x00}, 21, "Xing", true},
                      TMarkerCase{"InfoMpeg25Mono", {0xFF, 0xE3, 0x18, 0xC0}, 13, "Info", true},
                      TMarkerCase{"XingAt21InMpeg1Stereo", {0xFF, 0xFB, 0x90, 0x00}, 21, "Xing", false},
                      TMarkerCase{"XingAt13InMpeg2Stereo", {0xFF, 0xF3, 0x80, 0x00}, 13, "Xing", false},
                      TMarkerCase{"VbriAt21", {0xFF, 0xFB, 0x90, 0xC0}, 21, "VBRI", false},
                      TMarkerCase{"LowerCase", {0xFF, 0xFB, 0x90, 0x00}, 36, "xing", false},
                      TMarkerCase{"Elsewhere", {0xFF, 0xFB, 0x90, 0x00}, 40, "Xing", false}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// A header frame written by another muxer may have its own bitrate (48 kbit/s before
// 128 kbit/s audio): the bitrate shown is the first audio frame's.
TEST_F(EngineTest, BitrateIsTheFirstAudioFrames) {
    // 0xFD with bitrate index 2 is MPEG-1 Layer II at 48 kbit/s; 144 * 48000 / 44100 = 156.7 gives
    // the 156-byte frame.
    const TBytes HeaderFrame = WithMarker(Frame({0xFF, 0xFD, 0x20, 0x00}, 156), 36, "Xing");
    Engine->LoadFile(WriteFile("in.mp3", Cat({HeaderFrame, Frames(3)})));
    ASSERT_TRUE(Engine->Info.Valid);
    EXPECT_TRUE(Engine->Info.Xing);
    // The header frame is not counted among the audio frames.
    EXPECT_EQ(Engine->Info.AudioFrames, 3);
    EXPECT_EQ(Engine->Info.Bitrate, 128);
}

TEST_F(EngineTest, MarkerCutOffByTheEndOfFileIsNoMarker) {
    // Ten bytes: a header and six zeros. The file is still valid, but the 40 bytes needed to read
    // a marker at offset 36 are not there.
    Engine->LoadFile(WriteFile("in.mp3", TBytes{0xFF, 0xFB, 0x90, 0x00, 0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(Engine->Info.Valid);
    EXPECT_FALSE(Engine->Info.Xing);
}

// Builds a 30-byte ID3v1 comment field. The text is cut to 28 bytes, and the last two bytes are
// set by the caller.
TBytes Comment(const std::string& Text, uint8_t Byte28, uint8_t Byte29) {
    TBytes Bytes(30, 0);
    std::memcpy(Bytes.data(), Text.data(), std::min<size_t>(Text.size(), 28));
    Bytes[28] = Byte28;
    Bytes[29] = Byte29;
    return Bytes;
}

TEST_F(EngineTest, ID3v1VersionsAndTrack) {
    struct TCase {
        TBytes Comment30;
        uint8_t Track;
        TBytes StoredComment;
    };
    // The cases show the ID3v1.1 rule: byte 28 zero and byte 29 non-zero make byte 29 the track
    // number, which is then cleared in the stored comment. Non-zero bytes in both places leave all
    // 30 bytes as comment text and the track at 0.
    const TCase Cases[] = {
        {Comment("one point one", 0, 5), 5, Comment("one point one", 0, 0)},
        {Comment("no track", 0, 0), 0, Comment("no track", 0, 0)},
        {Comment("thirty bytes of comment text!", 'x', 'y'), 0,
         Comment("thirty bytes of comment text!", 'x', 'y')},
    };
    for (const TCase& Case : Cases) {
        Engine->LoadFile(WriteFile("in.mp3", Cat({Frames(3), ID3v1Tag("Title", Case.Comment30, 17)})));
        const TMp3DataInfo& Info = Engine->Info;
        ASSERT_TRUE(Info.Valid);
        EXPECT_EQ(Info.ID3v1Size, 128);
        // The Tag fields are fixed-size arrays without a terminating NUL, so they are compared
        // with explicit lengths.
        EXPECT_EQ(std::string(Info.Tag.Header, 3), "TAG");
        EXPECT_EQ(std::string(Info.Tag.Title, 5), "Title");
        EXPECT_EQ(TBytes(Info.Tag.Comment, Info.Tag.Comment + 30), Case.StoredComment);
        EXPECT_EQ(Info.Tag.Track, Case.Track);
        EXPECT_EQ(Info.Tag.Genre, 17);
    }

    // The marker must be uppercase: "tag" leaves the file valid but with no ID3v1 tag.
    TBytes LowerCase = ID3v1Tag("Title", Comment("", 0, 1), 17);
    std::memcpy(LowerCase.data(), "tag", 3);
    Engine->LoadFile(WriteFile("in.mp3", Cat({Frames(3), LowerCase})));
    EXPECT_TRUE(Engine->Info.Valid);
    EXPECT_EQ(Engine->Info.ID3v1Size, 0);
}

TEST_F(EngineTest, ApeFooterBeforeID3v1OrAtTheEnd) {
    const TBytes Tag = ID3v1Tag("T", Comment("", 0, 0), 0);
    // The 32-byte APE footer is found right before the ID3v1 tag.
    Engine->LoadFile(WriteFile("in.mp3", Cat({Frames(3), ApeFooter(), Tag})));
    EXPECT_EQ(Engine->Info.ID3v1Size, 128);
    EXPECT_EQ(Engine->Info.APESize, 32);

    Engine->LoadFile(WriteFile("in.mp3", Cat({Frames(3), ApeFooter()})));
    EXPECT_EQ(Engine->Info.ID3v1Size, 0);
    EXPECT_EQ(Engine->Info.APESize, 32);

    // Here the ID3v1 tag is followed by the footer, so the last 128 bytes are not an ID3v1 tag.
    // The footer at the very end is still found.
    Engine->LoadFile(WriteFile("in.mp3", Cat({Frames(3), Tag, ApeFooter()})));
    EXPECT_EQ(Engine->Info.ID3v1Size, 0);
    EXPECT_EQ(Engine->Info.APESize, 32);

    // Four trailing bytes move the footer away from the end, so no APE tag is detected.
    Engine->LoadFile(WriteFile("in.mp3", Cat({Frames(3), ApeFooter(), TBytes(4, 0)})));
    EXPECT_EQ(Engine->Info.APESize, 0);
}

TEST_F(EngineTest, EncodedFiles) {
    struct TCase {
        const char* File;
        double Version;
        int32_t Bitrate, SampleRate;
        bool Mono, Xing;
        int32_t ID3v1Size;
    };
    const TCase Cases[] = {
        {"mpeg1-44k-stereo.mp3", 1.0, 64, 44100, false, true, 0},
        {"mpeg1-44k-stereo-id3v1.mp3", 1.0, 64, 44100, false, true, 128},
        {"mpeg2-22k-mono.mp3", 2.0, 64, 22050, true, true, 0},
        {"mpeg25-8k-mono.mp3", 2.5, 24, 8000, true, true, 0},
        {"play-3s.mp3", 1.0, 48, 44100, true, false, 0},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.File);
        // CLIPVANE_TEST_DATA_DIR is supplied by the build and points at the encoded fixture files.
        const std::string FileName = std::string(CLIPVANE_TEST_DATA_DIR) + "/" + Case.File;
        Engine->LoadFile(FileName);
        const TMp3DataInfo& Info = Engine->Info;
        ASSERT_TRUE(Info.Valid);
        EXPECT_EQ(Info.FileName, FileName);
        EXPECT_EQ(Info.FileSize, static_cast<int64_t>(std::filesystem::file_size(FileName)));
        EXPECT_EQ(Info.Version, Case.Version);
        EXPECT_EQ(Info.Layer, 3);
        EXPECT_EQ(Info.Bitrate, Case.Bitrate);
        EXPECT_EQ(Info.SampleRate, Case.SampleRate);
        EXPECT_EQ(Info.Mono, Case.Mono);
        EXPECT_EQ(Info.Xing, Case.Xing);
        EXPECT_EQ(Info.ID3v1Size, Case.ID3v1Size);
        // None of these files has an ID3v2 tag, zero padding or an APE tag, so the sum must be
        // zero.
        EXPECT_EQ(Info.ID3v2Size + Info.ZeroPadding + Info.APESize, 0);
    }
    // Info is a member of Engine, so this reference shows whatever the next LoadFile writes into
    // it.
    const TID3v1Tag& Tag = Engine->Info.Tag; // the tagged file was not the last: check it again
    Engine->LoadFile(std::string(CLIPVANE_TEST_DATA_DIR) + "/mpeg1-44k-stereo-id3v1.mp3");
    // Building the string from all 30 bytes and comparing its c_str stops at the first NUL, so the
    // zero fill after the text is ignored. The comment is read from 28 bytes because the last two
    // hold the track.
    EXPECT_STREQ(std::string(Tag.Title, 30).c_str(), "Chirp");
    EXPECT_STREQ(std::string(Tag.Comment, 28).c_str(), "Generated chirp");
    EXPECT_EQ(Tag.Track, 7);
    EXPECT_EQ(Tag.Genre, 13);
    // Index 13 of the standard ID3v1 genre list is "Pop".
    EXPECT_STREQ(Genres[Tag.Genre], "Pop");
}

TEST_F(EngineTest, OpenErrorsNameTheFullPath) {
    const std::string Missing = Path("missing.mp3");
    try {
        // The message has the form: Cannot open file, the quoted full path, then the system's
        // error text. The name is recorded in Info even though loading fails.
        Engine->LoadFile(Missing);
        FAIL() << "no error";
    } catch (const std::exception& Error) {
        EXPECT_EQ(std::string(Error.what()),
                  "Cannot open file \"" + Missing + "\". No such file or directory");
    }
    EXPECT_EQ(Engine->Info.FileName, Missing);
    EXPECT_FALSE(Engine->Info.Valid);

    // A relative name with dots is shown as the full path.
    const std::string Here = std::filesystem::current_path().string();
    // Folder becomes the working directory so that the relative name resolves to the same missing
    // file.
    ASSERT_EQ(::chdir(Folder.c_str()), 0);
    try {
        // The name is normalised lexically: "sub" need not exist for "sub/.." to collapse.
        Engine->LoadFile("./sub/../missing.mp3");
        FAIL() << "no error";
    } catch (const std::exception& Error) {
        EXPECT_EQ(std::string(Error.what()),
                  "Cannot open file \"" + Missing + "\". No such file or directory");
    }
    // The old working directory is restored so that later tests resolve paths as before.
    ASSERT_EQ(::chdir(Here.c_str()), 0);

    try {
        // A directory gets its own error text, not a generic failure.
        Engine->LoadFile(Folder);
        FAIL() << "no error";
    } catch (const std::exception& Error) {
        EXPECT_EQ(std::string(Error.what()), "Cannot open file \"" + Folder + "\". Is a directory");
    }
    EXPECT_FALSE(Engine->Info.Valid);
}

// A FIFO, a device or a socket is named for what it is (not "No such device").
TEST_F(EngineTest, OpenErrorForWhatIsNoRegularFile) {
    // Three kinds of non-regular file are made: a FIFO here, the character device /dev/null, and a
    // Unix socket.
    ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);
    const int Socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(Socket, 0);
    sockaddr_un Address{};
    Address.sun_family = AF_UNIX;
    const std::string SocketName = Path("socket");
    // sun_path must hold the name plus its terminating NUL, which the copy below includes.
    ASSERT_LT(SocketName.size(), sizeof Address.sun_path);
    std::memcpy(Address.sun_path, SocketName.c_str(), SocketName.size() + 1);
    // Binding creates the socket's file at SocketName, which LoadFile is then given.
    ASSERT_EQ(::bind(Socket, reinterpret_cast<const sockaddr*>(&Address), sizeof Address), 0);
    for (const std::string& Name : {Path("fifo"), std::string("/dev/null"), SocketName}) {
        SCOPED_TRACE(Name);
        try {
            Engine->LoadFile(Name);
            FAIL() << "no error";
        } catch (const EFOpenError& Error) {
            EXPECT_EQ(std::string(Error.what()), "Cannot open file \"" + Name + "\". Not a regular file");
        }
        EXPECT_FALSE(Engine->Info.Valid);
    }
    ::close(Socket);
}

// The first file sets every size field. Loading an empty file must then leave none of them behind.
TEST_F(EngineTest, NewAnalysisForgetsThePreviousFile) {
    Engine->LoadFile(
        WriteFile("a.mp3", Cat({ID3v2Tag(10), Frames(3), ApeFooter(), ID3v1Tag("A", TBytes(30, 0), 3)})));
    ASSERT_TRUE(Engine->Info.Valid);
    Engine->LoadFile(WriteFile("b.mp3", TBytes{}));
    const TMp3DataInfo& Info = Engine->Info;
    EXPECT_EQ(Info.FileName, Path("b.mp3"));
    EXPECT_FALSE(Info.Valid);
    EXPECT_EQ(Info.FileSize, 0);
    // A sum of non-negative fields is zero only if each one is zero.
    EXPECT_EQ(Info.ID3v2Size + Info.ID3v1Size + Info.APESize + Info.FrameSize + Info.Bitrate, 0);
    EXPECT_EQ(Info.Length, 0);
}

// The length is counted from the frames; the player is not asked (it only plays).
TEST_F(EngineTest, PlayLengthComesFromTheFrames) {
    // The player reports 5000 ms, which must not appear as the length.
    Player->LengthMs = 5000;
    Engine->LoadFile(WriteFile("in.mp3", Frames(3)));
    EXPECT_EQ(Engine->Info.Length, 79); // 3 * 1152 samples at 44100 Hz: 78.4 ms, rounded up
    // Loading only closes the player; it never opens it.
    EXPECT_EQ(Player->Log, std::vector<std::string>{"Close"});
    EXPECT_FALSE(Player->IsOpen());
}

TEST_F(EngineTest, ConstructorAnalysesAnExistingFile) {
    const std::string FileName = WriteFile("in.mp3", Frames(2));
    // The constructor loads the file itself. The length 53 is counted from two frames: 2304
    // samples at 44100 Hz is 52.2 ms, rounded up.
    TKeshMP3 WithFile(std::make_unique<TStandInPlayer>(52), FileName);
    EXPECT_TRUE(WithFile.Info.Valid);
    EXPECT_EQ(WithFile.Info.Length, 53);

    // For a missing file the constructor does not throw and leaves FileName empty, unlike LoadFile
    // at the top of the open-error test, which records the name.
    TKeshMP3 Missing(std::make_unique<TStandInPlayer>(52), Path("missing.mp3"));
    EXPECT_TRUE(Missing.Info.FileName.empty());
    EXPECT_FALSE(Missing.Info.Valid);
}

} // namespace
