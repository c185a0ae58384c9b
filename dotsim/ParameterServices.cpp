// Parameter look-ups for output modules: lower-cased names, the host's
// keyword list first, then the logical names.
#include "dotsim/ParameterServices.h"

#include "dotsim/Feedback.h"

#include "Imported/CommonDefsShared/LogicalNames.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Answers settings look-ups by name and passes messages on, through one table of function pointers
// that the whole process shares. A typed look-up lower-cases the name, asks the table's keyword
// list and then falls back on the logical names; the pointer look-up goes to the logical names
// alone. The pointer handed out stays the same, so a second fill swaps the keyword list for
// everyone who already holds the table.
ParameterServices gTable{};
ParameterServices* gCurrent = nullptr;
char gMessage[1024];

// Lower-cased copy of a name, cut to capacity - 1 characters.
void lowered(const char* name, char* out, size_t capacity)
{
    std::snprintf(out, capacity, "%s", name ? name : "");
    dotsim::toLowerCase(out);
}

// The keyword's value when the list has it set, else null.
const char* keywordValue(const char* name)
{
    const KeywordEntry* e = findkeyword(name, gTable.keywords, 16);
    return e && e->value ? e->value : nullptr;
}

// Returns 1 when a source has the name, else 0 with *value left as it was. A found text goes to
// convert unchecked, even when it is empty.
template <typename T>
int getNumber(const char* name, T* value, T (*convert)(const char*))
{
    char n[80], v[80];
    lowered(name, n, sizeof n);
    if (const char* k = keywordValue(n)) {
        *value = convert(k);
        return 1;
    }
    if (lognam(n, v, sizeof v) == 0)
        return 0;
    *value = convert(v);
    return 1;
}

int getInt(const char* name, int* value) { return getNumber<int>(name, value, convai); }

int getDouble(const char* name, double* value) { return getNumber<double>(name, value, convad); }

int getStringN(const char* name, char* value, int capacity)
{
    if (!value || capacity <= 0)
        return 0;
    char n[2048], v[2048];
    lowered(name, n, sizeof n);
    const char* found = keywordValue(n);
    if (!found) {
        if (lognam(n, v, sizeof v) == 0)
            return 0;
        found = v;
    }
    // Unlike the numbers, an empty text counts as not set and leaves the caller's buffer alone.
    if (!*found)
        return 0;
    std::snprintf(value, size_t(capacity), "%s", found);
    return 1;
}

int getString(const char* name, char* value) { return getStringN(name, value, 256); }

int getPointer(const char* name, intptr_t* value)
{
    char n[80], v[101];
    lowered(name, n, sizeof n);
    if (lognam(n, v, sizeof v) == 0)
        return 0;
    intptr_t parsed = intptr_t(std::strtoll(v, nullptr, 10));
    *value = parsed;
    // A value of 0, or text without a leading number, still writes 0 to *value but is reported as
    // not found.
    return parsed != 0 ? 1 : 0;
}

int postMessage(unsigned type, const char* format, ...) ZQ_PRINTF_FORMAT(2, 3);
int postMessage(unsigned type, const char* format, ...)
{
    // Indexed by the message type, 1 to 5; the entry at 0 only fills the place, as the range test
    // below keeps it from being used.
    static const int kTypes[] = {
        -1, FEEDBACK_ERROR, FEEDBACK_WARNING, FEEDBACK_INFO, FEEDBACK_STATUS, FEEDBACK_FEEDBACK};
    gMessage[0] = '\0';
    if (format) {
        va_list args;
        va_start(args, format);
        std::vsnprintf(gMessage, sizeof gMessage, format, args);
        va_end(args);
    }
    if (type >= 1 && type <= 5)
        TESSALINFEEDBACK_Logging(gMessage, kTypes[type], 0);
    return 0;
}

} // namespace

namespace dotsim {

ParameterServices* fillParameterServices(const KeywordList* keywords)
{
    gTable.getIntParameter = getInt;
    gTable.getDoubleParameter = getDouble;
    gTable.getStringParameter = getString;
    gTable.getPointerParameter = getPointer;
    gTable.postMessage = postMessage;
    gTable.getStringParameterN = getStringN;
    gTable.keywords = keywords;
    gCurrent = &gTable;
    return gCurrent;
}

ParameterServices* parameterServices() { return gCurrent; }

} // namespace dotsim
