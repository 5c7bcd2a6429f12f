#pragma once
// Loudness changes that a Layer III cut carries without decoding: a constant change and
// fades at its edges, made by rewriting each granule's global_gain (the scale of its
// whole spectrum, in steps of 2^(1/4), about 1.5 dB). Only the side information changes,
// in place: frame lengths and the bit reservoir stay as they are, and a frame's CRC is
// computed again. Frames that need no change are not touched.
//
// A fade is a ramp of whole steps per granule that follows a straight line in amplitude,
// from silence (global_gain 0) at the cut's edge to the full level N seconds in.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

#include "CutPlan.h"
#include "GainSettings.h"
#include "Mp3Header.h"

// Why fades and volume changes cannot be made on a stream with this first frame header,
// or empty when they can: only Layer III has a global_gain, and a free-format stream is
// not cut frame by frame.
std::string GainRefusal(const TFrameHeader& Reference);

class TGainPlan {
public:
    // No change at all.
    TGainPlan() = default;
    // The change for the cut Plan of a source at SampleRate.
    TGainPlan(const TGainSettings& Settings, const TCutPlan& Plan, int32_t SampleRate);

    bool Active() const { return Enabled; }

    // What the granule whose decoded output begins at decoded sample GranuleStart gets:
    // steps to add, or Silence.
    static constexpr int32_t Silence = std::numeric_limits<int32_t>::min();
    int32_t StepsAt(int64_t GranuleStart) const;

    // Whether source frame FrameIndex (of SamplesPerFrame samples) is left as it is.
    bool Unchanged(int64_t FrameIndex) const;
    // The last frame of the run of unchanged frames from FrameIndex on, at most Last;
    // FrameIndex - 1 when FrameIndex itself changes.
    int64_t UnchangedThrough(int64_t FrameIndex, int64_t Last) const;

    // The last frame of the run of changed frames from FrameIndex (a changed one) on, at
    // most Last.
    int64_t ChangedThrough(int64_t FrameIndex, int64_t Last) const;

    // Changes source frame FrameIndex (Frame, FrameBytes long, with Header) in place.
    // False when it stays as it was (no change due, or its side information unreadable).
    bool Apply(uint8_t* Frame, size_t FrameBytes, const TFrameHeader& Header, int64_t FrameIndex);

    const TGainReport& Report() const { return Counts; }

private:
    bool Enabled = false;
    int32_t Steps = 0;
    int64_t FadeInSamples = 0;
    int64_t FadeOutSamples = 0;
    int64_t FirstDecoded = 0; // decoded output samples of the cut: [FirstDecoded, EndDecoded)
    int64_t EndDecoded = 0;
    int64_t SamplesPerFrame = 0;
    // Frames [FirstFullFrame, FadeOutFrame) have no fade in any granule.
    int64_t FirstFullFrame = 0;
    int64_t FadeOutFrame = std::numeric_limits<int64_t>::max();
    TGainReport Counts;
};
