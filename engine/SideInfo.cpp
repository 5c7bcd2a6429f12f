#include "SideInfo.h"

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
