/*
 * Takes the log window through its whole life in one process: lines logged on the main thread and
 * on a worker pass through the installed logger's fork and appear as coloured text once events
 * have run. The window is then closed, reopened by its action and destroyed. The logging folder is
 * set before the logger is made, and both settings are undone at the end.
 */
#include "AppServices/ErrorLogger.h"
#include "AppServices/LogStreams.h"
#include "AppServices/LoggingFolder.h"
#include "AppServices/tests/TestSupport.h"
#include "Controller/Application.h"
#include "Controller/LogWindow.h"

#include <QAction>
#include <QCoreApplication>
#include <QTextBlock>
#include <QTextEdit>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

// Keeps the event loop turning for ms milliseconds, so that lines handed over from another thread
// can reach the text view.
void processFor(int ms)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// One test: the window exists at most once per process and cannot come back.
TEST(LogWindow, CollectsLinesFromAnyThreadInColourUntilDestroyed)
{
    TempFolder dir;
    setLoggingFolder(dir.str());
    auto* logger = new ErrorLogger;
    FaultJournal::ErrorLogger::install(logger);

    LogWindow* window = LogWindow::instance();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(LogWindow::instance(), window);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "LOG WINDOW");
    const auto tools = Application::instance()->windowActions(2);
    ASSERT_EQ(tools.size(), 1u);
    EXPECT_EQ(tools[0].window, window);

    auto fork = LogWindow::errorLoggerFork();
    EXPECT_EQ(fork, LogWindow::errorLoggerFork());
    logger->addFork(fork);
    logInfoStream() << "information line\n";
    // join() ends the worker before the text is read, so its line is logged after the information
    // line.
    std::thread([] { logErrorStream() << "error from a worker\n"; }).join();
    processFor(50);
    const QString text = window->textView()->toPlainText();
    EXPECT_NE(text.indexOf("information line"), -1);
    EXPECT_LT(text.indexOf("information line"), text.indexOf("error from a worker"));
    const QTextDocument* doc = window->textView()->document();
    // Blocks count from 0: the information line is block 0 and the error block 1.
    const QTextBlock errorBlock = doc->findBlockByNumber(1);
    ASSERT_TRUE(errorBlock.isValid());
    EXPECT_EQ(errorBlock.begin().fragment().charFormat().foreground().color(), QColor(Qt::red));
    EXPECT_EQ(doc->firstBlock().begin().fragment().charFormat().foreground().color(), QColor(Qt::black));

    // Closing only hides; the window action brings it back with its lines.
    window->show();
    window->close();
    EXPECT_FALSE(window->isVisible());
    window->windowAction()->trigger();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->textView()->toPlainText(), text);

    LogWindow::destroyInstance();
    // After destruction instance() gives null and does not make a new window.
    EXPECT_EQ(LogWindow::instance(), nullptr);
    EXPECT_TRUE(Application::instance()->windowActions(2).empty());
    logInfoStream() << "after the window\n"; // the fork drops it, the file keeps it
    processFor(20);
    EXPECT_TRUE(logger->removeFork(fork));
    FaultJournal::ErrorLogger::install(nullptr);
    LoggingFolderSetting::reset();
}

} // namespace
