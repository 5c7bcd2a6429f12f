// The designed look where it is exact: the position bar's groove and thumb pixels, the
// page control's tab strip, the pictures the buttons choose, glyph transparency.
#include "Buttons.h"
#include "Colors.h"
#include "PageControl.h"
#include "TrackBar.h"

#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QPixmap Filled(QSize Size, QColor Color) {
    QPixmap Picture(Size);
    Picture.fill(Color);
    return Picture;
}

// A thumb strip: a red square thumb, a mask whose black is a 10 x 10 square, a grey
// disabled thumb.
QPixmap ThumbStrip() {
    QPixmap Strip(54, 18);
    QPainter Painter(&Strip);
    Painter.fillRect(0, 0, 18, 18, Qt::red);
    Painter.fillRect(18, 0, 18, 18, Qt::white);
    Painter.fillRect(22, 4, 10, 10, Qt::black);
    Painter.fillRect(36, 0, 18, 18, Qt::gray);
    return Strip;
}

TEST(TrackBarLook, GrooveAndThumbLieWhereDesigned) {
    TTrackBar Bar;
    Bar.resize(449, 20);
    Bar.SetThumbStrip(ThumbStrip());
    Bar.SetMax(1000);
    Bar.SetPosition(1000); // thumb at x 427, out of the groove's way on the left
    const QImage Enabled = Bar.grab().toImage();
    const QColor Frame = FlatFrameColor();
    // Outline of the groove x 13..435, y 8..11; white inside and around.
    for (const QPoint P : {QPoint(13, 8), QPoint(13, 11), QPoint(200, 8), QPoint(200, 11), QPoint(13, 9)})
        EXPECT_EQ(Enabled.pixelColor(P), Frame) << P.x() << "," << P.y();
    for (const QPoint P : {QPoint(12, 9), QPoint(200, 7), QPoint(200, 12), QPoint(0, 0), QPoint(200, 9)})
        EXPECT_EQ(Enabled.pixelColor(P), QColor(Qt::white)) << P.x() << "," << P.y();
    // The thumb: its mask's square at left 427 + 4, top 1 + 4; around it the bar shows.
    EXPECT_EQ(Enabled.pixelColor(431, 5), QColor(Qt::red));
    EXPECT_EQ(Enabled.pixelColor(440, 14), QColor(Qt::red));
    EXPECT_NE(Enabled.pixelColor(428, 2), QColor(Qt::red));

    Bar.SetPosition(0);
    Bar.setEnabled(false);
    const QImage Disabled = Bar.grab().toImage();
    EXPECT_EQ(Disabled.pixelColor(200, 9), ButtonFaceColor());
    EXPECT_EQ(Disabled.pixelColor(435, 10), Frame);
    EXPECT_EQ(Disabled.pixelColor(8, 5), QColor(Qt::gray)); // the disabled cell at x 4
}

TEST(PageControlLook, TabsOnTheLeftWithTheFirstPageLowest) {
    QWidget Skin; // magenta, to see where the page control paints nothing
    Skin.resize(553, 184);
    Skin.setAutoFillBackground(true);
    QPalette Colors = Skin.palette();
    Colors.setColor(QPalette::Window, Qt::magenta);
    Skin.setPalette(Colors);
    TPageControl Pages(&Skin);
    Pages.resize(553, 184);
    auto* First = new TTabSheet(&Pages);
    First->SetCaption(QStringLiteral("Standard"));
    auto* Second = new TTabSheet(&Pages);
    Second->SetCaption(QStringLiteral("ID3Tags V1"));
    EXPECT_EQ(Pages.ActivePage(), First);
    const QRect FirstTab = Pages.TabRect(0), SecondTab = Pages.TabRect(1);
    EXPECT_GT(FirstTab.top(), SecondTab.top());
    EXPECT_EQ(SecondTab.bottom() + 1, FirstTab.top());
    EXPECT_EQ(FirstTab.left(), 0);
    EXPECT_LE(FirstTab.right(), TPageControl::TabStripWidth);
    // Captions are written along the tab: each tab is longer than its text.
    EXPECT_GT(SecondTab.height(), Pages.fontMetrics().horizontalAdvance(QStringLiteral("ID3Tags V1")));
    EXPECT_GE(Pages.PageRect().left(), TPageControl::TabStripWidth + 1);
    EXPECT_EQ(First->geometry(), Pages.PageRect());

    Skin.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Skin));
    QTest::mouseClick(&Pages, Qt::LeftButton, {}, SecondTab.center());
    EXPECT_EQ(Pages.ActivePage(), Second);
    EXPECT_TRUE(Second->isVisible());
    EXPECT_FALSE(First->isVisible());
    // Below the tabs the strip stays unpainted, so the window's skin shows there.
    const QImage Look = Skin.grab().toImage();
    EXPECT_EQ(Look.pixelColor(5, 178), QColor(Qt::magenta));
    EXPECT_EQ(Look.pixelColor(300, 100), QColor(Qt::white));
}

