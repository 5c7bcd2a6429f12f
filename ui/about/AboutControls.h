#pragma once
// The kinds of control only the About box uses: a push button, a shaded separator line
// and a link label that opens nothing but web and mail addresses.

#include "ControlProps.h"
#include "Label.h"
#include "LinkTarget.h"

#include <QPushButton>

// ---- Controls ----

// A link label whose click opens its target (the published Link; only web and mail
// addresses are opened) and whose text turns to the visited colour, purple, once the
// desktop has opened it.
class TURLLabel : public TLinkLabel {
    Q_OBJECT
public:
    explicit TURLLabel(QWidget* Parent = nullptr);

    // Opens the target as a click does; true when it was opened.
    bool Visit();
    bool Visited() const { return FVisited; }
    static QColor VisitedColor() { return QColor(0x80, 0x00, 0x80); }

private:
    bool FVisited = false;
};

// A push button with hot tracking; "&" in the caption marks its access key.
class TPushButton : public QPushButton, public TControlProps<TPushButton> {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    CLIPVANE_CONTROL_PROPERTIES

public:
    explicit TPushButton(QWidget* Parent = nullptr);

    QString Caption() const { return text(); }
    void SetCaption(const QString& Value) { setText(Value); }
};

// A one-pixel horizontal line shading from white at both ends to the highlight colour in
// its middle.
class TSeparator : public QWidget, public TControlProps<TSeparator> {
    Q_OBJECT
    CLIPVANE_CONTROL_PROPERTIES

public:
    explicit TSeparator(QWidget* Parent = nullptr);

protected:
    void paintEvent(QPaintEvent* Event) override;
};

// The system's highlight colour of the designed look.
inline QColor HighlightColor() {
    return QColor(0x00, 0x78, 0xD7);
}
