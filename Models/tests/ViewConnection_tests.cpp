/*
 * Checks how the signals of a model reach a view's slot. A signal raised on a worker thread is
 * queued for the view's thread and arrives when that thread processes events; one raised on the
 * view's own thread runs the slot at once. The tests therefore raise signals in a worker, join it
 * and then run the event loop. They also cover what a queued call holds, what happens when the
 * view goes first, and a slot that throws.
 */
#include "ModelTestSupport.h"

#include "AppServices/tests/EventLoop.h"

#include "Models/ViewConnection.h"

#include "Imported/FaultJournal/ErrorLogger.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <mutex>
#include <stdexcept>
#include <thread>

using namespace ModelsTest;

namespace {

void processEventsUntil(const std::function<bool()>& done) { waitUntil(done, 60000); }

} // namespace

TEST(ViewConnection, DeliversWorkerThreadSignalsOnTheViewsThread)
{
    boost::shared_ptr<ListModel> model(new ListModel);
    QObject view;
    // Stays null until the slot has run, so it serves as the signal to stop waiting as well.
    QThread* slotThread = nullptr;
    std::pair<int, int> received{-1, -1};
    boost::signals2::scoped_connection c =
        connectToView(model->childrenInserted, &view, std::function<void(int, int)>([&](int f, int n) {
                          slotThread = QThread::currentThread();
                          received = {f, n};
                      }));
    std::thread worker([&] { model->addChild(leaf("a")); });
    // After the join the worker has raised its signal and is gone, so the variables can be read
    // without a lock.
    worker.join();
    EXPECT_EQ(slotThread, nullptr); // not run on the worker
    processEventsUntil([&] { return slotThread != nullptr; });
    EXPECT_EQ(slotThread, view.thread());
    EXPECT_EQ(received, std::make_pair(0, 1));
    // On the view's own thread the slot runs at once.
    received = {-1, -1};
    model->addChild(leaf("b"));
    EXPECT_EQ(received, std::make_pair(1, 1));
}

TEST(ViewConnection, KeepsTheChangedModelAliveUntilDelivered)
{
    QObject view;
    ColorObjectModelPtr delivered;
    // Watches the model without keeping it alive.
    boost::weak_ptr<ColorObjectModel> watch;
    {
        ColorObjectModelPtr model = leaf("a");
        watch = model;
        // This connection ends with the block, before events are processed; a call already queued
        // is still delivered.
        boost::signals2::scoped_connection c =
            connectChangedToView(*model, &view, [&](const ColorObjectModelPtr& m) { delivered = m; });
        std::thread worker([model] { model->notifyChanged(); });
        worker.join();
    }
    EXPECT_FALSE(watch.expired()); // held by the queued call
    processEventsUntil([&] { return delivered != nullptr; });
    ASSERT_TRUE(delivered);
    EXPECT_EQ(delivered->name(), "a");
}

TEST(ViewConnection, DropsSignalsForAViewThatIsGone)
{
    boost::shared_ptr<ListModel> model(new ListModel);
    int calls = 0;
    // Outlives the view on purpose: the end of the view has to stop the calls, not a
    // disconnection.
    boost::signals2::scoped_connection c;
    {
        QObject view;
        c = connectToView(model->childrenRemoved, &view, std::function<void(int, int)>([&](int, int) { ++calls; }));
        model->addChild(leaf("a"));
        // Queues a removal that is still undelivered when the view is destroyed.
        std::thread worker([&] { model->removeChild(0); });
        worker.join();
    }
    QCoreApplication::processEvents();
    model->addChild(leaf("b"));
    model->removeChild(0);
    EXPECT_EQ(calls, 0);
}

namespace {

struct ErrorLines : FaultJournal::ErrorLogger
{
    explicit ErrorLines(std::vector<std::string>& lines) : lines(lines) {}
    void writeError(const std::string& message) override
    {
        // Messages may come from more than one thread.
        std::lock_guard<std::mutex> guard(lock);
        lines.push_back(message);
    }
    std::mutex lock;
    std::vector<std::string>& lines;
};

} // namespace

// A view's slot that throws on a change a worker made ends only its own
// call, on the view's thread, and is logged as a connected slot's is: the
// changes after it reach the view.
TEST(ViewConnection, AViewsSlotThatThrowsOnAWorkersChangeIsLoggedAndTheNextChangeArrives)
{
    std::vector<std::string> errors;
    FaultJournal::ErrorLogger::install(new ErrorLines(errors));
    boost::shared_ptr<ListModel> model(new ListModel);
    QObject view;
    std::vector<int> received;
    boost::signals2::scoped_connection c =
        connectToView(model->childrenInserted, &view, std::function<void(int, int)>([&](int first, int) {
                          // Recorded before the throw, so the list shows both calls.
                          received.push_back(first);
                          if (first == 0)
                              throw std::runtime_error("the view could not show row 0");
                      }));
    std::thread worker([&] {
        model->addChild(leaf("a"));
        model->addChild(leaf("b"));
    });
    worker.join();
    processEventsUntil([&] { return received.size() == 2; });
    // Taken out before the lines are read without the lock and before the vector it refers to goes
    // away.
    FaultJournal::ErrorLogger::install(nullptr);
    EXPECT_EQ(received, (std::vector<int>{0, 1}));
    EXPECT_EQ(errors, (std::vector<std::string>{"An exception escaped the handling of a signal: the view could not "
                                                "show row 0\n"}));
}
