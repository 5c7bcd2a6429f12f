// Paints every picture of the Clipvane windows and writes them as 24-bit PNG
// files into the directory given on the command line; with --icons, paints the
// program's icon at the sizes of the desktop's icon theme instead, into
// <directory>/hicolor/<size>x<size>/apps/clipvane.png.

#include "AppIcon.h"
#include "Fonts.h"
#include "Raster.h"
#include "Skin.h"
#include "SmallPictures.h"
#include "Tabs.h"
#include "TitleButtons.h"

#include <QDir>
#include <QGuiApplication>
#include <QImageWriter>
#include <QTextStream>

#include <utility>
#include <vector>

namespace {

using namespace skingen;

struct Picture {
    QString FileName;
    QImage Image;
};

// Where the opaque buttons stand on their skins: each is painted over the
// piece of skin it covers.
const QRect CloseTabPlace{540, 1, 40, 20};
const QRect MinimizeTabPlace{513, 1, 27, 20};
const QRect OpenButtonPlace{187, 34, 64, 64};
const QRect SaveButtonPlace{267, 34, 64, 64};
const QRect AboutButtonPlace{515, 34, 64, 64};
const QRect FileStatePlace{10, 430, 16, 16};
const QRect AboutCloseTabPlace{366, 1, 40, 20};

// Every picture at one scale: at scale 1 "name.png", at scale 2 "name@2x.png",
// which Qt loads in its place on a scaled screen.
std::vector<Picture> PaintAll(int scale) {
    const QImage skin = PaintMainSkin(scale);
    const QImage aboutSkin = PaintAboutSkin(scale);
    const auto under = [&skin](const QRect& place) { return DesignCopy(skin, place); };

    std::vector<Picture> pictures;
    const QString suffix = scale == 1 ? QString() : QStringLiteral("@%1x").arg(scale);
    const auto add = [&pictures, &suffix](const char* name, QImage image) {
        QString fileName = QString::fromUtf8(name);
        fileName.insert(fileName.lastIndexOf(QLatin1Char('.')), suffix);
        pictures.push_back({fileName, std::move(image)});
    };
    add("skin.png", skin);
    add("mark.png", PaintMarkWedge(scale));
    add("filestate_on.png", PaintFileState(under(FileStatePlace), true));
    add("filestate_off.png", PaintFileState(under(FileStatePlace), false));
    add("close_up.png", PaintCloseTab(under(CloseTabPlace), false, CloseTabStyle::BesideMinimize));
    add("close_hot.png", PaintCloseTab(under(CloseTabPlace), true, CloseTabStyle::BesideMinimize));
    add("min_up.png", PaintMinimizeTab(under(MinimizeTabPlace), false));
    add("min_hot.png", PaintMinimizeTab(under(MinimizeTabPlace), true));
    add("open_up.png", PaintOpenButton(under(OpenButtonPlace), ButtonLook::Up));
    add("open_hot.png", PaintOpenButton(under(OpenButtonPlace), ButtonLook::Hot));
    add("save_up.png", PaintSaveButton(under(SaveButtonPlace), ButtonLook::Up));
    add("save_hot.png", PaintSaveButton(under(SaveButtonPlace), ButtonLook::Hot));
    add("save_disabled.png", PaintSaveButton(under(SaveButtonPlace), ButtonLook::Disabled));
    add("about_up.png", PaintAboutButton(under(AboutButtonPlace), ButtonLook::Up));
    add("about_hot.png", PaintAboutButton(under(AboutButtonPlace), ButtonLook::Hot));
    add("thumb.png", PaintThumbCells(scale));
    add("glyph_mark.png", PaintMarkGlyph(scale));
    add("glyph_play.png", PaintPlayGlyph(scale));
    add("glyph_stop.png", PaintStopGlyph(scale));
    add("wait.png", PaintWaitPanel(scale));
    add("about_skin.png", aboutSkin);
    add("about_close_up.png",
        PaintCloseTab(DesignCopy(aboutSkin, AboutCloseTabPlace), false, CloseTabStyle::Alone));
    add("about_close_hot.png",
        PaintCloseTab(DesignCopy(aboutSkin, AboutCloseTabPlace), true, CloseTabStyle::Alone));
    return pictures;
}

// The sizes of the hicolor icon theme that desktops look up.
constexpr int IconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

int WriteIcons(const QDir& target, QTextStream& out, QTextStream& err) {
    for (const int size : IconSizes) {
        const QString folder = QStringLiteral("hicolor/%1x%1/apps").arg(size);
        const QString path = target.filePath(folder + QStringLiteral("/clipvane.png"));
        if (!QDir().mkpath(target.filePath(folder))) {
            err << "cannot create " << target.filePath(folder) << "\n";
            return 1;
        }
        QImageWriter writer(path, "png");
        writer.setQuality(0);
        if (!writer.write(PaintAppIcon(size))) { // with its alpha channel
            err << "cannot write " << path << ": " << writer.errorString() << "\n";
            return 1;
        }
        out << path << "\n";
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // The pictures need fonts but no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);

    QStringList arguments = QGuiApplication::arguments();
    const bool icons = arguments.size() == 3 && arguments.at(1) == QLatin1String("--icons");
    if (icons) arguments.removeAt(1);
    if (arguments.size() != 2) {
        err << "usage: clipvane_skingen [--icons] <output directory>\n";
        return 2;
    }
    const QDir target(arguments.at(1));
    if (icons) return WriteIcons(target, out, err);
    if (!QDir().mkpath(target.path())) {
        err << "cannot create " << target.path() << "\n";
        return 1;
    }

    out << "font: " << LoadDesignFont() << "\n";
    std::vector<Picture> pictures = PaintAll(1);
    for (Picture& picture : PaintAll(2))
        pictures.push_back(std::move(picture));
    for (const Picture& picture : pictures) {
        const QString path = target.filePath(picture.FileName);
        QImageWriter writer(path, "png");
        writer.setQuality(0); // for PNG: the strongest (lossless) compression
        if (!writer.write(ToRgb(picture.Image))) {
            err << "cannot write " << path << ": " << writer.errorString() << "\n";
            return 1;
        }
        out << picture.FileName << " " << picture.Image.width() << "x" << picture.Image.height() << "\n";
    }
    return 0;
}
