#include "Mp3Analysis.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>

#include <sys/stat.h>

#include "AudioLayout.h"
#include "FileStreams.h"
#include "FrameWalker.h"
#include "LameHeader.h"
#include "Layer3Cut.h"
#include "Mp3Header.h"

namespace {

bool IsRegularFile(const std::string& FileName) {
    struct stat Status {};
    return !FileName.empty() && ::stat(FileName.c_str(), &Status) == 0 && S_ISREG(Status.st_mode);
}

// Whether OutFileName names the source itself: the same inode when it exists, else the
// same path once links and dots are resolved. Creating the output would truncate it.
bool NamesSource(const std::string& OutFileName, const TSourceFile& Source, const std::string& SourceName) {
    struct stat Status {};
    if (::stat(OutFileName.c_str(), &Status) == 0)
        return Status.st_dev == Source.Device() && Status.st_ino == Source.Inode();
    std::error_code OutError;
    std::error_code SourceError;
    const auto OutPath = std::filesystem::weakly_canonical(OutFileName, OutError);
    const auto SourcePath = std::filesystem::weakly_canonical(SourceName, SourceError);
    return !OutError && !SourceError && OutPath == SourcePath;
}

// Ceil(Numerator / Denominator) for a positive denominator and a numerator of either sign.
int64_t CeilDiv(int64_t Numerator, int64_t Denominator) {
    return Numerator >= 0 ? (Numerator + Denominator - 1) / Denominator : -(-Numerator / Denominator);
}

} // namespace

TMp3Analysis::TMp3Analysis(const std::string& FileName) {
    if (IsRegularFile(FileName)) LoadFile(FileName);
}

void TMp3Analysis::LoadFile(const std::string& FileName) {
    Info = TMp3DataInfo{};
    Info.FileName = FileName;
    ID3v2.Reset();
    PlayerLag = 0;
    Frames.Reset();
    Loudness.Reset(false, 0);

    TSourceFile Source(FileName);
    Info.FileSize = Source.Size();
    AnalyseAudio(Source);
    if (Info.Valid) CountFrames(Source);
    if (Info.Valid && Info.ID3v2Size > 0) ID3v2.Read(Source, Info.ID3v2Size);
}

void TMp3Analysis::AnalyseAudio(TSourceFile& Source) {
    TLeadingTags Leading;
    const bool AudioFollows = ReadLeadingTags(Source, Leading);
    Info.ID3v2Size = Leading.ID3v2Size;
    Info.ZeroPadding = Leading.ZeroPadding;
    if (!AudioFollows) return;

    const TTrailingTags Trailing = ReadTrailingTags(Source, Leading.AudioStart);
    TFrameHeader Header;
    int64_t FrameStart = 0;
    if (!FindFirstFrame(Source, Leading.AudioStart, Trailing.AudioEnd, FrameStart, Header)) return;

    Info.Version = Header.Version;
    Info.Layer = Header.Layer;
    Info.Bitrate = Header.Bitrate;
    Info.SampleRate = Header.SampleRate;
    Info.Padding = Header.Padding;
    Info.Mono = Header.Mono;
    Info.ChannelMode = static_cast<TChannelMode>(Header.ChannelMode);
    Info.FrameSize = Header.FrameBytes;
    Info.SamplesPerFrame = Header.SamplesPerFrame;
    Info.AudioStart = FrameStart;
    Info.AudioEnd = Trailing.AudioEnd;
    Info.ID3v1Size = Trailing.ID3v1Size;
    Info.APESize = Trailing.APESize;

    uint8_t At36[4];
    uint8_t AtInfoOffset[4];
    const bool Has36 = Source.ReadAt(FrameStart + 36, At36, 4) == 4;
    const bool HasInfoOffset = Source.ReadAt(FrameStart + Header.InfoTagOffset, AtInfoOffset, 4) == 4;
    Info.Xing = IsInfoTagMarker(Has36 ? At36 : nullptr, HasInfoOffset ? AtInfoOffset : nullptr);
    Info.Valid = true;

    uint8_t Tag[ID3v1TagBytes];
    if (Info.ID3v1Size == ID3v1TagBytes &&
        Source.ReadAt(Info.FileSize - ID3v1TagBytes, Tag, sizeof Tag) == sizeof Tag)
        Info.Tag = ParseID3v1Tag(Tag);
}

