// The main window on the desktop: files dropped on it, and its keyboard shortcuts.

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QKeySequence>
#include <QMimeData>
#include <QShortcut>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <functional>

#include "Application.h"
#include "FrameStep.h"
#include "UnitMP3Editor.h"
#include "WaveformView.h"

// ---- A file named on the command line ----

void TFrmMP3Editor::OpenAtStart(const QString& FileName) {
    QTimer::singleShot(0, this, [this, FileName] { RunGuarded([this, &FileName] { OpenFile(FileName); }); });
}

// ---- Dropped files ----

QString TFrmMP3Editor::DroppedFile(const QMimeData* Data) {
    if (Data == nullptr || !Data->hasUrls()) return {};
    // Several files: the first one, as only one file can be open.
    const QUrl First = Data->urls().value(0);
    if (!First.isLocalFile()) return {};
    const QFileInfo Info(First.toLocalFile());
    if (Info.isDir()) return {};
    return Info.absoluteFilePath();
}

void TFrmMP3Editor::dragEnterEvent(QDragEnterEvent* Event) {
    if (!DroppedFile(Event->mimeData()).isEmpty()) Event->acceptProposedAction();
}

void TFrmMP3Editor::dragMoveEvent(QDragMoveEvent* Event) {
    if (!DroppedFile(Event->mimeData()).isEmpty()) Event->acceptProposedAction();
}

void TFrmMP3Editor::dropEvent(QDropEvent* Event) {
    const QString FileName = DroppedFile(Event->mimeData());
    if (FileName.isEmpty()) return;
    Event->acceptProposedAction();
    RunGuarded([this, &FileName] { OpenFile(FileName); });
}

bool TFrmMP3Editor::FileDragOverChild(QEvent* Event) {
    const QEvent::Type Type = Event->type();
    if (Type != QEvent::DragEnter && Type != QEvent::DragMove && Type != QEvent::Drop) return false;
    auto* Drag = static_cast<QDropEvent*>(Event);
    if (DroppedFile(Drag->mimeData()).isEmpty()) return false;
    if (Type == QEvent::Drop)
        dropEvent(Drag);
    else
        Drag->acceptProposedAction();
    return true;
}

// ---- Keys ----

void TFrmMP3Editor::MoveBarByFrames(int Frames) {
    if (!Engine || !TrackBarPos->Enabled()) return;
    const TMp3DataInfo& Info = Engine->Info;
    const int64_t Target = StepByFrames(TrackBarPos->Position(), Frames, Info.SamplesPerFrame,
                                        Info.SampleRate, Info.LeadSamples);
    TrackBarPos->SetPosition(static_cast<int>(std::min<int64_t>(Target, TrackBarPos->Max())));
}

void TFrmMP3Editor::MoveBarByMs(int Milliseconds) {
    if (!TrackBarPos->Enabled()) return;
    const int64_t Target = int64_t{TrackBarPos->Position()} + Milliseconds;
    TrackBarPos->SetPosition(
        static_cast<int>(std::clamp<int64_t>(Target, TrackBarPos->Min(), TrackBarPos->Max())));
}

namespace {

// A shortcut of the whole window. Keys that an edit box uses itself (letters, Space,
// arrows, Home, End) stay the box's while it has the focus: it claims them first.
// Only the keys that move the bar repeat while held.
void AddShortcut(QWidget* Window, const QKeySequence& Keys, std::function<void()> Action,
                 bool Repeats = false) {
    auto* Shortcut = new QShortcut(Keys, Window);
    Shortcut->setContext(Qt::WindowShortcut);
    Shortcut->setAutoRepeat(Repeats);
    QObject::connect(Shortcut, &QShortcut::activated, Window, [Action] { RunGuarded(Action); });
}

} // namespace

void TFrmMP3Editor::CreateShortcuts() {
    // A button clicked from the program does nothing while it is disabled, so each key
    // works exactly in the states where its button does.
    const auto Click = [](QAbstractButton* Button) { return [Button] { Button->click(); }; };

    AddShortcut(this, QKeySequence(Qt::Key_Space), [this] {
        // Stop is enabled only while a preview plays, and Play from Current only while none does.
        if (BtnStop->Enabled())
            BtnStop->click();
        else
            BtnPlayEnd->click();
    });
    // Hearing the cut: the marked stretch, and the two edges as they will sound.
    AddShortcut(this, QKeySequence(Qt::SHIFT | Qt::Key_Space), [this] { PlaySelection(); });
    AddShortcut(this, QKeySequence(Qt::Key_F6), [this] { PlayAroundMark(MarkStart); });
    AddShortcut(this, QKeySequence(Qt::Key_F7), [this] { PlayAroundMark(MarkEnd); });
    for (const Qt::Key Key : {Qt::Key_BracketLeft, Qt::Key_I})
        AddShortcut(this, QKeySequence(Key), Click(BtnMarkStart));
    for (const Qt::Key Key : {Qt::Key_BracketRight, Qt::Key_O})
        AddShortcut(this, QKeySequence(Key), Click(BtnMarkEnd));
    // The marker images move the bar to their marks when clicked, and only while the
    // bar can be moved.
    AddShortcut(this, QKeySequence(Qt::Key_Home), [this] { ImageStartClick(); });
    AddShortcut(this, QKeySequence(Qt::Key_End), [this] { ImageEndClick(); });
    AddShortcut(
        this, QKeySequence(Qt::Key_Left), [this] { MoveBarByFrames(-1); }, true);
    AddShortcut(
        this, QKeySequence(Qt::Key_Right), [this] { MoveBarByFrames(1); }, true);
    AddShortcut(
        this, QKeySequence(Qt::SHIFT | Qt::Key_Left), [this] { MoveBarByMs(-1000); }, true);
    AddShortcut(
        this, QKeySequence(Qt::SHIFT | Qt::Key_Right), [this] { MoveBarByMs(1000); }, true);
    AddShortcut(
        this, QKeySequence(Qt::CTRL | Qt::Key_Left), [this] { MoveToPause(-1); }, true);
    AddShortcut(
        this, QKeySequence(Qt::CTRL | Qt::Key_Right), [this] { MoveToPause(1); }, true);
    // Zoom on the waveform page, around the pointer.
    const auto Zoom = [this](double Factor) {
        return [this, Factor] {
            if (RzPageControl1->ActivePage() == TabSheet3) WaveformView1->ZoomAtPointer(Factor);
        };
    };
    for (const Qt::Key Key : {Qt::Key_Plus, Qt::Key_Equal})
        AddShortcut(this, QKeySequence(Key), Zoom(2.0), true);
    AddShortcut(this, QKeySequence(Qt::Key_Minus), Zoom(0.5), true);
    AddShortcut(this, QKeySequence(Qt::CTRL | Qt::Key_O), Click(BtnOpenMp3));
    AddShortcut(this, QKeySequence(Qt::CTRL | Qt::Key_S), Click(BtnSaveMp3));
    AddShortcut(this, QKeySequence(Qt::Key_F1), Click(BtnAbout));
}
