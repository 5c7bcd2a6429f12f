/*
 * Draws a caption with an alignment, an optional shadow, access-key marks and middle elision.
 * AdjustBounds keeps an unwrapped label at least as wide as its text and runs after the setters
 * that change the text's width, after resizes and after font changes. TLinkLabel reuses the
 * painting through its TextColorNow and UnderlineNow overrides and opens its link on a click.
 */
#include "Label.h"

#include "Fonts.h"
#include "LinkTarget.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>

TLabel::TLabel(QWidget* Parent) : QWidget(Parent) {}

void TLabel::SetCaption(const QString& Value) {
    // An unchanged caption costs no relayout or repaint.
    if (Value == FCaption) return;
    FCaption = Value;
    AdjustBounds();
    update();
}

void TLabel::SetAlignment(TAlignment Value) {
    FAlignment = Value;
    AdjustBounds();
    update();
}

void TLabel::SetAutoSize(bool Value) {
    FAutoSize = Value;
    AdjustBounds();
}

void TLabel::SetTransparent(bool Value) {
    FTransparent = Value;
    update();
}

void TLabel::SetColor(const QColor& Value) {
    FColor = Value;
    update();
}

void TLabel::SetFontColor(const QColor& Value) {
    FFontColor = Value;
    update();
}

void TLabel::SetWordWrap(bool Value) {
    FWordWrap = Value;
    update();
}

void TLabel::SetShowAccelChar(bool Value) {
    FShowAccelChar = Value;
    AdjustBounds();
    update();
}

void TLabel::SetCenterVertically(bool Value) {
    FCenterVertically = Value;
    update();
}

void TLabel::SetTextShadow(const QColor& ShadowColor, int Depth) {
    FShadowColor = ShadowColor;
    FShadowDepth = Depth;
    AdjustBounds();
    update();
}

void TLabel::SetElideWidth(int Value) {
    FElideWidth = Value;
    AdjustBounds();
    update();
}

QString TLabel::DisplayText() const {
    QString Result;
    if (!FShowAccelChar) {
        Result = FCaption;
    } else {
        Result.reserve(FCaption.size());
        for (qsizetype I = 0; I < FCaption.size(); ++I) {
            // "&&" gives one "&", "&x" gives "x", and a trailing "&" is kept: "Save && &Quit"
            // becomes "Save & Quit".
            if (FCaption.at(I) == QLatin1Char('&') && I + 1 < FCaption.size()) ++I;
            Result += FCaption.at(I);
        }
    }
    if (FElideWidth > 0 && !FWordWrap)
        Result = fontMetrics().elidedText(Result, Qt::ElideMiddle, FElideWidth);
    return Result;
}

void TLabel::AdjustBounds() {
    if (FWordWrap) return;
    int TextWidth = fontMetrics().horizontalAdvance(DisplayText());
    // The shadow lies FShadowDepth to the right, so only a non-empty text grows by that much.
    if (FShadowColor.isValid() && TextWidth > 0) TextWidth += FShadowDepth;
    // AutoSize follows the text; otherwise the designed box stays, unless the text
    // (a translation, a wider stand-in font) would be cut: then the box grows just
    // enough, away from its aligned edge.
    if (!FAutoSize && TextWidth <= width()) return;
    const int NewWidth = TextWidth;
    // This also stops the resizeEvent caused by setGeometry from resizing the label again.
    if (NewWidth == width()) return;
    int NewLeft = x();
    // Right alignment keeps the right edge and centring keeps the centre: x 100, width 50, text
    // 70, centred gives left 100 + (50 - 70) / 2 = 90, so the label spans 90 to 160 around the
    // same centre, 125.
    if (FAlignment == TAlignment::RightJustify) NewLeft = x() + width() - NewWidth;
    if (FAlignment == TAlignment::Center) NewLeft = x() + (width() - NewWidth) / 2;
    setGeometry(NewLeft, y(), NewWidth, height());
}

QColor TLabel::TextColorNow() const {
    return FFontColor;
}

