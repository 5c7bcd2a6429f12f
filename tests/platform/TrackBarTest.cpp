// The position bar's range rules, its change event and the thumb's place.
#include "TrackBar.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

struct TRangeCase {
    const char* Name;
    int Max, Position; // set in this order, after Min 0
    int NewMax;        // then the maximum again
    int WantMax, WantPosition;
    int WantChanges; // Change() events of the whole sequence
};

void PrintTo(const TRangeCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class TrackBarRange : public testing::TestWithParam<TRangeCase> {};

TEST_P(TrackBarRange, KeepsItsRulesAndReportsRealChanges) {
    const TRangeCase& C = GetParam();
    TTrackBar Bar;
    Bar.SetMin(0);
    QSignalSpy Changes(&Bar, &TTrackBar::Change);
    Bar.SetMax(C.Max);
    Bar.SetPosition(C.Position);
    Bar.SetMax(C.NewMax);
    EXPECT_EQ(Bar.Max(), C.WantMax);
    EXPECT_EQ(Bar.Position(), C.WantPosition);
    EXPECT_EQ(Changes.count(), C.WantChanges);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TrackBarRange,
    testing::Values(TRangeCase{"PlainMove", 100, 40, 200, 200, 40, 1},
                    TRangeCase{"MaxZeroBecomesOne", 100, 0, 0, 1, 0, 0},
                    TRangeCase{"MaxNegativeBecomesOne", 100, 50, -5, 1, 1, 2},
                    TRangeCase{"MaxBelowPositionPullsIt", 1000, 900, 300, 300, 300, 2},
                    TRangeCase{"PositionClampedHigh", 100, 150, 100, 100, 100, 1},
                    TRangeCase{"PositionClampedLow", 100, -20, 100, 100, 0, 0},
                    TRangeCase{"LargeRange", 2147483647, 2147483647, 2147483647, 2147483647, 2147483647, 1}),
    [](const testing::TestParamInfo<TRangeCase>& Info) { return std::string(Info.param.Name); });

TEST(TrackBar, SettingTheSamePositionFiresNothing) {
    TTrackBar Bar;
    Bar.SetMax(100);
    Bar.SetPosition(30);
    QSignalSpy Changes(&Bar, &TTrackBar::Change);
    Bar.SetPosition(30);
    Bar.SetPosition(500); // clamps to 100: a change
    Bar.SetPosition(100);
    EXPECT_EQ(Changes.count(), 1);
}

TEST(TrackBar, ThumbLeftFollowsTheDesignedFormula) {
    TTrackBar Bar;
    Bar.resize(449, 20);
    Bar.SetMax(1000);
    struct {
        int Position, Left;
    } const Cases[] = {{0, 4}, {1000, 427}, {500, 4 + 423 * 500 / 1000}, {1, 4}, {3, 5}, {999, 426}};
    for (const auto& C : Cases) {
        Bar.SetPosition(C.Position);
        EXPECT_EQ(Bar.ThumbLeft(), C.Left) << "position " << C.Position;
    }
    // A range larger than the pixels times the position does not overflow.
    Bar.SetMax(2147483647);
    Bar.SetPosition(2147483646);
    EXPECT_EQ(Bar.ThumbLeft(), 426);
}

TEST(TrackBar, TheUserMovesItOnlyWhileEnabled) {
    TTrackBar Bar;
    Bar.resize(449, 20);
    Bar.SetMax(423);
    Bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Bar));
    QSignalSpy Changes(&Bar, &TTrackBar::Change);

    Bar.setEnabled(false);
    QTest::mouseClick(&Bar, Qt::LeftButton, {}, QPoint(300, 10));
    QTest::keyClick(&Bar, Qt::Key_End);
    EXPECT_EQ(Bar.Position(), 0);
    EXPECT_EQ(Changes.count(), 0);

    Bar.setEnabled(true);
    // A press on the groove brings the thumb's middle under the mouse: thumb left 291.
    QTest::mouseClick(&Bar, Qt::LeftButton, {}, QPoint(300, 10));
    EXPECT_EQ(Bar.Position(), 287);
    EXPECT_EQ(Bar.ThumbLeft(), 291);
    // Dragging the thumb by 10 pixels moves the position by 10 (one pixel per unit here).
    QTest::mousePress(&Bar, Qt::LeftButton, {}, QPoint(295, 10));
    QMouseEvent Move(QEvent::MouseMove, QPointF(305, 10), Bar.mapToGlobal(QPointF(305, 10)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&Bar, &Move);
    QTest::mouseRelease(&Bar, Qt::LeftButton, {}, QPoint(305, 10));
    EXPECT_EQ(Bar.Position(), 297);
    EXPECT_EQ(Changes.count(), 2);
}

} // namespace
