// Window controller: construction of a main window with its action table,
// the handlers of the window-wide actions and the close test.
#include "Controller/WindowController.h"

#include "AppServices/LogStreams.h"
#include "AppServices/PostedCalls.h"
#include "AppServices/SignalForwarding.h"
#include "Controller/ActionBroker.h"
#include "Controller/Actions.h"
#include "Controller/Application.h"
#include "Controller/ContextArea.h"
#include "Controller/ContextController.h"
#include "Controller/ToolWindows.h"
#include "Controller/ContextStackWidget.h"
#include "View/TranslatedTexts.h"
#include "View/ViewMetrics.h"
#include "Controller/CplPreferencesDialog.h"
#include "Controller/ExplorerController.h"
#include "Controller/LibraryController.h"
#include "Controller/MainWidget.h"
#include "Controller/NavigatorArea.h"
#include "Controller/PressSimulatorWindow.h"
#include "Controller/WindowActionTable.h"
#include "Controller/ImportExportService.h"
#include "Imported/HueMeasureUiShared/Meter.h"
#include "View/DetectSpectroDialog.h"
#include "View/DropTargetWindow.h"
#include "View/KeywordsManagerDialog.h"
#include "Models/ContextContents.h"
#include "View/MainWindow.h"
#include "View/ProxyAction.h"
#include "View/WindowFitting.h"
#include "View/SplashScreen.h"
#include "Widgets/ScopedConnection.h"
#include "AppServices/Signals.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QSettings>
#include <QUrl>

#include <boost/function.hpp>

#include <algorithm>
#include <optional>
#include <ostream>

const char* const WindowController::kHelpContentsUrlKey = "HelpContentsUrl";
const char* const WindowController::kDefaultHelpContentsUrl = "https://help.chromaplan.example/user-guide/";

struct WindowController::Signals
{
    boost::signals2::signal<void()> contentsChanged;
    boost::signals2::signal<void()> closing;
};

void Controller::updateWindowActions()
{
    if (WindowController* window = windowController())
        window->updateActions();
}

WindowController::WindowController(QObject* application, int windowIndex)
    : Controller(nullptr), m_signals(std::make_unique<Signals>()), m_application(application),
      m_windowIndex(windowIndex)
{
    m_actions = new Actions(application);
    m_contextModel.reset(new ColorObjectContextModel);
    // The library makes the explorers; building the window fills the area
    // providers the explorers use when they initialise.
    m_library.reset(new LibraryController(this));
    m_mainWindow.reset(new MainWindow(this, windowIndex));
    ensureInitialized(this);
    m_mainWindow->setupActions(mainWindowLayout());
    m_contextModelConnection = makeScopedConnection(
        m_contextModel->changed.connect([this](ColorObjectContextModel& model) { onContextModelChanged(model); }));
    sigfwd::connect(contextArea()->titleArea()->stackWidget(), &ContextStackWidget::contextClicked, this,
                    &WindowController::activateContext);
    emitContentsChanged();
    m_library->setSection(m_library->currentSectionNumber());
    m_warehouseWanted = false;
    m_mainWindow->setWarehouseVisible(false);
    m_mainWindow->setWarehouseButtonVisible(m_contextModel->contents() != nullptr);
    updateWindowActions();
    m_library->announceWindowBuilt();
}

WindowController::~WindowController()
{
    m_contextStack.clear();
    m_currentContext = nullptr;
    m_contextModelConnection.reset();
    // The window's widgets go first: the navigator's section lists leave
    // the library as they go, and the explorers' pages live in the window.
    m_mainWindow.reset();
    m_library.reset();
    m_contextModel.reset();
}

void WindowController::childControllers(std::vector<boost::shared_ptr<Controller>>& children)
{
    if (m_library)
        children.push_back(m_library);
}

QWidget* WindowController::createCentralWidget(QWidget* window)
{
    m_mainWidget = new MainWidget(window, this, window);
    return m_mainWidget;
}

void WindowController::showWarehouseInBody(bool visible)
{
    if (m_mainWidget)
        m_mainWidget->setWarehouseVisible(visible);
}

QWidget* WindowController::navigatorAreaWidget() const
{
    return m_mainWidget ? m_mainWidget->navigatorArea() : nullptr;
}

boost::shared_ptr<ViewTypeSelectorModel> WindowController::viewTypeSelectorModel() const
{
    return m_library ? m_library->viewTypeSelectorModel() : boost::shared_ptr<ViewTypeSelectorModel>();
}

