// The simulated server under abuse on loopback: many sessions, floods and
// silent clients before login, oversized names, the server's own files, and
// hostile positions. Every loop is bounded.
#include "ProofServerTestSupport.h"

#include "Imported/ComPanel/ComPanelWire.h"

#include <gtest/gtest.h>

#include <poll.h>

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <map>
#include <mutex>
#include <netinet/in.h>
#include <sstream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace proofsim;
using namespace proofsim::test;

namespace {

int openDescriptors()
{
    int n = 0;
    if (DIR* d = opendir("/proc/self/fd")) {
        while (readdir(d))
            ++n;
        closedir(d);
    }
    return n;
}

// receiveBuffer: the socket's receive buffer, set before the connection
// (0: the system's); timeoutSeconds: how long a read waits.
int connectTo(uint16_t port, int receiveBuffer = 0, int timeoutSeconds = 5)
{
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (receiveBuffer > 0)
        setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(port);
    inet_pton(AF_INET, "127.0.0.1", &sa.sin_addr);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0) {
        ::close(fd);
        return -1;
    }
    timeval tv{timeoutSeconds, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    return fd;
}

std::vector<uint8_t> requestFrame(uint32_t id, const std::string& op, const companel::WireWriter& args)
{
    companel::WireWriter w;
    w.u8('Q').u32(id).str(op);
    auto payload = w.take();
    payload.insert(payload.end(), args.data().begin(), args.data().end());
    return payload;
}

// Status of one request on a raw connection; -99 when the server hung up.
int32_t call(int fd, uint32_t id, const std::string& op, const companel::WireWriter& args)
{
    try {
        companel::sendFrame(fd, requestFrame(id, op, args));
        std::vector<uint8_t> reply;
        if (!companel::recvFrame(fd, reply))
            return -99;
        companel::WireReader r(reply);
        r.u8();
        r.u32();
        return r.i32();
    } catch (const companel::WireError&) {
        return -99;
    }
}

// True when the server closed the connection within the time given.
bool closedByServer(int fd, int ms)
{
    timeval tv{ms / 1000, (ms % 1000) * 1000};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    char buf[256];
    for (;;) {
        ssize_t r = ::recv(fd, buf, sizeof buf, 0);
        if (r == 0 || (r < 0 && errno == ECONNRESET))
            return true;
        if (r < 0)
            return false; // time-out: still open
    }
}

bool waitUntil(const std::function<bool()>& done, int ms = 60000)
{
    for (int i = 0; i < ms / 5; ++i) {
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
}

// A server with a small connection cap and short deadlines.
struct LimitedServer : ServerFixture
{
    explicit LimitedServer(size_t maxSessions = 8, int loginMs = 400, int frameMs = 400)
        : ServerFixture(true, [=](ServerConfig& c) {
              c.maxSessions = maxSessions;
              c.loginTimeout = std::chrono::milliseconds(loginMs);
              c.frameTimeout = std::chrono::milliseconds(frameMs);
          })
    {}
};

companel::WireWriter loginArgs(const std::string& client = "abuse")
{
    companel::WireWriter w;
    w.str(kUser).str(kDigest).i32(kLoginFull).str(client);
    return w;
}

} // namespace

TEST(ProofServerAbuse, ThousandsOfSessionsLeaveNoDescriptorsBehind)
{
    LimitedServer fx(64, 5000, 5000);
    const int before = openDescriptors();
    // A few clients side by side, each opening and ending sessions in turn.
    std::atomic<int> failed{0};
    std::vector<std::thread> clients;
    for (int t = 0; t < 6; ++t)
        clients.emplace_back([&] {
            for (int i = 0; i < 340; ++i) {
                int fd = connectTo(fx.server->port());
                if (fd < 0 || call(fd, 1, "ticket.ids", companel::WireWriter().i32(0)) != -1)
                    ++failed;
                if (fd >= 0)
                    ::close(fd);
            }
        });
    for (auto& t : clients)
        t.join();
    EXPECT_EQ(failed.load(), 0);
    ASSERT_TRUE(waitUntil([&] { return fx.server->connectionCount() == 0; }));
    // The last finished session threads are reaped at the next accept.
    int fd = connectTo(fx.server->port());
    ASSERT_EQ(call(fd, 1, "login", loginArgs()), 0);
    ::close(fd);
    ASSERT_TRUE(waitUntil([&] { return fx.server->connectionCount() == 0; }));
    EXPECT_LE(openDescriptors(), before + 4);
}

TEST(ProofServerAbuse, ConnectionsBeyondTheCapAreClosedAndTheServerGoesOn)
{
    LimitedServer fx(4, 3000, 3000);
    std::vector<int> held;
    for (int i = 0; i < 4; ++i)
        held.push_back(connectTo(fx.server->port()));
    ASSERT_TRUE(waitUntil([&] { return fx.server->connectionCount() == 4; }));
    int extra = connectTo(fx.server->port());
    ASSERT_GE(extra, 0);
    EXPECT_TRUE(closedByServer(extra, 30000));
    ::close(extra);
    for (int fd : held)
        ::close(fd);
    ASSERT_TRUE(waitUntil([&] { return fx.server->connectionCount() == 0; }));
    ClientSession c(fx.server->serverName());
    EXPECT_TRUE(c.ok());
}

TEST(ProofServerAbuse, BeforeLoginLargeFramesAndSilenceEndTheConnection)
{
    LimitedServer fx(8, 400, 400);
    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes; // sent, then nothing more
    } cases[] = {
        {"a 64 MiB frame announced", {0x00, 0x00, 0x00, 0x04}},
        {"a frame just over the login limit", {0x01, 0x00, 0x01, 0x00}},
        {"nothing at all", {}},
        {"half a frame header", {0x10, 0x00}},
        {"a frame that never completes", {0x20, 0x00, 0x00, 0x00, 'Q'}},
    };
    for (const auto& c : cases) {
        int fd = connectTo(fx.server->port());
        ASSERT_GE(fd, 0);
        auto t0 = std::chrono::steady_clock::now();
        if (!c.bytes.empty())
            ::send(fd, c.bytes.data(), c.bytes.size(), MSG_NOSIGNAL);
        // The server's 400 ms limits end each; the bounds only catch a
        // connection left open.
        EXPECT_TRUE(closedByServer(fd, 30000)) << c.what;
        EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(30)) << c.what;
        ::close(fd);
    }
    EXPECT_TRUE(waitUntil([&] { return fx.server->connectionCount() == 0; }));

    // Many small requests before login add up to the same budget.
    int fd = connectTo(fx.server->port());
    std::string padding(60 * 1024, 'x');
    int answered = 0;
    for (int i = 0;
         i < 8 && call(fd, static_cast<uint32_t>(i), "ticket.ids", companel::WireWriter().i32(0).str(padding)) != -99;
         ++i)
        ++answered;
    EXPECT_LT(answered, 8);
    ::close(fd);

    // After a login the session may stay quiet as long as it likes, but a
    // frame it starts must be complete in time.
    fd = connectTo(fx.server->port());
    ASSERT_EQ(call(fd, 1, "login", loginArgs()), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    EXPECT_EQ(call(fd, 2, "ticket.ids", companel::WireWriter().i32(0)), 0);
    uint8_t head[5] = {0x40, 0x00, 0x00, 0x00, 'Q'};
    ::send(fd, head, sizeof head, MSG_NOSIGNAL);
    EXPECT_TRUE(closedByServer(fd, 30000));
    ::close(fd);
}

TEST(ProofServerAbuse, RefusedLoginsKeepNoClientNamesAndTheJournalIsCappedInBytes)
{
    ServerFixture fx;
    int fd = connectTo(fx.server->port());
    companel::WireWriter bad;
    // As long a name as the budget before login lets through.
    std::string hugeName(60 * 1024, 'n');
    bad.str(kUser).str("wrong").i32(kLoginFull).str(hugeName);
    EXPECT_EQ(call(fd, 1, "login", bad), 1);
    companel::WireWriter good;
    std::string longName(4096, 'c');
    good.str(kUser).str(kDigest).i32(kLoginFull).str(longName);
    EXPECT_EQ(call(fd, 2, "login", good), 0);
    auto journal = fx.server->journal();
    ASSERT_EQ(journal.size(), 2u);
    EXPECT_EQ(journal[0], "login 1 -1 refused");
    EXPECT_LT(journal[1].size(), 200u) << "client names are cut to the login block's field";

    // One multi-write of many keys with long names (to a ticket that does not
    // exist, so only the journal grows): it keeps the newest lines within its
    // byte budget.
    companel::WireWriter many;
    const int n = 20000;
    many.i32(1).i32(999).u32(n);
    for (int i = 0; i < n; ++i)
        many.str("K" + std::to_string(i) + std::string(400, 'k')).i32(-1).i32(2).i32(i);
    EXPECT_EQ(call(fd, 3, "ticket.setmulti", many), 1);
    journal = fx.server->journal();
    size_t bytes = 0;
    for (const auto& line : journal) {
        bytes += line.size();
        EXPECT_LE(line.size(), 32 + ProofServer::kMaxJournalText);
    }
    EXPECT_LE(bytes, ProofServer::kMaxJournalBytes);
    ASSERT_FALSE(journal.empty());
    EXPECT_EQ(journal.back().rfind("ticket.setmulti 1 999 K" + std::to_string(n - 1), 0), 0u);
    ::close(fd);
}

