// Paints every picture of the Clipvane windows and writes them as 24-bit PNG
// files into the directory given on the command line.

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

std::vector<Picture> PaintAll() {
    const QImage skin = PaintMainSkin();
    const QImage aboutSkin = PaintAboutSkin();
    const auto under = [&skin](const QRect& place) { return skin.copy(place); };

    std::vector<Picture> pictures;
    const auto add = [&pictures](const char* name, QImage image) {
        pictures.push_back({QString::fromUtf8(name), std::move(image)});
    };
    add("skin.png", skin);
    add("mark.png", PaintMarkWedge());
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
    add("thumb.png", PaintThumbCells());
    add("glyph_mark.png", PaintMarkGlyph());
    add("glyph_play.png", PaintPlayGlyph());
    add("glyph_stop.png", PaintStopGlyph());
    add("wait.png", PaintWaitPanel());
    add("about_skin.png", aboutSkin);
    add("about_close_up.png", PaintCloseTab(aboutSkin.copy(AboutCloseTabPlace), false, CloseTabStyle::Alone));
    add("about_close_hot.png", PaintCloseTab(aboutSkin.copy(AboutCloseTabPlace), true, CloseTabStyle::Alone));
    return pictures;
}

} // namespace

int main(int argc, char** argv) {
    // The pictures need fonts but no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);

    const QStringList arguments = QGuiApplication::arguments();
    if (arguments.size() != 2) {
        err << "usage: clipvane_skingen <output directory>\n";
        return 2;
    }
    const QDir target(arguments.at(1));
    if (!QDir().mkpath(target.path())) {
        err << "cannot create " << target.path() << "\n";
        return 1;
    }

    out << "font: " << LoadDesignFont() << "\n";
    for (const Picture& picture : PaintAll()) {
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
