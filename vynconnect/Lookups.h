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

} // namespace vyn
