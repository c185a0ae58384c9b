// Connection slots, through the exports of both builds (each library has its
// own table) and, for the process-wide settings, through the linked copy.
#include "TraceLines.h"
#include "VynTestSupport.h"

#include "Imported/Platform/PlatformState.h"
#include "vynconnect/ConnectionSlots.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <strings.h>
#include <thread>

using vyntest::Api;

class Slots : public ::testing::TestWithParam<Api& (*)()>
{
protected:
    Api& api() { return GetParam()(); }
    vyntest::Server server;
};

TEST_P(Slots, InitAndEndCountReferencesOnOneConnection)
{
    const std::string s = server.name();
    EXPECT_EQ(api().VynConnect_getNbrOfConnections(s.c_str()), -1);
    ASSERT_EQ(api().VynConnect_init(s.c_str(), 0), 1);
    ASSERT_EQ(api().VynConnect_init(s.c_str(), 0), 1);
    EXPECT_EQ(api().VynConnect_getNbrOfConnections(s.c_str()), 2);
    EXPECT_EQ(server.sim->sessionCount(), 1);
    api().VynConnect_end(s.c_str());
    EXPECT_EQ(api().VynConnect_getNbrOfConnections(s.c_str()), 1);
    api().VynConnect_end(s.c_str());
    EXPECT_EQ(api().VynConnect_getNbrOfConnections(s.c_str()), -1);
    EXPECT_FALSE(api().VynConnect_connectionIsValid(s.c_str()));
}

TEST_P(Slots, NamesDifferingInCaseShareOneSlot)
{
    // With all eight slots named, a name in another case still finds its slot.
    std::vector<std::string> names;
    for (int i = 0; i < 8; ++i) {
        names.push_back("Proof-Host-" + std::to_string(i) + ".invalid:1");
        ASSERT_EQ(api().test(nullptr, names.back().c_str()), 1);
    }
    EXPECT_EQ(api().test(nullptr, "PROOF-HOST-3.INVALID:1"), 1);
    EXPECT_EQ(api().test(nullptr, "proof-host-7.invalid:1"), 1);
    EXPECT_EQ(api().test(nullptr, "proof-host-8.invalid:1"), 0);
    for (const auto& n : names)
        api().VynConnect_reset(false, n.c_str());
}

TEST_P(Slots, NinthNameGetsNoSlotAndFreedNamesAreReused)
{
    std::vector<std::string> names;
    for (int i = 0; i < 8; ++i) {
        names.push_back("server-" + std::to_string(i) + ".invalid:1");
        EXPECT_EQ(api().test(nullptr, names.back().c_str()), 1);
    }
    EXPECT_EQ(api().test(nullptr, "ninth.invalid:1"), 0);
    EXPECT_EQ(api().VynConnect_init("ninth.invalid:1", 0), 0);
    EXPECT_EQ(api().VynConnect_getWorkflowID("Proof Semimatte", "ninth.invalid:1"), -1);
    for (const auto& n : names)
        api().VynConnect_reset(false, n.c_str());
    EXPECT_EQ(api().test(nullptr, "ninth.invalid:1"), 1);
    api().VynConnect_reset(false, "ninth.invalid:1");
}

TEST_P(Slots, NameNoneNeverAliasesAFreeOrLiveSlot)
{
    const std::string s = server.name();
    ASSERT_EQ(api().VynConnect_init(s.c_str(), 0), 1);
    for (const char* none : {"none", "NONE", "None"}) {
        EXPECT_EQ(api().test(nullptr, none), 0);
        EXPECT_EQ(api().VynConnect_init(none, 0), 0);
        EXPECT_EQ(api().VynConnect_getNbrOfConnections(none), -1);
        api().VynConnect_end(none);
    }
    EXPECT_EQ(api().VynConnect_getNbrOfConnections(s.c_str()), 1);
    api().VynConnect_end(s.c_str());
}

