// The linearisation file a printer prints through.
#include "vynconnect/ConnectionSlots.h"
#include "vynconnect/ExportGuard.h"
#include "vynconnect/Lookups.h"
#include "vynconnect/VynConnect.h"

#include <cstring>
#include <strings.h>

namespace vyn {

// A path relative to the server's paper-profiles folder ("$(PAPER)...")
// is not resolved yet and fails.
int resolvedLinearisationPath(const SlotUse& slot, int printer, char* out, int capacity)
{
    if (printer < 0)
        return 0;
    char path[2048] = "";
    if (slot.dll->GetStringParameter(KRN_TICKET_PRINTER, printer, "Output/Prn/Linearization/TvrPath", path,
                                     sizeof path, 0) != 0)
        return 0;
    if (strncasecmp(path, "$(PAPER)", 8) == 0)
        return 0;
    size_t n = std::strlen(path);
    if (out && capacity > 0 && n < static_cast<size_t>(capacity))
        std::memcpy(out, path, n + 1);
    return 1;
}

} // namespace vyn

using namespace vyn;

extern "C" {

int VynConnect_getVynOption_QlfFile(const char* workflow, char* out, int capacity, const char* server)
{
    return guarded("VynConnect_getVynOption_QlfFile", 0, [&] {
        if (!out)
            return 0;
        if (capacity > 0)
            *out = '\0';
        SlotUse slot = useSlot(server, 0, true);
        if (!slot)
            return 0;
        int printer = workflowPrinterId(slot, workflowId(slot, workflow));
        if (printerInfoId(slot, printer) < 0)
            return 0;
        return resolvedLinearisationPath(slot, printer, out, capacity);
    });
}

int VynConnect_getVynOption_QlfFile_onOutputDevice(const char* device, char* out, int capacity, const char* server)
{
    return guarded("VynConnect_getVynOption_QlfFile_onOutputDevice", 0, [&] {
        if (out && capacity > 0)
            *out = '\0';
        SlotUse slot = useSlot(server, 0, true);
        if (!slot)
            return 0;
        return resolvedLinearisationPath(slot, outputDeviceId(slot, device), out, capacity);
    });
}

} // extern "C"

// The refinement name kept on a printer, into out (512 bytes).
static int readRefinement(const SlotUse& slot, int printer, char* out)
{
    if (out)
        *out = '\0';
    if (!slot || printer < 0)
        return 0;
    char v[512] = "";
    if (out && slot.dll->GetStringParameter(KRN_TICKET_PRINTER, printer, "Output/Prn/Config/Refinement", v, sizeof v,
                                            0) == 0)
        std::memcpy(out, v, std::strlen(v) + 1);
    return 1;
}

extern "C" {

int VynConnect_getRefinement(const char* workflow, char* out, const char* server)
{
    return guarded("VynConnect_getRefinement", 0, [&] {
        SlotUse slot = useSlot(server, 0, true);
        if (out)
            *out = '\0';
        if (!slot)
            return 0;
        return readRefinement(slot, workflowPrinterId(slot, workflowId(slot, workflow)), out);
    });
}

int VynConnect_getRefinement_onOutputDevice(const char* device, char* out, const char* server)
{
    return guarded("VynConnect_getRefinement_onOutputDevice", 0, [&] {
        SlotUse slot = useSlot(server, 0, true);
        if (out)
            *out = '\0';
        if (!slot)
            return 0;
        return readRefinement(slot, outputDeviceId(slot, device), out);
    });
}

} // extern "C"
