// The position bar, the two marks and their markers, and the preview through the real
// player (a silent sink that keeps real time).

#include <QFile>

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
    EXPECT_GE(Window->Engine->GetPlayPosition(), 900);
    // The tag boxes keep their state during a preview.
    EXPECT_TRUE(Window->RzCheckBox1->Enabled());

    // The timer moves the bar along with the player, past the end mark.
    ASSERT_TRUE(WaitFor([&] { return Window->TrackBarPos->Position() > 2000; }, 4000));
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
    ASSERT_TRUE(WaitFor([&] { return !Window->TimerPos->Enabled(); }, 4000));
    ExpectState(*Window, TWindowState::FileOpen);
    EXPECT_TRUE(Window->BtnSaveMp3->Enabled());
    EXPECT_GE(Window->TrackBarPos->Position(), 500);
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
