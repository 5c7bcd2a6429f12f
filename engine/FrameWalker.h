#pragma once
// The frame walker: steps through the audio of a source and yields its complete audio
// frames, in order, each with its own header. What is not audio is stepped over and
// never yielded: the header frame ("Xing", "Info", "VBRI") when it is the first frame of
// the audio (decoders look for one there only, and play a frame amid the stream that
// reads like one), ID3v2 tags between frames, and junk of any length, after which the
// walk finds the frames again byte by byte.
//
// A header is taken as a frame when it is of the stream's MPEG version, layer and sample
// rate and its frame lies inside the audio, and when either the next header (or an ID3v2
// tag, or the end of the audio) follows where its length says, or it follows right on
// the frame before it and no such confirmed frame starts inside it, or both its
// neighbours confirm it across a few stray bytes: a frame ends just before it and a
// frame starts just after it (and no confirmed frame inside it). So stray bytes lose no frame around them,
// and junk that starts like a header is not taken. A last frame cut short by the end of the audio is left
// out.

#include <array>
#include <cstdint>

#include "FileStreams.h"
#include "Mp3Header.h"
#include "Mp3Types.h"

struct TAudioFrame {
    int64_t Offset = 0; // of its first header byte in the source
    int32_t Bytes = 0;  // whole frame, header included
    TFrameHeader Header;
    int64_t Index = 0; // 0-based number among the audio frames
    // The whole frame in the source's read window, when the walk found it there (valid
    // until the next read of the source); null otherwise.
    const uint8_t* InWindow = nullptr;
};

class TFrameWalker {
public:
    // Walks [AudioStart, AudioEnd) of Source. Reference is the header of the stream's
    // first frame (for a free-format stream with its measured length). AtStartOfAudio:
    // the walk begins where the audio does, so its first frame may be a header frame;
    // a walk from a frame amid the audio takes every frame as audio.
    TFrameWalker(TSourceFile& Source, int64_t AudioStart, int64_t AudioEnd, const TFrameHeader& Reference,
                 bool AtStartOfAudio = true);

    // The next audio frame; false at the end of the audio. Throws EReadError.
    bool Next(TAudioFrame& Frame);

private:
    // The header of the frame at Offset, when the frame lies inside the audio; null
    // otherwise. Valid until the next decode.
    const TFrameHeader* FrameAt(int64_t Offset);
    // Whether what follows a frame ending at End confirms it.
    bool ConfirmsEnd(int64_t End);
    // A frame at Offset confirmed by what follows it.
    bool ConfirmedFrameAt(int64_t Offset);
    // Whether a confirmed frame starts in (First, Last).
    bool ConfirmedFrameWithin(int64_t First, int64_t Last);
    // Whether a frame starts a few stray bytes after End, followed right away by a header
    // of the stream (or a tag, or the end of the audio), or by a frame a few stray bytes on.
    bool FrameSoonAfter(int64_t End);
    // The length of an ID3v2 tag at Offset inside the audio (footer included), or 0.
    int64_t TagAt(int64_t Offset);
    bool IsMarkerFrame(int64_t Offset, const TFrameHeader& Header);
    // The header of 4 bytes decoded like Reference, or null. A stream repeats a few
    // distinct headers, so they are kept: one decode each, and no copy per frame.
    const TFrameHeader* Decode(const uint8_t* Head);
    // The first 0xFF byte at or after Offset, or AudioEnd.
    int64_t NextCandidate(int64_t Offset);
    // The frame at the cursor when it is the plain case: its header and the next one are
    // headers decoded before, both inside the read window, and the frame cannot be a
    // header frame; Bytes is then the frame in the window. Null otherwise, for the full
    // rules to decide.
    const TFrameHeader* PlainFrameAtCursor(const uint8_t*& Bytes);
    static uint32_t WordAt(const uint8_t* Head) {
        return uint32_t{Head[0]} << 24 | uint32_t{Head[1]} << 16 | uint32_t{Head[2]} << 8 | Head[3];
    }
    // Where a header word is kept: the slot from the fields that change within a stream
    // (the padding bit, the low bits of the bitrate index, the joint-stereo mode extension).
    static size_t SlotOf(uint32_t Word) {
        return ((Word >> 9) & 1) | ((Word >> 11) & 6) | ((Word >> 1) & 0x18);
    }

    TSourceFile& Source;
    const int64_t AudioEnd;
    const TFrameHeader Reference;
    int64_t Cursor;
    bool Linked = true; // Cursor is where the frame or tag before it ended
    int64_t LastEnd;    // where the last frame or tag taken ended
    bool MarkerAllowed; // no frame has been taken yet, at the start of the audio
    int64_t NextIndex = 0;
    struct TKnownHeader {
        bool Used = false;
        uint32_t Word = 0;
        TFrameHeader Header;
    };
    std::array<TKnownHeader, 32> KnownHeaders;
};

// The header of the analysed file's first frame (Info.AudioStart), the reference for a
// walk of it; for a free-format file with the length the analysis measured (Info.FrameSize).
// False when the file no longer holds it.
bool ReadReferenceHeader(TSourceFile& Source, const TMp3DataInfo& Info, TFrameHeader& Reference);
