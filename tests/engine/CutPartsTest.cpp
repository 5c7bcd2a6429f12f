// The parts of a sample-exact Layer III cut, each on its own: the side information that
// tells the reservoir's use, the plan of frames, delay and padding, and the frames that
// the cut writes itself (header frame and silent frames).

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "CutPlan.h"
#include "FileStreams.h"
#include "FrameCrc.h"
#include "FrameIndex.h"
#include "InfoFrame.h"
#include "Mp3Fixtures.h"
#include "SideInfo.h"

namespace {

TBytes DataFile(const std::string& Name) {
    std::ifstream In(std::string(CLIPVANE_TEST_DATA_DIR) + "/" + Name, std::ios::binary);
    return TBytes(std::istreambuf_iterator<char>(In), {});
}

// Offset of frame Index of a file of contiguous frames from its first byte.
size_t FrameOffset(const TBytes& File, int Index) {
    size_t Offset = 0;
    for (int Frame = 0; Frame < Index; ++Frame) {
        TFrameHeader Header;
        EXPECT_TRUE(DecodeFrameHeader(File.data() + Offset, Header));
        Offset += static_cast<size_t>(Header.FrameBytes);
    }
    return Offset;
}

uint32_t BigEndian(const uint8_t* Bytes, int Count) {
    uint32_t Value = 0;
    for (int Index = 0; Index < Count; ++Index)
        Value = (Value << 8) | Bytes[Index];
    return Value;
}

} // namespace

TEST(CutParts, MainDataBeginOfEncodedFrames) {
    struct TCase {
        const char* File;
        int Frame; // counting the header frame
        int32_t MainDataBegin, DataOffset, MainDataBytes;
    } const Cases[] = {
        {"mpeg1-44k-stereo.mp3", 1, 0, 36, 163},  {"mpeg1-44k-stereo.mp3", 2, 9, 36, 165},
        {"mpeg1-44k-stereo.mp3", 4, 45, 36, 164}, {"mpeg1-44k-stereo.mp3", 20, 424, 36, 158},
        {"mpeg2-22k-mono.mp3", 2, 58, 13, 226},   {"mpeg2-22k-mono.mp3", 3, 28, 13, 129},
        {"play-3s.mp3", 1, 7, 21, 124},           {"play-3s.mp3", 24, 481, 21, 128},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(testing::Message() << Case.File << " frame " << Case.Frame);
        const TBytes File = DataFile(Case.File);
        const uint8_t* Frame = File.data() + FrameOffset(File, Case.Frame);
        TFrameHeader Header;
        ASSERT_TRUE(DecodeFrameHeader(Frame, Header));
        EXPECT_EQ(MainDataBegin(Frame, Header), Case.MainDataBegin);
        EXPECT_EQ(DataAreaOffset(Frame, Header), Case.DataOffset);
        EXPECT_EQ(MainDataBytes(Frame, Header), Case.MainDataBytes);
    }
}

TEST(CutParts, SideInformationFollowsTheCrc) {
    // MPEG-1 stereo with CRC (protection bit 0), main_data_begin 300 = 1 0010 1100.
    TBytes Mpeg1 = Frame({0xFF, 0xFA, 0x90, 0x00}, 417);
    Mpeg1[4] = 0xAB; // the CRC
    Mpeg1[5] = 0xCD;
    Mpeg1[6] = 0x96;
    Mpeg1[7] = 0x00;
    TFrameHeader Header;
    ASSERT_TRUE(DecodeFrameHeader(Mpeg1.data(), Header));
    EXPECT_TRUE(HasCrc(Mpeg1.data()));
    EXPECT_EQ(MainDataBegin(Mpeg1.data(), Header), 300);
    EXPECT_EQ(DataAreaOffset(Mpeg1.data(), Header), 38);
    // MPEG-2 single channel with CRC: 8 bits of main_data_begin after the CRC.
    TBytes Lsf = Frame({0xFF, 0xF2, 0x80, 0xC0}, 208);
    Lsf[6] = 200;
    ASSERT_TRUE(DecodeFrameHeader(Lsf.data(), Header));
    EXPECT_EQ(MainDataBegin(Lsf.data(), Header), 200);
    EXPECT_EQ(DataAreaOffset(Lsf.data(), Header), 15);
}

