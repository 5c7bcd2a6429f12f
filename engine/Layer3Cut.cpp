#include "Layer3Cut.h"

#include <algorithm>
#include <array>
#include <deque>
#include <vector>

#include "FrameWalker.h"
#include "InfoFrame.h"
#include "LameHeader.h"
#include "SideInfo.h"

namespace {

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

// How many bytes before the first frame's data area the frames from it on take from the
// reservoir (their main_data_begin beyond the data areas written since).
int32_t ReservoirNeed(const TLayer3CutSource& Source, const TAudioFrame& First, const TCutPlan& Plan) {
    const int32_t MaxReach = MaxMainDataBegin(First.Header);
    TFrameWalker Ahead(Source.File, First.Offset, Source.AudioEnd, Source.Reference);
    int32_t Need = 0;
    int64_t DataSince = 0;
    int64_t Frames = Plan.LastFrame - First.Index + 1;
    TAudioFrame Frame;
    while (DataSince < MaxReach && Frames-- > 0 && Ahead.Next(Frame)) {
        const THead Head = ReadHead(Source.File, Frame);
        Need = static_cast<int32_t>(std::max<int64_t>(Need, Head.MainDataBegin - DataSince));
        DataSince += Head.DataBytes;
    }
    return Need;
}

// Writes the audio frames and keeps what the header frame tells of them.
class TAudioWriter {
public:
    TAudioWriter(TSourceFile& File, TOutputFile& Output, int64_t PlannedFrames)
        : File(File), Output(Output), PlannedFrames(PlannedFrames) {}

    void WriteOwn(const TFrameBytes& Frame, int32_t Bitrate) {
        Note(Bitrate);
        Output.Flush();
        Output.WriteAt(Output.Size(), Frame.data(), Frame.size());
        MusicCrc = LameCrc16(Frame.data(), Frame.size(), MusicCrc);
    }
    void CopySource(const TAudioFrame& Frame) {
        Note(Frame.Header.Bitrate);
        Output.AppendFrom(File, Frame.Offset, Frame.Bytes);
        // The walk has just read this frame into the source's window: its CRC costs no
        // second read of the file.
        int64_t Done = 0;
        while (Done < Frame.Bytes) {
            const uint8_t* Bytes = nullptr;
            const size_t Available = File.ViewAvailable(Frame.Offset + Done, Bytes);
            if (Available == 0) throw EReadError();
            const size_t Take =
                static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(Available), Frame.Bytes - Done));
            MusicCrc = LameCrc16(Bytes, Take, MusicCrc);
            Done += static_cast<int64_t>(Take);
        }
    }
    // The seek table's positions; entries past a walk that ended early take the last.
    const std::array<int64_t, 100>& FinishPositions() {
        for (int Entry = NextEntry; Entry < 100; ++Entry)
            Positions[static_cast<size_t>(Entry)] = Entry > 0 ? Positions[static_cast<size_t>(Entry - 1)] : 0;
        return Positions;
    }

    int64_t Frames = 0;
    bool Vbr = false;
    uint16_t MusicCrc = 0;

private:
    void Note(int32_t Bitrate) {
        if (Frames == 0)
            FirstBitrate = Bitrate;
        else if (Bitrate != FirstBitrate)
            Vbr = true;
        while (NextEntry < 100 && SeekTableFrame(NextEntry, PlannedFrames) <= Frames)
            Positions[static_cast<size_t>(NextEntry++)] = Output.Size();
        ++Frames;
    }

    TSourceFile& File;
    TOutputFile& Output;
    int64_t PlannedFrames;
    int32_t FirstBitrate = 0;
    int NextEntry = 0;
    std::array<int64_t, 100> Positions{};
};

} // namespace

