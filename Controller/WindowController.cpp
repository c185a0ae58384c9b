// Window controller: construction of a main window with its action table,
// the handlers of the window-wide actions and the close test.
#include "Controller/WindowController.h"

#include "AppServices/LogStreams.h"
#include "Controller/ActionBroker.h"
#include "Controller/Actions.h"
#include "Controller/Application.h"
#include "View/TranslatedTexts.h"
#include "Controller/CplPreferencesDialog.h"
#include "Controller/WindowActionTable.h"
#include "Imported/HueMeasureUiShared/Meter.h"
#include "View/MainWindow.h"
#include "View/ProxyAction.h"
#include "Widgets/ScopedConnection.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QProcess>
#include <QTimer>
#include <QSettings>
#include <QUrl>

#include <boost/function.hpp>
#include <boost/signals2/signal.hpp>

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
    m_mainWindow.reset(new MainWindow(this, windowIndex));
    ensureInitialized(this);
    m_mainWindow->setupMenus(mainWindowLayout());
    emitContentsChanged();
    m_warehouseWanted = false;
    m_mainWindow->setWarehouseVisible(false);
    updateWindowActions();
}

WindowController::~WindowController() { m_mainWindow.reset(); }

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
            QObject::connect(action, &QAction::changed, action, embolden);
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
}

void WindowController::connectActions(Actions* actions, ActionBroker* broker)
{
    using Handler = boost::function<void()>;
    broker->connectTriggered(actions->action(ActionId::Exit), Handler([] { QApplication::closeAllWindows(); }));
    broker->connectTriggered(actions->action(ActionId::Contents), Handler([this] { showHelpContents(); }));
    broker->connectTriggered(actions->action(ActionId::Preferences), Handler([this] { showPreferences(); }));
    broker->connectTriggered(actions->action(ActionId::NewWindow), Handler([this] { openNewWindow(); }));
    broker->connectTriggered(actions->action(ActionId::DigitalPressSimulator),
                             Handler([this] { startPressSimulator(); }));
    broker->connectTriggered(actions->action(ActionId::Reconnect), Handler([this] { reconnectSpectro(); }));
}

void WindowController::updateActions()
{
    m_actions->disableFreeActions();
    connectActionsTree();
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
    m_signals->closing();
    return true;
}

void WindowController::setWarehouseVisible(bool wanted)
{
    m_warehouseWanted = wanted;
    // Only a context with contents shows the warehouse, and no context
    // offers contents in this build.
    m_mainWindow->setWarehouseVisible(false);
}

void WindowController::refreshWindowTitle() { m_mainWindow->updateTitle(); }

void WindowController::importFiles(const QStringList& files)
{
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
    return makeScopedQtConnection(sigfwd::connect(application, SIGNAL(windowsChanged()), std::move(onChange)));
}

QString WindowController::pressSimulatorProgram()
{
    // Taken from the program's own folder, never from the current folder,
    // where anybody who can write there could plant a program of that name.
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("PressEmulator"));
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
        QTimer::singleShot(0, application, [application] { application->restart(); });
}

void WindowController::openNewWindow()
{
    if (Application* application = Application::instance())
        application->openNewWindow();
}

void WindowController::startPressSimulator()
{
    QProcess::startDetached(pressSimulatorProgram(), QStringList(), QDir::currentPath());
}

void WindowController::reconnectSpectro() { Measure::Meter::instance()->reconnect(false); }
