// The client library against the simulated server: login, ticket access,
// open tickets, notifications, remote operations and files.
#include "ProofServerTestSupport.h"

#include "Imported/ComPanel/ComPanelWire.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <fstream>
#include <mutex>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace proofsim;
using namespace proofsim::test;

namespace {

struct Received
{
    std::mutex m;
    std::condition_variable cv;
    std::vector<std::string> events;
    void add(std::string s)
    {
        std::lock_guard<std::mutex> lk(m);
        events.push_back(std::move(s));
        cv.notify_all();
    }
    bool waitFor(size_t n, int ms = 60000)
    {
        std::unique_lock<std::mutex> lk(m);
        return cv.wait_for(lk, std::chrono::milliseconds(ms), [&] { return events.size() >= n; });
    }
    std::vector<std::string> all()
    {
        std::lock_guard<std::mutex> lk(m);
        return events;
    }
};

int onKey(void* ctx, int32_t type, int32_t id, const char* key, int32_t kind, const void* value, int32_t pos)
{
    std::string v = kind == 2   ? std::to_string(*static_cast<const int32_t*>(value))
                    : kind == 4 ? std::string(static_cast<const char*>(value))
                                : "?";
    static_cast<Received*>(ctx)->add("key " + std::to_string(type) + " " + std::to_string(id) + " " + key + " "
                                     + std::to_string(pos) + " " + v);
    return 1;
}

int onOperation(void* ctx, int32_t type, int32_t id, int32_t operation)
{
    static_cast<Received*>(ctx)->add("op " + std::to_string(type) + " " + std::to_string(id) + " "
                                     + std::to_string(operation));
    return 1;
}

ComPanelNotificationHandlers handlersFor(Received& r)
{
    ComPanelNotificationHandlers h{};
    h.size = sizeof h;
    h.version = 2;
    h.context = &r;
    h.keyChanged = onKey;
    h.operation = onOperation;
    return h;
}

struct ClientTest : ::testing::Test
{
    ServerFixture fx;
    ClientSession c{fx.server->serverName()};
    ComPanelTicketAccess& a() { return *c.access; }

    bool setInt(int32_t type, int32_t id, const char* key, int32_t v, int32_t pos = -1)
    {
        return a().setParameter(c.h(), type, id, key, 2, &v, pos);
    }
};

} // namespace

TEST(ProofServerLogin, RefusesWrongCredentialsAndRecordsLoginType)
{
    ServerFixture fx;
    {
        ClientSession wrongDigest(fx.server->serverName(), kUser, "ffffffffffffffffffffffffffffffff");
        EXPECT_LT(wrongDigest.loginResult, 0);
        ClientSession wrongUser(fx.server->serverName(), "someone", kDigest);
        EXPECT_LT(wrongUser.loginResult, 0);
        ClientSession empty(fx.server->serverName(), "", "");
        EXPECT_LT(empty.loginResult, 0);
    }
    ClientSession light(fx.server->serverName(), kUser, kDigest, kLoginLight);
    ASSERT_TRUE(light.ok());
    EXPECT_EQ(fx.server->lastLoginType(), kLoginLight);
    EXPECT_STRNE(light.block.clientName, "");

    fx.server->refuseLogins(1);
    ClientSession refused(fx.server->serverName());
    EXPECT_LT(refused.loginResult, 0);
    ClientSession again(fx.server->serverName());
    EXPECT_TRUE(again.ok());
}

TEST(ProofServerLogin, NoCredentialsConfiguredRefusesEveryone)
{
    auto root = makeTempDir("nocred");
    ServerConfig cfg;
    cfg.root = root;
    ProofServer server(cfg);
    server.start();
    {
        ClientSession s(server.serverName(), "", "");
        EXPECT_LT(s.loginResult, 0);
    }
    server.stop();
    fs::remove_all(root);
}

TEST(ProofServerLogin, ClientRefusesNonLoopbackServers)
{
    ClientSession s("192.0.2.1:50005");
    EXPECT_LT(s.loginResult, 0);
}

