/*
 * Computes and stores a Layer III frame's CRC. MpegCrc16 takes a running value, so calls can be
 * chained. Layer3FrameCrc chains header bytes 2–3 into the side information, and SetFrameCrc
 * writes bytes 4–5 only for frames that carry a CRC.
 */
#include "FrameCrc.h"

#include "SideInfo.h"

uint16_t MpegCrc16(const uint8_t* Bytes, size_t Count, uint16_t Crc) {
    for (size_t Index = 0; Index < Count; ++Index) {
        // Each byte enters at the register's top. Each shift that pushes out a set top bit folds
        // in the polynomial.
        Crc ^= static_cast<uint16_t>(Bytes[Index] << 8);
        for (int Bit = 0; Bit < 8; ++Bit)
            Crc =
                (Crc & 0x8000) ? static_cast<uint16_t>((Crc << 1) ^ 0x8005) : static_cast<uint16_t>(Crc << 1);
    }
    return Crc;
}

uint16_t Layer3FrameCrc(const uint8_t* Frame, const TFrameHeader& Header) {
    // Header bytes 0 and 1 are not covered.
    const uint16_t OverHeader = MpegCrc16(Frame + 2, 2);
    return MpegCrc16(Frame + SideInfoOffset(Frame), static_cast<size_t>(SideInfoBytes(Header)), OverHeader);
}

uint16_t StoredFrameCrc(const uint8_t* Frame) {
    return static_cast<uint16_t>(Frame[4] << 8 | Frame[5]);
}

void StoreFrameCrc(uint8_t* Frame, uint16_t Crc) {
    Frame[4] = static_cast<uint8_t>(Crc >> 8);
    Frame[5] = static_cast<uint8_t>(Crc & 0xFF);
}

void SetFrameCrc(uint8_t* Frame, const TFrameHeader& Header) {
    if (HasCrc(Frame)) StoreFrameCrc(Frame, Layer3FrameCrc(Frame, Header));
}
