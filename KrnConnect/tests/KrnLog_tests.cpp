// The log as the layer's own code writes it (linked in, with a test clock).
#include "KrnConnect/KrnLog.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A file that cannot be opened gives an empty string, not an error, so a log that was never
// written shows up as a marker that is not found.
std::string readFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Several tests read the same daily file, so a line is recognised by a random marker and not by
// its wording; otherwise a line from another test or an earlier run could satisfy a check.
std::string marker()
{
    std::random_device rd;
    return "m" + std::to_string(rd()) + std::to_string(rd());
}

// fakeClock returns this value, so a test moves the log's time forward by assigning to it after
// installing the clock.
std::time_t g_fakeNow = 0;
std::time_t fakeClock() { return g_fakeNow; }

// Debug level and clock are shared by the whole process. The guard must be created before a test
// changes the level, because it saves the value in force at that moment. Its destructor also runs
// when an ASSERT leaves the test early, so later tests get the old level and the real clock back.
struct LevelGuard
{
    int32_t saved = krn::debugLevel();
    ~LevelGuard()
    {
        krn::setDebugLevel(saved);
        krn::setLogClock(nullptr);
    }
};

// Fits only while the log runs on the real clock; tests that install fakeClock build the path from
// their own date.
std::string todayPath()
{
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    return krn::buildLogFilePath(local);
}

} // namespace

TEST(KrnLog, NamesTheDailyFileAfterTheProgramAndDate)
{
    std::tm day{};
    // tm_mon counts from 0 and tm_year from 1900, so 5, 2 and 116 mean 5 March 2016. The name must
    // show 05032016, day before month before year; day and month differ so that a swap would fail.
    day.tm_mday = 5;
    day.tm_mon = 2;
    day.tm_year = 2016 - 1900;
    std::string path = krn::buildLogFilePath(day);
    EXPECT_NE(path.find("/Vantrel/Proof/Client/Log/KrnConnect_tests-05032016.log"), std::string::npos) << path;
    EXPECT_EQ(krn::programName(), "KrnConnect_tests");
}

namespace {
// The whole line holding a marker, or "".
std::string lineWith(const std::string& text, const std::string& m)
{
    auto at = text.find(m);
    if (at == std::string::npos)
        return {};
    // The line starts after the newline before the marker, or at 0 if the marker is on the first
    // line. In "a\nxm1y\nb" the marker "m1" is at 3 and the newline at 1, so start is 2 and the
    // four characters "xm1y" come back. With no newline after the marker, the length is huge and
    // substr stops at the end of the text.
    auto start = text.rfind('\n', at);
    start = start == std::string::npos ? 0 : start + 1;
    return text.substr(start, text.find('\n', at) - start);
}

// The size is tested first, so no index goes past the end of a shorter string. Only the shape
// counts: "99:99:99" would pass.
bool isClock(const std::string& s)
{
    return s.size() == 8 && isdigit(s[0]) && isdigit(s[1]) && s[2] == ':' && isdigit(s[3]) && isdigit(s[4])
           && s[5] == ':' && isdigit(s[6]) && isdigit(s[7]);
}
} // namespace

TEST(KrnLog, WritesTimePidAndConnectionBeforeEachMessage)
{
    LevelGuard g;
    krn::setDebugLevel(3);
    std::string m = marker();
    krn::writeLogLine(0, nullptr, "no connection %s\n", m.c_str());
    // The address belongs to no object; it is just a value to find again as 0xabc0, while a null
    // connection is expected as 0x0.
    krn::writeLogLine(0, reinterpret_cast<const KrnConnection*>(0xabc0), "with connection %s!\n", m.c_str());
    std::string text = readFile(todayPath());
    std::string pid = std::to_string(getpid());
    // Both lines carry the same marker, so the words in front of it tell them apart.
    std::string plain = lineWith(text, "no connection " + m);
    std::string with = lineWith(text, "with connection " + m);
    EXPECT_TRUE(isClock(plain.substr(0, 8))) << plain;
    EXPECT_EQ(plain.substr(8), ", " + pid + ", 0x0 no connection " + m);
    EXPECT_TRUE(isClock(with.substr(0, 8))) << with;
    EXPECT_EQ(with.substr(8), ", " + pid + ", 0xabc0 with connection " + m + "!");
}

// A line is written when its level is not above the debug level: at debug level 1 a level 1 line
// appears and a level 2 line does not. Level 0 lines appear even at debug level 0.
TEST(KrnLog, DropsLinesAboveTheDebugLevel)
{
    LevelGuard g;
    struct Case
    {
        int32_t level;
        int32_t lineLevel;
        bool written;
    } cases[] = {{3, 0, true}, {3, 3, true}, {0, 0, true}, {0, 1, false}, {0, 2, false}, {1, 1, true}, {1, 2, false}};
    for (const auto& c : cases) {
        krn::setDebugLevel(c.level);
        // Each case needs a fresh marker, since lines written by earlier cases are still in the
        // file.
        std::string m = marker();
        krn::writeLogLine(c.lineLevel, nullptr, "level case %s\n", m.c_str());
        EXPECT_EQ(readFile(todayPath()).find(m) != std::string::npos, c.written) << c.level << "/" << c.lineLevel;
    }
}

