#pragma once
// Which frames a sample-exact Layer III cut takes, and the encoder delay and padding
// that its header frame must carry so that a gapless decoder plays exactly the marked
// samples.
//
// The source's timeline: sample 0 is decoded output sample SourceOffset (the encoder's
// delay plus the decoder's 529 when a LAME header gave the delay, else 0). A decoder
// builds each granule's output from that granule and the one before it (the transform
// overlap and the synthesis filter's memory), so the cut starts ContextFrames frames
// before the frame that holds its first sample: 1 in MPEG-1 (two granules a frame), 2
// in MPEG-2 and 2.5. Those frames, and a helper frame that may lead them, lie in the
// part that the delay trims.

#include <cstdint>

#include "Mp3Types.h" // DecoderDelaySamples

struct TCutSource {
    int32_t SampleRate = 0;
    int32_t SamplesPerFrame = 0;
    int32_t ContextFrames = 1;
    int64_t AudioFrames = 0;
    int64_t TotalSamples = 0; // the timeline's length
    int64_t LengthMs = 0;     // the timeline's length as the marks count it
    int64_t SourceOffset = 0; // decoded output sample of timeline sample 0
};

struct TCutPlan {
    bool Empty = true;
    int64_t StartSample = 0; // timeline samples [StartSample, EndSample)
    int64_t EndSample = 0;
    int64_t FirstFrame = 0;       // first source frame written
    int64_t LastFrame = -1;       // last source frame written
    int64_t FirstPlayedFrame = 0; // the frame that holds StartSample; those before it are trimmed
    // A frame must lead the first one even when it carries no reservoir bytes: without
    // it the delay would have to be negative (a cut from the very first samples).
    bool HelperRequired = false;

    // The cut's delay, padding and audio frame count, with or without a helper frame
    // before FirstFrame.
    int32_t EncoderDelay(bool Helper) const;
    int32_t EncoderPadding(bool Helper) const;
    int64_t AudioFrames(bool Helper) const;

    int32_t SamplesPerFrame = 0;
    int64_t FirstDecodedSample = 0; // the source's decoded output sample of StartSample
};

// A mark in milliseconds as the nearest timeline sample.
int64_t MarkToSample(int64_t Ms, int32_t SampleRate);

// The plan for the marks [StartMs, EndMs). An end mark at or past LengthMs takes every
// sample to the end; a start at or past the end, or an end at or before the start,
// gives an empty plan.
TCutPlan PlanCut(const TCutSource& Source, int64_t StartMs, int64_t EndMs);
