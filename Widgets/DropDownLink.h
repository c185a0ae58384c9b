// A link text with a small arrow that opens a menu; the owner may fill the
// menu just before it opens.
#pragma once

#include "AppServices/Signals.h"

#include <QWidget>

class QAction;
class QLabel;
class QMenu;

class DropDownLink : public QWidget
{
public:
    DropDownLink(const QString& text, const QString& linkTarget, QWidget* parent = nullptr);
    ~DropDownLink() override;

    void addAction(QAction* action);
    void addSeparator();
    void insertMenu(QAction* before, QMenu* menu);
    void showMenu();
    QMenu* menu() const { return m_menu.get(); }
    QLabel* linkLabel() const { return m_linkLabel; }
    QLabel* arrowLabel() const { return m_arrowLabel; }

    boost::signals2::signal<void()> aboutToShowMenu;

private:
    QLabel* m_linkLabel;
    QLabel* m_arrowLabel;
    std::unique_ptr<QMenu> m_menu;
};
