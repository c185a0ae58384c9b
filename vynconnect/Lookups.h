// Look-ups shared by the exports: a workflow or an output device by name,
// and the printer and printer-information tickets of a workflow.
#pragma once

#include "vynconnect/ConnectionSlots.h"

namespace vyn {

int workflowId(const SlotUse& slot, const char* workflow);
int outputDeviceId(const SlotUse& slot, const char* device);
// Printer ticket id of the workflow ("Workflow/ConnectedPrinter/ID"); -1 on failure.
int workflowPrinterId(const SlotUse& slot, int workflowId);
// Printer-information ticket id of a printer ("Output/Prn/Printer/Model"); -1 on failure.
int printerInfoId(const SlotUse& slot, int printerId);
// A RIP resolution of a printer, stored as an integer or a double.
bool ripResolutionOf(const SlotUse& slot, int printerId, const char* key, int32_t& out);
// The printer's media size: width and height (either may be null) and name
// (512 bytes, may be null). False when one of the three does not read.
bool printerMediaSize(const SlotUse& slot, int printerId, char* name, double* width, double* height);
// The linearisation file in use by a printer, copied into out only when it
// fits capacity; 1 once the path was read, else 0.
int resolvedLinearisationPath(const SlotUse& slot, int printerId, char* out, int capacity);

} // namespace vyn