void TMp3Analysis::CountFrames(TSourceFile& Source) {
    TFrameHeader Reference;
    if (!ReadReferenceHeader(Source, Info, Reference)) return;
    const int64_t ExpectedFrames =
        Reference.FrameBytes > 0 ? (Info.AudioEnd - Info.AudioStart) / Reference.FrameBytes + 1 : 0;
    Frames.Reserve(ExpectedFrames);
    Loudness.Reset(CollectLoudness && CarriesFrameLoudness(Reference), ExpectedFrames);
    TFrameWalker Walker(Source, Info.AudioStart, Info.AudioEnd, Reference);
    TAudioFrame Frame;
    int64_t AudioBytes = 0;
    int32_t FirstBitrate = -1;
    while (Walker.Next(Frame)) {
        Frames.Add(Frame.Offset, Frame.Bytes, Frame.Header.Bitrate);
        if (Loudness.Collecting()) Loudness.Add(Source, Frame.Offset, Frame.Bytes, Frame.Header);
        ++Info.AudioFrames;
        AudioBytes += Frame.Bytes;
        if (FirstBitrate < 0) FirstBitrate = Frame.Header.Bitrate;
        if (Frame.Header.Bitrate != FirstBitrate) Info.VariableBitrate = true;
    }
    Loudness.Finish();
    const int64_t FrameSamples = Info.AudioFrames * Info.SamplesPerFrame;
    // kbit/s = bits / seconds / 1000, rounded to the nearest.
    Info.AverageBitrate = FrameSamples > 0
                              ? static_cast<int32_t>((AudioBytes * 8 * Info.SampleRate + FrameSamples * 500) /
                                                     (FrameSamples * 1000))
                              : Info.Bitrate;

    TXingHeader Xing;
    if (Info.Xing && ReadXingHeader(Source, Info.AudioStart, Reference, Xing) && Xing.HasLame) {
        if ((Xing.Flags & XingFramesFlag) && Xing.Frames == Info.AudioFrames &&
            int64_t{Xing.EncoderDelay} + Xing.EncoderPadding < FrameSamples) {
            Info.LameHeader = true;
            Info.EncoderDelay = Xing.EncoderDelay;
            Info.EncoderPadding = Xing.EncoderPadding;
        } else {
            // Counts that do not hold (joined or cut files): the player still skips the
            // delay at the start, which the timeline keeps.
            PlayerLag = ((int64_t{Xing.EncoderDelay} + DecoderDelaySamples) * 1000 + Info.SampleRate / 2) /
                        Info.SampleRate;
        }
    }
    Info.TotalSamples = FrameSamples - Info.EncoderDelay - Info.EncoderPadding;
    Info.LeadSamples = Info.LameHeader ? int64_t{Info.EncoderDelay} + DecoderDelaySamples : 0;
    // Rounded up, so that an end mark at the length takes every sample.
    Info.Length = CeilDiv(Info.TotalSamples * 1000, Info.SampleRate);
}

TSaveError TMp3Analysis::CheckOutput(const std::string& OutFileName, bool Replace) const {
    if (!Info.Valid) return {TSaveFailure::NoSource, {}, 0};
    struct stat Out {};
    if (::stat(OutFileName.c_str(), &Out) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return {}; // the folder's faults show when it is made
        return {TSaveFailure::CreateFailed, OutFileName, errno};
    }
    struct stat Source {};
    if (::stat(Info.FileName.c_str(), &Source) == 0 && Out.st_dev == Source.st_dev &&
        Out.st_ino == Source.st_ino)
        return {TSaveFailure::OutputIsSource, OutFileName, 0};
    if (S_ISDIR(Out.st_mode)) return {TSaveFailure::OutputNotRegular, OutFileName, EISDIR};
    if (!S_ISREG(Out.st_mode)) return {TSaveFailure::OutputNotRegular, OutFileName, 0};
    if (!Replace) return {TSaveFailure::OutputExists, OutFileName, EEXIST};
    return {};
}

