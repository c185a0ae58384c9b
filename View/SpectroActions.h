// What can be done with the spectrophotometer where the user measures:
// reconnect it, calibrate it, stop what it is doing and choose its
// measurement condition. The actions object keeps the three actions in step
// with the instrument's notifications; the widget is the drop-down button
// that offers them with the condition menu.
#pragma once

#include "Widgets/PseudoSegmentedButton.h"
#include "AppServices/Signals.h"

#include <QObject>

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/signals2/connection.hpp>
#include <boost/weak_ptr.hpp>

#include <memory>
#include <vector>

class MeasurementConditionMenu;
class PopupMenu;
class QAction;

namespace Measure {
class Controller;
}

class SpectroActionsObject : public QObject
{
    Q_OBJECT
public:
    // With connectActions the actions run onReconnect, onCalibrate and
    // onStop; other owners connect them themselves. The controller (may be
    // null) is a measuring page's, paused while the instrument reconnects.
    SpectroActionsObject(QObject* parent, bool connectActions, boost::shared_ptr<Measure::Controller> controller);
    ~SpectroActionsObject() override;

    // Whenever one of the three actions changes; true when all are disabled.
    boost::signals2::signal<void(bool)> actionsChanged;

    QAction* reconnectAction() const { return m_reconnectAction; }
    QAction* calibrateAction() const { return m_calibrateAction; }
    QAction* stopAction() const { return m_stopAction; }

    void setCalibrateOnReconnect(bool on) { m_calibrateOnReconnect = on; }
    bool calibrateOnReconnect() const { return m_calibrateOnReconnect; }

    void onReconnect();
    void onCalibrate();
    void onStop();

    bool allActionsDisabled() const;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setStates(bool calibrate, bool reconnect, bool stop);

    bool m_calibrateOnReconnect = false;
    boost::weak_ptr<Measure::Controller> m_controller;
    QWidget* m_parentWidget = nullptr;
    QAction* m_reconnectAction = nullptr;
    QAction* m_calibrateAction = nullptr;
    QAction* m_stopAction = nullptr;
    std::vector<QMetaObject::Connection> m_meterConnections;
};

class SpectroActionsWidget : public PseudoSegmentedButton
{
    Q_OBJECT
public:
    // Bit values of the action mask.
    enum ActionBits {
        ShowReconnect = 1,
        CalibrateOnReconnect = 2,
        ShowCalibrate = 4,
        ShowStop = 8
    };

    SpectroActionsWidget(QWidget* parent, bool connectActions, boost::shared_ptr<Measure::Controller> controller);
    ~SpectroActionsWidget() override;

    void setActionMask(int mask);
    int actionMask() const { return m_actionMask; }
    SpectroActionsObject* actionsObject() const { return m_actionsObject; }
    // Asked before the user's choice of another measurement condition is
    // applied; false keeps the current condition.
    void setConditionChangeGuard(boost::function<bool()> guard);

    PopupMenu* popupMenu() const { return m_popupMenu; }
    MeasurementConditionMenu* conditionMenu() const { return m_conditionMenu.get(); }
    // What the button's click does: the condition menu rebuilt, then the
    // pop-up menu run at the widget's bottom-left corner.
    void showMenu();

private:
    void updateEnabled();

    int m_actionMask = 13;
    SpectroActionsObject* m_actionsObject = nullptr;
    PopupMenu* m_popupMenu = nullptr;
    // Made without a Qt parent: the pop-up menu shows it but does not own it.
    std::unique_ptr<MeasurementConditionMenu> m_conditionMenu;
    boost::signals2::scoped_connection m_actionsChangedConnection;
    boost::signals2::scoped_connection m_clickedConnection;
};
