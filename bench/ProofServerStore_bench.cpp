// The proof server's store. Escaping a 15 MB value (as a ticket.set of it is
// journalled), ours against the escaping of a character at a time and
// against the search for the next special character the store used before;
// reading it back, ours against a character at a time. And what a save of a
// store of 2,000 tickets holding six 15 MB values holds the server's lock
// for, in which every session waits: ours takes a copy of the store, the
// save before dumped the whole store, escaping included.
//
// And over loopback, the longest a session's ticket.get waits while another
// session writes six 15 MB values into a store of 2,000 tickets: ours with
// the store kept on disk (the journal past its bound, saves under way),
// against the same server keeping nothing on disk, which saves nothing.
//
// Every side's output is compared with the reference's before it is timed;
// a side whose output differs is skipped with an error.
#include "BenchRatioReporter.h"

#include "Peers/ProofServer/ProofServer.h"
#include "Peers/ProofServer/TicketStore.h"

#include "Imported/ComPanel/ComPanelWire.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <random>
#include <sstream>
#include <string>

using proofsim::TicketStore;
using proofsim::WireValue;

namespace {

// Text as large values hold it: words and numbers, with a tab or a newline
// now and then and a backslash rarely.
const std::string& largeText()
{
    static const std::string text = [] {
        std::mt19937 random(7);
        std::string t;
        t.reserve(15u << 20);
        while (t.size() < (15u << 20)) {
            const unsigned r = random() % 100;
            t += r < 6 ? '\t' : r < 9 ? '\n' : r == 9 ? '\\' : r == 10 ? '\r' : static_cast<char>('a' + r % 26);
            if (r > 10)
                t.append(r % 12, static_cast<char>('a' + r % 23));
        }
        return t;
    }();
    return text;
}

std::string escapeByCharacter(const std::string& s)
{
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
    return out;
}

// The store's escaping before: runs up to the next special character, found
// by a search of the four at each character.
std::string escapeBySearch(const std::string& s)
{
    std::string out;
    out.reserve(s.size());
    size_t from = 0;
    for (size_t at; (at = s.find_first_of("\\\t\n\r", from)) != std::string::npos; from = at + 1) {
        out.append(s, from, at - from);
        out += s[at] == '\\' ? "\\\\" : s[at] == '\t' ? "\\t" : s[at] == '\n' ? "\\n" : "\\r";
    }
    out.append(s, from, std::string::npos);
    return out;
}

std::string unescapeByCharacter(const std::string& s)
{
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\') {
            out += s[i];
            continue;
        }
        ++i;
        out += s[i] == 't' ? '\t' : s[i] == 'n' ? '\n' : s[i] == 'r' ? '\r' : '\\';
    }
    return out;
}

