// The loudness picture: the frames' side information, the decoded peaks, the pyramid
// that answers ranges, the pauses, and the decode worker stopped part-way.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

#include "DecodedPeaks.h"
#include "FrameLoudness.h"
#include "Mp3Fixtures.h"
#include "Pauses.h"

namespace {

std::string DataFile(const std::string& Name) {
    return std::string(CLIPVANE_TEST_DATA_DIR) + "/" + Name;
}

// Decodes the whole open file on this thread.
std::unique_ptr<TDecodedPeaks> DecodeAll(const TMp3DataInfo& Info, TDecodeResult* Result = nullptr) {
    auto Peaks = std::make_unique<TDecodedPeaks>(Info.TotalSamples);
    std::atomic<bool> Cancel{false};
    const TDecodeResult Outcome = DecodePeaks(PeakSourceOf(Info), *Peaks, Cancel);
    if (Result) *Result = Outcome;
    return Peaks;
}

constexpr int32_t Rate = 44100;

} // namespace

TEST(LevelPyramid, RangesAgreeWithAPlainScan) {
    for (const auto Rule : {TLevelPyramid::TLowRule::Minimum, TLevelPyramid::TLowRule::Maximum}) {
        for (const bool Grows : {false, true}) {
            TLevelPyramid Pyramid(Rule);
            Pyramid.Reset(Grows ? 3 : 1000, Grows); // a growing one starts too small
            std::vector<TLevelSpan> Items;
            uint32_t Seed = 7;
            for (int Index = 0; Index < 1000; ++Index) {
                Seed = Seed * 1103515245 + 12345;
                const uint8_t A = static_cast<uint8_t>(Seed >> 16);
                const uint8_t B = static_cast<uint8_t>(Seed >> 8);
                Items.push_back({std::min(A, B), std::max(A, B)});
                ASSERT_TRUE(Pyramid.Push(Items.back()));
            }
            EXPECT_EQ(Pyramid.Push({}), Grows); // full: only a growing one takes more
            for (const auto& [First, End, Available] :
                 std::vector<std::array<int64_t, 3>>{{0, 1000, 1000},
                                                     {3, 4, 1000},
                                                     {7, 9, 1000},
                                                     {1, 999, 1000},
                                                     {64, 512, 1000},
                                                     {500, 900, 700},
                                                     {10, 2000, 1000}}) {
                TLevelSpan Expected{};
                bool Any = false;
                for (int64_t Index = First; Index < std::min(End, Available); ++Index) {
                    const TLevelSpan Item = Items[static_cast<size_t>(Index)];
                    const bool Min = Rule == TLevelPyramid::TLowRule::Minimum;
                    Expected.Low = !Any  ? Item.Low
                                   : Min ? std::min(Expected.Low, Item.Low)
                                         : std::max(Expected.Low, Item.Low);
                    Expected.High = !Any ? Item.High : std::max(Expected.High, Item.High);
                    Any = true;
                }
                TLevelSpan Span;
                ASSERT_TRUE(Pyramid.Over(First, End, Available, Span)) << First << " " << End;
                EXPECT_EQ(Span.Low, Expected.Low) << First << " " << End << " " << Available;
                EXPECT_EQ(Span.High, Expected.High) << First << " " << End << " " << Available;
            }
            TLevelSpan Span;
            EXPECT_FALSE(Pyramid.Over(5, 5, Span));
            EXPECT_FALSE(Pyramid.Over(1001, 1200, Span));
        }
    }
}

TEST(LevelCode, ThresholdsAndCodes) {
    EXPECT_EQ(LevelCodeOfDb(0.0), 255);
    EXPECT_EQ(LevelCodeOfDb(-48.0), 159);
    EXPECT_EQ(LevelCodeOfAmplitude(0.0), SilentLevelCode);
    EXPECT_EQ(LevelCodeOfDb(-300.0), 1); // very quiet is still not silence
    EXPECT_EQ(HighestCodeBelow(-48.0), 158);
    EXPECT_EQ(HighestCodeBelow(-47.75), 159);
    EXPECT_DOUBLE_EQ(DbOfLevelCode(159), -48.0);
}

