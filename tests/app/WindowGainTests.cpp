// The loudness controls on the real window's Waveform page: where they sit, the picture
// and the preview volume that follow them, "Normalise to" from the page's own decode,
// and the files that take no fades.

#include "ComboBox.h"
#include "GainChoice.h"
#include "GainPanel.h"
#include "LevelCode.h"
#include "Loudness.h"
#include "WaveformData.h"
#include "WaveformView.h"
#include "WindowFixture.h"

namespace {

constexpr int32_t Rate = 44100;

// The peak code of the picture's column over [FromMs, ToMs).
uint8_t PeakCode(const TWaveformData& Data, int64_t FromMs, int64_t ToMs) {
    TWaveColumn Column;
    EXPECT_TRUE(Data.Column(FromMs * Rate / 1000, ToMs * Rate / 1000, Column));
    return Column.Peak;
}

// Picks Index in List as the user does: the list tells the window.
void Choose(TComboBox* List, int Index) {
    List->SetItemIndex(Index);
    emit List->activated(Index);
}

// A Layer II stream of silent frames (MPEG-1, 128 kbit/s, 44.1 kHz, stereo).
QByteArray LayerTwoFrames(int Count) {
    QByteArray Frame(417, '\0');
    Frame[0] = char(0xFF);
    Frame[1] = char(0xFD);
    Frame[2] = char(0x80);
    return Frame.repeated(Count);
}

} // namespace

TEST_F(WindowTest, LoudnessControlsLieBelowThePictureOnTheWaveformPage) {
    TGainPanel* Panel = Window->GainPanel;
    EXPECT_EQ(Panel->parentWidget(), Window->TabSheet3);
    Window->RzPageControl1->SetActivePage(Window->TabSheet3);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
    EXPECT_TRUE(Panel->isVisible());
    EXPECT_TRUE(Window->WaveformView1->isVisible());
    EXPECT_LE(Window->WaveformView1->geometry().bottom(), Panel->geometry().top());
    EXPECT_TRUE(Window->TabSheet3->rect().contains(Panel->geometry()));
    for (TComboBox* List :
         {Panel->ComboFadeIn, Panel->ComboFadeOut, Panel->ComboVolume, Panel->ComboNormalise}) {
        EXPECT_TRUE(List->isVisible());
        EXPECT_TRUE(Panel->rect().contains(List->geometry())) << List->objectName().toStdString();
    }
    // No file: no reason to show, nothing changes.
    EXPECT_TRUE(Panel->LabelGainState->Caption().isEmpty());
    EXPECT_DOUBLE_EQ(Window->PlayVolume(), 1.0);
}

TEST_F(WindowTest, PictureAndPreviewVolumeShowTheFadesAndTheVolumeStep) {
    Open(Copy("pauses.mp3")); // tone from 0.5 s to 1.5 s
    ASSERT_TRUE(WaitFor([&] { return Window->Waveform()->Decoded(); }));
    const TWaveformData& Data = *Window->Waveform();
    const uint8_t Plain = PeakCode(Data, 1000, 1010);
    ASSERT_GT(Plain, 200);

    // Eight steps down (-12.04 dB): 24 half-decibel codes lower between the marks.
    Choose(Window->GainPanel->ComboVolume, 0);
    EXPECT_NEAR(PeakCode(Data, 1000, 1010), Plain - 24, 1);
    // A 2 s fade in from the start mark at 0: at 1 s half the amplitude (6 dB, 12 codes)
    // further down; at the start silence.
    Choose(Window->GainPanel->ComboFadeIn, 3);
    EXPECT_NEAR(PeakCode(Data, 1000, 1010), Plain - 24 - 12, 1);

    // The preview's volume follows the same steps where it plays.
    Choose(Window->GainPanel->ComboFadeIn, 0);
    Choose(Window->GainPanel->ComboVolume, NoVolumeChangeIndex + 2);
    Window->TrackBarPos->SetPosition(1000);
    Window->BtnPlayEndClick();
    EXPECT_NEAR(Window->PlayVolume(), std::sqrt(2.0), 1e-9);
    Window->BtnStopClick();

    // Outside the marks nothing is saved, so nothing is scaled.
    Window->TrackBarPos->SetPosition(2000);
    Window->BtnMarkStartClick();
    EXPECT_EQ(PeakCode(Data, 1000, 1010), Plain);
}

