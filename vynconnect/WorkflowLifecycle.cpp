// Workflows made, cloned, linked, switched and deleted by the callers that
// print through a printer of their own choosing. Their internal workflows
// carry "-VantrelInternal" in the name so that the user's list hides them.
#include "vynconnect/ConnectionSlots.h"
#include "vynconnect/ExportGuard.h"
#include "vynconnect/Lookups.h"
#include "vynconnect/QualitySettings.h"
#include "vynconnect/VynConnect.h"

#include "ZQTypes/zq_format.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

using namespace vyn;

namespace {

// Makes, copies, links, switches and deletes workflow tickets on a connected server.
// VynConnect_makeWorkflowForDevice is the combined path: it looks for a free name, has
// VynConnect_makeWorkflow create the ticket, then links it with the printer and the first user and
// switches it on. VynConnect_cloneWorkflow copies a ticket instead and deletes the copy when a
// later step fails. The link and switch functions take ticket ids, the others names.
constexpr int32_t kWf = KRN_TICKET_WORKFLOW;
// Device workflows are named in a 256-byte buffer, clones in a 512-byte one.
constexpr size_t kDeviceNameCapacity = 256;
constexpr size_t kCloneNameCapacity = 512;
// Far above any real number of internal workflows of one device; ends the
// search for a free name on a server that answers "exists" to everything.
constexpr int kMaxNameCounter = 100000;

// Turns a slot without a connection into an empty one, so callers need only one test.
SlotUse connectedSlot(const char* server)
{
    SlotUse slot = useSlot(server, 0, true);
    return slot && slot.connected ? slot : SlotUse{};
}

bool setInt(const SlotUse& slot, int32_t type, int id, const char* key, int32_t value)
{
    return slot.dll->SetIntParameter(type, id, key, value) == 0;
}

// A name built with snprintf that must fit its buffer whole.
bool format(char* buffer, size_t size, const char* fmt, ...) ZQ_PRINTF_FORMAT(3, 4);
bool format(char* buffer, size_t size, const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    const int n = std::vsnprintf(buffer, size, fmt, args);
    va_end(args);
    // vsnprintf returns the length the whole text needs, so a result equal to size already means
    // it was cut: 256 characters do not fit 256 bytes. A cut name could lose the mark at its end
    // that hides the workflow from the user's list.
    return n >= 0 && static_cast<size_t>(n) < size;
}

} // namespace

