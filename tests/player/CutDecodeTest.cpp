// Cuts of Layer III files, decoded by GStreamer as a gapless player decodes them: every
// cut plays exactly the source's samples between its marks, carries a header frame
// whose counts, seek table and CRC match it, and keeps the source's audio frames byte
// for byte; cuts side by side join sample for sample.

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DecodedSamples.h"
#include "KeshMp3.h"
#include "LameHeader.h"
#include "Mp3Header.h"

namespace {

namespace fs = std::filesystem;
using TBytes = std::vector<uint8_t>;

std::string DataFile(const std::string& Name) {
    return std::string(CLIPVANE_TEST_DATA_DIR) + "/" + Name;
}

TBytes ReadBytes(const std::string& FileName) {
    std::ifstream In(FileName, std::ios::binary);
    return TBytes(std::istreambuf_iterator<char>(In), {});
}

struct TFrameSpan {
    size_t Offset = 0;
    size_t Bytes = 0;
};

// The frames of a file of contiguous frames from Offset to End.
std::vector<TFrameSpan> FramesOf(const TBytes& File, size_t Offset, size_t End) {
    std::vector<TFrameSpan> Frames;
    TFrameHeader Header;
    while (Offset + 4 <= End && DecodeFrameHeader(File.data() + Offset, Header) &&
           Offset + static_cast<size_t>(Header.FrameBytes) <= End) {
        Frames.push_back({Offset, static_cast<size_t>(Header.FrameBytes)});
        Offset += static_cast<size_t>(Header.FrameBytes);
    }
    return Frames;
}

bool SameFrame(const TBytes& A, const TFrameSpan& FrameA, const TBytes& B, const TFrameSpan& FrameB) {
    return FrameA.Bytes == FrameB.Bytes &&
           std::equal(A.begin() + static_cast<std::ptrdiff_t>(FrameA.Offset),
                      A.begin() + static_cast<std::ptrdiff_t>(FrameA.Offset + FrameA.Bytes),
                      B.begin() + static_cast<std::ptrdiff_t>(FrameB.Offset));
}

int MaxDifference(const std::vector<int16_t>& Got, const std::vector<int16_t>& Want, size_t WantFrom) {
    int Most = 0;
    for (size_t Index = 0; Index < Got.size() && WantFrom + Index < Want.size(); ++Index)
        Most = std::max(Most, std::abs(Got[Index] - Want[WantFrom + Index]));
    return Most;
}

class CutDecode : public testing::Test {
protected:
    CutDecode() {
        Folder = fs::temp_directory_path() / ("clipvane-cut-" + std::to_string(::getpid()));
        fs::create_directories(Folder);
    }
    ~CutDecode() override { fs::remove_all(Folder); }

    // Loads Name and saves [StartMs, EndMs) to OutName; returns the output's path.
    std::string Save(const std::string& Name, int32_t StartMs, int32_t EndMs, const std::string& OutName) {
        if (Engine.Info.FileName != DataFile(Name)) Engine.LoadFile(DataFile(Name));
        const std::string Out = (Folder / OutName).string();
        TID3v1Tag NoTag{};
        EXPECT_TRUE(Engine.SaveSegment(StartMs, EndMs, Out, NoTag, TotalBytes, TotalMs));
        return Out;
    }

