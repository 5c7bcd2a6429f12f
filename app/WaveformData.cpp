/*
 * Gives the waveform page its columns: decoded peaks where the decode has reached the whole
 * column, else an estimate from the frames' loudness, both scaled by any result gain that has been
 * set. The constructor starts a peak worker whose three callbacks run on the worker's thread:
 * progress, the end of the decode, and the decoded samples, which feed a loudness track. The end
 * callback publishes LoudnessDone with release order, and LoudnessReady reads it with acquire
 * order. A reader that sees it set therefore also sees the finished track. Pauses come from the
 * peaks once the decode is complete, else from the frames.
 */
#include "WaveformData.h"

#include <algorithm>

#include "GainChoice.h"

// Track, Feeder and LoudnessDone are declared before Worker, so they exist before any callback can
// run. Peaks is declared after Worker, so Worker->Peaks() is called on a built worker.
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
                                      if (Feeder) Feeder->Finish();
                                      // A cancelled decode never marks the loudness ready, so
                                      // Loudness keeps returning false. A decode that stopped at a
                                      // bad frame still counts, measured as far as it came.
                                      if (Result.Outcome != TDecodeOutcome::Cancelled)
                                          LoudnessDone.store(true, std::memory_order_release);
                                      if (Done) Done(Result);
                                  },
                                  [this](const float* Samples, size_t Count, int Channels) {
                                      // The track is made on the first block, since only then is
                                      // the channel count known. A file that yields no samples
                                      // leaves it null.
                                      if (!Track) {
                                          Track = std::make_unique<TLoudnessTrack>(Rate, Channels);
                                          Feeder = std::make_unique<TLoudnessFeeder>(*Track);
                                      }
                                      // A stream that changes its channels part-way is
                                      // measured up to there.
                                      if (Channels == Track->ChannelCount()) Feeder->Add(Samples, Count);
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
    } else {
        if (Frames.Frames() == 0 || FrameSamples <= 0) return false;
        // Lead shifts timeline samples into the frames' stream. With Lead 529 and 1152 samples per
        // frame, the column [0, 1152) gives frames [0, 2).
        const int64_t FirstFrame = (First + Lead) / FrameSamples;
        const int64_t EndFrame = (End - 1 + Lead) / FrameSamples + 1;
        if (!Frames.Over(FirstFrame, EndFrame, Span)) return false;
        Column = {Span.High, Span.Low, false};
    }
    if (ResultGain.Any()) {
        // One factor per column, taken at its middle sample.
        const double Factor =
            ResultFactorAt(ResultGain, First + (End - First) / 2, ResultStart, ResultEnd, Rate);
        Column.Peak = ScaledLevelCode(Column.Peak, Factor);
        Column.Rms = ScaledLevelCode(Column.Rms, Factor);
    }
    return true;
}

double TWaveformData::DecodedFraction() const {
    // With no blocks, or once decoded, the fraction is 1 so progress shows complete.
    if (Peaks->Blocks() <= 0 || Decoded()) return 1.0;
    return static_cast<double>(Peaks->BlocksDone()) / static_cast<double>(Peaks->Blocks());
}

bool TWaveformData::Loudness(int64_t First, int64_t End, TLoudness& Result) const {
    if (!LoudnessReady()) return false;
    // A file that gave no sample at all has no loudness.
    Result = Track ? Track->Over(First, End) : TLoudness{};
    return true;
}

void TWaveformData::SetResultGain(const TGainSettings& Gain, int64_t MarkStart, int64_t MarkEnd) {
    ResultGain = Gain;
    ResultStart = MarkStart;
    ResultEnd = MarkEnd;
}

std::vector<TPause> TWaveformData::Pauses(const TPauseRules& Rules) const {
    if (Decoded()) return FindPauses(*Peaks, Rules, Rate);
    return FindPauses(Frames, FrameSamples, Lead, Total, Rules, Rate);
}
