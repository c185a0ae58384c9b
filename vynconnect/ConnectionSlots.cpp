// Connection slots: eight named connections, found case-blind by server
// name, counted by the init and end exports, connected with a light or full
// login, and reconnected when the server stops answering.
#include "vynconnect/ConnectionSlots.h"

#include "vynconnect/ExportGuard.h"
#include "vynconnect/VynConnect.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace vyn {
namespace {

std::mutex g_slotMutex;
ConnectionSlot g_slots[kSlotCount];
bool checkLocalProofServer = true;
bool allowOldLocalProofServer = true;
char g_computerName[264] = "";
std::atomic<SlotClaimHook> g_claimHook{nullptr};

void copyText(char* dst, size_t cap, const char* src)
{
    std::strncpy(dst, src ? src : "", cap - 1);
    dst[cap - 1] = '\0';
}

// Name, counters and flags back to free; caller holds g_slotMutex.
void clearSlotLocked(ConnectionSlot& s)
{
    s.referenceCount = 0;
    s.connected = false;
    s.cachedWorkflowId = -1;
    s.loginKind = -1;
    s.cachedWorkflowName[0] = '\0';
    s.deviceIds.clear();
    copyText(s.name, sizeof s.name, "none");
}

// Frees a slot; the connection object is ended outside the lock, and only
// once the last export still using it lets go of it.
void freeSlot(ConnectionSlot& s)
{
    std::shared_ptr<CDllInterface> dll;
    {
        std::lock_guard<std::mutex> lock(g_slotMutex);
        clearSlotLocked(s);
        dll = std::move(s.dll);
    }
    if (dll) {
        dll->Disconnect();
        dll->UnloadDll();
    }
}

std::string chooseHost(const ConnectionSlot& s)
{
    if (s.name[0])
        return s.name;
    const char* hub = std::getenv("ZQ_TESSALIN_PROOFHUB");
    if (hub && *hub)
        return hub;
    return "127.0.0.1";
}

bool validName(const char* name)
{
    // "none" marks a free slot; as a server name it would alias one.
    return name && std::strlen(name) < sizeof(ConnectionSlot::name) && strcasecmp(name, "none") != 0;
}

// Work on one server's connection that may wait for the server (a connect,
// an upgrade, a check, a reconnect, a reset): one thread at a time per
// server name, case-blind like the slot lookup, so threads that open one
// new server make one connection and keep every count, while work on other
// servers goes on in parallel. No lock is held while the work waits for the
// server: the work is marked in g_work, and other threads wait for the mark
// to go (a condition on g_slotMutex). A count change that needs no server is
// not held up by it: a light init of a connection the work keeps, and any
// end, is recorded with the work and applied when it ends. Re-entrant on the
// working thread, as the connection check is made of the other exports.
struct WorkState
{
    std::thread::id thread;
    int depth = 0;
    // The work began on a connected slot of the name: it keeps (checks,
    // reconnects or upgrades) a connection that light inits may count on.
    bool keeping = false;
    // Count changes of other threads made during the work.
    int pendingReferences = 0;
};
std::map<std::string, WorkState> g_work; // under g_slotMutex
std::condition_variable g_workEnded;     // with g_slotMutex

class ServerWork
{
public:
    // Waits until no other thread works on the server, then begins work on
    // it; unless `instead`, called under g_slotMutex with the other thread's
    // work each time one is found, takes the caller's part and answers true:
    // then no work is begun.
    template <class Instead>
    ServerWork(const char* name, Instead&& instead) : key_(foldedDeviceName(name))
    {
        std::unique_lock<std::mutex> lock(g_slotMutex);
        for (;;) {
            auto it = g_work.find(key_);
            if (it == g_work.end() || it->second.thread == std::this_thread::get_id()) {
                WorkState& w = g_work[key_];
                if (w.depth++ == 0) {
                    w.thread = std::this_thread::get_id();
                    const int i = matchLocked(name);
                    w.keeping = i >= 0 && g_slots[i].connected;
                }
                begun_ = true;
                return;
            }
            if (instead(it->second))
                return;
            g_workEnded.wait(lock);
        }
    }
    explicit ServerWork(const char* name) : ServerWork(name, [](WorkState&) { return false; }) {}
    ~ServerWork()
    {
        if (!begun_)
            return;
        std::shared_ptr<CDllInterface> ended;
        {
            std::lock_guard<std::mutex> lock(g_slotMutex);
            auto it = g_work.find(key_);
            if (--it->second.depth > 0)
                return;
            // What other threads counted meanwhile, on the connection the
            // work leaves; with none left, it is ended as the last end does.
            const int pending = it->second.pendingReferences;
            g_work.erase(it);
            const int i = matchLocked(key_.c_str());
            if (pending != 0 && i >= 0 && g_slots[i].connected) {
                ConnectionSlot& s = g_slots[i];
                s.referenceCount += pending;
                if (s.referenceCount <= 0) {
                    clearSlotLocked(s);
                    ended = std::move(s.dll);
                }
            }
        }
        g_workEnded.notify_all();
        if (ended) {
            ended->Disconnect();
            ended->UnloadDll();
        }
    }
    ServerWork(const ServerWork&) = delete;
    ServerWork& operator=(const ServerWork&) = delete;

private:
    static int matchLocked(const char* name)
    {
        for (int i = 0; i < kSlotCount; ++i)
            if (strcasecmp(g_slots[i].name, name) == 0)
                return i;
        return -1;
    }
    std::string key_;
    bool begun_ = false;
};

// The slot still carries the name; caller holds g_slotMutex.
bool namedLocked(const ConnectionSlot& s, const char* name) { return strcasecmp(s.name, name) == 0; }

// First slot of the name, or -1; caller holds g_slotMutex.
int matchLocked(const char* name)
{
    for (int i = 0; i < kSlotCount; ++i)
        if (namedLocked(g_slots[i], name))
            return i;
    return -1;
}

struct SlotInit
{
    SlotInit() { initConnectionSlots(); }
};
SlotInit g_slotInit;

// Ends every slot still referenced when the library is unloaded.
void releaseAllConnectionSlots()
{
    for (auto& s : g_slots) {
        bool referenced;
        std::string name;
        {
            std::lock_guard<std::mutex> lock(g_slotMutex);
            referenced = s.referenceCount > 0;
            name = s.name;
            if (referenced)
                s.referenceCount = 0;
        }
        if (referenced)
            freeSlot(s);
        std::lock_guard<std::mutex> lock(g_slotMutex);
        if (referenced) {
            s.name[0] = '\0';
            s.cachedWorkflowName[0] = '\0';
            s.deviceIds.clear();
        }
    }
}

// Defined after the slots, so destroyed before them: the release still finds
// the slots whole when the program exits with connections open (an ELF
// destructor would run after the slots' own destructors).
struct SlotRelease
{
    ~SlotRelease() { releaseAllConnectionSlots(); }
};
SlotRelease g_slotRelease;

} // namespace

