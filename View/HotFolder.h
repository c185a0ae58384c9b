// Hot folders: folders polled on a thread of their own whose complete new or
// changed files, removed files and folder changes are announced through
// signals that are always emitted on the GUI thread.
#pragma once

#include "AppServices/Signals.h"

#include <boost/shared_ptr.hpp>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>

// Whether a file is complete, that is no other process holds it open.
enum class FileReadiness {
    Ready,
    InUse,
    // The file system cannot tell; the watcher then waits until the file
    // stays unchanged from one scan to the next.
    Unknown,
};

// Takes and drops a write lease, which the kernel grants only while no other
// descriptor of the file is open.
FileReadiness fileReadiness(const std::string& path);

class HotFolderSet
{
public:
    enum NotificationMode {
        NotifyFolderChanged = 1,
        NotifyReadyFiles = 2,
        NotifyRemovedFiles = 4,
    };
    using ReadinessCheck = std::function<FileReadiness(const std::string& path)>;

    HotFolderSet(unsigned int pollInterval, int mode);
    // With another test of completeness than fileReadiness.
    HotFolderSet(unsigned int pollInterval, int mode, ReadinessCheck readiness);
    // Stops forgetting the folders; notifications still queued for the GUI
    // thread are dropped.
    ~HotFolderSet();
    HotFolderSet(const HotFolderSet&) = delete;
    HotFolderSet& operator=(const HotFolderSet&) = delete;

    boost::signals2::signal<void(const std::string& folder, const std::string& file)> fileReady;
    boost::signals2::signal<void(const std::string& folder, const std::string& file)> fileRemoved;
    boost::signals2::signal<void(const std::string& folder)> folderChanged;
    boost::signals2::signal<void(const std::string& folder, const std::string& message)> folderMissing;
    boost::signals2::signal<void(const std::string& folder, const std::string& message)> folderError;

    // A new folder is first scanned at the next poll, which announces the
    // files already in it.
    bool addFolder(const std::string& folder);
    bool removeFolder(const std::string& folder);
    std::set<std::string> folders() const;

    unsigned int pollInterval() const { return m_pollInterval; }
    // A running set restarts, scanning at once on the calling thread.
    void setPollInterval(unsigned int milliseconds);

    // Scans every folder once on the calling thread, announcing unless
    // quiet, then starts the watcher; false when already running.
    bool start(bool quiet);
    // Ends a scan in progress early, joins the watcher; forget drops the
    // folders. False when not running.
    bool stop(bool forget);
    bool isRunning() const { return m_running; }

private:
    struct FileStamp
    {
        std::int64_t modifiedNs;
        std::int64_t size;
        bool operator==(const FileStamp&) const = default;
    };
    struct KnownFile
    {
        FileStamp stamp;
        // Seen new or changed but not yet complete: tested again at every scan.
        bool pending;
    };
    using FileList = std::map<std::string, KnownFile>;
    struct Liveness;

    void run();
    void scanAll(bool announce);
    void scanFolder(const std::string& folder, FileList& known, bool announce);
    void post(std::function<void(HotFolderSet&)> emission);

    unsigned int m_pollInterval;
    int m_mode;
    bool m_running = false;
    std::mutex m_watcherMutex;
    std::condition_variable m_wakeUp;
    bool m_stop = false;
    // Set before stop waits for the watcher mutex, so that a long scan ends early.
    std::atomic<bool> m_stopRequested{false};
    mutable std::mutex m_folderMutex;
    std::map<std::string, FileList> m_folders;
    std::thread m_watcher;
    ReadinessCheck m_readiness;
    boost::shared_ptr<Liveness> m_liveness;
};

// One hot folder; its notifications carry no folder.
class HotFolder
{
public:
    HotFolder(const std::string& folder, unsigned int pollInterval, int mode);
    HotFolder(const std::string& folder, unsigned int pollInterval, int mode, HotFolderSet::ReadinessCheck readiness);
    HotFolder(const HotFolder&) = delete;
    HotFolder& operator=(const HotFolder&) = delete;

    boost::signals2::signal<void(const std::string& file)> fileReady;
    boost::signals2::signal<void(const std::string& file)> fileRemoved;
    boost::signals2::signal<void()> changed;
    boost::signals2::signal<void(const std::string& message)> folderMissing;
    boost::signals2::signal<void(const std::string& message)> folderError;

    const std::string& folder() const { return m_folder; }
    unsigned int pollInterval() const { return m_set.pollInterval(); }
    void setPollInterval(unsigned int milliseconds) { m_set.setPollInterval(milliseconds); }
    bool start(bool quiet) { return m_set.start(quiet); }
    bool stop(bool forget) { return m_set.stop(forget); }
    bool isRunning() const { return m_set.isRunning(); }

private:
    std::string m_folder;
    HotFolderSet m_set;
};
