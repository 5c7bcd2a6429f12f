/*
 * Builds and reads the sparse frame index. Add feeds AddEntry one entry per Stride frames, and
 * AddEntry halves the entries once they reach MaxEntries. The readers turn a frame number into its
 * entry, then step over frame headers read with pread from that entry's offset, each checked
 * against Reference. BitratesDifferFrom reads headers only where an entry's bitrate bounds cannot
 * settle the answer.
 */
#include "FrameIndex.h"

#include <algorithm>
#include <cerrno>

#include <unistd.h>

#include "FileStreams.h"

namespace {

// Reads frame headers straight from the file, four bytes each: the look-ups of a cut's
// seek table land far apart, and reading more round each would read the cut twice.
class THeaderReader {
public:
    explicit THeaderReader(const TSourceFile& Source) : Handle(Source.Fd()) {}
    // Loops because pread may return fewer bytes than asked. EINTR retries, any other error throws
    // EReadError, and end of file before four bytes gives false.
    bool Read(int64_t Offset, uint8_t (&Head)[4]) {
        size_t Filled = 0;
        while (Filled < 4) {
            const ssize_t Got =
                ::pread(Handle, Head + Filled, 4 - Filled, Offset + static_cast<int64_t>(Filled));
            if (Got < 0 && errno == EINTR) continue;
            if (Got < 0) throw EReadError(errno);
            if (Got == 0) return false;
            Filled += static_cast<size_t>(Got);
        }
        return true;
    }

private:
    int Handle;
};

} // namespace

// Keeps MaxEntries, and resets the stride, count, offsets and contiguity.
void TFrameIndex::Reset() {
    *this = TFrameIndex{MaxEntries};
}

void TFrameIndex::AddEntry(int64_t Offset, int32_t Bitrate) {
    if (Entries.size() == MaxEntries) {
        // Keep every other entry, each now covering the frames of the one it absorbs.
        for (size_t Kept = 0; 2 * Kept < Entries.size(); ++Kept) {
            // Entry 2K takes entry 2K+1's bounds and keeps its own offset, so it still marks the
            // first of its frames. For example, 8 entries at stride 2 become 4 at stride 4,
            // covering frames 0-3, 4-7, 8-11 and 12-15.
            TEntry Merged = Entries[2 * Kept];
            if (2 * Kept + 1 < Entries.size()) {
                Merged.MinBitrate = std::min(Merged.MinBitrate, Entries[2 * Kept + 1].MinBitrate);
                Merged.MaxBitrate = std::max(Merged.MaxBitrate, Entries[2 * Kept + 1].MaxBitrate);
            }
            Entries[Kept] = Merged;
        }
        Entries.resize(Entries.size() / 2);
        Stride *= 2;
        // The halved index may want no entry for this frame.
        if ((FrameCount & (Stride - 1)) != 0) {
            // FrameCount is not a multiple of the doubled stride, so this frame lies inside the
            // last kept entry, and that entry's bounds take its bitrate.
            Entries.back().MinBitrate = std::min(Entries.back().MinBitrate, Bitrate);
            Entries.back().MaxBitrate = std::max(Entries.back().MaxBitrate, Bitrate);
            return;
        }
    }
    Entries.push_back({Offset, Bitrate, Bitrate});
}

int64_t TFrameIndex::EntryAtOrBefore(int64_t Index, int64_t& Offset) const {
    // Needs at least one frame, since FrameCount - 1 is the clamp's upper bound. With Stride 4,
    // Index 10 gives entry 2 and returns frame 8.
    const size_t Entry = static_cast<size_t>(std::clamp<int64_t>(Index, 0, FrameCount - 1) / Stride);
    Offset = Entries[Entry].Offset;
    return static_cast<int64_t>(Entry) * Stride;
}

bool TFrameIndex::FrameAt(TSourceFile& Source, const TFrameHeader& Reference, int64_t Index, int64_t& Offset,
                          TFrameHeader& Header) const {
    // Stepping by FrameBytes only holds when the frames abut. With Stride 4, Index 10 decodes
    // frames 8, 9 and 10.
    if (!Contiguous() || Index < 0 || Index >= FrameCount) return false;
    int64_t At = EntryAtOrBefore(Index, Offset);
    THeaderReader Reader(Source);
    for (;; ++At) {
        uint8_t Head[4];
        if (!Reader.Read(Offset, Head) || !DecodeFrameHeaderLike(Head, Reference, Header)) return false;
        if (At == Index) return true;
        Offset += Header.FrameBytes;
    }
}

bool TFrameIndex::BitratesDifferFrom(TSourceFile& Source, const TFrameHeader& Reference, int32_t Bitrate,
                                     int64_t First, int64_t Last) const {
    // Index / Stride indexes Entries unchecked, so First and Last must lie within the indexed
    // frames. With Stride 4, First 6 and Last 13, the loop takes part of entry 1, all of entry 2,
    // then part of entry 3.
    int64_t Index = First;
    while (Index <= Last) {
        const int64_t EntryFirst = Index / Stride * Stride;
        const TEntry& Entry = Entries[static_cast<size_t>(Index / Stride)];
        if (Index == EntryFirst && EntryFirst + Stride - 1 <= Last) {
            // A whole entry inside the range: its bounds tell.
            if (Entry.MinBitrate != Bitrate || Entry.MaxBitrate != Bitrate) return true;
            Index += Stride;
            continue;
        }
        if (Entry.MinBitrate == Bitrate && Entry.MaxBitrate == Bitrate) {
            Index = EntryFirst + Stride;
            continue;
        }
        // Part of an entry whose frames differ: look at the frames themselves.
        int64_t Offset = 0;
        TFrameHeader Header;
        // A frame that cannot be read or decoded counts as a difference.
        if (!FrameAt(Source, Reference, Index, Offset, Header)) return true;
        const int64_t Stop = std::min(Last, EntryFirst + Stride - 1);
        THeaderReader Reader(Source);
        for (;;) {
            if (Header.Bitrate != Bitrate) return true;
            if (Index == Stop) break;
            Offset += Header.FrameBytes;
            uint8_t Head[4];
            if (!Reader.Read(Offset, Head) || !DecodeFrameHeaderLike(Head, Reference, Header)) return true;
            ++Index;
        }
        ++Index;
    }
    return false;
}
