#include "AppServices/ErrorLogger.h"
#include "AppServices/LogStreams.h"
#include "AppServices/LoggingFolder.h"
#include "AppServices/RunOutcome.h"
#include "AppServices/tests/WriteFailures.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <sstream>
#include <sys/resource.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <poll.h>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <unistd.h>
#include <thread>

namespace {

std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::stringstream s(text);
    for (std::string l; std::getline(s, l);)
        out.push_back(l);
    return out;
}

// The message part of a log line: what follows the time and " : ".
std::string messageOf(const std::string& line)
{
    const auto p = line.find(" : ");
    return p == std::string::npos ? "<no separator>" : line.substr(p + 3);
}

struct Fork : ErrorLoggerFork
{
    void writeInfo(const std::string& l) override { received.push_back("I " + l); }
    void writeError(const std::string& l) override { received.push_back("E " + l); }
    std::vector<std::string> received;
};

class ErrorLoggerTest : public ::testing::Test
{
protected:
    void SetUp() override { setLoggingFolder(dir.str("logs")); }
    void TearDown() override
    {
        FaultJournal::ErrorLogger::install(nullptr);
        LoggingFolderSetting::reset();
    }
    TempFolder dir;
};

TEST(ErrorLoggerFormat, EndsEveryLineWithExactlyOneLineFeed)
{
    const std::pair<std::string, std::string> cases[] = {
        {"", "\n"},           {"Couldn't get local date and time", "Couldn't get local date and time\n"},
        {"ends\n", "ends\n"}, {"crlf\r\n", "crlf\r\n"},
        {"cr\r", "cr\r\n"},
    };
    for (const auto& [message, expectedTail] : cases) {
        const std::string line = formatLogLine(message);
        EXPECT_EQ(line.substr(line.find(" : ") + 3), expectedTail);
        EXPECT_EQ(line.find(" : "), 29u) << line; // "YYYY-MM-DDThh:mm:ss.mmm+hh:mm"
    }
}

TEST_F(ErrorLoggerTest, WritesUserOnlyLogFileInAMissingFolderAndAppends)
{
    auto* logger = new ErrorLogger;
    FaultJournal::ErrorLogger::install(logger);
    ASSERT_TRUE(logger->hasLogFile());
    logErrorStream() << "first " << 1 << '\n';
    logInfoStream() << "second" << std::endl;
    FaultJournal::infoPrint("third");
    const std::string path = dir.str("logs/Chromaplan.log");
    EXPECT_EQ(logger->logFilePath(), path);
    struct stat st
    {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    auto l = lines(readAll(path));
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(messageOf(l[0]), "first 1");
    EXPECT_EQ(messageOf(l[1]), "second");
    EXPECT_EQ(messageOf(l[2]), "third");

    // A second run appends; a file made world-writable elsewhere is closed down.
    FaultJournal::ErrorLogger::install(nullptr);
    ::chmod(path.c_str(), 0666);
    FaultJournal::ErrorLogger::install(new ErrorLogger);
    logInfoStream() << "next run\n";
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(lines(readAll(path)).size(), 4u);
}

TEST_F(ErrorLoggerTest, ListenersGetFormattedLinesInOrderAndCanBeRemoved)
{
    auto* logger = new ErrorLogger;
    FaultJournal::ErrorLogger::install(logger);
    auto a = std::make_shared<Fork>();
    auto b = std::make_shared<Fork>();
    logger->addFork(a);
    logger->addFork(b);
    logger->addFork(a);
    logErrorStream() << "E1\n";
    EXPECT_EQ(a->received.size(), 2u);
    EXPECT_EQ(b->received.size(), 1u);
    EXPECT_EQ(b->received[0].substr(0, 2), "E ");
    EXPECT_EQ(messageOf(b->received[0]), "E1\n");
    EXPECT_TRUE(logger->removeFork(a));
    EXPECT_TRUE(logger->removeFork(b));
    EXPECT_FALSE(logger->removeFork(b));
    logInfoStream() << "I1\n";
    EXPECT_EQ(a->received.size(), 3u); // the second registration of a stays
    EXPECT_EQ(a->received.back().substr(0, 2), "I ");
    EXPECT_EQ(b->received.size(), 1u);
}

TEST_F(ErrorLoggerTest, LinesFromSeveralThreadsStayWhole)
{
    FaultJournal::ErrorLogger::install(new ErrorLogger);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 100; ++i)
                logInfoStream() << "worker " << t << " message " << i << '\n';
        });
    for (auto& th : threads)
        th.join();
    const auto l = lines(readAll(dir.str("logs/Chromaplan.log")));
    ASSERT_EQ(l.size(), 400u);
    std::vector<int> next(4, 0);
    for (const auto& line : l) {
        int t = -1, i = -1;
        ASSERT_EQ(std::sscanf(messageOf(line).c_str(), "worker %d message %d", &t, &i), 2) << line;
        EXPECT_EQ(i, next[static_cast<std::size_t>(t)]++);
    }
}

