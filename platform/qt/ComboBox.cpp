#include "ComboBox.h"

#include "Colors.h"
#include "FlatFrame.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QEnterEvent>
#include <QListView>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyledItemDelegate>

namespace {

// Items of the designed height (13 pixels), drawn flat: the chosen one in the frame
// colour with white text.
class TFlatItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
        return QSize(QStyledItemDelegate::sizeHint(Option, Index).width(), TComboBox::ItemHeight);
    }
    void paint(QPainter* Painter, const QStyleOptionViewItem& Option,
               const QModelIndex& Index) const override {
        const bool Chosen = Option.state & QStyle::State_Selected;
        Painter->fillRect(Option.rect, Chosen ? FlatFrameColor() : QColor(Qt::white));
        Painter->setPen(Chosen ? QColor(Qt::white) : QColor(Qt::black));
        Painter->setFont(Option.font);
        Painter->drawText(Option.rect.adjusted(3, 0, -3, 0), Qt::AlignLeft | Qt::AlignVCenter,
                          Index.data(Qt::DisplayRole).toString());
    }
};

constexpr int ButtonWidth = 17;

// The list drops down below the box with a scroll bar, as a drop-down list does, rather
// than the menu over the whole screen that some styles open.
class TDropDownStyle : public QProxyStyle {
public:
    int styleHint(StyleHint Hint, const QStyleOption* Option, const QWidget* Widget,
                  QStyleHintReturn* Return) const override {
        if (Hint == SH_ComboBox_Popup) return 0;
        // A flat frame around the open list, in the palette's text colour (set to the
        // frame colour on the box).
        if (Hint == SH_ComboBox_PopupFrameStyle) return QFrame::Box | QFrame::Plain;
        return QProxyStyle::styleHint(Hint, Option, Widget, Return);
    }
};

QStyle* DropDownStyle() {
    static QPointer<QStyle> Style;
    if (Style.isNull()) {
        Style = new TDropDownStyle;
        Style->setParent(QCoreApplication::instance());
    }
    return Style;
}

} // namespace

TComboBox::TComboBox(QWidget* Parent) : QComboBox(Parent) {
    setEditable(false);
    setAttribute(Qt::WA_Hover);
    auto* List = new QListView(this);
    List->setUniformItemSizes(true);
    List->setItemDelegate(new TFlatItemDelegate(List));
    QPalette Colors = palette();
    Colors.setColor(QPalette::WindowText, FlatFrameColor());
    Colors.setColor(QPalette::Base, Qt::white);
    Colors.setColor(QPalette::Window, Qt::white);
    setPalette(Colors);
    // The open list is a window of its own, which does not inherit the palette.
    if (QWidget* Container = List->parentWidget()) Container->setPalette(Colors);
    // The style first: the list takes its scroll bar policy from it when it is set.
    setStyle(DropDownStyle());
    setView(List);
    setMaxVisibleItems(16);
    // A plain QComboBox selects the first item when items arrive in an empty list; the
    // designed list keeps its selection (none) until the program or the user picks one.
    connect(model(), &QAbstractItemModel::rowsAboutToBeInserted, this,
            [this] { FIndexBeforeInsert = currentIndex(); });
    connect(model(), &QAbstractItemModel::rowsInserted, this, [this] {
        if (FIndexBeforeInsert == -1 && currentIndex() != -1) setCurrentIndex(-1);
    });
    connect(this, &QComboBox::activated, this, [this] { emit Change(); });
}

QStringList TComboBox::Items() const {
    QStringList Result;
    Result.reserve(count());
    for (int I = 0; I < count(); ++I)
        Result += itemText(I);
    return Result;
}

void TComboBox::SetItems(const QStringList& Value) {
    clear();
    addItems(Value);
    setCurrentIndex(-1);
}

void TComboBox::AddItems(const QStringList& Value) {
    addItems(Value);
}

void TComboBox::AddItem(const QString& Value) {
    addItem(Value);
}

void TComboBox::SetItemIndex(int Value) {
    setCurrentIndex(Value >= 0 && Value < count() ? Value : -1);
}

void TComboBox::showPopup() {
    QComboBox::showPopup();
    update();
}

void TComboBox::hidePopup() {
    QComboBox::hidePopup();
    update();
}

void TComboBox::paintEvent(QPaintEvent*) {
    QPainter Painter(this);
    const bool Enabled = isEnabled();
    const bool Hot = Enabled && (FHot || view()->isVisible());
    Painter.fillRect(rect(), Enabled ? QColor(Qt::white) : ButtonFaceColor());

    // The flat drop-down button at the right: a light face with a small arrow.
    const QRect Button(width() - ButtonWidth - 1, 1, ButtonWidth, height() - 2);
    QLinearGradient Face(0, Button.top(), 0, Button.bottom());
    Face.setColorAt(0, Hot ? QColor(0xF5, 0xFB, 0xFE) : QColor(0xFA, 0xFC, 0xFE));
    Face.setColorAt(1, Hot ? QColor(0xD2, 0xEA, 0xF8) : QColor(0xE6, 0xF2, 0xF9));
    if (Enabled) Painter.fillRect(Button, Face);
    Painter.fillRect(QRect(Button.left() - 1, Button.top(), 1, Button.height()),
                     Enabled ? (Hot ? HotFrameColor() : FlatFrameColor()) : DisabledFrameColor());
    const QPoint Tip(Button.center().x() + 1, Button.center().y() + 2);
    Painter.setRenderHint(QPainter::Antialiasing);
    Painter.setPen(Qt::NoPen);
    Painter.setBrush(Enabled ? QColor(0x1E, 0x4E, 0x72) : DisabledTextColor());
    const QPointF Arrow[] = {QPointF(Tip.x() - 3.5, Tip.y() - 3.5), QPointF(Tip.x() + 3.5, Tip.y() - 3.5),
                             QPointF(Tip.x(), Tip.y())};
    Painter.drawPolygon(Arrow, 3);
    Painter.setBrush(Qt::NoBrush);
    Painter.setRenderHint(QPainter::Antialiasing, false);

    // The chosen item; while the list has the focus it is shown selected.
    const QRect Text(1, 1, Button.left() - 2, height() - 2);
    const bool Selected = Enabled && hasFocus() && currentIndex() >= 0;
    if (Selected) Painter.fillRect(Text.adjusted(1, 1, -1, -1), FlatFrameColor());
    Painter.setPen(!Enabled ? DisabledTextColor() : Selected ? QColor(Qt::white) : QColor(Qt::black));
    Painter.drawText(Text.adjusted(3, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter,
                     fontMetrics().elidedText(currentText(), Qt::ElideRight, Text.width() - 5));

    DrawFlatFrame(Painter, rect(),
                  Enabled ? (Hot || hasFocus() ? HotFrameColor() : FlatFrameColor()) : FlatFrameColor());
}

void TComboBox::enterEvent(QEnterEvent* Event) {
    QComboBox::enterEvent(Event);
    FHot = true;
    update();
}

void TComboBox::leaveEvent(QEvent* Event) {
    QComboBox::leaveEvent(Event);
    FHot = false;
    update();
}
