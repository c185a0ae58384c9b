// Error and trace lines of the screening modules: module tag, key and the
// "(File %s line %d dd %s)" ending filled with source name, line and build date.
#pragma once

#include "dotsim/Feedback.h"

namespace dotsim {
inline const ModuleTag kScrselModule{"Qrnscrsel"};
inline const ModuleTag kScrdwlModule{"Qrnscrdwl_ssg"};
inline const ModuleTag kDgcgamModule{"Qrndgcgam"};
} // namespace dotsim

// fmt ends with the location's own " (File %s line %d dd %s)", as the texts
// are written.
#define DOTSIM_SCREEN_ERROR(module, tag, key, fmt, ...)                                                                \
    ::dotsim::reportModuleMessage(2, key, &(module), tag, fmt, ##__VA_ARGS__, (module).name, __LINE__, __DATE__)
#define SCRSEL_ERROR(fmt, ...) DOTSIM_SCREEN_ERROR(::dotsim::kScrselModule, "SCRSEL", 11, fmt, ##__VA_ARGS__)
#define SCRDWL_ERROR(fmt, ...) DOTSIM_SCREEN_ERROR(::dotsim::kScrdwlModule, "SCRDWL", 11, fmt, ##__VA_ARGS__)
#define DGCGAM_ERROR(fmt, ...) DOTSIM_SCREEN_ERROR(::dotsim::kDgcgamModule, "DGCGAM", 11, fmt, ##__VA_ARGS__)
#define SCREEN_TRACE(tag, fmt, ...) ::dotsim::printModuleInfo(0, 0, tag, fmt, ##__VA_ARGS__)
