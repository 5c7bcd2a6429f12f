// The decode behind MeasureLoudness: the waveform's decode of the file (libmpg123, on the
// marks' timeline), its samples fed to the loudness track on a thread beside it.

#include <memory>
#include <stdexcept>

#include "DecodedPeaks.h"
#include "Loudness.h"
#include "Mp3Types.h"

std::unique_ptr<TLoudnessTrack> MeasureLoudness(const TMp3DataInfo& Info, const std::atomic<bool>* Cancel) {
    const TPeakSource Source = PeakSourceOf(Info);
    TDecodedPeaks Peaks(Source.TotalSamples);
    std::unique_ptr<TLoudnessTrack> Track;
    std::unique_ptr<TLoudnessFeeder> Feeder;
    const std::atomic<bool> Never{false};
    const TDecodeResult Result =
        DecodePeaks(Source, Peaks, Cancel != nullptr ? *Cancel : Never, {},
                    [&](const float* Samples, size_t Frames, int Channels) {
                        if (!Track) {
                            Track = std::make_unique<TLoudnessTrack>(Source.SampleRate, Channels);
                            Feeder = std::make_unique<TLoudnessFeeder>(*Track);
                        }
                        // A stream that changes its channels part-way is measured up to there.
                        if (Channels == Track->ChannelCount()) Feeder->Add(Samples, Frames);
                    });
    if (Feeder) Feeder->Finish();
    // A decode error part-way keeps what was measured before it; one before any sample
    // (a file that cannot be opened) is the caller's to report.
    if (Result.Outcome == TDecodeOutcome::Failed && !Track) throw std::runtime_error(Result.Error);
    if (!Track)
        Track = std::make_unique<TLoudnessTrack>(Info.SampleRate > 0 ? Info.SampleRate : 44100,
                                                 Info.Mono ? 1 : 2);
    return Track;
}