TEST_F(ErrorLoggerTest, WorksWithoutAFileWhenTheFolderCannotBeMade)
{
    std::ofstream(dir.path / "blocked") << "a file, not a folder";
    setLoggingFolder(dir.str("blocked/logs"));
    testing::internal::CaptureStderr();
    auto* logger = new ErrorLogger;
    const std::string err = testing::internal::GetCapturedStderr();
    FaultJournal::ErrorLogger::install(logger);
    EXPECT_FALSE(logger->hasLogFile());
    EXPECT_NE(err.find("Cannot create the log folder " + dir.str("blocked/logs")), std::string::npos) << err;
    auto f = std::make_shared<Fork>();
    logger->addFork(f);
    logErrorStream() << "still delivered\n";
    EXPECT_EQ(f->received.size(), 1u);
}

// A log file that cannot be opened is said once on standard error: the user
// who asked for a log learns why it stays empty; listeners still get every line.
TEST_F(ErrorLoggerTest, SaysOnStandardErrorWhenTheLogFileCannotBeOpened)
{
    // A folder where the file would be: it exists but takes no writes.
    std::filesystem::create_directories(dir.path / "logs" / "Chromaplan.log");
    testing::internal::CaptureStderr();
    auto* logger = new ErrorLogger;
    const std::string err = testing::internal::GetCapturedStderr();
    FaultJournal::ErrorLogger::install(logger);
    EXPECT_FALSE(logger->hasLogFile());
    EXPECT_NE(err.find("Cannot open the log file " + dir.str("logs/Chromaplan.log")), std::string::npos) << err;
    auto f = std::make_shared<Fork>();
    logger->addFork(f);
    logErrorStream() << "still delivered\n";
    EXPECT_EQ(f->received.size(), 1u);
}

// Listeners come and go on the GUI thread while workers log: every line
// still reaches the file whole, and each listener gets the lines logged
// while it is registered.
TEST_F(ErrorLoggerTest, ListenersAddedAndRemovedWhileOtherThreadsLogKeepEveryLine)
{
    // Called from every logging thread at once.
    struct SharedFork : ErrorLoggerFork
    {
        void writeInfo(const std::string& l) override { keep(l); }
        void writeError(const std::string& l) override { keep(l); }
        void keep(const std::string& l)
        {
            std::lock_guard<std::mutex> lock(mutex);
            last = l;
        }
        std::mutex mutex;
        std::string last;
    };
    auto* logger = new ErrorLogger;
    FaultJournal::ErrorLogger::install(logger);
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < 3; ++t)
        threads.emplace_back([t, &go] {
            while (!go)
                std::this_thread::yield();
            for (int i = 0; i < 3000; ++i)
                logInfoStream() << "worker " << t << " message " << i << '\n';
        });
    std::vector<std::shared_ptr<SharedFork>> forks;
    go = true;
    for (int k = 0; k < 3000; ++k) {
        forks.push_back(std::make_shared<SharedFork>());
        logger->addFork(forks.back());
        if (k % 3 == 2)
            EXPECT_TRUE(logger->removeFork(forks[std::size_t(k - 1)]));
    }
    for (auto& th : threads)
        th.join();
    logInfoStream() << "last\n";
    EXPECT_EQ(lines(readAll(dir.str("logs/Chromaplan.log"))).size(), 9001u);
    for (std::size_t k = 0; k < forks.size(); ++k)
        if (k % 3 != 1)
            EXPECT_EQ(messageOf(forks[k]->last), "last\n") << k;
}

// Whether the thread sleeps, on a lock it waits for say: its state in /proc.
// Read by hand: a stream's read of a thread that has just ended throws.
bool threadSleeps(pid_t tid)
{
    const std::string path = "/proc/self/task/" + std::to_string(tid) + "/stat";
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char buffer[512];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    ::close(fd);
    if (n <= 0)
        return false;
    const std::string stat(buffer, std::size_t(n));
    const auto name = stat.rfind(')');
    return name != std::string::npos && name + 2 < stat.size() && stat[name + 2] == 'S';
}

