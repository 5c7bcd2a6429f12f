#include "Buttons.h"

#include <QBitmap>
#include <QEnterEvent>
#include <QPainter>

TBmpButton::TBmpButton(QWidget* Parent) : QAbstractButton(Parent) {
    setFocusPolicy(Qt::TabFocus);
    connect(this, &QAbstractButton::clicked, this, [this] { emit Click(); });
}

void TBmpButton::SetUpPicture(const QPixmap& Value) {
    FUp = Value;
    update();
}

void TBmpButton::SetHotPicture(const QPixmap& Value) {
    FHot = Value;
    update();
}

void TBmpButton::SetDisabledPicture(const QPixmap& Value) {
    FDisabled = Value;
    update();
}

void TBmpButton::SetPictures(const QPixmap& Up, const QPixmap& Hot, const QPixmap& Disabled) {
    FUp = Up;
    FHot = Hot;
    FDisabled = Disabled;
    update();
}

QPixmap TBmpButton::CurrentPicture() const {
    if (!isEnabled()) return FDisabled.isNull() ? FUp : FDisabled;
    if (FIsHot && !isDown() && !FHot.isNull()) return FHot;
    return FUp;
}

QSize TBmpButton::sizeHint() const {
    return FUp.isNull() ? QSize(16, 16) : FUp.size();
}

void TBmpButton::paintEvent(QPaintEvent*) {
    const QPixmap Picture = CurrentPicture();
    if (Picture.isNull()) return;
    QPainter Painter(this);
    Painter.drawPixmap(0, 0, Picture);
}

void TBmpButton::enterEvent(QEnterEvent* Event) {
    QAbstractButton::enterEvent(Event);
    FIsHot = true;
    update();
}

void TBmpButton::leaveEvent(QEvent* Event) {
    QAbstractButton::leaveEvent(Event);
    FIsHot = false;
    update();
}

void TBmpButton::changeEvent(QEvent* Event) {
    QAbstractButton::changeEvent(Event);
    if (Event->type() == QEvent::EnabledChange) update();
}

TGlyphButton::TGlyphButton(QWidget* Parent) : QAbstractButton(Parent) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    connect(this, &QAbstractButton::clicked, this, [this] { emit Click(); });
}

void TGlyphButton::SetCaption(const QString& Value) {
    // QAbstractButton makes the letter after "&" the button's shortcut.
    setText(Value);
    update();
}

QChar TGlyphButton::AccessKey() const {
    const QString Text = text();
    for (qsizetype I = 0; I + 1 < Text.size(); ++I) {
        if (Text.at(I) != QLatin1Char('&')) continue;
        if (Text.at(I + 1) != QLatin1Char('&')) return Text.at(I + 1);
        ++I;
    }
    return QChar();
}

void TGlyphButton::SetGlyph(const QPixmap& Value) {
    FGlyph = Value;
    FGlyphDrawn = Value;
    FGlyphDisabled = QPixmap();
    if (!Value.isNull()) {
        const QImage Image = Value.toImage();
        const QColor Transparent = Image.pixelColor(0, Image.height() - 1);
        FGlyphDrawn.setMask(Value.createMaskFromColor(Transparent, Qt::MaskInColor));
        QImage Grey = FGlyphDrawn.toImage().convertToFormat(QImage::Format_ARGB32);
        for (int Y = 0; Y < Grey.height(); ++Y) {
            auto* Line = reinterpret_cast<QRgb*>(Grey.scanLine(Y));
            for (int X = 0; X < Grey.width(); ++X) {
                const int Level = 128 + qGray(Line[X]) / 2;
                Line[X] = qRgba(Level, Level, Level, qAlpha(Line[X]) / 2);
            }
        }
        FGlyphDisabled = QPixmap::fromImage(Grey);
    }
    update();
}

QSize TGlyphButton::sizeHint() const {
    return QSize(88, 39);
}

void TGlyphButton::paintEvent(QPaintEvent*) {
    QPainter Painter(this);
    Painter.fillRect(rect(), FIsHot && isEnabled() ? QColor(0xE5, 0xF3, 0xFB) : QColor(Qt::white));
    Painter.setPen(QColor(0x32, 0x98, 0xCC));
    Painter.drawRect(rect().adjusted(0, 0, -1, -1));
    const QPixmap& Glyph = isEnabled() ? FGlyphDrawn : FGlyphDisabled;
    const int GlyphWidth = Glyph.isNull() ? 0 : Glyph.width() + 4;
    const QFontMetrics Metrics(font());
    const int TextRoom = width() - 8 - GlyphWidth;
    const QRect TextBounds = Metrics.boundingRect(QRect(0, 0, TextRoom, height()),
                                                  Qt::TextWordWrap | Qt::TextShowMnemonic, text());
    const int ContentWidth = GlyphWidth + TextBounds.width();
    const int Left = (width() - ContentWidth) / 2;
    if (!Glyph.isNull()) Painter.drawPixmap(Left, (height() - Glyph.height()) / 2, Glyph);
    Painter.setPen(isEnabled() ? palette().color(QPalette::ButtonText) : QColor(0xA0, 0xA0, 0xA0));
    Painter.drawText(QRect(Left + GlyphWidth, 0, TextBounds.width(), height()),
                     Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic, text());
}

void TGlyphButton::enterEvent(QEnterEvent* Event) {
    QAbstractButton::enterEvent(Event);
    FIsHot = true;
    update();
}

void TGlyphButton::leaveEvent(QEvent* Event) {
    QAbstractButton::leaveEvent(Event);
    FIsHot = false;
    update();
}

void TGlyphButton::changeEvent(QEvent* Event) {
    QAbstractButton::changeEvent(Event);
    if (Event->type() == QEvent::EnabledChange) update();
}
