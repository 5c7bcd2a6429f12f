#pragma once
// The Layer III side information that a cut needs: where a frame's main data begins
// (main_data_begin, counted back from the frame's own data area into the bytes of the
// frames before it, the "bit reservoir"), and where that data area starts.

#include <cstdint>

#include "Mp3Header.h"

// Bytes of side information: 17 or 32 for MPEG-1 (single channel or not), 9 or 17 for
// MPEG-2 and 2.5.
int32_t SideInfoBytes(const TFrameHeader& Header);

// Whether the frame carries a 16-bit CRC after its header (protection bit 0).
bool HasCrc(const uint8_t* FrameHead);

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