// LAME's own header frame, rebuilt from its fields, comes out the same: the layout, the
// seek table and the CRC-16 agree with the encoder's, apart from the ReplayGain that a
// cut clears.
TEST(CutParts, HeaderFrameRebuildsTheEncodersOwn) {
    for (const char* Name : {"mpeg1-44k-stereo.mp3", "mpeg2-22k-mono.mp3", "mpeg25-8k-mono.mp3"}) {
        SCOPED_TRACE(Name);
        const TBytes File = DataFile(Name);
        TFrameHeader Header;
        ASSERT_TRUE(DecodeFrameHeader(File.data(), Header));
        const uint8_t* Xing = File.data() + Header.InfoTagOffset;
        const uint8_t* Lame = Xing + 120;
        ASSERT_EQ(std::memcmp(Lame, "LAME3.100", 9), 0);
        // The encoder's CRC covers every byte of the frame before it.
        EXPECT_EQ(LameCrc16(File.data(), static_cast<size_t>(Lame + 34 - File.data())),
                  BigEndian(Lame + 34, 2));

        TInfoFrameContent Content;
        Content.Vbr = false;
        Content.Frames = BigEndian(Xing + 8, 4);
        Content.Bytes = BigEndian(Xing + 12, 4);
        std::memcpy(Content.Toc.data(), Xing + 16, 100);
        Content.Quality = BigEndian(Xing + 116, 4);
        Content.SourceLame = Lame;
        Content.EncoderDelay = static_cast<int32_t>(BigEndian(Lame + 21, 3) >> 12);
        Content.EncoderPadding = static_cast<int32_t>(BigEndian(Lame + 21, 3) & 0xFFF);
        Content.MusicCrc = static_cast<uint16_t>(BigEndian(Lame + 32, 2));
        const std::array<uint8_t, 4> Head = {File[0], File[1], File[2], File[3]};
        const TFrameBytes Built = BuildInfoFrame(Head, Content);
        ASSERT_EQ(Built.size(), static_cast<size_t>(Header.FrameBytes));

        TBytes Expected(File.begin(), File.begin() + Header.FrameBytes);
        const size_t LameAt = static_cast<size_t>(Lame - File.data());
        std::fill(Expected.begin() + static_cast<std::ptrdiff_t>(LameAt + 11),
                  Expected.begin() + static_cast<std::ptrdiff_t>(LameAt + 19), 0);
        const uint16_t Crc = LameCrc16(Expected.data(), LameAt + 34);
        Expected[LameAt + 34] = static_cast<uint8_t>(Crc >> 8);
        Expected[LameAt + 35] = static_cast<uint8_t>(Crc & 0xFF);
        EXPECT_EQ(Built, Expected);
        // The music CRC is that of the audio frames after the header frame.
        EXPECT_EQ(
            LameCrc16(File.data() + Header.FrameBytes, File.size() - static_cast<size_t>(Header.FrameBytes)),
            Content.MusicCrc);
    }
}

