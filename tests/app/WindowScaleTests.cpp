// The main window and the About box on a scaled screen: sizes and places stay in design
// pixels and Qt scales them, every picture comes from the @2x artwork (drawn down at a
// scale between 1 and 2), and no magenta of the pictures' keys and margins shows.

#include <QFontInfo>
#include <QImage>
#include <QPixmap>

#include <cmath>

#include "AboutControls.h"
#include "Application.h"
#include "Buttons.h"
#include "Colors.h"
#include "ComboBox.h"
#include "Edit.h"
#include "Image.h"
#include "Label.h"
#include "PageControl.h"
#include "Picture.h"
#include "TrackBar.h"
#include "UnitAbout.h"
#include "WindowFixture.h"

namespace {

qreal Scale() {
    return qApp->devicePixelRatio();
}

QSize DeviceSize(QSize Design) {
    return QSize(static_cast<int>(std::lround(Design.width() * Scale())),
                 static_cast<int>(std::lround(Design.height() * Scale())));
}

QImage Artwork(const char* Name) {
    return QImage(AppPathOfExecutable() + QStringLiteral("images/") + QLatin1String(Name))
        .convertToFormat(QImage::Format_RGB32);
}

QImage Shot(QWidget* Widget) {
    return Widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Magenta, or a colour that magenta has tinted: red and blue both well above green.
bool Magentaish(QRgb Pixel) {
    return qRed(Pixel) > qGreen(Pixel) + 50 && qBlue(Pixel) > qGreen(Pixel) + 50;
}

int MagentaishPixels(const QImage& Image) {
    int Count = 0;
    for (int Y = 0; Y < Image.height(); ++Y)
        for (int X = 0; X < Image.width(); ++X)
            Count += Magentaish(Image.pixel(X, Y));
    return Count;
}

class ScaledWindow : public WindowTest {};

TEST_F(ScaledWindow, RunsAtTheDesktopsScale) {
    const qreal Wanted = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble();
    EXPECT_DOUBLE_EQ(Scale(), Wanted);
    EXPECT_DOUBLE_EQ(Window->devicePixelRatio(), Wanted);
}

TEST_F(ScaledWindow, WindowIsItsDesignSizeTimesTheScale) {
    EXPECT_EQ(Window->size(), QSize(592, 452));
    const QPixmap Picture = Window->grab();
    EXPECT_EQ(Picture.size(), DeviceSize(QSize(592, 452)));
    if (Scale() == 2.0) {
        EXPECT_EQ(Picture.size(), QSize(1184, 904));
    }
    // The drag strip and the controls keep their design places, scaled with the window.
    EXPECT_EQ(Window->Label10->geometry(), QRect(0, 0, 592, 105));
    EXPECT_EQ(Window->Label10->grab().size(), DeviceSize(QSize(592, 105)));
    EXPECT_EQ(Window->BtnOpenMp3->geometry(), QRect(187, 34, 64, 64));
}

TEST_F(ScaledWindow, PicturesComeFromTheDoubleSizeArtwork) {
    struct Case {
        const char* Name;
        QPixmap Picture;
        QSize DesignSize;
    };
    const Case Cases[] = {
        {"skin", Window->FS->Picture(), {592, 452}},
        {"mark", Window->ImageStart->Picture(), {9, 9}},
        {"file state", Window->ImageFileState1->Picture(), {16, 16}},
        {"close", Window->RzBmpButton1->UpPicture(), {40, 20}},
        {"open, hot", Window->BtnOpenMp3->HotPicture(), {64, 64}},
        {"save, disabled", Window->BtnSaveMp3->DisabledPicture(), {64, 64}},
        {"play glyph", Window->BtnPlayStart->Glyph(), {16, 16}},
        {"wait panel", Window->Image1->Picture(), {190, 50}},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        EXPECT_EQ(C.Picture.devicePixelRatio(), 2.0);
        EXPECT_EQ(C.Picture.size(), C.DesignSize * 2);
        EXPECT_EQ(PictureSize(C.Picture), C.DesignSize);
    }
    // A control sized to its picture takes the picture's design size.
    EXPECT_EQ(Window->ImageStart->size(), QSize(9, 9));
}

TEST_F(ScaledWindow, AtTwiceTheScaleTheSkinShowsItsArtworkPixelForPixel) {
    if (Scale() != 2.0) GTEST_SKIP() << "only at scale 2 are the pictures drawn one to one";
    const QImage Window2x = Shot(Window.get());
    const QImage Art = Artwork("skin@2x.png");
    ASSERT_EQ(Art.size(), QSize(1184, 904));
    // The headphones (design 24..119, 24..109), where no control lies over the skin.
    int Different = 0;
    for (int Y = 48; Y < 220; ++Y)
        for (int X = 48; X < 240; ++X)
            Different += Window2x.pixel(X, Y) != Art.pixel(X, Y);
    EXPECT_EQ(Different, 0);
}

TEST_F(ScaledWindow, AtTwiceTheScaleTheThumbShowsItsArtworkPixelForPixel) {
    if (Scale() != 2.0) GTEST_SKIP() << "only at scale 2 are the pictures drawn one to one";
    TTrackBar* Bar = Window->TrackBarPos;
    const QImage Bar2x = Shot(Bar);
    const QImage Cells = Artwork("thumb@2x.png");
    ASSERT_EQ(Cells.size(), QSize(108, 36));
    const int Cell = Bar->isEnabled() ? 0 : 72;
    const QPoint Thumb = QPoint(Bar->ThumbLeft(), 1) * 2; // the thumb's top edge is at y 1
    int Shown = 0, Different = 0;
    for (int Y = 0; Y < 36; ++Y)
        for (int X = 0; X < 36; ++X) {
            if (Cells.pixel(36 + X, Y) != qRgb(0, 0, 0)) continue; // outside the thumb's shape
            ++Shown;
            Different += Bar2x.pixel(Thumb + QPoint(X, Y)) != Cells.pixel(Cell + X, Y);
        }
    EXPECT_GT(Shown, 36 * 36 / 2);
    EXPECT_EQ(Different, 0);
}

TEST_F(ScaledWindow, TextIsDrawnAtTheDeviceResolution) {
    if (Scale() != 2.0) GTEST_SKIP() << "checked on whole device pixels per design pixel";
    // Text drawn at design resolution and enlarged would fill whole 2 x 2 blocks; text
    // drawn at the device's resolution has edges inside them.
    const QImage Title = Shot(Window->Label11);
    int SplitBlocks = 0;
    for (int Y = 0; Y + 1 < Title.height(); Y += 2)
        for (int X = 0; X + 1 < Title.width(); X += 2) {
            const QRgb P = Title.pixel(X, Y);
            SplitBlocks +=
                Title.pixel(X + 1, Y) != P || Title.pixel(X, Y + 1) != P || Title.pixel(X + 1, Y + 1) != P;
        }
    EXPECT_GT(SplitBlocks, 20);
}

TEST_F(ScaledWindow, NoMagentaShows) {
    // The whole picture of the window, outside its outline too: the @2x skin's margin is
    // frame-coloured, so a fractional scale that blends the outline's pixels never tints it.
    Window->ImageFileState1->setVisible(true);
    EXPECT_EQ(MagentaishPixels(Shot(Window.get())), 0);
}

TEST_F(ScaledWindow, AboutBoxIsScaledWithItsDoubleSizeArtwork) {
    TFrmAbout Box;
    EXPECT_EQ(Box.size(), QSize(418, 283));
    EXPECT_EQ(Box.FS->Picture().devicePixelRatio(), 2.0);
    EXPECT_EQ(Box.FS->Picture().size(), QSize(836, 566));
    EXPECT_EQ(Box.BtnSysClose->UpPicture().size(), QSize(80, 40));
    const QImage Picture = Shot(&Box);
    EXPECT_EQ(Picture.size(), DeviceSize(QSize(418, 283)));
    EXPECT_EQ(MagentaishPixels(Picture), 0);
    // The links' "MS Sans Serif" stand-in is a bitmap font for unscaled screens only:
    // scaled, an outline font stands in.
    EXPECT_NE(QFontInfo(Box.RzURLLabel1->font()).family(), QStringLiteral("MS Sans Serif"));
}

TEST_F(ScaledWindow, FlatFramesKeepAllFourEdges) {
    // At a scale between whole numbers a control may begin in the middle of a device
    // pixel; its frame must still show on every side.
    Window->RzPageControl1->SetActivePage(Window->TabSheet1);
    const QImage Picture = Shot(Window.get());
    const auto IsFrame = [](QRgb Pixel) {
        return Pixel == FlatFrameColor().rgb() || Pixel == HotFrameColor().rgb();
    };
    // True when some device pixel of the design row (or column) at Edge, in the middle of
    // the side, has the frame colour.
    const auto RowShowsFrame = [&](int Edge, int Middle) {
        const int X = static_cast<int>(std::lround((Middle + 0.5) * Scale()));
        for (int Y = static_cast<int>(std::floor(Edge * Scale())); Y < std::ceil((Edge + 1) * Scale()); ++Y)
            if (IsFrame(Picture.pixel(X, Y))) return true;
        return false;
    };
    const auto ColumnShowsFrame = [&](int Edge, int Middle) {
        const int Y = static_cast<int>(std::lround((Middle + 0.5) * Scale()));
        for (int X = static_cast<int>(std::floor(Edge * Scale())); X < std::ceil((Edge + 1) * Scale()); ++X)
            if (IsFrame(Picture.pixel(X, Y))) return true;
        return false;
    };
    struct Case {
        const char* Name;
        QWidget* Control;
        QRect Frame; // in the control's own coordinates
    };
    TPageControl* Pages = Window->RzPageControl1;
    const Case Cases[] = {
        {"edit box", Window->RzEdit1, Window->RzEdit1->rect()},
        {"drop-down list", Window->RzComboBox1, Window->RzComboBox1->rect()},
        {"page", Pages,
         QRect(TPageControl::TabStripWidth, 0, Pages->width() - TPageControl::TabStripWidth,
               Pages->height())},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        const QRect F(C.Control->mapTo(Window.get(), C.Frame.topLeft()), C.Frame.size());
        // Down the sides near the bottom, below the page's tabs, which open into its frame.
        const int Across = F.center().x();
        const int Down = F.bottom() - 5;
        EXPECT_TRUE(RowShowsFrame(F.top(), Across));
        EXPECT_TRUE(RowShowsFrame(F.bottom(), Across));
        EXPECT_TRUE(ColumnShowsFrame(F.left(), Down));
        EXPECT_TRUE(ColumnShowsFrame(F.right(), Down));
    }
}

} // namespace
