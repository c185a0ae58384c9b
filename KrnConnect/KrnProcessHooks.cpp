// Load and unload hooks of the ticket layer: the day's log is opened at load,
// and an unhandled C++ exception or a fatal signal leaves a trace before the
// process's own handling goes on.
#include "KrnConnect/KrnLog.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <unistd.h>

namespace {

std::terminate_handler g_previousTerminate = nullptr;

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE};
struct sigaction g_previousAction[sizeof kFatalSignals / sizeof kFatalSignals[0]];
bool g_signalsInstalled = false;

void onTerminate()
{
    static const char line[] = "KrnConnect.dll: caught unhandled exception\n";
    (void)!::write(STDERR_FILENO, line, sizeof line - 1);
    // An exception that ends the program carries no code or address here.
    char text[96];
    std::snprintf(text, sizeof text, "Caught unhandled exception with code %d at 0x%x", 0, 0u);
    krn::writeLogLine(0, nullptr, "*** %s\n", text);
    if (g_previousTerminate)
        g_previousTerminate();
    std::abort();
}

// Only async-signal-safe work: one fixed line, then the previous handling
// takes over when the faulting instruction runs again.
void onFatalSignal(int sig, siginfo_t* info, void*)
{
    static const char line[] = "KrnConnect.dll: caught unhandled exception\n";
    (void)!::write(STDERR_FILENO, line, sizeof line - 1);
    for (size_t i = 0; i < sizeof kFatalSignals / sizeof kFatalSignals[0]; ++i)
        if (kFatalSignals[i] == sig)
            ::sigaction(sig, &g_previousAction[i], nullptr);
    // A fault repeats when the instruction runs again; a signal sent by
    // another process does not, so it is raised once more.
    if (!info || info->si_code <= 0)
        ::raise(sig);
}

__attribute__((constructor)) void krnLoad()
{
    krn::openClientLog();
    krn::writeLogLine(2, nullptr, "Loading Dll\n");
    g_previousTerminate = std::set_terminate(onTerminate);
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_sigaction = onFatalSignal;
    sa.sa_flags = SA_SIGINFO;
    sigemptyset(&sa.sa_mask);
    g_signalsInstalled = true;
    for (size_t i = 0; i < sizeof kFatalSignals / sizeof kFatalSignals[0]; ++i)
        if (::sigaction(kFatalSignals[i], &sa, &g_previousAction[i]) != 0)
            g_signalsInstalled = false;
}

__attribute__((destructor)) void krnUnload()
{
    krn::writeLogLine(2, nullptr, "Unloading Dll\n");
    std::set_terminate(g_previousTerminate);
    if (g_signalsInstalled)
        for (size_t i = 0; i < sizeof kFatalSignals / sizeof kFatalSignals[0]; ++i)
            ::sigaction(kFatalSignals[i], &g_previousAction[i], nullptr);
}

} // namespace