TEST_F(ClientTest, ReadsAndWritesValuesByPosition)
{
    ASSERT_TRUE(c.ok());
    int32_t id = fx.server->createTicket(2);
    ASSERT_TRUE(setInt(2, id, "Workflow/ConnectedPrinter/ID", 7));
    int32_t out = 0;
    ASSERT_TRUE(a().getParameter(c.h(), 2, id, "Workflow/ConnectedPrinter/ID", 2, &out, 0));
    EXPECT_EQ(out, 7);
    double d = 1.5;
    ASSERT_TRUE(a().setParameter(c.h(), 2, id, "Edit/ScaleFactorX", 3, &d, 2));
    double back = 0;
    EXPECT_TRUE(a().getParameter(c.h(), 2, id, "Edit/ScaleFactorX", 3, &back, 2));
    EXPECT_EQ(back, 1.5);
    EXPECT_FALSE(a().getParameter(c.h(), 2, id, "Edit/ScaleFactorX", 3, &back, 3));
    EXPECT_FALSE(a().getParameter(c.h(), 2, id, "Edit/ScaleFactorX", 2, &out, 2)); // kind mismatch
    ASSERT_TRUE(a().setParameter(c.h(), 2, id, "Workflow/Name", 4, "Proof A", -1));
    const char* text = nullptr;
    ASSERT_TRUE(a().getParameter(c.h(), 2, id, "Workflow/Name", 4, &text, 0));
    EXPECT_STREQ(text, "Proof A");
    EXPECT_FALSE(a().getParameter(c.h(), 2, id + 99, "Workflow/Name", 4, &text, 0));
}

TEST_F(ClientTest, EnumeratesTicketIdsInServerOrder)
{
    ASSERT_TRUE(c.ok());
    fx.server->createTicket(7);
    fx.server->createTicket(7);
    std::vector<int32_t> ids;
    auto cb = [](void* ctx, int32_t, int32_t id) -> int {
        static_cast<std::vector<int32_t>*>(ctx)->push_back(id);
        return 1;
    };
    ASSERT_TRUE(a().enumerateTicketIds(c.h(), cb, &ids, 7));
    EXPECT_EQ(ids, (std::vector<int32_t>{1, 2}));
    ids.clear();
    ASSERT_TRUE(a().enumerateTicketIds(c.h(), cb, &ids, 0));
    EXPECT_EQ(ids, (std::vector<int32_t>{0}));
}

TEST_F(ClientTest, OpenTicketsSnapshotKeysAndWriteThrough)
{
    ASSERT_TRUE(c.ok());
    int32_t id = fx.server->createTicket(2);
    setInt(2, id, "Arr", 10, 0);
    setInt(2, id, "Arr", 11, 1);
    a().setParameter(c.h(), 2, id, "Name", 4, "wf", -1);
    ComPanelTicket* t = nullptr;
    ASSERT_TRUE(a().ticketOperation(c.h(), 2, id, COMPANEL_OP_OPEN, &t));
    ASSERT_NE(t, nullptr);
    std::vector<std::string> seen;
    auto cb = [](void* ctx, const char* key, int32_t kind, const void*, int32_t pos) -> int {
        static_cast<std::vector<std::string>*>(ctx)->push_back(std::string(key) + "@" + std::to_string(pos) + ":"
                                                               + std::to_string(kind));
        return 1;
    };
    ASSERT_TRUE(t->enumerateKeys(t->handle, cb, &seen, "", 8000));
    EXPECT_EQ(seen, (std::vector<std::string>{"Arr@0:2", "Arr@1:2", "Name@0:4"}));
    seen.clear();
    t->enumerateKeys(t->handle, cb, &seen, "Na", 8000);
    EXPECT_EQ(seen.size(), 1u);

    int32_t v = 5;
    t->setParameter(t->handle, "Written", 2, &v, -1);
    EXPECT_EQ(fx.server->read(2, id, "Written", 2)->i, 5);
    int32_t got = 0;
    EXPECT_TRUE(t->getParameter(t->handle, "Written", 2, &got, -1));
    EXPECT_EQ(got, 5);

    int32_t a1 = 1, a2 = 2;
    ComPanelParameterEntry entries[] = {
        {"First", 2, &a1, -1, 9}, {"Second", 4, "two", -1, 9}, {"First", 2, &a2, -1, 9}, {nullptr, 0, nullptr, 0, 0}};
    EXPECT_TRUE(t->SetMultiParameter(t->handle, entries));
    EXPECT_EQ(entries[0].result, 0);
    EXPECT_EQ(fx.server->read(2, id, "First", 2)->i, 2); // later entry wins
    EXPECT_FALSE(a().ticketOperation(c.h(), 2, 999, COMPANEL_OP_OPEN, &t));
}

