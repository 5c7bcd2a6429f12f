#pragma once
// A sparse index of the audio frames that the analysis walked: the offset of every
// Stride-th frame, with the lowest and highest bitrate from it to the next entry, and
// whether every frame follows right on the one before it (no junk, tag or header frame
// among them). A cut of such audio finds its frames, their bitrates and the positions of
// its seek table without walking the file again. The index never holds more than
// MaxEntries entries: when it fills, every other entry goes and the stride doubles.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Mp3Header.h"

class TSourceFile;

class TFrameIndex {
public:
    // 16 bytes each: at most 1 MiB, whatever the length of the file.
    static constexpr size_t DefaultMaxEntries = 65536;

    explicit TFrameIndex(size_t MaxEntries = DefaultMaxEntries) : MaxEntries(MaxEntries) {}
    void Reset();
    // Room for the entries of about ExpectedFrames frames, so the index is not moved as it grows.
    void Reserve(int64_t ExpectedFrames) {
        Entries.reserve(
            static_cast<size_t>(std::clamp<int64_t>(ExpectedFrames, 0, static_cast<int64_t>(MaxEntries))));
    }
    // The frames in order, from the first audio frame on.
    void Add(int64_t Offset, int32_t Bytes, int32_t Bitrate) {
        if (FrameCount > 0 && Offset != NextOffset) IsContiguous = false;
        NextOffset = Offset + Bytes;
        // Stride is a power of two: a mask, not a division, on this path taken per frame.
        if ((FrameCount & (Stride - 1)) == 0) {
            AddEntry(Offset, Bitrate);
        } else {
            Entries.back().MinBitrate = std::min(Entries.back().MinBitrate, Bitrate);
            Entries.back().MaxBitrate = std::max(Entries.back().MaxBitrate, Bitrate);
        }
        ++FrameCount;
    }

    int64_t Frames() const { return FrameCount; }
    // Every frame added starts where the one before it ends.
    bool Contiguous() const { return FrameCount > 0 && IsContiguous; }

    // The frame Index of contiguous audio: its offset and header, read from the entry at
    // or before it by stepping over the frames between (fewer than 64 in a file of up to
    // 4 million frames). False when the bytes there are
    // not frames like Reference (the file changed since it was indexed).
    bool FrameAt(TSourceFile& Source, const TFrameHeader& Reference, int64_t Index, int64_t& Offset,
                 TFrameHeader& Header) const;
    // The entry at or before Index: the frame it stands for and that frame's offset.
    int64_t EntryAtOrBefore(int64_t Index, int64_t& Offset) const;
    // Whether any of the frames [First, Last] has another bitrate than Bitrate.
    bool BitratesDifferFrom(TSourceFile& Source, const TFrameHeader& Reference, int32_t Bitrate,
                            int64_t First, int64_t Last) const;

private:
    // A new entry for the frame at Offset, after halving the index when it is full.
    void AddEntry(int64_t Offset, int32_t Bitrate);

    struct TEntry {
        int64_t Offset = 0;
        int32_t MinBitrate = 0; // over the entry's frames
        int32_t MaxBitrate = 0;
    };

    size_t MaxEntries;
    std::vector<TEntry> Entries;
    int64_t Stride = 1;
    int64_t FrameCount = 0;
    int64_t NextOffset = 0;
    bool IsContiguous = true;
};