TEST(ProofServerAbuse, ClientsCannotWriteTheServersOwnFiles)
{
    ServerFixture fx;
    ClientSession c(fx.server->serverName());
    ASSERT_TRUE(c.ok());
    fs::path local = makeTempDir("own");
    std::ofstream(local / "junk") << "junk";
    fs::path root = fx.server->root();
    auto sizeOf = [](const fs::path& p) { return fs::exists(p) ? fs::file_size(p) : 0; };
    const auto storeSize = sizeOf(root / "store.tsv");
    const auto profileSize = sizeOf(root / "profiles" / "SimProofer.icc");
    ASSERT_GT(profileSize, 0u);
    const std::string targets[] = {"store.tsv",
                                   (root / "store.tsv").string(),
                                   "store.journal",
                                   "profiles/SimProofer.icc",
                                   "$(PAPER)/../profiles/SimProofer.icc",
                                   "newfile-in-root"};
    for (const auto& target : targets) {
        EXPECT_NE(clientLibrary().putFile(c.block.session, (local / "junk").c_str(), target.c_str()), 0) << target;
    }
    EXPECT_EQ(sizeOf(root / "store.tsv"), storeSize);
    EXPECT_EQ(sizeOf(root / "profiles" / "SimProofer.icc"), profileSize);
    EXPECT_FALSE(fs::exists(root / "newfile-in-root"));
    EXPECT_EQ(clientLibrary().putFile(c.block.session, (local / "junk").c_str(), "$(PAPER)/paper.icc"), 0);
    fs::remove_all(local);

    // The server still starts on its own files.
    fx.server->stop();
    ServerConfig cfg;
    cfg.root = root;
    ProofServer again(cfg);
    EXPECT_NO_THROW(again.start());
    again.stop();
}

// The server's temporary folder is no client's: no name reaches it, to write
// or to read, while the folders beside it take the same names.
TEST(ProofServerAbuse, ClientsCannotNameTheServersTemporaryFolder)
{
    ServerFixture fx;
    ClientSession c(fx.server->serverName());
    ASSERT_TRUE(c.ok());
    fs::path local = makeTempDir("temporaries");
    std::ofstream(local / "junk") << "junk";
    const fs::path own = fx.server->root() / ".temporary";
    ASSERT_TRUE(fs::is_directory(own));
    std::ofstream(own / ".x.icc.0123456789abcdef.tmp") << "partial";
    const char* const refused[] = {".temporary/new.txt", ".temporary", "$(PAPER)/../.temporary/new.txt",
                                   "$(OUTPUT)/../.temporary/a/b.txt", "/.temporary/new.txt"};
    for (const char* target : refused) {
        EXPECT_NE(clientLibrary().putFile(c.block.session, (local / "junk").c_str(), target), 0) << target;
        EXPECT_NE(clientLibrary().getFile(c.block.session, (local / "got").c_str(), target), 0) << target;
    }
    EXPECT_NE(
        clientLibrary().getFile(c.block.session, (local / "got").c_str(), ".temporary/.x.icc.0123456789abcdef.tmp"), 0);
    EXPECT_FALSE(fs::exists(local / "got"));
    std::vector<std::string> inOwn;
    for (const auto& e : fs::recursive_directory_iterator(own))
        inOwn.push_back(e.path().filename().string());
    EXPECT_EQ(inOwn, std::vector<std::string>{".x.icc.0123456789abcdef.tmp"});
    // Just beside it: a folder of a like name is a client's.
    for (const char* target : {"temporary/new.txt", ".temporary2/new.txt", "$(PAPER)/.temporary/new.txt"}) {
        EXPECT_EQ(clientLibrary().putFile(c.block.session, (local / "junk").c_str(), target), 0) << target;
        EXPECT_EQ(clientLibrary().getFile(c.block.session, (local / "got").c_str(), target), 0) << target;
    }
    fs::remove_all(local);
}

TEST(ProofServerAbuse, FilesAreWrittenThroughFreshTemporariesNeverThroughLinks)
{
    ServerFixture fx;
    ClientSession c(fx.server->serverName());
    ASSERT_TRUE(c.ok());
    fs::path local = makeTempDir("links");
    std::ofstream(local / "new") << "new content";
    std::ofstream(local / "victim") << "untouched";
    fs::path paper = fx.server->root() / "paper";
    // Names an earlier writer would have used for its temporary file.
    fs::create_symlink(local / "victim", paper / "x.icc.part");
    fs::create_symlink(local / "victim", paper / "x.icc.tmp");
    ASSERT_EQ(clientLibrary().putFile(c.block.session, (local / "new").c_str(), "$(PAPER)/x.icc"), 0);
    std::ifstream victim(local / "victim");
    std::string text((std::istreambuf_iterator<char>(victim)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "untouched");
    int temporaries = 0;
    for (const auto& e : fs::directory_iterator(paper))
        temporaries += e.path().filename().string()[0] == '.' ? 1 : 0;
    EXPECT_EQ(temporaries, 0);
    fs::remove_all(local);
}

TEST(ProofServerAbuse, APositionFarPastAnArrayIsRefusedWithoutAllocating)
{
    ServerFixture fx;
    ClientSession c(fx.server->serverName());
    ASSERT_TRUE(c.ok());
    int32_t v = 1;
    for (int32_t pos : {100000, 50000, 2000})
        EXPECT_FALSE(c.access->setParameter(c.h(), 1, 0, "Far/Array", 2, &v, pos)) << pos;
    EXPECT_TRUE(c.access->setParameter(c.h(), 1, 0, "Far/Array", 2, &v, 3));
    EXPECT_FALSE(fx.server->read(1, 0, "Far/Array", 2, 100000));
    EXPECT_TRUE(fx.server->read(1, 0, "Far/Array", 2, 3));
}

TEST(ProofServerAbuse, TheClientLibraryCopiesRegularFilesOnlyAndNeverThroughLinks)
{
    ServerFixture fx;
    ClientSession c(fx.server->serverName());
    ASSERT_TRUE(c.ok());
    const auto& lib = clientLibrary();
    fs::path local = makeTempDir("clientfiles");
    ASSERT_EQ(::mkfifo((local / "fifo").c_str(), 0600), 0);
    const std::string sources[] = {"/dev/zero", (local / "fifo").string(), local.string()};
    for (const auto& source : sources) {
        auto t0 = std::chrono::steady_clock::now();
        EXPECT_NE(lib.putFile(c.block.session, source.c_str(), "$(PAPER)/x.icc"), 0) << source;
        EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(60)) << source;
    }
    EXPECT_FALSE(fs::exists(fx.server->root() / "paper" / "x.icc"));

    std::ofstream(fx.server->root() / "output" / "report.txt") << "report";
    std::ofstream(local / "victim") << "untouched";
    fs::create_symlink(local / "victim", local / "copy.txt.part");
    ASSERT_EQ(lib.getFile(c.block.session, (local / "copy.txt").c_str(), "$(OUTPUT)/report.txt"), 0);
    std::ifstream copy(local / "copy.txt"), victim(local / "victim");
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(copy)), std::istreambuf_iterator<char>()), "report");
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(victim)), std::istreambuf_iterator<char>()), "untouched");
    fs::remove_all(local);
}