TEST(CutParts, HeaderFrameWithoutASourceExtension) {
    const uint8_t Model[4] = {0xFF, 0xFB, 0x50, 0xC4}; // MPEG-1, 64 kbit/s, single channel
    TInfoFrameContent Content;
    Content.Vbr = true;
    Content.Frames = 1234;
    Content.Bytes = 567890;
    Content.EncoderDelay = 2000;
    Content.EncoderPadding = 700;
    TFrameHeader Header;
    ASSERT_TRUE(DecodeFrameHeader(Model, Header));
    const int32_t Index = ChooseBitrateIndex(Model, InfoFrameMinBytes(Header), 5);
    EXPECT_EQ(Index, 5); // 208 bytes hold the 4 + 17 + 120 + 36
    const TFrameBytes Frame = BuildInfoFrame(FrameHeaderBytes(Model, Index), Content);
    ASSERT_EQ(Frame.size(), 208u);
    EXPECT_EQ(Frame[1] & 1, 1); // no CRC
    EXPECT_EQ(Frame[3], 0xC4);  // channel mode and flags of the model
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&Frame[21]), 4), "Xing");
    EXPECT_EQ(BigEndian(&Frame[25], 4), 0x0Fu);
    EXPECT_EQ(BigEndian(&Frame[29], 4), 1234u);
    EXPECT_EQ(BigEndian(&Frame[33], 4), 567890u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&Frame[141]), 9), DefaultEncoder);
    EXPECT_EQ(Frame[150] >> 4, 0); // extension revision 0, which mutagen requires
    EXPECT_EQ(BigEndian(&Frame[141 + 21], 3), (2000u << 12) | 700u);
    EXPECT_EQ(BigEndian(&Frame[141 + 28], 4), 567890u);
    EXPECT_EQ(BigEndian(&Frame[141 + 34], 2), LameCrc16(Frame.data(), 141 + 34));
    // Too small a frame for the header is never chosen.
    EXPECT_EQ(ChooseBitrateIndex(Model, InfoFrameMinBytes(Header), 1), 4);
}

TEST(CutParts, SilentFrameCarriesTheReservoirAtItsEnd) {
    const uint8_t Model[4] = {0xFF, 0xFB, 0x92, 0x30}; // padding, joint stereo mode extension
    const std::array<uint8_t, 4> Head = FrameHeaderBytes(Model, 9);
    EXPECT_EQ(TBytes(Head.begin(), Head.end()), (TBytes{0xFF, 0xFB, 0x90, 0x00}));
    EXPECT_EQ(FrameBytesOf(Head), 417); // padding dropped
    const TBytes Reservoir = {1, 2, 3, 4, 5, 6, 7};
    const TFrameBytes Frame = BuildSilentFrame(Head, Reservoir.data(), Reservoir.size());
    ASSERT_EQ(Frame.size(), 417u);
    EXPECT_EQ(TBytes(Frame.begin(), Frame.begin() + 4), TBytes(Head.begin(), Head.end()));
    EXPECT_EQ(TBytes(Frame.begin() + 4, Frame.end() - 7), TBytes(417 - 4 - 7, 0)); // side info all zero
    EXPECT_EQ(TBytes(Frame.end() - 7, Frame.end()), Reservoir);
    // A frame standing in for one of the same length keeps its padding and the mode extension.
    EXPECT_EQ(FrameBytesOf(FrameHeaderBytes(Model, 9, true, true)), 418);
    EXPECT_EQ(FrameHeaderBytes(Model, 9, true, true)[3], 0x30);
}

// Frames written into a CRC-protected stream carry the protection and a CRC-16 (0x8005
// from 0xFFFF over header bytes 2 and 3 and the side information) that decoders accept.
TEST(CutParts, FramesOfAProtectedStreamCarryTheirCrc) {
    const TBytes File = DataFile("mpeg1-44k-stereo-crc.mp3");
    // The encoder's own frames check out: the header frame and an audio frame.
    for (const int Index : {0, 5}) {
        const size_t Offset = FrameOffset(File, Index);
        TFrameHeader Header;
        ASSERT_TRUE(DecodeFrameHeader(File.data() + Offset, Header));
        ASSERT_TRUE(HasCrc(File.data() + Offset));
        TBytes Copy(File.begin() + static_cast<std::ptrdiff_t>(Offset),
                    File.begin() + static_cast<std::ptrdiff_t>(Offset) + Header.FrameBytes);
        Copy[4] = Copy[5] = 0;
        SetFrameCrc(Copy.data(), Header);
        EXPECT_EQ(Copy[4], File[Offset + 4]);
        EXPECT_EQ(Copy[5], File[Offset + 5]);
    }
    const uint8_t* Model = File.data() + FrameOffset(File, 5);
    const std::array<uint8_t, 4> Head = FrameHeaderBytes(Model, 9);
    EXPECT_TRUE(HasCrc(Head.data()));
    const TBytes Reservoir = {1, 2, 3};
    const TFrameBytes Silent = BuildSilentFrame(Head, Reservoir.data(), Reservoir.size());
    EXPECT_EQ(TBytes(Silent.end() - 3, Silent.end()), Reservoir);
    TFrameHeader Header;
    ASSERT_TRUE(DecodeFrameHeader(Head.data(), Header));
    TBytes Expected(Silent.begin(), Silent.begin() + 38);
    Expected[4] = Expected[5] = 0;
    SetFrameCrc(Expected.data(), Header);
    EXPECT_EQ(TBytes(Silent.begin(), Silent.begin() + 38), Expected);
    EXPECT_NE(Silent[4] | Silent[5], 0);
}

