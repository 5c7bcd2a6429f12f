/*
 * Shared helpers for the window tests: English message texts, fixture paths, raw file reads and
 * writes, a check of the controls against one of three window states, and the WindowTest fixture.
 * SetUp installs the scripted dialogs before MakeWindow builds the window, so the dialogs and
 * message boxes the window raises go to Dialogs. TearDown destroys the window before removing that
 * seam. Open and Save queue their answer first and then click, so the dialog finds it waiting.
 */
#include "WindowFixture.h"

#include <QDir>

#include "MediaPlayer.h"

TMessages EnglishMessages() {
    TMessages Messages;
    Messages.Ms_Opening = "Opening......";
    Messages.Ms_Waiting = "Waiting......";
    Messages.Ms_Error = "Error";
    Messages.Ms_Unknow = "Unknow";
    Messages.Ms_Mono = "Mono";
    Messages.Ms_Stereo = "Stereo";
    Messages.Ms_Info = "Information";
    Messages.Ms_NotMP3 = "This is not a valid MP3 file.";
    Messages.Ms_NotSaveName = "Please choose another name than the open file:\r\n";
    Messages.Ms_NotSave = "The segment could not be saved.";
    Messages.Ms_NoAudio = "No audio output was found, so the preview cannot be heard.";
    Messages.Ms_SaveSourceUnread = "The file the segment is cut from could not be read:";
    Messages.Ms_SaveNotCreated = "The file could not be created:";
    Messages.Ms_SaveNotWritten = "The file could not be written:";
    Messages.Ms_NothingToSave = "No audio lies between the marks: nothing was saved.";
    Messages.Ms_FormatChange = "Format changes at %1.";
    return Messages;
}

// CLIPVANE_TEST_DATA_DIR must be a string literal, since the preprocessor joins it to "/" at
// compile time.
QString Fixture(const char* Name) {
    return QStringLiteral(CLIPVANE_TEST_DATA_DIR "/") + QString::fromLatin1(Name);
}

QByteArray FileBytes(const QString& Path) {
    QFile File(Path);
    // A missing or unreadable file gives an empty array, just as an empty file does.
    if (!File.open(QIODevice::ReadOnly)) return {};
    return File.readAll();
}

void WriteBytes(const QString& Path, const QByteArray& Bytes) {
    QFile File(Path);
    // An ASSERT inside a void helper returns only from this helper, so the calling test goes on
    // unless it checks for a fatal failure.
    ASSERT_TRUE(File.open(QIODevice::WriteOnly | QIODevice::Truncate)) << Path.toStdString();
    ASSERT_EQ(File.write(Bytes), Bytes.size());
}

void ExpectState(const TFrmMP3Editor& Window, TWindowState State) {
    const bool FileOpen = State == TWindowState::FileOpen;
    const bool Playing = State == TWindowState::Playing;
    // Playing counts as having a file but not as FileOpen, so the bar, the play buttons and Save
    // are off during a preview.
    const bool HasFile = State != TWindowState::NoFile;
    EXPECT_EQ(Window.TrackBarPos->Enabled(), FileOpen);
    EXPECT_EQ(Window.BtnMarkStart->Enabled(), HasFile);
    EXPECT_EQ(Window.BtnMarkEnd->Enabled(), HasFile);
    EXPECT_EQ(Window.BtnPlayStart->Enabled(), FileOpen);
    EXPECT_EQ(Window.BtnPlayEnd->Enabled(), FileOpen);
    EXPECT_EQ(Window.BtnStop->Enabled(), Playing);
    EXPECT_EQ(Window.BtnSaveMp3->Enabled(), FileOpen);
    EXPECT_EQ(Window.RzCheckBox1->Enabled(), HasFile);
    if (!HasFile) {
        EXPECT_FALSE(Window.RzCheckBox1->Checked());
    }
    // The tag edits and the genre list follow the check box only while there is a file; with no
    // file they must all be disabled.
    const bool BoxesEnabled = HasFile && Window.RzCheckBox1->Checked();
    for (const TEdit* Edit :
         {Window.RzEdit1, Window.RzEdit2, Window.RzEdit3, Window.RzEdit5, Window.RzEdit6, Window.RzEdit7})
        EXPECT_EQ(Edit->Enabled(), BoxesEnabled) << Edit->objectName().toStdString();
    EXPECT_EQ(Window.RzComboBox1->Enabled(), BoxesEnabled);
    EXPECT_EQ(Window.TimerPos->Enabled(), Playing);
    EXPECT_EQ(Window.ImageFileState1->Visible(), HasFile);
    EXPECT_EQ(Window.ImageFileState2->Visible(), !HasFile);
    EXPECT_TRUE(Window.BtnOpenMp3->Enabled());
    EXPECT_TRUE(Window.BtnAbout->Enabled());
    EXPECT_TRUE(Window.Label28->Enabled());
    EXPECT_TRUE(Window.RzBmpButton1->Enabled());
    EXPECT_TRUE(Window.RzBmpButton2->Enabled());
    EXPECT_FALSE(Window.PanelState->Visible());
}

void WindowTest::SetUp() {
    ASSERT_TRUE(Temp.isValid());
    SetDialogSeam(&Dialogs);
    MakeWindow("fakesink sync=true");
}

void WindowTest::MakeWindow(const std::string& AudioSink) {
    // The old window and its engine are released before the new one is built.
    Window.reset();
    Window = std::make_unique<TFrmMP3Editor>(
        [AudioSink] { return std::make_unique<TKeshMP3>(CreateGstMediaPlayer(AudioSink)); });
    Window->Messages = EnglishMessages();
    Window->show();
    ASSERT_TRUE(Window->Engine);
    Dialogs.Boxes.clear(); // nothing the creation may have reported belongs to a test
}

void WindowTest::TearDown() {
    Window.reset();
    SetDialogSeam(nullptr);
}

QString WindowTest::Copy(const char* Name, const QString& As) {
    const QString Target = Temp.filePath(As.isEmpty() ? QString::fromLatin1(Name) : As);
    // QFile::copy fails if the target exists, so any earlier copy is removed first.
    QFile::remove(Target);
    EXPECT_TRUE(QFile::copy(Fixture(Name), Target)) << Name;
    // Owner write is set so that tests can overwrite or delete the copy.
    QFile::setPermissions(Target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    return Target;
}

void WindowTest::Open(const QString& Path) {
    Dialogs.OpenAnswers.push_back(Path);
    Window->BtnOpenMp3->click();
}

void WindowTest::Save(const QString& Path) {
    Dialogs.SaveAnswers.push_back(Path);
    Window->BtnSaveMp3->click();
}

bool WindowTest::WaitFor(const std::function<bool()>& Condition, int TimeoutMs) {
    // qWaitFor runs the event loop between checks and returns false once TimeoutMs passes.
    return QTest::qWaitFor(Condition, TimeoutMs);
}
