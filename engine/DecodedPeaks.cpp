/*
 * Decodes the audio bytes between AudioStart and AudioEnd with libmpg123 in feed mode and turns
 * the float output into per-block peak and RMS codes. DecodePeaks reads the file in chunks and
 * pushes them into the decoder. It hands each decoded frame to a TBlockMeter, which drops the lead
 * samples, passes the timeline samples to the tap, and pushes each finished block into
 * TDecodedPeaks. TPeakWorker runs DecodePeaks on its own thread, sharing the peaks object and a
 * cancel flag with its owner.
 */
#include "DecodedPeaks.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include <fcntl.h>
#include <mpg123.h>
#include <unistd.h>

#include "Mp3Types.h"

namespace {

struct THandleCloser {
    void operator()(mpg123_handle* Handle) const {
        mpg123_close(Handle);
        mpg123_delete(Handle);
    }
};
using THandle = std::unique_ptr<mpg123_handle, THandleCloser>;

class TFileHandle {
public:
    // On failure Fd stays negative; the caller checks it, and the destructor closes only a valid
    // descriptor.
    explicit TFileHandle(const std::string& FileName) : Fd(::open(FileName.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~TFileHandle() {
        if (Fd >= 0) ::close(Fd);
    }
    TFileHandle(const TFileHandle&) = delete;
    TFileHandle& operator=(const TFileHandle&) = delete;
    int Fd;
};

// Sums one block's samples; hands each full block on.
class TBlockMeter {
public:
    // SkipLeft drops the decoded samples that come before timeline sample 0. SamplesLeft stops the
    // meter at the timeline's end, which leaves the padding out.
    TBlockMeter(TDecodedPeaks& Peaks, int64_t LeadSamples, const TSampleTap& Tap)
        : Peaks(Peaks), Tap(Tap), SkipLeft(LeadSamples), SamplesLeft(Peaks.TotalSamples()) {}

    // Interleaved samples of Channels channels; false once the timeline is full.
    bool Take(const float* Samples, size_t Frames, int Channels) {
        size_t Frame = 0;
        if (SkipLeft > 0) {
            const size_t Skipped =
                static_cast<size_t>(std::min<int64_t>(SkipLeft, static_cast<int64_t>(Frames)));
            SkipLeft -= static_cast<int64_t>(Skipped);
            Frame = Skipped;
        }
        // The tap sees the same span that is summed: the samples after the skip, capped by
        // SamplesLeft before the loop lowers it.
        if (Tap && Frame < Frames && SamplesLeft > 0)
            Tap(Samples + Frame * static_cast<size_t>(Channels),
                static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(Frames - Frame), SamplesLeft)),
                Channels);
        const int32_t BlockSamples = Peaks.BlockSamples();
        while (Frame < Frames && SamplesLeft > 0) {
            // Each run stops at the end of the frame, the end of the block or the end of the
            // timeline. Example: blocks of 64 with InBlock at 60 and 1152 new frames give a run of
            // 4, which closes the block; runs of 64 follow.
            const size_t Run = static_cast<size_t>(std::min<int64_t>(
                {static_cast<int64_t>(Frames - Frame), BlockSamples - InBlock, SamplesLeft}));
            const size_t Values = Run * static_cast<size_t>(Channels);
            Sum(Samples + Frame * static_cast<size_t>(Channels), Values);
            ValueCount += static_cast<int64_t>(Values);
            InBlock += static_cast<int32_t>(Run);
            SamplesLeft -= static_cast<int64_t>(Run);
            Frame += Run;
            // Flushing when SamplesLeft reaches 0 pushes the timeline's last, shorter block as
            // soon as it is complete.
            if (InBlock == BlockSamples || SamplesLeft == 0) Flush();
        }
        return SamplesLeft > 0;
    }

    // The last, shorter block of a stream that ended early.
    void Finish() {
        if (InBlock > 0) Flush();
    }

private:
    // Raises Peak and Squares by Values samples. Four lanes of running sums, maxima and
    // minima, so that no addition waits for the one before it (this runs on every decoded
    // sample, beside the decoder).
    void Sum(const float* From, size_t Values) {
        constexpr size_t Lanes = 4;
        float Most[Lanes];
        float Least[Lanes];
        double Sums[Lanes];
        for (size_t Lane = 0; Lane < Lanes; ++Lane) {
            // Each lane starts from the running Peak, with Least at -Peak, so folding in -Least
            // below keeps the earlier peak. Both the positive and the negative swings count toward
            // the peak.
            Most[Lane] = Peak;
            Least[Lane] = -Peak;
            Sums[Lane] = 0.0;
        }
        const auto Take = [&](size_t Lane, float Value) {
            Most[Lane] = Value > Most[Lane] ? Value : Most[Lane];
            Least[Lane] = Value < Least[Lane] ? Value : Least[Lane];
            Sums[Lane] += double{Value} * Value;
        };
        size_t Index = 0;
        for (; Index + Lanes <= Values; Index += Lanes)
            for (size_t Lane = 0; Lane < Lanes; ++Lane)
                Take(Lane, From[Index + Lane]);
        // Values left over after the groups of four all go to lane 0.
        for (; Index < Values; ++Index)
            Take(0, From[Index]);
        for (size_t Lane = 0; Lane < Lanes; ++Lane) {
            Peak = std::max({Peak, Most[Lane], -Least[Lane]});
            Squares += Sums[Lane];
        }
    }

