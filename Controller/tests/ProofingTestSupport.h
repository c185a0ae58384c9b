// What the proofing tests share: a recorder of log lines and alerts, the
// simulated proof server on a loopback port with the demo store (in this
// process, or as a process of its own that can be stopped), and a
// colour-settings folder made afresh for a test.
#pragma once

#include "Controller/Application.h"
#include "Controller/VynConnectControl.h"
#include "Models/VynJob.h"
#include "View/TranslatedTexts.h"
#include "Imported/FaultJournal/ErrorLogger.h"
#include "Imported/HueCoreShared/SettingsFolderBuilder.h"
#include "Peers/ProofServer/ProofServer.h"
#include "cmake/testmain/ZqScratchFolders.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace ProofingTest {

namespace fs = std::filesystem;

constexpr const char* kUser = "controller-test";
constexpr const char* kDigest = "00112233445566778899aabbccddeeff";

// Removed when the test program ends.
inline fs::path scratch(const std::string& tag) { return zq_test_scratch::MakeFolder("controller-" + tag + "-"); }

// The login the connection library and the server agree on, and a private
// place for the platform's state (services, registry).
inline void prepareEnvironment()
{
    static const bool done = [] {
        setenv("KRN_LOGIN_USER", kUser, 1);
        setenv("KRN_LOGIN_DIGEST", kDigest, 1);
        unsetenv("KRN_LOGIN_FILE");
        unsetenv("VYNCONNECT_KRN_LIBRARY");
        unsetenv("ZQ_TESSALIN_PROOFHUB");
        setenv("ZQ_PLATFORM_ROOT", scratch("platform").c_str(), 1);
        return true;
    }();
    (void)done;
}

// Log lines and alerts, from any thread.
class Recorder : public FaultJournal::ErrorLogger
{
public:
    void writeInfo(const std::string& m) override
    {
        std::lock_guard<std::mutex> g(m_lock);
        m_infos.push_back(m);
    }
    void writeError(const std::string& m) override
    {
        std::lock_guard<std::mutex> g(m_lock);
        m_errors.push_back(m);
    }
    std::vector<std::string> infos() const
    {
        std::lock_guard<std::mutex> g(m_lock);
        return m_infos;
    }
    std::vector<std::string> errors() const
    {
        std::lock_guard<std::mutex> g(m_lock);
        return m_errors;
    }
    bool hasError(const std::string& line) const
    {
        const auto e = errors();
        return std::find(e.begin(), e.end(), line) != e.end();
    }
    bool hasInfo(const std::string& line) const
    {
        const auto i = infos();
        return std::find(i.begin(), i.end(), line) != i.end();
    }

private:
    mutable std::mutex m_lock;
    std::vector<std::string> m_infos;
    std::vector<std::string> m_errors;
};

// Installs a recorder as the error logger and records alerts as
// "<icon>|<title>|<message>" (icon 2 warning, 3 critical).
class LoggedTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        log = new Recorder;
        FaultJournal::ErrorLogger::install(log);
        Application::setAlertPresenter([this](Application::AlertIcon icon, const QString& t, const QString& m) {
            std::lock_guard<std::mutex> g(m_alertLock);
            m_alerts << QString::number(static_cast<int>(icon)) + "|" + t + "|" + m;
        });
    }
    void TearDown() override
    {
        Application::setAlertPresenter({});
        FaultJournal::ErrorLogger::install(nullptr);
    }
    QStringList alerts() const
    {
        std::lock_guard<std::mutex> g(m_alertLock);
        return m_alerts;
    }

    Recorder* log = nullptr;

private:
    mutable std::mutex m_alertLock;
    QStringList m_alerts;
};

// A recorded start-up alert: critical, titled "INITIALIZATION ERROR".
inline QString startupAlert(const char* message)
{
    return "3|" + translateToQString("INITIALIZATION ERROR") + "|" + translateToQString(message);
}

// The simulated proof server with the demo store, on 127.0.0.1; port 0
// takes a free port, another port restarts a server where one was.
class ProofServerPeer
{
public:
    explicit ProofServerPeer(uint16_t port = 0, bool manualJobs = false,
                             const fs::path& store = fs::path(ZQ_SOURCE_DIR
                                                              "/../Peers/ProofServer/data/demo-store.tsv"),
                             std::chrono::milliseconds stepDelay = std::chrono::milliseconds(1))
    {
        prepareEnvironment();
        m_root = fs::canonical(scratch("proofserver"));
        proofsim::ServerConfig c;
        c.root = m_root;
        c.loginUser = kUser;
        c.loginDigest = kDigest;
        c.stepDelay = stepDelay;
        c.persist = false;
        c.port = port;
        c.manualJobs = manualJobs;
        m_sim = std::make_unique<proofsim::ProofServer>(c);
        m_sim->start();
        m_sim->seedFile(store);
    }
    ~ProofServerPeer()
    {
        stop();
        std::error_code ec;
        fs::remove_all(m_root, ec);
    }
    void stop()
    {
        if (m_sim)
            m_sim->stop();
        m_sim.reset();
    }
    std::string name() const { return "127.0.0.1:" + std::to_string(m_port = m_sim ? m_sim->port() : m_port); }
    uint16_t port() const { return m_sim ? m_sim->port() : m_port; }
    proofsim::ProofServer& sim() { return *m_sim; }
    const fs::path& root() const { return m_root; }

private:
    fs::path m_root;
    std::unique_ptr<proofsim::ProofServer> m_sim;
    mutable uint16_t m_port = 0;
};

