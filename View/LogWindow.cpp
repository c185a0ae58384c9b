// The log window singleton and its logger fork. The fork runs on whatever
// thread logs and reads the window pointer without a lock; the GUI thread
// clears the pointer and then waits until no fork call still holds it, so a
// line can never reach a window being destroyed. The fork only emits a
// signal, which Qt queues to the GUI thread.
#include "View/LogWindow.h"

#include "AppServices/ErrorLogger.h"
#include "AppServices/SignalForwarding.h"
#include "View/TranslatedTexts.h"

#include <QAction>
#include <QCoreApplication>
#include <QTextEdit>
#include <QThread>
#include <QVBoxLayout>

#include <atomic>
#include <mutex>
#include <thread>

namespace {

std::atomic<LogWindow*> g_window{nullptr};
std::atomic<bool> g_destroyed{false};
// Fork calls that may hold the window pointer right now.
std::atomic<int> g_forkCallsUnderWay{0};

std::mutex g_forkMutex;
std::shared_ptr<ErrorLoggerFork> g_fork;

LogWindow::AddWindowActionHook g_addWindowAction;
LogWindow::RemoveWindowActionsHook g_removeWindowActions;

bool onGuiThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

class LogWindowErrorLoggerFork : public ErrorLoggerFork
{
public:
    void writeInfo(const std::string& line) override { send(line, false); }
    void writeError(const std::string& line) override { send(line, true); }

private:
    static void send(const std::string& line, bool error)
    {
        ++g_forkCallsUnderWay;
        if (LogWindow* window = g_window.load()) {
            const QString text = QString::fromUtf8(line.c_str());
            if (error)
                Q_EMIT window->signalAddError(text);
            else
                Q_EMIT window->signalAddInfo(text);
        }
        --g_forkCallsUnderWay;
    }
};

} // namespace

void LogWindow::setWindowActionHooks(AddWindowActionHook add, RemoveWindowActionsHook remove)
{
    g_addWindowAction = std::move(add);
    g_removeWindowActions = std::move(remove);
}

LogWindow::LogWindow(QWidget* parent) : QWidget(parent, Qt::Tool)
{
    setWindowTitle(translateToQString("LOG WINDOW"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    setMinimumSize(400, 300);
    m_windowAction = new QAction(translateToQString("LOG WINDOW"), this);
    m_textView = new QTextEdit(this);
    m_textView->setReadOnly(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_textView);
    sigfwd::connect(this, &LogWindow::signalAddInfo, this, &LogWindow::onAddInfo);
    sigfwd::connect(this, &LogWindow::signalAddError, this, &LogWindow::onAddError);
}

LogWindow::~LogWindow() = default;

LogWindow* LogWindow::instance()
{
    if (g_destroyed.load())
        return nullptr;
    if (LogWindow* window = g_window.load())
        return window;
    // A widget made on a logging thread would live on the wrong thread.
    if (!onGuiThread())
        return nullptr;
    auto* window = new LogWindow;
    g_window.store(window);
    if (g_addWindowAction)
        g_addWindowAction(window, window->windowAction(), kToolWindowGroup);
    return window;
}

void LogWindow::destroyInstance()
{
    std::shared_ptr<ErrorLoggerFork> fork;
    {
        std::lock_guard<std::mutex> lock(g_forkMutex);
        fork = std::move(g_fork);
    }
    if (fork) {
        if (auto* logger = dynamic_cast<ErrorLogger*>(&FaultJournal::ErrorLogger::instance()))
            logger->removeFork(fork);
    }
    g_destroyed.store(true);
    LogWindow* window = g_window.exchange(nullptr);
    // A fork call that read the pointer before it was cleared finishes its
    // emission first; that takes no longer than posting an event.
    while (g_forkCallsUnderWay.load() != 0)
        std::this_thread::yield();
    if (window) {
        if (g_removeWindowActions)
            g_removeWindowActions(window);
        delete window;
    }
}

void LogWindow::closeWindow()
{
    if (LogWindow* window = g_window.load())
        window->close();
    destroyInstance();
}

std::shared_ptr<ErrorLoggerFork> LogWindow::errorLoggerFork()
{
    std::lock_guard<std::mutex> lock(g_forkMutex);
    if (!g_fork)
        g_fork = std::make_shared<LogWindowErrorLoggerFork>();
    return g_fork;
}

void LogWindow::onAddInfo(QString text) { append(text, Qt::black); }

void LogWindow::onAddError(QString text) { append(text, Qt::red); }

void LogWindow::append(const QString& text, const QColor& colour)
{
    QTextCursor cursor = m_textView->textCursor();
    cursor.movePosition(QTextCursor::End);
    m_textView->setTextCursor(cursor);
    m_textView->setTextColor(colour);
    m_textView->insertPlainText(text);
}
