#include "SideInfo.h"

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
    if (Header.Version == 1.0) return Header.Mono ? 17 : 32;
    return Header.Mono ? 9 : 17;
}

bool HasCrc(const uint8_t* FrameHead) {
    return (FrameHead[1] & 1) == 0;
}

int32_t DataAreaOffset(const uint8_t* FrameHead, const TFrameHeader& Header) {
    return 4 + (HasCrc(FrameHead) ? 2 : 0) + SideInfoBytes(Header);
}

int32_t MainDataBegin(const uint8_t* FrameHead, const TFrameHeader& Header) {
    const uint8_t* Side = FrameHead + 4 + (HasCrc(FrameHead) ? 2 : 0);
    if (Header.Version == 1.0) return (Side[0] << 1) | (Side[1] >> 7);
    return Side[0];
}

int32_t MaxMainDataBegin(const TFrameHeader& Header) {
    return Header.Version == 1.0 ? 511 : 255;
}

int32_t GranulesPerFrame(const TFrameHeader& Header) {
    return Header.Version == 1.0 ? 2 : 1;
}

int32_t MainDataBytes(const uint8_t* FrameHead, const TFrameHeader& Header) {
    TBitReader Side(FrameHead + 4 + (HasCrc(FrameHead) ? 2 : 0));
    const int Channels = Header.Mono ? 1 : 2;
    int64_t Bits = 0;
    if (Header.Version == 1.0) {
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
    if (Header.Version == 1.0) {
        Side[0] = static_cast<uint8_t>(Value >> 1);
        Side[1] = static_cast<uint8_t>((Side[1] & 0x7F) | ((Value & 1) << 7)); // the 9th bit
    } else {
        Side[0] = static_cast<uint8_t>(Value);
    }
}
