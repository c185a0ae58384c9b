/*
 * Checks that sigfwd::connect keeps an exception inside the slot that threw it, writes one error
 * message for it, and lets the other receivers and the emitter carry on. The tests emit from one
 * Emitter into Receiver objects or lambdas that share a Record, then compare the order of the
 * entries and the logged errors. Direct, automatic, queued and cross-thread delivery are covered,
 * as are reference arguments, chained signals, private signals and the end of a connection. A
 * Record must outlive the slots that write to it, and queued calls need a running event loop
 * before their entries can be checked.
 */
#include "AppServices/SignalForwarding.h"
#include "AppServices/tests/EventLoop.h"
#include "AppServices/tests/TestSupport.h"
#include "AppServices/tests/CallRecord.h"

#include <QStringListModel>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

// The tag of a private signal is no argument a slot can be handed.
static_assert(
    std::is_same_v<sigfwd::impl::SignalTraits<decltype(&QTimer::timeout)>::Arguments, sigfwd::impl::TypeList<>>);
// Dropping the tag leaves the arguments before it in order, with their const references intact.
static_assert(std::is_same_v<sigfwd::impl::SignalTraits<decltype(&QAbstractItemModel::rowsInserted)>::Arguments,
                             sigfwd::impl::TypeList<const QModelIndex&, int, int>>);
static_assert(std::is_same_v<sigfwd::impl::SignalTraits<decltype(&QObject::objectNameChanged)>::Arguments,
                             sigfwd::impl::TypeList<const QString&>>);

// A prefix only: the text of the exception and a newline follow it in the log. The message for an
// unknown exception is complete, as such an exception has no text to add.
const std::string kKnown = "An exception escaped the handling of a signal: ";
const std::string kUnknown = "An unknown exception escaped the handling of a signal\n";

// Q_OBJECT in a source file needs the .moc include at the end of this file, or the signals have no
// definition to link to.
class Emitter : public QObject
{
    Q_OBJECT
Q_SIGNALS:
    void changed(int value, const QString& text);
    // The reference lets a directly called slot write into the emitter's variable.
    void adjusted(int& value);
    void relayed(int value, const QString& text);
};

using Record = CallRecord;

// Value 1 throws a standard exception, 2 something else.
void throwFor(int value)
{
    if (value == 1)
        throw std::runtime_error("no such ink: " + std::to_string(value));
    // An int does not derive from std::exception, so a handler for standard exceptions alone would
    // let it through.
    throw value;
}

// Has no Q_OBJECT, so its functions can be connected by member pointer but not by name.
class Receiver : public QObject
{
public:
    Receiver(Record& record, std::string name, bool throws)
        : m_record(record), m_name(std::move(name)), m_throws(throws)
    {}

    // Takes one of the signal's two arguments.
    void onChanged(int value)
    {
        // Throwing comes before the entry is added, so a throwing receiver shows up in the error
        // log and not in the record.
        if (m_throws)
            throwFor(value);
        m_record.add(m_name + " " + std::to_string(value));
    }

    void adjust(int& value)
    {
        // Passes a fixed 1, so the logged text does not depend on what earlier slots made of the
        // value, and the value is left untouched.
        if (m_throws)
            throwFor(1);
        value += 10;
    }

    QThread* ranIn = nullptr;

private:
    // Held by reference: the tests declare the record before the receivers, so it is destroyed
    // after them.
    Record& m_record;
    std::string m_name;
    bool m_throws;
};

enum class Slot {
    Member,
    Lambda,
    // Connected without a receiver or context object.
    LambdaOnSender
};

struct ConnectCase
{
    const char* name;
    Qt::ConnectionType type;
    Slot slot;
};

