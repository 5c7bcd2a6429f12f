#include "ID3v2Tag.h"

#include <taglib/attachedpictureframe.h>
#include <taglib/chapterframe.h>
#include <taglib/commentsframe.h>
#include <taglib/eventtimingcodesframe.h>
#include <taglib/id3v2framefactory.h>
#include <taglib/id3v2header.h>
#include <taglib/id3v2tag.h>
#include <taglib/relativevolumeframe.h>
#include <taglib/synchronizedlyricsframe.h>
#include <taglib/tableofcontentsframe.h>
#include <taglib/tbytevectorstream.h>
#include <taglib/textidentificationframe.h>
#include <taglib/tfile.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <utility>

#include "FileStreams.h"

namespace {

namespace ID3v2 = TagLib::ID3v2;

// The frames of a list as plain pointers. A copy of TagLib's list would share the tag's
// own, which deletes its frames: it must not outlive a change to the tag.
std::vector<ID3v2::Frame*> FramesOf(const ID3v2::FrameList& List) {
    return std::vector<ID3v2::Frame*>(List.begin(), List.end());
}

// A TagLib file over bytes in memory, for its tag reader: no format of its own.
class TBytesFile : public TagLib::File {
public:
    explicit TBytesFile(TagLib::IOStream* Stream) : TagLib::File(Stream) {}
    TagLib::Tag* tag() const override { return nullptr; }
    TagLib::AudioProperties* audioProperties() const override { return nullptr; }
    bool save() override { return false; }
};

// The bytes of the tag whose 10-byte header is at Header: the size it announces
// (synchsafe), the header and a version 2.4 footer.
int64_t OwnTagBytes(const uint8_t* Header) {
    const int64_t Body = (int64_t{Header[6]} & 0x7F) << 21 | (int64_t{Header[7]} & 0x7F) << 14 |
                         (int64_t{Header[8]} & 0x7F) << 7 | (int64_t{Header[9]} & 0x7F);
    const bool Footer = Header[3] == 4 && (Header[5] & 0x10) != 0;
    return 10 + Body + (Footer ? 10 : 0);
}

// The source's tags read by TagLib: the first one, with the frames of any later one
// whose kind it lacks moved into it.
class TParsedTags {
public:
    explicit TParsedTags(const std::vector<uint8_t>& Source)
        : TParsedTags(TagLib::ByteVector(reinterpret_cast<const char*>(Source.data()),
                                         static_cast<unsigned>(Source.size()))) {}
    // (A ByteVector is shared, not copied: a tag rendered by TagLib is read again as it is.)
    explicit TParsedTags(const TagLib::ByteVector& Source)
        : Data(Source), Stream(Data), File(&Stream), First(&File, 0) {
        // Each tag's own size from its header: TagLib counts tags that follow a tag as
        // part of it (as its padding), which would hide their frames.
        const auto* Bytes = reinterpret_cast<const uint8_t*>(std::as_const(Data).data());
        const int64_t Size = static_cast<int64_t>(Data.size());
        int64_t Offset = Size >= 10 ? OwnTagBytes(Bytes) : Size;
        while (Offset + 10 <= Size) {
            while (Offset < Size && Bytes[Offset] == 0)
                ++Offset;
            if (Offset + 10 > Size || std::memcmp(Bytes + Offset, "ID3", 3) != 0) break;
            auto Later = std::make_unique<ID3v2::Tag>(&File, static_cast<long>(Offset));
            const int64_t LaterBytes = OwnTagBytes(Bytes + Offset);
            const std::vector<ID3v2::Frame*> Frames = FramesOf(Later->frameList());
            for (ID3v2::Frame* Frame : Frames) {
                if (!First.frameList(Frame->frameID()).isEmpty()) continue;
                Later->removeFrame(Frame, false);
                First.addFrame(Frame);
            }
            Laters.push_back(std::move(Later));
            Offset += LaterBytes;
        }
    }
    ID3v2::Tag& Tag() { return First; }

private:
    TagLib::ByteVector Data;
    TagLib::ByteVectorStream Stream;
    TBytesFile File;
    ID3v2::Tag First;
    std::vector<std::unique_ptr<ID3v2::Tag>> Laters;
};

std::string Utf8(const TagLib::String& Text) {
    return Text.to8Bit(true);
}

TagLib::String FromUtf8(const std::string& Text) {
    return TagLib::String(Text, TagLib::String::UTF8);
}

std::string FirstText(const ID3v2::Tag& Tag, const char* Id) {
    const ID3v2::FrameList& Frames = Tag.frameList(Id);
    return Frames.isEmpty() ? std::string() : Utf8(Frames.front()->toString());
}

uint32_t BigEndian(const uint8_t* Bytes, int Count) {
    uint32_t Value = 0;
    for (int Index = 0; Index < Count; ++Index)
        Value = (Value << 8) | Bytes[Index];
    return Value;
}

uint32_t Synchsafe(const uint8_t* Bytes) {
    return (uint32_t{Bytes[0]} & 0x7F) << 21 | (uint32_t{Bytes[1]} & 0x7F) << 14 |
           (uint32_t{Bytes[2]} & 0x7F) << 7 | (uint32_t{Bytes[3]} & 0x7F);
}

struct TRawFrame {
    size_t Offset = 0;
    size_t Bytes = 0; // header included
    std::string Id;
};

struct TLayout {
    std::string Problem;    // why the tag cannot be read safely; empty when it can
    bool Checked = false;   // the frames were walked (not for a 2.3 tag unsynchronised as a whole)
    size_t FramesStart = 0; // after the header and the extended header
    size_t End = 0;         // of the frames and the padding
    std::vector<TRawFrame> Frames;
};

// Walks the frames of the tag at the start of Tag by their headers alone: sizes that lie,
// a frame past the tag's end, a frame without a valid name, encrypted frames and a tag
// longer than the bytes there make it damaged. Contents are TagLib's to read.
TLayout WalkLayout(const uint8_t* Tag, size_t Available, bool PlainFrameSizes) {
    TLayout Layout;
    if (Available < 10) {
        Layout.Problem = "it is cut short";
        return Layout;
    }
    const int Major = Tag[3];
    const uint8_t Flags = Tag[5];
    if (Major < 2 || Major > 4) {
        Layout.Problem = "its version 2." + std::to_string(Major) + " is unknown";
        return Layout;
    }
    if ((Tag[6] | Tag[7] | Tag[8] | Tag[9]) & 0x80) {
        Layout.Problem = "its size is no valid number";
        return Layout;
    }
    Layout.End = 10 + size_t{Synchsafe(Tag + 6)};
    if (Layout.End > Available) {
        Layout.Problem = "it claims more bytes than the file holds";
        return Layout;
    }
    if (Major == 2 && (Flags & 0x40)) {
        Layout.Problem = "it is compressed as a whole";
        return Layout;
    }
    if (Major == 3 && (Flags & 0x80)) return Layout; // sizes count the bytes before unsynchronisation
    size_t Position = 10;
    if (Major >= 3 && (Flags & 0x40)) {
        if (Layout.End < 14) {
            Layout.Problem = "its extended header runs past its end";
            return Layout;
        }
        Position += Major == 3 ? 4 + size_t{BigEndian(Tag + 10, 4)} : size_t{Synchsafe(Tag + 10)};
        if (Position > Layout.End) {
            Layout.Problem = "its extended header runs past its end";
            return Layout;
        }
    }
    Layout.FramesStart = Position;
    const size_t IdBytes = Major == 2 ? 3 : 4;
    const size_t HeaderBytes = Major == 2 ? 6 : 10;
    while (Position < Layout.End && Tag[Position] != 0) {
        if (Layout.End - Position < HeaderBytes) {
            Layout.Problem = "a frame runs past its end";
            return Layout;
        }
        const uint8_t* Head = Tag + Position;
        for (size_t Index = 0; Index < IdBytes; ++Index) {
            if (!((Head[Index] >= 'A' && Head[Index] <= 'Z') || (Head[Index] >= '0' && Head[Index] <= '9'))) {
                Layout.Problem = "a frame has no valid name";
                return Layout;
            }
        }
        const size_t DataBytes = Major == 2                      ? BigEndian(Head + 3, 3)
                                 : Major == 3 || PlainFrameSizes ? BigEndian(Head + 4, 4)
                                                                 : Synchsafe(Head + 4);
        if (DataBytes > Layout.End - Position - HeaderBytes) {
            Layout.Problem = "a frame runs past its end";
            return Layout;
        }
        const bool Encrypted = (Major == 3 && (Head[9] & 0x40)) || (Major == 4 && (Head[9] & 0x04));
        if (Encrypted) {
            Layout.Problem = "it holds encrypted frames";
            return Layout;
        }
        Layout.Frames.push_back({Position, HeaderBytes + DataBytes, std::string(Head, Head + IdBytes)});
        Position += HeaderBytes + DataBytes;
    }
    Layout.Checked = true;
    return Layout;
}

TLayout LayoutOf(const uint8_t* Tag, size_t Available) {
    TLayout Layout = WalkLayout(Tag, Available, false);
    // Some writers put 2.3's plain frame sizes into 2.4 tags; TagLib reads those too.
    if (!Layout.Problem.empty() && Available >= 4 && Tag[3] == 4) {
        TLayout Plain = WalkLayout(Tag, Available, true);
        if (Plain.Problem.empty()) return Plain;
    }
    return Layout;
}

// The source's first tag as its bytes stand, without its TLEN frame when its frames
// could be walked: for a tag that TagLib reads but cannot write again.
std::vector<uint8_t> SourceBytesWithoutLength(const std::vector<uint8_t>& Bytes) {
    const TLayout Layout = LayoutOf(Bytes.data(), Bytes.size());
    if (!Layout.Problem.empty()) return {};
    std::vector<uint8_t> Out(Bytes.begin(), Bytes.begin() + static_cast<std::ptrdiff_t>(Layout.End));
    const bool Footer = Bytes[3] == 4 && (Bytes[5] & 0x10);
    if (!Layout.Checked || Footer) return Out;
    Out.resize(Layout.FramesStart);
    for (const TRawFrame& Frame : Layout.Frames)
        if (Frame.Id != "TLEN" && Frame.Id != "TLE")
            Out.insert(Out.end(), Bytes.begin() + static_cast<std::ptrdiff_t>(Frame.Offset),
                       Bytes.begin() + static_cast<std::ptrdiff_t>(Frame.Offset + Frame.Bytes));
    Out.resize(Layout.End, 0); // the same size: what TLEN took becomes padding
    return Out;
}

bool IEquals(const TagLib::String& Text, const char* Word) {
    return Text.upper() == TagLib::String(Word).upper();
}

// Frames that describe the whole source and would be false for a part of it.
bool DescribesWholeSource(ID3v2::Frame* Frame) {
    const TagLib::ByteVector Id = Frame->frameID();
    if (Id == "RVA2") {
        // Volume adjustment of the album holds for each of its parts; any other is the track's.
        const auto* Volume = dynamic_cast<ID3v2::RelativeVolumeFrame*>(Frame);
        return !(Volume != nullptr && IEquals(Volume->identification(), "album"));
    }
    if (Id == "TXXX") {
        const auto* Text = dynamic_cast<ID3v2::UserTextIdentificationFrame*>(Frame);
        return Text != nullptr && Text->description().upper().startsWith("REPLAYGAIN_TRACK_");
    }
    if (Id == "COMM") {
        // iTunes' gapless data: the whole source's delay, padding and length; and its
        // loudness of the whole track.
        const auto* Comment = dynamic_cast<ID3v2::CommentsFrame*>(Frame);
        return Comment != nullptr &&
               (IEquals(Comment->description(), "iTunSMPB") || IEquals(Comment->description(), "iTunNORM"));
    }
    return false;
}

bool IsWholeSourceFrame(ID3v2::Frame* Frame) {
    const TagLib::ByteVector Id = Frame->frameID();
    if (Id == "MLLT" || Id == "SEEK" || Id == "ASPI" || Id == "RVAD") return true;
    return DescribesWholeSource(Frame);
}

// Time stamps of synchronised frames in ms on the source's timeline.
int64_t StampMs(uint32_t Stamp, bool InFrames, const TID3v2CutSpan& Span) {
    if (!InFrames) return Stamp;
    if (Span.SampleRate <= 0) return 0;
    return int64_t{Stamp} * Span.SamplesPerFrame * 1000 / Span.SampleRate;
}

uint32_t ToStamp(int64_t Ms) {
    return static_cast<uint32_t>(std::clamp<int64_t>(Ms, 0, UINT32_MAX - 1));
}

// Chapters cropped to the cut and moved onto its timeline; tables of contents lose the
// chapters left out, and go when nothing is left in them.
void CropChapters(ID3v2::Tag& Tag, const TID3v2CutSpan& Span) {
    const int64_t CutEnd = Span.StartMs + Span.LengthMs;
    std::set<TagLib::ByteVector> Gone;
    const std::vector<ID3v2::Frame*> Chapters = FramesOf(Tag.frameList("CHAP"));
    for (ID3v2::Frame* Frame : Chapters) {
        auto* Chapter = dynamic_cast<ID3v2::ChapterFrame*>(Frame);
        if (Chapter == nullptr) continue;
        const int64_t Start = Chapter->startTime();
        const int64_t End = std::max<int64_t>(Chapter->endTime(), Start);
        const bool Outside = End <= Span.StartMs || Start >= CutEnd;
        // A chapter of no length keeps its place when it lies inside the cut.
        const bool Point = Start == End && Start >= Span.StartMs && Start < CutEnd;
        if (Outside && !Point) {
            Gone.insert(Chapter->elementID());
            Tag.removeFrame(Chapter);
            continue;
        }
        Chapter->setStartTime(ToStamp(std::max(Start, Span.StartMs) - Span.StartMs));
        Chapter->setEndTime(ToStamp(std::min(End, CutEnd) - Span.StartMs));
        // Byte offsets into the source mean nothing in the cut: "not used".
        Chapter->setStartOffset(0xFFFFFFFF);
        Chapter->setEndOffset(0xFFFFFFFF);
    }
    // Tables that end up empty go too, and with them their entries in other tables.
    for (bool Changed = true; Changed;) {
        Changed = false;
        const std::vector<ID3v2::Frame*> Tables = FramesOf(Tag.frameList("CTOC"));
        for (ID3v2::Frame* Frame : Tables) {
            auto* Table = dynamic_cast<ID3v2::TableOfContentsFrame*>(Frame);
            if (Table == nullptr) continue;
            const TagLib::ByteVectorList Children = Table->childElements();
            for (const TagLib::ByteVector& Child : Children)
                if (Gone.count(Child)) Table->removeChildElement(Child);
            if (!Children.isEmpty() && Table->childElements().isEmpty()) {
                Gone.insert(Table->elementID());
                Tag.removeFrame(Table);
                Changed = true;
            }
        }
    }
}

// Synchronised lyrics and event timing cropped to the cut, in milliseconds from its start.
// The lyric line being sung where the cut starts is kept, at its start.
void CropSynchronised(ID3v2::Tag& Tag, const TID3v2CutSpan& Span) {
    const int64_t CutEnd = Span.StartMs + Span.LengthMs;
    const std::vector<ID3v2::Frame*> Lyrics = FramesOf(Tag.frameList("SYLT"));
    for (ID3v2::Frame* Frame : Lyrics) {
        auto* Sylt = dynamic_cast<ID3v2::SynchronizedLyricsFrame*>(Frame);
        if (Sylt == nullptr) continue;
        const bool InFrames = Sylt->timestampFormat() == ID3v2::SynchronizedLyricsFrame::AbsoluteMpegFrames;
        ID3v2::SynchronizedLyricsFrame::SynchedTextList Kept;
        std::optional<ID3v2::SynchronizedLyricsFrame::SynchedText> Current;
        for (const auto& Line : Sylt->synchedText()) {
            const int64_t Ms = StampMs(Line.time, InFrames, Span);
            if (Ms < Span.StartMs) {
                Current = Line;
            } else if (Ms < CutEnd) {
                if (Current && Ms > Span.StartMs) Kept.append({0, Current->text});
                Current.reset();
                Kept.append({ToStamp(Ms - Span.StartMs), Line.text});
            }
        }
        if (Current) Kept.append({0, Current->text});
        if (Kept.isEmpty()) {
            Tag.removeFrame(Sylt);
            continue;
        }
        Sylt->setTimestampFormat(ID3v2::SynchronizedLyricsFrame::AbsoluteMilliseconds);
        Sylt->setSynchedText(Kept);
    }
    const std::vector<ID3v2::Frame*> Timings = FramesOf(Tag.frameList("ETCO"));
    for (ID3v2::Frame* Frame : Timings) {
        auto* Etco = dynamic_cast<ID3v2::EventTimingCodesFrame*>(Frame);
        if (Etco == nullptr) continue;
        const bool InFrames = Etco->timestampFormat() == ID3v2::EventTimingCodesFrame::AbsoluteMpegFrames;
        ID3v2::EventTimingCodesFrame::SynchedEventList Kept;
        for (const auto& Event : Etco->synchedEvents()) {
            const int64_t Ms = StampMs(Event.time, InFrames, Span);
            if (Ms >= Span.StartMs && Ms < CutEnd) Kept.append({ToStamp(Ms - Span.StartMs), Event.type});
        }
        if (Kept.isEmpty()) {
            Tag.removeFrame(Etco);
            continue;
        }
        Etco->setTimestampFormat(ID3v2::EventTimingCodesFrame::AbsoluteMilliseconds);
        Etco->setSynchedEvents(Kept);
    }
}

void SetTextFrame(ID3v2::Tag& Tag, const char* Id, const std::string& Text) {
    Tag.removeFrames(Id);
    if (Text.empty()) return;
    auto* Frame = new ID3v2::TextIdentificationFrame(Id, TagLib::String::Latin1);
    Frame->setText(FromUtf8(Text)); // TagLib picks an encoding that holds the text when it renders
    Tag.addFrame(Frame);
}

void ApplyChanges(ID3v2::Tag& Tag, const TID3v2Changes& Changes) {
    if (Changes.Title) Tag.setTitle(FromUtf8(*Changes.Title));
    if (Changes.Artist) Tag.setArtist(FromUtf8(*Changes.Artist));
    if (Changes.Album) Tag.setAlbum(FromUtf8(*Changes.Album));
    if (Changes.Comment) Tag.setComment(FromUtf8(*Changes.Comment));
    if (Changes.Genre) Tag.setGenre(FromUtf8(*Changes.Genre));
    if (Changes.Year) {
        Tag.removeFrames("TYER");
        SetTextFrame(Tag, "TDRC", *Changes.Year);
    }
    if (Changes.Track) SetTextFrame(Tag, "TRCK", *Changes.Track);
}

// How many frames of each kind; a 2.3 rendering turns TMCL into TIPL's older form.
std::map<std::string, int> KindsOf(const ID3v2::Tag& Tag) {
    std::map<std::string, int> Kinds;
    for (ID3v2::Frame* Frame : Tag.frameList()) {
        std::string Id(Frame->frameID().data(), Frame->frameID().size());
        if (Id == "TMCL") Id = "TIPL";
        ++Kinds[Id];
    }
    return Kinds;
}

// Whether the rendered tag, read again, holds every frame kind of the tag as often.
bool HoldsEveryFrame(const TagLib::ByteVector& Rendered, const std::map<std::string, int>& Expected) {
    TParsedTags Again(Rendered);
    const std::map<std::string, int> Found = KindsOf(Again.Tag());
    for (const auto& [Id, Count] : Expected) {
        const auto At = Found.find(Id);
        if (At == Found.end() || At->second < Count) return false;
    }
    return true;
}

} // namespace