// A frame rebuilt to hold the reservoir bytes it takes: main_data_begin 0, its main data
// first, and the rest of the stream at its end, where the frames after it look for it.
TEST(CutParts, SelfContainedFrameHoldsItsReservoir) {
    const TBytes File = DataFile("mpeg1-44k-stereo.mp3");
    const size_t Offset = FrameOffset(File, 4);
    const uint8_t* Source = File.data() + Offset;
    TFrameHeader Header;
    ASSERT_TRUE(DecodeFrameHeader(Source, Header));
    ASSERT_EQ(MainDataBegin(Source, Header), 45);
    const TBytes Reservoir(File.begin() + static_cast<std::ptrdiff_t>(Offset - 45),
                           File.begin() + static_cast<std::ptrdiff_t>(Offset));
    // 36 + 45 + its 173 bytes: too many for 64 kbit/s (208 bytes), not for 80 (261).
    ASSERT_EQ(Header.FrameBytes, 209);
    EXPECT_TRUE(BuildSelfContainedFrame(Source, Header, 5, Reservoir.data(), Reservoir.size()).empty());
    const TFrameBytes Frame = BuildSelfContainedFrame(Source, Header, 6, Reservoir.data(), Reservoir.size());
    ASSERT_EQ(Frame.size(), 261u);
    TFrameHeader Rebuilt;
    ASSERT_TRUE(DecodeFrameHeader(Frame.data(), Rebuilt));
    EXPECT_EQ(Rebuilt.Bitrate, 80);
    EXPECT_EQ(MainDataBegin(Frame.data(), Rebuilt), 0);
    EXPECT_EQ(MainDataBytes(Frame.data(), Rebuilt), MainDataBytes(Source, Header));
    // The side information past main_data_begin (9 bits) stays.
    EXPECT_EQ(Frame[5] & 0x7F, Source[5] & 0x7F);
    EXPECT_TRUE(std::equal(Frame.begin() + 6, Frame.begin() + 36, Source + 6));
    TBytes Stream = Reservoir;
    Stream.insert(Stream.end(), Source + 36, Source + Header.FrameBytes);
    const auto MainData = static_cast<std::ptrdiff_t>(MainDataBytes(Source, Header));
    const auto Rest = static_cast<std::ptrdiff_t>(Stream.size()) - MainData;
    EXPECT_TRUE(std::equal(Stream.begin(), Stream.begin() + MainData, Frame.begin() + 36));
    EXPECT_TRUE(std::equal(Stream.begin() + MainData, Stream.end(), Frame.end() - Rest));
}

TEST(CutParts, SeekTablePointsAtTheFramesOfEachPercent) {
    EXPECT_EQ(SeekTableFrame(0, 250), 0);
    EXPECT_EQ(SeekTableFrame(1, 250), 2);
    EXPECT_EQ(SeekTableFrame(99, 250), 247);
    EXPECT_EQ(SeekTableFrame(50, 3), 1);
    std::array<int64_t, 100> Positions{};
    for (size_t Entry = 0; Entry < 100; ++Entry)
        Positions[Entry] = 100 + static_cast<int64_t>(Entry) * 1000;
    const std::array<uint8_t, 100> Table = SeekTable(Positions, 100100);
    EXPECT_EQ(Table[0], 0);
    EXPECT_EQ(Table[50], 128); // 50100 * 256 / 100100
    EXPECT_EQ(Table[99], 253);
}

