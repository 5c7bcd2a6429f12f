#pragma once
// The window's message for a save that failed: what went wrong in the chosen language,
// the file it concerns, and the system's own reason.

#include <QString>

#include "SaveError.h"

// The texts of the language files, one per kind of failure (empty when a file lacks
// them: the English words of the engine's error stand in).
struct TSaveFailureWords {
    QString NotSaved;      // the message's first line
    QString SourceUnread;  // the file cut from could not be read
    QString NotCreated;    // the output could not be made there
    QString NotWritten;    // writing or naming the output failed
    QString NothingToSave; // the marks hold no audio
};

// "NotSaved", then the kind of failure with the file's name, then the system's reason.
QString SaveFailureText(const TSaveError& Error, const TSaveFailureWords& Words);
