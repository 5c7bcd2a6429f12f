// The window tests need the application object; it is created once for all of them.

#include <gtest/gtest.h>

#include "Application.h"
#include "ufrmShadowFrame.h"

int main(int Argc, char** Argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication Application(Argc, Argv);
    Application.SetTitle(QStringLiteral("Clipvane"));
    Application.LoadDesignFonts();
    TFormShadow::SetDisplayMode(TShadowDisplay::Never);
    ::testing::InitGoogleTest(&Argc, Argv);
    return RUN_ALL_TESTS();
}