TLayer3CutResult WriteLayer3Cut(const TLayer3CutSource& Source, const TCutPlan& Plan, TOutputFile& Output) {
    TLayer3CutResult Result;
    if (Plan.Empty) return Result;

    TFrameWalker Walker(Source.File, Source.AudioStart, Source.AudioEnd, Source.Reference);
    TAudioFrame Frame;
    bool Found = false;
    TRecentFrames Recent(511);
    while (Walker.Next(Frame)) {
        if (Frame.Index >= Plan.FirstFrame) {
            Found = true;
            break;
        }
        Recent.Add(Frame);
    }
    if (!Found || Frame.Index > Plan.LastFrame) return Result;

    const TFrameHeader First = Frame.Header;
    const THead FirstHead = ReadHead(Source.File, Frame);
    const int32_t Carried = std::min(ReservoirNeed(Source, Frame, Plan), Recent.DataBytes(Source.File));
    const bool Helper = Plan.HelperRequired || Carried > 0;
    const uint8_t* Model = FirstHead.Bytes.data();
    const int32_t FirstBitrateIndex = FirstHead.Bytes[2] >> 4;

    TFrameBytes HelperFrame;
    int32_t HelperBitrateIndex = 0;
    if (Helper) {
        const int32_t NeedBytes = 4 + SideInfoBytes(First) + Carried;
        HelperBitrateIndex = ChooseBitrateIndex(Model, NeedBytes, FirstBitrateIndex);
        const std::vector<uint8_t> Reservoir = Recent.LastDataBytes(Source.File, Carried);
        HelperFrame =
            BuildSilentFrame(HeaderLike(Model, HelperBitrateIndex), Reservoir.data(), Reservoir.size());
    }

    // The header frame's place is kept; it is written last, when the counts are known.
    const int32_t InfoBitrateIndex =
        ChooseBitrateIndex(Model, InfoFrameMinBytes(First), Helper ? HelperBitrateIndex : FirstBitrateIndex);
    const std::array<uint8_t, 4> InfoHeader = HeaderLike(Model, InfoBitrateIndex);
    const std::vector<uint8_t> Placeholder(static_cast<size_t>(FrameBytesOf(InfoHeader)), 0);
    Output.WriteAt(0, Placeholder.data(), Placeholder.size());

    TAudioWriter Writer(Source.File, Output, Plan.AudioFrames(Helper));
    if (Helper) {
        TFrameHeader HelperHeader;
        DecodeFrameHeader(HelperFrame.data(), HelperHeader);
        Writer.WriteOwn(HelperFrame, HelperHeader.Bitrate);
    }
    int64_t DataSince = 0; // bytes of data area written after the helper's
    do {
        if (Frame.Index > Plan.LastFrame) break;
        const THead Head = ReadHead(Source.File, Frame);
        if (Frame.Index < Plan.FirstPlayedFrame && Head.MainDataBegin > Carried + DataSince) {
            // Its reservoir is in neither the cut nor the source: silence instead, in
            // the part that the delay trims. Its data area stays, for the frames after.
            std::vector<uint8_t> Bytes(static_cast<size_t>(Frame.Bytes));
            if (Source.File.ReadAt(Frame.Offset, Bytes.data(), Bytes.size()) < Bytes.size())
                throw EReadError();
            const size_t DataOffset = static_cast<size_t>(Head.DataOffset);
            Writer.WriteOwn(BuildSilentFrame(WithoutCrc(Bytes.data()), Bytes.data() + DataOffset,
                                             Bytes.size() - DataOffset),
                            Frame.Header.Bitrate);
        } else {
            Writer.CopySource(Frame);
        }
        DataSince += Head.DataBytes;
    } while (Walker.Next(Frame));
    Output.Flush();

    const int32_t Delay = Plan.EncoderDelay(Helper);
    const int64_t Spf = Plan.SamplesPerFrame;
    Result.Samples =
        std::min(Plan.EndSample - Plan.StartSample, Writer.Frames * Spf - Delay - DecoderDelaySamples);
    Result.Bytes = Output.Size();

    TInfoFrameContent Content;
    Content.Vbr = Writer.Vbr;
    Content.Frames = static_cast<uint32_t>(Writer.Frames);
    Content.Bytes = static_cast<uint32_t>(Result.Bytes);
    Content.Toc = SeekTable(Writer.FinishPositions(), Result.Bytes);
    Content.Quality = Source.Quality;
    Content.SourceLame = Source.LameExtension;
    Content.EncoderDelay = Delay;
    Content.EncoderPadding = static_cast<int32_t>(Writer.Frames * Spf - Delay - Result.Samples);
    Content.MusicCrc = Writer.MusicCrc;
    const TFrameBytes Info = BuildInfoFrame(InfoHeader, Content);
    Output.WriteAt(0, Info.data(), Info.size());
    return Result;
}

TLayer3CutResult WriteLayer3Cut(TSourceFile& File, const TMp3DataInfo& Info, const TFrameHeader& Reference,
                                int64_t StartMs, int64_t EndMs, TOutputFile& Output) {
    TCutSource Timeline;
    Timeline.SampleRate = Info.SampleRate;
    Timeline.SamplesPerFrame = Info.SamplesPerFrame;
    Timeline.ContextFrames = GranulesPerFrame(Reference) == 2 ? 1 : 2;
    Timeline.AudioFrames = Info.AudioFrames;
    Timeline.TotalSamples = Info.TotalSamples;
    Timeline.LengthMs = Info.Length;
    Timeline.SourceOffset = Info.LameHeader ? int64_t{Info.EncoderDelay} + DecoderDelaySamples : 0;

    TLayer3CutSource Source{File, Info.AudioStart, Info.AudioEnd, Reference};
    // The encoder's settings in the source's LAME extension stay with the cut.
    TXingHeader Xing;
    std::array<uint8_t, LameExtensionBytes> Lame{};
    if (Info.Xing && ReadXingHeader(File, Info.AudioStart, Reference, Xing) && Xing.HasLame &&
        File.ReadAt(Info.AudioStart + Xing.LameOffset, Lame.data(), Lame.size()) == Lame.size()) {
        Source.LameExtension = Lame.data();
        Source.Quality = Xing.Quality;
    }
    return WriteLayer3Cut(Source, PlanCut(Timeline, StartMs, EndMs), Output);
}