std::mutex& slotMutex() { return g_slotMutex; }
ConnectionSlot& slotAt(int index) { return g_slots[index]; }

void initConnectionSlots()
{
    std::lock_guard<std::mutex> lock(g_slotMutex);
    for (auto& s : g_slots) {
        clearSlotLocked(s);
        s.dll.reset();
    }
    const char* cn = std::getenv("COMPUTERNAME");
    if (cn && *cn)
        copyText(g_computerName, sizeof g_computerName, cn);
    else if (gethostname(g_computerName, sizeof g_computerName - 1) != 0)
        g_computerName[0] = '\0';
    g_computerName[sizeof g_computerName - 1] = '\0';
    const char* check = std::getenv("CHECK_LOCAL_PROOF_SERVER");
    checkLocalProofServer = (check && *check) ? std::atoi(check) != 0 : true;
    allowOldLocalProofServer = true;
}

void setSlotClaimHookForTests(SlotClaimHook hook) { g_claimHook.store(hook); }

void setAllowOldLocalProofServer(bool allow)
{
    std::lock_guard<std::mutex> lock(g_slotMutex);
    allowOldLocalProofServer = allow;
}

int findConnectionSlot(const char* name, int loginKind)
{
    if (!validName(name))
        return -1;
    int i = -1, kind = -1, refs = 0;
    bool connected = false;
    std::shared_ptr<CDllInterface> dll;
    for (bool missed = false; i < 0; missed = true) {
        if (missed)
            if (SlotClaimHook hook = g_claimHook.load())
                hook(name);
        std::lock_guard<std::mutex> lock(g_slotMutex);
        i = matchLocked(name);
        if (i < 0 && missed) {
            // Looked up again and claimed in one step: a name another thread
            // claimed meanwhile is found, never given a second slot.
            for (int k = 0; k < kSlotCount; ++k) {
                if (std::strcmp(g_slots[k].name, "none") == 0) {
                    copyText(g_slots[k].name, sizeof g_slots[k].name, name);
                    return k;
                }
            }
            return -1;
        }
        if (i >= 0) {
            kind = g_slots[i].loginKind;
            connected = g_slots[i].connected;
            refs = g_slots[i].referenceCount;
            dll = g_slots[i].dll;
        }
    }
    ConnectionSlot& s = g_slots[i];
    if (kind == -1 && !connected)
        return i;
    if (kind < loginKind) {
        ServerWork work(name);
        {
            std::lock_guard<std::mutex> lock(g_slotMutex);
            if (!namedLocked(s, name))
                return -1;
        }
        upgradeSlotToFullLogin(i, 1);
        return i;
    }
    if (refs > 0) {
        if (!dll)
            return -1;
        if (dll->IsAlive() == 0) {
            ServerWork work(name);
            {
                std::lock_guard<std::mutex> lock(g_slotMutex);
                // Another thread reconnected or freed it meanwhile.
                if (!namedLocked(s, name) || s.dll != dll)
                    return namedLocked(s, name) ? i : -1;
                refs = s.referenceCount;
            }
            if (connectSlot(i, true, loginKind) != 1)
                return -1;
            // The new connection carries the references the old one had.
            std::lock_guard<std::mutex> lock(g_slotMutex);
            s.referenceCount = refs;
        }
    }
    return i;
}

