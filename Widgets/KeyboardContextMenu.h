// The context menu of a list opened from the keyboard: the Menu key and
// Shift+F10 open it, as a right click does, beside the list's current item.
// The platform's own request of the Menu key comes the same way, so that
// the menu opens once and in the same place.
#pragma once

#include <QPoint>

#include <functional>

class QAbstractItemView;
class QObject;

// Calls open with the global point of the view's current item (the top
// left of its rows when it has none) when the keys ask for its menu. The
// handler lives as long as the view; returns it.
QObject* openContextMenuByKeyboard(QAbstractItemView* view, std::function<void(const QPoint& global)> open);

// Where the view's menu opens for the keyboard.
QPoint keyboardContextMenuPoint(const QAbstractItemView& view);
