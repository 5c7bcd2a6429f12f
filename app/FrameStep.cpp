#include "FrameStep.h"

namespace {

// For Numerator >= 0 and Denominator > 0.
int64_t CeilDiv(int64_t Numerator, int64_t Denominator) {
    return (Numerator + Denominator - 1) / Denominator;
}

} // namespace

int64_t StepByFrames(int64_t PositionMs, int64_t Frames, int32_t SamplesPerFrame, int32_t SampleRate,
                     int64_t LeadSamples) {
    if (SamplesPerFrame <= 0 || SampleRate <= 0 || PositionMs < 0 || LeadSamples < 0) return PositionMs;
    // In samples times 1000, so that nothing is rounded until the end: a frame lasts
    // 26.122... ms at 44.1 kHz, and steps must not add up its rounding.
    const int64_t FrameUnits = int64_t{SamplesPerFrame} * 1000;
    const int64_t LeadUnits = LeadSamples * 1000;
    const auto BoundaryMs = [&](int64_t Frame) {
        const int64_t Units = Frame * FrameUnits - LeadUnits;
        return Units <= 0 ? int64_t{0} : Units / SampleRate;
    };
    int64_t Position = PositionMs;
    for (int64_t Step = 0; Step < (Frames < 0 ? -Frames : Frames); ++Step) {
        if (Frames > 0) {
            // The first frame whose boundary lies after Position.
            Position = BoundaryMs(CeilDiv((Position + 1) * SampleRate + LeadUnits, FrameUnits));
        } else {
            if (Position == 0) break;
            // The last frame whose boundary lies before Position.
            Position = BoundaryMs(CeilDiv(Position * SampleRate + LeadUnits, FrameUnits) - 1);
        }
    }
    return Position;
}