int connectSlot(int index, bool resetOnFailure, int loginKind)
{
    if (index < 0 || index >= kSlotCount)
        return 0;
    ConnectionSlot& s = g_slots[index];
    std::string host;
    bool checkLocal, allowOld;
    std::shared_ptr<CDllInterface> old;
    {
        std::lock_guard<std::mutex> lock(g_slotMutex);
        s.cachedWorkflowId = -1;
        s.cachedWorkflowName[0] = '\0';
        s.deviceIds.clear();
        host = chooseHost(s);
        checkLocal = checkLocalProofServer;
        allowOld = allowOldLocalProofServer;
    }
    auto fail = [&] {
        if (resetOnFailure) {
            std::lock_guard<std::mutex> lock(g_slotMutex);
            clearSlotLocked(s);
        }
        return 0;
    };
    if (checkLocal && (host == "127.0.0.1" || host == g_computerName)) {
        char version[256] = "";
        if (!VynConnect_IsLocalProofServerInstalled(version))
            return fail();
        if (!allowOld && std::strcmp(version, "7.0") == 0)
            return fail();
    }
    {
        std::lock_guard<std::mutex> lock(g_slotMutex);
        if (s.dll) {
            s.referenceCount = 0;
            old = std::move(s.dll);
        }
    }
    if (old) {
        old->Disconnect();
        old->UnloadDll();
        old.reset();
    }
    auto dll = std::make_shared<CDllInterface>();
    if (!dll->LoadDll())
        return fail();
    int r = loginKind == 0 ? dll->ConnectLight(host.c_str()) : loginKind == 1 ? dll->Connect(host.c_str()) : -1;
    if (r != 0) {
        // The failed object goes; a slot never keeps a half-made connection.
        dll->UnloadDll();
        return fail();
    }
    std::lock_guard<std::mutex> lock(g_slotMutex);
    s.dll = std::move(dll);
    s.loginKind = loginKind;
    s.referenceCount += 1;
    s.connected = true;
    return 1;
}

int upgradeSlotToFullLogin(int index, int kind)
{
    if (index < 0 || index >= kSlotCount || (kind != 0 && kind != 1))
        return 0;
    ConnectionSlot& s = g_slots[index];
    std::string name;
    {
        std::lock_guard<std::mutex> lock(g_slotMutex);
        name = s.name;
    }
    // The server calls run outside slotMutex: the notification thread takes
    // it to name the slot, and disconnecting waits for that thread.
    if (name == "none")
        return 0;
    ServerWork work(name.c_str());
    std::shared_ptr<CDllInterface> dll;
    std::string host;
    {
        std::lock_guard<std::mutex> lock(g_slotMutex);
        if (!namedLocked(s, name.c_str()))
            return 0;
        if (s.loginKind >= kind)
            return 1;
        s.referenceCount = 0;
        if (!s.dll) {
            clearSlotLocked(s);
            return 0;
        }
        dll = s.dll;
        host = chooseHost(s);
    }
    dll->Disconnect();
    int r = dll->Connect(host.c_str());
    std::lock_guard<std::mutex> lock(g_slotMutex);
    if (r == 0) {
        s.connected = true;
        s.loginKind = 1;
        return 1;
    }
    clearSlotLocked(s);
    return 0;
}

SlotUse useSlot(const char* server, int loginKind, bool needConnected)
{
    SlotUse u;
    if (!server)
        return u;
    int i = findConnectionSlot(server, loginKind);
    if (i < 0)
        return u;
    std::lock_guard<std::mutex> lock(g_slotMutex);
    if (needConnected && !g_slots[i].connected)
        return u;
    u.index = i;
    u.dll = g_slots[i].dll;
    u.connected = g_slots[i].connected;
    u.name = g_slots[i].name;
    return u;
}

