#include "GainChoice.h"

#include <cmath>

QStringList FadeChoiceTexts(const QLocale& Locale) {
    QStringList Texts;
    for (const double Seconds : FadeChoicesSeconds)
        Texts << Locale.toString(Seconds, 'g', 3) + QStringLiteral(" s");
    return Texts;
}

QString VolumeText(int Steps, const QLocale& Locale) {
    if (Steps == 0) return QStringLiteral("0 dB");
    const double Decibels = Steps * DecibelsPerGainStep;
    return (Decibels > 0 ? QStringLiteral("+") : QString()) + Locale.toString(Decibels, 'f', 1) +
           QStringLiteral(" dB");
}

QStringList VolumeChoiceTexts(const QLocale& Locale) {
    QStringList Texts;
    for (int Steps = -VolumeStepsReach; Steps <= VolumeStepsReach; ++Steps)
        Texts << VolumeText(Steps, Locale);
    return Texts;
}

QStringList NormaliseChoiceTexts(const QLocale& Locale) {
    QStringList Texts{QStringLiteral("\u2013")};
    for (const double Target : NormaliseTargetsLufs)
        Texts << Locale.toString(Target, 'f', 0) + QStringLiteral(" LUFS");
    return Texts;
}

TGainSettings SettingsOfChoice(const TGainChoice& Choice, const TLoudness* Measured, TNormalisation* Normal) {
    const auto Fade = [](int Index) {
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
    return std::pow(2.0, Steps / 4.0);
}
