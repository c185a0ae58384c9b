// An action that stands for another one, its target, in a second place (a
// tool bar, a bold copy in a menu), possibly under a text of its own. It
// always looks like its target and triggering it triggers the target; the
// handling code is connected to the target only.
#pragma once

#include <QAction>
#include <QMetaObject>
#include <QPointer>

class ProxyAction : public QAction
{
    Q_OBJECT

public:
    // The proxy takes the target's text.
    ProxyAction(QAction* target, QObject* parent);
    // The proxy shows text in place of the target's text.
    ProxyAction(QAction* target, const QString& text, QObject* parent);
    ~ProxyAction() override;

    // Null once the target has been destroyed; the proxy then keeps its
    // last state and does nothing when triggered.
    QAction* target() const;

    // Copies the target's state (everything but the text) onto the proxy.
    void update();

private:
    void setTarget(QAction* target);
    void onTriggered();
    void onToggled(bool checked);

    QPointer<QAction> m_target;
    QMetaObject::Connection m_triggerConnection;
    QMetaObject::Connection m_toggleConnection;
    QMetaObject::Connection m_changeConnection;
};
