/*
 * Reads and prints the command line's time words. ParseTimeWord handles an "end-" word by reading
 * the rest again with AllowEnd off, so "end-end" is refused. Other words are split at the dot and
 * the colons and read with the two digit helpers. ResolveTimeMs turns a word into a position once
 * the audio's length is known, and the two format functions print words back as hh:mm:ss.fff.
 */
#include "TimeWords.h"

#include <climits>
#include <cstdio>
#include <string>
#include <vector>

namespace {

bool AllDigits(std::string_view Text) {
    if (Text.empty()) return false;
    for (const char Character : Text)
        if (Character < '0' || Character > '9') return false;
    return true;
}

// A whole number of up to 12 digits (enough for any time the engine takes, and no
// overflow while reading).
std::optional<int64_t> ReadWhole(std::string_view Digits) {
    // The 12-digit cap keeps each part below 10^12, so the later sums times 60 stay well inside
    // int64_t.
    if (!AllDigits(Digits) || Digits.size() > 12) return std::nullopt;
    int64_t Value = 0;
    for (const char Digit : Digits)
        Value = Value * 10 + (Digit - '0');
    return Value;
}

// A fraction's digits as milliseconds, rounded to the nearest (half up).
std::optional<int64_t> ReadFractionMs(std::string_view Digits) {
    if (!AllDigits(Digits)) return std::nullopt;
    int64_t Ms = 0;
    // Only the first three digits count, and missing ones are zeros: "5" gives 500, and "0125"
    // gives 12, rounded to 13 by its fourth digit. An empty fraction, as in "90.", is refused.
    for (size_t Index = 0; Index < 3; ++Index)
        Ms = Ms * 10 + (Index < Digits.size() ? Digits[Index] - '0' : 0);
    if (Digits.size() > 3 && Digits[3] >= '5') ++Ms;
    return Ms;
}

} // namespace

std::optional<TTimeWord> ParseTimeWord(std::string_view Word, bool AllowEnd) {
    if (Word == "end") {
        if (!AllowEnd) return std::nullopt;
        return TTimeWord{0, true};
    }
    if (Word.starts_with("end-")) {
        const std::optional<TTimeWord> Back = ParseTimeWord(Word.substr(4), false);
        // A zero back-count ("end-0") means the end itself, so it follows AllowEnd just as "end"
        // does.
        if (!Back || (Back->Ms == 0 && !AllowEnd)) return std::nullopt;
        return TTimeWord{Back->Ms, true};
    }
    std::string_view Whole = Word;
    int64_t FractionMs = 0;
    if (const size_t Dot = Word.find('.'); Dot != std::string_view::npos) {
        const std::optional<int64_t> Fraction = ReadFractionMs(Word.substr(Dot + 1));
        if (!Fraction) return std::nullopt;
        FractionMs = *Fraction;
        Whole = Word.substr(0, Dot);
    }
    // Split at the colons: 1 part (seconds), 2 (minutes, seconds) or 3 (hours too).
    std::vector<std::string_view> Parts;
    size_t From = 0;
    while (true) {
        const size_t Colon = Whole.find(':', From);
        // An empty part, as in "1::30" or ":30", is pushed too, and ReadWhole then refuses it.
        Parts.push_back(
            Whole.substr(From, Colon == std::string_view::npos ? std::string_view::npos : Colon - From));
        if (Colon == std::string_view::npos) break;
        From = Colon + 1;
    }
    if (Parts.size() > 3) return std::nullopt;
    std::vector<int64_t> Values;
    for (size_t Index = 0; Index < Parts.size(); ++Index) {
        const std::optional<int64_t> Value = ReadWhole(Parts[Index]);
        if (!Value) return std::nullopt;
        // After the first part, minutes and seconds are two digits below 60.
        if (Index > 0 && (Parts[Index].size() != 2 || *Value >= 60)) return std::nullopt;
        Values.push_back(*Value);
    }
    int64_t Seconds = 0;
    for (const int64_t Value : Values)
        Seconds = Seconds * 60 + Value;
    if (Seconds > INT32_MAX / 1000 + 1) return std::nullopt;
    const int64_t Ms = Seconds * 1000 + FractionMs;
    if (Ms > INT32_MAX) return std::nullopt;
    return TTimeWord{Ms, false};
}

std::string FormatTimeMs(int64_t Ms) {
    char Text[48];
    // Hours do not wrap at 24: 90000000 ms prints as "25:00:00.000".
    std::snprintf(Text, sizeof Text, "%02lld:%02lld:%02lld.%03lld", static_cast<long long>(Ms / 3600000),
                  static_cast<long long>(Ms / 60000 % 60), static_cast<long long>(Ms / 1000 % 60),
                  static_cast<long long>(Ms % 1000));
    return Text;
}

std::optional<int64_t> ResolveTimeMs(const TTimeWord& Time, int64_t LengthMs) {
    if (!Time.End) return Time.Ms;
    // For "end-30" with 20000 ms of audio there is no value; with 252500 ms it gives 222500.
    if (Time.Ms > LengthMs) return std::nullopt;
    return LengthMs - Time.Ms;
}

std::string FormatTimeWord(const TTimeWord& Time) {
    if (Time.IsEnd()) return "end";
    return Time.End ? "end-" + FormatTimeMs(Time.Ms) : FormatTimeMs(Time.Ms);
}
