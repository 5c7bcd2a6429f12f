#include "Mp3Analysis.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include <sys/stat.h>

#include "AudioLayout.h"
#include "FileStreams.h"
#include "FrameWalker.h"
#include "InfoFrame.h"
#include "LameHeader.h"
#include "Layer3Cut.h"
#include "Mp3Header.h"
#include "SideInfo.h"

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

    Info.Version = VersionNumber(Header.Version);
    Info.Layer = Header.Layer;
    Info.Bitrate = Header.Bitrate;
    Info.FreeFormat = Header.BitrateIndex == 0;
    Info.SampleRate = Header.SampleRate;
    Info.Padding = Header.Padding;
    Info.Mono = Header.Mono;
    Info.ChannelMode = static_cast<TChannelMode>(Header.ChannelMode);
    Info.FrameSize = Header.FrameBytes;
    Info.SamplesPerFrame = Header.SamplesPerFrame;
    Info.AudioStart = FrameStart;
    Info.AudioEnd = Trailing.AudioEnd;
    // A tag whose size lied ends where its audio was found; the tag is then read as
    // damaged and left out of cuts, with a word to the user.
    if (Leading.SizePastEnd) Info.ID3v2Size = static_cast<int32_t>(std::min<int64_t>(FrameStart, INT32_MAX));
    Info.ID3v1Size = Trailing.ID3v1Size;
    Info.APESize = Trailing.APESize;

    uint8_t Head[MarkerSearchBytes];
    const size_t Got = Source.ReadAt(FrameStart, Head, sizeof Head);
    Info.Xing = FindFrameMarker(Head, Got, Header).Kind != TMarkerKind::None;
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
    int64_t LastFrameEnd = Info.AudioStart;
    while (Walker.Next(Frame)) {
        LastFrameEnd = Frame.Offset + Frame.Bytes;
        Frames.Add(Frame.Offset, Frame.Bytes, Frame.Header.Bitrate);
        if (Loudness.Collecting()) Loudness.Add(Source, Frame);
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

    // The bitrate shown is the first audio frame's: a header frame written by another
    // muxer may have any bitrate.
    if (FirstBitrate > 0) Info.Bitrate = FirstBitrate;

    TXingHeader Xing;
    if (Info.Xing && ReadXingHeader(Source, Info.AudioStart, Reference, Xing) && Xing.HasLame) {
        const int64_t DecoderLead = int64_t{Xing.EncoderDelay} + DecoderDelaySamples;
        const int64_t DecoderLeadMs = (DecoderLead * 1000 + Info.SampleRate / 2) / Info.SampleRate;
        // A decoder trims the padding from the end only as far as its own delay has pushed
        // samples past it: a padding below that delay trims nothing.
        const int64_t EndTrim = std::max<int64_t>(Xing.EncoderPadding, DecoderDelaySamples);
        if ((Xing.Flags & XingFramesFlag) && Xing.Frames == Info.AudioFrames &&
            int64_t{Xing.EncoderDelay} + EndTrim < FrameSamples) {
            Info.LameHeader = true;
            Info.EncoderDelay = Xing.EncoderDelay;
            Info.EncoderPadding = Xing.EncoderPadding;
            Info.TotalSamples = FrameSamples - Xing.EncoderDelay - EndTrim;
            // The player ignores the delay of other encoders' headers: its clock runs ahead.
            if (!Xing.LameEncoder) PlayerLag = -DecoderLeadMs;
        } else if (Xing.LameEncoder) {
            // Counts that do not hold (joined or cut files): the player still skips the
            // delay at the start, which the timeline keeps.
            PlayerLag = DecoderLeadMs;
        }
    }
    if (!Info.LameHeader) Info.TotalSamples = FrameSamples;
    Info.LeadSamples = Info.LameHeader ? int64_t{Info.EncoderDelay} + DecoderDelaySamples : 0;
    // Rounded up, so that an end mark at the length takes every sample.
    Info.Length = CeilDiv(Info.TotalSamples * 1000, Info.SampleRate);

    // The walk takes the frames of the first stream only: a stream of another format
    // after them (files joined) is said, not silently left out.
    TFrameHeader Changed;
    if (FindFormatChange(Source, LastFrameEnd, Info.AudioEnd, Reference, Changed)) {
        Info.FormatChangeMs = Info.Length;
        Info.FormatChangeSampleRate = Changed.SampleRate;
    }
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
    SaveFailure = TSaveFailure::None;
    // Every way out: a failure names the output unless it names a file of its own, and
    // leaves no totals behind.
    const auto Finish = [this, &Request, &Result](TSaveError Error) {
        if (Error) {
            if (Error.FileName.empty() && Error.What != TSaveFailure::NoSource)
                Error.FileName = Request.OutFileName;
            Result.TotalBytes = 0;
            Result.TotalMs = 0;
        }
        Result.Error = Error;
        SaveFailure = Error.What;
        return Result;
    };
    if (!Info.Valid) return Finish({TSaveFailure::NoSource, {}, 0});
    struct stat Status {};
    if (::stat(Info.FileName.c_str(), &Status) != 0)
        return Finish({TSaveFailure::SourceGone, Info.FileName, errno});
    if (!S_ISREG(Status.st_mode)) return Finish({TSaveFailure::SourceGone, Info.FileName, 0});
    std::unique_ptr<TSourceFile> Source;
    try {
        Source = std::make_unique<TSourceFile>(Info.FileName);
    } catch (const EFOpenError& Error) {
        return Finish({TSaveFailure::SourceNotOpened, Info.FileName, Error.ErrorNumber});
    }
    if (Request.StreamFd < 0 && NamesSource(Request.OutFileName, *Source, Info.FileName))
        return Finish({TSaveFailure::OutputIsSource, Request.OutFileName, 0});
    TOutputFile Output;
    try {
        TSaveError Error = WriteSegment(*Source, Request, Output, Result);
        if (!Error) Error = Output.Commit();
        return Finish(Error);
    } catch (const EReadError& Error) {
        return Finish({TSaveFailure::ReadFailed, Info.FileName, Error.ErrorNumber});
    } catch (const EWriteError& Error) {
        return Finish({TSaveFailure::WriteFailed, Request.OutFileName, Error.ErrorNumber});
    }
}

