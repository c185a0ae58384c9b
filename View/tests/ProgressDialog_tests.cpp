#include "View/ProgressDialog.h"
#include "View/ProgressQObject.h"

#include "AppServices/ErrorLogger.h"
#include "AppServices/LoggingFolder.h"
#include "AppServices/tests/EventLoop.h"
#include "AppServices/tests/TestSupport.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDialog>
#include <QTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

#include <boost/shared_ptr.hpp>
#include <boost/signals2/connection.hpp>

#include <atomic>
#include <chrono>
#include <ctime>
#include <fstream>
#include <limits>
#include <sstream>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

void processFor(std::chrono::milliseconds d) { processEventsFor(int(d.count())); }

QString labelOf(ProgressDialog& d) { return d.findChild<QLabel*>()->text(); }

TEST(ProgressQObject, ChangesOnAWorkerReachListenersOnTheOwnerThreadInOrder)
{
    ProgressQObject progress(static_cast<QObject*>(nullptr));
    QThread* owner = QThread::currentThread();
    std::vector<std::string> seen;
    boost::signals2::scoped_connection a = progress.connectValueSet([&](double v) {
        EXPECT_EQ(QThread::currentThread(), owner);
        seen.push_back("v" + std::to_string(static_cast<int>(v)));
    });
    boost::signals2::scoped_connection b = progress.connectTextSet([&](const std::string& t) {
        EXPECT_EQ(QThread::currentThread(), owner);
        seen.push_back("t" + t);
    });
    std::thread([&] {
        progress.setValue(10);
        progress.setText("step");
        progress.setValue(60);
    }).join();
    EXPECT_TRUE(seen.empty());
    processFor(50ms);
    EXPECT_EQ(seen, (std::vector<std::string>{"v0", "v10", "tstep", "v60"}));

    // Same thread: listeners run at once.
    progress.setValue(70);
    EXPECT_EQ(seen.back(), "v70");
}

TEST(ProgressDialog, ShowsValueRoundedTextAndTitleOfItsProgress)
{
    Progress progress;
    progress.setTitle("Importing");
    ProgressDialog dialog(&progress, nullptr);
    EXPECT_EQ(dialog.windowTitle(), "Importing");
    EXPECT_EQ(dialog.maximum(), 100);
    EXPECT_TRUE(dialog.isModal());
    const std::pair<double, int> cases[] = {{2.5, 2}, {2.50001, 3}, {99.5, 99}, {100, 100}};
    for (const auto& [v, shown] : cases) {
        progress.setValue(v);
        EXPECT_EQ(dialog.value(), shown) << v;
    }
    progress.setText("Reading inks...");
    EXPECT_EQ(labelOf(dialog), "Reading inks...");
    progress.setTitle("");
    EXPECT_EQ(dialog.windowTitle(), "Importing");
}

TEST(ProgressDialog, WithoutProgressShowsABusyBarAndIgnoresEscape)
{
    ProgressDialog dialog(nullptr, "INITIALIZING", QString(), nullptr);
    EXPECT_EQ(dialog.minimum(), 0);
    EXPECT_EQ(dialog.maximum(), 0);
    EXPECT_EQ(dialog.windowTitle(), "CHROMAPLAN");
    dialog.show();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&dialog, &escape);
    dialog.reject();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.findChild<QPushButton*>(), nullptr);
    processFor(20ms);
}

TEST(ProgressDialog, CancelButtonCancelsOnceAndDisappears)
{
    Progress root;
    Progress progress(&root, 0, 100, false);
    int cancels = 0;
    boost::signals2::scoped_connection c = root.connectCancelled([&] { ++cancels; });
    ProgressDialog dialog(&progress, "Working", "CANCEL", nullptr);
    dialog.show();
    auto* button = dialog.findChild<QPushButton*>();
    ASSERT_NE(button, nullptr);
    button->click();
    processFor(20ms);
    EXPECT_TRUE(progress.isCancelled());
    EXPECT_EQ(cancels, 1);
    EXPECT_TRUE(dialog.isCancelling());
    EXPECT_EQ(labelOf(dialog), "CANCELLING...");
    EXPECT_TRUE(dialog.isVisible()); // the work's owner closes it
    dialog.reject();
    EXPECT_EQ(cancels, 1);
}

