// Context controller: entering and leaving a context, and what the base
// does for the hooks a context does not override.
#include "Controller/ContextController.h"

#include "Controller/ActionBroker.h"
#include "Controller/ContextArea.h"
#include "Controller/NavigatorArea.h"
#include "Controller/WindowController.h"
#include "Models/ContextContents.h"
#include "Models/RecentlyUsedRegistry.h"
#include "Models/RecentlyUsedStore.h"
#include "View/ContextTitleBar.h"
#include "View/ContextToolBar.h"

ContextController::ContextController(Controller* parent)
    : Controller(parent), m_connectionStore(new ScopedConnectionStore)
{}

ContextController::~ContextController() { m_connectionStore.reset(); }

bool ContextController::isContextController() const { return true; }

bool ContextController::isActive() const
{
    const WindowController* window = windowController();
    return window && window->currentContext() == this;
}

std::string ContextController::title() const { return std::string(); }
QPixmap ContextController::smallIcon() const { return QPixmap(); }
QPixmap ContextController::stateIcon() const { return QPixmap(); }
bool ContextController::canAdd() const { return false; }
void ContextController::add() {}
void ContextController::attachViews() {}
void ContextController::focusView() {}
bool ContextController::canLeave() { return true; }
void ContextController::onPopped() {}
void ContextController::saveSettings() {}
void ContextController::restoreSettings() {}
std::string ContextController::stateText() const { return std::string(); }
QSize ContextController::minimumContentSize() const { return QSize(-1, -1); }

int ContextController::librarySection() const
{
    const ContextController* parent = parentContext();
    return parent ? parent->librarySection() : kNoLibrarySection;
}

void ContextController::showWidgets()
{
    ContextArea* area = contextArea();
    area->setCurrentWidget(m_contextWidget);
    area->toolArea()->setCurrentWidget(m_toolBar);
    // The tool area ignores a null tool bar and keeps the last one: a
    // context without tools of its own hides the band rather than show
    // another context's tools, and one with tools shows it again.
    area->toolArea()->setVisible(m_toolBar != nullptr);
    area->titleArea()->setCurrentWidget(m_titleBar);
    if (windowController()->selectedObjectAreaProvider)
        windowController()->selectedObjectArea()->setCurrentView(m_selectedObjectView);
}

void ContextController::deactivate()
{
    if (!m_recentlyUsedChanged)
        return;
    saveRecentlyUsed();
    m_recentlyUsedChanged = false;
}

void ContextController::setContextWidget(QWidget* widget) { m_contextWidget = widget; }
void ContextController::setToolBar(ContextToolBar* toolBar) { m_toolBar = toolBar; }

void ContextController::discardToolBarWidget(ContextToolBar* toolBar)
{
    if (!toolBar)
        return;
    if (windowController())
        contextArea()->toolArea()->removeWidget(toolBar);
    if (m_toolBar == toolBar)
        setToolBar(nullptr);
    delete toolBar;
}
void ContextController::setTitleBar(ContextTitleBar* titleBar) { m_titleBar = titleBar; }

ScopedConnectionStore* ContextController::connectionStore() const { return m_connectionStore.get(); }

ContextArea* ContextController::contextArea() const { return windowController()->contextArea(); }

void ContextController::setContextContentsFactory(boost::shared_ptr<ContextContentsFactory> factory)
{
    windowController()->colorObjectContextModel()->setContentsFactory(factory);
}

void ContextController::clearContextContentsFactory() { setContextContentsFactory({}); }

ContextController* ContextController::parentContext() const
{
    Controller* parent = parentController();
    return parent && parent->isContextController() ? static_cast<ContextController*>(parent) : nullptr;
}

void ContextController::requestAdd()
{
    add();
    if (WindowController* window = windowController())
        window->refreshWindowTitle();
}

void ContextController::markRecentlyUsedChanged() { m_recentlyUsedChanged = true; }

void ContextController::enter()
{
    if (!m_settingsRestored) {
        restoreSettings();
        m_settingsRestored = true;
    }
    m_connectionStore->add(RecentlyUsedRegistry::instance().changed.connect([this] { markRecentlyUsedChanged(); }));
    showWidgets();
    attachViews();
    focusView();
    updateWindowActions();
}

bool ContextController::leave()
{
    if (!canLeave())
        return false;
    m_connectionStore->clear();
    saveSettings();
    deactivate();
    return true;
}
