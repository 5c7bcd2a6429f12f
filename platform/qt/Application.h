#pragma once
// The application object and process-wide values.

#include <QString>

// The folder of the running executable, ending in "/". Set when the main window is
// created; the settings file and the language files are found relative to it.
extern QString AppPath;
