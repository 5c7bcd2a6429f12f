#include "FrameLoudness.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "FileStreams.h"
#include "SideInfo.h"

namespace {

// The 29 bits at BitOffset of Side: part2_3_length (12), big_values (9), global_gain (8),
// which open every granule's (and channel's) block of side information.
struct TGranuleFields {
    uint32_t Part23Length;
    uint32_t BigValues;
    uint32_t GlobalGain;
};

TGranuleFields GranuleAt(const uint8_t* Side, int BitOffset) {
    const uint8_t* Bytes = Side + BitOffset / 8;
    const uint64_t Word = uint64_t{Bytes[0]} << 32 | uint64_t{Bytes[1]} << 24 | uint64_t{Bytes[2]} << 16 |
                          uint64_t{Bytes[3]} << 8 | Bytes[4];
    const uint32_t Fields = static_cast<uint32_t>(Word >> (40 - 29 - BitOffset % 8)) & ((1u << 29) - 1);
    return {Fields >> 17, (Fields >> 8) & 0x1FF, Fields & 0xFF};
}

// A granule's level as a code. Fitted to LAME's output for tones, noise and mixtures
// from -60 to 0 dBFS at 64 to 320 kbit/s, MPEG-1 and 2: level in dBFS = 0.58 dB per
// step of global_gain above 210, plus 14.1 dB per doubling of (1 + the Huffman bits per
// big value), minus 27.1 dB; within about 15 dB. Tables keep the walk's cost per frame
// to a few multiplications.
class TGranuleTables {
public:
    TGranuleTables() {
        for (int Gain = 0; Gain < 256; ++Gain)
            GainCode[static_cast<size_t>(Gain)] =
                255.0f + 2.0f * (0.5839f * static_cast<float>(Gain - 210) - 27.09f);
        for (size_t Scaled = 0; Scaled < BitsCode.size(); ++Scaled)
            BitsCode[Scaled] = 2.0f * 14.11f * std::log2(1.0f + static_cast<float>(Scaled) / 16.0f);
        for (size_t Pairs = 0; Pairs < Reciprocal.size(); ++Pairs)
            Reciprocal[Pairs] = static_cast<uint32_t>((uint32_t{16} << 16) / (2 * Pairs + 2));
    }
    uint8_t Code(const TGranuleFields& Granule) const {
        if (Granule.Part23Length == 0) return SilentLevelCode;
        // Bits per big value in sixteenths, from the reciprocal of (2 * big_values + 2).
        const uint32_t Scaled = std::min<uint32_t>(
            (Granule.Part23Length * Reciprocal[std::min<uint32_t>(Granule.BigValues, 288)]) >> 16,
            static_cast<uint32_t>(BitsCode.size() - 1));
        const float Code = GainCode[Granule.GlobalGain] + BitsCode[Scaled];
        return static_cast<uint8_t>(std::clamp(Code + 0.5f, 1.0f, 255.0f));
    }

private:
    std::array<float, 256> GainCode{};
    std::array<float, 4096> BitsCode{};
    std::array<uint32_t, 289> Reciprocal{};
};

const TGranuleTables GranuleTables;

} // namespace

bool CarriesFrameLoudness(const TFrameHeader& Reference) {
    return Reference.Layer == 3 && Reference.BitrateIndex != 0;
}

int32_t FrameLoudnessBytes(const TFrameHeader& Header) {
    return 6 + SideInfoBytes(Header);
}

TLevelSpan FrameLoudnessOf(const uint8_t* FrameHead, const TFrameHeader& Header) {
    const uint8_t* Side = FrameHead + (HasCrc(FrameHead) ? 6 : 4);
    const int Channels = Header.Mono ? 1 : 2;
    uint8_t GranuleLow = FullScaleLevelCode;
    uint8_t GranuleHigh = SilentLevelCode;
    // A granule is as loud as its loudest channel.
    const auto Granule = [&](int FirstBit, int ChannelBits) {
        uint8_t Loudest = SilentLevelCode;
        for (int Channel = 0; Channel < Channels; ++Channel)
            Loudest =
                std::max(Loudest, GranuleTables.Code(GranuleAt(Side, FirstBit + Channel * ChannelBits)));
        GranuleLow = std::min(GranuleLow, Loudest);
        GranuleHigh = std::max(GranuleHigh, Loudest);
    };
    if (Header.Version == 1.0) {
        // main_data_begin (9), private bits (5 or 3), scfsi (4 per channel); then 59 bits
        // per granule and channel, granule by granule.
        const int First = 9 + (Header.Mono ? 5 : 3) + 4 * Channels;
        Granule(First, 59);
        Granule(First + 59 * Channels, 59);
    } else {
        // main_data_begin (8), private bits (1 or 2); then 63 bits per channel.
        Granule(8 + (Header.Mono ? 1 : 2), 63);
    }
    return {GranuleLow, GranuleHigh};
}

void TFrameLoudness::Reset(bool Collect, int64_t ExpectedFrames) {
    IsCollecting = Collect;
    Levels.Reset(Collect ? ExpectedFrames : 0, true);
}

void TFrameLoudness::Add(TSourceFile& Source, int64_t Offset, int32_t FrameBytes,
                         const TFrameHeader& Header) {
    if (!IsCollecting) return;
    const int32_t Needed = FrameLoudnessBytes(Header);
    TLevelSpan Span; // a frame too short to hold its side information is silence
    if (FrameBytes >= Needed) {
        const uint8_t* Bytes = nullptr;
        uint8_t Spare[40];
        // The walk has just read the frame: its bytes are nearly always in the window.
        if (Source.HeldAt(Offset, Bytes) < static_cast<size_t>(Needed))
            Bytes = Source.BytesAt(Offset, static_cast<size_t>(Needed), Spare);
        if (Bytes != nullptr) Span = FrameLoudnessOf(Bytes, Header);
    }
    Levels.Push(Span);
}
