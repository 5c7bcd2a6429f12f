#pragma once
// The loudness of every Layer III frame read from its side information while the
// analysis walks the frames: no decoding, so the picture of an hour is there as soon as
// the file is open. Each granule's global_gain sets its quantizer's step, and the
// Huffman bits it spends on each of its big values tell how large the quantized values
// are; together they give an estimate within about 15 dB (see FrameLoudness.cpp). A
// granule with no Huffman data (part2_3_length 0) is silence. The decoded peaks replace
// the estimate as they come.

#include <cstdint>

#include "LevelPyramid.h"
#include "Mp3Header.h"

class TSourceFile;

// Whether the frames of a stream carry the side information read here: Layer III with a
// bitrate index (free-format streams are left to the decoder).
bool CarriesFrameLoudness(const TFrameHeader& Reference);

// The quietest and loudest granule of one Layer III frame. FrameHead holds the frame's
// header, CRC and side information (at most 38 bytes).
TLevelSpan FrameLoudnessOf(const uint8_t* FrameHead, const TFrameHeader& Header);

// Bytes of a frame that FrameLoudnessOf reads.
int32_t FrameLoudnessBytes(const TFrameHeader& Header);

// The frames' loudness in a pyramid: frame k of the walk is item k.
class TFrameLoudness {
public:
    // Starts over; Collect false leaves it empty (another layer, or free format).
    void Reset(bool Collect, int64_t ExpectedFrames);
    bool Collecting() const { return IsCollecting; }

    // The next audio frame of the walk, at Offset of Source.
    void Add(TSourceFile& Source, int64_t Offset, int32_t FrameBytes, const TFrameHeader& Header);
    // After the walk: gives back spare room.
    void Finish() { Levels.ShrinkToFit(); }

    int64_t Frames() const { return Levels.Count(); }
    bool Over(int64_t FirstFrame, int64_t EndFrame, TLevelSpan& Span) const {
        return Levels.Over(FirstFrame, EndFrame, Span);
    }
    TLevelSpan At(int64_t Frame) const { return Levels.At(Frame); }
    size_t Bytes() const { return Levels.Bytes(); }

private:
    bool IsCollecting = false;
    TLevelPyramid Levels{TLevelPyramid::TLowRule::Minimum};
};
