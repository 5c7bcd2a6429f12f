/*
 * Measures BS.1770 loudness and sample peak over 100 ms steps, with one 400 ms block energy and
 * one step peak kept per step, then answers any stretch with a gated mean. TLoudnessTrack filters
 * samples on a single adding thread while any thread queries it through Over under Lock.
 * TLoudnessFeeder gathers a caller's samples into fixed buffers on a bounded queue, and its worker
 * thread hands them to the track. Finish, or the destructor, must run before the track is
 * complete. NormaliseTo turns a measurement into whole gain steps, capped by a peak ceiling.
 */
#include "Loudness.h"

#include <algorithm>

#include "GainSettings.h"

namespace {

// BS.1770: loudness = -0.691 + 10 log10(energy of the K-weighted block).
double EnergyOfLoudness(double Lufs) {
    // A non-finite loudness such as -inf has zero energy instead of NaN.
    return std::isfinite(Lufs) ? std::pow(10.0, (Lufs + 0.691) / 10.0) : 0.0;
}

double LoudnessOfEnergy(double Energy) {
    // Zero energy reads as -inf, which TLoudness::Measured treats as unmeasured.
    return Energy > 0.0 ? -0.691 + 10.0 * std::log10(Energy) : -HUGE_VAL;
}

} // namespace

// At 44100 Hz a step is (44100 + 5) / 10 = 4410 samples, so a block is 17640 samples.
TLoudnessTrack::TLoudnessTrack(int32_t SampleRate, int Channels)
    : Weighting(SampleRate, Channels), Rate(SampleRate), Channels(Channels),
      // 100 ms to the nearest sample (libebur128's step too)
      StepSamples((SampleRate + 5) / 10) {}

TLoudnessTrack::~TLoudnessTrack() = default;

void TLoudnessTrack::Add(const float* Interleaved, size_t Frames) {
    // Only this thread changes InStep and Peak: it reads them freely, and changes them (which
    // Over reads) under the lock.
    while (Frames > 0) {
        // Take stops at the step's end. With InStep 410 of 4410 and 10000 frames, it takes 4000,
        // then 4410, then 1590.
        const size_t Take =
            static_cast<size_t>(std::min<int64_t>(StepSamples - InStep, static_cast<int64_t>(Frames)));
        // The filter runs outside the lock on a local peak, so Over waits only for the bookkeeping
        // below.
        float RunPeak = Peak;
        Weighting.Add(Interleaved, Take, StepSquares[StepsEnded % 4], RunPeak);
        Interleaved += Take * static_cast<size_t>(Channels);
        Frames -= Take;
        std::lock_guard<std::mutex> Guard(Lock);
        Peak = RunPeak;
        InStep += static_cast<int64_t>(Take);
        Added += static_cast<int64_t>(Take);
        if (InStep == StepSamples) EndStep();
    }
}

// With StepsEnded = k, the four slots hold steps k-3 to k, so their sum over 4 * StepSamples is
// that block's mean square. The slot zeroed after the increment is the oldest, reused for step k +
// 1.
void TLoudnessTrack::EndStep() {
    double Energy = 0.0;
    if (StepsEnded >= 3)
        Energy = (StepSquares[0] + StepSquares[1] + StepSquares[2] + StepSquares[3]) /
                 static_cast<double>(4 * StepSamples);
    ++StepsEnded;
    StepSquares[StepsEnded % 4] = 0.0;
    // BlockEnergy and StepPeak grow together, one entry per ended step, so both are indexed by
    // step.
    BlockEnergy.push_back(static_cast<float>(Energy));
    StepPeak.push_back(Peak);
    Peak = 0.0f;
    InStep = 0;
}

int64_t TLoudnessTrack::SamplesAdded() const {
    std::lock_guard<std::mutex> Guard(Lock);
    return Added;
}

TLoudness TLoudnessTrack::Over(int64_t FirstSample, int64_t EndSample) const {
    std::lock_guard<std::mutex> Guard(Lock);
    TLoudness Result;
    const int64_t Steps = static_cast<int64_t>(StepPeak.size());
    const int64_t FirstStep = std::max<int64_t>(0, FirstSample) / StepSamples;
    // Peaks: every step that meets the stretch, and the step being filled when it does.
    float Most = 0.0f;
    bool Any = false;
    for (int64_t Step = FirstStep; Step < Steps && Step * StepSamples < EndSample; ++Step) {
        Most = std::max(Most, StepPeak[static_cast<size_t>(Step)]);
        Any = true;
    }
    // The step still filling, index Steps, covers [Steps * StepSamples, (Steps + 1) *
    // StepSamples). Its running peak counts when that range meets the stretch.
    if (InStep > 0 && Steps * StepSamples < EndSample && (Steps + 1) * StepSamples > FirstSample) {
        Most = std::max(Most, Peak);
        Any = true;
    }
    if (Any && Most > 0.0f) Result.PeakDbfs = 20.0 * std::log10(double{Most});

    // Blocks: those that begin at or after the first sample and end by the last one. The
    // block that ends with step k begins with step k - 3.
    const int64_t FirstBlock = (std::max<int64_t>(0, FirstSample) + StepSamples - 1) / StepSamples + 3;
    // With 4410-sample steps, FirstSample 5000 rounds up to step 2, whose block ends with step 5.
    // EndSample 30000 gives 6, so only block 5, ending at 26460, is taken.
    const int64_t EndBlock = std::min(Steps, EndSample / StepSamples);
    const double AbsoluteGate = EnergyOfLoudness(-70.0);
    double Sum = 0.0;
    int64_t Count = 0;
    for (int64_t Block = FirstBlock; Block < EndBlock; ++Block) {
        const double Energy = BlockEnergy[static_cast<size_t>(Block)];
        if (Energy >= AbsoluteGate) Sum += Energy, ++Count;
    }
    if (Count == 0) return Result;
    // The relative gate: 10 LU below the loudness of the blocks over the absolute gate.
    const double Gate = std::max(AbsoluteGate, Sum / static_cast<double>(Count) / 10.0);
    double GatedSum = 0.0;
    int64_t GatedCount = 0;
    for (int64_t Block = FirstBlock; Block < EndBlock; ++Block) {
        const double Energy = BlockEnergy[static_cast<size_t>(Block)];
        if (Energy >= Gate) GatedSum += Energy, ++GatedCount;
    }
    // GatedCount is at least one, because the loudest counted block is at or above both the
    // absolute gate and the mean.
    Result.IntegratedLufs = LoudnessOfEnergy(GatedSum / static_cast<double>(GatedCount));
    return Result;
}

