// Controller: the two-pass initialisation of a controller tree and the walk
// that rebuilds its action connections.
#include "Controller/Controller.h"

#include "Controller/ActionBroker.h"

Controller::Controller(Controller* parent) : QObject(nullptr), m_parentController(parent) {}

Controller::~Controller()
{
    // The broker's connections and locks go before the QObject part.
    m_actionBroker.reset();
}

WindowController* Controller::windowController() const { return m_windowController; }
Controller* Controller::parentController() const { return m_parentController; }
bool Controller::isInitialized() const { return m_initialized; }
ActionBroker* Controller::actionBroker() const { return m_actionBroker.get(); }

Actions* Controller::windowActions() const
{
    const Controller* root = this;
    while (root->m_parentController)
        root = root->m_parentController;
    return root->providedActions();
}

Actions* Controller::providedActions() const { return nullptr; }

std::vector<boost::shared_ptr<Controller>> Controller::children()
{
    std::vector<boost::shared_ptr<Controller>> list;
    childControllers(list);
    return list;
}

void Controller::ensureInitialized(WindowController* window)
{
    if (m_initialized)
        return;
    init(window);
    markInitialized();
}

void Controller::init(WindowController* window)
{
    m_windowController = window;
    m_actionBroker.reset(new ActionBroker);
    createActions(windowActions());
    for (const auto& child : children())
        if (child)
            child->init(window);
}

void Controller::markInitialized()
{
    initialize();
    m_initialized = true;
    for (const auto& child : children())
        if (child)
            child->markInitialized();
}

void Controller::connectActionsTree()
{
    connectOwnActions();
    for (const auto& child : children())
        if (child)
            child->connectActionsTree();
}

void Controller::connectOwnActions()
{
    // A controller outside an initialised tree has no broker to connect
    // through.
    if (!m_actionBroker)
        return;
    m_actionBroker->clear();
    if (isActive())
        connectActions(windowActions(), m_actionBroker.get());
}

bool Controller::connectedBelow(const QAction* action)
{
    for (const auto& child : children())
        if (child
            && ((child->m_actionBroker && child->m_actionBroker->connects(action)) || child->connectedBelow(action)))
            return true;
    return false;
}

bool Controller::isContextController() const { return false; }
bool Controller::isActive() const { return true; }
void Controller::createActions(Actions*) {}
void Controller::initialize() {}
void Controller::connectActions(Actions*, ActionBroker*) {}
void Controller::childControllers(std::vector<boost::shared_ptr<Controller>>&) {}
