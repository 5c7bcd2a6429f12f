#pragma once
// Pop-up menus with items that may be checked radio items.

#include <QAction>
#include <QMap>
#include <QMenu>

class QActionGroup;
class TPopupMenu;

class TMenuItem : public QAction {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)
    Q_PROPERTY(int Tag READ Tag WRITE SetTag)
    Q_PROPERTY(bool Checked READ Checked WRITE SetChecked)
    Q_PROPERTY(bool RadioItem READ RadioItem WRITE SetRadioItem)
    Q_PROPERTY(int GroupIndex READ GroupIndex WRITE SetGroupIndex)
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)

public:
    // Adds the item at the end of Menu.
    explicit TMenuItem(TPopupMenu* Menu);

    QString Caption() const { return text(); }
    void SetCaption(const QString& Value) { setText(Value); }
    QString Hint() const { return statusTip(); }
    void SetHint(const QString& Value) { setStatusTip(Value); }
    int Tag() const { return FTag; }
    void SetTag(int Value) { FTag = Value; }
    bool Checked() const { return FChecked; }
    // Checking a radio item unchecks the other radio items of its group in its menu.
    void SetChecked(bool Value);
    bool RadioItem() const { return FRadioItem; }
    void SetRadioItem(bool Value);
    int GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int Value);
    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool Value) { setEnabled(Value); }
    bool Visible() const { return isVisible(); }
    void SetVisible(bool Value) { setVisible(Value); }

    // Chooses the item as a click does: Click() fires; the checked state is left to the
    // handler, as designed.
    void DoClick() { trigger(); }

signals:
    void Click();

private:
    friend class TPopupMenu;
    void ShowState();
    void JoinGroup();
    int FTag = 0;
    bool FChecked = false;
    bool FRadioItem = false;
    int FGroupIndex = 0;
};

class TPopupMenu : public QMenu {
    Q_OBJECT
    Q_PROPERTY(int Tag READ Tag WRITE SetTag)

public:
    explicit TPopupMenu(QWidget* Parent = nullptr);

    QList<TMenuItem*> Items() const;
    int Tag() const { return FTag; }
    void SetTag(int Value) { FTag = Value; }
    // Opens the menu with its top-left corner at a point on the screen; returns at once.
    void Popup(const QPoint& GlobalTopLeft);
    // The exclusive action group of the radio items with that group index.
    QActionGroup* RadioGroup(int GroupIndex);

private:
    int FTag = 0;
    QMap<int, QActionGroup*> FRadioGroups;
};
