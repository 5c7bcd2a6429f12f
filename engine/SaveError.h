#pragma once
// Why a save did not write its output: what failed, which file, and the system's own
// error text. One record for every cause, so that the window and the tool can tell the
// user the same thing in their own words.

#include <string>

enum class TSaveFailure {
    None,
    NoSource,         // no MP3 file has been analysed
    SourceGone,       // the analysed file is no longer there, or no longer a file
    SourceNotOpened,  // it is there but cannot be opened (no permission, held...)
    OutputIsSource,   // the output names the source itself (under any name)
    OutputNotRegular, // the output is a folder, a device, a pipe...
    OutputExists,     // the output exists and was not to be replaced
    CreateFailed,     // the temporary file beside the output could not be made
    ReadFailed,       // reading the source failed, or it ended early (changed meanwhile)
    WriteFailed,      // writing the output failed (disk full, quota, an I/O error)
    CommitFailed,     // the finished output could not take its name
    NothingToWrite,   // no audio lies between the marks: nothing is written
};

struct TSaveError {
    TSaveFailure What = TSaveFailure::None;
    std::string FileName; // the file the failure concerns (the source or the output)
    int ErrorNumber = 0;  // errno, 0 when the system reported none

    explicit operator bool() const { return What != TSaveFailure::None; }
    // The system's text for ErrorNumber, or a text of our own where it gave none (a
    // file that ended early); empty when neither applies.
    std::string SystemText() const;
    // One line in English: "FILE: reason[: system text]".
    std::string Text() const;
};
