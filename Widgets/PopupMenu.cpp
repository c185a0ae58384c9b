// The popup menu's handling of presses outside it.
#include "Widgets/PopupMenu.h"

#include "AppServices/PostedCalls.h"

#include <QMouseEvent>
#include <QTimer>

PopupMenu::PopupMenu(QWidget* parent) : QMenu(parent) {}

PopupMenu::~PopupMenu() = default;

void PopupMenu::mousePressEvent(QMouseEvent* event)
{
    const bool outside = !rect().contains(event->position().toPoint());
    if (outside) {
        m_closedByOutsideClick = true;
        m_outsideButton = int(event->button());
        m_outsidePos = event->globalPosition().toPoint();
        if (event->button() == Qt::LeftButton) {
            sigfwd::singleShot(10, this, [this] { close(); });
            return;
        }
    }
    QMenu::mousePressEvent(event);
}
