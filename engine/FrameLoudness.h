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
#include "FrameWalker.h"
#include "LevelPyramid.h"
#include "Mp3Header.h"

// Whether the frames of a stream carry the side information read here: Layer III with a
// bitrate index (free-format streams are left to the decoder).
bool CarriesFrameLoudness(const TFrameHeader& Reference);

// A granule's level as a code, from the 29 bits that open its side information:
// part2_3_length (12), big_values (9), global_gain (8). Every frame of a file pays for
// this, so it is one small table (in the first-level cache) and no division. The table
// holds the part of the Huffman bits per big value, by part2_3_length in steps of 32 and
// big_values in steps of 16; its index is the top 7 bits of the one beside the top 5 bits
// of the other, and big_values past 287 (more than a granule has) count as 287.
class TGranuleLevels {
public:
    TGranuleLevels();
    static uint32_t IndexOf(uint32_t Length, uint32_t Values) { return (Length & 0xFE0) | (Values >> 4); }
    int Code(uint32_t Fields) const {
        const uint32_t Length = Fields >> 17;
        const int Gain = static_cast<int>(Fields & 0xFF);
        const int Sum = BitsCode[IndexOf(Length, (Fields >> 8) & 0x1FF)] + ((Gain * 299) >> 8);
        // No Huffman data at all is silence.
        return Length == 0 ? 0 : std::clamp(Sum, 1, 255);
    }
    static constexpr uint32_t TableSize = 4096;
    int BitsCodeAt(uint32_t Index) const { return BitsCode[Index]; }

private:
    std::array<int16_t, TableSize> BitsCode{};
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

// Bytes of a frame's head the levels are read from: header, CRC and the longest side
// information take 38; a head is copied as 40, in whole 8-byte words.
inline constexpr int32_t FrameHeadBytes = 40;

// A frame's head as the walk copies it. A first byte other than 0xFF (never the start
// of a frame) marks a frame too short to hold its side information: silence.
struct TFrameHead {
    uint8_t Bytes[FrameHeadBytes];
};

// Where each granule's fields start in the side information, in bits: granule 0
// channel 0, granule 0 channel 1, granule 1 channel 0, granule 1 channel 1. A frame with
// fewer granules or channels repeats them, so that the loudest of the first two and of the
// last two are its granules either way.
struct TGranuleFieldBits {
    int At[4];
};
inline const TGranuleFieldBits& GranuleFieldBits(bool Mpeg1, bool Mono) {
    // MPEG-1: main_data_begin (9), private bits (5 or 3), scfsi (4 per channel); then 59
    // bits per granule and channel, granule by granule. MPEG-2 and 2.5: main_data_begin
    // (8), private bits (1 or 2); then 63 bits per channel of the one granule.
    static constexpr TGranuleFieldBits Mpeg1Stereo{{20, 20 + 59, 20 + 118, 20 + 177}};
    static constexpr TGranuleFieldBits Mpeg1Mono{{18, 18, 18 + 59, 18 + 59}};
    static constexpr TGranuleFieldBits Mpeg2Stereo{{10, 10 + 63, 10, 10 + 63}};
    static constexpr TGranuleFieldBits Mpeg2Mono{{9, 9, 9, 9}};
    return Mpeg1 ? (Mono ? Mpeg1Mono : Mpeg1Stereo) : (Mono ? Mpeg2Mono : Mpeg2Stereo);
}

// The quietest and loudest granule of one Layer III frame, each as loud as its loudest
// channel, from the frame's head alone (the header gives the version and the channels).
inline TLevelSpan FrameLoudnessOf(const uint8_t* FrameHead) {
    if (FrameHead[0] != 0xFF) return {};
    const bool Mpeg1 = (FrameHead[1] & 0x18) == 0x18; // version bits 11
    const bool Mono = (FrameHead[3] & 0xC0) == 0xC0;  // channel mode 11
    const uint8_t* Side = FrameHead + ((FrameHead[1] & 1) == 0 ? 6 : 4);
    const int* Bits = GranuleFieldBits(Mpeg1, Mono).At;
    const auto Code = [Side](int BitOffset) { return GranuleLevels.Code(GranuleFieldsAt(Side, BitOffset)); };
    // The louder channel of a granule; a field repeated (one channel) is read once.
    const auto Loudest = [&Code](int A, int B) { return A == B ? Code(A) : std::max(Code(A), Code(B)); };
    const int First = Loudest(Bits[0], Bits[1]);
    const int Second = Bits[2] == Bits[0] ? First : Loudest(Bits[2], Bits[3]); // one granule: the same
    return TLevelSpan{static_cast<uint8_t>(std::min(First, Second)),
                      static_cast<uint8_t>(std::max(First, Second))};
}

// The levels of Count heads into Spans, one for each. On a processor with AVX2 the
// heads are worked out two at a time; the spans are the same either way.
void LevelsOfHeads(const TFrameHead* Heads, size_t Count, TLevelSpan* Spans);
// The same one head at a time with FrameLoudnessOf.
void LevelsOfHeadsOneByOne(const TFrameHead* Heads, size_t Count, TLevelSpan* Spans);
// The same two heads at a time; false (and nothing done) on a processor without AVX2.
bool LevelsOfHeadsAvx2(const TFrameHead* Heads, size_t Count, TLevelSpan* Spans);

// The frames' loudness: frame k of the walk is item k. Level 0 of the pyramid fills during
// the walk, the levels above once it is done. The memory is kept from file to file: the
// walk is timed to the millisecond, and fresh memory for every file costs more in the
// kernel (pages to clear) than the collection itself.
//
// The walk only copies each frame's head into a batch; the levels of a batch are worked
// out together when it is full, with the processor's vector instructions where it has
// them. Worked out frame by frame amid the walk, they made opening a file half as slow
// again.
class TFrameLoudness {
public:
    // Starts over; Collect false leaves it empty (another layer, or free format).
    void Reset(bool Collect, int64_t ExpectedFrames);
    bool Collecting() const { return IsCollecting; }

