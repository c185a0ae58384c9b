// The log window singleton and its logger fork. The window pointer is read
// by the fork on logging threads and changed on the GUI thread, so both go
// through one mutex; a line can never reach a window being destroyed.
#include "Controller/LogWindow.h"

#include "AppServices/ErrorLogger.h"
#include "Controller/Application.h"
#include "View/TranslatedTexts.h"

#include <QAction>
#include <QTextEdit>
#include <QVBoxLayout>

#include <mutex>

namespace {

// Carries log lines from logging threads into a text view on the GUI thread. The fork turns each
// line into a signal on the current window, and the window's slots append it in black or red. The
// mutex guards the three globals below it, and window construction and deletion run outside it.
// Lines that come before the window exists, or after destroyInstance, are dropped.
std::mutex g_mutex;
LogWindow* g_window = nullptr;
bool g_destroyed = false;
std::shared_ptr<ErrorLoggerFork> g_fork;

class LogWindowErrorLoggerFork : public ErrorLoggerFork
{
public:
    void writeInfo(const std::string& line) override { send(line, false); }
    void writeError(const std::string& line) override { send(line, true); }

private:
    static void send(const std::string& line, bool error)
    {
        // The lock is held across the emit. A call from another thread only queues the slot, but
        // on the GUI thread the slot runs directly inside the emit, so nothing append reaches may
        // log through this fork: std::mutex is not recursive.
        std::lock_guard<std::mutex> lock(g_mutex);
        if (!g_window)
            return;
        const QString text = QString::fromUtf8(line.c_str());
        if (error)
            Q_EMIT g_window->signalAddError(text);
        else
            Q_EMIT g_window->signalAddInfo(text);
    }
};

} // namespace

LogWindow::LogWindow(QWidget* parent) : QWidget(parent, Qt::Tool)
{
    setWindowTitle(translateToQString("LOG WINDOW"));
    // Closing only hides the window, so g_window stays valid until destroyInstance.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setMinimumSize(400, 300);
    m_windowAction = new QAction(translateToQString("LOG WINDOW"), this);
    m_textView = new QTextEdit(this);
    m_textView->setReadOnly(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_textView);
    connect(this, &LogWindow::signalAddInfo, this, &LogWindow::onAddInfo);
    connect(this, &LogWindow::signalAddError, this, &LogWindow::onAddError);
}

LogWindow::~LogWindow() = default;

LogWindow* LogWindow::instance()
{
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (g_destroyed)
            return nullptr;
        if (g_window)
            return g_window;
    }
    // Built without the lock, so a line logged meanwhile finds g_window null and is dropped
    // instead of deadlocking. Only the GUI-thread rule prevents two windows here.
    auto* window = new LogWindow;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        g_window = window;
    }
    if (Application* app = Application::instance())
        app->addWindowAction(window, window->windowAction(), 2);
    return window;
}

void LogWindow::destroyInstance()
{
    LogWindow* window = nullptr;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        g_destroyed = true;
        window = g_window;
        g_window = nullptr;
        // Drops this module's reference only; a logger still holding the fork can go on calling
        // it, and send returns early.
        g_fork.reset();
    }
    if (window) {
        // The action is a child of the window, so it is taken out of the application before the
        // delete destroys it.
        if (Application* app = Application::instance())
            app->removeWindowActions(window);
        delete window;
    }
}

std::shared_ptr<ErrorLoggerFork> LogWindow::errorLoggerFork()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!g_fork)
        g_fork = std::make_shared<LogWindowErrorLoggerFork>();
    return g_fork;
}

void LogWindow::onAddInfo(QString text) { append(text, Qt::black); }

void LogWindow::onAddError(QString text) { append(text, Qt::red); }

void LogWindow::append(const QString& text, const QColor& colour)
{
    // Moving the view's own cursor to the end drops any selection the user made, which the
    // insertion would otherwise replace. No line break is added, so it must come with the text.
    QTextCursor cursor = m_textView->textCursor();
    cursor.movePosition(QTextCursor::End);
    m_textView->setTextCursor(cursor);
    m_textView->setTextColor(colour);
    m_textView->insertPlainText(text);
}