bool cachedWorkflow(int index, const char* name, int& id)
{
    std::lock_guard<std::mutex> lock(g_slotMutex);
    const ConnectionSlot& s = g_slots[index];
    if (!name || !s.cachedWorkflowName[0] || strcasecmp(s.cachedWorkflowName, name) != 0)
        return false;
    id = s.cachedWorkflowId;
    return true;
}

void storeCachedWorkflow(int index, const char* name, int id)
{
    // Names that do not fit the cache are not cached: a cut name could
    // answer for another workflow.
    if (!name || std::strlen(name) >= sizeof(ConnectionSlot::cachedWorkflowName))
        return;
    std::lock_guard<std::mutex> lock(g_slotMutex);
    ConnectionSlot& s = g_slots[index];
    copyText(s.cachedWorkflowName, sizeof s.cachedWorkflowName, name);
    s.cachedWorkflowId = id;
}

void forgetCachedWorkflow(int index, int id)
{
    std::lock_guard<std::mutex> lock(g_slotMutex);
    ConnectionSlot& s = g_slots[index];
    if (s.cachedWorkflowId == id) {
        s.cachedWorkflowName[0] = '\0';
        s.cachedWorkflowId = -1;
    }
}

std::string foldedDeviceName(const char* name)
{
    std::string folded = name ? name : "";
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return folded;
}

bool cachedDeviceId(int index, const char* name, int& id)
{
    std::lock_guard<std::mutex> lock(g_slotMutex);
    const ConnectionSlot& s = g_slots[index];
    const auto it = s.deviceIds.find(foldedDeviceName(name));
    if (it == s.deviceIds.end())
        return false;
    id = it->second;
    return true;
}

void storeDeviceIds(int index, std::map<std::string, int> ids)
{
    std::lock_guard<std::mutex> lock(g_slotMutex);
    g_slots[index].deviceIds = std::move(ids);
}

} // namespace vyn

using namespace vyn;

