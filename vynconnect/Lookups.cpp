// Workflow and output-device look-ups by name (first match in server order,
// case-blind), with the per-slot cache of the last workflow found.
#include "vynconnect/Lookups.h"

#include "vynconnect/ExportGuard.h"
#include "vynconnect/VynConnect.h"

#include <cstring>
#include <map>
#include <string>
#include <strings.h>
#include <vector>

namespace vyn {
namespace {

int scanByName(const SlotUse& slot, int32_t type, const char* key, const char* name)
{
    int count = slot.dll->GetTicketCount(type);
    if (count <= 0)
        return -1;
    std::vector<int32_t> ids(static_cast<size_t>(count), 0);
    if (slot.dll->GetTicketIDs(type, ids.data(), count) != 0)
        return -1;
    for (int32_t id : ids) {
        char value[512] = "";
        if (slot.dll->GetStringParameter(type, id, key, value, sizeof value, 0) != 0)
            continue;
        if (strcasecmp(value, name) == 0)
            return id;
    }
    return -1;
}

} // namespace

int workflowId(const SlotUse& slot, const char* workflow)
{
    if (!slot || !slot.connected || !workflow)
        return -1;
    int id = -1;
    if (cachedWorkflow(slot.index, workflow, id))
        return id;
    id = scanByName(slot, KRN_TICKET_WORKFLOW, "Workflow/Name", workflow);
    if (id >= 0)
        storeCachedWorkflow(slot.index, workflow, id);
    return id;
}

int outputDeviceId(const SlotUse& slot, const char* device)
{
    if (!slot || !slot.connected || !device)
        return -1;
    // Every setting of a device is asked by its name: one scan of the
    // printer tickets answers them all, each answer checked with the one
    // name it gives, and a renamed or deleted device scans afresh.
    constexpr int32_t type = KRN_TICKET_PRINTER;
    constexpr const char* key = "Output/Prn/Info/Manufacturer/PrnName";
    int id = -1;
    if (cachedDeviceId(slot.index, device, id)) {
        char value[512] = "";
        if (slot.dll->GetStringParameter(type, id, key, value, sizeof value, 0) == 0 && strcasecmp(value, device) == 0)
            return id;
    }
    int count = slot.dll->GetTicketCount(type);
    if (count <= 0)
        return -1;
    std::vector<int32_t> ids(static_cast<size_t>(count), 0);
    if (slot.dll->GetTicketIDs(type, ids.data(), count) != 0)
        return -1;
    std::map<std::string, int> found;
    id = -1;
    for (int32_t ticket : ids) {
        char value[512] = "";
        if (slot.dll->GetStringParameter(type, ticket, key, value, sizeof value, 0) != 0)
            continue;
        found.emplace(foldedDeviceName(value), ticket);
        if (id < 0 && strcasecmp(value, device) == 0)
            id = ticket;
    }
    storeDeviceIds(slot.index, std::move(found));
    return id;
}

int workflowPrinterId(const SlotUse& slot, int workflow)
{
    if (workflow < 0)
        return -1;
    int32_t printer = -1;
    if (slot.dll->GetIntParameter(KRN_TICKET_WORKFLOW, workflow, "Workflow/ConnectedPrinter/ID", &printer, 0) != 0)
        return -1;
    return printer;
}

int printerInfoId(const SlotUse& slot, int printer)
{
    if (printer < 0)
        return -1;
    int32_t model = -1;
    if (slot.dll->GetIntParameter(KRN_TICKET_PRINTER, printer, "Output/Prn/Printer/Model", &model, 0) != 0)
        return -1;
    return model;
}

bool ripResolutionOf(const SlotUse& slot, int printer, const char* key, int32_t& out)
{
    const int32_t t = KRN_TICKET_PRINTER;
    if (slot.dll->GetIntParameter(t, printer, key, &out, 0) == 0)
        return true;
    double d = 0;
    if (slot.dll->GetDoubleParameter(t, printer, key, &d, 0) != 0 || !(d > -2147483648.0 && d < 2147483648.0))
        return false;
    out = static_cast<int32_t>(d);
    return true;
}

bool printerMediaSize(const SlotUse& slot, int printer, char* name, double* width, double* height)
{
    const int32_t t = KRN_TICKET_PRINTER;
    double w = 0, h = 0;
    char text[512] = "";
    if (slot.dll->GetDoubleParameter(t, printer, "Output/Prn/Media/Size/Width", &w, 0) != 0
        || slot.dll->GetDoubleParameter(t, printer, "Output/Prn/Media/Size/Height", &h, 0) != 0
        || slot.dll->GetStringParameter(t, printer, "Output/Prn/Media/Size/Name", text, sizeof text, 0) != 0)
        return false;
    if (width)
        *width = w;
    if (height)
        *height = h;
    if (name)
        std::memcpy(name, text, std::strlen(text) + 1);
    return true;
}

} // namespace vyn

using namespace vyn;

extern "C" {

int VynConnect_getWorkflowID(const char* workflow, const char* server)
{
    return guarded("VynConnect_getWorkflowID", -1, [&] { return workflowId(useSlot(server, 0, true), workflow); });
}

int VynConnect_getOutputDeviceID(const char* device, const char* server)
{
    return guarded("VynConnect_getOutputDeviceID", -1,
                   [&] { return outputDeviceId(useSlot(server, 0, true), device); });
}

int test(char*, const char* server)
{
    return guarded("test", 0, [&] { return server && findConnectionSlot(server, 0) >= 0 ? 1 : 0; });
}

} // extern "C"
