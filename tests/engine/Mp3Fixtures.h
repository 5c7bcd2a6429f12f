#pragma once
// Byte fixtures for the engine's tests: MPEG frames, tags and junk put together into
// small files in a temporary folder that is removed afterwards.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "KeshMp3.h"
#include "StandInPlayer.h"

using TBytes = std::vector<uint8_t>;

// MPEG-1 Layer II, 128 kbit/s, 44100 Hz, stereo: 417 bytes, 1152 samples, 26.122448979591837 ms.
// Layer II, so that a cut takes these frames whole and byte for byte (Layer III cuts are
// sample-exact: see the tests of cuts).
inline constexpr uint8_t Mpeg1Header[4] = {0xFF, 0xFD, 0x80, 0x00};
inline constexpr int32_t Mpeg1FrameBytes = 417;

// A frame of FrameBytes bytes: the 4 header bytes, then Fill.
TBytes Frame(std::array<uint8_t, 4> Header, int32_t FrameBytes, uint8_t Fill = 0);
// The standard frame above, its payload all Fill.
TBytes Mpeg1Frame(uint8_t Fill = 0);
TBytes Frames(int Count, uint8_t FirstFill = 1); // Count standard frames, each with its own fill
TBytes WithMarker(TBytes FrameBytes, size_t Offset, const char* Marker);
// An ID3v2 header announcing Size bytes of tag body (synchsafe), followed by that body.
TBytes ID3v2Tag(uint32_t Size);
TBytes ID3v2Header(const uint8_t SizeBytes[4]);
// A 128-byte ID3v1 tag. Comment is taken as 30 raw bytes.
TBytes ID3v1Tag(const std::string& Title, const TBytes& Comment30, uint8_t Genre);
TBytes ApeFooter();
TBytes Cat(std::initializer_list<TBytes> Parts);

TID3v1Tag MakeTag(const std::string& Title, const std::string& Comment, uint8_t Track, uint8_t Genre);
TID3v1Tag NoTag();

// A test fixture with a temporary folder and an engine on a stand-in player.
class EngineTest : public ::testing::Test {
protected:
    EngineTest();
    ~EngineTest() override;

    std::string Path(const std::string& Name) const { return Folder + "/" + Name; }
    std::string WriteFile(const std::string& Name, const TBytes& Bytes) const;
    TBytes ReadFile(const std::string& FileName) const;
    // Loads Bytes as "in.mp3" and saves [StartMs, EndMs) to "out.mp3"; returns the output.
    TBytes Cut(const TBytes& Source, int32_t StartMs, int32_t EndMs, TID3v1Tag Tag = NoTag());

    std::string Folder;
    TStandInPlayer* Player = nullptr; // owned by Engine
    std::unique_ptr<TKeshMP3> Engine;
    int64_t TotalBytes = -1;
    int64_t TotalMs = -1;
};
