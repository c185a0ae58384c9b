// The root controller of one main window: it makes the window's action
// table and the main window, creates and handles the window-wide actions,
// switches the current context and keeps the stack of contexts the user
// walked through, and decides whether the window may close.
#pragma once

#include "Controller/Controller.h"
#include "View/MainWindowHost.h"

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

// The signals live in the source file; a caller that keeps a connection
// includes <boost/signals2/connection.hpp>.
namespace boost::signals2 {
class connection;
}

class Actions;
class ActionBroker;
class ColorObjectContextModel;
class ContextArea;
class ContextController;
class LibraryController;
class MainWidget;
class MainWindow;
class NavigatorArea;
class SelectedColorObjectArea;
class WarehouseArea;

class WindowController : public Controller, public MainWindowHost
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
    LibraryController* libraryController() const { return m_library.get(); }
    boost::shared_ptr<ColorObjectContextModel> colorObjectContextModel() const { return m_contextModel; }

    // The areas the main window's body provides (the navigator area fills
    // the selected-object area's); calling one before the body has filled
    // it throws boost::bad_function_call.
    boost::function<ContextArea*()> contextAreaProvider;
    boost::function<SelectedColorObjectArea*()> selectedObjectAreaProvider;
    boost::function<NavigatorArea*()> navigatorAreaProvider;
    boost::function<WarehouseArea*()> warehouseAreaProvider;
    ContextArea* contextArea() const { return contextAreaProvider(); }
    SelectedColorObjectArea* selectedObjectArea() const { return selectedObjectAreaProvider(); }

    // The context on screen and the stack of contexts the user walked
    // through, bottom first; the current context is normally the top.
    ContextController* currentContext() const { return m_currentContext; }
    // The entry below the top of the stack; null for fewer than two.
    ContextController* previousContext() const;
    const std::vector<ContextController*>& contextStack() const { return m_contextStack; }

    // Leaves the current context and enters c (null: none), without
    // touching the stack. False when the current context refuses to be
    // left or another switch is under way.
    bool switchContext(ContextController* c);
    // Opens c from the current context: walks back to c when it is on the
    // stack (the contexts above it are popped), else pushes it.
    bool activateContext(ContextController* c);
    // Makes c, a library section's context, the only entry of the stack.
    bool showLibraryContext(ContextController* c);
    // Leaves and enters the current context again.
    void refreshActiveContext();
    // The main window's minimum size for the current context's content.
    void updateMinimumSize();

    // Drops every action connection of the window and lets the active
    // controllers connect theirs again.
    void updateActions();
    // Whether the window may close; emits closing when it may.
    bool prepareClose() override;
    void setWarehouseVisible(bool wanted);
    bool isWarehouseWanted() const { return m_warehouseWanted; }
    void refreshWindowTitle();
    // Shows a given trail of contexts in the breadcrumb, the last one as the
    // active context; the context stack itself is left as it is.
    void showContextTrail(const std::vector<ContextController*>& trail);
    // Whether files may be dropped on the window: only an explorer takes them.
    bool currentContextIsExplorer() const;

    // Files to import, from a drop or from another program instance.
    void importFiles(const QStringList& files) override;

    // The main window's side: actions from the window's table, drops while
    // an explorer is current, and the application's window list (main
    // windows under group 0).
    QAction* action(int id) const override;
    bool acceptsDroppedFiles() const override { return currentContextIsExplorer(); }
    void addToWindowList(QWidget* window, QAction* action) override;
    void removeFromWindowList(QWidget* window) override;
    std::vector<std::vector<QAction*>> windowListGroups() const override;
    boost::shared_ptr<ScopedConnection> connectWindowListChanged(std::function<void()> onChange) override;
    // The body with navigator, context and warehouse areas, and the
    // library's models behind the tool bar.
    QWidget* createCentralWidget(QWidget* window) override;
    void showWarehouseInBody(bool visible) override;
    QWidget* navigatorAreaWidget() const override;
    boost::shared_ptr<ViewTypeSelectorModel> viewTypeSelectorModel() const override;
    boost::shared_ptr<SearchTermModel> searchTermModel() const override;
    void warehouseButtonToggled(bool wanted) override { setWarehouseVisible(wanted); }
    std::string currentContextTitle() const override;

    // The press simulator beside the program.
    static QString pressSimulatorProgram();
    // The settings key of the user guide's web address, and its default.
    static const char* const kHelpContentsUrlKey;
    static const char* const kDefaultHelpContentsUrl;

    // Listeners of contentsChanged and of closing (emitted by prepareClose
    // when the window may close); the connection ends the listening.
    boost::signals2::connection connectContentsChanged(std::function<void()> slot);
    boost::signals2::connection connectClosing(std::function<void()> slot);
    void emitContentsChanged();

protected:
    void createActions(Actions* actions) override;
    void connectActions(Actions* actions, ActionBroker* broker) override;
    Actions* providedActions() const override { return m_actions; }
    void childControllers(std::vector<boost::shared_ptr<Controller>>& children) override;

private:
    // Leaves exactly the connected actions on, the keyboard where it was.
    void rebuildActions();
    void showAbout();
    void showHelpContents();
    void showPreferences();
    void openNewWindow();
    void startPressSimulator();
    void calibrateSpectro();
    void reconnectSpectro();
    void editKeywords();
    void createDropTarget();
    // The early answer of a stack operation: null, the current context or a
    // refused switch; nothing once c has been entered.
    std::optional<bool> switchForStack(ContextController* c);
    void showContextStack();
    void contextStackChanged();
    void onContextModelChanged(ColorObjectContextModel& model);

    struct Signals;

    std::unique_ptr<Signals> m_signals;
    QObject* m_application;
    int m_windowIndex;
    boost::shared_ptr<MainWindow> m_mainWindow;
    boost::shared_ptr<LibraryController> m_library;
    MainWidget* m_mainWidget = nullptr;
    Actions* m_actions = nullptr;
    ContextController* m_currentContext = nullptr;
    boost::shared_ptr<ColorObjectContextModel> m_contextModel;
    boost::shared_ptr<ScopedConnection> m_contextModelConnection;
    bool m_warehouseWanted = false;
    std::vector<ContextController*> m_contextStack;
    bool m_switching = false;
    bool m_rebuildingActions = false;
};
