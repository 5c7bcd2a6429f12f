// Fades and volume steps made in the side information of Layer III frames: the changed
// cuts decoded by libmpg123 and compared with the plain cut's samples, the ramp of steps
// at both edges, the limits of global_gain, and what is refused or left alone.

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "CutPlan.h"
#include "FrameCrc.h"
#include "GainPlan.h"
#include "Mp3Fixtures.h"
#include "Mpg123Samples.h"
#include "SideInfo.h"

namespace {

// Builds the path of a fixture file in the test data directory; Save compares the result with the
// engine's loaded file name to decide whether to load again.
std::string DataPath(const std::string& Name) {
    return std::string(CLIPVANE_TEST_DATA_DIR) + "/" + Name;
}

// One frame found by FramesOf: where it starts in the file and its decoded header, which
// GranulesOf uses to find and read the frame's side information.
struct TFrameSpan {
    size_t Offset = 0;
    TFrameHeader Header;
};

// The frames of a file of contiguous frames (a cut without a tag).
std::vector<TFrameSpan> FramesOf(const TBytes& File) {
    std::vector<TFrameSpan> Frames;
    size_t Offset = 0;
    TFrameHeader Header;
    // The walk stops at the first place that does not decode as a header, or whose frame would run
    // past the end, so a trailing tag or a short last frame ends the list instead of being read as
    // a frame.
    while (Offset + 4 <= File.size() && DecodeFrameHeader(File.data() + Offset, Header) &&
           Offset + static_cast<size_t>(Header.FrameBytes) <= File.size()) {
        Frames.push_back({Offset, Header});
        Offset += static_cast<size_t>(Header.FrameBytes);
    }
    return Frames;
}

TGranules GranulesOf(const TBytes& File, const TFrameSpan& Frame) {
    // The side information begins right after the 4-byte header, or 2 bytes later when HasCrc
    // reports a CRC there.
    return ReadGranules(File.data() + Frame.Offset + (HasCrc(File.data() + Frame.Offset) ? 6 : 4),
                        Frame.Header);
}

// Root mean square of the samples of frames [First, First + Count).
double Rms(const TFloatSamples& Decoded, size_t First, size_t Count) {
    // Samples are interleaved, so sample frame i of channel c sits at i * Channels + c; for stereo
    // with First 2 and Count 576 the sum covers indices 1152 through 2303, 1152 values in all.
    double Sum = 0.0;
    const size_t Channels = static_cast<size_t>(Decoded.Channels);
    for (size_t Index = First * Channels; Index < (First + Count) * Channels; ++Index)
        Sum += double{Decoded.Samples[Index]} * Decoded.Samples[Index];
    return std::sqrt(Sum / static_cast<double>(Count * Channels));
}

// Adds Save to the engine fixture, so each test can cut one file twice with different gain
// settings and compare the two outputs.
class GainTest : public EngineTest {
protected:
    // Saves [StartMs, EndMs) of the committed file Name with Settings to OutName.
    std::string Save(const std::string& Name, const TGainSettings& Settings, const std::string& OutName,
                     int32_t StartMs = 0, int32_t EndMs = INT32_MAX) {
        // Loads only when the engine holds another file, so the plain and changed saves of one
        // file share a single load.
        if (Engine->Info.FileName != DataPath(Name)) Engine->LoadFile(DataPath(Name));
        // The settings stay on the engine after the save, so every call sets them again; passing
        // {} gives the plain cut that serves as the reference.
        Engine->Gain = Settings;
        const std::string Out = Path(OutName);
        // EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a
        // value; a failed save still returns the path, and the caller's read of it then fails.
        EXPECT_TRUE(Engine->SaveSegment(StartMs, EndMs, Out, NoTag(), TotalBytes, TotalMs));
        return Out;
    }
};

// Covers each MPEG version, mono and two-channel modes, and frames with and without CRC, so
// granule counts (two per MPEG-1 frame, one otherwise) and side-information sizes all differ
// across the list.
const char* const LayerThreeFiles[] = {
    "mpeg1-44k-stereo.mp3",    // MPEG-1, stereo
    "play-3s.mp3",             // MPEG-1, mono
    "mpeg1-44k-joint-crc.mp3", // MPEG-1, joint stereo, CRC
    "mpeg2-22k-mono.mp3",      // MPEG-2, mono
    "mpeg2-22k-stereo.mp3",    // MPEG-2, stereo
    "mpeg2-22k-mono-crc.mp3",  // MPEG-2, mono, CRC
    "mpeg25-8k-mono.mp3",      // MPEG-2.5, mono
};

} // namespace