void TLabel::paintEvent(QPaintEvent*) {
    QPainter Painter(this);
    if (!FTransparent) Painter.fillRect(rect(), FColor);
    int Flags = FShowAccelChar ? Qt::TextShowMnemonic : 0;
    switch (FAlignment) {
    case TAlignment::LeftJustify:
        Flags |= Qt::AlignLeft;
        break;
    case TAlignment::RightJustify:
        Flags |= Qt::AlignRight;
        break;
    case TAlignment::Center:
        Flags |= Qt::AlignHCenter;
        break;
    }
    Flags |= FCenterVertically ? Qt::AlignVCenter : Qt::AlignTop;
    if (FWordWrap) Flags |= Qt::TextWordWrap;
    QFont Font = font();
    if (UnderlineNow()) Font.setUnderline(true);
    Painter.setFont(Font);
    // The first line's baseline where the design has it, with room for marks on capitals.
    QRect TextRect = rect();
    // Lowers the top by the gap between the design ascent and Qt's ascent: 12 against 11 puts the
    // top at 1, so the baseline lands at 12.
    if (!FCenterVertically) TextRect.setTop(DesignAscent(Font) - QFontMetrics(Font).ascent());
    // A shortened text is drawn as it stands (its access keys are already resolved).
    const bool Elided = FElideWidth > 0 && !FWordWrap;
    // The ampersands are already gone from DisplayText, so mnemonic handling would swallow a
    // literal "&" that remains.
    if (Elided) Flags &= ~Qt::TextShowMnemonic;
    const QString Shown = Elided ? DisplayText() : FCaption;
    if (FShadowColor.isValid()) {
        Painter.setPen(FShadowColor);
        Painter.drawText(TextRect.translated(FShadowDepth, FShadowDepth), Flags, Shown);
    }
    QColor Text = TextColorNow();
    // The fixed grey of a disabled label overrides link colours too.
    if (!isEnabled()) Text = QColor(0xA0, 0xA0, 0xA0);
    Painter.setPen(Text);
    Painter.drawText(TextRect, Flags, Shown);
}

void TLabel::mousePressEvent(QMouseEvent* Event) {
    FPressed = Event->button() == Qt::LeftButton;
    emit MouseDown(Event->button(), Event->position().toPoint());
}

void TLabel::mouseReleaseEvent(QMouseEvent* Event) {
    const bool WasPressed = FPressed;
    FPressed = false;
    if (WasPressed && Event->button() == Qt::LeftButton && rect().contains(Event->position().toPoint()))
        emit Click();
}

void TLabel::resizeEvent(QResizeEvent* Event) {
    QWidget::resizeEvent(Event);
    // A width given later (a language file, the window) must not cut the text either.
    AdjustBounds();
}

void TLabel::changeEvent(QEvent* Event) {
    QWidget::changeEvent(Event);
    if (Event->type() == QEvent::FontChange) AdjustBounds();
}

TLinkLabel::TLinkLabel(QWidget* Parent) : TLabel(Parent) {
    setCursor(Qt::PointingHandCursor);
    // The result of OpenLinkTarget is dropped here.
    connect(this, &TLabel::Click, this, [this] { OpenLink(); });
}

void TLinkLabel::SetLink(const QString& Value) {
    FLink = Value;
}

void TLinkLabel::SetLinkColor(const QColor& Value) {
    FLinkColor = Value;
    update();
}

void TLinkLabel::SetHotColor(const QColor& Value) {
    FHotColor = Value;
    update();
}

bool TLinkLabel::OpenLink() const {
    return OpenLinkTarget(FLink);
}

QColor TLinkLabel::TextColorNow() const {
    // The hot colour and the underline both follow FHot, which entering sets and leaving clears.
    return FHot ? FHotColor : FLinkColor;
}

bool TLinkLabel::UnderlineNow() const {
    return FHot;
}

void TLinkLabel::enterEvent(QEnterEvent* Event) {
    TLabel::enterEvent(Event);
    FHot = true;
    update();
}

void TLinkLabel::leaveEvent(QEvent* Event) {
    TLabel::leaveEvent(Event);
    FHot = false;
    update();
}
