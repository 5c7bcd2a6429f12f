/*
 * Draws the waveform page and turns mouse and wheel input into view changes or signals. Each
 * setter stores its value and calls update(). Whenever FScale's stretch or width changes,
 * SyncScrollBar must follow; the bar's own moves come back through ScrollBarMoved. FPressed,
 * FDragMark, FDragMoved and FPanning together tell a click, a mark drag and a pan apart.
 */
#include "WaveformView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <iterator>

#include "Colors.h"

namespace {

// The quietest level drawn: -60 dBFS sits on the middle line, full scale at the edges.
constexpr double FloorDb = -60.0;

// Code 255 is 0 dBFS and gives 1. Each code below it is half a dB quieter, so 195 is -30 dB and
// gives 0.5, and 135 or lower reaches the floor and gives 0.
double HeightOf(uint8_t Code) {
    if (Code == 0) return 0.0;
    const double Db = (Code - 255.0) / 2.0;
    return std::clamp((Db - FloorDb) / -FloorDb, 0.0, 1.0);
}

// Exact columns take the theme's frame colours and estimated ones fixed colours of their own, so
// the two can be told apart.
QColor PeakColor(bool Decoded) {
    return Decoded ? FlatFrameColor() : QColor(0xA9, 0xD3, 0xEA);
}

QColor RmsColor(bool Decoded) {
    return Decoded ? SkinFrameColor() : QColor(0x7F, 0xB5, 0xD6);
}

// Time text for the ruler: m:ss, or m:ss.t and finer when the ticks are close.
QString RulerText(int64_t Ms, int64_t StepMs) {
    // Minutes are not wrapped into hours. For Ms 83450 and StepMs 50: Minutes is 1, Seconds 23,
    // two digits since the step is under 100, and Fraction is 450 / 10 = 45, giving 1:23.45.
    const int64_t Minutes = Ms / 60000;
    const int64_t Seconds = Ms / 1000 % 60;
    QString Text = QStringLiteral("%1:%2").arg(Minutes).arg(Seconds, 2, 10, QLatin1Char('0'));
    if (StepMs < 1000) {
        const int Digits = StepMs < 10 ? 3 : StepMs < 100 ? 2 : 1;
        const int64_t Fraction = Ms % 1000 / (Digits == 3 ? 1 : Digits == 2 ? 10 : 100);
        Text += QStringLiteral(".%1").arg(Fraction, Digits, 10, QLatin1Char('0'));
    }
    return Text;
}

} // namespace

TWaveformView::TWaveformView(QWidget* Parent)
    : QWidget(Parent), FScrollBar(new QScrollBar(Qt::Horizontal, this)) {
    // Opaque painting holds because paintEvent fills the whole rect first. Mouse tracking delivers
    // moves with no button down, so the cursor can change over a mark.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    FScrollBar->setEnabled(false);
    connect(FScrollBar, &QScrollBar::valueChanged, this, [this](int Value) { ScrollBarMoved(Value); });
}

QRect TWaveformView::WaveRect() const {
    return QRect(0, RulerHeight, width(), std::max(height() - RulerHeight - ScrollBarHeight, 1));
}

void TWaveformView::SetTimeline(int64_t TotalSamples, int32_t SampleRate, int64_t MinVisibleSamples) {
    // TotalSamples 0 becomes a one-sample timeline, which paintEvent treats as none. Marks span
    // the whole file, and any press, drag or pan under way is dropped.
    FSampleRate = SampleRate;
    FScale.SetTimeline(TotalSamples, MinVisibleSamples);
    FScale.SetWidth(width());
    FMarkStart = 0;
    FMarkEnd = TotalSamples;
    FPosition = 0;
    FPauses.clear();
    FDragMark = -1;
    FPanning = false;
    FPressed = false;
    SyncScrollBar();
    update();
}

void TWaveformView::SetSource(const TWaveformSource* Source) {
    FSource = Source;
    update();
}

void TWaveformView::SetMarks(int64_t StartSample, int64_t EndSample) {
    FMarkStart = StartSample;
    FMarkEnd = EndSample;
    update();
}

