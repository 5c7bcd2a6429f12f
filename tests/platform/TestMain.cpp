// Runs the platform tests inside a real application object on the offscreen platform.
#include "Application.h"

#include <gtest/gtest.h>

int main(int Argc, char** Argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleTest(&Argc, Argv);
    TApplication App(Argc, Argv);
    App.SetTitle(QStringLiteral("Clipvane"));
    return RUN_ALL_TESTS();
}
