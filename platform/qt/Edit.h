#pragma once
// A flat one-line edit box whose maximum length limits only what the user types.

#include "ControlProps.h"

#include <QLineEdit>

class TEdit : public QLineEdit, public TControlProps<TEdit> {
    Q_OBJECT
    Q_PROPERTY(QString Text READ Text WRITE SetText)
    Q_PROPERTY(int MaxLength READ MaxLength WRITE SetMaxLength)
    CLIPVANE_CONTROL_PROPERTIES

public:
    explicit TEdit(QWidget* Parent = nullptr);

    QString Text() const { return text(); }
    // The text is taken whole, whatever MaxLength is.
    void SetText(const QString& Value);
    // Hides QLineEdit::setText, which would cut the text at the typing limit.
    void setText(const QString& Value) { SetText(Value); }

    // The most characters the user can type; 0 means no limit. A longer text set by the
    // program stays whole; the user can shorten it but not lengthen it.
    int MaxLength() const { return FMaxLength; }
    void SetMaxLength(int Value);

signals:
    // The text changed, by the user or by the program.
    void Change();

protected:
    void paintEvent(QPaintEvent* Event) override;
    void enterEvent(QEnterEvent* Event) override;
    void leaveEvent(QEvent* Event) override;

private:
    void UpdateTypingLimit();
    int FMaxLength = 0;
    bool FHot = false;
};
