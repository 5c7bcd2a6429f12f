#pragma once
// The CRC-16 that protects an MPEG audio frame (protection bit 0): polynomial 0x8005,
// not reflected, starting from 0xFFFF, over header bytes 2 and 3 and then the side
// information (Layer III), stored big-endian in the two bytes after the header.

#include <cstddef>
#include <cstdint>

#include "Mp3Header.h"

// The CRC of Count bytes, continuing from Crc.
uint16_t MpegCrc16(const uint8_t* Bytes, size_t Count, uint16_t Crc = 0xFFFF);

// The CRC a Layer III frame should carry: over header bytes 2 and 3 and its side
// information. Frame holds at least the header, the CRC and the side information.
uint16_t Layer3FrameCrc(const uint8_t* Frame, const TFrameHeader& Header);

// The CRC stored in the frame (bytes 4 and 5).
uint16_t StoredFrameCrc(const uint8_t* Frame);

// Stores Crc in bytes 4 and 5.
void StoreFrameCrc(uint8_t* Frame, uint16_t Crc);

// Gives a Layer III frame that carries a CRC (protection bit 0) the one it should carry;
// a frame without is left as it is. Frame holds at least its data area's offset.
void SetFrameCrc(uint8_t* Frame, const TFrameHeader& Header);
