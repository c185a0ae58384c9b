// The linearisation file a printer prints through, and the refinement made
// from one.
#include "vynconnect/ConnectionSlots.h"
#include "vynconnect/ExportGuard.h"
#include "vynconnect/Lookups.h"
#include "vynconnect/QualitySettings.h"
#include "vynconnect/VynConnect.h"

#include <string>

#include <cstring>
#include <strings.h>

namespace vyn {

// A path relative to the server's paper-profiles folder ("$(PAPER)...") is
// given inside that folder, in the server's own (backslash) form.
int resolvedLinearisationPath(const SlotUse& slot, int printer, char* out, int capacity)
{
    if (printer < 0)
        return 0;
    char path[2048] = "";
    if (slot.dll->GetStringParameter(KRN_TICKET_PRINTER, printer, "Output/Prn/Linearization/TvrPath", path, sizeof path,
                                     0)
        != 0)
        return 0;
    std::string result = path;
    if (strncasecmp(path, "$(PAPER)", 8) == 0) {
        char folder[2048] = "";
        if (!paperProfilesFolder(slot, folder))
            return 0;
        std::string rest = path + 8;
        for (char& c : rest)
            if (c == '/')
                c = '\\';
        result = std::string(folder) + rest;
    }
    if (out && capacity > 0 && result.size() < static_cast<size_t>(capacity))
        std::memcpy(out, result.c_str(), result.size() + 1);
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
    if (out
        && slot.dll->GetStringParameter(KRN_TICKET_PRINTER, printer, "Output/Prn/Config/Refinement", v, sizeof v, 0)
               == 0)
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

namespace {

// Records the linearisation file a refinement was made from.
int writeMadeFrom(const SlotUse& slot, int printer, const char* madeFrom)
{
    return slot.dll->SetStringParameter(KRN_TICKET_PRINTER, printer, "Output/Prn/Config/RefinementQlf", madeFrom) == 0
               ? 1
               : 0;
}

} // namespace

extern "C" {

int VynConnect_setRefinement(const char* workflow, const char* refinement, const char* server)
{
    return guarded("VynConnect_setRefinement", 0, [&] {
        SlotUse slot = useSlot(server, 0, true);
        if (!slot || !refinement)
            return 0;
        int printer = workflowPrinterId(slot, workflowId(slot, workflow));
        if (printer < 0
            || slot.dll->SetStringParameter(KRN_TICKET_PRINTER, printer, "Output/Prn/Config/Refinement", refinement)
                   != 0)
            return 0;
        char path[512] = "";
        if (VynConnect_getVynOption_QlfFile(workflow, path, sizeof path, server) != 1)
            return 0;
        return writeMadeFrom(slot, printer, path);
    });
}

int VynConnect_setRefinement_onOutputDevice(const char* device, const char* refinement, const char* server)
{
    return guarded("VynConnect_setRefinement_onOutputDevice", 0, [&] {
        SlotUse slot = useSlot(server, 0, true);
        if (!slot || !refinement)
            return 0;
        int printer = outputDeviceId(slot, device);
        if (printer < 0
            || slot.dll->SetStringParameter(KRN_TICKET_PRINTER, printer, "Output/Prn/Config/Refinement", refinement)
                   != 0)
            return 0;
        char path[512] = "";
        if (VynConnect_getVynOption_QlfFile_onOutputDevice(device, path, sizeof path, server) != 1)
            return 0;
        return writeMadeFrom(slot, printer, path);
    });
}

int VynConnect_getRefinementState(const char* workflow, int* state, const char* server)
{
    return guarded("VynConnect_getRefinementState", 0, [&] {
        SlotUse slot = useSlot(server, 0, true);
        if (!slot || !state)
            return 0;
        int printer = workflowPrinterId(slot, workflowId(slot, workflow));
        if (printer < 0)
            return 0;
        const int32_t t = KRN_TICKET_PRINTER;
        char refinement[512] = "", madeFrom[512] = "", inUse[512] = "";
        if (slot.dll->GetStringParameter(t, printer, "Output/Prn/Config/Refinement", refinement, sizeof refinement, 0)
            != 0) {
            *state = 1;
            return 1;
        }
        if (slot.dll->GetStringParameter(t, printer, "Output/Prn/Config/RefinementQlf", madeFrom, sizeof madeFrom, 0)
            != 0) {
            *state = 0;
            return 1;
        }
        if (slot.dll->GetStringParameter(t, printer, "Output/Prn/Linearization/TvrPath", inUse, sizeof inUse, 0) != 0)
            return 0;
        // The refinement records the resolved path; a "$(PAPER)..." file in
        // use matches it in that form too.
        char resolved[512] = "";
        resolvedLinearisationPath(slot, printer, resolved, sizeof resolved);
        *state = std::strcmp(inUse, madeFrom) == 0 || (*resolved && std::strcmp(resolved, madeFrom) == 0) ? 1 : 0;
        return 1;
    });
}

} // extern "C"