namespace {

// A logged-in raw session with a small receive buffer that reads nothing
// after its login and, when asked, its registration for every ticket.
int nonReader(uint16_t port, bool registers)
{
    const int fd = connectTo(port, 4096, 60);
    if (fd < 0)
        return -1;
    if (call(fd, 1, "login", loginArgs("non-reader")) != 0
        || (registers
            && call(fd, 2, "notify.register", companel::WireWriter().i32(COMPANEL_NEW_NOTIFICATION).i32(1).i32(0))
                   != 0)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

// Sessions that stop reading (notifications pushed at them, or the replies
// to their own requests) never hold up the server for anyone else: their
// output waits in a bounded queue, and a session whose queue passes the
// bound is closed.
TEST(ProofServerAbuse, SessionsThatStopReadingHoldUpNoOneElse)
{
    // Long enough that a server waiting on one of them would be seen.
    constexpr auto kWriteTimeout = std::chrono::seconds(60);
    ServerFixture fx(true, [&](ServerConfig& c) {
        c.writeTimeout = kWriteTimeout;
        c.frameTimeout = std::chrono::milliseconds(120000);
    });
    const uint16_t port = fx.server->port();
    const int32_t ticket = fx.server->createTicket(2);
    const std::string big(256 * 1024, 'x');
    ASSERT_TRUE(fx.server->write(2, ticket, "Test/Big", -1, WireValue::ofString(big)));

    std::vector<int> stalled;
    for (int i = 0; i < 4; ++i)
        stalled.push_back(nonReader(port, true));
    // One asks for the big key again and again and never reads the answers.
    const int flooder = nonReader(port, false);
    stalled.push_back(flooder);
    for (int fd : stalled)
        ASSERT_GE(fd, 0);

    using Clock = std::chrono::steady_clock;
    std::atomic<bool> done{false};
    std::atomic<long long> slowestWriteMs{0};
    std::thread writer([&] {
        // 16 MiB of notifications for each registered session.
        for (int i = 0; i < 64; ++i) {
            const auto start = Clock::now();
            fx.server->write(2, ticket, "Test/Big", -1, WireValue::ofString(big + std::to_string(i)));
            const long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
            slowestWriteMs = std::max(slowestWriteMs.load(), ms);
        }
        done = true;
    });
    std::thread flood([&] {
        companel::WireWriter args;
        args.i32(2).i32(ticket).str("Test/Big").i32(4).i32(0); // kind 4: a string
        try {
            for (uint32_t id = 10; id < 74; ++id)
                companel::sendFrame(flooder, requestFrame(id, "ticket.get", args));
        } catch (const companel::WireError&) {
            // Closed by the server on the way: what it should do.
        }
    });
    // A client beside them is answered as ever.
    int caller = connectTo(port);
    ASSERT_EQ(call(caller, 1, "login", loginArgs("caller")), 0);
    int calls = 0, failed = 0;
    long long slowestCallMs = 0;
    for (uint32_t id = 2; !done || calls < 20; ++id) {
        const auto start = Clock::now();
        if (call(caller, id, "ticket.ids", companel::WireWriter().i32(2)) != 0)
            ++failed;
        slowestCallMs = std::max<long long>(
            slowestCallMs, std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
        ++calls;
    }
    writer.join();
    flood.join();
    EXPECT_EQ(failed, 0);
    // Only a server that waited for a non-reader comes near its time-out.
    const long long bound = std::chrono::duration_cast<std::chrono::milliseconds>(kWriteTimeout).count() / 2;
    EXPECT_LT(slowestWriteMs.load(), bound) << "the slowest server-side write, ms";
    EXPECT_LT(slowestCallMs, bound) << "the slowest call of " << calls << ", ms";
    for (int fd : stalled) {
        EXPECT_TRUE(closedByServer(fd, 60000)) << "a session far behind in reading is closed";
        ::close(fd);
    }
    EXPECT_EQ(call(caller, 999, "ticket.ids", companel::WireWriter().i32(2)), 0);
    ::close(caller);
}

// Output that makes no way for the write time-out ends its session, however
// little of it waits.
TEST(ProofServerAbuse, OutputThatMakesNoWayForTheWriteTimeOutEndsItsSession)
{
    ServerFixture fx(true, [](ServerConfig& c) {
        c.writeTimeout = std::chrono::milliseconds(300);
        c.maxQueuedOutput = size_t(1) << 30;
    });
    const int32_t ticket = fx.server->createTicket(2);
    const int fd = nonReader(fx.server->port(), true);
    ASSERT_GE(fd, 0);
    const std::string big(256 * 1024, 'y');
    for (int i = 0; i < 64 && fx.server->connectionCount() > 0; ++i)
        fx.server->write(2, ticket, "Test/Big", -1, WireValue::ofString(big + std::to_string(i)));
    // The server ends it while nothing reads; reading before that would make
    // way for the output and keep the session.
    EXPECT_TRUE(waitUntil([&] { return fx.server->connectionCount() == 0; }));
    EXPECT_TRUE(closedByServer(fd, 60000));
    ::close(fd);
    ClientSession c(fx.server->serverName());
    EXPECT_TRUE(c.ok());
}

namespace {

// Letters in a sequence of their own for each seed, so that a reply cut,
// shifted or mixed with another shows.
std::string letters(size_t n, uint32_t seed)
{
    std::string s(n, 'a');
    uint32_t x = seed;
    for (char& c : s) {
        x = x * 1103515245u + 12345u;
        c = static_cast<char>('a' + (x >> 16) % 26);
    }
    return s;
}

std::string fileText(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::string text(fs::exists(file) ? fs::file_size(file) : 0, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    return text;
}

void writeFile(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

} // namespace

// A reply of any size the server takes reaches a client that reads it,
// whole: files up to the largest one a client may put, two at once on one
// session, a large key's value and the notification of its change, and a
// backup fetched as the connection library fetches it. Each case has a
// session of its own, and each session goes on afterwards.
TEST(ProofServerAbuse, LargeRepliesReachAReadingClientWhole)
{
    ServerFixture fx;
    const auto& lib = clientLibrary();
    const fs::path local = makeTempDir("large");
    const auto goesOn = [](ClientSession& c) {
        int32_t v = 1;
        return c.access->setParameter(c.h(), 1, 0, "Still/There", 2, &v, -1) != 0;
    };
    const size_t sizes[] = {8'000'000, 12'000'000, 15'900'000, companel::kMaxFieldBytes};
    for (const size_t size : sizes) {
        ClientSession c(fx.server->serverName());
        ASSERT_TRUE(c.ok());
        const std::string content = letters(size, static_cast<uint32_t>(size));
        writeFile(local / "put.bin", content);
        EXPECT_EQ(lib.putFile(c.block.session, (local / "put.bin").c_str(), "$(OUTPUT)/large.bin"), 0) << size;
        EXPECT_EQ(lib.getFile(c.block.session, (local / "got.bin").c_str(), "$(OUTPUT)/large.bin"), 0)
            << size << " bytes";
        const std::string got = fileText(local / "got.bin");
        EXPECT_EQ(got.size(), size);
        EXPECT_TRUE(got == content) << size << " bytes arrived changed";
        EXPECT_TRUE(goesOn(c)) << "after " << size << " bytes";
        fs::remove(local / "got.bin");
    }

    {
        // Two large files at once on one session, each whole.
        ClientSession c(fx.server->serverName());
        ASSERT_TRUE(c.ok());
        const std::string first = letters(12'000'000, 1), second = letters(15'900'000, 2);
        writeFile(fx.server->root() / "output" / "first.bin", first);
        writeFile(fx.server->root() / "output" / "second.bin", second);
        int firstResult = -1, secondResult = -1;
        std::thread other(
            [&] { firstResult = lib.getFile(c.block.session, (local / "first.bin").c_str(), "$(OUTPUT)/first.bin"); });
        secondResult = lib.getFile(c.block.session, (local / "second.bin").c_str(), "$(OUTPUT)/second.bin");
        other.join();
        EXPECT_EQ(firstResult, 0);
        EXPECT_EQ(secondResult, 0);
        EXPECT_TRUE(fileText(local / "first.bin") == first) << "the first of two at once";
        EXPECT_TRUE(fileText(local / "second.bin") == second) << "the second of two at once";
        EXPECT_TRUE(goesOn(c)) << "after two at once";
    }

    {
        // A large key: its value read back, and its change told to a listener.
        // What the listener is told lives longer than the sessions, whose
        // notifier may still deliver the last change while they end.
        struct Heard
        {
            std::mutex m;
            std::condition_variable cv;
            std::string value;
            bool told = false;
        } heard;
        ComPanelNotificationHandlers h{};
        h.size = sizeof h;
        h.version = 2;
        h.context = &heard;
        h.keyChanged = [](void* ctx, int32_t, int32_t, const char*, int32_t kind, const void* value, int32_t) -> int {
            auto* hd = static_cast<Heard*>(ctx);
            std::lock_guard<std::mutex> lk(hd->m);
            hd->value = kind == 4 ? static_cast<const char*>(value) : "";
            hd->told = true;
            hd->cv.notify_all();
            return 1;
        };
        ClientSession c(fx.server->serverName()), listener(fx.server->serverName());
        ASSERT_TRUE(c.ok() && listener.ok());
        const int32_t ticket = fx.server->createTicket(2);
        const char* keys[] = {"Test/Large", nullptr};
        int32_t nid = COMPANEL_NEW_NOTIFICATION;
        ASSERT_TRUE(listener.access->registerNotification(listener.h(), &nid, &h, 0, keys));
        ASSERT_TRUE(listener.access->enableNotification(listener.h(), 2, ticket, nid, 1, keys));
        const std::string large = letters(12'000'000, 3);
        ASSERT_TRUE(c.access->setParameter(c.h(), 2, ticket, "Test/Large", 4, large.c_str(), -1));
        const char* read = nullptr;
        EXPECT_TRUE(c.access->getParameter(c.h(), 2, ticket, "Test/Large", 4, &read, 0));
        EXPECT_TRUE(read && read == large) << "the value read back";
        EXPECT_TRUE(goesOn(c)) << "after reading a large value";
        // The listener's session ends when the server drops it, which would
        // leave it waiting here for nothing: the bound is only a hang guard.
        std::unique_lock<std::mutex> lk(heard.m);
        EXPECT_TRUE(heard.cv.wait_for(lk, std::chrono::seconds(60), [&] { return heard.told; }));
        EXPECT_EQ(heard.value.size(), large.size());
        EXPECT_TRUE(heard.value == large) << "the value the listener was told";
        lk.unlock();
        EXPECT_TRUE(goesOn(listener)) << "after hearing a large value";
        ASSERT_TRUE(fx.server->write(2, ticket, "Test/Large", -1, WireValue::ofString("small")));
    }

    {
        // A backup of about 10 MB: made, then fetched by the name it answers.
        ClientSession c(fx.server->serverName());
        ASSERT_TRUE(c.ok());
        for (const auto& e : fs::directory_iterator(fx.server->root() / "paper"))
            fs::remove(e.path());
        writeFile(fx.server->root() / "paper" / "paper.icc", letters(5'200'000, 4));
        ComPanelRemoteBlock b{};
        b.size = COMPANEL_REMOTE_BLOCK_SIZE;
        std::strcpy(b.text, "PAP, TIK");
        ASSERT_EQ(lib.remoteOperation(c.block.session, "remote.system.backup", sizeof b, &b), 0);
        ASSERT_EQ(b.result, 0);
        const std::string name = b.fileName;
        ASSERT_EQ(name.rfind("$(BACKUP)/", 0), 0u) << name;
        const std::string made = fileText(fx.server->root() / "backup" / name.substr(10));
        EXPECT_GT(made.size(), 10'000'000u);
        EXPECT_EQ(lib.getFile(c.block.session, (local / "backup.tsv").c_str(), name.c_str()), 0);
        EXPECT_EQ(fileText(local / "backup.tsv").size(), made.size());
        EXPECT_TRUE(fileText(local / "backup.tsv") == made) << "the backup fetched";
        EXPECT_TRUE(goesOn(c)) << "after the backup";
    }
    fs::remove_all(local);
}

// A client that asks for large files and reads nothing is still ended once
// its output makes no way for the write time-out, the second reply waiting
// behind the first included; a client beside it is served.
TEST(ProofServerAbuse, AClientThatNeverReadsALargeReplyIsEnded)
{
    ServerFixture fx(true, [](ServerConfig& c) { c.writeTimeout = std::chrono::milliseconds(300); });
    writeFile(fx.server->root() / "output" / "large.bin", letters(12'000'000, 5));
    const int fd = nonReader(fx.server->port(), false);
    ASSERT_GE(fd, 0);
    companel::WireWriter args;
    args.str("$(OUTPUT)/large.bin");
    companel::sendFrame(fd, requestFrame(2, "file.get", args));
    companel::sendFrame(fd, requestFrame(3, "file.get", args));
    EXPECT_TRUE(waitUntil([&] { return fx.server->connectionCount() == 0; }));
    EXPECT_TRUE(closedByServer(fd, 60000));
    ::close(fd);
    ClientSession c(fx.server->serverName());
    EXPECT_TRUE(c.ok());
}

// A client that sends its last request and closes its side goes on
// receiving the answer as long as it takes bytes, beyond the write
// time-out; the time-out counts only while nothing goes out.
TEST(ProofServerAbuse, AReplyGoesOutWholeAfterItsClientStoppedSending)
{
    ServerFixture fx(true, [](ServerConfig& c) { c.writeTimeout = std::chrono::milliseconds(2000); });
    const std::string content = letters(12'000'000, 6);
    writeFile(fx.server->root() / "output" / "large.bin", content);
    const int fd = connectTo(fx.server->port(), 32 * 1024, 60);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(call(fd, 1, "login", loginArgs("half-closed")), 0);
    companel::WireWriter args;
    args.str("$(OUTPUT)/large.bin");
    companel::sendFrame(fd, requestFrame(2, "file.get", args));
    ::shutdown(fd, SHUT_WR);
    // Read in steps of at most 16 KiB with a pause of 5 ms after each, far
    // shorter than the time-out: the 733 steps or more take longer than
    // the time-out, whatever the machine.
    std::string received;
    std::vector<char> buf(16 * 1024);
    for (;;) {
        const ssize_t r = ::recv(fd, buf.data(), buf.size(), 0);
        if (r <= 0)
            break;
        received.append(buf.data(), static_cast<size_t>(r));
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ::close(fd);
    // Length, frame type, request id, status, the text's length and the text.
    ASSERT_EQ(received.size(), 4 + 1 + 4 + 4 + 4 + content.size()) << "the reply was cut";
    std::vector<uint8_t> frame(received.begin() + 4, received.end());
    companel::WireReader r(frame);
    EXPECT_EQ(r.u8(), 'R');
    EXPECT_EQ(r.u32(), 2u);
    EXPECT_EQ(r.i32(), 0);
    const std::string got = r.str();
    EXPECT_EQ(got.size(), content.size());
    EXPECT_TRUE(got == content) << "the reply arrived changed";
}

// What file.get replies hold together is bounded: a reply that would take
// its sessions past the bound waits until a peer has taken what it was
// sent, and those after it wait their turn; replies up to the bound
// together go out at once, and one file larger than the bound goes out
// alone. Every reply arrives whole.
TEST(ProofServerAbuse, FileRepliesTogetherHoldNoMoreThanTheirBound)
{
    // Files larger than the system's socket buffers take (a few MiB), so
    // that a reply waits in the server for its peer.
    const size_t mib = 1u << 20;
    ServerFixture fx(true, [&](ServerConfig& c) {
        c.maxFileReplyBytes = 15 * mib;
        // Each reply holds its whole file, so that a few fill the bound.
        c.fileReplyWindow = companel::kMaxFieldBytes;
        c.writeTimeout = std::chrono::milliseconds(60000);
    });
    const fs::path output = fx.server->root() / "output";
    const std::map<std::string, std::string> files = {{"first.bin", letters(10 * mib, 11)},
                                                      {"second.bin", letters(10 * mib, 12)},
                                                      {"small.bin", letters(5 * mib, 13)},
                                                      {"alone.bin", letters(16 * mib - 4096, 14)}};
    for (const auto& [name, content] : files)
        writeFile(output / name, content);
    const auto ask = [&](const std::string& name) {
        const int fd = nonReader(fx.server->port(), false);
        if (fd >= 0)
            companel::sendFrame(fd, requestFrame(2, "file.get", companel::WireWriter().str("$(OUTPUT)/" + name)));
        return fd;
    };
    const auto take = [&](int fd, const std::string& name) {
        std::vector<uint8_t> reply;
        const bool got = companel::recvFrame(fd, reply);
        ::close(fd);
        if (!got)
            return false;
        companel::WireReader r(reply);
        return r.u8() == 'R' && r.u32() == 2u && r.i32() == 0 && r.str() == files.at(name);
    };
    const int first = ask("first.bin");
    ASSERT_GE(first, 0);
    ASSERT_TRUE(waitUntil([&] { return fx.server->fileReplyBytes() == 10 * mib; }));
    const int second = ask("second.bin");
    ASSERT_GE(second, 0);
    ASSERT_TRUE(waitUntil([&] { return fx.server->fileRepliesWaiting() == 1; })) << "the second reply waits";
    EXPECT_EQ(fx.server->fileReplyBytes(), 10 * mib);
    // It would fit beside the first, but waits behind the second.
    const int small = ask("small.bin");
    ASSERT_GE(small, 0);
    ASSERT_TRUE(waitUntil([&] { return fx.server->fileRepliesWaiting() == 2; })) << "the small reply waits its turn";
    EXPECT_EQ(fx.server->fileReplyBytes(), 10 * mib);

    // Room once the first went out, for both: up to the bound exactly.
    EXPECT_TRUE(take(first, "first.bin"));
    ASSERT_TRUE(waitUntil([&] { return fx.server->fileRepliesWaiting() == 0; }));
    EXPECT_EQ(fx.server->fileReplyBytes(), 15 * mib);
    EXPECT_TRUE(take(second, "second.bin"));
    EXPECT_TRUE(take(small, "small.bin"));
    EXPECT_TRUE(waitUntil([&] { return fx.server->fileReplyBytes() == 0; }));

    const int alone = ask("alone.bin");
    ASSERT_GE(alone, 0);
    EXPECT_TRUE(take(alone, "alone.bin")) << "a file larger than the bound goes out alone";
    EXPECT_TRUE(waitUntil([&] { return fx.server->fileReplyBytes() == 0; }));
    ClientSession c(fx.server->serverName());
    EXPECT_TRUE(c.ok());
}

// A reader beside sessions that read slowly is served within its client's
// time-out: a session's next reply never passes another session's first
// (counted in replies given, not in time), and a request that finds no room
// within the server's wait is answered "busy, try again" instead of waiting
// behind them without end. Every reply that is given arrives whole.
TEST(ProofServerAbuse, AReaderBesideSlowOnesIsServedBeforeTheirNextReplies)
{
    const size_t mib = 1u << 20;
    ServerFixture fx(true, [&](ServerConfig& c) {
        c.maxFileReplyBytes = 20 * mib;
        // Each reply holds its whole file, so that a few fill the bound.
        c.fileReplyWindow = companel::kMaxFieldBytes;
        // Room for both replies in the slow session's queue, so that its
        // third request is read and waits for room.
        c.maxQueuedOutput = 64 * mib;
        c.writeTimeout = std::chrono::milliseconds(120000);
        // Longer than the test needs: no request here is answered busy.
        c.fileReplyWait = std::chrono::milliseconds(120000);
    });
    const fs::path output = fx.server->root() / "output";
    const std::string slowFile = letters(10 * mib, 21), fastFile = letters(10 * mib, 22);
    writeFile(output / "slow.bin", slowFile);
    writeFile(output / "fast.bin", fastFile);
    const auto request = [&](int fd, uint32_t id, const std::string& name) {
        companel::sendFrame(fd, requestFrame(id, "file.get", companel::WireWriter().str("$(OUTPUT)/" + name)));
    };
    const auto reply = [&](int fd, uint32_t id, const std::string& content) {
        std::vector<uint8_t> frame;
        if (!companel::recvFrame(fd, frame))
            return false;
        companel::WireReader r(frame);
        return r.u8() == 'R' && r.u32() == id && r.i32() == 0 && r.str() == content;
    };
    const auto readable = [](int fd) {
        pollfd p{fd, POLLIN, 0};
        return ::poll(&p, 1, 0) == 1;
    };
    // A slow session asks for three files in a row; its first two replies
    // take the whole bound while it reads nothing, its third waits.
    const int slow = nonReader(fx.server->port(), false);
    ASSERT_GE(slow, 0);
    for (uint32_t id : {10u, 11u, 12u})
        request(slow, id, "slow.bin");
    ASSERT_TRUE(waitUntil([&] { return fx.server->fileRepliesWaiting() == 1; })) << "the third reply waits";
    EXPECT_EQ(fx.server->fileReplyBytes(), 20 * mib);
    // A reader asks after it: it waits too, behind nothing of the slow
    // session's but what that session holds.
    const int fast = nonReader(fx.server->port(), false);
    ASSERT_GE(fast, 0);
    request(fast, 20, "fast.bin");
    ASSERT_TRUE(waitUntil([&] { return fx.server->fileRepliesWaiting() == 2; })) << "the reader waits for room";
    // The slow session takes its first reply: the room goes to the reader,
    // not to the slow session's third, which was asked before it.
    ASSERT_TRUE(reply(slow, 10, slowFile));
    ASSERT_TRUE(waitUntil([&] { return readable(fast); })) << "the reader is served first";
    EXPECT_EQ(fx.server->fileRepliesWaiting(), 1) << "the slow session's third still waits";
    EXPECT_TRUE(reply(fast, 20, fastFile));
    // Once the reader has its reply, the slow session's go on in order.
    EXPECT_TRUE(reply(slow, 11, slowFile));
    EXPECT_TRUE(reply(slow, 12, slowFile));
    EXPECT_TRUE(waitUntil([&] { return fx.server->fileReplyBytes() == 0; }));
    ::close(slow);
    ::close(fast);
}

TEST(ProofServerAbuse, AFileRequestThatFindsNoRoomInTimeIsAnsweredBusy)
{
    const size_t mib = 1u << 20;
    ServerFixture fx(true, [&](ServerConfig& c) {
        c.maxFileReplyBytes = 10 * mib;
        // Each reply holds its whole file, so that a few fill the bound.
        c.fileReplyWindow = companel::kMaxFieldBytes;
        c.writeTimeout = std::chrono::milliseconds(120000);
        c.fileReplyWait = std::chrono::milliseconds(200);
    });
    const fs::path output = fx.server->root() / "output";
    const std::string big = letters(10 * mib, 31), small = letters(64 * 1024, 32);
    writeFile(output / "big.bin", big);
    writeFile(output / "small.bin", small);
    const auto ask = [&](int fd, uint32_t id, const std::string& name) {
        std::vector<uint8_t> frame;
        companel::sendFrame(fd, requestFrame(id, "file.get", companel::WireWriter().str("$(OUTPUT)/" + name)));
        if (!companel::recvFrame(fd, frame))
            return std::pair<int32_t, std::string>{-99, ""};
        companel::WireReader r(frame);
        if (r.u8() != 'R' || r.u32() != id)
            return std::pair<int32_t, std::string>{-98, ""};
        const int32_t status = r.i32();
        return std::pair<int32_t, std::string>{status, r.str()};
    };
    // A session that reads nothing holds the whole bound.
    const int slow = nonReader(fx.server->port(), false);
    ASSERT_GE(slow, 0);
    companel::sendFrame(slow, requestFrame(5, "file.get", companel::WireWriter().str("$(OUTPUT)/big.bin")));
    ASSERT_TRUE(waitUntil([&] { return fx.server->fileReplyBytes() == 10 * mib; }));
    const int reader = nonReader(fx.server->port(), false);
    ASSERT_GE(reader, 0);
    EXPECT_EQ(ask(reader, 6, "small.bin"), (std::pair<int32_t, std::string>{-1, "busy, try again"}));
    EXPECT_EQ(fx.server->fileRepliesWaiting(), 0);
    // The session goes on, and the holder's reply is whole.
    std::vector<uint8_t> frame;
    ASSERT_TRUE(companel::recvFrame(slow, frame));
    companel::WireReader r(frame);
    EXPECT_TRUE(r.u8() == 'R' && r.u32() == 5u && r.i32() == 0 && r.str() == big);
    ASSERT_TRUE(waitUntil([&] { return fx.server->fileReplyBytes() == 0; }));
    // With room, the same request is served at once.
    EXPECT_EQ(ask(reader, 7, "small.bin"), (std::pair<int32_t, std::string>{0, small}));
    ::close(slow);
    ::close(reader);
}

// Without a window of its own a reply holds 256 KiB of its file at a time:
// two replies nobody reads hold 512 KiB of the bound, so that beside them a
// reader of a large file (which needs a window of room) is answered busy
// where the bound is short of three windows, while a file of 100 KiB fits.
TEST(ProofServerAbuse, AnUnreadReplyHoldsTheDefaultWindowOf256KiB)
{
    const size_t kib = 1024, window = 256 * kib;
    ServerFixture fx(true, [&](ServerConfig& c) {
        c.maxFileReplyBytes = 2 * window + 128 * kib;
        c.writeTimeout = std::chrono::milliseconds(120000);
        c.fileReplyWait = std::chrono::milliseconds(200);
    });
    const fs::path output = fx.server->root() / "output";
    const std::string big = letters(8 * 1024 * kib, 41), small = letters(100 * kib, 42);
    writeFile(output / "big.bin", big);
    writeFile(output / "small.bin", small);
    const auto ask = [&](int fd, uint32_t id, const std::string& name) {
        std::vector<uint8_t> frame;
        companel::sendFrame(fd, requestFrame(id, "file.get", companel::WireWriter().str("$(OUTPUT)/" + name)));
        if (!companel::recvFrame(fd, frame))
            return std::pair<int32_t, std::string>{-99, ""};
        companel::WireReader r(frame);
        if (r.u8() != 'R' || r.u32() != id)
            return std::pair<int32_t, std::string>{-98, ""};
        const int32_t status = r.i32();
        return std::pair<int32_t, std::string>{status, r.str()};
    };
    int holders[2];
    for (int& fd : holders) {
        fd = nonReader(fx.server->port(), false);
        ASSERT_GE(fd, 0);
        companel::sendFrame(fd, requestFrame(5, "file.get", companel::WireWriter().str("$(OUTPUT)/big.bin")));
    }
    EXPECT_TRUE(waitUntil([&] { return fx.server->fileReplyBytes() == 2 * window; }))
        << "held: " << fx.server->fileReplyBytes();
    const int reader = nonReader(fx.server->port(), false);
    ASSERT_GE(reader, 0);
    EXPECT_EQ(ask(reader, 6, "big.bin"), (std::pair<int32_t, std::string>{-1, "busy, try again"}));
    EXPECT_EQ(ask(reader, 7, "small.bin"), (std::pair<int32_t, std::string>{0, small}));
    for (int fd : holders) {
        std::vector<uint8_t> frame;
        ASSERT_TRUE(companel::recvFrame(fd, frame));
        companel::WireReader r(frame);
        EXPECT_TRUE(r.u8() == 'R' && r.u32() == 5u && r.i32() == 0 && r.str() == big) << "the held file arrives whole";
        ::close(fd);
    }
    EXPECT_TRUE(waitUntil([&] { return fx.server->fileReplyBytes() == 0; }));
    EXPECT_EQ(ask(reader, 8, "big.bin"), (std::pair<int32_t, std::string>{0, big}));
    ::close(reader);
}

namespace {

// One reply frame read as a slow peer reads it: a pause after each chunk
// taken, so that the server's copy of it goes out at that pace.
bool recvFrameSlowly(int fd, std::vector<uint8_t>& frame, size_t chunk, std::chrono::microseconds pause)
{
    size_t sincePause = 0;
    const auto readAll = [&](uint8_t* to, size_t n) {
        for (size_t got = 0; got < n;) {
            const ssize_t r = ::recv(fd, to + got, n - got, 0);
            if (r <= 0)
                return false;
            got += static_cast<size_t>(r);
            sincePause += static_cast<size_t>(r);
            if (sincePause >= chunk) {
                sincePause = 0;
                std::this_thread::sleep_for(pause);
            }
        }
        return true;
    };
    uint8_t length[4];
    if (!readAll(length, 4))
        return false;
    const uint32_t n =
        uint32_t(length[0]) | uint32_t(length[1]) << 8 | uint32_t(length[2]) << 16 | uint32_t(length[3]) << 24;
    if (n > companel::kMaxFrameBytes)
        return false;
    frame.assign(n, 0);
    return readAll(frame.data(), n);
}

} // namespace

// A reader beside thirty sessions that read a large file slowly gets its
// file through the client library: the server answers it "busy, try again"
// while the slow sessions hold every byte of its bound (each reply here
// holds its whole file, as when the server's memory is truly taken), and the client asks
// again until there is room, within one reply time-out. The slow sessions
// read nothing until the reader has been answered busy and has asked again,
// so that the answer is forced by what they hold, not by how fast they read.
TEST(ProofServerAbuse, AReaderAnsweredBusyBesideSlowReadersAsksAgainAndGetsItsFile)
{
    const size_t mib = 1u << 20;
    // Larger than what the kernel takes of a reply into a socket's buffers,
    // so that a reply nobody reads keeps holding its bytes.
    const size_t slowSize = 8 * mib;
    ServerFixture fx(true, [&](ServerConfig& c) {
        c.maxFileReplyBytes = 2 * slowSize;
        // Each reply holds its whole file, so that a few fill the bound.
        c.fileReplyWindow = companel::kMaxFieldBytes;
        c.writeTimeout = std::chrono::milliseconds(120000);
        c.fileReplyWait = std::chrono::milliseconds(100);
    });
    const fs::path output = fx.server->root() / "output";
    const std::string slowFile = letters(slowSize, 41), fastFile = letters(256 * 1024, 42);
    writeFile(output / "slow.bin", slowFile);
    writeFile(output / "fast.bin", fastFile);
    fx.server->clearJournal();
    const auto asked = [&](const std::string& name) {
        int n = 0;
        for (const std::string& line : fx.server->journal())
            n += line == "file.get 0 0 $(OUTPUT)/" + name;
        return n;
    };

    constexpr int kSlow = 30;
    std::mutex gateMutex;
    std::condition_variable gateCv;
    bool gateOpen = false;
    std::atomic<int> servedWhole{0}, servedWrong{0};
    std::vector<int> slow;
    for (int i = 0; i < kSlow; ++i) {
        slow.push_back(nonReader(fx.server->port(), false));
        ASSERT_GE(slow.back(), 0);
    }
    std::vector<std::thread> readers;
    for (int fd : slow)
        readers.emplace_back([&, fd] {
            // Each asks until it has its file once, a bounded number of times.
            for (uint32_t id = 10; id < 1010; ++id) {
                companel::sendFrame(fd, requestFrame(id, "file.get", companel::WireWriter().str("$(OUTPUT)/slow.bin")));
                {
                    std::unique_lock<std::mutex> lk(gateMutex);
                    gateCv.wait(lk, [&] { return gateOpen; });
                }
                std::vector<uint8_t> frame;
                if (!recvFrameSlowly(fd, frame, 64 * 1024, std::chrono::microseconds(2000)))
                    break;
                companel::WireReader r(frame);
                if (r.u8() != 'R' || r.u32() != id)
                    break;
                const int32_t status = r.i32();
                const std::string text = r.str();
                if (status == 0) {
                    ++(text == slowFile ? servedWhole : servedWrong);
                    return;
                }
                if (status != -1 || text != companel::kBusyTryAgain)
                    break;
            }
            ++servedWrong;
        });
    // The slow sessions' replies hold the whole bound; the others wait.
    ASSERT_TRUE(waitUntil([&] { return fx.server->fileReplyBytes() == 2 * slowSize; }));

    ClientSession reader(fx.server->serverName());
    ASSERT_TRUE(reader.ok());
    const fs::path local = makeTempDir("busy-reader");
    std::atomic<bool> finished{false};
    int result = -100;
    std::thread fast([&] {
        result = clientLibrary().getFile(reader.block.session, (local / "fast.bin").c_str(), "$(OUTPUT)/fast.bin");
        finished = true;
    });
    // Answered busy, the client asks again (the old client gave up there).
    const bool askedAgain = waitUntil([&] { return asked("fast.bin") >= 2 || finished; }) && asked("fast.bin") >= 2;
    {
        std::lock_guard<std::mutex> lk(gateMutex);
        gateOpen = true;
    }
    gateCv.notify_all();
    fast.join();
    for (auto& t : readers)
        t.join();
    EXPECT_TRUE(askedAgain) << "the reader was answered busy and asked again";
    EXPECT_EQ(result, 0) << "asked " << asked("fast.bin") << " times";
    EXPECT_TRUE(fileText(local / "fast.bin") == fastFile) << "the reader's file arrives whole";
    EXPECT_EQ(servedWhole.load(), kSlow);
    EXPECT_EQ(servedWrong.load(), 0);
    EXPECT_TRUE(waitUntil([&] { return fx.server->fileReplyBytes() == 0; }));
    for (int fd : slow)
        ::close(fd);
    fs::remove_all(local);
}

// A server that stays busy for the whole of the client's reply time-out is
// asked again only within it: the reader gets no file and an error, and no
// half file is left.
TEST(ProofServerAbuse, AReaderAnsweredBusyUntilItsTimeOutGetsAnError)
{
    const size_t mib = 1u << 20;
    ServerFixture fx(true, [&](ServerConfig& c) {
        c.maxFileReplyBytes = 10 * mib;
        // Each reply holds its whole file, so that a few fill the bound.
        c.fileReplyWindow = companel::kMaxFieldBytes;
        c.writeTimeout = std::chrono::milliseconds(120000);
        c.fileReplyWait = std::chrono::milliseconds(100);
    });
    const fs::path output = fx.server->root() / "output";
    writeFile(output / "big.bin", letters(10 * mib, 51));
    writeFile(output / "small.bin", letters(64 * 1024, 52));
    // A session that reads nothing holds the whole bound for the test.
    const int holder = nonReader(fx.server->port(), false);
    ASSERT_GE(holder, 0);
    companel::sendFrame(holder, requestFrame(5, "file.get", companel::WireWriter().str("$(OUTPUT)/big.bin")));
    ASSERT_TRUE(waitUntil([&] { return fx.server->fileReplyBytes() == 10 * mib; }));
    ClientSession reader(fx.server->serverName());
    ASSERT_TRUE(reader.ok());
    const fs::path local = makeTempDir("busy-timeout");
    fx.server->clearJournal();
    setenv("COMPANEL_TIMEOUT_MS", "1500", 1);
    const int result =
        clientLibrary().getFile(reader.block.session, (local / "small.bin").c_str(), "$(OUTPUT)/small.bin");
    unsetenv("COMPANEL_TIMEOUT_MS");
    EXPECT_NE(result, 0);
    const auto journal = fx.server->journal();
    EXPECT_GE(std::count(journal.begin(), journal.end(), "file.get 0 0 $(OUTPUT)/small.bin"), 2)
        << "asked again while the server was busy";
    EXPECT_FALSE(fs::exists(local / "small.bin"));
    EXPECT_TRUE(fs::is_empty(local));
    ::close(holder);
    EXPECT_TRUE(waitUntil([&] { return fx.server->fileReplyBytes() == 0; }));
    fs::remove_all(local);
}

namespace {

// Descriptors of this process open on the file.
int descriptorsOn(const fs::path& file)
{
    const fs::path target = fs::canonical(file);
    int n = 0;
    for (const auto& e : fs::directory_iterator("/proc/self/fd")) {
        std::error_code ec;
        n += fs::read_symlink(e.path(), ec) == target;
    }
    return n;
}

// What the server logs, kept for the test.
struct ServerLog
{
    std::mutex mutex;
    std::vector<std::string> lines;
    void add(const std::string& line)
    {
        std::lock_guard<std::mutex> lk(mutex);
        lines.push_back(line);
    }
    std::vector<std::string> taken()
    {
        std::lock_guard<std::mutex> lk(mutex);
        return lines;
    }
};

} // namespace

// At the scale of thirty slow readers whose whole files would fill the
// bound eight times over, each slow reply holds only its window of its
// file (and one descriptor), so a reader beside them is served on its first
// ask, while none of them has read a byte; then every slow file arrives
// whole, read slowly, and nothing stays held or open.
TEST(ProofServerAbuse, SlowReadersHoldTheirWindowsAndAReaderBesideThemIsServedOnItsFirstAsk)
{
    const size_t mib = 1u << 20;
    const size_t slowSize = 8 * mib, window = 256 * 1024;
    constexpr int kSlow = 30;
    ServerFixture fx(true, [&](ServerConfig& c) {
        // Eight whole slow files would fill it.
        c.maxFileReplyBytes = 8 * slowSize;
        c.fileReplyWindow = window;
        c.writeTimeout = std::chrono::milliseconds(120000);
        // A reader that found no room would be answered busy at once.
        c.fileReplyWait = std::chrono::milliseconds(100);
    });
    const fs::path output = fx.server->root() / "output";
    const std::string slowFile = letters(slowSize, 61), fastFile = letters(mib + 3, 62);
    writeFile(output / "slow.bin", slowFile);
    writeFile(output / "fast.bin", fastFile);
    fx.server->clearJournal();
    const auto asked = [&](const std::string& name) {
        int n = 0;
        for (const std::string& line : fx.server->journal())
            n += line == "file.get 0 0 $(OUTPUT)/" + name;
        return n;
    };
    std::mutex gateMutex;
    std::condition_variable gateCv;
    bool gateOpen = false;
    std::atomic<int> servedWhole{0};
    std::vector<int> slow;
    for (int i = 0; i < kSlow; ++i) {
        slow.push_back(nonReader(fx.server->port(), false));
        ASSERT_GE(slow.back(), 0);
    }
    std::vector<std::thread> readers;
    for (int fd : slow)
        readers.emplace_back([&, fd] {
            companel::sendFrame(fd, requestFrame(10, "file.get", companel::WireWriter().str("$(OUTPUT)/slow.bin")));
            {
                std::unique_lock<std::mutex> lk(gateMutex);
                gateCv.wait(lk, [&] { return gateOpen; });
            }
            std::vector<uint8_t> frame;
            if (!recvFrameSlowly(fd, frame, 64 * 1024, std::chrono::microseconds(500)))
                return;
            companel::WireReader r(frame);
            if (r.u8() == 'R' && r.u32() == 10u && r.i32() == 0 && r.str() == slowFile)
                ++servedWhole;
        });
    // Every slow reply under way: each holds its window, and its file open.
    const bool underWay = waitUntil([&] { return fx.server->fileReplyBytes() == kSlow * window; });
    EXPECT_TRUE(underWay) << "held: " << fx.server->fileReplyBytes();
    EXPECT_EQ(descriptorsOn(output / "slow.bin"), kSlow) << "one descriptor for each slow reply";

    ClientSession reader(fx.server->serverName());
    EXPECT_TRUE(reader.ok());
    const fs::path local = makeTempDir("window-reader");
    const int result =
        clientLibrary().getFile(reader.block.session, (local / "fast.bin").c_str(), "$(OUTPUT)/fast.bin");
    const int asks = asked("fast.bin");
    {
        std::lock_guard<std::mutex> lk(gateMutex);
        gateOpen = true;
    }
    gateCv.notify_all();
    for (auto& t : readers)
        t.join();
    EXPECT_EQ(result, 0);
    EXPECT_EQ(asks, 1) << "served on its first ask";
    EXPECT_TRUE(fileText(local / "fast.bin") == fastFile) << "the reader's file arrives whole";
    EXPECT_EQ(servedWhole.load(), kSlow) << "every slow file arrives whole";
    EXPECT_TRUE(waitUntil([&] { return fx.server->fileReplyBytes() == 0; }));
    EXPECT_TRUE(waitUntil([&] { return descriptorsOn(output / "slow.bin") == 0; })) << "every file is closed";
    for (int fd : slow)
        ::close(fd);
    fs::remove_all(local);
}

// A file cut short by another process while its reply goes out (the frame
// already announced its length) ends that session, with its reason in the
// log, instead of sending a frame that lies; a session reading another file
// at the same time gets it whole, and the server serves the next reader.
TEST(ProofServerAbuse, AFileCutShortWhileItIsSentClosesItsSessionAndOthersGoOn)
{
    const size_t mib = 1u << 20;
    const size_t window = 256 * 1024;
    auto log = std::make_shared<ServerLog>();
    ServerFixture fx(true, [&](ServerConfig& c) {
        c.fileReplyWindow = window;
        c.writeTimeout = std::chrono::milliseconds(120000);
        c.log = [log](const std::string& line) { log->add(line); };
    });
    const fs::path output = fx.server->root() / "output";
    const std::string cut = letters(12 * mib, 71), other = letters(12 * mib, 72);
    writeFile(output / "cut.bin", cut);
    writeFile(output / "other.bin", other);
    const int victim = nonReader(fx.server->port(), false), bystander = nonReader(fx.server->port(), false);
    ASSERT_GE(victim, 0);
    ASSERT_GE(bystander, 0);
    companel::sendFrame(victim, requestFrame(2, "file.get", companel::WireWriter().str("$(OUTPUT)/cut.bin")));
    companel::sendFrame(bystander, requestFrame(3, "file.get", companel::WireWriter().str("$(OUTPUT)/other.bin")));
    ASSERT_TRUE(waitUntil([&] { return fx.server->fileReplyBytes() == 2 * window; })) << "both replies under way";
    // Cut in place, as another process would: the same file, shorter.
    fs::resize_file(output / "cut.bin", 2 * mib);

    bool whole = false;
    try {
        std::vector<uint8_t> frame;
        whole = companel::recvFrame(victim, frame);
    } catch (const companel::WireError&) {
        // The connection ended inside the frame.
    }
    EXPECT_FALSE(whole) << "no frame carries the cut file";
    EXPECT_TRUE(closedByServer(victim, 60000));
    ::close(victim);
    ASSERT_TRUE(waitUntil([&] { return !log->taken().empty(); }));
    const std::string line = log->taken().front();
    const std::string head = "file.get '$(OUTPUT)/cut.bin': the file was cut short while it was being sent (";
    const std::string tail = " of 12582912 bytes); the session is closed";
    EXPECT_EQ(line.rfind(head, 0), 0u) << line;
    EXPECT_TRUE(line.size() > head.size() + tail.size()
                && line.compare(line.size() - tail.size(), tail.size(), tail) == 0)
        << line;

    std::vector<uint8_t> frame;
    ASSERT_TRUE(companel::recvFrame(bystander, frame));
    companel::WireReader r(frame);
    EXPECT_TRUE(r.u8() == 'R' && r.u32() == 3u && r.i32() == 0 && r.str() == other) << "the other file arrives whole";
    ::close(bystander);
    EXPECT_TRUE(waitUntil([&] { return fx.server->fileReplyBytes() == 0 && fx.server->connectionCount() == 0; }));
    EXPECT_TRUE(waitUntil([&] { return descriptorsOn(output / "cut.bin") == 0; }));

    ClientSession next(fx.server->serverName());
    ASSERT_TRUE(next.ok());
    const fs::path local = makeTempDir("after-cut");
    EXPECT_EQ(clientLibrary().getFile(next.block.session, (local / "cut.bin").c_str(), "$(OUTPUT)/cut.bin"), 0);
    EXPECT_TRUE(fileText(local / "cut.bin") == cut.substr(0, 2 * mib)) << "the file as it is now";
    EXPECT_EQ(log->taken().size(), 1u);
    fs::remove_all(local);
}

// A file the store replaces (a client's put, through a fresh temporary
// renamed over it) while a reply of it goes out arrives as it was when it
// was asked for, whole; the next ask gets the new one.
TEST(ProofServerAbuse, AFileReplacedWhileItIsSentArrivesAsItWasAskedFor)
{
    const size_t mib = 1u << 20;
    const size_t window = 256 * 1024;
    ServerFixture fx(true, [&](ServerConfig& c) {
        c.fileReplyWindow = window;
        c.writeTimeout = std::chrono::milliseconds(120000);
    });
    const fs::path output = fx.server->root() / "output";
    const std::string before = letters(12 * mib, 101), after = letters(3 * mib, 102);
    writeFile(output / "swapped.bin", before);
    const int reader = nonReader(fx.server->port(), false);
    ASSERT_GE(reader, 0);
    companel::sendFrame(reader, requestFrame(2, "file.get", companel::WireWriter().str("$(OUTPUT)/swapped.bin")));
    ASSERT_TRUE(waitUntil([&] { return fx.server->fileReplyBytes() == window; }));
    ClientSession writer(fx.server->serverName());
    ASSERT_TRUE(writer.ok());
    const fs::path local = makeTempDir("swapped");
    writeFile(local / "new.bin", after);
    ASSERT_EQ(clientLibrary().putFile(writer.block.session, (local / "new.bin").c_str(), "$(OUTPUT)/swapped.bin"), 0);
    ASSERT_TRUE(fileText(output / "swapped.bin") == after);

    std::vector<uint8_t> frame;
    ASSERT_TRUE(companel::recvFrame(reader, frame));
    companel::WireReader r(frame);
    EXPECT_TRUE(r.u8() == 'R' && r.u32() == 2u && r.i32() == 0 && r.str() == before) << "the file as it was asked for";
    ::close(reader);
    EXPECT_EQ(clientLibrary().getFile(writer.block.session, (local / "got.bin").c_str(), "$(OUTPUT)/swapped.bin"), 0);
    EXPECT_TRUE(fileText(local / "got.bin") == after) << "the next ask gets the new file";
    EXPECT_TRUE(waitUntil([&] { return fx.server->fileReplyBytes() == 0; }));
    fs::remove_all(local);
}

// A session killed in the middle of a reply lets go of its window and of
// its file: with a bound that one window fills, the next reader is served
// on its first ask once the killed session is gone.
TEST(ProofServerAbuse, ASessionKilledInsideAReplyLetsGoOfItsWindowAndItsFile)
{
    const size_t mib = 1u << 20;
    const size_t window = 256 * 1024;
    ServerFixture fx(true, [&](ServerConfig& c) {
        c.maxFileReplyBytes = window;
        c.fileReplyWindow = window;
        c.writeTimeout = std::chrono::milliseconds(120000);
    });
    const fs::path output = fx.server->root() / "output";
    const std::string big = letters(8 * mib, 81);
    writeFile(output / "big.bin", big);
    const int holder = nonReader(fx.server->port(), false);
    ASSERT_GE(holder, 0);
    companel::sendFrame(holder, requestFrame(2, "file.get", companel::WireWriter().str("$(OUTPUT)/big.bin")));
    ASSERT_TRUE(waitUntil([&] { return fx.server->fileReplyBytes() == window; }));
    EXPECT_EQ(descriptorsOn(output / "big.bin"), 1);
    // Killed: its end of the connection goes with what it never read.
    ::close(holder);
    EXPECT_TRUE(waitUntil([&] { return fx.server->connectionCount() == 0; }));
    EXPECT_EQ(fx.server->fileReplyBytes(), 0u);
    EXPECT_TRUE(waitUntil([&] { return descriptorsOn(output / "big.bin") == 0; })) << "the file is closed";

    ClientSession reader(fx.server->serverName());
    ASSERT_TRUE(reader.ok());
    const fs::path local = makeTempDir("after-kill");
    fx.server->clearJournal();
    EXPECT_EQ(clientLibrary().getFile(reader.block.session, (local / "big.bin").c_str(), "$(OUTPUT)/big.bin"), 0);
    EXPECT_EQ(fx.server->journal(), std::vector<std::string>{"file.get 0 0 $(OUTPUT)/big.bin"});
    EXPECT_TRUE(fileText(local / "big.bin") == big);
    fs::remove_all(local);
}

// Files just under, at and just past the window, and past two windows, each
// arrive whole; so do files that fill one frame with a notification queued
// behind them meanwhile.
TEST(ProofServerAbuse, FilesAroundTheWindowArriveWhole)
{
    const size_t window = 64 * 1024;
    ServerFixture fx(true, [&](ServerConfig& c) { c.fileReplyWindow = window; });
    const fs::path output = fx.server->root() / "output";
    ClientSession c(fx.server->serverName());
    ASSERT_TRUE(c.ok());
    const fs::path local = makeTempDir("window-sizes");
    const size_t sizes[] = {0, 1, window - 1, window, window + 1, 2 * window + 1, 3'000'001};
    for (const size_t size : sizes) {
        const std::string content = letters(size, static_cast<uint32_t>(size + 1));
        writeFile(output / "sized.bin", content);
        EXPECT_EQ(clientLibrary().getFile(c.block.session, (local / "sized.bin").c_str(), "$(OUTPUT)/sized.bin"), 0)
            << size;
        EXPECT_TRUE(fileText(local / "sized.bin") == content) << size << " bytes";
        fs::remove(local / "sized.bin");
    }
    EXPECT_TRUE(waitUntil([&] { return fx.server->fileReplyBytes() == 0; }));

    // Raw: a notification pushed while a streamed reply goes out comes after
    // it, each frame whole.
    const int32_t ticket = fx.server->createTicket(2);
    const int fd = nonReader(fx.server->port(), true);
    ASSERT_GE(fd, 0);
    const std::string content = letters(4'000'000, 91);
    writeFile(output / "sized.bin", content);
    companel::sendFrame(fd, requestFrame(7, "file.get", companel::WireWriter().str("$(OUTPUT)/sized.bin")));
    ASSERT_TRUE(waitUntil([&] { return fx.server->fileReplyBytes() == window; }));
    ASSERT_TRUE(fx.server->write(2, ticket, "Test/Behind", -1, WireValue::ofString("after the file")));
    std::vector<uint8_t> frame;
    ASSERT_TRUE(companel::recvFrame(fd, frame));
    companel::WireReader r(frame);
    EXPECT_TRUE(r.u8() == 'R' && r.u32() == 7u && r.i32() == 0 && r.str() == content);
    ASSERT_TRUE(companel::recvFrame(fd, frame));
    EXPECT_EQ(frame.at(0), 'N') << "the notification follows the reply";
    ::close(fd);
    fs::remove_all(local);
}

// A file.get that is refused for what it asks is not asked again: only the
// server's busy answer is.
TEST(ProofServerAbuse, AReaderRefusedForItsFileAsksOnce)
{
    ServerFixture fx;
    ClientSession reader(fx.server->serverName());
    ASSERT_TRUE(reader.ok());
    const fs::path local = makeTempDir("refused-reader");
    fx.server->clearJournal();
    EXPECT_NE(clientLibrary().getFile(reader.block.session, (local / "none.bin").c_str(), "$(OUTPUT)/missing.bin"), 0);
    EXPECT_EQ(fx.server->journal(), std::vector<std::string>{"file.get 0 0 $(OUTPUT)/missing.bin"});
    EXPECT_FALSE(fs::exists(local / "none.bin"));
    fs::remove_all(local);
}

// An answer larger than the wire's frame (a ticket holding several large
// values, opened whole) is refused by name, and its session goes on; one
// just under the frame goes out whole.
TEST(ProofServerAbuse, AnAnswerLargerThanAFrameIsRefusedAndTheSessionGoesOn)
{
    // Kept in memory only: what is under test is the wire.
    ServerFixture fx(true, [](ServerConfig& c) { c.persist = false; });
    const int32_t ticket = fx.server->createTicket(2);
    const size_t valueBytes = 15'000'000;
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(fx.server->write(2, ticket, "Large/" + std::to_string(i), -1,
                                     WireValue::ofString(std::string(valueBytes, static_cast<char>('a' + i)))));
    const int fd = connectTo(fx.server->port(), 0, 60);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(call(fd, 1, "login", loginArgs("opener")), 0);
    const auto open = [&](uint32_t request, uint32_t& elements) {
        companel::sendFrame(fd, requestFrame(request, "ticket.open", companel::WireWriter().i32(2).i32(ticket)));
        std::vector<uint8_t> reply;
        if (!companel::recvFrame(fd, reply))
            return std::string("closed");
        companel::WireReader r(reply);
        r.u8();
        r.u32();
        const int32_t status = r.i32();
        if (status != 0)
            return std::to_string(status) + " " + r.str();
        elements = r.u32();
        return std::string("0");
    };
    uint32_t elements = 0;
    // Four values of 15 MB: about 60 MB, under the 64 MiB frame.
    EXPECT_EQ(open(2, elements), "0");
    EXPECT_EQ(elements, 4u);
    ASSERT_TRUE(fx.server->write(2, ticket, "Large/4", -1, WireValue::ofString(std::string(valueBytes, 'e'))));
    EXPECT_EQ(open(3, elements), "-1 the answer (75000119 bytes) is larger than a frame may be");
    EXPECT_EQ(call(fd, 4, "ticket.ids", companel::WireWriter().i32(2)), 0) << "the session goes on";
    ::close(fd);
}