void TID3v2Source::Reset() {
    *this = TID3v2Source();
}

void TID3v2Source::Read(TSourceFile& File, int64_t TagBytes) {
    Reset();
    if (TagBytes < 10) return;
    std::vector<uint8_t> Source(static_cast<size_t>(std::min(TagBytes, File.Size())));
    Source.resize(File.ReadDirect(0, Source.data(), Source.size()));
    if (Source.size() < 10 || std::memcmp(Source.data(), "ID3", 3) != 0) return;

    // Each tag in a row is checked before TagLib reads any.
    for (size_t Offset = 0; Offset + 10 <= Source.size();) {
        const TLayout Layout = LayoutOf(Source.data() + Offset, Source.size() - Offset);
        if (!Layout.Problem.empty()) {
            Damage = "the ID3v2 tag is damaged (" + Layout.Problem + ") and is left out";
            return;
        }
        Offset += Layout.End + ((Source[Offset + 3] == 4 && (Source[Offset + 5] & 0x10)) ? 10 : 0);
        while (Offset < Source.size() && Source[Offset] == 0)
            ++Offset;
        if (Offset + 10 > Source.size() || std::memcmp(Source.data() + Offset, "ID3", 3) != 0) break;
    }

    TParsedTags Parsed(Source);
    ID3v2::Tag& Tag = Parsed.Tag();
    if (Tag.frameList().isEmpty()) return; // nothing in it worth keeping
    Major = static_cast<int>(Tag.header()->majorVersion());
    TagFields.Title = Utf8(Tag.title());
    TagFields.Artist = Utf8(Tag.artist());
    TagFields.Album = Utf8(Tag.album());
    TagFields.Year = FirstText(Tag, "TDRC");
    TagFields.Comment = Utf8(Tag.comment());
    TagFields.Track = FirstText(Tag, "TRCK");
    TagFields.Genre = Utf8(Tag.genre());
    Picture = !Tag.frameList("APIC").isEmpty();
    for (ID3v2::Frame* Frame : Tag.frameList("CHAP")) {
        const auto* Chapter = dynamic_cast<ID3v2::ChapterFrame*>(Frame);
        if (Chapter == nullptr) continue;
        TID3v2Chapter Entry;
        Entry.StartMs = Chapter->startTime();
        Entry.EndMs = Chapter->endTime();
        const ID3v2::FrameList& Titles = Chapter->embeddedFrameList("TIT2");
        if (!Titles.isEmpty()) Entry.Title = Utf8(Titles.front()->toString());
        ChapterList.push_back(Entry);
    }
    std::stable_sort(ChapterList.begin(), ChapterList.end(),
                     [](const TID3v2Chapter& A, const TID3v2Chapter& B) { return A.StartMs < B.StartMs; });
    Bytes = std::move(Source);
}

