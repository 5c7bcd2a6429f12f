#pragma once
// What a frame would give a borderless, skinned window: its rounded outline, moving it by
// dragging a strip of it.

#include <QRect>
#include <QRegion>

class QMouseEvent;
class QObject;
class QWidget;

// The pixels of a rounded rectangle from the corner (Left, Top) to the corner (Right, Bottom)
// with a corner ellipse EllipseWidth x EllipseHeight, drawn the way the designed windows'
// outlines were: the right and the bottom edge line are left out, so the region covers the
// columns Left .. Right - 2 and the rows Top .. Bottom - 2.
QRegion RoundRectRegion(int Left, int Top, int Right, int Bottom, int EllipseWidth, int EllipseHeight);

// Gives Window its rounded outline (its mask) from the bounds of its child "FS", or of its
// own rectangle when it has no such child: the picture without its outermost pixel on every
// side, with rounded corners of a 9 x 9 ellipse.
void SetRoundRegion(QWidget* Window);

// Starts moving Window (the top-level window of the given widget) with the mouse, as a drag
// of a caption bar would. Call it from a mouse press of any button. The window system moves
// the window where it can; where it refuses (no window manager), the window follows the
// mouse until the button is released. Returns true when a move began.
bool BeginSystemMove(QWidget* Window, const QMouseEvent* Press);
