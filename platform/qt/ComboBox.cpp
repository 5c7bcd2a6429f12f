#include "ComboBox.h"

#include "Colors.h"

#include <QAbstractItemModel>
#include <QPainter>
#include <QStylePainter>

TComboBox::TComboBox(QWidget* Parent) : QComboBox(Parent) {
    setEditable(false);
    setAttribute(Qt::WA_Hover);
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

void TComboBox::paintEvent(QPaintEvent* Event) {
    QComboBox::paintEvent(Event);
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
