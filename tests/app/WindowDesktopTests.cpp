// The main window on the desktop: the command line, files dropped on it, and its keys.

#include <QApplication>
#include <QMimeData>
#include <QProcess>
#include <QTimer>
#include <QUrl>

#include "DisplayText.h"
#include "FrameStep.h"
#include "WindowFixture.h"

namespace {

struct TRun {
    int ExitCode;
    QString Out, Err;
};

// Runs the real program; none of these command lines may need a display.
TRun RunProgram(const QStringList& Arguments) {
    QProcess Program;
    QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();
    Environment.remove(QStringLiteral("DISPLAY"));
    Environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    Environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    Program.setProcessEnvironment(Environment);
    Program.start(QStringLiteral(CLIPVANE_EXECUTABLE), Arguments);
    EXPECT_TRUE(Program.waitForFinished(20000));
    return {Program.exitStatus() == QProcess::NormalExit ? Program.exitCode() : -1,
            QString::fromUtf8(Program.readAllStandardOutput()),
            QString::fromUtf8(Program.readAllStandardError())};
}

} // namespace

TEST(CommandLineProgram, HelpAndVersionToStandardOutputUsageErrorsToStandardError) {
    const TRun Help = RunProgram({"--help"});
    EXPECT_EQ(Help.ExitCode, 0);
    EXPECT_TRUE(Help.Out.startsWith("Usage: clipvane [OPTION] [FILE]\n")) << Help.Out.toStdString();
    EXPECT_TRUE(Help.Err.isEmpty());

    const TRun Version = RunProgram({"--version"});
    EXPECT_EQ(Version.ExitCode, 0);
    EXPECT_EQ(Version.Out, "clipvane " CLIPVANE_VERSION "\n");
    EXPECT_TRUE(Version.Err.isEmpty());

    for (const QStringList& Wrong : {QStringList{"--bogus"}, QStringList{"a.mp3", "b.mp3"}}) {
        SCOPED_TRACE(Wrong.join(' ').toStdString());
        const TRun Run = RunProgram(Wrong);
        EXPECT_EQ(Run.ExitCode, 2);
        EXPECT_TRUE(Run.Out.isEmpty());
        EXPECT_TRUE(Run.Err.startsWith("clipvane: ")) << Run.Err.toStdString();
        EXPECT_TRUE(Run.Err.contains("Usage: clipvane [--help] [--version] [FILE]\n"));
    }
    // Qt's own options are not the program's.
    EXPECT_EQ(RunProgram({"-platform", "offscreen"}).ExitCode, 2);
}

TEST_F(WindowTest, FileFromTheCommandLineOpensAsFromTheOpenDialog) {
    const QString Path = Copy("mpeg1-44k-stereo-id3v1.mp3");
    Window->OpenAtStart(Path);
    ASSERT_TRUE(WaitFor([&] { return Window->BtnSaveMp3->Enabled(); }));
    ExpectState(*Window, TWindowState::FileOpen);
    EXPECT_EQ(Window->Label12->Caption(), Path);
    EXPECT_EQ(Window->Label18->Caption(), "MPEG 1 Layer 3");
    EXPECT_EQ(Window->Label20->Caption(), "44100 Hz");
    EXPECT_TRUE(Window->RzCheckBox1->Checked());
    EXPECT_EQ(Window->MarkEnd, Window->Engine->Info.Length);
    EXPECT_TRUE(Dialogs.Boxes.empty());
    EXPECT_EQ(Window->OpenDialog1->FileName(), Path); // the next open dialog starts there

    // A missing file: the same error box as from the open dialog.
    const QString Missing = Temp.filePath("gone.mp3");
    Window->OpenAtStart(Missing);
    ASSERT_TRUE(WaitFor([&] { return !Dialogs.Boxes.empty(); }));
    EXPECT_EQ(Dialogs.Boxes[0].Caption, "Clipvane");
    EXPECT_EQ(Dialogs.Boxes[0].Text, "Cannot open file \"" + Missing + "\". No such file or directory.");
    EXPECT_EQ(Dialogs.Boxes[0].Icon, TMsgIcon::Error);
    EXPECT_EQ(Window->Label12->Caption(), Missing);
    EXPECT_FALSE(Window->BtnSaveMp3->Enabled());
    EXPECT_FALSE(Window->PanelState->Visible());
}

