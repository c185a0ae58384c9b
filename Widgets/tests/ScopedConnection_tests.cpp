#include "Widgets/ScopedConnection.h"

#include "AppServices/Signals.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QThread>
#include <QWizard>
#include <gtest/gtest.h>

#include <boost/function.hpp>

#include <functional>
#include <stdexcept>
#include <thread>
#include <vector>

// A value type that crosses threads through a queued connection.
struct ForwardedSample
{
    int id = 0;
    QString name;
};
Q_DECLARE_METATYPE(ForwardedSample)

namespace forwarding_test {
struct Reading
{
    double value = 0.0;
};
} // namespace forwarding_test
Q_DECLARE_METATYPE(forwarding_test::Reading)
using forwarding_test::Reading;

class TestEmitter : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

Q_SIGNALS:
    void three(int number, const QString& text, double amount);
    void counted(int& counter);
    void objectSent(const QObject* object);
    void sampleSent(ForwardedSample sample);
    // Spelt without its namespace, as a class inside the namespace would.
    void readingSent(Reading reading);
};

namespace {

struct Receiver
{
    std::vector<int> values;
    std::vector<std::pair<int, int>> pairs;
    int fixedCalls = 0;

    void onValue(int v) { values.push_back(v); }
    void onPair(int fixed, int v) { pairs.emplace_back(fixed, v); }
    void onFixed() { ++fixedCalls; }
    int onValueConst(int v) const { return v; }
};

int g_freeCalls = 0;
void freeFunction(int v) { g_freeCalls += v; }

int childCount(const QObject& object) { return static_cast<int>(object.children().size()); }

TEST(SignalForwarding, ConnectReportsCodesAndKeepsOnlyWorkingForwarders)
{
    QPushButton button;
    const int before = childCount(button);

    // A function taking (int) cannot serve clicked() without arguments.
    sigfwd::connection tooMany = sigfwd::connect(&button, SIGNAL(clicked()), [](int) {});
    EXPECT_EQ(tooMany.code, -1);
    EXPECT_EQ(tooMany.forwarder, nullptr);
    EXPECT_FALSE(tooMany);

    sigfwd::connection misspelt = sigfwd::connect(&button, SIGNAL(clikced()), [] {});
    EXPECT_EQ(misspelt.code, -2);
    EXPECT_EQ(misspelt.forwarder, nullptr);
    EXPECT_FALSE(misspelt);

    sigfwd::connection wrongType = sigfwd::connect(&button, SIGNAL(clicked(bool)), [](const QString&) {});
    EXPECT_EQ(wrongType.code, -1);

    EXPECT_EQ(childCount(button), before);

    sigfwd::connection fine = sigfwd::connect(&button, SIGNAL(clicked(bool)), [](bool) {});
    EXPECT_EQ(fine.code, 0);
    EXPECT_TRUE(fine);
    ASSERT_NE(fine.forwarder, nullptr);
    EXPECT_EQ(fine.forwarder->parent(), &button);
    EXPECT_EQ(childCount(button), before + 1);
}

TEST(SignalForwarding, UncheckedConnectSkipsTheArgumentCheckButStillNeedsTheSignal)
{
    QPushButton button;
    bool seen = false;
    sigfwd::connection c = sigfwd::connect(
        &button, SIGNAL(clicked(bool)), [&](bool) { seen = true; }, Qt::AutoConnection, false);
    EXPECT_EQ(c.code, 0);
    button.click();
    EXPECT_TRUE(seen);

    sigfwd::connection missing = sigfwd::connect(
        &button, SIGNAL(noSuchSignal()), [] {}, Qt::AutoConnection, false);
    EXPECT_EQ(missing.code, -2);
}

TEST(SignalForwarding, NullEmitterOrSignalIsAMissingSignal)
{
    QPushButton button;
    EXPECT_EQ(sigfwd::connect(nullptr, SIGNAL(clicked()), [] {}).code, -2);
    EXPECT_EQ(sigfwd::connect(&button, nullptr, [] {}).code, -2);
    EXPECT_EQ(sigfwd::connect(&button, "", [] {}).code, -2);
}

TEST(SignalForwarding, FunctionMayIgnoreTrailingSignalArguments)
{
    QWizard wizard;
    wizard.addPage(new QWizardPage);
    wizard.addPage(new QWizardPage);
    int calls = 0;
    std::vector<int> ids;
    EXPECT_EQ(sigfwd::connect(&wizard, SIGNAL(currentIdChanged(int)), [&] { ++calls; }).code, 0);
    EXPECT_EQ(sigfwd::connect(&wizard, SIGNAL(currentIdChanged(int)), [&](int id) { ids.push_back(id); }).code, 0);
    wizard.restart();
    wizard.next();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(ids, (std::vector<int>{0, 1}));

    TestEmitter emitter;
    std::vector<QString> texts;
    std::vector<double> amounts;
    sigfwd::connect(&emitter, SIGNAL(three(int, QString, double)),
                    [&](int, const QString& text) { texts.push_back(text); });
    sigfwd::connect(&emitter, SIGNAL(three(int, QString, double)),
                    [&](int, QString, double amount) { amounts.push_back(amount); });
    Q_EMIT emitter.three(1, QStringLiteral("one"), 1.5);
    EXPECT_EQ(texts, (std::vector<QString>{QStringLiteral("one")}));
    EXPECT_EQ(amounts, (std::vector<double>{1.5}));
}

TEST(SignalForwarding, ReferenceParametersReachTheSignalsOwnArgument)
{
    TestEmitter emitter;
    sigfwd::connect(&emitter, SIGNAL(counted(int&)), [](int& counter) { counter += 10; });
    int counter = 1;
    Q_EMIT emitter.counted(counter);
    EXPECT_EQ(counter, 11);
}

TEST(SignalForwarding, AcceptsEveryKindOfFunctionObject)
{
    using namespace boost::placeholders;
    QSpinBox box;
    box.setRange(0, 100);
    Receiver receiver;
    std::vector<int> fromStd;
    std::vector<int> fromBoost;
    g_freeCalls = 0;

    EXPECT_EQ(sigfwd::connect(&box, SIGNAL(valueChanged(int)), boost::bind(&Receiver::onValue, &receiver, _1)).code, 0);
    EXPECT_EQ(sigfwd::connect(&box, SIGNAL(valueChanged(int)), boost::bind(&Receiver::onPair, &receiver, 7, _1)).code,
              0);
    EXPECT_EQ(sigfwd::connect(&box, SIGNAL(valueChanged(int)), boost::bind(&Receiver::onFixed, &receiver)).code, 0);
    EXPECT_EQ(
        sigfwd::connect(&box, SIGNAL(valueChanged(int)), boost::bind(&Receiver::onValueConst, &receiver, _1)).code, 0);
    EXPECT_EQ(sigfwd::connect(&box, SIGNAL(valueChanged(int)), &freeFunction).code, 0);
    EXPECT_EQ(sigfwd::connect(&box, SIGNAL(valueChanged(int)), std::function<void(int)>([&](int v) {
                  fromStd.push_back(v);
              })).code,
              0);
    EXPECT_EQ(sigfwd::connect(&box, SIGNAL(valueChanged(int)), boost::function<void(int)>([&](int v) {
                  fromBoost.push_back(v);
              })).code,
              0);
    // A generic function object takes its call signature explicitly.
    std::vector<int> fromGeneric;
    EXPECT_EQ(sigfwd::connect(
                  &box, SIGNAL(valueChanged(int)), [&](auto v) { fromGeneric.push_back(v); },
                  sigfwd::functor_traits_from_call_sig<void(int)>())
                  .code,
              0);

    box.setValue(5);
    box.setValue(9);
    EXPECT_EQ(receiver.values, (std::vector<int>{5, 9}));
    EXPECT_EQ(receiver.pairs, (std::vector<std::pair<int, int>>{{7, 5}, {7, 9}}));
    EXPECT_EQ(receiver.fixedCalls, 2);
    EXPECT_EQ(g_freeCalls, 14);
    EXPECT_EQ(fromStd, (std::vector<int>{5, 9}));
    EXPECT_EQ(fromBoost, (std::vector<int>{5, 9}));
    EXPECT_EQ(fromGeneric, (std::vector<int>{5, 9}));
}

TEST(SignalForwarding, PointerParametersMatchTheSignalsSpelling)
{
    TestEmitter emitter;
    const QObject* seen = nullptr;
    EXPECT_EQ(sigfwd::connect(&emitter, SIGNAL(objectSent(const QObject*)), [&](const QObject* o) { seen = o; }).code,
              0);
    Q_EMIT emitter.objectSent(&emitter);
    EXPECT_EQ(seen, &emitter);

    QObject* destroyedObject = nullptr;
    auto* child = new QObject;
    EXPECT_EQ(sigfwd::connect(child, SIGNAL(destroyed(QObject*)), [&](QObject* o) { destroyedObject = o; }).code, 0);
    delete child;
    EXPECT_EQ(destroyedObject, child);
}

TEST(SignalForwarding, TypeNamesAreReadableAndCanBeRegistered)
{
    EXPECT_EQ(sigfwd::typeName(typeid(int)), "int");
    EXPECT_EQ(sigfwd::typeName(typeid(QString)), "QString");
    EXPECT_EQ(sigfwd::typeName(typeid(Reading)), "forwarding_test::Reading");

    TestEmitter emitter;
    std::vector<double> values;
    const auto connectReading = [&] {
        return sigfwd::connect(&emitter, SIGNAL(readingSent(Reading)), [&](Reading r) { values.push_back(r.value); });
    };
    EXPECT_EQ(connectReading().code, -1);
    sigfwd::registerTypeName(typeid(Reading), "Reading");
    EXPECT_EQ(sigfwd::typeName(typeid(Reading)), "Reading");
    EXPECT_EQ(connectReading().code, 0);
    Q_EMIT emitter.readingSent(Reading{2.5});
    EXPECT_EQ(values, (std::vector<double>{2.5}));
}

TEST(SignalForwarding, ThrowingFunctionEndsOnlyItsOwnCall)
{
    QPushButton button;
    int before = 0;
    int after = 0;
    sigfwd::connect(&button, SIGNAL(clicked()), [&] { ++before; });
    sigfwd::connect(&button, SIGNAL(clicked()), [] { throw std::runtime_error("handler failed"); });
    sigfwd::connect(&button, SIGNAL(clicked()), [] { throw 42; });
    sigfwd::connect(&button, SIGNAL(clicked()), [&] { ++after; });
    button.click();
    button.click();
    EXPECT_EQ(before, 2);
    EXPECT_EQ(after, 2);
}

TEST(SignalForwarding, SameFunctionConnectedTwiceRunsTwicePerEmission)
{
    QPushButton button;
    const int before = childCount(button);
    int calls = 0;
    const auto f = [&] { ++calls; };
    sigfwd::connection first = sigfwd::connect(&button, SIGNAL(clicked()), f);
    sigfwd::connection second = sigfwd::connect(&button, SIGNAL(clicked()), f);
    EXPECT_NE(first.forwarder, second.forwarder);
    EXPECT_EQ(childCount(button), before + 2);
    button.click();
    EXPECT_EQ(calls, 2);
}

TEST(SignalForwarding, QueuedEmissionFromAnotherThreadRunsInTheEmittersThread)
{
    qRegisterMetaType<ForwardedSample>("ForwardedSample");
    sigfwd::registerTypeName(typeid(ForwardedSample), "ForwardedSample");
    TestEmitter emitter;
    std::vector<int> ids;
    QString name;
    QThread* ranIn = nullptr;
    ASSERT_EQ(sigfwd::connect(&emitter, SIGNAL(sampleSent(ForwardedSample)),
                              [&](const ForwardedSample& s) {
                                  ids.push_back(s.id);
                                  name = s.name;
                                  ranIn = QThread::currentThread();
                              })
                  .code,
              0);

    std::thread worker([&] { Q_EMIT emitter.sampleSent(ForwardedSample{4, QStringLiteral("patch")}); });
    worker.join();
    EXPECT_TRUE(ids.empty()); // queued, not yet delivered

    QDeadlineTimer deadline(5000);
    while (ids.empty() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(ids, (std::vector<int>{4}));
    EXPECT_EQ(name, QStringLiteral("patch"));
    EXPECT_EQ(ranIn, emitter.thread());
}

TEST(ScopedConnectionTest, DestroyingItFirstStopsFurtherCalls)
{
    QPushButton button;
    const int before = childCount(button);
    int calls = 0;
    auto scoped = makeScopedQtConnection(sigfwd::connect(&button, SIGNAL(clicked()), [&] { ++calls; }));
    EXPECT_EQ(scoped->code(), 0);
    EXPECT_NE(scoped->forwarder(), nullptr);
    button.click();
    scoped.reset();
    button.click();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(childCount(button), before);
}

TEST(ScopedConnectionTest, EmitterDeletedFirstLeavesNothingToDelete)
{
    auto* button = new QPushButton;
    int calls = 0;
    std::vector<boost::shared_ptr<ScopedConnection>> connections;
    connections.push_back(makeScopedQtConnection(sigfwd::connect(button, SIGNAL(clicked()), [&] { ++calls; })));
    connections.push_back(makeScopedQtConnection(sigfwd::connect(button, SIGNAL(pressed()), [&] { ++calls; })));
    button->click();
    delete button;
    for (const auto& c : connections)
        EXPECT_EQ(c->forwarder(), nullptr);
    connections.clear(); // must not touch the deleted forwarders
    EXPECT_EQ(calls, 2);
}

TEST(ScopedConnectionTest, MemberPointerConnectionEndsWithItAndOutlivesItsEmitter)
{
    int calls = 0;
    {
        QPushButton button;
        auto scoped = makeScopedQtConnection(QObject::connect(&button, &QPushButton::clicked, [&] { ++calls; }));
        EXPECT_EQ(scoped->code(), 0);
        EXPECT_EQ(scoped->forwarder(), nullptr);
        button.click();
        scoped.reset();
        button.click();
        EXPECT_EQ(calls, 1);
    }
    auto* button = new QPushButton;
    auto scoped = makeScopedQtConnection(QObject::connect(button, &QPushButton::clicked, [&] { ++calls; }));
    button->click();
    delete button;
    scoped.reset(); // the handle names no connection any more
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(ScopedConnection(QMetaObject::Connection()).code(), -2);
}

TEST(ScopedConnectionTest, FailedConnectionIsHeldHarmlessly)
{
    QPushButton button;
    const int before = childCount(button);
    {
        ScopedConnection missing(sigfwd::connect(&button, SIGNAL(notThere()), [] {}));
        ScopedConnection incompatible(sigfwd::connect(&button, SIGNAL(clicked()), [](int) {}));
        EXPECT_EQ(missing.code(), -2);
        EXPECT_EQ(incompatible.code(), -1);
        EXPECT_EQ(missing.forwarder(), nullptr);
    }
    EXPECT_EQ(childCount(button), before);
    button.click();
}

TEST(ScopedConnectionTest, FunctionMayEndItsOwnConnectionWhileRunning)
{
    QPushButton button;
    int calls = 0;
    boost::shared_ptr<ScopedConnection> holder;
    std::vector<int> payload{1, 2, 3};
    holder = makeScopedQtConnection(sigfwd::connect(&button, SIGNAL(clicked()), [&holder, &calls, payload] {
        holder.reset();
        calls += static_cast<int>(payload.size()); // the captured state is still there
    }));
    button.click();
    button.click();
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(holder, nullptr);
}

TEST(ScopedConnectionTest, QtConnectionEndsWithItAndSurvivesItsSender)
{
    int calls = 0;
    {
        QPushButton button;
        auto scoped = makeScopedQtConnection(QObject::connect(&button, &QAbstractButton::clicked, [&] { ++calls; }));
        EXPECT_EQ(scoped->code(), 0);
        button.click();
        scoped.reset();
        button.click();
    }
    EXPECT_EQ(calls, 1);

    auto* button = new QPushButton;
    auto scoped = makeScopedQtConnection(QObject::connect(button, &QAbstractButton::pressed, [&] { ++calls; }));
    button->click();
    delete button;
    scoped.reset(); // the sender took the connection with it
    EXPECT_EQ(calls, 2);
}

TEST(ScopedConnectionTest, RefusedQtConnectionIsHeldHarmlessly)
{
    QPushButton* none = nullptr;
    // Qt warns about the null sender and makes no connection.
    ScopedConnection refused(QObject::connect(none, &QAbstractButton::clicked, [] {}));
    EXPECT_EQ(refused.code(), -2);
    EXPECT_EQ(refused.forwarder(), nullptr);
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
        EXPECT_EQ(scoped->forwarder(), nullptr);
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

#include "ScopedConnection_tests.moc"
