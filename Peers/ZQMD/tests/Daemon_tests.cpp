// The daemon program itself: started on a free port, found by a client
// through it, and ended by a loopback shutdown with exit code 0.
#include "ZQMWare/tests/TestServer.h"
#include "ZQMWare/zqm_moduleinit.h"
#include "ZQMWare/zqm_tclient.h"
#include "ZQMWare/zqm_tserver.h"
#include "ZQTypes/zq_exceptions.h"
#include "ZQTypes/zq_tsocket.h"

#include <gtest/gtest.h>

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
