/*
 * Each menu item keeps its own checked and radio flags, and ShowState mirrors them onto the
 * QAction's checkable and checked state. Radio items join one exclusive-optional action group per
 * group index, which their menu creates on first request, so Qt draws radio marks for them. After
 * a trigger, every item of the menu is restored from its flags, because Qt may have toggled them,
 * and only then does Click fire. SetChecked unchecks the group's other radio items itself instead
 * of relying on Qt.
 */
#include "Menus.h"

#include <QActionGroup>

TMenuItem::TMenuItem(TPopupMenu* Menu) : QAction(Menu) {
    // The item is appended to the menu only when a menu is given; a null menu leaves it
    // unattached.
    if (Menu != nullptr) Menu->addAction(this);
    connect(this, &QAction::triggered, this, [this] {
        // Qt toggles a checkable action (and its radio group) on its own; the designed
        // items leave that to their click handler.
        if (auto* Menu = qobject_cast<TPopupMenu*>(parent())) {
            for (TMenuItem* Item : Menu->Items())
                Item->ShowState();
        } else {
            ShowState();
        }
        emit Click();
    });
}

void TMenuItem::SetChecked(bool Value) {
    FChecked = Value;
    if (Value && FRadioItem) {
        if (auto* Menu = qobject_cast<TPopupMenu*>(parent())) {
            for (TMenuItem* Other : Menu->Items()) {
                if (Other != this && Other->FRadioItem && Other->FGroupIndex == FGroupIndex &&
                    Other->FChecked) {
                    Other->FChecked = false;
                    Other->ShowState();
                }
            }
        }
    }
    ShowState();
}

void TMenuItem::SetRadioItem(bool Value) {
    FRadioItem = Value;
    JoinGroup();
    ShowState();
}

void TMenuItem::SetGroupIndex(int Value) {
    FGroupIndex = Value;
    JoinGroup();
    ShowState();
}

void TMenuItem::JoinGroup() {
    // Radio items of one group share an exclusive action group, so that the menu draws
    // them with radio marks.
    auto* Menu = qobject_cast<TPopupMenu*>(parent());
    // An item that is not a radio item, or whose parent is not a TPopupMenu, leaves any group it
    // was in.
    setActionGroup(FRadioItem && Menu != nullptr ? Menu->RadioGroup(FGroupIndex) : nullptr);
}

void TMenuItem::ShowState() {
    // An item is checkable only while it is checked or is a radio item. setChecked runs only when
    // Qt's state differs, so an unchecked plain item simply becomes uncheckable.
    const bool Checkable = FChecked || FRadioItem;
    if (isCheckable() != Checkable) setCheckable(Checkable);
    if (Checkable && isChecked() != FChecked) setChecked(FChecked);
}

TPopupMenu::TPopupMenu(QWidget* Parent) : QMenu(Parent) {
    // White, the chosen item in the skin's blue.
    QPalette Colors = palette();
    Colors.setColor(QPalette::Window, Qt::white);
    Colors.setColor(QPalette::Base, Qt::white);
    Colors.setColor(QPalette::Highlight, QColor(0x32, 0x98, 0xCC));
    Colors.setColor(QPalette::HighlightedText, Qt::white);
    setPalette(Colors);
}

QList<TMenuItem*> TPopupMenu::Items() const {
    QList<TMenuItem*> Result;
    for (QAction* Action : actions()) {
        if (auto* Item = qobject_cast<TMenuItem*>(Action)) Result += Item;
    }
    return Result;
}

QActionGroup* TPopupMenu::RadioGroup(int GroupIndex) {
    QActionGroup*& Group = FRadioGroups[GroupIndex];
    if (Group == nullptr) {
        Group = new QActionGroup(this);
        // ExclusiveOptional allows a group with no checked item, as after SetChecked(false) on its
        // only checked member.
        Group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    }
    return Group;
}

void TPopupMenu::Popup(const QPoint& GlobalTopLeft) {
    popup(GlobalTopLeft);
}