namespace {

// Drags Data over Target and drops it there, as the desktop does; true when the window
// accepted both the drag and the drop.
bool DragAndDrop(QWidget* Target, const QMimeData& Data) {
    const QPointF At(20, 20);
    QDragEnterEvent Enter(At.toPoint(), Qt::CopyAction, &Data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Target, &Enter);
    if (!Enter.isAccepted()) return false;
    QDropEvent Drop(At, Qt::CopyAction, &Data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Target, &Drop);
    return Drop.isAccepted();
}

QMimeData* UrlData(const QList<QUrl>& Urls) {
    auto* Data = new QMimeData;
    Data->setUrls(Urls);
    return Data;
}

} // namespace

TEST_F(WindowTest, DroppingALocalFileOpensItAndAnythingElseIsRefused) {
    const QString Stereo = Copy("mpeg1-44k-stereo.mp3");
    const QString Mono = Copy("mpeg2-22k-mono.mp3");
    const QString Playing = Copy("play-3s.mp3");

    // One file, dropped anywhere on the window: the skin picture passes it to the window.
    std::unique_ptr<QMimeData> One(UrlData({QUrl::fromLocalFile(Stereo)}));
    ASSERT_TRUE(DragAndDrop(Window->FS, *One));
    ExpectState(*Window, TWindowState::FileOpen);
    EXPECT_EQ(Window->Label12->Caption(), Stereo);
    EXPECT_EQ(Window->Label19->Caption(), "Stereo");

    // Several files: the first; a preview of the open file stops first.
    Open(Playing);
    Window->BtnPlayStart->click();
    ASSERT_TRUE(WaitFor([&] { return Window->Engine->GetPlayPosition() > 0; }));
    std::unique_ptr<QMimeData> Several(UrlData({QUrl::fromLocalFile(Mono), QUrl::fromLocalFile(Stereo)}));
    ASSERT_TRUE(DragAndDrop(Window.get(), *Several));
    ExpectState(*Window, TWindowState::FileOpen);
    EXPECT_EQ(Window->Label12->Caption(), Mono);
    EXPECT_EQ(Window->Label19->Caption(), "Mono");
    EXPECT_EQ(Window->Engine->GetPlayPosition(), -1);
    EXPECT_TRUE(Dialogs.Boxes.empty());

    // On an edit box of the tag page too, which would otherwise take the file's address
    // as text.
    Open(Copy("mpeg1-44k-stereo-id3v1.mp3"));
    Window->RzPageControl1->SetActivePage(Window->TabSheet1);
    ASSERT_TRUE(Window->RzEdit1->Enabled());
    // File managers offer the file's name as text besides its address.
    std::unique_ptr<QMimeData> WithText(UrlData({QUrl::fromLocalFile(Mono)}));
    WithText->setText(Mono);
    ASSERT_TRUE(DragAndDrop(Window->RzEdit1, *WithText));
    EXPECT_EQ(Window->Label12->Caption(), Mono);
    EXPECT_TRUE(Window->RzEdit1->Text().isEmpty());

    // Text, a web address, a folder, a remote file before a local one: refused, no change.
    std::unique_ptr<QMimeData> Text(new QMimeData);
    Text->setText(Stereo);
    std::unique_ptr<QMimeData> Web(UrlData({QUrl("https://example.org/song.mp3")}));
    std::unique_ptr<QMimeData> Folder(UrlData({QUrl::fromLocalFile(Temp.path())}));
    std::unique_ptr<QMimeData> RemoteFirst(
        UrlData({QUrl("sftp://example.org/song.mp3"), QUrl::fromLocalFile(Stereo)}));
    for (const QMimeData* Refused : {Text.get(), Web.get(), Folder.get(), RemoteFirst.get()}) {
        SCOPED_TRACE(Refused->formats().join(' ').toStdString());
        EXPECT_FALSE(DragAndDrop(Window.get(), *Refused));
        EXPECT_EQ(Window->Label12->Caption(), Mono);
        ExpectState(*Window, TWindowState::FileOpen);
    }
    EXPECT_TRUE(Dialogs.Boxes.empty());
}

