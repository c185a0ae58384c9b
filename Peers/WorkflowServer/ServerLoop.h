// Runs a middleware server's processing passes on a thread of its own until
// the object ends.
#pragma once

#include <atomic>
#include <thread>

class ZQM_TServer;

class ServerLoop
{
public:
    explicit ServerLoop(ZQM_TServer& server);
    ServerLoop(const ServerLoop&) = delete;
    ServerLoop& operator=(const ServerLoop&) = delete;
    ~ServerLoop();

private:
    ZQM_TServer& m_server;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};