void TWaveformView::SetPosition(int64_t Sample) {
    if (Sample == FPosition) return;
    // While the button is down there is no reveal, so a pan or drag is not pulled from under the
    // pointer. The bar is synced only when Reveal actually scrolled.
    FPosition = Sample;
    // A playing preview is followed when it leaves the shown stretch.
    if (!FPressed && FScale.Reveal(Sample)) SyncScrollBar();
    update();
}

void TWaveformView::SetPauses(std::vector<std::pair<int64_t, int64_t>> Pauses) {
    FPauses = std::move(Pauses);
    update();
}

void TWaveformView::SetInteractive(bool Interactive) {
    FInteractive = Interactive;
    // A mark drag under way ends here; if the button is still down, further moves pan instead.
    if (!Interactive) FDragMark = -1;
    update();
}

void TWaveformView::ZoomAt(double X, double Factor) {
    const QRect Area = WaveRect();
    if (X < 0 || X >= Area.width()) X = Area.width() / 2.0;
    if (FScale.ZoomAt(X, Factor)) {
        SyncScrollBar();
        update();
    }
}

void TWaveformView::ZoomAtPointer(double Factor) {
    const QPoint Pointer = mapFromGlobal(QCursor::pos());
    ZoomAt(rect().contains(Pointer) ? Pointer.x() : -1.0, Factor);
}

void TWaveformView::SyncScrollBar() {
    // FSyncing makes ScrollBarMoved ignore the valueChanged that the setters below emit, so they
    // do not feed back into FScale.
    FSyncing = true;
    const int64_t Hidden = FScale.TotalSamples() - FScale.VisibleSamples();
    // The bar counts in ints: steps of whole samples while they fit, coarser beyond.
    FScrollUnit = std::max<int64_t>(1, Hidden / 1000000000 + 1);
    FScrollBar->setRange(0, static_cast<int>(Hidden / FScrollUnit));
    FScrollBar->setPageStep(static_cast<int>(std::max<int64_t>(FScale.VisibleSamples() / FScrollUnit, 1)));
    FScrollBar->setSingleStep(std::max(FScrollBar->pageStep() / 10, 1));
    FScrollBar->setValue(static_cast<int>(FScale.FirstSample() / FScrollUnit));
    FScrollBar->setEnabled(Hidden > 0);
    FSyncing = false;
}

void TWaveformView::ScrollBarMoved(int Value) {
    if (FSyncing) return;
    // Converts back to samples; with a unit above 1 the bar reaches only multiples of it.
    if (FScale.ScrollTo(int64_t{Value} * FScrollUnit)) update();
}

void TWaveformView::resizeEvent(QResizeEvent* Event) {
    QWidget::resizeEvent(Event);
    // The scale spans the full widget width, as WaveRect does, so x in the drawing and in the
    // widget agree.
    FScale.SetWidth(width());
    FScrollBar->setGeometry(0, height() - ScrollBarHeight, width(), ScrollBarHeight);
    SyncScrollBar();
}

