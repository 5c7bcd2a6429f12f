#pragma once
// Pauses: stretches of the timeline quieter than a threshold for at least a minimum
// length, found in the decoded peaks (exact to a block) or, before they are there, in
// the frames' loudness (to a frame, and only as good as that estimate).

#include <cstdint>
#include <vector>

class TDecodedPeaks;
class TFrameLoudness;

// As mp3splt's silence mode: -48 dB. Its minimum length is 0; a fifth of a second
// keeps the gaps between words and notes out.
inline constexpr double DefaultPauseBelowDb = -48.0;
inline constexpr double DefaultPauseMinSeconds = 0.2;

struct TPauseRules {
    double BelowDb = DefaultPauseBelowDb;       // quieter: every peak below this
    double MinSeconds = DefaultPauseMinSeconds; // at least this long
};

struct TPause {
    int64_t StartSample = 0; // timeline samples [StartSample, EndSample)
    int64_t EndSample = 0;
    int64_t MiddleSample() const { return StartSample + (EndSample - StartSample) / 2; }
};

// The pauses of decoded blocks, in order. Only the blocks decoded so far count; a pause
// that reaches the last of them ends there.
std::vector<TPause> FindPauses(const TDecodedPeaks& Peaks, const TPauseRules& Rules, int32_t SampleRate);

// The pauses of the frames' loudness: frame k holds timeline samples from
// k * SamplesPerFrame - LeadSamples; the timeline is TotalSamples long.
std::vector<TPause> FindPauses(const TFrameLoudness& Loudness, int32_t SamplesPerFrame, int64_t LeadSamples,
                               int64_t TotalSamples, const TPauseRules& Rules, int32_t SampleRate);

// The pause that holds Sample, or null.
const TPause* PauseAt(const std::vector<TPause>& Pauses, int64_t Sample);

// Samples as milliseconds, to the nearest.
int64_t PauseMs(int64_t Samples, int32_t SampleRate);
