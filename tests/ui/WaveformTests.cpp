// The waveform page's drawing: the zoom and pixel mapping, and the view drawn offscreen
// and driven by real mouse events.

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "WaveformScale.h"
#include "WaveformView.h"

TEST(WaveformScale, ZoomAndPixelMapping) {
    // One table: each row zooms (or scrolls) a 1000-pixel view of 1 000 000 samples and
    // says what is shown after it.
    struct TStep {
        const char* What;
        double X;
        double Factor; // 0: scroll by Scroll instead
        int64_t Scroll;
        int64_t First;
        int64_t Visible;
    };
    const TStep Steps[] = {
        {"whole at first", 0, 1, 0, 0, 1000000},
        {"in at the middle", 500, 2, 0, 250000, 500000},
        {"in at the left edge keeps it", 0, 2, 0, 250000, 250000},
        {"in at the right edge keeps it", 1000, 2, 0, 375000, 125000},
        {"scroll right", 0, 0, 100000, 475000, 125000},
        {"scroll past the end stops there", 0, 0, 10000000, 875000, 125000},
        {"out around the middle stays inside", 500, 0.25, 0, 500000, 500000},
        {"no deeper than the minimum", 250, 1e6, 0, 624750, 1000},
        {"no wider than the whole", 100, 1e-6, 0, 0, 1000000},
        {"scroll when whole does nothing", 0, 0, 5000, 0, 1000000},
    };
    TWaveformScale Scale;
    Scale.SetTimeline(1000000, 1000);
    Scale.SetWidth(1000);
    for (const TStep& Step : Steps) {
        if (Step.Factor > 0)
            Scale.ZoomAt(Step.X, Step.Factor);
        else
            Scale.ScrollBy(Step.Scroll);
        EXPECT_EQ(Scale.FirstSample(), Step.First) << Step.What;
        EXPECT_EQ(Scale.VisibleSamples(), Step.Visible) << Step.What;
    }

    // Pixels and samples, both ways, and columns that tile the view.
    Scale.ShowWhole();
    Scale.ZoomAt(0, 4); // samples 0..250000 over 1000 pixels: 250 a pixel
    EXPECT_DOUBLE_EQ(Scale.XOfSample(125000), 500.0);
    EXPECT_EQ(Scale.SampleAtX(500.0), 125000);
    EXPECT_EQ(Scale.SampleAtX(-50.0), 0);
    int64_t First = 0;
    int64_t End = 0;
    int64_t Expected = 0;
    for (int X = 0; X < 1000; ++X) {
        Scale.ColumnSamples(X, First, End);
        ASSERT_EQ(First, Expected);
        Expected = End;
    }
    EXPECT_EQ(Expected, 250000);
    EXPECT_TRUE(Scale.Reveal(600000)); // brought in, a tenth from the left edge
    EXPECT_EQ(Scale.FirstSample(), 575000);
}

namespace {

// Loud (a peak at -6 dBFS) for the first half of the timeline, silent after it.
class THalfLoud : public TWaveformSource {
public:
    explicit THalfLoud(int64_t Total) : Total(Total) {}
    bool Column(int64_t First, int64_t, TWaveColumn& Column) const override {
        Column = First < Total / 2 ? TWaveColumn{243, 237, true} : TWaveColumn{0, 0, true};
        return true;
    }
    int64_t Total;
};

// How many pixels of column X differ from white, between the ruler and the scroll bar.
int InkInColumn(const QImage& Image, int X, const QRect& Area) {
    int Ink = 0;
    for (int Y = Area.top(); Y <= Area.bottom(); ++Y)
        if (Image.pixelColor(X, Y) != QColor(Qt::white) && Image.pixelColor(X, Y) != QColor(0xD0, 0xD0, 0xD0))
            ++Ink;
    return Ink;
}

} // namespace

class WaveformViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        View.resize(500, 170);
        View.SetTimeline(44100 * 10, 44100, 4608);
        View.SetMarks(0, 0); // no shading in the way
        View.SetPosition(-1000);
        View.SetSource(&Source);
        View.SetInteractive(true);
        View.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&View));
    }
    THalfLoud Source{44100 * 10};
    TWaveformView View;
};

TEST_F(WaveformViewTest, LoudAndQuietAtTheirPlaces) {
    const QImage Image = View.grab().toImage();
    const QRect Area = View.WaveRect();
    EXPECT_GT(InkInColumn(Image, 100, Area), Area.height() / 2); // -6 dBFS: 90 % of the height
    EXPECT_EQ(InkInColumn(Image, 400, Area), 0);

    // Zoomed into the second half, all of it is quiet.
    View.ZoomAt(499, 2.0);
    const QImage Zoomed = View.grab().toImage();
    EXPECT_EQ(InkInColumn(Zoomed, 300, Area), 0);
    EXPECT_GT(InkInColumn(Zoomed, 0, Area), 0); // the loud half ends at the left edge
}

TEST_F(WaveformViewTest, ClicksDragsAndTheWheel) {
    QSignalSpy Clicks(&View, &TWaveformView::PositionClicked);
    QSignalSpy Drags(&View, &TWaveformView::MarkDragged);
    const int Middle = View.WaveRect().center().y();

    QTest::mouseClick(&View, Qt::LeftButton, {}, QPoint(250, Middle));
    ASSERT_EQ(Clicks.count(), 1);
    EXPECT_NEAR(Clicks[0][0].toLongLong(), 44100 * 5, 882);

    // The end mark at 8 s, dragged to 6 s.
    View.SetMarks(44100 * 2, 44100 * 8);
    QTest::mousePress(&View, Qt::LeftButton, {}, QPoint(400, Middle));
    QTest::mouseMove(&View, QPoint(350, Middle));
    QTest::mouseMove(&View, QPoint(300, Middle));
    QTest::mouseRelease(&View, Qt::LeftButton, {}, QPoint(300, Middle));
    ASSERT_GE(Drags.count(), 1);
    EXPECT_EQ(Drags.last()[0].toInt(), 1);
    EXPECT_NEAR(Drags.last()[1].toLongLong(), 44100 * 6, 882);
    EXPECT_EQ(Clicks.count(), 1); // a drag is no click

    // Not interactive (a preview plays): no clicks, no drags.
    View.SetInteractive(false);
    QTest::mouseClick(&View, Qt::LeftButton, {}, QPoint(100, Middle));
    EXPECT_EQ(Clicks.count(), 1);
    View.SetInteractive(true);

    // A wheel notch zooms in twice around the pointer: the sample under it stays.
    const int64_t Under = View.Scale().SampleAtX(100);
    QWheelEvent Wheel(QPointF(100, Middle), View.mapToGlobal(QPointF(100, Middle)), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&View, &Wheel);
    EXPECT_EQ(View.Scale().VisibleSamples(), 44100 * 5);
    EXPECT_NEAR(View.Scale().SampleAtX(100), Under, 1);

    // A drag on the sound pans.
    const int64_t Before = View.Scale().FirstSample();
    QTest::mousePress(&View, Qt::LeftButton, {}, QPoint(200, Middle));
    QTest::mouseMove(&View, QPoint(150, Middle));
    QTest::mouseRelease(&View, Qt::LeftButton, {}, QPoint(150, Middle));
    EXPECT_GT(View.Scale().FirstSample(), Before);
    EXPECT_EQ(Clicks.count(), 1);
}