    fs::path Folder;
    TKeshMP3 Engine{CreateGstMediaPlayer("fakesink")};
    int64_t TotalBytes = -1;
    int64_t TotalMs = -1;
};

struct TCutCase {
    const char* What;
    const char* File;
    int32_t StartMs, EndMs; // EndMs -1: the length, as the default end mark
    int Helpers;            // frames of the cut's own before the source's
    bool Silent;            // the first of them is a silent frame carrying the reservoir
};

const TCutCase Cases[] = {
    {"whole file, default marks", "mpeg1-44k-stereo.mp3", 0, -1, 0, false},
    {"start inside a frame", "mpeg1-44k-stereo.mp3", 123, 457, 1, false},
    {"end past the end", "mpeg1-44k-stereo.mp3", 500, 100000, 1, false},
    {"one frame long", "mpeg1-44k-stereo.mp3", 300, 326, 1, false},
    {"first frame leans on the reservoir", "mpeg1-44k-stereo.mp3", 600, 700, 1, false},
    {"VBR whole file", "vbr-44k-stereo.mp3", 0, -1, 0, false},
    {"VBR start", "vbr-44k-stereo.mp3", 0, 700, 0, false},
    {"VBR middle", "vbr-44k-stereo.mp3", 700, 1400, 1, false},
    {"VBR to the end", "vbr-44k-stereo.mp3", 1400, 100000, 1, false},
    {"MPEG-2 mono start inside a frame", "mpeg2-22k-mono.mp3", 123, 457, 1, false},
    {"MPEG-2 mono to the end", "mpeg2-22k-mono.mp3", 500, -1, 1, false},
    {"MPEG-2.5", "mpeg25-8k-mono.mp3", 250, 800, 1, false},
    {"no header: whole file", "play-3s.mp3", 0, -1, 1, true},
    {"no header: from the first samples", "play-3s.mp3", 1, 100, 1, true},
    {"no header: middle", "play-3s.mp3", 1000, 2000, 1, false},
    {"no header: to the end", "play-3s.mp3", 2000, 100000, 1, false},
    {"VBR, no header", "mpeg1-44k-vbr-noheader.mp3", 300, 700, 1, false},
    {"MPEG-2 stereo, reservoir in a silent frame", "mpeg2-22k-stereo.mp3", 100, 600, 1, true},
    {"MPEG-2 stereo, reservoir in the first frame", "mpeg2-22k-stereo.mp3", 150, 700, 1, false},
    {"MPEG-2 stereo, reservoir in the first two frames", "mpeg2-22k-stereo.mp3", 300, 800, 2, false},
    {"CRC-protected: whole file", "mpeg1-44k-stereo-crc.mp3", 0, -1, 0, false},
    {"CRC-protected: middle", "mpeg1-44k-stereo-crc.mp3", 123, 457, 1, false},
    {"CRC-protected: to the end", "mpeg1-44k-stereo-crc.mp3", 600, 100000, 1, false},
    {"ffmpeg's header: whole file", "ffmpeg-44k-stereo.mp3", 0, -1, 0, false},
    {"ffmpeg's header: middle", "ffmpeg-44k-stereo.mp3", 300, 700, 1, false},
    {"padding below 529: whole file", "ffmpeg-copy-pad0.mp3", 0, -1, 0, false},
    {"padding below 529: to the end", "ffmpeg-copy-pad0.mp3", 200, -1, 1, false},
};

} // namespace