// Connects one receiver in the way the case asks for. The member function uses the name and throw
// flag stored in the receiver, the lambdas use the arguments, so both must be given the same
// values for the expected entries to fit.
QMetaObject::Connection connectReceiver(Emitter& emitter, Receiver& receiver, Record& record, const ConnectCase& c,
                                        const std::string& name, bool throws)
{
    switch (c.slot) {
    case Slot::Member: return sigfwd::connect(&emitter, &Emitter::changed, &receiver, &Receiver::onChanged, c.type);
    case Slot::Lambda:
        // The name and flag are captured by copy because a queued call runs after this function
        // has returned. The record is captured by reference and must still exist then.
        return sigfwd::connect(
            &emitter, &Emitter::changed, &receiver,
            [&record, name, throws](int value, const QString& text) {
                if (throws)
                    throwFor(value);
                record.add(name + " " + std::to_string(value) + " " + text.toStdString());
            },
            c.type);
    // No connection type is passed on here; the type in the case only serves to choose the
    // expected order.
    case Slot::LambdaOnSender:
        return sigfwd::connect(&emitter, &Emitter::changed, [&record, name, throws](int value) {
            if (throws)
                throwFor(value);
            record.add(name + " " + std::to_string(value));
        });
    }
    // An empty connection converts to false, so a slot kind without a branch would fail the
    // caller's assertion.
    return {};
}

// The throwing receiver is connected between two that do not throw, so an exception that ended the
// whole emission would lose the entries of the third.
TEST(SignalForwarding, AThrowingReceiverEndsOnlyItsOwnCall)
{
    const ConnectCase cases[] = {
        {"direct member function", Qt::DirectConnection, Slot::Member},
        {"direct function object", Qt::DirectConnection, Slot::Lambda},
        {"function object on the sender", Qt::AutoConnection, Slot::LambdaOnSender},
        {"automatic member function", Qt::AutoConnection, Slot::Member},
        {"queued member function", Qt::QueuedConnection, Slot::Member},
        {"queued function object", Qt::QueuedConnection, Slot::Lambda},
    };
    for (const ConnectCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedRecordingLogger logger;
        Record record;
        Emitter emitter;
        Receiver first(record, "first", false), middle(record, "middle", true), third(record, "third", false);
        ASSERT_TRUE(connectReceiver(emitter, first, record, c, "first", false));
        ASSERT_TRUE(connectReceiver(emitter, middle, record, c, "middle", true));
        ASSERT_TRUE(connectReceiver(emitter, third, record, c, "third", false));

        Q_EMIT emitter.changed(1, "a");
        record.add("emitter went on");
        Q_EMIT emitter.changed(2, "b");
        record.add("emitter went on");
        // Two emissions with two recording receivers give four entries, and the emitter adds two.
        // Queued calls run only once this thread handles its events, so the record holds just the
        // emitter's two entries until then.
        ASSERT_TRUE(waitUntil([&] { return record.size() == 6; }, 10000)) << record.size();

        const bool queued = c.type == Qt::QueuedConnection;
        // Only the two-argument lambda records the text: value 1 gives "first 1 a" there and
        // "first 1" for the other slot kinds.
        const std::string a = c.slot == Slot::Lambda ? " a" : "", b = c.slot == Slot::Lambda ? " b" : "";
        // Direct calls finish inside the emission, so the emitter's entry follows those of its
        // receivers. Queued calls come after both emitter entries, in the order in which they were
        // posted.
        const std::vector<std::string> expected =
            queued ? std::vector<std::string>{"emitter went on", "emitter went on", "first 1" + a,
                                              "third 1" + a,     "first 2" + b,     "third 2" + b}
                   : std::vector<std::string>{"first 1" + a, "third 1" + a, "emitter went on",
                                              "first 2" + b, "third 2" + b, "emitter went on"};
        EXPECT_EQ(record.taken(), expected);
        // The middle receiver gets 1 and then 2, which gives one standard and one unknown
        // exception, in that order for every connection type.
        EXPECT_EQ(logger.log.errors, (std::vector<std::string>{kKnown + "no such ink: 1\n", kUnknown}));
    }
}

