// The timeline: the length counted from the frames, on the samples that a gapless
// decoder plays (the LAME header's delay and padding taken off when its counts match).

#include <algorithm>

#include "LameHeader.h"
#include "Mp3Fixtures.h"

namespace {

std::string DataFile(const char* Name) {
    return std::string(CLIPVANE_TEST_DATA_DIR) + "/" + Name;
}

TEST_F(EngineTest, LengthComesFromTheFrames) {
    struct TCase {
        const char* Name;
        TBytes Source;
        bool LameHeader, VariableBitrate;
        int64_t AudioFrames, TotalSamples, Length;
    };
    const TBytes Lame = ReadFile(DataFile("mpeg1-44k-stereo.mp3"));
    TBytes LameShort = Lame; // one frame fewer than its header counts: the last one (208 or 209 bytes) gone
    LameShort.resize(Lame.size() - (Lame[Lame.size() - 208] == 0xFF ? 208 : 209));
    const TCase Cases[] = {
        // 40 frames of 1152 samples, delay 576, padding 1404: the 1 s of audio encoded.
        {"LAME header", Lame, true, false, 40, 44100, 1000},
        {"LAME header, with ID3v1", ReadFile(DataFile("mpeg1-44k-stereo-id3v1.mp3")), true, false, 40, 44100,
         1000},
        {"MPEG-2", ReadFile(DataFile("mpeg2-22k-mono.mp3")), true, false, 41, 22050, 1000},
        {"MPEG-2.5", ReadFile(DataFile("mpeg25-8k-mono.mp3")), true, false, 16, 8000, 1000},
        {"no header frame", ReadFile(DataFile("play-3s.mp3")), false, false, 116, 116 * 1152, 3031},
        {"VBR with a header", ReadFile(DataFile("mpeg1-44k-vbr.mp3")), true, true, 40, 44100, 1000},
        {"VBR without a header", ReadFile(DataFile("mpeg1-44k-vbr-noheader.mp3")), false, true, 40, 46080,
         1045},
        // The counts of the first file's header do not hold for the two: no delay taken off.
        // The second file's header frame plays as a frame.
        {"two joined files", Cat({Lame, Lame}), false, false, 81, 81 * 1152, 2116},
        // Padding below the decoder's delay of 529: decoders play 529 samples fewer.
        {"padding 0", ReadFile(DataFile("ffmpeg-copy-pad0.mp3")), true, false, 21, 21 * 1152 - 576 - 529,
         524},
        // ffmpeg's own encoder string before the same fields.
        {"ffmpeg's header", ReadFile(DataFile("ffmpeg-44k-stereo.mp3")), true, false, 40, 44100, 1000},
        {"header counts more frames than there are", LameShort, false, false, 39, 39 * 1152, 1019},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        Engine->LoadFile(WriteFile("in.mp3", Case.Source));
        const TMp3DataInfo& Info = Engine->Info;
        ASSERT_TRUE(Info.Valid);
        EXPECT_EQ(Info.LameHeader, Case.LameHeader);
        EXPECT_EQ(Info.VariableBitrate, Case.VariableBitrate);
        EXPECT_EQ(Info.AudioFrames, Case.AudioFrames);
        EXPECT_EQ(Info.TotalSamples, Case.TotalSamples);
        EXPECT_EQ(Info.Length, Case.Length);
        EXPECT_EQ(Info.LeadSamples, Case.LameHeader ? 576 + DecoderDelaySamples : 0);
        if (Case.LameHeader) {
            EXPECT_EQ(Info.EncoderDelay, 576);
            EXPECT_EQ(Info.TotalSamples, Info.AudioFrames * Info.SamplesPerFrame - 576 -
                                             std::max(Info.EncoderPadding, DecoderDelaySamples));
        } else {
            EXPECT_EQ(Info.EncoderDelay + Info.EncoderPadding, 0);
        }
    }
}

// Two files of different sample rates joined: the timeline holds the first one's frames
// and says where the format changes; a file that does not change says nothing.
TEST_F(EngineTest, AFormatChangeIsFound) {
    Engine->LoadFile(DataFile("two-rates.mp3"));
    const TMp3DataInfo& Info = Engine->Info;
    ASSERT_TRUE(Info.Valid);
    EXPECT_EQ(Info.SampleRate, 44100);
    EXPECT_EQ(Info.AudioFrames, 21);
    EXPECT_EQ(Info.FormatChangeMs, Info.Length);
    EXPECT_EQ(Info.FormatChangeSampleRate, 48000);
    Engine->LoadFile(DataFile("vbr-44k-stereo.mp3"));
    EXPECT_EQ(Engine->Info.FormatChangeMs, -1);
}

// Marks in 64 bits: an end mark far past what 32 bits hold takes the audio to its end,
// as the 32-bit end mark INT32_MAX (the most the window's position bar holds) does.
TEST_F(EngineTest, MarksIn64BitsTakeTheAudioToItsEnd) {
    Engine->LoadFile(DataFile("mpeg1-44k-stereo.mp3"));
    ASSERT_TRUE(
        Engine->SaveSegment(int64_t{0}, int64_t{3} << 40, Path("wide.mp3"), NoTag(), TotalBytes, TotalMs));
    EXPECT_EQ(TotalMs, 1000);
    ASSERT_TRUE(Engine->SaveSegment(0, INT32_MAX, Path("narrow.mp3"), NoTag(), TotalBytes, TotalMs));
    EXPECT_EQ(ReadFile(Path("narrow.mp3")), ReadFile(Path("wide.mp3")));
    EXPECT_FALSE(
        Engine->SaveSegment(int64_t{1} << 40, INT64_MAX, Path("past.mp3"), NoTag(), TotalBytes, TotalMs));
    EXPECT_EQ(Engine->LastSaveFailure(), TSaveFailure::NothingToWrite);
}

TEST_F(EngineTest, AverageBitrateOfFramesThatVary) {
    // 48000 Hz frames of 128 and 160 kbit/s: 384 and 480 bytes, 24 ms each.
    const TBytes Mixed =
        Cat({Frame({0xFF, 0xFB, 0x94, 0x00}, 384, 1), Frame({0xFF, 0xFB, 0xA4, 0x00}, 480, 2),
             Frame({0xFF, 0xFB, 0xA4, 0x00}, 480, 3), Frame({0xFF, 0xFB, 0x94, 0x00}, 384, 4)});
    Engine->LoadFile(WriteFile("in.mp3", Mixed));
    EXPECT_EQ(Engine->Info.Bitrate, 128); // the first frame's
    EXPECT_TRUE(Engine->Info.VariableBitrate);
    EXPECT_EQ(Engine->Info.AverageBitrate, 144);
    EXPECT_EQ(Engine->Info.Length, 96);

    Engine->LoadFile(WriteFile("in.mp3", Frames(5)));
    EXPECT_FALSE(Engine->Info.VariableBitrate);
    EXPECT_EQ(Engine->Info.AverageBitrate, 128);

    // An encoder's VBR file: the header frame is not counted.
    Engine->LoadFile(DataFile("mpeg1-44k-vbr.mp3"));
    const int64_t Bytes = Engine->Info.FileSize - Engine->Info.FrameSize;
    EXPECT_EQ(Engine->Info.AverageBitrate, (Bytes * 8 * 44100 / (40 * 1152) + 500) / 1000);
    EXPECT_NE(Engine->Info.AverageBitrate, Engine->Info.Bitrate);
}

// Cuts on the timeline, to the sample: with a LAME header, timeline sample s is decoded
// sample s + 576 + 529. Marks at 0.5 s and 1 s take samples 22050 to 44100 (500 ms): the
// frame that holds decoded sample 23155 (frame 20), the one before it for the decoder
// (frame 19, rebuilt to carry what it takes from the reservoir) and the rest to the end.
TEST_F(EngineTest, CutsTakeTheTimelinesSamples) {
    const TBytes Lame = ReadFile(DataFile("mpeg1-44k-stereo.mp3"));
    Engine->LoadFile(WriteFile("in.mp3", Lame));
    ASSERT_TRUE(Engine->Info.LameHeader);
    ASSERT_TRUE(Engine->SaveSegment(500, 1000, Path("out.mp3"), NoTag(), TotalBytes, TotalMs));
    const TBytes Output = ReadFile(Path("out.mp3"));
    EXPECT_EQ(TotalMs, 500);
    EXPECT_EQ(TotalBytes, static_cast<int64_t>(Output.size()));
    TFrameHeader Header;
    ASSERT_TRUE(DecodeFrameHeader(Output.data(), Header));
    TXingHeader Xing;
    ASSERT_TRUE(ParseXingHeader(Output.data(), static_cast<size_t>(Header.FrameBytes), Header, Xing));
    EXPECT_EQ(Xing.Frames, 21u);
    EXPECT_EQ(int64_t{Xing.Frames} * 1152 - Xing.EncoderDelay - Xing.EncoderPadding, 22050);
    EXPECT_EQ(Xing.EncoderDelay, 23155 - 19 * 1152 - 529);
    // Frames 20 to 39 of the source end the cut, byte for byte.
    TFrameHeader Rebuilt;
    ASSERT_TRUE(DecodeFrameHeader(Output.data() + Header.FrameBytes, Rebuilt));
    const size_t SourceFrames = Output.size() - static_cast<size_t>(Header.FrameBytes + Rebuilt.FrameBytes);
    EXPECT_EQ(TBytes(Lame.end() - static_cast<std::ptrdiff_t>(SourceFrames), Lame.end()),
              TBytes(Output.end() - static_cast<std::ptrdiff_t>(SourceFrames), Output.end()));
    EXPECT_GE(SourceFrames, 20 * 208u); // 208 or 209 bytes each
    EXPECT_LE(SourceFrames, 20 * 209u);
    // The default marks take every sample: the same frames, the same delay and padding.
    ASSERT_TRUE(Engine->SaveSegment(0, static_cast<int32_t>(Engine->Info.Length), Path("out.mp3"), NoTag(),
                                    TotalBytes, TotalMs));
    EXPECT_EQ(TotalMs, Engine->Info.Length);
    EXPECT_EQ(TotalBytes, static_cast<int64_t>(Lame.size()));
}

} // namespace
