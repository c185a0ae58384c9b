// Connecting, login and notifications through the exported table.
#include "KrnTestSupport.h"

#include "Imported/ComPanel/ComPanel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <dlfcn.h>
#include <fstream>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace krntest;

namespace {

std::string fake(const char* fault) { return std::string(ZQ_BIN_DIR) + "/libKrnFakeComPanel_" + fault + ".so"; }

struct Events
{
    std::mutex m;
    std::condition_variable cv;
    std::vector<std::string> lines;
    void add(std::string s)
    {
        std::lock_guard<std::mutex> lk(m);
        lines.push_back(std::move(s));
        cv.notify_all();
    }
    bool waitFor(const std::string& needle, int ms = 60000)
    {
        std::unique_lock<std::mutex> lk(m);
        return cv.wait_for(lk, std::chrono::milliseconds(ms), [&] {
            for (auto& l : lines)
                if (l == needle)
                    return true;
            return false;
        });
    }
    size_t count(const std::string& needle)
    {
        std::lock_guard<std::mutex> lk(m);
        return static_cast<size_t>(std::count(lines.begin(), lines.end(), needle));
    }
};

Events* g_events = nullptr;

int record(KrnConnection*, int32_t type, int32_t id, const char* key, int32_t kind, const void* value)
{
    std::string v = kind == 2 ? std::to_string(*static_cast<const int32_t*>(value)) : "?";
    if (g_events)
        g_events->add(std::to_string(type) + " " + std::to_string(id) + " " + key + " " + v);
    return 0;
}

bool waitUntil(const std::function<bool()>& f, int ms = 60000)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        if (f())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return f();
}

} // namespace

TEST(KrnConnect, ReportsEachFailingStepOfTheConnect)
{
    useLoginSetting();
    struct Case
    {
        std::string library;
        int expected;
    } cases[] = {
        {"libNoSuchComPanel.so", KRN_ERR_LOAD},    {fake("no_entry"), KRN_ERR_LOAD},
        {fake("small_table"), KRN_ERR_TABLE_SIZE}, {fake("init_fails"), KRN_ERR_INIT},
        {fake("login_refused"), KRN_ERR_LOGIN},
    };
    for (const auto& c : cases) {
        setenv("KRN_COMPANEL_LIBRARY", c.library.c_str(), 1);
        KrnConnection* h = nullptr;
        EXPECT_EQ(krn().ConnectEx("127.0.0.1:1", KRN_LOGIN_LIGHT, &h), c.expected) << c.library;
        EXPECT_NE(h, nullptr) << "the handle is set even when the connect fails";
        EXPECT_EQ(krn().GetTicketCount(h, 0), KRN_ERR_CONNECTION_LOST);
        EXPECT_EQ(krn().Disconnect(h), KRN_OK);
    }
    unsetenv("KRN_COMPANEL_LIBRARY");
}

TEST(KrnConnect, RefusedLoginCallsExitAndKeepsTheHandle)
{
    useLoginSetting();
    setenv("KRN_COMPANEL_LIBRARY", fake("login_refused").c_str(), 1);
    void* lib = dlopen(fake("login_refused").c_str(), RTLD_NOW | RTLD_NODELETE);
    ASSERT_NE(lib, nullptr);
    auto exits = reinterpret_cast<int (*)()>(dlsym(lib, "FakeComPanelExitCalls"));
    auto loginType = reinterpret_cast<int (*)()>(dlsym(lib, "FakeComPanelLastLoginType"));
    int before = exits();
    KrnConnection* h = nullptr;
    EXPECT_EQ(krn().Connect("127.0.0.1:1", &h), KRN_ERR_LOGIN);
    EXPECT_NE(h, nullptr);
    EXPECT_EQ(exits(), before + 1);
    EXPECT_EQ(loginType(), KRN_LOGIN_FULL);
    unsetenv("KRN_COMPANEL_LIBRARY");
}

