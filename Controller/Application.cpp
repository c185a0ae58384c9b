// Application object: construction, initialisation run, alerts, window
// actions, open requests and service release.
#include "Controller/Application.h"
#include "Imported/HueMeasureUiShared/Meter.h"

#include "AppServices/LogStreams.h"
#include "AppServices/NumberLocale.h"
#include "AppServices/OffGuiThread.h"
#include "AppServices/PostedCalls.h"
#include "AppServices/SignalForwarding.h"
#include "Controller/Actions.h"
#include "Controller/ApplicationInitializer.h"
#include "Controller/PressSimulatorWindow.h"
#include "AppServices/PostToGuiThread.h"
#include "View/UseInlineWidget.h"
#include "View/ProgressQObject.h"
#include "AppServices/SingleInstance.h"
#include "Controller/WindowActionTable.h"
#include "Controller/WindowController.h"
#include "View/ActionLock.h"
#include "View/ColorObjectClipboard.h"
#include "View/ColorObjectStore.h"
#include "View/LogWindow.h"
#include "View/MainWindow.h"
#include "View/ViewHelpers.h"
#include "View/WindowFitting.h"
#include "Widgets/MessageDialog.h"
#include "Widgets/ScopedConnection.h"
#include "Widgets/Style.h"

#include <QAction>
#include <QActionGroup>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QFile>
#include <QScreen>
#include <QSettings>
#include <QThread>
#include <QTimer>

#include <boost/signals2/connection.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <cstdio>
#include <exception>
#include <cstring>
#include <iostream>
#include <ostream>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

Application* g_instance = nullptr;

std::map<Application::Service, std::function<void()>>& serviceReleases()
{
    static std::map<Application::Service, std::function<void()>> releases;
    return releases;
}

Application::AlertPresenter& alertPresenter()
{
    static Application::AlertPresenter presenter;
    return presenter;
}

static_assert(int(Application::AlertIcon::Information) == QMessageBox::Information
              && int(Application::AlertIcon::Warning) == QMessageBox::Warning
              && int(Application::AlertIcon::Critical) == QMessageBox::Critical);

void defaultPresenter(Application::AlertIcon alertIcon, const QString& title, const QString& message)
{
    const auto icon = static_cast<QMessageBox::Icon>(alertIcon);
    // Without a screen nobody could close the box: say it on standard error.
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        std::fprintf(stderr, "%s: %s\n", title.toUtf8().constData(), message.toUtf8().constData());
        return;
    }
    MessageDialog box(nullptr, icon, title, message, QMessageBox::NoButton, QMessageBox::NoButton,
                      Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    box.exec();
}

Application::ChoicePresenter& choicePresenter()
{
    static Application::ChoicePresenter presenter;
    return presenter;
}

int defaultChoicePresenter(Application::AlertIcon alertIcon, const QString& title, const QString& message,
                           const QStringList& choices)
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        std::fprintf(stderr, "%s: %s\n", title.toUtf8().constData(), message.toUtf8().constData());
        return -1;
    }
    return Application::showChoiceBox(alertIcon, title, message, choices);
}

const char* const kWindowGeometryKey = "WindowGeometry";
// Where the window's frame stood: the geometry above places the window's
// inside there, so that each start would move it on by the frame's edges.
const char* const kWindowPositionKey = "WindowPosition";

} // namespace

struct Application::CopyPasteBinding
{
    boost::shared_ptr<ActionLock> copyLock;
    boost::shared_ptr<ActionLock> pasteLock;
    boost::signals2::connection storeChanged;
    boost::shared_ptr<ScopedConnection> storeConnection;
    std::vector<QMetaObject::Connection> connections;
};

int ApplicationInitializer::run()
{
    m_result = m_application->initialize(m_progress);
    return m_result;
}