TEST_P(Slots, NullAndOverlongNamesFail)
{
    EXPECT_EQ(api().VynConnect_init(nullptr, 0), 0);
    EXPECT_EQ(api().VynConnect_getNbrOfConnections(nullptr), -1);
    EXPECT_FALSE(api().VynConnect_connectionIsValid(nullptr));
    api().VynConnect_end(nullptr);
    api().VynConnect_reset(true, nullptr);
    char out[256] = "unchanged";
    EXPECT_EQ(api().VynConnect_getVantrelVersion(out, nullptr), 0);
    EXPECT_STREQ(out, "unchanged");
    std::string longName(64, 'a');
    EXPECT_EQ(api().test(nullptr, longName.c_str()), 0);
    EXPECT_EQ(api().VynConnect_init(longName.c_str(), 0), 0);
    EXPECT_EQ(api().test(nullptr, std::string(63, 'b').c_str()), 1);
    api().VynConnect_reset(false, std::string(63, 'b').c_str());
}

TEST_P(Slots, EmptyNameConnectsToTheProofHubSetting)
{
    setenv("ZQ_TESSALIN_PROOFHUB", server.name().c_str(), 1);
    EXPECT_EQ(api().VynConnect_init("", 0), 1);
    unsetenv("ZQ_TESSALIN_PROOFHUB");
    EXPECT_EQ(api().VynConnect_getNbrOfConnections(""), 1);
    EXPECT_GE(api().VynConnect_getWorkflowID("proof semimatte", ""), 1);
    api().VynConnect_end("");
    EXPECT_EQ(api().VynConnect_getNbrOfConnections(""), -1);
}

TEST_P(Slots, FullLoginReplacesALightOneAndCountsOne)
{
    const std::string s = server.name();
    ASSERT_EQ(api().VynConnect_init(s.c_str(), 0), 1);
    EXPECT_EQ(server.sim->lastLoginType(), proofsim::kLoginLight);
    ASSERT_EQ(api().VynConnect_init(s.c_str(), 1), 1);
    EXPECT_EQ(server.sim->lastLoginType(), proofsim::kLoginFull);
    EXPECT_EQ(api().VynConnect_getNbrOfConnections(s.c_str()), 1);
    api().VynConnect_end(s.c_str());
    EXPECT_EQ(api().VynConnect_getNbrOfConnections(s.c_str()), -1);
}

TEST_P(Slots, VantrelVersionFromTheSystemTicket)
{
    const std::string s = server.name();
    ASSERT_EQ(api().VynConnect_init(s.c_str(), 0), 1);
    char out[256] = "";
    ASSERT_EQ(api().VynConnect_getVantrelVersion(out, s.c_str()), 1);
    EXPECT_STREQ(out, "5.0.0");
    // Without a version text the OEM id decides.
    server.sim->write(0, 0, "System/Product/VantrelVersion", -1, proofsim::WireValue::ofInt(0));
    ASSERT_EQ(api().VynConnect_getVantrelVersion(out, s.c_str()), 1);
    EXPECT_STREQ(out, "Vantrel");
    server.sim->write(0, 0, "System/OEMID", -1, proofsim::WireValue::ofInt(3));
    ASSERT_EQ(api().VynConnect_getVantrelVersion(out, s.c_str()), 1);
    EXPECT_STREQ(out, "Vyn");
    api().VynConnect_end(s.c_str());
}

TEST_P(Slots, CheckConnectionKeepsTheReferenceCount)
{
    const std::string s = server.name();
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(api().VynConnect_init(s.c_str(), 0), 1);
    EXPECT_TRUE(api().VynConnect_connectionIsValid(s.c_str()));
    api().VynConnect_checkConnection(s.c_str());
    EXPECT_EQ(api().VynConnect_getNbrOfConnections(s.c_str()), 3);
    EXPECT_EQ(api().VynConnect_initWithCheck(s.c_str()), 1);
    EXPECT_EQ(api().VynConnect_getNbrOfConnections(s.c_str()), 4);
    api().VynConnect_reset(true, s.c_str());
    EXPECT_EQ(api().VynConnect_getNbrOfConnections(s.c_str()), -1);
}

