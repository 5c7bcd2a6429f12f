#include "Panel.h"

#include "FlatFrame.h"

#include <QPainter>

TPanel::TPanel(QWidget* Parent) : QWidget(Parent) {}

void TPanel::SetCaption(const QString& Value) {
    FCaption = Value;
    update();
}

void TPanel::SetColor(const QColor& Value) {
    FColor = Value;
    setAttribute(Qt::WA_OpaquePaintEvent, Value.isValid() && Value.alpha() == 255);
    update();
}

void TPanel::SetFrameColor(const QColor& Value) {
    FFrameColor = Value;
    update();
}

void TPanel::paintEvent(QPaintEvent*) {
    QPainter Painter(this);
    if (FColor.isValid()) Painter.fillRect(rect(), FColor);
    if (FFrameColor.isValid()) {
        DrawFlatFrame(Painter, rect(), FFrameColor);
    }
    if (!FCaption.isEmpty()) {
        Painter.setPen(palette().color(QPalette::WindowText));
        Painter.drawText(rect(), Qt::AlignCenter | Qt::TextShowMnemonic, FCaption);
    }
}

TBevel::TBevel(QWidget* Parent) : QWidget(Parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TBevel::SetColor(const QColor& Value) {
    FColor = Value;
    update();
}

void TBevel::SetHighlightColor(const QColor& Value) {
    FHighlightColor = Value;
    update();
}

void TBevel::paintEvent(QPaintEvent*) {
    QPainter Painter(this);
    const bool Vertical = height() > width();
    const int Lines = FHighlightColor.isValid() ? 2 : 1;
    if (Vertical) {
        const int X = (width() - Lines) / 2;
        Painter.fillRect(X, 0, 1, height(), FColor);
        if (Lines == 2) Painter.fillRect(X + 1, 0, 1, height(), FHighlightColor);
    } else {
        const int Y = (height() - Lines) / 2;
        Painter.fillRect(0, Y, width(), 1, FColor);
        if (Lines == 2) Painter.fillRect(0, Y + 1, width(), 1, FHighlightColor);
    }
}
