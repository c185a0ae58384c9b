// Chart identifiers: host part, counter file, fallbacks and file safety.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

#include "RirAreviLib/layout/ChartIdCounter.h"
#include "RirAreviLib/layout/instruments/ISis.h"

namespace fs = std::filesystem;

namespace {

// Gives a test its own directory, named after the running test and the process id, and removes it
// when the object goes out of scope. Two objects in one test get the same path, so creating the
// second wipes what the first put there.
struct Folder
{
    Folder()
    {
        path = fs::temp_directory_path()
               / ("rirarevi_chartid_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())
                  + "_" + std::to_string(::getpid()));
        // Clears what a crashed run with the same process id may have left; a stale counter file
        // would change the expected identifiers.
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~Folder()
    {
        // The overload taking an error code reports failure instead of throwing, which matters
        // because an exception leaving a destructor ends the program.
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    fs::path counter() const { return path / "kqrstcid.dat"; }
    // The temporary stream is closed at the end of the statement, so the bytes are on disk before
    // the identifier is made.
    void writeCounter(const std::string& bytes) const { std::ofstream(counter(), std::ios::binary) << bytes; }
    std::string readCounter() const
    {
        // A file that cannot be opened reads as an empty string, so a missing file and an empty
        // one look the same here.
        std::ifstream in(counter(), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    fs::path path;
};

int32_t address192_168_1_10(uint32_t& a)
{
    // The first octet sits in the lowest byte, giving 0x0A01A8C0. In hexadecimal without the
    // leading zero that is A01A8C0, the first seven characters of the expected identifiers.
    a = 192u | 168u << 8 | 1u << 16 | 10u << 24;
    return 0;
}
int32_t address10_0_0_1(uint32_t& a)
{
    a = 10u | 1u << 24;
    return 0;
}
// A non-zero return means no address was found, which makes the identifier fall back to the random
// value.
int32_t noAddress(uint32_t&) { return -1; }

ChartIdSources sources(const Folder& folder, int32_t (*host)(uint32_t&), uint32_t random = 0)
{
    ChartIdSources s;
    s.hostAddress = host;
    s.tempFolder = folder.path;
    // Captured by value, because the returned object outlives this function's parameter.
    s.random = [random] { return random; };
    return s;
}

TEST(ChartIdCounter, IdentifiersFromAddressAndCounter)
{
    struct Case
    {
        std::string before;
        int32_t (*host)(uint32_t&);
        uint32_t random;
        std::string id;
        std::string after;
    };
    // The last three characters are the advanced counter: byte 4 gives 005. 0xFF wraps to 1, not
    // 0, an empty file counts as 0, and of several bytes just the first is used while the rest are
    // dropped on writing. Without an address, 32767 shows up as 7FFF followed by 000.
    const Case cases[] = {
        {"\x04", address192_168_1_10, 0, "A01A8C0005", "\x05"},
        {"\x04", address10_0_0_1, 0, "100000A005", "\x05"},
        {"\xFE", address192_168_1_10, 0, "A01A8C00FF", "\xFF"},
        {"\xFF", address192_168_1_10, 0, "A01A8C0001", "\x01"},
        {"", address192_168_1_10, 0, "A01A8C0001", "\x01"},
        {"\x09\x50\x60", address192_168_1_10, 0, "A01A8C000A", "\x0A"},
        {"\x04", noAddress, 32767, "7FFF000005", "\x05"},
        {"\x04", noAddress, 0, "0000000005", "\x05"},
    };
    for (const auto& c : cases) {
        Folder folder;
        folder.writeCounter(c.before);
        EXPECT_EQ(makeChartIdentifier(sources(folder, c.host, c.random)), c.id);
        EXPECT_EQ(folder.readCounter(), c.after) << c.id;
    }
}

TEST(ChartIdCounter, MissingFileStartsFromARandomByteAndContinues)
{
    Folder folder;
    // The low byte of 0x1234 is the starting counter, used as it is and not advanced: 0x34 gives
    // 034.
    EXPECT_EQ(makeChartIdentifier(sources(folder, address192_168_1_10, 0x1234)), "A01A8C0034");
    EXPECT_EQ(folder.readCounter(), "\x34");
    // The file now exists, so its 0x34 is advanced to 0x35 and the random value plays no part.
    EXPECT_EQ(makeChartIdentifier(sources(folder, address192_168_1_10, 0x1234)), "A01A8C0035");
    // Without a folder the counter is the random byte and nothing is written.
    ChartIdSources none = sources(folder, address192_168_1_10, 7);
    none.tempFolder.clear();
    EXPECT_EQ(makeChartIdentifier(none), "A01A8C0007");
}

// A link planted in the folder is never followed, so the file it points at
// is left alone; the identifier is still made.
TEST(ChartIdCounter, SymbolicLinkIsNotFollowed)
{
    Folder folder;
    const fs::path victim = folder.path / "victim";
    std::ofstream(victim, std::ios::binary) << "precious";
    fs::create_symlink(victim, folder.counter());
    // The ending 042 is the random byte, which shows that the counter was not taken from the
    // linked file.
    EXPECT_EQ(makeChartIdentifier(sources(folder, address192_168_1_10, 0x42)), "A01A8C0042");
    std::ifstream in(victim, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), "precious");

    // This has the same path as the first folder, so its constructor deletes the link and the
    // victim. The check of the victim has to come before it.
    Folder other;
    fs::create_directory(other.counter()); // not a regular file
    EXPECT_EQ(makeChartIdentifier(sources(other, address192_168_1_10, 0x43)), "A01A8C0043");
}

// A write that fails (here: the file-size limit) leaves the last value in
// place, so the next chart does not repeat an earlier identifier.
TEST(ChartIdCounter, FailedWriteKeepsTheLastValue)
{
    Folder folder;
    folder.writeCounter("\x04");
    struct rlimit old
    {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // Exceeding the file-size limit raises SIGXFSZ, whose default action kills the process.
    // Ignoring it turns the event into an ordinary write error.
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit none = old;
    // Lowering just the soft limit lets an unprivileged process raise it again afterwards.
    none.rlim_cur = 0;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &none), 0);
    // The result is kept and checked later, so that the limit is lifted before the test framework
    // may have to write a report to a file.
    const std::string id = makeChartIdentifier(sources(folder, address192_168_1_10, 0));
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldSignal);
    EXPECT_EQ(id, "A01A8C0005");
    EXPECT_EQ(folder.readCounter(), "\x04");
}

// A counter file of another user is neither read nor written.
TEST(ChartIdCounter, FileOfAnotherUserIsLeftAlone)
{
    // Changing a file's owner to another user normally needs root, so the test is skipped for
    // other accounts.
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs to hand a file to another user";
    Folder folder;
    folder.writeCounter("\x04");
    ASSERT_EQ(::chown(folder.counter().c_str(), 65534, 65534), 0);
    EXPECT_EQ(makeChartIdentifier(sources(folder, address192_168_1_10, 0x42)), "A01A8C0042");
    EXPECT_EQ(folder.readCounter(), "\x04");
}

// Many threads advancing one file each get their own counter value.
TEST(ChartIdCounter, ConcurrentCallsNeverShareAValue)
{
    Folder folder;
    // The length is given explicitly because a literal starting with a zero byte would convert to
    // an empty string.
    folder.writeCounter(std::string(1, '\0'));
    // The 160 calls stay below 255, so the counter cannot wrap and repeat a value within the test.
    constexpr int kThreads = 8, kCalls = 20;
    // Sized up front with one list per thread, so the threads append without a lock and the outer
    // vector never reallocates.
    std::vector<std::vector<std::string>> ids(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kCalls; ++i)
                ids[t].push_back(makeChartIdentifier(sources(folder, address192_168_1_10)));
        });
    }
    for (auto& th : threads)
        th.join();
    std::set<std::string> all;
    for (const auto& list : ids)
        all.insert(list.begin(), list.end());
    EXPECT_EQ(all.size(), static_cast<std::size_t>(kThreads * kCalls));
    // The final byte must be 160: an update lost between two threads would leave it lower.
    EXPECT_EQ(folder.readCounter(), std::string(1, static_cast<char>(kThreads * kCalls)));
}

