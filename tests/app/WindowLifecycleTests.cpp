// Closing the main window (also when the settings cannot be written), minimizing it,
// and the language menu's binding.

#include <QDir>
#include <QFile>

#include "Application.h"
#include "WindowFixture.h"

namespace {

// Points AppPath elsewhere for one test.
class TAppPathScope {
public:
    explicit TAppPathScope(const QString& Path) : FSaved(AppPath) { AppPath = Path; }
    ~TAppPathScope() { AppPath = FSaved; }
    TAppPathScope(const TAppPathScope&) = delete;
    TAppPathScope& operator=(const TAppPathScope&) = delete;

private:
    QString FSaved;
};

// Points XDG_CONFIG_HOME elsewhere for one test.
class TConfigHomeScope {
public:
    explicit TConfigHomeScope(const QString& Path)
        : FHad(qEnvironmentVariableIsSet("XDG_CONFIG_HOME")), FSaved(qgetenv("XDG_CONFIG_HOME")) {
        qputenv("XDG_CONFIG_HOME", Path.toUtf8());
    }
    ~TConfigHomeScope() {
        if (FHad)
            qputenv("XDG_CONFIG_HOME", FSaved);
        else
            qunsetenv("XDG_CONFIG_HOME");
    }
    TConfigHomeScope(const TConfigHomeScope&) = delete;
    TConfigHomeScope& operator=(const TConfigHomeScope&) = delete;

private:
    bool FHad;
    QByteArray FSaved;
};

} // namespace

TEST_F(WindowTest, ClosingWritesTheLanguageIndexAfterReleasingTheEngine) {
    TAppPathScope Scope(Temp.path() + "/");
    const uint8_t SavedIndex = LangIndex;
    LangIndex = 3;
    Open(Copy("play-3s.mp3"));
    Window->BtnPlayStart->click();
    ASSERT_TRUE(WaitFor([&] { return Window->Engine->GetPlayPosition() > 0; }));

    Window->RzBmpButton1->click();
    LangIndex = SavedIndex;
    EXPECT_FALSE(Window->isVisible());
    EXPECT_EQ(Window->Engine, nullptr); // released, so the preview has stopped
    EXPECT_EQ(Window->Shadow, nullptr);
    EXPECT_FALSE(Window->TimerPos->Enabled());
    EXPECT_TRUE(Dialogs.Boxes.empty());
    EXPECT_TRUE(FileBytes(Temp.filePath("Clipvane.ini")).contains("Default=3"));
}

TEST_F(WindowTest, ClosingWhenTheSettingsCannotBeWrittenReportsAndStillEnds) {
    // A program folder this user cannot write to, and a configuration folder that cannot
    // be made, as its parent is a file.
    TAppPathScope Scope(Temp.filePath("no-such-folder") + "/");
    WriteBytes(Temp.filePath("a-file"), "");
    const QString ConfigHome = Temp.filePath("a-file/config");
    TConfigHomeScope ConfigScope(ConfigHome);
    const QString Folder = ConfigHome + "/clipvane/";
    Open(Copy("play-3s.mp3"));
    Window->BtnPlayStart->click();
    ASSERT_TRUE(Window->TimerPos->Enabled());

    Window->close();
    ASSERT_EQ(Dialogs.Boxes.size(), 1u);
    EXPECT_EQ(Dialogs.Boxes[0].Caption, "Clipvane");
    EXPECT_EQ(Dialogs.Boxes[0].Text, "Unable to write to " + Folder + "Clipvane.ini.");
    EXPECT_EQ(Dialogs.Boxes[0].Icon, TMsgIcon::Error);
    EXPECT_FALSE(Window->isVisible());
    EXPECT_EQ(Window->Engine, nullptr);
    EXPECT_FALSE(Window->TimerPos->Enabled());

    // Nothing that is left can reach the released engine.
    Dialogs.OpenAnswers.push_back(Copy("mpeg1-44k-stereo.mp3"));
    Dialogs.SaveAnswers.push_back(Temp.filePath("out.mp3"));
    Window->BtnOpenMp3Click();
    Window->BtnSaveMp3Click();
    Window->BtnPlayStartClick();
    Window->BtnPlayEndClick();
    Window->BtnMarkStartClick();
    Window->BtnMarkEndClick();
    Window->BtnStopClick();
    Window->TimerPosTimer();
    EXPECT_EQ(Dialogs.OpenAnswers.size(), 1u); // no dialog was even shown
    EXPECT_EQ(Dialogs.SaveAnswers.size(), 1u);
    EXPECT_FALSE(Window->TimerPos->Enabled());
    EXPECT_EQ(Dialogs.Boxes.size(), 1u);
    Window->close(); // a second close writes nothing again
    EXPECT_EQ(Dialogs.Boxes.size(), 1u);
}

TEST_F(WindowTest, MinimizeButtonMinimizesTheApplication) {
    Window->RzBmpButton2->click();
    EXPECT_TRUE(WaitFor([&] { return Window->isMinimized(); }, 2000));
    Window->showNormal();
}

TEST_F(WindowTest, LanguageLabelAndMenuItemsReachTheLanguageHandlers) {
    const uint8_t SavedIndex = LangIndex;
    QTest::mouseClick(Window->Label28, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(WaitFor([&] { return Window->PopupMenuView->isVisible(); }, 2000));
    Window->PopupMenuView->hide();

    Window->PM_German->DoClick();
    EXPECT_EQ(LangIndex, 2);
    EXPECT_TRUE(Window->PM_German->Checked());
    EXPECT_FALSE(Window->PM_English->Checked());
    Window->PM_English->DoClick();
    EXPECT_EQ(LangIndex, 0);
    EXPECT_TRUE(Window->PM_English->Checked());
    LangIndex = SavedIndex;
    // The genre list is the window's own and survives the change of language.
    EXPECT_EQ(Window->RzComboBox1->count(), 148);
}
