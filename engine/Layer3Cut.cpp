#include "Layer3Cut.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "FrameWalker.h"
#include "InfoFrame.h"
#include "LameHeader.h"
#include "SideInfo.h"

namespace {

// The most bytes of reservoir a frame's main data can take from the frames before it:
// main_data_begin has 9 bits in MPEG-1 (8 in MPEG-2 and 2.5).
constexpr int32_t MaxReservoirBytes = 511;
// How far before the cut's first frame the walk to it begins, in bytes: the reservoir's
// 511 bytes of data areas, at 1 byte of data area in a frame of 24 bytes at least, lie
// within 12.3 KB. Measured in bytes, so that a split's pieces each read a few kilobytes
// before their first frame, not hundreds.
constexpr int64_t ReservoirReachBytes = 16 * 1024;

// The longest header and side information: 4 + CRC 2 + 32.
constexpr size_t HeadBytes = 38;

struct THead {
    std::array<uint8_t, HeadBytes> Bytes{};
    int32_t DataOffset = 0;
    int32_t DataBytes = 0;
    int32_t MainDataBegin = 0;
};

THead ReadHead(TSourceFile& File, const TAudioFrame& Frame) {
    THead Head;
    const size_t Want = std::min<size_t>(HeadBytes, static_cast<size_t>(Frame.Bytes));
    if (File.ReadAt(Frame.Offset, Head.Bytes.data(), Want) < Want) throw EReadError();
    Head.DataOffset = std::min(DataAreaOffset(Head.Bytes.data(), Frame.Header), Frame.Bytes);
    Head.DataBytes = Frame.Bytes - Head.DataOffset;
    Head.MainDataBegin = MainDataBegin(Head.Bytes.data(), Frame.Header);
    return Head;
}

// Frames before the cut's first one, newest last, as many as the reservoir can reach.
class TRecentFrames {
public:
    explicit TRecentFrames(int32_t MaxReach) : MaxReach(MaxReach) {}
    void Add(const TAudioFrame& Frame) {
        Frames.push_back(Frame);
        // Enough to reach back MaxReach bytes even through frames with 1 byte of data
        // area (the smallest MPEG-2 frames).
        if (Frames.size() > static_cast<size_t>(MaxReach) + 1) Frames.pop_front();
    }
    // The last Count bytes of the frames' data areas, in stream order.
    std::vector<uint8_t> LastDataBytes(TSourceFile& File, int32_t Count) const {
        std::vector<uint8_t> Bytes(static_cast<size_t>(Count));
        size_t Filled = 0;
        for (auto Frame = Frames.rbegin(); Frame != Frames.rend() && Filled < Bytes.size(); ++Frame) {
            const THead Head = ReadHead(File, *Frame);
            const size_t Take = std::min(static_cast<size_t>(Head.DataBytes), Bytes.size() - Filled);
            const int64_t From = Frame->Offset + Frame->Bytes - static_cast<int64_t>(Take);
            if (File.ReadAt(From, Bytes.data() + Bytes.size() - Filled - Take, Take) < Take)
                throw EReadError();
            Filled += Take;
        }
        return Bytes;
    }
    // Bytes of data area they hold, up to MaxReach.
    int32_t DataBytes(TSourceFile& File) const {
        int64_t Total = 0;
        for (auto Frame = Frames.rbegin(); Frame != Frames.rend() && Total < MaxReach; ++Frame)
            Total += ReadHead(File, *Frame).DataBytes;
        return static_cast<int32_t>(std::min<int64_t>(Total, MaxReach));
    }

private:
    int32_t MaxReach;
    std::deque<TAudioFrame> Frames;
};

// The cut's first frames and what they take from the reservoir: how many bytes before
// the first frame's data area the frames from it on reach (their main_data_begin beyond
// the data areas written since), and the frames themselves, as far as that reach goes.
struct TLookAhead {
    int32_t Need = 0;
    std::vector<TAudioFrame> Frames;
    std::vector<THead> Heads;
};

TLookAhead LookAhead(const TLayer3CutSource& Source, const TAudioFrame& First, const TCutPlan& Plan) {
    const int32_t MaxReach = MaxMainDataBegin(First.Header);
    TFrameWalker Ahead(Source.File, First.Offset, Source.AudioEnd, Source.Reference, false);
    TLookAhead Result;
    int64_t DataSince = 0;
    int64_t Frames = Plan.LastFrame - First.Index + 1;
    TAudioFrame Frame;
    // Far enough to see what the frames after the first two reach back to.
    int64_t FirstTwo = 0;
    while (Frames-- > 0 && (Result.Frames.size() < 2 || DataSince < FirstTwo + MaxReach) &&
           Ahead.Next(Frame)) {
        const THead Head = ReadHead(Source.File, Frame);
        Result.Need = static_cast<int32_t>(std::max<int64_t>(Result.Need, Head.MainDataBegin - DataSince));
        DataSince += Head.DataBytes;
        if (Result.Frames.size() < 2) FirstTwo = DataSince;
        Result.Frames.push_back(Frame);
        Result.Heads.push_back(Head);
    }
    return Result;
}

// The first frame, or the first two, rebuilt to take nothing from before them: the
// reservoir bytes they take (Reservoir, the first frame's main_data_begin of them) go
// into their own data areas.
std::vector<TFrameBytes> RebuildFirstFrames(TSourceFile& File, const TLookAhead& Ahead,
                                            const std::vector<uint8_t>& Reservoir) {
    std::vector<std::vector<uint8_t>> Bytes;
    std::vector<uint8_t> Stream = Reservoir;
    for (size_t Frame = 0; Frame < std::min<size_t>(2, Ahead.Frames.size()); ++Frame) {
        const TAudioFrame& Source = Ahead.Frames[Frame];
        Bytes.emplace_back(static_cast<size_t>(Source.Bytes));
        if (File.ReadAt(Source.Offset, Bytes.back().data(), Bytes.back().size()) < Bytes.back().size())
            throw EReadError();
        const size_t DataOffset = static_cast<size_t>(Ahead.Heads[Frame].DataOffset);
        Stream.insert(Stream.end(), Bytes.back().begin() + static_cast<std::ptrdiff_t>(DataOffset),
                      Bytes.back().end());
    }
    const TFrameHeader& First = Ahead.Frames[0].Header;
    const size_t FirstStream = Reservoir.size() + static_cast<size_t>(Ahead.Heads[0].DataBytes);

    // One frame: the reservoir bytes and its own data area.
    const int32_t OneIndex = ChooseBitrateIndex(
        Bytes[0].data(), DataAreaOffset(Bytes[0].data(), First) + static_cast<int32_t>(FirstStream),
        Bytes[0][2] >> 4);
    TFrameBytes One =
        BuildSelfContainedFrame(Bytes[0].data(), First, OneIndex, Reservoir.data(), Reservoir.size());
    if (!One.empty()) return {One};
    if (Bytes.size() < 2) return {};

    // Two frames: the stream from the first one's main data to the end of the second's
    // data area, keeping at its end what the frames after them reach back to.
    int64_t Since = static_cast<int64_t>(Stream.size()); // the stream's end: the third frame's data area
    int64_t Reach = Since;
    for (size_t Frame = 2; Frame < Ahead.Frames.size(); ++Frame) {
        Reach = std::min<int64_t>(Reach, Since - Ahead.Heads[Frame].MainDataBegin);
        Since += Ahead.Heads[Frame].DataBytes;
    }
    std::vector<TRebuildFrame> Frames(2);
    for (size_t Frame = 0; Frame < 2; ++Frame) {
        Frames[Frame].Frame = Bytes[Frame].data();
        Frames[Frame].Header = Ahead.Frames[Frame].Header;
        Frames[Frame].MainDataBytes =
            static_cast<size_t>(MainDataBytes(Bytes[Frame].data(), Frames[Frame].Header));
    }
    const int64_t SecondAt = static_cast<int64_t>(FirstStream) - Ahead.Heads[1].MainDataBegin;
    if (SecondAt < static_cast<int64_t>(Frames[0].MainDataBytes) || Reach < 0) return {};
    Frames[1].MainDataAt = static_cast<size_t>(SecondAt);
    // What the later frames take must lie after the second frame's main data.
    if (Reach < SecondAt + static_cast<int64_t>(Frames[1].MainDataBytes)) return {};
    return RebuildFrames(Frames, Stream, Stream.size() - static_cast<size_t>(Reach));
}

// Writes the audio frames and keeps what the header frame tells of them.
class TAudioWriter {
public:
    // Seek-table positions count from Base, where the header frame begins.
    TAudioWriter(TOutputFile& Output, int64_t PlannedFrames, int64_t Base)
        : Output(Output), PlannedFrames(PlannedFrames), Base(Base) {}

