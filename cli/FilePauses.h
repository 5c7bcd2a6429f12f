#pragma once
// The pauses of an analysed file, as the tool's pauses command, split --at-pauses and
// cut --trim-silence find them: from its decoded audio, or from the frames' loudness.

#include <string>
#include <vector>

#include "Mp3Analysis.h"
#include "Pauses.h"

struct TFilePauses {
    std::vector<TPause> Pauses;
    std::string From;                  // what they were found in: "decoded" or "frames"
    std::vector<std::string> Warnings; // what the user should know, one line each
};

// With Fast, from the frames' loudness where the frames carry it (Layer III with a
// bitrate), else decoded. A decode that stops part-way is a warning, and the pauses of
// what was decoded are kept.
TFilePauses FilePauses(const TMp3Analysis& Engine, const TPauseRules& Rules, bool Fast);

// Split times in the middle of each pause, in ms, rising; pauses that touch the start or
// the end of the audio split nothing off.
std::vector<int64_t> PauseSplitTimes(const TMp3Analysis& Engine, const std::vector<TPause>& Pauses);