// proofsimd as a process of its own, its jobs advanced only when told (so
// never here), which the test can stop (SIGSTOP) as an operator or a hung
// machine does. It takes the login given, the one the client is set up with.
struct StoppableServer
{
    explicit StoppableServer(const char* user = kUser, const char* digest = kDigest)
    {
        root = fs::canonical(scratch("stoppable"));
        // Its output goes to a file: a pipe closed after the first line
        // would end the server at its next line.
        const std::string output = root.string() + ".out";
        pid = fork();
        if (pid == 0) {
            const int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
            if (fd < 0)
                _exit(126);
            dup2(fd, 1);
            dup2(fd, 2);
            setenv("PROOFSIM_LOGIN_USER", user, 1);
            setenv("PROOFSIM_LOGIN_DIGEST", digest, 1);
            const std::string exe = std::string(ZQ_BIN_DIR) + "/proofsimd";
            const std::string seed = std::string(ZQ_SOURCE_DIR) + "/../Peers/ProofServer/data/demo-store.tsv";
            execl(exe.c_str(), exe.c_str(), "--root", root.c_str(), "--port", "0", "--no-persist", "--manual-jobs",
                  "--seed", seed.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        // "proofsimd: serving 127.0.0.1:<port> ..." once it listens.
        const std::string prefix = "proofsimd: serving ";
        for (int i = 0; i < 3000 && name.empty(); ++i) {
            std::ifstream in(output);
            std::string line;
            // A whole line only: one still being written has no end yet.
            if (std::getline(in, line) && !in.eof() && line.rfind(prefix, 0) == 0)
                name = line.substr(prefix.size(), line.find(' ', prefix.size()) - prefix.size());
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    ~StoppableServer()
    {
        if (pid > 0) {
            kill(pid, SIGCONT);
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    fs::path root;
    pid_t pid = -1;
    std::string name;
};

// A stopped server's test: the client's reply bound is shortened from here
// on, and when the test ends, however it ends, the server goes on and the
// bound is the program's own again.
struct ShortReplyBoundWhileStopped
{
    explicit ShortReplyBoundWhileStopped(pid_t server, const char* milliseconds = "2000") : pid(server)
    {
        setenv("COMPANEL_TIMEOUT_MS", milliseconds, 1);
    }
    ~ShortReplyBoundWhileStopped()
    {
        kill(pid, SIGCONT);
        unsetenv("COMPANEL_TIMEOUT_MS");
    }
    ShortReplyBoundWhileStopped(const ShortReplyBoundWhileStopped&) = delete;
    ShortReplyBoundWhileStopped& operator=(const ShortReplyBoundWhileStopped&) = delete;
    pid_t pid;
};

// A demo colour-settings folder ("cms") and curve folder ("dgc") in a new
// scratch folder.
struct ColourSettingsFolders
{
    ColourSettingsFolders()
    {
        base = scratch("settings");
        cms = (base / "cms").string();
        dgc = (base / "dgc").string();
        std::string error;
        EXPECT_TRUE(huecore::buildDemoColourSettings(cms, dgc, &error)) << error;
    }
    ~ColourSettingsFolders()
    {
        std::error_code ec;
        fs::remove_all(base, ec);
    }
    fs::path base;
    std::string cms;
    std::string dgc;
};

// A test with the simulated proof server on the demo store (or another),
// the connection control on it and a charts folder in its root. Proof jobs
// poll quickly: a quick job may end before its reports are turned on, and
// the watchdog then finds its end on the server after a short silence. A
// watchdog second lasts 10 ms, so that its looks at the server's state and
// connection stay few beside the requests of the jobs themselves.
class ProofServerJobTest : public LoggedTest
{
protected:
    void startServer(const fs::path& store = fs::path(ZQ_SOURCE_DIR "/../Peers/ProofServer/data/demo-store.tsv"),
                     std::chrono::milliseconds stepDelay = std::chrono::milliseconds(1))
    {
        VynJob::setSleeper(
            [](std::chrono::milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(10)); });
        server = std::make_unique<ProofServerPeer>(0, false, store, stepDelay);
        ASSERT_TRUE(VynConnectControl::create(server->name()));
        charts = server->root() / "charts";
        fs::create_directories(charts);
    }
    void TearDown() override
    {
        EXPECT_TRUE(VynJob::waitForThreads(std::chrono::seconds(60)));
        VynJob::setSleeper({});
        VynConnectControl::destroy();
        server.reset();
        LoggedTest::TearDown();
    }

    std::unique_ptr<ProofServerPeer> server;
    fs::path charts;
};

} // namespace ProofingTest
