#pragma once
// The loudness options of clipvane-cut: fades at each output's edges, a volume change in
// whole steps of global_gain (about 1.5 dB), normalisation of each output to a loudness,
// and loudness figures for info. What the tool tells about them goes to standard error.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "GainSettings.h"
#include "Loudness.h"

struct TGainOptions {
    std::optional<double> GainDb;
    double FadeInSeconds = 0.0;
    double FadeOutSeconds = 0.0;
    std::optional<double> NormalizeLufs;

    bool Any() const { return GainDb || FadeInSeconds > 0.0 || FadeOutSeconds > 0.0 || NormalizeLufs; }
};

// Takes Option when it is one of --gain, --fade-in, --fade-out and --normalize, reading
// its value with Value; false for any other option. Throws EUsageError.
bool ParseGainOption(const std::string& Option, const std::function<std::string()>& Value,
                     TGainOptions& Options);

// The settings for one output: the fades, and the steps of --gain (Steps from the
// loudness normalisation are set by the caller).
TGainSettings GainSettingsOf(const TGainOptions& Options);

// "--gain 2 dB is applied as +1.5 dB (whole steps of about 1.5 dB)", or empty when
// --gain is a whole number of steps already (or not given).
std::string GainRoundingNote(const TGainOptions& Options);

// What a normalisation did, for standard error: the loudness measured, the steps taken
// and the loudness and peak after them.
std::string NormalisationNote(const TLoudness& Measured, const TNormalisation& Normal, double TargetLufs);

// What the gain of one output left undone: granules held at the limit of global_gain,
// frames left as they were. Empty when nothing.
std::string GainReportNote(const TGainReport& Report);

// A number of LUFS or dBFS for JSON: one decimal, or null when there is none.
std::string JsonDecibels(double Value);