    // The next audio frame of the walk, from Source. The walk has just read the frame:
    // it is nearly always whole in the read window.
    void Add(TSourceFile& Source, const TAudioFrame& Frame) {
        TFrameHead& Head = Batch[BatchCount];
        if (Frame.InWindow != nullptr && Frame.Bytes >= FrameHeadBytes)
            std::memcpy(Head.Bytes, Frame.InWindow, FrameHeadBytes);
        else
            ReadHead(Source, Frame.Offset, Frame.Bytes, Frame.Header, Head);
        if (++BatchCount == BatchFrames) TakeBatch();
    }
    // After the walk: the levels of the last batch, then the levels above the frames.
    void Finish();

    int64_t Frames() const { return Levels.Count(); }
    bool Over(int64_t FirstFrame, int64_t EndFrame, TLevelSpan& Span) const {
        return Levels.Over(FirstFrame, EndFrame, Span);
    }
    TLevelSpan At(int64_t Frame) const { return Levels.At(Frame); }
    size_t Bytes() const { return Levels.Bytes(); }

private:
    // Enough to work out at once, small enough to stay in the first-level cache.
    static constexpr size_t BatchFrames = 512;
    static void ReadHead(TSourceFile& Source, int64_t Offset, int32_t FrameBytes, const TFrameHeader& Header,
                         TFrameHead& Head);
    // Works out the levels of the batch's heads and empties it.
    void TakeBatch();

    bool IsCollecting = false;
    TLevelPyramid Levels{TLevelPyramid::TLowRule::Minimum};
    std::array<TFrameHead, BatchFrames> Batch;
    std::array<TLevelSpan, BatchFrames> BatchSpans;
    size_t BatchCount = 0;
};
