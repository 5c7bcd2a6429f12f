// The position bar, the two marks and their markers, and the preview through the real
// player (a silent sink that keeps real time).

#include <QFile>
#include <QTimer>

#include <algorithm>
#include <vector>

#include "DisplayText.h"
#include "MarkerPlace.h"
#include "WindowFixture.h"

namespace {

int MarkerPlaceOf(const TFrmMP3Editor& Window, int Position) {
    return MarkerLeft(128, 449, Position, Window.TrackBarPos->Max());
}

} // namespace

TEST_F(WindowTest, MarksFollowTheBarAndMarkersMoveTheBarBack) {
    Open(Copy("play-3s.mp3"));
    const int Length = Window->TrackBarPos->Max();

    // Dragging the bar updates the position text and moves neither mark.
    Window->TrackBarPos->SetPosition(Length / 2);
    EXPECT_EQ(Window->Label1->Caption(), FormatPosition(Length / 2));
    EXPECT_EQ(Window->MarkStart, 0);
    EXPECT_EQ(Window->MarkEnd, Length);

    Window->BtnMarkStart->click();
    EXPECT_EQ(Window->MarkStart, Length / 2);
    EXPECT_EQ(Window->ImageStart->Left(), MarkerPlaceOf(*Window, Length / 2));
    EXPECT_NEAR(Window->ImageStart->Left(), 136 + 212, 1); // in the middle: 423 / 2 rounds to 212 or 211
    EXPECT_EQ(Window->ImageStart->Hint(), FormatPosition(Length / 2));
    EXPECT_EQ(Window->Label2->Caption(), FormatPosition(Length / 2));

    // The end mark may lie before the start mark.
    Window->TrackBarPos->SetPosition(250);
    Window->BtnMarkEnd->click();
    EXPECT_EQ(Window->MarkEnd, 250);
    EXPECT_EQ(Window->ImageEnd->Left(), MarkerPlaceOf(*Window, 250));
    EXPECT_EQ(Window->Label26->Caption(), "00:00:00.250");
    EXPECT_EQ(Window->ImageEnd->Hint(), "00:00:00.250");

    // A click on a marker brings the bar to its mark.
    QTest::mouseClick(Window->ImageStart, Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_EQ(Window->TrackBarPos->Position(), Length / 2);
    EXPECT_EQ(Window->Label1->Caption(), FormatPosition(Length / 2));
    QTest::mouseClick(Window->ImageEnd, Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_EQ(Window->TrackBarPos->Position(), 250);
    ExpectState(*Window, TWindowState::FileOpen);
}

TEST_F(WindowTest, MarkersDoNothingWithoutAFileOrDuringAPreview) {
    QTest::mouseClick(Window->ImageStart, Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_EQ(Window->TrackBarPos->Position(), 0);
    ExpectState(*Window, TWindowState::NoFile);

    Open(Copy("play-3s.mp3"));
    Window->TrackBarPos->SetPosition(1000);
    Window->BtnMarkStart->click();
    Window->BtnPlayStart->click();
    ExpectState(*Window, TWindowState::Playing);
    QTest::mouseClick(Window->ImageEnd, Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_EQ(Window->TrackBarPos->Position(), 1000);
    Window->BtnStop->click();
}

TEST_F(WindowTest, PreviewFromStartPlaysStopsAndKeepsThePosition) {
    Open(Copy("play-3s.mp3"));
    Window->TrackBarPos->SetPosition(1000);
    Window->BtnMarkStart->click();
    Window->TrackBarPos->SetPosition(2000);
    Window->BtnMarkEnd->click();
    Window->TrackBarPos->SetPosition(300);

    Window->BtnPlayStart->click();
    ExpectState(*Window, TWindowState::Playing);
    EXPECT_EQ(Window->TrackBarPos->Position(), 1000); // the bar jumps to the start mark at once
    ASSERT_TRUE(WaitFor([&] { return Window->Engine->GetPlayPosition() >= 0; }));
    EXPECT_GE(Window->Engine->GetPlayPosition(), 900);
    // The tag boxes keep their state during a preview.
    EXPECT_TRUE(Window->RzCheckBox1->Enabled());

    // The timer moves the bar along with the player, past the end mark.
    ASSERT_TRUE(WaitFor([&] { return Window->TrackBarPos->Position() > 2000; }));
    Window->BtnStop->click();
    ExpectState(*Window, TWindowState::FileOpen);
    const int Stopped = Window->TrackBarPos->Position();
    EXPECT_GT(Stopped, 2000);
    EXPECT_EQ(Window->Engine->GetPlayPosition(), -1);
    EXPECT_EQ(Window->MarkStart, 1000);
    EXPECT_EQ(Window->MarkEnd, 2000);
}

TEST_F(WindowTest, PreviewThatReachesTheEndReturnsToFileOpen) {
    Open(Copy("mpeg1-44k-stereo.mp3"));
    Window->TrackBarPos->SetPosition(500);
    Window->BtnPlayEnd->click();
    ExpectState(*Window, TWindowState::Playing);
    EXPECT_EQ(Window->TrackBarPos->Position(), 500); // the bar keeps its position
    ASSERT_TRUE(WaitFor([&] { return !Window->TimerPos->Enabled(); }));
    ExpectState(*Window, TWindowState::FileOpen);
    EXPECT_TRUE(Window->BtnSaveMp3->Enabled());
    // Where the sound stopped: the end of the audio, not the last tick before it.
    EXPECT_NEAR(Window->TrackBarPos->Position(), Window->TrackBarPos->Max(), 50);
}

TEST_F(WindowTest, MarksPressedDuringAPreviewTakeThePlayersPosition) {
    Open(Copy("play-3s.mp3"));
    Window->BtnPlayStart->click();
    ASSERT_TRUE(WaitFor([&] { return Window->Engine->GetPlayPosition() >= 600; }));

    Window->BtnMarkStart->click();
    const int64_t Mark = Window->MarkStart;
    EXPECT_GE(Mark, 600);
    EXPECT_LT(Mark, 3000);
    EXPECT_EQ(Window->TrackBarPos->Position(), Mark);
    EXPECT_EQ(Window->Label1->Caption(), FormatPosition(Mark));
    EXPECT_EQ(Window->Label2->Caption(), FormatPosition(Mark));
    EXPECT_EQ(Window->ImageStart->Hint(), FormatPosition(Mark));
    EXPECT_EQ(Window->ImageStart->Left(), MarkerPlaceOf(*Window, static_cast<int>(Mark)));

    ASSERT_TRUE(WaitFor([&] { return Window->Engine->GetPlayPosition() >= Mark + 300; }));
    Window->BtnMarkEnd->click();
    EXPECT_GT(Window->MarkEnd, Mark);
    EXPECT_EQ(Window->Label26->Caption(), FormatPosition(Window->MarkEnd));
    ExpectState(*Window, TWindowState::Playing);

    // Once the player has stopped, a mark button changes nothing.
    Window->Engine->StopPlay();
    const int64_t MarkEnd = Window->MarkEnd;
    const QString Label = Window->Label26->Caption();
    Window->BtnMarkEnd->click();
    EXPECT_EQ(Window->MarkEnd, MarkEnd);
    EXPECT_EQ(Window->Label26->Caption(), Label);
    Window->TimerPosTimer();
    ExpectState(*Window, TWindowState::FileOpen);
}

TEST_F(WindowTest, PlayButtonsWithNothingToPlayStillEnterPlaying) {
    Open(Copy("mpeg1-44k-stereo.mp3"));
    // The end mark before the start mark: Play from Start plays nothing.
    Window->TrackBarPos->SetPosition(600);
    Window->BtnMarkStart->click();
    Window->TrackBarPos->SetPosition(200);
    Window->BtnMarkEnd->click();
    Window->BtnPlayStart->click();
    ExpectState(*Window, TWindowState::Playing);
    EXPECT_EQ(Window->TrackBarPos->Position(), 600);
    EXPECT_EQ(Window->Engine->GetPlayPosition(), -1);
    Window->TimerPosTimer(); // no player open: stopped at the first tick
    ExpectState(*Window, TWindowState::FileOpen);

    // The bar at its maximum: Play from Current plays nothing.
    Window->TrackBarPos->SetPosition(Window->TrackBarPos->Max());
    Window->BtnPlayEnd->click();
    ExpectState(*Window, TWindowState::Playing);
    EXPECT_EQ(Window->Engine->GetPlayPosition(), -1);
    Window->BtnStop->click();
    ExpectState(*Window, TWindowState::FileOpen);
    EXPECT_EQ(Window->TrackBarPos->Position(), Window->TrackBarPos->Max());
}

TEST_F(WindowTest, PlayingAFileDeletedSinceItsOpenShowsTheError) {
    const QString Path = Copy("play-3s.mp3");
    Open(Path);
    ASSERT_TRUE(QFile::remove(Path));
    Window->BtnPlayStart->click();
    ASSERT_EQ(Dialogs.Boxes.size(), 1u);
    EXPECT_EQ(Dialogs.Boxes[0].Caption, "Clipvane");
    EXPECT_FALSE(Dialogs.Boxes[0].Text.isEmpty());
    EXPECT_EQ(Dialogs.Boxes[0].Icon, TMsgIcon::Error);
    ExpectState(*Window, TWindowState::FileOpen);
}

TEST_F(WindowTest, OpeningDuringAPreviewStopsItAndTheTimer) {
    Open(Copy("play-3s.mp3"));
    Window->BtnPlayStart->click();
    ASSERT_TRUE(WaitFor([&] { return Window->Engine->GetPlayPosition() > 0; }));
    const QString NoMp3 = Temp.filePath("words.mp3");
    WriteBytes(NoMp3, "no frames here");
    Open(NoMp3);
    ExpectState(*Window, TWindowState::NoFile);
    EXPECT_FALSE(Window->TimerPos->Enabled());
    EXPECT_EQ(Window->Engine->GetPlayPosition(), -1);
}

TEST_F(WindowTest, AccessKeysOfThePlayButtonsPressThem) {
    Open(Copy("play-3s.mp3"));
    Window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get()));
    // A button pressed by its access key shows itself down briefly, then clicks.
    const auto Press = [&](Qt::Key Key, TGlyphButton* Button) {
        QTest::keyClick(Window.get(), Key, Qt::AltModifier);
        return WaitFor([&] { return !Button->Enabled(); }, 2000);
    };
    ASSERT_TRUE(Press(Qt::Key_T, Window->BtnPlayStart)); // "Play from S&tart"
    ExpectState(*Window, TWindowState::Playing);
    ASSERT_TRUE(Press(Qt::Key_S, Window->BtnStop)); // "&Stop"
    ExpectState(*Window, TWindowState::FileOpen);
    ASSERT_TRUE(Press(Qt::Key_C, Window->BtnPlayEnd)); // "Play from &Current"
    ExpectState(*Window, TWindowState::Playing);
    Window->BtnStop->click();
}

// ---- Hearing the cut, and the live playhead ----

namespace {

// Every position the window reports while the bar follows the player.
struct TPlayheadLog {
    std::vector<qint64> Playing; // while the preview plays
    std::vector<qint64> Stopped; // where the sound stopped
};

void Record(TFrmMP3Editor& Window, TPlayheadLog& Log) {
    QObject::connect(&Window, &TFrmMP3Editor::PlayheadMoved, &Window,
                     [&Log](qint64 PositionMs, bool Playing) {
                         (Playing ? Log.Playing : Log.Stopped).push_back(PositionMs);
                     });
}

void SetMarks(TFrmMP3Editor& Window, int StartMs, int EndMs) {
    Window.TrackBarPos->SetPosition(StartMs);
    Window.BtnMarkStart->click();
    Window.TrackBarPos->SetPosition(EndMs);
    Window.BtnMarkEnd->click();
}

void PressKey(TFrmMP3Editor& Window, Qt::Key Key, Qt::KeyboardModifiers Modifiers = {}) {
    QTest::keyClick(&Window, Key, Modifiers);
}

} // namespace

TEST_F(WindowTest, ShiftSpacePlaysTheMarkedStretchAndStopsAtTheEndMark) {
    Open(Copy("play-3s.mp3"));
    Window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get()));
    SetMarks(*Window, 1000, 1600);
    Window->TrackBarPos->SetPosition(300);
    TPlayheadLog Log;
    Record(*Window, Log);

    PressKey(*Window, Qt::Key_Space, Qt::ShiftModifier);
    ExpectState(*Window, TWindowState::Playing);
    EXPECT_EQ(Window->TrackBarPos->Position(), 1000);
    ASSERT_TRUE(WaitFor([&] { return !Window->TimerPos->Enabled(); }));
    ExpectState(*Window, TWindowState::FileOpen);

    // The bar followed the player's own positions, inside the stretch, forwards.
    ASSERT_GE(Log.Playing.size(), 2u);
    EXPECT_TRUE(std::is_sorted(Log.Playing.begin(), Log.Playing.end()));
    EXPECT_GE(Log.Playing.front(), 1000);
    EXPECT_LE(Log.Playing.back(), 1600);
    // It ends where the sound stopped: the end mark.
    ASSERT_EQ(Log.Stopped.size(), 1u);
    EXPECT_NEAR(Log.Stopped.back(), 1600, 50);
    EXPECT_EQ(Window->TrackBarPos->Position(), Log.Stopped.back());
    // Smoothly: at least 20 updates a second while playing.
    EXPECT_LE(Window->TimerPos->Interval(), 50);

    // Without a stretch (the end mark before the start mark) the key plays nothing.
    SetMarks(*Window, 2000, 1000);
    PressKey(*Window, Qt::Key_Space, Qt::ShiftModifier);
    ExpectState(*Window, TWindowState::FileOpen);
}

