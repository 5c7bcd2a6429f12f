#include "BorderlessWindow.h"

#include "WindowSystem.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// How far the rounded corner cuts into row Row (0 = the outermost row) of a region whose
// corner ellipse has the half-axes A (across) and B (down).
//
// The region is a set of pixel rows. A pixel belongs to a corner when its centre lies
// inside the corner's quarter ellipse. The ellipse's box sits in the corner, so its centre
// is (A, B) from the region's corner; row Row has its centre at Row + 0.5, where the ellipse
// is 2 * A * sqrt(1 - ((B - Row - 0.5) / B)^2) wide, and column c (its centre at c + 0.5) is
// inside when c + 0.5 >= A - HalfWidth. For the 9 x 9 ellipse of the skinned windows
// (A = B = 4.5) that gives:
//   row 0: B - 0.5 = 4, HalfWidth = sqrt(4.25)  = 2.06, inset ceil(1.94)  = 2
//   row 1: B - 1.5 = 3, HalfWidth = sqrt(11.25) = 3.35, inset ceil(0.65)  = 1
//   row 2: B - 2.5 = 2, HalfWidth = sqrt(16.25) = 4.03, inset ceil(-0.03) = 0
// so two pixels are cut from the outermost row, one from the next, none further in; the
// same at all four corners.
int CornerInset(int Row, double A, double B) {
    const double CentreY = Row + 0.5;
    if (CentreY >= B) return 0;
    const double Dy = (B - CentreY) / B;
    const double HalfWidth = A * std::sqrt(std::max(0.0, 1.0 - Dy * Dy));
    return std::max(0, static_cast<int>(std::ceil(A - HalfWidth - 0.5)));
}

const QString MouseMoverName = QStringLiteral("ClipvaneMouseMover");

// Follows the mouse with the window until the pressed button goes up.
class TMouseMover : public QObject {
public:
    TMouseMover(QWidget* Window, QPoint PressGlobal, Qt::MouseButton Button)
        : QObject(Window), FWindow(Window), StartGlobal(PressGlobal), StartPos(Window->pos()),
          FButton(Button != Qt::NoButton ? Button : Qt::LeftButton) {
        setObjectName(MouseMoverName);
        qApp->installEventFilter(this);
    }
    ~TMouseMover() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* /*Watched*/, QEvent* Event) override {
        if (Event->type() == QEvent::MouseMove) {
            const auto* Mouse = static_cast<QMouseEvent*>(Event);
            if (!(Mouse->buttons() & FButton)) {
                Finish(); // the release went elsewhere
                return false;
            }
            FWindow->move(StartPos + (Mouse->globalPosition().toPoint() - StartGlobal));
            return true;
        }
        if (Event->type() == QEvent::MouseButtonRelease) {
            const auto* Mouse = static_cast<QMouseEvent*>(Event);
            if (Mouse->button() == FButton) {
                FWindow->move(StartPos + (Mouse->globalPosition().toPoint() - StartGlobal));
                Finish();
            }
        }
        return false;
    }

private:
    void Finish() {
        qApp->removeEventFilter(this);
        deleteLater();
    }

    QWidget* FWindow;
    QPoint StartGlobal;
    QPoint StartPos;
    Qt::MouseButton FButton;
};

} // namespace

QRegion RoundRectRegion(int Left, int Top, int Right, int Bottom, int EllipseWidth, int EllipseHeight) {
    // The right and the bottom edge line are not part of the region.
    const int LastCol = Right - 2;
    const int LastRow = Bottom - 2;
    if (LastCol < Left || LastRow < Top) return {};
    const int Width = LastCol - Left + 1;
    const int Height = LastRow - Top + 1;
    const double A = std::min(EllipseWidth, Width) / 2.0;
    const double B = std::min(EllipseHeight, Height) / 2.0;

    QRegion Result;
    int BandTop = Top;
    int BandInset = -1;
    for (int y = Top; y <= LastRow + 1; ++y) {
        const int Inset =
            y <= LastRow ? std::min(CornerInset(std::min(y - Top, LastRow - y), A, B), (Width - 1) / 2) : -1;
        if (Inset != BandInset) {
            if (BandInset >= 0 && y > BandTop)
                Result += QRect(QPoint(Left + BandInset, BandTop), QPoint(LastCol - BandInset, y - 1));
            BandTop = y;
            BandInset = Inset;
        }
    }
    return Result;
}

void SetRoundRegion(QWidget* Window) {
    if (Window == nullptr) return;
    QRect Bounds = Window->rect();
    if (auto* Skin = Window->findChild<QWidget*>(QStringLiteral("FS"))) {
        Bounds = QRect(Skin->mapTo(Window, QPoint(0, 0)), Skin->size());
    }
    const int L = Bounds.left();
    const int T = Bounds.top();
    Window->setMask(RoundRectRegion(L + 1, T + 1, L + Bounds.width(), T + Bounds.height(), 9, 9));
    // The window gets its system window now, so that a shadow attached next can follow it
    // from the start.
    if (Window->isWindow()) Window->winId();
}

bool BeginSystemMove(QWidget* Widget, const QMouseEvent* Press) {
    if (Widget == nullptr) return false;
    QWidget* Window = Widget->window();
    if (Window->windowHandle() == nullptr) Window->winId();
    // On X11 the window follows the mouse itself: every position is the press's own offset
    // from the pointer, and every step is a move that the window and its shadow both see.
    // Qt's system move there starts from the last pointer position Qt saw, which may belong
    // to another window, so the window could jump by its own screen position; and the
    // window manager's move tells the program of no position until the button goes up.
    // Through XWayland the compositor places every window and ignores a program's own
    // moves: it is asked to move the window instead.
    const bool FollowsItself = CanPlaceWindowsItself();
    if (!FollowsItself && Window->windowHandle()->startSystemMove()) return true;
    if (Press == nullptr) return false;
    // One move at a time: a press while a move runs starts it afresh.
    for (auto* Earlier : Window->findChildren<QObject*>(MouseMoverName, Qt::FindDirectChildrenOnly))
        delete Earlier;
    new TMouseMover(Window, Press->globalPosition().toPoint(), Press->button());
    return true;
}
