// The About box's tests need a QApplication; they run on the offscreen platform unless
// told otherwise, and never hand an address to the real desktop.
#include "DesktopRecorder.h"
#include "Fonts.h"

#include <QApplication>
#include <QDesktopServices>

#include <gtest/gtest.h>

TDesktopRecorder& Desktop() {
    static TDesktopRecorder Recorder;
    return Recorder;
}

void TDesktopRecorder::Install() {
    for (const char* Scheme : {"http", "https", "mailto", "file", "javascript", "ftp", "smb", "data"})
        QDesktopServices::setUrlHandler(QLatin1String(Scheme), this, "Open");
}

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication App(argc, argv);
    LoadDesignFonts();
    Desktop().Install();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
