// Logical names and the small text conversions that go with them: values
// the host sets for a job, read before the process environment.
#pragma once

#include "Imported/CommonDefsShared/Export.h"

// Writes the value of a logical name into value (at most capacity - 1
// characters and a terminator) and returns its length; an unset name gives
// an empty value and 0. A name defined in-process with deflognam wins over
// the environment.
COMMONDEFS_API int lognam(const char* name, char* value, int capacity);
// Same with the fixed capacity of 256 the callers of the host's interface use.
COMMONDEFS_API int lognam(const char* name, char* value);
// True when the name is defined (possibly empty).
COMMONDEFS_API bool lognamDefined(const char* name);
// Defines a logical name for this process only (never the environment, so
// secrets set this way do not leak to child processes); null removes it.
COMMONDEFS_API void deflognam(const char* name, const char* value);

// Decimal text to int / double as the host's reader does (leading blanks,
// sign, digits; anything after the number is ignored; no digits give 0).
COMMONDEFS_API int convai(const char* text);
COMMONDEFS_API double convad(const char* text);

// A keyword of the host's parsed command line.
struct KeywordEntry
{
    const char* name;
    const char* value; // null when the keyword is given without a value
};
struct KeywordList
{
    const KeywordEntry* entries;
    int count;
};
// The entry of a keyword (compared without regard to case, at most
// significant characters), or null; an absent list finds nothing.
COMMONDEFS_API const KeywordEntry* findkeyword(const char* name, const KeywordList* list, int significant);

// Prints a text to standard output with '#' replaced by the number.
COMMONDEFS_API void typefl(const char* text, int number);

// ---- the same lookups for C++ callers
#include <string>

// The value of a logical name; false when it is not defined.
COMMONDEFS_API bool lognam(const char* name, std::string& value);
// The value, or an empty text when the name is not defined.
COMMONDEFS_API std::string lognamOr(const char* name);
