#pragma once
// The loudness of decoded audio, as EBU R128 and ITU-R BS.1770 measure it (through the
// K-weighting of KWeighting.h): the energy of every 400 ms block, one every 100 ms, and the
// sample peak of every 100 ms, kept for the whole timeline so that the integrated
// loudness of any stretch of it (the file, the marked stretch) is one gating pass over
// the blocks inside it. About 12 bytes a 100 ms: 4.3 MB for ten hours.

#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "KWeighting.h"

struct TLoudness {
    double IntegratedLufs = -HUGE_VAL; // -inf: silence, or shorter than one 400 ms block
    double PeakDbfs = -HUGE_VAL;       // sample peak; -inf: silence
    bool Measured() const { return std::isfinite(IntegratedLufs); }
};

class TLoudnessTrack {
public:
    TLoudnessTrack(int32_t SampleRate, int Channels);
    ~TLoudnessTrack();
    TLoudnessTrack(const TLoudnessTrack&) = delete;
    TLoudnessTrack& operator=(const TLoudnessTrack&) = delete;

    // The next Frames samples of the timeline, Channels interleaved. One thread adds,
    // any may ask.
    void Add(const float* Interleaved, size_t Frames);
    int64_t SamplesAdded() const;

    // The stretch [FirstSample, EndSample) of the timeline, as far as it has been added:
    // the 400 ms blocks that lie inside it, the peaks of the 100 ms steps that meet it.
    TLoudness Over(int64_t FirstSample, int64_t EndSample) const;
    TLoudness Whole() const { return Over(0, SamplesAdded()); }

    int32_t SampleRate() const { return Rate; }
    int ChannelCount() const { return Channels; }

private:
    void EndStep(); // with Lock held

    TKWeighting Weighting;
    int32_t Rate;
    int Channels;
    int64_t StepSamples;
    // The sums of the weighted squares of the last four steps, the one being filled at
    // StepsEnded % 4: a block's energy is four sums, not 400 ms of samples summed again.
    double StepSquares[4] = {};
    int64_t StepsEnded = 0;
    mutable std::mutex Lock;
    // Per 100 ms step k: the energy of the 400 ms block that ends with it (0 for the
    // first three steps, which end no whole block) and the step's own peak.
    std::vector<float> BlockEnergy;
    std::vector<float> StepPeak;
    int64_t InStep = 0;
    float Peak = 0.0f;
    int64_t Added = 0;
};

// Feeds a track on a thread of its own, so that a decode and the loudness filter (as
// costly as the decode) run side by side. Samples are copied into a short queue; Add
// waits while it is full, so memory stays bounded.
class TLoudnessFeeder {
public:
    explicit TLoudnessFeeder(TLoudnessTrack& Track);
    // Finishes.
    ~TLoudnessFeeder();
    TLoudnessFeeder(const TLoudnessFeeder&) = delete;
    TLoudnessFeeder& operator=(const TLoudnessFeeder&) = delete;

    void Add(const float* Interleaved, size_t Frames);
    // Measures what is queued and stops the thread; the track is then complete.
    void Finish();

private:
    void Push();
    void Run();

    TLoudnessTrack& Track;
    size_t Channels;
    std::vector<float> Filling;
    std::mutex Lock;
    std::condition_variable Changed;
    std::deque<std::vector<float>> Queue;
    bool Ending = false;
    std::thread Worker;
};

// The whole-step volume change (steps of 2^(1/4), about 1.5 dB) that brings Loudness
// nearest to TargetLufs without raising the peak over CeilingDbfs; a source whose peak
// is already over the ceiling is not raised, nor lowered for it.
struct TNormalisation {
    int32_t Steps = 0;
    bool HeldByPeak = false; // the peak allowed fewer steps up than the loudness asked for
    double ResultLufs = -HUGE_VAL;
    double ResultPeakDbfs = -HUGE_VAL;
};
TNormalisation NormaliseTo(const TLoudness& Loudness, double TargetLufs, double CeilingDbfs = -1.0);

// Decodes the analysed file's audio (Layer I, II or III; libmpg123) and measures its
// whole timeline. Cancel, when set, is looked at between reads and ends the decode
// early (the track then holds what was measured). Throws std::runtime_error when the
// file cannot be read or the decoder cannot start.
struct TMp3DataInfo;
std::unique_ptr<TLoudnessTrack> MeasureLoudness(const TMp3DataInfo& Info,
                                                const std::atomic<bool>* Cancel = nullptr);
