// The service table handed to output modules and extensions: settings by
// name (keyword list first, then logical names) and a message function into
// the renderer's feedback.
#pragma once

#include "ZQTypes/zq_format.h"

#include <cstdint>

struct KeywordList;

struct ParameterServices
{
    int (*getIntParameter)(const char* name, int* value);
    int (*getDoubleParameter)(const char* name, double* value);
    int (*getStringParameter)(const char* name, char* value); // capacity 256
    // The logical name's value as a whole number wide enough for an address
    // (a 32-bit int cannot hold one here).
    int (*getPointerParameter)(const char* name, intptr_t* value);
    int (*postMessage)(unsigned type, const char* format, ...) ZQ_PRINTF_FORMAT(2, 3);
    int (*getStringParameterN)(const char* name, char* value, int capacity);
    const KeywordList* keywords;
};

namespace dotsim {

// Fills the process-wide table with the keyword list (or none) and makes it
// the current one.
ParameterServices* fillParameterServices(const KeywordList* keywords);
// The current table (null before it is filled).
ParameterServices* parameterServices();

} // namespace dotsim
