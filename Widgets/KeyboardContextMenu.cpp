// Keyboard requests of a list's context menu: the keys, the platform's
// request, and the point beside the current item.
#include "Widgets/KeyboardContextMenu.h"

#include <QAbstractItemView>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QObject>

#include <algorithm>

namespace {

// Filters the events of a view and calls a handler with a global point when the keyboard asks for
// the context menu. Key presses and the platform's keyboard request both take their point from the
// same function, and are then consumed so the view does not handle them too. The filter is a child
// of the view and is deleted with it.
bool asksForTheMenu(const QKeyEvent& key)
{
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    return (key.key() == Qt::Key_Menu && modifiers == Qt::NoModifier)
           || (key.key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier);
}

class KeyboardContextMenu : public QObject
{
public:
    KeyboardContextMenu(QAbstractItemView* view, std::function<void(const QPoint&)> open)
        : QObject(view), m_view(view), m_open(std::move(open))
    {
        view->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_view)
            return false;
        switch (event->type()) {
        case QEvent::ShortcutOverride:
            // Shift+F10 is the list's, not a shortcut's of the window.
            if (asksForTheMenu(*static_cast<QKeyEvent*>(event))) {
                // Accepting the override makes Qt send the key on as an ordinary press, which
                // opens the menu below, instead of triggering a shortcut.
                event->accept();
                return true;
            }
            return false;
        case QEvent::KeyPress:
            if (!asksForTheMenu(*static_cast<QKeyEvent*>(event)))
                return false;
            m_open(keyboardContextMenuPoint(*m_view));
            return true;
        case QEvent::ContextMenu:
            // Requests by mouse pass on to the view's own handling.
            if (static_cast<QContextMenuEvent*>(event)->reason() != QContextMenuEvent::Keyboard)
                return false;
            m_open(keyboardContextMenuPoint(*m_view));
            return true;
        default: return false;
        }
    }

private:
    QAbstractItemView* m_view;
    std::function<void(const QPoint&)> m_open;
};

} // namespace

QObject* openContextMenuByKeyboard(QAbstractItemView* view, std::function<void(const QPoint& global)> open)
{
    // Calling an empty function would throw at the first key.
    if (!view || !open)
        return nullptr;
    return new KeyboardContextMenu(view, std::move(open));
}

QPoint keyboardContextMenuPoint(const QAbstractItemView& view)
{
    const QWidget* viewport = view.viewport();
    QRect item = view.visualRect(view.currentIndex());
    // Clipped first, so a partly scrolled item gets a point in its visible part.
    item = item.intersected(viewport->rect());
    if (item.isEmpty())
        return viewport->mapToGlobal(QPoint(8, 8));
    // At most 24 pixels in: an item 200 wide at 10 gives x 34, one 30 wide gives 25.
    return viewport->mapToGlobal(QPoint(item.left() + std::min(item.width() / 2, 24), item.center().y()));
}
