// Client libraries that fail one step of the connect, built once per fault:
// FAKE_NO_ENTRY exports no ComGetInterface, FAKE_SMALL_TABLE fills a short
// table, FAKE_INIT_FAILS fails ComInit, FAKE_LOGIN_REFUSED refuses the login
// and counts the calls of exit. FAKE_STALLS logs in and keeps each remote
// operation inside the library until the test lets it go, as a call still
// inside the library after its session ended is.
#include "Imported/ComPanel/ComPanel.h"

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>

namespace {
std::atomic<int> g_exitCalls{0};
std::atomic<int> g_lastLoginType{0};

int init(ComPanelLoginBlock*)
{
#ifdef FAKE_INIT_FAILS
    return 7;
#else
    return 0;
#endif
}

#ifdef FAKE_STALLS
// One session at a time: its number, 0 once ended.
std::mutex g_mutex;
std::condition_variable g_changed;
int32_t g_session = 0;
int32_t g_sessionsMade = 0;
int g_inside = 0;
bool g_released = false;

int login(ComPanelLoginBlock* b)
{
    g_lastLoginType = b->loginType;
    std::lock_guard<std::mutex> lock(g_mutex);
    g_session = ++g_sessionsMade;
    g_released = false;
    b->session = g_session;
    std::strcpy(b->clientName, "stalls");
    b->loginType = 0;
    return 0;
}

void endSession(int32_t session)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    if (session == g_session)
        g_session = 0;
}

void logout(int32_t session) { endSession(session); }
void exitFn(ComPanelLoginBlock* b)
{
    ++g_exitCalls;
    endSession(b->session);
}

// Answers 0 while the session lives, -1 once it ended (during the call too).
int remoteOperation(int32_t session, const char* name, int32_t size, void* block)
{
    std::unique_lock<std::mutex> lock(g_mutex);
    if (session != g_session || !name || !block || size <= 0)
        return -1;
    ++g_inside;
    g_changed.notify_all();
    g_changed.wait(lock, [] { return g_released; });
    --g_inside;
    return session == g_session ? 0 : -1;
}

// The ticket access of the session: notifications are taken, nothing else
// is known.
int getParameter(void*, int32_t, int32_t, const char*, int32_t, void*, int32_t) { return 0; }
int registerNotification(void*, int32_t* id, const ComPanelNotificationHandlers* handlers, int32_t, const char* const*)
{
    if (!id || !handlers)
        return 0;
    *id = 1;
    return 1;
}
int enableNotification(void*, int32_t, int32_t, int32_t, int32_t, const char* const*) { return 1; }

ComPanelTicketAccess* ticketAccess(int32_t session)
{
    static ComPanelTicketAccess table = [] {
        ComPanelTicketAccess t{};
        t.getParameter = getParameter;
        t.registerNotification = registerNotification;
        t.enableNotification = enableNotification;
        return t;
    }();
    std::lock_guard<std::mutex> lock(g_mutex);
    return session == g_session && session > 0 ? &table : nullptr;
}
#else
int login(ComPanelLoginBlock* b)
{
    g_lastLoginType = b->loginType;
    b->loginType = -5;
    return -5;
}

void logout(int32_t) {}
void exitFn(ComPanelLoginBlock*) { ++g_exitCalls; }
#endif
} // namespace

#ifdef FAKE_STALLS
// Remote operations waiting inside the library now.
extern "C" __attribute__((visibility("default"))) int FakeComPanelCallsInside()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_inside;
}
// Lets every waiting remote operation return.
extern "C" __attribute__((visibility("default"))) void FakeComPanelRelease()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_released = true;
    g_changed.notify_all();
}
#endif

extern "C" __attribute__((visibility("default"))) int FakeComPanelExitCalls() { return g_exitCalls; }
extern "C" __attribute__((visibility("default"))) int FakeComPanelLastLoginType() { return g_lastLoginType; }

#ifndef FAKE_NO_ENTRY
extern "C" __attribute__((visibility("default"))) int ComGetInterface(ComPanelInterface* t)
{
    t->ComInit = init;
    t->login = login;
    t->logout = logout;
    t->exit = exitFn;
#ifdef FAKE_STALLS
    t->remoteOperation = remoteOperation;
    t->ticketAccess = ticketAccess;
#endif
#ifdef FAKE_SMALL_TABLE
    return 156;
#else
    return static_cast<int>(sizeof(ComPanelInterface));
#endif
}
#endif
