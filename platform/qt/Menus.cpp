#include "Menus.h"

TMenuItem::TMenuItem(TPopupMenu* Menu) : QAction(Menu) {
    if (Menu != nullptr) Menu->addAction(this);
    connect(this, &QAction::triggered, this, [this] {
        // Qt toggles a checkable action on its own; the designed items leave that to
        // their click handler.
        ShowState();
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
    ShowState();
}

void TMenuItem::ShowState() {
    const bool Checkable = FChecked || FRadioItem;
    if (isCheckable() != Checkable) setCheckable(Checkable);
    if (Checkable && isChecked() != FChecked) setChecked(FChecked);
}

TPopupMenu::TPopupMenu(QWidget* Parent) : QMenu(Parent) {}

QList<TMenuItem*> TPopupMenu::Items() const {
    QList<TMenuItem*> Result;
    for (QAction* Action : actions()) {
        if (auto* Item = qobject_cast<TMenuItem*>(Action)) Result += Item;
    }
    return Result;
}

void TPopupMenu::Popup(const QPoint& GlobalTopLeft) {
    popup(GlobalTopLeft);
}