TEST_F(CutDecode, CutsPlayTheSourcesSamplesBetweenTheMarks) {
    for (const TCutCase& Case : Cases) {
        SCOPED_TRACE(Case.What);
        Engine.LoadFile(DataFile(Case.File));
        ASSERT_TRUE(Engine.Info.Valid);
        // The engine's timeline is what gapless decoders play (mpg123 and ffmpeg apply
        // any encoder's LAME-style header, GStreamer only LAME's own).
        const TDecodedSamples Source = DecodeSamplesMpg123(DataFile(Case.File));
        ASSERT_EQ(Source.Frames(), Engine.Info.TotalSamples);

        const int32_t EndMs = Case.EndMs < 0 ? static_cast<int32_t>(Engine.Info.Length) : Case.EndMs;
        const std::string Out = Save(Case.File, Case.StartMs, EndMs, "cut.mp3");
        const int64_t Rate = Source.SampleRate;
        const int64_t First = (int64_t{Case.StartMs} * Rate + 500) / 1000;
        const int64_t End =
            EndMs >= Engine.Info.Length ? Source.Frames() : (int64_t{EndMs} * Rate + 500) / 1000;

        // The cut plays the same samples in both decoders.
        for (const TDecodedSamples& Cut : {DecodeSamples(Out), DecodeSamplesMpg123(Out)}) {
            EXPECT_EQ(Cut.Frames(), End - First);
            EXPECT_LE(
                MaxDifference(Cut.Samples, Source.Samples, static_cast<size_t>(First * Source.Channels)), 2);
        }
        EXPECT_EQ(TotalMs, ((End - First) * 1000 + Rate - 1) / Rate);

        // The header frame tells the truth about the frames after it.
        const TBytes Output = ReadBytes(Out);
        EXPECT_EQ(TotalBytes, static_cast<int64_t>(Output.size()));
        TFrameHeader Header;
        ASSERT_TRUE(DecodeFrameHeader(Output.data(), Header));
        TXingHeader Xing;
        ASSERT_TRUE(ParseXingHeader(Output.data(), static_cast<size_t>(Header.FrameBytes), Header, Xing));
        ASSERT_TRUE(Xing.HasLame);
        EXPECT_EQ(Xing.Flags, 0x0Fu);
        const std::vector<TFrameSpan> Frames =
            FramesOf(Output, static_cast<size_t>(Header.FrameBytes), Output.size());
        ASSERT_FALSE(Frames.empty());
        EXPECT_EQ(Frames.back().Offset + Frames.back().Bytes, Output.size()); // nothing but frames
        EXPECT_EQ(Xing.Frames, Frames.size());
        EXPECT_EQ(Xing.Bytes, Output.size());
        EXPECT_EQ(static_cast<int64_t>(Frames.size()) * Header.SamplesPerFrame - Xing.EncoderDelay -
                      Xing.EncoderPadding,
                  End - First);
        const uint8_t* Lame = Output.data() + Xing.LameOffset;
        EXPECT_EQ((Lame[34] << 8) | Lame[35],
                  LameCrc16(Output.data(), static_cast<size_t>(Xing.LameOffset + 34)));
        EXPECT_EQ(std::string(Xing.Encoder), "LAME3.100");
        bool Vbr = false;
        for (const TFrameSpan& Frame : Frames)
            Vbr = Vbr || (Output[Frame.Offset + 2] >> 4) != (Output[Frames[0].Offset + 2] >> 4);
        EXPECT_EQ(Xing.Vbr, Vbr);
        // Frames that differ in bitrate: a method that says constant bitrate would contradict them.
        if (Vbr) {
            EXPECT_TRUE((Lame[9] & 0x0F) != 1 && (Lame[9] & 0x0F) != 8) << int(Lame[9]);
        }
        for (size_t Entry = 0; Entry < 100; ++Entry) {
            const size_t Position = Frames[static_cast<size_t>(Entry * Frames.size() / 100)].Offset;
            EXPECT_EQ(Xing.Toc[Entry], std::min<size_t>(255, Position * 256 / Output.size())) << Entry;
        }

        if (Case.Helpers > 0) {
            TFrameHeader First;
            ASSERT_TRUE(DecodeFrameHeader(Output.data() + Frames[0].Offset, First));
            const auto Side = Output.begin() + static_cast<std::ptrdiff_t>(Frames[0].Offset + 4);
            EXPECT_EQ(std::all_of(Side,
                                  Side + (First.Version == TMpegVersion::Mpeg1 ? (First.Mono ? 17 : 32)
                                                                               : (First.Mono ? 9 : 17)),
                                  [](uint8_t Byte) { return Byte == 0; }),
                      Case.Silent);
        }

        // After the helper frames, the source's own frames, one after the other.
        const TBytes SourceBytes = ReadBytes(DataFile(Case.File));
        std::vector<TFrameSpan> SourceFrames = FramesOf(SourceBytes, 0, SourceBytes.size());
        if (Engine.Info.Xing) SourceFrames.erase(SourceFrames.begin());
        ASSERT_GT(Frames.size(), static_cast<size_t>(Case.Helpers));
        const auto Match =
            std::find_if(SourceFrames.begin(), SourceFrames.end(), [&](const TFrameSpan& Frame) {
                return SameFrame(SourceBytes, Frame, Output, Frames[static_cast<size_t>(Case.Helpers)]);
            });
        ASSERT_NE(Match, SourceFrames.end());
        for (size_t Index = static_cast<size_t>(Case.Helpers); Index < Frames.size(); ++Index) {
            const auto Source =
                Match + static_cast<std::ptrdiff_t>(Index - static_cast<size_t>(Case.Helpers));
            ASSERT_NE(Source, SourceFrames.end());
            EXPECT_TRUE(SameFrame(SourceBytes, *Source, Output, Frames[Index])) << "frame " << Index;
        }
    }
}