boost::shared_ptr<SearchTermModel> WindowController::searchTermModel() const
{
    return m_library ? m_library->searchTermModel() : boost::shared_ptr<SearchTermModel>();
}

std::string WindowController::currentContextTitle() const
{
    return m_currentContext ? m_currentContext->title() : std::string();
}

bool WindowController::currentContextIsExplorer() const
{
    return dynamic_cast<ExplorerController*>(m_currentContext) != nullptr;
}

void WindowController::createActions(Actions* actions)
{
    for (const WindowActionSpec& spec : windowActionTable()) {
        QAction* action = nullptr;
        if (spec.proxyOf >= 0) {
            QAction* target = actions->action(spec.proxyOf);
            if (!target)
                continue;
            // Parented to the table, which owns every action of the window.
            action = new ProxyAction(target, actions);
            // The proxy copies its target's font whenever the target
            // changes; the bold weight is put back each time.
            auto embolden = [action] {
                QFont font = action->font();
                if (!font.bold()) {
                    font.setBold(true);
                    action->setFont(font);
                }
            };
            embolden();
            sigfwd::connect(action, &QAction::changed, action, embolden);
        } else {
            action = new QAction(translateToQString(ActionId::textKey(spec.id)), actions);
            if (spec.iconPath)
                action->setIcon(QIcon(QString::fromLatin1(spec.iconPath)));
        }
        if (spec.statusTipKey)
            action->setStatusTip(translateToQString(spec.statusTipKey));
        if (spec.id == ActionId::Exit)
            action->setShortcuts(QKeySequence::Quit); // replaced at once: the program's key is the same everywhere
        if (spec.shortcut)
            action->setShortcut(QKeySequence(QString::fromLatin1(spec.shortcut)));
        if (spec.standardKey != QKeySequence::UnknownKey) {
            action->setShortcuts(spec.standardKey);
            action->setShortcutContext(Qt::ApplicationShortcut);
        }
        actions->registerAction(spec.id, action);
    }
    // The tool windows that modules registered; their actions are listed in
    // the Window menu.
    for (const int id : toolWindowActionIds())
        if (!actions->action(id) && ActionId::textKey(id))
            actions->registerAction(id, new QAction(translateToQString(ActionId::textKey(id)), actions));
}

void WindowController::connectActions(Actions* actions, ActionBroker* broker)
{
    using Handler = boost::function<void()>;
    broker->connectTriggered(actions->action(ActionId::Exit), Handler([] { QApplication::closeAllWindows(); }));
    broker->connectTriggered(actions->action(ActionId::About), Handler([this] { showAbout(); }));
    broker->connectTriggered(actions->action(ActionId::Contents), Handler([this] { showHelpContents(); }));
    broker->connectTriggered(actions->action(ActionId::Preferences), Handler([this] { showPreferences(); }));
    broker->connectTriggered(actions->action(ActionId::NewWindow), Handler([this] { openNewWindow(); }));
    broker->connectTriggered(actions->action(ActionId::DigitalPressSimulator),
                             Handler([this] { startPressSimulator(); }));
    broker->connectTriggered(actions->action(ActionId::Calibrate), Handler([this] { calibrateSpectro(); }));
    broker->connectTriggered(actions->action(ActionId::Reconnect), Handler([this] { reconnectSpectro(); }));
    broker->connectTriggered(actions->action(ActionId::EditKeywords), Handler([this] { editKeywords(); }));
    broker->connectTriggered(actions->action(ActionId::CreateDropTarget), Handler([this] { createDropTarget(); }));
    for (const int id : toolWindowActionIds())
        if (QAction* action = actions->action(id))
            // An explorer that answers the action itself (the ink books,
            // with the inks selected) opens the window in place of this one.
            broker->connectTriggered(action, Handler([this, id, action] {
                                         if (!connectedBelow(action))
                                             openToolWindow(id, this);
                                     }));
    if (importExportService())
        broker->connectTriggered(actions->action(ActionId::Import), Handler([this] {
                                     if (ImportExportService* service = importExportService())
                                         service->chooseFilesToImport(m_mainWindow.get());
                                 }));
}

void WindowController::updateActions() { rebuildActions(); }

void WindowController::rebuildActions()
{
    // Every focus change asks for a rebuild, and a rebuild's own focus
    // changes would ask again while it runs.
    if (m_rebuildingActions)
        return;
    m_rebuildingActions = true;
    // The window's own focus widget: also the one it gives the keyboard back
    // to when a dialog over it closes.
    const QPointer<QWidget> focus = m_mainWindow ? m_mainWindow->focusWidget() : nullptr;
    m_actions->disableFreeActions();
    connectActionsTree();
    // A tool button whose action the rebuild turned off for a moment lost
    // the focus to the next control: the keyboard stays where it was.
    if (focus && focus != m_mainWindow->focusWidget() && focus->isEnabled() && focus->isVisible())
        focus->setFocus(Qt::OtherFocusReason);
    m_rebuildingActions = false;
}

