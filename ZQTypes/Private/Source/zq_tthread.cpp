// Threads on POSIX threads. The state a started thread writes lives in a
// control block it shares with its object, so a thread that outlives a Kill
// or its object's destruction never writes into freed memory.
#include "ZQTypes/zq_tthread.h"

#include "ZQTypes/zq_exceptions.h"
#include "ZQTypes/zq_tmutex.h"

#include <pthread.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <sstream>
#include <thread>

namespace {

const char kFile[] = "ZQTypes/Private/Source/zq_tthread";

enum State : int32_t {
    Created = 0,
    Starting = 1,
    Running = 2,
    Finished = 3,
    Terminated = 4
};

struct Control
{
    std::mutex lock;
    std::condition_variable endedSignal;
    std::atomic<int32_t> state{Created};
    std::atomic<int32_t> result{0};
    std::atomic<pid_t> osThread{0};
    std::atomic<bool> autoDelete{false};
    // Set when the object let go of a running thread: the thread no longer
    // reaches its object.
    std::atomic<bool> abandoned{false};
    bool ended = false;
    bool joinable = false;
    pthread_t handle{};
};

// Made on first use and never destroyed, so thread objects destroyed while
// the process ends still find it.
ZQ_TMutex& TreeLock()
{
    static ZQ_TMutex* lock = new ZQ_TMutex();
    return *lock;
}

pid_t OsThreadId() { return pid_t(syscall(SYS_gettid)); }

int8_t LevelOf(int8_t p)
{
    if (p <= -100)
        return -100;
    if (p <= -66)
        return -66;
    if (p <= -33)
        return -33;
    if (p < 33)
        return 0;
    if (p < 66)
        return 33;
    if (p < 100)
        return 66;
    return 100;
}

// Lowering a thread's priority needs no privilege; raising it does, so the
// higher levels stay requests.
void ApplyLevel(int8_t level)
{
    int nice = 0;
    switch (level) {
    case -100: nice = 19; break;
    case -66: nice = 10; break;
    case -33: nice = 5; break;
    default: return;
    }
    setpriority(PRIO_PROCESS, id_t(OsThreadId()), nice);
}

std::atomic<uint32_t> g_nextThreadId{1};

uint32_t NewThreadId()
{
    uint32_t id = g_nextThreadId.fetch_add(1);
    return id ? id : g_nextThreadId.fetch_add(1);
}

ZQ_TObject* CreateThread() { return new ZQ_TThread(nullptr); }

bool InitializeThread()
{
    TreeLock();
    return true;
}

struct TreeGuard
{
    TreeGuard() { TreeLock().Lock(); }
    ~TreeGuard() { TreeLock().Unlock(); }
};

} // namespace

struct ZQ_TThread::RunRecord
{
    std::shared_ptr<Control> control = std::make_shared<Control>();
    std::atomic<uint32_t> threadId{0};
    Function function = nullptr;
    ZQ_IRunnable* runnable = nullptr;
    void* argument = nullptr;
    ZQ_TThread* owner = nullptr;
    std::atomic<bool> autoDelete{false};
    std::atomic<int8_t> priority{0};
    bool adopted = false;
};

