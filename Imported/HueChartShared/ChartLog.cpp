/*
 * Keeps one append-only log stream for the process behind a mutex; each public function takes the
 * lock, and closeLocked expects it to be held already, since a std::mutex must not be locked twice
 * by one thread.
 */
#include "Imported/HueChartShared/ChartLog.h"

#include <cstdio>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

namespace {
std::mutex g_mutex;
std::FILE* g_log = nullptr;

void closeLocked()
{
    if (g_log)
        std::fclose(g_log);
    g_log = nullptr;
}
} // namespace

int TCMS_ChartOpenLogFile(const char* fileName)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    closeLocked();
    if (!fileName || !*fileName)
        return -1;
    const int fd = ::open(fileName, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return -1;
    g_log = ::fdopen(fd, "a");
    // fdopen takes over the descriptor only when it succeeds, so a failure has to close it here.
    if (!g_log) {
        ::close(fd);
        return -1;
    }
    return 0;
}

void TCMS_ChartLog(const char* text)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!g_log || !text)
        return;
    std::fprintf(g_log, "%s\n", text);
    std::fflush(g_log);
}

void TCMS_ChartCloseLogFile()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    closeLocked();
}

bool TCMS_ChartLogIsOpen()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_log != nullptr;
}
