#pragma once
// The base of the program's windows: a borderless top-level window whose designed
// components are its descendants, with creation and close hooks.

#include "ControlProps.h"

#include <QWidget>

class QEventLoop;

enum class TModalResult { None = 0, Ok = 1, Cancel = 2 };

class TForm : public QWidget, public TControlProps<TForm> {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    CLIPVANE_CONTROL_PROPERTIES

public:
    // Type Qt::Dialog makes a box that the desktop keeps above Parent's window and leaves
    // out of its task list.
    explicit TForm(QWidget* Parent = nullptr, Qt::WindowType Type = Qt::Window);
    ~TForm() override;

    QString Caption() const { return windowTitle(); }
    void SetCaption(const QString& Value) { setWindowTitle(Value); }

    // The client size, fixed: the window has no frame to drag.
    void SetClientSize(int AWidth, int AHeight);
    // Places the window in the middle of the screen it is on.
    void CenterOnScreen();

    // Shows the window modally and returns when it is hidden or closed, or ModalResult
    // is set.
    TModalResult ShowModal();
    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult Value);
    // Closes the window (the close hooks run).
    void Close() { close(); }

protected:
    // The creation handler: call it once from the derived constructor after all
    // components exist. The base does nothing.
    virtual void FormCreate() {}
    // The close handler, run from closeEvent. The base does nothing.
    virtual void FormClose() {}
    // Called when the window is shown (Show true) or hidden or minimized (Show false),
    // once per change.
    virtual void WMShowWindow(bool Show);

    void closeEvent(QCloseEvent* Event) override;
    void showEvent(QShowEvent* Event) override;
    void hideEvent(QHideEvent* Event) override;
    void changeEvent(QEvent* Event) override;

signals:
    // The same moments as WMShowWindow, for objects that follow the window.
    void ShownChanged(bool Shown);

private:
    void ReportShown(bool Shown);
    bool FShownReported = false;
    TModalResult FModalResult = TModalResult::None;
    QEventLoop* FModalLoop = nullptr;
};
