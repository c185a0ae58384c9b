#include "Imported/HueCoreShared/Private/FolderWatch.h"

#include <cerrno>
#include <mutex>
#include <unordered_map>

#include <linux/magic.h>
#include <pthread.h>
#include <sys/inotify.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace huecore {

namespace {

// The folders of the libraries in use; the one asked least recently gives
// way to a new one.
constexpr std::size_t kMaxWatched = 8;
// Reading a file is no change, so a caller's own reads never count.
constexpr std::uint32_t kChanges = IN_CREATE | IN_DELETE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_FROM | IN_MOVED_TO
                                   | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

// Notifications tell only of changes made through this machine's kernel: a
// folder on a network share, or behind a user-space file system, goes
// unwatched, as another machine may change it.
bool onLocalFileSystem(const std::string& folder)
{
    struct statfs fs = {};
    if (::statfs(folder.c_str(), &fs) != 0)
        return false;
    switch (static_cast<unsigned long>(fs.f_type)) {
    case EXT4_SUPER_MAGIC:
    case XFS_SUPER_MAGIC:
    case BTRFS_SUPER_MAGIC:
    case F2FS_SUPER_MAGIC:
    case TMPFS_MAGIC:
    case OVERLAYFS_SUPER_MAGIC:
    case 0x2FC12FC1UL: // ZFS
        return true;
    default: return false;
    }
}

struct Watched
{
    int wd = -1;
    std::uint64_t generation = 0;
    std::uint64_t lastUse = 0;
};

struct Watches
{
    std::mutex mutex;
    int fd = -1;
    bool failed = false; // notifications cannot be had in this process
    bool forkHandlers = false;
    // Only ever counts up, so that no generation is handed out twice, not
    // even for a folder watched again after it went.
    std::uint64_t counter = 0;
    std::uint64_t uses = 0;
    std::unordered_map<std::string, Watched> byFolder;
    std::unordered_map<int, std::string> folderOfWatch;

    void forget(int wd, bool removeWatch)
    {
        const auto it = folderOfWatch.find(wd);
        if (it == folderOfWatch.end())
            return;
        byFolder.erase(it->second);
        folderOfWatch.erase(it);
        if (removeWatch)
            ::inotify_rm_watch(fd, wd);
    }

    void forgetAll()
    {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
        byFolder.clear();
        folderOfWatch.clear();
    }

    // Takes in every notification that is waiting.
    void drain()
    {
        alignas(struct inotify_event) char buffer[8192];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                return;
            if (n <= 0) {
                // No telling what was missed: nothing is trusted any more.
                forgetAll();
                failed = true;
                return;
            }
            for (const char* p = buffer; p < buffer + n;) {
                const auto* event = reinterpret_cast<const struct inotify_event*>(p);
                p += sizeof(struct inotify_event) + event->len;
                if (event->mask & IN_Q_OVERFLOW) {
                    for (auto& [folder, watched] : byFolder)
                        watched.generation = ++counter;
                    continue;
                }
                if (!folderOfWatch.count(event->wd))
                    continue;
                if (event->mask & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT)) {
                    // The path no longer leads to the folder watched: it is
                    // watched anew, by its path, when next asked.
                    forget(event->wd, !(event->mask & IN_IGNORED));
                    continue;
                }
                byFolder[folderOfWatch[event->wd]].generation = ++counter;
            }
        }
    }
};

Watches& watches()
{
    static Watches w;
    return w;
}

// A child process must not take the notifications its parent waits for:
// it starts without watches of its own.
void lockBeforeFork() { watches().mutex.lock(); }
void unlockInParent() { watches().mutex.unlock(); }
void resetInChild()
{
    Watches& w = watches();
    w.forgetAll();
    w.mutex.unlock();
}

} // namespace

std::uint64_t folderGeneration(const std::string& folder)
{
    Watches& w = watches();
    std::lock_guard<std::mutex> lock(w.mutex);
    if (w.failed || folder.empty())
        return 0;
    if (w.fd < 0) {
        if (!w.forkHandlers) {
            ::pthread_atfork(lockBeforeFork, unlockInParent, resetInChild);
            w.forkHandlers = true;
        }
        w.fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (w.fd < 0) {
            w.failed = true;
            return 0;
        }
    }
    w.drain();
    if (w.failed)
        return 0;
    auto it = w.byFolder.find(folder);
    if (it == w.byFolder.end()) {
        if (w.byFolder.size() >= kMaxWatched) {
            auto oldest = w.byFolder.begin();
            for (auto i = w.byFolder.begin(); i != w.byFolder.end(); ++i)
                if (i->second.lastUse < oldest->second.lastUse)
                    oldest = i;
            w.forget(oldest->second.wd, true);
        }
        if (!onLocalFileSystem(folder))
            return 0;
        const int wd = ::inotify_add_watch(w.fd, folder.c_str(), kChanges);
        // A folder watched already under another path: one watch cannot
        // tell the two callers apart, so this path goes unwatched.
        if (wd < 0 || w.folderOfWatch.count(wd))
            return 0;
        it = w.byFolder.emplace(folder, Watched{wd, ++w.counter, 0}).first;
        w.folderOfWatch[wd] = folder;
    }
    it->second.lastUse = ++w.uses;
    return it->second.generation;
}

} // namespace huecore
