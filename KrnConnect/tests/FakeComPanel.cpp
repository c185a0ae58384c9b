// Client libraries that fail one step of the connect, built once per fault:
// FAKE_NO_ENTRY exports no ComGetInterface, FAKE_SMALL_TABLE fills a short
// table, FAKE_INIT_FAILS fails ComInit, FAKE_LOGIN_REFUSED refuses the login
// and counts the calls of exit.
#include "Imported/ComPanel/ComPanel.h"

#include <atomic>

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

int login(ComPanelLoginBlock* b)
{
    g_lastLoginType = b->loginType;
    b->loginType = -5;
    return -5;
}

void logout(int32_t) {}
void exitFn(ComPanelLoginBlock*) { ++g_exitCalls; }
} // namespace

extern "C" __attribute__((visibility("default"))) int FakeComPanelExitCalls() { return g_exitCalls; }
extern "C" __attribute__((visibility("default"))) int FakeComPanelLastLoginType() { return g_lastLoginType; }

#ifndef FAKE_NO_ENTRY
extern "C" __attribute__((visibility("default"))) int ComGetInterface(ComPanelInterface* t)
{
    t->ComInit = init;
    t->login = login;
    t->logout = logout;
    t->exit = exitFn;
#ifdef FAKE_SMALL_TABLE
    return 156;
#else
    return static_cast<int>(sizeof(ComPanelInterface));
#endif
}
#endif
