// The exports whose behaviour differs between the desktop build and the host
// build (VYN_HOST_BUILD). This file is compiled once per library.
#include "vynconnect/ConnectionSlots.h"
#include "vynconnect/ExportGuard.h"
#include "vynconnect/Lookups.h"
#include "vynconnect/VynConnect.h"

#include <cstring>

using namespace vyn;

namespace {

// Turns the parameter call's 0 for success into the exports' 1. The printer number is not checked
// here, so callers rule out a missing printer first.
int writeLinearisationFile(const SlotUse& slot, int printer, const char* file)
{
    return slot.dll->SetStringParameter(KRN_TICKET_PRINTER, printer, "Output/Prn/Linearization/TvrPath", file) == 0 ? 1
                                                                                                                    : 0;
}

// A negative printer number means the lookup failed and ends the test before the server is asked.
// Use `value` only when this returns true.
bool readWhiteMode(const SlotUse& slot, int printer, int32_t& value)
{
    return printer >= 0
           && slot.dll->GetIntParameter(KRN_TICKET_PRINTER, printer, "Output/Prn/Specific/White/Mode", &value, 0) == 0;
}

#ifndef VYN_HOST_BUILD
// The desktop build knows the modes 0 to 2; any other value is "other".
int whiteModeOf(const SlotUse& slot, int printer, VynConnect::WhitePrintingMode* mode)
{
    int32_t value = 0;
    if (!readWhiteMode(slot, printer, value))
        return 0;
    // A stored 5 becomes WhiteModeOther, and the call still succeeds. `mode` may be null; the
    // result then just tells whether the mode could be read.
    if (mode)
        *mode =
            value >= 0 && value <= 2 ? static_cast<VynConnect::WhitePrintingMode>(value) : VynConnect::WhiteModeOther;
    return 1;
}
#endif

} // namespace

extern "C" {

int VynConnect_setVynOption_QlfFile(const char* workflow, const char* file, const char* server)
{
    return guarded("VynConnect_setVynOption_QlfFile", 0, [&] {
        // A name needs at least two characters: "a" is refused, "ab" goes on.
        if (!file || std::strlen(file) < 2)
            return 0;
        SlotUse slot = useSlot(server, 0, true);
        if (!slot)
            return 0;
        // The lookups are chained, workflow name to workflow number to printer number, and one
        // check afterwards covers a failure in either.
        int printer = workflowPrinterId(slot, workflowId(slot, workflow));
#ifdef VYN_HOST_BUILD
        // The host build does not ask for the printer's model.
        if (printer < 0)
            return 0;
        // The slot is taken again with a different last argument before writing. The printer
        // number found through the first slot is used with the second.
        slot = useSlot(server, 0, false);
        if (!slot)
            return 0;
#else
        // This lookup also stands in for the printer check of the host build: a negative answer
        // ends the call before anything is written.
        if (printerInfoId(slot, printer) < 0)
            return 0;
#endif
        return writeLinearisationFile(slot, printer, file);
    });
}

#ifdef VYN_HOST_BUILD

// The host build answers with the printer's white mode as stored.
bool VynConnect_getWhitePrintingMode(const char* workflow, int* mode, const char* server)
{
    return guarded("VynConnect_getWhitePrintingMode", false, [&] {
        SlotUse slot = useSlot(server, 0, true);
        if (!slot)
            return false;
        // The mode is cleared only once a slot is there, so without one the caller's variable
        // keeps its old value.
        if (mode)
            *mode = 0;
        int32_t value = 0;
        if (!readWhiteMode(slot, workflowPrinterId(slot, workflowId(slot, workflow)), value))
            return false;
        // The number is passed on unchanged: a stored 5 arrives as 5, where the desktop build
        // reports "other".
        if (mode)
            *mode = value;
        return true;
    });
}

int VynConnect_setVynOption_QlfFile_onOutputDevice(const char* device, const char* file, const char* server)
{
    return guarded("VynConnect_setVynOption_QlfFile_onOutputDevice", 0, [&] {
        // Only a null name is refused here; the workflow export above also refuses names shorter
        // than two characters.
        if (!file)
            return 0;
        SlotUse slot = useSlot(server, 0, false);
        if (!slot)
            return 0;
        // A device name leads straight to its printer number, with no workflow in between.
        int printer = outputDeviceId(slot, device);
        if (printer < 0)
            return 0;
        return writeLinearisationFile(slot, printer, file);
    });
}
#else

int VynConnect_getWhitePrintingMode(const char* workflow, VynConnect::WhitePrintingMode* mode, const char* server)
{
    return guarded("VynConnect_getWhitePrintingMode", 0, [&] {
        // Set before the slot is looked up, so the caller finds "other" after any failure further
        // down.
        if (mode)
            *mode = VynConnect::WhiteModeOther;
        SlotUse slot = useSlot(server, 0, true);
        // An unknown workflow needs no check of its own: its negative printer number makes
        // readWhiteMode fail, and the result is 0.
        return slot ? whiteModeOf(slot, workflowPrinterId(slot, workflowId(slot, workflow)), mode) : 0;
    });
}

// Differs from the workflow export only in how the printer is found; the rules for the mode and
// the result are the same.
int VynConnect_getWhitePrintingMode_onOutputDevice(const char* device, VynConnect::WhitePrintingMode* mode,
                                                   const char* server)
{
    return guarded("VynConnect_getWhitePrintingMode_onOutputDevice", 0, [&] {
        if (mode)
            *mode = VynConnect::WhiteModeOther;
        SlotUse slot = useSlot(server, 0, true);
        return slot ? whiteModeOf(slot, outputDeviceId(slot, device), mode) : 0;
    });
}

#endif

} // extern "C"
