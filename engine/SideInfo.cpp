#include "SideInfo.h"

#include <array>
#include <cstddef>
#include <cstring>

namespace {

// Reads bits from the most significant one on.
class TBitReader {
public:
    explicit TBitReader(const uint8_t* Bytes) : Bytes(Bytes) {}
    uint32_t Read(int Count) {
        uint32_t Value = 0;
        for (int Bit = 0; Bit < Count; ++Bit, ++Position)
            Value = (Value << 1) | ((Bytes[Position / 8] >> (7 - Position % 8)) & 1);
        return Value;
    }
    void Skip(int Count) { Position += Count; }

private:
    const uint8_t* Bytes;
    int Position = 0;
};

} // namespace

int32_t SideInfoBytes(const TFrameHeader& Header) {
    if (Header.Version == TMpegVersion::Mpeg1) return Header.Mono ? 17 : 32;
    return Header.Mono ? 9 : 17;
}

bool HasCrc(const uint8_t* FrameHead) {
    return (FrameHead[1] & 1) == 0;
}

int32_t SideInfoOffset(const uint8_t* FrameHead) {
    return HasCrc(FrameHead) ? 6 : 4;
}

int32_t DataAreaOffset(const uint8_t* FrameHead, const TFrameHeader& Header) {
    return SideInfoOffset(FrameHead) + SideInfoBytes(Header);
}

int32_t MainDataBegin(const uint8_t* FrameHead, const TFrameHeader& Header) {
    const uint8_t* Side = FrameHead + SideInfoOffset(FrameHead);
    if (Header.Version == TMpegVersion::Mpeg1) return (Side[0] << 1) | (Side[1] >> 7);
    return Side[0];
}

int32_t MaxMainDataBegin(const TFrameHeader& Header) {
    return Header.Version == TMpegVersion::Mpeg1 ? 511 : 255;
}

int32_t GranulesPerFrame(const TFrameHeader& Header) {
    return Header.Version == TMpegVersion::Mpeg1 ? 2 : 1;
}

int32_t MainDataBytes(const uint8_t* FrameHead, const TFrameHeader& Header) {
    TBitReader Side(FrameHead + SideInfoOffset(FrameHead));
    const int Channels = Header.Mono ? 1 : 2;
    int64_t Bits = 0;
    if (Header.Version == TMpegVersion::Mpeg1) {
        // main_data_begin, private bits, scfsi; then 59 bits per granule and channel.
        Side.Skip(9 + (Header.Mono ? 5 : 3) + 4 * Channels);
        for (int Granule = 0; Granule < 2 * Channels; ++Granule) {
            Bits += Side.Read(12);
            Side.Skip(59 - 12);
        }
    } else {
        // main_data_begin, private bits; then 63 bits per channel of the one granule.
        Side.Skip(8 + (Header.Mono ? 1 : 2));
        for (int Channel = 0; Channel < Channels; ++Channel) {
            Bits += Side.Read(12);
            Side.Skip(63 - 12);
        }
    }
    return static_cast<int32_t>((Bits + 7) / 8);
}

void SetMainDataBegin(uint8_t* Side, const TFrameHeader& Header, int32_t Value) {
    if (Header.Version == TMpegVersion::Mpeg1) {
        Side[0] = static_cast<uint8_t>(Value >> 1);
        Side[1] = static_cast<uint8_t>((Side[1] & 0x7F) | ((Value & 1) << 7)); // the 9th bit
    } else {
        Side[0] = static_cast<uint8_t>(Value);
    }
}

TGranules ReadGranules(const uint8_t* Side, const TFrameHeader& Header) {
    TGranules Result;
    Result.Channels = Header.Mono ? 1 : 2;
    const bool Mpeg1 = Header.Version == TMpegVersion::Mpeg1;
    // A copy with zeros after it, so that every field is read as one 32-bit word.
    std::array<uint8_t, 32 + 4> Padded{};
    std::memcpy(Padded.data(), Side, static_cast<size_t>(SideInfoBytes(Header)));
    const auto Word = [&Padded](int Bit) {
        const uint8_t* At = Padded.data() + Bit / 8;
        return (uint32_t{At[0]} << 24 | uint32_t{At[1]} << 16 | uint32_t{At[2]} << 8 | At[3]) << (Bit % 8);
    };
    // main_data_begin and the private bits, then in MPEG-1 the channels' scfsi; each
    // granule and channel then takes 59 bits (MPEG-1) or 63 (its scalefac_compress has 9
    // bits, and it has no preflag).
    const int BlockBits = Mpeg1 ? 59 : 63;
    const int CompressBits = Mpeg1 ? 4 : 9;
    int Bit = Mpeg1 ? 9 + (Header.Mono ? 5 : 3) + 4 * Result.Channels : 8 + (Header.Mono ? 1 : 2);
    Result.Count = GranulesPerFrame(Header) * Result.Channels;
    for (int32_t Block = 0; Block < Result.Count; ++Block, Bit += BlockBits) {
        TGranuleFields& Fields = Result.Fields[static_cast<size_t>(Block)];
        // part2_3_length 12, big_values 9, global_gain 8 (29 bits, read as two words),
        // then scalefac_compress, the window-switching flag and, when it is set, the
        // 2-bit block type.
        const uint32_t Head = Word(Bit);
        Fields.Part23Length = static_cast<int32_t>(Head >> 20);
        Fields.BigValues = static_cast<int32_t>((Head >> 11) & 0x1FF);
        Fields.GlobalGainBit = Bit + 21;
        Fields.GlobalGain = static_cast<int32_t>(Word(Bit + 21) >> 24);
        const uint32_t Window = Word(Bit + 29 + CompressBits) >> 29;
        Fields.WindowSwitching = (Window & 4) != 0;
        Fields.BlockType = Fields.WindowSwitching ? static_cast<int32_t>(Window & 3) : 0;
        if (Fields.BigValues > 288 || (Fields.WindowSwitching && Fields.BlockType == 0)) Result.Valid = false;
    }
    return Result;
}

void SetGlobalGain(uint8_t* Side, int32_t GlobalGainBit, int32_t Value) {
    // 8 bits from GlobalGainBit: the tail of one byte and the head of the next.
    const int Byte = GlobalGainBit / 8;
    const int Shift = GlobalGainBit % 8;
    const uint16_t Mask = static_cast<uint16_t>(0xFF00 >> Shift);
    const uint16_t Bits = static_cast<uint16_t>((Value & 0xFF) << (8 - Shift));
    uint16_t Word = static_cast<uint16_t>(Side[Byte] << 8 | (Shift > 0 ? Side[Byte + 1] : 0));
    Word = static_cast<uint16_t>((Word & ~Mask) | Bits);
    Side[Byte] = static_cast<uint8_t>(Word >> 8);
    if (Shift > 0) Side[Byte + 1] = static_cast<uint8_t>(Word & 0xFF);
}
