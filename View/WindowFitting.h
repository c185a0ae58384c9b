// Growing a top-level window so that a content of a given size fits, within
// the screen area that is available to it; bringing a restored window that
// is larger than that area into it.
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

// A window larger than the available area (a geometry saved on a larger
// screen) is shrunk to it, its frame included, and a window that sticks out
// past an edge of the area is moved back in by as much; a window inside the
// area is left alone, as is a maximised or full-screen one. A window never
// shown has no frame yet: the room of a title bar is kept for it.
void fitIntoAvailableArea(QWidget* window, const QRect& available);
