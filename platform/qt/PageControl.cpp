#include "PageControl.h"

#include "Colors.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
// Space left and right of a vertical caption along the edge, and the first tab's
// distance from the top.
constexpr int TabTextPadding = 10;
constexpr int FirstTabOffset = 2;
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

int TPageControl::TabLength(int Index) const {
    const TTabSheet* Sheet = Page(Index);
    if (Sheet == nullptr || !Sheet->TabVisible()) return 0;
    QString Text = Sheet->Caption();
    Text.remove(QLatin1Char('&'));
    return fontMetrics().horizontalAdvance(Text) + 2 * TabTextPadding;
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
    const QRect Frame(TabStripWidth, 0, width() - TabStripWidth, height());
    Painter.fillRect(Frame, Qt::white);
    Painter.setPen(FlatFrameColor());
    Painter.drawRect(Frame.adjusted(0, 0, -1, -1));
    for (int I = 0; I < PageCount(); ++I) {
        const QRect Tab = TabRect(I);
        if (Tab.isEmpty()) continue;
        const bool Active = Page(I) == FActive;
        Painter.fillRect(Tab.adjusted(1, 0, 0, 0), Active ? QColor(Qt::white) : QColor(0xE8, 0xF4, 0xFA));
        Painter.setPen(FlatFrameColor());
        Painter.drawRect(Tab.adjusted(0, 0, -1, -1));
        Painter.save();
        Painter.translate(Tab.left() + (Tab.width() - fontMetrics().height()) / 2 + fontMetrics().ascent(),
                          Tab.bottom() - TabTextPadding + 1);
        Painter.rotate(-90);
        Painter.setPen(Qt::black);
        QString Text = Page(I)->Caption();
        Text.remove(QLatin1Char('&'));
        Painter.drawText(0, 0, Text);
        Painter.restore();
    }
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