TEST_P(Slots, ParallelInitAndEndOnOneServerMakeOneConnection)
{
    const std::string s = server.name();
    Api& a = api();
    std::atomic<int> ok{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 6; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 5; ++i)
                ok += a.VynConnect_init(s.c_str(), 0);
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(ok.load(), 30);
    EXPECT_EQ(a.VynConnect_getNbrOfConnections(s.c_str()), 30);
    EXPECT_EQ(server.sim->sessionCount(), 1);
    threads.clear();
    for (int t = 0; t < 6; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 5; ++i)
                a.VynConnect_end(s.c_str());
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(a.VynConnect_getNbrOfConnections(s.c_str()), -1);
}

namespace {

// Waits, bounded, until the server holds a login request.
bool waitForHeldLogin(proofsim::ProofServer& sim)
{
    for (int i = 0; i < 6000 && sim.heldLogins() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return sim.heldLogins() > 0;
}

// Waits, bounded, for a flag a thread sets when it is done.
void waitAWhileFor(const std::atomic<bool>& done, std::chrono::milliseconds within)
{
    const auto until = std::chrono::steady_clock::now() + within;
    while (!done && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

} // namespace

// A reset of the server while its first connect waits for the login answer
// must not leave that connection behind in a freed slot, where the next name
// would inherit it.
TEST_P(Slots, ResetWhileAConnectIsUnderwayLeavesNoConnectionBehind)
{
    vyntest::Server other;
    const std::string s = server.name();
    Api& a = api();
    server.sim->holdLogins(true);
    std::atomic<int> ok{-1};
    std::thread connecting([&] { ok = a.VynConnect_init(s.c_str(), 0); });
    ASSERT_TRUE(waitForHeldLogin(*server.sim));
    std::atomic<bool> resetDone{false};
    std::thread resetting([&] {
        a.VynConnect_reset(true, s.c_str());
        resetDone = true;
    });
    // The reset may finish at once or wait for the connect; either way the
    // login is let through afterwards.
    waitAWhileFor(resetDone, std::chrono::milliseconds(300));
    server.sim->holdLogins(false);
    connecting.join();
    resetting.join();
    EXPECT_EQ(ok.load(), 1);
    EXPECT_EQ(a.VynConnect_getNbrOfConnections(s.c_str()), -1);
    for (int i = 0; i < 6000 && server.sim->sessionCount() > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(server.sim->sessionCount(), 0) << "the reset disconnects the connection it freed";
    // The next server gets a connection of its own.
    const std::string o = other.name();
    ASSERT_EQ(a.VynConnect_init(o.c_str(), 0), 1);
    EXPECT_EQ(other.sim->sessionCount(), 1);
    EXPECT_EQ(a.VynConnect_getNbrOfConnections(o.c_str()), 1);
    a.VynConnect_end(o.c_str());
    EXPECT_EQ(a.VynConnect_getNbrOfConnections(o.c_str()), -1);
}

// An init that asks for the full login while another one is still making the
// light login waits for it and then upgrades the connection.
TEST_P(Slots, FullLoginAskedDuringALightConnectStillGetsTheFullLogin)
{
    const std::string s = server.name();
    Api& a = api();
    server.sim->holdLogins(true);
    std::atomic<int> light{-1}, full{-1};
    std::thread first([&] { light = a.VynConnect_init(s.c_str(), 0); });
    ASSERT_TRUE(waitForHeldLogin(*server.sim));
    std::atomic<bool> fullDone{false};
    std::thread second([&] {
        full = a.VynConnect_init(s.c_str(), 1);
        fullDone = true;
    });
    waitAWhileFor(fullDone, std::chrono::milliseconds(300));
    server.sim->holdLogins(false);
    first.join();
    second.join();
    EXPECT_EQ(light.load(), 1);
    EXPECT_EQ(full.load(), 1);
    EXPECT_EQ(server.sim->lastLoginType(), proofsim::kLoginFull);
    // The upgrade drops the light references; the full init counts one.
    EXPECT_EQ(a.VynConnect_getNbrOfConnections(s.c_str()), 1);
    a.VynConnect_end(s.c_str());
    EXPECT_EQ(a.VynConnect_getNbrOfConnections(s.c_str()), -1);
}

// Connects to different servers do not wait for each other: a connect held
// at one server's login leaves another server free to connect.
TEST_P(Slots, AHeldConnectDoesNotHoldUpAnotherServer)
{
    vyntest::Server other;
    const std::string s = server.name(), o = other.name();
    Api& a = api();
    server.sim->holdLogins(true);
    std::atomic<int> ok{-1};
    std::thread held([&] { ok = a.VynConnect_init(s.c_str(), 0); });
    ASSERT_TRUE(waitForHeldLogin(*server.sim));
    EXPECT_EQ(a.VynConnect_init(o.c_str(), 0), 1);
    EXPECT_EQ(a.VynConnect_getNbrOfConnections(o.c_str()), 1);
    EXPECT_EQ(server.sim->heldLogins(), 1) << "the first connect is still waiting";
    server.sim->holdLogins(false);
    held.join();
    EXPECT_EQ(ok.load(), 1);
    a.VynConnect_end(o.c_str());
    a.VynConnect_end(s.c_str());
    EXPECT_EQ(a.VynConnect_getNbrOfConnections(s.c_str()), -1);
}

INSTANTIATE_TEST_SUITE_P(BothBuilds, Slots, ::testing::Values(&vyntest::desktopBuild, &vyntest::hostBuild),
                         [](const auto& info) { return info.index == 0 ? "Desktop" : "Host"; });

// The local check runs only for the loopback address or the computer's own
// name; the computer name is set to the test server's name here.
TEST(LocalSlots, LocalHostNeedsAnInstalledProofServerUnlessTheCheckIsOff)
{
    vyntest::Server server;
    const std::string s = server.name();
    setenv("COMPUTERNAME", s.c_str(), 1);
    unsetenv("CHECK_LOCAL_PROOF_SERVER");
    vyn::initConnectionSlots();
    EXPECT_EQ(VynConnect_init(s.c_str(), 0), 0) << "no local proof server installed";

    const std::string v70 = "5A7C1E20-3B94-4F6D-8E21-07000C0FFEE1";
    ASSERT_TRUE(platform::registerProduct(platform::RegistryView::Bits64, v70));
    VynConnect_SetAllowConnectionToOldLocalProofServer(false);
    EXPECT_EQ(VynConnect_init(s.c_str(), 0), 0) << "version 7.0 refused";
    VynConnect_SetAllowConnectionToOldLocalProofServer(true);
    EXPECT_EQ(VynConnect_init(s.c_str(), 0), 1);
    VynConnect_end(s.c_str());
    platform::unregisterProduct(platform::RegistryView::Bits64, v70);

    setenv("CHECK_LOCAL_PROOF_SERVER", "0", 1);
    vyn::initConnectionSlots();
    EXPECT_EQ(VynConnect_init(s.c_str(), 0), 1);
    VynConnect_end(s.c_str());
    unsetenv("CHECK_LOCAL_PROOF_SERVER");
    unsetenv("COMPUTERNAME");
    vyn::initConnectionSlots();
}

namespace {

// Holds the first lookup that found no slot until a second one found none
// too (bounded), so both go on to claim a slot at the same moment.
std::mutex g_claimMutex;
std::condition_variable g_claimCv;
int g_claimArrivals = 0;

void meetAtClaim(const char*)
{
    std::unique_lock<std::mutex> lock(g_claimMutex);
    if (++g_claimArrivals == 1)
        g_claimCv.wait_for(lock, std::chrono::milliseconds(30000), [] { return g_claimArrivals >= 2; });
    else
        g_claimCv.notify_all();
}

} // namespace

TEST(LocalSlots, TwoFirstInitsOfOneServerMeetingAtTheClaimShareOneSlot)
{
    vyntest::Server server;
    const std::string s = server.name();
    g_claimArrivals = 0;
    vyn::setSlotClaimHookForTests(&meetAtClaim);
    std::atomic<int> ok{0};
    std::thread a([&] { ok += VynConnect_init(s.c_str(), 0); });
    std::thread b([&] { ok += VynConnect_init(s.c_str(), 0); });
    a.join();
    b.join();
    vyn::setSlotClaimHookForTests(nullptr);
    EXPECT_EQ(ok.load(), 2);
    EXPECT_EQ(VynConnect_getNbrOfConnections(s.c_str()), 2);
    EXPECT_EQ(server.sim->sessionCount(), 1);
    int named = 0;
    for (int i = 0; i < vyn::kSlotCount; ++i)
        named += strcasecmp(vyn::slotAt(i).name, s.c_str()) == 0 ? 1 : 0;
    EXPECT_EQ(named, 1) << "one slot for the server";
    VynConnect_end(s.c_str());
    VynConnect_end(s.c_str());
    EXPECT_EQ(VynConnect_getNbrOfConnections(s.c_str()), -1);
}

// A referenced slot whose server stopped answering is connected again with
// its references kept.
TEST(LocalSlots, DeadConnectionIsReconnectedWithItsReferences)
{
    vyntest::Server server;
    const std::string s = server.name();
    ASSERT_EQ(VynConnect_init(s.c_str(), 0), 1);
    ASSERT_EQ(VynConnect_init(s.c_str(), 0), 1);
    server.sim->refuseRemote("remote.system.isalive", 100);
    // Four failed checks 30 s apart declare it dead; the fake clock skips the wait.
    static std::atomic<int64_t> now{0};
    vyn::setClockForTests([] { return now.load(); });
    for (int i = 0; i < 4; ++i) {
        now += 31LL * 10000000;
        VynConnect_connectionIsValid(s.c_str());
    }
    server.sim->refuseRemote("remote.system.isalive", 0);
    now += 31LL * 10000000;
    EXPECT_GE(VynConnect_getWorkflowID("Proof Semimatte", s.c_str()), 1);
    EXPECT_EQ(VynConnect_getNbrOfConnections(s.c_str()), 2);
    vyn::setClockForTests(nullptr);
    VynConnect_reset(true, s.c_str());
}

namespace {

// proofsimd as its own process on loopback, so that a test can stop it
// (SIGSTOP) and kill it (SIGKILL) the way an operator or a crash does.
struct ServerProcess
{
    ServerProcess()
    {
        vyntest::prepareEnvironment();
        root = vyntest::tempDir("process");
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
            const std::string exe = std::string(ZQ_BIN_DIR) + "/proofsimd";
            const std::string seed = std::string(ZQ_TEST_DATA_DIR) + "/store.tsv";
            execl(exe.c_str(), exe.c_str(), "--root", root.c_str(), "--port", "0", "--no-persist", "--seed",
                  seed.c_str(), static_cast<char*>(nullptr));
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
    ~ServerProcess()
    {
        if (pid > 0) {
            kill(pid, SIGCONT);
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
    // Stopped or going on again once the call returns: a signal is only
    // queued by kill, and a stop that has not reached the server yet would
    // let it answer.
    void stop() const
    {
        int status = 0;
        kill(pid, SIGSTOP);
        waitpid(pid, &status, WUNTRACED);
    }
    void goOn() const
    {
        int status = 0;
        kill(pid, SIGCONT);
        waitpid(pid, &status, WCONTINUED);
    }
    void killAndReap()
    {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        pid = -1;
    }
    std::filesystem::path root;
    pid_t pid = -1;
    std::string name;
};

// The client's reply time-out for as long as the object lives.
struct ReplyTimeout
{
    explicit ReplyTimeout(const char* ms) { setenv("COMPANEL_TIMEOUT_MS", ms, 1); }
    ~ReplyTimeout() { unsetenv("COMPANEL_TIMEOUT_MS"); }
};

} // namespace

// The validity check asks the server each time: a live server is valid; a
// stopped one (no answer within the reply time-out), a killed one and one
// never reached are not, at once, with no cached answer in between; a server
// that goes on again is valid again.
TEST(LocalSlots, ConnectionIsValidAnswersWhatTheServerAnswersNow)
{
    ServerProcess server;
    ASSERT_FALSE(server.name.empty());
    const char* s = server.name.c_str();
    const ReplyTimeout timeout("3000");
    ASSERT_EQ(VynConnect_init(s, 0), 1);
    EXPECT_TRUE(VynConnect_connectionIsValid(s)) << "live";

    server.stop();
    EXPECT_FALSE(VynConnect_connectionIsValid(s)) << "stopped";
    EXPECT_FALSE(VynConnect_connectionIsValid(s)) << "still stopped: no cached or retried answer";
    server.goOn();
    EXPECT_TRUE(VynConnect_connectionIsValid(s)) << "going on again";

    server.killAndReap();
    EXPECT_FALSE(VynConnect_connectionIsValid(s)) << "killed";
    EXPECT_FALSE(VynConnect_connectionIsValid(s)) << "still gone";
    VynConnect_reset(true, s);

    // A name that was never connected, and a port nothing listens on.
    EXPECT_FALSE(VynConnect_connectionIsValid(s));
    EXPECT_EQ(VynConnect_init(s, 0), 0);
    EXPECT_FALSE(VynConnect_connectionIsValid(s)) << "unreachable";
    VynConnect_reset(true, s);
}

// Several threads check a stopped server at once, with the client's whole
// reply time-out (30 s) in force: one test of the server is sent for all of
// them, they all wait for it at the same time, none behind another's, and
// each answers "not valid" at its own bound. The server's answer comes once
// it goes on.
TEST(LocalSlots, ChecksOfAStoppedServerShareOneTestAndEachEndsAtItsOwnBound)
{
    ServerProcess server;
    ASSERT_FALSE(server.name.empty());
    const char* s = server.name.c_str();
    unsetenv("COMPANEL_TIMEOUT_MS");
    ASSERT_EQ(VynConnect_init(s, 0), 1);
    ASSERT_TRUE(VynConnect_connectionIsValid(s));

    const vyntest::TraceLines trace;
    server.stop();
    constexpr int kCallers = 4;
    std::atomic<int> valid{0};
    std::vector<std::thread> callers;
    for (int i = 0; i < kCallers; ++i)
        callers.emplace_back([&] {
            if (VynConnect_connectionIsValid(s))
                ++valid;
        });
    for (auto& t : callers)
        t.join();
    EXPECT_EQ(valid.load(), 0) << "a stopped server is not valid";
    const std::string ended = "CDllInterface::IsAliveNow Finished (no answer within "
                              + std::to_string(vyn::CDllInterface::kAliveAnswerBound.count()) + " ms)";
    EXPECT_EQ(trace.count(ended), kCallers) << "each call ends at its own bound, none at the reply time-out";
    EXPECT_EQ(trace.count("CDllInterface::IsAliveNow Asking the server whether it is alive"), 1);
    EXPECT_EQ(trace.count("CDllInterface::IsAliveNow Waiting for the alive test under way"), kCallers - 1);
    EXPECT_EQ(trace.mostAtOnce({"CDllInterface::IsAliveNow Asking the server", "CDllInterface::IsAliveNow Waiting"},
                               "CDllInterface::IsAliveNow Finished"),
              kCallers)
        << "all the calls wait at once";

    server.goOn();
    EXPECT_TRUE(VynConnect_connectionIsValid(s)) << "the server answers once it goes on";
    VynConnect_end(s);
}

// While one thread checks a stopped server's connection (its alive test,
// then the reset's logout and the reconnect's login, each waiting for the
// server), another thread's light inits and end of that server are count
// changes that need no server: each returns while the check still waits,
// and the check's rebuilt count takes them once the server goes on.
TEST(LocalSlots, CountChangesDuringACheckOfAStoppedServerDoNotWaitForIt)
{
    ServerProcess server;
    ASSERT_FALSE(server.name.empty());
    const char* s = server.name.c_str();
    unsetenv("COMPANEL_TIMEOUT_MS");
    ASSERT_EQ(VynConnect_init(s, 0), 1);
    ASSERT_EQ(VynConnect_init(s, 0), 1);

    const vyntest::TraceLines trace;
    server.stop();
    std::atomic<bool> checked{false};
    std::thread checking([&] {
        VynConnect_checkConnection(s);
        checked = true;
    });
    // Told by the trace: the check's alive test has been sent.
    for (int i = 0; i < 60000 && trace.count("CDllInterface::IsAliveNow Asking the server") == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(trace.count("CDllInterface::IsAliveNow Asking the server"), 1);

    // The check waits at least its alive bound and a reply time-out while
    // the server stays stopped; the count changes run on their own thread
    // so that a fault shows as a failure, not a hang.
    std::atomic<int> changesDone{0};
    std::atomic<int> initsCounted{0};
    std::atomic<bool> changesEndedBeforeTheCheck{false};
    std::thread changing([&] {
        initsCounted += VynConnect_init(s, 0);
        ++changesDone;
        initsCounted += VynConnect_init(s, 0);
        ++changesDone;
        VynConnect_end(s);
        ++changesDone;
        changesEndedBeforeTheCheck = !checked;
    });
    for (int i = 0; i < 120000 && changesDone < 3 && !checked; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(changesDone.load(), 3) << "count changes waited for the check of the stopped server";
    EXPECT_FALSE(checked.load());

    server.goOn();
    changing.join();
    checking.join();
    EXPECT_TRUE(changesEndedBeforeTheCheck.load());
    EXPECT_EQ(initsCounted.load(), 2);
    EXPECT_EQ(VynConnect_getNbrOfConnections(s), 3) << "two references, two inits and one end during the check";
    for (int i = 0; i < 3; ++i)
        VynConnect_end(s);
    EXPECT_EQ(VynConnect_getNbrOfConnections(s), -1);
}

// While one thread upgrades a light connection to the full login and the
// server holds that login, another thread's calls on the connection do not
// wait for the login: they use the connection the upgrade ended and fail at
// once, and once the login is answered they use the new one.
TEST(LocalSlots, CallsDuringAnUpgradesHeldLoginFailAtOnceAndThenUseTheNewConnection)
{
    vyntest::Server server;
    const std::string s = server.name();
    ASSERT_EQ(VynConnect_init(s.c_str(), 0), 1);
    char version[256] = "";
    ASSERT_EQ(VynConnect_getVantrelVersion(version, s.c_str()), 1);
    ASSERT_STREQ(version, "5.0.0");

    server.sim->holdLogins(true);
    std::atomic<int> upgraded{-1};
    std::thread upgrading([&] { upgraded = VynConnect_init(s.c_str(), 1); });
    for (int i = 0; i < 6000 && server.sim->heldLogins() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(server.sim->heldLogins(), 1);
    // Run on their own thread, so that a fault shows as a failure, not a hang.
    std::atomic<int> answered{0}, found{0};
    std::atomic<bool> done{false};
    std::thread calling([&] {
        for (int i = 0; i < 5; ++i) {
            char v[256] = "";
            found += VynConnect_getVantrelVersion(v, s.c_str());
            ++answered;
        }
        done = true;
    });
    for (int i = 0; i < 120000 && !done && upgraded < 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(answered.load(), 5) << "calls waited for the upgrade's login";
    EXPECT_EQ(found.load(), 0) << "the connection the upgrade ended answers nothing";
    EXPECT_EQ(server.sim->heldLogins(), 1);

    server.sim->holdLogins(false);
    upgrading.join();
    calling.join();
    EXPECT_EQ(upgraded.load(), 1);
    EXPECT_EQ(server.sim->lastLoginType(), proofsim::kLoginFull);
    ASSERT_EQ(VynConnect_getVantrelVersion(version, s.c_str()), 1);
    EXPECT_STREQ(version, "5.0.0");
    VynConnect_end(s.c_str());
    EXPECT_EQ(VynConnect_getNbrOfConnections(s.c_str()), -1);
}