    void WriteOwn(const TFrameBytes& Frame, int32_t Bitrate) {
        Note(Bitrate, 1);
        Output.Flush();
        Output.WriteAt(Output.Size(), Frame.data(), Frame.size());
    }
    // A frame of the source with the gain changed, read straight into the output's queue.
    void CopyChanged(TSourceFile& File, const TAudioFrame& Frame, TGainPlan& Gain) {
        Note(Frame.Header.Bitrate, 1);
        uint8_t* Bytes = Output.AppendSpace(static_cast<size_t>(Frame.Bytes));
        if (File.ReadAt(Frame.Offset, Bytes, static_cast<size_t>(Frame.Bytes)) <
            static_cast<size_t>(Frame.Bytes))
            throw EReadError();
        Gain.Apply(Bytes, static_cast<size_t>(Frame.Bytes), Frame.Header, Frame.Index);
    }
    void CopySource(TSourceFile& File, const TAudioFrame& Frame) {
        Note(Frame.Header.Bitrate, 1);
        Output.AppendFrom(File, Frame.Offset, Frame.Bytes);
    }
    // Frames First to Last of contiguous audio, ending at End, with the gain changed: read
    // in long runs straight into the output's queue and changed there. Returns the index
    // of the first frame not written (Last + 1 when all were) and sets NextOffset to where
    // it begins: a run stops early at bytes that are not the next frame (a file changed
    // since it was analysed), and the walk takes over there.
    int64_t CopyChangedRun(TSourceFile& File, const TFrameHeader& Reference, const TAudioFrame& First,
                           int64_t Last, int64_t End, TGainPlan& Gain, int64_t& NextOffset) {
        int64_t Index = First.Index;
        int64_t Offset = First.Offset;
        while (Index <= Last) {
            const size_t Want =
                static_cast<size_t>(std::min<int64_t>(TOutputFile::BufferBytes, End - Offset));
            const int64_t ChunkAt = Output.Size();
            uint8_t* Bytes = Output.AppendSpace(Want);
            if (File.ReadDirect(Offset, Bytes, Want) < Want) throw EReadError();
            size_t At = 0;
            TFrameHeader Header;
            while (Index <= Last && At + 4 <= Want && DecodeFrameHeaderLike(Bytes + At, Reference, Header) &&
                   At + static_cast<size_t>(Header.FrameBytes) <= Want) {
                Note(Header.Bitrate, 1, ChunkAt + static_cast<int64_t>(At));
                Gain.Apply(Bytes + At, static_cast<size_t>(Header.FrameBytes), Header, Index);
                At += static_cast<size_t>(Header.FrameBytes);
                ++Index;
            }
            Output.GiveBack(Want - At);
            Offset += static_cast<int64_t>(At);
            if (At == 0) break;
        }
        NextOffset = Offset;
        return Index;
    }
    // Frames First to Last of contiguous audio, in one run of bytes, told by the index.
    void CopyIndexed(const TLayer3CutSource& Source, const TAudioFrame& First, int64_t Last, int64_t End) {
        const int64_t Count = Last - First.Index + 1;
        if (Frames == 0) FirstBitrate = First.Header.Bitrate;
        if (!Vbr)
            Vbr = Source.Index->BitratesDifferFrom(Source.File, Source.Reference, FirstBitrate, First.Index,
                                                   Last);
        const int64_t OutputAtFirst = Output.Size() - Base;
        while (NextEntry < SeekTableEntries && SeekTableFrame(NextEntry, PlannedFrames) < Frames + Count) {
            const int64_t Index = First.Index + SeekTableFrame(NextEntry, PlannedFrames) - Frames;
            int64_t Offset = First.Offset;
            TFrameHeader Header;
            if (Index > First.Index &&
                !Source.Index->FrameAt(Source.File, Source.Reference, Index, Offset, Header))
                throw EReadError();
            Positions[static_cast<size_t>(NextEntry++)] = OutputAtFirst + Offset - First.Offset;
        }
        Frames += Count;
        Output.AppendFrom(Source.File, First.Offset, End - First.Offset);
    }
    // The seek table's positions; entries past a walk that ended early take the last.
    const std::array<int64_t, SeekTableEntries>& FinishPositions() {
        for (int Entry = NextEntry; Entry < SeekTableEntries; ++Entry)
            Positions[static_cast<size_t>(Entry)] = Entry > 0 ? Positions[static_cast<size_t>(Entry - 1)] : 0;
        return Positions;
    }

