// The exports whose behaviour differs between the desktop build and the host
// build (VYN_HOST_BUILD). This file is compiled once per library.
#include "vynconnect/ConnectionSlots.h"
#include "vynconnect/ExportGuard.h"
#include "vynconnect/Lookups.h"
#include "vynconnect/VynConnect.h"

#include <cstring>

using namespace vyn;

namespace {

int writeLinearisationFile(const SlotUse& slot, int printer, const char* file)
{
    return slot.dll->SetStringParameter(KRN_TICKET_PRINTER, printer, "Output/Prn/Linearization/TvrPath", file) == 0
               ? 1
               : 0;
}

} // namespace

extern "C" {

int VynConnect_setVynOption_QlfFile(const char* workflow, const char* file, const char* server)
{
    return guarded("VynConnect_setVynOption_QlfFile", 0, [&] {
        if (!file || std::strlen(file) < 2)
            return 0;
        SlotUse slot = useSlot(server, 0, true);
        if (!slot)
            return 0;
        int printer = workflowPrinterId(slot, workflowId(slot, workflow));
#ifdef VYN_HOST_BUILD
        // The host build does not ask for the printer's model.
        if (printer < 0)
            return 0;
        slot = useSlot(server, 0, false);
        if (!slot)
            return 0;
#else
        if (printerInfoId(slot, printer) < 0)
            return 0;
#endif
        return writeLinearisationFile(slot, printer, file);
    });
}

#ifdef VYN_HOST_BUILD
int VynConnect_setVynOption_QlfFile_onOutputDevice(const char* device, const char* file, const char* server)
{
    return guarded("VynConnect_setVynOption_QlfFile_onOutputDevice", 0, [&] {
        if (!file)
            return 0;
        SlotUse slot = useSlot(server, 0, false);
        if (!slot)
            return 0;
        int printer = outputDeviceId(slot, device);
        if (printer < 0)
            return 0;
        return writeLinearisationFile(slot, printer, file);
    });
}
#endif

} // extern "C"
