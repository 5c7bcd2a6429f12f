#pragma once
// Moving a position in milliseconds by whole MPEG audio frames.

#include <cstdint>

// The position one frame (Frames = 1) or several frames (negative: back) away from
// PositionMs: the first millisecond of the frame that lies that many frames from the
// frame holding PositionMs, never before 0. Frame k covers the times from
// k * SamplesPerFrame / SampleRate seconds up to the next frame's. Without a frame
// length (either count 0), the position itself.
int64_t StepByFrames(int64_t PositionMs, int64_t Frames, int32_t SamplesPerFrame, int32_t SampleRate);
