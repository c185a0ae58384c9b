// The hot-folder watcher. A thread polls the folders; each scan lists a
// folder, compares every regular file's modification time (nanoseconds) and
// size with the last scan and tests new or changed files for completeness.
// A file that is not complete yet stays pending and is tested again at every
// scan, so a writer that closes without touching the file again is still
// noticed. Notifications are queued to the GUI thread, never waited for.
#include "View/HotFolder.h"

#include "AppServices/PathHelpers.h"
#include "AppServices/PostToGuiThread.h"

#include <boost/make_shared.hpp>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string systemErrorText(const std::string& what, const std::string& path, int error)
{
    return what + " " + path + ": " + std::strerror(error);
}

bool meansMissing(int error) { return error == ENOENT || error == ENOTDIR; }

} // namespace

FileReadiness fileReadiness(const std::string& path)
{
    // Non-blocking: an open of a file leased by someone else would otherwise
    // wait until the lease is broken.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == EWOULDBLOCK ? FileReadiness::InUse : FileReadiness::Unknown;
    FileReadiness result = FileReadiness::Ready;
    if (::fcntl(fd, F_SETLEASE, F_WRLCK) == 0)
        ::fcntl(fd, F_SETLEASE, F_UNLCK);
    else if (errno == EAGAIN || errno == EBUSY)
        result = FileReadiness::InUse;
    else
        result = FileReadiness::Unknown; // not our file, or no leases here
    ::close(fd);
    return result;
}

// Tested by queued notifications: none reaches a set that is gone.
struct HotFolderSet::Liveness
{
    // Recursive: a slot may destroy the set during its own notification.
    std::recursive_mutex mutex;
    HotFolderSet* set;
};

HotFolderSet::HotFolderSet(unsigned int pollInterval, int mode) : HotFolderSet(pollInterval, mode, &fileReadiness) {}

HotFolderSet::HotFolderSet(unsigned int pollInterval, int mode, ReadinessCheck readiness)
    : m_pollInterval(pollInterval), m_mode(mode), m_readiness(std::move(readiness)),
      m_liveness(boost::make_shared<Liveness>())
{
    m_liveness->set = this;
}

HotFolderSet::~HotFolderSet()
{
    stop(true);
    std::lock_guard<std::recursive_mutex> lock(m_liveness->mutex);
    m_liveness->set = nullptr;
}

bool HotFolderSet::addFolder(const std::string& folder)
{
    std::lock_guard<std::mutex> lock(m_folderMutex);
    return m_folders.emplace(folder, FileList()).second;
}

bool HotFolderSet::removeFolder(const std::string& folder)
{
    std::lock_guard<std::mutex> lock(m_folderMutex);
    return m_folders.erase(folder) > 0;
}

std::set<std::string> HotFolderSet::folders() const
{
    std::lock_guard<std::mutex> lock(m_folderMutex);
    std::set<std::string> paths;
    for (const auto& entry : m_folders)
        paths.insert(entry.first);
    return paths;
}

void HotFolderSet::setPollInterval(unsigned int milliseconds)
{
    if (!m_running) {
        m_pollInterval = milliseconds;
        return;
    }
    stop(false);
    m_pollInterval = milliseconds;
    start(false);
}

bool HotFolderSet::start(bool quiet)
{
    if (m_running)
        return false;
    m_running = true;
    scanAll(!quiet);
    m_watcher = std::thread([this] { run(); });
    return true;
}

bool HotFolderSet::stop(bool forget)
{
    if (!m_running)
        return false;
    m_stopRequested = true;
    {
        std::lock_guard<std::mutex> lock(m_watcherMutex);
        m_stop = true;
    }
    m_wakeUp.notify_all();
    m_watcher.join();
    m_stop = false;
    m_stopRequested = false;
    m_running = false;
    if (forget) {
        std::lock_guard<std::mutex> lock(m_folderMutex);
        m_folders.clear();
    }
    return true;
}

void HotFolderSet::run()
{
    std::unique_lock<std::mutex> lock(m_watcherMutex);
    while (!m_stop) {
        // A wake-up that is not a stop starts the interval anew.
        if (m_wakeUp.wait_for(lock, std::chrono::milliseconds(m_pollInterval)) == std::cv_status::timeout && !m_stop)
            scanAll(true);
    }
}

void HotFolderSet::scanAll(bool announce)
{
    std::lock_guard<std::mutex> lock(m_folderMutex);
    // std::map keeps the paths in ascending byte order.
    for (auto& [folder, known] : m_folders) {
        if (m_stopRequested)
            break;
        scanFolder(folder, known, announce);
    }
}

