// The decode behind MeasureLoudness: the file's audio through libmpg123, trimmed to the
// marks' timeline (the delay a LAME header gives skipped, the padding left out) as the
// analysis counts it, fed to the loudness track.

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <vector>

#include <fcntl.h>
#include <mpg123.h>
#include <unistd.h>

#include "Loudness.h"
#include "Mp3Types.h"

namespace {

struct THandleCloser {
    void operator()(mpg123_handle* Handle) const {
        mpg123_close(Handle);
        mpg123_delete(Handle);
    }
};

struct TFile {
    explicit TFile(const std::string& Name) : Fd(::open(Name.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~TFile() {
        if (Fd >= 0) ::close(Fd);
    }
    TFile(const TFile&) = delete;
    TFile& operator=(const TFile&) = delete;
    int Fd;
};

} // namespace

std::unique_ptr<TLoudnessTrack> MeasureLoudness(const TMp3DataInfo& Info, const std::atomic<bool>* Cancel) {
    static std::once_flag Initialised;
    std::call_once(Initialised, [] { mpg123_init(); });
    TFile File(Info.FileName);
    if (File.Fd < 0) throw std::runtime_error(Info.FileName + ": " + std::strerror(errno));
    int Error = MPG123_OK;
    std::unique_ptr<mpg123_handle, THandleCloser> Handle(mpg123_new(nullptr, &Error));
    if (!Handle)
        throw std::runtime_error(std::string("the decoder cannot start: ") + mpg123_plain_strerror(Error));
    // The timeline's own rule takes the delay off, not the decoder's.
    mpg123_param(Handle.get(), MPG123_REMOVE_FLAGS, MPG123_GAPLESS, 0.0);
    mpg123_param(Handle.get(), MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    mpg123_param(Handle.get(), MPG123_RESYNC_LIMIT, -1, 0.0);
    mpg123_format_none(Handle.get());
    const long* Rates = nullptr;
    size_t RateCount = 0;
    mpg123_rates(&Rates, &RateCount);
    for (size_t Index = 0; Index < RateCount; ++Index)
        mpg123_format(Handle.get(), Rates[Index], MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
    if (mpg123_open_feed(Handle.get()) != MPG123_OK) throw std::runtime_error("the decoder cannot start");

    std::unique_ptr<TLoudnessTrack> Track;
    std::unique_ptr<TLoudnessFeeder> Feeder; // the filter beside the decode
    int64_t Skip = Info.LameHeader ? int64_t{Info.EncoderDelay} + DecoderDelaySamples : 0;
    int64_t Left = Info.TotalSamples;
    int Channels = 0;
    std::vector<unsigned char> Input(64 * 1024);
    int64_t Offset = Info.AudioStart;
    bool InputEnded = false;
    while (Left > 0 && !(Cancel != nullptr && Cancel->load(std::memory_order_relaxed))) {
        off_t Frame = 0;
        unsigned char* Audio = nullptr;
        size_t Bytes = 0;
        const int Status = mpg123_decode_frame(Handle.get(), &Frame, &Audio, &Bytes);
        if (Status == MPG123_NEW_FORMAT) {
            long Rate = 0;
            int Encoding = 0;
            mpg123_getformat(Handle.get(), &Rate, &Channels, &Encoding);
            if (!Track) {
                Track = std::make_unique<TLoudnessTrack>(static_cast<int32_t>(Rate), Channels);
                Feeder = std::make_unique<TLoudnessFeeder>(*Track);
            }
            continue;
        }
        if (Status == MPG123_OK) {
            if (!Feeder || Channels != Track->ChannelCount()) continue;
            const float* Samples = reinterpret_cast<const float*>(Audio);
            int64_t Frames = static_cast<int64_t>(Bytes / sizeof(float)) / Channels;
            const int64_t Skipped = std::min(Skip, Frames);
            Skip -= Skipped;
            Frames = std::min(Frames - Skipped, Left);
            Feeder->Add(Samples + Skipped * Channels, static_cast<size_t>(Frames));
            Left -= Frames;
            continue;
        }
        // A decode error part-way keeps what was measured before it.
        if (Status != MPG123_NEED_MORE || InputEnded) break;
        const size_t Want = static_cast<size_t>(
            std::clamp<int64_t>(Info.AudioEnd - Offset, 0, static_cast<int64_t>(Input.size())));
        ssize_t Got = 0;
        if (Want > 0) {
            do
                Got = ::pread(File.Fd, Input.data(), Want, Offset);
            while (Got < 0 && errno == EINTR);
            if (Got < 0) throw std::runtime_error(Info.FileName + ": " + std::strerror(errno));
        }
        if (Got == 0) {
            InputEnded = true; // lets the decoder give out the last frame it holds
            continue;
        }
        Offset += Got;
        if (mpg123_feed(Handle.get(), Input.data(), static_cast<size_t>(Got)) != MPG123_OK) break;
    }
    if (Feeder) Feeder->Finish();
    if (!Track) Track = std::make_unique<TLoudnessTrack>(std::max(Info.SampleRate, 8000), Info.Mono ? 1 : 2);
    return Track;
}
