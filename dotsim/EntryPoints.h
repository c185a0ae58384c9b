// The renderer's entry points: a proof ticket or a merge ticket, as a file
// or as a ticket object, rendered with the host's feedback context.
#pragma once

#include "dotsim/Export.h"
#include "dotsim/OutputJob.h"

extern "C" {
// 0 on success, -1 on failure (ERR lines and the last-error text say why).
DOTSIM_EXPORT int DotSim(char* ticketPath, void* feedback);
DOTSIM_EXPORT int DotSimMerge(char* mergeTicketPath, void* feedback);
DOTSIM_EXPORT int DotSimTicketObj(void* ticket, void* feedback, extra_dotsim_options* extra);
DOTSIM_EXPORT int DotSimTicketObjMerge(void* mergeTicket, void* feedback);
}

namespace dotsim {

// The keep-ticket switch: the value of ZQ_TESSALIN_KEEP_TICKET (0 when
// undefined); a positive value writes the ticket into the temporary folder
// under its output name, 2 also asks for no proof.
int keepTicket(const void* ticket, bool merge);

} // namespace dotsim