namespace {

// 40 MPEG-1 frames from LAME: delay 576, padding 1404, 44100 samples.
TCutSource LameMpeg1() {
    return {44100, 1152, 1, 40, 44100, 1000, 576 + DecoderDelaySamples};
}

} // namespace

TEST(CutParts, PlanOfFramesDelayAndPadding) {
    struct TCase {
        const char* What;
        TCutSource Source;
        int64_t StartMs, EndMs;
        int64_t StartSample, EndSample, FirstFrame, FirstPlayedFrame, LastFrame;
        bool HelperRequired;
        int32_t Delay, Padding; // with a helper frame when one is required or true in Helper
        bool Helper;
    } const Cases[] = {
        {"the whole file is the source again", LameMpeg1(), 0, 1000, 0, 44100, 0, 0, 39, false, 576, 1404,
         false},
        {"an end mark past the end", LameMpeg1(), 0, 5000, 0, 44100, 0, 0, 39, false, 576, 1404, false},
        {"the second half, after a helper", LameMpeg1(), 500, 1000, 22050, 44100, 19, 20, 39, false, 1890,
         1404, true},
        {"the second half, no helper", LameMpeg1(), 500, 1000, 22050, 44100, 19, 20, 39, false, 738, 1404,
         false},
        {"marks round to the nearest sample", LameMpeg1(), 26, 27, 1147, 1191, 0, 1, 1, false, 1723, 537,
         false},
        {"an end mark before the end", LameMpeg1(), 0, 999, 0, 44056, 0, 0, 39, false, 576, 1448, false},
        {"a negative start counts from 0", LameMpeg1(), -5, 1, 0, 44, 0, 0, 0, false, 576, 532, false},
        {"no header: a helper keeps the delay positive",
         {44100, 1152, 1, 116, 133632, 3030, 0},
         0,
         5,
         0,
         221,
         0,
         0,
         0,
         true,
         623,
         1460,
         true},
        {"MPEG-2 takes two frames of context",
         {22050, 576, 2, 41, 22050, 1000, 576 + DecoderDelaySamples},
         500,
         1000,
         11025,
         22050,
         19,
         21,
         40,
         false,
         1233,
         990,
         true},
        // 620 hours, beyond what 32-bit milliseconds hold: the end mark takes the rest.
        {"the last second of 620 hours",
         {44100, 1152, 1, 85443750, 85443750LL * 1152, 2232000000LL, 0},
         2231999000LL,
         INT64_MAX,
         98431155900LL,
         98431200000LL,
         85443710,
         85443711,
         85443749,
         false,
         1451,
         529,
         false},
        {"a count beyond the frames is cut to what they decode",
         {44100, 1152, 1, 40, 50000, 1134, 576 + DecoderDelaySamples},
         0,
         2000,
         0,
         44975,
         0,
         0,
         39,
         false,
         576,
         529,
         false},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.What);
        const TCutPlan Plan = PlanCut(Case.Source, Case.StartMs, Case.EndMs);
        ASSERT_FALSE(Plan.Empty);
        EXPECT_EQ(Plan.StartSample, Case.StartSample);
        EXPECT_EQ(Plan.EndSample, Case.EndSample);
        EXPECT_EQ(Plan.FirstFrame, Case.FirstFrame);
        EXPECT_EQ(Plan.FirstPlayedFrame, Case.FirstPlayedFrame);
        EXPECT_EQ(Plan.LastFrame, Case.LastFrame);
        EXPECT_EQ(Plan.HelperRequired, Case.HelperRequired);
        EXPECT_EQ(Plan.EncoderDelay(Case.Helper), Case.Delay);
        EXPECT_EQ(Plan.EncoderPadding(Case.Helper), Case.Padding);
        // Gapless decoders trim the decoder's delay from the padding: it must reach it.
        EXPECT_GE(Plan.EncoderPadding(Case.Helper), DecoderDelaySamples);
        EXPECT_EQ(Plan.AudioFrames(Case.Helper) * 1LL * Case.Source.SamplesPerFrame -
                      Plan.EncoderDelay(Case.Helper) - Plan.EncoderPadding(Case.Helper),
                  Case.EndSample - Case.StartSample);
    }
    for (const auto& [StartMs, EndMs] : {std::pair{1000, 2000}, {500, 400}, {300, 300}}) {
        SCOPED_TRACE(testing::Message() << StartMs << ".." << EndMs);
        const TCutPlan Plan = PlanCut(LameMpeg1(), StartMs, EndMs);
        EXPECT_TRUE(Plan.Empty);
        EXPECT_EQ(Plan.AudioFrames(true), 0);
    }
}

