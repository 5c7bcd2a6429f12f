#include "GainPlan.h"

#include <algorithm>
#include <cmath>

#include "FrameCrc.h"
#include "SideInfo.h"

namespace {

// Every Layer III granule puts out 576 samples: two a frame in MPEG-1, one in MPEG-2 and 2.5.
constexpr int64_t GranuleSamples = 576;

int64_t FloorDiv(int64_t Value, int64_t Divisor) {
    const int64_t Quotient = Value / Divisor;
    return (Value % Divisor != 0 && (Value < 0) != (Divisor < 0)) ? Quotient - 1 : Quotient;
}

} // namespace

std::string GainRefusal(const TFrameHeader& Reference) {
    if (Reference.Layer != 3)
        return "fades and volume changes need MPEG Layer III; this file is Layer " +
               std::string(Reference.Layer == 1 ? "I" : "II") + " (the plain cut works)";
    if (Reference.BitrateIndex == 0)
        return "fades and volume changes are not made on free-format streams (the plain cut works)";
    return {};
}

int32_t GainStepsOfDecibels(double Decibels) {
    return static_cast<int32_t>(std::lround(Decibels / DecibelsPerGainStep));
}

TGainPlan::TGainPlan(const TGainSettings& Settings, const TCutPlan& Plan, int32_t SampleRate) {
    if (!Settings.Any() || Plan.Empty || SampleRate <= 0 || Plan.SamplesPerFrame <= 0) return;
    Enabled = true;
    Steps = Settings.Steps;
    const auto SamplesOf = [SampleRate](double Seconds) {
        return Seconds > 0.0 ? std::llround(Seconds * SampleRate) : int64_t{0};
    };
    FadeInSamples = SamplesOf(Settings.FadeInSeconds);
    FadeOutSamples = SamplesOf(Settings.FadeOutSeconds);
    SamplesPerFrame = Plan.SamplesPerFrame;
    FirstDecoded = Plan.FirstDecodedSample;
    EndDecoded = Plan.FirstDecodedSample + (Plan.EndSample - Plan.StartSample);
    // A granule's spectrum sounds in the output of its own granule and of the next (the
    // transform's overlap), so the fades are reckoned at the end of the granule: the fade
    // in reaches the granules that end before FirstDecoded + FadeInSamples, the fade out
    // those that end after EndDecoded - FadeOutSamples.
    if (FadeInSamples > 0)
        FirstFullFrame =
            FloorDiv(FirstDecoded + FadeInSamples - GranuleSamples + SamplesPerFrame - 1, SamplesPerFrame);
    if (FadeOutSamples > 0)
        FadeOutFrame = FloorDiv(EndDecoded - FadeOutSamples - SamplesPerFrame, SamplesPerFrame) + 1;
    // Near their full level the fades round to no step at all: those frames stay as they are.
    const auto FullLevel = [this](int64_t Frame) {
        for (int64_t Granule = Frame * SamplesPerFrame; Granule < (Frame + 1) * SamplesPerFrame;
             Granule += GranuleSamples)
            if (StepsAt(Granule) != Steps) return false;
        return true;
    };
    while (FadeInSamples > 0 && FirstFullFrame > 0 && FullLevel(FirstFullFrame - 1))
        --FirstFullFrame;
    // (Both walks end at the latest at the silence beyond the cut's edges.)
    while (FadeOutSamples > 0 && FullLevel(FadeOutFrame))
        ++FadeOutFrame;
}

int32_t TGainPlan::StepsAt(int64_t GranuleStart) const {
    double Fraction = 1.0;
    if (FadeInSamples > 0)
        Fraction = std::min(Fraction, static_cast<double>(GranuleStart + GranuleSamples - FirstDecoded) /
                                          static_cast<double>(FadeInSamples));
    if (FadeOutSamples > 0)
        Fraction = std::min(Fraction, static_cast<double>(EndDecoded - GranuleStart - GranuleSamples) /
                                          static_cast<double>(FadeOutSamples));
    if (Fraction <= 0.0) return Silence;
    if (Fraction >= 1.0) return Steps;
    // The amplitude Fraction in whole steps of 2^(1/4), at most what takes any granule to 0.
    const double Down = std::min(-4.0 * std::log2(Fraction), 512.0);
    return Steps - static_cast<int32_t>(std::lround(Down));
}

bool TGainPlan::Unchanged(int64_t FrameIndex) const {
    return !Enabled || (Steps == 0 && FrameIndex >= FirstFullFrame && FrameIndex < FadeOutFrame);
}

int64_t TGainPlan::UnchangedThrough(int64_t FrameIndex, int64_t Last) const {
    if (!Unchanged(FrameIndex)) return FrameIndex - 1;
    if (!Enabled) return Last;
    return std::min(Last, FadeOutFrame - 1);
}

int64_t TGainPlan::ChangedThrough(int64_t FrameIndex, int64_t Last) const {
    // A volume step changes every frame; fades alone change the frames up to the full
    // level and those from the fade out on.
    if (Steps != 0 || FrameIndex >= FadeOutFrame) return Last;
    return std::min(Last, FirstFullFrame - 1);
}

bool TGainPlan::Apply(uint8_t* Frame, size_t FrameBytes, const TFrameHeader& Header, int64_t FrameIndex) {
    if (Unchanged(FrameIndex)) return false;
    const bool Crc = HasCrc(Frame);
    const size_t SideAt = static_cast<size_t>(SideInfoOffset(Frame));
    if (FrameBytes < SideAt + static_cast<size_t>(SideInfoBytes(Header)) ||
        (Crc && StoredFrameCrc(Frame) != Layer3FrameCrc(Frame, Header))) {
        ++Counts.UnreadableFrames;
        return false;
    }
    uint8_t* Side = Frame + SideAt;
    const TGranules Granules = ReadGranules(Side, Header);
    if (!Granules.Valid) {
        ++Counts.UnreadableFrames;
        return false;
    }
    bool Changed = false;
    const bool OutsideFades = FrameIndex >= FirstFullFrame && FrameIndex < FadeOutFrame;
    for (int32_t Block = 0; Block < Granules.Count; ++Block) {
        const TGranuleFields& Fields = Granules.Fields[static_cast<size_t>(Block)];
        const int64_t Granule = Block / Granules.Channels;
        const int32_t Change =
            OutsideFades ? Steps : StepsAt(FrameIndex * SamplesPerFrame + Granule * GranuleSamples);
        int32_t Gain = 0;
        if (Change != Silence) {
            // A granule without main data sounds the same at any gain: no limit is hit there.
            const int32_t Wanted = Fields.GlobalGain + Change;
            if (Fields.Part23Length > 0 && (Wanted > 255 || Fields.GlobalGain + Steps < 0))
                ++Counts.LimitedGranules;
            Gain = std::clamp(Wanted, 0, 255);
        }
        if (Gain == Fields.GlobalGain) continue;
        SetGlobalGain(Side, Fields.GlobalGainBit, Gain);
        Changed = true;
    }
    if (!Changed) return false;
    if (Crc) StoreFrameCrc(Frame, Layer3FrameCrc(Frame, Header));
    ++Counts.ChangedFrames;
    return true;
}
