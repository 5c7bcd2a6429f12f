/*
 * Decodes 4-byte MPEG audio frame headers into TFrameHeader. DecodeFields reads and checks every
 * field, and looks the bitrate, sample rate and samples per frame up in the tables below. The
 * public decoders differ only in how they fill FrameBytes: from the tables, from a reference frame
 * of a free-format stream, or left at 0 until SetFreeFormatLength is given the measured length.
 * FindFrameMarker and ID3v2TagBytes read the bytes around the audio: an encoder's marker inside a
 * frame and an ID3v2 tag's length.
 */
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

namespace {

// Decodes everything but the frame length and bitrate. False for reserved codes and,
// unless FreeFormat allows it, for bitrate index 0.
bool DecodeFields(const uint8_t* Bytes, bool FreeFormat, TFrameHeader& Header) {
    // The first 11 bits must all be set: the frame sync.
    if (Bytes[0] != 0xFF || (Bytes[1] & 0xE0) != 0xE0) return false;
    const int VersionCode = (Bytes[1] >> 3) & 3;
    const int LayerCode = (Bytes[1] >> 1) & 3;
    const int BitrateIndex = Bytes[2] >> 4;
    const int SampleRateIndex = (Bytes[2] >> 2) & 3;
    if (VersionCode == 1 || LayerCode == 0 || BitrateIndex == 15 || SampleRateIndex == 3) return false;
    // Only layer code 1, which is Layer III, may have bitrate index 0, and only when the caller
    // allows free format.
    if (BitrateIndex == 0 && !(FreeFormat && LayerCode == 1)) return false;

    int TableRow = 0;      // bitrate and samples-per-frame row
    int SampleRateRow = 0; // sample-rate row
    switch (VersionCode) {
    case 3:
        Header.Version = TMpegVersion::Mpeg1;
        break;
    case 2:
        Header.Version = TMpegVersion::Mpeg2;
        TableRow = 1;
        SampleRateRow = 1;
        break;
    default:
        Header.Version = TMpegVersion::Mpeg25;
        TableRow = 1;
        SampleRateRow = 2;
        break;
    }
    Header.VersionCode = VersionCode;
    Header.SampleRateIndex = SampleRateIndex;
    Header.BitrateIndex = BitrateIndex;
    Header.ChannelMode = Bytes[3] >> 6;
    // Layer codes 3, 2 and 1 give layers 1, 2 and 3, which also pick the table column.
    Header.Layer = 4 - LayerCode;
    // Bitrate index 0 has no column, so a free-format header keeps bitrate 0 until
    // SetFreeFormatLength or a reference frame sets it.
    Header.Bitrate = BitrateIndex == 0 ? 0 : BitrateTable[TableRow][Header.Layer - 1][BitrateIndex - 1];
    Header.SampleRate = SampleRateTable[SampleRateRow][SampleRateIndex];
    Header.Padding = (Bytes[2] >> 1) & 1;
    Header.Mono = Header.ChannelMode == 3;
    Header.SamplesPerFrame = SamplesPerFrameTable[TableRow][Header.Layer - 1];
    // The caller sets the length, since only it knows how this header's length is found.
    Header.FrameBytes = 0;
    if (Header.Version == TMpegVersion::Mpeg1)
        Header.InfoTagOffset = Header.Mono ? 21 : 36;
    else
        Header.InfoTagOffset = Header.Mono ? 13 : 21;
    return true;
}

int32_t TableFrameBytes(const TFrameHeader& Header) {
    // Bytes = SamplesPerFrame / 8 * bitrate / sample rate, in integers (kbit/s: * 1000).
    const int64_t BitsPerSecond = int64_t{Header.Bitrate} * 1000;
    if (Header.Layer == 1) {
        // Layer I frames are built of 4-byte slots, and so is their padding.
        return static_cast<int32_t>((12 * BitsPerSecond / Header.SampleRate + Header.Padding) * 4);
    }
    // MPEG-1 Layer III at 128 kbit/s and 44100 Hz: 1152 * 128000 / 8 / 44100 truncates to 417
    // bytes, or 418 with padding.
    return static_cast<int32_t>(Header.SamplesPerFrame * BitsPerSecond / 8 / Header.SampleRate) +
           Header.Padding;
}

} // namespace

bool DecodeFrameHeader(const uint8_t* Bytes, TFrameHeader& Header) {
    // Decodes into a local copy, so Header keeps its old contents when the bytes are refused.
    TFrameHeader Decoded;
    if (!DecodeFields(Bytes, false, Decoded)) return false;
    Decoded.FrameBytes = TableFrameBytes(Decoded);
    Header = Decoded;
    return true;
}