// Frame heads of every kind, with side information of random bytes: the levels worked
// out two at a time with AVX2 are those worked out one head at a time, to the bit.
TEST(FrameHeads, TwoAtATimeAgreesWithOneByOne) {
    struct TKind {
        const char* What;
        uint8_t VersionBits; // of header byte 1
        bool Crc;
        uint8_t Mode; // channel mode, header byte 3's top bits
    };
    const std::vector<TKind> Kinds = {
        {"MPEG-1 stereo", 0x18, false, 0x00},       {"MPEG-1 joint stereo, CRC", 0x18, true, 0x40},
        {"MPEG-1 dual channel", 0x18, false, 0x80}, {"MPEG-1 mono, CRC", 0x18, true, 0xC0},
        {"MPEG-1 mono", 0x18, false, 0xC0},         {"MPEG-2 stereo, CRC", 0x10, true, 0x00},
        {"MPEG-2 joint stereo", 0x10, false, 0x40}, {"MPEG-2 mono", 0x10, false, 0xC0},
        {"MPEG-2.5 mono, CRC", 0x00, true, 0xC0},   {"MPEG-2.5 stereo", 0x00, false, 0x00},
    };
    uint32_t Seed = 12345;
    const auto Random = [&Seed] {
        Seed = Seed * 1664525 + 1013904223;
        return static_cast<uint8_t>(Seed >> 24);
    };
    const auto HeadOf = [&](const TKind& Kind) {
        TFrameHead Head;
        for (uint8_t& Byte : Head.Bytes)
            Byte = Random();
        Head.Bytes[0] = 0xFF;
        Head.Bytes[1] = static_cast<uint8_t>(0xE2 | Kind.VersionBits | (Kind.Crc ? 0 : 1));
        Head.Bytes[3] = static_cast<uint8_t>(Kind.Mode | (Head.Bytes[3] & 0x3F));
        // Side information all zero (every part2_3_length 0: silence) or all ones (the
        // largest fields), now and then.
        const uint8_t Pick = Random();
        if (Pick < 16) std::fill(Head.Bytes + 4, Head.Bytes + FrameHeadBytes, uint8_t{0});
        if (Pick > 240) std::fill(Head.Bytes + 4, Head.Bytes + FrameHeadBytes, uint8_t{0xFF});
        if (Pick == 128) Head.Bytes[0] = 0; // a head marked silent
        return Head;
    };
    // Whether AVX2 did the work; the first head whose levels differ goes to Differs.
    const auto Compare = [](const std::vector<TFrameHead>& Heads, size_t& Differs) {
        std::vector<TLevelSpan> Expected(Heads.size());
        std::vector<TLevelSpan> Got(Heads.size());
        LevelsOfHeadsOneByOne(Heads.data(), Heads.size(), Expected.data());
        const bool Vector = LevelsOfHeadsAvx2(Heads.data(), Heads.size(), Got.data());
        if (!Vector) LevelsOfHeads(Heads.data(), Heads.size(), Got.data());
        Differs = Heads.size();
        for (size_t Index = 0; Index < Heads.size() && Differs == Heads.size(); ++Index)
            if (Got[Index].Low != Expected[Index].Low || Got[Index].High != Expected[Index].High)
                Differs = Index;
        return Vector;
    };
    bool Vector = false;
    for (const TKind& Kind : Kinds) {
        SCOPED_TRACE(Kind.What);
        std::vector<TFrameHead> Heads;
        for (int Index = 0; Index < 4001; ++Index)
            Heads.push_back(HeadOf(Kind)); // an odd count
        size_t Differs = 0;
        Vector = Compare(Heads, Differs);
        EXPECT_EQ(Differs, Heads.size()) << "the first head whose levels differ";
    }
    {
        SCOPED_TRACE("kinds mixed from head to head");
        std::vector<TFrameHead> Heads;
        for (int Index = 0; Index < 4000; ++Index)
            Heads.push_back(HeadOf(Kinds[Random() % Kinds.size()]));
        // Opening with two heads marked silent, of one kind by their other bytes.
        Heads[0] = Heads[1] = HeadOf(Kinds[0]);
        Heads[0].Bytes[0] = Heads[1].Bytes[0] = 0;
        size_t Differs = 0;
        Compare(Heads, Differs);
        EXPECT_EQ(Differs, Heads.size()) << "the first head whose levels differ";
    }
    if (!Vector) GTEST_SKIP() << "this processor has no AVX2: only the one-by-one levels were checked";
}

