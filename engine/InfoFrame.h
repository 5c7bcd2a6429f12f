#pragma once
// Frames that a Layer III cut writes itself, besides the source's own: the header frame
// that leads the cut ("Xing"/"Info" with LAME's extension: counts, seek table, the cut's
// own delay and padding), and silent frames that carry bit-reservoir bytes for the
// frames after them.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "LameHeader.h"
#include "Mp3Header.h"

using TFrameBytes = std::vector<uint8_t>;

// The encoder string written when the source has no LAME extension of its own: ffmpeg,
// GStreamer and mutagen apply delay and padding only after "LAME" (mutagen: followed by
// a version from 3.90 on).
inline constexpr char DefaultEncoder[] = "LAME3.100";

// The 4 header bytes of a frame of Model's stream (its version, layer, sample rate,
// protection, channel mode and the private, copyright, original and emphasis bits) at
// BitrateIndex with the padding bit Padding. Frames of a CRC-protected stream carry a
// CRC too: readers take a header frame whose protection differs for no part of the
// stream. KeepModeExtension false clears the joint-stereo mode extension, which a frame
// that decodes to silence does not need.
std::array<uint8_t, 4> FrameHeaderBytes(const uint8_t* Model, int32_t BitrateIndex, bool Padding = false,
                                        bool KeepModeExtension = false);

// The bitrate index whose frames, like Model's and without padding, are at least
// MinBytes long: Preferred when it is, else the smallest; 14 when none is.
int32_t ChooseBitrateIndex(const uint8_t* Model, int32_t MinBytes, int32_t Preferred);

// The length of a frame with these 4 header bytes, 0 when they are no valid header.
int32_t FrameBytesOf(const std::array<uint8_t, 4>& Header);

// A frame that decodes to silence (side information all zero: no main data, nothing
// taken from the reservoir) whose data area ends with Reservoir, for the frames after it
// to take; with its CRC when the header asks for one. The frame must be long enough for
// them (ChooseBitrateIndex).
// A free-format header (bitrate index 0) gives no length: FrameLength gives it.
TFrameBytes BuildSilentFrame(const std::array<uint8_t, 4>& Header, const uint8_t* Reservoir,
                             size_t ReservoirBytes, size_t FrameLength = 0);

// A source frame rebuilt to take nothing from the bit reservoir, so that it decodes as it
// did in the source without the frames before it: its header at BitrateIndex (no
// padding; a CRC when the source frame has one), its side information with main_data_begin 0, and in its data
// area the Reservoir bytes it took from the frames before it (main_data_begin of them) and its own data area,
// with zero bytes after its main data where the frame is longer. Empty when the frame at BitrateIndex is too
// short for them.
TFrameBytes BuildSelfContainedFrame(const uint8_t* Frame, const TFrameHeader& Header, int32_t BitrateIndex,
                                    const uint8_t* Reservoir, size_t ReservoirBytes);

// Two source frames rebuilt likewise when one cannot hold all: the main data stream
// Stream, from where the first frame's main data begins (MainDataAt 0) to the end of the
// last one's data area, laid out over frames of the smallest bitrates that hold it, each
// with its main_data_begin set to where its own main data now lies; the last TailBytes of
// Stream, which the frames after them take, stay at the end. Empty when no bitrates do.
struct TRebuildFrame {
    const uint8_t* Frame = nullptr; // the source frame: header and side information
    TFrameHeader Header;
    size_t MainDataAt = 0; // where its main data begins in Stream
    size_t MainDataBytes = 0;
};
std::vector<TFrameBytes> RebuildFrames(const std::vector<TRebuildFrame>& Frames,
                                       const std::vector<uint8_t>& Stream, size_t TailBytes);

// Bytes a header frame needs: the fields up to the end of LAME's extension.
int32_t InfoFrameMinBytes(const TFrameHeader& Header);

struct TInfoFrameContent {
    bool Vbr = false;    // "Xing": the audio frames differ in bitrate; else "Info"
    uint32_t Frames = 0; // audio frames after the header frame
    uint32_t Bytes = 0;  // bytes of all frames, the header frame included
    std::array<uint8_t, SeekTableEntries> Toc{};
    uint32_t Quality = 0;
    // The source's LAME extension (36 bytes from its encoder string), when it had one:
    // its encoder string and settings are kept. Null: DefaultEncoder and no settings.
    const uint8_t* SourceLame = nullptr;
    int32_t EncoderDelay = 0;
    int32_t EncoderPadding = 0;
    // CRC-16 of the audio frames after the header frame. A cut leaves it 0: computing it
    // would read every audio byte once more, and no reader checks it.
    uint16_t MusicCrc = 0;
};

// The header frame at BitrateIndex (ChooseBitrateIndex with InfoFrameMinBytes): all
// fields present at the frame's info-tag offset (where encoders put them, also in a
// CRC-protected stream), ReplayGain and the no-gap flags cleared, music length = Bytes,
// the extension's CRC-16 over every byte before it, and the frame's own CRC when its
// header asks for one.
TFrameBytes BuildInfoFrame(const std::array<uint8_t, 4>& Header, const TInfoFrameContent& Content);

// The seek table: entry i is the position of the audio frame where i % of the audio
// begins, in 256ths of TotalBytes (positions from the header frame's first byte).
std::array<uint8_t, SeekTableEntries> SeekTable(const std::array<int64_t, SeekTableEntries>& FramePositions,
                                                int64_t TotalBytes);
// For entry i of the seek table: the audio frame (0-based) whose position it takes.
int64_t SeekTableFrame(int Entry, int64_t AudioFrames);
