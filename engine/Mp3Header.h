#pragma once
// The MPEG audio frame header: the constant tables and the decoding of one 4-byte
// header into its facts, its length in bytes and its duration.

#include <array>
#include <cstdint>

// kbit/s by version row (0: MPEG-1, 1: MPEG-2 and 2.5), layer 1..3 (index 0..2) and
// bitrate index 1..14 (index 0..13). Indices 0 ("free") and 15 (forbidden) have no entry.
extern const std::array<std::array<std::array<int32_t, 14>, 3>, 2> BitrateTable;
// Hz by version row (0: MPEG-1, 1: MPEG-2, 2: MPEG-2.5) and sample-rate index 0..2.
extern const std::array<std::array<int32_t, 3>, 3> SampleRateTable;
// Samples per frame by version row (0: MPEG-1, 1: MPEG-2 and 2.5) and layer 1..3.
extern const std::array<std::array<int32_t, 3>, 2> SamplesPerFrameTable;

struct TFrameHeader {
    double Version = 0.0; // 1.0, 2.0 or 2.5
    int32_t Layer = 0;    // 1, 2 or 3
    int32_t Bitrate = 0;  // kbit/s
    int32_t SampleRate = 0;
    int32_t Padding = 0;
    bool Mono = false;
    int32_t SamplesPerFrame = 0;
    int32_t FrameBytes = 0; // whole frame, header included
    double FrameMs = 0.0;   // not rounded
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

// True when the bytes at offset 36 of a frame are "Xing", "Info" or "VBRI", or the bytes
// at the frame's own info-tag offset are "Xing" or "Info". Null pointers stand for
// bytes past the end of the file (no marker there).
bool IsInfoTagMarker(const uint8_t* BytesAt36, const uint8_t* BytesAtInfoOffset);

// The 28-bit synchsafe size of an ID3v2 tag from its 4 size bytes.
int32_t SynchsafeSize(const uint8_t* SizeBytes);