boost::signals2::connection WindowController::connectContentsChanged(std::function<void()> slot)
{
    return m_signals->contentsChanged.connect(std::move(slot));
}

boost::signals2::connection WindowController::connectClosing(std::function<void()> slot)
{
    return m_signals->closing.connect(std::move(slot));
}

void WindowController::emitContentsChanged() { m_signals->contentsChanged(); }

bool WindowController::prepareClose()
{
    if (m_currentContext && !m_currentContext->leave())
        return false;
    m_signals->closing();
    return true;
}

void WindowController::setWarehouseVisible(bool wanted)
{
    m_warehouseWanted = wanted;
    m_mainWindow->setWarehouseVisible(wanted && m_contextModel->contents());
}

void WindowController::onContextModelChanged(ColorObjectContextModel& model)
{
    m_mainWindow->setWarehouseVisible(m_warehouseWanted && model.contents());
    m_mainWindow->setWarehouseButtonVisible(model.contents() != nullptr);
}

ContextController* WindowController::previousContext() const
{
    return m_contextStack.size() < 2 ? nullptr : m_contextStack[m_contextStack.size() - 2];
}

bool WindowController::switchContext(ContextController* c)
{
    // A switch asked for from inside leave or enter is refused.
    if (m_switching)
        return false;
    m_switching = true;
    struct SwitchingFlag
    {
        bool& flag;
        ~SwitchingFlag() { flag = false; }
    } const switching{m_switching};

    if (m_currentContext && !m_currentContext->leave())
        return false;
    m_currentContext = c;
    if (c) {
        c->enter();
        // The rebuild of enter ran while the context that was left still
        // held its locks; this one leaves exactly the connected actions on.
        rebuildActions();
    }
    m_mainWindow->updateTitle();
    return true;
}

std::optional<bool> WindowController::switchForStack(ContextController* c)
{
    // The stack and the breadcrumb hold contexts only.
    if (!c)
        return false;
    if (c == m_currentContext)
        return true;
    if (!switchContext(c))
        return false;
    return std::nullopt;
}

void WindowController::contextStackChanged()
{
    showContextStack();
    updateMinimumSize();
}

bool WindowController::activateContext(ContextController* c)
{
    if (const std::optional<bool> early = switchForStack(c))
        return *early;
    if (std::find(m_contextStack.begin(), m_contextStack.end(), c) != m_contextStack.end()) {
        while (!m_contextStack.empty() && m_contextStack.back() != c) {
            m_contextStack.back()->onPopped();
            m_contextStack.pop_back();
        }
    } else {
        m_contextStack.push_back(c);
    }
    contextStackChanged();
    return true;
}

bool WindowController::showLibraryContext(ContextController* c)
{
    if (const std::optional<bool> early = switchForStack(c))
        return *early;
    const int section = c->librarySection();
    if (section != ContextController::kNoLibrarySection && m_library)
        m_library->highlightSection(section);
    // The context just left gets no onPopped; every other entry gets it
    // while it is on top.
    while (!m_contextStack.empty()) {
        m_contextStack.pop_back();
        if (!m_contextStack.empty())
            m_contextStack.back()->onPopped();
    }
    m_contextStack.push_back(c);
    contextStackChanged();
    return true;
}

void WindowController::refreshActiveContext()
{
    if (!m_currentContext)
        return;
    switchContext(m_currentContext);
    showContextStack();
}

void WindowController::showContextStack()
{
    if (!m_contextStack.empty())
        contextArea()->titleArea()->stackWidget()->setContextStack(m_contextStack);
}

void WindowController::updateMinimumSize()
{
    if (!m_currentContext)
        return;
    const QSize smallest = ViewMetrics::mainWindowMinimumSize();
    const QSize content = m_currentContext->minimumContentSize();
    if (content.width() == -1 && content.height() == -1) {
        m_mainWindow->setMinimumSize(smallest);
        return;
    }
    MainWindow* window = m_mainWindow.get();
    ContextArea* area = contextArea();
    int h = content.height();
    if (area->titleArea()->isVisibleTo(window))
        h += area->titleArea()->height();
    if (area->toolArea()->isVisibleTo(window))
        h += area->toolArea()->height();
    // The window holds the context area beside the navigator, under its menu
    // and tool bars and above its status bar: counting the context area's
    // parts alone left the context short by those bars.
    h += std::max(0, window->height() - area->height());
    int w = content.width() + std::max(0, window->width() - area->width());
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) {
        m_mainWindow->setMinimumSize(smallest);
        return;
    }
    const WindowFit fit = fitWindowToContent(window, w, h, screen->availableGeometry());
    m_mainWindow->setMinimumSize(fit.tooLarge ? smallest : fit.neededSize.expandedTo(smallest));
}