bool DecodeFrameHeaderLike(const uint8_t* Bytes, const TFrameHeader& Reference, TFrameHeader& Header) {
    const bool FreeFormat = Reference.BitrateIndex == 0;
    // Header is filled before the comparison with Reference, so after a false return it holds the
    // refused frame's fields.
    if (!DecodeFields(Bytes, FreeFormat, Header)) return false;
    if (Header.VersionCode != Reference.VersionCode || Header.Layer != Reference.Layer ||
        Header.SampleRateIndex != Reference.SampleRateIndex || (Header.BitrateIndex == 0) != FreeFormat)
        return false;
    if (FreeFormat) {
        Header.Bitrate = Reference.Bitrate;
        // Reference.FrameBytes carries the reference's own padding. That padding is taken out and
        // this frame's is put in: a padded reference of 418 bytes followed by an unpadded frame
        // gives 417.
        Header.FrameBytes = Reference.FrameBytes - Reference.Padding + Header.Padding;
    } else {
        Header.FrameBytes = TableFrameBytes(Header);
    }
    return true;
}

bool DecodeFreeFormatHeader(const uint8_t* Bytes, TFrameHeader& Header) {
    // With FreeFormat true, DecodeFields still accepts indexed bitrates; the second test keeps
    // only bitrate index 0.
    return DecodeFields(Bytes, true, Header) && Header.BitrateIndex == 0;
}

void SetFreeFormatLength(TFrameHeader& Header, int32_t UnpaddedBytes) {
    Header.FrameBytes = UnpaddedBytes + Header.Padding;
    // Bytes per frame = SamplesPerFrame / 8 * bitrate / sample rate, solved for the bitrate.
    const int64_t FrameUnits = int64_t{Header.SamplesPerFrame} * 1000;
    // Rounded to the nearest kbit/s: 417 bytes at 44100 Hz with 1152 samples per frame give 417 *
    // 8 * 44100 / 1152000 = 127.7, so 128.
    Header.Bitrate =
        static_cast<int32_t>((int64_t{UnpaddedBytes} * 8 * Header.SampleRate + FrameUnits / 2) / FrameUnits);
}

TFrameMarker FindFrameMarker(const uint8_t* Frame, size_t Bytes, const TFrameHeader& Header) {
    const auto At = [&](int32_t Offset, const char* Marker) {
        // The bound is checked before memcmp, so a frame cut short by the file's end is never read
        // past Bytes and shows no marker there.
        return static_cast<size_t>(Offset) + 4 <= Bytes && std::memcmp(Frame + Offset, Marker, 4) == 0;
    };
    // The header's own offset is tried first; when it is 36, that offset is simply tried twice.
    for (const int32_t Offset : {Header.InfoTagOffset, 36}) {
        if (At(Offset, "Xing")) return {TMarkerKind::Xing, Offset};
        if (At(Offset, "Info")) return {TMarkerKind::Info, Offset};
    }
    // VBRI is looked for only at byte 36, and only when neither Xing nor Info turned up.
    if (At(36, "VBRI")) return {TMarkerKind::Vbri, 36};
    return {};
}

int64_t ID3v2TagBytes(const uint8_t* Head) {
    // Head must hold 10 bytes; a version or revision byte of 0xFF means no ID3v2 header.
    if (std::memcmp(Head, "ID3", 3) != 0 || Head[3] == 0xFF || Head[4] == 0xFF) return 0;
    // Each size byte gives its low 7 bits, so the size stays below 2^28: size bytes 00 00 02 01
    // give 2 * 128 + 1 = 257, a tag of 267 bytes, or 277 with the footer.
    const int64_t Size =
        ((Head[6] & 0x7F) << 21) | ((Head[7] & 0x7F) << 14) | ((Head[8] & 0x7F) << 7) | (Head[9] & 0x7F);
    const bool Footer = (Head[5] & 0x10) != 0;
    return 10 + Size + (Footer ? 10 : 0);
}

double VersionNumber(TMpegVersion Version) {
    switch (Version) {
    case TMpegVersion::Mpeg1:
        return 1.0;
    case TMpegVersion::Mpeg2:
        return 2.0;
    case TMpegVersion::Mpeg25:
        return 2.5;
    }
    // Reached only by a value outside the three enumerators.
    return 0.0;
}
