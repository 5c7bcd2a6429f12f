// Loudness as EBU R128 measures it, over the whole timeline and over stretches of it, and
// the volume step that normalises it under a peak ceiling; on generated tones of known
// loudness and on a committed file decoded by libmpg123.

#include <cmath>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "GainSettings.h"
#include "Loudness.h"
#include "Mpg123Samples.h"

namespace {

// Seconds of a 1 kHz tone at PeakDbfs in every channel.
std::vector<float> Tone(int32_t Rate, int Channels, double Seconds, double PeakDbfs) {
    const double Amplitude = std::pow(10.0, PeakDbfs / 20.0);
    std::vector<float> Samples;
    for (int64_t Sample = 0; Sample < static_cast<int64_t>(Seconds * Rate); ++Sample)
        for (int Channel = 0; Channel < Channels; ++Channel)
            Samples.push_back(
                static_cast<float>(Amplitude * std::sin(2 * std::numbers::pi * 1000.0 * Sample / Rate)));
    return Samples;
}

TLoudnessTrack& Feed(TLoudnessTrack& Track, const std::vector<float>& Samples, int Channels, size_t Chunk) {
    const size_t Frames = Samples.size() / static_cast<size_t>(Channels);
    for (size_t Frame = 0; Frame < Frames; Frame += Chunk)
        Track.Add(Samples.data() + Frame * static_cast<size_t>(Channels), std::min(Chunk, Frames - Frame));
    return Track;
}

} // namespace

TEST(Loudness, TonesOfKnownLoudnessInAnyChunks) {
    // A 1 kHz tone at -20 dBFS measures -20 LUFS in two channels, 3 dB less in one.
    struct TCase {
        int32_t Rate;
        int Channels;
        double PeakDbfs, WantLufs;
    } const Cases[] = {
        {48000, 2, -20.0, -20.0},
        {44100, 1, -20.0, -23.01},
        {22050, 2, -6.0, -6.0},
        {8000, 1, -30.0, -33.01},
    };
    for (const TCase& Case : Cases) {
        for (const size_t Chunk : {size_t{1152}, size_t{37}, size_t{1000000}}) {
            SCOPED_TRACE(testing::Message()
                         << Case.Rate << " Hz, " << Case.Channels << " channels, chunks of " << Chunk);
            TLoudnessTrack Track(Case.Rate, Case.Channels);
            const TLoudness Whole =
                Feed(Track, Tone(Case.Rate, Case.Channels, 3.0, Case.PeakDbfs), Case.Channels, Chunk).Whole();
            EXPECT_EQ(Track.SamplesAdded(), 3 * Case.Rate);
            EXPECT_NEAR(Whole.IntegratedLufs, Case.WantLufs, 0.1);
            EXPECT_NEAR(Whole.PeakDbfs, Case.PeakDbfs, 0.05);
        }
    }
}

TEST(Loudness, StretchesGateOnTheirOwnBlocks) {
    TLoudnessTrack Track(44100, 2);
    Feed(Track, Tone(44100, 2, 3.0, -20.0), 2, 4096);
    Feed(Track, Tone(44100, 2, 3.0, -30.0), 2, 4096);
    Feed(Track, std::vector<float>(2 * 44100 * 2, 0.0f), 2, 4096); // two seconds of silence
    struct TCase {
        double FromSeconds, ToSeconds;
        double WantLufs, WantPeak;
    } const Cases[] = {
        {0.0, 3.0, -20.0, -20.0},
        {3.0, 6.0, -30.0, -30.0},
        // The 400 ms blocks, one every 100 ms, in energies of the -20 dBFS tone: 27 of 1,
        // three across the step (0.775, 0.55, 0.325), 27 of 0.1, three into the silence
        // (0.075, 0.05, 0.025), the rest 0, under the absolute gate. The relative gate
        // (a tenth of their mean, 0.0525) leaves out 0.05 and 0.025: 31.425 over 58.
        {0.0, 8.0, -20.0 + 10 * std::log10(31.425 / 58), -20.0},
        // From 2.1 s (the first whole step): 6 of 1, the three across, 27 of 0.1.
        {2.05, 6.0, -20.0 + 10 * std::log10(10.35 / 36), -20.0},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(testing::Message() << Case.FromSeconds << " to " << Case.ToSeconds << " s");
        const TLoudness Stretch = Track.Over(static_cast<int64_t>(Case.FromSeconds * 44100),
                                             static_cast<int64_t>(Case.ToSeconds * 44100));
        EXPECT_NEAR(Stretch.IntegratedLufs, Case.WantLufs, 0.15);
        EXPECT_NEAR(Stretch.PeakDbfs, Case.WantPeak, 0.05);
    }
    // Silence, and a stretch shorter than one block: no loudness (a short one has a peak).
    EXPECT_FALSE(Track.Over(6 * 44100, 8 * 44100).Measured());
    EXPECT_FALSE(std::isfinite(Track.Over(6 * 44100, 8 * 44100).PeakDbfs));
    const TLoudness Short = Track.Over(44100, 44100 + 44100 / 4);
    EXPECT_FALSE(Short.Measured());
    EXPECT_NEAR(Short.PeakDbfs, -20.0, 0.05);
}

TEST(Loudness, NormalisingTakesTheNearestWholeStepUnderThePeakCeiling) {
    struct TCase {
        double Lufs, PeakDbfs, Target;
        int32_t WantSteps;
        bool Held;
    } const Cases[] = {
        {-20.0, -6.0, -16.0, 3, false},  // +4 dB: 2.66 steps, rounded to 3; peak -1.48
        {-20.0, -3.0, -16.0, 1, true},   // the peak allows one step (-1.49 dBFS), not two
        {-10.0, -0.5, -16.0, -4, false}, // down needs no room
        {-20.0, -0.5, -16.0, 0, true},   // already over the ceiling: not raised, not lowered
        {-16.3, -8.0, -16.0, 0, false},  // nearer with no step than with one
        {-23.0, -20.0, -23.0, 0, false},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(testing::Message()
                     << Case.Lufs << " LUFS, peak " << Case.PeakDbfs << " to " << Case.Target);
        TLoudness Loudness;
        Loudness.IntegratedLufs = Case.Lufs;
        Loudness.PeakDbfs = Case.PeakDbfs;
        const TNormalisation Normal = NormaliseTo(Loudness, Case.Target);
        EXPECT_EQ(Normal.Steps, Case.WantSteps);
        EXPECT_EQ(Normal.HeldByPeak, Case.Held);
        EXPECT_NEAR(Normal.ResultLufs, Case.Lufs + Case.WantSteps * DecibelsPerGainStep, 1e-9);
        if (Case.WantSteps > 0) {
            EXPECT_LE(Normal.ResultPeakDbfs, -1.0);
        }
    }
    EXPECT_EQ(NormaliseTo(TLoudness{}, -16.0).Steps, 0); // silence is left alone
}

TEST(Loudness, ACommittedFileMeasuresAsFfmpegMeasuresIt) {
    // ffmpeg -i play-3s.mp3 -af ebur128 -f null -: I = -16.2 LUFS (see tests/data/README.md).
    const TFloatSamples Decoded = DecodeFloat(std::string(CLIPVANE_TEST_DATA_DIR) + "/play-3s.mp3");
    TLoudnessTrack Track(static_cast<int32_t>(Decoded.SampleRate), Decoded.Channels);
    Track.Add(Decoded.Samples.data(), Decoded.Frames());
    EXPECT_NEAR(Track.Whole().IntegratedLufs, -16.2, 0.2);
}
