#include "FrameWalker.h"

#include <algorithm>
#include <cstring>

namespace {

bool IsSynchsafe(const uint8_t* Bytes) {
    return (Bytes[0] | Bytes[1] | Bytes[2] | Bytes[3]) < 0x80;
}

} // namespace

TFrameWalker::TFrameWalker(TSourceFile& Source, int64_t AudioStart, int64_t AudioEnd,
                           const TFrameHeader& Reference)
    : Source(Source), AudioEnd(AudioEnd), Reference(Reference), Cursor(AudioStart) {}

bool TFrameWalker::FrameAt(int64_t Offset, TFrameHeader& Header) {
    uint8_t Head[4];
    if (Offset + 4 > AudioEnd || Source.ReadAt(Offset, Head, sizeof Head) < sizeof Head) return false;
    return DecodeFrameHeaderLike(Head, Reference, Header) && Header.FrameBytes >= 4 &&
           Offset + Header.FrameBytes <= AudioEnd;
}

bool TFrameWalker::ConfirmsEnd(int64_t End) {
    // Fewer bytes than a header are left: nothing can follow that would say otherwise.
    if (AudioEnd - End < 4) return true;
    TFrameHeader Header;
    uint8_t Head[4];
    Source.ReadAt(End, Head, sizeof Head);
    return DecodeFrameHeaderLike(Head, Reference, Header) || TagAt(End) > 0;
}

bool TFrameWalker::ConfirmedFrameAt(int64_t Offset) {
    TFrameHeader Header;
    return FrameAt(Offset, Header) && ConfirmsEnd(Offset + Header.FrameBytes);
}

bool TFrameWalker::ConfirmedFrameWithin(int64_t First, int64_t Last) {
    for (int64_t Offset = NextCandidate(First + 1); Offset < Last; Offset = NextCandidate(Offset + 1))
        if (ConfirmedFrameAt(Offset)) return true;
    return false;
}

int64_t TFrameWalker::TagAt(int64_t Offset) {
    uint8_t Head[10];
    if (Offset + 10 > AudioEnd || Source.ReadAt(Offset, Head, sizeof Head) < sizeof Head) return 0;
    if (std::memcmp(Head, "ID3", 3) != 0 || Head[3] == 0xFF || Head[4] == 0xFF || !IsSynchsafe(Head + 6))
        return 0;
    const int64_t Bytes = 10 + int64_t{SynchsafeSize(Head + 6)} + ((Head[5] & 0x10) ? 10 : 0);
    return Offset + Bytes <= AudioEnd ? Bytes : 0;
}

bool TFrameWalker::IsMarkerFrame(int64_t Offset, const TFrameHeader& Header) {
    uint8_t At36[4];
    uint8_t AtInfoOffset[4];
    const bool Has36 = Header.FrameBytes >= 40 && Source.ReadAt(Offset + 36, At36, 4) == 4;
    const bool HasInfoOffset = Header.FrameBytes >= Header.InfoTagOffset + 4 &&
                               Source.ReadAt(Offset + Header.InfoTagOffset, AtInfoOffset, 4) == 4;
    return IsInfoTagMarker(Has36 ? At36 : nullptr, HasInfoOffset ? AtInfoOffset : nullptr);
}

int64_t TFrameWalker::NextCandidate(int64_t Offset) {
    while (Offset < AudioEnd) {
        const uint8_t* Bytes = nullptr;
        const size_t Available = Source.ViewAvailable(Offset, Bytes);
        if (Available == 0) return AudioEnd;
        const size_t Look =
            static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(Available), AudioEnd - Offset));
        if (const void* Found = std::memchr(Bytes, 0xFF, Look))
            return Offset + (static_cast<const uint8_t*>(Found) - Bytes);
        Offset += static_cast<int64_t>(Look);
    }
    return AudioEnd;
}

bool TFrameWalker::Next(TAudioFrame& Frame) {
    while (Cursor + 4 <= AudioEnd) {
        TFrameHeader Header;
        if (FrameAt(Cursor, Header)) {
            // Read while the read window still holds the frame's start.
            const bool Marker = IsMarkerFrame(Cursor, Header);
            const int64_t End = Cursor + Header.FrameBytes;
            const bool Taken = ConfirmsEnd(End) || (Linked && !ConfirmedFrameWithin(Cursor, End));
            if (Taken) {
                const int64_t Offset = Cursor;
                Cursor = End;
                Linked = true;
                if (Marker) continue;
                Frame.Offset = Offset;
                Frame.Bytes = Header.FrameBytes;
                Frame.Header = Header;
                Frame.Index = NextIndex++;
                return true;
            }
        } else if (const int64_t TagBytes = TagAt(Cursor); TagBytes > 0) {
            Cursor += TagBytes;
            Linked = true;
            continue;
        }
        Linked = false;
        Cursor = NextCandidate(Cursor + 1);
    }
    Cursor = AudioEnd;
    return false;
}

bool ReadReferenceHeader(TSourceFile& Source, const TMp3DataInfo& Info, TFrameHeader& Reference) {
    uint8_t Head[4];
    if (Source.ReadAt(Info.AudioStart, Head, sizeof Head) < sizeof Head) return false;
    if (DecodeFrameHeader(Head, Reference)) return true;
    if (!DecodeFreeFormatHeader(Head, Reference) || Info.FrameSize <= Reference.Padding) return false;
    SetFreeFormatLength(Reference, Info.FrameSize - Reference.Padding);
    return true;
}

void WriteID3v1Tag(TOutputFile& Output, const TID3v1Tag& Tag) {
    // Always after the last frame: the frames copied never reach into a tag, and bytes
    // of a frame that happen to read "TAG" are audio.
    Output.Flush();
    const int64_t TagOffset = Output.Size();
    uint8_t Bytes[128];
    std::memcpy(Bytes, &Tag, 127);
    if (Tag.Track > 0) {
        Bytes[125] = 0;
        Bytes[126] = Tag.Track;
    }
    Bytes[127] = Tag.Genre;
    Output.WriteAt(TagOffset, Bytes, sizeof Bytes);
}
