/*
 * Maps samples to pixel x and back through First, Visible and Pixels. SetTimeline shows the whole
 * file. ZoomAt, ScrollTo and Reveal then move the stretch, keep First within 0..Total - Visible,
 * and report whether it changed.
 */
#include "WaveformScale.h"

#include <algorithm>
#include <cmath>

void TWaveformScale::SetTimeline(int64_t TotalSamples, int64_t MinVisibleSamples) {
    // A Total of at least 1 keeps Visible above zero for the divisions. A MinVisible no larger
    // than Total keeps ZoomAt's clamp bounds in order.
    Total = std::max<int64_t>(TotalSamples, 1);
    MinVisible = std::clamp<int64_t>(MinVisibleSamples, 1, Total);
    ShowWhole();
}

void TWaveformScale::SetWidth(int Width) {
    Pixels = std::max(Width, 1);
}

void TWaveformScale::ShowWhole() {
    First = 0;
    Visible = Total;
}

double TWaveformScale::XOfSample(int64_t Sample) const {
    return static_cast<double>(Sample - First) * Pixels / static_cast<double>(Visible);
}

int64_t TWaveformScale::SampleAtX(double X) const {
    const double Sample = static_cast<double>(First) + X * static_cast<double>(Visible) / Pixels;
    return std::clamp<int64_t>(static_cast<int64_t>(std::floor(Sample)), 0, Total);
}

void TWaveformScale::ColumnSamples(int X, int64_t& ColumnFirst, int64_t& ColumnEnd) const {
    // Exact integer bounds, so that neighbouring columns neither overlap nor leave a gap.
    ColumnFirst = First + Visible * X / Pixels;
    // With Visible 1000 over 300 pixels, column 1 covers First+3 to First+6. When zoomed below one
    // sample per pixel, End is raised to one past First.
    ColumnEnd = std::max(First + Visible * (X + 1) / Pixels, ColumnFirst + 1);
}

bool TWaveformScale::ZoomAt(double X, double Factor) {
    if (!(Factor > 0.0)) return false;
    const int64_t Wanted = static_cast<int64_t>(std::llround(static_cast<double>(Visible) / Factor));
    const int64_t NewVisible = std::clamp<int64_t>(Wanted, MinVisible, Total);
    if (NewVisible == Visible) return false;
    // The sample under the pointer stays under it.
    const double Anchor = static_cast<double>(First) + X * static_cast<double>(Visible) / Pixels;
    Visible = NewVisible;
    const int64_t NewFirst =
        static_cast<int64_t>(std::llround(Anchor - X * static_cast<double>(Visible) / Pixels));
    First = std::clamp<int64_t>(NewFirst, 0, Total - Visible);
    return true;
}

bool TWaveformScale::ScrollTo(int64_t Sample) {
    const int64_t NewFirst = std::clamp<int64_t>(Sample, 0, Total - Visible);
    if (NewFirst == First) return false;
    First = NewFirst;
    return true;
}

bool TWaveformScale::Reveal(int64_t Sample) {
    if (Sample >= First && Sample < First + Visible) return false;
    // Shown a tenth of the way in, so that it does not sit on the edge.
    return ScrollTo(Sample - Visible / 10);
}
