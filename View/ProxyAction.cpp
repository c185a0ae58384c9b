// ProxyAction: follows the target's changed() signal to mirror its state, and
// passes triggers and check changes of the proxy on to the target.
#include "View/ProxyAction.h"

#include "AppServices/SignalForwarding.h"

#include <QFont>
#include <QIcon>

ProxyAction::ProxyAction(QAction* target, QObject* parent)
    : QAction(target ? target->icon() : QIcon(), target ? target->text() : QString(), parent)
{
    setTarget(target);
}

ProxyAction::ProxyAction(QAction* target, const QString& text, QObject* parent)
    : QAction(target ? target->icon() : QIcon(), text, parent)
{
    setTarget(target);
}

ProxyAction::~ProxyAction()
{
    disconnect(m_triggerConnection);
    disconnect(m_toggleConnection);
    disconnect(m_changeConnection);
}

QAction* ProxyAction::target() const { return m_target.data(); }

void ProxyAction::setTarget(QAction* target)
{
    m_target = target;
    if (!target)
        return;
    update();
    m_triggerConnection = sigfwd::connect(this, &QAction::triggered, this, [this](bool) { onTriggered(); });
    m_toggleConnection = sigfwd::connect(this, &QAction::toggled, this, [this](bool checked) { onToggled(checked); });
    m_changeConnection = sigfwd::connect(target, &QAction::changed, this, [this] {
        if (m_target)
            update();
    });
}

void ProxyAction::onTriggered()
{
    if (!m_target)
        return;
    if (m_target->isCheckable()) {
        // The toggle handler has already given the target the proxy's new
        // checked state; activating the target would flip it straight back.
        Q_EMIT m_target->triggered(m_target->isChecked());
        return;
    }
    m_target->activate(QAction::Trigger);
}

void ProxyAction::onToggled(bool checked)
{
    if (m_target)
        m_target->setChecked(checked);
}

void ProxyAction::update()
{
    if (!m_target)
        return;
    QAction* t = m_target.data();
    setIcon(t->icon());
    setCheckable(t->isCheckable());
    if (isCheckable())
        setChecked(t->isChecked());
    setEnabled(t->isEnabled());
    setToolTip(t->toolTip());
    setWhatsThis(t->whatsThis());
    setStatusTip(t->statusTip());
    setPriority(t->priority());
    setAutoRepeat(t->autoRepeat());
    setFont(t->font());
    setIconText(t->iconText());
    setIconVisibleInMenu(t->isIconVisibleInMenu());
    setMenuRole(t->menuRole());
    setShortcuts(t->shortcuts());
    setShortcutContext(t->shortcutContext());
    setVisible(t->isVisible());
}
