/*
 * Exercises the log window first as a plain widget and then as the one instance shared by the
 * process. The widget cases build their own LogWindow on the stack and call its slots directly, so
 * no logger is involved. The last case installs a logger, connects it to the instance through a
 * fork, logs from several threads, and destroys the instance while workers are still logging. Its
 * steps depend on each other: the hooks must be set before the instance is created, and the
 * globals are put back at the end.
 */
#include "AppServices/ErrorLogger.h"
#include "AppServices/LogStreams.h"
#include "AppServices/LoggingFolder.h"
#include "AppServices/tests/EventLoop.h"
#include "AppServices/tests/TestSupport.h"
#include "View/LogWindow.h"

#include <QAction>
#include <QCoreApplication>
#include <QLayout>
#include <QTextBlock>
#include <QTextEdit>
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

namespace {

// Looks at the first fragment alone, so it speaks for a whole line only when the line was inserted
// in one format. The block must hold text: after three appended lines, blocks 0 to 2 can be read,
// while block 3, behind the last line break, has no fragment.
QColor colourOfBlock(const QTextDocument* doc, int block)
{
    return doc->findBlockByNumber(block).begin().fragment().charFormat().foreground().color();
}

// A file that cannot be opened gives an empty string and no error, so a missing log shows up as a
// search that finds nothing.
std::string readFile(const std::string& path)
{
    std::ifstream in(path);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

TEST(LogWindowWidget, IsAHiddenReadOnlyToolWindowOfAtLeast400By300)
{
    LogWindow window;
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(window.windowFlags() & Qt::Tool);
    EXPECT_EQ(window.windowTitle(), "LOG WINDOW");
    EXPECT_EQ(window.windowAction()->text(), "LOG WINDOW");
    EXPECT_EQ(window.windowAction()->parent(), &window);
    EXPECT_FALSE(window.testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_EQ(window.minimumSize(), QSize(400, 300));
    EXPECT_TRUE(window.textView()->isReadOnly());
    ASSERT_NE(window.layout(), nullptr);
    EXPECT_EQ(window.layout()->contentsMargins(), QMargins(0, 0, 0, 0));
    EXPECT_EQ(window.layout()->spacing(), 0);
    EXPECT_EQ(window.layout()->count(), 1);
}

TEST(LogWindowWidget, AppendsInformationInBlackAndErrorsInRedAtTheEnd)
{
    LogWindow window;
    window.onAddInfo("t : first\n");
    window.onAddError("t : second\n");
    // A cursor moved by the user does not change where lines go.
    QTextCursor cursor = window.textView()->textCursor();
    cursor.movePosition(QTextCursor::Start);
    // textCursor() hands out a copy, so the move has no effect on the view until the cursor is set
    // back.
    window.textView()->setTextCursor(cursor);
    window.onAddInfo("t : third\n");
    const QTextDocument* doc = window.textView()->document();
    EXPECT_EQ(window.textView()->toPlainText(), "t : first\nt : second\nt : third\n");
    EXPECT_EQ(colourOfBlock(doc, 0), QColor(Qt::black));
    EXPECT_EQ(colourOfBlock(doc, 1), QColor(Qt::red));
    EXPECT_EQ(colourOfBlock(doc, 2), QColor(Qt::black));
}

TEST(LogWindowWidget, ClosingHidesAndKeepsTheLines)
{
    LogWindow window;
    window.onAddError("kept\n");
    window.show();
    EXPECT_TRUE(window.close());
    EXPECT_FALSE(window.isVisible());
    window.show();
    EXPECT_EQ(window.textView()->toPlainText(), "kept\n");
}

TEST(LogWindowWidget, KeepsEveryLineOfTheRun)
{
    LogWindow window;
    const int total = 10025;
    for (int i = 0; i < total; ++i)
        window.onAddInfo(QString("line %1\n").arg(i));
    const QTextDocument* doc = window.textView()->document();
    // One block per line, and the empty one after the final line break.
    EXPECT_EQ(doc->blockCount(), total + 1);
    EXPECT_EQ(doc->firstBlock().text(), "line 0");
    EXPECT_EQ(doc->lastBlock().previous().text(), QString("line %1").arg(total - 1));
}

// The window exists at most once per process and cannot come back, so the
// whole life of the one window is one case.
TEST(LogWindowInstance, LivesOnceFedByItsForkFromAnyThreadUntilDestroyed)
{
    TempFolder dir;
    setLoggingFolder(dir.str());
    // The pointer is kept because the case later talks to the logger directly: to add the fork, to
    // try its removal and to find the log file.
    auto* logger = new ErrorLogger;
    FaultJournal::ErrorLogger::install(logger);

    struct Registration
    {
        QWidget* window;
        QAction* action;
        int group;
    };
    std::vector<Registration> added;
    std::vector<QWidget*> removed;
    // Both hooks capture locals by reference, so they have to be cleared again before this case
    // returns.
    LogWindow::setWindowActionHooks(
        [&](QWidget* window, QAction* action, int group) {
            added.push_back({window, action, group});
        },
        [&](QWidget* window) { removed.push_back(window); });

    // A logging thread never makes the window.
    LogWindow* fromWorker = reinterpret_cast<LogWindow*>(1);
    // The starting value is neither null nor a real window, so a null afterwards proves that the
    // thread stored it. Joining before the read keeps the two threads from touching the variable
    // at once.
    std::thread([&] { fromWorker = LogWindow::instance(); }).join();
    EXPECT_EQ(fromWorker, nullptr);
    EXPECT_TRUE(added.empty());

    LogWindow* window = LogWindow::instance();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(LogWindow::instance(), window);
    std::thread([&] { fromWorker = LogWindow::instance(); }).join();
    EXPECT_EQ(fromWorker, window);
    EXPECT_FALSE(window->isVisible());
    // Several calls have been made by now, from two kinds of thread, yet the hook ran once: it
    // belongs to the creation, not to the call.
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0].window, window);
    EXPECT_EQ(added[0].action, window->windowAction());
    EXPECT_EQ(added[0].group, 2);

    auto fork = LogWindow::errorLoggerFork();
    EXPECT_EQ(fork, LogWindow::errorLoggerFork());
    logger->addFork(fork);
    logInfoStream() << "information line\n";
    // Joining here fixes the order of the two lines before the event loop gets its turn to bring
    // them to the view.
    std::thread([] { logErrorStream() << "error from a worker\n"; }).join();
    processEventsFor(50);
    const QString text = window->textView()->toPlainText();
    EXPECT_NE(text.indexOf(" : information line\n"), -1);
    // A missing error line gives -1 and fails here too, since the information line was already
    // found at 0 or later.
    EXPECT_LT(text.indexOf("information line"), text.indexOf(" : error from a worker\n"));
    const QTextDocument* doc = window->textView()->document();
    EXPECT_EQ(colourOfBlock(doc, 0), QColor(Qt::black));
    EXPECT_EQ(colourOfBlock(doc, 1), QColor(Qt::red));

    // Workers keep logging while the window goes: none of their lines may
    // reach it once it is being destroyed (the sanitizer would see that).
    std::atomic<bool> stop{false};
    std::vector<std::thread> workers;
    for (int i = 0; i < 3; ++i)
        workers.emplace_back([&stop] {
            while (!stop)
                logInfoStream() << "busy worker\n";
        });
    processEventsFor(20);
    // The workers are told to stop only after this call, so the destruction overlaps with running
    // log calls.
    LogWindow::destroyInstance();
    stop = true;
    for (auto& worker : workers)
        worker.join();

    EXPECT_EQ(LogWindow::instance(), nullptr);
    ASSERT_EQ(removed.size(), 1u);
    // The pointer serves as an address to compare; the window behind it is gone and must not be
    // dereferenced.
    EXPECT_EQ(removed[0], window);
    // The fork left the logger before the window went.
    EXPECT_FALSE(logger->removeFork(fork));
    logInfoStream() << "after the window\n";
    processEventsFor(20);
    EXPECT_EQ(LogWindow::instance(), nullptr);
    EXPECT_NE(readFile(logger->logFilePath()).find(" : after the window\n"), std::string::npos);

    LogWindow::setWindowActionHooks(nullptr, nullptr);
    FaultJournal::ErrorLogger::install(nullptr);
    LoggingFolderSetting::reset();
}

} // namespace