// Free-format Layer III (frames taken whole): a cut of all the audio keeps the source's
// header frame and plays its samples; any other cut starts clean, its first frames that
// lean on reservoir bytes left out silenced, and plays the source's samples after them.
TEST_F(CutDecode, FreeFormatCutsStartClean) {
    const std::string Name = "mpeg1-44k-stereo-free.mp3";
    const TBytes SourceBytes = ReadBytes(DataFile(Name));
    const TDecodedSamples Source = DecodeSamplesMpg123(DataFile(Name));
    Engine.LoadFile(DataFile(Name));
    ASSERT_TRUE(Engine.Info.Valid);
    ASSERT_EQ(Source.Frames(), Engine.Info.TotalSamples);

    const std::string Whole = Save(Name, 0, static_cast<int32_t>(Engine.Info.Length), "whole.mp3");
    EXPECT_EQ(ReadBytes(Whole), SourceBytes);

    std::vector<TFrameSpan> SourceFrames;
    for (size_t Offset = 0; Offset + 4 <= SourceBytes.size();) {
        const size_t Bytes = 208 + ((SourceBytes[Offset + 2] >> 1) & 1);
        SourceFrames.push_back({Offset, Bytes});
        Offset += Bytes;
    }
    ASSERT_EQ(SourceFrames.back().Offset + SourceFrames.back().Bytes, SourceBytes.size());
    ASSERT_TRUE(Engine.Info.LameHeader);
    const int64_t Lead = Engine.Info.EncoderDelay + DecoderDelaySamples;
    for (const auto& [StartMs, EndMs] : {std::pair{123, 457}, {300, 700}, {600, 100000}}) {
        SCOPED_TRACE(testing::Message() << StartMs << ".." << EndMs);
        const TBytes Cut = ReadBytes(Save(Name, StartMs, EndMs, "cut.mp3"));
        size_t Silent = 0;
        size_t Offset = 0;
        while (std::all_of(Cut.begin() + static_cast<std::ptrdiff_t>(Offset + 4),
                           Cut.begin() + static_cast<std::ptrdiff_t>(Offset + 36),
                           [](uint8_t Byte) { return Byte == 0; })) {
            Offset += 208 + ((Cut[Offset + 2] >> 1) & 1);
            ++Silent;
        }
        ASSERT_LT(Silent, 4u);
        // The first frame the cut copies, among the source's audio frames (after its header frame).
        const auto Match =
            std::find_if(SourceFrames.begin() + 1, SourceFrames.end(), [&](const TFrameSpan& Frame) {
                return SameFrame(SourceBytes, Frame, Cut, {Offset, Frame.Bytes});
            });
        ASSERT_NE(Match, SourceFrames.end());
        const int64_t FirstFrame = (Match - SourceFrames.begin() - 1) - static_cast<int64_t>(Silent);
        // No header frame: the decoder plays every sample of the cut's frames. The silenced
        // frames play silence, and the frames after them, as the decoder takes them up,
        // nothing louder than the chirp's transients (its peak is 8192): no noise. Three
        // frames on, the source's samples follow.
        const TDecodedSamples Decoded = DecodeSamplesMpg123((Folder / "cut.mp3").string());
        const int64_t Clean = static_cast<int64_t>(Silent + 3) * 1152;
        ASSERT_GT(Decoded.Frames(), Clean);
        const auto CleanEnd = Decoded.Samples.begin() + static_cast<std::ptrdiff_t>(Clean * 2);
        EXPECT_TRUE(std::all_of(Decoded.Samples.begin(),
                                Decoded.Samples.begin() + static_cast<std::ptrdiff_t>(Silent * 1152 * 2),
                                [](int16_t Sample) { return Sample == 0; }));
        EXPECT_TRUE(std::all_of(Decoded.Samples.begin(), CleanEnd,
                                [](int16_t Sample) { return std::abs(int{Sample}) < 12000; }));
        const int64_t SourceAt = FirstFrame * 1152 + Clean - Lead;
        ASSERT_GE(SourceAt, 0);
        const std::vector<int16_t> After(Decoded.Samples.begin() + Clean * 2, Decoded.Samples.end());
        EXPECT_LE(MaxDifference(After, Source.Samples, static_cast<size_t>(SourceAt * 2)), 2);
    }
}

TEST_F(CutDecode, AdjacentCutsJoinSampleForSample) {
    for (const char* Name : {"vbr-44k-stereo.mp3", "play-3s.mp3", "mpeg2-22k-mono.mp3"}) {
        SCOPED_TRACE(Name);
        Engine.LoadFile(DataFile(Name));
        const int32_t Length = static_cast<int32_t>(Engine.Info.Length);
        const TDecodedSamples Source = DecodeSamples(DataFile(Name));
        std::vector<int16_t> Joined;
        int32_t From = 0;
        for (const int32_t To : {Length / 3, Length / 3 + 26, 2 * Length / 3 + 7, Length}) {
            const TDecodedSamples Part = DecodeSamples(Save(Name, From, To, "part.mp3"));
            Joined.insert(Joined.end(), Part.Samples.begin(), Part.Samples.end());
            From = To;
        }
        EXPECT_EQ(Joined.size(), Source.Samples.size());
        EXPECT_LE(MaxDifference(Joined, Source.Samples, 0), 2);
    }
}