void TWaveformView::paintEvent(QPaintEvent*) {
    QPainter Painter(this);
    Painter.fillRect(rect(), Qt::white);
    // With no timeline or no rate only the white ground is drawn, since the ruler divides by the
    // rate.
    if (FScale.TotalSamples() <= 1 || FSampleRate <= 0) return;
    PaintRuler(Painter);
    const QRect Area = WaveRect();
    Painter.save();
    Painter.setClipRect(Area);
    // Pauses, then the marked stretch, under the sound.
    for (const auto& [First, End] : FPauses) {
        const double Left = FScale.XOfSample(First);
        const double Right = FScale.XOfSample(End);
        if (Right < 0 || Left > Area.width()) continue;
        Painter.fillRect(QRectF(Left, Area.top(), std::max(Right - Left, 1.0), Area.height()),
                         QColor(0xE6, 0xE6, 0xE6));
    }
    if (FMarkEnd > FMarkStart) {
        const double Left = FScale.XOfSample(FMarkStart);
        const double Right = FScale.XOfSample(FMarkEnd);
        QColor Shade = FlatFrameColor();
        Shade.setAlpha(40);
        Painter.fillRect(QRectF(Left, Area.top(), Right - Left, Area.height()), Shade);
    }
    PaintWave(Painter, Area);
    // Marks in the marks' red, the position in the band's dark blue.
    const auto Line = [&](int64_t Sample, const QColor& Color) {
        // Flooring and adding 0.5 centres the one-pixel pen on a pixel column, so the line stays
        // sharp.
        const double X = std::floor(FScale.XOfSample(Sample));
        if (X < -1 || X > Area.width()) return;
        Painter.setPen(QPen(Color, 1));
        Painter.drawLine(QPointF(X + 0.5, Area.top()), QPointF(X + 0.5, Area.bottom() + 1));
    };
    Line(FMarkStart, QColor(0xFF, 0x00, 0x00));
    Line(FMarkEnd, QColor(0xFF, 0x00, 0x00));
    Line(FPosition, QColor(0x19, 0x67, 0x93));
    Painter.restore();
    // The marks' handles on the ruler's lower edge, where they are picked up.
    for (const int64_t Mark : {FMarkStart, FMarkEnd}) {
        // Drawn after restore, outside the clip: a wedge 8 pixels wide whose tip touches the
        // ruler's bottom edge.
        const double X = std::floor(FScale.XOfSample(Mark)) + 0.5;
        if (X < -4 || X > width() + 4) continue;
        const QPointF Wedge[3] = {
            {X - 4, double(RulerHeight - 6)}, {X + 4, double(RulerHeight - 6)}, {X, double(RulerHeight)}};
        Painter.setPen(Qt::NoPen);
        Painter.setBrush(QColor(0xFF, 0x00, 0x00));
        Painter.drawPolygon(Wedge, 3);
    }
}

void TWaveformView::PaintRuler(QPainter& Painter) const {
    Painter.fillRect(QRect(0, 0, width(), RulerHeight), HotFillColor());
    Painter.setPen(FlatFrameColor());
    Painter.drawLine(0, RulerHeight - 1, width(), RulerHeight - 1);
    // A tick every "round" step, about 70 pixels apart.
    const double MsPerPixel = FScale.SamplesPerPixel() * 1000.0 / FSampleRate;
    static const int64_t Steps[] = {1,       2,       5,        10,      20,     50,     100,
                                    200,     500,     1000,     2000,    5000,   10000,  15000,
                                    30000,   60000,   120000,   300000,  600000, 900000, 1800000,
                                    3600000, 7200000, 18000000, 36000000};
    // The first step at least 70 pixels wide wins, else the largest. At 48000 Hz and 480 samples
    // per pixel, step 500 is 50 pixels and step 1000 is 100, so ticks fall every second.
    int64_t StepMs = Steps[std::size(Steps) - 1];
    for (const int64_t Step : Steps) {
        if (static_cast<double>(Step) / MsPerPixel >= 70.0) {
            StepMs = Step;
            break;
        }
    }
    const int64_t FirstMs = FScale.FirstSample() * 1000 / FSampleRate;
    const int64_t EndMs = (FScale.FirstSample() + FScale.VisibleSamples()) * 1000 / FSampleRate;
    QFont Small = font();
    Small.setPixelSize(9);
    Painter.setFont(Small);
    Painter.setPen(SkinFrameColor());
    // Ticks start at FirstMs rounded down to a whole step; one left of the drawing is skipped.
    for (int64_t Ms = FirstMs / StepMs * StepMs; Ms <= EndMs; Ms += StepMs) {
        const double X = std::floor(FScale.XOfSample(Ms * FSampleRate / 1000)) + 0.5;
        if (X < 0) continue;
        Painter.drawLine(QPointF(X, RulerHeight - 5), QPointF(X, RulerHeight - 1));
        Painter.drawText(QPointF(X + 2, RulerHeight - 5), RulerText(Ms, StepMs));
    }
}

