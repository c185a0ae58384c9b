#include "ModelTestSupport.h"

#include "AppServices/tests/EventLoop.h"

#include "Models/ViewConnection.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <thread>

using namespace ModelsTest;

namespace {

void processEventsUntil(const std::function<bool()>& done) { waitUntil(done, 60000); }

} // namespace

TEST(ViewConnection, DeliversWorkerThreadSignalsOnTheViewsThread)
{
    boost::shared_ptr<ListModel> model(new ListModel);
    QObject view;
    QThread* slotThread = nullptr;
    std::pair<int, int> received{-1, -1};
    boost::signals2::scoped_connection c =
        connectToView(model->childrenInserted, &view, std::function<void(int, int)>([&](int f, int n) {
                          slotThread = QThread::currentThread();
                          received = {f, n};
                      }));
    std::thread worker([&] { model->addChild(leaf("a")); });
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
    boost::weak_ptr<ColorObjectModel> watch;
    {
        ColorObjectModelPtr model = leaf("a");
        watch = model;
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
    boost::signals2::scoped_connection c;
    {
        QObject view;
        c = connectToView(model->childrenRemoved, &view, std::function<void(int, int)>([&](int, int) { ++calls; }));
        model->addChild(leaf("a"));
        std::thread worker([&] { model->removeChild(0); });
        worker.join();
    }
    QCoreApplication::processEvents();
    model->addChild(leaf("b"));
    model->removeChild(0);
    EXPECT_EQ(calls, 0);
}