// A global_gain step changes the decoded amplitude by a factor of 2^(1/4), so the changed cut must
// equal the plain cut's samples times 2^(Steps/4).
TEST_F(GainTest, VolumeStepScalesEverySampleByAQuarterPowerOfTwo) {
    for (const char* Name : LayerThreeFiles) {
        for (const int32_t Steps : {-4, -1, 2}) {
            SCOPED_TRACE(testing::Message() << Name << ", " << Steps << " steps");
            const std::string Plain = Save(Name, {}, "plain.mp3", 100, 900);
            const std::string Changed = Save(Name, {Steps, 0.0, 0.0}, "changed.mp3", 100, 900);
            const TBytes PlainBytes = ReadFile(Plain);
            const TBytes ChangedBytes = ReadFile(Changed);
            // Only bits inside the side information change, so the sizes of the two files must
            // match exactly.
            ASSERT_EQ(PlainBytes.size(), ChangedBytes.size());
            // Steps this small never push a granule past 0 or 255 on these files, and every frame
            // is readable.
            EXPECT_EQ(Engine->GainReport.LimitedGranules, 0);
            EXPECT_EQ(Engine->GainReport.UnreadableFrames, 0);

            const std::vector<TFrameSpan> Frames = FramesOf(ChangedBytes);
            ASSERT_GT(Frames.size(), 5u);
            // The header frame is the plain cut's, byte for byte.
            EXPECT_TRUE(
                std::equal(PlainBytes.begin(), PlainBytes.begin() + Frames[1].Offset, ChangedBytes.begin()));
            // Each frame that carries a CRC must carry one recomputed over its changed side
            // information, or a decoder that checks CRCs would drop it.
            for (const TFrameSpan& Frame : Frames) {
                const uint8_t* Bytes = ChangedBytes.data() + Frame.Offset;
                if (HasCrc(Bytes)) {
                    EXPECT_EQ(StoredFrameCrc(Bytes), Layer3FrameCrc(Bytes, Frame.Header));
                }
            }

            const TFloatSamples Want = DecodeFloat(Plain);
            const TFloatSamples Got = DecodeFloat(Changed);
            ASSERT_EQ(Got.Samples.size(), Want.Samples.size());
            ASSERT_GT(Got.Samples.size(), 1000u);
            // Steps -4, -1 and 2 give scales 0.5, about 0.841 and about 1.414.
            const double Scale = std::pow(2.0, Steps / 4.0);
            double Worst = 0.0;
            for (size_t Index = 0; Index < Got.Samples.size(); ++Index)
                Worst = std::max(Worst, std::abs(Got.Samples[Index] - Want.Samples[Index] * Scale));
            // The bound leaves room only for the decoder's floating-point rounding, not for any
            // other change to a sample.
            EXPECT_LT(Worst, 1e-4);
        }
    }
}