// All objects live in the same thread, so the automatic connections call directly and share the
// caller's variable.
TEST(SignalForwarding, AReferenceArgumentChangedByTheSlotIsSeenByTheEmitter)
{
    ScopedRecordingLogger logger;
    Record record;
    Emitter emitter;
    Receiver adds(record, "adds", false), throws(record, "throws", true);
    sigfwd::connect(&emitter, &Emitter::adjusted, &adds, &Receiver::adjust);
    sigfwd::connect(&emitter, &Emitter::adjusted, &throws, &Receiver::adjust);
    // Runs last, as slots are called in the order of connection: 1 + 10 = 11, the throwing slot
    // changes nothing, and 11 * 2 = 22. Doubling first would give 12.
    sigfwd::connect(&emitter, &Emitter::adjusted, &adds, [](int& value) { value *= 2; });
    int value = 1;
    Q_EMIT emitter.adjusted(value);
    EXPECT_EQ(value, 22);
    EXPECT_EQ(logger.log.errors, (std::vector<std::string>{kKnown + "no such ink: 1\n"}));
}

// The exception arises two emissions deep. It has to be caught at the inner connection, or the
// second receiver of the relay would be skipped.
TEST(SignalForwarding, ASignalForwardedToAnotherSignalReachesItsReceivers)
{
    ScopedRecordingLogger logger;
    Record record;
    Emitter emitter, relay;
    ASSERT_TRUE(sigfwd::connect(&emitter, &Emitter::changed, &relay, &Emitter::relayed));
    Receiver throws(record, "throws", true), last(record, "last", false);
    sigfwd::connect(&relay, &Emitter::relayed, &throws, &Receiver::onChanged);
    sigfwd::connect(&relay, &Emitter::relayed, &last, [&record](int value, const QString& text) {
        record.add("relayed " + std::to_string(value) + " " + text.toStdString());
    });
    Q_EMIT emitter.changed(1, "a");
    record.add("emitter went on");
    EXPECT_EQ(record.taken(), (std::vector<std::string>{"relayed 1 a", "emitter went on"}));
    // Exactly one message: the outer connection from signal to signal must not report the same
    // exception again.
    EXPECT_EQ(logger.log.errors, (std::vector<std::string>{kKnown + "no such ink: 1\n"}));
}

TEST(SignalForwarding, PrivateSignalsHandTheSlotTheirArguments)
{
    Record record;
    QStringListModel model;
    // The three slots take three, two and no arguments of the same signal, so leaving out trailing
    // arguments is checked together with the removal of the private tag.
    sigfwd::connect(
        &model, &QAbstractItemModel::rowsInserted, &model, [&record](const QModelIndex& parent, int first, int last) {
            record.add(std::to_string(parent.isValid()) + " " + std::to_string(first) + " " + std::to_string(last));
        });
    sigfwd::connect(&model, &QAbstractItemModel::rowsInserted, &model,
                    [&record](const QModelIndex&, int first) { record.add("first " + std::to_string(first)); });
    sigfwd::connect(&model, &QAbstractItemModel::rowsInserted, [&record] { record.add("inserted"); });
    model.insertRows(0, 3);
    // Three rows inserted at 0 are reported as first 0 and last 2. The leading 0 is the invalid
    // parent index of a top-level row.
    EXPECT_EQ(record.taken(), (std::vector<std::string>{"0 0 2", "first 0", "inserted"}));

    QTimer timer;
    // A repeating timer with interval 0 could add further entries and carry the count past the 4
    // waited for.
    timer.setSingleShot(true);
    sigfwd::connect(&timer, &QTimer::timeout, &timer, [&record] { record.add("timeout"); });
    timer.start(0);
    // The three entries of the model are still counted, so the fourth is the timeout.
    ASSERT_TRUE(waitUntil([&] { return record.size() == 4; }, 10000));
    EXPECT_EQ(record.taken().back(), "timeout");
}

TEST(SignalForwarding, AReceiverDeletedBeforeTheEmissionIsNotCalled)
{
    Record record;
    Emitter emitter;
    auto member = std::make_unique<Receiver>(record, "member", false);
    auto context = std::make_unique<Receiver>(record, "context", false);
    sigfwd::connect(&emitter, &Emitter::changed, member.get(), &Receiver::onChanged);
    // The lambda captures the record and not its context, so a call made after the context is gone
    // would leave a visible "lambda" entry.
    sigfwd::connect(&emitter, &Emitter::changed, context.get(), [&record](int) { record.add("lambda"); });
    Receiver kept(record, "kept", false);
    sigfwd::connect(&emitter, &Emitter::changed, &kept, &Receiver::onChanged);
    // Destroying a QObject removes its connections, whether it was the receiver of a member
    // function or merely the context of a lambda.
    member.reset();
    context.reset();
    Q_EMIT emitter.changed(3, "c");
    EXPECT_EQ(record.taken(), (std::vector<std::string>{"kept 3"}));
}

