// The main window's loudness controls: what they ask of a save, shown on the picture and
// followed by the preview's volume; "Normalise to" takes the loudness that the waveform
// page's decode measures on its own thread.

#include <QLocale>

#include <cmath>

#include "ComboBox.h"
#include "GainChoice.h"
#include "GainPanel.h"
#include "UnitMP3Editor.h"
#include "WaveformData.h"
#include "WaveformView.h"

namespace {

// A message of the language file, or the English one where the file lacks it.
QString Or(const QString& Text, const char* English) {
    return Text.isEmpty() ? QString::fromUtf8(English) : Text;
}

// One decimal place, in the system locale's number format: -14.27 gives "-14.3", or "-14,3" where
// the locale writes a decimal comma.
QString Decibels(double Value) {
    return QLocale::system().toString(Value, 'f', 1);
}

} // namespace

// Only the raw list positions are read here; SettingsOfChoice turns them into gain settings.
TGainChoice TFrmMP3Editor::GainPanelChoice() const {
    TGainChoice Choice;
    Choice.FadeInIndex = GainPanel->ComboFadeIn->ItemIndex();
    Choice.FadeOutIndex = GainPanel->ComboFadeOut->ItemIndex();
    Choice.VolumeIndex = GainPanel->ComboVolume->ItemIndex();
    Choice.NormaliseIndex = GainPanel->ComboNormalise->ItemIndex();
    return Choice;
}

// Ready is set before any return, so a caller sees false only when a loudness target is chosen but
// the measurement is not there yet. A blocked file gets the default settings. A normalise index of
// 0 or less means no target, so no measurement is needed. Otherwise the marked stretch, converted
// from milliseconds to samples, must be measured first. Until then the settings of the other lists
// come back without the loudness. Measured is written only when a measurement was read.
TGainSettings TFrmMP3Editor::ResultGain(bool& Ready, TLoudness* Measured, TNormalisation* Normal) const {
    Ready = true;
    if (FGainBlock != TGainBlock::None) return {};
    const TGainChoice Choice = GainPanelChoice();
    if (Choice.NormaliseIndex <= 0) return SettingsOfChoice(Choice);
    TLoudness Loudness;
    if (!FWaveform || !FWaveform->Loudness(SampleOfMs(MarkStart), SampleOfMs(MarkEnd), Loudness)) {
        Ready = false;
        return SettingsOfChoice(Choice);
    }
    if (Measured != nullptr) *Measured = Loudness;
    return SettingsOfChoice(Choice, &Loudness, Normal);
}

// Rounded down, so 99.7 % shows 99 and 100 appears only once DecodedFraction reaches 1.
int TFrmMP3Editor::MeasuredPercent() const {
    return FWaveform ? static_cast<int>(std::floor(FWaveform->DecodedFraction() * 100.0)) : 0;
}

void TFrmMP3Editor::ShowResultGain() {
    const bool Open = Engine && Engine->Info.Valid && FWaveform;
    GainPanel->SetListsEnabled(FGainBlock == TGainBlock::None);
    // A loudness target decides the volume step itself.
    GainPanel->ComboVolume->SetEnabled(FGainBlock == TGainBlock::None &&
                                       GainPanel->ComboNormalise->ItemIndex() <= 0);
    // Cleared first, so a blocked file or no open file leaves the picture and the preview at their
    // plain level.
    FResultGain = {};
    QString State;
    // The layer goes into %1, and 0 when there is no engine.
    if (FGainBlock == TGainBlock::NotLayer3) {
        State = Or(Messages.Ms_GainLayer,
                   "Fades and volume changes need MPEG Layer 3 (this file is Layer %1). The plain cut works.")
                    .arg(Engine ? Engine->Info.Layer : 0);
    } else if (FGainBlock == TGainBlock::FreeFormat) {
        State = Or(Messages.Ms_GainFreeFormat,
                   "Fades and volume changes are not made on free-format files. The plain cut works.");
    } else if (Open) {
        bool Ready = true;
        TLoudness Measured;
        TNormalisation Normal;
        FResultGain = ResultGain(Ready, &Measured, &Normal);
        // The status line speaks only when a loudness target is chosen; otherwise State stays
        // empty.
        if (GainPanel->ComboNormalise->ItemIndex() > 0) {
            if (!Ready) {
                State = Or(Messages.Ms_Measuring, "Measuring the loudness of the marked stretch... %1 %")
                            .arg(MeasuredPercent());
            } else if (!Measured.Measured()) {
                // The read succeeded but gave no measurement, so the target has nothing to act on.
                State =
                    Or(Messages.Ms_NoLoudness,
                       "The marked stretch is too short or too quiet to measure: its volume stays as it is.");
            } else {
                // A peak that is not finite is shown as minus infinity rather than passed to the
                // number format.
                State =
                    Or(Messages.Ms_Loudness, "Marked stretch: %1 LUFS, peak %2 dBFS. Volume on saving: %3")
                        .arg(Decibels(Measured.IntegratedLufs),
                             std::isfinite(Measured.PeakDbfs) ? Decibels(Measured.PeakDbfs)
                                                              : QStringLiteral("-\u221E"),
                             VolumeText(Normal.Steps));
                if (Normal.HeldByPeak)
                    State += QLatin1Char(' ') + Or(Messages.Ms_HeldByPeak, "(held back by the peak)");
            }
        }
    }
    GainPanel->SetState(State);
    // The picture takes the marks in samples, so its scaled stretch lines up with the columns.
    if (FWaveform) {
        FWaveform->SetResultGain(FResultGain, SampleOfMs(MarkStart), SampleOfMs(MarkEnd));
        WaveformView1->Refresh();
    }
    // Each change also moves the preview's volume to the factor at the bar's current place.
    FollowPlayVolume(TrackBarPos->Position());
}

// With no gain the factor is 1.0. Repeated calls at the same factor return before reaching the
// engine, so the engine is asked only when the factor differs.
void TFrmMP3Editor::FollowPlayVolume(int64_t PositionMs) {
    if (!Engine) return;
    const double Factor = FResultGain.Any()
                              ? ResultFactorAt(FResultGain, SampleOfMs(PositionMs), SampleOfMs(MarkStart),
                                               SampleOfMs(MarkEnd), Engine->Info.SampleRate)
                              : 1.0;
    if (Factor == FPlayVolume) return;
    FPlayVolume = Factor;
    Engine->SetPlayVolume(Factor);
}

// Any change in the panel recomputes the whole result: lists, status, picture and preview volume.
void TFrmMP3Editor::GainPanelChange() {
    ShowResultGain();
}
