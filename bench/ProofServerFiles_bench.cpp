// How long a reader's file.get waits, through the client library, beside
// thirty sessions that read a large file slowly: ours beside them, against
// the same reader alone on the same server. Two scales:
// - the issue's own: each slow session asks for a 15.9 MB file and reads it
//   at 64 KiB/s, on a server whose file replies may hold 256 MiB together
//   (its default), which sixteen whole files would fill; the reader asks
//   for a 15.9 MB file too, against the same reader alone;
// - a quicker one: 8 MiB files read at 4 MiB/s (asking again once served,
//   at most three times), the replies bounded at 64 MiB, which eight whole
//   files would fill; beside the server's own wait for room (10 s), a second
//   row with a server that waits 500 ms before it answers "busy, try
//   again", whose client would ask again: the rows count the reader's asks;
//   the reader asks for 256 KiB, against the same reader alone.
// The reader asks once every slow session's first reply is under way (each
// holds its window of its file, or the bound is full).
//
// The reader's file is compared with the one on the server; a run whose
// file differs, or whose slow sessions were not served whole, is skipped
// with an error (at the issue's scale the slow sessions are hung up once
// the reader has its file, long before theirs could arrive).
#include "BenchRatioReporter.h"

#include "Imported/ComPanel/ComPanel.h"
#include "Imported/ComPanel/ComPanelWire.h"
#include "Peers/ProofServer/ProofServer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstring>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <netinet/in.h>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* kUser = "bench";
constexpr const char* kDigest = "bench-digest";
constexpr size_t kMiB = 1u << 20;
constexpr int kSlowSessions = 30;

// One scale: the reader's file, the slow sessions' file and pace (a chunk,
// then a pause), and the server's bound on what file replies hold.
struct Scale
{
    size_t fastSize;
    size_t slowSize;
    size_t chunk;
    std::chrono::microseconds pause;
    size_t bound;
};
// 8 MiB at 4 MiB/s, 64 MiB: eight whole files fill the bound, and the
// reader's 256 KiB waits behind the slow requests that wait.
constexpr Scale kQuick{256 * 1024, 8 * kMiB, 64 * 1024, std::chrono::microseconds(15625), 8 * 8 * kMiB};
// 15.9 MB at 64 KiB/s, 256 MiB: sixteen whole files fill it, and the
// reader's own 15.9 MB would not fit beside them.
constexpr Scale kIssue{15'900'000, 15'900'000, 64 * 1024, std::chrono::microseconds(1'000'000), 256 * kMiB};

// libComPanel.so, beside this program, as the ticket layer loads it.
const ComPanelInterface& clientLibrary()
{
    static const ComPanelInterface table = [] {
        const fs::path self = fs::read_symlink("/proc/self/exe");
        void* lib = dlopen((self.parent_path() / "libComPanel.so").c_str(), RTLD_NOW | RTLD_NODELETE);
        if (!lib)
            throw std::runtime_error(dlerror());
        auto get = reinterpret_cast<ComGetInterfaceFn>(dlsym(lib, "ComGetInterface"));
        ComPanelInterface t{};
        t.size = sizeof t;
        if (!get || get(&t) < static_cast<int>(sizeof t))
            throw std::runtime_error("libComPanel.so has no table");
        return t;
    }();
    return table;
}

// One logged-in session of the client library.
struct ClientLogin
{
    explicit ClientLogin(const std::string& serverName)
    {
        const auto& lib = clientLibrary();
        block.size = COMPANEL_LOGIN_BLOCK_SIZE;
        lib.ComInit(&block);
        std::strncpy(block.userName, kUser, sizeof block.userName - 1);
        std::strncpy(block.passwordDigest, kDigest, sizeof block.passwordDigest - 1);
        std::strncpy(block.serverName, serverName.c_str(), sizeof block.serverName - 1);
        block.port = COMPANEL_DEFAULT_PORT;
        block.loginType = proofsim::kLoginFull;
        block.flags = 16;
        ok = lib.login(&block) >= 0 && block.loginType >= 0;
    }
    ~ClientLogin()
    {
        const auto& lib = clientLibrary();
        if (ok)
            lib.logout(block.session);
        lib.exit(&block);
    }
    ComPanelLoginBlock block{};
    bool ok = false;
};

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
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    std::string text(ec ? 0 : size, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    return text;
}