TEST(KrnConnect, RefusesWithoutAUsableLoginSetting)
{
    Server s;
    unsetenv("KRN_LOGIN_USER");
    unsetenv("KRN_LOGIN_DIGEST");
    fs::path dir = tempDir("login");
    fs::path file = dir / "login.conf";
    {
        std::ofstream(file) << "user=" << kUser << "\ndigest=" << kDigest << "\n";
    }
    setenv("KRN_LOGIN_FILE", file.c_str(), 1);

    chmod(file.c_str(), 0644);
    Connection readable(s.name());
    EXPECT_EQ(readable.result, KRN_ERR_LOGIN) << "a login file others can read is refused";

    chmod(file.c_str(), 0600);
    Connection protectedFile(s.name());
    EXPECT_EQ(protectedFile.result, KRN_OK);

    setenv("KRN_LOGIN_FILE", (dir / "missing").c_str(), 1);
    Connection missing(s.name());
    EXPECT_EQ(missing.result, KRN_ERR_LOGIN);

    useLoginSetting(kUser, "ffffffffffffffffffffffffffffffff");
    Connection wrong(s.name());
    EXPECT_EQ(wrong.result, KRN_ERR_LOGIN);
    useLoginSetting();
    fs::remove_all(dir);
    // The digest never reaches the log.
    EXPECT_EQ(todaysLog().find(kDigest), std::string::npos);
}

TEST(KrnConnect, RefusesServerNamesTooLongForTheLoginBlock)
{
    Server s;
    // Both names lead to the server through a hosts file; only the one that
    // fits the login block may be used.
    std::string fitting(127, 'a'), tooLong(128, 'b');
    fs::path dir = tempDir("hosts");
    {
        std::ofstream hosts(dir / "hosts");
        hosts << fitting << " 127.0.0.1 " << s.sim->port() << "\n" << tooLong << " 127.0.0.1 " << s.sim->port() << "\n";
    }
    setenv("COMPANEL_HOSTS", (dir / "hosts").c_str(), 1);
    {
        Connection fits(fitting);
        EXPECT_EQ(fits.result, KRN_OK);
        Connection cut(tooLong);
        EXPECT_EQ(cut.result, KRN_ERR_LOGIN);
    }
    unsetenv("COMPANEL_HOSTS");
    fs::remove_all(dir);
}

TEST(KrnConnect, LogsInFullyOrLightlyAndTakesTheServersDebugLevel)
{
    Server s;
    s.sim->write(0, 0, "Debug/Level", -1, proofsim::WireValue::ofInt(1));
    {
        Connection light(s.name(), KRN_LOGIN_LIGHT);
        ASSERT_EQ(light.result, KRN_OK);
        EXPECT_EQ(s.sim->lastLoginType(), KRN_LOGIN_LIGHT);
        KrnConnection* h = nullptr;
        ASSERT_EQ(krn().Connect(s.name().c_str(), &h), KRN_OK);
        EXPECT_EQ(s.sim->lastLoginType(), KRN_LOGIN_FULL);
        EXPECT_EQ(s.sim->sessionCount(), 2);
        EXPECT_EQ(krn().Disconnect(h), KRN_OK);
        EXPECT_EQ(krn().Disconnect(h), KRN_OK); // nothing left to do
        EXPECT_EQ(krn().GetTicketCount(h, 0), KRN_ERR_CONNECTION_LOST);
    }
    EXPECT_TRUE(waitUntil([&] { return s.sim->sessionCount() == 0; }));
    std::string log = todaysLog();
    EXPECT_NE(log.find("Set debug level to '1'\n"), std::string::npos);
}

