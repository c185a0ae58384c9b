// Thread objects: running code on real threads, states, the thread tree,
// adoption, priorities and the property dictionary.
#include "ZQTypes/zq_exceptions.h"
#include "ZQTypes/zq_tevent.h"
#include "ZQTypes/zq_tsemaphore.h"
#include "ZQTypes/zq_tthread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

namespace {

// The argument is a bare pointer that is read only when the thread runs, so the int32_t must
// outlive the thread. StartsOnceUntilKilled relies on this: it changes the value from 1 to 41
// between two runs and gets 42.
int32_t AddOne(void* argument) { return *static_cast<int32_t*>(argument) + 1; }
int32_t Throws(void*) { throw std::runtime_error("failing on purpose"); }
int32_t WaitFor(void* argument)
{
    // Blocks until someone releases the semaphore, so the test decides how long the thread keeps
    // running.
    static_cast<ZQ_TSemaphore*>(argument)->Wait();
    return 5;
}

class Doubler : public ZQ_TThread
{
public:
    using ZQ_TThread::ZQ_TThread;
    int32_t Run(void* argument) override { return 2 * *static_cast<int32_t*>(argument); }
};

struct Runner : ZQ_TObject, ZQ_IRunnable
{
    // The qualified call matters: an unqualified FindClass(name) would call this override again
    // without end.
    void* FindClass(const char* name) override { return ZQ_TObject::FindClass(name); }
    int32_t Run(void* argument) override
    {
        // Kept so that the test can check that the pointer given to the thread reaches the
        // runnable unchanged.
        seen = argument;
        return 11;
    }
    void* seen = nullptr;
};

TEST(Thread, RunsAFunctionARunnableOrItsOwnRun)
{
    int32_t value = 20;
    ZQ_TThread f(&AddOne, &value);
    f.Start().Join();
    EXPECT_TRUE(f.IsFinished());
    EXPECT_FALSE(f.IsRunning());
    EXPECT_EQ(f.GetResult(), 21);

    Runner r;
    // The thread gets only the address of the runnable, so r is declared first and is destroyed
    // after t.
    ZQ_TThread t(&r, &value);
    t.Start().Join();
    EXPECT_EQ(t.GetResult(), 11);
    EXPECT_EQ(r.seen, &value);

    // The inherited constructor takes just the argument; with neither function nor runnable, the
    // overridden Run does the work: 2 * 20 = 40.
    Doubler d(&value);
    d.Start().Join();
    EXPECT_EQ(d.GetResult(), 40);

    ZQ_TThread plain; // no derived Run: finishes at once with 0
    plain.Start().Join();
    EXPECT_TRUE(plain.IsFinished());
    EXPECT_EQ(plain.GetResult(), 0);

    ZQ_TThread never;
    never.Join(); // never started: returns at once
    EXPECT_FALSE(never.IsRunning());
    EXPECT_FALSE(never.IsFinished());
}

TEST(Thread, AnEscapingExceptionTerminatesTheThread)
{
    ZQ_TThread t(&Throws, nullptr);
    // The exception stays inside the thread: Join returns normally, and the failure shows only in
    // the terminated state and the result 0.
    t.Start().Join();
    EXPECT_TRUE(t.IsTerminated());
    EXPECT_EQ(t.GetResult(), 0);
    // The cast selects the runnable constructor, since a bare nullptr would fit a function pointer
    // as well. Neither the constructor nor Start refuses the null runnable; it shows up as a
    // terminated thread.
    ZQ_TThread none(static_cast<ZQ_IRunnable*>(nullptr), nullptr);
    none.Start().Join();
    EXPECT_TRUE(none.IsTerminated());
}

TEST(Thread, StartsOnceUntilKilled)
{
    int32_t value = 1;
    ZQ_TThread t(&AddOne, &value);
    t.Start().Join();
    // A finished thread still counts as started, so both Start and SetFunction are refused until
    // Kill has reset it.
    EXPECT_THROW(t.Start(), ZQ_EThreadAlreadyStarted);
    try {
        t.SetFunction(&AddOne, &value);
        // Reached only if SetFunction did not throw; FAIL also leaves the test at once.
        FAIL();
    } catch (const ZQ_EThreadAlreadyStarted& e) {
        EXPECT_EQ(e.GetLine(), 694);
    }
    // Here Kill meets a thread that has already ended and makes the object startable again with
    // the same function and argument.
    t.Kill();
    value = 41;
    t.Start().Join();
    EXPECT_EQ(t.GetResult(), 42);
}

TEST(Thread, JoinWaitsForTheEndAndKillAbandonsARunningThread)
{
    // With a count of 0 the thread cannot get past Wait before the Release below, so the IsRunning
    // check cannot race with its end.
    ZQ_TSemaphore gate(0);
    ZQ_TThread t(&WaitFor, &gate);
    t.Start();
    // Nothing waits between Start and this check, so Start itself must have marked the thread as
    // running by the time it returns.
    EXPECT_TRUE(t.IsRunning());
    gate.Release();
    t.Join();
    EXPECT_EQ(t.GetResult(), 5);

    // Outlives the abandoned thread, which still uses it after the Kill.
    static ZQ_TSemaphore gate2(0);
    {
        ZQ_TThread k(&WaitFor, &gate2);
        k.Start();
        // Kill does not wait for the function, which is still blocked in Wait. The object reports
        // terminated straight away and is destroyed at the end of this block, before the function
        // has returned.
        k.Kill();
        EXPECT_TRUE(k.IsTerminated());
        EXPECT_FALSE(k.IsRunning());
        EXPECT_NO_THROW(k.Join()); // nothing left to wait for
    }
    gate2.Release();
    // There is no object left to join, so the semaphore is polled instead: Release raises the
    // count to 1 and the abandoned thread brings it back to 0 when its Wait succeeds. The loop
    // bound keeps a failure from hanging the test.
    for (int i = 0; i < 5000 && gate2.GetCount() != 0; ++i)
        ZQ_TThread::Sleep(1);
    EXPECT_EQ(gate2.GetCount(), 0); // the abandoned thread went on to its end
}

TEST(Thread, JoinOnItselfRaisesInsteadOfHanging)
{
    // First case: the test's own thread, which was adopted and not started through a ZQ_TThread.
    // The second case below joins from inside Run.
    EXPECT_THROW(ZQ_TThread::CurrentThread()->Join(), ZQ_EThreadException);
    struct Self : ZQ_TThread
    {
        int32_t Run(void*) override
        {
            try {
                Join();
            } catch (const ZQ_EThreadException&) {
                // The result carries the outcome to the test: 1 if Join raised, 0 if it returned.
                return 1;
            }
            return 0;
        }
    } self;
    self.Start().Join();
    EXPECT_EQ(self.GetResult(), 1);
}

TEST(Thread, CurrentThreadAdoptsThreadsItDidNotStart)
{
    // Repeated calls on one thread must give the same object. An adopted thread has no parent and
    // counts as running.
    ZQ_TThread* main = ZQ_TThread::CurrentThread();
    EXPECT_EQ(main, ZQ_TThread::CurrentThread());
    EXPECT_EQ(main->GetParent(), nullptr);
    EXPECT_TRUE(main->IsRunning());

    ZQ_TThread* other = nullptr;
    std::thread t([&] {
        other = ZQ_TThread::CurrentThread();
        EXPECT_EQ(other, ZQ_TThread::CurrentThread());
        other->Set("k", ZQ_TAny(int32_t(3)));
    });
    t.join();
    // After the join the pointer is only compared and not followed, so the check does not depend
    // on how long the adopted object lives.
    EXPECT_NE(other, main);
    EXPECT_FALSE(main->Contains("k"));
}

// Filled in by the middle thread and read by the test only after Join, which orders the accesses,
// so no lock is needed.
struct TreeProbe
{
    ZQ_TThread* self = nullptr;
    ZQ_TThread* parentOfGrandchild = nullptr;
    ZQ_TThread* grandchild = nullptr;
};

int32_t MakeGrandchild(void* argument)
{
    auto* probe = static_cast<TreeProbe*>(argument);
    probe->self = ZQ_TThread::CurrentThread();
    // A new thread object becomes a child of the thread that constructs it, not of the one that
    // later starts it. It therefore has to be created here, inside the middle thread; it is never
    // started.
    probe->grandchild = new ZQ_TThread(nullptr);
    probe->parentOfGrandchild = probe->grandchild->GetParent();
    return 0;
}

TEST(Thread, TreeHandsChildrenToTheGrandparent)
{
    ZQ_TThread* main = ZQ_TThread::CurrentThread();
    // Other children may already hang on this thread, so the later counts are compared with this
    // starting value.
    const uint32_t before = main->ChildCount();
    TreeProbe probe;
    auto* middle = new ZQ_TThread(&MakeGrandchild, &probe);
    EXPECT_EQ(middle->GetParent(), main);
    EXPECT_EQ(main->ChildCount(), before + 1);
    middle->Start().Join();
    EXPECT_EQ(probe.self, middle);
    EXPECT_EQ(probe.parentOfGrandchild, middle);
    EXPECT_EQ(middle->ChildCount(), 1u);
    // Main loses middle and takes over the grandchild, so its child count stays at before + 1.
    delete middle;
    EXPECT_EQ(probe.grandchild->GetParent(), main);
    EXPECT_EQ(main->ChildCount(), before + 1);
    delete probe.grandchild;
    EXPECT_EQ(main->ChildCount(), before);
}

TEST(Thread, JoinChildrenWaitsForEveryRunningChild)
{
    ZQ_TSemaphore gate(0);
    std::atomic<int> done{0};
    // Each worker counts itself only after passing the gate, so a count of 2 shows that both got
    // to the end of their work.
    struct Worker : ZQ_TThread
    {
        Worker(ZQ_TSemaphore* g, std::atomic<int>* d) : gate(g), counter(d) {}
        int32_t Run(void*) override
        {
            gate->Wait();
            ++*counter;
            return 0;
        }
        ZQ_TSemaphore* gate;
        std::atomic<int>* counter;
    };
    Worker a(&gate, &done), b(&gate, &done);
    a.Start();
    b.Start();
    // The test thread blocks in JoinChildren and cannot open the gate itself. The delay lets it
    // get there first, and the two releases let one worker through each.
    std::thread releaser([&] {
        ZQ_TThread::Sleep(20);
        gate.Release();
        gate.Release();
    });
    ZQ_TThread::CurrentThread()->JoinChildren();
    EXPECT_EQ(done.load(), 2);
    releaser.join();
}

TEST(Thread, AutoDeleteObjectDeletesItself)
{
    ZQ_TSemaphore finished(0);
    struct Signaller : ZQ_TThread
    {
        explicit Signaller(ZQ_TSemaphore* s) : sem(s) {}
        // Signals from the destructor, which is the only way the test can see that the object was
        // deleted.
        ~Signaller() override { sem->Release(); }
        ZQ_TSemaphore* sem;
    };
    // Must come from new because the thread deletes itself. After Start the pointer may already
    // dangle, so the test no longer uses it.
    auto* t = new Signaller(&finished);
    t->SetAutoDelete(true);
    EXPECT_TRUE(t->IsAutoDelete());
    t->Start();
    EXPECT_TRUE(finished.TryWait(60000)); // released by the destructor
    // The signal is sent from within the destructor, while the base class part is still to be
    // destroyed; the pause gives that time to finish before the semaphore goes away.
    ZQ_TThread::Sleep(10);
}

TEST(Thread, PriorityMapsToSevenLevels)
{
    // Values fall back towards zero to one of -100, -66, -33, 0, 33, 66 and 100: 65 gives 33 and
    // -67 gives -66. 200 gives -33, the same as for -56, which is 200 narrowed to eight bits.
    struct Case
    {
        int32_t set;
        int8_t get;
    } cases[] = {
        {-33, -33}, {32, 0},  {200, -33}, {-100, -100}, {-67, -66}, {-66, -66}, {-65, -33},   {0, 0},
        {33, 33},   {65, 33}, {66, 66},   {99, 66},     {100, 100}, {127, 100}, {-128, -100},
    };
    // This thread is never started, so the priority must be kept and read back without a running
    // thread.
    ZQ_TThread t;
    for (const Case& c : cases)
        EXPECT_EQ(t.SetPriority(c.set).GetPriority(), c.get) << c.set;
    // A running thread lowering its own priority.
    struct Low : ZQ_TThread
    {
        int32_t Run(void*) override { return SetPriority(-66).GetPriority(); }
    } low;
    low.Start().Join();
    EXPECT_EQ(low.GetResult(), -66);
}

TEST(Thread, PropertiesAreTheThreadsOwn)
{
    ZQ_TThread t;
    // Narrow, wide and ZQ_TString keys are mixed on purpose: each entry is later looked up with a
    // different key type and must still be found.
    t.Set("a", ZQ_TAny(int32_t(1))).Set(L"b", ZQ_TAny(int32_t(2))).Set(ZQ_TString("c"), ZQ_TAny(int32_t(3)));
    EXPECT_TRUE(t.Contains(L"a"));
    EXPECT_TRUE(t.Contains(ZQ_TString("b")));
    EXPECT_EQ(t["c"].ToInt32(), 3);
    EXPECT_TRUE(t.ContainsValue(ZQ_TAny(int32_t(2))));
    // Indexing with a missing key creates the entry, and the assignment then fills it.
    t["d"] = int32_t(4);
    ASSERT_NE(t.Find("d"), nullptr);
    t.Remove("a").Remove(L"b");
    EXPECT_FALSE(t.Contains("a"));
    EXPECT_EQ(t.Find(L"b"), nullptr);
}

TEST(Thread, ImpersonationIsRefusedAndRevertIsHarmless)
{
    ZQ_TUserInfo someone(ZQ_TString("anna"), ZQ_TString("office"));
    EXPECT_THROW(ZQ_TThread::ImpersonateUser(someone, ZQ_TString("secret")), ZQ_EThreadNotPrivileged);
    // Reverting without a successful impersonation must not raise, and it returns a user with an
    // empty name.
    EXPECT_TRUE(ZQ_TThread::RevertUser().UserName().IsEmpty());
    EXPECT_TRUE(ZQ_TThread::CurrentUser() == ZQ_TUserInfo::CurrentUser());
}

} // namespace