// A raw session of the wire that reads its replies slowly.
class SlowSession
{
public:
    SlowSession(uint16_t port, const Scale& scale) : scale_(scale)
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // A small receive buffer, as a slow peer far away has little in flight.
        const int buffer = 4096;
        setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &buffer, sizeof buffer);
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_port = htons(port);
        inet_pton(AF_INET, "127.0.0.1", &sa.sin_addr);
        if (::connect(fd_, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0)
            return;
        companel::WireWriter login;
        login.str(kUser).str(kDigest).i32(proofsim::kLoginFull).str("slow");
        send(companel::op::Login, login);
        std::vector<uint8_t> reply;
        ok_ = readFrame(reply) && status(reply) == 0;
    }
    ~SlowSession()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    bool ok() const { return ok_; }
    void askForFile(const std::string& name)
    {
        send(companel::op::GetFile, companel::WireWriter().str("$(OUTPUT)/" + name));
    }
    // The next file.get reply, read at the slow pace and compared with the
    // file as it arrives, so that thirty large replies are not held whole
    // here: its status, and whether the text is the file; false when the
    // session ended.
    bool receiveFile(const std::string& file, int32_t& result, bool& same)
    {
        uint8_t head[4 + 1 + 4 + 4 + 4];
        if (!readPaced(head, 4 + 1 + 4 + 4))
            return false;
        const uint32_t n = le32(head);
        result = static_cast<int32_t>(le32(head + 9));
        if (n < 9 || n > companel::kMaxFrameBytes)
            return false;
        if (result != 0) {
            std::vector<uint8_t> rest(n - 9);
            return readPaced(rest.data(), rest.size());
        }
        if (!readPaced(head + 13, 4))
            return false;
        const uint32_t length = le32(head + 13);
        same = length == file.size();
        std::vector<uint8_t> part(scale_.chunk);
        for (size_t at = 0; at < length;) {
            const size_t take = std::min<size_t>(part.size(), length - at);
            if (!readPaced(part.data(), take))
                return false;
            same = same && std::memcmp(part.data(), file.data() + at, take) == 0;
            at += take;
        }
        return true;
    }
    static int32_t status(const std::vector<uint8_t>& frame)
    {
        companel::WireReader r(frame);
        r.u8();
        r.u32();
        return r.i32();
    }
    // Ends a read under way, as a peer that goes away does: the close
    // resets the connection, so the server's sends to it fail at once
    // rather than waiting for its write time-out.
    void hangUp()
    {
        const linger reset{1, 0};
        setsockopt(fd_, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
        ::shutdown(fd_, SHUT_RDWR);
    }

private:
    static uint32_t le32(const uint8_t* p)
    {
        return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    }
    // Reads n bytes, pausing after each chunk taken.
    bool readPaced(uint8_t* to, size_t n)
    {
        for (size_t got = 0; got < n;) {
            const ssize_t r = ::recv(fd_, to + got, n - got, 0);
            if (r <= 0)
                return false;
            got += static_cast<size_t>(r);
            sincePause_ += static_cast<size_t>(r);
            if (sincePause_ >= scale_.chunk) {
                sincePause_ = 0;
                std::this_thread::sleep_for(scale_.pause);
            }
        }
        return true;
    }
    bool readFrame(std::vector<uint8_t>& frame)
    {
        uint8_t length[4];
        if (!readPaced(length, 4) || le32(length) > companel::kMaxFrameBytes)
            return false;
        frame.assign(le32(length), 0);
        return readPaced(frame.data(), frame.size());
    }
    void send(const char* op, const companel::WireWriter& args)
    {
        companel::WireWriter w;
        w.u8('Q').u32(++next_).str(op);
        std::vector<uint8_t> frame = w.take();
        frame.insert(frame.end(), args.data().begin(), args.data().end());
        companel::sendFrame(fd_, frame);
    }
    Scale scale_;
    size_t sincePause_ = 0;
    int fd_ = -1;
    uint32_t next_ = 0;
    bool ok_ = false;
};