void WindowController::refreshWindowTitle() { m_mainWindow->updateTitle(); }

void WindowController::showContextTrail(const std::vector<ContextController*>& trail)
{
    // The breadcrumb shows an active context: an empty trail has none.
    if (!trail.empty())
        contextArea()->titleArea()->stackWidget()->setContextStack(trail);
}

void WindowController::importFiles(const QStringList& files)
{
    if (ImportExportService* service = importExportService()) {
        service->importFiles(m_mainWindow.get(), files);
        return;
    }
    logErrorStream() << "Importing is not available in this build; main window " << m_windowIndex
                     << " did not import: " << files.join(QStringLiteral(", ")).toStdString() << '\n';
}

QAction* WindowController::action(int id) const { return m_actions->action(id); }

void WindowController::addToWindowList(QWidget* window, QAction* action)
{
    if (Application* application = Application::instance())
        application->addWindowAction(window, action, 0);
}

void WindowController::removeFromWindowList(QWidget* window)
{
    if (Application* application = Application::instance())
        application->removeWindowActions(window);
}

std::vector<std::vector<QAction*>> WindowController::windowListGroups() const
{
    std::vector<std::vector<QAction*>> groups;
    Application* application = Application::instance();
    if (!application)
        return groups;
    for (const int group : {0, 1, 2}) {
        std::vector<QAction*>& actions = groups.emplace_back();
        for (const WindowActionEntry& entry : application->windowActions(group))
            actions.push_back(entry.action);
    }
    return groups;
}

boost::shared_ptr<ScopedConnection> WindowController::connectWindowListChanged(std::function<void()> onChange)
{
    Application* application = Application::instance();
    if (!application)
        return {};
    // A change reported from another thread runs on the application's thread.
    return makeScopedQtConnection(
        sigfwd::connect(application, &Application::windowsChanged, application, std::move(onChange)));
}

QString WindowController::pressSimulatorProgram()
{
    // Taken from the program's own folder, never from the current folder,
    // where anybody who can write there could plant a program of that name.
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("PressEmulator"));
}

void WindowController::showAbout()
{
    SplashScreen about(SplashScreen::About, nullptr);
    about.showUntilClicked();
}

void WindowController::showHelpContents()
{
    const QString address =
        QSettings().value(kHelpContentsUrlKey, QString::fromLatin1(kDefaultHelpContentsUrl)).toString();
    const QUrl url(address, QUrl::StrictMode);
    // Only a web page: a settings file must not be able to open a local
    // program through the desktop's URL handlers.
    if (!url.isValid() || url.host().isEmpty()
        || (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http"))) {
        logErrorStream() << "The user guide's address is not a web address: " << address.toStdString() << '\n';
        return;
    }
    QDesktopServices::openUrl(url);
}

void WindowController::showPreferences()
{
    bool restart = false;
    {
        CplPreferencesDialog dialog(mainWindow());
        dialog.exec();
        restart = dialog.restartRequested();
    }
    // The restart closes this window: it runs once this handler has returned.
    if (Application* application = Application::instance(); restart && application)
        sigfwd::singleShot(0, application, [application] { application->restart(); });
}

void WindowController::openNewWindow()
{
    if (Application* application = Application::instance())
        application->openNewWindow();
}

void WindowController::startPressSimulator()
{
    startPressSimulatorProgram(pressSimulatorProgram(), QDir::currentPath());
}

// Forced, so that the detection dialog always runs; its answer is of no use here.
void WindowController::calibrateSpectro() { ensureSpectroReady(m_mainWindow.get(), 1, 1, 0); }

void WindowController::reconnectSpectro() { Measure::Meter::instance()->reconnect(false); }

// Each window lives until it is closed; several may be open at once.
void WindowController::createDropTarget()
{
    auto* window = new DropTargetWindow(mainWindow());
    window->setAttribute(Qt::WA_DeleteOnClose);
}

void WindowController::editKeywords()
{
    KeywordsManagerDialog dialog(mainWindow());
    dialog.exec();
}
