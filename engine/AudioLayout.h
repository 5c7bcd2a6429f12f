#pragma once
// Where the audio of an MP3 file lies: the tags before it (ID3v2, several in a row, with
// their zero padding), the tags after it (ID3v1, APE, Lyrics3v2), and its first frame,
// searched for within the first 64 KiB when the audio does not begin right after the
// tags (junk, a RIFF/WAV header).

#include <cstdint>

#include "FileStreams.h"
#include "Mp3Header.h"

// How far into the audio the first frame is searched for.
inline constexpr int64_t FirstFrameSearchBytes = 64 * 1024;

struct TLeadingTags {
    int32_t ID3v2Size = 0;   // bytes of the ID3v2 tags, headers and footers included
    int32_t ZeroPadding = 0; // zero bytes after them
    int64_t AudioStart = 0;  // the first byte after both
    // A tag claimed more bytes than the file holds: its size lies, and the audio is looked
    // for from the end of its header (AudioStart) instead.
    bool SizePastEnd = false;
};

// False when nothing but zero bytes follows the tags.
bool ReadLeadingTags(TSourceFile& Source, TLeadingTags& Tags);

struct TTrailingTags {
    int32_t ID3v1Size = 0; // 128 or 0
    int32_t APESize = 0;   // the whole APE tag, its header included when flagged
    int32_t Lyrics3Size = 0;
    int64_t AudioEnd = 0; // the first byte of the first of them
};

// Finds the tags at the end of the file, above AudioStart.
TTrailingTags ReadTrailingTags(TSourceFile& Source, int64_t AudioStart);

// The first frame of [From, AudioEnd): a header right at From that the frame after it
// confirms; else the first such frame within FirstFrameSearchBytes; else, as a last
// resort, an unconfirmed header right at From. Free-format Layer III frames take their
// length from the distance to the next frame. False when there is none.
bool FindFirstFrame(TSourceFile& Source, int64_t From, int64_t AudioEnd, int64_t& FrameStart,
                    TFrameHeader& Header);

// A frame of another stream than Reference's (another MPEG version, layer or sample
// rate) that the frame after it confirms, within FirstFrameSearchBytes from From: where
// a stream of other files joined on begins. False when there is none.
bool FindFormatChange(TSourceFile& Source, int64_t From, int64_t AudioEnd, const TFrameHeader& Reference,
                      TFrameHeader& Header);