    int64_t Frames = 0;
    bool Vbr = false;

private:
    // Count frames of Bitrate, the first at output offset At (the end of the output by default).
    void Note(int32_t Bitrate, int64_t Count, int64_t At = -1) {
        if (Frames == 0)
            FirstBitrate = Bitrate;
        else if (Bitrate != FirstBitrate)
            Vbr = true;
        while (NextEntry < SeekTableEntries && SeekTableFrame(NextEntry, PlannedFrames) < Frames + Count)
            Positions[static_cast<size_t>(NextEntry++)] = (At < 0 ? Output.Size() : At) - Base;
        Frames += Count;
    }

    TOutputFile& Output;
    int64_t PlannedFrames;
    int64_t Base;
    int32_t FirstBitrate = 0;
    int NextEntry = 0;
    std::array<int64_t, SeekTableEntries> Positions{};
};

// Where the walk to the cut's first frame can begin: far enough before it for every
// reservoir byte the first frames may take, at an entry of the index when the audio is
// contiguous, else at the start of the audio.
int64_t WalkStart(const TLayer3CutSource& Source, const TCutPlan& Plan, int64_t& FirstIndex) {
    FirstIndex = 0;
    if (Source.Index == nullptr || !Source.Index->Contiguous()) return Source.AudioStart;
    int64_t FirstOffset = Source.AudioStart;
    FirstIndex = Source.Index->EntryAtOrBefore(Plan.FirstFrame, FirstOffset);
    int64_t Offset = FirstOffset;
    while (FirstIndex > 0 && FirstOffset - Offset < ReservoirReachBytes)
        FirstIndex = Source.Index->EntryAtOrBefore(FirstIndex - 1, Offset);
    return Offset;
}

// The walk over the source's frames, numbered as the analysis numbered them; it may go
// on from a frame that the index finds.
class TCutWalk {
public:
    TCutWalk(const TLayer3CutSource& Source, const TCutPlan& Plan) : Source(Source) {
        const int64_t From = WalkStart(Source, Plan, IndexBase);
        Walker.emplace(Source.File, From, Source.AudioEnd, Source.Reference, From == Source.AudioStart);
    }
    bool Next(TAudioFrame& Frame) {
        if (!Walker->Next(Frame)) return false;
        Frame.Index += IndexBase;
        return true;
    }
    // Goes on from frame Index at Offset.
    void ContinueAt(int64_t Offset, int64_t Index) {
        Walker.emplace(Source.File, Offset, Source.AudioEnd, Source.Reference, false);
        IndexBase = Index;
    }

private:
    const TLayer3CutSource& Source;
    std::optional<TFrameWalker> Walker;
    int64_t IndexBase = 0;
};

// Phase 1: the cut's first frame, and the reservoir bytes that it and the frames after
// it take from the frames left out (as many as the source holds before it).
struct TCutStart {
    TAudioFrame Frame;
    THead Head;
    TLookAhead Ahead;
    int32_t Carried = 0; // reservoir bytes the cut carries
    std::vector<uint8_t> Reservoir;
};

bool FindFirstFrameAndReservoir(const TLayer3CutSource& Source, const TCutPlan& Plan, TCutWalk& Walk,
                                TCutStart& Start) {
    TRecentFrames Recent(MaxReservoirBytes);
    bool Found = false;
    while (Walk.Next(Start.Frame)) {
        if (Start.Frame.Index >= Plan.FirstFrame) {
            Found = true;
            break;
        }
        Recent.Add(Start.Frame);
    }
    if (!Found || Start.Frame.Index > Plan.LastFrame) return false;
    Start.Head = ReadHead(Source.File, Start.Frame);
    Start.Ahead = LookAhead(Source, Start.Frame, Plan);
    Start.Carried = std::min(Start.Ahead.Need, Recent.DataBytes(Source.File));
    Start.Reservoir = Recent.LastDataBytes(Source.File, Start.Carried);
    return true;
}

// Phase 2: the lead-in. The reservoir bytes go into the first frame itself (or the first
// two), rebuilt to need none, when it alone reaches back that far and frames of its kind
// can hold them; else into a silent frame before it, which also leads a cut whose delay
// would otherwise be negative. The header frame's bitrate follows the frame after it.
struct TLeadIn {
    std::deque<TFrameBytes> Rebuilt; // the first frames, rebuilt
    bool Helper = false;             // a silent frame leads
    TFrameBytes HelperFrame;
    std::array<uint8_t, 4> InfoHeader{};
};

TLeadIn ChooseLeadIn(const TLayer3CutSource& Source, const TCutPlan& Plan, const TCutStart& Start) {
    TLeadIn LeadIn;
    const TFrameHeader& First = Start.Frame.Header;
    const uint8_t* Model = Start.Head.Bytes.data();
    const int32_t FirstBitrateIndex = Model[2] >> 4;
    if (Start.Carried > 0 && Start.Carried == Start.Ahead.Need &&
        Start.Ahead.Need == Start.Head.MainDataBegin) {
        for (TFrameBytes& One : RebuildFirstFrames(Source.File, Start.Ahead, Start.Reservoir))
            LeadIn.Rebuilt.push_back(std::move(One));
    }
    LeadIn.Helper = Plan.HelperRequired || (Start.Carried > 0 && LeadIn.Rebuilt.empty());
    int32_t LeadingBitrateIndex = LeadIn.Rebuilt.empty() ? FirstBitrateIndex : LeadIn.Rebuilt.front()[2] >> 4;
    if (LeadIn.Helper) {
        const int32_t NeedBytes = DataAreaOffset(Model, First) + Start.Carried;
        LeadingBitrateIndex = ChooseBitrateIndex(Model, NeedBytes, FirstBitrateIndex);
        LeadIn.HelperFrame = BuildSilentFrame(FrameHeaderBytes(Model, LeadingBitrateIndex),
                                              Start.Reservoir.data(), Start.Reservoir.size());
    }
    LeadIn.InfoHeader =
        FrameHeaderBytes(Model, ChooseBitrateIndex(Model, InfoFrameMinBytes(First), LeadingBitrateIndex));
    return LeadIn;
}

// Phase 3: the body, after the lead-in: the source's frames from the first one to the
// last, byte for byte (one run where the index finds them), but for a frame before the
// first played one whose reservoir is in neither the cut nor the source (silence
// instead, in the part that the delay trims) and for frames the gain changes.
void CopyBody(const TLayer3CutSource& Source, const TCutPlan& Plan, TCutWalk& Walk, TCutStart& Start,
              TLeadIn& LeadIn, TGainPlan& Gain, TAudioWriter& Writer, TOutputFile& Output) {
    if (LeadIn.Helper) {
        TFrameHeader HelperHeader;
        DecodeFrameHeader(LeadIn.HelperFrame.data(), HelperHeader);
        Writer.WriteOwn(LeadIn.HelperFrame, HelperHeader.Bitrate);
    }
    TAudioFrame& Frame = Start.Frame;
    int64_t DataSince = 0; // bytes of data area written after the helper's
    do {
        if (Frame.Index > Plan.LastFrame) break;
        if (!LeadIn.Rebuilt.empty()) {
            // This frame rebuilt, with the reservoir bytes in it.
            TFrameHeader Header;
            DecodeFrameHeader(LeadIn.Rebuilt.front().data(), Header);
            Gain.Apply(LeadIn.Rebuilt.front().data(), LeadIn.Rebuilt.front().size(), Header, Frame.Index);
            Writer.WriteOwn(LeadIn.Rebuilt.front(), Header.Bitrate);
            LeadIn.Rebuilt.pop_front();
            DataSince += ReadHead(Source.File, Frame).DataBytes;
            continue;
        }
        if (Frame.Index >= Plan.FirstPlayedFrame && Source.Index != nullptr && Source.Index->Contiguous()) {
            // From here on every frame is copied as it stands: one run of bytes, to the
            // end of the last frame, which the index finds without a walk.
            // So are the frames that the gain changes, changed on the way.
            const bool Changes = !Gain.Unchanged(Frame.Index);
            const int64_t RunLast = Changes ? Gain.ChangedThrough(Frame.Index, Plan.LastFrame)
                                            : Gain.UnchangedThrough(Frame.Index, Plan.LastFrame);
            int64_t LastOffset = 0;
            TFrameHeader LastHeader;
            int64_t AfterOffset = 0;
            TFrameHeader AfterHeader;
            if (RunLast > Frame.Index &&
                Source.Index->FrameAt(Source.File, Source.Reference, RunLast, LastOffset, LastHeader) &&
                LastOffset + LastHeader.FrameBytes <= Source.AudioEnd &&
                (RunLast == Plan.LastFrame || Source.Index->FrameAt(Source.File, Source.Reference,
                                                                    RunLast + 1, AfterOffset, AfterHeader))) {
                const int64_t End = LastOffset + LastHeader.FrameBytes;
                int64_t Next = RunLast + 1;
                int64_t NextOffset = AfterOffset;
                if (Changes)
                    Next = Writer.CopyChangedRun(Source.File, Source.Reference, Frame, RunLast, End, Gain,
                                                 NextOffset);
                else
                    Writer.CopyIndexed(Source, Frame, RunLast, End);
                if (Next > Plan.LastFrame) break;
                // (A run that could not even begin leaves this frame to the frame-by-frame copy.)
                if (Next > Frame.Index) {
                    Walk.ContinueAt(NextOffset, Next);
                    continue;
                }
            }
        }
        if (Frame.Index >= Plan.FirstPlayedFrame && !Gain.Unchanged(Frame.Index)) {
            Writer.CopyChanged(Source.File, Frame, Gain);
            continue;
        }
        const THead Head = ReadHead(Source.File, Frame);
        if (Frame.Index < Plan.FirstPlayedFrame && Head.MainDataBegin > Start.Carried + DataSince) {
            // Its reservoir is in neither the cut nor the source: silence instead, in
            // the part that the delay trims. Its data area stays, for the frames after.
            std::vector<uint8_t> Bytes(static_cast<size_t>(Frame.Bytes));
            if (Source.File.ReadAt(Frame.Offset, Bytes.data(), Bytes.size()) < Bytes.size())
                throw EReadError();
            const size_t DataOffset = static_cast<size_t>(Head.DataOffset);
            Writer.WriteOwn(
                BuildSilentFrame(FrameHeaderBytes(Bytes.data(), Bytes[2] >> 4, (Bytes[2] & 2) != 0),
                                 Bytes.data() + DataOffset, Bytes.size() - DataOffset),
                Frame.Header.Bitrate);
        } else if (!Gain.Unchanged(Frame.Index)) {
            Writer.CopyChanged(Source.File, Frame, Gain);
        } else {
            Writer.CopySource(Source.File, Frame);
        }
        DataSince += Head.DataBytes;
    } while (Walk.Next(Frame));
    Output.Flush();
}

// Phase 4: the header frame, written over the place kept for it at InfoFrameAt once the
// counts are known.
TLayer3CutResult FinishHeaderFrame(const TLayer3CutSource& Source, const TCutPlan& Plan,
                                   const TLeadIn& LeadIn, TAudioWriter& Writer, TOutputFile& Output,
                                   int64_t InfoFrameAt) {
    TLayer3CutResult Result;
    const int32_t Delay = Plan.EncoderDelay(LeadIn.Helper);
    const int64_t Spf = Plan.SamplesPerFrame;
    Result.Samples =
        std::min(Plan.EndSample - Plan.StartSample, Writer.Frames * Spf - Delay - DecoderDelaySamples);
    Result.Bytes = Output.Size() - InfoFrameAt;

    TInfoFrameContent Content;
    Content.Vbr = Writer.Vbr;
    // 32-bit fields: a cut beyond 4 GiB keeps the largest count they hold.
    Content.Frames = static_cast<uint32_t>(std::min<int64_t>(Writer.Frames, UINT32_MAX));
    Content.Bytes = static_cast<uint32_t>(std::min<int64_t>(Result.Bytes, UINT32_MAX));
    Content.Toc = SeekTable(Writer.FinishPositions(), Result.Bytes);
    Content.Quality = Source.Quality;
    Content.SourceLame = Source.LameExtension;
    Content.EncoderDelay = Delay;
    Content.EncoderPadding = static_cast<int32_t>(Writer.Frames * Spf - Delay - Result.Samples);
    const TFrameBytes Info = BuildInfoFrame(LeadIn.InfoHeader, Content);
    Output.WriteAt(InfoFrameAt, Info.data(), Info.size());
    return Result;
}

} // namespace

