#include "KWeighting.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace {

// The analog filters behind the standard's 48 kHz table, as they are recovered from it:
// the shelf's centre frequency, gain and quality, the share of the gain its band-pass term
// carries, and the high-pass's corner and quality.
constexpr double ShelfHz = 1681.974450955533;
constexpr double ShelfGainDb = 3.999843853973347;
constexpr double ShelfQ = 0.7071752369554196;
constexpr double ShelfBandExponent = 0.4996667741545416;
constexpr double HighPassHz = 38.13547087602444;
constexpr double HighPassQ = 0.5003270373238773;

// A state value this small (-600 dB) is left at zero: a decay into digital silence would
// otherwise reach the denormal numbers, which the processor handles a hundred times slower.
constexpr double Negligible = 1e-30;

double Flushed(double Value) {
    return std::fabs(Value) < Negligible ? 0.0 : Value;
}

// The filter's recursions are the cost: each output waits for the one before it. So each
// output's dependence on the previous output is added last (the rest of the sum does not
// wait for it), and the state stays in registers for a whole run.

// One channel of interleaved audio, Stride floats from frame to frame.
void FilterChannel(const TKWeightingCoefficients& Weights, TKWeighting::TChannel& Memory, const float* In,
                   size_t Stride, size_t Frames, double& Squares, float& Peak) {
    const TBiquad Shelf = Weights.Shelf;
    const double A1 = Weights.HighPass.A1;
    const double A2 = Weights.HighPass.A2;
    double X1 = Memory.X1, X2 = Memory.X2, Y1 = Memory.Y1, Y2 = Memory.Y2, Z1 = Memory.Z1, Z2 = Memory.Z2;
    double Sum = 0.0;
    double Most = Peak;
    for (size_t Frame = 0; Frame < Frames; ++Frame, In += Stride) {
        const double X = *In;
        Most = std::max(Most, std::fabs(X));
        const double Y = (Shelf.B0 * X + Shelf.B1 * X1 + Shelf.B2 * X2 - Shelf.A2 * Y2) - Shelf.A1 * Y1;
        const double Z = ((Y - (Y1 + Y1) + Y2) - A2 * Z2) - A1 * Z1;
        X2 = X1;
        X1 = X;
        Y2 = Y1;
        Y1 = Y;
        Z2 = Z1;
        Z1 = Z;
        Sum += Z * Z;
    }
    Memory = {Flushed(X1), Flushed(X2), Flushed(Y1), Flushed(Y2), Flushed(Z1), Flushed(Z2)};
    Squares += Sum;
    Peak = static_cast<float>(Most);
}

// The left and right channels side by side in one register, so that every operation filters
// both and their two recursions run as one (GCC's and Clang's vectors: SSE2 on x86-64).
using TPair = double __attribute__((vector_size(16)));

void FilterStereo(const TKWeightingCoefficients& Weights, TKWeighting::TChannel* Memory, const float* In,
                  size_t Frames, double& Squares, float& Peak) {
    const auto Both = [](double Value) { return TPair{Value, Value}; };
    const TPair B0 = Both(Weights.Shelf.B0), B1 = Both(Weights.Shelf.B1), B2 = Both(Weights.Shelf.B2);
    const TPair ShelfA1 = Both(Weights.Shelf.A1), ShelfA2 = Both(Weights.Shelf.A2);
    const TPair HighPassA1 = Both(Weights.HighPass.A1), HighPassA2 = Both(Weights.HighPass.A2);
    const TKWeighting::TChannel& Left = Memory[0];
    const TKWeighting::TChannel& Right = Memory[1];
    TPair X1 = {Left.X1, Right.X1}, X2 = {Left.X2, Right.X2};
    TPair Y1 = {Left.Y1, Right.Y1}, Y2 = {Left.Y2, Right.Y2};
    TPair Z1 = {Left.Z1, Right.Z1}, Z2 = {Left.Z2, Right.Z2};
    TPair Sum = {0.0, 0.0};
    // The largest and the smallest sample: two operations where a magnitude would take more.
    TPair Most = Both(Peak);
    TPair Least = -Most;
    for (size_t Frame = 0; Frame < Frames; ++Frame, In += 2) {
        const TPair X = {In[0], In[1]};
        Most = X > Most ? X : Most;
        Least = X < Least ? X : Least;
        const TPair Y = (B0 * X + B1 * X1 + B2 * X2 - ShelfA2 * Y2) - ShelfA1 * Y1;
        const TPair Z = ((Y - (Y1 + Y1) + Y2) - HighPassA2 * Z2) - HighPassA1 * Z1;
        X2 = X1;
        X1 = X;
        Y2 = Y1;
        Y1 = Y;
        Z2 = Z1;
        Z1 = Z;
        Sum += Z * Z;
    }
    for (int Channel = 0; Channel < 2; ++Channel) {
        Memory[Channel] = {Flushed(X1[Channel]), Flushed(X2[Channel]), Flushed(Y1[Channel]),
                           Flushed(Y2[Channel]), Flushed(Z1[Channel]), Flushed(Z2[Channel])};
        Squares += Sum[Channel];
    }
    Peak = static_cast<float>(std::max({Most[0], Most[1], -Least[0], -Least[1]}));
}

} // namespace

TKWeightingCoefficients KWeightingFor(int32_t SampleRate) {
    TKWeightingCoefficients Weights;
    const double Rate = SampleRate;

    double K = std::tan(std::numbers::pi * ShelfHz / Rate);
    const double Vh = std::pow(10.0, ShelfGainDb / 20.0);
    const double Vb = std::pow(Vh, ShelfBandExponent);
    double A0 = 1.0 + K / ShelfQ + K * K;
    Weights.Shelf.B0 = (Vh + Vb * K / ShelfQ + K * K) / A0;
    Weights.Shelf.B1 = 2.0 * (K * K - Vh) / A0;
    Weights.Shelf.B2 = (Vh - Vb * K / ShelfQ + K * K) / A0;
    Weights.Shelf.A1 = 2.0 * (K * K - 1.0) / A0;
    Weights.Shelf.A2 = (1.0 - K / ShelfQ + K * K) / A0;

    // The high-pass keeps the numerator 1, -2, 1 unscaled, as the standard's table does.
    K = std::tan(std::numbers::pi * HighPassHz / Rate);
    A0 = 1.0 + K / HighPassQ + K * K;
    Weights.HighPass.B0 = 1.0;
    Weights.HighPass.B1 = -2.0;
    Weights.HighPass.B2 = 1.0;
    Weights.HighPass.A1 = 2.0 * (K * K - 1.0) / A0;
    Weights.HighPass.A2 = (1.0 - K / HighPassQ + K * K) / A0;
    return Weights;
}

TKWeighting::TKWeighting(int32_t SampleRate, int Channels)
    : Weights(KWeightingFor(SampleRate)), Channels(static_cast<size_t>(std::max(Channels, 0))),
      Memory(this->Channels) {
    // The shelf's digital twin needs the rate to be over twice its frequency.
    if (SampleRate <= 2 * ShelfHz || Channels <= 0)
        throw std::runtime_error("the loudness meter cannot start");
}

void TKWeighting::Add(const float* Interleaved, size_t Frames, double& Squares, float& Peak) {
    if (Channels == 2) {
        FilterStereo(Weights, Memory.data(), Interleaved, Frames, Squares, Peak);
        return;
    }
    for (size_t Channel = 0; Channel < Channels; ++Channel)
        FilterChannel(Weights, Memory[Channel], Interleaved + Channel, Channels, Frames, Squares, Peak);
}
