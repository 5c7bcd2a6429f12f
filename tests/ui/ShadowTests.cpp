// The drop shadow on real widgets: its picture for a small plain form, recolouring,
// following the form, and giving the form back when it lets go.
#include "BorderlessWindow.h"
#include "ufrmShadowFrame.h"

#include <QApplication>
#include <QResizeEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

constexpr std::uint32_t FrameColour = 10582346; // #4A79A1

struct TPixel {
    int Blue, Green, Red, Alpha;
};

TPixel PixelAt(const QImage& Picture, int x, int y) {
    const std::uint8_t* Bytes = Picture.constScanLine(y) + x * 4;
    return {Bytes[0], Bytes[1], Bytes[2], Bytes[3]};
}

int AlphaAt(const QImage& Picture, int x, int y) {
    return PixelAt(Picture, x, y).Alpha;
}

// A form that counts the changes it handled itself.
class TCountingForm : public QWidget {
public:
    TCountingForm() : QWidget(nullptr, Qt::FramelessWindowHint) {}
    int Moves = 0;
    int Resizes = 0;

protected:
    void moveEvent(QMoveEvent* Event) override {
        ++Moves;
        QWidget::moveEvent(Event);
    }
    void resizeEvent(QResizeEvent* Event) override {
        ++Resizes;
        QWidget::resizeEvent(Event);
    }
};

// A form that gives itself its rounded outline whenever its size changes.
class TRoundForm : public QWidget {
public:
    TRoundForm() : QWidget(nullptr, Qt::FramelessWindowHint) {}

protected:
    void resizeEvent(QResizeEvent* Event) override {
        QWidget::resizeEvent(Event);
        SetRoundRegion(this);
    }
};

// Lets queued calls and the platform's window notices (which may queue more) run.
void Settle() {
    for (int Round = 0; Round < 5; ++Round) {
        QApplication::sendPostedEvents();
        QApplication::processEvents();
    }
}

class ShadowTest : public testing::Test {
protected:
    void SetUp() override {
        TFormShadow::SetDisplayMode(TShadowDisplay::Always);
        Form.setGeometry(100, 100, 40, 30);
        Form.show();
        Settle();
        // As a window's creation and show handlers do it.
        Shadow = std::make_unique<TFormShadow>(nullptr);
        Shadow->SetForm(&Form);
        Shadow->SetColor(FrameColour);
        Shadow->SetActive(true);
        Settle();
    }
    void TearDown() override {
        Shadow.reset();
        TFormShadow::SetDisplayMode(TShadowDisplay::Auto);
    }

    const QImage& Picture() const { return Shadow->Picture(); }

    TCountingForm Form;
    std::unique_ptr<TFormShadow> Shadow;
};

TEST(AlphaTableTest, PremultipliesRoundingDown) {
    EXPECT_EQ(AlphaTable[161][112], 70);
    EXPECT_EQ(AlphaTable[121][112], 53);
    EXPECT_EQ(AlphaTable[74][112], 32);
    EXPECT_EQ(AlphaTable[255][255], 255);
    EXPECT_EQ(AlphaTable[255][0], 0);
    EXPECT_EQ(AlphaTable[254][254], 253);
    EXPECT_EQ(AlphaTable[128][1], 0);
}

