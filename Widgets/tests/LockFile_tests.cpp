#include "Widgets/LockFile.h"

#include "Imported/FaultJournal/ErrorLogger.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <mutex>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::int64_t mtimeOf(const std::string& path)
{
    struct stat st
    {};
    return ::lstat(path.c_str(), &st) == 0 ? std::int64_t(st.st_mtim.tv_sec) : -1;
}

// Sets the modification time to the file system's "now" less age seconds.
void ageFile(const std::string& path, int age)
{
    const std::string probe = path + ".age-probe";
    writeFile(probe, "0");
    const std::int64_t now = mtimeOf(probe);
    ::unlink(probe.c_str());
    const struct timespec times[2] = {{time_t(now - age), 0}, {time_t(now - age), 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
}

bool exists(const std::string& path)
{
    struct stat st
    {};
    return ::lstat(path.c_str(), &st) == 0;
}

std::string failureOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const std::exception& error) {
        return error.what();
    }
    return std::string();
}

class LockFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("session.xml.lock")).toStdString();
    }
    // Nothing but the lock itself (when wanted) is left in the folder.
    int entries() const { return int(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size()); }

    QTemporaryDir dir;
    std::string path;
};

TEST_F(LockFileTest, CreatesTheLockWithItsTimeoutAndRemovesItWithTheLastHandle)
{
    {
        LockFile lock(path, 300);
        EXPECT_EQ(readFile(path), "300");
        EXPECT_EQ(lock->path(), path);
        EXPECT_EQ(lock->timeout(), 300);
        struct stat st
        {};
        ASSERT_EQ(::lstat(path.c_str(), &st), 0);
        // Readable by every instance that may have to judge its expiry,
        // writable by the owner alone (within the process's umask).
        const mode_t mask = ::umask(0);
        ::umask(mask);
        EXPECT_EQ(st.st_mode & 0777, 0644u & ~mask);
        LockFile copy = lock;
        EXPECT_EQ(&copy.object(), &lock.object());
        EXPECT_EQ(entries(), 1); // no probe file left behind
    }
    EXPECT_FALSE(exists(path));
    EXPECT_EQ(entries(), 0);
}

TEST_F(LockFileTest, RefusesAFreshLockAndTakesOverAnExpiredOne)
{
    writeFile(path, "300");
    ageFile(path, 100);
    EXPECT_EQ(failureOf([&] { LockFile lock(path, 60); }), "Failed to create LockFile: " + path);
    EXPECT_EQ(readFile(path), "300");
    // Expired by the time-out the lock states (300), not the creator's (60).
    ageFile(path, 300);
    LockFile lock(path, 60);
    EXPECT_EQ(readFile(path), "60");
}

struct StaleCase
{
    const char* content;
    int age;
    bool removed;
};

class LockFileExpiry : public LockFileTest, public ::testing::WithParamInterface<StaleCase>
{};

TEST_P(LockFileExpiry, SweepRemovesOnlyExpiredLocks)
{
    const StaleCase c = GetParam();
    writeFile(path, c.content);
    ageFile(path, c.age);
    EXPECT_EQ(LockFileObject::removeExpiredLockFile(path), c.removed);
    EXPECT_EQ(exists(path), !c.removed);
    EXPECT_EQ(entries(), c.removed ? 0 : 1);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Ages, LockFileExpiry, ::testing::Values(
    StaleCase{"10",  10,  true},   // exactly the time-out old: expired
    StaleCase{"10",  11,  true},
    StaleCase{"10",  7,   false},
    StaleCase{"5",   6,   true},
    StaleCase{"100", 6,   false},
    StaleCase{"300", 297, false})); // short of the time-out by more than a clock second
// clang-format on

TEST_F(LockFileTest, UnreadableLocksAreNotRemoved)
{
    for (const char* content : {"", "abc", "0", "-5"}) {
        writeFile(path, content);
        ageFile(path, 100000);
        EXPECT_EQ(failureOf([&] { LockFileObject::removeExpiredLockFile(path); }), "Could not read lock file")
            << content;
        EXPECT_TRUE(exists(path)) << content;
    }
    ::unlink(path.c_str());
    EXPECT_FALSE(LockFileObject::removeExpiredLockFile(path)); // absent
    ASSERT_EQ(::mkdir(path.c_str(), 0755), 0);
    EXPECT_FALSE(LockFileObject::removeExpiredLockFile(path)); // not a regular file
    EXPECT_TRUE(exists(path));
}

