// The stand-in's one call journal, shared by the strategy calls that a
// test may make fail.
#include "Imported/HueCoreShared/CallControl.h"

#include "Imported/CallJournal/CallJournal.h"
#include "Imported/CommonBitsShared/CommonBits.h"
#include "Imported/HueCoreShared/Private/CallControl.h"

#include <atomic>
#include <map>
#include <mutex>
#include <stdexcept>

namespace huecore {

namespace {

// Built on first use, so a call made during static initialisation already finds it.
standin::CallJournal& journal()
{
    static standin::CallJournal j;
    return j;
}

// A fault of the library's own, of no standard exception type.
struct LibraryFault
{
    const char* function;
};

// n counts the calls left up to and including the one that throws.
struct AskedThrow
{
    int n = 0;
    bool withText = false;
    std::string text;
};

std::mutex gThrowLock;
std::map<std::string, AskedThrow> gThrows;
// Mirrors whether gThrows holds entries, so that calls need no lock while no throw is asked for.
// It is written only under gThrowLock.
std::atomic<bool> gAnyThrow{false};

} // namespace

void throwIfAsked(const char* function)
{
    // Relaxed order is enough because the map itself is read under the lock.
    if (!gAnyThrow.load(std::memory_order_relaxed))
        return;
    AskedThrow asked;
    {
        std::lock_guard<std::mutex> guard(gThrowLock);
        auto it = gThrows.find(function);
        // With n = 3 two calls count down to 2 and 1 and return; the third reaches 0 and throws.
        if (it == gThrows.end() || --it->second.n > 0)
            return;
        asked = it->second;
        // Removing the entry first makes the fault happen once.
        gThrows.erase(it);
        gAnyThrow = !gThrows.empty();
    }
    if (asked.withText)
        throw std::runtime_error(asked.text);
    throw LibraryFault{function};
}

// True means that the caller must fail now; the error text is already set.
bool enterCall(const char* function, const std::string& arguments, std::string* error)
{
    if (!journal().enter(function, arguments))
        return false;
    const std::string text = std::string(function) + ": injected failure";
    error_set(text.c_str());
    if (error)
        *error = text;
    return true;
}

} // namespace huecore

std::vector<std::string> TCMS_CallJournal() { return huecore::journal().lines(); }
void TCMS_ClearCallJournal() { huecore::journal().clear(); }
void TCMS_FailCall(const char* function, int n) { huecore::journal().failCall(function, n); }

void TCMS_ThrowCall(const char* function, int n, const char* text)
{
    if (!function)
        return;
    std::lock_guard<std::mutex> guard(huecore::gThrowLock);
    // A new request replaces the count still pending for that function.
    if (n <= 0)
        huecore::gThrows.erase(function);
    else
        huecore::gThrows[function] = {n, text != nullptr, text ? text : ""};
    huecore::gAnyThrow = !huecore::gThrows.empty();
}