    void Flush() {
        // ValueCount counts interleaved values, so the RMS is taken over all channels together.
        const double Rms = ValueCount > 0 ? std::sqrt(Squares / static_cast<double>(ValueCount)) : 0.0;
        Peaks.Push({LevelCodeOfAmplitude(Rms), LevelCodeOfAmplitude(Peak)});
        Peak = 0.0f;
        Squares = 0.0;
        ValueCount = 0;
        InBlock = 0;
    }

    TDecodedPeaks& Peaks;
    const TSampleTap& Tap;
    int64_t SkipLeft;
    int64_t SamplesLeft;
    int32_t InBlock = 0;
    float Peak = 0.0f;
    double Squares = 0.0;
    int64_t ValueCount = 0;
};

std::string DecoderError(mpg123_handle* Handle) {
    return std::string("the decoder stopped: ") + mpg123_strerror(Handle);
}

} // namespace

TPeakSource PeakSourceOf(const TMp3DataInfo& Info) {
    TPeakSource Source;
    Source.FileName = Info.FileName;
    Source.AudioStart = Info.AudioStart;
    Source.AudioEnd = Info.AudioEnd;
    Source.SampleRate = Info.SampleRate;
    Source.TotalSamples = Info.TotalSamples;
    Source.LeadSamples = Info.LeadSamples;
    return Source;
}

int32_t TDecodedPeaks::BlockSamplesFor(int64_t TotalSamples) {
    int32_t Samples = 64;
    // The block length doubles until the block count falls under MaxBlocks. An hour at 44100 Hz
    // (158760000 samples) stays at 64. Ten hours end at 512, since 1587600000 / 512 is about 3.1
    // million.
    while (TotalSamples / Samples >= MaxBlocks)
        Samples *= 2;
    return Samples;
}

TDecodedPeaks::TDecodedPeaks(int64_t TotalSamples)
    : Total(std::max<int64_t>(TotalSamples, 0)), Samples(BlockSamplesFor(Total)),
      BlockCount((Total + Samples - 1) / Samples) {
    Levels.Reset(BlockCount, false);
}

bool TDecodedPeaks::Over(int64_t FirstSample, int64_t EndSample, TLevelSpan& Span) const {
    if (EndSample <= FirstSample) return false;
    // The first block is rounded down and the end block up, so every block touching the range is
    // included. With 64-sample blocks, [100, 130) covers blocks 1 and 2.
    const int64_t FirstBlock = std::max<int64_t>(FirstSample, 0) / Samples;
    const int64_t EndBlock = (EndSample + Samples - 1) / Samples;
    return Levels.Over(FirstBlock, EndBlock, Span);
}