TEST(ChartIdCounter, OwnGeneratorStaysInRange)
{
    std::set<uint32_t> seen;
    for (int i = 0; i < 1000; ++i) {
        const uint32_t v = chartIdRandom();
        EXPECT_LE(v, 32767u);
        seen.insert(v);
    }
    // With 32768 possible values, 1000 draws give about 985 different ones on average, so 900
    // leaves ample room for chance.
    EXPECT_GT(seen.size(), 900u);
}

TEST(ChartIdCounter, TemporaryFolderFromTheEnvironment)
{
    const char* oldZq = std::getenv("ZQ_TMP");
    const char* oldTmp = std::getenv("TMPDIR");
    // Copied at once, since later calls that change the environment may invalidate the pointers
    // from getenv.
    const std::string savedZq = oldZq ? oldZq : "", savedTmp = oldTmp ? oldTmp : "";
    ::setenv("ZQ_TMP", "/zq/tmp", 1);
    ::setenv("TMPDIR", "/other", 1);
    EXPECT_EQ(chartIdTempFolder(), fs::path("/zq/tmp"));
    ::unsetenv("ZQ_TMP");
    EXPECT_EQ(chartIdTempFolder(), fs::path("/other"));
    ::unsetenv("TMPDIR");
    EXPECT_EQ(chartIdTempFolder(), fs::path("/tmp"));
    // Both variables are unset by now, so one that did not exist before needs no restoring.
    if (oldZq)
        ::setenv("ZQ_TMP", savedZq.c_str(), 1);
    if (oldTmp)
        ::setenv("TMPDIR", savedTmp.c_str(), 1);
}

TEST(ChartIdCounter, InstrumentKeepsEveryIdentifier)
{
    Folder folder;
    folder.writeCounter("\x04");
    const char* old = std::getenv("ZQ_TMP");
    const std::string saved = old ? old : "";
    ::setenv("ZQ_TMP", folder.path.c_str(), 1);
    // This source stays in force beyond the call, so it is reset with a null pointer at the end;
    // otherwise later tests would see the fixed address.
    setChartIdHostAddressSource(address192_168_1_10);
    ISis<WriteCMYK> isis("");
    ChartParams params;
    params.chartId = "old";
    isis.makeChartId(params);
    EXPECT_EQ(params.chartId, "A01A8C0005");
    isis.makeChartId(params);
    EXPECT_EQ(params.chartId, "A01A8C0006");
    // The parameters hold just the latest identifier, while the instrument's list keeps both in
    // the order they were made.
    EXPECT_EQ(isis.chartIds, (std::vector<std::string>{"A01A8C0005", "A01A8C0006"}));
    setChartIdHostAddressSource(nullptr);
    if (old)
        ::setenv("ZQ_TMP", saved.c_str(), 1);
    else
        ::unsetenv("ZQ_TMP");
}

TEST(ChartIdCounter, RealHostAddressIsNotLoopback)
{
    // A marker value: a failed lookup must leave the argument untouched. On success the low byte
    // is the first octet, and 127 there would mean loopback.
    uint32_t address = 0x12345678;
    if (getLocalHostAddress(address) == 0)
        EXPECT_NE(address & 0xFF, 127u);
    else
        EXPECT_EQ(address, 0x12345678u);
}

} // namespace
