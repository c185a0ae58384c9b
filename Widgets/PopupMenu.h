// The menu of the program's context and drop-down menus. A left click
// outside closes it shortly after instead of reaching the widget below.
#pragma once

#include <QMenu>
#include <QPoint>

class PopupMenu : public QMenu
{
public:
    explicit PopupMenu(QWidget* parent = nullptr);
    ~PopupMenu() override;

    bool closedByOutsideClick() const { return m_closedByOutsideClick; }
    int outsideButton() const { return m_outsideButton; }
    QPoint outsidePos() const { return m_outsidePos; }

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    bool m_closedByOutsideClick = false;
    int m_outsideButton = 0;
    QPoint m_outsidePos;
};