// A long cut is changed in runs read straight into the output, many frames at a time:
// every frame of it must come out changed, whole, and in its place, also where a run
// ends in the middle of a frame.
TEST_F(GainTest, AVolumeStepOverALongCutChangesEveryFrameAcrossItsReads) {
    // Two MPEG-1 files, one with CRC, and one MPEG-2 file.
    for (const char* Name : {"mpeg1-44k-stereo.mp3", "mpeg1-44k-joint-crc.mp3", "mpeg2-22k-mono.mp3"}) {
        SCOPED_TRACE(Name);
        Engine->LoadFile(DataPath(Name));
        const TBytes Source = ReadFile(DataPath(Name));
        const TBytes Audio(Source.begin() + Engine->Info.AudioStart, Source.begin() + Engine->Info.AudioEnd);
        TBytes Long;
        // Repeats the audio until the file reaches at least 1200 KiB, so the cut is read in more
        // than one run and run ends fall inside frames.
        while (Long.size() < 1200 * 1024)
            Long.insert(Long.end(), Audio.begin(), Audio.end());
        const std::string LongName = WriteFile("long.mp3", Long);
        Engine->LoadFile(LongName);
        Engine->Gain = {};
        ASSERT_TRUE(Engine->SaveSegment(0, INT32_MAX, Path("plain.mp3"), NoTag(), TotalBytes, TotalMs));
        Engine->Gain = {-2, 0.0, 0.0};
        ASSERT_TRUE(Engine->SaveSegment(0, INT32_MAX, Path("changed.mp3"), NoTag(), TotalBytes, TotalMs));
        const TBytes PlainBytes = ReadFile(Path("plain.mp3"));
        const TBytes ChangedBytes = ReadFile(Path("changed.mp3"));
        ASSERT_EQ(PlainBytes.size(), ChangedBytes.size());
        const std::vector<TFrameSpan> Frames = FramesOf(ChangedBytes);
        // With NoTag the output must end exactly at the last frame's end: no partial frame and no
        // trailing bytes.
        ASSERT_EQ(Frames.back().Offset + static_cast<size_t>(Frames.back().Header.FrameBytes),
                  ChangedBytes.size());
        int64_t Lowered = 0; // frames with a granule above global_gain 0 (the others stay)
        // Starts at 1 to skip the header frame, which the first test shows is left as in the plain
        // cut.
        for (size_t Index = 1; Index < Frames.size(); ++Index) {
            const TFrameSpan& Frame = Frames[Index];
            const uint8_t* Bytes = ChangedBytes.data() + Frame.Offset;
            const size_t SideAt = Frame.Offset + (HasCrc(Bytes) ? 6 : 4);
            const size_t SideEnd = SideAt + static_cast<size_t>(SideInfoBytes(Frame.Header));
            const size_t End = Frame.Offset + static_cast<size_t>(Frame.Header.FrameBytes);
            // Everything after the side information (the main data) must match the plain cut byte
            // for byte; the header and CRC bytes before it are checked by the CRC test below.
            ASSERT_TRUE(std::equal(PlainBytes.begin() + SideEnd, PlainBytes.begin() + End,
                                   ChangedBytes.begin() + SideEnd))
                << "frame " << Index;
            if (HasCrc(Bytes)) {
                ASSERT_EQ(StoredFrameCrc(Bytes), Layer3FrameCrc(Bytes, Frame.Header));
            }
            // Reading the plain file at the changed file's offsets is valid because both files
            // have the same size and frame layout.
            const TGranules Want = GranulesOf(PlainBytes, Frame);
            const TGranules Got = GranulesOf(ChangedBytes, Frame);
            ASSERT_EQ(Got.Count, Want.Count);
            bool AboveZero = false;
            for (int32_t Block = 0; Block < Got.Count; ++Block) {
                // A frame whose granules all have global_gain 0 cannot go lower, so it stays as it
                // was and must not be counted as changed.
                AboveZero = AboveZero || Want.Fields[static_cast<size_t>(Block)].GlobalGain > 0;
                const size_t At = static_cast<size_t>(Block);
                // The step is clamped at zero: a plain gain of 1 becomes 0 and 100 becomes 98, and
                // part2_3_length never changes.
                ASSERT_EQ(Got.Fields[At].GlobalGain, std::max(0, Want.Fields[At].GlobalGain - 2))
                    << "frame " << Index << ", granule " << Block;
                ASSERT_EQ(Got.Fields[At].Part23Length, Want.Fields[At].Part23Length);
            }
            Lowered += AboveZero ? 1 : 0;
        }
        EXPECT_EQ(Engine->GainReport.ChangedFrames, Lowered);
        // Guards against a vacuous pass in which almost no frame carries a gain above zero.
        EXPECT_GT(Lowered, static_cast<int64_t>(Frames.size()) * 9 / 10);
    }
}