Application::Application(int& argc, char** argv, bool* alreadyRunning, int forwardArguments)
    : QApplication(argc, argv), m_binding(std::make_unique<CopyPasteBinding>())
{
    g_instance = this;
    useTheCNumberForm();
    setQuitOnLastWindowClosed(false);
    if (alreadyRunning)
        *alreadyRunning = false;
    // The running file, not argv[0]: a bare name was found on the search
    // path, a relative one from a working folder that may have changed.
    QString programFile = QCoreApplication::applicationFilePath();
    if (programFile.isEmpty() && argc > 0)
        programFile = QString::fromLocal8Bit(argv[0]);
    setProgramIdentity(programFile);

    if (!acquireSingleInstance()) {
        if (forwardArguments == 1) {
            QStringList args;
            for (int i = 1; i < argc; ++i)
                args << QString::fromLocal8Bit(argv[i]);
            sendToRunningInstance(buildOpenMessage(args));
        }
        if (alreadyRunning)
            *alreadyRunning = true;
    }

    m_openTimer = new QTimer(this);
    m_openTimer->setSingleShot(true);
    // No global strut of 5 by 5 pixels: Qt 6 dropped QApplication's global
    // strut and offers no application-wide minimum control size instead.
    setStyleSheet(applicationStyleSheet());
    m_windowActionGroup = new QActionGroup(this);
    m_windowActionGroup->setExclusive(true);
    PostToGuiThread::instance();
    LogWindow::setWindowActionHooks(
        [this](QWidget* window, QAction* action, int group) { addWindowAction(window, action, group); },
        [this](QWidget* window) { removeWindowActions(window); });
    installUseInlineQuestion();

    sigfwd::connect(this, &Application::_signalShowCriticalAlert, this, &Application::onShowCriticalAlert,
                    Qt::BlockingQueuedConnection);
    sigfwd::connect(this, &Application::_signalShowWarningAlert, this, &Application::onShowWarningAlert,
                    Qt::BlockingQueuedConnection);
    m_focusConnection = sigfwd::connect(this, &QApplication::focusChanged, this, &Application::onFocusChanged);
    sigfwd::connect(m_openTimer, &QTimer::timeout, this, &Application::onOpenTimer);
    sigfwd::connect(this, &Application::_messageFromUniqueWindow, this, &Application::onOpenRequest);
}

Application::~Application()
{
    // Windows die first, while the action tables they use still exist.
    disconnect(m_focusConnection);
    releaseCopyAndPaste();
    m_windowOrder.clear();
    m_windows.clear();
    ColorObjectClipboard::instance()->clear();
    releaseSingleInstance();
    LogWindow::setWindowActionHooks(nullptr, nullptr);
    g_instance = nullptr;
}

Application* Application::instance() { return g_instance; }

bool Application::notify(QObject* receiver, QEvent* event)
{
    // Qt is not exception safe: an exception left to the event loop ends
    // the program.
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        logErrorStream() << "An exception escaped the handling of an event: " << e.what() << '\n';
    } catch (...) {
        logErrorStream() << "An unknown exception escaped the handling of an event" << '\n';
    }
    return false;
}