bool TMp3Analysis::SaveSegment(int32_t StartMs, int32_t EndMs, const std::string& OutFileName, TID3v1Tag Tag,
                               int64_t& TotalBytes, int64_t& TotalMs) {
    const int64_t WideEndMs = EndMs == INT32_MAX ? INT64_MAX : int64_t{EndMs};
    return SaveSegment(int64_t{StartMs}, WideEndMs, OutFileName, Tag, TotalBytes, TotalMs);
}

bool TMp3Analysis::SaveSegment(int64_t StartMs, int64_t EndMs, const std::string& OutFileName, TID3v1Tag Tag,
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

TSaveError TMp3Analysis::CreateOutput(const TSaveRequest& Request, TOutputFile& Output) {
    if (Request.StreamFd < 0) return Output.Create(Request.OutFileName, Request.Replace);
    TSaveError Error = Output.CreateForStream(Request.StreamFd);
    if (Error) Error.FileName = Request.OutFileName;
    return Error;
}

TSaveError TMp3Analysis::WriteSegment(TSourceFile& Source, const TSaveRequest& Request, TOutputFile& Output,
                                      TSaveResult& Result) {
    TFrameHeader Reference;
    if (!ReadReferenceHeader(Source, Info, Reference)) throw EReadError();
    GainReport = {};
    if (Gain.Any() && !GainRefusal(Reference).empty()) throw EGainRefused(GainRefusal(Reference));
    const TID3v1Tag& Tag = Request.Tag;
    const int64_t StartMs = Request.StartMs;
    const int64_t EndMs = Request.EndMs;
    // A save that would hold no audio is refused before anything is created.
    const TSaveError NothingToWrite{TSaveFailure::NothingToWrite, Request.OutFileName, 0};

    TID3v2CutSpan Span;
    Span.SampleRate = Info.SampleRate;
    Span.SamplesPerFrame = Info.SamplesPerFrame;
    if (Info.Layer == 3 && Reference.BitrateIndex != 0) {
        // Sample-exact: a header frame with the cut's own delay and padding, and what
        // the first frames need of the frames before them.
        const TCutPlan Plan = PlanLayer3Cut(Info, Reference, StartMs, EndMs);
        if (Plan.Empty) return NothingToWrite;
        Span.StartMs = Plan.StartSample * 1000 / Info.SampleRate;
        Span.LengthMs = CeilDiv((Plan.EndSample - Plan.StartSample) * 1000, Info.SampleRate);
        if (TSaveError Error = CreateOutput(Request, Output)) return Error;
        WriteID3v2(Output, Span);
        const TLayer3CutResult Cut = WriteLayer3Cut(Source, Info, Reference, &Frames, Plan, Output, Gain);
        GainReport = Cut.Gain;
        // No frames: they have gone since the analysis.
        if (Cut.Bytes == 0 || Cut.Samples <= 0) return NothingToWrite;
        Result.TotalBytes = Cut.Bytes; // the frames: neither tag counted
        if (WantsID3v1Tag(Tag)) WriteID3v1Tag(Output, Tag);
        Result.TotalMs = CeilDiv(Cut.Samples * 1000, Info.SampleRate);
        return {};
    }

    int64_t FirstFrame = 0;
    int64_t EndFrame = 0;
    WholeFramesOf(StartMs, EndMs, FirstFrame, EndFrame);
    if (FirstFrame >= EndFrame) return NothingToWrite;
    const int64_t Lead = Info.LeadSamples;
    Span.StartMs = std::max<int64_t>(FirstFrame * Info.SamplesPerFrame - Lead, 0) * 1000 / Info.SampleRate;
    Span.LengthMs = (EndFrame - FirstFrame) * Info.SamplesPerFrame * 1000 / Info.SampleRate;
    if (TSaveError Error = CreateOutput(Request, Output)) return Error;
    WriteID3v2(Output, Span);
    // Free-format Layer III, whose frames can only be taken whole: the source's header
    // frame stays with a cut of all the audio, whose counts it tells; the first frames
    // of any other cut that take reservoir bytes from frames left out are silenced (their
    // data area kept for the frames after them), so that the cut starts clean.
    const bool Layer3 = Info.Layer == 3;
    if (Layer3 && Info.Xing && FirstFrame == 0 && EndFrame == Info.AudioFrames) {
        Output.AppendFrom(Source, Info.AudioStart, Info.FrameSize);
        Result.TotalBytes += Info.FrameSize;
    }
    int64_t DataSince = 0; // bytes of data area written
    TFrameWalker Walker(Source, Info.AudioStart, Info.AudioEnd, Reference);
    TAudioFrame Frame;
    int64_t Copied = 0;
    while (Walker.Next(Frame) && Frame.Index < EndFrame) {
        if (Frame.Index < FirstFrame) continue;
        if (Layer3 && DataSince < MaxMainDataBegin(Frame.Header)) {
            std::vector<uint8_t> Bytes(static_cast<size_t>(Frame.Bytes));
            if (Source.ReadAt(Frame.Offset, Bytes.data(), Bytes.size()) < Bytes.size()) throw EReadError();
            const size_t DataOffset =
                std::min(static_cast<size_t>(DataAreaOffset(Bytes.data(), Frame.Header)), Bytes.size());
            if (MainDataBegin(Bytes.data(), Frame.Header) > DataSince) {
                const TFrameBytes Silent =
                    BuildSilentFrame(FrameHeaderBytes(Bytes.data(), Bytes[2] >> 4, (Bytes[2] & 2) != 0),
                                     Bytes.data() + DataOffset, Bytes.size() - DataOffset, Bytes.size());
                Output.Flush();
                Output.WriteAt(Output.Size(), Silent.data(), Silent.size());
            } else {
                Output.AppendFrom(Source, Frame.Offset, Frame.Bytes);
            }
            DataSince += static_cast<int64_t>(Bytes.size() - DataOffset);
        } else {
            Output.AppendFrom(Source, Frame.Offset, Frame.Bytes);
        }
        Result.TotalBytes += Frame.Bytes;
        ++Copied;
    }
    if (Copied == 0) return NothingToWrite; // the frames have gone since the analysis

    if (WantsID3v1Tag(Tag)) WriteID3v1Tag(Output, Tag);
    Result.TotalMs = Copied * Info.SamplesPerFrame * 1000 / Info.SampleRate;
    return {};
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

int64_t TMp3Analysis::FirstFrameFrom(int64_t Ms) const {
    if (Ms <= 0) return 0;
    if (Ms >= Info.Length) return Info.AudioFrames;
    // Frame k holds the timeline's samples from k * SamplesPerFrame - Lead: the timeline
    // begins where a gapless decoder's output does, after the encoder's delay and the
    // decoder's own 529 samples when a LAME header gives the delay.
    const int64_t Lead = Info.LeadSamples;
    const int64_t FrameUnits = int64_t{Info.SamplesPerFrame} * 1000; // samples times 1000 per ms
    return std::min(CeilDiv(Ms * Info.SampleRate + Lead * 1000, FrameUnits), Info.AudioFrames);
}

void TMp3Analysis::WholeFramesOf(int64_t StartMs, int64_t EndMs, int64_t& FirstFrame,
                                 int64_t& EndFrame) const {
    // Each frame belongs to the range its start lies in, so that ranges side by side (the
    // pieces of a split) take every frame once: a start mark inside a frame leaves that
    // frame to the range before it, and an end mark inside a frame takes it.
    FirstFrame = FirstFrameFrom(StartMs);
    // An end mark at the length takes every frame to the end.
    EndFrame = EndMs >= Info.Length ? Info.AudioFrames : FirstFrameFrom(EndMs);
    if (EndMs <= StartMs || EndFrame < FirstFrame) EndFrame = FirstFrame;
}
