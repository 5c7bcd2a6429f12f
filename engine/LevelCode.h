#pragma once
// A loudness as one byte, shared by the frame loudness, the decoded peaks and the pause
// search: 0 is silence (no signal at all), and a code c from 1 to 255 stands for
// (c - 255) / 2 dBFS, half-decibel steps from -127 dBFS up to full scale. A byte keeps
// the picture of ten hours in a few megabytes, and half a decibel is finer than any
// threshold a user sets.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

inline constexpr uint8_t SilentLevelCode = 0;
inline constexpr uint8_t FullScaleLevelCode = 255;

// The code of a level in dBFS; levels above full scale are kept at full scale, levels
// below -127 dBFS at the quietest code that is not silence.
inline uint8_t LevelCodeOfDb(double Db) {
    if (std::isnan(Db)) return SilentLevelCode;
    const double Code = std::round(255.0 + 2.0 * std::clamp(Db, -127.0, 0.0));
    return static_cast<uint8_t>(Code);
}

// The code of an amplitude relative to full scale (1.0 is full scale).
inline uint8_t LevelCodeOfAmplitude(double Amplitude) {
    if (!(Amplitude > 0.0)) return SilentLevelCode;
    return LevelCodeOfDb(20.0 * std::log10(Amplitude));
}

// The level in dBFS of a code; minus infinity for silence.
inline double DbOfLevelCode(uint8_t Code) {
    if (Code == SilentLevelCode) return -std::numeric_limits<double>::infinity();
    return (Code - 255.0) / 2.0;
}

// The highest code that lies below a threshold in dBFS: a stretch is "quieter than the
// threshold" when its code is at most this.
inline uint8_t HighestCodeBelow(double ThresholdDb) {
    if (ThresholdDb > 0.0) return FullScaleLevelCode;
    const double Code = std::ceil(255.0 + 2.0 * ThresholdDb) - 1.0;
    return static_cast<uint8_t>(std::clamp(Code, 0.0, 255.0));
}
