#pragma once
// The time words of clipvane-cut's command line: seconds ("90", "90.5"), "mm:ss[.fff]",
// "hh:mm:ss[.fff]", any of them counted back from the end ("end-30", "end-1:30"), and
// "end" where an end is asked for.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A time read from the command line: milliseconds from the start, or (End) milliseconds
// back from the end of the audio; "end" itself is End with 0.
struct TTimeWord {
    int64_t Ms = 0;
    bool End = false;

    bool IsEnd() const { return End && Ms == 0; }
};

// Reads one word. Fractions of a second are rounded to the nearest millisecond; the
// time must fit the engine's signed 32-bit milliseconds. "end" and "end-0" only when
// AllowEnd. No value for anything else (signs, blanks, exponents, seconds or minutes of
// 60 in the colon forms, empty parts).
std::optional<TTimeWord> ParseTimeWord(std::string_view Word, bool AllowEnd);

// The time in milliseconds from the start of audio LengthMs long: "end" is LengthMs;
// no value for a time counted back past the start.
std::optional<int64_t> ResolveTimeMs(const TTimeWord& Time, int64_t LengthMs);

// The word as typed back: "end", "end-00:00:30.000" or "00:01:00.000".
std::string FormatTimeWord(const TTimeWord& Time);

// The milliseconds as "hh:mm:ss.fff".
std::string FormatTimeMs(int64_t Ms);
