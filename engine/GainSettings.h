#pragma once
// What a Layer III cut may change of its loudness (see GainPlan.h), and what it reports.

#include <cstdint>
#include <stdexcept>

// 20 log10(2^(1/4)): the decibels of one global_gain step.
inline constexpr double DecibelsPerGainStep = 1.5051499783199060;

struct TGainSettings {
    int32_t Steps = 0; // +1 is one global_gain step louder
    double FadeInSeconds = 0.0;
    double FadeOutSeconds = 0.0;

    bool Any() const { return Steps != 0 || FadeInSeconds > 0.0 || FadeOutSeconds > 0.0; }
};

// A save with fades or a volume change asked of a stream that cannot have them. what()
// is the reason.
class EGainRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The whole number of steps nearest to Decibels.
int32_t GainStepsOfDecibels(double Decibels);

struct TGainReport {
    int64_t ChangedFrames = 0;
    // Granules whose global_gain the change would have pushed past 0 or 255: held there.
    int64_t LimitedGranules = 0;
    // Frames whose side information could not be read (too short, forbidden values, a
    // CRC that does not match): left as they were.
    int64_t UnreadableFrames = 0;
};
