/*
 * Writes a synthetic MP3: a 4096-byte ID3v2.3 tag of spaces, an Info frame, frames with one header
 * and pseudo-random payloads, and a 128-byte ID3v1 tag. Frames gather in a block kept under 1 MB
 * before each write.
 */
#include "BenchFile.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

int32_t WriteBenchFile(const std::string& FileName, int Hours) {
    // One frame more than the hours hold, for the Info frame: 1 hour gives 3600000 / 26.12 =
    // 137812, plus 1.
    const int64_t FrameCount = static_cast<int64_t>(Hours * 3600000.0 / BenchFrameMs) + 1;
    std::FILE* File = std::fopen(FileName.c_str(), "wb");
    if (File == nullptr) {
        std::perror(FileName.c_str());
        std::exit(1);
    }
    std::vector<uint8_t> Tag(4096 + 10, 0x20);
    // Syncsafe size, 7 bits per byte: 0x20 in the third byte gives 0x20 << 7 = 4096.
    const uint8_t TagHeader[10] = {'I', 'D', '3', 3, 0, 0, 0, 0, 0x20, 0x00}; // 4096 bytes of body
    std::memcpy(Tag.data(), TagHeader, sizeof TagHeader);
    std::fwrite(Tag.data(), 1, Tag.size(), File);

    std::vector<uint8_t> Frame(BenchFrameBytes);
    const uint8_t Header[4] = {0xFF, 0xFB, 0x90, 0x00};
    uint32_t Noise = 12345;
    std::vector<uint8_t> Block;
    Block.reserve(1 << 20);
    for (int64_t Index = 0; Index < FrameCount; ++Index) {
        std::memcpy(Frame.data(), Header, 4);
        for (int32_t Byte = 4; Byte < BenchFrameBytes; ++Byte) {
            Noise = Noise * 1103515245 + 12345;
            Frame[Byte] = static_cast<uint8_t>(Noise >> 24);
        }
        // Offset 36 is past the 4-byte header and MPEG-1 stereo's 32 bytes of side information.
        if (Index == 0) std::memcpy(Frame.data() + 36, "Info", 4);
        Block.insert(Block.end(), Frame.begin(), Frame.end());
        if (Block.size() > (1u << 20) - BenchFrameBytes) {
            std::fwrite(Block.data(), 1, Block.size(), File);
            Block.clear();
        }
    }
    std::fwrite(Block.data(), 1, Block.size(), File);
    std::vector<uint8_t> ID3v1(128, 0);
    std::memcpy(ID3v1.data(), "TAGBenchmark", 12);
    std::fwrite(ID3v1.data(), 1, ID3v1.size(), File);
    std::fclose(File);
    // The Info frame holds no audio: 1 hour gives 137812 × 26.12 = 3599986 ms.
    return static_cast<int32_t>((FrameCount - 1) * BenchFrameMs);
}