TEST_F(ClientTest, CreatesMergesAndDeletesTickets)
{
    ASSERT_TRUE(c.ok());
    int32_t a1 = -1;
    ASSERT_TRUE(a().ticketOperation(c.h(), 8, COMPANEL_NEW_ID, COMPANEL_OP_CREATE, &a1));
    EXPECT_GE(a1, 1);
    setInt(8, a1, "Edit/Mirror", 2);
    int32_t b1 = -1;
    ComPanelTicket* fresh = a().newTicket(c.h(), 2, &b1);
    ASSERT_NE(fresh, nullptr);
    ComPanelTicket* src = nullptr;
    ASSERT_TRUE(a().ticketOperation(c.h(), 8, a1, COMPANEL_OP_OPEN, &src));
    EXPECT_TRUE(a().mergeTicket(c.h(), 2, b1, src, 0, 0));
    EXPECT_EQ(fx.server->read(2, b1, "Edit/Mirror", 2)->i, 2);
    EXPECT_FALSE(a().mergeTicket(c.h(), 2, b1, nullptr, 0, 0));
    EXPECT_TRUE(a().ticketOperation(c.h(), 8, a1, COMPANEL_OP_DELETE, nullptr));
    EXPECT_FALSE(fx.server->ticketExists(8, a1));
    EXPECT_FALSE(a().ticketOperation(c.h(), 0, 0, COMPANEL_OP_DELETE, nullptr));

    fx.server->refuseNewTicket(1);
    EXPECT_EQ(a().newTicket(c.h(), 3, &b1), nullptr);
    EXPECT_NE(a().newTicket(c.h(), 3, &b1), nullptr);
}

// A copy of a job as the client library's clone makes it: a new job, then
// the source merged into it. The copy has the source's keys (its status too)
// and is not started, whether the source never ran or runs.
TEST_F(ClientTest, AMergedCopyOfAJobHasItsKeysButNeverItsStart)
{
    ASSERT_TRUE(c.ok());
    struct Case
    {
        const char* what;
        bool startSource;
        int32_t status; // the source's, and so the copy's
    };
    const Case cases[] = {{"a job never started", false, 0}, {"a running job", true, 0}};
    for (const Case& k : cases) {
        int32_t source = -1;
        ComPanelTicket* made = a().newTicket(c.h(), 3, &source);
        ASSERT_NE(made, nullptr) << k.what;
        a().setParameter(c.h(), 3, source, "Input/Filename", 4, "copied.it8", -1);
        if (k.startSource) {
            int32_t start = 0;
            ASSERT_TRUE(a().setParameter(c.h(), 3, source, "Job/Identification/Status", 2, &start, -1));
            ASSERT_TRUE(fx.server->jobRunning(source)) << k.what;
        }
        int32_t copy = -1;
        ASSERT_TRUE(a().ticketOperation(c.h(), 3, COMPANEL_NEW_ID, COMPANEL_OP_CREATE, &copy)) << k.what;
        ComPanelTicket* opened = nullptr;
        ASSERT_TRUE(a().ticketOperation(c.h(), 3, source, COMPANEL_OP_OPEN, &opened)) << k.what;
        EXPECT_TRUE(a().mergeTicket(c.h(), 3, copy, opened, 0, 0)) << k.what;
        EXPECT_EQ(fx.server->read(3, copy, "Input/Filename", 4)->s, "copied.it8") << k.what;
        EXPECT_EQ(fx.server->read(3, copy, "Job/Identification/Status", 2)->i, k.status) << k.what;
        EXPECT_FALSE(fx.server->jobRunning(copy)) << k.what << ": the copy started";
        EXPECT_FALSE(fx.server->read(3, copy, "Job/Identification/Started", 2)) << k.what;
        EXPECT_EQ(fx.server->jobRunning(source), k.startSource) << k.what;
    }
}

TEST_F(ClientTest, NotifiesChangesOfEnabledTicketsFromAnyWriter)
{
    ASSERT_TRUE(c.ok());
    int32_t job = fx.server->createTicket(3);
    int32_t other = fx.server->createTicket(3);
    Received r;
    auto h = handlersFor(r);
    const char* keys[] = {"Job/Identification/Status", "Output/*", nullptr};
    int32_t nid = COMPANEL_NEW_NOTIFICATION;
    ASSERT_TRUE(a().registerNotification(c.h(), &nid, &h, 0, keys));
    EXPECT_GT(nid, 0);
    ASSERT_TRUE(a().enableNotification(c.h(), 3, job, nid, 1, keys));
    // Same handlers and keys again: the same registration, no double delivery.
    int32_t again = COMPANEL_NEW_NOTIFICATION;
    ASSERT_TRUE(a().registerNotification(c.h(), &again, &h, 0, keys));
    EXPECT_EQ(again, nid);
    ASSERT_TRUE(a().enableNotification(c.h(), 3, job, again, 1, keys));

    ClientSession writer(fx.server->serverName());
    int32_t v = 64;
    writer.access->setParameter(writer.h(), 3, job, "Job/Identification/Status", 2, &v, -1);
    writer.access->setParameter(writer.h(), 3, other, "Job/Identification/Status", 2, &v, -1);
    writer.access->setParameter(writer.h(), 3, job, "Print/Progress/Percent", 2, &v, -1);
    fx.server->write(3, job, "Output/Progress/Percent", -1, WireValue::ofInt(50));
    ASSERT_TRUE(r.waitFor(2));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(r.all(), (std::vector<std::string>{"key 3 " + std::to_string(job) + " Job/Identification/Status -1 64",
                                                 "key 3 " + std::to_string(job) + " Output/Progress/Percent -1 50"}));
}

