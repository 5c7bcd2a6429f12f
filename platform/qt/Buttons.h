#pragma once
// Picture buttons (up, hot and disabled pictures) and glyph buttons (a small glyph left
// of a centred, wrapped caption with an access key), both with hot tracking.

#include "ControlProps.h"

#include <QAbstractButton>
#include <QColor>
#include <QPixmap>

class TBmpButton : public QAbstractButton, public TControlProps<TBmpButton> {
    Q_OBJECT
    CLIPVANE_CONTROL_PROPERTIES

public:
    explicit TBmpButton(QWidget* Parent = nullptr);

    // Up: normal and pressed. Hot: while the mouse is over it (up when empty). Disabled:
    // while disabled (up when empty).
    void SetUpPicture(const QPixmap& Value);
    void SetHotPicture(const QPixmap& Value);
    void SetDisabledPicture(const QPixmap& Value);
    void SetPictures(const QPixmap& Up, const QPixmap& Hot, const QPixmap& Disabled = QPixmap());
    QPixmap UpPicture() const { return FUp; }
    QPixmap HotPicture() const { return FHot; }
    QPixmap DisabledPicture() const { return FDisabled; }

    // The picture that is drawn now.
    QPixmap CurrentPicture() const;
    bool IsHot() const { return FIsHot; }

    QSize sizeHint() const override;

signals:
    void Click();

protected:
    void paintEvent(QPaintEvent* Event) override;
    void enterEvent(QEnterEvent* Event) override;
    void leaveEvent(QEvent* Event) override;
    void changeEvent(QEvent* Event) override;

private:
    QPixmap FUp, FHot, FDisabled;
    bool FIsHot = false;
};

class TGlyphButton : public QAbstractButton, public TControlProps<TGlyphButton> {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    CLIPVANE_CONTROL_PROPERTIES

public:
    explicit TGlyphButton(QWidget* Parent = nullptr);

    // The caption; the letter after "&" is underlined and is the keyboard accelerator
    // (Alt+letter).
    QString Caption() const { return text(); }
    void SetCaption(const QString& Value);

    // A 16 x 16 glyph; its bottom-left pixel's colour is transparent.
    void SetGlyph(const QPixmap& Value);
    QPixmap Glyph() const { return FGlyph; }
    bool IsHot() const { return FIsHot; }
    // The caption's access key (0 when none).
    QChar AccessKey() const;

    QSize sizeHint() const override;

signals:
    void Click();

protected:
    void paintEvent(QPaintEvent* Event) override;
    void enterEvent(QEnterEvent* Event) override;
    void leaveEvent(QEvent* Event) override;
    void changeEvent(QEvent* Event) override;
    void focusInEvent(QFocusEvent* Event) override;
    void focusOutEvent(QFocusEvent* Event) override;

private:
    QPixmap FGlyph;         // as given
    QPixmap FGlyphDrawn;    // with its transparent colour masked out
    QPixmap FGlyphDisabled; // greyed
    bool FIsHot = false;
    bool FFocusShown = false; // focus came by keyboard: draw the focus rectangle
};
