/*
 * Walks the audio frames between AudioStart and AudioEnd and tells real frames from stray 0xFF
 * bytes. Next first tries a fast path, which takes a frame when its header and the next one are
 * both already cached and held in the read window. Otherwise it decodes at Cursor and takes the
 * frame only when what follows backs it up, and on a miss it moves on to the next 0xFF byte.
 * KnownHeaders caches decoded headers by their four-byte word and serves every check. Tags are
 * skipped, and so is a marker frame at the start of the audio; neither is returned.
 */
#include "FrameWalker.h"

#include <algorithm>
#include <cstring>

namespace {

// The most stray bytes between frames across which the frames on either side confirm
// the one between them.
constexpr int64_t MaxStrayBytes = 16;

} // namespace

// MarkerAllowed starts true only at the start of the audio, because only the first frame taken is
// checked for a marker.
TFrameWalker::TFrameWalker(TSourceFile& Source, int64_t AudioStart, int64_t AudioEnd,
                           const TFrameHeader& Reference, bool AtStartOfAudio)
    : Source(Source), AudioEnd(AudioEnd), Reference(Reference), Cursor(AudioStart), LastEnd(AudioStart),
      MarkerAllowed(AtStartOfAudio) {}

const TFrameHeader* TFrameWalker::Decode(const uint8_t* Head) {
    const uint32_t Word = WordAt(Head);
    TKnownHeader& Known = KnownHeaders[SlotOf(Word)];
    // The pointer returned points into KnownHeaders, so a later decode that lands in the same slot
    // overwrites it. A failed decode empties the slot.
    if (Known.Used && Known.Word == Word) return &Known.Header;
    if (!DecodeFrameHeaderLike(Head, Reference, Known.Header)) {
        Known.Used = false;
        return nullptr;
    }
    Known.Used = true;
    Known.Word = Word;
    return &Known.Header;
}

const TFrameHeader* TFrameWalker::FrameAt(int64_t Offset) {
    if (Offset + 4 > AudioEnd) return nullptr;
    uint8_t Spare[4];
    const uint8_t* Head = Source.BytesAt(Offset, sizeof Spare, Spare);
    const TFrameHeader* Header = Head != nullptr ? Decode(Head) : nullptr;
    if (Header == nullptr || Header->FrameBytes < 4 || Offset + Header->FrameBytes > AudioEnd) return nullptr;
    return Header;
}

bool TFrameWalker::ConfirmsEnd(int64_t End) {
    // Fewer bytes than a header are left: nothing can follow that would say otherwise.
    if (AudioEnd - End < 4) return true;
    uint8_t Spare[4];
    const uint8_t* Head = Source.BytesAt(End, sizeof Spare, Spare);
    // A header at End only has to decode like Reference. The frame it starts need not fit before
    // AudioEnd.
    return (Head != nullptr && Decode(Head) != nullptr) || TagAt(End) > 0;
}

bool TFrameWalker::ConfirmedFrameAt(int64_t Offset) {
    const TFrameHeader* Header = FrameAt(Offset);
    return Header != nullptr && ConfirmsEnd(Offset + Header->FrameBytes);
}

bool TFrameWalker::ConfirmedFrameWithin(int64_t First, int64_t Last) {
    // Any confirmed frame that starts inside the candidate means the candidate overlaps a better
    // frame.
    for (int64_t Offset = NextCandidate(First + 1); Offset < Last; Offset = NextCandidate(Offset + 1))
        if (ConfirmedFrameAt(Offset)) return true;
    return false;
}

bool TFrameWalker::FrameSoonAfter(int64_t End) {
    const int64_t Next = NextCandidate(End + 1);
    // ConfirmsEnd already tried End, so the search starts one byte on. For example, a frame ending
    // at 1000 with the next 0xFF at 1010 leaves 10 stray bytes, within the 16 allowed.
    if (Next - End > MaxStrayBytes) return false;
    const TFrameHeader* Header = FrameAt(Next);
    if (Header == nullptr) return false;
    const int64_t NextEnd = Next + Header->FrameBytes;
    if (ConfirmsEnd(NextEnd)) return true;
    // Stray bytes after that frame too: a frame soon after them.
    const int64_t After = NextCandidate(NextEnd + 1);
    return After - NextEnd <= MaxStrayBytes && FrameAt(After) != nullptr;
}

int64_t TFrameWalker::TagAt(int64_t Offset) {
    uint8_t Head[10];
    // Gives 0 when fewer than 10 bytes remain, the read falls short, or the tag would run past
    // AudioEnd.
    if (Offset + 10 > AudioEnd || Source.ReadAt(Offset, Head, sizeof Head) < sizeof Head) return 0;
    const int64_t Bytes = ID3v2TagBytes(Head);
    return Offset + Bytes <= AudioEnd ? Bytes : 0;
}

bool TFrameWalker::IsMarkerFrame(int64_t Offset, const TFrameHeader& Header) {
    uint8_t Head[MarkerSearchBytes];
    const size_t Got = Source.ReadAt(
        Offset, Head, std::min(sizeof Head, static_cast<size_t>(std::max(Header.FrameBytes, 0))));
    return FindFrameMarker(Head, Got, Header).Kind != TMarkerKind::None;
}

