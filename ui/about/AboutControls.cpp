#include "AboutControls.h"

#include <QLinearGradient>
#include <QPainter>

TURLLabel::TURLLabel(QWidget* Parent) : TLinkLabel(Parent) {
    // A click opens the link as the base class does, and also marks it visited.
    disconnect(this, &TLabel::Click, this, nullptr);
    connect(this, &TLabel::Click, this, [this] { Visit(); });
}

bool TURLLabel::Visit() {
    if (!OpenLink()) return false;
    FVisited = true;
    SetLinkColor(VisitedColor());
    SetHotColor(VisitedColor());
    return true;
}

TPushButton::TPushButton(QWidget* Parent) : QPushButton(Parent) {
    setAttribute(Qt::WA_Hover);
    // Flat, light and framed in the skin's blue; the frame darkens while the mouse is over
    // the button (hot tracking) and thickens on the default button.
    setStyleSheet(QStringLiteral(
        "TPushButton { color: black; border: 1px solid #7F9DB9; border-radius: 2px;"
        "  background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #FFFFFF, stop:1 #E3EBF2); }"
        "TPushButton:default { border: 1px solid #3298CC; }"
        "TPushButton:focus { border: 2px solid #3298CC; }"
        "TPushButton:hover { border: 2px solid #E8A33C;"
        "  background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #FFFFFF, stop:1 #F3F7FA); }"
        "TPushButton:pressed { background: #D5E3EE; }"
        "TPushButton:disabled { color: #A0A0A0; border-color: #C8C8C8; }"));
}

TSeparator::TSeparator(QWidget* Parent) : QWidget(Parent) {}

void TSeparator::paintEvent(QPaintEvent*) {
    QPainter Painter(this);
    QLinearGradient Shade(0, 0, width(), 0);
    Shade.setColorAt(0.0, Qt::white);
    Shade.setColorAt(0.5, HighlightColor());
    Shade.setColorAt(1.0, Qt::white);
    Painter.fillRect(QRect(0, 0, width(), 1), Shade);
}
