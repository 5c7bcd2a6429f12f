#pragma once
// The MPEG audio frame header: the constant tables and the decoding of one 4-byte
// header into its facts, its length in bytes and its duration.

#include <array>
#include <cstddef>
#include <cstdint>

// kbit/s by version row (0: MPEG-1, 1: MPEG-2 and 2.5), layer 1..3 (index 0..2) and
// bitrate index 1..14 (index 0..13). Indices 0 ("free") and 15 (forbidden) have no entry.
extern const std::array<std::array<std::array<int32_t, 14>, 3>, 2> BitrateTable;
// Hz by version row (0: MPEG-1, 1: MPEG-2, 2: MPEG-2.5) and sample-rate index 0..2.
extern const std::array<std::array<int32_t, 3>, 3> SampleRateTable;
// Samples per frame by version row (0: MPEG-1, 1: MPEG-2 and 2.5) and layer 1..3.
extern const std::array<std::array<int32_t, 3>, 2> SamplesPerFrameTable;

// The MPEG version of a frame. The analysis shows it as a number (VersionNumber).
enum class TMpegVersion { Mpeg1, Mpeg2, Mpeg25 };
// 1.0, 2.0 or 2.5.
double VersionNumber(TMpegVersion Version);

struct TFrameHeader {
    TMpegVersion Version = TMpegVersion::Mpeg1;
    int32_t Layer = 0;   // 1, 2 or 3
    int32_t Bitrate = 0; // kbit/s
    int32_t SampleRate = 0;
    int32_t Padding = 0;
    bool Mono = false;
    int32_t SamplesPerFrame = 0;
    int32_t FrameBytes = 0; // whole frame, header included
    // Where an encoder puts its "Xing"/"Info" header: right after the side information,
    // whose size depends on the version and the channel mode.
    int32_t InfoTagOffset = 36;
    // The raw codes, for comparing one header with another.
    int32_t VersionCode = 0;     // 3: MPEG-1, 2: MPEG-2, 0: MPEG-2.5
    int32_t SampleRateIndex = 0; // 0..2
    int32_t BitrateIndex = 0;    // 1..14; 0 in a free-format stream
    int32_t ChannelMode = 0;     // 3: single channel
};

// Decodes 4 header bytes. False when the first byte is not 0xFF or when a field holds a
// reserved code (version 01, layer 00, bitrate index 0 or 15, sample-rate index 3):
// such bytes select no table entry and so give no length or duration.
bool DecodeFrameHeader(const uint8_t* Bytes, TFrameHeader& Header);

// Decodes 4 header bytes as a frame of the same stream as Reference: the same MPEG
// version, layer and sample rate. In a free-format stream (Reference.BitrateIndex 0,
// Reference.FrameBytes its length without padding) every frame is free-format too and
// takes that length; elsewhere a free-format header is refused.
bool DecodeFrameHeaderLike(const uint8_t* Bytes, const TFrameHeader& Reference, TFrameHeader& Header);

// Decodes the header of a free-format Layer III frame (bitrate index 0), whose length
// the header does not give: FrameBytes and Bitrate stay 0 until the caller has measured
// the distance to the next frame and called SetFreeFormatLength.
bool DecodeFreeFormatHeader(const uint8_t* Bytes, TFrameHeader& Header);
// Gives a free-format header its length without the padding byte, and the bitrate that
// length stands for.
void SetFreeFormatLength(TFrameHeader& Header, int32_t UnpaddedBytes);

// The marker of a header frame: "Xing" (its frames differ in bitrate) or "Info" at the
// frame's info-tag offset, or Fraunhofer's "VBRI" at byte 36. Some encoders put "Xing"
// or "Info" at byte 36 whatever the side information's size: taken there too.
enum class TMarkerKind { None, Xing, Info, Vbri };
struct TFrameMarker {
    TMarkerKind Kind = TMarkerKind::None;
    int32_t Offset = 0; // from the frame's first byte
};
// Bytes from a frame's start that hold any marker.
inline constexpr size_t MarkerSearchBytes = 40;
// The marker of the frame whose first Bytes bytes (its length, or fewer where the file
// ends first) are at Frame. A marker cut short is none.
TFrameMarker FindFrameMarker(const uint8_t* Frame, size_t Bytes, const TFrameHeader& Header);

// The length of the ID3v2 tag whose 10-byte header is at Head, its header and a flagged
// footer included; 0 when the bytes are no ID3v2 header ("ID3", then version and
// revision bytes below 0xFF). The size is synchsafe: 7 bits of each of its 4 bytes.
int64_t ID3v2TagBytes(const uint8_t* Head);
