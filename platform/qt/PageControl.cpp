#include "PageControl.h"

#include "Colors.h"
#include "FlatFrame.h"

#include <algorithm>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
// Space left and right of a vertical caption along the edge, and the first tab's
// distance from the top.
constexpr int TabTextPadding = 10;
constexpr int FirstTabOffset = 3;
} // namespace

TTabSheet::TTabSheet(TPageControl* PageControl) : QWidget(PageControl), FPageControl(PageControl) {
    setAutoFillBackground(false);
    if (PageControl != nullptr) PageControl->AddPage(this);
}

void TTabSheet::SetCaption(const QString& Value) {
    FCaption = Value;
    if (FPageControl != nullptr) FPageControl->update();
}

void TTabSheet::SetTabVisible(bool Value) {
    FTabVisible = Value;
    if (FPageControl != nullptr) FPageControl->update();
}

int TTabSheet::PageIndex() const {
    return FPageControl != nullptr ? FPageControl->FPages.indexOf(this) : -1;
}

void TTabSheet::paintEvent(QPaintEvent*) {
    QPainter Painter(this);
    Painter.fillRect(rect(), Qt::white);
}

TPageControl::TPageControl(QWidget* Parent) : QWidget(Parent) {
    setFocusPolicy(Qt::TabFocus);
    setMouseTracking(true);
}

TPageControl::~TPageControl() {
    // The pages die after this object's members (as children of the widget): they must
    // not report back.
    for (TTabSheet* Sheet : FPages) {
        disconnect(Sheet, nullptr, this, nullptr);
        Sheet->FPageControl = nullptr;
    }
    FPages.clear();
    FActive = nullptr;
}

TTabSheet* TPageControl::Page(int Index) const {
    return Index >= 0 && Index < FPages.size() ? FPages.at(Index) : nullptr;
}

void TPageControl::AddPage(TTabSheet* Sheet) {
    FPages += Sheet;
    Sheet->setGeometry(PageRect());
    connect(Sheet, &QObject::destroyed, this, [this, Sheet] { RemovePage(Sheet); });
    if (FActive == nullptr) {
        FActive = Sheet;
    } else {
        Sheet->hide();
    }
    update();
}

void TPageControl::RemovePage(TTabSheet* Sheet) {
    FPages.removeAll(Sheet);
    if (FActive == Sheet) {
        FActive = nullptr;
        SetActivePage(FPages.isEmpty() ? nullptr : FPages.constFirst());
    }
    update();
}

void TPageControl::SetActivePage(TTabSheet* Sheet) {
    if (Sheet != nullptr && !FPages.contains(Sheet)) return;
    if (Sheet == FActive) return;
    TTabSheet* Old = FActive;
    FActive = Sheet;
    if (FActive != nullptr) {
        FActive->setGeometry(PageRect());
        FActive->show();
    }
    if (Old != nullptr) Old->hide();
    update();
    emit Change();
}

int TPageControl::TabIndex() const {
    return FActive == nullptr ? -1 : FPages.indexOf(FActive);
}

void TPageControl::SetTabIndex(int Index) {
    SetActivePage(Page(Index));
}

QRect TPageControl::PageRect() const {
    // Inside the one-pixel frame right of the tab strip, with a white pixel of air.
    return QRect(TabStripWidth + 2, 2, qMax(0, width() - TabStripWidth - 4), qMax(0, height() - 4));
}

QString TPageControl::TabText(int Index) const {
    const TTabSheet* Sheet = Page(Index);
    if (Sheet == nullptr || !Sheet->TabVisible()) return QString();
    QString Text = Sheet->Caption();
    Text.remove(QLatin1Char('&'));
    return Text;
}

int TPageControl::TabLength(int Index) const {
    const TTabSheet* Sheet = Page(Index);
    if (Sheet == nullptr || !Sheet->TabVisible()) return 0;
    // The padding shrinks when the captions would run past the strip's end; when even
    // the bare captions do not fit, the tabs share the strip and their captions are
    // elided.
    int Visible = 0;
    int TextsWidth = 0;
    for (int I = 0; I < PageCount(); ++I) {
        if (!Page(I)->TabVisible()) continue;
        ++Visible;
        TextsWidth += fontMetrics().horizontalAdvance(TabText(I));
    }
    const int Room = height() - FirstTabOffset;
    const int Padding = std::clamp((Room - TextsWidth) / (2 * Visible), 0, TabTextPadding);
    const int Length = fontMetrics().horizontalAdvance(TabText(Index)) + 2 * Padding;
    return TextsWidth <= Room ? Length : Room / Visible;
}

QRect TPageControl::TabRect(int Index) const {
    if (Page(Index) == nullptr || !Page(Index)->TabVisible()) return QRect();
    // Reversed sequence: the last page's tab is at the top, the first page's lowest.
    int Top = FirstTabOffset;
    for (int I = PageCount() - 1; I > Index; --I)
        Top += TabLength(I);
    return QRect(0, Top, TabStripWidth + 1, TabLength(Index));
}

int TPageControl::TabAt(const QPoint& Point) const {
    for (int I = 0; I < PageCount(); ++I) {
        if (TabRect(I).contains(Point)) return I;
    }
    return -1;
}

QSize TPageControl::sizeHint() const {
    return QSize(553, 184);
}

