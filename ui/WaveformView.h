#pragma once
// The waveform page's drawing: the loudness of the shown stretch as one column per
// pixel, the time ruler above it, the marked stretch and the pauses shaded, the marks
// and the position as lines, and a scroll bar below. It holds no logic of its own: the
// columns come from a source, the mapping from TWaveformScale, and what the user does
// goes out as signals for the window to carry out.

#include <QWidget>

#include <cstdint>
#include <utility>
#include <vector>

#include "WaveformScale.h"

class QScrollBar;

// One pixel column: loudness codes (0 silence; c stands for (c - 255) / 2 dBFS).
struct TWaveColumn {
    uint8_t Peak = 0;
    uint8_t Rms = 0;
    bool Decoded = false; // exact, rather than the frames' estimate
};

class TWaveformSource {
public:
    virtual ~TWaveformSource() = default;
    // The loudness of timeline samples [First, End); false where nothing is known.
    virtual bool Column(int64_t First, int64_t End, TWaveColumn& Column) const = 0;
};

class TWaveformView : public QWidget {
    Q_OBJECT

public:
    static constexpr int RulerHeight = 15;
    static constexpr int ScrollBarHeight = 12;

    explicit TWaveformView(QWidget* Parent = nullptr);

    // A new timeline (shown whole), or none with TotalSamples 0. The source must outlive
    // its use; null draws nothing.
    void SetTimeline(int64_t TotalSamples, int32_t SampleRate, int64_t MinVisibleSamples);
    void SetSource(const TWaveformSource* Source);
    void SetMarks(int64_t StartSample, int64_t EndSample);
    void SetPosition(int64_t Sample);
    void SetPauses(std::vector<std::pair<int64_t, int64_t>> Pauses);
    // Whether clicks and mark drags are taken (the position bar is movable).
    void SetInteractive(bool Interactive);
    // The source has more to show.
    void Refresh() { update(); }

    const TWaveformScale& Scale() const { return FScale; }
    // Zooms around x in the drawing (the middle when x lies outside it).
    void ZoomAt(double X, double Factor);
    // Zooms around the mouse pointer when it is over the view, else around the middle.
    void ZoomAtPointer(double Factor);
    // The drawing's rectangle: below the ruler, above the scroll bar.
    QRect WaveRect() const;

signals:
    // The user clicked at a place of the timeline.
    void PositionClicked(int64_t Sample);
    // The user dragged the start (Which 0) or end (Which 1) mark to a place.
    void MarkDragged(int Which, int64_t Sample);

protected:
    void paintEvent(QPaintEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void wheelEvent(QWheelEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;

private:
    void PaintRuler(class QPainter& Painter) const;
    void PaintWave(class QPainter& Painter, const QRect& Area) const;
    // The mark whose line lies within a few pixels of x: 0 start, 1 end, -1 none.
    int MarkNear(double X) const;
    void SyncScrollBar();
    void ScrollBarMoved(int Value);

    TWaveformScale FScale;
    const TWaveformSource* FSource = nullptr;
    int32_t FSampleRate = 0;
    int64_t FMarkStart = 0;
    int64_t FMarkEnd = 0;
    int64_t FPosition = 0;
    std::vector<std::pair<int64_t, int64_t>> FPauses;
    bool FInteractive = false;
    QScrollBar* FScrollBar;
    // Mouse: which mark is dragged, or a pan of the view.
    int FDragMark = -1;
    bool FPanning = false;
    bool FDragMoved = false;
    bool FPressed = false;
    QPoint FPressPoint;
    int64_t FPressFirstSample = 0;
    // Scroll bar steps are whole multiples of this many samples (its range is an int).
    int64_t FScrollUnit = 1;
    bool FSyncing = false;
};
