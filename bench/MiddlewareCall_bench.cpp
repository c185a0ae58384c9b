// Remote calls per second for a small dictionary request over loopback,
// against a raw TCP ping-pong that moves exactly the same request and reply
// bytes in the same run.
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
    ZQM_TServer server;
    server.RegisterMethod(
        "Echo", [](const ZQ_TDict& r, ZQ_TAny& reply) { reply = r["P1"]; }, false);
    server.Launch(ZQ_TString(), 0, FreePort(), true);
    std::atomic<bool> stop{false};
    std::thread loop([&] {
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
    return runWithRatios(argc, argv, {{"BM_RemoteCall/real_time", "BM_RawPingPong/real_time"}});
}
