#pragma once
// The time words of clipvane-cut's command line: seconds ("90", "90.5"), "mm:ss[.fff]",
// "hh:mm:ss[.fff]", and "end" where an end is asked for.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A time read from the command line: milliseconds, or the end of the audio.
struct TTimeWord {
    int64_t Ms = 0;
    bool End = false;
};

// Reads one word. Fractions of a second are rounded to the nearest millisecond; the
// time must fit the engine's signed 32-bit milliseconds. "end" only when AllowEnd.
// No value for anything else (signs, blanks, exponents, seconds or minutes of 60 in
// the colon forms, empty parts).
std::optional<TTimeWord> ParseTimeWord(std::string_view Word, bool AllowEnd);

// The milliseconds as "hh:mm:ss.fff".
std::string FormatTimeMs(int64_t Ms);
