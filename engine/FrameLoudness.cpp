#include "FrameLoudness.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "FileStreams.h"
#include "SideInfo.h"

// Fitted to LAME's output for tones, noise and mixtures from -60 to 0 dBFS at 64 to 320
// kbit/s, MPEG-1 and 2: level in dBFS = 0.58 dB per step of global_gain above 210, plus
// 14.1 dB per doubling of (1 + the Huffman bits per big value), minus 27.1 dB; within
// about 15 dB. In codes (two a decibel) the gain's part is 299/256 per step; the table
// holds the rest, by part2_3_length in steps of 32 bits and big_values in steps of 16.
TGranuleLevels::TGranuleLevels() {
    for (uint32_t Length = 0; Length < 4096; Length += 32) {
        for (uint32_t Values = 0; Values < 512; Values += 16) {
            const uint32_t Counted = std::min<uint32_t>(Values, 287) & ~15u;
            const double Bits = (Length + 16.0) / (2.0 * (Counted + 8.0) + 2.0);
            BitsCode[IndexOf(Length, Values)] = static_cast<int16_t>(
                std::lround(255.0 + 2.0 * (14.11 * std::log2(1.0 + Bits) - 27.09 - 0.5839 * 210)));
        }
    }
}

const TGranuleLevels GranuleLevels;

bool CarriesFrameLoudness(const TFrameHeader& Reference) {
    return Reference.Layer == 3 && Reference.BitrateIndex != 0;
}

void LevelsOfHeadsOneByOne(const TFrameHead* Heads, size_t Count, TLevelSpan* Spans) {
    for (size_t Index = 0; Index < Count; ++Index)
        Spans[Index] = FrameLoudnessOf(Heads[Index].Bytes);
}

void LevelsOfHeads(const TFrameHead* Heads, size_t Count, TLevelSpan* Spans) {
    if (!LevelsOfHeadsAvx2(Heads, Count, Spans)) LevelsOfHeadsOneByOne(Heads, Count, Spans);
}

void TFrameLoudness::Reset(bool Collect, int64_t ExpectedFrames) {
    IsCollecting = Collect;
    Levels.Clear();
    BatchCount = 0;
    if (Collect) Levels.ReserveItems(ExpectedFrames);
}

void TFrameLoudness::TakeBatch() {
    LevelsOfHeads(Batch.data(), BatchCount, BatchSpans.data());
    Levels.Append(BatchSpans.data(), BatchCount);
    BatchCount = 0;
}

void TFrameLoudness::Finish() {
    if (BatchCount > 0) TakeBatch();
    Levels.BuildLevels();
}

void TFrameLoudness::ReadHead(TSourceFile& Source, int64_t Offset, int32_t FrameBytes,
                              const TFrameHeader& Header, TFrameHead& Head) {
    Head = TFrameHead{}; // first byte 0: silence, unless the head is read below
    const int32_t Needed = 6 + SideInfoBytes(Header);
    if (FrameBytes < Needed) return; // too short to hold its side information
    const size_t Count = static_cast<size_t>(std::min(FrameBytes, FrameHeadBytes));
    uint8_t Spare[FrameHeadBytes];
    const uint8_t* Bytes = Source.BytesAt(Offset, Count, Spare);
    if (Bytes != nullptr) std::memcpy(Head.Bytes, Bytes, Count);
}
