#pragma once
// The header frame that encoders put first: "Xing" (frames differ in bitrate) or "Info"
// (they do not) right after the side information, with optional frame and byte counts,
// a 100-entry seek table and a quality value, then LAME's 36-byte extension with the
// encoder's delay and padding. Reading only; all counts are big-endian in the file.

#include <array>
#include <cstddef>
#include <cstdint>

#include "Mp3Header.h"

// The fields' flags in the 4 bytes after the marker.
inline constexpr uint32_t XingFramesFlag = 1;
inline constexpr uint32_t XingBytesFlag = 2;
inline constexpr uint32_t XingTocFlag = 4;
inline constexpr uint32_t XingQualityFlag = 8;
// Entries of the seek table: one for each percent of the audio.
inline constexpr int SeekTableEntries = 100;
// Length of LAME's extension, which follows the last field present.
inline constexpr int32_t LameExtensionBytes = 36;

struct TXingHeader {
    bool Vbr = false;         // "Xing" rather than "Info"
    int32_t MarkerOffset = 0; // from the start of the frame
    uint32_t Flags = 0;
    uint32_t Frames = 0; // audio frames after the header frame (XingFramesFlag)
    uint32_t Bytes = 0;  // bytes of all frames, the header frame included (XingBytesFlag)
    std::array<uint8_t, SeekTableEntries> Toc{}; // XingTocFlag
    uint32_t Quality = 0;                        // XingQualityFlag
    // LAME's extension: present when its encoder string begins with "LAME" or its CRC-16
    // holds (ffmpeg writes the same extension with "Lavc..." or "Lavf..."; ffmpeg and
    // mpg123 apply its delay and padding either way).
    bool HasLame = false;
    // Its encoder string begins with "LAME": the only form whose delay and padding
    // GStreamer (1.22) applies.
    bool LameEncoder = false;
    int32_t LameOffset = 0;     // from the start of the frame: the 9-byte encoder string
    char Encoder[10] = {};      // the encoder string, zero-terminated
    int32_t EncoderDelay = 0;   // samples: 12 bits at LameOffset + 21
    int32_t EncoderPadding = 0; // samples: the next 12 bits
};

// Reads the header frame's fields from the frame's bytes (Header decoded from its first
// 4). False when its marker (FindFrameMarker) is not "Xing" or "Info".
// Fields that the frame's bytes cut short count as absent.
bool ParseXingHeader(const uint8_t* Frame, size_t FrameBytes, const TFrameHeader& Header, TXingHeader& Xing);

// Reads the header frame at FrameOffset of Source (Header decoded from its first 4 bytes)
// and parses it as above.
class TSourceFile;
bool ReadXingHeader(TSourceFile& Source, int64_t FrameOffset, const TFrameHeader& Header, TXingHeader& Xing);

// The CRC-16 (polynomial 0x8005, reflected, as LAME computes it over the first 190 bytes
// of the header frame) of Count bytes, continuing from Crc.
uint16_t LameCrc16(const uint8_t* Bytes, size_t Count, uint16_t Crc = 0);
