#pragma once
// Text labels drawn by ourselves: transparent or opaque, aligned, coloured, optionally
// with a text shadow; and a link label that opens its target when clicked.

#include "ControlProps.h"

#include <QColor>
#include <QWidget>

enum class TAlignment { LeftJustify, RightJustify, Center };

class TLabel : public QWidget, public TControlProps<TLabel> {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    CLIPVANE_CONTROL_PROPERTIES
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE SetAutoSize)
    Q_PROPERTY(bool Transparent READ Transparent WRITE SetTransparent)
    Q_PROPERTY(bool WordWrap READ WordWrap WRITE SetWordWrap)
    Q_PROPERTY(bool ShowAccelChar READ ShowAccelChar WRITE SetShowAccelChar)

public:
    explicit TLabel(QWidget* Parent = nullptr);

    QString Caption() const { return FCaption; }
    void SetCaption(const QString& Value);

    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    // AutoSize (off by default): the width follows the text; a right-aligned label keeps
    // its right edge, a centred one its middle, the others their left edge. Without
    // AutoSize the designed width stays, but a one-line text is never cut: a box too
    // narrow for it grows in the same way.
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value);
    // Transparent (the default): no background of its own. Otherwise filled with Color.
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value);
    QColor Color() const { return FColor; }
    void SetColor(const QColor& Value);
    QColor FontColor() const { return FFontColor; }
    void SetFontColor(const QColor& Value);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool Value);
    // The vertical placement of one line of text: top (default) or centred.
    bool CenterVertically() const { return FCenterVertically; }
    void SetCenterVertically(bool Value);

    // A soft text shadow, Depth pixels to the lower right (none when Color is invalid).
    void SetTextShadow(const QColor& ShadowColor, int Depth = 1);
    QColor ShadowColor() const { return FShadowColor; }

    // ShowAccelChar (the default): "&" marks an access key, underlined and not shown
    // itself. Off for a label that shows a text as it stands, such as a file's path.
    bool ShowAccelChar() const { return FShowAccelChar; }
    void SetShowAccelChar(bool Value);

    // ElideWidth (0, off, by default): a one-line text wider than this many pixels shows
    // its beginning and its end with "…" between them, so that a long path keeps its
    // file's name in view.
    int ElideWidth() const { return FElideWidth; }
    void SetElideWidth(int Value);

    // The text as drawn: with ShowAccelChar the "&" of access keys removed ("&&" gives
    // "&"), else the caption itself; shortened in its middle to ElideWidth.
    QString DisplayText() const;

signals:
    void Click();
    void MouseDown(Qt::MouseButton Button, QPoint Position);

protected:
    void paintEvent(QPaintEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void changeEvent(QEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    // The colour of the text now (a link label changes it while hovered).
    virtual QColor TextColorNow() const;
    virtual bool UnderlineNow() const { return false; }

private:
    void AdjustBounds();
    QString FCaption;
    TAlignment FAlignment = TAlignment::LeftJustify;
    bool FAutoSize = false;
    bool FTransparent = true;
    bool FWordWrap = false;
    bool FCenterVertically = false;
    bool FShowAccelChar = true;
    bool FPressed = false;
    int FElideWidth = 0;
    QColor FColor = Qt::white;
    QColor FFontColor = Qt::black;
    QColor FShadowColor;
    int FShadowDepth = 1;
};

class TLinkLabel : public TLabel {
    Q_OBJECT
    Q_PROPERTY(QString Link READ Link WRITE SetLink)

public:
    explicit TLinkLabel(QWidget* Parent = nullptr);

    // The address opened by a click ("https://...", "mailto:..."). Empty: the click only
    // fires Click().
    QString Link() const { return FLink; }
    void SetLink(const QString& Value);
    QColor LinkColor() const { return FLinkColor; }
    void SetLinkColor(const QColor& Value);
    QColor HotColor() const { return FHotColor; }
    void SetHotColor(const QColor& Value);

    // Opens the link when it is a web or mail address (OpenLinkTarget); false when it is
    // not one or could not be opened.
    bool OpenLink() const;

protected:
    QColor TextColorNow() const override;
    bool UnderlineNow() const override;
    void enterEvent(QEnterEvent* Event) override;
    void leaveEvent(QEvent* Event) override;

private:
    QString FLink;
    QColor FLinkColor = QColor(0x00, 0x66, 0xCC);
    QColor FHotColor = QColor(0xFF, 0x66, 0x00);
    bool FHot = false;
};