TEST(KrnConnect, ServerDownEndsTheConnectionWithoutFurtherCalls)
{
    Server s;
    Connection c(s.name());
    ASSERT_EQ(c.result, KRN_OK);
    EXPECT_TRUE(krn().IsAlive(c.h));
    s.sim->write(0, 0, "System/ServerUp", -1, proofsim::WireValue::ofInt(5)); // not 0: nothing happens
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_GT(krn().GetTicketCount(c.h, 0), 0);

    s.sim->announceServerDown();
    ASSERT_TRUE(waitUntil([&] { return krn().GetTicketCount(c.h, 0) == KRN_ERR_CONNECTION_LOST; }));
    s.sim->clearJournal();
    EXPECT_FALSE(krn().IsAlive(c.h));
    int32_t v;
    EXPECT_EQ(krn().GetIntParameter(c.h, 0, 0, "Debug/Level", &v, 0), KRN_ERR_CONNECTION_LOST);
    EXPECT_EQ(krn().SetIntParameter(c.h, 0, 0, "X", 1), KRN_ERR_CONNECTION_LOST);
    EXPECT_EQ(krn().RegisterStatusCallback(c.h, 1, record), KRN_ERR_CONNECTION_LOST);
    EXPECT_TRUE(s.sim->journal().empty()) << "no call reached the server";
}

TEST(KrnConnect, NullStatusCallbackRegistersNothing)
{
    Server s;
    Connection c(s.name());
    ASSERT_EQ(c.result, KRN_OK);
    int32_t job = s.sim->createTicket(3);
    s.sim->clearJournal();
    EXPECT_EQ(krn().RegisterStatusCallback(c.h, job, nullptr), KRN_OK);
    for (const auto& line : s.sim->journal())
        EXPECT_EQ(line.find("notify."), std::string::npos) << line;
}

TEST(KrnConnect, JobNotificationsReachTheCallbackOnceEach)
{
    Server s;
    Events ev;
    g_events = &ev;
    {
        Connection c(s.name());
        ASSERT_EQ(c.result, KRN_OK);
        int32_t job = s.sim->createTicket(3);
        int32_t other = s.sim->createTicket(3);
        ASSERT_EQ(krn().RegisterStatusCallback(c.h, job, record), KRN_OK);
        ASSERT_EQ(krn().RegisterStatusCallback(c.h, job, record), KRN_OK); // again: no double delivery
        s.sim->write(3, job, "Job/Identification/Status", -1, proofsim::WireValue::ofInt(64));
        s.sim->write(3, job, "Workflow/Name", -1, proofsim::WireValue::ofString("ignored key"));
        s.sim->write(3, other, "Job/Identification/Status", -1, proofsim::WireValue::ofInt(32));
        s.sim->write(3, job, "Print/Progress/Percent", -1, proofsim::WireValue::ofInt(50));
        std::string key = "3 " + std::to_string(job) + " ";
        ASSERT_TRUE(ev.waitFor(key + "Print/Progress/Percent 50"));
        EXPECT_EQ(ev.count(key + "Job/Identification/Status 64"), 1u);
        EXPECT_EQ(ev.count("3 " + std::to_string(other) + " Job/Identification/Status 32"), 0u);

        // Deleted on the server: the job's callback hears 257 once.
        ASSERT_EQ(krn().DeleteTicket(c.h, 3, job), KRN_OK);
        ASSERT_TRUE(ev.waitFor(key + "Job/Identification/Status 257"));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_EQ(ev.count(key + "Job/Identification/Status 257"), 1u);
    }
    g_events = nullptr;
}

