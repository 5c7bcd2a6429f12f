// The borderless window's outline, its dragging without a window manager, and its show notices.
#include "BorderlessWindow.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Lets queued calls and the platform's window notices (which may queue more) run.
void Settle() {
    // The count of five rounds is fixed; nothing checks that the queue is empty afterwards.
    for (int Round = 0; Round < 5; ++Round) {
        QApplication::sendPostedEvents();
        QApplication::processEvents();
    }
}

// A window with its skin picture control "FS" filling it.
struct TSkinnedWindow {
    // The skin control is made and sized before SetRoundRegion runs, because the outline is taken
    // from that control's rectangle.
    explicit TSkinnedWindow(QSize Size) : Window(nullptr, Qt::FramelessWindowHint) {
        Window.resize(Size);
        auto* Skin = new QWidget(&Window);
        Skin->setObjectName(QStringLiteral("FS"));
        Skin->setGeometry(QRect(QPoint(0, 0), Size));
        SetRoundRegion(&Window);
    }
    QWidget Window;
};

// Pixel is in window coordinates; Inside says whether the window's mask should contain it.
struct TOutlineCase {
    QSize Size;
    QPoint Pixel;
    bool Inside;
};

// For 592x452 the mask spans x 1..590 and y 1..450, so column 0, row 0, column 591 and row 451
// fall outside. The 418x283 About box likewise keeps x up to 416 and y up to 281.
TEST(RoundRegionTest, OutlineOfBothWindows) {
    const std::vector<TOutlineCase> Cases = {
        // main window: the frame line is in, the magenta margin out
        {{592, 452}, {300, 1}, true},
        {{592, 452}, {300, 0}, false},
        {{592, 452}, {300, 451}, false},
        {{592, 452}, {591, 300}, false},
        {{592, 452}, {590, 300}, true},
        {{592, 452}, {1, 300}, true},
        {{592, 452}, {0, 300}, false},
        {{592, 452}, {300, 450}, true},
        // About box
        {{418, 283}, {200, 281}, true},
        {{418, 283}, {200, 282}, false},
        {{418, 283}, {416, 100}, true},
        {{418, 283}, {417, 100}, false},
    };
    for (const auto& Case : Cases) {
        TSkinnedWindow Skinned(Case.Size);
        EXPECT_EQ(Skinned.Window.mask().contains(Case.Pixel), Case.Inside)
            << Case.Size.width() << "x" << Case.Size.height() << " at " << Case.Pixel.x() << ","
            << Case.Pixel.y();
    }
}

TEST(RoundRegionTest, CornersAreCutTwoThenOnePixel) {
    TSkinnedWindow Skinned({592, 452});
    const QRegion Mask = Skinned.Window.mask();
    // Outermost rows lose two pixels at each end, the next rows one, the rest none.
    const std::vector<std::pair<int, int>> RowSpans = {{1, 3}, {2, 2}, {3, 1}, {450, 3}, {449, 2}, {448, 1}};
    // Example: row 1 has FirstCol 3, so LastCol is 590 - 2 = 588, and columns 2 and 589 are
    // outside the mask.
    for (const auto& [Row, FirstCol] : RowSpans) {
        const int LastCol = 590 - (FirstCol - 1);
        EXPECT_FALSE(Mask.contains(QPoint(FirstCol - 1, Row))) << Row;
        EXPECT_TRUE(Mask.contains(QPoint(FirstCol, Row))) << Row;
        EXPECT_TRUE(Mask.contains(QPoint(LastCol, Row))) << Row;
        EXPECT_FALSE(Mask.contains(QPoint(LastCol + 1, Row))) << Row;
    }
    EXPECT_EQ(Mask.boundingRect(), QRect(QPoint(1, 1), QPoint(590, 450)));
}

// The skin covers x 10..109 and y 20..69, and the mask bounds are one pixel inside each edge:
// (11,21) to (108,68).
TEST(RoundRegionTest, OutlineComesFromTheSkinControl) {
    QWidget Window(nullptr, Qt::FramelessWindowHint);
    Window.resize(200, 100);
    auto* Skin = new QWidget(&Window);
    Skin->setObjectName(QStringLiteral("FS"));
    Skin->setGeometry(10, 20, 100, 50);
    SetRoundRegion(&Window);
    EXPECT_EQ(Window.mask().boundingRect(), QRect(QPoint(11, 21), QPoint(108, 68)));

    // With no "FS" control the whole 50x40 window is used, again one pixel in: (1,1) to (48,38).
    QWidget Bare(nullptr, Qt::FramelessWindowHint);
    Bare.resize(50, 40);
    SetRoundRegion(&Bare);
    EXPECT_EQ(Bare.mask().boundingRect(), QRect(QPoint(1, 1), QPoint(48, 38)));
}

void SendMouse(QWidget* Target, QEvent::Type Type, QPoint Global, Qt::MouseButton Button,
               Qt::MouseButtons Buttons) {
    // The local position is derived from the global one, so the two always agree for the target
    // widget.
    QMouseEvent Event(Type, QPointF(Target->mapFromGlobal(Global)), QPointF(Global), Button, Buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(Target, &Event);
}

class DragTest : public testing::TestWithParam<Qt::MouseButton> {};

TEST_P(DragTest, WindowFollowsTheMouseUntilRelease) {
    const Qt::MouseButton Button = GetParam();
    QWidget Window(nullptr, Qt::FramelessWindowHint);
    Window.setGeometry(100, 100, 300, 200);
    auto* Strip = new QLabel(&Window);
    Strip->setGeometry(0, 0, 300, 105);
    // The window is shown and settled first, so its position is current before any drag.
    Window.show();
    Settle();

    const QPoint Press(150, 110);
    SendMouse(Strip, QEvent::MouseButtonPress, Press, Button, Button);
    // Global (150,110) lies at (50,10) in the strip, because the window's top-left is at
    // (100,100).
    QMouseEvent PressEvent(QEvent::MouseButtonPress, QPointF(50, 10), QPointF(Press), Button, Button,
                           Qt::NoModifier);
    ASSERT_TRUE(BeginSystemMove(Strip, &PressEvent));

    // The window moves by the mouse's offset from the press: (180,140) minus (150,110) is (30,30),
    // so (100,100) becomes (130,130).
    SendMouse(Strip, QEvent::MouseMove, {180, 140}, Qt::NoButton, Button);
    EXPECT_EQ(Window.pos(), QPoint(130, 130));
    SendMouse(Strip, QEvent::MouseMove, {140, 90}, Qt::NoButton, Button);
    EXPECT_EQ(Window.pos(), QPoint(90, 80));
    // The release still applies its offset, (-5,-15) from the press, before the drag ends.
    SendMouse(Strip, QEvent::MouseButtonRelease, {145, 95}, Button, Qt::NoButton);
    EXPECT_EQ(Window.pos(), QPoint(95, 85));
    Settle();

    // After the release, no move shifts the window, even with the button reported as held.
    SendMouse(Strip, QEvent::MouseMove, {300, 300}, Qt::NoButton, Qt::NoButton);
    SendMouse(Strip, QEvent::MouseMove, {300, 300}, Qt::NoButton, Button);
    EXPECT_EQ(Window.pos(), QPoint(95, 85));
}

// Each of the three buttons starts and ends the same drag.
INSTANTIATE_TEST_SUITE_P(AnyButton, DragTest,
                         testing::Values(Qt::LeftButton, Qt::RightButton, Qt::MiddleButton));

} // namespace