TLayer3CutResult WriteLayer3Cut(const TLayer3CutSource& Source, const TCutPlan& Plan, TOutputFile& Output) {
    if (Plan.Empty) return {};
    TCutWalk Walk(Source, Plan);
    TCutStart Start;
    if (!FindFirstFrameAndReservoir(Source, Plan, Walk, Start)) return {};
    TLeadIn LeadIn = ChooseLeadIn(Source, Plan, Start);

    // The header frame's place is kept (after an ID3v2 tag, when one leads); it is
    // written last.
    const std::vector<uint8_t> Placeholder(static_cast<size_t>(FrameBytesOf(LeadIn.InfoHeader)), 0);
    const int64_t InfoFrameAt = Output.Size();
    Output.WriteAt(InfoFrameAt, Placeholder.data(), Placeholder.size());
    TGainPlan Gain(Source.Gain, Plan, Source.Reference.SampleRate);
    TAudioWriter Writer(Output, Plan.AudioFrames(LeadIn.Helper), InfoFrameAt);
    CopyBody(Source, Plan, Walk, Start, LeadIn, Gain, Writer, Output);

    TLayer3CutResult Result = FinishHeaderFrame(Source, Plan, LeadIn, Writer, Output, InfoFrameAt);
    Result.Gain = Gain.Report();
    return Result;
}

