/*
 * Both FindPauses forms hand QuietRuns a unit count, a unit size, a lead and a test for one unit.
 * Decoded blocks have no lead; Layer III frames use the analysis' lead. QuietRuns turns runs of
 * quiet units into TPause ranges in timeline samples, sorted and not overlapping, which PauseAt's
 * binary search relies on.
 */
#include "Pauses.h"

#include <algorithm>
#include <cmath>

#include "DecodedPeaks.h"
#include "FrameLoudness.h"

namespace {

// Runs of quiet units, unit k covering timeline samples from k * UnitSamples - Lead.
template <class IsQuiet>
std::vector<TPause> QuietRuns(int64_t Units, int64_t UnitSamples, int64_t LeadSamples, int64_t TotalSamples,
                              const TPauseRules& Rules, int32_t SampleRate, IsQuiet Quiet) {
    std::vector<TPause> Pauses;
    // A negative minimum counts as 0; at 44100 Hz the default 0.2 s needs 8820 samples.
    const int64_t MinSamples =
        static_cast<int64_t>(std::ceil(std::max(Rules.MinSeconds, 0.0) * std::max(SampleRate, 1)));
    const auto Close = [&](int64_t First, int64_t End) {
        TPause Pause;
        // Clamped to the timeline, so a run lying wholly in the lead or past the end becomes empty
        // and is dropped.
        Pause.StartSample = std::clamp<int64_t>(First * UnitSamples - LeadSamples, 0, TotalSamples);
        Pause.EndSample = std::clamp<int64_t>(End * UnitSamples - LeadSamples, 0, TotalSamples);
        if (Pause.EndSample > Pause.StartSample && Pause.EndSample - Pause.StartSample >= MinSamples)
            Pauses.push_back(Pause);
    };
    int64_t RunStart = -1;
    for (int64_t Unit = 0; Unit < Units; ++Unit) {
        if (Quiet(Unit)) {
            if (RunStart < 0) RunStart = Unit;
        } else if (RunStart >= 0) {
            Close(RunStart, Unit);
            RunStart = -1;
        }
    }
    // A run still open at the last unit ends there.
    if (RunStart >= 0) Close(RunStart, Units);
    return Pauses;
}

} // namespace

std::vector<TPause> FindPauses(const TDecodedPeaks& Peaks, const TPauseRules& Rules, int32_t SampleRate) {
    const uint8_t Highest = HighestCodeBelow(Rules.BelowDb);
    return QuietRuns(Peaks.BlocksDone(), Peaks.BlockSamples(), 0, Peaks.TotalSamples(), Rules, SampleRate,
                     [&](int64_t Block) { return Peaks.Block(Block).High <= Highest; });
}

std::vector<TPause> FindPauses(const TFrameLoudness& Loudness, int32_t SamplesPerFrame, int64_t LeadSamples,
                               int64_t TotalSamples, const TPauseRules& Rules, int32_t SampleRate) {
    const uint8_t Highest = HighestCodeBelow(Rules.BelowDb);
    return QuietRuns(Loudness.Frames(), SamplesPerFrame, LeadSamples, TotalSamples, Rules, SampleRate,
                     [&](int64_t Frame) { return Loudness.At(Frame).High <= Highest; });
}

const TPause* PauseAt(const std::vector<TPause>& Pauses, int64_t Sample) {
    // Finds the first pause starting after Sample; only the one before it can hold Sample. With
    // [100, 200) and [300, 400), sample 250 lands on the first pause and is past its end, so the
    // result is null.
    const auto After =
        std::upper_bound(Pauses.begin(), Pauses.end(), Sample,
                         [](int64_t Value, const TPause& Pause) { return Value < Pause.StartSample; });
    if (After == Pauses.begin()) return nullptr;
    const TPause& Candidate = *std::prev(After);
    return Sample < Candidate.EndSample ? &Candidate : nullptr;
}

int64_t PauseMs(int64_t Samples, int32_t SampleRate) {
    if (SampleRate <= 0) return 0;
    // Rounded half up: 150 samples at 44100 Hz, 3.4 ms, give (150000 + 22050) / 44100 = 3.
    return (Samples * 1000 + SampleRate / 2) / SampleRate;
}
