// The waveform page of the real window: its place among the pages, the picture and the
// decode behind it, and the mouse and keys on it, driven through real events.

#include <QKeyEvent>

#include "DisplayText.h"
#include "WaveformData.h"
#include "WaveformView.h"
#include "WindowFixture.h"

namespace {

// pauses.mp3: silence 0-0.5 s, tone to 1.5 s, silence to 1.8 s, tone to 2.6 s, silence to
// 2.7 s, tone to 3.5 s, silence to the end at 4.0 s.
constexpr int32_t Rate = 44100;

QPoint PointAtMs(const TWaveformView& View, int64_t Ms) {
    return QPoint(static_cast<int>(View.Scale().XOfSample(Ms * Rate / 1000)) + 1,
                  View.WaveRect().center().y());
}

} // namespace

TEST_F(WindowTest, WaveformIsTheThirdPageAndTheFirstStaysShown) {
    EXPECT_EQ(Window->RzPageControl1->PageCount(), 3);
    EXPECT_EQ(Window->RzPageControl1->Page(2), Window->TabSheet3);
    EXPECT_EQ(Window->TabSheet3->Caption(), "Waveform");
    Open(Copy("pauses.mp3"));
    EXPECT_EQ(Window->RzPageControl1->ActivePage(), Window->TabSheet2);
}

TEST_F(WindowTest, WaveformPageDrawsAtOnceAndDecodes) {
    Open(Copy("pauses.mp3"));
    ASSERT_NE(Window->Waveform(), nullptr);
    // The frames' pauses are there at once; the decoded ones follow.
    EXPECT_EQ(Window->Pauses().size(), 3u);
    ASSERT_TRUE(WaitFor([&] { return Window->Waveform()->Decoded(); }));
    ASSERT_TRUE(WaitFor([&] { return Window->Pauses().size() == 3; }));
    EXPECT_NEAR(PauseMs(Window->Pauses()[1].StartSample, Rate), 1500, 27);

    Window->RzPageControl1->SetActivePage(Window->TabSheet3);
    TWaveformView* View = Window->WaveformView1;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
    const QImage Image = View->grab().toImage();
    const int Middle = View->WaveRect().center().y();
    const int Quarter = View->WaveRect().height() / 4;
    // The tone at 1 s reaches well above the middle line; the pauses at 0.25 s and 1.65 s
    // show their shade alone, the same in both.
    const QColor Loud = Image.pixelColor(PointAtMs(*View, 1000).x(), Middle - Quarter);
    const QColor InPause = Image.pixelColor(PointAtMs(*View, 1650).x(), Middle - Quarter);
    EXPECT_EQ(InPause, Image.pixelColor(PointAtMs(*View, 250).x(), Middle - Quarter));
    EXPECT_NE(Loud, InPause);
    EXPECT_NE(Loud, QColor(Qt::white));
}

TEST_F(WindowTest, WaveformClickDragWheelAndPauseKeys) {
    Open(Copy("pauses.mp3"));
    ASSERT_TRUE(WaitFor([&] { return Window->Waveform()->Decoded(); }));
    Window->RzPageControl1->SetActivePage(Window->TabSheet3);
    Window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get()));
    TWaveformView* View = Window->WaveformView1;

    // A click sets the position, as the bar would.
    QTest::mouseClick(View, Qt::LeftButton, {}, PointAtMs(*View, 2000));
    EXPECT_NEAR(Window->TrackBarPos->Position(), 2000, 15);
    EXPECT_EQ(Window->Label1->Caption(), FormatPosition(Window->TrackBarPos->Position()));

    // The end mark, at the end, dragged to 3 s: Mark End there.
    const QPoint EndMark(static_cast<int>(View->Scale().XOfSample(Window->MarkEnd * Rate / 1000)),
                         View->WaveRect().center().y());
    QTest::mousePress(View, Qt::LeftButton, {}, EndMark - QPoint(1, 0));
    QTest::mouseMove(View, PointAtMs(*View, 3500));
    QTest::mouseMove(View, PointAtMs(*View, 3000));
    QTest::mouseRelease(View, Qt::LeftButton, {}, PointAtMs(*View, 3000));
    EXPECT_NEAR(Window->MarkEnd, 3000, 15);
    EXPECT_EQ(Window->Label26->Caption(), FormatPosition(Window->MarkEnd));
    EXPECT_EQ(Window->TrackBarPos->Position(), Window->MarkEnd);

    // The wheel zooms around the pointer.
    const int64_t Whole = View->Scale().VisibleSamples();
    const QPoint At = PointAtMs(*View, 1000);
    QWheelEvent Wheel(At, View->mapToGlobal(QPointF(At)), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(View, &Wheel);
    EXPECT_EQ(View->Scale().VisibleSamples(), Whole / 2);

    // Ctrl+Right and Ctrl+Left: to the middles of the pauses (0.25, 1.65 and 3.75 s; the
    // one of 0.1 s is too short).
    Window->TrackBarPos->SetPosition(0);
    QTest::keyClick(Window.get(), Qt::Key_Right, Qt::ControlModifier);
    EXPECT_NEAR(Window->TrackBarPos->Position(), 250, 27);
    QTest::keyClick(Window.get(), Qt::Key_Right, Qt::ControlModifier);
    EXPECT_NEAR(Window->TrackBarPos->Position(), 1650, 27);
    QTest::keyClick(Window.get(), Qt::Key_Left, Qt::ControlModifier);
    EXPECT_NEAR(Window->TrackBarPos->Position(), 250, 27);

    // And on the first page too.
    Window->RzPageControl1->SetActivePage(Window->TabSheet2);
    QTest::keyClick(Window.get(), Qt::Key_Right, Qt::ControlModifier);
    EXPECT_NEAR(Window->TrackBarPos->Position(), 1650, 27);
}

TEST_F(WindowTest, WaveformDecodeStopsWhenAnotherFileOpens) {
    // A long file: its decode is still running when the next file opens.
    QByteArray Long;
    const QByteArray One = FileBytes(Fixture("play-3s.mp3"));
    for (int Copy = 0; Copy < 300; ++Copy)
        Long += One;
    const QString LongFile = Temp.filePath(QStringLiteral("long.mp3"));
    WriteBytes(LongFile, Long);
    Open(LongFile);
    ASSERT_NE(Window->Waveform(), nullptr);
    const int64_t LongSamples = Window->Waveform()->TotalSamples();

    // The new file's picture (the old one's memory may be reused: its address proves nothing).
    Open(Copy("pauses.mp3"));
    ASSERT_NE(Window->Waveform(), nullptr);
    EXPECT_NE(Window->Waveform()->TotalSamples(), LongSamples);
    ASSERT_TRUE(WaitFor([&] { return Window->Waveform()->Decoded(); }));
    // Reports of the first decode still queued change nothing.
    QTest::qWait(50);
    EXPECT_EQ(Window->Pauses().size(), 3u);

    // Closing during a decode.
    Open(LongFile);
    Window->close();
    EXPECT_EQ(Window->Waveform(), nullptr);
}
