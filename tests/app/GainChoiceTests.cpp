// The loudness controls' choices: their texts and the cut settings they stand for.

#include <gtest/gtest.h>

#include "GainChoice.h"

TEST(GainChoice, TextsOfTheLists) {
    const QLocale English(QLocale::English, QLocale::UnitedStates);
    const QLocale German(QLocale::German, QLocale::Germany);
    EXPECT_EQ(FadeChoiceTexts(English).front(), "0 s");
    // The locale sets the decimal separator, so the second fade choice reads 0,5 in German.
    EXPECT_EQ(FadeChoiceTexts(German).at(1), "0,5 s");
    const QStringList Volume = VolumeChoiceTexts(English);
    // The volume list is symmetric about NoVolumeChangeIndex in steps of 1.5 dB: a front of -12.0
    // dB means a reach of 8 steps, and only the centre is written without a decimal.
    ASSERT_EQ(Volume.size(), 2 * VolumeStepsReach + 1);
    EXPECT_EQ(Volume.at(NoVolumeChangeIndex), "0 dB");
    EXPECT_EQ(Volume.front(), "-12.0 dB");
    EXPECT_EQ(Volume.at(NoVolumeChangeIndex + 1), "+1.5 dB");
    EXPECT_EQ(VolumeText(-3, German), "-4,5 dB");
    EXPECT_EQ(NormaliseChoiceTexts(English), (QStringList{"\u2013", "-16 LUFS", "-19 LUFS", "-23 LUFS"}));
}

TEST(GainChoice, SettingsOfTheChoices) {
    TLoudness Measured;
    Measured.IntegratedLufs = -20.0;
    Measured.PeakDbfs = -9.0;
    struct TCase {
        TGainChoice Choice;
        bool Measured;
        TGainSettings Want;
    } const Cases[] = {
        {{}, false, {0, 0.0, 0.0}}, // the defaults change nothing
        {{2, 5, NoVolumeChangeIndex - 2, 0}, false, {-2, 1.0, 5.0}},
        {{0, 0, NoVolumeChangeIndex + 8, 0}, false, {8, 0.0, 0.0}},
        // -16 LUFS: +4 dB is 2.66 steps, 3 whole ones; the peak (-9 dBFS) has room for them.
        {{0, 0, NoVolumeChangeIndex + 4, 1}, true, {3, 0.0, 0.0}},
        {{0, 0, NoVolumeChangeIndex, 3}, true, {-2, 0.0, 0.0}},     // -23 LUFS
        {{0, 0, NoVolumeChangeIndex + 4, 2}, false, {0, 0.0, 0.0}}, // not measured yet: no change
        {{99, -1, 1000, 9}, false, {0, 0.0, 0.0}},
    };
    // Once the file is measured, a chosen loudness replaces the volume choice: from -20 LUFS, -16
    // is +4 dB, rounded to 3 steps of 1.5, and -23 is -3 dB, exactly -2 steps. Without a
    // measurement (nullptr), or with out-of-range choices, nothing changes.
    for (const TCase& Case : Cases) {
        const TGainSettings Got = SettingsOfChoice(Case.Choice, Case.Measured ? &Measured : nullptr);
        EXPECT_EQ(Got.Steps, Case.Want.Steps);
        EXPECT_EQ(Got.FadeInSeconds, Case.Want.FadeInSeconds);
        EXPECT_EQ(Got.FadeOutSeconds, Case.Want.FadeOutSeconds);
    }
    EXPECT_FALSE(SettingsOfChoice(TGainChoice{}).Any());
    // -4 steps must give half the amplitude, to within a few ulps.
    EXPECT_DOUBLE_EQ(VolumeFactorOfSteps(-4), 0.5);
}
