// The daemon program itself: started on a free port, found by a client
// through it, ended by a shutdown of its own user with exit code 0, and
// serving a caller beside clients that never read.
#include "ZQMWare/tests/TestServer.h"
#include "ZQMWare/zqm_moduleinit.h"
#include "ZQMWare/zqm_tclient.h"
#include "ZQMWare/zqm_tserver.h"
#include "ZQTypes/zq_exceptions.h"
#include "ZQTypes/zq_tdatastream.h"
#include "ZQTypes/zq_tdict.h"
#include "ZQTypes/zq_tmemorystream.h"
#include "ZQTypes/zq_tsocket.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {
// Starts ZQMD with "--port 0" and the extra arguments, and reads the port
// it prints.
class Daemon
{
public:
    explicit Daemon(std::vector<std::string> extra = {})
    {
        int fds[2];
        if (::pipe(fds) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        const std::string program = std::string(ZQ_BIN_DIR) + "/ZQMD";
        std::vector<std::string> arguments = {program, "--port", "0"};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        std::vector<char*> argv;
        for (std::string& a : arguments)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        if (::posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        if (FILE* out = ::fdopen(fds[0], "r")) {
            char line[128] = {};
            unsigned port = 0;
            if (std::fgets(line, sizeof line, out) && std::sscanf(line, "ZQMD listening on port %u", &port) == 1)
                m_port = uint16_t(port);
            std::fclose(out);
        } else
            ::close(fds[0]);
    }
    ~Daemon()
    {
        if (m_pid > 0 && !m_waited) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    // Exit status, or -1 when it did not end within the limit.
    int WaitForExit(std::chrono::seconds limit)
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            int status = 0;
            if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_waited = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return -1;
    }
    pid_t Pid() const { return m_pid; }
    uint16_t Port() const { return m_port; }

private:
    pid_t m_pid = -1;
    uint16_t m_port = 0;
    bool m_waited = false;
};

} // namespace

TEST(DaemonArguments, RefusesBadArguments)
{
    const std::vector<std::vector<std::string>> cases = {{"--address", "localhost"}, {"--what"}};
    for (const auto& extra : cases) {
        Daemon daemon(extra);
        ASSERT_GT(daemon.Pid(), 0);
        EXPECT_EQ(daemon.Port(), 0);
        EXPECT_EQ(daemon.WaitForExit(std::chrono::seconds(20)), 2) << extra[0];
    }
}

class DaemonProgram : public ::testing::TestWithParam<std::vector<std::string>>
{};

// The same session with the usual daemon and with one that only knows
// "Register", on the loopback named explicitly or by default.
INSTANTIATE_TEST_SUITE_P(Modes, DaemonProgram,
                         ::testing::Values(std::vector<std::string>{}, std::vector<std::string>{"--no-registerex"},
                                           std::vector<std::string>{"--address", "127.0.0.1"}));

TEST_P(DaemonProgram, ServesLookupsAndEndsOnALoopbackShutdown)
{
    ASSERT_TRUE(__ZQ_INITIALIZATION_FUNCTION_ZQMWare__());
    Daemon daemon(GetParam());
    ASSERT_GT(daemon.Pid(), 0);
    ASSERT_NE(daemon.Port(), 0);
    ZQM_TClient::SetLocatorPort(daemon.Port());

    {
        ZQM_TServer service;
        service.SetListenAddress(ZQ_TSocket::kLoopback);
        service.SetLocatorHost(kLoopback);
        service.RegisterMethod(
            "Echo", [](const ZQ_TDict& r, ZQ_TAny& reply) { reply = r["P1"]; }, false);
        service.Launch(ZQ_TString("Proofer"), 0, FreePort(), true);
        std::atomic<bool> stop{false};
        std::thread loop([&] {
            while (!stop) {
                try {
                    service.ProcessEvents(20);
                } catch (const ZQ_EException&) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                }
            }
        });
        {
            EXPECT_EQ(service.GetInstance(), 1);
            ZQM_TClient client(kLoopback, ZQ_TString("Proofer"), 0, 0);
            EXPECT_EQ(client.GetPort(), service.GetPort());
            EXPECT_STREQ(client.Invoke("Echo", ZQ_TAny("through the daemon")).ToUTF8(), "through the daemon");
        }
        stop = true;
        loop.join();
    }

    ZQM_TClient admin(kLoopback, daemon.Port());
    EXPECT_TRUE(admin.Invoke("Shutdown").ToBool());
    EXPECT_EQ(daemon.WaitForExit(std::chrono::seconds(20)), 0);
    ZQM_TClient::SetLocatorPort(ZQM_TClient::kDefaultLocatorPort);
}

