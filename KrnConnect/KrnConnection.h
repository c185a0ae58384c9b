// One connection of the ticket layer to one proof server. Records are never
// freed (callers keep their handle after a disconnect); the process-wide list
// keeps them reachable.
#pragma once

#include "Imported/ComPanel/ComPanel.h"
#include "KrnConnect/KrnInterface.h"

#include <mutex>

struct KrnConnection
{
    ComPanelInterface com{}; // the client library's table
    int32_t session = 0;     // from the login
    ComPanelTicketAccess* access = nullptr;
    void* module = nullptr; // the loaded client library
    ComPanelLoginBlock login{};
    bool loggedIn = false;
    bool connected = false; // guarded by mutex
    // The mutex lives as long as the record, so a late notification never
    // waits on a destroyed one; mutexOpen says whether the connection has it.
    std::mutex mutex;
    bool mutexOpen = false;
};

namespace krn {

KrnConnection* newConnection();

// Reads connected under the connection mutex.
bool isConnected(KrnConnection* conn);

// Process-wide status callbacks, keyed by connection and job id (-3: every
// job of that connection), so two servers' equal job ids never mix.
void setStatusCallback(KrnConnection* conn, int32_t jobId, KrnStatusCallback cb);
void removeStatusCallback(KrnConnection* conn, int32_t jobId);
// found: an entry exists (it may hold no callback).
KrnStatusCallback findStatusCallback(KrnConnection* conn, int32_t jobId, bool& found);

int disconnect(KrnConnection* conn);

} // namespace krn
