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
