// Fitting a window to its content: frame margins, growth and the move back
// into the available area; and a restored window fitted into that area.
#include "View/WindowFitting.h"

#include "View/ViewMetrics.h"

#include <QMargins>
#include <QStyle>
#include <QWidget>

#include <algorithm>

WindowFit fitWindowToContent(QWidget* window, int w, int h, const QRect& available)
{
    const QRect frame = window->frameGeometry();
    const QRect client = window->geometry();
    // Space the frame adds around the client area. A frame of 656 x 519 around a client of 640 x
    // 480 gives mw = 16 and mh = 39.
    const int mw = frame.width() - client.width();
    const int mh = frame.height() - client.height();

    WindowFit fit;
    fit.neededSize = QSize(ViewMetrics::mainWindowMinimumSize().width(), h + mh);
    fit.tooLarge = w + mw > available.width() || h + mh > available.height();

    // Sizes are compared with the frame included. With those margins, a content of 1200 x 600 in
    // an area of 1024 x 768 needs 1216 x 639, is capped at 1024 x 639 and sets tooLarge.
    const QSize target = QSize(w + mw, h + mh).boundedTo(available.size());
    const bool growsWide = target.width() >= frame.width();
    const bool growsHigh = target.height() >= frame.height();
    // With no axis to grow, the window is neither resized nor moved, but the caller still gets
    // neededSize and tooLarge.
    if (!growsWide && !growsHigh)
        return fit;
    const int frameWidth = growsWide ? target.width() : frame.width();
    const int frameHeight = growsHigh ? target.height() : frame.height();
    // resize() takes the client size, so the margins come off again: 1024 x 639 becomes 1008 x
    // 600.
    window->resize(frameWidth - mw, frameHeight - mh);

    // Read again because the resize has changed the geometry.
    const QRect moved = window->frameGeometry();
    const QSize clientSize = window->size();
    int x = moved.left();
    if (x < available.left() || x + clientSize.width() > available.left() + available.width())
        x = available.left();
    int y = moved.top();
    if (y < available.top() || y + clientSize.height() > available.top() + available.height())
        y = available.top();
    window->move(x, y);
    return fit;
}

void fitIntoAvailableArea(QWidget* window, const QRect& available)
{
    if (!window || available.isEmpty() || (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    const QRect frame = window->frameGeometry();
    const QRect client = window->geometry();
    // QRect's right() and bottom() lie one pixel inside the true edge, but that offset cancels out
    // in these differences.
    QMargins margins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                     frame.bottom() - client.bottom());
    if (margins.isNull())
        margins.setTop(window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window));
    // Caps the client so that client plus margins stays within the area. This also keeps the upper
    // bounds below from falling under the lower ones, which std::clamp requires.
    const QSize size = client.size().boundedTo(available.size().shrunkBy(margins));
    const QSize frameSize = size.grownBy(margins);
    // Past an edge: back in by as much as it sticks out.
    QPoint place = frame.topLeft();
    // In an area from 0 to 1920, a frame 800 wide at x = 1500 moves to 1120, while one at x = 300
    // stays.
    place.setX(std::clamp(place.x(), available.left(), available.left() + available.width() - frameSize.width()));
    place.setY(std::clamp(place.y(), available.top(), available.top() + available.height() - frameSize.height()));
    if (size != client.size())
        window->resize(size);
    if (place != frame.topLeft())
        window->move(place);
}