// Escape and the window's close cancel work that can be cancelled, as its
// Cancel does, and the log says that the user ended it; work that cannot
// be cancelled goes on.
TEST(ProgressDialog, EscapeAndTheWindowsCloseCancelOnlyWorkThatCanBeCancelled)
{
    TempFolder dir;
    setLoggingFolder(dir.str());
    auto* logger = new ErrorLogger;
    FaultJournal::ErrorLogger::install(logger);
    const auto logText = [logger] {
        std::ifstream in(logger->logFilePath(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    };
    // clang-format off
    const struct { const char* name; bool cancellable; bool escape; } cases[] = {
        {"Escape",                        true,  true},
        {"the window's close",            true,  false},
        {"Escape without a cancel",       false, true},
        {"the close without a cancel",    false, false},
    };
    // clang-format on
    for (const auto& c : cases) {
        Progress progress;
        progress.setTitle(c.name);
        ProgressDialog dialog(&progress, "Working", c.cancellable ? "CANCEL" : QString(), nullptr);
        dialog.show();
        dialog.activateWindow();
        QApplication::setActiveWindow(&dialog);
        if (c.escape)
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &dialog, Qt::Key_Escape);
        else
            dialog.close();
        EXPECT_EQ(progress.isCancelled(), c.cancellable) << c.name;
        EXPECT_EQ(dialog.isCancelling(), c.cancellable) << c.name;
        // Escape leaves the closing to the work's owner, once the work stopped.
        if (c.escape)
            EXPECT_TRUE(dialog.isVisible()) << c.name;
        EXPECT_EQ(logText().find(std::string(c.name) + ": ended by the user (Cancel, Escape or the window's close)")
                      != std::string::npos,
                  c.cancellable)
            << c.name << "\n"
            << logText();
    }
    FaultJournal::ErrorLogger::install(nullptr);
    LoggingFolderSetting::reset();
}

// An export closes its dialog once its work has ended: nothing is cancelled
// and the log does not say that the user ended it.
TEST(ProgressDialog, ADialogClosedAsItsWorkEndsCancelsNothingAndLogsNoUsersEnd)
{
    TempFolder dir;
    setLoggingFolder(dir.str());
    auto* logger = new ErrorLogger;
    FaultJournal::ErrorLogger::install(logger);
    Progress progress;
    progress.setTitle("EXPORTING ITEMS");
    {
        ProgressDialog dialog(&progress, "Working", "CANCEL", nullptr);
        dialog.show();
        progress.setValue(100);
        dialog.closeFinished();
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_FALSE(dialog.isCancelling());
    }
    EXPECT_FALSE(progress.isCancelled());
    std::ifstream in(logger->logFilePath(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str().find("ended by the user"), std::string::npos) << text.str();
    FaultJournal::ErrorLogger::install(nullptr);
    LoggingFolderSetting::reset();
}

TEST(ProgressDialog, ShowAfterDelayReturnsAtOnceAndShowsOnlyWorkThatOutlastsTheDelay)
{
    // The work runs on the calling thread after the call, as every caller
    // does; the dialog must not hold that thread up.
    enum Before {
        Nothing,
        Finished,
        Cancelled
    };
    enum After {
        Update,
        EventLoop,
        Finishes
    };
    // clang-format off
    const struct { const char* name; Before before; After after; bool shown; } cases[] = {
        {"update after the delay",      Nothing,   Update,    true},
        {"event loop after the delay",  Nothing,   EventLoop, true},
        {"finishes after the delay",    Nothing,   Finishes,  false},
        {"finished before the call",    Finished,  Update,    false},
        {"cancelled before the call",   Cancelled, Update,    false},
    };
    // clang-format on
    // Long enough that the steps meant to come inside the delay do so on a
    // busy machine too.
    constexpr auto delay = 2000ms;
    for (const auto& c : cases) {
        Progress progress;
        if (c.before == Finished)
            progress.setValue(100);
        if (c.before == Cancelled)
            progress.cancel();
        ProgressDialog dialog(&progress, nullptr);
        const auto start = std::chrono::steady_clock::now();
        dialog.showAfterDelay(int(delay.count()));
        EXPECT_LT(std::chrono::steady_clock::now() - start, delay / 2) << c.name;
        EXPECT_FALSE(dialog.isVisible()) << c.name;
        if (c.before == Nothing) {
            progress.setValue(10); // work well inside the delay shows nothing
            EXPECT_FALSE(dialog.isVisible()) << c.name;
        }
        std::this_thread::sleep_for(delay + 20ms);
        switch (c.after) {
        case Update: progress.setValue(50); break;
        // Shown from the event loop, however late a busy machine (or a
        // timer as coarse as Qt makes long ones) lets its timer fire.
        case EventLoop: waitUntil([&] { return dialog.isVisible(); }); break;
        case Finishes:
            progress.setValue(100);
            processFor(50ms);
            break;
        }
        EXPECT_EQ(dialog.isVisible(), c.shown) << c.name;
    }
}

// A show delay of some 24 days.
constexpr int kNeverDue = std::numeric_limits<int>::max();

TEST(ProgressDialog, RunnerHidesShortTasksAndShowsLongOnes)
{
    // A short task does not wait out the show delay: one no run outlasts,
    // so a runner that waited for it would never return.
    boost::shared_ptr<ProgressDialog> kept;
    EXPECT_TRUE(runWithProgressDialog(nullptr, nullptr, std::function<bool()>([] {
                                          std::this_thread::sleep_for(50ms);
                                          return true;
                                      }),
                                      false, false, &kept, kNeverDue));
    ASSERT_TRUE(kept);
    EXPECT_FALSE(kept->isVisible());

    ProgressQObject progress(static_cast<QObject*>(nullptr));
    boost::shared_ptr<ProgressDialog> shown;
    const bool result = runWithProgressDialog(nullptr, &progress, std::function<bool()>([&] {
                                                  for (int i = 1; i <= 10; ++i) {
                                                      std::this_thread::sleep_for(60ms);
                                                      progress.setValue(i * 10);
                                                  }
                                                  return false;
                                              }),
                                              true, false, &shown, 100);
    EXPECT_FALSE(result);
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->isVisible());
    processFor(50ms); // the last value was queued by the worker as it ended
    EXPECT_EQ(shown->value(), 100);
    shown->hide();
}

namespace {

std::chrono::nanoseconds threadCpuTime()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

} // namespace

// The GUI thread sleeps on the task instead of polling it: a hidden wait
// costs it next to no CPU time, and a finished task is taken at once.
TEST(ProgressDialog, RunnerWaitsWithoutSpinningAndReturnsWhenTheTaskEnds)
{
    const auto cpuBefore = threadCpuTime();
    EXPECT_TRUE(runWithProgressDialog(nullptr, nullptr, std::function<bool()>([] {
                                          std::this_thread::sleep_for(300ms);
                                          return true;
                                      }),
                                      false, false, nullptr, 5000));
    EXPECT_LT(threadCpuTime() - cpuBefore, 60ms);

    // Ten instant tasks one after the other: none waits out its show delay
    // (one no run outlasts), and each gives its own result.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(runWithProgressDialog(nullptr, nullptr, std::function<bool()>([i] { return i % 2 == 0; }), false,
                                        false, nullptr, kNeverDue),
                  i % 2 == 0);
}

