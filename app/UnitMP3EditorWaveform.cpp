// The main window's waveform page: the picture of the open file and its decode, which
// runs on a thread of its own and reports by queued calls; clicks, mark drags and the
// moves from pause to pause, carried out as the position bar and the mark buttons do.

#include <QMetaObject>
#include <QPointer>

#include <algorithm>
#include <limits>

#include "Application.h"
#include "ComboBox.h"
#include "GainPanel.h"
#include "UnitMP3Editor.h"
#include "WaveformData.h"
#include "WaveformView.h"

namespace {

// The deepest zoom: four frames across the page.
constexpr int64_t FramesAtDeepestZoom = 4;

std::vector<std::pair<int64_t, int64_t>> Stretches(const std::vector<TPause>& Pauses) {
    std::vector<std::pair<int64_t, int64_t>> Result;
    Result.reserve(Pauses.size());
    for (const TPause& Pause : Pauses)
        Result.emplace_back(Pause.StartSample, Pause.EndSample);
    return Result;
}

} // namespace

int64_t TFrmMP3Editor::SampleOfMs(int64_t Milliseconds) const {
    if (!Engine || Engine->Info.SampleRate <= 0) return 0;
    return Milliseconds * Engine->Info.SampleRate / 1000;
}

int64_t TFrmMP3Editor::MsOfSample(int64_t Sample) const {
    if (!Engine || Engine->Info.SampleRate <= 0) return 0;
    return PauseMs(Sample, Engine->Info.SampleRate);
}

void TFrmMP3Editor::StopWaveform() {
    // Reports still queued from this decode are recognised as old and dropped.
    ++FWaveformGeneration;
    WaveformView1->SetSource(nullptr);
    WaveformView1->SetTimeline(0, 0, 1);
    FWaveform.reset();
    FPauses.clear();
}

void TFrmMP3Editor::StartWaveform() {
    const TMp3DataInfo& Info = Engine->Info;
    const uint64_t Generation = ++FWaveformGeneration;
    QPointer<TFrmMP3Editor> Window(this);
    // Called on the decode's thread: each report becomes a call on the window's thread.
    const auto Post = [Window, Generation](bool Finished) {
        QMetaObject::invokeMethod(
            Window.data(),
            [Window, Generation, Finished] {
                if (Window) RunGuarded([&] { Window->WaveformProgress(Generation, Finished); });
            },
            Qt::QueuedConnection);
    };
    FWaveform = std::make_unique<TWaveformData>(
        Info, Engine->FrameLoudness(), [Post] { Post(false); }, [Post](const TDecodeResult&) { Post(true); });
    WaveformView1->SetTimeline(Info.TotalSamples, Info.SampleRate,
                               std::max<int64_t>(FramesAtDeepestZoom * Info.SamplesPerFrame, 1));
    WaveformView1->SetSource(FWaveform.get());
    FPauses = FWaveform->Pauses();
    WaveformView1->SetPauses(Stretches(FPauses));
}

void TFrmMP3Editor::WaveformProgress(uint64_t Generation, bool Finished) {
    if (Generation != FWaveformGeneration || !FWaveform) return;
    // A decode that stopped part-way keeps the frames' picture and pauses for the rest.
    if (Finished && FWaveform->Decoded()) {
        FPauses = FWaveform->Pauses();
        WaveformView1->SetPauses(Stretches(FPauses));
    }
    WaveformView1->Refresh();
    // A measurement under way shows how far it is, and its result once done.
    if (GainPanel->ComboNormalise->ItemIndex() > 0) ShowResultGain();
}

void TFrmMP3Editor::ShowWaveformMarks() {
    const bool Open = Engine && Engine->Info.Valid && FWaveform;
    WaveformView1->SetInteractive(Open && TrackBarPos->Enabled());
    // The result of a save between the marks, as the marks now stand.
    ShowResultGain();
    if (!Open) return;
    WaveformView1->SetMarks(SampleOfMs(MarkStart), SampleOfMs(MarkEnd));
    WaveformView1->SetPosition(SampleOfMs(TrackBarPos->Position()));
}

void TFrmMP3Editor::WaveformView1PositionClicked(int64_t Sample) {
    if (!TrackBarPos->Enabled()) return;
    TrackBarPos->SetPosition(
        static_cast<int>(std::clamp<int64_t>(MsOfSample(Sample), 0, TrackBarPos->Max())));
}

void TFrmMP3Editor::WaveformView1MarkDragged(int Which, int64_t Sample) {
    if (!TrackBarPos->Enabled()) return;
    // As pressing the mark's button with the bar at that place.
    TrackBarPos->SetPosition(
        static_cast<int>(std::clamp<int64_t>(MsOfSample(Sample), 0, TrackBarPos->Max())));
    if (Which == 0)
        BtnMarkStartClick();
    else
        BtnMarkEndClick();
}

void TFrmMP3Editor::MoveToPause(int Direction) {
    if (!Engine || !TrackBarPos->Enabled() || FPauses.empty()) return;
    const int64_t Position = TrackBarPos->Position();
    int64_t Target = -1;
    for (const TPause& Pause : FPauses) {
        const int64_t Middle = MsOfSample(Pause.MiddleSample());
        if (Direction > 0 && Middle > Position) {
            Target = Middle;
            break;
        }
        if (Direction < 0 && Middle < Position) Target = Middle;
    }
    if (Target < 0) return;
    TrackBarPos->SetPosition(static_cast<int>(std::min<int64_t>(Target, TrackBarPos->Max())));
}
