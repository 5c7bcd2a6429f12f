#pragma once
// Decodes an MP3 file to 16-bit samples through GStreamer, as a gapless player does:
// the parser trims the encoder's delay and padding that a LAME header gives.

#include <cstdint>
#include <string>
#include <vector>

struct TDecodedSamples {
    int Channels = 0;
    int SampleRate = 0;
    std::vector<int16_t> Samples; // interleaved
    int64_t Frames() const { return Channels > 0 ? static_cast<int64_t>(Samples.size()) / Channels : 0; }
};

// Throws std::runtime_error when the pipeline fails.
TDecodedSamples DecodeSamples(const std::string& FileName);