TEST_F(GainTest, FadesRampToSilenceAtBothEdgesAndLeaveTheMiddleByteForByte) {
    struct TCase {
        const char* Name;
        int32_t StartMs, EndMs;
        double FadeIn, FadeOut;
    } const Cases[] = {
        {"play-3s.mp3", 200, 2800, 0.5, 0.8},
        {"mpeg2-22k-stereo.mp3", 0, INT32_MAX, 0.3, 0.3},
        {"mpeg1-44k-joint-crc.mp3", 50, 950, 0.25, 0.0},
        {"mpeg2-22k-mono-crc.mp3", 0, 900, 0.0, 0.3},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        const std::string Plain = Save(Case.Name, {}, "plain.mp3", Case.StartMs, Case.EndMs);
        const std::string Faded =
            Save(Case.Name, {0, Case.FadeIn, Case.FadeOut}, "faded.mp3", Case.StartMs, Case.EndMs);
        const TBytes PlainBytes = ReadFile(Plain);
        const TBytes FadedBytes = ReadFile(Faded);
        ASSERT_EQ(PlainBytes.size(), FadedBytes.size());
        const TGainReport Report = Engine->GainReport;
        EXPECT_GT(Report.ChangedFrames, 0);

        // Bytes differ only in the side information (and CRC) of frames near the edges.
        const std::vector<TFrameSpan> Frames = FramesOf(FadedBytes);
        // Rate and samples per frame are taken from the last frame, so every frame of each file is
        // assumed to share them.
        const int32_t Rate = Frames.back().Header.SampleRate;
        const int32_t Spf = Frames.back().Header.SamplesPerFrame;
        const double FrameSeconds = static_cast<double>(Spf) / Rate;
        int64_t ChangedFrames = 0;
        for (size_t Index = 0; Index < Frames.size(); ++Index) {
            const size_t Offset = Frames[Index].Offset;
            // A frame ends where the next begins, and the last one at the end of the file.
            const size_t End = Index + 1 < Frames.size() ? Frames[Index + 1].Offset : FadedBytes.size();
            const size_t SideEnd = Offset + (HasCrc(FadedBytes.data() + Offset) ? 6 : 4) +
                                   static_cast<size_t>(SideInfoBytes(Frames[Index].Header));
            if (std::equal(PlainBytes.begin() + Offset, PlainBytes.begin() + End,
                           FadedBytes.begin() + Offset))
                continue;
            ++ChangedFrames;
            // A changed frame may differ only before SideEnd: header, CRC and side information.
            EXPECT_TRUE(std::equal(PlainBytes.begin() + SideEnd, PlainBytes.begin() + End,
                                   FadedBytes.begin() + SideEnd))
                << "frame " << Index << " changed outside its side information";
            // Frame Index of the output begins about (Index - 1) frames in (after the header
            // frame); the context frames before the cut and the fades reach a few frames further.
            const double At = (static_cast<double>(Index) - 1) * FrameSeconds;
            const double Length = static_cast<double>(Frames.size() - 1) * FrameSeconds;
            // With 576 samples per frame at 22050 Hz a frame lasts about 26 ms, so the slack is
            // about 104 ms and a 0.3 s fade-in allows changes only in frames starting before about
            // 0.404 s.
            EXPECT_TRUE(At < Case.FadeIn + 4 * FrameSeconds || At > Length - Case.FadeOut - 4 * FrameSeconds)
                << "frame " << Index << " at " << At << " s changed";
        }
        // The count found by byte comparison must equal the engine's own report.
        EXPECT_EQ(ChangedFrames, Report.ChangedFrames);

        // Decoded: silence at a faded edge, a rising (falling) level across the fade,
        // and the plain samples elsewhere.
        const TFloatSamples Want = DecodeFloat(Plain);
        const TFloatSamples Got = DecodeFloat(Faded);
        ASSERT_EQ(Got.Samples.size(), Want.Samples.size());
        // Ratio compares faded and plain RMS over blocks of 576 sample frames; the floor of 1e-9
        // keeps a silent plain block from dividing by zero.
        const size_t Block = 576;
        const size_t Blocks = Got.Frames() / Block;
        std::vector<double> Ratio;
        for (size_t Index = 0; Index < Blocks; ++Index)
            Ratio.push_back(Rms(Got, Index * Block, Block) / std::max(1e-9, Rms(Want, Index * Block, Block)));
        // The fade length in whole blocks: 0.3 s at 22050 Hz is 6615 samples, 11.48 blocks, so 11.
        const size_t InBlocks = static_cast<size_t>(Case.FadeIn * Got.SampleRate / Block);
        const size_t OutBlocks = static_cast<size_t>(Case.FadeOut * Got.SampleRate / Block);
        if (Case.FadeIn > 0) {
            EXPECT_LT(Ratio.front(), 0.15);
            for (size_t Index = 1; Index <= InBlocks; ++Index)
                EXPECT_GE(Ratio[Index] + 0.03, Ratio[Index - 1]) << "block " << Index;
            // Half way through the fade the level must be near half the plain one.
            EXPECT_NEAR(Ratio[InBlocks / 2], 0.5, 0.15);
        }
        if (Case.FadeOut > 0) {
            EXPECT_LT(Ratio.back(), 0.15);
            for (size_t Index = Blocks - OutBlocks; Index < Blocks; ++Index)
                EXPECT_LE(Ratio[Index], Ratio[Index - 1] + 0.03) << "block " << Index;
            // Mirrors the fade-in check, counting back from the last block.
            EXPECT_NEAR(Ratio[Blocks - OutBlocks / 2], 0.5, 0.15);
        }
        // Two granules past a fade's end (the transform's overlap) the samples are the plain ones.
        const size_t Channels = static_cast<size_t>(Got.Channels);
        // Indices are in interleaved samples, so the skipped fade blocks plus three more are
        // scaled by Channels; between From and To the samples must be exactly equal, not merely
        // close.
        const size_t From = (Case.FadeIn > 0 ? InBlocks + 3 : 0) * Block * Channels;
        const size_t To = Got.Samples.size() - (Case.FadeOut > 0 ? OutBlocks + 3 : 0) * Block * Channels;
        for (size_t Index = From; Index < To; ++Index)
            ASSERT_EQ(Got.Samples[Index], Want.Samples[Index]) << "sample " << Index / Channels;
    }
}

