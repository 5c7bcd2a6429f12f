// The K-weighting and the loudness track against libebur128, the reference that measured
// loudness before our own filter: the same samples (committed files decoded by libmpg123,
// and generated signals at the rates no file has) must give the same 400 ms block energies,
// the same integrated loudness and the same sample peak. And the filter at 48 kHz must be
// the table that loudness meters publish.

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include <ebur128.h>
#include <gtest/gtest.h>

#include "KWeighting.h"
#include "Loudness.h"
#include "Mpg123Samples.h"

namespace {

struct TReference {
    double IntegratedLufs = -HUGE_VAL;
    double PeakDbfs = -HUGE_VAL;
    std::vector<double> BlockLufs; // the 400 ms block that ends with 100 ms step 3, 4, ...
};

// libebur128 fed step by step, its momentary loudness read at the end of every step.
TReference MeasureWithLibebur128(const std::vector<float>& Samples, int32_t Rate, int Channels) {
    struct TCloser {
        void operator()(ebur128_state* State) const { ebur128_destroy(&State); }
    };
    const std::unique_ptr<ebur128_state, TCloser> State(
        ebur128_init(static_cast<unsigned>(Channels), static_cast<unsigned long>(Rate),
                     EBUR128_MODE_I | EBUR128_MODE_SAMPLE_PEAK));
    if (!State) throw std::runtime_error("libebur128 cannot start");
    TReference Reference;
    const size_t StepFrames = static_cast<size_t>((Rate + 5) / 10);
    const size_t Frames = Samples.size() / static_cast<size_t>(Channels);
    for (size_t Frame = 0, Step = 0; Frame < Frames; Frame += StepFrames, ++Step) {
        const size_t Take = std::min(StepFrames, Frames - Frame);
        ebur128_add_frames_float(State.get(), Samples.data() + Frame * static_cast<size_t>(Channels), Take);
        double Momentary = -HUGE_VAL;
        if (Take == StepFrames && Step >= 3 && ebur128_loudness_momentary(State.get(), &Momentary) == 0)
            Reference.BlockLufs.push_back(Momentary);
    }
    ebur128_loudness_global(State.get(), &Reference.IntegratedLufs);
    double Peak = 0.0;
    for (int Channel = 0; Channel < Channels; ++Channel) {
        double ChannelPeak = 0.0;
        ebur128_sample_peak(State.get(), static_cast<unsigned>(Channel), &ChannelPeak);
        Peak = std::max(Peak, ChannelPeak);
    }
    if (Peak > 0.0) Reference.PeakDbfs = 20.0 * std::log10(Peak);
    return Reference;
}

// Measures the samples with our track, fed in uneven pieces (so that filter runs end
// anywhere in a step), and compares every block, the whole and the peak with libebur128.
void ExpectAsLibebur128(const std::vector<float>& Samples, int32_t Rate, int Channels) {
    TLoudnessTrack Track(Rate, Channels);
    const size_t Frames = Samples.size() / static_cast<size_t>(Channels);
    const size_t Pieces[] = {1152, 37, 4410, 1, 20000};
    for (size_t Frame = 0, Piece = 0; Frame < Frames; ++Piece) {
        const size_t Take = std::min(Pieces[Piece % std::size(Pieces)], Frames - Frame);
        Track.Add(Samples.data() + Frame * static_cast<size_t>(Channels), Take);
        Frame += Take;
    }
    const TReference Reference = MeasureWithLibebur128(Samples, Rate, Channels);
    ASSERT_GT(Reference.BlockLufs.size(), 5u);

    const int64_t StepSamples = (Rate + 5) / 10;
    int AudibleBlocks = 0;
    for (size_t Block = 0; Block < Reference.BlockLufs.size(); ++Block) {
        // The stretch of exactly one block: its loudness when it is over the -70 LUFS gate.
        const int64_t First = static_cast<int64_t>(Block) * StepSamples;
        const TLoudness One = Track.Over(First, First + 4 * StepSamples);
        const double Want = Reference.BlockLufs[Block];
        SCOPED_TRACE(testing::Message() << "block " << Block << ": libebur128 " << Want << " LUFS");
        if (Want > -69.99) {
            EXPECT_NEAR(One.IntegratedLufs, Want, 1e-5);
            ++AudibleBlocks;
        } else if (Want < -70.01) {
            EXPECT_FALSE(One.Measured());
        }
    }
    EXPECT_GT(AudibleBlocks, 0);
    const TLoudness Whole = Track.Whole();
    EXPECT_NEAR(Whole.IntegratedLufs, Reference.IntegratedLufs, 0.01);
    EXPECT_DOUBLE_EQ(Whole.PeakDbfs, Reference.PeakDbfs);
}

// Seconds of generated audio that crosses both filters and both gates: a sweep from 20 Hz
// to near the Nyquist frequency, a 50 Hz tone (under the high-pass), noise 20 dB quieter
// (under the relative gate), digital silence (under the absolute gate, and the filter's
// decay into it), and a tone again. The channels differ in level and phase.
std::vector<float> Program(int32_t Rate, int Channels) {
    std::vector<float> Samples;
    std::mt19937 Noise(Rate);
    std::uniform_real_distribution<double> Uniform(-1.0, 1.0);
    const double Top = 0.45 * Rate;
    const auto Seconds = [Rate](double Count) { return static_cast<int64_t>(Count * Rate); };
    const auto Push = [&](int64_t Count, auto Value) {
        for (int64_t Sample = 0; Sample < Count; ++Sample)
            for (int Channel = 0; Channel < Channels; ++Channel)
                Samples.push_back(static_cast<float>(Value(Sample, Channel) / (1.0 + 0.5 * Channel)));
    };
    Push(Seconds(2.0), [&](int64_t Sample, int Channel) {
        // Phase of a logarithmic sweep: f(t) = 20 (Top / 20)^(t / 2 s).
        const double Time = static_cast<double>(Sample) / Rate;
        const double Growth = std::log(Top / 20.0) / 2.0;
        const double Phase = 2 * std::numbers::pi * 20.0 * (std::exp(Growth * Time) - 1.0) / Growth;
        return 0.25 * std::sin(Phase + Channel);
    });
    Push(Seconds(1.0), [&](int64_t Sample, int Channel) {
        return 0.5 * std::sin(2 * std::numbers::pi * 50.0 * static_cast<double>(Sample) / Rate + Channel);
    });
    Push(Seconds(1.5), [&](int64_t, int) { return 0.025 * Uniform(Noise); });
    Push(Seconds(1.2), [](int64_t, int) { return 0.0; });
    Push(Seconds(0.8), [&](int64_t Sample, int) {
        return 0.1 * std::sin(2 * std::numbers::pi * 997.0 * static_cast<double>(Sample) / Rate);
    });
    return Samples;
}

} // namespace

