// Two small toggles: a check box that lives inside a menu entry, bound both
// ways to a checkable action, and the disclosure triangle that folds
// sections of side panels in and out.
#pragma once

#include "AppServices/Signals.h"

#include <QCheckBox>
#include <QPixmap>

#include <boost/shared_ptr.hpp>

class QAction;
class QWidgetAction;
class ScopedConnection;

class MenuCheckBox : public QCheckBox
{
public:
    // The action is not owned and may outlive the check box.
    MenuCheckBox(QWidget* parent, QAction* action);
    ~MenuCheckBox() override;

    void setCloseMenuOnClick(bool on) { closeMenuOnClick_ = on; }
    bool closeMenuOnClick() const { return closeMenuOnClick_; }
    QAction* action() const { return action_; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QAction* action_;
    bool closeMenuOnClick_ = false;
    boost::shared_ptr<ScopedConnection> toAction;
    boost::shared_ptr<ScopedConnection> fromAction;
};

// A menu entry holding a MenuCheckBox; an empty text keeps the action's.
QWidgetAction* newMenuCheckBoxAction(QWidget* parent, QAction* action, const QString& text, bool closeMenuOnClick);

class DisclosureTriangle : public QWidget
{
public:
    boost::signals2::signal<void(bool open)> toggled;
    boost::signals2::signal<void(bool open, const Qt::KeyboardModifiers&)> toggledWithModifiers;

    explicit DisclosureTriangle(QWidget* parent = nullptr);
    ~DisclosureTriangle() override;

    // Changes the picture only; emits nothing.
    void setOpen(bool on);
    bool isOpen() const { return open; }
    QSize sizeHint() const override;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool open = false;
    QPixmap openPixmap;
    QPixmap closedPixmap;
};
