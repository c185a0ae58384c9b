// Paper linearisations (ticket type 10) and the quality settings of a
// printer model (type 11, one ticket per model with the model's id): the
// look-ups the linearisation, ink and device-creation exports share.
#pragma once

#include "vynconnect/ConnectionSlots.h"

#include <cstdint>
#include <vector>

namespace vyn {

// Ticket ids of a type in server order; empty when there are none or the
// list cannot be read.
std::vector<int32_t> ticketIdsOf(CDllInterface& d, int32_t type);

// The parts after the last "/" or "\" (the whole text without one) compared
// without regard to case; false when either text is null or empty.
bool sameFileName(const char* a, const char* b);

// The server's paper-profiles folder ("System/Folders/PaperProfiles" of the
// first system ticket) into out (2048 bytes); false when it does not read.
bool paperProfilesFolder(const SlotUse& slot, char* out);

// Id of the first printer-information ticket whose model name equals the
// name without regard to case; 0 for a null or empty name; -1 when the slot
// is not connected, there are no models or none matches.
int modelByName(const SlotUse& slot, const char* modelName);

// First paper linearisation (server order) serving the model (any model for
// -1) whose linearisation file has the same file name as file; -1 if none.
int paperLinearisationFor(const SlotUse& slot, int model, const char* file);

// Puts a paper linearisation in use on a printer under the quality-setting
// name: the name, its file and its resolutions. 1 done, 0 at the first failure.
int applyQualitySetting(const SlotUse& slot, int printer, int paperLinearisation, const char* name);

// Appends a quality setting made from a paper linearisation to the model's
// quality-setting ticket. 1 done, 0 at the first failed read or write.
int makeQualityOutputSetting(const SlotUse& slot, int model, int paperLinearisation, const char* name);

} // namespace vyn