TEST(GainPlan, RampStepsAtBothEdges) {
    TCutSource Source;
    Source.SampleRate = 44100;
    Source.SamplesPerFrame = 1152;
    Source.AudioFrames = 1000;
    Source.TotalSamples = 1000 * 1152 - 1105;
    // TotalSamples is 1150895, so LengthMs is (1150895000 + 22050) / 44100 rounded down, 26097 ms.
    Source.LengthMs = (Source.TotalSamples * 1000 + 22050) / 44100;
    Source.SourceOffset = 1105;
    const TCutPlan Cut = PlanCut(Source, 2000, 14000);
    ASSERT_FALSE(Cut.Empty);
    for (const int32_t Steps : {0, -3, 5}) {
        SCOPED_TRACE(Steps);
        const TGainPlan Plan({Steps, 1.0, 2.0}, Cut, 44100);
        const int64_t First = Cut.FirstDecodedSample;
        const int64_t End = First + (Cut.EndSample - Cut.StartSample);
        // Silence up to the edge, then a rise that never falls back, to Steps one second in.
        EXPECT_EQ(Plan.StepsAt(First - 576 - 1), TGainPlan::Silence);
        int32_t Before = TGainPlan::Silence;
        // Starts on a granule boundary two granules before First's granule and steps one granule
        // at a time up to one second past First, covering the whole 1.0 s fade-in.
        int64_t Granule = (First / 576 - 2) * 576;
        for (; Granule < First + 44100; Granule += 576) {
            const int32_t Now = Plan.StepsAt(Granule);
            EXPECT_GE(Now, Before) << Granule;
            EXPECT_LE(Now, Steps);
            Before = Now;
        }
        EXPECT_EQ(Before, Steps);
        // Half the amplitude is 4 steps, since 2^(-4/4) = 0.5; it is tested at the granule centred
        // half a second into the fade.
        EXPECT_EQ(Plan.StepsAt(First + 44100 / 2 - 576 / 2), Steps - 4); // half the amplitude: 4 steps down
        // Steps until the fade out, then a fall to silence at the end and after it.
        for (; Granule < End - 2 * 44100; Granule += 576)
            EXPECT_EQ(Plan.StepsAt(Granule), Steps);
        // The fall runs until two granules past End and must finish at Silence.
        for (; Granule < End + 2 * 576; Granule += 576) {
            const int32_t Now = Plan.StepsAt(Granule);
            EXPECT_LE(Now, Before) << Granule;
            Before = Now;
        }
        EXPECT_EQ(Before, TGainPlan::Silence);
        // One second before End is the middle of the 2.0 s fade-out, so again 4 steps below Steps.
        EXPECT_EQ(Plan.StepsAt(End - 44100 - 576), Steps - 4);

        // A frame is taken as unchanged exactly when no granule of it changes (with a
        // volume step, a granule of a fade may come out at no change: its frame is read).
        for (int64_t Frame = Cut.FirstFrame; Frame <= Cut.LastFrame; ++Frame) {
            bool Changes = false;
            for (int64_t Part = 0; Part < 2; ++Part)
                Changes = Changes || Plan.StepsAt(Frame * 1152 + Part * 576) != 0;
            if (Steps == 0 || Changes) {
                EXPECT_EQ(Plan.Unchanged(Frame), !Changes) << "frame " << Frame;
            }
            // UnchangedThrough gives the last frame of the unchanged run starting at Frame, or
            // Frame - 1 when Frame itself is changed; the checks below require every frame in the
            // run to be unchanged and the frame after it, if in the cut, to be changed.
            const int64_t Through = Plan.UnchangedThrough(Frame, Cut.LastFrame);
            if (!Plan.Unchanged(Frame)) {
                EXPECT_EQ(Through, Frame - 1);
            }
            for (int64_t Later = Frame; Later <= Through; ++Later)
                EXPECT_TRUE(Plan.Unchanged(Later)) << Frame << " to " << Later;
            if (Plan.Unchanged(Frame) && Through < Cut.LastFrame) {
                EXPECT_FALSE(Plan.Unchanged(Through + 1));
            }
        }
    }
}

