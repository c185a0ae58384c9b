// The server's log: line format, instance suffix, debug levels and the
// human-readable form of logged values.
#include "TestPeer.h"
#include "TestServer.h"

#include "ZQMWare/zqm_tclient.h"
#include "ZQMWare/zqm_tserver.h"

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cstring>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

int Count(const std::string& text, const std::string& part)
{
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// "dd Mon hh:mm:ss.mmm - " at the start of the text.
bool StartsWithTimeStamp(const std::string& text)
{
    const char* pattern = "99 Aaa 99:99:99.999 - ";
    if (text.size() < std::strlen(pattern))
        return false;
    for (size_t i = 0; pattern[i]; ++i) {
        char p = pattern[i];
        unsigned char c = static_cast<unsigned char>(text[i]);
        bool ok = p == '9'   ? std::isdigit(c) != 0
                  : p == 'A' ? std::isupper(c) != 0
                  : p == 'a' ? std::islower(c) != 0
                             : c == static_cast<unsigned char>(p);
        if (!ok)
            return false;
    }
    return true;
}

// Runs passes until the predicate holds or a second has gone by.
void PassUntil(ZQM_TServer& server, const std::function<bool()>& done)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (!done() && std::chrono::steady_clock::now() < end)
        server.ProcessEvents(10);
}
} // namespace

TEST(ServerLog, LineIsNameInstanceTimeAndText)
{
    struct Case
    {
        uint16_t instance;
        const char* prefix;
    };
    const Case cases[] = {{0, "ZQMD "}, {1, "ZQMD "}, {2, "ZQMD#2 "}, {3, "ZQMD#3 "}, {10, "ZQMD#10 "}};
    for (const Case& c : cases) {
        ZQM_TServer server;
        server.SetListenAddress(ZQ_TSocket::kLoopback);
        server.Launch(ZQ_TString(), c.instance, FreePort(), true);
        testing::internal::CaptureStdout();
        server.Log("hello there");
        server.Log(nullptr);
        std::vector<std::string> lines = Lines(testing::internal::GetCapturedStdout());
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0].rfind(c.prefix, 0), 0u) << lines[0];
        std::string rest = lines[0].substr(std::strlen(c.prefix));
        EXPECT_TRUE(StartsWithTimeStamp(rest)) << lines[0];
        EXPECT_EQ(rest.substr(rest.size() - 14), " - hello there") << lines[0];
        EXPECT_EQ(lines[1].substr(lines[1].size() - 3), " - ") << lines[1];
    }
}

TEST(ServerLog, MessagesAppearFromTheirLevelOn)
{
    struct Case
    {
        int32_t debugLevel;
        int32_t messageLevel;
        bool written;
    };
    // clang-format off
    const Case cases[] = {{0, 0, true},  {0, 1, false}, {-1, 0, false}, {4, 5, false},
                          {5, 5, true},  {9, 10, false}, {10, 10, true}, {11, 10, true}};
    // clang-format on
    for (const Case& c : cases) {
        ZQM_TServer server;
        testing::internal::CaptureStdout();
        server.SetDebugLevel(c.debugLevel);
        std::string change = testing::internal::GetCapturedStdout();
        // A change is logged whatever the level; setting the same level is not.
        EXPECT_EQ(Count(change, "Changed debug level to " + std::to_string(c.debugLevel)), c.debugLevel != 0 ? 1 : 0);
        EXPECT_EQ(server.IsDebugLevel(c.messageLevel), c.written);
        testing::internal::CaptureStdout();
        server.LogIf(c.messageLevel, "plain");
        server.LogValue(c.messageLevel, "valued: ", ZQ_TAny(int32_t(1)));
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(Count(out, " - plain"), c.written ? 1 : 0) << c.debugLevel << "/" << c.messageLevel;
        EXPECT_EQ(Count(out, " - valued: "), c.written ? 1 : 0);
    }
}

TEST(ServerLog, DebugLevelComesFromTheEnvironmentWhenNotNegative)
{
    struct Case
    {
        const char* value;
        int32_t level;
    };
    const Case cases[] = {{"-3", 0}, {"0", 0}, {"4", 4}, {"10", 10}, {"", 0}};
    for (const Case& c : cases) {
        ::setenv("ZQM_TSERVER_DEBUG", c.value, 1);
        ZQM_TServer server;
        EXPECT_EQ(server.GetDebugLevel(), c.level) << c.value;
    }
    ::unsetenv("ZQM_TSERVER_DEBUG");
}

TEST(ServerLog, ConnectionMessagesFollowTheLevelTable)
{
    ZQM_TServer server;
    server.SetListenAddress(ZQ_TSocket::kLoopback);
    server.Launch(ZQ_TString(), 0, FreePort(), true);
    for (int32_t level : {9, 10}) {
        server.SetDebugLevel(level);
        testing::internal::CaptureStdout();
        {
            ZQ_TSocket raw = RawConnect(server.GetPort());
            PassUntil(server, [&] { return server.GetNumberConnections() == 1; });
            ReceiveFrame(raw);
        }
        PassUntil(server, [&] { return server.GetNumberConnections() == 0; });
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(Count(out, " - New connection"), level >= 10 ? 1 : 0) << out;
        EXPECT_EQ(Count(out, " - Connection closed: "), level >= 10 ? 1 : 0) << out;
    }
}

TEST(ServerLog, ValuesAreWrittenInTheirHumanReadableForm)
{
    int target = 0;
    struct Case
    {
        ZQ_TAny value;
        const char* text;
    };
    const Case cases[] = {
        {ZQ_TAny(int32_t(42)), "42"}, {ZQ_TAny(uint8_t(7)), "7UB"},    {ZQ_TAny(int64_t(-5)), "-5X"},
        {ZQ_TAny(true), "TRUE"},      {ZQ_TAny("a\"b"), "\"a\\\"b\""}, {ZQ_TAny(static_cast<void*>(&target)), "!#*@$"},
    };
    ZQM_TServer server;
    for (const Case& c : cases) {
        testing::internal::CaptureStdout();
        server.LogValue(0, "Value: ", c.value);
        std::vector<std::string> lines = Lines(testing::internal::GetCapturedStdout());
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0].substr(lines[0].size() - 10), " - Value: ");
        EXPECT_EQ(lines[1], c.text);
    }
}
