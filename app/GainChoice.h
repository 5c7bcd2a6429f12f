#pragma once
// The loudness controls' choices (fade lengths, a volume step, a loudness to normalise
// to), their texts, and the cut settings they stand for. No widgets: the window's
// controller fills the drop-down lists from here and hands the settings to the engine.

#include <QLocale>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

#include "GainSettings.h"
#include "Loudness.h"

// Fade lengths offered, in seconds; the first is none.
inline constexpr std::array<double, 7> FadeChoicesSeconds = {0.0, 0.5, 1.0, 2.0, 3.0, 5.0, 10.0};
// Volume steps offered: -8 to +8 (about -12 to +12 dB); index 8 is no change.
inline constexpr int VolumeStepsReach = 8;
inline constexpr int NoVolumeChangeIndex = VolumeStepsReach;
// Loudness targets offered after "none" (index 0).
inline constexpr std::array<double, 3> NormaliseTargetsLufs = {-16.0, -19.0, -23.0};

// "0 s", "0.5 s", ... with the locale's decimal separator.
QStringList FadeChoiceTexts(const QLocale& Locale = QLocale::system());
// "-12.0 dB" ... "0 dB" ... "+12.0 dB".
QStringList VolumeChoiceTexts(const QLocale& Locale = QLocale::system());
QString VolumeText(int Steps, const QLocale& Locale = QLocale::system());
// "–", "-16 LUFS", "-19 LUFS", "-23 LUFS".
QStringList NormaliseChoiceTexts(const QLocale& Locale = QLocale::system());

struct TGainChoice {
    int FadeInIndex = 0;
    int FadeOutIndex = 0;
    int VolumeIndex = NoVolumeChangeIndex;
    int NormaliseIndex = 0;
};

// The settings for a save or a preview of the marked stretch. With a loudness target,
// the steps come from Measured (the marked stretch's loudness) and Normal tells them;
// while Measured is null (the decode has not finished) the volume stays unchanged.
// Indices out of range count as no change.
TGainSettings SettingsOfChoice(const TGainChoice& Choice, const TLoudness* Measured = nullptr,
                               TNormalisation* Normal = nullptr);

// The amplitude factor of Steps, for a preview's volume: 2^(Steps / 4).
double VolumeFactorOfSteps(int Steps);

// The amplitude factor that a save of the marked stretch [MarkStart, MarkEnd) with
// Settings gives timeline sample Sample: the volume step, times the fades' straight
// lines from silence at the marks; 1 outside the marks, where nothing is saved. For the
// picture and the preview, which follow the save closely (it ramps in whole steps).
double ResultFactorAt(const TGainSettings& Settings, int64_t Sample, int64_t MarkStart, int64_t MarkEnd,
                      int32_t SampleRate);

// A loudness code (LevelCode.h) scaled by an amplitude factor: silence stays silence, a
// factor of 0 gives silence, and the result stays within the codes.
uint8_t ScaledLevelCode(uint8_t Code, double Factor);

// Why fades and volume steps cannot be made on a file of this layer and format.
enum class TGainBlock { None, NotLayer3, FreeFormat };
TGainBlock GainBlockOf(int32_t Layer, bool FreeFormat);
