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

// Throws std::runtime_error when the pipeline fails. WithID3v2 puts GStreamer's ID3 tag
// reader before the parser, as a player's decodebin does for a file with an ID3v2 tag
// (the parser alone may take bytes of a tag, such as a chapter's 0xFF offsets, for frames).
TDecodedSamples DecodeSamples(const std::string& FileName, bool WithID3v2 = false);

// Decodes an MP3 file to 16-bit samples with libmpg123 on its own, as mpg123 and ffmpeg
// play it: gapless, after the delay and padding of a LAME-style header of any encoder
// ("LAME...", "Lavc...", "Lavf..."). Throws std::runtime_error when it cannot.
TDecodedSamples DecodeSamplesMpg123(const std::string& FileName);
