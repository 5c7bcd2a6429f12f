#pragma once
// CUE sheets: the tracks of one audio file, each starting at its INDEX 01 (minutes,
// seconds and frames of 1/75 s), with the titles and performers of the tracks and of
// the album. Read strictly enough that a sheet that does not describe its file is
// refused before anything is written, naming the line.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "SplitPoints.h"

struct TCueTrack {
    int Number = 0;
    int64_t StartMs = 0; // INDEX 01, to the nearest millisecond
    std::string Title, Performer;
    int Line = 0; // of its INDEX 01
};

struct TCueSheet {
    std::string FileName; // for messages
    std::string Title, Performer;
    std::vector<TCueTrack> Tracks;
};

// Reads the sheet's bytes; SheetName names it in messages. Throws ESplitPointsError
// (exit status 2): "SHEET:LINE: reason" for times out of order, frames of 75 or more,
// a track without INDEX 01, a line without its values, no track at all, more than one
// FILE, or UTF-16 text.
TCueSheet ParseCueSheet(std::string_view Bytes, const std::string& SheetName, int CodePage);
// The same for a file. Throws ESplitPointsError also when it cannot be read.
TCueSheet ReadCueSheet(const std::string& FileName, int CodePage);

// The tracks as pieces: each to the next one's start, the last to the end. A start at
// or past the end of the audio is refused, naming its line.
std::unique_ptr<TSplitPoints> SplitByCueSheet(TCueSheet Sheet);