TEST(KrnConnect, AllJobsCallbackServesJobsWithoutTheirOwn)
{
    Server s;
    s.sim->write(0, 0, "Debug/Level", -1, proofsim::WireValue::ofInt(2));
    Events ev;
    g_events = &ev;
    {
        Connection c(s.name());
        ASSERT_EQ(c.result, KRN_OK);
        ASSERT_EQ(krn().RegisterStatusCallback(c.h, KRN_ALL_JOBS, record), KRN_OK);
        int32_t job = s.sim->createTicket(3);
        s.sim->write(3, job, "Output/Progress/Percent", -1, proofsim::WireValue::ofInt(25));
        EXPECT_TRUE(ev.waitFor("3 " + std::to_string(job) + " Output/Progress/Percent 25"));
        // The log tells the job had no callback of its own and frames the call.
        const std::string id = std::to_string(job);
        const std::string finished = "Notification_setParameter: Callback finished for ticket " + id + ".\n";
        ASSERT_TRUE(waitUntil([&] { return todaysLog().find(finished) != std::string::npos; }));
        const std::string log = todaysLog();
        const auto none = log.find("Notification_setParameter: no Status callback set\n");
        const auto calling = log.find("Notification_setParameter: Calling callback for ticket " + id + "...\n");
        ASSERT_NE(none, std::string::npos);
        ASSERT_NE(calling, std::string::npos);
        EXPECT_LT(none, calling);
        EXPECT_LT(calling, log.find(finished));

        // A job the server deletes is framed by the operation handler's lines.
        ASSERT_EQ(krn().DeleteTicket(c.h, 3, job), KRN_OK);
        const std::string gone = "Notification_operation: Callback finished for ticket " + id + ".\n";
        ASSERT_TRUE(waitUntil([&] { return todaysLog().find(gone) != std::string::npos; }));
        EXPECT_NE(todaysLog().find("Notification_operation: no Status callback set\n"), std::string::npos);
        EXPECT_NE(todaysLog().find("Notification_operation: Calling callback for ticket " + id + "...\n"),
                  std::string::npos);
    }
    g_events = nullptr;
}

TEST(KrnConnect, CallbacksOfTwoServersWithEqualJobIdsStayApart)
{
    Server a, b;
    Events ev;
    g_events = &ev;
    {
        Connection ca(a.name()), cb(b.name());
        ASSERT_EQ(ca.result, KRN_OK);
        ASSERT_EQ(cb.result, KRN_OK);
        int32_t ja = a.sim->createTicket(3), jb = b.sim->createTicket(3);
        ASSERT_EQ(ja, jb);
        ASSERT_EQ(krn().RegisterStatusCallback(ca.h, ja, record), KRN_OK);
        // The second server's job of the same id has no callback: deleting it
        // must not remove or call the first server's entry.
        ASSERT_EQ(krn().DeleteJob(cb.h, jb), KRN_OK);
        a.sim->write(3, ja, "Job/Identification/Status", -1, proofsim::WireValue::ofInt(48));
        EXPECT_TRUE(ev.waitFor("3 " + std::to_string(ja) + " Job/Identification/Status 48"));
        EXPECT_EQ(ev.count("3 " + std::to_string(ja) + " Job/Identification/Status 257"), 0u);
    }
    g_events = nullptr;
}

TEST(KrnConnect, RefusedSystemNotificationFailsTheConnect)
{
    Server s;
    s.sim->refuseRegistrations(1);
    Connection c(s.name());
    EXPECT_EQ(c.result, KRN_ERR_NOTIFICATION);
    EXPECT_EQ(krn().GetTicketCount(c.h, 0), KRN_ERR_CONNECTION_LOST);
    EXPECT_FALSE(krn().IsAlive(c.h));
    EXPECT_TRUE(waitUntil([&] { return s.sim->sessionCount() == 0; }));
}

namespace {
// Lines of this process and connection in today's log.
bool loggedFor(KrnConnection* h, const std::string& message)
{
    char tag[64];
    std::snprintf(tag, sizeof tag, ", %d, %p ", static_cast<int>(getpid()), static_cast<void*>(h));
    return todaysLog().find(std::string(tag) + message) != std::string::npos;
}
} // namespace

TEST(KrnConnect, ConnectSetsTheLogLevelFromTheServer)
{
    Server s;
    {
        Connection quiet(s.name()); // no "Debug/Level": errors and main events only
        ASSERT_EQ(quiet.result, KRN_OK);
        krn().GetTicketCount(quiet.h, 11);
        EXPECT_TRUE(loggedFor(quiet.h, "Set debug level to '0'"));
        EXPECT_FALSE(loggedFor(quiet.h, "KrnGetTicketCount: TicketType 11"));
    }
    s.sim->write(0, 0, "Debug/Level", -1, proofsim::WireValue::ofInt(2));
    {
        Connection chatty(s.name());
        ASSERT_EQ(chatty.result, KRN_OK);
        krn().GetTicketCount(chatty.h, 11);
        EXPECT_TRUE(loggedFor(chatty.h, "KrnGetTicketCount: TicketType 11"));
        EXPECT_TRUE(loggedFor(chatty.h, "KrnGetTicketCount: No tickets found"));
    }
}

