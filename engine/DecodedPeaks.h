#pragma once
// The exact loudness of the audio, decoded with libmpg123: the peak and the RMS of every
// block of a few dozen to a few hundred samples, on the marks' timeline (the samples a
// gapless decoder plays: the encoder's and the decoder's delay skipped, the padding at
// the end left out). A worker fills the blocks front to back on a thread of its own
// while the window shows what is there; it can be cancelled at any moment.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "LevelPyramid.h"

struct TMp3DataInfo;

// What a decode needs of the analysed file, copied so that the worker owns it.
struct TPeakSource {
    std::string FileName;
    int64_t AudioStart = 0; // the first frame (a header frame included)
    int64_t AudioEnd = 0;
    int32_t SampleRate = 0;
    int64_t TotalSamples = 0; // the timeline's length in samples per channel
    int64_t LeadSamples = 0;  // decoded samples before timeline sample 0
};
TPeakSource PeakSourceOf(const TMp3DataInfo& Info);

// The blocks of one file's timeline. Written by one thread, read by any: a block is
// readable once BlocksDone covers it.
class TDecodedPeaks {
public:
    // Blocks are BlockSamples long, a power of two from 64 up, chosen so that a file of
    // any length has at most MaxBlocks of them (8 MiB, with the levels above).
    static constexpr int64_t MaxBlocks = int64_t{1} << 22;
    static int32_t BlockSamplesFor(int64_t TotalSamples);

    explicit TDecodedPeaks(int64_t TotalSamples);
    TDecodedPeaks(const TDecodedPeaks&) = delete;
    TDecodedPeaks& operator=(const TDecodedPeaks&) = delete;

    int32_t BlockSamples() const { return Samples; }
    int64_t TotalSamples() const { return Total; }
    // All blocks of the timeline, and those decoded so far.
    int64_t Blocks() const { return BlockCount; }
    int64_t BlocksDone() const { return Levels.Count(); }
    bool Complete() const { return BlocksDone() >= BlockCount; }

    // A block: High is its peak, Low its RMS (codes of LevelCode.h).
    TLevelSpan Block(int64_t Index) const { return Levels.At(Index); }
    // The loudest peak and RMS of the decoded blocks that meet samples [First, End);
    // false when none of them is decoded yet.
    bool Over(int64_t FirstSample, int64_t EndSample, TLevelSpan& Span) const;
    size_t Bytes() const { return Levels.Bytes(); }

    // The worker's: the next block. Blocks past the timeline are dropped.
    void Push(TLevelSpan Block) { Levels.Push(Block); }

private:
    int64_t Total;
    int32_t Samples;
    int64_t BlockCount;
    TLevelPyramid Levels{TLevelPyramid::TLowRule::Maximum};
};

enum class TDecodeOutcome { Finished, Cancelled, Failed };

struct TDecodeResult {
    TDecodeOutcome Outcome = TDecodeOutcome::Finished;
    std::string Error; // what failed, for Failed
};

// The timeline's decoded samples as they come, Channels interleaved, for another use of
// the same decode (the loudness measurement).
using TSampleTap = std::function<void(const float* Samples, size_t Frames, int Channels)>;

// Decodes Source's audio into Peaks, front to back, on the calling thread. Progress gets
// the blocks done every so often (about ten times a second); Cancel is looked at between
// reads of the file. A decode error part-way keeps the blocks before it. Tap, when set,
// gets every sample of the timeline too.
TDecodeResult DecodePeaks(const TPeakSource& Source, TDecodedPeaks& Peaks, const std::atomic<bool>& Cancel,
                          const std::function<void(int64_t BlocksDone)>& Progress = {},
                          const TSampleTap& Tap = {});

// A decode on a thread of its own. Progress, Tap and Done are called on that thread; Done
// once, last, also after a cancel. Destroying the worker cancels it and waits for the
// thread, which stops within one read of the file.
class TPeakWorker {
public:
    TPeakWorker(const TPeakSource& Source, std::function<void(int64_t BlocksDone)> Progress,
                std::function<void(const TDecodeResult&)> Done, TSampleTap Tap = {});
    ~TPeakWorker();
    TPeakWorker(const TPeakWorker&) = delete;
    TPeakWorker& operator=(const TPeakWorker&) = delete;

    // Shared, so that a reader may keep the blocks past the worker's end.
    std::shared_ptr<const TDecodedPeaks> Peaks() const { return Result; }
    void Cancel() { Cancelled.store(true); }

private:
    std::shared_ptr<TDecodedPeaks> Result;
    std::atomic<bool> Cancelled{false};
    std::thread Thread;
};
