#pragma once
// The loudness of every Layer III frame read from its side information while the
// analysis walks the frames: no decoding, so the picture of an hour is there as soon as
// the file is open. Each granule's global_gain sets its quantizer's step, and the
// Huffman bits it spends on each of its big values tell how large the quantized values
// are; together they give an estimate within about 15 dB (see FrameLoudness.cpp). A
// granule with no Huffman data (part2_3_length 0) is silence. The decoded peaks replace
// the estimate as they come.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "FileStreams.h"
#include "LevelPyramid.h"
#include "Mp3Header.h"

// Whether the frames of a stream carry the side information read here: Layer III with a
// bitrate index (free-format streams are left to the decoder).
bool CarriesFrameLoudness(const TFrameHeader& Reference);

// A granule's level as a code, from the 29 bits that open its side information:
// part2_3_length (12), big_values (9), global_gain (8). The walk pays for this on every
// frame, so it is one small table (in the first-level cache) and no division.
class TGranuleLevels {
public:
    TGranuleLevels();
    int Code(uint32_t Fields) const {
        const uint32_t Length = Fields >> 17;
        const uint32_t Values = std::min<uint32_t>((Fields >> 8) & 0x1FF, 287);
        const int Gain = static_cast<int>(Fields & 0xFF);
        const int Sum = BitsCode[(Length >> 5) * ValueSteps + (Values >> 4)] + ((Gain * 299) >> 8);
        // No Huffman data at all is silence.
        return Length == 0 ? 0 : std::clamp(Sum, 1, 255);
    }

private:
    static constexpr uint32_t ValueSteps = 288 / 16;
    static constexpr uint32_t LengthSteps = 4096 / 32;
    std::array<int16_t, ValueSteps * LengthSteps> BitsCode{};
};
extern const TGranuleLevels GranuleLevels;

// The 29 bits at BitOffset of Side. The 8 bytes read from the byte of BitOffset lie
// inside the side information for every granule's offset.
inline uint32_t GranuleFieldsAt(const uint8_t* Side, int BitOffset) {
    uint64_t Word = 0;
    std::memcpy(&Word, Side + BitOffset / 8, sizeof Word);
    Word = __builtin_bswap64(Word);
    return static_cast<uint32_t>(Word >> (64 - 29 - BitOffset % 8)) & ((1u << 29) - 1);
}

// The quietest and loudest granule of one Layer III frame, each as loud as its loudest
// channel. FrameHead holds the frame's header, CRC and side information.
inline TLevelSpan FrameLoudnessOf(const uint8_t* FrameHead, const TFrameHeader& Header) {
    const uint8_t* Side = FrameHead + ((FrameHead[1] & 1) == 0 ? 6 : 4);
    const auto Span = [](int First, int Second) {
        return TLevelSpan{static_cast<uint8_t>(std::min(First, Second)),
                          static_cast<uint8_t>(std::max(First, Second))};
    };
    const auto Code = [Side](int BitOffset) { return GranuleLevels.Code(GranuleFieldsAt(Side, BitOffset)); };
    if (Header.Version == TMpegVersion::Mpeg1) {
        // main_data_begin (9), private bits (5 or 3), scfsi (4 per channel); then 59 bits
        // per granule and channel, granule by granule.
        if (Header.Mono) return Span(Code(18), Code(18 + 59));
        return Span(std::max(Code(20), Code(20 + 59)), std::max(Code(20 + 118), Code(20 + 177)));
    }
    // main_data_begin (8), private bits (1 or 2); then 63 bits per channel of the one granule.
    const int Only = Header.Mono ? Code(9) : std::max(Code(10), Code(10 + 63));
    return Span(Only, Only);
}

// Bytes of a frame that FrameLoudnessOf reads: header, CRC and side information.
int32_t FrameLoudnessBytes(const TFrameHeader& Header);

// The frames' loudness: frame k of the walk is item k. Level 0 of the pyramid fills during
// the walk, the levels above once it is done. The memory is kept from file to file: the
// walk is timed to the millisecond, and fresh memory for every file costs more in the
// kernel (pages to clear) than the collection itself.
class TFrameLoudness {
public:
    // Starts over; Collect false leaves it empty (another layer, or free format).
    void Reset(bool Collect, int64_t ExpectedFrames);
    bool Collecting() const { return IsCollecting; }

    // The next audio frame of the walk, at Offset of Source. The walk has just read the
    // frame: its side information is nearly always in the read window already.
    void Add(TSourceFile& Source, int64_t Offset, int32_t FrameBytes, const TFrameHeader& Header) {
        const uint8_t* Bytes = nullptr;
        if (FrameBytes >= MaxReadBytes && Source.HeldAt(Offset, Bytes) >= static_cast<size_t>(MaxReadBytes))
            Levels.Append(FrameLoudnessOf(Bytes, Header));
        else
            Levels.Append(ReadSpan(Source, Offset, FrameBytes, Header));
    }
    // After the walk: the levels above the frames.
    void Finish() { Levels.BuildLevels(); }

    int64_t Frames() const { return Levels.Count(); }
    bool Over(int64_t FirstFrame, int64_t EndFrame, TLevelSpan& Span) const {
        return Levels.Over(FirstFrame, EndFrame, Span);
    }
    TLevelSpan At(int64_t Frame) const { return Levels.At(Frame); }
    size_t Bytes() const { return Levels.Bytes(); }

private:
    // Header, CRC and the longest side information.
    static constexpr int32_t MaxReadBytes = 6 + 32;
    static TLevelSpan ReadSpan(TSourceFile& Source, int64_t Offset, int32_t FrameBytes,
                               const TFrameHeader& Header);

    bool IsCollecting = false;
    TLevelPyramid Levels{TLevelPyramid::TLowRule::Minimum};
};
