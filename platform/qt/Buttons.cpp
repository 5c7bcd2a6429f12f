/*
 * Two self-painted buttons that turn QAbstractButton's clicked signal into their own Click signal.
 * TBmpButton shows one of three pictures chosen by state. TGlyphButton paints a gradient face with
 * a glyph and a caption, and keeps a masked copy and a greyed copy of the glyph. Both keep FIsHot
 * from the mouse entering and leaving, and recompute it when enabled changes, because a disabled
 * button does not see the mouse leave.
 */
#include "Buttons.h"

#include <QBitmap>
#include <QCursor>
#include <QEnterEvent>
#include <QFocusEvent>
#include <QPainter>

#include "Colors.h"
#include "Picture.h"

// Tab focus only, so a mouse click does not take focus from another control.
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

// A disabled button without a disabled picture falls back to the up picture. The hot picture is
// skipped while the button is held down, so pressing shows the up picture.
QPixmap TBmpButton::CurrentPicture() const {
    if (!isEnabled()) return FDisabled.isNull() ? FUp : FDisabled;
    if (FIsHot && !isDown() && !FHot.isNull()) return FHot;
    return FUp;
}

// Sized to the up picture; 16 by 16 until one is set.
QSize TBmpButton::sizeHint() const {
    return FUp.isNull() ? QSize(16, 16) : PictureSize(FUp);
}

void TBmpButton::paintEvent(QPaintEvent*) {
    const QPixmap Picture = CurrentPicture();
    // With no picture set, nothing is painted, not even a background.
    if (Picture.isNull()) return;
    QPainter Painter(this);
    DrawPicture(Painter, QPoint(0, 0), Picture);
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
    if (Event->type() == QEvent::EnabledChange) {
        // A disabled button misses the mouse leaving: ask where the mouse is now.
        FIsHot = isEnabled() && isVisible() && rect().contains(mapFromGlobal(QCursor::pos()));
        update();
    }
}

// Strong focus lets both Tab and clicks focus the button. Its focus frame still appears only after
// Tab focus.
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

// Finds the first "&" not followed by another "&", since "&&" is a literal ampersand skipped by
// the extra step. For "Save && &Close" the result is 'C'. With no such "&", or a trailing "&", a
// null QChar comes back.
QChar TGlyphButton::AccessKey() const {
    const QString Text = text();
    for (qsizetype I = 0; I + 1 < Text.size(); ++I) {
        if (Text.at(I) != QLatin1Char('&')) continue;
        if (Text.at(I + 1) != QLatin1Char('&')) return Text.at(I + 1);
        ++I;
    }
    return QChar();
}

// Setting a glyph rebuilds both derived copies. An empty pixmap leaves the disabled copy empty, so
// nothing is drawn while disabled.
void TGlyphButton::SetGlyph(const QPixmap& Value) {
    FGlyph = Value;
    FGlyphDrawn = Value;
    FGlyphDisabled = QPixmap();
    if (!Value.isNull()) {
        const QImage Image = Value.toImage();
        // The bottom-left pixel gives the colour treated as transparent; every pixel of that
        // colour is masked out of the drawn glyph.
        const QColor Transparent = Image.pixelColor(0, Image.height() - 1);
        FGlyphDrawn.setMask(Value.createMaskFromColor(Transparent, Qt::MaskInColor));
        QImage Grey = FGlyphDrawn.toImage().convertToFormat(QImage::Format_ARGB32);
        for (int Y = 0; Y < Grey.height(); ++Y) {
            auto* Line = reinterpret_cast<QRgb*>(Grey.scanLine(Y));
            for (int X = 0; X < Grey.width(); ++X) {
                // Lightened grey at half opacity. A black pixel (grey 0, alpha 255) becomes level
                // 128 with alpha 127, and white stays 255.
                const int Level = 128 + qGray(Line[X]) / 2;
                Line[X] = qRgba(Level, Level, Level, qAlpha(Line[X]) / 2);
            }
        }
        FGlyphDisabled = QPixmap::fromImage(Grey);
    }
    update();
}

QSize TGlyphButton::sizeHint() const {
    // A fixed size whatever the caption; a caption that does not fit wraps instead.
    return QSize(88, 39);
}

