/*
 * Builds the loudness controls' list texts and turns the chosen list indices into fade lengths and
 * a volume step. SettingsOfChoice reads indices in the order the texts were built, and a loudness
 * target replaces the volume step. ResultFactorAt and ScaledLevelCode turn those settings into
 * amplitude factors and scaled level codes for display.
 */
#include "GainChoice.h"

#include <algorithm>
#include <cmath>

#include "LevelCode.h"

QStringList FadeChoiceTexts(const QLocale& Locale) {
    QStringList Texts;
    for (const double Seconds : FadeChoicesSeconds)
        Texts << Locale.toString(Seconds, 'g', 3) + QStringLiteral(" s");
    return Texts;
}

QString VolumeText(int Steps, const QLocale& Locale) {
    // Zero is written without a decimal; positive values get an explicit "+".
    if (Steps == 0) return QStringLiteral("0 dB");
    const double Decibels = Steps * DecibelsPerGainStep;
    return (Decibels > 0 ? QStringLiteral("+") : QString()) + Locale.toString(Decibels, 'f', 1) +
           QStringLiteral(" dB");
}

QStringList VolumeChoiceTexts(const QLocale& Locale) {
    QStringList Texts;
    // List index i stands for Steps i - VolumeStepsReach, so index 8 is no change, as
    // SettingsOfChoice reads it back.
    for (int Steps = -VolumeStepsReach; Steps <= VolumeStepsReach; ++Steps)
        Texts << VolumeText(Steps, Locale);
    return Texts;
}

QStringList NormaliseChoiceTexts(const QLocale& Locale) {
    // The leading dash is "none", so target k sits at list index k + 1.
    QStringList Texts{QStringLiteral("\u2013")};
    for (const double Target : NormaliseTargetsLufs)
        Texts << Locale.toString(Target, 'f', 0) + QStringLiteral(" LUFS");
    return Texts;
}

TGainSettings SettingsOfChoice(const TGainChoice& Choice, const TLoudness* Measured, TNormalisation* Normal) {
    const auto Fade = [](int Index) {
        // An index outside the list gives 0 seconds: no fade.
        return Index >= 0 && Index < static_cast<int>(FadeChoicesSeconds.size())
                   ? FadeChoicesSeconds[static_cast<size_t>(Index)]
                   : 0.0;
    };
    TGainSettings Settings;
    Settings.FadeInSeconds = Fade(Choice.FadeInIndex);
    Settings.FadeOutSeconds = Fade(Choice.FadeOutIndex);
    if (Choice.VolumeIndex >= 0 && Choice.VolumeIndex <= 2 * VolumeStepsReach)
        Settings.Steps = Choice.VolumeIndex - NoVolumeChangeIndex;
    if (Choice.NormaliseIndex >= 1 &&
        Choice.NormaliseIndex <= static_cast<int>(NormaliseTargetsLufs.size())) {
        // A target overrides the volume list: the steps are 0 until Measured is given.
        Settings.Steps = 0;
        if (Measured != nullptr) {
            const TNormalisation Result =
                NormaliseTo(*Measured, NormaliseTargetsLufs[static_cast<size_t>(Choice.NormaliseIndex - 1)]);
            Settings.Steps = Result.Steps;
            if (Normal != nullptr) *Normal = Result;
        }
    }
    return Settings;
}

double VolumeFactorOfSteps(int Steps) {
    // Four steps double the amplitude: Steps 4 gives 2.0, Steps -4 gives 0.5.
    return std::pow(2.0, Steps / 4.0);
}

double ResultFactorAt(const TGainSettings& Settings, int64_t Sample, int64_t MarkStart, int64_t MarkEnd,
                      int32_t SampleRate) {
    if (Sample < MarkStart || Sample >= MarkEnd || SampleRate <= 0) return 1.0;
    double Factor = VolumeFactorOfSteps(Settings.Steps);
    const auto Ramp = [SampleRate](double Seconds, int64_t FromEdge) {
        const double Samples = Seconds * SampleRate;
        // A length of zero, a negative length or NaN gives no ramp at all.
        if (!(Samples > 0.0)) return 1.0;
        // With a 1 s fade at 44100 Hz, a sample 22050 after the edge gets 0.5.
        return std::clamp(static_cast<double>(FromEdge) / Samples, 0.0, 1.0);
    };
    Factor *= Ramp(Settings.FadeInSeconds, Sample - MarkStart);
    // The fade-out counts from the last marked sample, MarkEnd - 1, which gets 0.
    Factor *= Ramp(Settings.FadeOutSeconds, MarkEnd - 1 - Sample);
    return Factor;
}

uint8_t ScaledLevelCode(uint8_t Code, double Factor) {
    if (Code == SilentLevelCode || !(Factor > 0.0)) return SilentLevelCode;
    if (Factor == 1.0) return Code;
    // Half-decibel codes: 20 log10(Factor) dB is twice as many codes.
    const double Scaled = std::round(Code + 40.0 * std::log10(Factor));
    if (Scaled < 1.0) return SilentLevelCode;
    return static_cast<uint8_t>(std::min(Scaled, 255.0));
}

TGainBlock GainBlockOf(int32_t Layer, bool FreeFormat) {
    if (Layer != 3) return TGainBlock::NotLayer3;
    if (FreeFormat) return TGainBlock::FreeFormat;
    return TGainBlock::None;
}
