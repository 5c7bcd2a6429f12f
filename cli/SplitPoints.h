#pragma once
// Where `clipvane-cut split` cuts: the pieces of one analysed file, each a stretch of its
// timeline with the tag texts its source of split points gives it. Every source of split
// points (times, equal parts, a CUE sheet, a label file...) is one TSplitPoints.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Mp3Analysis.h"
#include "Pauses.h"
#include "TimeWords.h"

// One piece: [StartMs, EndMs) of the timeline (EndMs the length for the rest of the
// audio), and its texts in UTF-8, empty where the source gives none.
struct TPiece {
    int64_t StartMs = 0;
    int64_t EndMs = 0;
    std::string Title;
    std::string Artist;
};

struct TPieceList {
    std::vector<TPiece> Pieces;
    std::string Album; // the album's title, for every piece
    // The pieces take tags even when no tag option is given (their texts are the point).
    bool TextsForTags = false;
    // What the user should know about how the pieces were found, one line each (a
    // decode that stopped part-way); none of it stops the split.
    std::vector<std::string> Warnings;
};

// Split points that do not fit a file: what() is the one line to show ("sheet.cue:12:
// INDEX 01 05:00:00 lies past the end of the audio (04:12.500)"), ExitStatus the tool's.
class ESplitPointsError : public std::runtime_error {
public:
    ESplitPointsError(const std::string& Line, int ExitStatus)
        : std::runtime_error(Line), ExitStatus(ExitStatus) {}
    int ExitStatus;
};

class TSplitPoints {
public:
    virtual ~TSplitPoints() = default;
    // The pieces of the file the engine has analysed, in order. Throws ESplitPointsError.
    virtual TPieceList PiecesOf(const TMp3Analysis& Engine) const = 0;
};

// Cuts at each of the times: the pieces between them, from 0 to the end. The times rise.
std::unique_ptr<TSplitPoints> SplitAtTimes(std::vector<TTimeWord> Times);
// Pieces of DurationMs each, the last one shorter (never empty).
std::unique_ptr<TSplitPoints> SplitEvery(int64_t DurationMs);
// Count pieces of equal length (to the millisecond).
std::unique_ptr<TSplitPoints> SplitIntoPieces(int Count);
// At the starts of the source's chapters (its ID3v2 tag's), each piece titled by its
// chapter; the first piece begins at 0 whatever the first chapter's start.
std::unique_ptr<TSplitPoints> SplitAtChapters();
// In the middle of each pause of the decoded audio that Rules find; pauses at the start
// or the end of the audio split nothing off, and a file without one is one piece.
std::unique_ptr<TSplitPoints> SplitAtPauses(TPauseRules Rules);
