// Names of overprint charts that the library keeps for old charts but the
// program never lists, and whether a chart name is taken.
#pragma once

#include <string>

const char* legacyLayoutName();
// Byte for byte: the legacy name in other capitals is no reserved name.
bool isLegacyLayoutName(const std::string& name);
bool isEciClassicLayoutName(const std::string& name);
// Either of the two names above.
bool isReservedLayoutName(const std::string& name);
// A listed chart, stored or shown under the name byte for byte, or a
// reserved layout has the name: the library stores and finds its layouts
// by their exact names, and the list shows charts by their shown names.
// The names of the chart stored as renamed do not count, so another
// spelling of a chart's own name is free for it.
bool isLayoutNameTaken(const std::string& name, const std::string& renamed = std::string());