namespace {

constexpr size_t FeedFrames = 32768; // frames a queued buffer holds
constexpr size_t QueuedBuffers = 8;  // at most, before Add waits

} // namespace

// Worker is declared last, so Lock, Queue and Filling exist before Run starts.
TLoudnessFeeder::TLoudnessFeeder(TLoudnessTrack& Track)
    : Track(Track), Channels(static_cast<size_t>(Track.ChannelCount())), Worker([this] { Run(); }) {
    Filling.reserve(FeedFrames * Channels);
}

TLoudnessFeeder::~TLoudnessFeeder() {
    Finish();
}

void TLoudnessFeeder::Add(const float* Interleaved, size_t Frames) {
    while (Frames > 0) {
        // Filling.size() / Channels is the frames already buffered, so each push holds exactly
        // FeedFrames frames, except the last one from Finish.
        const size_t Take = std::min(Frames, FeedFrames - Filling.size() / Channels);
        Filling.insert(Filling.end(), Interleaved, Interleaved + Take * Channels);
        Interleaved += Take * Channels;
        Frames -= Take;
        if (Filling.size() == FeedFrames * Channels) Push();
    }
}

void TLoudnessFeeder::Push() {
    std::unique_lock<std::mutex> Guard(Lock);
    // The adding thread waits here while eight buffers are queued. Run's notify after each pop
    // releases it.
    Changed.wait(Guard, [this] { return Queue.size() < QueuedBuffers; });
    Queue.push_back(std::move(Filling));
    // A moved-from vector is left in an unspecified state, so it is reset before reuse.
    Filling = {};
    Filling.reserve(FeedFrames * Channels);
    Changed.notify_all();
}

void TLoudnessFeeder::Finish() {
    // Once joined, later calls, the destructor's included, do nothing. Filling has no lock, so Add
    // and Finish belong to one thread.
    if (!Worker.joinable()) return;
    if (!Filling.empty()) Push();
    {
        std::lock_guard<std::mutex> Guard(Lock);
        Ending = true;
    }
    Changed.notify_all();
    Worker.join();
}

void TLoudnessFeeder::Run() {
    while (true) {
        std::vector<float> Buffer;
        {
            std::unique_lock<std::mutex> Guard(Lock);
            Changed.wait(Guard, [this] { return !Queue.empty() || Ending; });
            // The worker stops only when Ending is set and the queue is empty, so every pushed
            // buffer is measured.
            if (Queue.empty()) return;
            Buffer = std::move(Queue.front());
            Queue.pop_front();
        }
        Changed.notify_all();
        Track.Add(Buffer.data(), Buffer.size() / Channels);
    }
}

TNormalisation NormaliseTo(const TLoudness& Loudness, double TargetLufs, double CeilingDbfs) {
    TNormalisation Result;
    Result.ResultLufs = Loudness.IntegratedLufs;
    Result.ResultPeakDbfs = Loudness.PeakDbfs;
    if (!Loudness.Measured()) return Result;
    int32_t Steps = GainStepsOfDecibels(TargetLufs - Loudness.IntegratedLufs);
    // Only a raise is limited. A peak already over the ceiling clamps Room to 0, and the 1e-9
    // keeps an exact multiple of the step from flooring one short.
    if (Steps > 0 && std::isfinite(Loudness.PeakDbfs)) {
        // The most whole steps up that keep the peak at or under the ceiling.
        const int32_t Room = std::max(
            0,
            static_cast<int32_t>(std::floor((CeilingDbfs - Loudness.PeakDbfs) / DecibelsPerGainStep + 1e-9)));
        if (Room < Steps) {
            Steps = Room;
            Result.HeldByPeak = true;
        }
    }
    Result.Steps = Steps;
    Result.ResultLufs = Loudness.IntegratedLufs + Steps * DecibelsPerGainStep;
    if (std::isfinite(Loudness.PeakDbfs))
        Result.ResultPeakDbfs = Loudness.PeakDbfs + Steps * DecibelsPerGainStep;
    return Result;
}
