#include "Widgets/ScopedConnection.h"

#include "AppServices/Signals.h"

#include <QPushButton>
#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(ScopedConnectionTest, QtConnectionEndsWithItAndSurvivesItsSender)
{
    // A click emits both signals.
    const auto check = [](auto signal, const char* name) {
        SCOPED_TRACE(name);
        int calls = 0;
        {
            QPushButton button;
            auto scoped = makeScopedQtConnection(QObject::connect(&button, signal, [&] { ++calls; }));
            EXPECT_EQ(scoped->code(), 0);
            button.click();
            scoped.reset();
            button.click();
        }
        EXPECT_EQ(calls, 1);

        auto* button = new QPushButton;
        auto scoped = makeScopedQtConnection(QObject::connect(button, signal, [&] { ++calls; }));
        button->click();
        delete button;
        scoped.reset(); // the sender took the connection with it
        EXPECT_EQ(calls, 2);
    };
    check(&QAbstractButton::clicked, "clicked");
    check(&QAbstractButton::pressed, "pressed");
    EXPECT_EQ(ScopedConnection(QMetaObject::Connection()).code(), -2);
}

TEST(ScopedConnectionTest, RefusedQtConnectionIsHeldHarmlessly)
{
    QPushButton* none = nullptr;
    // Qt warns about the null sender and makes no connection.
    ScopedConnection refused(QObject::connect(none, &QAbstractButton::clicked, [] {}));
    EXPECT_EQ(refused.code(), -2);
}

TEST(ScopedConnectionTest, FunctionMayEndItsOwnQtConnectionWhileRunning)
{
    QPushButton button;
    int calls = 0;
    boost::shared_ptr<ScopedConnection> holder;
    std::vector<int> payload{1, 2, 3};
    holder = makeScopedQtConnection(QObject::connect(&button, &QAbstractButton::clicked, [&holder, &calls, payload] {
        holder.reset();
        calls += static_cast<int>(payload.size()); // the captured state is still there
    }));
    button.click();
    button.click();
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(holder, nullptr);
}

TEST(ScopedConnectionTest, BoostConnectionIsDisconnectedOnDestruction)
{
    boost::signals2::signal<void(int)> signal;
    int sum = 0;
    {
        auto scoped = makeScopedConnection(signal.connect([&](int v) { sum += v; }));
        EXPECT_EQ(scoped->code(), -2);
        signal(3);
    }
    signal(4);
    EXPECT_EQ(sum, 3);
    EXPECT_EQ(signal.num_slots(), 0u);
}

TEST(ScopedConnectionTest, BoostSignalGoneFirstIsHarmless)
{
    int calls = 0;
    boost::shared_ptr<ScopedConnection> scoped;
    {
        boost::signals2::signal<void()> signal;
        scoped = makeScopedConnection(signal.connect([&] { ++calls; }));
        signal();
    }
    scoped.reset();
    EXPECT_EQ(calls, 1);

    // An already disconnected connection is just as harmless.
    boost::signals2::signal<void()> signal;
    boost::signals2::connection c = signal.connect([&] { ++calls; });
    c.disconnect();
    {
        ScopedConnection held(c);
    }
    signal();
    EXPECT_EQ(calls, 1);
}

} // namespace