TEST_F(ClientTest, NotifiesDeletedTicketsAsOperation106)
{
    ASSERT_TRUE(c.ok());
    int32_t job = fx.server->createTicket(3);
    Received r;
    auto h = handlersFor(r);
    int32_t nid = COMPANEL_NEW_NOTIFICATION;
    ASSERT_TRUE(a().registerNotification(c.h(), &nid, &h, 1, nullptr));
    ASSERT_TRUE(a().ticketOperation(c.h(), 3, job, COMPANEL_OP_DELETE, nullptr));
    ASSERT_TRUE(r.waitFor(1));
    EXPECT_EQ(r.all().back(), "op 3 " + std::to_string(job) + " 106");
}

TEST_F(ClientTest, RegistrationCanBeRefused)
{
    Received r;
    auto h = handlersFor(r);
    fx.server->refuseRegistrations(1);
    int32_t nid = COMPANEL_NEW_NOTIFICATION;
    EXPECT_FALSE(a().registerNotification(c.h(), &nid, &h, 1, nullptr));
    EXPECT_TRUE(a().registerNotification(c.h(), &nid, &h, 1, nullptr));
}

TEST_F(ClientTest, RemoteAliveCheckAnswersAndCanBeSilencedOrRefused)
{
    ASSERT_TRUE(c.ok());
    const auto& lib = clientLibrary();
    ComPanelRemoteBlock b{};
    b.size = 540;
    b.result = -1;
    EXPECT_EQ(lib.remoteOperation(c.block.session, "remote.system.isalive", sizeof b, &b), 0);
    EXPECT_EQ(b.result, 0);

    fx.server->refuseRemote("remote.system.isalive", 1);
    b.result = -1;
    EXPECT_NE(lib.remoteOperation(c.block.session, "remote.system.isalive", sizeof b, &b), 0);

    setenv("COMPANEL_TIMEOUT_MS", "300", 1);
    fx.server->silenceRemote("remote.system.isalive", true);
    b.result = -1;
    auto t0 = std::chrono::steady_clock::now();
    EXPECT_NE(lib.remoteOperation(c.block.session, "remote.system.isalive", sizeof b, &b), 0);
    // The 300 ms set above, not the default half minute.
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(15));
    EXPECT_EQ(b.result, -1);
    unsetenv("COMPANEL_TIMEOUT_MS");
    EXPECT_NE(lib.remoteOperation(c.block.session, "remote.unknown", sizeof b, &b), 0);
}

TEST_F(ClientTest, FilesStayInsideTheServerRoot)
{
    ASSERT_TRUE(c.ok());
    const auto& lib = clientLibrary();
    fs::path local = makeTempDir("files");
    {
        std::ofstream(local / "in.bin") << "payload";
    }
    EXPECT_EQ(lib.putFile(c.block.session, (local / "in.bin").c_str(), "$(BACKUP)/in.bin"), 0);
    EXPECT_TRUE(fs::exists(fx.server->root() / "backup" / "in.bin"));
    EXPECT_EQ(lib.getFile(c.block.session, (local / "out.bin").c_str(), "$(BACKUP)/in.bin"), 0);
    std::ifstream back(local / "out.bin");
    std::string text;
    back >> text;
    EXPECT_EQ(text, "payload");

    EXPECT_NE(lib.putFile(c.block.session, (local / "in.bin").c_str(), "$(BACKUP)/../../x.bin"), 0);
    EXPECT_NE(lib.getFile(c.block.session, (local / "etc.bin").c_str(), "/etc/hostname"), 0);
    EXPECT_NE(lib.getFile(c.block.session, (local / "none.bin").c_str(), "$(BACKUP)/missing.bin"), 0);
    EXPECT_FALSE(fs::exists(local / "etc.bin"));
    EXPECT_FALSE(fs::exists(local / "none.bin.part"));
    fs::remove_all(local);
}