TEST(SignalForwarding, TheReturnedConnectionEndsIt)
{
    Record record;
    Emitter emitter;
    Receiver receiver(record, "receiver", false);
    const QMetaObject::Connection member =
        sigfwd::connect(&emitter, &Emitter::changed, &receiver, &Receiver::onChanged);
    const QMetaObject::Connection lambda =
        sigfwd::connect(&emitter, &Emitter::changed, [&record](int value) { record.add(std::to_string(value)); });
    Q_EMIT emitter.changed(1, "a");
    // Disconnecting returns true only if the connection still existed, so this also shows that the
    // handle belongs to the live connection.
    EXPECT_TRUE(QObject::disconnect(member));
    EXPECT_TRUE(QObject::disconnect(lambda));
    Q_EMIT emitter.changed(2, "b");
    EXPECT_EQ(record.taken(), (std::vector<std::string>{"receiver 1", "1"}));
}

TEST(SignalForwarding, AThrowingReceiverInAnotherThreadIsCaughtThere)
{
    ScopedRecordingLogger logger;
    Record record;
    Emitter emitter;
    QThread thread;
    Receiver throws(record, "throws", true), after(record, "after", false);
    // Written in the other thread and read in this one, hence atomic.
    std::atomic<QThread*> throwerThread{nullptr}, afterThread{nullptr};
    // An automatic connection compares threads at the time of the emission. With the receivers
    // moved, both calls are queued to the other thread.
    throws.moveToThread(&thread);
    after.moveToThread(&thread);
    sigfwd::connect(&emitter, &Emitter::changed, &throws, [&throwerThread](int value) {
        throwerThread = QThread::currentThread();
        throwFor(value);
    });
    sigfwd::connect(&emitter, &Emitter::changed, &after, [&record, &afterThread](int value) {
        afterThread = QThread::currentThread();
        record.add("after " + std::to_string(value));
    });
    thread.start();
    Q_EMIT emitter.changed(1, "a");
    record.add("emitter went on");
    // The throwing call is posted before the recording one, so once "after 1" is in the record the
    // exception has already been dealt with.
    ASSERT_TRUE(waitUntil([&] { return record.size() == 2; }, 10000));
    // The thread must have ended before the error list is read without its lock, and before the
    // receivers that live in it are destroyed.
    thread.quit();
    thread.wait();
    EXPECT_EQ(throwerThread.load(), &thread);
    EXPECT_EQ(afterThread.load(), &thread);
    const std::vector<std::string> ran = record.taken();
    // The emitter's entry and "after 1" come from two threads in no fixed order, so the entry is
    // counted and its position left open.
    EXPECT_EQ(std::count(ran.begin(), ran.end(), "after 1"), 1);
    EXPECT_EQ(logger.log.errors, (std::vector<std::string>{kKnown + "no such ink: 1\n"}));
}

// The emitter belongs to the main thread but emits in a worker. A call queued to the emitter's
// thread would not run in the worker, so the comparison shows that the slot is called directly.
TEST(SignalForwarding, AFunctionObjectWithoutAContextRunsInTheEmittingThread)
{
    ScopedRecordingLogger logger;
    Emitter emitter;
    std::atomic<QThread*> ranIn{nullptr};
    sigfwd::connect(&emitter, &Emitter::changed, [&ranIn](int value) {
        ranIn = QThread::currentThread();
        throwFor(value);
    });
    QThread* emitting = nullptr;
    std::thread worker([&] {
        emitting = QThread::currentThread();
        Q_EMIT emitter.changed(2, "b");
    });
    // Joining makes the plain pointer written by the worker readable here without an atomic.
    worker.join();
    EXPECT_EQ(ranIn.load(), emitting);
    EXPECT_NE(ranIn.load(), QThread::currentThread());
    EXPECT_EQ(logger.log.errors, (std::vector<std::string>{kUnknown}));
}

} // namespace

#include "SignalForwarding_tests.moc"
