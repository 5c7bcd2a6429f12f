/*
 * Parses clipvane-cut's loudness options into TGainOptions, then turns them into settings for each
 * output and into notes for standard error. Each ParseGainOption call handles one option and reads
 * a value only for its own options. After each call it checks that --gain and --normalize have not
 * both been given. GainSettingsOf and the note builders read the finished options, and
 * JsonDecibels formats figures for JSON.
 */
#include "GainOptions.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "CommandLine.h"
#include "TimeWords.h"

namespace {

double NumberOf(const std::string& Option, const std::string& Word) {
    char* End = nullptr;
    const double Value = std::strtod(Word.c_str(), &End);
    // The whole word must be consumed, so "3dB" and "" are refused. Values strtod accepts but that
    // are not finite, such as "inf" or "nan", are refused too.
    if (Word.empty() || End != Word.c_str() + Word.size() || !std::isfinite(Value))
        throw EUsageError("bad number \"" + Word + "\" for " + Option);
    return Value;
}

double SecondsOf(const std::string& Option, const std::string& Word) {
    const std::optional<TTimeWord> Time = ParseTimeWord(Word, false);
    if (!Time) throw EUsageError("bad time \"" + Word + "\" for " + Option);
    // Whole milliseconds become seconds, e.g. 1500 ms gives 1.5.
    return static_cast<double>(Time->Ms) / 1000.0;
}

std::string Decibels(double Value, const char* Unit) {
    char Text[32];
    // Always signed, with one decimal: 1.5 gives "+1.5 dB" and -3 gives "-3.0 dB".
    std::snprintf(Text, sizeof Text, "%+.1f %s", Value, Unit);
    return Text;
}

} // namespace

bool ParseGainOption(const std::string& Option, const std::function<std::string()>& Value,
                     TGainOptions& Options) {
    if (Option == "--gain") {
        // A second --gain is an error rather than overriding the first; the fades just take the
        // last value given.
        if (Options.GainDb) throw EUsageError("--gain given twice");
        const double Db = NumberOf(Option, Value());
        // Beyond this every granule is at a limit of global_gain (0 to 255).
        if (std::abs(Db) > 255 * DecibelsPerGainStep)
            throw EUsageError("--gain lies beyond what MP3 frames hold");
        Options.GainDb = Db;
    } else if (Option == "--fade-in") {
        Options.FadeInSeconds = SecondsOf(Option, Value());
    } else if (Option == "--fade-out") {
        Options.FadeOutSeconds = SecondsOf(Option, Value());
    } else if (Option == "--normalize" || Option == "--normalise") {
        if (Options.NormalizeLufs) throw EUsageError(Option + " given twice");
        const double Lufs = NumberOf(Option, Value());
        // Both bounds are inclusive, so -70 and 0 are accepted.
        if (Lufs > 0.0 || Lufs < -70.0) throw EUsageError(Option + " takes a loudness from -70 to 0 LUFS");
        Options.NormalizeLufs = Lufs;
    } else {
        return false;
    }
    // Checked after whichever of the two came second, so the order on the command line does not
    // matter.
    if (Options.GainDb && Options.NormalizeLufs)
        throw EUsageError("--gain and --normalize exclude each other");
    return true;
}

TGainSettings GainSettingsOf(const TGainOptions& Options) {
    TGainSettings Settings;
    // Without --gain, Steps is 0 here.
    Settings.Steps = Options.GainDb ? GainStepsOfDecibels(*Options.GainDb) : 0;
    Settings.FadeInSeconds = Options.FadeInSeconds;
    Settings.FadeOutSeconds = Options.FadeOutSeconds;
    return Settings;
}

std::string GainRoundingNote(const TGainOptions& Options) {
    if (!Options.GainDb) return {};
    const int32_t Steps = GainStepsOfDecibels(*Options.GainDb);
    const double Applied = Steps * DecibelsPerGainStep;
    // When rounding to whole steps moves the gain by less than 0.05 dB, there is no note.
    if (std::abs(Applied - *Options.GainDb) < 0.05) return {};
    char Given[32];
    std::snprintf(Given, sizeof Given, "%g", *Options.GainDb);
    return std::string("--gain ") + Given + " dB is applied as " + Decibels(Applied, "dB") + " (" +
           std::to_string(Steps) + " whole step" + std::string(std::abs(Steps) == 1 ? "" : "s") +
           " of about 1.5 dB)";
}

std::string NormalisationNote(const TLoudness& Measured, const TNormalisation& Normal, double TargetLufs) {
    if (!Measured.Measured()) return "too short or too quiet to measure its loudness; left as it is";
    std::string Note = "loudness " + Decibels(Measured.IntegratedLufs, "LUFS") + ", ";
    // Zero steps reads "no change". Otherwise the note gives the steps in decibels and then the
    // step count.
    Note += Normal.Steps == 0 ? std::string("no change")
                              : Decibels(Normal.Steps * DecibelsPerGainStep, "dB") + " (" +
                                    std::to_string(Normal.Steps) + " steps)";
    Note += " to " + Decibels(Normal.ResultLufs, "LUFS") + ", sample peak " +
            Decibels(Normal.ResultPeakDbfs, "dBFS");
    // The target is named only when the peak ceiling held the gain back. It is printed with %g, so
    // -14 shows as "-14".
    if (Normal.HeldByPeak) {
        char Target[32];
        std::snprintf(Target, sizeof Target, "%g", TargetLufs);
        Note += std::string(" (held back from ") + Target + " LUFS by the -1 dBFS peak ceiling)";
    }
    return Note;
}

std::string GainReportNote(const TGainReport& Report) {
    std::string Note;
    // Each count picks the singular or plural sentence by comparing with 1.
    if (Report.LimitedGranules > 0)
        Note +=
            std::to_string(Report.LimitedGranules) +
            (Report.LimitedGranules == 1 ? " granule reached the limit of global_gain and was held there"
                                         : " granules reached the limit of global_gain and were held there");
    if (Report.UnreadableFrames > 0) {
        // The two parts are joined by "; " only when both are present, so an empty result means
        // there is nothing to report.
        if (!Note.empty()) Note += "; ";
        Note += std::to_string(Report.UnreadableFrames) +
                (Report.UnreadableFrames == 1
                     ? " frame whose side information could not be read was left unchanged"
                     : " frames whose side information could not be read were left unchanged");
    }
    return Note;
}

std::string JsonDecibels(double Value) {
    // A NaN or infinite value has no JSON number form, so it is written as null.
    if (!std::isfinite(Value)) return "null";
    char Text[32];
    std::snprintf(Text, sizeof Text, "%.1f", Value);
    return Text;
}