namespace {

// The states the key table starts from: play-3s.mp3 (44.1 kHz, 1152 samples a frame)
// with the start mark at 0.5 s, the end mark at 2 s, and the bar at 1.5 s.
constexpr int BarMs = 1500, StartMs = 500, EndMs = 2000;
constexpr int64_t FromPlayer = -2; // a mark taken from the playing preview, which started at BarMs
constexpr int Unchecked = -1;
// BarMs lies in frame 57 (1488.98 ms); frame 58 begins at 1515.10 ms.
constexpr int OneFrameOn = 1515, OneFrameBack = 1488;
// The player reports a position near where it was asked to start, within a frame or so.
constexpr int PlayerSlackMs = 100;

struct TKeyCase {
    const char* Name;
    Qt::Key Key;
    Qt::KeyboardModifiers Modifiers;
    TWindowState Before, After;
    int Bar; // the bar's position afterwards; Unchecked: left where the preview has taken it
    int64_t MarkStart, MarkEnd;
    bool OpenAsked, SaveAsked, AboutShown;
};

const TWindowState NoFile = TWindowState::NoFile, FileOpen = TWindowState::FileOpen,
                   Playing = TWindowState::Playing;
const Qt::KeyboardModifiers None = Qt::NoModifier, Shift = Qt::ShiftModifier, Ctrl = Qt::ControlModifier;

const TKeyCase KeyCases[] = {
    // Name                   Key                 Mod    Before    After     Bar        Start       End Open
    // Save   About
    {"Space plays", Qt::Key_Space, None, FileOpen, Playing, Unchecked, StartMs, EndMs, false, false, false},
    {"Space stops", Qt::Key_Space, None, Playing, FileOpen, Unchecked, StartMs, EndMs, false, false, false},
    {"Space, no file", Qt::Key_Space, None, NoFile, NoFile, 0, 0, 0, false, false, false},
    {"[ marks the start", Qt::Key_BracketLeft, None, FileOpen, FileOpen, BarMs, BarMs, EndMs, false, false,
     false},
    {"I marks the start", Qt::Key_I, None, FileOpen, FileOpen, BarMs, BarMs, EndMs, false, false, false},
    {"[ during a preview", Qt::Key_BracketLeft, None, Playing, Playing, Unchecked, FromPlayer, EndMs, false,
     false, false},
    {"[, no file", Qt::Key_BracketLeft, None, NoFile, NoFile, 0, 0, 0, false, false, false},
    {"] marks the end", Qt::Key_BracketRight, None, FileOpen, FileOpen, BarMs, StartMs, BarMs, false, false,
     false},
    {"O marks the end", Qt::Key_O, None, FileOpen, FileOpen, BarMs, StartMs, BarMs, false, false, false},
    {"O, no file", Qt::Key_O, None, NoFile, NoFile, 0, 0, 0, false, false, false},
    {"Home: to the start", Qt::Key_Home, None, FileOpen, FileOpen, StartMs, StartMs, EndMs, false, false,
     false},
    {"Home during a preview", Qt::Key_Home, None, Playing, Playing, Unchecked, StartMs, EndMs, false, false,
     false},
    {"End: to the end", Qt::Key_End, None, FileOpen, FileOpen, EndMs, StartMs, EndMs, false, false, false},
    {"End, no file", Qt::Key_End, None, NoFile, NoFile, 0, 0, 0, false, false, false},
    {"Right: a frame on", Qt::Key_Right, None, FileOpen, FileOpen, OneFrameOn, StartMs, EndMs, false, false,
     false},
    {"Left: a frame back", Qt::Key_Left, None, FileOpen, FileOpen, OneFrameBack, StartMs, EndMs, false, false,
     false},
    {"Right, no file", Qt::Key_Right, None, NoFile, NoFile, 0, 0, 0, false, false, false},
    {"Shift+Right: 1 s on", Qt::Key_Right, Shift, FileOpen, FileOpen, BarMs + 1000, StartMs, EndMs, false,
     false, false},
    {"Shift+Left: 1 s back", Qt::Key_Left, Shift, FileOpen, FileOpen, BarMs - 1000, StartMs, EndMs, false,
     false, false},
    {"Shift+Left, no file", Qt::Key_Left, Shift, NoFile, NoFile, 0, 0, 0, false, false, false},
    {"Ctrl+O, no file", Qt::Key_O, Ctrl, NoFile, NoFile, 0, 0, 0, true, false, false},
    {"Ctrl+O during a preview", Qt::Key_O, Ctrl, Playing, Playing, Unchecked, StartMs, EndMs, true, false,
     false},
    {"Ctrl+S saves", Qt::Key_S, Ctrl, FileOpen, FileOpen, BarMs, StartMs, EndMs, false, true, false},
    {"Ctrl+S, no file", Qt::Key_S, Ctrl, NoFile, NoFile, 0, 0, 0, false, false, false},
    {"Ctrl+S during a preview", Qt::Key_S, Ctrl, Playing, Playing, Unchecked, StartMs, EndMs, false, false,
     false},
    {"F1 shows About", Qt::Key_F1, None, NoFile, NoFile, 0, 0, 0, false, false, true},
    {"F1 during a preview", Qt::Key_F1, None, Playing, Playing, Unchecked, StartMs, EndMs, false, false,
     true},
};

} // namespace

