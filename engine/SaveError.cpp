/*
 * Turns a TSaveError into text for the user. SystemText prefers the strerror text of the errno and
 * otherwise gives its own wording for two failures. Text puts the file name, a reason for the
 * failure and that system text into one line.
 */
#include "SaveError.h"

#include <cerrno>
#include <cstring>

std::string TSaveError::SystemText() const {
    // An errno always wins, so a ReadFailed that carries one shows the system's text instead of
    // the early-end wording.
    if (ErrorNumber != 0) return std::strerror(ErrorNumber);
    if (What == TSaveFailure::ReadFailed) return "the file ends early (it changed since it was opened)";
    if (What == TSaveFailure::OutputNotRegular) return "Not a regular file";
    return {};
}

std::string TSaveError::Text() const {
    std::string Reason;
    switch (What) {
    case TSaveFailure::None:
        return {};
    case TSaveFailure::NoSource:
        return "no MP3 file is open";
    case TSaveFailure::SourceGone:
        Reason = "the source file is no longer there";
        break;
    case TSaveFailure::SourceNotOpened:
        Reason = "cannot be opened";
        break;
    case TSaveFailure::OutputIsSource:
        Reason = "is the source file; a cut never overwrites its source";
        break;
    case TSaveFailure::OutputNotRegular:
        Reason =
            ErrorNumber == EISDIR ? "is a folder" : "is not a regular file; only regular files are replaced";
        // Returns before any system text is added.
        return FileName + ": " + Reason;
    case TSaveFailure::OutputExists:
        Reason = "file exists";
        break;
    case TSaveFailure::CreateFailed:
        Reason = "cannot be created";
        break;
    case TSaveFailure::ReadFailed:
        Reason = "reading failed";
        break;
    case TSaveFailure::WriteFailed:
        Reason = "writing failed";
        break;
    case TSaveFailure::CommitFailed:
        Reason = "the finished file could not take its name";
        break;
    case TSaveFailure::NothingToWrite:
        Reason = "nothing to write: no audio lies between the marks";
        break;
    }
    const std::string System = SystemText();
    std::string Line = FileName.empty() ? Reason : FileName + ": " + Reason;
    // OutputExists leaves it off, since its reason already says it; WriteFailed on a.mp3 with no
    // errno gives "a.mp3: writing failed".
    if (!System.empty() && What != TSaveFailure::OutputExists) Line += ": " + System;
    return Line;
}
