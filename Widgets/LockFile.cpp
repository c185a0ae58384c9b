// Lock files: exclusive creation that follows no links, refresh through the
// descriptor held, expiry against the file system's clock, and a sweep that
// removes only the expired file it tested.
#include "Widgets/LockFile.h"

#include "Imported/FaultJournal/ErrorLogger.h"
#include "Imported/WideFileShared/RegularFile.h"

#include <boost/chrono.hpp>
#include <boost/thread/condition_variable.hpp>
#include <boost/thread/mutex.hpp>
#include <boost/thread/thread.hpp>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <ostream>
#include <random>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kMaximumTimeout = 86400;
// A lock file holds its time-out in seconds; a larger file is no lock of ours.
constexpr std::uint64_t kMaxLockFileBytes = 4096;

void logError(const std::string& text) { FaultJournal::ErrorLogger::instance().errorStream() << text << '\n'; }

std::string uniqueSibling(const std::string& path, const char* suffix)
{
    static std::mt19937_64 generator{std::random_device{}()};
    static boost::mutex generatorMutex;
    std::uint64_t value = 0;
    {
        boost::lock_guard<boost::mutex> lock(generatorMutex);
        value = generator();
    }
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, ".%ld.%016llx", long(::getpid()), static_cast<unsigned long long>(value));
    return path + buffer + suffix;
}

// Closes a C stream when it goes out of scope.
struct StreamCloser
{
    std::FILE* stream;
    ~StreamCloser()
    {
        if (stream)
            std::fclose(stream);
    }
};

// The file system's present time: the modification time of a fresh probe
// file next to the lock, removed at once.
std::int64_t fileSystemNow(const std::string& path)
{
    const std::string probe = uniqueSibling(path, ".tmp");
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        throw std::runtime_error("Could not create temp file");
    struct stat st
    {};
    const bool written = ::write(fd, "0", 1) == 1 && ::fstat(fd, &st) == 0;
    ::close(fd);
    ::unlink(probe.c_str());
    if (!written)
        throw std::runtime_error("Could not create temp file");
    return std::int64_t(st.st_mtim.tv_sec);
}

// Reads the time-out stated in the lock; a lock stating none (or a value
// that is not positive) cannot be judged.
std::int64_t statedTimeout(std::FILE* stream)
{
    int value = 0;
    if (std::fseek(stream, 0, SEEK_SET) != 0 || std::fscanf(stream, "%d", &value) != 1 || value <= 0)
        throw std::runtime_error("Could not read lock file");
    return value;
}

bool staleAt(const std::string& path, std::FILE* stream, std::int64_t& now, struct stat& tested)
{
    const std::int64_t timeout = statedTimeout(stream);
    now = fileSystemNow(path);
    if (::fstat(::fileno(stream), &tested) != 0)
        throw std::runtime_error("Could not read the time of lock file " + path + ": " + std::strerror(errno));
    return now >= std::int64_t(tested.st_mtim.tv_sec) + timeout;
}

} // namespace

struct LockFileObject::Private
{
    std::FILE* held = nullptr;
    dev_t device = 0;
    ino_t inode = 0;
    boost::thread thread;
    mutable boost::mutex mutex;
    boost::condition_variable wake;
    bool stop = false;
};

LockFileObject::LockFileObject(const std::string& path, int timeout)
    : m_path(path), m_timeout(timeout), d(std::make_unique<Private>())
{
    if (timeout < 1 || timeout > kMaximumTimeout)
        throw std::runtime_error("Failed to create LockFile: " + path + " (time-out out of range)");
    d->held = createLockFile();
}

LockFileObject::~LockFileObject()
{
    stopLockKeepAlive();
    releaseLockFile();
}

bool LockFileObject::holdsLock() const
{
    boost::lock_guard<boost::mutex> lock(d->mutex);
    return d->held != nullptr;
}

std::FILE* LockFileObject::createLockFile()
{
    const auto openExclusive = [this]() -> std::FILE* {
        const int fd = ::open(m_path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0)
            return nullptr;
        std::FILE* stream = ::fdopen(fd, "w+b");
        if (!stream) {
            ::close(fd);
            ::unlink(m_path.c_str());
        }
        return stream;
    };
    std::FILE* stream = openExclusive();
    if (!stream) {
        removeExpiredLockFile(m_path);
        stream = openExclusive();
    }
    if (!stream)
        throw std::runtime_error("Failed to create LockFile: " + m_path);
    struct stat st
    {};
    if (std::fprintf(stream, "%d", m_timeout) < 0 || std::fflush(stream) != 0 || ::fstat(::fileno(stream), &st) != 0) {
        std::fclose(stream);
        ::unlink(m_path.c_str());
        throw std::runtime_error("Failed to create LockFile: " + m_path);
    }
    d->device = st.st_dev;
    d->inode = st.st_ino;
    return stream;
}

