// The processing thread of a stand-in server.
#include "Peers/WorkflowServer/ServerLoop.h"

#include "ZQMWare/zqm_tserver.h"
#include "ZQTypes/zq_eexception.h"

#include <chrono>

ServerLoop::ServerLoop(ZQM_TServer& server) : m_server(server)
{
    m_thread = std::thread([this] {
        while (!m_stop) {
            try {
                m_server.ProcessEvents(50);
            } catch (const ZQ_EException&) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        }
    });
}

ServerLoop::~ServerLoop()
{
    m_stop = true;
    m_thread.join();
}
