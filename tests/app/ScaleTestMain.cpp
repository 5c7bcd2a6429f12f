// The window tests on a scaled screen: the whole process runs at the scale QT_SCALE_FACTOR
// gives, 2 (a desktop at 200 %) unless the environment names another.

#include <gtest/gtest.h>

#include "Application.h"

int main(int Argc, char** Argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR")) qputenv("QT_SCALE_FACTOR", "2");
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    TApplication Application(Argc, Argv);
    Application.SetTitle(QStringLiteral("Clipvane"));
    Application.LoadDesignFonts();
    ::testing::InitGoogleTest(&Argc, Argv);
    return RUN_ALL_TESTS();
}
