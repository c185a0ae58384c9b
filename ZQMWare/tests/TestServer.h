// A middleware server on a loopback port of its own, run on a thread until
// the test ends, and raw loopback connections to it.
#pragma once

#include "ZQMWare/zqm_tserver.h"
#include "ZQTypes/zq_eexception.h"
#include "ZQTypes/zq_tsocket.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

inline const ZQ_TString kLoopback("127.0.0.1");

// The system picks the number through a bind to port 0. The probe is closed before returning so
// that the server can bind the same port.
inline uint16_t FreePort()
{
    ZQ_TSocket probe;
    probe.Bind(0, true, ZQ_TSocket::kLoopback);
    uint16_t port = probe.GetLocalPort();
    probe.Close();
    return port;
}

class RunningServer
{
public:
    explicit RunningServer(std::function<void(ZQM_TServer&)> setup = nullptr)
        : RunningServer(std::make_unique<ZQM_TServer>(), std::move(setup))
    {}
    // A server of a class of the test's own.
    RunningServer(std::unique_ptr<ZQM_TServer> server, std::function<void(ZQM_TServer&)> setup)
        : m_server(std::move(server))
    {
        // Set before Launch, which binds to this address. The setup also runs before it, so
        // methods registered there exist before the first client can connect.
        m_server->SetListenAddress(ZQ_TSocket::kLoopback);
        if (setup)
            setup(*m_server);
        m_server->Launch(ZQ_TString(), 0, FreePort(), true);
        m_server->SetIdleTimeout(100);
        // Started last, once the server is launched and configured. An exception from one pass is
        // swallowed and the loop goes on with the next.
        m_thread = std::thread([this] {
            while (!m_stop) {
                try {
                    m_server->ProcessEvents(50);
                } catch (const ZQ_EException&) {
                }
            }
        });
    }
    ~RunningServer()
    {
        // The loop checks the flag between passes, whose short wait keeps the join brief. The join
        // must come before the members, the server among them, are destroyed.
        m_stop = true;
        m_thread.join();
    }
    ZQM_TServer& operator*() { return *m_server; }
    ZQM_TServer* operator->() { return m_server.get(); }
    uint16_t Port() { return m_server->GetPort(); }

private:
    std::unique_ptr<ZQM_TServer> m_server;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

inline ZQ_TSocket RawConnect(uint16_t port)
{
    ZQ_TSocket socket;
    // A failed connect marks the test as failed but still returns the socket.
    EXPECT_TRUE(socket.Connect(kLoopback, port));
    socket.SetReadTimeOut(5000);
    return socket;
}
