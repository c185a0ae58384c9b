// The root controller of one main window: it makes the window's action
// table and the main window, creates and handles the window-wide actions,
// and decides whether the window may close.
#pragma once

#include "Controller/Controller.h"

#include <boost/shared_ptr.hpp>
#include <boost/signals2/signal.hpp>

#include <QStringList>

class Actions;
class ActionBroker;
class MainWindow;

class WindowController : public Controller
{
    Q_OBJECT
public:
    // The application object becomes the parent of the action table, so the
    // actions outlive the window.
    WindowController(QObject* application, int windowIndex);
    ~WindowController() override;

    int windowIndex() const { return m_windowIndex; }
    MainWindow* mainWindow() const { return m_mainWindow.get(); }
    Actions* actions() const { return m_actions; }

    // Drops every action connection of the window and lets the active
    // controllers connect theirs again.
    void updateActions();
    // Whether the window may close; emits closing when it may.
    bool prepareClose();
    void setWarehouseVisible(bool wanted);
    bool isWarehouseWanted() const { return m_warehouseWanted; }
    void refreshWindowTitle();
    // Whether files may be dropped on the window: only an explorer takes
    // them, and no explorer context exists in this build.
    bool currentContextIsExplorer() const { return false; }

    // Files to import, from a drop or from another program instance.
    void importFiles(const QStringList& files);

    // The press simulator beside the program.
    static QString pressSimulatorProgram();
    // The settings key of the user guide's web address, and its default.
    static const char* const kHelpContentsUrlKey;
    static const char* const kDefaultHelpContentsUrl;

    boost::signals2::signal<void()> contentsChanged;
    boost::signals2::signal<void()> closing;

    void emitContentsChanged() { contentsChanged(); }

protected:
    void createActions(Actions* actions) override;
    void connectActions(Actions* actions, ActionBroker* broker) override;
    Actions* providedActions() const override { return m_actions; }

private:
    void showHelpContents();
    void openNewWindow();
    void startPressSimulator();
    void reconnectSpectro();

    QObject* m_application;
    int m_windowIndex;
    boost::shared_ptr<MainWindow> m_mainWindow;
    Actions* m_actions = nullptr;
    bool m_warehouseWanted = false;
};
