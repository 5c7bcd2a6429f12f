#pragma once
// The K-weighting of ITU-R BS.1770, the ear's curve that loudness is measured through: a
// high shelf of about +4 dB above 1.5 kHz, then a high-pass at about 38 Hz (the "RLB"
// curve). Both are second-order sections derived for the sample rate by the bilinear
// transform from the standard's analog filters, so that every rate gets the same curve
// (at 48 kHz they are the standard's own table).

#include <cstddef>
#include <cstdint>
#include <vector>

// One second-order section, a0 normalised to 1:
// y[n] = B0 x[n] + B1 x[n-1] + B2 x[n-2] - A1 y[n-1] - A2 y[n-2].
struct TBiquad {
    double B0 = 1.0, B1 = 0.0, B2 = 0.0, A1 = 0.0, A2 = 0.0;
};

struct TKWeightingCoefficients {
    TBiquad Shelf;
    TBiquad HighPass; // its numerator is always 1, -2, 1
};
TKWeightingCoefficients KWeightingFor(int32_t SampleRate);

// Filters interleaved audio through the K-weighting, one filter per channel, and sums the
// squares of what comes out (every channel weighted 1.0, as mono and the left and right
// channels are).
class TKWeighting {
public:
    TKWeighting(int32_t SampleRate, int Channels);

    // The next Frames frames: adds the sum of the squared weighted samples of all channels
    // to Squares and raises Peak to the largest absolute input sample.
    void Add(const float* Interleaved, size_t Frames, double& Squares, float& Peak);

    const TKWeightingCoefficients& Coefficients() const { return Weights; }

    // Each channel's memory: the last two inputs and outputs of the shelf, and the last two
    // outputs of the high-pass (whose inputs are the shelf's outputs).
    struct TChannel {
        double X1 = 0, X2 = 0, Y1 = 0, Y2 = 0, Z1 = 0, Z2 = 0;
    };

private:
    TKWeightingCoefficients Weights;
    size_t Channels;
    std::vector<TChannel> Memory;
};
