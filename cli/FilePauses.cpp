/*
 * Finds an analysed file's pauses and turns them into split times. The frames' loudness is used
 * only when Fast is set and at least one frame carries loudness. Otherwise the whole audio is
 * decoded into peak blocks, and the pauses in whatever was decoded are kept.
 */
#include "FilePauses.h"

#include <atomic>

#include "DecodedPeaks.h"
#include "TimeWords.h"

TFilePauses FilePauses(const TMp3Analysis& Engine, const TPauseRules& Rules, bool Fast) {
    const TMp3DataInfo& Info = Engine.Info;
    TFilePauses Found;
    if (Fast && Engine.FrameLoudness().Frames() > 0) {
        Found.From = "frames";
        Found.Pauses = FindPauses(Engine.FrameLoudness(), Info.SamplesPerFrame, Info.LeadSamples,
                                  Info.TotalSamples, Rules, Info.SampleRate);
        return Found;
    }
    if (Fast)
        Found.Warnings.push_back(
            "--fast needs Layer III frames with a bitrate; the audio is decoded instead");
    Found.From = "decoded";
    TDecodedPeaks Peaks(Info.TotalSamples);
    // The flag handed to DecodePeaks is const and false, so nothing on this side ever sets it
    // during the decode.
    const std::atomic<bool> Never{false};
    const TDecodeResult Result = DecodePeaks(PeakSourceOf(Info), Peaks, Never);
    if (Result.Outcome == TDecodeOutcome::Failed)
        Found.Warnings.push_back(
            Result.Error + "; pauses up to " +
            FormatTimeMs(PauseMs(Peaks.BlocksDone() * Peaks.BlockSamples(), Info.SampleRate)) + " only");
    Found.Pauses = FindPauses(Peaks, Rules, Info.SampleRate);
    return Found;
}

std::vector<int64_t> PauseSplitTimes(const TMp3Analysis& Engine, const std::vector<TPause>& Pauses) {
    const TMp3DataInfo& Info = Engine.Info;
    std::vector<int64_t> Times;
    for (const TPause& Pause : Pauses) {
        // A pause that starts at sample 0 or reaches the last sample splits nothing off, so it is
        // skipped.
        if (Pause.StartSample == 0 || Pause.EndSample >= Info.TotalSamples) continue;
        const int64_t Ms = PauseMs(Pause.MiddleSample(), Info.SampleRate);
        // A time must lie strictly inside the audio and strictly above the previous one. A middle
        // that rounds to an earlier or equal millisecond is dropped, so the result has no
        // duplicates.
        if (Ms <= 0 || Ms >= Info.Length || (!Times.empty() && Ms <= Times.back())) continue;
        Times.push_back(Ms);
    }
    return Times;
}