TCutPlan PlanLayer3Cut(const TMp3DataInfo& Info, const TFrameHeader& Reference, int64_t StartMs,
                       int64_t EndMs) {
    TCutSource Timeline;
    Timeline.SampleRate = Info.SampleRate;
    Timeline.SamplesPerFrame = Info.SamplesPerFrame;
    Timeline.ContextFrames = GranulesPerFrame(Reference) == 2 ? 1 : 2;
    Timeline.AudioFrames = Info.AudioFrames;
    Timeline.TotalSamples = Info.TotalSamples;
    Timeline.LengthMs = Info.Length;
    Timeline.SourceOffset = Info.LeadSamples;
    return PlanCut(Timeline, StartMs, EndMs);
}

TLayer3CutResult WriteLayer3Cut(TSourceFile& File, const TMp3DataInfo& Info, const TFrameHeader& Reference,
                                const TFrameIndex* Index, const TCutPlan& Plan, TOutputFile& Output,
                                const TGainSettings& Gain) {
    TLayer3CutSource Source{File, Info.AudioStart, Info.AudioEnd, Reference};
    Source.Gain = Gain;
    // An index of another file, or of this one before it changed, is no use.
    if (Index != nullptr && Index->Frames() == Info.AudioFrames && File.Size() == Info.FileSize)
        Source.Index = Index;
    // The encoder's settings in the source's LAME extension stay with the cut.
    TXingHeader Xing;
    std::array<uint8_t, LameExtensionBytes> Lame{};
    if (Info.Xing && ReadXingHeader(File, Info.AudioStart, Reference, Xing) && Xing.HasLame &&
        File.ReadAt(Info.AudioStart + Xing.LameOffset, Lame.data(), Lame.size()) == Lame.size()) {
        // GStreamer applies the delay and padding after "LAME" only: another encoder's
        // string (ffmpeg's "Lavc...") gives way to ours, its settings stay.
        if (!Xing.LameEncoder) std::copy_n(DefaultEncoder, 9, Lame.begin());
        Source.LameExtension = Lame.data();
        Source.Quality = Xing.Quality;
    }
    return WriteLayer3Cut(Source, Plan, Output);
}