void HotFolderSet::scanFolder(const std::string& folder, FileList& known, bool announce)
{
    struct stat folderStatus;
    const bool statusRead = ::stat(folder.c_str(), &folderStatus) == 0;
    const int statusError = errno;
    if (!statusRead && !meansMissing(statusError)) {
        const std::string message = systemErrorText("Cannot read the hot folder", folder, statusError);
        post([folder, message](HotFolderSet& set) { set.folderError(folder, message); });
        return;
    }
    if (!statusRead || !S_ISDIR(folderStatus.st_mode)) {
        const std::string message = "Hot folder does not exist or is not a directory: " + folder;
        post([folder, message](HotFolderSet& set) { set.folderMissing(folder, message); });
        return;
    }

    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* listing = folderFd < 0 ? nullptr : ::fdopendir(folderFd);
    if (!listing) {
        const int error = errno;
        if (folderFd >= 0)
            ::close(folderFd);
        if (meansMissing(error)) {
            const std::string message = "Hot folder does not exist or is not a directory: " + folder;
            post([folder, message](HotFolderSet& set) { set.folderMissing(folder, message); });
        } else {
            const std::string message = systemErrorText("Cannot list the hot folder", folder, error);
            post([folder, message](HotFolderSet& set) { set.folderError(folder, message); });
        }
        return;
    }

    FileList current;
    bool newSeen = false;
    bool changedSeen = false;
    bool removedSeen = false;
    bool complete = true;
    for (;;) {
        if (m_stopRequested) {
            complete = false;
            break;
        }
        errno = 0;
        const dirent* entry = ::readdir(listing);
        if (!entry) {
            if (errno != 0) {
                const std::string message = systemErrorText("Cannot list the hot folder", folder, errno);
                post([folder, message](HotFolderSet& set) { set.folderError(folder, message); });
                ::closedir(listing);
                return;
            }
            break;
        }
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        const auto previous = known.find(name);
        try {
            struct stat status;
            // A link counts as the file it names, as for any reader of the folder.
            if (::fstatat(folderFd, name.c_str(), &status, 0) != 0) {
                if (errno == ENOENT)
                    continue; // removed while listing, or a link to nothing: no file
                throw std::runtime_error(
                    systemErrorText("Cannot read the hot-folder file", appendPath(folder, name), errno));
            }
            if (!S_ISREG(status.st_mode))
                continue;
            const FileStamp stamp{std::int64_t(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec,
                                  std::int64_t(status.st_size)};
            KnownFile record{stamp, false};
            if (announce) {
                const bool isNew = previous == known.end();
                const bool unchanged = !isNew && previous->second.stamp == stamp;
                if (!unchanged || previous->second.pending) {
                    const FileReadiness readiness = m_readiness(appendPath(folder, name));
                    // Without a verdict, a file is complete once it stayed the same for a poll.
                    const bool ready =
                        readiness == FileReadiness::Ready || (readiness == FileReadiness::Unknown && unchanged);
                    if (ready) {
                        (isNew ? newSeen : changedSeen) = true;
                        if (m_mode & NotifyReadyFiles)
                            post([folder, name](HotFolderSet& set) { set.fileReady(folder, name); });
                    } else {
                        record.pending = true;
                    }
                }
            }
            current[name] = record;
        } catch (const std::exception& e) {
            // A file that cannot be read now keeps what was known of it.
            if (previous != known.end())
                current[name] = previous->second;
            const std::string message = e.what();
            post([folder, message](HotFolderSet& set) { set.folderError(folder, message); });
        }
    }
    ::closedir(listing);

    if (announce && complete) {
        for (const auto& [name, file] : known) {
            if (current.count(name))
                continue;
            removedSeen = true;
            if (m_mode & NotifyRemovedFiles)
                post([folder, name = name](HotFolderSet& set) { set.fileRemoved(folder, name); });
        }
    }
    if (announce && (m_mode & NotifyFolderChanged) && (newSeen || changedSeen || removedSeen))
        post([folder](HotFolderSet& set) { set.folderChanged(folder); });
    if (!complete) {
        // A stop cut the listing short: files not reached yet stay known.
        for (const auto& entry : known)
            current.insert(entry);
    }
    known = std::move(current);
}

void HotFolderSet::post(std::function<void(HotFolderSet&)> emission)
{
    runOnGuiThread(
        [liveness = m_liveness, emission = std::move(emission)] {
            std::lock_guard<std::recursive_mutex> lock(liveness->mutex);
            if (liveness->set)
                emission(*liveness->set);
        },
        false);
}

HotFolder::HotFolder(const std::string& folder, unsigned int pollInterval, int mode)
    : HotFolder(folder, pollInterval, mode, &fileReadiness)
{}

HotFolder::HotFolder(const std::string& folder, unsigned int pollInterval, int mode,
                     HotFolderSet::ReadinessCheck readiness)
    : m_folder(folder), m_set(pollInterval, mode, std::move(readiness))
{
    m_set.addFolder(folder);
    m_set.fileReady.connect([this](const std::string&, const std::string& file) { fileReady(file); });
    m_set.fileRemoved.connect([this](const std::string&, const std::string& file) { fileRemoved(file); });
    m_set.folderChanged.connect([this](const std::string&) { changed(); });
    m_set.folderMissing.connect([this](const std::string&, const std::string& message) { folderMissing(message); });
    m_set.folderError.connect([this](const std::string&, const std::string& message) { folderError(message); });
}