TEST_F(WindowTest, EachKeyDoesWhatItsButtonDoesWhileTheButtonIsEnabled) {
    const QString Path = Copy("play-3s.mp3");
    // The frame steps of the table rest on the analysis of this file: no LAME header, so
    // frame k begins at k * 1152 / 44100 s.
    Open(Path);
    ASSERT_EQ(Window->Engine->Info.SampleRate, 44100);
    ASSERT_EQ(Window->Engine->Info.SamplesPerFrame, 1152);
    ASSERT_FALSE(Window->Engine->Info.LameHeader);
    ASSERT_EQ(StepByFrames(BarMs, 1, 1152, 44100), OneFrameOn);
    ASSERT_EQ(StepByFrames(BarMs, -1, 1152, 44100), OneFrameBack);

    for (const TKeyCase& Case : KeyCases) {
        SCOPED_TRACE(Case.Name);
        // A fresh window for each key, brought into the state of the row.
        Window = std::make_unique<TFrmMP3Editor>(
            [] { return std::make_unique<TKeshMP3>(CreateGstMediaPlayer("fakesink sync=true")); });
        Window->Messages = EnglishMessages();
        Window->show();
        Window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get()));
        Dialogs.OpenAnswers.clear();
        if (Case.Before != NoFile) {
            Open(Path);
            for (const auto& [Position, Button] :
                 {std::pair{StartMs, Window->BtnMarkStart}, std::pair{EndMs, Window->BtnMarkEnd}}) {
                Window->TrackBarPos->SetPosition(Position);
                Button->click();
            }
            Window->TrackBarPos->SetPosition(BarMs);
        }
        if (Case.Before == Playing) {
            Window->BtnPlayEnd->click();
            ASSERT_TRUE(WaitFor([&] { return Window->Engine->GetPlayPosition() > 0; }));
        }
        ExpectState(*Window, Case.Before);
        Dialogs.OpenAnswers = {std::nullopt}; // each dialog asked is cancelled
        Dialogs.SaveAnswers = {std::nullopt};
        Dialogs.Boxes.clear();

        // The About box is modal: close it as soon as it shows.
        bool AboutShown = false;
        QTimer Closer;
        QObject::connect(&Closer, &QTimer::timeout, [&] {
            if (QWidget* Modal = QApplication::activeModalWidget()) {
                AboutShown = Modal->objectName() == "FrmAbout";
                Modal->close();
            }
        });
        Closer.start(10);
        QTest::keyClick(Window.get(), Case.Key, Case.Modifiers);
        Closer.stop();

        ExpectState(*Window, Case.After);
        const int ExpectedBar = Case.Bar;
        if (Case.Bar == Unchecked) {
            EXPECT_GE(Window->TrackBarPos->Position(), BarMs - PlayerSlackMs); // only the preview moves it
        } else {
            EXPECT_EQ(Window->TrackBarPos->Position(), ExpectedBar);
            if (Case.Before != NoFile) {
                EXPECT_EQ(Window->Label1->Caption(), FormatPosition(ExpectedBar));
            }
        }
        if (Case.MarkStart == FromPlayer) {
            EXPECT_GE(Window->MarkStart, BarMs - PlayerSlackMs);
        } else {
            EXPECT_EQ(Window->MarkStart, Case.MarkStart);
        }
        EXPECT_EQ(Window->MarkEnd, Case.MarkEnd);
        EXPECT_EQ(Dialogs.OpenAnswers.empty(), Case.OpenAsked);
        EXPECT_EQ(Dialogs.SaveAnswers.empty(), Case.SaveAsked);
        EXPECT_EQ(AboutShown, Case.AboutShown);
        EXPECT_TRUE(Dialogs.Boxes.empty());
        if (Window->BtnStop->Enabled()) Window->BtnStop->click();
    }
}

