// The process-wide table of eight named connections behind the server names
// of the exports: lookup, connecting, login upgrade and reference counting.
#pragma once

#include "vynconnect/DllInterface.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace vyn {

inline constexpr int kSlotCount = 8;

struct ConnectionSlot
{
    char name[64] = "none";
    std::shared_ptr<CDllInterface> dll;
    int referenceCount = 0;
    bool connected = false;
    int loginKind = -1;
    char cachedWorkflowName[256] = "";
    int cachedWorkflowId = -1;
    // Output devices of the last full scan: case-folded name to the first
    // printer ticket of that name in server order.
    std::map<std::string, int> deviceIds;
};

// Guards the counters and flags of every slot (and the local service calls).
std::mutex& slotMutex();
ConnectionSlot& slotAt(int index);

int findConnectionSlot(const char* name, int loginKind);
int connectSlot(int index, bool resetOnFailure, int loginKind);
int upgradeSlotToFullLogin(int index, int kind);

// Called, when set, after a lookup found no slot for a name and before one is
// claimed for it; tests hold two lookups there to make them meet.
using SlotClaimHook = void (*)(const char* name);
void setSlotClaimHookForTests(SlotClaimHook hook);

void setAllowOldLocalProofServer(bool allow);
// Re-reads COMPUTERNAME and CHECK_LOCAL_PROOF_SERVER (done once at load).
void initConnectionSlots();

// What an export needs of its slot, taken under slotMutex: the connection
// object stays alive while the export uses it, even if another thread frees
// the slot meanwhile.
struct SlotUse
{
    int index = -1;
    std::shared_ptr<CDllInterface> dll;
    bool connected = false;
    std::string name;
    explicit operator bool() const { return index >= 0 && dll != nullptr; }
};

// Server name null, no slot, no connection object, or (with needConnected)
// not connected: an empty SlotUse.
SlotUse useSlot(const char* server, int loginKind, bool needConnected);

// Workflow-name cache of a slot, under its own lock.
bool cachedWorkflow(int index, const char* name, int& id);
void storeCachedWorkflow(int index, const char* name, int id);
// Drops the cached entry when it names the ticket id (a deleted workflow).
void forgetCachedWorkflow(int index, int id);
// Output-device ids of a slot's last scan, under the slot lock.
bool cachedDeviceId(int index, const char* name, int& id);
void storeDeviceIds(int index, std::map<std::string, int> ids);
std::string foldedDeviceName(const char* name);

} // namespace vyn