TEST_F(ClientTest, JournalKeepsReceivedOperationsInOrder)
{
    ASSERT_TRUE(c.ok());
    fx.server->clearJournal();
    int32_t id = fx.server->createTicket(2);
    setInt(2, id, "A", 1);
    setInt(2, id, "B", 2);
    auto j = fx.server->journal();
    ASSERT_EQ(j.size(), 2u);
    EXPECT_EQ(j[0], "ticket.set 2 " + std::to_string(id) + " A");
    EXPECT_EQ(j[1], "ticket.set 2 " + std::to_string(id) + " B");
}

TEST_F(ClientTest, ServerSurvivesMalformedFrames)
{
    const std::vector<std::vector<uint8_t>> garbage = {
        {0xff, 0xff, 0xff, 0xff},                              // length over the cap
        {3, 0, 0, 0, 'Q', 1, 0},                               // truncated header
        {9, 0, 0, 0, 'Q', 1, 0, 0, 0, 0xff, 0xff, 0xff, 0x7f}, // string length past the frame
        {5, 0, 0, 0, 'X', 0, 0, 0, 0},                         // unknown frame type
    };
    for (const auto& g : garbage) {
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_port = htons(fx.server->port());
        inet_pton(AF_INET, "127.0.0.1", &sa.sin_addr);
        ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa), 0);
        ::send(fd, g.data(), g.size(), MSG_NOSIGNAL);
        ::shutdown(fd, SHUT_WR);
        char buf[64];
        while (::recv(fd, buf, sizeof buf, 0) > 0) {
        }
        ::close(fd);
    }
    // A request without a login is refused, and the server still serves.
    ClientSession fresh(fx.server->serverName());
    EXPECT_TRUE(fresh.ok());
    int32_t out;
    EXPECT_TRUE(fresh.access->getParameter(fresh.h(), 0, 0, "System/ServerUp", 2, &out, 0));
    EXPECT_EQ(out, 1);
}

TEST_F(ClientTest, ServerDownReachesRegisteredSessionsAndEndsCalls)
{
    ASSERT_TRUE(c.ok());
    Received r;
    auto h = handlersFor(r);
    const char* keys[] = {"System/ServerUp", nullptr};
    int32_t nid = COMPANEL_NEW_NOTIFICATION;
    ASSERT_TRUE(a().registerNotification(c.h(), &nid, &h, 0, keys));
    ASSERT_TRUE(a().enableNotification(c.h(), 0, 0, nid, 1, keys));
    fx.server->stop();
    ASSERT_TRUE(r.waitFor(1));
    EXPECT_EQ(r.all()[0], "key 0 0 System/ServerUp -1 0");
    int32_t out;
    EXPECT_FALSE(a().getParameter(c.h(), 0, 0, "System/ServerUp", 2, &out, 0));
}

TEST_F(ClientTest, MalformedArgumentsGetAnErrorReplyAndTheSessionGoesOn)
{
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(fx.server->port());
    inet_pton(AF_INET, "127.0.0.1", &sa.sin_addr);
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa), 0);
    auto request = [&](uint32_t id, const std::string& op, const companel::WireWriter& args) {
        companel::WireWriter w;
        w.u8('Q').u32(id).str(op);
        auto payload = w.take();
        payload.insert(payload.end(), args.data().begin(), args.data().end());
        companel::sendFrame(fd, payload);
        std::vector<uint8_t> reply;
        EXPECT_TRUE(companel::recvFrame(fd, reply));
        companel::WireReader r(reply);
        EXPECT_EQ(r.u8(), 'R');
        EXPECT_EQ(r.u32(), id);
        int32_t status = r.i32();
        return std::make_pair(status, status == -1 ? r.str() : std::string());
    };
    auto notLoggedIn = request(1, "ticket.ids", companel::WireWriter().i32(0));
    EXPECT_EQ(notLoggedIn.first, -1);
    EXPECT_EQ(notLoggedIn.second, "not logged in");
    auto unknown = request(2, "no.such.operation", companel::WireWriter());
    EXPECT_EQ(unknown.first, -1);
    auto truncated = request(3, "login", companel::WireWriter().str("user-only"));
    EXPECT_EQ(truncated.first, -1);
    EXPECT_NE(truncated.second.find("malformed"), std::string::npos);
    auto login = request(4, "login", companel::WireWriter().str(kUser).str(kDigest).i32(kLoginFull).str("raw"));
    EXPECT_EQ(login.first, 0);
    auto badKind = request(5, "ticket.set", companel::WireWriter().i32(0).i32(0).str("Key").i32(-1).i32(42).i32(1));
    EXPECT_EQ(badKind.first, -1);
    ::close(fd);
}
