// The connection object on its own: loading the ticket layer, the string
// conversion bounds, and the alive cache with a controlled clock.
#include "TraceLines.h"
#include "VynTestSupport.h"

#include "vynconnect/DllInterface.h"
#include "vynconnect/LocalEncoding.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <unistd.h>
#include <string>
#include <thread>
#include <vector>

using namespace vyn;

namespace {

std::mutex g_linesMutex;
std::vector<std::string> g_lines;
void collect(const char* line)
{
    std::lock_guard<std::mutex> lock(g_linesMutex);
    g_lines.emplace_back(line);
}

bool traced(const std::string& text)
{
    std::lock_guard<std::mutex> lock(g_linesMutex);
    for (const auto& l : g_lines)
        if (l.find(text) != std::string::npos)
            return true;
    return false;
}

std::atomic<int64_t> g_now{0};
int64_t fakeNow() { return g_now.load(); }
constexpr int64_t kSecond = 10000000;

struct TraceWatch
{
    TraceWatch()
    {
        std::lock_guard<std::mutex> lock(g_linesMutex);
        g_lines.clear();
        setTraceSinkForTests(&collect);
    }
    ~TraceWatch() { setTraceSinkForTests(nullptr); }
};

int realAliveChecks(proofsim::ProofServer& sim)
{
    int n = 0;
    for (const auto& line : sim.journal())
        if (line.find("remote.system.isalive") != std::string::npos)
            ++n;
    return n;
}

} // namespace

TEST(DllInterface, RefusesTicketLayerOfAnotherVersion)
{
    vyntest::prepareEnvironment();
    TraceWatch watch;
    setenv("VYNCONNECT_KRN_LIBRARY", (std::string(ZQ_BIN_DIR) + "/libVynFakeKrnVersion4.so").c_str(), 1);
    CDllInterface dll;
    EXPECT_FALSE(dll.LoadDll());
    unsetenv("VYNCONNECT_KRN_LIBRARY");
    EXPECT_FALSE(dll.hasTable());
    EXPECT_TRUE(traced("CDllInterface::LoadDll Wrong version of interface: 5 expected, got 4 instead"));
    // Calls without a table fail instead of crashing.
    int32_t v = 0;
    EXPECT_NE(dll.GetIntParameter(0, 0, "System/OEMID", &v, 0), 0);
}

TEST(DllInterface, ReportsMissingTicketLayer)
{
    vyntest::prepareEnvironment();
    TraceWatch watch;
    setenv("VYNCONNECT_KRN_LIBRARY", "/nonexistent/libKrnConnect.so", 1);
    CDllInterface dll;
    EXPECT_FALSE(dll.LoadDll());
    unsetenv("VYNCONNECT_KRN_LIBRARY");
    EXPECT_TRUE(traced("Could not load KrnConnect library"));
}

TEST(DllInterface, TraceLineHasCounterThreadFunctionAndMessage)
{
    TraceWatch watch;
    EXPECT_EQ(traceLog(nullptr, "x"), -1);
    EXPECT_EQ(traceLog("f", nullptr), -1);
    EXPECT_EQ(traceLog("CDllInterface::Test", "value %d", 7), 0);
    std::lock_guard<std::mutex> lock(g_linesMutex);
    ASSERT_FALSE(g_lines.empty());
    const std::string& l = g_lines.back();
    EXPECT_NE(l.find(" Thread "), std::string::npos);
    EXPECT_NE(l.find(" CDllInterface::Test value 7"), std::string::npos);
    EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(l[0])));
}

