// The measuring instrument in the main window's status bar: an LED (or a
// busy sign while a connection is made), the instrument's name with its
// measurement condition, and a right-click menu on the LED to reconnect,
// calibrate and choose the measurement condition.
#pragma once

#include <QMenu>
#include <QWidget>

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include <memory>
#include <vector>

class ActionSource;
class PopupMenu;
class QHBoxLayout;
class QLabel;
class ResizingStackedLayout;
class ScopedConnection;

namespace UiExtras {
class BusyIndicator;
}

// The measurement conditions of the connected instrument, one checkable
// entry each; disabled while none is connected or a measurement runs.
class MeasurementConditionMenu : public QMenu
{
public:
    MeasurementConditionMenu(const QString& title, QWidget* parent);
    ~MeasurementConditionMenu() override;

    void rebuild();
    // Asked before each change; a false answer keeps the condition.
    void setChangeGuard(boost::function<bool()> guard);

private:
    void onConditionChosen(int condition);

    std::vector<boost::shared_ptr<ScopedConnection>> m_connections;
    boost::function<bool()> m_changeGuard;
};

class StatusBarSpectroWidget : public QWidget
{
public:
    // Without a parent: the status bar adopts it.
    StatusBarSpectroWidget();
    ~StatusBarSpectroWidget() override;

    // Once, with the window's actions (RECONNECT and CALIBRATE for the menu).
    void initialize(ActionSource* actions);
    void showMenu();
    bool eventFilter(QObject* object, QEvent* event) override;
    void reconnectSpectrophotometer();

    // For the window's look-ups and the tests.
    QLabel* ledLabel() const { return m_ledLabel; }
    QLabel* textLabel() const { return m_textLabel; }
    UiExtras::BusyIndicator* busyIndicator() const { return m_busyIndicator; }
    PopupMenu* popupMenu() const { return m_menu; }
    MeasurementConditionMenu* measurementConditionMenu() const { return m_conditionMenu; }
    // The picture the LED shows, ":/LedGray.png" or ":/LedGreen.png".
    QString ledPicture() const { return m_ledPicture; }

private:
    void showConnecting();
    void onConnectionFinished();
    void updateState();
    void setLed(const QString& picture);

    QLabel* m_textLabel = nullptr;
    QLabel* m_ledLabel = nullptr;
    PopupMenu* m_menu = nullptr;
    MeasurementConditionMenu* m_conditionMenu = nullptr;
    QHBoxLayout* m_layout = nullptr;
    ResizingStackedLayout* m_stack = nullptr;
    UiExtras::BusyIndicator* m_busyIndicator = nullptr;
    std::unique_ptr<ScopedConnection> m_startedConnection;
    std::unique_ptr<ScopedConnection> m_finishedConnection;
    std::unique_ptr<ScopedConnection> m_stateConnection;
    QString m_ledPicture;
};