void TGlyphButton::paintEvent(QPaintEvent*) {
    QPainter Painter(this);
    Painter.setRenderHint(QPainter::Antialiasing);
    const bool Enabled = isEnabled();
    const bool Pressed = isDown() && Enabled;
    const bool Hot = FIsHot && Enabled && !Pressed;

    // A softly rounded face: white to a breath of blue, lighter blue while hot, a
    // deeper blue while pressed, plain grey-white while disabled.
    const QRectF Face = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient Fill(0, 0, 0, height());
    if (!Enabled) {
        Fill.setColorAt(0, QColor(0xFA, 0xFA, 0xFA));
        Fill.setColorAt(1, QColor(0xF1, 0xF3, 0xF5));
    } else if (Pressed) {
        Fill.setColorAt(0, PressedFillColor());
        Fill.setColorAt(1, HotFillColor());
    } else if (Hot) {
        Fill.setColorAt(0, QColor(0xEE, 0xF8, 0xFE));
        Fill.setColorAt(1, QColor(0xC4, 0xE3, 0xF6));
    } else {
        Fill.setColorAt(0, Qt::white);
        Fill.setColorAt(1, QColor(0xEA, 0xF4, 0xFA));
    }
    Painter.setPen(QPen(!Enabled           ? DisabledFrameColor()
                        : (Hot || Pressed) ? HotFrameColor()
                                           : FlatFrameColor(),
                        1));
    Painter.setBrush(Fill);
    Painter.drawRoundedRect(Face, 3, 3);
    if (Enabled && !Pressed) {
        // A white inner line gives the face some light.
        Painter.setPen(QPen(QColor(255, 255, 255, 200), 1));
        Painter.setBrush(Qt::NoBrush);
        Painter.drawRoundedRect(Face.adjusted(1, 1, -1, -1), 2, 2);
    }
    Painter.setRenderHint(QPainter::Antialiasing, false);

    // Glyph left of the caption, 4 pixels apart, the pair centred; the caption wraps at
    // word boundaries when one line does not fit.
    const QPixmap& Glyph = Enabled ? FGlyphDrawn : FGlyphDisabled;
    const QSize GlyphSize = PictureSize(Glyph);
    const int GlyphRoom = Glyph.isNull() ? 0 : GlyphSize.width() + 4;
    const int TextFlags = Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic;
    const QFontMetrics Metrics(font());
    // Room for the caption is the width less an 8-pixel margin and the glyph's room, at least 1.
    // With width 88 and a 16-pixel glyph, GlyphRoom is 20 and TextRoom is 60.
    const int TextRoom = qMax(1, width() - 8 - GlyphRoom);
    const QRect TextBounds = Metrics.boundingRect(QRect(0, 0, TextRoom, height()), TextFlags, text());
    const int ContentWidth = GlyphRoom + qMin(TextRoom, TextBounds.width());
    const int Shift = Pressed ? 1 : 0;
    // The glyph and caption are centred as a pair. With a 40-pixel caption, ContentWidth is 60 and
    // Left is (88 - 60) / 2 = 14. Pressing shifts everything one pixel right and down.
    const int Left = (width() - ContentWidth) / 2 + Shift;
    if (!Glyph.isNull())
        DrawPicture(Painter, QPoint(Left, (height() - GlyphSize.height()) / 2 + Shift), Glyph);
    Painter.setPen(Enabled ? QColor(0x10, 0x20, 0x30) : DisabledTextColor());
    const QRect TextRect(Left + GlyphRoom, Shift, qMin(TextRoom, TextBounds.width()), height());
    Painter.drawText(TextRect, TextFlags, text());

    // The dotted frame is inset inside the face's border and inner light line.
    if (FFocusShown && hasFocus() && Enabled) {
        Painter.setPen(QPen(QColor(0x32, 0x98, 0xCC, 160), 1, Qt::DotLine));
        Painter.setBrush(Qt::NoBrush);
        Painter.drawRect(rect().adjusted(3, 3, -4, -4));
    }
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
    if (Event->type() == QEvent::EnabledChange) {
        // A disabled button misses the mouse leaving: ask where the mouse is now.
        FIsHot = isEnabled() && isVisible() && rect().contains(mapFromGlobal(QCursor::pos()));
        update();
    }
}

void TGlyphButton::focusInEvent(QFocusEvent* Event) {
    QAbstractButton::focusInEvent(Event);
    // Only keyboard focus by Tab or Backtab shows the frame. Focus from a click or from code
    // leaves it hidden until the next focus-in.
    FFocusShown = Event->reason() == Qt::TabFocusReason || Event->reason() == Qt::BacktabFocusReason;
    update();
}

void TGlyphButton::focusOutEvent(QFocusEvent* Event) {
    QAbstractButton::focusOutEvent(Event);
    FFocusShown = false;
    update();
}