TID3v2Rendered TID3v2Source::RenderForCut(const TID3v2CutSpan& Span, const TID3v2Changes& Changes) const {
    TID3v2Rendered Result;
    if (!Present()) return Result;
    TParsedTags Parsed(Bytes);
    ID3v2::Tag& Tag = Parsed.Tag();
    const bool HadLength = !Tag.frameList("TLEN").isEmpty();

    const std::vector<ID3v2::Frame*> All = FramesOf(Tag.frameList());
    for (ID3v2::Frame* Frame : All)
        if (IsWholeSourceFrame(Frame)) Tag.removeFrame(Frame);
    CropChapters(Tag, Span);
    CropSynchronised(Tag, Span);
    ApplyChanges(Tag, Changes);
    if (HadLength) SetTextFrame(Tag, "TLEN", std::to_string(std::max<int64_t>(Span.LengthMs, 0)));

    // Padding as TagLib's least, not the source's.
    Tag.header()->setTagSize(0);
    const std::map<std::string, int> Expected = KindsOf(Tag);
    const ID3v2::Version Wanted = Major == 4 ? ID3v2::v4 : ID3v2::v3;
    for (const ID3v2::Version Version : {Wanted, ID3v2::v4}) {
        const TagLib::ByteVector Rendered = Tag.render(Version);
        if (Rendered.size() > 10 && HoldsEveryFrame(Rendered, Expected)) {
            const auto* RenderedBytes = reinterpret_cast<const uint8_t*>(Rendered.data());
            Result.Bytes.assign(RenderedBytes, RenderedBytes + Rendered.size());
            return Result;
        }
    }
    // TagLib drops frames it cannot write again: the source's own bytes keep them.
    Result.Bytes = SourceBytesWithoutLength(Bytes);
    Result.SourceBytes = !Result.Bytes.empty();
    return Result;
}
