#pragma once
// Decodes an MP3 file with libmpg123 to 32-bit float samples, as a gapless player does
// (the encoder's delay and padding that a LAME header gives are trimmed). Float output,
// so that a change of level shows without 16-bit rounding.

#include <string>
#include <vector>

struct TFloatSamples {
    int Channels = 0;
    long SampleRate = 0;
    std::vector<float> Samples; // interleaved
    size_t Frames() const { return Channels > 0 ? Samples.size() / static_cast<size_t>(Channels) : 0; }
};

// Throws std::runtime_error when the file cannot be decoded.
TFloatSamples DecodeFloat(const std::string& FileName);
