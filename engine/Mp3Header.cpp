#include "Mp3Header.h"

#include <cstring>

const std::array<std::array<std::array<int32_t, 14>, 3>, 2> BitrateTable = {{
    {{
        {32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
        {32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
        {32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},
    }},
    {{
        {32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
        {8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
        {8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
    }},
}};

const std::array<std::array<int32_t, 3>, 3> SampleRateTable = {{
    {44100, 48000, 32000},
    {22050, 24000, 16000},
    {11025, 12000, 8000},
}};

const std::array<std::array<int32_t, 3>, 2> SamplesPerFrameTable = {{
    {384, 1152, 1152},
    {384, 1152, 576},
}};

bool DecodeFrameHeader(const uint8_t* Bytes, TFrameHeader& Header) {
    if (Bytes[0] != 0xFF) return false;
    const int VersionCode = (Bytes[1] >> 3) & 3;
    const int LayerCode = (Bytes[1] >> 1) & 3;
    const int BitrateIndex = Bytes[2] >> 4;
    const int SampleRateIndex = (Bytes[2] >> 2) & 3;
    if (VersionCode == 1 || LayerCode == 0 || BitrateIndex == 0 || BitrateIndex == 15 || SampleRateIndex == 3)
        return false;

    int TableRow = 0;      // bitrate and samples-per-frame row
    int SampleRateRow = 0; // sample-rate row
    switch (VersionCode) {
    case 3:
        Header.Version = 1.0;
        break;
    case 2:
        Header.Version = 2.0;
        TableRow = 1;
        SampleRateRow = 1;
        break;
    default:
        Header.Version = 2.5;
        TableRow = 1;
        SampleRateRow = 2;
        break;
    }
    Header.Layer = 4 - LayerCode;
    Header.Bitrate = BitrateTable[TableRow][Header.Layer - 1][BitrateIndex - 1];
    Header.SampleRate = SampleRateTable[SampleRateRow][SampleRateIndex];
    Header.Padding = (Bytes[2] >> 1) & 1;
    Header.Mono = (Bytes[3] >> 6) == 3;
    Header.SamplesPerFrame = SamplesPerFrameTable[TableRow][Header.Layer - 1];
    if (Header.Layer == 1) {
        // Layer I frames are built of 4-byte slots, and so is their padding.
        Header.FrameBytes =
            (static_cast<int32_t>(12.0 * Header.Bitrate * 1000.0 / Header.SampleRate) + Header.Padding) * 4;
    } else {
        Header.FrameBytes =
            static_cast<int32_t>(Header.SamplesPerFrame / 8.0 * Header.Bitrate * 1000.0 / Header.SampleRate) +
            Header.Padding;
    }
    Header.FrameMs = Header.SamplesPerFrame * 1000.0 / Header.SampleRate;
    if (Header.Version == 1.0)
        Header.InfoTagOffset = Header.Mono ? 21 : 36;
    else
        Header.InfoTagOffset = Header.Mono ? 13 : 21;
    return true;
}

bool IsInfoTagMarker(const uint8_t* BytesAt36, const uint8_t* BytesAtInfoOffset) {
    const auto Is = [](const uint8_t* Bytes, const char* Marker) {
        return Bytes != nullptr && std::memcmp(Bytes, Marker, 4) == 0;
    };
    return Is(BytesAt36, "Xing") || Is(BytesAt36, "Info") || Is(BytesAt36, "VBRI") ||
           Is(BytesAtInfoOffset, "Xing") || Is(BytesAtInfoOffset, "Info");
}

int32_t SynchsafeSize(const uint8_t* SizeBytes) {
    return ((SizeBytes[0] & 0x7F) << 21) | ((SizeBytes[1] & 0x7F) << 14) | ((SizeBytes[2] & 0x7F) << 7) |
           (SizeBytes[3] & 0x7F);
}
