// The spectrophotometer's actions and their drop-down button; the action
// states follow the instrument's notifications only.
#include "View/SpectroActions.h"

#include "AppServices/SignalForwarding.h"
#include "Imported/HueMeasureUiShared/MeasureController.h"
#include "Imported/HueMeasureUiShared/Meter.h"
#include "View/DetectSpectroDialog.h"
#include "View/TranslatedTexts.h"
#include "Widgets/PopupMenu.h"
#include "Widgets/StatusBarSpectroWidget.h"

#include <QAction>
#include <QPixmap>

#include <string>

SpectroActionsObject::SpectroActionsObject(QObject* parent, bool connectActions,
                                           boost::shared_ptr<Measure::Controller> controller)
    : QObject(parent), m_controller(controller), m_parentWidget(qobject_cast<QWidget*>(parent))
{
    m_reconnectAction = new QAction(translateToQString("RECONNECT SPECTROPHOTOMETER"), this);
    m_calibrateAction = new QAction(translateToQString("CALIBRATE SPECTROPHOTOMETER"), this);
    m_stopAction = new QAction(translateToQString("STOP SPECTROPHOTOMETER"), this);
    for (QAction* action : {m_reconnectAction, m_calibrateAction, m_stopAction})
        action->installEventFilter(this);

    Measure::Meter* meter = Measure::Meter::instance();
    if (!meter->connecting() && !meter->calibrating() && !meter->measuring() && !meter->listeningForMeasurement())
        setStates(meter->connected(), true, false);
    else
        setStates(false, false, true);

    if (connectActions) {
        sigfwd::connect(m_reconnectAction, &QAction::triggered, this, [this] { onReconnect(); });
        sigfwd::connect(m_calibrateAction, &QAction::triggered, this, [this] { onCalibrate(); });
        sigfwd::connect(m_stopAction, &QAction::triggered, this, [this] { onStop(); });
    }

    using M = Measure::Meter;
    m_meterConnections = {
        sigfwd::connect(meter, &M::connectionStarted, this, [this] { setStates(false, false, false); }),
        sigfwd::connect(meter, &M::connectionFinished, this,
                        [this](bool success, const std::string&) { setStates(success, true, false); }),
        sigfwd::connect(meter, &M::calibrationStarted, this, [this] { setStates(false, false, true); }),
        sigfwd::connect(meter, &M::calibrationFinished, this,
                        [this](bool, const std::string&) { setStates(true, true, false); }),
        sigfwd::connect(meter, &M::measurementStarted, this, [this] { setStates(false, false, true); }),
        sigfwd::connect(meter, &M::measurementFinished, this, [this] { setStates(true, true, false); }),
        sigfwd::connect(meter, &M::listeningChanged, this,
                        [this](bool listening) { setStates(!listening, !listening, listening); }),
    };
}

SpectroActionsObject::~SpectroActionsObject()
{
    for (const QMetaObject::Connection& connection : m_meterConnections)
        QObject::disconnect(connection);
    // The actions go with the QObject base, after the listeners are gone.
    actionsChanged.disconnect_all_slots();
    for (QAction* action : {m_reconnectAction, m_calibrateAction, m_stopAction})
        action->removeEventFilter(this);
}

void SpectroActionsObject::setStates(bool calibrate, bool reconnect, bool stop)
{
    m_calibrateAction->setEnabled(calibrate);
    m_reconnectAction->setEnabled(reconnect);
    m_stopAction->setEnabled(stop);
}

bool SpectroActionsObject::allActionsDisabled() const
{
    return !m_reconnectAction->isEnabled() && !m_calibrateAction->isEnabled() && !m_stopAction->isEnabled();
}

bool SpectroActionsObject::eventFilter(QObject* watched, QEvent* event)
{
    // An action reports its changes through events sent to itself.
    if (watched == m_reconnectAction || watched == m_calibrateAction || watched == m_stopAction)
        actionsChanged(allActionsDisabled());
    return QObject::eventFilter(watched, event);
}