void TPageControl::paintEvent(QPaintEvent*) {
    QPainter Painter(this);
    // The page area: white inside a flat frame. The tab strip is left unpainted, so
    // the window's skin shows around the tabs.
    const QRect Frame(TabStripWidth, 0, width() - TabStripWidth, height());
    Painter.fillRect(Frame, Qt::white);
    DrawFlatFrame(Painter, Frame, FlatFrameColor());

    const int Active = TabIndex();
    for (int I = 0; I < PageCount(); ++I) {
        if (I != Active) PaintTab(Painter, I);
    }
    if (Active >= 0) PaintTab(Painter, Active);
}

void TPageControl::PaintTab(QPainter& Painter, int Index) const {
    const QRect Tab = TabRect(Index);
    if (Tab.isEmpty()) return;
    const bool Active = Index == TabIndex();
    const bool Hot = !Active && Index == FHotTab && isEnabled();
    // The active tab stands out by two pixels and opens into its page; the others sit
    // back against the frame.
    const QRectF Shape =
        Active ? QRectF(Tab).adjusted(0.5, 0.5, -0.5, -0.5) : QRectF(Tab).adjusted(2.5, 1.5, -0.5, -1.5);
    constexpr qreal Radius = 3.0;
    QPainterPath Path;
    Path.moveTo(Shape.right(), Shape.top());
    Path.lineTo(Shape.left() + Radius, Shape.top());
    Path.quadTo(Shape.left(), Shape.top(), Shape.left(), Shape.top() + Radius);
    Path.lineTo(Shape.left(), Shape.bottom() - Radius);
    Path.quadTo(Shape.left(), Shape.bottom(), Shape.left() + Radius, Shape.bottom());
    Path.lineTo(Shape.right(), Shape.bottom());

    Painter.save();
    Painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient Fill(Shape.left(), 0, Shape.right(), 0);
    if (Active) {
        Fill.setColorAt(0, Qt::white);
        Fill.setColorAt(1, Qt::white);
    } else if (Hot) {
        Fill.setColorAt(0, QColor(0xF7, 0xFC, 0xFE));
        Fill.setColorAt(1, HotFillColor());
    } else {
        Fill.setColorAt(0, QColor(0xF3, 0xF9, 0xFD));
        Fill.setColorAt(1, TabFillColor());
    }
    QPainterPath Closed = Path;
    Closed.closeSubpath();
    Painter.fillPath(Closed, Fill);
    Painter.setPen(QPen(Hot ? HotFrameColor() : FlatFrameColor(), 1));
    Painter.drawPath(Path);
    Painter.restore();
    if (Active) {
        // Open the frame line where the active tab meets its page.
        Painter.fillRect(QRect(TabStripWidth, Tab.top() + 1, 1, Tab.height() - 2), Qt::white);
    }

    // The caption, written upwards and centred along the tab.
    const QFontMetrics Metrics(font());
    const QString Text = Metrics.elidedText(TabText(Index), Qt::ElideRight, Tab.height() - 4);
    const int TextWidth = Metrics.horizontalAdvance(Text);
    const int Baseline = (Active ? 0 : 1) + (TabStripWidth - Metrics.height()) / 2 + Metrics.ascent() + 1;
    Painter.save();
    Painter.translate(Baseline, Tab.top() + (Tab.height() + TextWidth) / 2);
    Painter.rotate(-90);
    Painter.setPen(!isEnabled() ? DisabledTextColor()
                   : Active     ? QColor(0x10, 0x20, 0x30)
                                : QColor(0x2B, 0x4C, 0x63));
    Painter.drawText(0, 0, Text);
    if (Active && hasFocus()) {
        Painter.setPen(QPen(FlatFrameColor(), 1, Qt::DotLine));
        Painter.drawRect(QRect(-3, -Metrics.ascent() - 1, TextWidth + 5, Metrics.height() + 1));
    }
    Painter.restore();
}

void TPageControl::mousePressEvent(QMouseEvent* Event) {
    if (Event->button() != Qt::LeftButton) return;
    const int Index = TabAt(Event->position().toPoint());
    if (Index >= 0) SetTabIndex(Index);
}

void TPageControl::mouseMoveEvent(QMouseEvent* Event) {
    const int Hot = TabAt(Event->position().toPoint());
    if (Hot != FHotTab) {
        FHotTab = Hot;
        update();
    }
}

void TPageControl::leaveEvent(QEvent* Event) {
    QWidget::leaveEvent(Event);
    FHotTab = -1;
    update();
}

void TPageControl::resizeEvent(QResizeEvent* Event) {
    QWidget::resizeEvent(Event);
    LayoutPages();
}

void TPageControl::LayoutPages() {
    for (TTabSheet* Sheet : FPages)
        Sheet->setGeometry(PageRect());
}

void TPageControl::keyPressEvent(QKeyEvent* Event) {
    const int Count = PageCount();
    if (Count == 0) return QWidget::keyPressEvent(Event);
    const int Current = qMax(0, TabIndex());
    // Up goes to the tab above: the next page in the reversed sequence.
    if (Event->key() == Qt::Key_Up || Event->key() == Qt::Key_Right) {
        SetTabIndex((Current + 1) % Count);
    } else if (Event->key() == Qt::Key_Down || Event->key() == Qt::Key_Left) {
        SetTabIndex((Current + Count - 1) % Count);
    } else {
        QWidget::keyPressEvent(Event);
    }
}

void TPageControl::focusInEvent(QFocusEvent* Event) {
    QWidget::focusInEvent(Event);
    update();
}

void TPageControl::focusOutEvent(QFocusEvent* Event) {
    QWidget::focusOutEvent(Event);
    update();
}