TEST(KWeighting, At48kHzTheFilterIsThePublishedTable) {
    // The two stages as BS.1770 prints them, to 14 decimals.
    const TKWeightingCoefficients Weights = KWeightingFor(48000);
    const double Published = 5e-15;
    EXPECT_NEAR(Weights.Shelf.B0, 1.53512485958697, Published);
    EXPECT_NEAR(Weights.Shelf.B1, -2.69169618940638, Published);
    EXPECT_NEAR(Weights.Shelf.B2, 1.19839281085285, Published);
    EXPECT_NEAR(Weights.Shelf.A1, -1.69065929318241, Published);
    EXPECT_NEAR(Weights.Shelf.A2, 0.73248077421585, Published);
    EXPECT_EQ(Weights.HighPass.B0, 1.0);
    EXPECT_EQ(Weights.HighPass.B1, -2.0);
    EXPECT_EQ(Weights.HighPass.B2, 1.0);
    EXPECT_NEAR(Weights.HighPass.A1, -1.99004745483398, Published);
    EXPECT_NEAR(Weights.HighPass.A2, 0.99007225036621, Published);
}

TEST(KWeighting, CommittedFilesMeasureAsLibebur128MeasuresThem) {
    for (const char* Name : {"play-3s.mp3", "mpeg1-44k-stereo.mp3", "vbr-44k-stereo.mp3", "pauses.mp3",
                             "mpeg2-22k-stereo.mp3", "mpeg2-22k-mono.mp3", "mpeg25-8k-mono.mp3"}) {
        SCOPED_TRACE(Name);
        const TFloatSamples Decoded = DecodeFloat(std::string(CLIPVANE_TEST_DATA_DIR) + "/" + Name);
        ExpectAsLibebur128(Decoded.Samples, static_cast<int32_t>(Decoded.SampleRate), Decoded.Channels);
    }
}

TEST(KWeighting, GeneratedAudioMeasuresAsLibebur128MeasuresItAtEveryRate) {
    // The rates of MPEG audio, one and two channels, and three (each weighted 1.0 as well).
    struct TCase {
        int32_t Rate;
        int Channels;
    } const Cases[] = {
        {8000, 1},  {11025, 2}, {12000, 1}, {16000, 2}, {22050, 1},
        {24000, 2}, {32000, 2}, {44100, 2}, {48000, 2}, {48000, 3},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(testing::Message() << Case.Rate << " Hz, " << Case.Channels << " channels");
        ExpectAsLibebur128(Program(Case.Rate, Case.Channels), Case.Rate, Case.Channels);
    }
}
