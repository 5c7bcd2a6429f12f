#include "AudioLayout.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

// The length of an ID3v2 tag at Offset (footer included), or 0 when none starts there.
int64_t TagBytesAt(TSourceFile& Source, int64_t Offset) {
    uint8_t Head[10];
    return Source.ReadAt(Offset, Head, sizeof Head) == sizeof Head ? ID3v2TagBytes(Head) : 0;
}

// The number of zero bytes from Start, up to Limit. False when only zero bytes follow.
bool CountZeroBytes(TSourceFile& Source, int64_t Start, int64_t& ZeroBytes) {
    const int64_t Remaining = std::max<int64_t>(Source.Size() - Start, 0);
    ZeroBytes = Remaining;
    int64_t Counted = 0;
    while (Counted < Remaining) {
        const uint8_t* Bytes = nullptr;
        const size_t Available = Source.ViewAvailable(Start + Counted, Bytes);
        if (Available == 0) return false; // the file shrank since it was opened
        const size_t Look =
            static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(Available), Remaining - Counted));
        for (size_t Index = 0; Index < Look; ++Index) {
            if (Bytes[Index] != 0) {
                ZeroBytes = Counted + static_cast<int64_t>(Index);
                return true;
            }
        }
        Counted += static_cast<int64_t>(Look);
    }
    return false;
}

uint32_t ReadLittleEndian32(const uint8_t* Bytes) {
    return uint32_t{Bytes[0]} | (uint32_t{Bytes[1]} << 8) | (uint32_t{Bytes[2]} << 16) |
           (uint32_t{Bytes[3]} << 24);
}

bool HeaderAt(TSourceFile& Source, int64_t Offset, int64_t AudioEnd, TFrameHeader& Header) {
    uint8_t Head[4];
    return Offset + 4 <= AudioEnd && Source.ReadAt(Offset, Head, sizeof Head) == sizeof Head &&
           DecodeFrameHeader(Head, Header);
}

// Whether a header of Header's stream starts at Offset, or the audio ends there.
bool FollowedBy(TSourceFile& Source, int64_t Offset, int64_t AudioEnd, const TFrameHeader& Header) {
    if (Offset == AudioEnd) return true;
    uint8_t Head[4];
    TFrameHeader Next;
    return Offset + 4 <= AudioEnd && Source.ReadAt(Offset, Head, sizeof Head) == sizeof Head &&
           DecodeFrameHeaderLike(Head, Header, Next);
}

// A frame at Offset confirmed by the header after it (or by the end of the audio).
bool ConfirmedFrame(TSourceFile& Source, int64_t Offset, int64_t AudioEnd, TFrameHeader& Header) {
    uint8_t Head[4];
    if (Offset + 4 > AudioEnd || Source.ReadAt(Offset, Head, sizeof Head) < sizeof Head) return false;
    if (DecodeFrameHeader(Head, Header))
        return Offset + Header.FrameBytes <= AudioEnd &&
               FollowedBy(Source, Offset + Header.FrameBytes, AudioEnd, Header);
    if (!DecodeFreeFormatHeader(Head, Header)) return false;
    // Free format: the next header of the same stream, at a distance that the one after
    // it repeats, gives the length. The longest free-format frame (640 kbit/s at 8 kHz)
    // is under 6 kB.
    constexpr int64_t MinFrameBytes = 21;
    constexpr size_t MaxFrameBytes = 6000;
    uint8_t Ahead[MaxFrameBytes + 4];
    const size_t Got = Source.ReadAt(
        Offset, Ahead,
        static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(sizeof Ahead), AudioEnd - Offset)));
    for (size_t Distance = MinFrameBytes; Distance + 4 <= Got; ++Distance) {
        TFrameHeader Second;
        if (Ahead[Distance] != 0xFF || !DecodeFreeFormatHeader(Ahead + Distance, Second)) continue;
        if (Second.VersionCode != Header.VersionCode || Second.Layer != Header.Layer ||
            Second.SampleRateIndex != Header.SampleRateIndex)
            continue;
        TFrameHeader Measured = Header;
        SetFreeFormatLength(Measured, static_cast<int32_t>(Distance) - Header.Padding);
        TFrameHeader SecondMeasured;
        if (!DecodeFrameHeaderLike(Ahead + Distance, Measured, SecondMeasured)) continue;
        const int64_t Third = Offset + static_cast<int64_t>(Distance) + SecondMeasured.FrameBytes;
        if (Third <= AudioEnd && FollowedBy(Source, Third, AudioEnd, Measured)) {
            Header = Measured;
            return true;
        }
    }
    return false;
}

} // namespace

bool ReadLeadingTags(TSourceFile& Source, TLeadingTags& Tags) {
    int64_t Offset = 0;
    int64_t TagEnd = 0;
    int64_t Zeros = 0;
    for (;;) {
        const int64_t TagBytes = TagBytesAt(Source, Offset);
        if (TagBytes == 0) break;
        TagEnd = Offset + TagBytes;
        if (TagEnd > Source.Size()) {
            // Players play such files: the audio after the header is searched for.
            Tags.SizePastEnd = true;
            Tags.ID3v2Size = static_cast<int32_t>(std::min<int64_t>(Offset + 10, INT32_MAX));
            Tags.ZeroPadding = 0;
            Offset += 10;
            break;
        }
        Tags.ID3v2Size = static_cast<int32_t>(std::min<int64_t>(TagEnd, INT32_MAX));
        const bool SomethingFollows = CountZeroBytes(Source, TagEnd, Zeros);
        Tags.ZeroPadding = static_cast<int32_t>(std::min<int64_t>(Zeros, INT32_MAX));
        if (!SomethingFollows) return false;
        Offset = TagEnd + Zeros;
        // Another tag after this one counts with it, padding included.
        if (TagBytesAt(Source, Offset) > 0) {
            Tags.ID3v2Size = static_cast<int32_t>(std::min<int64_t>(Offset, INT32_MAX));
            Tags.ZeroPadding = 0;
        }
    }
    Tags.AudioStart = Offset;
    return Offset < Source.Size();
}

