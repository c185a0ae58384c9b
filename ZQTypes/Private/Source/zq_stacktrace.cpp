// Stack walks for exceptions raised with ZQ_STACKTRACE set, through
// Boost.Stacktrace with the libbacktrace back end (symbol, source file and
// line from the debug information).
#define BOOST_STACKTRACE_USE_BACKTRACE
#include "ZQTypes/Private/Source/zq_stacktrace.h"

#include "ZQTypes/zq_tlist.h"
#include "ZQTypes/zq_tstackentry.h"

#include <boost/stacktrace.hpp>

#include <dlfcn.h>

#include <cstdint>
#include <mutex>
#include <string>

namespace zq_stacktrace {

namespace {

// The raise machinery itself is not part of the trace.
bool IsRaiseMachinery(const std::string& name)
{
    return name.find("zq_stacktrace::Walk") != std::string::npos
           || name.find("ZQ_EException::SetRaisePoint") != std::string::npos
           || name.find("zq_raise<") != std::string::npos;
}

std::mutex g_walkLock;

// Names and paths that are not valid UTF-8 are left out rather than making
// the raise itself fail.
ZQ_TString Text(const std::string& s)
{
    try {
        return ZQ_TString(s.c_str());
    } catch (...) {
        return ZQ_TString();
    }
}

// How far below a return address its call's source position is looked for.
constexpr uintptr_t kSourceLookupBytes = 99;

std::string ModuleOf(const void* address)
{
    Dl_info info{};
    if (dladdr(address, &info) && info.dli_fname)
        return info.dli_fname;
    return std::string();
}

} // namespace

void Walk(ZQ_TList& trace, const char* file, int line)
{
    std::lock_guard guard(g_walkLock);
    const boost::stacktrace::stacktrace frames;
    bool skipping = true;
    for (const boost::stacktrace::frame& frame : frames) {
        if (frame.empty())
            continue;
        const std::string name = frame.name();
        if (skipping && IsRaiseMachinery(name))
            continue;
        skipping = false;
        // A frame's address is where the call returns to, which may already
        // lie on the next line (always so after a call that never returns):
        // the source position is looked up below it, from one byte earlier
        // (inside the call) down to 99 bytes, the first position found.
        std::string source;
        unsigned sourceLine = 0;
        for (uintptr_t back = 1; back <= kSourceLookupBytes && (source.empty() || sourceLine == 0); ++back) {
            const boost::stacktrace::frame call(reinterpret_cast<boost::stacktrace::frame::native_frame_ptr_t>(
                reinterpret_cast<uintptr_t>(frame.address()) - back));
            source = call.source_file();
            sourceLine = call.source_line();
        }
        if (!source.empty() && sourceLine != 0)
            trace.Append(ZQ_TAny(ZQ_TStackEntry(Text(name), Text(source), int32_t(sourceLine))));
        else if (trace.IsEmpty())
            trace.Append(ZQ_TAny(ZQ_TStackEntry(Text(name), ZQ_TString(file), line)));
        else
            trace.Append(ZQ_TAny(ZQ_TStackEntry(Text(name), Text(ModuleOf(frame.address())), 0)));
    }
}

} // namespace zq_stacktrace
