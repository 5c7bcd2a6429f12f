#pragma once
// A flat drop-down list (no free text) whose index reads -1 while nothing is selected.

#include "ControlProps.h"

#include <QComboBox>

class TComboBox : public QComboBox, public TControlProps<TComboBox> {
    Q_OBJECT
    Q_PROPERTY(QStringList Items READ Items WRITE SetItems)
    Q_PROPERTY(int ItemIndex READ ItemIndex WRITE SetItemIndex)
    CLIPVANE_CONTROL_PROPERTIES

public:
    // The height of one item of the open list.
    static constexpr int ItemHeight = 13;

    explicit TComboBox(QWidget* Parent = nullptr);

    QStringList Items() const;
    // Replaces the items; nothing is selected afterwards.
    void SetItems(const QStringList& Value);
    // Appends items; the selection stays as it was (adding to an empty list selects
    // nothing, unlike a plain QComboBox).
    void AddItems(const QStringList& Value);
    void AddItem(const QString& Value);

    // -1 while nothing is selected.
    int ItemIndex() const { return currentIndex(); }
    // An index outside the items selects nothing.
    void SetItemIndex(int Value);

    // The selected item's text, empty when none.
    QString Text() const { return currentText(); }

    void showPopup() override;
    void hidePopup() override;

signals:
    // The user chose an item.
    void Change();

protected:
    void paintEvent(QPaintEvent* Event) override;
    void enterEvent(QEnterEvent* Event) override;
    void leaveEvent(QEvent* Event) override;

private:
    int FIndexBeforeInsert = -1;
    bool FHot = false;
};
