#include "WaveformData.h"

#include <algorithm>

TWaveformData::TWaveformData(const TMp3DataInfo& Info, const TFrameLoudness& Frames,
                             std::function<void()> Progress, std::function<void(const TDecodeResult&)> Done)
    : Frames(Frames), Total(Info.TotalSamples), Rate(Info.SampleRate), FrameSamples(Info.SamplesPerFrame),
      Lead(Info.LeadSamples), Worker(std::make_unique<TPeakWorker>(
                                  PeakSourceOf(Info),
                                  [Progress = std::move(Progress)](int64_t) {
                                      if (Progress) Progress();
                                  },
                                  [this, Done = std::move(Done)](const TDecodeResult& Result) {
                                      DecodeFinished.store(Result.Outcome == TDecodeOutcome::Finished);
                                      if (Done) Done(Result);
                                  })),
      Peaks(Worker->Peaks()) {}

TWaveformData::~TWaveformData() {
    Worker.reset(); // cancels and waits, before the frames may go
}

bool TWaveformData::Column(int64_t First, int64_t End, TWaveColumn& Column) const {
    // Decoded where the whole column is, else the frames' estimate.
    const int64_t DecodedEnd = std::min(Peaks->BlocksDone() * Peaks->BlockSamples(), Peaks->TotalSamples());
    TLevelSpan Span;
    if (End <= DecodedEnd && Peaks->Over(First, End, Span)) {
        Column = {Span.High, Span.Low, true};
        return true;
    }
    if (Frames.Frames() == 0 || FrameSamples <= 0) return false;
    const int64_t FirstFrame = (First + Lead) / FrameSamples;
    const int64_t EndFrame = (End - 1 + Lead) / FrameSamples + 1;
    if (!Frames.Over(FirstFrame, EndFrame, Span)) return false;
    Column = {Span.High, Span.Low, false};
    return true;
}

std::vector<TPause> TWaveformData::Pauses(const TPauseRules& Rules) const {
    if (Decoded()) return FindPauses(*Peaks, Rules, Rate);
    return FindPauses(Frames, FrameSamples, Lead, Total, Rules, Rate);
}
