// Pictures for scaled screens, on the unscaled screen of these tests: the 1x file is
// chosen, and a picture with twice the pixels is laid out and cut in design pixels.
#include "Picture.h"
#include "Buttons.h"
#include "Image.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A picture of Design size with twice the pixels: red on its left half, blue on its right.
QPixmap DoublePicture(QSize Design) {
    QImage Image(Design * 2, QImage::Format_RGB32);
    Image.fill(Qt::red);
    QPainter(&Image).fillRect(Design.width(), 0, Design.width(), Design.height() * 2, Qt::blue);
    QPixmap Picture = QPixmap::fromImage(Image);
    Picture.setDevicePixelRatio(2);
    return Picture;
}

TEST(Picture, AnUnscaledScreenLoadsThe1xFileEvenWithA2xOneBesideIt) {
    QTemporaryDir Folder;
    ASSERT_TRUE(Folder.isValid());
    QImage One(4, 3, QImage::Format_RGB32);
    One.fill(Qt::green);
    ASSERT_TRUE(One.save(Folder.filePath(QStringLiteral("p.png"))));
    ASSERT_TRUE(One.scaled(8, 6).save(Folder.filePath(QStringLiteral("p@2x.png"))));

    const QPixmap Loaded = LoadPicture(Folder.filePath(QStringLiteral("p.png")));
    EXPECT_EQ(Loaded.size(), QSize(4, 3));
    EXPECT_EQ(Loaded.devicePixelRatio(), 1.0);
    EXPECT_TRUE(LoadPicture(Folder.filePath(QStringLiteral("missing.png"))).isNull());
}

TEST(Picture, ADoublePictureIsLaidOutAndCutInDesignPixels) {
    const QPixmap Picture = DoublePicture(QSize(10, 6));
    EXPECT_EQ(PictureSize(Picture), QSize(10, 6));

    // The right half, cut at the picture's own resolution.
    const QPixmap Part = PicturePart(Picture, QRect(5, 0, 5, 6));
    EXPECT_EQ(Part.size(), QSize(10, 12));
    EXPECT_EQ(Part.devicePixelRatio(), 2.0);
    const QImage PartImage = Part.toImage();
    EXPECT_EQ(PartImage.pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_EQ(PartImage.pixelColor(9, 11), QColor(Qt::blue));

    TImage Image;
    Image.SetAutoSize(true);
    Image.SetPicture(Picture);
    EXPECT_EQ(Image.size(), QSize(10, 6));

    TBmpButton Button;
    Button.SetUpPicture(Picture);
    EXPECT_EQ(Button.sizeHint(), QSize(10, 6));
}

TEST(Picture, ADoublePictureIsDrawnDownToItsDesignSize) {
    QImage Canvas(20, 6, QImage::Format_RGB32);
    Canvas.fill(Qt::white);
    {
        QPainter Painter(&Canvas);
        DrawPicture(Painter, QPoint(0, 0), DoublePicture(QSize(10, 6)));
    }
    EXPECT_EQ(Canvas.pixelColor(1, 3), QColor(Qt::red));
    EXPECT_EQ(Canvas.pixelColor(8, 3), QColor(Qt::blue));
    EXPECT_EQ(Canvas.pixelColor(11, 3), QColor(Qt::white)); // nothing beyond its design size
}

} // namespace