namespace {

thread_local ZQ_TThread::RunRecord* t_record = nullptr;
thread_local Control* t_control = nullptr;

// Destroys the adopted object of a thread the library did not start when
// that thread ends.
struct AdoptedHolder
{
    ZQ_TThread* object = nullptr;
    ~AdoptedHolder()
    {
        ZQ_TThread* o = object;
        object = nullptr;
        delete o;
        t_record = nullptr;
    }
};
thread_local AdoptedHolder t_adopted;

// Everything the new thread needs, copied at the start so that it never
// reads the object's record, which may go while the thread runs.
struct Launch
{
    std::shared_ptr<Control> control;
    ZQ_TThread::RunRecord* record;
    ZQ_TThread::Function function;
    ZQ_IRunnable* runnable;
    void* argument;
    ZQ_TThread* owner;
    int8_t priority;
};

// The thread's own state changes give way to a Kill that came first.
void Advance(Control& control, int32_t from, int32_t to)
{
    int32_t expected = from;
    control.state.compare_exchange_strong(expected, to);
}

void Report(const char* what)
{
    std::fprintf(stderr, "ZQ_TThread: the thread's code ended with an exception: %s\n", what);
}

void* ThreadEntry(void* argument)
{
    std::unique_ptr<Launch> launch(static_cast<Launch*>(argument));
    Control& control = *launch->control;
    control.osThread = OsThreadId();
    t_record = launch->record;
    t_control = &control;
    ApplyLevel(launch->priority);
    Advance(control, Starting, Running);
    ZQ_TThread::Function function = launch->function;
    ZQ_IRunnable* runnable = launch->runnable;
    void* data = launch->argument;
    ZQ_TThread* owner = launch->owner;
    try {
        if (function) {
            const int32_t result = function(data);
            if (!control.abandoned)
                control.result = result;
            Advance(control, Running, Finished);
        } else if (runnable) {
            const int32_t result = runnable->Run(data);
            if (!control.abandoned)
                control.result = result;
            Advance(control, Running, Finished);
        } else {
            Advance(control, Running, Terminated);
        }
    } catch (const ZQ_EException& e) {
        std::ostringstream text;
        e.Print(text);
        Report(text.str().c_str());
        Advance(control, Running, Terminated);
    } catch (const std::exception& e) {
        Report(e.what());
        Advance(control, Running, Terminated);
    } catch (...) {
        Report("unknown");
        Advance(control, Running, Terminated);
    }
    const bool autoDelete = control.autoDelete && !control.abandoned;
    t_record = nullptr;
    t_control = nullptr;
    {
        std::lock_guard guard(control.lock);
        control.ended = true;
        if (autoDelete && control.joinable) {
            pthread_detach(control.handle);
            control.joinable = false;
        }
    }
    control.endedSignal.notify_all();
    if (autoDelete)
        delete owner;
    return nullptr;
}

// Ends the object's claim on its thread: joins a thread that has ended,
// detaches one that still runs and marks it Terminated.
void Release(ZQ_TThread::RunRecord& record)
{
    if (record.threadId == 0)
        return;
    Control& control = *record.control;
    bool join = false;
    {
        std::lock_guard guard(control.lock);
        if (!control.ended && !record.adopted) {
            if (control.state < Finished)
                control.state = Terminated;
            control.abandoned = true;
            if (control.joinable) {
                pthread_detach(control.handle);
                control.joinable = false;
                std::fprintf(stderr, "ZQ_TThread: a thread was abandoned while running and may still run\n");
            }
        } else if (control.joinable) {
            join = true;
            control.joinable = false;
        }
        if (record.adopted && control.state < Finished)
            control.state = Terminated;
    }
    if (join)
        pthread_join(control.handle, nullptr);
}

} // namespace

ZQ_TClassInfo* ZQ_TThread::ClassInfo()
{
    return ZQ_TClassInfo::Declare(false, "ZQ_TThread", sizeof(ZQ_TThread), ZQ_TObject::ClassInfo(), &CreateThread,
                                  &InitializeThread, {ZQ_IRunnable::ClassInfo()});
}

void* ZQ_TThread::FindClass(const char* name)
{
    if (!name)
        return ClassInfo();
    if (std::strcmp(name, "ZQ_TThread") == 0)
        return this;
    if (void* p = ZQ_TObject::FindClass(name))
        return p;
    return ZQ_IRunnable::FindClass(name);
}

ZQ_TThread::ZQ_TThread(void* argument) : m_run(new RunRecord)
{
    m_run->owner = this;
    m_run->runnable = this;
    m_run->argument = argument;
    AttachToParent();
}

ZQ_TThread::ZQ_TThread(ZQ_IRunnable* runnable, void* argument) : m_run(new RunRecord)
{
    m_run->owner = this;
    m_run->runnable = runnable;
    m_run->argument = argument;
    AttachToParent();
}

