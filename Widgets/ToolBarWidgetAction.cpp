// Tool-bar action buttons and widget actions.
#include "Widgets/ToolBarWidgetAction.h"

#include "AppServices/SignalForwarding.h"
#include "Widgets/ScopedConnection.h"

#include <QMenu>
#include <QToolBar>

ToolBarActionButton::ToolBarActionButton(QAction* action, QWidget* parent, bool menuButton)
    : QToolButton(parent), m_action(action)
{
    if (menuButton)
        setPopupMode(QToolButton::MenuButtonPopup);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    if (m_action) {
        m_changed = makeScopedQtConnection(sigfwd::connect(m_action, &QAction::changed, [this] { syncFromAction(); }));
        m_clicked = makeScopedQtConnection(sigfwd::connect(this, &QAbstractButton::clicked, [this] { onClicked(); }));
    }
    syncFromAction();
}

ToolBarActionButton::~ToolBarActionButton() = default;

void ToolBarActionButton::syncFromAction()
{
    if (!m_action)
        return;
    setText(m_action->text());
    setIcon(m_action->icon());
    setMenu(m_action->menu<QMenu*>());
    setEnabled(m_action->isEnabled());
}

void ToolBarActionButton::onClicked()
{
    if (m_action)
        m_action->activate(QAction::Trigger);
}

ToolBarWidgetAction::ToolBarWidgetAction(QObject* parent, Factory factory)
    : QWidgetAction(parent), m_factory(std::move(factory))
{}

ToolBarWidgetAction::ToolBarWidgetAction(const QString& text, QObject* parent, Factory factory)
    : QWidgetAction(parent), m_factory(std::move(factory))
{
    setText(text);
}

ToolBarWidgetAction::ToolBarWidgetAction(const QIcon& icon, const QString& text, QObject* parent, Factory factory)
    : QWidgetAction(parent), m_factory(std::move(factory))
{
    setIcon(icon);
    setText(text);
}

ToolBarWidgetAction::~ToolBarWidgetAction() = default;

QWidget* ToolBarWidgetAction::createToolBarWidget(ToolBarWidgetAction* action, QToolBar* toolBar)
{
    return m_factory ? m_factory(action, toolBar) : nullptr;
}

QWidget* ToolBarWidgetAction::createWidget(QWidget* parent)
{
    if (auto* toolBar = qobject_cast<QToolBar*>(parent))
        return createToolBarWidget(this, toolBar);
    return nullptr;
}