TEST_F(WindowTest, F6AndF7PlayTheEdgesOfTheCut) {
    Open(Copy("play-3s.mp3"));
    Window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get()));
    SetMarks(*Window, 600, 2500);
    TPlayheadLog Log;
    Record(*Window, Log);

    // Around the start mark: from the file's start (less than two seconds before it) to
    // two seconds after it.
    PressKey(*Window, Qt::Key_F6);
    ExpectState(*Window, TWindowState::Playing);
    EXPECT_EQ(Window->TrackBarPos->Position(), 0);
    ASSERT_TRUE(WaitFor([&] { return !Window->TimerPos->Enabled(); }));
    ASSERT_FALSE(Log.Playing.empty());
    EXPECT_LE(Log.Playing.back(), 2600);
    ASSERT_EQ(Log.Stopped.size(), 1u);
    EXPECT_NEAR(Log.Stopped.back(), 2600, 50);

    // Around the end mark: from two seconds before it; Stop leaves the bar where the
    // sound stopped, so that a mark set now lands there.
    Log = {};
    PressKey(*Window, Qt::Key_F7);
    ExpectState(*Window, TWindowState::Playing);
    EXPECT_EQ(Window->TrackBarPos->Position(), 500);
    ASSERT_TRUE(WaitFor([&] { return Window->Engine->GetPlayPosition() >= 900; }));
    const int64_t Before = Window->Engine->GetPlayPosition();
    Window->BtnStop->click();
    ExpectState(*Window, TWindowState::FileOpen);
    const int StoppedAt = Window->TrackBarPos->Position();
    EXPECT_GE(StoppedAt, Before);
    EXPECT_LT(StoppedAt, Before + 500);
    ASSERT_EQ(Log.Stopped.size(), 1u);
    EXPECT_EQ(Log.Stopped.back(), StoppedAt);
    Window->BtnMarkStart->click();
    EXPECT_EQ(Window->MarkStart, StoppedAt);
}