// A pipe named like a lock (in the press's JSON folder, which the restore of
// inline sessions sweeps on the GUI thread) is refused without waiting for
// a writer, and left in place; so is a lock past the size a time-out takes.
TEST_F(LockFileTest, APipeOrAnOversizedFileUnderALockNameIsLeftAtOnce)
{
    ::unlink(path.c_str());
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    EXPECT_FALSE(LockFileObject::removeExpiredLockFile(path));
    struct stat st
    {};
    ASSERT_EQ(::lstat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    ::unlink(path.c_str());

    // Just inside the size: a time-out padded to 4096 bytes is read.
    writeFile(path, "5" + std::string(4095, ' '));
    ageFile(path, 100000);
    EXPECT_TRUE(LockFileObject::removeExpiredLockFile(path));
    EXPECT_FALSE(exists(path));
    writeFile(path, "5" + std::string(4096, ' '));
    ageFile(path, 100000);
    EXPECT_FALSE(LockFileObject::removeExpiredLockFile(path));
    EXPECT_TRUE(exists(path));
}

TEST_F(LockFileTest, PlantedLinkIsNeitherFollowedNorRemoved)
{
    const std::string target = dir.filePath(QStringLiteral("precious.txt")).toStdString();
    writeFile(target, "keep me");
    ASSERT_EQ(::symlink(target.c_str(), path.c_str()), 0);
    EXPECT_EQ(failureOf([&] { LockFile lock(path, 300); }), "Failed to create LockFile: " + path);
    EXPECT_EQ(readFile(target), "keep me");
    struct stat st
    {};
    ASSERT_EQ(::lstat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
}

TEST_F(LockFileTest, RejectsTimeoutsOutOfRange)
{
    for (int timeout : {0, -1, 86401}) {
        EXPECT_NE(failureOf([&] { LockFile lock(path, timeout); }), std::string()) << timeout;
        EXPECT_FALSE(exists(path));
    }
}

TEST(LockFileKeepAlive, PeriodIsHalfTheTimeoutInWholeSeconds)
{
    // clang-format off
    const std::pair<int, unsigned> cases[] = {{300, 150}, {301, 150}, {2, 1}, {3, 1}, {1, 1}, {86400, 43200}};
    // clang-format on
    for (const auto& [timeout, period] : cases)
        EXPECT_EQ(LockFileObject::keepAlivePeriodSeconds(timeout), period) << timeout;
}

TEST_F(LockFileTest, KeepAliveStartsOnceStopsAndRestarts)
{
    LockFile lock(path, 300);
    EXPECT_FALSE(lock->isLockKeepAliveRunning());
    lock->setLockKeepAlive(false);
    lock->setLockKeepAlive(true);
    lock->setLockKeepAlive(true);
    EXPECT_TRUE(lock->isLockKeepAliveRunning());
    lock->setLockKeepAlive(false);
    EXPECT_FALSE(lock->isLockKeepAliveRunning());
    lock->setLockKeepAlive(true);
    EXPECT_TRUE(lock->isLockKeepAliveRunning());
}

TEST_F(LockFileTest, KeepAliveRefreshesTheHeartbeat)
{
    LockFile lock(path, 2);
    ageFile(path, 1);
    const std::int64_t before = mtimeOf(path);
    lock->setLockKeepAlive(true);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (mtimeOf(path) <= before && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_GT(mtimeOf(path), before);
    EXPECT_TRUE(lock->holdsLock());
}

TEST_F(LockFileTest, RefreshRecreatesAnExpiredLockAndNoticesATakeover)
{
    LockFile lock(path, 10);
    ageFile(path, 10);
    EXPECT_TRUE(lock->refreshLockFile());
    EXPECT_GE(mtimeOf(path) + 1, mtimeOf(path)); // present again
    EXPECT_EQ(readFile(path), "10");

    // Someone swept our lock and took it: ours is gone, theirs stays theirs.
    ::unlink(path.c_str());
    writeFile(path, "77");
    EXPECT_FALSE(lock->refreshLockFile());
    EXPECT_EQ(readFile(path), "77");
    lock->releaseLockFile();
    EXPECT_EQ(readFile(path), "77");
}

// Keeps the error-log entries written while it is installed.
class RecordedErrors : public FaultJournal::ErrorLogger
{
public:
    void writeError(const std::string& message) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_errors.push_back(message);
    }
    bool has(const std::string& entry)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (std::string e : m_errors) {
            while (!e.empty() && e.back() == '\n')
                e.pop_back();
            if (e == entry)
                return true;
        }
        return false;
    }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_errors;
};

TEST_F(LockFileTest, KeepAliveLogsALockItCouldNotGetBack)
{
    auto* errors = new RecordedErrors;
    FaultJournal::ErrorLogger::install(errors);
    {
        LockFile lock(path, 2);
        // Another instance swept the lock and holds a fresh one of its own.
        ::unlink(path.c_str());
        writeFile(path, "77");
        lock->setLockKeepAlive(true);
        const std::string entry = "Failed to reacquire lock file: " + path;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!errors->has(entry) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_TRUE(errors->has(entry));
        EXPECT_FALSE(lock->holdsLock());
        lock->setLockKeepAlive(false);
    }
    FaultJournal::ErrorLogger::install(nullptr);
    EXPECT_EQ(readFile(path), "77");
}

// A helper process beside the test program.
class Helper
{
public:
    Helper(const char* mode, const std::string& lockPath, int timeout)
    {
        char exe[4096] = {};
        const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
        std::string program = std::string(exe, n > 0 ? std::size_t(n) : 0);
        program = program.substr(0, program.rfind('/') + 1) + "Widgets_lockholder";
        int in[2], out[2];
        if (::pipe(in) != 0 || ::pipe(out) != 0)
            throw std::runtime_error("pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, in[1]);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        const std::string timeoutText = std::to_string(timeout);
        char* argv[] = {program.data(), const_cast<char*>(mode), const_cast<char*>(lockPath.c_str()),
                        const_cast<char*>(timeoutText.c_str()), nullptr};
        if (posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv, environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(in[0]);
        ::close(out[1]);
        m_input = in[1];
        m_output = out[0];
    }
    ~Helper()
    {
        if (m_input >= 0)
            ::close(m_input);
        ::close(m_output);
        if (m_pid > 0 && !m_reaped) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    bool started() const { return m_pid > 0; }
    // Waits up to the bound for the "held" line.
    bool waitHeld(int milliseconds)
    {
        pollfd p{m_output, POLLIN, 0};
        if (::poll(&p, 1, milliseconds) != 1)
            return false;
        char buffer[16] = {};
        return ::read(m_output, buffer, sizeof buffer - 1) > 0 && std::string(buffer).rfind("held", 0) == 0;
    }
    // Exit code, waiting up to about ten seconds; -1 when it did not end.
    int exitCode(bool closeInput = true)
    {
        if (closeInput && m_input >= 0) {
            ::close(m_input);
            m_input = -1;
        }
        for (int i = 0; i < 6000; ++i) {
            int status = 0;
            if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_reaped = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return -1;
    }
    void kill()
    {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
        m_reaped = true;
    }

private:
    pid_t m_pid = -1;
    int m_input = -1;
    int m_output = -1;
    bool m_reaped = false;
};

TEST_F(LockFileTest, SecondProcessIsRefusedWhileTheFirstHoldsAndReleases)
{
    Helper holder("hold", path, 300);
    ASSERT_TRUE(holder.started());
    ASSERT_TRUE(holder.waitHeld(10000));
    EXPECT_EQ(readFile(path), "300");
    Helper second("try", path, 300);
    EXPECT_EQ(second.exitCode(), 3);
    EXPECT_EQ(failureOf([&] { LockFile lock(path, 300); }), "Failed to create LockFile: " + path);

    EXPECT_EQ(holder.exitCode(), 0); // input closed: it releases
    EXPECT_FALSE(exists(path));
    Helper third("try", path, 300);
    EXPECT_EQ(third.exitCode(), 0);
}

TEST_F(LockFileTest, LockOfAKilledOwnerIsTakenOverOnlyAfterItsTimeout)
{
    Helper holder("hold", path, 300);
    ASSERT_TRUE(holder.started());
    ASSERT_TRUE(holder.waitHeld(10000));
    holder.kill();
    ASSERT_TRUE(exists(path));
    EXPECT_EQ(failureOf([&] { LockFile lock(path, 30); }), "Failed to create LockFile: " + path);
    ageFile(path, 300);
    {
        LockFile lock(path, 30);
        EXPECT_EQ(readFile(path), "30");
        Helper other("try", path, 30);
        EXPECT_EQ(other.exitCode(), 3);
    }
    EXPECT_FALSE(exists(path));
}

TEST_F(LockFileTest, SweepsRacingAHolderNeverGiveTwoHolders)
{
    // The holder keeps refreshing a short lock while this process keeps
    // sweeping and trying; whenever this process holds the lock, the file is
    // its own and the holder has lost it. A time-out of 8 refreshes every
    // four seconds and leaves four seconds of slack for a loaded machine;
    // five seconds of sweeping cover one refresh.
    Helper holder("hold", path, 8);
    ASSERT_TRUE(holder.started());
    ASSERT_TRUE(holder.waitHeld(10000));
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    int taken = 0;
    while (std::chrono::steady_clock::now() < end) {
        try {
            LockFileObject::removeExpiredLockFile(path);
        } catch (const std::exception&) {
        }
        try {
            LockFile lock(path, 7);
            ++taken;
            EXPECT_EQ(readFile(path), "7");
        } catch (const std::exception&) {
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(taken, 0); // a refreshed lock never expires
    EXPECT_EQ(holder.exitCode(), 0);
}

} // namespace