int64_t TFrameWalker::NextCandidate(int64_t Offset) {
    while (Offset < AudioEnd) {
        const uint8_t* Bytes = nullptr;
        const size_t Available = Source.ViewAvailable(Offset, Bytes);
        if (Available == 0) return AudioEnd;
        const size_t Look =
            static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(Available), AudioEnd - Offset));
        // Searches only what the current view holds, then moves on by that much. An empty view
        // ends the search at AudioEnd.
        if (const void* Found = std::memchr(Bytes, 0xFF, Look))
            return Offset + (static_cast<const uint8_t*>(Found) - Bytes);
        Offset += static_cast<int64_t>(Look);
    }
    return AudioEnd;
}

const TFrameHeader* TFrameWalker::PlainFrameAtCursor(const uint8_t*& Bytes) {
    const size_t Held = Source.HeldAt(Cursor, Bytes);
    if (Held < 4) return nullptr;
    const TKnownHeader& Known = KnownHeaders[SlotOf(WordAt(Bytes))];
    if (!Known.Used || Known.Word != WordAt(Bytes)) return nullptr;
    // Uses cached headers without decoding, so a word never decoded, or one whose slot now holds
    // another word, goes to the slow path. Four bytes past the frame must also lie in the audio,
    // so the last frame of the audio never comes this way.
    const int32_t FrameBytes = Known.Header.FrameBytes;
    // The next header, and the bytes a marker would be in, are inside the window.
    if (FrameBytes < 4 || static_cast<size_t>(FrameBytes) + 4 > Held || AudioEnd - Cursor < FrameBytes + 4)
        return nullptr;
    const uint8_t* Next = Bytes + FrameBytes;
    const TKnownHeader& NextKnown = KnownHeaders[SlotOf(WordAt(Next))];
    // Both words being cached means both decoded like Reference, and that takes the place of
    // ConfirmsEnd.
    if (!NextKnown.Used || NextKnown.Word != WordAt(Next)) return nullptr;
    // A marker begins with X, I or V; anything that might be one takes the full check.
    if (MarkerAllowed) {
        const int32_t InfoAt = Known.Header.InfoTagOffset;
        if (FrameBytes >= 40 && (Bytes[36] == 'X' || Bytes[36] == 'I' || Bytes[36] == 'V')) return nullptr;
        if (FrameBytes >= InfoAt + 4 && (Bytes[InfoAt] == 'X' || Bytes[InfoAt] == 'I')) return nullptr;
    }
    return &Known.Header;
}

bool TFrameWalker::Next(TAudioFrame& Frame) {
    const uint8_t* Bytes = nullptr;
    if (const TFrameHeader* Header = PlainFrameAtCursor(Bytes)) {
        Frame.Header = *Header;
        Frame.Offset = Cursor;
        Frame.InWindow = Bytes;
        Frame.Bytes = Header->FrameBytes;
        Frame.Index = NextIndex++;
        Cursor += Header->FrameBytes;
        LastEnd = Cursor;
        Linked = true;
        MarkerAllowed = false;
        return true;
    }
    while (Cursor + 4 <= AudioEnd) {
        if (const TFrameHeader* Header = FrameAt(Cursor)) {
            // Copied now: the decodes below may reuse the slot the header is in.
            Frame.Header = *Header;
            // Read while the read window still holds the frame's start.
            const bool Marker = MarkerAllowed && IsMarkerFrame(Cursor, Frame.Header);
            const int64_t End = Cursor + Frame.Header.FrameBytes;
            // A frame is taken in three cases: its end is confirmed; it follows a taken frame or
            // tag and no confirmed frame starts inside it; or it starts within 16 bytes of the
            // last end, another frame follows soon after, and again no confirmed frame starts
            // inside it.
            const bool Taken = ConfirmsEnd(End) || (Linked && !ConfirmedFrameWithin(Cursor, End)) ||
                               (Cursor - LastEnd <= MaxStrayBytes && FrameSoonAfter(End) &&
                                !ConfirmedFrameWithin(Cursor, End));
            if (Taken) {
                const int64_t Offset = Cursor;
                Cursor = End;
                LastEnd = End;
                Linked = true;
                MarkerAllowed = false;
                // A marker frame moves the cursor but is not returned and gets no index.
                if (Marker) continue;
                Frame.Offset = Offset;
                Frame.Bytes = Frame.Header.FrameBytes;
                Frame.Index = NextIndex++;
                Frame.InWindow = nullptr;
                return true;
            }
        } else if (const int64_t TagBytes = TagAt(Cursor); TagBytes > 0) {
            Cursor += TagBytes;
            LastEnd = Cursor;
            Linked = true;
            continue;
        }
        // After a miss the next frame no longer links to the last one.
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
    // A free-format frame's length is Info.FrameSize less the padding: 418 with Padding 1 gives
    // 417.
    if (!DecodeFreeFormatHeader(Head, Reference) || Info.FrameSize <= Reference.Padding) return false;
    SetFreeFormatLength(Reference, Info.FrameSize - Reference.Padding);
    return true;
}
