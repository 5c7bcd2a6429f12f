#pragma once
// The ID3v1 tag of each output: from the tag options, the source's own tag (--copy-tag)
// and the texts the split points give a piece, with a warning for each value the tag
// cannot hold whole.

#include <functional>
#include <string>

#include "CommandLine.h"
#include "Mp3Analysis.h"
#include "SplitPoints.h"

// Warns once per kind of loss (a field cut short, a track dropped), whatever the number
// of pieces it concerns.
using TWarn = std::function<void(const std::string& Line)>;

// The tag for one output, or an all-zero record (no tag) when neither an option nor the
// split points give texts. PieceNumber > 0 sets the track when tracks are numbered;
// Piece and List may be null (a cut).
TID3v1Tag TagFor(const TTagOptions& Options, const TMp3DataInfo& Source, int PieceNumber, const TPiece* Piece,
                 const TPieceList* List, int CodePage, const TWarn& Warn);

// What the tag options and the piece's texts change in the kept ID3v2 tag: the same
// fields, text whole. PieceNumber of Count (0 for a cut) sets the track when tracks are
// numbered.
TID3v2Changes ID3v2ChangesFor(const TTagOptions& Options, int PieceNumber, int Count, const TPiece* Piece,
                              const TPieceList* List);
