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
    for (uint32_t Length = 0; Length < LengthSteps; ++Length) {
        for (uint32_t Values = 0; Values < ValueSteps; ++Values) {
            const double Bits = (Length * 32.0 + 16.0) / (2.0 * (Values * 16.0 + 8.0) + 2.0);
            BitsCode[Length * ValueSteps + Values] = static_cast<int16_t>(
                std::lround(255.0 + 2.0 * (14.11 * std::log2(1.0 + Bits) - 27.09 - 0.5839 * 210)));
        }
    }
}

const TGranuleLevels GranuleLevels;

bool CarriesFrameLoudness(const TFrameHeader& Reference) {
    return Reference.Layer == 3 && Reference.BitrateIndex != 0;
}

int32_t FrameLoudnessBytes(const TFrameHeader& Header) {
    return 6 + SideInfoBytes(Header);
}

void TFrameLoudness::Reset(bool Collect, int64_t ExpectedFrames) {
    IsCollecting = Collect;
    Levels.Clear();
    if (Collect) Levels.ReserveItems(ExpectedFrames);
}

TLevelSpan TFrameLoudness::ReadSpan(TSourceFile& Source, int64_t Offset, int32_t FrameBytes,
                                    const TFrameHeader& Header) {
    const int32_t Needed = FrameLoudnessBytes(Header);
    if (FrameBytes < Needed) return {}; // too short to hold its side information: silence
    uint8_t Spare[48];
    const uint8_t* Bytes = Source.BytesAt(Offset, static_cast<size_t>(Needed), Spare);
    return Bytes != nullptr ? FrameLoudnessOf(Bytes, Header) : TLevelSpan{};
}
