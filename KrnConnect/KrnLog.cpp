// Daily log of the ticket layer: place, name, line format and level filter.
#include "KrnConnect/KrnLog.h"

#include <atomic>
#include <cerrno>
#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace krn {

namespace {

// Highest level still written: with 3, lines of levels 0 to 3 pass and level 4 is dropped.
std::atomic<int32_t> g_level{3};
std::atomic<ClockFn> g_clock{nullptr};

struct LogState
{
    std::mutex mutex;
    std::string path;
    // tm_yday runs from 0 to 365, so -1 matches no real day.
    int yday = -1;
    int year = -1;
};

// Never destroyed: lines may still be written from other threads while the
// process unwinds.
LogState& state()
{
    static LogState* s = new LogState;
    return *s;
}

// Time source for both stamps and file names; a clock set through setLogClock replaces the system
// time. It runs under the log mutex, so it must not write log lines itself.
std::time_t now()
{
    ClockFn c = g_clock.load();
    return c ? c() : std::time(nullptr);
}

bool isWritableDir(const std::string& p)
{
    struct stat st
    {};
    return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && ::access(p.c_str(), W_OK) == 0;
}

// Creates a folder and its missing parents.
bool makeBase(const std::string& path)
{
    std::string cur;
    // Creates one level per slash: "/var/lib" tries "/var" at i = 4 and "/var/lib" at i = 8.
    // Starting at 1 skips the leading slash, which would give an empty name.
    for (size_t i = 1; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') {
            cur = path.substr(0, i);
            if (::mkdir(cur.c_str(), 0755) != 0 && errno != EEXIST)
                return false;
        }
    }
    return isWritableDir(path) || ::access(path.c_str(), F_OK) == 0;
}

// Our own folders below the base must be real folders, never links, so a
// planted link cannot redirect the shared log.
bool makeOwnFolder(const std::string& path)
{
    struct stat st
    {};
    // lstat looks at the entry itself, so even a link to a real folder is refused.
    if (::lstat(path.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode);
    return ::mkdir(path.c_str(), 0755) == 0 || errno == EEXIST;
}

// Picks the base folder, first match wins; a variable that is set but empty counts as unset.
// /var/lib is used only when this process can write there, otherwise the log goes to the user's
// own state folder.
std::string commonAppData()
{
    if (const char* env = std::getenv("ZQ_COMMON_APPDATA"); env && *env)
        return env;
    if (isWritableDir("/var/lib"))
        return "/var/lib";
    if (const char* xdg = std::getenv("XDG_STATE_HOME"); xdg && *xdg)
        return xdg;
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/state";
    return "/tmp";
}

} // namespace

int32_t debugLevel() { return g_level.load(); }
void setDebugLevel(int32_t level) { g_level.store(level); }
void setLogClock(ClockFn clock) { g_clock.store(clock); }

std::string programName()
{
    char buf[4096];
    // readlink adds no terminating zero, so the string is built from the returned length.
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return "unknown";
    std::string p(buf, static_cast<size_t>(n));
    auto cut = p.find_last_of('/');
    return cut == std::string::npos ? p : p.substr(cut + 1);
}

std::string logFolder()
{
    std::string folder = commonAppData();
    if (folder.empty() || !makeBase(folder))
        return {};
    // Checked level by level from the top, so nothing is created below a refused folder. An empty
    // result means no log.
    for (const char* part : {"Vantrel", "Proof", "Client", "Log"}) {
        folder += "/";
        folder += part;
        if (!makeOwnFolder(folder))
            return {};
    }
    return folder;
}

std::string buildLogFilePath(const std::tm& day)
{
    std::string folder = logFolder();
    if (folder.empty())
        return {};
    char date[32];
    // tm_mon counts from 0 and tm_year from 1900: day 5, month 2, year 130 gives "05032030".
    std::snprintf(date, sizeof date, "%02d%02d%04d", day.tm_mday, day.tm_mon + 1, day.tm_year + 1900);
    std::string path = folder + "/" + programName() + "-" + date + ".log";
    // A path longer than the layer keeps writes no log rather than a cut one.
    if (path.size() > 1023)
        return {};
    return path;
}

namespace {
FILE* openAppend(const std::string& path)
{
    // The log names connections and servers: for the user's eyes only.
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return nullptr;
    FILE* f = ::fdopen(fd, "a");
    // On success the stream owns the descriptor and fclose closes it; on failure it must be closed
    // here or it would leak.
    if (!f)
        ::close(fd);
    return f;
}
} // namespace

// The mutex is held for the whole line, so threads cannot mix their output. No newline is added;
// the format has to bring its own.
void writeLogLine(int32_t level, const KrnConnection* conn, const char* format, ...)
{
    LogState& s = state();
    std::lock_guard<std::mutex> lk(s.mutex);
    if (g_level.load() < level)
        return;
    std::time_t t = now();
    std::tm local{};
    localtime_r(&t, &local);
    // The year is compared too, since the same day number returns a year later. An empty path is
    // rebuilt at each line, so logging begins once a folder becomes usable.
    if (s.path.empty() || local.tm_yday != s.yday || local.tm_year != s.year) {
        s.path = buildLogFilePath(local);
        s.yday = local.tm_yday;
        s.year = local.tm_year;
    }
    if (s.path.empty())
        return;
    // Opened and closed for each line, so the text is handed to the system at once and a removed
    // file is created again.
    FILE* f = openAppend(s.path);
    if (!f)
        return;
    char stamp[16];
    if (std::strftime(stamp, sizeof stamp, "%H:%M:%S", &local) > 0)
        std::fprintf(f, "%s, %d, 0x%" PRIxPTR " ", stamp, static_cast<int>(::getpid()),
                     reinterpret_cast<uintptr_t>(conn));
    va_list ap;
    va_start(ap, format);
    std::vfprintf(f, format, ap);
    va_end(ap);
    std::fclose(f);
}

void openClientLog()
{
    {
        // The inner block frees the mutex before writeLogLine locks it again; the mutex is not
        // recursive, so one scope for both would hang.
        LogState& s = state();
        std::lock_guard<std::mutex> lk(s.mutex);
        std::time_t t = now();
        std::tm local{};
        localtime_r(&t, &local);
        s.path = buildLogFilePath(local);
        s.yday = local.tm_yday;
        s.year = local.tm_year;
        if (!s.path.empty())
            if (FILE* f = openAppend(s.path))
                std::fclose(f);
    }
    writeLogLine(0, nullptr, "Set debug level to %d\n", debugLevel());
}

} // namespace krn