// The index of frames, filled past its capacity so that its stride doubles.
TEST_F(EngineTest, FrameIndexFindsEveryFrameAndItsBitrates) {
    // Layer II frames at 44100 Hz: index 8 is 128 kbit/s (417 bytes), 9 is 160 (522), 10 is 192 (626).
    const int BitrateIndices[] = {8, 8, 8, 9, 8, 8, 8, 8, 10, 8, 8, 8, 8, 8, 8, 8, 8, 9, 9, 9, 8, 8, 8};
    TBytes File;
    TFrameIndex Index(4);
    std::vector<int64_t> Offsets;
    for (const int Bitrate : BitrateIndices) {
        const std::array<uint8_t, 4> Head = {0xFF, 0xFD, static_cast<uint8_t>(Bitrate << 4), 0x00};
        TFrameHeader Header;
        ASSERT_TRUE(DecodeFrameHeader(Head.data(), Header));
        Offsets.push_back(static_cast<int64_t>(File.size()));
        Index.Add(Offsets.back(), Header.FrameBytes, Header.Bitrate);
        const TBytes One = Frame(Head, Header.FrameBytes, static_cast<uint8_t>(Offsets.size()));
        File.insert(File.end(), One.begin(), One.end());
    }
    ASSERT_TRUE(Index.Contiguous());
    EXPECT_EQ(Index.Frames(), 23);
    TSourceFile Source(WriteFile("indexed.mp2", File));
    TFrameHeader Reference;
    ASSERT_TRUE(DecodeFrameHeader(File.data(), Reference));
    for (int64_t Frame = 0; Frame < 23; ++Frame) {
        int64_t Offset = -1;
        TFrameHeader Header;
        ASSERT_TRUE(Index.FrameAt(Source, Reference, Frame, Offset, Header)) << Frame;
        EXPECT_EQ(Offset, Offsets[static_cast<size_t>(Frame)]) << Frame;
    }
    struct TRange {
        int64_t First, Last;
        bool Differ;
    } const Ranges[] = {{0, 2, false},  {0, 3, true},    {4, 7, false}, {4, 8, true},   {9, 16, false},
                        {10, 17, true}, {20, 22, false}, {3, 3, true},  {21, 21, false}};
    for (const TRange& Range : Ranges)
        EXPECT_EQ(Index.BitratesDifferFrom(Source, Reference, 128, Range.First, Range.Last), Range.Differ)
            << Range.First << ".." << Range.Last;
    // Bytes that are no longer frames (the file changed) are not taken as one.
    int64_t Offset = 0;
    TFrameHeader Header;
    TSourceFile Other(WriteFile("other.mp2", TBytes(File.size(), 0)));
    EXPECT_FALSE(Index.FrameAt(Other, Reference, 5, Offset, Header));

    // A gap between two frames (junk, a tag): no longer contiguous, and no look-ups.
    Index.Add(static_cast<int64_t>(File.size()) + 3, 417, 128);
    EXPECT_FALSE(Index.Contiguous());
    EXPECT_FALSE(Index.FrameAt(Source, Reference, 1, Offset, Header));
}
