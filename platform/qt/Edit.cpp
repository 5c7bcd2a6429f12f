#include "Edit.h"

#include "Colors.h"
#include "FlatFrame.h"

#include <QPainter>

namespace {
// Qt's own upper bound of a line edit's length.
constexpr int NoTypingLimit = 32767;
} // namespace

TEdit::TEdit(QWidget* Parent) : QLineEdit(Parent) {
    setFrame(false);
    setTextMargins(2, 0, 2, 0);
    setAttribute(Qt::WA_Hover);
    // White while enabled, the button face while disabled, as the designed boxes are.
    QPalette Colors = palette();
    Colors.setColor(QPalette::Active, QPalette::Base, Qt::white);
    Colors.setColor(QPalette::Inactive, QPalette::Base, Qt::white);
    Colors.setColor(QPalette::Disabled, QPalette::Base, ButtonFaceColor());
    Colors.setColor(QPalette::Disabled, QPalette::Text, DisabledTextColor());
    Colors.setColor(QPalette::Highlight, FlatFrameColor());
    Colors.setColor(QPalette::HighlightedText, Qt::white);
    setPalette(Colors);
    QLineEdit::setMaxLength(NoTypingLimit);
    connect(this, &QLineEdit::textChanged, this, [this] {
        UpdateTypingLimit();
        emit Change();
    });
}

void TEdit::SetText(const QString& Value) {
    // Qt would cut the text at its limit: lift the limit for the program's text, then
    // set it again around what is there now.
    QLineEdit::setMaxLength(NoTypingLimit);
    QLineEdit::setText(Value);
    UpdateTypingLimit();
}

void TEdit::SetMaxLength(int Value) {
    FMaxLength = Value < 0 ? 0 : Value;
    UpdateTypingLimit();
}

void TEdit::UpdateTypingLimit() {
    // Qt's limit stops typing and cuts pasted text to what fits; it never lies below the
    // current length, so that it never cuts a text already there.
    const int Limit = FMaxLength == 0 ? NoTypingLimit : qMax(FMaxLength, static_cast<int>(text().size()));
    if (QLineEdit::maxLength() != Limit) QLineEdit::setMaxLength(Limit);
}

void TEdit::paintEvent(QPaintEvent* Event) {
    {
        // The box itself, below Qt's text drawing (which paints no frame here).
        QPainter Painter(this);
        Painter.fillRect(
            rect(), palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Base));
    }
    QLineEdit::paintEvent(Event);
    // The flat one-pixel frame; a deeper blue while the mouse is over it or it has the focus.
    QPainter Frame(this);
    const bool Hot = isEnabled() && (FHot || hasFocus());
    DrawFlatFrame(Frame, rect(), Hot ? HotFrameColor() : FlatFrameColor());
}

void TEdit::enterEvent(QEnterEvent* Event) {
    QLineEdit::enterEvent(Event);
    FHot = true;
    update();
}

void TEdit::leaveEvent(QEvent* Event) {
    QLineEdit::leaveEvent(Event);
    FHot = false;
    update();
}
