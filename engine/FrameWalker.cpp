#include "FrameWalker.h"

#include <cstring>

#include "Mp3Header.h"

namespace {

enum class TStepKind { AudioFrame, InfoTagFrame, ID3v2Tag, NoHeader };

struct TStep {
    TStepKind Kind = TStepKind::NoHeader;
    int64_t Next = 0;
    int32_t FrameBytes = 0;
    double FrameMs = 0.0;
};

// Looks at what starts at Position without moving anything.
TStep ExamineStep(TSourceFile& Source, int64_t Position) {
    TStep Step;
    Step.Next = Position + 4;
    uint8_t Head[4] = {};
    Source.ReadAt(Position, Head, sizeof Head);

    TFrameHeader Header;
    if (DecodeFrameHeader(Head, Header)) {
        uint8_t At36[4];
        uint8_t AtInfoOffset[4];
        const bool Has36 = Source.ReadAt(Position + 36, At36, 4) == 4;
        const bool HasInfoOffset = Source.ReadAt(Position + Header.InfoTagOffset, AtInfoOffset, 4) == 4;
        Step.Next = Position + Header.FrameBytes;
        Step.FrameBytes = Header.FrameBytes;
        Step.FrameMs = Header.FrameMs;
        Step.Kind = IsInfoTagMarker(Has36 ? At36 : nullptr, HasInfoOffset ? AtInfoOffset : nullptr)
                        ? TStepKind::InfoTagFrame
                        : TStepKind::AudioFrame;
    } else if (std::memcmp(Head, "ID3", 3) == 0) {
        uint8_t SizeBytes[4] = {};
        Source.ReadAt(Position + 6, SizeBytes, sizeof SizeBytes);
        Step.Kind = TStepKind::ID3v2Tag;
        Step.Next = Position + 10 + SynchsafeSize(SizeBytes);
    }
    return Step;
}

} // namespace

int64_t SkipToTime(TSourceFile& Source, int64_t TargetMs, int64_t& SkippedBytes, int64_t& SkippedMs) {
    SkippedBytes = 0;
    double SummedMs = 0.0;
    int64_t LastPosition = 0;
    while (Source.Position() < Source.Size() - 4 && static_cast<double>(TargetMs) > SummedMs) {
        int32_t FrameBytes = 0;
        double FrameMs = 0.0;
        LastPosition = SkipNextFrame(Source, FrameBytes, FrameMs);
        SkippedBytes += FrameBytes;
        SummedMs += FrameMs;
    }
    SkippedMs = static_cast<int64_t>(SummedMs);
    return LastPosition;
}

int64_t CopyNextFrame(TSourceFile& Source, TOutputFile& Output, int32_t& FrameBytes, double& FrameMs) {
    const int64_t Position = Source.Position();
    const TStep Step = ExamineStep(Source, Position);
    FrameBytes = 0;
    FrameMs = 0.0;
    if (Step.Kind == TStepKind::AudioFrame) {
        if (Step.Next > Source.Size()) {
            Output.Flush();
            throw EReadError();
        }
        Output.AppendFrom(Source, Position, Step.FrameBytes);
        FrameBytes = Step.FrameBytes;
        FrameMs = Step.FrameMs;
    }
    Source.SetPosition(Step.Next);
    return Step.Next;
}

int64_t SkipNextFrame(TSourceFile& Source, int32_t& FrameBytes, double& FrameMs) {
    const TStep Step = ExamineStep(Source, Source.Position());
    const bool Counts = Step.Kind == TStepKind::AudioFrame;
    FrameBytes = Counts ? Step.FrameBytes : 0;
    FrameMs = Counts ? Step.FrameMs : 0.0;
    Source.SetPosition(Step.Next);
    return Step.Next;
}

void WriteID3v1Tag(TOutputFile& Output, const TID3v1Tag& Tag) {
    Output.Flush();
    const int64_t Size = Output.Size();
    int64_t TagOffset = Size;
    if (Size >= 128) {
        char Existing[3];
        if (Output.ReadAt(Size - 128, Existing, sizeof Existing) == 3 && std::memcmp(Existing, "TAG", 3) == 0)
            TagOffset = Size - 128;
    }
    uint8_t Bytes[128];
    std::memcpy(Bytes, &Tag, 127);
    if (Tag.Track > 0) {
        Bytes[125] = 0;
        Bytes[126] = Tag.Track;
    }
    Bytes[127] = Tag.Genre;
    Output.WriteAt(TagOffset, Bytes, sizeof Bytes);
}