// Stray bytes and a tag between the frames of the source are no part of a cut, which
// plays the same samples as the cut of the undamaged file.
TEST_F(CutDecode, JunkBetweenFramesStaysOutOfTheCut) {
    const TBytes Clean = ReadBytes(DataFile("vbr-44k-stereo.mp3"));
    const std::vector<TFrameSpan> Frames = FramesOf(Clean, 0, Clean.size());
    ASSERT_GT(Frames.size(), 50u);
    const TBytes Junk = {0x00, 0xFF, 0x12};
    const TBytes Tag = {'I', 'D', '3', 3, 0,  0,  0,  0,  0,  20, 1,  2,  3,  4,  5,
                        6,   7,   8,   9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
    TBytes Damaged(Clean.begin(), Clean.begin() + static_cast<std::ptrdiff_t>(Frames[20].Offset));
    Damaged.insert(Damaged.end(), Junk.begin(), Junk.end());
    Damaged.insert(Damaged.end(), Clean.begin() + static_cast<std::ptrdiff_t>(Frames[20].Offset),
                   Clean.begin() + static_cast<std::ptrdiff_t>(Frames[40].Offset));
    Damaged.insert(Damaged.end(), Tag.begin(), Tag.end());
    Damaged.insert(Damaged.end(), Clean.begin() + static_cast<std::ptrdiff_t>(Frames[40].Offset),
                   Clean.end());
    const std::string DamagedName = (Folder / "damaged.mp3").string();
    std::ofstream(DamagedName, std::ios::binary)
        .write(reinterpret_cast<const char*>(Damaged.data()), static_cast<std::streamsize>(Damaged.size()));

    const TDecodedSamples Source = DecodeSamples(DataFile("vbr-44k-stereo.mp3"));
    Engine.LoadFile(DamagedName);
    ASSERT_EQ(Engine.Info.TotalSamples, Source.Frames());
    for (const auto& [StartMs, EndMs] : {std::pair{300, 1500}, {0, 900}, {600, 100000}}) {
        SCOPED_TRACE(testing::Message() << StartMs << ".." << EndMs);
        const std::string Out = (Folder / "cut.mp3").string();
        TID3v1Tag NoTag{};
        ASSERT_TRUE(Engine.SaveSegment(StartMs, EndMs, Out, NoTag, TotalBytes, TotalMs));
        const int64_t First = int64_t{StartMs} * 441 / 10;
        const int64_t End = std::min<int64_t>(int64_t{EndMs} * 441 / 10, Source.Frames());
        const TDecodedSamples Cut = DecodeSamples(Out);
        EXPECT_EQ(Cut.Frames(), End - First);
        EXPECT_LE(MaxDifference(Cut.Samples, Source.Samples, static_cast<size_t>(First * 2)), 2);
        const TBytes Output = ReadBytes(Out);
        EXPECT_EQ(std::search(Output.begin(), Output.end(), Tag.begin(), Tag.begin() + 3), Output.end());
    }
}

// A kept ID3v2 tag in front changes nothing a gapless decoder plays: cuts of a tagged
// source decode to the very samples of the same cuts of the untagged one.
TEST_F(CutDecode, AnID3v2TagInFrontPlaysTheSameSamples) {
    for (const char* Tagged : {"tagged-v24.mp3", "tagged-v23.mp3"}) {
        SCOPED_TRACE(Tagged);
        for (const auto& [StartMs, EndMs] : {std::pair{0, 100000}, {123, 457}, {600, 700}}) {
            const TDecodedSamples Plain =
                DecodeSamples(Save("mpeg1-44k-stereo.mp3", StartMs, EndMs, "plain.mp3"));
            const std::string Out = Save(Tagged, StartMs, EndMs, "tagged.mp3");
            ASSERT_EQ(ReadBytes(Out)[0], 'I'); // the tag is there
            const TDecodedSamples Cut = DecodeSamples(Out, true);
            EXPECT_EQ(Cut.Frames(), Plain.Frames()) << StartMs;
            EXPECT_EQ(Cut.Samples, Plain.Samples) << StartMs;
        }
    }
}