// A file many batches long, read across several windows: every frame's level is the one
// its own head gives.
TEST_F(EngineTest, FrameLoudnessOfALongFileIsEachFramesOwn) {
    for (const char* Name : {"mpeg1-44k-stereo.mp3", "mpeg1-44k-joint-crc.mp3", "mpeg2-22k-mono-crc.mp3",
                             "mpeg2-22k-stereo.mp3", "vbr-44k-stereo.mp3"}) {
        SCOPED_TRACE(Name);
        Engine->LoadFile(DataFile(Name));
        const TBytes Source = ReadFile(DataFile(Name));
        // The frames after the header frame, repeated.
        TFrameHeader First;
        ASSERT_TRUE(DecodeFrameHeader(Source.data() + Engine->Info.AudioStart, First));
        const int64_t Start = Engine->Info.AudioStart + (Engine->Info.Xing ? First.FrameBytes : 0);
        const TBytes Audio(Source.begin() + Start, Source.begin() + Engine->Info.AudioEnd);
        TBytes Long;
        while (Long.size() < 1200 * 1024)
            Long.insert(Long.end(), Audio.begin(), Audio.end());
        Engine->LoadFile(WriteFile("long.mp3", Long));
        const TFrameLoudness& Frames = Engine->FrameLoudness();
        ASSERT_EQ(Frames.Frames(), Engine->Info.AudioFrames);

        Long.resize(Long.size() + FrameHeadBytes); // room for the last head
        size_t Offset = 0;
        TFrameHeader Header;
        for (int64_t Frame = 0; Frame < Frames.Frames(); ++Frame) {
            ASSERT_TRUE(DecodeFrameHeader(Long.data() + Offset, Header)) << "frame " << Frame;
            const TLevelSpan Expected = FrameLoudnessOf(Long.data() + Offset);
            ASSERT_EQ(Frames.At(Frame).Low, Expected.Low) << "frame " << Frame;
            ASSERT_EQ(Frames.At(Frame).High, Expected.High) << "frame " << Frame;
            Offset += static_cast<size_t>(Header.FrameBytes);
        }
        EXPECT_EQ(Offset + FrameHeadBytes, Long.size());
    }
}

// The first second is a tone at -12 dBFS, the second one digital silence.
TEST_F(EngineTest, LoudAndSilentHalvesAgreeInFramesAndDecode) {
    Engine->LoadFile(DataFile("loud-then-silent.mp3"));
    ASSERT_TRUE(Engine->Info.Valid);
    const TMp3DataInfo& Info = Engine->Info;
    const TFrameLoudness& Frames = Engine->FrameLoudness();
    ASSERT_EQ(Frames.Frames(), Info.AudioFrames);

    const int64_t Lead = Info.LeadSamples;
    const auto FrameOf = [&](double Seconds) { return (static_cast<int64_t>(Seconds * Rate) + Lead) / 1152; };
    TLevelSpan Loud;
    TLevelSpan Silent;
    ASSERT_TRUE(Frames.Over(FrameOf(0.1), FrameOf(0.9), Loud));
    ASSERT_TRUE(Frames.Over(FrameOf(1.1), FrameOf(1.9), Silent));
    EXPECT_GT(Loud.Low, SilentLevelCode);
    EXPECT_EQ(Silent.High, SilentLevelCode);

    TDecodeResult Result;
    const auto Peaks = DecodeAll(Info, &Result);
    ASSERT_EQ(Result.Outcome, TDecodeOutcome::Finished) << Result.Error;
    EXPECT_TRUE(Peaks->Complete());
    ASSERT_TRUE(Peaks->Over(Rate / 10, Rate * 9 / 10, Loud));
    ASSERT_TRUE(Peaks->Over(Rate * 11 / 10, Rate * 19 / 10, Silent));
    EXPECT_NEAR(DbOfLevelCode(Loud.High), -12.0, 0.6); // the tone's peak
    EXPECT_NEAR(DbOfLevelCode(Loud.Low), -15.0, 0.6);  // and its RMS, 3 dB below
    EXPECT_LT(DbOfLevelCode(Silent.High), -90.0);
}

