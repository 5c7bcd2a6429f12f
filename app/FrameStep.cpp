#include "FrameStep.h"

int64_t StepByFrames(int64_t PositionMs, int64_t Frames, int32_t SamplesPerFrame, int32_t SampleRate) {
    if (SamplesPerFrame <= 0 || SampleRate <= 0 || PositionMs < 0) return PositionMs;
    // Whole numbers only: a frame lasts SamplesPerFrame * 1000 / SampleRate ms, which is
    // rarely a whole number (26.122... ms at 44.1 kHz), so steps must not add up its rounding.
    const int64_t FrameSamplesMs = int64_t{SamplesPerFrame} * 1000;
    const int64_t Frame = PositionMs * SampleRate / FrameSamplesMs;
    const int64_t Target = Frame + Frames;
    if (Target <= 0) return 0;
    return (Target * FrameSamplesMs + SampleRate - 1) / SampleRate; // its first whole millisecond
}
