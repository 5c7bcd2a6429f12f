// The program's entry: the application object, the main window, the message loop.

#include <QGuiApplication>

#include <memory>

#include "Application.h"
#include "UnitMP3Editor.h"

int main(int Argc, char** Argv) {
    // Every position and size is a pixel at 96 pixels per inch and is never scaled.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    qputenv("QT_SCALE_FACTOR", "1");
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Floor);

    TApplication Application(Argc, Argv);
    Application.SetTitle(QStringLiteral("Clipvane"));
    Application.LoadDesignFonts();

    TFrmMP3Editor MainWindow;
    MainWindow.CenterOnScreen();
    MainWindow.show();
    return Application.exec();
}