// The decoded timeline starts where the cuts' does: the tone begins at sample 0.
TEST_F(EngineTest, DecodedBlocksLieOnTheMarksTimeline) {
    Engine->LoadFile(DataFile("pauses.mp3")); // 0.5 s of silence, then the tone
    const auto Peaks = DecodeAll(Engine->Info);
    const int64_t ToneStart = Rate / 2;
    const int32_t Block = Peaks->BlockSamples();
    TLevelSpan Before;
    TLevelSpan After;
    ASSERT_TRUE(Peaks->Over(0, ToneStart - 2 * Block, Before));
    ASSERT_TRUE(Peaks->Over(ToneStart + Block, ToneStart + 3 * Block, After));
    EXPECT_LT(DbOfLevelCode(Before.High), -60.0);
    EXPECT_GT(DbOfLevelCode(After.High), -14.0);
}

// pauses.mp3: silence 0-0.5 s, tone to 1.5, silence to 1.8, tone to 2.6, silence to 2.7,
// tone to 3.5, silence to the end at 4.0.
TEST_F(EngineTest, PausesAtKnownPlaces) {
    Engine->LoadFile(DataFile("pauses.mp3"));
    const TMp3DataInfo& Info = Engine->Info;
    const auto Peaks = DecodeAll(Info);
    struct TCase {
        const char* What;
        TPauseRules Rules;
        std::vector<std::pair<double, double>> Expected; // seconds
    };
    const std::vector<TCase> Cases = {
        {"defaults", {}, {{0.0, 0.5}, {1.5, 1.8}, {3.5, 4.0}}},
        {"short ones too", {-48.0, 0.05}, {{0.0, 0.5}, {1.5, 1.8}, {2.6, 2.7}, {3.5, 4.0}}},
        {"long ones only", {-48.0, 0.4}, {{0.0, 0.5}, {3.5, 4.0}}},
        {"none that long", {-48.0, 5.0}, {}},
        {"the tone is quiet too", {-6.0, 0.2}, {{0.0, 4.0}}},
    };
    const double Tolerance = 1152.0 / Rate; // one frame
    for (const TCase& Case : Cases) {
        const std::vector<TPause> Pauses = FindPauses(*Peaks, Case.Rules, Rate);
        ASSERT_EQ(Pauses.size(), Case.Expected.size()) << Case.What;
        for (size_t Index = 0; Index < Pauses.size(); ++Index) {
            EXPECT_NEAR(Pauses[Index].StartSample / double{Rate}, Case.Expected[Index].first, Tolerance)
                << Case.What << " " << Index;
            EXPECT_NEAR(Pauses[Index].EndSample / double{Rate}, Case.Expected[Index].second, Tolerance)
                << Case.What << " " << Index;
        }
    }
    // The frames' loudness finds the digital silences too, to within a frame.
    const std::vector<TPause> FramePauses = FindPauses(Engine->FrameLoudness(), Info.SamplesPerFrame,
                                                       Info.LeadSamples, Info.TotalSamples, {}, Rate);
    ASSERT_EQ(FramePauses.size(), 3u);
    EXPECT_NEAR(FramePauses[1].StartSample / double{Rate}, 1.5, Tolerance);
    EXPECT_NEAR(FramePauses[1].EndSample / double{Rate}, 1.8, Tolerance);
    EXPECT_EQ(PauseAt(FramePauses, FramePauses[1].MiddleSample()), &FramePauses[1]);
    EXPECT_EQ(PauseAt(FramePauses, Rate), nullptr);
}

