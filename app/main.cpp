// The program's entry: the application object, the main window, the message loop.

#include <QGuiApplication>

#include <memory>

#include "Application.h"
#include "UnitMP3Editor.h"

int main(int Argc, char** Argv) {
    // Positions and sizes are design pixels at 96 pixels per inch; Qt scales them to the
    // desktop's scale (QT_SCALE_FACTOR, the screen's DPI, QT_SCREEN_SCALE_FACTORS), and a
    // scale such as 1.25 or 1.5 is kept as it is, not rounded to a whole number.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);

    TApplication Application(Argc, Argv);
    Application.SetTitle(QStringLiteral("Clipvane"));
    Application.LoadDesignFonts();

    TFrmMP3Editor MainWindow;
    MainWindow.CenterOnScreen();
    MainWindow.show();
    return Application.exec();
}