extern "C" {

int VynConnect_init(const char* server, int mode)
{
    return guarded("VynConnect_init", 0, [&] {
        if (!server)
            return 0;
        int kind = mode > 0 ? 1 : 0;
        // A light init of a connection another thread is checking or
        // reconnecting counts on it at once, not after the server answers.
        bool counted = false;
        ServerWork work(server, [&](WorkState& other) {
            if (!other.keeping || kind != 0)
                return false;
            ++other.pendingReferences;
            counted = true;
            return true;
        });
        if (counted)
            return 1;
        int i = findConnectionSlot(server, kind);
        if (i < 0)
            return 0;
        {
            std::lock_guard<std::mutex> lock(g_slotMutex);
            // A failed upgrade frees the slot; it is no longer this server's.
            if (!namedLocked(g_slots[i], server))
                return 0;
            if (g_slots[i].connected) {
                g_slots[i].referenceCount += 1;
                return 1;
            }
        }
        return connectSlot(i, false, kind);
    });
}

int VynConnect_initSecure(const char* server, int mode) { return VynConnect_init(server, mode); }

void VynConnect_end(const char* server)
{
    guardedVoid("VynConnect_end", [&] {
        if (!server)
            return;
        // A count change: it asks the server nothing, and waits for no other
        // thread's work on it (recorded with that work instead).
        std::shared_ptr<CDllInterface> dll;
        {
            std::lock_guard<std::mutex> lock(g_slotMutex);
            auto other = g_work.find(foldedDeviceName(server));
            if (other != g_work.end() && other->second.thread != std::this_thread::get_id()) {
                --other->second.pendingReferences;
                return;
            }
            const int i = validName(server) ? matchLocked(server) : -1;
            if (i < 0)
                return;
            ConnectionSlot& s = g_slots[i];
            if (!s.connected)
                return;
            s.referenceCount -= 1;
            if (s.referenceCount > 0)
                return;
            clearSlotLocked(s);
            dll = std::move(s.dll);
        }
        // Ended outside the locks: a callback of its notification thread may
        // still call in, and disconnecting waits for that thread.
        if (dll) {
            dll->Disconnect();
            dll->UnloadDll();
        }
    });
}

int VynConnect_initWithCheck(const char* server)
{
    return guarded("VynConnect_initWithCheck", 0, [&] {
        if (!server)
            return 0;
        ServerWork work(server);
        int i = findConnectionSlot(server, 0);
        if (i < 0)
            return 0;
        std::shared_ptr<CDllInterface> dll;
        {
            std::lock_guard<std::mutex> lock(g_slotMutex);
            ConnectionSlot& s = g_slots[i];
            if (!namedLocked(s, server))
                return 0;
            if (s.connected)
                dll = s.dll;
        }
        // The server is asked without slotMutex: every other slot's
        // bookkeeping would wait out a silent server's reply time-out.
        if (dll && dll->IsAlive()) {
            std::lock_guard<std::mutex> lock(g_slotMutex);
            ConnectionSlot& s = g_slots[i];
            if (namedLocked(s, server) && s.connected && s.dll == dll) {
                s.referenceCount += 1;
                return 1;
            }
        }
        return connectSlot(i, true, 0);
    });
}

bool VynConnect_connectionIsValid(const char* server)
{
    return guarded("VynConnect_connectionIsValid", false, [&] {
        if (!validName(server))
            return false;
        // The slot as it is, neither claimed nor connected again, and a real
        // check each time: the cached answer would call a server that stopped
        // or went away valid for another minute and a half, and the lookup's
        // own check of it would wait out one more reply time-out first. The
        // check waits for the server no longer than its own bound and holds
        // no lock meanwhile, so callers share one test of the server.
        std::shared_ptr<CDllInterface> dll;
        {
            std::lock_guard<std::mutex> lock(g_slotMutex);
            const int i = matchLocked(server);
            if (i < 0 || !g_slots[i].connected)
                return false;
            dll = g_slots[i].dll;
        }
        return dll && dll->IsAliveNow() == 1;
    });
}

void VynConnect_reset(bool disconnect, const char* server)
{
    guardedVoid("VynConnect_reset", [&] {
        if (!server)
            return;
        std::shared_ptr<CDllInterface> dll;
        {
            ServerWork work(server);
            int i = findConnectionSlot(server, 0);
            if (i < 0)
                return;
            std::lock_guard<std::mutex> lock(g_slotMutex);
            if (!namedLocked(g_slots[i], server))
                return;
            clearSlotLocked(g_slots[i]);
            dll = std::move(g_slots[i].dll);
        }
        if (dll && disconnect) {
            dll->Disconnect();
            dll->UnloadDll();
        }
    });
}

int VynConnect_getNbrOfConnections(const char* server)
{
    return guarded("VynConnect_getNbrOfConnections", -1, [&] {
        if (!server)
            return -1;
        int i = findConnectionSlot(server, 0);
        if (i < 0)
            return -1;
        std::lock_guard<std::mutex> lock(g_slotMutex);
        return g_slots[i].connected ? g_slots[i].referenceCount : -1;
    });
}

void VynConnect_checkConnection(const char* server)
{
    guardedVoid("VynConnect_checkConnection", [&] {
        if (!server)
            return;
        // The whole check holds the server, so no init or end of another
        // thread falls between its reset and the rebuilt count.
        ServerWork work(server);
        int n = VynConnect_getNbrOfConnections(server);
        if (n <= 0)
            return;
        VynConnect_init(server, 0);
        if (VynConnect_connectionIsValid(server)) {
            VynConnect_end(server);
            return;
        }
        VynConnect_reset(true, server);
        if (!VynConnect_initWithCheck(server)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5000));
            if (!VynConnect_initWithCheck(server))
                return;
        }
        for (int k = 1; k < n; ++k)
            VynConnect_init(server, 0);
    });
}

int VynConnect_getVantrelVersion(char* out, const char* server)
{
    return guarded("VynConnect_getVantrelVersion", 0, [&] {
        SlotUse u = useSlot(server, 0, true);
        if (!u || !out)
            return 0;
        int count = u.dll->GetTicketCount(KRN_TICKET_SYSTEM);
        if (count <= 0)
            return 0;
        std::vector<int32_t> ids(static_cast<size_t>(count), 0);
        if (u.dll->GetTicketIDs(KRN_TICKET_SYSTEM, ids.data(), count) != 0)
            return 0;
        char version[256] = "";
        if (u.dll->GetStringParameter(KRN_TICKET_SYSTEM, ids[0], "System/Product/VantrelVersion", version, 256, 0)
            == 0) {
            std::memcpy(out, version, std::strlen(version) + 1);
            return 1;
        }
        int32_t oem = 0;
        if (u.dll->GetIntParameter(KRN_TICKET_SYSTEM, ids[0], "System/OEMID", &oem, 0) != 0)
            return 0;
        std::strcpy(out, oem == 11 ? "Vantrel" : "Vyn");
        return 1;
    });
}

} // extern "C"