ZQ_TThread::ZQ_TThread(Function function, void* argument) : m_run(new RunRecord)
{
    m_run->owner = this;
    m_run->function = function;
    m_run->argument = argument;
    AttachToParent();
}

ZQ_TThread::ZQ_TThread(Adopt) : m_run(new RunRecord)
{
    m_run->owner = this;
    m_run->adopted = true;
    m_run->threadId = uint32_t(OsThreadId());
    m_run->control->state = Running;
    m_run->control->osThread = OsThreadId();
}

void ZQ_TThread::AttachToParent()
{
    try {
        TreeGuard guard;
        m_parent = CurrentThread();
        m_parent->m_children.Append(ZQ_TAny(static_cast<ZQ_IInterface*>(this)));
    } catch (...) {
        delete m_run;
        throw;
    }
}

ZQ_TThread::~ZQ_TThread()
{
    {
        TreeGuard guard;
        for (ZQ_TListNode* node = m_children.IsEmpty() ? nullptr : m_children.FirstNode(); node; node = node->next) {
            auto* child = *static_cast<ZQ_TThread**>(node->value.CheckedCast("ZQ_TThread *", kFile, 221));
            child->m_parent = m_parent;
            if (m_parent)
                m_parent->m_children.Append(ZQ_TAny(static_cast<ZQ_IInterface*>(child)));
        }
        if (m_parent)
            m_parent->m_children.Remove(ZQ_TAny(static_cast<ZQ_IInterface*>(this)));
    }
    Release(*m_run);
    if (t_record == m_run)
        t_record = nullptr;
    delete m_run;
}

ZQ_TThread& ZQ_TThread::SetFunction(Function function, void* argument)
{
    if (m_run->threadId != 0)
        zq_raise<ZQ_EThreadAlreadyStarted>(kFile, 694);
    m_run->function = function;
    m_run->runnable = nullptr;
    m_run->argument = argument;
    return *this;
}

ZQ_TThread& ZQ_TThread::SetRunnable(ZQ_IRunnable* runnable, void* argument)
{
    if (m_run->threadId != 0)
        zq_raise<ZQ_EThreadAlreadyStarted>(kFile, 703);
    m_run->runnable = runnable;
    m_run->function = nullptr;
    m_run->argument = argument;
    return *this;
}

ZQ_TThread& ZQ_TThread::Start()
{
    if (m_run->threadId != 0)
        zq_raise<ZQ_EThreadAlreadyStarted>(kFile, 712);
    auto control = std::make_shared<Control>();
    control->state = Starting;
    m_run->control = control;
    m_run->threadId = NewThreadId();
    control->autoDelete = m_run->autoDelete.load();
    auto* launch =
        new Launch{control, m_run, m_run->function, m_run->runnable, m_run->argument, m_run->owner, m_run->priority};
    std::lock_guard guard(control->lock);
    if (pthread_create(&control->handle, nullptr, &ThreadEntry, launch) != 0) {
        delete launch;
        m_run->threadId = 0;
        zq_raise<ZQ_ECouldNotCreateThread>(kFile, 715);
    }
    control->joinable = true;
    return *this;
}

ZQ_TThread& ZQ_TThread::Kill()
{
    if (m_run->threadId == 0)
        return *this;
    Release(*m_run);
    auto fresh = std::make_shared<Control>();
    fresh->state = m_run->control->state.load();
    fresh->result = m_run->control->result.load();
    fresh->autoDelete = m_run->autoDelete.load();
    m_run->control = fresh;
    m_run->threadId = 0;
    return *this;
}

ZQ_TThread& ZQ_TThread::Join()
{
    if (m_run->threadId == 0 || !IsRunning())
        return *this;
    if (t_record == m_run)
        zq_raise<ZQ_EThreadException>(kFile, 757, ZQ_TString("a thread cannot wait for its own end"));
    std::shared_ptr<Control> control = m_run->control;
    if (m_run->adopted)
        zq_raise<ZQ_EThreadException>(kFile, 757, ZQ_TString("the end of an adopted thread cannot be awaited"));
    std::unique_lock guard(control->lock);
    control->endedSignal.wait(guard, [&] { return control->ended; });
    if (control->joinable) {
        control->joinable = false;
        guard.unlock();
        pthread_join(control->handle, nullptr);
    }
    return *this;
}