// A listener added or removed while a line goes into the file waits for that
// line: the line reaches the listeners there were when it was logged, and
// the list is never changed under the writer. The log file is a pipe whose
// reader holds the line in the middle of its write; the change is let go
// on once it has ended or waits on the logger.
TEST_F(ErrorLoggerTest, AListenerAddedOrRemovedWhileALineIsWrittenTakesEffectAfterThatLine)
{
    // clang-format off
    const struct { const char* what; bool add; std::size_t linesForTheListener; } cases[] = {
        {"added while the line is written",   true,  0},
        {"removed while the line is written", false, 1},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string folder = dir.str("logs");
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        const std::string file = folder + "/Chromaplan.log";
        ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0) << std::strerror(errno);
        // Open first, so that the logger's open of the pipe does not wait.
        const int reader = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(reader, 0) << std::strerror(errno);
        const int pipeSize = ::fcntl(reader, F_GETPIPE_SZ);
        ASSERT_GT(pipeSize, 0);
        auto logger = std::make_unique<ErrorLogger>();
        ASSERT_TRUE(logger->hasLogFile());
        auto stays = std::make_shared<Fork>();
        auto listener = std::make_shared<Fork>();
        logger->addFork(stays);
        if (!c.add)
            logger->addFork(listener);

        // Twice what the pipe holds: the write waits for the reader.
        const std::string message(std::size_t(pipeSize) * 2, 'x');
        const std::size_t lineSize = formatLogLine(message).size();
        std::thread writer([&] { logger->writeInfo(message); });
        int queued = 0;
        while (queued == 0) {
            ASSERT_EQ(::ioctl(reader, FIONREAD, &queued), 0);
            std::this_thread::yield();
        }
        std::atomic<pid_t> changerId{0};
        std::atomic<bool> changed{false};
        std::thread changer([&] {
            changerId = ::gettid();
            if (c.add)
                logger->addFork(listener);
            else
                EXPECT_TRUE(logger->removeFork(listener));
            changed = true;
        });
        while (!changed && !(changerId != 0 && threadSleeps(changerId)))
            std::this_thread::yield();

        std::string received;
        char buffer[4096];
        while (received.size() < lineSize) {
            pollfd in{reader, POLLIN, 0};
            ASSERT_GE(::poll(&in, 1, -1), 0);
            const ssize_t n = ::read(reader, buffer, sizeof buffer);
            if (n > 0)
                received.append(buffer, std::size_t(n));
        }
        writer.join();
        changer.join();
        ::close(reader);
        EXPECT_EQ(received.size(), lineSize);
        EXPECT_EQ(messageOf(received), message + "\n");
        EXPECT_EQ(stays->received.size(), 1u);
        EXPECT_EQ(listener->received.size(), c.linesForTheListener);
        logger.reset();
    }
}

} // namespace

namespace {

// A file size limit of the process: writes past it fail (EFBIG) after
// writing what fits, as on a disk that fills in the middle of a line.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_saved);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        m_set = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_handler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool set() const { return m_set; }

private:
    rlimit m_saved{};
    void (*m_handler)(int) = SIG_DFL;
    bool m_set = false;
};

// A log whose disk fills while a line is written keeps its whole lines:
// the line that does not fit is taken back, not left cut; the run is told
// once, on the error stream and as its failure, with the file and the
// reason; lines that fit again later are written.
TEST_F(ErrorLoggerTest, ALogThatStopsFittingKeepsItsWholeLinesAndTellsTheRunOnce)
{
    struct Refusal
    {
        const char* what;
        const char* reason;
    };
    const Refusal refusals[] = {{"a file size limit", "File too large"}, {"a full disk", "No space left on device"}};
    int met = 0;
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.what);
        resetRunOutcome();
        const std::string folder = dir.str(std::string("logs-") + std::to_string(met) + r.what[2]);
        std::filesystem::create_directories(folder);
        std::unique_ptr<FullDisk> full;
        if (std::string(r.what) == "a full disk") {
            full = std::make_unique<FullDisk>(folder);
            if (!full->available()) {
                std::printf("not run here: %s\n", r.what);
                continue;
            }
        }
        setLoggingFolder(folder);
        auto* logger = new ErrorLogger;
        FaultJournal::ErrorLogger::install(logger);
        ASSERT_TRUE(logger->hasLogFile());
        logInfoStream() << "first\n";
        const std::string before = readAll(logger->logFilePath());
        // A line longer than what is left: the first bytes of it fit.
        const std::string longLine(5000, 'x');
        testing::internal::CaptureStderr();
        {
            std::unique_ptr<FileSizeLimit> limit;
            if (full) {
                ASSERT_TRUE(full->fill());
            } else {
                // Room for the short lines, and for the error stream the test reads.
                limit = std::make_unique<FileSizeLimit>(rlim_t(before.size() + 1000));
                ASSERT_TRUE(limit->set());
            }
            logInfoStream() << longLine << '\n';
            logErrorStream() << "third\n";
            logInfoStream() << longLine << '\n';
        }
        const std::string told = testing::internal::GetCapturedStderr();
        ++met;
        const std::string after = readAll(logger->logFilePath());
        // Whole lines only: what was there, and a line that still fits into
        // the room left (the short one), never a part of the long one.
        ASSERT_FALSE(after.empty());
        EXPECT_EQ(after.back(), '\n');
        EXPECT_EQ(after.rfind(before, 0), 0u);
        EXPECT_EQ(after.find(std::string(100, 'x')), std::string::npos);
        for (const std::string& line : lines(after))
            EXPECT_TRUE(messageOf(line) == "first" || messageOf(line) == "third") << line;
        const std::string expected = "ChromacoreAssistant: the log file " + logger->logFilePath()
                                     + " cannot be written (" + r.reason + "); its later lines are missing.\n";
        EXPECT_EQ(told, expected);
        EXPECT_EQ(runFailures(),
                  (std::vector<std::string>{"the log " + logger->logFilePath() + " could not be written: " + r.reason
                                            + "; its later lines are missing"}));
        FaultJournal::ErrorLogger::install(nullptr);
        full.reset();
    }
    EXPECT_GE(met, 1);
    resetRunOutcome();
}

} // namespace