TEST_F(EngineTest, OtherLayersAndOneFrameFiles) {
    // Layer II: no side information to read, the decode alone draws it.
    Engine->LoadFile(WriteFile("layer2.mp3", Frames(20)));
    ASSERT_TRUE(Engine->Info.Valid);
    EXPECT_EQ(Engine->FrameLoudness().Frames(), 0);

    // One Layer III frame is a picture of one frame.
    const TBytes Encoded = ReadFile(DataFile("play-3s.mp3")); // no header frame, 156/157-byte frames
    Engine->LoadFile(WriteFile("one.mp3", TBytes(Encoded.begin(), Encoded.begin() + 156)));
    ASSERT_TRUE(Engine->Info.Valid);
    EXPECT_EQ(Engine->FrameLoudness().Frames(), 1);
    TDecodeResult Result;
    const auto Peaks = DecodeAll(Engine->Info, &Result);
    EXPECT_NE(Result.Outcome, TDecodeOutcome::Cancelled);
}

// Junk amid the frames: the frames around it are drawn, the decode goes on past it.
TEST_F(EngineTest, DamagedFilesDrawWhatCanBeRead) {
    TBytes Encoded = ReadFile(DataFile("loud-then-silent.mp3"));
    const TBytes Junk(3000, 0x55);
    Encoded.insert(Encoded.begin() + static_cast<std::ptrdiff_t>(Encoded.size() / 4), Junk.begin(),
                   Junk.end());
    Engine->LoadFile(WriteFile("damaged.mp3", Encoded));
    ASSERT_TRUE(Engine->Info.Valid);
    EXPECT_EQ(Engine->FrameLoudness().Frames(), Engine->Info.AudioFrames);
    TDecodeResult Result;
    const auto Peaks = DecodeAll(Engine->Info, &Result);
    EXPECT_EQ(Result.Outcome, TDecodeOutcome::Finished) << Result.Error;
    EXPECT_GT(Peaks->BlocksDone(), Peaks->Blocks() * 9 / 10);

    // A file cut short after the analysis: the decode keeps what it read.
    Engine->LoadFile(WriteFile("short.mp3", ReadFile(DataFile("pauses.mp3"))));
    const TPeakSource Source = PeakSourceOf(Engine->Info);
    std::filesystem::resize_file(Source.FileName, static_cast<uintmax_t>(Source.AudioEnd / 2));
    TDecodedPeaks Shortened(Source.TotalSamples);
    std::atomic<bool> Cancel{false};
    DecodePeaks(Source, Shortened, Cancel);
    EXPECT_GT(Shortened.BlocksDone(), 0);
    EXPECT_LT(Shortened.BlocksDone(), Shortened.Blocks());
}

// A decode stopped part-way by the next file, as the window does when another file opens.
TEST_F(EngineTest, WorkerCancelledMidDecode) {
    // A long file: the pauses file many times over, so the decode is still running.
    const TBytes One = ReadFile(DataFile("play-3s.mp3"));
    TBytes Long;
    for (int Copy = 0; Copy < 200; ++Copy)
        Long.insert(Long.end(), One.begin(), One.end());
    Engine->LoadFile(WriteFile("long.mp3", Long));
    ASSERT_TRUE(Engine->Info.Valid);

    std::mutex Lock;
    std::condition_variable Changed;
    int64_t Reported = 0;
    bool Finished = false;
    TDecodeOutcome Outcome = TDecodeOutcome::Finished;
    {
        TPeakWorker Worker(
            PeakSourceOf(Engine->Info),
            [&](int64_t Blocks) {
                std::lock_guard<std::mutex> Guard(Lock);
                Reported = Blocks;
                Changed.notify_all();
            },
            [&](const TDecodeResult& Result) {
                std::lock_guard<std::mutex> Guard(Lock);
                Finished = true;
                Outcome = Result.Outcome;
                Changed.notify_all();
            });
        std::shared_ptr<const TDecodedPeaks> Peaks = Worker.Peaks();
        std::unique_lock<std::mutex> Guard(Lock);
        Changed.wait(Guard, [&] { return Reported > 0 || Finished; });
        Guard.unlock();
        // The next file opens while the first is decoded.
        Engine->LoadFile(DataFile("pauses.mp3"));
        TPeakWorker Next(PeakSourceOf(Engine->Info), {}, {});
        (void)Peaks->BlocksDone();
    } // both workers end here: cancelled, joined
    EXPECT_TRUE(Finished);
    EXPECT_TRUE(Outcome == TDecodeOutcome::Finished || Outcome == TDecodeOutcome::Cancelled);
}
