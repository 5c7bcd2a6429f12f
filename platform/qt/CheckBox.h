#pragma once
// A check box whose click event also fires when the program changes its state.

#include "ControlProps.h"

#include <QCheckBox>

class TCheckBox : public QCheckBox, public TControlProps<TCheckBox> {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(bool Checked READ Checked WRITE SetChecked)
    CLIPVANE_CONTROL_PROPERTIES

public:
    explicit TCheckBox(QWidget* Parent = nullptr);

    QString Caption() const { return text(); }
    void SetCaption(const QString& Value) { setText(Value); }
    bool Checked() const { return isChecked(); }
    // Fires Click() when the state really changes, as a click by the user does.
    void SetChecked(bool Value) { setChecked(Value); }
    bool IsHot() const { return FHot; }

    QSize sizeHint() const override;

signals:
    // The state changed, by the user or by the program.
    void Click();

protected:
    void paintEvent(QPaintEvent* Event) override;
    bool hitButton(const QPoint& Position) const override;
    void enterEvent(QEnterEvent* Event) override;
    void leaveEvent(QEvent* Event) override;
    void focusInEvent(QFocusEvent* Event) override;
    void focusOutEvent(QFocusEvent* Event) override;

private:
    bool FHot = false;
    bool FFocusShown = false;
};