TEST(KrnLog, StartsANewFileAfterMidnight)
{
    LevelGuard g;
    krn::setDebugLevel(3);
    // Month 1 is February and 2020 is a leap year, so two seconds after 23:59:59 on the 28th it is
    // 00:00:01 on the 29th. A tm_isdst of -1 lets mktime work out daylight saving itself.
    std::tm before{};
    before.tm_year = 2020 - 1900;
    before.tm_mon = 1;
    before.tm_mday = 28;
    before.tm_hour = 23;
    before.tm_min = 59;
    before.tm_sec = 59;
    before.tm_isdst = -1;
    g_fakeNow = std::mktime(&before);
    krn::setLogClock(fakeClock);
    std::string a = marker(), b = marker();
    krn::writeLogLine(0, nullptr, "before midnight %s\n", a.c_str());
    g_fakeNow += 2;
    krn::writeLogLine(0, nullptr, "after midnight %s\n", b.c_str());

    std::tm d1 = before, d2{};
    std::time_t later = g_fakeNow;
    localtime_r(&later, &d2);
    std::string first = readFile(krn::buildLogFilePath(d1));
    std::string second = readFile(krn::buildLogFilePath(d2));
    EXPECT_NE(krn::buildLogFilePath(d1), krn::buildLogFilePath(d2));
    EXPECT_NE(first.find(a), std::string::npos);
    EXPECT_EQ(first.find(b), std::string::npos);
    EXPECT_NE(second.find(b), std::string::npos);
    EXPECT_EQ(second.find(a), std::string::npos);
    // The new file must also carry the new time, not a time text kept from the line before.
    EXPECT_EQ(second.find("23:59:59"), std::string::npos);
    EXPECT_NE(second.find("00:00:01"), std::string::npos);
}

TEST(KrnLog, OpeningWritesTheDebugLevelLine)
{
    LevelGuard g;
    // Set before opening, because the opening line reports the level in force then. The newline in
    // the searched text keeps a level such as 20 from matching.
    krn::setDebugLevel(2);
    krn::openClientLog();
    EXPECT_NE(readFile(todayPath()).find("Set debug level to 2\n"), std::string::npos);
}

TEST(KrnLog, RefusesALinkInPlaceOfItsOwnFolder)
{
    std::string base = "/tmp/krn-link-" + marker();
    ASSERT_EQ(mkdir(base.c_str(), 0755), 0);
    ASSERT_EQ(mkdir((base + "/elsewhere").c_str(), 0755), 0);
    // Vantrel is the first folder below the base in the log path. Here it is a link to an
    // existing, writable folder, so following it would work; logFolder must return an empty string
    // instead.
    ASSERT_EQ(symlink((base + "/elsewhere").c_str(), (base + "/Vantrel").c_str()), 0);
    // Copied into a string because setenv may invalidate the pointer that getenv returned.
    std::string saved = getenv("ZQ_COMMON_APPDATA") ? getenv("ZQ_COMMON_APPDATA") : "";
    setenv("ZQ_COMMON_APPDATA", base.c_str(), 1);
    EXPECT_EQ(krn::logFolder(), "");
    setenv("ZQ_COMMON_APPDATA", saved.c_str(), 1);
    std::string cmd = "rm -rf " + base;
    ASSERT_EQ(system(cmd.c_str()), 0);
}

TEST(KrnLog, CreatesTheDailyFileForTheUserOnly)
{
    LevelGuard g;
    krn::setDebugLevel(3);
    std::string base = "/tmp/krn-mode-" + marker();
    ASSERT_EQ(mkdir(base.c_str(), 0700), 0);
    std::string saved = getenv("ZQ_COMMON_APPDATA") ? getenv("ZQ_COMMON_APPDATA") : "";
    setenv("ZQ_COMMON_APPDATA", base.c_str(), 1);
    // A day of its own, so the file is created here and now.
    std::tm day{};
    day.tm_year = 2019 - 1900;
    day.tm_mon = 2;
    day.tm_mday = 1;
    day.tm_hour = 12;
    day.tm_isdst = -1;
    g_fakeNow = std::mktime(&day);
    krn::setLogClock(fakeClock);
    // With an empty mask the mode comes from the log's own create call alone. Under a mask of 077
    // a file requested as 0666 would also end up as 0600 and the test would prove nothing.
    mode_t oldMask = umask(0);
    krn::writeLogLine(0, nullptr, "private %s\n", marker().c_str());
    umask(oldMask);
    // Has to be built while ZQ_COMMON_APPDATA still names the temporary base, or it would point to
    // another folder.
    std::string path = krn::buildLogFilePath(day);
    struct stat st
    {};
    ASSERT_EQ(stat(path.c_str(), &st), 0) << path;
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    setenv("ZQ_COMMON_APPDATA", saved.c_str(), 1);
    std::string cmd = "rm -rf " + base;
    ASSERT_EQ(system(cmd.c_str()), 0);
}
