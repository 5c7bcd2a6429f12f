#pragma once
// The main window: the controller of the whole program. It owns the MP3 engine and the
// drop shadow, holds the two marks of the segment and the message texts of the current
// language, and handles every event of its controls.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "Controls.h"
#include "Dialogs.h"
#include "GainChoice.h"
#include "KeshMp3.h"
#include "Language.h"
#include "Pauses.h"
#include "SegmentTag.h"

class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QMimeData;
class QMouseEvent;
class TFormShadow;
class TGainPanel;
class TWaveformData;
class TWaveformView;

class TFrmMP3Editor : public TForm {
    Q_OBJECT

public:
    // Makes the window's engine. The program uses the real player on the default audio
    // output; tests hand in an engine whose player plays to a silent sink.
    using TEngineFactory = std::function<std::unique_ptr<TKeshMP3>()>;

    // Creates the designed components, then runs FormCreate.
    explicit TFrmMP3Editor(TEngineFactory EngineFactory = {});
    ~TFrmMP3Editor() override;

    // ---- Designed components, in the order of creation ----
    TImage* FS;
    TLabel* Label10;
    TLabel* Label11;
    TLabel* Label1;
    TLabel* Label12;
    TImage* ImageStart;
    TImage* ImageEnd;
    TImage* ImageFileState1;
    TImage* ImageFileState2;
    TLabel* Label2;
    TLabel* Label26;
    TLabel* Label27;
    TLabel* Label28;
    TBmpButton* RzBmpButton1;
    TBmpButton* RzBmpButton2;
    TBmpButton* BtnOpenMp3;
    TBmpButton* BtnSaveMp3;
    TBmpButton* BtnAbout;
    TTrackBar* TrackBarPos;
    TPageControl* RzPageControl1;
    TTabSheet* TabSheet2;
    TLabel* Label23;
    TLabel* Label24;
    TLabel* Label13;
    TLabel* Label18;
    TLabel* Label14;
    TLabel* Label19;
    TLabel* Label15;
    TLabel* Label20;
    TLabel* Label16;
    TLabel* Label21;
    TLabel* Label17;
    TLabel* Label22;
    TTabSheet* TabSheet1;
    TCheckBox* RzCheckBox1;
    TCheckBox* CheckBoxKeepID3v2;
    TLabel* Label3;
    TEdit* RzEdit1;
    TLabel* Label4;
    TEdit* RzEdit2;
    TLabel* Label5;
    TEdit* RzEdit3;
    TLabel* Label9;
    TComboBox* RzComboBox1;
    TLabel* Label8;
    TEdit* RzEdit5;
    TLabel* Label6;
    TEdit* RzEdit6;
    TLabel* Label7;
    TEdit* RzEdit7;
    TTabSheet* TabSheet3;
    TWaveformView* WaveformView1;
    // The loudness controls, below the picture.
    TGainPanel* GainPanel;
    TGlyphButton* BtnPlayStart;
    TGlyphButton* BtnPlayEnd;
    TGlyphButton* BtnStop;
    TPanel* PanelState;
    TImage* Image1;
    TLabel* Label25;
    TGlyphButton* BtnMarkStart;
    TGlyphButton* BtnMarkEnd;
    TOpenDialog* OpenDialog1;
    TSaveDialog* SaveDialog1;
    TTimer* TimerPos;
    TPopupMenu* PopupMenuView;
    TMenuItem* PM_English;
    TMenuItem* PM_Spanish;
    TMenuItem* PM_German;
    TMenuItem* PM_Italian;
    TMenuItem* PM_French;

    // ---- Fields ----
    TFormShadow* Shadow = nullptr;
    std::unique_ptr<TKeshMP3> Engine;
    int64_t MarkStart = 0; // milliseconds from the start of the audio
    int64_t MarkEnd = 0;
    TMessages Messages;
    // What the tag boxes held when the file was opened: the changed ones also set the
    // kept ID3v2 tag's fields.
    TTagBoxes LoadedBoxes;

    // ---- Event handlers ----
    void FormCreate() override;
    void FormClose() override;
    void BtnOpenMp3Click();
    void RzCheckBox1Click();
    void TrackBarPosChange();
    void BtnMarkStartClick();
    void BtnMarkEndClick();
    void ImageStartClick();
    void ImageEndClick();
    void BtnPlayStartClick();
    void BtnPlayEndClick();
    void BtnStopClick();
    void TimerPosTimer();
    void BtnSaveMp3Click();
    void RzBmpButton1Click();
    void RzBmpButton2Click();
    void BtnAboutClick();
    void Label28Click();
    void PM_EnglishClick(QObject* Sender);
    void Label10MouseDown(QMouseEvent* Event);
    // The waveform page: a click sets the position, a mark dragged is set there.
    void WaveformView1PositionClicked(int64_t Sample);
    void WaveformView1MarkDragged(int Which, int64_t Sample);
    // Moves the position to the middle of the next (Direction 1) or previous (-1) pause.
    void MoveToPause(int Direction);
    // The loudness controls: a list changed.
    void GainPanelChange();