TEST_F(WindowTest, FrameStepsLandOnFrameStartsAfterALameHeadersLead) {
    // Delay 576 and the decoder's 529: frame k begins at (k * 1152 - 1105) / 44100 s, so
    // frames 1 to 3 begin at 1.06, 27.18 and 53.31 ms.
    Open(Copy("mpeg1-44k-stereo.mp3"));
    ASSERT_TRUE(Window->Engine->Info.LameHeader);
    ASSERT_EQ(Window->Engine->Info.LeadSamples, 1105);
    Window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get()));
    Window->TrackBarPos->SetPosition(0);
    for (const int ExpectedMs : {1, 27, 53}) {
        QTest::keyClick(Window.get(), Qt::Key_Right);
        EXPECT_EQ(Window->TrackBarPos->Position(), ExpectedMs);
    }
    for (const int ExpectedMs : {27, 1, 0}) {
        QTest::keyClick(Window.get(), Qt::Key_Left);
        EXPECT_EQ(Window->TrackBarPos->Position(), ExpectedMs);
    }
}

TEST_F(WindowTest, AnEditBoxKeepsTheKeysItTypesWith) {
    Open(Copy("mpeg1-44k-stereo-id3v1.mp3"));
    Window->TrackBarPos->SetPosition(500);
    Window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get()));
    Window->RzPageControl1->SetActivePage(Window->TabSheet1);
    Window->RzEdit1->setFocus();
    Window->RzEdit1->SetText(QString());
    QTest::keyClicks(Window->RzEdit1, "IO [x]");
    QTest::keyClick(Window->RzEdit1, Qt::Key_Home);
    QTest::keyClick(Window->RzEdit1, Qt::Key_Right);
    QTest::keyClick(Window->RzEdit1, Qt::Key_Space);
    EXPECT_EQ(Window->RzEdit1->Text(), "I O [x]");
    EXPECT_EQ(Window->MarkStart, 0);
    EXPECT_EQ(Window->TrackBarPos->Position(), 500);
    ExpectState(*Window, TWindowState::FileOpen);
    // Keys that no edit box uses still reach the window.
    Dialogs.SaveAnswers = {std::nullopt};
    QTest::keyClick(Window->RzEdit1, Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(Dialogs.SaveAnswers.empty());
}
