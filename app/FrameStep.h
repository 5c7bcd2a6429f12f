#pragma once
// Moving a position in milliseconds by whole MPEG audio frames.

#include <cstdint>

// The position Frames frame boundaries after PositionMs (before it when negative), as a whole
// millisecond: the last one at or before that boundary, never below 0. Frame k begins on the
// timeline at (k * SamplesPerFrame - LeadSamples) / SampleRate seconds, LeadSamples being what
// a gapless decoder skips before the timeline's 0; a start mark put there takes frame k as the
// first whole frame. From a position between two boundaries, one step back goes to the frame's
// own start. Without a frame length (either count 0), the position itself.
int64_t StepByFrames(int64_t PositionMs, int64_t Frames, int32_t SamplesPerFrame, int32_t SampleRate,
                     int64_t LeadSamples = 0);