extern "C" {

int VynConnect_makeWorkflow(const char* name, int* newId, const char* server)
{
    return guarded("VynConnect_makeWorkflow", 0, [&] {
        SlotUse slot = connectedSlot(server);
        if (!slot || !name || !newId)
            return 0;
        CDllInterface& d = *slot.dll;
        int32_t id = -1;
        if (d.CreateTicket(kWf, &id) != 0 || id < 0)
            return 0;
        // A server with workflow templates gives the new workflow the first
        // template's settings and its place in the list.
        if (d.GetTicketCount(KRN_TICKET_WORKFLOW_TEMPLATE) > 0) {
            auto templates = ticketIdsOf(d, KRN_TICKET_WORKFLOW_TEMPLATE);
            // Must come before the name and the switches are written, so that the template's
            // settings cannot replace them.
            if (templates.empty() || d.MergeTicket(KRN_TICKET_WORKFLOW_TEMPLATE, templates.front(), kWf, id) != 0)
                return 0;
            // Id and position are set anew after the merge so that the ticket carries its own and
            // not the template's.
            if (!setInt(slot, kWf, id, "General/ID", id)
                || !setInt(slot, kWf, id, "General/Position", d.GetTicketCount(kWf)))
                return 0;
        }
        // CMM and verify are switched off, which keeps VynConnect_getWorkflowType from answering 2
        // or 4 for the new workflow. *newId is set only once all of these writes have succeeded.
        if (d.SetStringParameter(kWf, id, "Workflow/Name", name) != 0
            || !setInt(slot, kWf, id, "Workflow/UseInRIPSeparations", 2) || !setInt(slot, kWf, id, "CMM/Active", 0)
            || !setInt(slot, kWf, id, "Workflow/Verify/Active", 0))
            return 0;
        *newId = id;
        return 1;
    });
}

// outName must have room for 256 bytes, the capacity of the local name, and is written only at the
// very end.
int VynConnect_makeWorkflowForDevice(const char* device, char* outName, const char* server, const char* suffix)
{
    return guarded("VynConnect_makeWorkflowForDevice", 0, [&] {
        SlotUse slot = connectedSlot(server);
        if (!slot || !device || !outName)
            return 0;
        const char* tail = suffix ? suffix : "";
        char name[kDeviceNameCapacity];
        if (!format(name, sizeof name, "%s-VantrelInternal%s", device, tail))
            return 0;
        // Only the answer 1 means taken; -1, which an empty server also gives, accepts the name.
        // The first try has no number, and later ones pad it with blanks to three places: device
        // "Proofer" gives "Proofer-VantrelInternal", then "Proofer  1-VantrelInternal".
        for (int counter = 1; VynConnect_isQvxConfiguration(name, server) == 1; ++counter)
            if (counter > kMaxNameCounter
                || !format(name, sizeof name, "%s%3d-VantrelInternal%s", device, counter, tail))
                return 0;
        int id = -1;
        if (VynConnect_makeWorkflow(name, &id, server) != 1)
            return 0;
        // VynConnect_getRotation reports this mode as "minimal media consumption".
        if (!setInt(slot, kWf, id, "Edit/RotationMode", 16))
            return 0;
        int printer = VynConnect_getOutputDeviceID(device, server);
        if (printer < 0)
            return 0;
        VynConnect_linkWorkflowWithOutputDevice(id, printer, server);
        // User 1 is the one that VynConnect_getConnectedToFirstUser looks for.
        VynConnect_linkWorkflowWithUser(id, 1, server);
        // Both states must be 1 for VynConnect_getWorkflowState to go on to the printer; output is
        // switched on only if input was.
        if (setInt(slot, kWf, id, "Workflow/InputState", 1))
            setInt(slot, kWf, id, "Workflow/OutputState", 1);
        std::memcpy(outName, name, std::strlen(name) + 1);
        return 1;
    });
}

int VynConnect_cloneWorkflow(const char* source, int* newId, char* outName, const char* server)
{
    return guarded("VynConnect_cloneWorkflow", 0, [&] {
        if (!source || !newId || !outName)
            return 0;
        int sourceId = VynConnect_getWorkflowID(source, server);
        SlotUse slot = connectedSlot(server);
        if (!slot || sourceId < 0)
            return 0;
        CDllInterface& d = *slot.dll;
        int32_t clone = -1;
        if (d.CloneTicket(kWf, sourceId, &clone) != 0 || clone < 0) {
            // A ticket created before the copy failed is not left behind.
            if (clone > 0)
                d.DeleteTicket(kWf, clone);
            return 0;
        }
        // From here on the copy exists on the server, so every failing exit has to go through this
        // and delete it.
        auto fail = [&] {
            d.DeleteTicket(kWf, clone);
            return 0;
        };
        int printer = workflowPrinterId(slot, sourceId);
        // The source must have a printer with an info ticket, and the copy is linked with that
        // same printer.
        if (printer < 0 || printerInfoId(slot, printer) < 0
            || !setInt(slot, kWf, clone, "Workflow/ConnectedPrinter/ID", printer))
            return fail();
        char name[kCloneNameCapacity];
        // The new ticket's id keeps the names of several copies apart: source "Proof" and id 12
        // give "Proof-12-VantrelInternal".
        if (!format(name, sizeof name, "%s-%d-VantrelInternal", source, clone)
            || d.SetStringParameter(kWf, clone, "Workflow/Name", name) != 0)
            return fail();
        // outName must have room for 512 bytes. Both outputs are written only now, when nothing
        // can fail any more.
        std::memcpy(outName, name, std::strlen(name) + 1);
        *newId = clone;
        return 1;
    });
}

int VynConnect_deleteWorkflow(const char* workflow, const char* server)
{
    return guarded("VynConnect_deleteWorkflow", 0, [&] {
        SlotUse slot = connectedSlot(server);
        int id = slot ? workflowId(slot, workflow) : -1;
        if (id < 0 || slot.dll->DeleteTicket(kWf, id) != 0)
            return 0;
        // A later look-up of the name must not answer with the deleted ticket.
        forgetCachedWorkflow(slot.index, id);
        return 1;
    });
}

// Only negative ids are refused here; whether the tickets exist is left to the dll.
int VynConnect_linkWorkflowWithOutputDevice(int workflow, int printer, const char* server)
{
    return guarded("VynConnect_linkWorkflowWithOutputDevice", 0, [&] {
        if (workflow < 0 || printer < 0)
            return 0;
        SlotUse slot = connectedSlot(server);
        return slot && setInt(slot, kWf, workflow, "Workflow/ConnectedPrinter/ID", printer) ? 1 : 0;
    });
}

int VynConnect_linkWorkflowWithUser(int workflow, int user, const char* server)
{
    return guarded("VynConnect_linkWorkflowWithUser", 0, [&] {
        if (workflow < 0 || user < 0)
            return 0;
        SlotUse slot = connectedSlot(server);
        return slot && setInt(slot, kWf, workflow, "Workflow/ConnectedUser/ID", user) ? 1 : 0;
    });
}

// A state of 0 or less means leave it as it is, so 0 itself cannot be written: (id, 1, 0, 0)
// changes the input state only. The steps run in order, and a failure keeps the states already
// set.
int VynConnect_setActivated(int workflow, int inputState, int outputState, int onlineState, const char* server)
{
    return guarded("VynConnect_setActivated", 0, [&] {
        if (workflow < 0)
            return 0;
        SlotUse slot = connectedSlot(server);
        if (!slot)
            return 0;
        if (inputState > 0 && !setInt(slot, kWf, workflow, "Workflow/InputState", inputState))
            return 0;
        if (outputState > 0 && !setInt(slot, kWf, workflow, "Workflow/OutputState", outputState))
            return 0;
        if (onlineState <= 0)
            return 1;
        // The online state belongs to the printer ticket, so changing it also affects the other
        // workflows linked with that printer.
        int printer = workflowPrinterId(slot, workflow);
        return printer >= 0 && setInt(slot, KRN_TICKET_PRINTER, printer, "Output/Prn/Printer/OnlineState", onlineState)
                   ? 1
                   : 0;
    });
}

int VynConnect_setDeleteFilesAfterPrinting(const char* workflow, const char* server)
{
    return guarded("VynConnect_setDeleteFilesAfterPrinting", 0, [&] {
        SlotUse slot = connectedSlot(server);
        int id = slot ? workflowId(slot, workflow) : -1;
        if (id < 0)
            return 0;
        for (const char* key :
             {"Workflow/DeleteInputFiles", "Workflow/DeleteOutputFiles", "Workflow/DeleteSourceFilesInHotfolders"})
            if (!setInt(slot, kWf, id, key, 0))
                return 0;
        return 1;
    });
}

} // extern "C"
