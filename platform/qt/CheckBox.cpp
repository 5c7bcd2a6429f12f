#include "CheckBox.h"

#include <QEnterEvent>

TCheckBox::TCheckBox(QWidget* Parent) : QCheckBox(Parent) {
    setAttribute(Qt::WA_Hover);
    // toggled comes for every real change: a click, the space key, and the program.
    connect(this, &QCheckBox::toggled, this, [this] { emit Click(); });
}

QSize TCheckBox::sizeHint() const {
    return QCheckBox::sizeHint();
}

void TCheckBox::paintEvent(QPaintEvent* Event) {
    QCheckBox::paintEvent(Event);
}

bool TCheckBox::hitButton(const QPoint& Position) const {
    return rect().contains(Position);
}

void TCheckBox::enterEvent(QEnterEvent* Event) {
    QCheckBox::enterEvent(Event);
    FHot = true;
    update();
}

void TCheckBox::leaveEvent(QEvent* Event) {
    QCheckBox::leaveEvent(Event);
    FHot = false;
    update();
}