TSaveResult TMp3Analysis::Save(const TSaveRequest& Request) {
    TSaveResult Result;
    SaveNote.clear();
    if (!Info.Valid) {
        Result.Error = {TSaveFailure::NoSource, {}, 0};
        return Result;
    }
    struct stat Status {};
    if (::stat(Info.FileName.c_str(), &Status) != 0) {
        Result.Error = {TSaveFailure::SourceGone, Info.FileName, errno};
        return Result;
    }
    if (!S_ISREG(Status.st_mode)) {
        Result.Error = {TSaveFailure::SourceGone, Info.FileName, 0};
        return Result;
    }
    std::unique_ptr<TSourceFile> Source;
    try {
        Source = std::make_unique<TSourceFile>(Info.FileName);
    } catch (const EFOpenError& Error) {
        Result.Error = {TSaveFailure::SourceNotOpened, Info.FileName, Error.ErrorNumber};
        return Result;
    }
    const bool Streamed = Request.StreamFd >= 0;
    if (!Streamed && NamesSource(Request.OutFileName, *Source, Info.FileName)) {
        Result.Error = {TSaveFailure::OutputIsSource, Request.OutFileName, 0};
        return Result;
    }
    TOutputFile Output;
    Result.Error = Streamed ? Output.CreateForStream(Request.StreamFd)
                            : Output.Create(Request.OutFileName, Request.Replace);
    if (Result.Error) {
        if (Streamed) Result.Error.FileName = Request.OutFileName;
        return Result;
    }
    try {
        WriteSegment(*Source, Request, Output, Result);
        Result.Error = Output.Commit();
    } catch (const EReadError& Error) {
        Result.Error = {TSaveFailure::ReadFailed, Info.FileName, Error.ErrorNumber};
    } catch (const EWriteError& Error) {
        Result.Error = {TSaveFailure::WriteFailed, Request.OutFileName, Error.ErrorNumber};
    }
    if (Result.Error) {
        if (Result.Error.FileName.empty()) Result.Error.FileName = Request.OutFileName;
        Result.TotalBytes = 0;
        Result.TotalMs = 0;
    }
    return Result;
}

bool TMp3Analysis::SaveSegment(int32_t StartMs, int32_t EndMs, const std::string& OutFileName, TID3v1Tag Tag,
                               int64_t& TotalBytes, int64_t& TotalMs) {
    TSaveRequest Request;
    Request.StartMs = StartMs;
    Request.EndMs = EndMs;
    Request.OutFileName = OutFileName;
    Request.Tag = Tag;
    const TSaveResult Result = Save(Request);
    TotalBytes = Result.TotalBytes;
    TotalMs = Result.TotalMs;
    switch (Result.Error.What) {
    case TSaveFailure::None:
        return true;
    case TSaveFailure::SourceNotOpened:
        if (Result.Error.ErrorNumber == 0) throw EFOpenError(Result.Error.FileName, "Not a regular file");
        throw EFOpenError(Result.Error.FileName, Result.Error.ErrorNumber);
    case TSaveFailure::ReadFailed:
        throw EReadError(Result.Error.ErrorNumber);
    case TSaveFailure::WriteFailed:
        throw EWriteError(Result.Error.ErrorNumber);
    default:
        return false;
    }
}

