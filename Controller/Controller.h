// Base of the controllers that drive a main window. The window controller is
// the root of a tree of controllers; each controller creates the actions it
// contributes into the window's one action table and, while it is active,
// connects the actions it handles through its own action broker. Every switch
// of the active context drops all connections of the tree and makes them
// again, so a window-wide action always reaches the controller on screen.
#pragma once

#include <QObject>

#include <boost/shared_ptr.hpp>

#include <vector>

class ActionBroker;
class Actions;
class QAction;
class WindowController;

class Controller : public QObject
{
    Q_OBJECT

public:
    // parent is the controller that made this one (null for the window
    // controller); it is not a QObject parent.
    explicit Controller(Controller* parent);
    ~Controller() override;

    WindowController* windowController() const;
    Controller* parentController() const;
    bool isInitialized() const;

    // Initialises the tree below this controller once: every controller
    // creates its actions (parent before children) before any initialize
    // hook runs. Later calls do nothing.
    void ensureInitialized(WindowController* window);
    // The two passes of ensureInitialized.
    void init(WindowController* window);
    void markInitialized();

    // Drops and remakes the action connections of this controller and of
    // every controller below it (only active controllers connect).
    void connectActionsTree();
    // The same for this controller alone.
    void connectOwnActions();
    // Asks the window controller to rebuild the connections of the whole
    // window; defined beside the window controller.
    void updateWindowActions();

    // The action table of the window, provided by the root of the tree;
    // null when the root provides none.
    Actions* windowActions() const;
    // Null until the tree has been initialised.
    ActionBroker* actionBroker() const;
    // True when a controller below this one has connected the action.
    bool connectedBelow(const QAction* action);

    virtual bool isContextController() const;
    virtual bool isActive() const;
    virtual void createActions(Actions* actions);
    virtual void initialize();
    virtual void connectActions(Actions* actions, ActionBroker* broker);
    virtual void childControllers(std::vector<boost::shared_ptr<Controller>>& children);

protected:
    // The root of the tree (the window controller) returns the window's
    // action table here.
    virtual Actions* providedActions() const;

private:
    std::vector<boost::shared_ptr<Controller>> children();

    WindowController* m_windowController = nullptr;
    Controller* m_parentController;
    bool m_initialized = false;
    boost::shared_ptr<ActionBroker> m_actionBroker;
};