ZQ_TThread& ZQ_TThread::JoinChildren()
{
    for (;;) {
        ZQ_TThread* running = nullptr;
        {
            TreeGuard guard;
            for (ZQ_TListNode* node = m_children.IsEmpty() ? nullptr : m_children.FirstNode(); node && !running;
                 node = node->next) {
                auto* child = *static_cast<ZQ_TThread**>(node->value.CheckedCast("ZQ_TThread *", kFile, 266));
                if (child->IsRunning())
                    running = child;
            }
        }
        if (!running)
            return *this;
        running->Join();
    }
}

bool ZQ_TThread::IsRunning() const
{
    const int32_t s = m_run->control->state;
    return s == Starting || s == Running;
}

bool ZQ_TThread::IsFinished() const { return m_run->control->state == Finished; }
bool ZQ_TThread::IsTerminated() const { return m_run->control->state == Terminated; }
int32_t ZQ_TThread::GetResult() const { return m_run->control->result; }
int8_t ZQ_TThread::GetPriority() const { return m_run->priority; }

ZQ_TThread& ZQ_TThread::SetPriority(int32_t priority)
{
    const int8_t level = LevelOf(int8_t(uint8_t(uint32_t(priority) & 0xFF)));
    m_run->priority = level;
    if (t_record == m_run)
        ApplyLevel(level);
    return *this;
}

bool ZQ_TThread::IsAutoDelete() const { return m_run->autoDelete; }

ZQ_TThread& ZQ_TThread::SetAutoDelete(bool flag)
{
    m_run->autoDelete = flag;
    m_run->control->autoDelete = flag;
    return *this;
}

ZQ_TThread& ZQ_TThread::Set(const wchar_t* key, const ZQ_TAny& value)
{
    m_properties.Set(key, value);
    return *this;
}

ZQ_TThread& ZQ_TThread::Set(const char* key, const ZQ_TAny& value)
{
    m_properties.Set(key, value);
    return *this;
}

ZQ_TThread& ZQ_TThread::Set(const ZQ_TString& key, const ZQ_TAny& value)
{
    m_properties.Set(key, value);
    return *this;
}

ZQ_TThread& ZQ_TThread::Remove(const wchar_t* key)
{
    m_properties.Remove(key);
    return *this;
}

ZQ_TThread& ZQ_TThread::Remove(const char* key)
{
    m_properties.Remove(key);
    return *this;
}

ZQ_TThread& ZQ_TThread::Remove(const ZQ_TString& key)
{
    m_properties.Remove(key);
    return *this;
}

int32_t ZQ_TThread::Run(void*) { return 0; }

ZQ_TThread* ZQ_TThread::GetParent() const
{
    TreeGuard guard;
    return m_parent;
}

uint32_t ZQ_TThread::ChildCount() const
{
    TreeGuard guard;
    return m_children.Size();
}

ZQ_TThread* ZQ_TThread::CurrentThread()
{
    if (t_record && t_record->owner && !(t_control && t_control->abandoned))
        return t_record->owner;
    auto* adopted = new ZQ_TThread(Adopt{});
    t_record = adopted->m_run;
    t_control = nullptr;
    delete t_adopted.object;
    t_adopted.object = adopted;
    return adopted;
}

void ZQ_TThread::Sleep(uint32_t milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

ZQ_TUserInfo ZQ_TThread::CurrentUser() { return ZQ_TUserInfo::CurrentUser(); }

ZQ_TUserInfo ZQ_TThread::ImpersonateUser(const ZQ_TUserInfo&, const ZQ_TString&)
{
    zq_raise<ZQ_EThreadNotPrivileged>(kFile, 835, ZQ_TString("running a thread as another user is not supported here"));
}

ZQ_TUserInfo ZQ_TThread::RevertUser() { return ZQ_TUserInfo(); }
