#pragma once
// The waveform page's data for one open file: the frames' loudness at once, the decoded
// peaks as a worker delivers them, and the pauses of whichever is further along; the same
// decode measures the loudness (EBU R128) for normalising. The worker starts with the
// object and is cancelled (and waited for, which takes no longer than one read of the
// file) when the object goes.

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "DecodedPeaks.h"
#include "GainSettings.h"
#include "KeshMp3.h"
#include "Loudness.h"
#include "Pauses.h"
#include "WaveformView.h"

class TWaveformData : public TWaveformSource {
public:
    // Frames must stay as they are while this object lives (the engine analyses no other
    // file meanwhile). Progress and Done are called on the worker's thread.
    TWaveformData(const TMp3DataInfo& Info, const TFrameLoudness& Frames, std::function<void()> Progress,
                  std::function<void(const TDecodeResult&)> Done);
    ~TWaveformData() override;
    TWaveformData(const TWaveformData&) = delete;
    TWaveformData& operator=(const TWaveformData&) = delete;

    bool Column(int64_t First, int64_t End, TWaveColumn& Column) const override;

    // Whether the decode is done: every block, or as many as the file gave.
    bool Decoded() const { return Peaks->Complete() || DecodeFinished.load(); }
    // The pauses: of the decoded peaks once they are complete, else of the frames.
    std::vector<TPause> Pauses(const TPauseRules& Rules = {}) const;

    // How far the decode has come, from 0 to 1.
    double DecodedFraction() const;
    // Whether the loudness is measured: the decode has ended (at the end, or at a frame
    // it could not decode: then as far as it came).
    bool LoudnessReady() const { return LoudnessDone.load(std::memory_order_acquire); }
    // The loudness of timeline samples [First, End) (not Measured() where nothing could be
    // decoded); false until LoudnessReady.
    bool Loudness(int64_t First, int64_t End, TLoudness& Result) const;

    // The picture shows the stretch [MarkStart, MarkEnd) as a save with Gain makes it:
    // its columns scaled by the volume step and the fades. None at first.
    void SetResultGain(const TGainSettings& Gain, int64_t MarkStart, int64_t MarkEnd);

    int64_t TotalSamples() const { return Total; }
    int32_t SampleRate() const { return Rate; }
    int32_t SamplesPerFrame() const { return FrameSamples; }

private:
    const TFrameLoudness& Frames;
    int64_t Total;
    int32_t Rate;
    int32_t FrameSamples;
    int64_t Lead;
    std::atomic<bool> DecodeFinished{false};
    // Made and fed on the worker's thread; read once LoudnessDone says it is complete.
    std::unique_ptr<TLoudnessTrack> Track;
    std::unique_ptr<TLoudnessFeeder> Feeder;
    std::atomic<bool> LoudnessDone{false};
    TGainSettings ResultGain;
    int64_t ResultStart = 0;
    int64_t ResultEnd = 0;
    std::unique_ptr<TPeakWorker> Worker;
    std::shared_ptr<const TDecodedPeaks> Peaks;
};