TEST(DllInterface, TraceFileIsTheUsersOwnAndNeverReachedThroughALink)
{
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("vyn-trace-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const fs::path trace = dir / "prog-VynConnect.trace";
    FILE* f = openTraceFile(trace.c_str());
    ASSERT_NE(f, nullptr);
    std::fputs("line\n", f);
    std::fclose(f);
    EXPECT_EQ(fs::status(trace).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    // A second open appends to the same file.
    f = openTraceFile(trace.c_str());
    ASSERT_NE(f, nullptr);
    std::fclose(f);

    const fs::path victim = dir / "victim";
    std::ofstream(victim) << "keep";
    const fs::path planted = dir / "planted-VynConnect.trace";
    fs::create_symlink(victim, planted);
    EXPECT_EQ(openTraceFile(planted.c_str()), nullptr);
    EXPECT_EQ(fs::file_size(victim), 4u);
    fs::remove_all(dir);
}

TEST(DllInterface, StringValuesConvertAndStayInsideTheCallersBuffer)
{
    vyntest::Server server;
    CDllInterface dll;
    ASSERT_TRUE(dll.LoadDll());
    ASSERT_EQ(dll.Connect(server.name().c_str()), 0);

    // A 4999-character value is read whole with length 5000.
    std::string longValue(4999, 'x');
    ASSERT_EQ(dll.SetStringParameter(KRN_TICKET_WORKFLOW, 1, "Test/Long", longValue.c_str()), 0);
    std::vector<char> out(5000, '\0');
    ASSERT_EQ(dll.GetStringParameter(KRN_TICKET_WORKFLOW, 1, "Test/Long", out.data(), 5000, 0), 0);
    EXPECT_EQ(std::string(out.data()), longValue);

    // UTF-8 goes to the server in the local code page and comes back as UTF-8.
    ASSERT_EQ(dll.SetStringParameter(KRN_TICKET_WORKFLOW, 1, "Test/Name", "Caf\xc3\xa9"), 0);
    auto raw = server.sim->read(KRN_TICKET_WORKFLOW, 1, "Test/Name", 4);
    ASSERT_TRUE(raw.has_value());
    EXPECT_EQ(raw->s, "Caf\xe9");
    char name[16] = "";
    ASSERT_EQ(dll.GetStringParameter(KRN_TICKET_WORKFLOW, 1, "Test/Name", name, sizeof name, 0), 0);
    EXPECT_STREQ(name, "Caf\xc3\xa9");

    // Four local bytes grow to five UTF-8 bytes: a 5-byte buffer cannot hold
    // them with the terminator, so the read fails and the buffer is untouched.
    char small[6] = "abcde";
    EXPECT_NE(dll.GetStringParameter(KRN_TICKET_WORKFLOW, 1, "Test/Name", small, 5, 0), 0);
    EXPECT_STREQ(small, "abcde");

    // Array strings pass unconverted.
    ASSERT_EQ(dll.SetStringArrayParameter(KRN_TICKET_WORKFLOW, 1, "Test/Array", "Caf\xc3\xa9", 0), 0);
    raw = server.sim->read(KRN_TICKET_WORKFLOW, 1, "Test/Array", 4);
    ASSERT_TRUE(raw.has_value());
    EXPECT_EQ(raw->s, "Caf\xc3\xa9");
    dll.Disconnect();
    dll.UnloadDll();
}

TEST(DllInterface, AliveAnswerIsCachedAndADeadServerIsGivenUpAtTheFourthCheck)
{
    vyntest::Server server;
    g_now = 1000 * kSecond;
    setClockForTests(&fakeNow);
    CDllInterface dll;
    ASSERT_TRUE(dll.LoadDll());
    ASSERT_EQ(dll.Connect(server.name().c_str()), 0);
    server.sim->clearJournal();

    EXPECT_EQ(dll.IsAlive(), 1);
    g_now += 10 * kSecond;
    EXPECT_EQ(dll.IsAlive(), 1);
    EXPECT_EQ(realAliveChecks(*server.sim), 1) << "the second call within 30 s is answered from the cache";

    server.sim->refuseRemote("remote.system.isalive", 100);
    int answers[4];
    for (int& a : answers) {
        g_now += 31 * kSecond;
        a = dll.IsAlive();
    }
    EXPECT_EQ(answers[0], 1);
    EXPECT_EQ(answers[1], 1);
    EXPECT_EQ(answers[2], 1);
    EXPECT_EQ(answers[3], 0);
    EXPECT_EQ(realAliveChecks(*server.sim), 5);
    // Once dead, every call checks for real; one success resets the count.
    EXPECT_EQ(dll.IsAlive(), 0);
    EXPECT_EQ(realAliveChecks(*server.sim), 6);
    server.sim->refuseRemote("remote.system.isalive", 0);
    EXPECT_EQ(dll.IsAlive(), 1);
    setClockForTests(nullptr);
    dll.Disconnect();
    dll.UnloadDll();
}

TEST(DllInterface, ReplacesCharactersTheCodePageCannotHold)
{
    EXPECT_EQ(UTF8ToLocalEncoding("a\xe2\x82\xac"
                                  "b"),
              "a?b"); // the euro sign is not Latin-1
    EXPECT_EQ(LocalEncodingToUTF8("\xe9t\xe9"), "\xc3\xa9t\xc3\xa9");
    EXPECT_EQ(UTF8ToLocalEncoding(""), "");
}

// The check without the cache asks the server every time, answers what it
// answered, and its failures count towards the cached check's retries.
TEST(DllInterface, TheRealAliveCheckAsksEveryTimeAndCountsTowardsTheRetries)
{
    vyntest::Server server;
    g_now = 1000 * kSecond;
    setClockForTests(&fakeNow);
    CDllInterface dll;
    ASSERT_TRUE(dll.LoadDll());
    ASSERT_EQ(dll.Connect(server.name().c_str()), 0);
    server.sim->clearJournal();

    EXPECT_EQ(dll.IsAliveNow(), 1);
    EXPECT_EQ(dll.IsAliveNow(), 1);
    EXPECT_EQ(realAliveChecks(*server.sim), 2) << "no answer from the cache";

    server.sim->refuseRemote("remote.system.isalive", 100);
    EXPECT_EQ(dll.IsAliveNow(), 0);
    EXPECT_EQ(dll.IsAlive(), 1) << "within 30 s of a failed real check with retries left";
    EXPECT_EQ(dll.IsAliveNow(), 0);
    EXPECT_EQ(dll.IsAliveNow(), 0);
    EXPECT_EQ(dll.IsAliveNow(), 0);
    EXPECT_EQ(dll.IsAlive(), 0) << "four failed real checks give the server up";
    server.sim->refuseRemote("remote.system.isalive", 0);
    EXPECT_EQ(dll.IsAliveNow(), 1);
    EXPECT_EQ(dll.IsAlive(), 1);
    setClockForTests(nullptr);
    dll.Disconnect();
    dll.UnloadDll();
}

// A server that leaves its alive test unanswered: the checks of that moment
// share one test (one request reaches the server), each ends at its own
// bound with 0, and the connection's other calls are answered meanwhile,
// not held up behind the test.
TEST(DllInterface, ChecksOfASilentServerShareOneTestAndTheConnectionsCallsGoOn)
{
    vyntest::Server server;
    CDllInterface dll;
    ASSERT_TRUE(dll.LoadDll());
    ASSERT_EQ(dll.Connect(server.name().c_str()), 0);
    server.sim->clearJournal();
    server.sim->silenceRemote("remote.system.isalive", true);
    const vyntest::TraceLines trace;

    constexpr int kCallers = 4;
    std::vector<int> answers(kCallers, -1);
    std::vector<std::jthread> callers;
    for (int i = 0; i < kCallers; ++i)
        callers.emplace_back([&, i] { answers[static_cast<size_t>(i)] = dll.IsAliveNow(); });
    // Told by the trace; the wait is bounded only so a fault cannot hang the run.
    for (int i = 0; i < 60000 && trace.count("CDllInterface::IsAliveNow Asking the server") == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(trace.count("CDllInterface::IsAliveNow Asking the server"), 1) << "no test of the server began";
    // The test under way ends only at the client's reply time-out (30 s):
    // a call answered before it ends did not wait behind it.
    const int systemTickets = dll.GetTicketCount(KRN_TICKET_SYSTEM);
    const bool testStillUnderWay = trace.count("CDllInterface::IsAlive Not alive") == 0;
    EXPECT_GT(systemTickets, 0);
    EXPECT_TRUE(testStillUnderWay) << "the ticket count waited for the alive test";
    callers.clear();
    EXPECT_EQ(answers, std::vector<int>(kCallers, 0));
    EXPECT_EQ(realAliveChecks(*server.sim), 1) << "one test asked for all the checks";
    EXPECT_EQ(trace.count("CDllInterface::IsAliveNow Finished (no answer within"), kCallers);

    // Ended by the disconnect, the test counts as one failed check.
    dll.Disconnect();
    dll.UnloadDll();
}

namespace {

int journalLines(proofsim::ProofServer& sim, const std::string& text)
{
    int n = 0;
    for (const auto& line : sim.journal())
        if (line.find(text) != std::string::npos)
            ++n;
    return n;
}

// Position of the first trace line holding "<function> <message start>", or
// the number of lines when none does.
size_t firstLine(const vyntest::TraceLines& trace, const std::string& functionAndMessage)
{
    const auto lines = trace.all();
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].find(" " + functionAndMessage) != std::string::npos)
            return i;
    return lines.size();
}

// Waits for the condition to hold, told by state and never by time; the
// count only keeps a fault from hanging the run.
template <class F>
bool waitFor(F&& holds)
{
    for (int i = 0; i < 120000; ++i) {
        if (holds())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return holds();
}

// A connection whose server leaves one job's abort unanswered (the client
// waits its whole reply time-out for it). The request is at the server.
struct StalledAbort
{
    StalledAbort()
    {
        EXPECT_TRUE(dll.LoadDll());
        EXPECT_EQ(dll.Connect(server.name().c_str()), 0);
        server.sim->silenceRemote("remote.job.abort", true);
        caller = std::jthread([this] {
            status = dll.AbortJob(7);
            ended = true;
        });
        EXPECT_TRUE(waitFor([this] { return journalLines(*server.sim, "remote.job.abort") == 1; }))
            << "the abort never reached the server";
    }
    vyntest::Server server;
    CDllInterface dll;
    std::atomic<int> status{KRN_OK};
    std::atomic<bool> ended{false};
    std::jthread caller;
};

} // namespace

// One thread's call waits for a server that does not answer it; another
// thread's calls on the same connection are answered meanwhile, every one
// before the waiting call ends. The disconnect then ends the wait at once,
// with an error.
TEST(DllInterface, ACallTheServerKeepsWaitingHoldsUpNoOtherCallOfTheConnection)
{
    const vyntest::TraceLines trace;
    StalledAbort stalled;
    constexpr int kCalls = 20;
    int answeredWhileStalled = 0;
    for (int i = 0; i < kCalls; ++i) {
        // The system ticket's seeded version, read whole: count, ids, value.
        const int count = stalled.dll.GetTicketCount(KRN_TICKET_SYSTEM);
        std::vector<int32_t> ids(count > 0 ? static_cast<size_t>(count) : 1, -1);
        char version[256] = "";
        const bool answered = count > 0 && stalled.dll.GetTicketIDs(KRN_TICKET_SYSTEM, ids.data(), count) == KRN_OK
                              && stalled.dll.GetStringParameter(KRN_TICKET_SYSTEM, ids[0],
                                                                "System/Product/VantrelVersion", version, 256, 0)
                                     == KRN_OK
                              && std::string(version) == "5.0.0";
        if (answered && !stalled.ended)
            ++answeredWhileStalled;
    }
    EXPECT_EQ(answeredWhileStalled, kCalls) << "calls waited behind the abort the server keeps waiting";
    EXPECT_FALSE(stalled.ended);

    stalled.dll.Disconnect();
    stalled.caller.join();
    EXPECT_NE(stalled.status.load(), KRN_OK) << "an abort the server never answered";
    EXPECT_EQ(trace.count("CDllInterface::AbortJob Finished"), 1);
    stalled.dll.UnloadDll();
}

// An unload while a call is inside the ticket layer waits for it to leave
// and lets no new call in; the disconnect that ends the call's wait is let
// through, the call answers an error, and only then does the unload end.
TEST(DllInterface, AnUnloadWaitsForTheCallInsideTheTicketLayerWhichAnswersAnError)
{
    const vyntest::TraceLines trace;
    StalledAbort stalled;
    std::atomic<bool> unloaded{false};
    std::jthread unloader([&] {
        stalled.dll.UnloadDll();
        unloaded = true;
    });
    ASSERT_TRUE(
        waitFor([&] { return trace.count("CDllInterface::UnloadDll Waiting for 1 calls") == 1 || unloaded.load(); }));
    EXPECT_FALSE(unloaded.load()) << "the unload went while the abort was inside the ticket layer";
    EXPECT_EQ(stalled.dll.GetTicketCount(KRN_TICKET_SYSTEM), KRN_ERR_LOAD) << "a new call entered during the unload";

    stalled.dll.Disconnect();
    stalled.caller.join();
    unloader.join();
    EXPECT_NE(stalled.status.load(), KRN_OK);
    EXPECT_LT(firstLine(trace, "CDllInterface::AbortJob Finished"),
              firstLine(trace, "CDllInterface::UnloadDll finished"));
    EXPECT_FALSE(stalled.dll.hasTable());
}

// A disconnect while a connect waits for the server's login answer meant
// that connection too: the connect, once answered, ends what it made and
// fails as a lost connection. A connect after the disconnect is a new one
// and stays.
TEST(DllInterface, AConnectOvertakenByADisconnectEndsWhatItMade)
{
    vyntest::Server server;
    CDllInterface dll;
    ASSERT_TRUE(dll.LoadDll());
    server.sim->holdLogins(true);
    std::atomic<int> connected{1};
    std::jthread connecting([&] { connected = dll.Connect(server.name().c_str()); });
    ASSERT_TRUE(waitFor([&] { return server.sim->heldLogins() == 1; }));
    EXPECT_EQ(dll.Disconnect(), KRN_OK) << "the disconnect waits for no login";
    server.sim->holdLogins(false);
    connecting.join();
    EXPECT_EQ(connected.load(), KRN_ERR_CONNECTION_LOST);
    EXPECT_TRUE(waitFor([&] { return server.sim->sessionCount() == 0; })) << "the connection made was ended";
    EXPECT_EQ(dll.GetTicketCount(KRN_TICKET_SYSTEM), KRN_ERR_CONNECTION_LOST);

    ASSERT_EQ(dll.Connect(server.name().c_str()), KRN_OK);
    EXPECT_GT(dll.GetTicketCount(KRN_TICKET_SYSTEM), 0);
    EXPECT_EQ(server.sim->sessionCount(), 1);
    dll.Disconnect();
    dll.UnloadDll();
}
