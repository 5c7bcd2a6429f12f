#pragma once
// Which stretch of the timeline the waveform page shows and where a sample lies on it:
// the first sample at the left edge and the samples per pixel. Zooming keeps the sample
// under the pointer where it is; the view never shows less than a few frames nor more
// than the whole file, and never scrolls past either end. No toolkit: tested alone.

#include <cstdint>

class TWaveformScale {
public:
    // A new timeline, shown whole. MinVisibleSamples is the deepest zoom.
    void SetTimeline(int64_t TotalSamples, int64_t MinVisibleSamples);
    // The width of the drawing in pixels; the shown stretch stays, stretched to it.
    void SetWidth(int Pixels);

    int64_t TotalSamples() const { return Total; }
    int Width() const { return Pixels; }
    int64_t FirstSample() const { return First; }
    int64_t VisibleSamples() const { return Visible; }
    double SamplesPerPixel() const { return static_cast<double>(Visible) / Pixels; }
    bool ShowsWhole() const { return Visible >= Total; }

    // The x (may lie outside 0..Width) of a sample's left edge.
    double XOfSample(int64_t Sample) const;
    // The sample at x, kept inside the timeline.
    int64_t SampleAtX(double X) const;
    // The samples that pixel column X covers: [First, End).
    void ColumnSamples(int X, int64_t& ColumnFirst, int64_t& ColumnEnd) const;

    // Zooms in (Factor above 1) or out around x; false when nothing changed.
    bool ZoomAt(double X, double Factor);
    // Moves the shown stretch to start at Sample, kept inside the timeline.
    bool ScrollTo(int64_t Sample);
    bool ScrollBy(int64_t Samples) { return ScrollTo(First + Samples); }
    // Scrolls just enough that Sample is shown.
    bool Reveal(int64_t Sample);
    void ShowWhole();

private:
    int64_t Total = 0;
    int64_t MinVisible = 1;
    int Pixels = 1;
    int64_t First = 0;
    int64_t Visible = 1;
};
