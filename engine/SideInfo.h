#pragma once
// The Layer III side information that a cut needs: where a frame's main data begins
// (main_data_begin, counted back from the frame's own data area into the bytes of the
// frames before it, the "bit reservoir"), and where that data area starts.

#include <array>
#include <cstdint>

#include "Mp3Header.h"

// Bytes of side information: 17 or 32 for MPEG-1 (single channel or not), 9 or 17 for
// MPEG-2 and 2.5.
int32_t SideInfoBytes(const TFrameHeader& Header);

// Whether the frame carries a 16-bit CRC after its header (protection bit 0).
bool HasCrc(const uint8_t* FrameHead);

// Offset of the side information from the frame's first byte: after the header and the CRC.
int32_t SideInfoOffset(const uint8_t* FrameHead);

// Offset of the frame's data area from the frame's first byte: header, CRC, side info.
int32_t DataAreaOffset(const uint8_t* FrameHead, const TFrameHeader& Header);

// main_data_begin: how many bytes before the frame's data area its main data starts.
// 9 bits (0..511) in MPEG-1, 8 bits (0..255) in MPEG-2 and 2.5. FrameHead holds at least
// DataAreaOffset bytes of the frame.
int32_t MainDataBegin(const uint8_t* FrameHead, const TFrameHeader& Header);

// Bytes of main data the frame's granules take (the sum of their part2_3_length bits,
// rounded up to whole bytes), from where main_data_begin points.
int32_t MainDataBytes(const uint8_t* FrameHead, const TFrameHeader& Header);

// Sets main_data_begin in Side (SideInfoBytes bytes of side information), the rest
// unchanged. Value must be at most MaxMainDataBegin.
void SetMainDataBegin(uint8_t* Side, const TFrameHeader& Header, int32_t Value);

// The most main_data_begin can say: 511 or 255.
int32_t MaxMainDataBegin(const TFrameHeader& Header);

// Granules per frame: 2 in MPEG-1, 1 in MPEG-2 and 2.5.
int32_t GranulesPerFrame(const TFrameHeader& Header);

// The fields of one granule of one channel that tell its loudness: the bits of main data
// it takes, its count of big values, its global_gain (the scale of its whole spectrum, in
// steps of 2^(1/4)) and where global_gain lies. Left unset until read: a gain change
// reads every frame's, and clearing them first was a good part of the cost.
struct TGranuleFields {
    int32_t Part23Length;
    int32_t BigValues;
    int32_t GlobalGain;
    int32_t GlobalGainBit; // from the first bit of the side information
    bool WindowSwitching;
    int32_t BlockType;
};

// Every granule and channel of a frame, in stream order (granule 0 channel 0, granule 0
// channel 1, granule 1 channel 0, ...): 1, 2 or 4 of them. Side points at the side
// information (SideInfoBytes bytes).
struct TGranules {
    std::array<TGranuleFields, 4> Fields; // the first Count are read
    int32_t Count = 0;
    int32_t Channels = 1;
    // What the standard forbids and decoders refuse: more than 288 big values, or a
    // switched window with block type 0.
    bool Valid = true;
};
TGranules ReadGranules(const uint8_t* Side, const TFrameHeader& Header);

// Writes an 8-bit global_gain at GlobalGainBit of the side information.
void SetGlobalGain(uint8_t* Side, int32_t GlobalGainBit, int32_t Value);