void TWaveformView::PaintWave(QPainter& Painter, const QRect& Area) const {
    const double Middle = Area.top() + Area.height() / 2.0;
    const double Half = Area.height() / 2.0 - 1;
    Painter.setPen(QColor(0xD0, 0xD0, 0xD0));
    Painter.drawLine(QPointF(0, Middle), QPointF(Area.width(), Middle));
    if (!FSource) return;
    for (int X = 0; X < Area.width(); ++X) {
        int64_t First = 0;
        int64_t End = 0;
        FScale.ColumnSamples(X, First, End);
        if (First >= FScale.TotalSamples()) break;
        TWaveColumn Column;
        if (!FSource->Column(First, End, Column)) continue;
        // A non-silent peak is at least half a pixel each way, so a column below the floor still
        // shows. The RMS bar is painted over it.
        const double Peak = std::max(HeightOf(Column.Peak) * Half, Column.Peak > 0 ? 0.5 : 0.0);
        const double Rms = HeightOf(Column.Rms) * Half;
        Painter.fillRect(QRectF(X, Middle - Peak, 1, 2 * Peak), PeakColor(Column.Decoded));
        if (Rms > 0) Painter.fillRect(QRectF(X, Middle - Rms, 1, 2 * Rms), RmsColor(Column.Decoded));
    }
}

int TWaveformView::MarkNear(double X) const {
    const double Start = FScale.XOfSample(FMarkStart);
    const double End = FScale.XOfSample(FMarkEnd);
    const double ToStart = std::abs(X - Start);
    const double ToEnd = std::abs(X - End);
    // A mark farther than 4 pixels from both lines gives none. When the marks coincide, the start
    // is picked.
    if (std::min(ToStart, ToEnd) > 4.0) return -1;
    return ToStart <= ToEnd ? 0 : 1;
}

void TWaveformView::wheelEvent(QWheelEvent* Event) {
    const int Steps = Event->angleDelta().y();
    if (Steps == 0 || FScale.TotalSamples() <= 1) return;
    // Each notch of the wheel doubles or halves the samples shown, around the pointer.
    ZoomAt(Event->position().x(), std::pow(2.0, Steps / 120.0));
    Event->accept();
}

void TWaveformView::mousePressEvent(QMouseEvent* Event) {
    if (Event->button() != Qt::LeftButton || FScale.TotalSamples() <= 1) return;
    FPressed = true;
    FPanning = false;
    // A later pan is measured from this point and first sample, not step by step. A mark is only
    // taken when interactive.
    FPressPoint = Event->position().toPoint();
    FPressFirstSample = FScale.FirstSample();
    FDragMark = FInteractive ? MarkNear(Event->position().x()) : -1;
    FDragMoved = false;
}

void TWaveformView::mouseMoveEvent(QMouseEvent* Event) {
    const double X = Event->position().x();
    if (!FPressed) {
        setCursor(FInteractive && MarkNear(X) >= 0 ? Qt::SizeHorCursor : Qt::ArrowCursor);
        return;
    }
    if (FDragMark >= 0) {
        // A mark moves only after 2 pixels of travel, so an unsteady click does not shift it.
        if (!FDragMoved && std::abs(Event->position().toPoint().x() - FPressPoint.x()) < 2) return;
        FDragMoved = true;
        emit MarkDragged(FDragMark, FScale.SampleAtX(std::clamp(X, 0.0, double(width()))));
        return;
    }
    // A press that moves pans the view.
    const int Moved = Event->position().toPoint().x() - FPressPoint.x();
    // A pan begins only after 4 pixels of travel, then continues even back near the press point.
    if (!FPanning && std::abs(Moved) < 4) return;
    FPanning = true;
    // Dragging right shows earlier samples: at 100 samples per pixel, Moved 30 scrolls to
    // FPressFirstSample - 3000.
    const int64_t Samples = static_cast<int64_t>(std::llround(Moved * FScale.SamplesPerPixel()));
    if (FScale.ScrollTo(FPressFirstSample - Samples)) {
        SyncScrollBar();
        update();
    }
}

void TWaveformView::mouseReleaseEvent(QMouseEvent* Event) {
    if (Event->button() != Qt::LeftButton || !FPressed) return;
    FPressed = false;
    const bool WasDrag = FDragMark >= 0;
    FDragMark = -1;
    if (FPanning) {
        FPanning = false;
        return;
    }
    if (!FInteractive) return;
    // A mark drag that moved emits nothing here, since MarkDragged already told where it went.
    const int64_t Sample = FScale.SampleAtX(std::clamp(Event->position().x(), 0.0, double(width())));
    // A mark that was only pressed, not moved, is a click like any other.
    if (WasDrag && FDragMoved) return;
    emit PositionClicked(Sample);
}