bool LockFileObject::pathIsOurs() const
{
    struct stat st
    {};
    return ::lstat(m_path.c_str(), &st) == 0 && st.st_dev == d->device && st.st_ino == d->inode;
}

bool LockFileObject::isLockStale(const std::string& path, std::FILE* stream, std::int64_t& now)
{
    struct stat tested
    {};
    return staleAt(path, stream, now, tested);
}

bool LockFileObject::removeExpiredLockFile(const std::string& path)
{
    // Through the one reader: a pipe or a device planted under a lock's
    // name is refused at once, where an open would wait for a writer.
    WideFile::RegularFileRead result = WideFile::RegularFileRead::Ok;
    std::string reason;
    std::FILE* stream =
        WideFile::OpenRegularFileStream(path, kMaxLockFileBytes, result, reason, WideFile::FileLinks::Refuse);
    if (!stream)
        return false;
    StreamCloser closer{stream};
    std::int64_t now = 0;
    struct stat tested
    {};
    if (!staleAt(path, stream, now, tested))
        return false;

    // Move the file aside and remove it only when it is still the one
    // tested; a lock created or refreshed meanwhile goes back in place.
    const std::string aside = uniqueSibling(path, ".expired");
    if (::rename(path.c_str(), aside.c_str()) != 0) {
        if (errno != ENOENT)
            logError("Could not remove expired lock file " + path + ": " + std::strerror(errno));
        return false;
    }
    struct stat moved
    {};
    const bool same = ::lstat(aside.c_str(), &moved) == 0 && moved.st_dev == tested.st_dev
                      && moved.st_ino == tested.st_ino && moved.st_mtim.tv_sec == tested.st_mtim.tv_sec;
    if (!same) {
        if (::link(aside.c_str(), path.c_str()) != 0)
            logError("Could not put back lock file " + path + ": " + std::strerror(errno));
        ::unlink(aside.c_str());
        return false;
    }
    if (::unlink(aside.c_str()) != 0) {
        logError("Could not remove expired lock file " + path + ": " + std::strerror(errno));
        return false;
    }
    return true;
}

bool LockFileObject::refreshLockFile()
{
    try {
        if (!d->held) {
            d->held = createLockFile();
            return true;
        }
        if (!pathIsOurs()) {
            logError("Lock file was taken over: " + m_path);
            std::fclose(d->held);
            d->held = nullptr;
            d->held = createLockFile();
            return true;
        }
        std::int64_t now = 0;
        if (isLockStale(m_path, d->held, now)) {
            std::fclose(d->held);
            d->held = nullptr;
            if (pathIsOurs())
                ::unlink(m_path.c_str());
            d->held = createLockFile();
            return true;
        }
        const struct timespec times[2] = {{time_t(now), 0}, {time_t(now), 0}};
        if (::futimens(::fileno(d->held), times) != 0)
            throw std::runtime_error("Could not refresh lock file " + m_path + ": " + std::strerror(errno));
        return true;
    } catch (const std::exception& error) {
        logError(error.what());
        return false;
    }
}

unsigned LockFileObject::keepAlivePeriodSeconds(int timeout)
{
    const unsigned half = unsigned(timeout) / 2u;
    return half == 0 ? 1u : half;
}

void LockFileObject::lockKeepAlive()
{
    boost::unique_lock<boost::mutex> lock(d->mutex);
    const auto period = boost::chrono::seconds(keepAlivePeriodSeconds(m_timeout));
    auto deadline = boost::chrono::steady_clock::now() + period;
    while (!d->stop) {
        if (d->wake.wait_until(lock, deadline) == boost::cv_status::no_timeout)
            continue; // woken: look at the stop flag, keep the same deadline
        if (d->stop)
            break;
        if (!refreshLockFile())
            logError("Failed to reacquire lock file: " + m_path);
        deadline = boost::chrono::steady_clock::now() + period;
    }
}

void LockFileObject::setLockKeepAlive(bool on)
{
    if (on) {
        if (isLockKeepAliveRunning())
            return;
        d->thread = boost::thread([this] { lockKeepAlive(); });
    } else {
        stopLockKeepAlive();
    }
}

bool LockFileObject::isLockKeepAliveRunning() const { return d->thread.joinable(); }

void LockFileObject::stopLockKeepAlive()
{
    if (!d->thread.joinable())
        return;
    {
        boost::lock_guard<boost::mutex> lock(d->mutex);
        d->stop = true;
    }
    d->wake.notify_all();
    d->thread.join();
    d->stop = false;
}

void LockFileObject::releaseLockFile()
{
    if (!d->held)
        return;
    // Remove the file only while it is still ours: a lock that another
    // instance took over after ours expired belongs to that instance.
    const bool ours = pathIsOurs();
    std::fclose(d->held);
    d->held = nullptr;
    if (ours && ::unlink(m_path.c_str()) != 0 && errno != ENOENT)
        logError("Could not delete LockFile: " + m_path);
}

LockFile::LockFile(const std::string& path, int timeout) : m_object(new LockFileObject(path, timeout)) {}
