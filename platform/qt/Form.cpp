/*
 * The window base runs ShowModal as a local event loop that a close, a hide, a set modal result or
 * the form's destruction ends. Show, hide and window-state events are folded through ReportShown
 * into one WMShowWindow call and one ShownChanged signal per actual change, so a repeated event
 * reports nothing.
 */
#include "Form.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>

TForm::TForm(QWidget* Parent, Qt::WindowType Type) : QWidget(Parent, Type | Qt::FramelessWindowHint) {
    setAttribute(Qt::WA_DeleteOnClose, false);
}

TForm::~TForm() {
    // Ends a modal loop still running, so that exec returns instead of waiting on a window that is
    // being destroyed.
    if (FModalLoop != nullptr) FModalLoop->quit();
}

void TForm::SetClientSize(int AWidth, int AHeight) {
    setFixedSize(AWidth, AHeight);
}

void TForm::CenterOnScreen() {
    QScreen* Screen = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
    if (Screen == nullptr) return;
    const QRect Area = Screen->availableGeometry();
    move(Area.x() + (Area.width() - width()) / 2, Area.y() + (Area.height() - height()) / 2);
}

TModalResult TForm::ShowModal() {
    FModalResult = TModalResult::None;
    setWindowModality(Qt::ApplicationModal);
    show();
    raise();
    activateWindow();
    QEventLoop Loop;
    FModalLoop = &Loop;
    // The loop runs only when showing left the window visible and no handler set a result
    // meanwhile; otherwise ShowModal returns at once.
    if (isVisible() && FModalResult == TModalResult::None) Loop.exec(QEventLoop::DialogExec);
    FModalLoop = nullptr;
    if (isVisible()) hide();
    setWindowModality(Qt::NonModal);
    // A window hidden or closed without a result counts as cancelled.
    if (FModalResult == TModalResult::None) FModalResult = TModalResult::Cancel;
    return FModalResult;
}

void TForm::SetModalResult(TModalResult Value) {
    FModalResult = Value;
    // Setting None only clears the result; any other value closes the window, and its closeEvent
    // ends the loop.
    if (Value != TModalResult::None && FModalLoop != nullptr) close();
}

void TForm::WMShowWindow(bool Show) {
    emit ShownChanged(Show);
}

void TForm::ReportShown(bool Shown) {
    if (Shown == FShownReported) return;
    FShownReported = Shown;
    WMShowWindow(Shown);
}

void TForm::closeEvent(QCloseEvent* Event) {
    FormClose();
    Event->accept();
    if (FModalLoop != nullptr) FModalLoop->quit();
}

void TForm::showEvent(QShowEvent* Event) {
    QWidget::showEvent(Event);
    ReportShown(!isMinimized());
}

void TForm::hideEvent(QHideEvent* Event) {
    QWidget::hideEvent(Event);
    ReportShown(false);
    // Only a hide that leaves the window invisible ends the loop.
    if (FModalLoop != nullptr && !isVisible()) FModalLoop->quit();
}

void TForm::changeEvent(QEvent* Event) {
    QWidget::changeEvent(Event);
    // Minimizing reports hidden and restoring reports shown, since neither brings a show or hide
    // event.
    if (Event->type() == QEvent::WindowStateChange) ReportShown(isVisible() && !isMinimized());
}