    // Opens FileName (a full path) exactly as choosing it in the open dialog does: a file
    // named on the command line, or dropped on the window.
    void OpenFile(const QString& FileName);
    // OpenFile once the message loop runs, so that the window is on the screen first.
    void OpenAtStart(const QString& FileName);

    // The local file that a drop of Data would open: the first of its URLs when that is
    // a local file that is not a folder; empty when the drop is refused.
    static QString DroppedFile(const QMimeData* Data);

    // Plays the marked stretch, from the start mark to the end mark (Shift+Space).
    void PlaySelection();
    // Plays two seconds up to MarkMs and two after it: the edge of the cut (F6, F7).
    void PlayAroundMark(int64_t MarkMs);

    // The name Save suggests: "NAME (START–END).mp3" beside the open file.
    QString SuggestedSaveName() const;

    // The waveform page's data of the open file (null without one), and its pauses.
    const TWaveformData* Waveform() const { return FWaveform.get(); }
    const std::vector<TPause>& Pauses() const { return FPauses; }

    // What a save of the marked stretch would do to its loudness now. Ready is false
    // while "Normalise to" waits for the measurement (the volume step then counts as
    // none); Measured and Normal, when given, get the measurement and its result.
    TGainSettings ResultGain(bool& Ready, TLoudness* Measured = nullptr,
                             TNormalisation* Normal = nullptr) const;
    // The preview's volume now, as an amplitude factor.
    double PlayVolume() const { return FPlayVolume; }

signals:
    // The live position of a preview, in milliseconds on the position bar, whenever the
    // bar follows the player: while it plays, and once more where the sound stopped.
    // Playing is false for that last one.
    void PlayheadMoved(qint64 PositionMs, bool Playing);

protected:
    void WMShowWindow(bool Show) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void dragEnterEvent(QDragEnterEvent* Event) override;
    void dragMoveEvent(QDragMoveEvent* Event) override;
    void dropEvent(QDropEvent* Event) override;
    // A drag of a file over an edit box is the window's: the box would take the file's
    // name as text. True when Event was such a drag and has been handled.
    bool FileDragOverChild(QEvent* Event);

private:
    void CreateComponents();
    void BindEvents();
    // The keyboard shortcuts: each clicks its button, which does nothing while disabled.
    void CreateShortcuts();
    // Moves the position bar, while the user may move it, by whole frames or by milliseconds.
    void MoveBarByFrames(int Frames);
    void MoveBarByMs(int Milliseconds);

    // Steps shared by the open, play, stop and timer handlers.
    void ResetForOpen();
    void ShowOpenedFile();
    // The tag boxes' contents, and the boxes set to them.
    TTagBoxes TagBoxes() const;
    void SetTagBoxes(const TTagBoxes& Boxes);
    void EnterPlaying();
    void EnterFileOpen();
    // Starts the player on [FromMs, ToMs); false (nothing changes) when it does not start.
    // A missing audio output is told in the language of the window.
    bool StartPlayer(int64_t FromMs, int64_t ToMs);
    // Enters Playing with the bar at BarMs; the player plays when StartPlayer said so.
    void ShowPlaying(int64_t BarMs, bool PlayerStarted);
    // The player has news (the notice from its own thread, on the window's thread now).
    void PlayerNotice();
    // Back to File open, with the bar where the sound stopped (LastMs, when known).
    void EndPreview(int64_t LastMs);
    // Moves the bar with the player and tells PlayheadMoved.
    void MovePlayhead(int64_t PositionMs, bool Playing);
    void SetMark(int64_t& Mark, TImage* Marker, TLabel* MarkLabel);
    void ShowWaitPanel(const QString& Text);

    // Whether OutFileName names the open file: by name without regard to letter case,
    // or by identity (a link, another spelling of the path).
    bool IsOpenFile(const QString& OutFileName) const;

    // The waveform page's data of the open file, and its decode; replaced at each open.
    void StartWaveform();
    void StopWaveform();
    void WaveformProgress(uint64_t Generation, bool Finished);
    // Shows the marks, the position and whether the page takes clicks.
    void ShowWaveformMarks();
    int64_t SampleOfMs(int64_t Milliseconds) const;
    int64_t MsOfSample(int64_t Sample) const;

    // The loudness controls as the panel shows them; the picture, the line below the
    // lists and the preview's volume follow.
    TGainChoice GainPanelChoice() const;
    void ShowResultGain();
    // The preview's volume at PositionMs of the timeline.
    void FollowPlayVolume(int64_t PositionMs);
    int MeasuredPercent() const;

    TGainBlock FGainBlock = TGainBlock::None;
    TGainSettings FResultGain;
    double FPlayVolume = 1.0;

    std::unique_ptr<TWaveformData> FWaveform;
    uint64_t FWaveformGeneration = 0;
    std::vector<TPause> FPauses;

    TEngineFactory FEngineFactory;
    bool FClosed = false;
    // The state Playing began with the player started (not a play of nothing), so the
    // player's last position is this preview's.
    bool FPreviewStarted = false;
    // A notice of the player is on its way to the window's thread.
    std::shared_ptr<std::atomic<bool>> FNoticePending = std::make_shared<std::atomic<bool>>(false);
};