TTrailingTags ReadTrailingTags(TSourceFile& Source, int64_t AudioStart) {
    TTrailingTags Tags;
    int64_t End = Source.Size();
    uint8_t Bytes[32];
    if (End - 128 >= AudioStart && Source.ReadAt(End - 128, Bytes, 3) == 3 &&
        std::memcmp(Bytes, "TAG", 3) == 0) {
        Tags.ID3v1Size = 128;
        End -= 128;
    }
    // APE and Lyrics3v2 tags, in either order, before the ID3v1 tag.
    for (bool Found = true; Found;) {
        Found = false;
        if (Tags.APESize == 0 && End - 32 >= AudioStart && Source.ReadAt(End - 32, Bytes, 32) == 32 &&
            std::memcmp(Bytes, "APETAGEX", 8) == 0) {
            // The size counts the items and the footer; a header before them is flagged.
            int64_t TagBytes = std::max<int64_t>(ReadLittleEndian32(Bytes + 12), 32);
            if (Bytes[23] & 0x80) TagBytes += 32;
            if (End - TagBytes < AudioStart) TagBytes = 32; // a size that cannot be: the footer alone
            Tags.APESize = static_cast<int32_t>(TagBytes);
            End -= TagBytes;
            Found = true;
        }
        if (Tags.Lyrics3Size == 0 && End - 15 >= AudioStart && Source.ReadAt(End - 15, Bytes, 15) == 15 &&
            std::memcmp(Bytes + 6, "LYRICS200", 9) == 0 &&
            std::all_of(Bytes, Bytes + 6, [](uint8_t Byte) { return Byte >= '0' && Byte <= '9'; })) {
            int64_t TagBytes = 0; // six digits: the bytes from "LYRICSBEGIN" to the size field
            for (int Index = 0; Index < 6; ++Index)
                TagBytes = TagBytes * 10 + (Bytes[Index] - '0');
            TagBytes += 15;
            uint8_t Begin[11];
            if (End - TagBytes >= AudioStart && Source.ReadAt(End - TagBytes, Begin, 11) == 11 &&
                std::memcmp(Begin, "LYRICSBEGIN", 11) == 0) {
                Tags.Lyrics3Size = static_cast<int32_t>(TagBytes);
                End -= TagBytes;
                Found = true;
            }
        }
    }
    Tags.AudioEnd = End;
    return Tags;
}

namespace {

// Where the next 0xFF byte (a frame sync's first) lies from Offset on, before SearchEnd;
// -1 when there is none.
int64_t NextSyncByte(TSourceFile& Source, int64_t Offset, int64_t SearchEnd) {
    while (Offset < SearchEnd) {
        const uint8_t* Bytes = nullptr;
        const size_t Available = Source.ViewAvailable(Offset, Bytes);
        if (Available == 0) return -1;
        const size_t Look =
            static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(Available), SearchEnd - Offset));
        if (const void* Found = std::memchr(Bytes, 0xFF, Look))
            return Offset + (static_cast<const uint8_t*>(Found) - Bytes);
        Offset += static_cast<int64_t>(Look);
    }
    return -1;
}

} // namespace

bool FindFirstFrame(TSourceFile& Source, int64_t From, int64_t AudioEnd, int64_t& FrameStart,
                    TFrameHeader& Header) {
    // A header right at the start gives the file's facts, as long as it is no junk that a
    // confirmed frame starts inside of: it may be a lone frame, or one followed by junk.
    TFrameHeader AtStart;
    const bool StartsWithHeader = HeaderAt(Source, From, AudioEnd, AtStart);
    const int64_t SearchEnd = std::min(AudioEnd, From + FirstFrameSearchBytes);
    for (int64_t Offset = NextSyncByte(Source, From, SearchEnd); Offset >= 0;
         Offset = NextSyncByte(Source, Offset + 1, SearchEnd)) {
        if (StartsWithHeader && Offset >= From + AtStart.FrameBytes) break;
        if (ConfirmedFrame(Source, Offset, AudioEnd, Header)) {
            FrameStart = Offset;
            return true;
        }
    }
    FrameStart = From;
    Header = AtStart;
    return StartsWithHeader;
}

bool FindFormatChange(TSourceFile& Source, int64_t From, int64_t AudioEnd, const TFrameHeader& Reference,
                      TFrameHeader& Header) {
    const int64_t SearchEnd = std::min(AudioEnd, From + FirstFrameSearchBytes);
    for (int64_t Offset = NextSyncByte(Source, From, SearchEnd); Offset >= 0;
         Offset = NextSyncByte(Source, Offset + 1, SearchEnd)) {
        if (ConfirmedFrame(Source, Offset, AudioEnd, Header) &&
            (Header.VersionCode != Reference.VersionCode || Header.Layer != Reference.Layer ||
             Header.SampleRateIndex != Reference.SampleRateIndex))
            return true;
    }
    return false;
}
