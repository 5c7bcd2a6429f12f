#pragma once

#include <QImage>

// The close and minimize tabs that hang from the window's top frame line.
// Their top row is the frame colour, so the frame runs on through them.
namespace skingen {

enum class CloseTabStyle {
    BesideMinimize, // main window: a dark seam on the left meets the minimize tab
    Alone,          // About box: the tab is rounded and outlined on both sides
};

QImage PaintCloseTab(const QImage& background, bool hot, CloseTabStyle style); // 40 x 20
QImage PaintMinimizeTab(const QImage& background, bool hot);                   // 27 x 20

} // namespace skingen
