// Remote calls per second for a small dictionary request over loopback,
// against a raw TCP ping-pong that moves exactly the same request and reply
// bytes in the same run.
//
// On a shared machine one run of each says little: the two sides' threads
// are moved between cores and stalled by other work. So each side's client
// and server threads are held on two cores of those the program may use
// (run it under taskset with two free cores), and unless told otherwise the
// program runs each benchmark in many short repetitions, interleaved in a
// random order, and compares the medians.
#include "BenchRatioReporter.h"

#include "ZQMWare/zqm_moduleinit.h"
#include "ZQMWare/zqm_tclient.h"
#include "ZQMWare/zqm_tserver.h"
#include "ZQTypes/zq_eexception.h"
#include "ZQTypes/zq_tdatastream.h"
#include "ZQTypes/zq_tmemorystream.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <functional>
#include <pthread.h>
#include <sched.h>
#include <string>
#include <thread>
#include <vector>

namespace {
using Bytes = std::vector<uint8_t>;

ZQ_TDict SmallRequest()
{
    ZQ_TDict request;
    request.Set("M", ZQ_TAny("Echo"));
    request.Set("P1", ZQ_TAny(int32_t(42)));
    request.Set("P2", ZQ_TAny("small text"));
    return request;
}

Bytes Framed(const std::function<void(ZQ_TDataStream&)>& body)
{
    ZQ_TMemoryStream memory;
    ZQ_TDataStream stream(&memory);
    body(stream);
    uint32_t n = memory.GetSize();
    Bytes out = {uint8_t(n >> 24), uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n)};
    out.insert(out.end(), memory.GetData(), memory.GetData() + n);
    return out;
}

// The first two cores the program may run on, or none when it may use
// fewer: the client's and the server's.
std::vector<int> benchCores()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    std::vector<int> cores;
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        for (int c = 0; c < CPU_SETSIZE && cores.size() < 2; ++c)
            if (CPU_ISSET(c, &set))
                cores.push_back(c);
    if (cores.size() < 2)
        cores.clear();
    return cores;
}

// Holds the calling thread on one core (0: the client's, 1: the server's)
// while it lives.
class Pinned
{
public:
    explicit Pinned(size_t which)
    {
        const std::vector<int> cores = benchCores();
        if (which >= cores.size() || pthread_getaffinity_np(pthread_self(), sizeof before_, &before_) != 0)
            return;
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(cores[which], &one);
        pinned_ = pthread_setaffinity_np(pthread_self(), sizeof one, &one) == 0;
    }
    ~Pinned()
    {
        if (pinned_)
            pthread_setaffinity_np(pthread_self(), sizeof before_, &before_);
    }
    Pinned(const Pinned&) = delete;
    Pinned& operator=(const Pinned&) = delete;

private:
    cpu_set_t before_;
    bool pinned_ = false;
};

uint16_t FreePort()
{
    ZQ_TSocket probe;
    probe.Bind(0, true, ZQ_TSocket::kLoopback);
    uint16_t port = probe.GetLocalPort();
    probe.Close();
    return port;
}

void BM_RemoteCall(benchmark::State& state)
{
    Pinned onClientCore(0);
    ZQM_TServer server;
    server.RegisterMethod(
        "Echo", [](const ZQ_TDict& r, ZQ_TAny& reply) { reply = r["P1"]; }, false);
    server.Launch(ZQ_TString(), 0, FreePort(), true);
    std::atomic<bool> stop{false};
    std::thread loop([&] {
        Pinned pinned(1);
        while (!stop)
            server.ProcessEvents(20);
    });
    {
        ZQM_TClient client(ZQ_TString("127.0.0.1"), server.GetPort());
        ZQ_TDict request = SmallRequest();
        for (auto _ : state) {
            ZQ_TAny reply = client.Call(request);
            benchmark::DoNotOptimize(reply);
        }
    }
    stop = true;
    loop.join();
    state.SetItemsProcessed(state.iterations());
}

void BM_RawPingPong(benchmark::State& state)
{
    Pinned onClientCore(0);
    ZQ_TDict requestDict = SmallRequest();
    Bytes request = Framed([&](ZQ_TDataStream& s) { s.Pack(static_cast<const ZQ_IPackable&>(requestDict)); });
    Bytes reply = Framed([](ZQ_TDataStream& s) {
        s.Pack(true);
        s.Pack(static_cast<const ZQ_IPackable&>(ZQ_TAny(int32_t(42))));
    });
    ZQ_TSocket listen;
    listen.Bind(0, true, ZQ_TSocket::kLoopback);
    listen.Listen(1);
    std::thread peer([&] {
        Pinned pinned(1);
        ZQ_TSocket connection = listen.Accept();
        Bytes buffer(request.size());
        try {
            for (;;) {
                connection.Read(buffer.data(), uint32_t(buffer.size()));
                connection.Write(reply.data(), uint32_t(reply.size()));
                connection.Flush();
            }
        } catch (const ZQ_EException&) {
        }
    });
    ZQ_TSocket client;
    client.Connect(ZQ_TString("127.0.0.1"), listen.GetLocalPort());
    Bytes buffer(reply.size());
    for (auto _ : state) {
        client.Write(request.data(), uint32_t(request.size()));
        client.Flush();
        client.Read(buffer.data(), uint32_t(buffer.size()));
    }
    client.Close();
    peer.join();
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_RemoteCall)->UseRealTime();
BENCHMARK(BM_RawPingPong)->UseRealTime();
} // namespace

int main(int argc, char** argv)
{
    if (!__ZQ_INITIALIZATION_FUNCTION_ZQMWare__())
        return 1;
    // Many short repetitions in a random order, compared by their medians;
    // the caller's own arguments come later and win.
    std::vector<std::string> defaults = {"--benchmark_repetitions=30", "--benchmark_enable_random_interleaving=true",
                                         "--benchmark_min_time=0.1", "--benchmark_report_aggregates_only=true"};
    std::vector<char*> args = {argv[0]};
    for (std::string& d : defaults)
        args.push_back(d.data());
    for (int i = 1; i < argc; ++i)
        args.push_back(argv[i]);
    int count = int(args.size());
    args.push_back(nullptr);
    return runWithRatios(count, args.data(), {{"BM_RemoteCall/real_time", "BM_RawPingPong/real_time"}});
}