bool waitUntil(const std::function<bool()>& done)
{
    for (int i = 0; i < 12000; ++i) {
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
}

// One timed file.get of the reader; slowSessions 0 for the reader alone.
void readerWait(benchmark::State& state, const Scale& scale, int slowSessions, std::chrono::milliseconds serverWait)
{
    const std::string slowFile = letters(scale.slowSize, 1), fastFile = letters(scale.fastSize, 2);
    double asks = 0, slowWrong = 0;
    for (auto _ : state) {
        const fs::path root = fs::temp_directory_path() / ("proofserver-files-bench-" + std::to_string(::getpid()));
        fs::remove_all(root);
        proofsim::ServerConfig config;
        config.root = root;
        config.persist = false;
        config.manualJobs = true;
        config.loginUser = kUser;
        config.loginDigest = kDigest;
        config.maxFileReplyBytes = scale.bound;
        config.fileReplyWait = serverWait;
        // The slow sessions make way, only slowly.
        config.writeTimeout = std::chrono::milliseconds(120000);
        // What a slow reply holds once under way: its window, or its whole
        // file where that is smaller.
        const size_t heldEach = std::min(scale.slowSize, config.fileReplyWindow);
        proofsim::ProofServer server(config);
        server.start();
        fs::create_directories(root / "output");
        std::ofstream(root / "output" / "slow.bin", std::ios::binary) << slowFile;
        std::ofstream(root / "output" / "fast.bin", std::ios::binary) << fastFile;

        std::atomic<bool> readerDone{false};
        std::atomic<int> wrong{0};
        std::vector<std::unique_ptr<SlowSession>> slow;
        for (int i = 0; i < slowSessions; ++i) {
            slow.push_back(std::make_unique<SlowSession>(server.port(), scale));
            if (!slow.back()->ok()) {
                state.SkipWithError("a slow session could not log in");
                return;
            }
        }
        std::vector<std::thread> slowReaders;
        for (auto& session : slow)
            slowReaders.emplace_back([&, s = session.get()] {
                for (int served = 0, asked = 0; served < 3 && asked < 1000 && !readerDone; ++asked) {
                    s->askForFile("slow.bin");
                    int32_t result = -100;
                    bool same = false;
                    if (!s->receiveFile(slowFile, result, same))
                        return;
                    if (result == 0) {
                        wrong += !same;
                        ++served;
                    }
                }
            });
        // Every slow session's first reply under way, or the bound full
        // (one may be between a busy answer and its next ask).
        const bool loaded = slowSessions == 0 || waitUntil([&] {
                                const size_t held = server.fileReplyBytes();
                                return held == slowSessions * heldEach
                                       || (held + heldEach > scale.bound && server.fileRepliesWaiting() >= 1);
                            });
        const fs::path local = root / "reader";
        fs::create_directories(local);
        int result = -100;
        double seconds = 0;
        {
            ClientLogin reader(server.serverName());
            server.clearJournal();
            if (reader.ok && loaded) {
                const auto start = std::chrono::steady_clock::now();
                result =
                    clientLibrary().getFile(reader.block.session, (local / "fast.bin").c_str(), "$(OUTPUT)/fast.bin");
                seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            }
            readerDone = true;
        }
        int readerAsks = 0;
        for (const std::string& line : server.journal())
            readerAsks += line == "file.get 0 0 $(OUTPUT)/fast.bin";
        for (auto& session : slow)
            session->hangUp();
        for (auto& t : slowReaders)
            t.join();
        slow.clear();
        const bool whole = result == 0 && fileText(local / "fast.bin") == fastFile;
        server.stop();
        fs::remove_all(root);
        if (!loaded) {
            state.SkipWithError("the slow sessions' replies did not get under way");
            return;
        }
        if (!whole) {
            state.SkipWithError(("the reader did not get its file (" + std::to_string(result) + ", asked "
                                 + std::to_string(readerAsks) + " times in "
                                 + std::to_string(static_cast<int>(seconds * 1000)) + " ms)")
                                    .c_str());
            return;
        }
        asks += readerAsks;
        slowWrong += wrong;
        state.SetIterationTime(seconds);
    }
    if (slowWrong > 0) {
        state.SkipWithError("a slow session's file did not arrive whole");
        return;
    }
    state.counters["asks"] = benchmark::Counter(asks, benchmark::Counter::kAvgIterations);
}

void BM_ReaderBesideSlowReadersAtTheIssuesScale(benchmark::State& state)
{
    readerWait(state, kIssue, kSlowSessions, std::chrono::milliseconds(10000));
}
void BM_ReaderBesideSlowReaders(benchmark::State& state)
{
    readerWait(state, kQuick, kSlowSessions, std::chrono::milliseconds(10000));
}
void BM_ReaderBesideSlowReadersShortServerWait(benchmark::State& state)
{
    readerWait(state, kQuick, kSlowSessions, std::chrono::milliseconds(500));
}
void BM_ReaderAlone(benchmark::State& state) { readerWait(state, kQuick, 0, std::chrono::milliseconds(10000)); }
void BM_ReaderAloneAtTheIssuesScale(benchmark::State& state)
{
    readerWait(state, kIssue, 0, std::chrono::milliseconds(10000));
}

} // namespace

BENCHMARK(BM_ReaderBesideSlowReadersAtTheIssuesScale)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_ReaderBesideSlowReaders)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_ReaderBesideSlowReadersShortServerWait)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_ReaderAlone)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);
BENCHMARK(BM_ReaderAloneAtTheIssuesScale)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

int main(int argc, char** argv)
{
    return runWithRatios(
        argc, argv,
        {{"BM_ReaderBesideSlowReadersAtTheIssuesScale/iterations:3/manual_time",
          "BM_ReaderAloneAtTheIssuesScale/iterations:20/manual_time"},
         {"BM_ReaderBesideSlowReaders/iterations:3/manual_time", "BM_ReaderAlone/iterations:20/manual_time"},
         {"BM_ReaderBesideSlowReadersShortServerWait/iterations:3/manual_time",
          "BM_ReaderAlone/iterations:20/manual_time"}});
}