TEST(GainPlan, GlobalGainStopsAtZeroAnd255AndCountsTheGranulesHeldThere) {
    // An MPEG-1 stereo frame (128 kbit/s, 44100 Hz, no CRC) whose four granules have main
    // data and gains 250, 5, 100 and 0; every other side-information bit is set, so a
    // write beside a field would show.
    TBytes Frame(417, 0);
    // 144000 * 128 / 44100 is 417.96, truncated to 417 bytes since the padding bit is clear.
    Frame[0] = 0xFF, Frame[1] = 0xFB, Frame[2] = 0x90, Frame[3] = 0x00;
    TFrameHeader Header;
    ASSERT_TRUE(DecodeFrameHeader(Frame.data(), Header));
    // MPEG-1 stereo side information is 32 bytes; setting every bit makes any stray write show
    // when the frame is compared below.
    std::fill(Frame.begin() + 4, Frame.begin() + 36, 0xFF);
    uint8_t* Side = Frame.data() + 4;
    TGranules Before = ReadGranules(Side, Header);
    ASSERT_EQ(Before.Count, 4);
    // Legal values: at most 288 big values (255 with the top bit cleared); block type 3.
    for (const TGranuleFields& Fields : Before.Fields) {
        // The 9 bits before global_gain are big_values; clearing their top bit leaves 255, inside
        // the legal range.
        const int BigValuesBit = Fields.GlobalGainBit - 9;
        Side[BigValuesBit / 8] = static_cast<uint8_t>(Side[BigValuesBit / 8] & ~(0x80 >> (BigValuesBit % 8)));
    }
    const int32_t Gains[4] = {250, 5, 100, 0};
    for (int Block = 0; Block < 4; ++Block)
        SetGlobalGain(Side, Before.Fields[static_cast<size_t>(Block)].GlobalGainBit, Gains[Block]);
    // Read again so that Valid is checked on the finished fields.
    Before = ReadGranules(Side, Header);
    ASSERT_TRUE(Before.Valid);

    TCutSource Source;
    Source.SampleRate = 44100;
    Source.SamplesPerFrame = 1152;
    Source.AudioFrames = 100;
    Source.TotalSamples = 100 * 1152;
    Source.LengthMs = (Source.TotalSamples * 1000 + 22050) / 44100;
    const TCutPlan Cut = PlanCut(Source, 0, 5000);
    struct TCase {
        int32_t Steps;
        int32_t Want[4];
        int64_t Limited;
    } const Cases[] = {
        {10, {255, 15, 110, 10}, 1},
        {-10, {240, 0, 90, 0}, 2},
        {300, {255, 255, 255, 255}, 4},
        {-300, {0, 0, 0, 0}, 4},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Steps);
        TBytes Changed = Frame;
        TGainPlan Plan({Case.Steps, 0.0, 0.0}, Cut, 44100);
        EXPECT_TRUE(Plan.Apply(Changed.data(), Changed.size(), Header, 10));
        const TGranules After = ReadGranules(Changed.data() + 4, Header);
        for (int Block = 0; Block < 4; ++Block) {
            EXPECT_EQ(After.Fields[static_cast<size_t>(Block)].GlobalGain, Case.Want[Block]);
            // Writing the original gains back into the copy means equality with Frame proves only
            // the global_gain fields were written.
            SetGlobalGain(Changed.data() + 4, After.Fields[static_cast<size_t>(Block)].GlobalGainBit,
                          Gains[Block]);
        }
        EXPECT_EQ(Changed, Frame); // nothing else moved
        EXPECT_EQ(Plan.Report().LimitedGranules, Case.Limited);
        EXPECT_EQ(Plan.Report().ChangedFrames, 1);
    }
}