TDecodeResult DecodePeaks(const TPeakSource& Source, TDecodedPeaks& Peaks, const std::atomic<bool>& Cancel,
                          const std::function<void(int64_t)>& Progress, const TSampleTap& Tap) {
    static std::once_flag Initialised;
    // std::call_once makes libmpg123's global setup run once, even when several workers start at
    // the same moment.
    std::call_once(Initialised, [] { mpg123_init(); });

    TDecodeResult Result;
    // Each failure path returns a copy of Result with the outcome and the message set.
    const auto Fail = [&Result](std::string Error) {
        Result.Outcome = TDecodeOutcome::Failed;
        Result.Error = std::move(Error);
        return Result;
    };
    TFileHandle File(Source.FileName);
    if (File.Fd < 0) return Fail(Source.FileName + ": " + std::strerror(errno));

    int Error = MPG123_OK;
    THandle Handle(mpg123_new(nullptr, &Error));
    if (!Handle) return Fail(std::string("the decoder cannot start: ") + mpg123_plain_strerror(Error));
    // The timeline's own rule takes the delay off (not the decoder's, which would also
    // trust a LAME header whose frame count does not hold).
    mpg123_param(Handle.get(), MPG123_REMOVE_FLAGS, MPG123_GAPLESS, 0.0);
    mpg123_param(Handle.get(), MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    // Junk of any length between frames is stepped over, as the analysis' walk does.
    mpg123_param(Handle.get(), MPG123_RESYNC_LIMIT, -1, 0.0);
    // The only output format allowed is 32-bit float, mono or stereo, at every rate the library
    // knows. This is what lets the buffers below be read as floats.
    mpg123_format_none(Handle.get());
    const long* Rates = nullptr;
    size_t RateCount = 0;
    mpg123_rates(&Rates, &RateCount);
    for (size_t Index = 0; Index < RateCount; ++Index)
        mpg123_format(Handle.get(), Rates[Index], MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
    // Feed mode: the decoder reads nothing by itself; this loop pushes the bytes in with
    // mpg123_feed.
    if (mpg123_open_feed(Handle.get()) != MPG123_OK) return Fail(DecoderError(Handle.get()));

    TBlockMeter Meter(Peaks, Source.LeadSamples, Tap);
    int Channels = 0;
    std::vector<unsigned char> Input(64 * 1024);
    int64_t Offset = Source.AudioStart;
    auto LastReport = std::chrono::steady_clock::now();
    // Progress is called at most once every 100 ms, unless Always forces a call.
    const auto Report = [&](bool Always) {
        if (!Progress) return;
        const auto Now = std::chrono::steady_clock::now();
        if (!Always && Now - LastReport < std::chrono::milliseconds(100)) return;
        LastReport = Now;
        Progress(Peaks.BlocksDone());
    };

    bool InputEnded = false;
    bool TimelineFull = false;
    while (!TimelineFull) {
        // The flag is checked before every decode call, so a cancel takes effect after at most one
        // more chunk is read.
        if (Cancel.load(std::memory_order_relaxed)) {
            Result.Outcome = TDecodeOutcome::Cancelled;
            return Result;
        }
        off_t Frame = 0;
        unsigned char* Audio = nullptr;
        size_t Bytes = 0;
        const int Status = mpg123_decode_frame(Handle.get(), &Frame, &Audio, &Bytes);
        // The first format, and any change of it, arrives here before any samples. Channels must
        // be known before samples can be counted.
        if (Status == MPG123_NEW_FORMAT) {
            long Rate = 0;
            int Encoding = 0;
            mpg123_getformat(Handle.get(), &Rate, &Channels, &Encoding);
            continue;
        }
        if (Status == MPG123_OK) {
            // Bytes become frames per channel. For example, 1152 stereo floats take 9216 bytes,
            // and 9216 / 4 / 2 = 1152.
            if (Channels > 0 && Bytes > 0)
                TimelineFull = !Meter.Take(reinterpret_cast<const float*>(Audio),
                                           Bytes / sizeof(float) / static_cast<size_t>(Channels), Channels);
            Report(false);
            continue;
        }
        if (Status == MPG123_DONE) break;
        // On any other error, the blocks decoded so far are kept and reported before the failure
        // is returned.
        if (Status != MPG123_NEED_MORE) {
            Meter.Finish();
            Report(true);
            return Fail(DecoderError(Handle.get()));
        }
        // A request for more input after the input has ended means the decoder has given out
        // everything it held.
        if (InputEnded) break;
        // Reading stops at AudioEnd, so the trailing tags are never fed to the decoder. At
        // AudioEnd, Want is 0 and Got stays 0.
        const size_t Want = static_cast<size_t>(
            std::min<int64_t>(static_cast<int64_t>(Input.size()), Source.AudioEnd - Offset));
        ssize_t Got = 0;
        if (Want > 0) {
            // A read interrupted by a signal is retried rather than treated as an error.
            do
                Got = ::pread(File.Fd, Input.data(), Want, Offset);
            while (Got < 0 && errno == EINTR);
            if (Got < 0) return Fail(Source.FileName + ": " + std::strerror(errno));
        }
        if (Got == 0) {
            // Feeding nothing more lets the decoder give out the last frame it holds.
            InputEnded = true;
            continue;
        }
        Offset += Got;
        if (mpg123_feed(Handle.get(), Input.data(), static_cast<size_t>(Got)) != MPG123_OK)
            return Fail(DecoderError(Handle.get()));
    }
    Meter.Finish();
    Report(true);
    return Result;
}

TPeakWorker::TPeakWorker(const TPeakSource& Source, std::function<void(int64_t)> Progress,
                         std::function<void(const TDecodeResult&)> Done, TSampleTap Tap)
    : Result(std::make_shared<TDecodedPeaks>(Source.TotalSamples)) {
    // The body runs after every member is constructed, so the thread sees a ready Result and
    // Cancelled.
    Thread = std::thread(
        [this, Source, Progress = std::move(Progress), Done = std::move(Done), Tap = std::move(Tap)] {
            TDecodeResult Outcome;
            // An exception thrown inside the decode, including one from the Progress or Tap
            // callbacks, becomes a Failed outcome, so Done is still called.
            try {
                Outcome = DecodePeaks(Source, *Result, Cancelled, Progress, Tap);
            } catch (const std::exception& Error) {
                Outcome.Outcome = TDecodeOutcome::Failed;
                Outcome.Error = Error.what();
            }
            if (Done) Done(Outcome);
        });
}

TPeakWorker::~TPeakWorker() {
    // Cancel comes before join, so the thread stops soon. Done may still run on the worker thread
    // while the destructor waits.
    Cancel();
    if (Thread.joinable()) Thread.join();
}
