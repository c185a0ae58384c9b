// Actions in tool bars as text-under-icon buttons, and widget actions whose
// widget is made only for tool bars.
#pragma once

#include <QToolButton>
#include <QWidgetAction>

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

class QToolBar;
class ScopedConnection;

class ToolBarActionButton : public QToolButton
{
public:
    ToolBarActionButton(QAction* action, QWidget* parent, bool menuButton);
    ~ToolBarActionButton() override;

    QAction* action() const { return m_action; }
    void syncFromAction();
    void onClicked();

private:
    QAction* m_action;
    boost::shared_ptr<ScopedConnection> m_changed;
    boost::shared_ptr<ScopedConnection> m_clicked;
};

class ToolBarWidgetAction : public QWidgetAction
{
public:
    using Factory = boost::function<QWidget*(ToolBarWidgetAction*, QToolBar*)>;

    ToolBarWidgetAction(QObject* parent, Factory factory);
    ToolBarWidgetAction(const QString& text, QObject* parent, Factory factory);
    ToolBarWidgetAction(const QIcon& icon, const QString& text, QObject* parent, Factory factory);
    ~ToolBarWidgetAction() override;

    virtual QWidget* createToolBarWidget(ToolBarWidgetAction* action, QToolBar* toolBar);

protected:
    QWidget* createWidget(QWidget* parent) override;

private:
    Factory m_factory;
};