void TMp3Analysis::WriteSegment(TSourceFile& Source, const TSaveRequest& Request, TOutputFile& Output,
                                TSaveResult& Result) {
    TFrameHeader Reference;
    if (!ReadReferenceHeader(Source, Info, Reference)) throw EReadError();
    GainReport = {};
    if (Gain.Any() && !GainRefusal(Reference).empty()) throw EGainRefused(GainRefusal(Reference));
    const TID3v1Tag& Tag = Request.Tag;
    const int32_t StartMs = Request.StartMs;
    const int32_t EndMs = Request.EndMs;

    TID3v2CutSpan Span;
    Span.SampleRate = Info.SampleRate;
    Span.SamplesPerFrame = Info.SamplesPerFrame;
    if (Info.Layer == 3 && Reference.BitrateIndex != 0) {
        // Sample-exact: a header frame with the cut's own delay and padding, and what
        // the first frames need of the frames before them.
        const TCutPlan Plan = PlanLayer3Cut(Info, Reference, StartMs, EndMs);
        if (!Plan.Empty) {
            Span.StartMs = Plan.StartSample * 1000 / Info.SampleRate;
            Span.LengthMs = CeilDiv((Plan.EndSample - Plan.StartSample) * 1000, Info.SampleRate);
        }
        WriteID3v2(Output, Span);
        const int64_t TagBytes = Output.Size();
        const TLayer3CutResult Cut =
            WriteLayer3Cut(Source, Info, Reference, &Frames, StartMs, EndMs, Output, Gain);
        GainReport = Cut.Gain;
        if (WantsID3v1Tag(Tag)) WriteID3v1Tag(Output, Tag);
        Result.TotalBytes = Output.Size() - TagBytes;
        Result.TotalMs = CeilDiv(Cut.Samples * 1000, Info.SampleRate);
        return;
    }

    int64_t FirstFrame = 0;
    int64_t EndFrame = 0;
    WholeFramesOf(StartMs, EndMs, FirstFrame, EndFrame);
    const int64_t Lead = Info.LeadSamples;
    Span.StartMs = std::max<int64_t>(FirstFrame * Info.SamplesPerFrame - Lead, 0) * 1000 / Info.SampleRate;
    Span.LengthMs =
        std::max<int64_t>(EndFrame - FirstFrame, 0) * Info.SamplesPerFrame * 1000 / Info.SampleRate;
    WriteID3v2(Output, Span);
    TFrameWalker Walker(Source, Info.AudioStart, Info.AudioEnd, Reference);
    TAudioFrame Frame;
    int64_t Copied = 0;
    while (FirstFrame < EndFrame && Walker.Next(Frame) && Frame.Index < EndFrame) {
        if (Frame.Index < FirstFrame) continue;
        Output.AppendFrom(Source, Frame.Offset, Frame.Bytes);
        Result.TotalBytes += Frame.Bytes;
        ++Copied;
    }

    if (WantsID3v1Tag(Tag)) WriteID3v1Tag(Output, Tag);
    Result.TotalMs = Copied * Info.SamplesPerFrame * 1000 / Info.SampleRate;
}

void TMp3Analysis::WriteID3v2(TOutputFile& Output, const TID3v2CutSpan& Span) {
    if (!KeepID3v2) return;
    if (!ID3v2.Problem().empty()) {
        SaveNote = ID3v2.Problem();
        return;
    }
    const TID3v2Rendered Tag = ID3v2.RenderForCut(Span, ID3v2Changes);
    if (Tag.SourceBytes)
        SaveNote =
            "the ID3v2 tag could not be written again and is kept as the source's bytes, without its length";
    if (!Tag.Bytes.empty()) Output.WriteAt(0, Tag.Bytes.data(), Tag.Bytes.size());
}

void TMp3Analysis::WholeFramesOf(int32_t StartMs, int32_t EndMs, int64_t& FirstFrame,
                                 int64_t& EndFrame) const {
    // Frame k holds the timeline's samples from k * SamplesPerFrame - Lead: the timeline
    // begins where a gapless decoder's output does, after the encoder's delay and the
    // decoder's own 529 samples when a LAME header gives the delay.
    const int64_t Lead = Info.LeadSamples;
    const int64_t FrameUnits = int64_t{Info.SamplesPerFrame} * 1000; // samples times 1000 per ms
    const int64_t Rate = Info.SampleRate;
    // The first frame that starts at or after the start mark; a start mark inside a
    // frame leaves that frame out.
    FirstFrame = StartMs > 0 ? CeilDiv(int64_t{StartMs} * Rate + Lead * 1000, FrameUnits) : 0;
    // Widened, so that marks far apart cannot wrap around into a negative span.
    const int64_t SpanMs = int64_t{EndMs} - StartMs;
    if (SpanMs <= 0) {
        EndFrame = FirstFrame;
    } else if (EndMs >= Info.Length) {
        EndFrame = Info.AudioFrames; // an end mark at the length takes every frame to the end
    } else {
        // Frames from the first one until their duration reaches the span; from the
        // start of the audio, the frames that the lead pushes the span into too.
        EndFrame = FirstFrame + CeilDiv(SpanMs * Rate + (StartMs > 0 ? 0 : Lead * 1000), FrameUnits);
    }
    EndFrame = std::min(EndFrame, Info.AudioFrames);
}
