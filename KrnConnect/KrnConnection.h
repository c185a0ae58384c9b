// One connection of the ticket layer to one proof server. Records are never
// freed (callers keep their handle after a disconnect); the process-wide list
// keeps them reachable.
#pragma once

#include "Imported/ComPanel/ComPanel.h"
#include "KrnConnect/KrnInterface.h"

#include <condition_variable>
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
    // Calls inside the client library on this record now (guarded by
    // mutex): a logout lets the library go only once none is left.
    int callsInside = 0;
    std::condition_variable callsLeft;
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

// A call into the client library through a record: entered only while the
// record is connected, and counted while it lasts, so that a logout on
// another thread waits for it to leave before it lets the library go.
class ClientCall
{
public:
    explicit ClientCall(KrnConnection* conn);
    ~ClientCall();
    ClientCall(const ClientCall&) = delete;
    ClientCall& operator=(const ClientCall&) = delete;
    // Entered: the record was connected, its table and session usable.
    explicit operator bool() const { return entered_; }

private:
    KrnConnection* conn_;
    bool entered_ = false;
};

} // namespace krn
