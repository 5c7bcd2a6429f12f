#pragma once
// The benchmarks' source file: hours of 128 kbit/s 44.1 kHz audio behind a 4 KB ID3v2 tag
// and an "Info" frame, frames with varied payloads, and an ID3v1 tag at the end.

#include <cstdint>
#include <string>

constexpr int32_t BenchFrameBytes = 417;               // 128 kbit/s at 44100 Hz, no padding
constexpr double BenchFrameMs = 1152 * 1000.0 / 44100; // 26.12 ms

// Writes the file (exits with a message when it cannot); returns its play length in ms.
int32_t WriteBenchFile(const std::string& FileName, int Hours);