template <typename Escape>
void escapeBench(benchmark::State& state, Escape escape)
{
    const std::string& text = largeText();
    if (escape(text) != escapeByCharacter(text)) {
        state.SkipWithError("the escaped text differs from the reference's");
        return;
    }
    for (auto _ : state) {
        std::string out = escape(text);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_EscapeOurs(benchmark::State& state)
{
    escapeBench(state, [](const std::string& s) { return proofsim::escapeField(s); });
}
void BM_EscapeByCharacter(benchmark::State& state) { escapeBench(state, escapeByCharacter); }
void BM_EscapeBySearch(benchmark::State& state) { escapeBench(state, escapeBySearch); }

template <typename Unescape>
void unescapeBench(benchmark::State& state, Unescape unescape)
{
    const std::string escaped = escapeByCharacter(largeText());
    if (unescape(escaped) != largeText()) {
        state.SkipWithError("the text read back differs from the value");
        return;
    }
    for (auto _ : state) {
        std::string out = unescape(escaped);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * escaped.size()));
}

void BM_UnescapeOurs(benchmark::State& state)
{
    unescapeBench(state, [](const std::string& s) { return proofsim::unescapeField(s); });
}
void BM_UnescapeByCharacter(benchmark::State& state) { unescapeBench(state, unescapeByCharacter); }

// 2,000 job tickets of twenty keys, and six 15 MB values.
const TicketStore& largeStore()
{
    static const std::unique_ptr<TicketStore> store = [] {
        auto s = std::make_unique<TicketStore>();
        s->createWithId(1, 0);
        for (int i = 0; i < 2000; ++i) {
            const int32_t id = s->create(3);
            for (int k = 0; k < 20; ++k)
                s->set(3, id, "Job/Key" + std::to_string(k), -1, WireValue::ofString("value " + std::to_string(i * k)));
            s->set(3, id, "Job/Identification/Status", -1, WireValue::ofInt(49));
        }
        for (int v = 0; v < 6; ++v)
            s->set(1, 0, "Large/" + std::to_string(v), -1, WireValue::ofString(largeText()));
        return s;
    }();
    return *store;
}

// What the save holds the lock for: ours the copy of the store (dumped
// afterwards without the lock), the save before the whole dump.
void BM_SaveLockedOurs(benchmark::State& state)
{
    const TicketStore& store = largeStore();
    {
        std::string copied, dumped;
        store.copy().dump(copied);
        store.dump(dumped);
        if (copied != dumped) {
            state.SkipWithError("the copy's dump differs from the store's");
            return;
        }
    }
    for (auto _ : state) {
        TicketStore copy = store.copy();
        benchmark::DoNotOptimize(&copy);
        state.PauseTiming();
        {
            TicketStore gone = std::move(copy);
        }
        state.ResumeTiming();
    }
}

void BM_SaveLockedBefore(benchmark::State& state)
{
    const TicketStore& store = largeStore();
    for (auto _ : state) {
        std::ostringstream out;
        store.dump(out);
        std::string text = out.str();
        benchmark::DoNotOptimize(text.data());
    }
}

// A logged-in raw session of the wire.
class Session
{
public:
    explicit Session(uint16_t port)
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_port = htons(port);
        inet_pton(AF_INET, "127.0.0.1", &sa.sin_addr);
        if (::connect(fd_, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0)
            return;
        companel::WireWriter login;
        login.str("bench").str("bench-digest").i32(proofsim::kLoginFull).str("bench");
        ok_ = call(companel::op::Login, login) == 0;
    }
    ~Session()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    bool ok() const { return ok_; }
    // The reply's status; reply holds what follows it.
    int32_t call(const char* op, const companel::WireWriter& args)
    {
        companel::WireWriter w;
        w.u8('Q').u32(++next_).str(op);
        std::vector<uint8_t> frame = w.take();
        frame.insert(frame.end(), args.data().begin(), args.data().end());
        companel::sendFrame(fd_, frame);
        if (!companel::recvFrame(fd_, reply_))
            return -99;
        companel::WireReader r(reply_);
        r.u8();
        r.u32();
        return r.i32();
    }
    const std::vector<uint8_t>& reply() const { return reply_; }

private:
    int fd_ = -1;
    uint32_t next_ = 0;
    bool ok_ = false;
    std::vector<uint8_t> reply_;
};

void longestGetWhileWriting(benchmark::State& state, bool persist)
{
    namespace fs = std::filesystem;
    for (auto _ : state) {
        const fs::path root = fs::temp_directory_path() / ("proofserver-bench-" + std::to_string(::getpid()));
        fs::remove_all(root);
        proofsim::ServerConfig config;
        config.root = root;
        config.persist = persist;
        config.manualJobs = true;
        config.loginUser = "bench";
        config.loginDigest = "bench-digest";
        proofsim::ProofServer server(config);
        server.start();
        int32_t named = -1;
        for (int i = 0; i < 2000; ++i) {
            named = server.createTicket(3);
            for (int k = 0; k < 20; ++k)
                server.write(3, named, "Job/Key" + std::to_string(k), -1,
                             WireValue::ofString("value " + std::to_string(i * k)));
        }
        Session reader(server.port()), writer(server.port());
        if (!reader.ok() || !writer.ok()) {
            state.SkipWithError("no session");
            return;
        }
        std::atomic<bool> done{false};
        bool written = true;
        std::thread writing([&] {
            for (int v = 0; v < 6; ++v) {
                companel::WireWriter args;
                args.i32(1).i32(0).str("Large/" + std::to_string(v)).i32(-1);
                companel::writeValue(args, WireValue::ofString(largeText()));
                written = writer.call(companel::op::Set, args) == 0 && written;
            }
            done = true;
        });
        double longest = 0;
        bool answered = true;
        companel::WireWriter get;
        get.i32(3).i32(named).str("Job/Key1").i32(4).i32(0);
        const std::string expected = "value " + std::to_string(1999);
        while (!done) {
            const auto start = std::chrono::steady_clock::now();
            const bool got = reader.call(companel::op::Get, get) == 0;
            longest =
                std::max(longest, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            if (got) {
                companel::WireReader r(reader.reply());
                r.u8();
                r.u32();
                r.i32();
                const WireValue v = companel::readValue(r);
                answered = answered && v.s == expected;
            } else {
                answered = false;
            }
        }
        writing.join();
        const bool kept = server.read(1, 0, "Large/5", 4) && server.read(1, 0, "Large/5", 4)->s == largeText();
        server.stop();
        fs::remove_all(root);
        if (!answered || !written || !kept) {
            state.SkipWithError("a read or a write was not answered as the store holds it");
            return;
        }
        state.SetIterationTime(longest);
    }
}

void BM_LongestGetWhileSaving(benchmark::State& state) { longestGetWhileWriting(state, true); }
void BM_LongestGetWithoutSaves(benchmark::State& state) { longestGetWhileWriting(state, false); }

} // namespace

BENCHMARK(BM_EscapeOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EscapeByCharacter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EscapeBySearch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnescapeOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnescapeByCharacter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveLockedOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveLockedBefore)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LongestGetWhileSaving)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_LongestGetWithoutSaves)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

int main(int argc, char** argv)
{
    return runWithRatios(
        argc, argv,
        {{"BM_EscapeOurs", "BM_EscapeByCharacter"},
         {"BM_EscapeOurs", "BM_EscapeBySearch"},
         {"BM_UnescapeOurs", "BM_UnescapeByCharacter"},
         {"BM_SaveLockedOurs", "BM_SaveLockedBefore"},
         {"BM_LongestGetWhileSaving/iterations:3/manual_time", "BM_LongestGetWithoutSaves/iterations:3/manual_time"}});
}