namespace {
// A request frame: the big-endian body length and the packed dictionary.
std::vector<uint8_t> RequestFrame(const ZQ_TDict& request)
{
    ZQ_TMemoryStream memory;
    ZQ_TDataStream stream(&memory);
    stream.Pack(static_cast<const ZQ_IPackable&>(request));
    const uint32_t n = memory.GetSize();
    std::vector<uint8_t> frame = {uint8_t(n >> 24), uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n)};
    frame.insert(frame.end(), memory.GetData(), memory.GetData() + n);
    return frame;
}

bool ClosedNow(const ZQ_TSocket& socket)
{
    pollfd p{socket.GetDescriptor(), POLLIN | POLLRDHUP, 0};
    if (poll(&p, 1, 0) <= 0)
        return false;
    return (p.revents & (POLLHUP | POLLERR | POLLRDHUP)) != 0;
}
} // namespace

// Twenty local clients ask the daemon for its list of services hundreds of
// times over and never read the answers: a caller beside them, every
// 100 ms, is answered at once each time (well within a second on an idle
// machine), and the twenty are closed once their answers are late.
TEST(DaemonLoad, ACallerBesideClientsThatNeverReadIsServedAtOnce)
{
    ASSERT_TRUE(__ZQ_INITIALIZATION_FUNCTION_ZQMWare__());
    Daemon daemon;
    ASSERT_GT(daemon.Pid(), 0);
    ASSERT_NE(daemon.Port(), 0);
    // 16 services of long names: each list is some 10 KB.
    ZQM_TClient registrar(kLoopback, daemon.Port());
    registrar.SetCallTimeout(5000);
    for (int i = 0; i < 16; ++i) {
        const std::string name = std::string(250, char('a' + i)) + std::to_string(i);
        registrar.Invoke("RegisterEx", ZQ_TAny("here"), ZQ_TAny(name.c_str()), ZQ_TAny(uint16_t(4000 + i)),
                         ZQ_TAny(uint16_t(0)), ZQ_TAny(uint32_t(1)));
    }
    ZQ_TDict request;
    request.Set("M", ZQ_TAny("GetServices"));
    const std::vector<uint8_t> frame = RequestFrame(request);
    std::vector<uint8_t> burst;
    for (int i = 0; i < 800; ++i)
        burst.insert(burst.end(), frame.begin(), frame.end());
    std::vector<ZQ_TSocket> nonReaders(20);
    for (ZQ_TSocket& s : nonReaders) {
        ASSERT_TRUE(s.Connect(kLoopback, daemon.Port()));
        const int small = 4096;
        setsockopt(s.GetDescriptor(), SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
        s.Write(burst.data(), uint32_t(burst.size()));
        s.Flush();
    }
    ZQM_TClient caller(kLoopback, daemon.Port());
    caller.SetCallTimeout(5000);
    const auto began = std::chrono::steady_clock::now();
    auto slowest = std::chrono::steady_clock::duration::zero();
    int failed = 0;
    while (std::chrono::steady_clock::now() - began < std::chrono::seconds(3)) {
        const auto start = std::chrono::steady_clock::now();
        try {
            caller.Invoke("GetBuildNumber");
        } catch (const ZQ_EException&) {
            ++failed;
        }
        slowest = std::max(slowest, std::chrono::steady_clock::now() - start);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_EQ(failed, 0);
    // A loop stalled by a non-reader holds the caller for the daemon's 10-s
    // frame deadline; a busy machine's scheduling, for far less.
    EXPECT_LT(slowest, std::chrono::milliseconds(5000));
    // The twenty are closed once their answers are late: on a busy machine
    // the daemon may take a while to reach each.
    size_t closed = 0;
    for (int wait = 0; wait < 12000 && closed < nonReaders.size(); ++wait) {
        closed = size_t(std::count_if(nonReaders.begin(), nonReaders.end(), ClosedNow));
        if (closed < nonReaders.size())
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(closed, nonReaders.size());
    for (ZQ_TSocket& s : nonReaders)
        s.Close();
    ZQM_TClient admin(kLoopback, daemon.Port());
    admin.SetCallTimeout(5000);
    EXPECT_TRUE(admin.Invoke("Shutdown").ToBool());
    EXPECT_EQ(daemon.WaitForExit(std::chrono::seconds(20)), 0);
}