int Application::runInitialization(ProgressQObject* progress, QWidget* dialog)
{
    m_initialisationWidget = dialog;
    // The instrument singleton belongs to the GUI thread.
    Measure::Meter::instance();
    std::atomic<int> result{0};
    std::atomic<bool> finished{false};
    std::thread worker([&] {
        ApplicationInitializer initializer(this, progress);
        result.store(initializer.run());
        finished.store(true);
    });
    while (true) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (result.load() != 0 || (progress && progress->value() >= 100.0))
            break;
        if (finished.load()) {
            // Nothing can raise the progress once the worker has ended: take
            // what is still queued and stop instead of waiting for ever.
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            if (progress && progress->value() < 100.0)
                logErrorStream() << "Initialization ended below 100 percent" << '\n';
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    worker.join();
    // Deliver what the worker queued last (its final texts and values).
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    m_initialisationWidget = nullptr;
    return result.load();
}

void Application::showAlertBox(AlertIcon alertIcon, const QString& title, const QString& message)
{
    MessageDialog box(QApplication::activeWindow(), static_cast<QMessageBox::Icon>(alertIcon), title, message,
                      QMessageBox::NoButton, QMessageBox::NoButton, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    box.exec();
}

int Application::showChoiceBox(AlertIcon alertIcon, const QString& title, const QString& message,
                               const QStringList& choices)
{
    QMessageBox box(static_cast<QMessageBox::Icon>(alertIcon), title, message, QMessageBox::NoButton,
                    QApplication::activeWindow());
    std::vector<QAbstractButton*> buttons;
    for (const QString& choice : choices)
        buttons.push_back(box.addButton(choice, QMessageBox::AcceptRole));
    box.exec();
    const auto chosen = std::find(buttons.begin(), buttons.end(), box.clickedButton());
    return chosen == buttons.end() ? -1 : int(chosen - buttons.begin());
}

void Application::setAlertPresenter(AlertPresenter presenter) { alertPresenter() = std::move(presenter); }

void Application::presentAlert(AlertIcon icon, const QString& title, const QString& message)
{
    logInfoStream() << "Alert: " << title.toStdString() << ": " << message.toStdString() << '\n';
    if (alertPresenter())
        alertPresenter()(icon, title, message);
    else
        defaultPresenter(icon, title, message);
}

void Application::setChoicePresenter(ChoicePresenter presenter) { choicePresenter() = std::move(presenter); }

int Application::presentChoice(AlertIcon icon, const QString& title, const QString& message, const QStringList& choices)
{
    logInfoStream() << "Question: " << title.toStdString() << ": " << message.toStdString() << '\n';
    int chosen = -1;
    const auto ask = [&] {
        chosen = choicePresenter() ? choicePresenter()(icon, title, message, choices)
                                   : defaultChoicePresenter(icon, title, message, choices);
    };
    QCoreApplication* core = QCoreApplication::instance();
    if (!core || QThread::currentThread() == core->thread())
        ask();
    else
        sigfwd::invokeMethod(core, ask, Qt::BlockingQueuedConnection);
    logInfoStream() << "Answer: " << (chosen >= 0 && chosen < choices.size() ? choices[chosen].toStdString() : "none")
                    << '\n';
    return chosen;
}

void Application::showAlert(AlertIcon icon, const QString& title, const QString& message)
{
    if (m_initialisationWidget) {
        // Let the alert show above the progress dialog, which stays visible.
        m_initialisationWidget->setWindowFlag(Qt::WindowStaysOnTopHint, false);
        m_initialisationWidget->setVisible(true);
    }
    presentAlert(icon, title, message);
}

void Application::onShowCriticalAlert(QString title, QString message)
{
    showAlert(AlertIcon::Critical, title, message);
}

void Application::onShowWarningAlert(QString title, QString message) { showAlert(AlertIcon::Warning, title, message); }

namespace {

void raiseAlert(bool critical, const QString& title, const QString& message)
{
    Application* app = Application::instance();
    const auto icon = critical ? Application::AlertIcon::Critical : Application::AlertIcon::Warning;
    if (app) {
        if (QThread::currentThread() == app->thread()) {
            if (critical)
                app->onShowCriticalAlert(title, message);
            else
                app->onShowWarningAlert(title, message);
        } else if (critical) {
            Q_EMIT app->_signalShowCriticalAlert(title, message);
        } else {
            Q_EMIT app->_signalShowWarningAlert(title, message);
        }
        return;
    }
    QCoreApplication* core = QCoreApplication::instance();
    if (!core || QThread::currentThread() == core->thread())
        Application::presentAlert(icon, title, message);
    else
        sigfwd::invokeMethod(
            core, [=] { Application::presentAlert(icon, title, message); }, Qt::BlockingQueuedConnection);
}

} // namespace

void showCriticalAlert(const QString& title, const QString& message) { raiseAlert(true, title, message); }

void showWarningAlert(const QString& title, const QString& message) { raiseAlert(false, title, message); }

void Application::onFocusChanged(QWidget* oldWidget, QWidget* newWidget)
{
    QWidget* previous = oldWidget ? oldWidget->window() : nullptr;
    QWidget* oldTop = oldWidget;
    while (oldTop && oldTop->parentWidget())
        oldTop = oldTop->parentWidget();
    QWidget* current = QApplication::activeWindow();
    if (previous != current) {
        for (auto& [id, entries] : m_windowActions)
            for (auto& e : entries)
                e.action->setChecked(e.window == current);
        Q_EMIT activeWindowChanged(previous, current);
    }

    if (oldTop && oldTop != current)
        if (WindowController* oldController = controllerOfWindow(oldTop))
            oldController->updateActions();

    const bool toMenu = qobject_cast<QMenu*>(newWidget) != nullptr;
    auto* currentMain = qobject_cast<MainWindow*>(current);
    if (WindowController* controller = controllerOfWindow(currentMain)) {
        m_windowOrder.erase(std::remove(m_windowOrder.begin(), m_windowOrder.end(), controller), m_windowOrder.end());
        m_windowOrder.push_back(controller);
        if (!toMenu)
            controller->updateActions();
    } else {
        currentMain = nullptr;
    }
    if (!toMenu)
        bindCopyAndPaste(currentMain, dynamic_cast<ColorObjectStore*>(newWidget), newWidget);
}

WindowController* Application::controllerOfWindow(const QWidget* window) const
{
    if (!window)
        return nullptr;
    for (const auto& [index, controller] : m_windows)
        if (controller->mainWindow() == window)
            return controller.get();
    return nullptr;
}

MainWindow* Application::activeMainWindow() { return qobject_cast<MainWindow*>(QApplication::activeWindow()); }

void Application::releaseCopyAndPaste()
{
    for (const auto& c : m_binding->connections)
        disconnect(c);
    m_binding->connections.clear();
    // A store that is being destroyed has dropped its change signal already;
    // it must not be touched then.
    if (m_currentStore && m_binding->storeChanged.connected()) {
        m_currentStore->setCopyActionLock({});
        m_currentStore->setPasteActionLock({});
    }
    m_binding->storeConnection.reset();
    m_binding->storeChanged = boost::signals2::connection();
    m_binding->copyLock.reset();
    m_binding->pasteLock.reset();
}

void Application::bindCopyAndPaste(MainWindow* window, ColorObjectStore* store, QWidget* storeWidget)
{
    releaseCopyAndPaste();
    m_currentStore = store;
    m_currentStoreWidget = store ? storeWidget : nullptr;
    WindowController* controller = controllerOfWindow(window);
    if (!controller || !store || !(store->isCopySource() || store->isPasteTarget()))
        return;
    Actions* actions = controller->actions();
    QAction* copy = actions->action(ActionId::Copy);
    QAction* paste = actions->action(ActionId::Paste);
    if (store->isCopySource())
        m_binding->copyLock = ActionLock::acquire(copy);
    if (store->isPasteTarget())
        m_binding->pasteLock = ActionLock::acquire(paste);
    store->setCopyActionLock(m_binding->copyLock);
    store->setPasteActionLock(m_binding->pasteLock);

    // Every handler checks that its store is still the current one and still
    // alive: a store goes away with its view, and its change signal first.
    QPointer<MainWindow> boundWindow(window);
    QPointer<QWidget> boundWidget(storeWidget);
    auto stillBound = [this, store] { return m_currentStore == store && m_binding->storeChanged.connected(); };
    m_binding->storeChanged = store->connectChanged([this, store, boundWindow, boundWidget, stillBound] {
        if (stillBound())
            bindCopyAndPaste(boundWindow, store, boundWidget);
    });
    m_binding->storeConnection = makeScopedConnection(m_binding->storeChanged);

    ColorObjectClipboard* clipboard = ColorObjectClipboard::instance();
    if (m_binding->pasteLock) {
        const ColorObjectClipboard::ObjectList objects = clipboard->objects();
        // A store that cannot take several objects at once is offered one.
        const bool enabled = !objects.empty() && store->canPasteAny() && (store->canPasteNow() || objects.size() == 1)
                             && store->acceptsObjects(objects);
        m_binding->pasteLock->setEnabled(enabled);
        if (enabled)
            m_binding->connections.push_back(sigfwd::connect(paste, &QAction::triggered, this, [store, stillBound] {
                if (stillBound())
                    store->pasteObjects(ColorObjectClipboard::instance()->objects());
            }));
    }
    if (m_binding->copyLock) {
        const bool enabled = store->canCopyNow() && !store->objectsToCopy().empty();
        m_binding->copyLock->setEnabled(enabled);
        if (enabled)
            m_binding->connections.push_back(
                sigfwd::connect(copy, &QAction::triggered, this, [this, store, stillBound] {
                    if (!stillBound())
                        return;
                    ColorObjectClipboard::instance()->setObjects(store->objectsToCopy());
                    bindCopyAndPaste(activeMainWindow(), m_currentStore, m_currentStoreWidget);
                }));
    }
}

namespace {

// Brings a main window within the available area of the screen it is on.
void fitIntoItsScreen(QWidget* window)
{
    QScreen* screen = QGuiApplication::screenAt(window->geometry().center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen)
        fitIntoAvailableArea(window, screen->availableGeometry());
}

} // namespace

WindowController* Application::createWindow()
{
    unsigned index = 0;
    while (m_windows.count(index))
        ++index;
    boost::shared_ptr<WindowController> controller(new WindowController(this, static_cast<int>(index)));
    WindowController* raw = controller.get();
    QPointer<Application> self(this);
    // Finished through a queued call, after the controller's signal and the
    // window's close event have returned.
    controller->connectClosing([self, index, raw] {
        runOnGuiThread(
            [self, index, raw] {
                if (self)
                    self->onWindowClosed(index, raw);
            },
            false);
    });
    QSettings settings;
    if (settings.contains(kWindowGeometryKey)) {
        MainWindow* window = raw->mainWindow();
        window->restoreGeometry(settings.value(kWindowGeometryKey).toByteArray());
        const QVariant position = settings.value(kWindowPositionKey);
        if (position.canConvert<QPoint>() && !(window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
            window->move(position.toPoint());
        // A geometry saved on a larger screen, or before the screen shrank,
        // is restored as it was.
        fitIntoItsScreen(window);
    }
    m_windows[index] = controller;
    if (m_windows.size() == 1) {
        m_windowOrder.push_back(raw);
        Q_EMIT windowsChanged();
    }
    return raw;
}

WindowController* Application::openNewWindow()
{
    // The first window opens where the last one was left; another one
    // opens beside it, so that it does not hide it.
    const bool beside = !m_windows.empty();
    WindowController* controller = createWindow();
    MainWindow* window = controller->mainWindow();
    if (beside)
        window->move(window->pos() + QPoint(16, 16));
    // The offset must not push a window as large as the screen past its edge.
    fitIntoItsScreen(window);
    window->show();
    return controller;
}

WindowController* Application::currentWindow() const
{
    if (!m_windowOrder.empty())
        return m_windowOrder.back();
    // A window that was never active still takes what is meant for the
    // current one.
    return m_windows.empty() ? nullptr : m_windows.begin()->second.get();
}

WindowController* Application::window(unsigned index) const
{
    const auto it = m_windows.find(index);
    return it == m_windows.end() ? nullptr : it->second.get();
}

void Application::closeAllMainWindows() { QApplication::closeAllWindows(); }

namespace {

struct Relaunch
{
    bool wanted = false;
    QString program;
    QStringList arguments;
};

Relaunch& relaunch()
{
    static Relaunch r;
    return r;
}

} // namespace

void Application::restart()
{
    relaunch().program = QCoreApplication::applicationFilePath();
    relaunch().arguments = QCoreApplication::arguments().mid(1);
    closeAllMainWindows();
    // The windows finish closing through queued calls; one that refused is
    // still visible and keeps the program running, without a restart.
    relaunch().wanted = std::none_of(m_windows.begin(), m_windows.end(), [](const auto& entry) {
        return entry.second->mainWindow() && entry.second->mainWindow()->isVisible();
    });
}

// The same process, not a new one beside it: a new process would leave its
// starter (run.sh) believing the program ended, and it would stop the proof
// server the restarted program still uses. Run once the application object
// is gone, so the single-instance lock is free for the program to take again.
void Application::relaunchIfRestartRequested()
{
    if (!relaunch().wanted || relaunch().program.isEmpty())
        return;
    relaunch().wanted = false;
    const QByteArray program = QFile::encodeName(relaunch().program);
    std::vector<QByteArray> arguments{program};
    for (const QString& argument : relaunch().arguments)
        arguments.push_back(argument.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    logInfoStream() << "The program starts again: " << program.toStdString() << '\n';
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    ::execv(program.constData(), argv.data());
    const int error = errno;
    logErrorStream() << "The program could not be started again (" << program.toStdString()
                     << "): " << std::strerror(error) << '\n';
}

void Application::onWindowClosed(unsigned index, WindowController* controller)
{
    const auto it = m_windows.find(index);
    if (it == m_windows.end() || it->second.get() != controller) {
        logErrorStream() << "Could not find WindowController to destroy: " << index << '\n';
        return;
    }
    boost::shared_ptr<WindowController> closed = it->second;
    if (m_windows.size() == 1) {
        QSettings settings;
        settings.setValue(kWindowGeometryKey, closed->mainWindow()->saveGeometry());
        settings.setValue(kWindowPositionKey, closed->mainWindow()->pos());
    }
    m_windowOrder.erase(std::remove(m_windowOrder.begin(), m_windowOrder.end(), controller), m_windowOrder.end());
    m_windows.erase(it);
    if (closed.use_count() > 1)
        logErrorStream() << "The WindowController was not destroyed as expected: " << index << '\n';
    if (m_currentStoreWidget && m_currentStoreWidget->window() == closed->mainWindow()) {
        releaseCopyAndPaste();
        m_currentStore = nullptr;
        m_currentStoreWidget = nullptr;
    }
    closed.reset();
    if (m_windows.empty()) {
        LogWindow::closeWindow();
        closePressSimulatorWindow();
        QCoreApplication::quit();
    }
}

void Application::addWindowAction(QWidget* window, QAction* action, int commandId)
{
    m_windowActions[commandId].push_back({window, action, commandId});
    action->setCheckable(true);
    m_windowActionGroup->addAction(action);
    m_actionConnections[window].push_back(
        sigfwd::connect(action, &QAction::triggered, this, [window] { bringWindowToFront(window, false); }));
    Q_EMIT windowsChanged();
}

void Application::removeWindowActions(QWidget* window)
{
    auto conns = m_actionConnections.find(window);
    if (conns != m_actionConnections.end()) {
        for (const auto& c : conns->second)
            disconnect(c);
        m_actionConnections.erase(conns);
    }
    for (auto& [id, entries] : m_windowActions) {
        for (auto it = entries.begin(); it != entries.end();) {
            if (it->window == window) {
                m_windowActionGroup->removeAction(it->action);
                it = entries.erase(it);
                Q_EMIT windowsChanged();
            } else {
                ++it;
            }
        }
    }
}

std::vector<WindowActionEntry> Application::windowActions(int commandId) const
{
    const auto it = m_windowActions.find(commandId);
    return it == m_windowActions.end() ? std::vector<WindowActionEntry>() : it->second;
}

int Application::setWindowsEnabled(bool enabled)
{
    const auto entries = windowActions(1);
    for (const auto& e : entries) {
        e.window->setEnabled(enabled);
        if (!enabled)
            e.window->hide();
    }
    return static_cast<int>(entries.size());
}

void Application::setServiceRelease(Service service, std::function<void()> release)
{
    serviceReleases()[service] = std::move(release);
}

void Application::shutdownServices()
{
    auto releases = std::move(serviceReleases());
    serviceReleases().clear();
    for (auto& [service, release] : releases)
        if (release)
            release();
    // What the releases handed to workers (a connection's end that logs
    // out) ends before the program does, within the bound of a reply.
    std::vector<std::string> running;
    if (!waitForOffGuiWork(std::chrono::seconds(35), &running))
        for (const std::string& work : running)
            logErrorStream() << "The program ended while " << work << " was still under way" << '\n';
}

QString Application::buildOpenMessage(const QStringList& arguments)
{
    QString message = QStringLiteral("OPEN ");
    for (QString a : arguments) {
        a.replace(QLatin1String("^"), QLatin1String("^^"));
        message += a + QStringLiteral("^0");
    }
    return message;
}

QStringList Application::parseOpenMessage(const QString& message, int* badEscapes)
{
    QStringList files;
    if (badEscapes)
        *badEscapes = 0;
    if (message.size() <= 5 || !message.startsWith(QLatin1String("OPEN ")))
        return files;
    QString current;
    for (qsizetype i = 5; i < message.size(); ++i) {
        const QChar c = message[i];
        if (c == QLatin1Char('^') && i + 1 < message.size()) {
            const QChar n = message[i + 1];
            if (n == QLatin1Char('^')) {
                current += QLatin1Char('^');
                ++i;
            } else if (n == QLatin1Char('0')) {
                files << current;
                current.clear();
                ++i;
            } else {
                if (badEscapes)
                    ++*badEscapes;
                current += c;
            }
        } else {
            current += c;
        }
    }
    if (!current.isEmpty())
        files << current;
    return files;
}

void Application::onOpenRequest(const QString& message)
{
    if (WindowController* window = currentWindow())
        bringWindowToFront(window->mainWindow(), false);
    int badEscapes = 0;
    const QStringList files = parseOpenMessage(message, &badEscapes);
    // One line for each escape that means nothing.
    for (int i = 0; i < badEscapes; ++i)
        logErrorStream() << "Unrecognised escape code in OPEN command sequence" << '\n';
    if (files.isEmpty())
        return;
    m_filesToOpen << files;
    m_openTimer->start(1000);
}

void Application::onOpenTimer()
{
    WindowController* window = currentWindow();
    if (!window) {
        // Keep the files until a window can take them.
        m_openTimer->start(1000);
        return;
    }
    const QStringList files = std::move(m_filesToOpen);
    m_filesToOpen.clear();
    window->importFiles(files);
}
