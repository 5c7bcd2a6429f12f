/*
 * Reads the header frame that leads an MP3 stream. ParseXingHeader finds the Xing or Info marker,
 * reads the flagged fields in their fixed order, then takes LAME's 36-byte extension when its
 * encoder string or CRC-16 confirms it. ReadXingHeader parses the bytes that one read returns, so
 * a short read acts as a cut-short frame.
 */
#include "LameHeader.h"

#include <cstring>
#include <vector>

#include "FileStreams.h"

namespace {

uint32_t ReadBigEndian32(const uint8_t* Bytes) {
    return (uint32_t{Bytes[0]} << 24) | (uint32_t{Bytes[1]} << 16) | (uint32_t{Bytes[2]} << 8) | Bytes[3];
}

} // namespace

bool ParseXingHeader(const uint8_t* Frame, size_t FrameBytes, const TFrameHeader& Header, TXingHeader& Xing) {
    Xing = TXingHeader{};
    const TFrameMarker Marker = FindFrameMarker(Frame, FrameBytes, Header);
    if (Marker.Kind != TMarkerKind::Xing && Marker.Kind != TMarkerKind::Info) return false;
    size_t At = static_cast<size_t>(Marker.Offset);
    if (At + 8 > FrameBytes) return false;
    Xing.Vbr = Marker.Kind == TMarkerKind::Xing;
    Xing.MarkerOffset = static_cast<int32_t>(At);
    const uint32_t Flags = ReadBigEndian32(Frame + At + 4);
    At += 8;
    // Each field present advances At, so a later field's position depends on which earlier flags
    // are set; once one is cut short, At jumps to the end and every later check fails.
    const auto Field = [&](uint32_t Flag, size_t Bytes) {
        if ((Flags & Flag) == 0) return false;
        if (At + Bytes > FrameBytes) {
            At = FrameBytes; // cut short: this field and all after it are absent
            return false;
        }
        Xing.Flags |= Flag;
        return true;
    };
    if (Field(XingFramesFlag, 4)) {
        Xing.Frames = ReadBigEndian32(Frame + At);
        At += 4;
    }
    if (Field(XingBytesFlag, 4)) {
        Xing.Bytes = ReadBigEndian32(Frame + At);
        At += 4;
    }
    if (Field(XingTocFlag, SeekTableEntries)) {
        std::memcpy(Xing.Toc.data(), Frame + At, SeekTableEntries);
        At += SeekTableEntries;
    }
    if (Field(XingQualityFlag, 4)) {
        Xing.Quality = ReadBigEndian32(Frame + At);
        At += 4;
    }
    if (At + LameExtensionBytes > FrameBytes) return true;
    // The extension's last two bytes hold a big-endian CRC-16 over every frame byte before them
    // (At + 34 bytes).
    const uint16_t StoredCrc = static_cast<uint16_t>((Frame[At + 34] << 8) | Frame[At + 35]);
    Xing.LameEncoder = std::memcmp(Frame + At, "LAME", 4) == 0;
    if (Xing.LameEncoder || LameCrc16(Frame, At + 34) == StoredCrc) {
        Xing.HasLame = true;
        Xing.LameOffset = static_cast<int32_t>(At);
        std::memcpy(Xing.Encoder, Frame + At, 9);
        const uint8_t* Delays = Frame + At + 21;
        // Delay and padding share 3 bytes, 12 bits each: bytes 0x12 0x34 0x56 give delay 0x123 =
        // 291 and padding 0x456 = 1110.
        Xing.EncoderDelay = (Delays[0] << 4) | (Delays[1] >> 4);
        Xing.EncoderPadding = ((Delays[1] & 0x0F) << 8) | Delays[2];
    }
    return true;
}

bool ReadXingHeader(TSourceFile& Source, int64_t FrameOffset, const TFrameHeader& Header, TXingHeader& Xing) {
    std::vector<uint8_t> Frame(static_cast<size_t>(Header.FrameBytes));
    const size_t Got = Source.ReadAt(FrameOffset, Frame.data(), Frame.size());
    return ParseXingHeader(Frame.data(), Got, Header, Xing);
}

uint16_t LameCrc16(const uint8_t* Bytes, size_t Count, uint16_t Crc) {
    for (size_t Index = 0; Index < Count; ++Index) {
        Crc ^= Bytes[Index];
        for (int Bit = 0; Bit < 8; ++Bit)
            Crc = (Crc & 1) ? static_cast<uint16_t>((Crc >> 1) ^ 0xA001) : static_cast<uint16_t>(Crc >> 1);
    }
    return Crc;
}