TEST(KrnConnect, SilentServerIsNotAlive)
{
    Server s;
    setenv("COMPANEL_TIMEOUT_MS", "300", 1);
    {
        Connection c(s.name());
        ASSERT_EQ(c.result, KRN_OK);
        s.sim->silenceRemote("remote.system.isalive", true);
        auto t0 = std::chrono::steady_clock::now();
        EXPECT_FALSE(krn().IsAlive(c.h));
        // The 300 ms set above, not the default half minute.
        EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(15));
        s.sim->silenceRemote("remote.system.isalive", false);
        EXPECT_TRUE(krn().IsAlive(c.h));
    }
    unsetenv("COMPANEL_TIMEOUT_MS");
}

TEST(KrnConnect, RefusedJobOperationNotificationKeepsTheLogin)
{
    Server s;
    s.sim->refuseRegistrations(1, true);
    Connection c(s.name());
    EXPECT_EQ(c.result, KRN_ERR_NOTIFICATION);
    EXPECT_EQ(krn().GetTicketCount(c.h, 0), 1) << "the connection stays logged in";
    EXPECT_TRUE(krn().IsAlive(c.h));
}

// A disconnect while another thread's call is still inside the client
// library: the logout lets the library go only once that call left it, and
// the call, whose session ended under it, answers an error.
TEST(KrnConnect, ALogoutLetsTheClientLibraryGoOnlyOnceTheCallsInsideItLeft)
{
    useLoginSetting();
    setenv("KRN_COMPANEL_LIBRARY", fake("stalls").c_str(), 1);
    void* lib = dlopen(fake("stalls").c_str(), RTLD_NOW | RTLD_NODELETE);
    ASSERT_NE(lib, nullptr);
    auto inside = reinterpret_cast<int (*)()>(dlsym(lib, "FakeComPanelCallsInside"));
    auto release = reinterpret_cast<void (*)()>(dlsym(lib, "FakeComPanelRelease"));
    ASSERT_TRUE(inside && release);
    KrnConnection* h = nullptr;
    ASSERT_EQ(krn().Connect("127.0.0.1:1", &h), KRN_OK);

    std::atomic<int> aborted{KRN_OK};
    std::thread call([&] { aborted = krn().AbortJob(h, 7); });
    ASSERT_TRUE(waitUntil([&] { return inside() == 1; }));
    // The day's log is shared by every run: the line counts from here.
    const std::string waits = "logout waits for 1 calls to leave ComPanel.dll";
    const auto waitLines = [&] {
        const std::string log = todaysLog();
        size_t n = 0;
        for (size_t at = log.find(waits); at != std::string::npos; at = log.find(waits, at + 1))
            ++n;
        return n;
    };
    const size_t waitsBefore = waitLines();
    std::atomic<bool> disconnected{false};
    std::thread ending([&] {
        krn().Disconnect(h);
        disconnected = true;
    });
    ASSERT_TRUE(waitUntil([&] { return disconnected || waitLines() > waitsBefore; }));
    EXPECT_FALSE(disconnected.load()) << "the client library went while a call was inside it";

    release();
    call.join();
    ending.join();
    EXPECT_EQ(aborted.load(), KRN_ERR_ABORT) << "the call's session ended under it";
    EXPECT_EQ(inside(), 0);
    EXPECT_EQ(krn().AbortJob(h, 7), KRN_ERR_CONNECTION_LOST) << "no call enters a record that logged out";
    unsetenv("KRN_COMPANEL_LIBRARY");
}