void SpectroActionsObject::onReconnect()
{
    const boost::shared_ptr<Measure::Controller> controller = m_controller.lock();
    bool deactivated = false;
    if (controller && controller->active()) {
        controller->deactivate();
        deactivated = true;
    }
    ensureSpectroReady(m_parentWidget, m_calibrateOnReconnect ? 2 : 0, 1, 1);
    if (deactivated)
        controller->activate();
}

void SpectroActionsObject::onCalibrate() { ensureSpectroReady(m_parentWidget, 1, 1, 1); }

void SpectroActionsObject::onStop()
{
    Measure::Meter* meter = Measure::Meter::instance();
    const boost::shared_ptr<Measure::Controller> controller = m_controller.lock();
    if (meter->measuring() && controller)
        controller->stop();
    else if (meter->calibrating())
        meter->cancelCalibration();
    else if (meter->listeningForMeasurement())
        meter->setListenForMeasurement(false);
}

SpectroActionsWidget::SpectroActionsWidget(QWidget* parent, bool connectActions,
                                           boost::shared_ptr<Measure::Controller> controller)
    : PseudoSegmentedButton(parent, Qt::AlignHCenter)
{
    setButtonWidth(40);
    m_actionsObject = new SpectroActionsObject(this, connectActions, std::move(controller));
    m_popupMenu = new PopupMenu(this);
    m_conditionMenu = std::make_unique<MeasurementConditionMenu>(translateToQString("MEASUREMENT CONDITION"), nullptr);
    setActionMask(m_actionMask);

    addButton(QPixmap(QStringLiteral(":/ActionWithDropDownIcon.png")));
    m_clickedConnection = clicked.connect([this](int) { showMenu(); });
    m_actionsChangedConnection = m_actionsObject->actionsChanged.connect([this](bool) { updateEnabled(); });
    updateEnabled();
}

SpectroActionsWidget::~SpectroActionsWidget()
{
    m_actionsChangedConnection.disconnect();
    // The pop-up menu (a Qt child) outlives this member: take the sub-menu out
    // of it before the sub-menu goes.
    m_popupMenu->clear();
}

void SpectroActionsWidget::setActionMask(int mask)
{
    m_actionMask = mask;
    m_popupMenu->clear();
    const bool reconnect = (mask & ShowReconnect) != 0;
    const bool calibrate = (mask & ShowCalibrate) != 0;
    if (reconnect)
        m_popupMenu->addAction(m_actionsObject->reconnectAction());
    m_actionsObject->setCalibrateOnReconnect((mask & CalibrateOnReconnect) != 0);
    if (calibrate)
        m_popupMenu->addAction(m_actionsObject->calibrateAction());
    if (mask & ShowStop) {
        m_popupMenu->addAction(m_actionsObject->stopAction());
        m_popupMenu->addSeparator();
    } else if (reconnect || calibrate) {
        m_popupMenu->addSeparator();
    }
    m_popupMenu->addMenu(m_conditionMenu.get());
    updateEnabled();
}

void SpectroActionsWidget::setConditionChangeGuard(boost::function<bool()> guard)
{
    m_conditionMenu->setChangeGuard(std::move(guard));
}

void SpectroActionsWidget::showMenu()
{
    m_conditionMenu->rebuild();
    m_popupMenu->exec(mapToGlobal(rect().bottomLeft()));
}

void SpectroActionsWidget::updateEnabled()
{
    bool enabled = false;
    if (m_actionMask & ShowReconnect)
        enabled = enabled || m_actionsObject->reconnectAction()->isEnabled();
    if (m_actionMask & ShowCalibrate)
        enabled = enabled || m_actionsObject->calibrateAction()->isEnabled();
    if (m_actionMask & ShowStop)
        enabled = enabled || m_actionsObject->stopAction()->isEnabled();
    setEnabled(enabled);
}
