#pragma once
// The instrument table: identifiers and display names.
#include <cstdint>

// Identifier and display name of the chart's instrument, in stored order.
struct InstrumentName
{
    int32_t id;
    const char* name;
};
extern const InstrumentName kInstrumentNames[30];
// Display name of an identifier, or null when the table does not hold it.
const char* instrumentDisplayName(int32_t id);
