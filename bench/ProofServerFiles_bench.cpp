// How long a reader's file.get waits, through the client library, beside
// thirty sessions that read a large file slowly: ours beside them, against
// the same reader alone on the same server. The slow sessions each ask for
// an 8 MiB file and read it at 4 MiB/s, asking again once they have it (at
// most three times); the server's file replies may hold 64 MiB together, so
// that eight slow replies fill its bound and the others wait, as thirty
// sessions reading 15.9 MB filled its 256 MiB. The reader asks once the bound
// is full and every slow session's request waits. Beside the server's own
// wait for room (10 s), a server that waits 500 ms answers "busy, try again"
// sooner and the client asks again: its row counts the reader's asks.
//
// The reader's file is compared with the one on the server; a run whose
// file differs, or whose slow sessions were not served whole, is skipped
// with an error.
#include "BenchRatioReporter.h"

#include "Imported/ComPanel/ComPanel.h"
#include "Imported/ComPanel/ComPanelWire.h"
#include "Peers/ProofServer/ProofServer.h"

#include <benchmark/benchmark.h>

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
constexpr size_t kSlowSize = 8 * kMiB;
constexpr size_t kFastSize = 256 * 1024;
constexpr int kSlowSessions = 30;
constexpr size_t kBound = 8 * kSlowSize;
// 4 MiB/s: 64 KiB, then a pause.
constexpr size_t kSlowChunk = 64 * 1024;
constexpr auto kSlowPause = std::chrono::microseconds(15625);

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
    explicit SlowSession(uint16_t port)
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
        ok_ = receive(reply) && status(reply) == 0;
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
    // The next reply, read at the slow pace; false when the session ended.
    bool receive(std::vector<uint8_t>& frame)
    {
        size_t sincePause = 0;
        const auto readAll = [&](uint8_t* to, size_t n) {
            for (size_t got = 0; got < n;) {
                const ssize_t r = ::recv(fd_, to + got, n - got, 0);
                if (r <= 0)
                    return false;
                got += static_cast<size_t>(r);
                sincePause += static_cast<size_t>(r);
                if (sincePause >= kSlowChunk) {
                    sincePause = 0;
                    std::this_thread::sleep_for(kSlowPause);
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
    static int32_t status(const std::vector<uint8_t>& frame)
    {
        companel::WireReader r(frame);
        r.u8();
        r.u32();
        return r.i32();
    }
    // Ends a read under way.
    void hangUp() { ::shutdown(fd_, SHUT_RDWR); }

private:
    void send(const char* op, const companel::WireWriter& args)
    {
        companel::WireWriter w;
        w.u8('Q').u32(++next_).str(op);
        std::vector<uint8_t> frame = w.take();
        frame.insert(frame.end(), args.data().begin(), args.data().end());
        companel::sendFrame(fd_, frame);
    }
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
void readerWait(benchmark::State& state, int slowSessions, std::chrono::milliseconds serverWait)
{
    const std::string slowFile = letters(kSlowSize, 1), fastFile = letters(kFastSize, 2);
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
        config.maxFileReplyBytes = kBound;
        config.fileReplyWait = serverWait;
        // The slow sessions make way, only slowly.
        config.writeTimeout = std::chrono::milliseconds(120000);
        proofsim::ProofServer server(config);
        server.start();
        fs::create_directories(root / "output");
        std::ofstream(root / "output" / "slow.bin", std::ios::binary) << slowFile;
        std::ofstream(root / "output" / "fast.bin", std::ios::binary) << fastFile;

        std::atomic<bool> readerDone{false};
        std::atomic<int> wrong{0};
        std::vector<std::unique_ptr<SlowSession>> slow;
        for (int i = 0; i < slowSessions; ++i) {
            slow.push_back(std::make_unique<SlowSession>(server.port()));
            if (!slow.back()->ok()) {
                state.SkipWithError("a slow session could not log in");
                return;
            }
        }
        std::vector<std::thread> slowReaders;
        for (auto& session : slow)
            slowReaders.emplace_back([&, s = session.get()] {
                std::vector<uint8_t> frame;
                for (int served = 0, asked = 0; served < 3 && asked < 1000 && !readerDone; ++asked) {
                    s->askForFile("slow.bin");
                    if (!s->receive(frame))
                        return;
                    if (SlowSession::status(frame) == 0) {
                        companel::WireReader r(frame);
                        r.u8();
                        r.u32();
                        r.i32();
                        wrong += r.str() != slowFile;
                        ++served;
                    }
                }
            });
        // Eight replies fill the bound; every other slow request waits.
        const bool full =
            slowSessions == 0 || waitUntil([&] {
                // One may be between a busy answer and its next ask.
                return server.fileReplyBytes() == kBound && server.fileRepliesWaiting() >= slowSessions - 9;
            });
        const fs::path local = root / "reader";
        fs::create_directories(local);
        int result = -100;
        double seconds = 0;
        {
            ClientLogin reader(server.serverName());
            server.clearJournal();
            if (reader.ok && full) {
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
        if (!full) {
            state.SkipWithError("the slow sessions did not fill the bound");
            return;
        }
        if (!whole) {
            state.SkipWithError(("the reader did not get its file (" + std::to_string(result) + ", asked "
                                 + std::to_string(readerAsks) + " times)")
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

void BM_ReaderBesideSlowReaders(benchmark::State& state)
{
    readerWait(state, kSlowSessions, std::chrono::milliseconds(10000));
}
void BM_ReaderBesideSlowReadersShortServerWait(benchmark::State& state)
{
    readerWait(state, kSlowSessions, std::chrono::milliseconds(500));
}
void BM_ReaderAlone(benchmark::State& state) { readerWait(state, 0, std::chrono::milliseconds(10000)); }

} // namespace

BENCHMARK(BM_ReaderBesideSlowReaders)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_ReaderBesideSlowReadersShortServerWait)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_ReaderAlone)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

int main(int argc, char** argv)
{
    return runWithRatios(
        argc, argv,
        {{"BM_ReaderBesideSlowReaders/iterations:3/manual_time", "BM_ReaderAlone/iterations:20/manual_time"},
         {"BM_ReaderBesideSlowReadersShortServerWait/iterations:3/manual_time",
          "BM_ReaderAlone/iterations:20/manual_time"}});
}
