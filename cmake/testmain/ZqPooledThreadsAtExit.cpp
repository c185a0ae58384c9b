// Qt's painting hands parts of large fills to the worker threads of its own
// pool. The pool ends them when the application object goes, but a worker
// can still be on its way out when main returns: the sanitizer has already
// stopped tracking the thread while Qt has not yet released the thread's data,
// and a leak check that runs in that moment reports that data as lost. The
// leak check runs from the first exit handler registered, so a handler
// registered here, later, runs before it: it waits, briefly, until no such
// worker is left.
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <string>
#include <thread>

namespace {

// Qt names each worker of a pool so; the kernel keeps 15 characters of it.
constexpr const char* kPooledThreadName = "Thread (pooled)";

bool pooledThreadLeft()
{
    DIR* tasks = ::opendir("/proc/self/task");
    if (!tasks)
        return false;
    bool found = false;
    while (const dirent* entry = ::readdir(tasks)) {
        if (entry->d_name[0] == '.')
            continue;
        std::ifstream comm(std::string("/proc/self/task/") + entry->d_name + "/comm");
        std::string name;
        if (std::getline(comm, name) && name == kPooledThreadName) {
            found = true;
            break;
        }
    }
    ::closedir(tasks);
    return found;
}

void awaitPooledThreads()
{
    // Bounded: a pool the program never ended must not hold its exit.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (pooledThreadLeft() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

[[maybe_unused]] const bool registered = std::atexit(awaitPooledThreads) == 0;

} // namespace
