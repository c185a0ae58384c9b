// The one export of the ticket layer: the version handshake and the table.
#include "KrnConnect/KrnInterface.h"
#include "KrnConnect/KrnSlots.h"

#include <mutex>
#include <vector>

namespace {
// Tables are never freed; all stay reachable here. The last one handed out
// is the process-wide table.
std::mutex g_tablesMutex;
// Held through a pointer that is never deleted, so no static destructor runs on the list at exit
// and tables already handed out stay listed.
std::vector<KrnInterface*>* g_tables = new std::vector<KrnInterface*>;
KrnInterface* g_lastTable = nullptr;
} // namespace

extern "C" KrnInterface* KrnGetInterface(int size, int version, int* outVersion)
{
    // Written before the checks, so a refused caller still learns which version this layer speaks.
    if (outVersion)
        *outVersion = KRN_VERSION;
    // The size must match exactly, while the version may be higher: with 8-byte pointers only 28 *
    // 8 = 224 passes, and version 5 or 6 is accepted where 4 gets null.
    if (size != static_cast<int>(sizeof(KrnInterface)) || version < KRN_VERSION)
        return nullptr;
    // Every successful call fills its own table, so a caller that changes an entry does not affect
    // another caller's table.
    auto* t = new KrnInterface{};
    t->Connect = krn::slotConnect;
    t->Disconnect = krn::slotDisconnect;
    t->GetTicketCount = krn::slotGetTicketCount;
    t->GetTicketIDs = krn::slotGetTicketIDs;
    t->CreateJob = krn::slotCreateJob;
    t->CreateJobInWorkflow = krn::slotCreateJobInWorkflow;
    t->AbortJob = krn::slotAbortJob;
    t->PrintJob = krn::slotPrintJob;
    t->RegisterStatusCallback = krn::slotRegisterStatusCallback;
    t->GetStringParameter = krn::slotGetStringParameter;
    t->SetStringParameter = krn::slotSetStringParameter;
    t->SetStringArrayParameter = krn::slotSetStringArrayParameter;
    t->GetIntParameter = krn::slotGetIntParameter;
    t->SetIntParameter = krn::slotSetIntParameter;
    t->SetIntArrayParameter = krn::slotSetIntArrayParameter;
    t->GetDoubleParameter = krn::slotGetDoubleParameter;
    t->SetDoubleParameter = krn::slotSetDoubleParameter;
    t->SetDoubleArrayParameter = krn::slotSetDoubleArrayParameter;
    t->CreateTicket = krn::slotCreateTicket;
    t->CloneTicket = krn::slotCloneTicket;
    t->MergeTicket = krn::slotMergeTicket;
    t->DeleteTicket = krn::slotDeleteTicket;
    t->DeleteJob = krn::slotDeleteJob;
    t->GetFile = krn::slotGetFile;
    t->IsAlive = krn::slotIsAlive;
    t->Backup = krn::slotBackup;
    t->Restore = krn::slotRestore;
    t->ConnectEx = krn::slotConnectEx;
    // The table is complete before it is published; the lock keeps the list and the last-table
    // pointer in step.
    std::lock_guard<std::mutex> lk(g_tablesMutex);
    g_tables->push_back(t);
    g_lastTable = t;
    return t;
}
