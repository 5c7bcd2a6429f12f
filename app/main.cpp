// The program's entry: the command line, the application object, the main window, the
// message loop.

#include <QFile>
#include <QGuiApplication>

#include <memory>

#include "Application.h"
#include "CommandLine.h"
#include "UnitMP3Editor.h"

int main(int Argc, char** Argv) {
    // Help, version and a wrong command line need no display.
    QStringList Arguments;
    for (int Index = 1; Index < Argc; ++Index)
        Arguments << QFile::decodeName(Argv[Index]);
    const TCommandLine CommandLine = ParseCommandLine(Arguments);
    if (CommandLine.Action != TCommandLine::TAction::Run) return ReportCommandLine(CommandLine);

    // Positions and sizes are design pixels at 96 pixels per inch; Qt scales them to the
    // desktop's scale (QT_SCALE_FACTOR, the screen's DPI, QT_SCREEN_SCALE_FACTORS), and a
    // scale such as 1.25 or 1.5 is kept as it is, not rounded to a whole number.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);

    // The arguments are the program's own: Qt sees only the program's name.
    int QtArgc = 1;
    TApplication Application(QtArgc, Argv);
    Application.SetTitle(QStringLiteral("Clipvane"));
    Application.LoadDesignFonts();

    TFrmMP3Editor MainWindow;
    MainWindow.CenterOnScreen();
    MainWindow.show();
    if (!CommandLine.FileName.isEmpty()) MainWindow.OpenAtStart(CommandLine.FileName);
    return Application.exec();
}
