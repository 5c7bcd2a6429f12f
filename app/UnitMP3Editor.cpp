#include "UnitMP3Editor.h"

#include "SaveFailureText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMouseEvent>

#include <sys/stat.h>

#include <algorithm>
#include <limits>

#include "Application.h"
#include "BorderlessWindow.h"
#include "DisplayText.h"
#include "GainChoice.h"
#include "GainPanel.h"
#include "MarkerPlace.h"
#include "MediaPlayer.h"
#include "SegmentTag.h"
#include "UnitAbout.h"
#include "WaveformData.h"
#include "WaveformView.h"
#include "WindowSystem.h"
#include "ufrmShadowFrame.h"

namespace {

// The frame and shadow colour as a platform colour value: red 74, green 121, blue 161.
constexpr uint32_t ShadowColorValue = 10582346;

// The position bar holds 32-bit positions; longer times are kept at its largest.
int ToBarPosition(int64_t Milliseconds) {
    return static_cast<int>(
        std::clamp<int64_t>(Milliseconds, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// File names go to the engine as the bytes the file system uses.
std::string LocalName(const QString& FileName) {
    return QFile::encodeName(FileName).toStdString();
}

QString FromLocalName(const std::string& FileName) {
    return QFile::decodeName(QByteArray::fromStdString(FileName));
}

// F6 and F7 play this long on either side of a mark.
constexpr int64_t MarkEdgeMs = 2000;

// The details GStreamer gave with a failure, for whoever reads the program's log.
void LogPlayerError(const EMediaPlayerError& Error) {
    if (!Error.Debug().empty()) qWarning("Preview failed: %s (%s)", Error.what(), Error.Debug().c_str());
}

void ProcessMessages() {
    if (TApplication* App = TApplication::Instance()) App->ProcessMessages();
}

// Hides the wait panel when a long step ends, also when it ends with an error.
class TWaitPanelCloser {
public:
    explicit TWaitPanelCloser(TPanel* Panel) : FPanel(Panel) {}
    ~TWaitPanelCloser() { FPanel->SetVisible(false); }
    TWaitPanelCloser(const TWaitPanelCloser&) = delete;
    TWaitPanelCloser& operator=(const TWaitPanelCloser&) = delete;

private:
    TPanel* FPanel;
};

} // namespace

TFrmMP3Editor::TFrmMP3Editor(TEngineFactory EngineFactory) : FEngineFactory(std::move(EngineFactory)) {
    CreateComponents();
    BindEvents();
    CreateShortcuts();
    setAcceptDrops(true);
    for (TEdit* Edit : findChildren<TEdit*>())
        Edit->installEventFilter(this);
    RunGuarded([this] { FormCreate(); });
}

TFrmMP3Editor::~TFrmMP3Editor() {
    // The decode ends before the window that takes its reports goes.
    StopWaveform();
    // Closing normally released both already; a window destroyed without closing
    // (tests) must not leave its shadow following a deleted window.
    delete Shadow;
    Shadow = nullptr;
}

void TFrmMP3Editor::FormCreate() {
    AppPath = AppPathOfExecutable();
    if (!AppPath.endsWith(QLatin1Char('/'))) AppPath += QLatin1Char('/');

    ReadSettings();
    if (LangIndex == 7) LangIndex = DetectSystemLanguage();
    SetLanguage(this, Messages, LangIndex);

    SetRoundRegion(this);

    Shadow = new TFormShadow(TApplication::Instance());
    Shadow->SetForm(this);
    Shadow->SetColor(ShadowColorValue);

    Engine = FEngineFactory ? FEngineFactory() : std::make_unique<TKeshMP3>();
    // The player's notices come from GStreamer's threads: each brings the window to ask the
    // player, on its own thread, what happened. One is on its way at a time. The window
    // outlives the engine, which stops the player's threads when it goes.
    Engine->SetPlaybackNotice([this, Pending = FNoticePending] {
        if (Pending->exchange(true)) return;
        QMetaObject::invokeMethod(
            this,
            [this, Pending] {
                Pending->store(false);
                RunGuarded([this] { PlayerNotice(); });
            },
            Qt::QueuedConnection);
    });

    QStringList GenreNames;
    for (const char* Genre : Genres)
        GenreNames << QString::fromLatin1(Genre);
    RzComboBox1->AddItems(GenreNames);
    // The loudness controls start at no change.
    GainPanel->ComboFadeIn->SetItems(FadeChoiceTexts());
    GainPanel->ComboFadeIn->SetItemIndex(0);
    GainPanel->ComboFadeOut->SetItems(FadeChoiceTexts());
    GainPanel->ComboFadeOut->SetItemIndex(0);
    GainPanel->ComboVolume->SetItems(VolumeChoiceTexts());
    GainPanel->ComboVolume->SetItemIndex(NoVolumeChangeIndex);
    GainPanel->ComboNormalise->SetItems(NormaliseChoiceTexts());
    GainPanel->ComboNormalise->SetItemIndex(0);
}

void TFrmMP3Editor::FormClose() {
    if (FClosed) return;
    FClosed = true;
    // No tick may reach the engine once it is gone.
    TimerPos->SetEnabled(false);
    StopWaveform();
    Engine.reset();
    delete Shadow;
    Shadow = nullptr;
    // A settings file that cannot be written is reported; the program ends all the same.
    RunGuarded([] { WriteSettings(); });
}

void TFrmMP3Editor::WMShowWindow(bool Show) {
    TForm::WMShowWindow(Show);
    if (Shadow) Shadow->SetActive(Show);
}

// ---- Opening a file ----

void TFrmMP3Editor::ShowWaitPanel(const QString& Text) {
    Label25->SetCaption(Text);
    PanelState->SetVisible(true);
    ProcessMessages();
}

void TFrmMP3Editor::BtnOpenMp3Click() {
    if (!Engine || !OpenDialog1->Execute()) return;
    OpenFile(OpenDialog1->FileName());
}

void TFrmMP3Editor::OpenFile(const QString& FileName) {
    if (!Engine) return;
    // The next open dialog starts where this file lies, as after choosing it there.
    OpenDialog1->SetFileName(FileName);
    // A preview of the previous file ends with its open: nothing may go on playing, or
    // ticking, for a file that is no longer shown.
    TimerPos->SetEnabled(false);
    FPreviewStarted = false;
    Engine->StopPlay();
    // The decode of the previous file stops before the engine analyses the next one.
    StopWaveform();

    TWaitPanelCloser PanelCloser(PanelState);
    ShowWaitPanel(Messages.Ms_Opening);
    if (!Engine) return;
    // A long path shows its beginning and its end, the file's name; the hint has it all.
    Label12->SetCaption(FileName);
    Label12->SetHint(FileName);
    SetCaption(QStringLiteral("Clipvane"));
    ResetForOpen();

    Engine->LoadFile(LocalName(FileName));
    FGainBlock =
        Engine->Info.Valid ? GainBlockOf(Engine->Info.Layer, Engine->Info.FreeFormat) : TGainBlock::None;

    if (Engine->Info.Valid) {
        ShowOpenedFile();
        // What the task bar and the window list show; the drawn caption stays.
        SetCaption(QFileInfo(FileName).fileName() + QStringLiteral(" \u2014 Clipvane"));
        if (Engine->Info.FormatChangeMs >= 0)
            ShowMessageBox(Messages.Ms_Info,
                           FileName + QStringLiteral("\r\n") +
                               Messages.Ms_FormatChange.arg(FormatPosition(Engine->Info.FormatChangeMs)),
                           TMsgIcon::Information);
    } else {
        ImageFileState2->SetVisible(true);
        ImageFileState1->SetVisible(false);
        ShowMessageBox(Messages.Ms_Info, FileName + QStringLiteral("\r\n") + Messages.Ms_NotMP3,
                       TMsgIcon::Information);
    }
    MarkStart = 0;
    MarkEnd = TrackBarPos->Max();
    if (Engine->Info.Valid) StartWaveform();
    ShowWaveformMarks();
}

void TFrmMP3Editor::ResetForOpen() {
    TrackBarPos->SetEnabled(false);
    TrackBarPos->SetPosition(0);

    RzCheckBox1->SetChecked(false);
    RzCheckBox1->SetEnabled(false);
    CheckBoxKeepID3v2->SetChecked(true);
    CheckBoxKeepID3v2->SetEnabled(false);

    for (TEdit* Edit : {RzEdit1, RzEdit2, RzEdit3, RzEdit5, RzEdit6, RzEdit7})
        Edit->SetText(QString());
    RzComboBox1->SetItemIndex(-1);

    for (TLabel* Label : {Label18, Label19, Label20, Label21, Label22, Label24})
        Label->SetCaption(QString());
    for (TLabel* Label : {Label1, Label2, Label26})
        Label->SetCaption(Messages.Ms_Unknow);

    for (TGlyphButton* Button : {BtnPlayStart, BtnPlayEnd, BtnStop, BtnMarkStart, BtnMarkEnd})
        Button->SetEnabled(false);

    ImageStart->SetLeft(TrackBarPos->Left() + 8);
    ImageEnd->SetLeft(TrackBarPos->Left() + TrackBarPos->Width() - 18);
    ImageStart->SetHint(Messages.Ms_Unknow);
    ImageEnd->SetHint(Messages.Ms_Unknow);

    BtnSaveMp3->SetEnabled(false);
}

void TFrmMP3Editor::ShowOpenedFile() {
    const TMp3DataInfo& Info = Engine->Info;

    TrackBarPos->SetEnabled(true);
    TrackBarPos->SetMax(ToBarPosition(Info.Length));
    Label1->SetCaption(FormatPosition(0));

    RzCheckBox1->SetEnabled(true);
    RzCheckBox1->SetChecked(Info.ID3v1Size > 0);

    if (RzCheckBox1->Checked()) {
        const TID3v1Tag& Tag = Info.Tag;
        RzEdit1->SetText(TagFieldText(Tag.Title, sizeof Tag.Title));
        RzEdit2->SetText(TagFieldText(Tag.Artist, sizeof Tag.Artist));
        RzEdit3->SetText(TagFieldText(Tag.Album, sizeof Tag.Album));
        RzEdit5->SetText(Tag.Track > 0 ? QString::number(Tag.Track) : QString());
        RzEdit6->SetText(TagFieldText(Tag.Year, sizeof Tag.Year));
        RzEdit7->SetText(TagFieldText(Tag.Comment, sizeof Tag.Comment));
        RzComboBox1->SetItemIndex(Tag.Genre);
    } else if (Engine->ID3v2.Present()) {
        // No ID3v1 tag: the ID3v2 tag's fields show what the file is ("Include" stays unticked).
        SetTagBoxes(BoxesFromID3v2(Engine->ID3v2.Fields()));
    }
    // As the boxes hold them (a box may cut a long text): what the user leaves alone
    // keeps the ID3v2 text whole.
    LoadedBoxes = TagBoxes();
    CheckBoxKeepID3v2->SetEnabled(Engine->ID3v2.Present());

    Label18->SetCaption(FormatEncoding(Info.Version, Info.Layer));
    Label19->SetCaption(Info.Mono ? Messages.Ms_Mono : Messages.Ms_Stereo);
    Label20->SetCaption(QString::number(Info.SampleRate) + QStringLiteral(" Hz"));
    // A file whose frames vary in bitrate shows its average, not its first frame's.
    const int32_t ShownBitrate = Info.VariableBitrate ? Info.AverageBitrate : Info.Bitrate;
    Label21->SetCaption(QString::number(ShownBitrate) + QStringLiteral(" Kbps"));
    Label22->SetCaption(FormatPosition(Info.Length));
    Label24->SetCaption(FormatFileSize(Info.FileSize));

    for (TGlyphButton* Button : {BtnPlayStart, BtnPlayEnd, BtnMarkStart, BtnMarkEnd})
        Button->SetEnabled(true);
    BtnStop->SetEnabled(false);

    ImageFileState2->SetVisible(false);
    ImageFileState1->SetVisible(true);

    ImageStart->SetHint(FormatPosition(0));
    ImageEnd->SetHint(FormatPosition(TrackBarPos->Max()));
    Label2->SetCaption(ImageStart->Hint());
    Label26->SetCaption(ImageEnd->Hint());

    BtnSaveMp3->SetEnabled(true);
}

void TFrmMP3Editor::RzCheckBox1Click() {
    const bool Ticked = RzCheckBox1->Checked();
    for (TEdit* Edit : {RzEdit1, RzEdit2, RzEdit3, RzEdit5, RzEdit6, RzEdit7})
        Edit->SetEnabled(Ticked);
    RzComboBox1->SetEnabled(Ticked);
}

// ---- Position, marks and preview ----

void TFrmMP3Editor::TrackBarPosChange() {
    Label1->SetCaption(FormatPosition(TrackBarPos->Position()));
    WaveformView1->SetPosition(SampleOfMs(TrackBarPos->Position()));
}

void TFrmMP3Editor::SetMark(int64_t& Mark, TImage* Marker, TLabel* MarkLabel) {
    if (!Engine) return;
    if (TrackBarPos->Enabled()) {
        Mark = TrackBarPos->Position();
    } else {
        const int64_t PlayPosition = Engine->GetPlayPosition();
        if (PlayPosition < 0) return;
        TrackBarPos->SetPosition(ToBarPosition(PlayPosition));
        Mark = PlayPosition;
    }
    Marker->SetLeft(
        MarkerLeft(TrackBarPos->Left(), TrackBarPos->Width(), TrackBarPos->Position(), TrackBarPos->Max()));
    Marker->SetHint(FormatPosition(TrackBarPos->Position()));
    MarkLabel->SetCaption(Marker->Hint());
    ShowWaveformMarks();
}

void TFrmMP3Editor::BtnMarkStartClick() {
    SetMark(MarkStart, ImageStart, Label2);
}

void TFrmMP3Editor::BtnMarkEndClick() {
    SetMark(MarkEnd, ImageEnd, Label26);
}

void TFrmMP3Editor::ImageStartClick() {
    if (TrackBarPos->Enabled()) TrackBarPos->SetPosition(ToBarPosition(MarkStart));
}

void TFrmMP3Editor::ImageEndClick() {
    if (TrackBarPos->Enabled()) TrackBarPos->SetPosition(ToBarPosition(MarkEnd));
}

void TFrmMP3Editor::EnterPlaying() {
    TrackBarPos->SetEnabled(false);
    BtnPlayStart->SetEnabled(false);
    BtnPlayEnd->SetEnabled(false);
    BtnStop->SetEnabled(true);
    BtnSaveMp3->SetEnabled(false);
    ShowWaveformMarks();
}

void TFrmMP3Editor::EnterFileOpen() {
    TrackBarPos->SetEnabled(true);
    BtnPlayStart->SetEnabled(true);
    BtnPlayEnd->SetEnabled(true);
    BtnStop->SetEnabled(false);
    BtnSaveMp3->SetEnabled(true);
    ShowWaveformMarks();
}

bool TFrmMP3Editor::StartPlayer(int64_t FromMs, int64_t ToMs) {
    FollowPlayVolume(FromMs);
    try {
        return Engine->PlayRange(FromMs, ToMs);
    } catch (const EMediaPlayerError& Error) {
        LogPlayerError(Error);
        if (Error.Failure() != TMediaFailure::NoAudioOutput) throw;
        // Playing into nothing would look like a preview: the user is told instead.
        const QString Text =
            Messages.Ms_NoAudio.isEmpty() ? QString::fromUtf8(Error.what()) : Messages.Ms_NoAudio;
        ShowMessageBox(Messages.Ms_Info, Text, TMsgIcon::Information);
        return false;
    }
}

void TFrmMP3Editor::ShowPlaying(int64_t BarMs, bool PlayerStarted) {
    FPreviewStarted = PlayerStarted;
    EnterPlaying();
    TrackBarPos->SetPosition(ToBarPosition(BarMs));
    TimerPos->SetEnabled(true);
}

void TFrmMP3Editor::BtnPlayStartClick() {
    if (!Engine) return;
    const int64_t BarMax = TrackBarPos->Max();
    const bool Plays = MarkStart < BarMax && MarkStart < MarkEnd;
    if (Plays && !StartPlayer(MarkStart, BarMax)) return;
    ShowPlaying(MarkStart, Plays);
}

void TFrmMP3Editor::BtnPlayEndClick() {
    if (!Engine) return;
    const int Position = TrackBarPos->Position();
    const int BarMax = TrackBarPos->Max();
    const bool Plays = Position != BarMax;
    if (Plays && !StartPlayer(Position, BarMax)) return;
    ShowPlaying(Position, Plays);
}

void TFrmMP3Editor::PlaySelection() {
    // Only where the play buttons work: with a file open and no preview playing.
    if (!Engine || !BtnPlayStart->Enabled() || MarkStart >= MarkEnd) return;
    if (!StartPlayer(MarkStart, MarkEnd)) return;
    ShowPlaying(MarkStart, true);
}

void TFrmMP3Editor::PlayAroundMark(int64_t MarkMs) {
    if (!Engine || !BtnPlayStart->Enabled()) return;
    const int64_t FromMs = std::max<int64_t>(MarkMs - MarkEdgeMs, 0);
    const int64_t ToMs = std::min<int64_t>(MarkMs + MarkEdgeMs, TrackBarPos->Max());
    if (FromMs >= ToMs) return;
    if (!StartPlayer(FromMs, ToMs)) return;
    ShowPlaying(FromMs, true);
}

void TFrmMP3Editor::BtnStopClick() {
    if (!Engine) return;
    // Where the sound stops, so that a mark set now lands there.
    const int64_t LastMs = FPreviewStarted ? Engine->LastPlayPosition() : -1;
    Engine->StopPlay();
    EndPreview(LastMs);
}

void TFrmMP3Editor::EndPreview(int64_t LastMs) {
    TimerPos->SetEnabled(false);
    FPreviewStarted = false;
    EnterFileOpen();
    if (LastMs >= 0)
        MovePlayhead(LastMs, false);
    else
        emit PlayheadMoved(TrackBarPos->Position(), false);
}

void TFrmMP3Editor::MovePlayhead(int64_t PositionMs, bool Playing) {
    TrackBarPos->SetPosition(ToBarPosition(PositionMs));
    emit PlayheadMoved(TrackBarPos->Position(), Playing);
}

void TFrmMP3Editor::PlayerNotice() {
    // The end of a range or a failure shows at once, not at the next tick.
    if (TimerPos->Enabled()) TimerPosTimer();
}

void TFrmMP3Editor::TimerPosTimer() {
    if (!Engine) {
        TimerPos->SetEnabled(false);
        return;
    }
    try {
        if (Engine->IsStopped()) {
            // At the end of the range: the bar shows where the sound stopped.
            EndPreview(FPreviewStarted ? Engine->LastPlayPosition() : -1);
            return;
        }
        const int64_t PlayPosition = Engine->GetPlayPosition();
        if (PlayPosition >= 0) {
            MovePlayhead(PlayPosition, true);
            FollowPlayVolume(PlayPosition);
        }
    } catch (const EMediaPlayerError& Error) {
        LogPlayerError(Error);
        // A player that failed: the preview ends and its error is shown once.
        EndPreview(-1);
        throw;
    } catch (...) {
        EndPreview(-1);
        throw;
    }
}

QString TFrmMP3Editor::SuggestedSaveName() const {
    const QFileInfo Source(FromLocalName(Engine ? Engine->Info.FileName : std::string()));
    if (Source.fileName().isEmpty()) return {};
    const QString Name = Source.completeBaseName() + QStringLiteral(" (") + FileNameTime(MarkStart) +
                         QChar(0x2013) + FileNameTime(MarkEnd) + QStringLiteral(").mp3");
    return Source.absoluteDir().filePath(Name);
}

// ---- Saving the segment ----

bool TFrmMP3Editor::IsOpenFile(const QString& OutFileName) const {
    const QString OpenFileName = FromLocalName(Engine->Info.FileName);
    const QLocale Locale = QLocale::system();
    if (Locale.toLower(OutFileName) == Locale.toLower(OpenFileName)) return true;
    struct stat OutStat {};
    struct stat OpenStat {};
    return ::stat(LocalName(OutFileName).c_str(), &OutStat) == 0 &&
           ::stat(LocalName(OpenFileName).c_str(), &OpenStat) == 0 && OutStat.st_dev == OpenStat.st_dev &&
           OutStat.st_ino == OpenStat.st_ino;
}

void TFrmMP3Editor::BtnSaveMp3Click() {
    if (!Engine) return;
    // The dialog starts beside the open file.
    const QString OpenFileName = FromLocalName(Engine->Info.FileName);
    if (!OpenFileName.isEmpty()) SaveDialog1->SetInitialDir(QFileInfo(OpenFileName).absolutePath());
    SaveDialog1->SetFileName(SuggestedSaveName());
    if (!SaveDialog1->Execute()) return;
    const QString OutFileName = SaveDialog1->FileName();
    if (IsOpenFile(OutFileName)) {
        ShowMessageBox(Messages.Ms_Info, Messages.Ms_NotSaveName + OutFileName, TMsgIcon::Information);
        return;
    }
    // "Normalise to" needs the marked stretch's loudness, which the waveform page's
    // decode measures: until it is there, nothing is saved, and the user is told.
    bool GainReady = true;
    const TGainSettings Gain = ResultGain(GainReady);
    if (!GainReady) {
        const QString Text =
            Messages.Ms_NotMeasured.isEmpty()
                ? QStringLiteral("The loudness of the marked stretch is still being measured "
                                 "(%1 %). Please save again when the Waveform page shows it.")
                : Messages.Ms_NotMeasured;
        ShowMessageBox(Messages.Ms_Info, Text.arg(MeasuredPercent()), TMsgIcon::Information);
        return;
    }

    TSaveResult Result;
    {
        TWaitPanelCloser PanelCloser(PanelState);
        ShowWaitPanel(Messages.Ms_Waiting);
        if (!Engine) return;
        Engine->StopPlay();

        const TTagBoxes Boxes = TagBoxes();
        Engine->KeepID3v2 = CheckBoxKeepID3v2->Checked();
        Engine->ID3v2Changes =
            RzCheckBox1->Checked() ? ChangedID3v2Fields(LoadedBoxes, Boxes) : TID3v2Changes{};

        // Fades and the volume step of the loudness controls; none on a file that takes
        // none (the controls are off there).
        Engine->Gain = Gain;

        TSaveRequest Request;
        // The marks come from the 32-bit position bar and the player's 32-bit position; an
        // end mark at the bar's largest takes the audio to its end, however long it is.
        Request.StartMs = ToBarPosition(MarkStart);
        const int EndBar = ToBarPosition(MarkEnd);
        Request.EndMs = EndBar == std::numeric_limits<int>::max() ? INT64_MAX : int64_t{EndBar};
        Request.OutFileName = LocalName(OutFileName);
        Request.Tag = BuildSaveTag(RzCheckBox1->Checked(), Boxes);
        Request.Replace = true; // the save dialog has asked before an existing file is replaced
        Result = Engine->Save(Request);
    }
    if (Result.Error.What == TSaveFailure::NothingToWrite) {
        // Nothing went wrong: the marks hold no audio, and nothing was written.
        ShowMessageBox(Messages.Ms_Info, Messages.Ms_NothingToSave, TMsgIcon::Information);
    } else if (Result.Error) {
        const TSaveFailureWords Words{Messages.Ms_NotSave, Messages.Ms_SaveSourceUnread,
                                      Messages.Ms_SaveNotCreated, Messages.Ms_SaveNotWritten,
                                      Messages.Ms_NothingToSave};
        ShowMessageBox(Messages.Ms_Error, SaveFailureText(Result.Error, Words), TMsgIcon::Error);
    } else if (Engine && !Engine->SaveNote.empty()) {
        // Saved, but without the ID3v2 tag as it stood (damaged, or kept as its bytes).
        ShowMessageBox(Messages.Ms_Info, QString::fromStdString(Engine->SaveNote), TMsgIcon::Information);
    }
}

TTagBoxes TFrmMP3Editor::TagBoxes() const {
    TTagBoxes Boxes;
    Boxes.Title = RzEdit1->Text();
    Boxes.Artist = RzEdit2->Text();
    Boxes.Album = RzEdit3->Text();
    Boxes.Year = RzEdit6->Text();
    Boxes.Track = RzEdit5->Text();
    Boxes.Comment = RzEdit7->Text();
    Boxes.GenreIndex = RzComboBox1->ItemIndex();
    return Boxes;
}

void TFrmMP3Editor::SetTagBoxes(const TTagBoxes& Boxes) {
    RzEdit1->SetText(Boxes.Title);
    RzEdit2->SetText(Boxes.Artist);
    RzEdit3->SetText(Boxes.Album);
    RzEdit5->SetText(Boxes.Track);
    RzEdit6->SetText(Boxes.Year);
    RzEdit7->SetText(Boxes.Comment);
    RzComboBox1->SetItemIndex(Boxes.GenreIndex);
}

// ---- Title band, language menu, About ----

void TFrmMP3Editor::RzBmpButton1Click() {
    Close();
}

void TFrmMP3Editor::RzBmpButton2Click() {
    // Without a window manager nothing could give the window back: it stays as it is.
    if (!WindowManagerRunning()) return;
    if (TApplication* App = TApplication::Instance()) App->Minimize();
}

void TFrmMP3Editor::BtnAboutClick() {
    ShowAboutBox();
}

void TFrmMP3Editor::Label28Click() {
    ::Label28Click(this);
}

void TFrmMP3Editor::PM_EnglishClick(QObject* Sender) {
    ::PM_EnglishClick(this, Messages, Sender);
    ShowResultGain();
}

void TFrmMP3Editor::Label10MouseDown(QMouseEvent* Event) {
    BeginSystemMove(this, Event);
}