TEST_F(ShadowTest, PlainFormHasTheDesignedHalo) {
    ASSERT_EQ(Picture().size(), QSize(72, 62));
    ASSERT_EQ(Picture().format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(Shadow->geometry(), QRect(84, 84, 72, 62));
    EXPECT_TRUE(Shadow->isVisible());

    // The form covers x 16..55, y 16..45 of the picture; its row 15 is y 31, its column 20 is x 36.
    for (int y = 16; y <= 45; ++y)
        for (int x = 16; x <= 55; ++x)
            ASSERT_EQ(AlphaAt(Picture(), x, y), 0) << x << "," << y;

    const std::vector<int> Sideways = {112, 96, 77, 63, 47, 36, 23, 16, 11, 7, 4, 2, 1, 0};
    for (std::size_t i = 0; i < Sideways.size(); ++i) {
        EXPECT_EQ(AlphaAt(Picture(), 15 - static_cast<int>(i), 31), Sideways[i]) << "left " << i;
        EXPECT_EQ(AlphaAt(Picture(), 56 + static_cast<int>(i), 31), Sideways[i]) << "right " << i;
    }
    const std::vector<int> Upwards = {140, 121, 99, 71, 47, 31, 0};
    for (std::size_t i = 0; i < Upwards.size(); ++i)
        EXPECT_EQ(AlphaAt(Picture(), 36, 15 - static_cast<int>(i)), Upwards[i]) << "up " << i;
    const std::vector<int> Downwards = {90, 76, 62, 50, 41, 33, 26, 21, 17, 13, 10, 8, 6, 5, 4, 3};
    ASSERT_EQ(46 + static_cast<int>(Downwards.size()), Picture().height());
    for (std::size_t i = 0; i < Downwards.size(); ++i)
        EXPECT_EQ(AlphaAt(Picture(), 36, 46 + static_cast<int>(i)), Downwards[i]) << "down " << i;

    const TPixel NextToLeftEdge = PixelAt(Picture(), 15, 31);
    EXPECT_EQ(NextToLeftEdge.Blue, 70);
    EXPECT_EQ(NextToLeftEdge.Green, 53);
    EXPECT_EQ(NextToLeftEdge.Red, 32);
    EXPECT_EQ(NextToLeftEdge.Alpha, 112);
}

TEST_F(ShadowTest, NothingMoreThanSixRowsAboveTheOutline) {
    for (int y = 0; y < 16 - 6; ++y)
        for (int x = 0; x < Picture().width(); ++x)
            ASSERT_EQ(AlphaAt(Picture(), x, y), 0) << x << "," << y;
    int Highest = -1;
    for (int y = 0; y < Picture().height() && Highest < 0; ++y)
        for (int x = 0; x < Picture().width(); ++x)
            if (AlphaAt(Picture(), x, y) != 0) Highest = y;
    EXPECT_EQ(Highest, 10);
}

TEST_F(ShadowTest, EveryPixelIsThePremultipliedColour) {
    for (int y = 0; y < Picture().height(); ++y)
        for (int x = 0; x < Picture().width(); ++x) {
            const TPixel P = PixelAt(Picture(), x, y);
            ASSERT_EQ(P.Blue, AlphaTable[161][P.Alpha]);
            ASSERT_EQ(P.Green, AlphaTable[121][P.Alpha]);
            ASSERT_EQ(P.Red, AlphaTable[74][P.Alpha]);
        }
}

TEST_F(ShadowTest, SetColorRecoloursWithoutTouchingAlpha) {
    const QImage Before = Picture().copy();
    const int Drawn = Shadow->RenderCount();

    Shadow->SetColor(FrameColour);
    EXPECT_EQ(Picture(), Before);

    Shadow->SetColor(0x0000FF); // pure red
    EXPECT_EQ(Shadow->RenderCount(), Drawn);
    EXPECT_EQ(Shadow->ShadowColor(), 0x0000FFu);
    for (int y = 0; y < Before.height(); ++y)
        for (int x = 0; x < Before.width(); ++x) {
            const TPixel P = PixelAt(Picture(), x, y);
            ASSERT_EQ(P.Alpha, AlphaAt(Before, x, y));
            ASSERT_EQ(P.Red, P.Alpha);
            ASSERT_EQ(P.Green, 0);
            ASSERT_EQ(P.Blue, 0);
        }

    Shadow->SetColor(FrameColour);
    EXPECT_EQ(Picture(), Before);
}

TEST_F(ShadowTest, SetActiveShowsAndHidesWithoutDrawingAgain) {
    const int Drawn = Shadow->RenderCount();
    EXPECT_EQ(Drawn, 1);

    Shadow->SetActive(true);
    EXPECT_TRUE(Shadow->isVisible());

    Shadow->SetActive(false);
    EXPECT_FALSE(Shadow->Active());
    EXPECT_FALSE(Shadow->isVisible());

    Shadow->SetActive(true);
    EXPECT_TRUE(Shadow->isVisible());
    EXPECT_EQ(Shadow->RenderCount(), Drawn);
}

TEST_F(ShadowTest, InactiveShadowDrawsNothing) {
    TCountingForm Other;
    Other.setGeometry(300, 300, 40, 30);
    Other.show();
    TFormShadow Idle(nullptr);
    Idle.SetForm(&Other);
    Settle();
    EXPECT_EQ(Idle.RenderCount(), 0);
    EXPECT_FALSE(Idle.isVisible());
    Other.move(320, 310);
    Settle();
    EXPECT_EQ(Idle.RenderCount(), 0);
    EXPECT_EQ(Idle.pos(), QPoint(304, 294));
}

TEST_F(ShadowTest, FollowsMovesAndDrawsAgainOnlyForANewSize) {
    const int Drawn = Shadow->RenderCount();
    const int FormMoves = Form.Moves;
    Form.move(200, 150);
    Form.move(210, 160);
    Settle();
    EXPECT_GT(Form.Moves, FormMoves); // the form still handles its own moves
    EXPECT_EQ(Shadow->pos(), QPoint(194, 144));
    EXPECT_EQ(Shadow->RenderCount(), Drawn);

    Form.resize(50, 30);
    Settle();
    EXPECT_EQ(Shadow->RenderCount(), Drawn + 1);
    EXPECT_EQ(Picture().size(), QSize(82, 62));
    EXPECT_EQ(Shadow->geometry(), QRect(194, 144, 82, 62));
}

TEST_F(ShadowTest, SeesTheOutlineTheFormGaveItselfOnResize) {
    TRoundForm Round;
    Round.setGeometry(300, 200, 40, 30);
    Round.show();
    Settle();
    TFormShadow RoundShadow(nullptr);
    RoundShadow.SetForm(&Round);
    RoundShadow.SetActive(true);
    Settle();
    // The outline leaves out the form's outermost pixels, so the halo reaches them.
    EXPECT_GT(AlphaAt(RoundShadow.Picture(), 16, 30), 0);
    EXPECT_EQ(AlphaAt(RoundShadow.Picture(), 17, 30), 0);

    Round.resize(60, 30);
    Settle();
    ASSERT_EQ(RoundShadow.Picture().size(), QSize(92, 62));
    // The new outline's right edge: column 58 is the form's, 59 is not.
    EXPECT_EQ(AlphaAt(RoundShadow.Picture(), 16 + 58, 30), 0);
    EXPECT_GT(AlphaAt(RoundShadow.Picture(), 16 + 59, 30), 0);
    // The rounded corner pixels carry halo.
    EXPECT_GT(AlphaAt(RoundShadow.Picture(), 16 + 2, 16 + 1), 0);
    EXPECT_EQ(AlphaAt(RoundShadow.Picture(), 16 + 3, 16 + 1), 0);
}

TEST_F(ShadowTest, HidesWithTheFormAndWhileMinimized) {
    const int Drawn = Shadow->RenderCount();
    Form.setWindowState(Qt::WindowMinimized);
    EXPECT_FALSE(Shadow->isVisible());
    Form.setWindowState(Qt::WindowNoState);
    Settle();
    EXPECT_TRUE(Shadow->isVisible());
    EXPECT_EQ(Shadow->geometry(), QRect(84, 84, 72, 62));

    Form.hide(); // at once, in the same dispatch as the form's own hiding
    EXPECT_FALSE(Shadow->isVisible());
    Form.show();
    Settle();
    EXPECT_TRUE(Shadow->isVisible());
    EXPECT_EQ(Shadow->RenderCount(), Drawn);
}

TEST_F(ShadowTest, MaximizedFormHasNoShadowAndNoPicture) {
    TCountingForm Big;
    Big.setGeometry(10, 10, 40, 30);
    Big.showMaximized();
    Settle();
    TFormShadow BigShadow(nullptr);
    BigShadow.SetForm(&Big);
    BigShadow.SetActive(true);
    Settle();
    EXPECT_EQ(BigShadow.RenderCount(), 0);
    EXPECT_FALSE(BigShadow.isVisible());
}

TEST_F(ShadowTest, LettingGoGivesTheFormBackItsOwnHandling) {
    TCountingForm Second;
    Second.setGeometry(400, 300, 40, 30);
    Second.show();
    Settle();

    Shadow->SetForm(&Second);
    Settle();
    EXPECT_EQ(Shadow->Form(), &Second);
    EXPECT_EQ(Shadow->pos(), QPoint(384, 284));

    // The first form moves on its own, handling its moves itself; the shadow stays put.
    const int FirstMoves = Form.Moves;
    Form.move(20, 20);
    Settle();
    EXPECT_GT(Form.Moves, FirstMoves);
    EXPECT_EQ(Shadow->pos(), QPoint(384, 284));

    Second.move(410, 310);
    Settle();
    EXPECT_EQ(Shadow->pos(), QPoint(394, 294));

    Shadow->SetForm(nullptr);
    EXPECT_FALSE(Shadow->isVisible());
    Second.move(420, 320);
    Settle();
    EXPECT_EQ(Shadow->pos(), QPoint(394, 294));

    // Destroying an attached shadow lets go of its form too.
    Shadow->SetForm(&Second);
    Shadow.reset();
    const int SecondMoves = Second.Moves;
    Second.move(430, 330);
    Settle();
    EXPECT_GT(Second.Moves, SecondMoves);
}

// A form with a colour key: its key-coloured pixels are see-through and take halo.
TEST_F(ShadowTest, SeeThroughPartsOfAKeyedFormTakeTheHalo) {
    QWidget Keyed(nullptr, Qt::FramelessWindowHint);
    Keyed.setGeometry(300, 300, 40, 30);
    Keyed.setAutoFillBackground(true);
    Keyed.setPalette(QPalette(QColor(255, 0, 255)));
    auto* Opaque = new QWidget(&Keyed); // the right half, white
    Opaque->setGeometry(20, 0, 20, 30);
    Opaque->setAutoFillBackground(true);
    Opaque->setPalette(QPalette(Qt::white));
    Keyed.setProperty("TransparentColor", true);
    Keyed.setProperty("TransparentColorValue", 0xFF00FFu); // magenta
    Keyed.show();
    Settle();

    TFormShadow KeyedShadow(nullptr);
    KeyedShadow.SetForm(&Keyed);
    KeyedShadow.SetColor(FrameColour);
    KeyedShadow.SetActive(true);
    Settle();
    const QImage& P = KeyedShadow.Picture();
    ASSERT_EQ(P.size(), QSize(72, 62));
    EXPECT_EQ(AlphaAt(P, 15, 31), 0);      // nothing opaque near the left edge
    EXPECT_GT(AlphaAt(P, 16 + 19, 31), 0); // the see-through pixel next to the opaque half
    EXPECT_EQ(AlphaAt(P, 16 + 20, 31), 0); // the opaque half itself
    EXPECT_EQ(AlphaAt(P, 56, 31), 112);    // right of the form as for a plain one
    EXPECT_EQ(KeyedShadow.RenderCount(), 1);

    // A new key at the same size draws the picture again: now the white half is see-through.
    Keyed.setProperty("TransparentColorValue", 0xFFFFFFu);
    Keyed.move(310, 300);
    Settle();
    EXPECT_EQ(KeyedShadow.RenderCount(), 2);
    EXPECT_GT(AlphaAt(P, 15, 31), 0);
    EXPECT_EQ(AlphaAt(P, 16 + 19, 31), 0);
    EXPECT_GT(AlphaAt(P, 16 + 20, 31), 0);
    Keyed.move(320, 300);
    Settle();
    EXPECT_EQ(KeyedShadow.RenderCount(), 2);
}

TEST_F(ShadowTest, TakesNoMouseInputAndNoFocus) {
    // Unmanaged: a window manager would give it a frame that takes clicks, and stack it.
    EXPECT_TRUE(Shadow->windowFlags() & Qt::X11BypassWindowManagerHint);
    EXPECT_TRUE(Shadow->windowFlags() & Qt::WindowTransparentForInput);
    EXPECT_TRUE(Shadow->windowFlags() & Qt::WindowDoesNotAcceptFocus);
    EXPECT_TRUE(Shadow->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_TRUE(Shadow->testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_NE(QApplication::activeWindow(), Shadow.get());
    EXPECT_EQ(QApplication::activeWindow(), &Form);
}

// On a scaled screen the picture is drawn in device pixels: the window keeps its designed
// place and size, while the halo's width and its blur are the designed numbers times the
// scale. Run at 1 with the other tests and at 2 as a test of its own (QT_SCALE_FACTOR).
TEST(ShadowScaleTest, HaloAndBlurAreDesignPixelsTimesTheScale) {
    TFormShadow::SetDisplayMode(TShadowDisplay::Always);
    QWidget Form(nullptr, Qt::FramelessWindowHint);
    Form.setGeometry(100, 100, 40, 30);
    Form.show();
    Settle();
    TFormShadow Shadow(nullptr);
    Shadow.SetForm(&Form);
    Shadow.SetColor(FrameColour);
    Shadow.SetActive(true);
    Settle();
    TFormShadow::SetDisplayMode(TShadowDisplay::Auto);

    const qreal Scale = Form.devicePixelRatioF();
    const QImage& Picture = Shadow.Picture();
    EXPECT_EQ(Shadow.Scale(), Scale);
    EXPECT_EQ(Picture.size(), (QSizeF(72, 62) * Scale).toSize());
    EXPECT_EQ(Picture.devicePixelRatio(), Scale);
    EXPECT_EQ(Shadow.geometry(), QRect(84, 84, 72, 62));

    const int Margin = qRound(16 * Scale);
    EXPECT_EQ(AlphaAt(Picture, Margin, Margin), 0); // the form's own area stays clear
    EXPECT_EQ(AlphaAt(Picture, Margin + qRound(39 * Scale), Margin + qRound(29 * Scale)), 0);
    // Upwards the halo reaches 1 + 2 + 3 designed rows, times the scale.
    int Highest = -1;
    for (int y = 0; y < Picture.height() && Highest < 0; ++y)
        for (int x = 0; x < Picture.width(); ++x)
            if (AlphaAt(Picture, x, y) != 0) Highest = y;
    EXPECT_EQ(Margin - Highest, qRound(6 * Scale));
    // Sideways, 13 designed pixels at 1, times the scale (within a pixel per scale step).
    const int Row = Margin + qRound(15 * Scale);
    int Reach = 0;
    while (Reach < Margin && AlphaAt(Picture, Margin - 1 - Reach, Row) > 0)
        ++Reach;
    EXPECT_NEAR(Reach, 13 * Scale, Scale - 1 + 0.01);
}

TEST(ShadowDisplayTest, OffscreenNeverShowsTheWindow) {
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) GTEST_SKIP() << "needs offscreen";
    TFormShadow::SetDisplayMode(TShadowDisplay::Auto);
    QWidget Form(nullptr, Qt::FramelessWindowHint);
    Form.setGeometry(50, 50, 40, 30);
    Form.show();
    TFormShadow Shadow(nullptr);
    Shadow.SetForm(&Form);
    Shadow.SetActive(true);
    Settle();
    EXPECT_FALSE(TFormShadow::CanDisplay());
    EXPECT_TRUE(Shadow.Showing());
    EXPECT_FALSE(Shadow.isVisible());
    EXPECT_EQ(Shadow.Picture().size(), QSize(72, 62));
}

TEST(ShadowOwnerTest, FreedWithItsOwningWidget) {
    auto Owner = std::make_unique<QWidget>();
    QPointer<TFormShadow> Shadow = new TFormShadow(Owner.get());
    Owner.reset();
    EXPECT_TRUE(Shadow.isNull());
}

} // namespace