// Tabs whose captions at full padding would run past the strip's end shrink their padding;
// captions longer than the strip share it. Every tab stays inside the strip either way.
TEST(PageControlLook, TabsFitTheStripWhateverTheirCaptions) {
    for (const QString& Caption :
         {QStringLiteral("Forme d'onde"), QStringLiteral("A caption far too long for "
                                                         "a strip of this height")}) {
        SCOPED_TRACE(Caption.toStdString());
        TPageControl Pages;
        Pages.resize(553, 184);
        for (const QString& Text : {QStringLiteral("Standard"), QStringLiteral("ID3Tags V1"), Caption})
            (new TTabSheet(&Pages))->SetCaption(Text);
        EXPECT_GE(Pages.TabRect(2).top(), 0);
        EXPECT_EQ(Pages.TabRect(2).bottom() + 1, Pages.TabRect(1).top());
        EXPECT_EQ(Pages.TabRect(1).bottom() + 1, Pages.TabRect(0).top());
        EXPECT_LE(Pages.TabRect(0).bottom(), Pages.height() - 1);
        EXPECT_GT(Pages.TabRect(1).height(), Pages.fontMetrics().horizontalAdvance(QStringLiteral("ID3")));
    }
}

TEST(BmpButtonLook, ChoosesItsPictureByState) {
    TBmpButton Button;
    Button.resize(64, 64);
    const QPixmap Up = Filled({64, 64}, Qt::blue), Hot = Filled({64, 64}, Qt::cyan),
                  Off = Filled({64, 64}, Qt::gray);
    Button.SetPictures(Up, Hot, Off);
    EXPECT_EQ(Button.CurrentPicture().cacheKey(), Up.cacheKey());
    QEnterEvent Enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(&Button, &Enter);
    EXPECT_EQ(Button.CurrentPicture().cacheKey(), Hot.cacheKey());
    Button.setDown(true); // pressed: up again
    EXPECT_EQ(Button.CurrentPicture().cacheKey(), Up.cacheKey());
    Button.setDown(false);
    Button.setEnabled(false);
    EXPECT_EQ(Button.CurrentPicture().cacheKey(), Off.cacheKey());
    // Without a disabled picture the up picture stands in.
    Button.SetDisabledPicture(QPixmap());
    EXPECT_EQ(Button.CurrentPicture().cacheKey(), Up.cacheKey());
}

TEST(GlyphButtonLook, BottomLeftColourIsTransparentAndTheAccessKeyWorks) {
    QWidget Window;
    auto* Button = new TGlyphButton(&Window);
    Button->resize(88, 39);
    QPixmap Glyph = Filled({16, 16}, Qt::magenta);
    {
        QPainter Painter(&Glyph);
        Painter.fillRect(3, 3, 10, 10, QColor(0x9B, 0, 0));
    }
    Button->SetGlyph(Glyph);
    Button->SetCaption(QStringLiteral("&Stop"));
    EXPECT_EQ(Button->AccessKey(), QLatin1Char('S'));
    const QImage Look = Button->grab().toImage();
    int Magenta = 0, Red = 0;
    for (int Y = 0; Y < Look.height(); ++Y) {
        for (int X = 0; X < Look.width(); ++X) {
            const QColor C = Look.pixelColor(X, Y);
            Magenta += C == QColor(Qt::magenta);
            Red += C == QColor(0x9B, 0, 0);
        }
    }
    EXPECT_EQ(Magenta, 0);
    EXPECT_EQ(Red, 100);

    Window.show();
    Window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window));
    int Clicks = 0;
    QObject::connect(Button, &TGlyphButton::Click, [&] { ++Clicks; });
    QTest::keyClick(&Window, Qt::Key_S, Qt::AltModifier);
    // A shortcut presses the button visibly first, then clicks.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Clicks == 1; }, 2000));
}

} // namespace