TEST(ProgressDialog, RunnerRaisesTheTasksException)
{
    EXPECT_THROW(runWithProgressDialog(nullptr, nullptr,
                                       std::function<void()>([] { throw std::runtime_error("task failed"); }), false,
                                       true, nullptr, 1000),
                 std::runtime_error);
    bool ran = false;
    EXPECT_TRUE(runWithProgressDialog(nullptr, nullptr, std::function<void()>([&] { ran = true; }), false, true,
                                      nullptr, 1000));
    EXPECT_TRUE(ran);
}

TEST(ProgressDialog, ProgressDestroyedBeforeTheDialogIsHarmless)
{
    auto progress = std::make_unique<ProgressQObject>(static_cast<QObject*>(nullptr));
    ProgressDialog dialog(progress.get(), nullptr);
    progress->setValue(30);
    progress.reset();
    processFor(10ms);
    EXPECT_EQ(dialog.value(), 30);
}

// Work on the GUI thread under a dialog that processes events at each of its
// updates: a user's click on another window's button and Escape on it,
// given before the dialog shows, wait until the work has ended and then
// come in their order; the window's timers go on meanwhile (counted ticks).
// The dialog's own Cancel, once shown, still cancels the work at once.
TEST(ProgressDialog, WhileItsWorkRunsTheUsersInputForOtherWindowsWaitsForItsEndAndItsOwnCancelGoesThrough)
{
    for (const bool cancellable : {false, true}) {
        SCOPED_TRACE(cancellable ? "with a cancel" : "without a cancel");
        QDialog window;
        auto* next = new QPushButton("Next", &window);
        std::vector<std::string> done;
        QObject::connect(next, &QPushButton::clicked, [&] { done.push_back("next"); });
        QObject::connect(&window, &QDialog::rejected, [&] { done.push_back("rejected"); });
        window.show();
        int ticks = 0;
        QTimer ticker;
        ticker.setInterval(10);
        QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
        ticker.start();
        std::vector<std::string> doneDuringTheWork;
        bool visibleDuringTheWork = false, cancelledInTheWork = false;
        int ticksInTheWork = 0;
        {
            Progress progress;
            ProgressDialog dialog(&progress, "Working", cancellable ? "CANCEL" : QString(), &window);
            dialog.setProcessEvents(true);
            dialog.showAfterDelay(60000);
            QTimer::singleShot(0, &window, [&] {
                QTest::mouseClick(next, Qt::LeftButton);
                QTest::keyClick(&window, Qt::Key_Escape);
            });
            bool clickedCancel = false;
            const int startTicks = ticks;
            for (int i = 0; i < 60000 && (ticks - startTicks < 5 || (cancellable && !progress.isCancelled())); ++i) {
                progress.setValue(i % 100);
                if (cancellable && !clickedCancel && ticks - startTicks >= 2) {
                    clickedCancel = true;
                    dialog.show();
                    QTimer::singleShot(0, &dialog, [&] {
                        if (auto* cancel = dialog.findChild<QPushButton*>())
                            QTest::mouseClick(cancel, Qt::LeftButton);
                    });
                }
                std::this_thread::sleep_for(1ms);
            }
            ticksInTheWork = ticks - startTicks;
            cancelledInTheWork = progress.isCancelled();
            doneDuringTheWork = done;
            visibleDuringTheWork = window.isVisible();
        }
        EXPECT_GE(ticksInTheWork, 5) << "the timers stood still";
        EXPECT_EQ(cancelledInTheWork, cancellable) << "the dialog's own Cancel did not reach it";
        EXPECT_TRUE(doneDuringTheWork.empty()) << doneDuringTheWork.front() << " ran inside the work";
        EXPECT_TRUE(visibleDuringTheWork);
        EXPECT_TRUE(waitUntil([&] { return done.size() == 2; }));
        EXPECT_EQ(done, (std::vector<std::string>{"next", "rejected"})) << "the held input did not come after";
        EXPECT_FALSE(window.isVisible());
    }
}

// The application's exit asked while such work processes events: the work
// goes on to its end (nothing half done), the dialog tells that the exit
// was asked, and the program's loop ends with the exit's code.
TEST(ProgressDialog, AnExitAskedWhileItsWorkRunsLetsTheWorkEndAndIsTold)
{
    int steps = 0;
    bool toldBefore = true, toldAfter = false;
    QTimer::singleShot(0, qApp, [&] {
        Progress progress;
        ProgressDialog dialog(&progress, nullptr);
        dialog.setProcessEvents(true);
        dialog.showAfterDelay(60000);
        progress.setValue(1);
        toldBefore = dialog.exitAsked();
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(5); });
        for (int i = 0; i < 10; ++i) {
            progress.setValue(10 * i);
            ++steps;
        }
        toldAfter = dialog.exitAsked();
    });
    EXPECT_EQ(QCoreApplication::exec(), 5);
    EXPECT_FALSE(toldBefore);
    EXPECT_TRUE(toldAfter) << "the work was not told of the exit";
    EXPECT_EQ(steps, 10);
}

} // namespace
