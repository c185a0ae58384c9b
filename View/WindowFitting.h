// Growing a top-level window so that a content of a given size fits, within
// the screen area that is available to it.
#pragma once

#include <QRect>
#include <QSize>

class QWidget;

struct WindowFit
{
    // Always 640 wide: only the height follows the content.
    QSize neededSize;
    // The content with the window's frame does not fit the available area.
    bool tooLarge = false;
};

// The client area of the window needs w x h; available is the screen area
// the window may take. Grows the window (never shrinks it) up to the
// available size and moves it back into that area when it sticks out.
WindowFit fitWindowToContent(QWidget* window, int w, int h, const QRect& available);
