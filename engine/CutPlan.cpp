/*
 * Turns millisecond marks into timeline samples and then into source frames. PlanCut fills a
 * TCutPlan, and the plan's own methods then work out the delay, padding and frame count from its
 * fields, so they only mean something once PlanCut has set it.
 */
#include "CutPlan.h"

#include <algorithm>

int64_t MarkToSample(int64_t Ms, int32_t SampleRate) {
    if (Ms <= 0) return 0;
    // Beyond any audio (292 000 years at 1 kHz): kept from overflowing.
    constexpr int64_t MaxMs = INT64_MAX / 1000 / 1000;
    // Adding 500 before dividing rounds to the nearest sample. For example, 1001 ms at 44100 Hz
    // gives (44144100 + 500) / 1000 = 44144.
    return (std::min(Ms, MaxMs) * SampleRate + 500) / 1000;
}

int32_t TCutPlan::EncoderDelay(bool Helper) const {
    const int64_t FirstWritten = FirstFrame - (Helper ? 1 : 0);
    // These are the decoded samples of the first written frame that come before the cut's first
    // sample. A helper frame moves the first written frame one frame earlier, so the delay grows
    // by one frame's samples.
    return static_cast<int32_t>(FirstDecodedSample - FirstWritten * SamplesPerFrame - DecoderDelaySamples);
}

int64_t TCutPlan::AudioFrames(bool Helper) const {
    return Empty ? 0 : LastFrame - FirstFrame + 1 + (Helper ? 1 : 0);
}

int32_t TCutPlan::EncoderPadding(bool Helper) const {
    return static_cast<int32_t>(AudioFrames(Helper) * SamplesPerFrame - (EndSample - StartSample) -
                                EncoderDelay(Helper));
}

TCutPlan PlanCut(const TCutSource& Source, int64_t StartMs, int64_t EndMs) {
    TCutPlan Plan;
    Plan.SamplesPerFrame = Source.SamplesPerFrame;
    const int64_t Spf = Source.SamplesPerFrame;
    if (Spf <= 0 || Source.SampleRate <= 0 || Source.AudioFrames <= 0) return Plan;

    // The last sample a decoder puts out for these frames bounds the timeline too.
    const int64_t Decodable = Source.AudioFrames * Spf - Source.SourceOffset;
    // The length is capped by what the frames can decode, so a stated TotalSamples that runs past
    // the audio cannot place the end beyond it.
    const int64_t Total = std::clamp<int64_t>(Source.TotalSamples, 0, std::max<int64_t>(Decodable, 0));
    Plan.StartSample = std::min(MarkToSample(StartMs, Source.SampleRate), Total);
    Plan.EndSample =
        EndMs >= Source.LengthMs ? Total : std::min(MarkToSample(EndMs, Source.SampleRate), Total);
    if (Plan.EndSample <= Plan.StartSample) return Plan;

    Plan.Empty = false;
    Plan.FirstDecodedSample = Plan.StartSample + Source.SourceOffset;
    const int64_t EndDecoded = Plan.EndSample + Source.SourceOffset;
    // Example: Spf 1152, FirstDecodedSample 3000 and ContextFrames 1 give FirstPlayedFrame 2 and
    // FirstFrame 1. An EndDecoded of 5000 gives LastFrame 4999 / 1152 = 4.
    Plan.FirstPlayedFrame = Plan.FirstDecodedSample / Spf;
    Plan.FirstFrame = std::max<int64_t>(0, Plan.FirstPlayedFrame - Source.ContextFrames);
    Plan.LastFrame = std::min((EndDecoded - 1) / Spf, Source.AudioFrames - 1);
    // A negative delay means the context frames cannot reach back far enough, so a frame must be
    // written before FirstFrame.
    Plan.HelperRequired = Plan.EncoderDelay(false) < 0;
    return Plan;
}