TEST_F(WindowTest, NormaliseTakesTheMeasuredLoudnessOfTheMarkedStretch) {
    const QString Source = Copy("pauses.mp3");
    Open(Source);
    // Inside the first tone (a 440 Hz sine at -12 dBFS in both channels; the K-weighting
    // takes about a decibel off at 440 Hz): the engine's own measurement of that stretch.
    Window->TrackBarPos->SetPosition(600);
    Window->BtnMarkStartClick();
    Window->TrackBarPos->SetPosition(1400);
    Window->BtnMarkEndClick();
    const TLoudness Expected =
        MeasureLoudness(Window->Engine->Info)->Over(600 * Rate / 1000, 1400 * Rate / 1000);
    ASSERT_TRUE(Expected.Measured());
    EXPECT_NEAR(Expected.IntegratedLufs, -13.2, 0.3);
    const TNormalisation Want = NormaliseTo(Expected, -19.0);
    ASSERT_EQ(Want.Steps, -4); // -5.8 dB

    Choose(Window->GainPanel->ComboNormalise, 2);            // -19 LUFS
    EXPECT_FALSE(Window->GainPanel->ComboVolume->Enabled()); // the target decides the step
    bool Ready = false;
    ASSERT_TRUE(WaitFor([&] {
        Window->ResultGain(Ready);
        return Ready;
    }));
    TLoudness Measured;
    EXPECT_EQ(Window->ResultGain(Ready, &Measured).Steps, Want.Steps);
    EXPECT_NEAR(Measured.IntegratedLufs, Expected.IntegratedLufs, 0.05);
    ASSERT_TRUE(WaitFor([&] { return Window->GainPanel->LabelGainState->Caption().contains("LUFS"); }));

    const QString Plain = Temp.filePath("plain.mp3");
    Choose(Window->GainPanel->ComboNormalise, 0);
    Save(Plain);
    Choose(Window->GainPanel->ComboNormalise, 2);
    const QString Normalised = Temp.filePath("normalised.mp3");
    Save(Normalised);
    EXPECT_TRUE(Dialogs.Boxes.empty());
    EXPECT_EQ(Window->Engine->Gain.Steps, Want.Steps);
    EXPECT_GT(Window->Engine->GainReport.ChangedFrames, 25);
    EXPECT_EQ(FileBytes(Normalised).size(), FileBytes(Plain).size());

    // Measured again from the saved file: the target, within half a step.
    TKeshMP3 Saved(CreateGstMediaPlayer("fakesink"), Normalised.toStdString());
    ASSERT_TRUE(Saved.Info.Valid);
    EXPECT_NEAR(MeasureLoudness(Saved.Info)->Whole().IntegratedLufs, -19.0, 0.9);
}

TEST_F(WindowTest, LayerTwoTurnsTheControlsOffWithTheReasonAndSavesPlainly) {
    Choose(Window->GainPanel->ComboFadeIn, 2); // chosen before, for an earlier file
    const QString Source = Temp.filePath("layer2.mp3");
    WriteBytes(Source, LayerTwoFrames(40));
    Open(Source);
    ASSERT_TRUE(Window->Engine->Info.Valid);
    ASSERT_EQ(Window->Engine->Info.Layer, 2);
    for (TComboBox* List : {Window->GainPanel->ComboFadeIn, Window->GainPanel->ComboFadeOut,
                            Window->GainPanel->ComboVolume, Window->GainPanel->ComboNormalise})
        EXPECT_FALSE(List->Enabled()) << List->objectName().toStdString();
    EXPECT_TRUE(Window->GainPanel->LabelGainState->Caption().contains("Layer 2"))
        << Window->GainPanel->LabelGainState->Caption().toStdString();

    const QString Out = Temp.filePath("out.mp3");
    Save(Out);
    EXPECT_TRUE(Dialogs.Boxes.empty());
    EXPECT_FALSE(Window->Engine->Gain.Any());
    EXPECT_GT(FileBytes(Out).size(), 0);
    EXPECT_TRUE(FileBytes(Source).contains(FileBytes(Out)));

    // A Layer III file turns them on again.
    Open(Copy("mpeg1-44k-stereo.mp3"));
    EXPECT_TRUE(Window->GainPanel->ComboFadeIn->Enabled());
    EXPECT_TRUE(Window->GainPanel->LabelGainState->Caption().isEmpty());
}
