#pragma once
// A flat one-line edit box whose maximum length limits only what the user types.

#include "ControlProps.h"

#include <QLineEdit>

class TEdit : public QLineEdit, public TControlProps<TEdit> {
    Q_OBJECT
    Q_PROPERTY(QString Text READ Text WRITE SetText)
    Q_PROPERTY(int MaxLength READ MaxLength WRITE SetMaxLength)
    Q_PROPERTY(int Left READ Left WRITE SetLeft)
    Q_PROPERTY(int Top READ Top WRITE SetTop)
    Q_PROPERTY(int Width READ Width WRITE SetWidth)
    Q_PROPERTY(int Height READ Height WRITE SetHeight)
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)
    Q_PROPERTY(int Tag READ Tag WRITE SetTag)
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)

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