TEST_F(GainTest, LargeStepsHoldAtTheLimitsOnRealFrames) {
    const std::string Plain = Save("mpeg1-44k-stereo.mp3", {}, "plain.mp3");
    const TBytes PlainBytes = ReadFile(Plain);
    for (const int32_t Steps : {80, -150}) {
        SCOPED_TRACE(Steps);
        const TBytes Changed = ReadFile(Save("mpeg1-44k-stereo.mp3", {Steps, 0.0, 0.0}, "changed.mp3"));
        const std::vector<TFrameSpan> Frames = FramesOf(Changed);
        ASSERT_EQ(Frames.size(), FramesOf(PlainBytes).size());
        int64_t Limited = 0;
        for (size_t Index = 1; Index < Frames.size(); ++Index) {
            const TGranules Was = GranulesOf(PlainBytes, Frames[Index]);
            const TGranules Now = GranulesOf(Changed, Frames[Index]);
            for (int32_t Block = 0; Block < Was.Count; ++Block) {
                const TGranuleFields& Field = Was.Fields[static_cast<size_t>(Block)];
                const int32_t Wanted = Field.GlobalGain + Steps;
                EXPECT_EQ(Now.Fields[static_cast<size_t>(Block)].GlobalGain, std::clamp(Wanted, 0, 255));
                // Only granules with main data count as held at a limit; a granule with
                // part2_3_length 0 is clamped without being counted.
                if (Field.Part23Length > 0 && (Wanted > 255 || Wanted < 0)) ++Limited;
            }
        }
        EXPECT_GT(Limited, 0);
        EXPECT_EQ(Engine->GainReport.LimitedGranules, Limited);
    }
}

TEST_F(GainTest, LayerTwoIsRefusedAndItsPlainCutStillWorks) {
    const std::string Source = WriteFile("layer2.mp3", Frames(20));
    Engine->LoadFile(Source);
    ASSERT_TRUE(Engine->Info.Valid);
    // Both a volume step alone and a fade alone must be refused.
    for (const TGainSettings Settings : {TGainSettings{1, 0.0, 0.0}, TGainSettings{0, 0.5, 0.0}}) {
        Engine->Gain = Settings;
        try {
            Engine->SaveSegment(0, 300, Path("out.mp3"), NoTag(), TotalBytes, TotalMs);
            ADD_FAILURE() << "no refusal";
        } catch (const EGainRefused& Refusal) {
            EXPECT_NE(std::string(Refusal.what()).find("Layer II"), std::string::npos) << Refusal.what();
        }
        // A refused save must leave no output file behind.
        EXPECT_FALSE(std::filesystem::exists(Path("out.mp3")));
    }
    // With default settings the same Layer II file must still cut normally.
    Engine->Gain = {};
    EXPECT_TRUE(Engine->SaveSegment(0, 300, Path("out.mp3"), NoTag(), TotalBytes, TotalMs));
    EXPECT_EQ(TotalBytes, 12 * Mpeg1FrameBytes);
}

TEST_F(GainTest, AFrameWithABadCrcIsLeftAsItWas) {
    TBytes Source = ReadFile(DataPath("mpeg1-44k-joint-crc.mp3"));
    const std::vector<TFrameSpan> Frames = FramesOf(Source);
    ASSERT_GT(Frames.size(), 20u);
    const size_t Damaged = Frames[20].Offset;
    // Byte 5 lies in the CRC bytes that follow a CRC frame's header.
    Source[Damaged + 5] ^= 0x5A; // its CRC no longer matches its side information
    const TBytes DamagedFrame(Source.begin() + Damaged, Source.begin() + Frames[21].Offset);

    Engine->LoadFile(WriteFile("in.mp3", Source));
    Engine->Gain = {-2, 0.0, 0.0};
    ASSERT_TRUE(Engine->SaveSegment(0, INT32_MAX, Path("out.mp3"), NoTag(), TotalBytes, TotalMs));
    EXPECT_EQ(Engine->GainReport.UnreadableFrames, 1);
    // The other frames are still changed; the damaged one is counted as unreadable and copied
    // unchanged, so it appears byte for byte in the output.
    EXPECT_GT(Engine->GainReport.ChangedFrames, 30);
    const TBytes Out = ReadFile(Path("out.mp3"));
    EXPECT_NE(std::search(Out.begin(), Out.end(), DamagedFrame.begin(), DamagedFrame.end()), Out.end());
}