TEST_F(WindowTest, StopBeforeAnythingPlayedLeavesTheBarAtTheStart) {
    // Every buffer takes 1.5 s to reach the sink: the file is slow to get ready.
    MakeWindow("identity sleep-time=1500000 ! fakesink sync=true");
    Open(Copy("play-3s.mp3"));
    Window->TrackBarPos->SetPosition(1200);
    Window->BtnPlayEnd->click();
    // The click returned before the player was ready: the window goes on handling events.
    ExpectState(*Window, TWindowState::Playing);
    EXPECT_EQ(Window->Engine->GetPlayPosition(), -1);
    bool Handled = false;
    QTimer::singleShot(0, Window.get(), [&] { Handled = true; });
    ASSERT_TRUE(WaitFor([&] { return Handled; }));
    Window->BtnStop->click();
    ExpectState(*Window, TWindowState::FileOpen);
    EXPECT_EQ(Window->TrackBarPos->Position(), 1200);
}

TEST_F(WindowTest, NoAudioOutputIsToldInTheWindowsLanguage) {
    MakeWindow("autoaudiosink");
    Open(Copy("play-3s.mp3"));
    Window->BtnPlayStart->click();
    if (Dialogs.Boxes.empty()) {
        Window->BtnStop->click();
        GTEST_SKIP() << "this machine has an audio output";
    }
    ASSERT_EQ(Dialogs.Boxes.size(), 1u);
    EXPECT_EQ(Dialogs.Boxes[0].Caption, EnglishMessages().Ms_Info);
    EXPECT_EQ(Dialogs.Boxes[0].Text, EnglishMessages().Ms_NoAudio);
    EXPECT_EQ(Dialogs.Boxes[0].Icon, TMsgIcon::Information);
    ExpectState(*Window, TWindowState::FileOpen);
}
