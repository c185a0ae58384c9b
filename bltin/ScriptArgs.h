// What every built-in of the two plug-ins shares: reading its arguments,
// the bad-arguments message, making results, and the table entries.
#pragma once

#include "Imported/plugkit/Plugkit.h"

#include <string>
#include <vector>

#define BLTIN_EXPORT __attribute__((visibility("default")))

namespace bltin {

// Prints the bad-arguments message with the built-in's name; integer 0.
pk_value badArguments(const char* name);

inline bool isInt(pk_value v) { return pk_is_int(v); }
inline bool isString(pk_value v) { return pk_is_string(v); }
// The characters of a string argument; "" for anything else, so that an
// unchecked argument of the wrong type cannot be read as an address.
inline const char* text(pk_value v) { return isString(v) ? pk_chars(v) : ""; }
inline int integer(pk_value v) { return isInt(v) ? static_cast<int>(pk_int(v)) : 0; }
// A float object's double, an integer's value, else 0.
double number(pk_value v);

inline pk_value intResult(long r) { return pk_from_int(r); }
// A string value of the text up to its first NUL.
pk_value textResult(const char* text);
pk_value stringArray(const std::vector<std::string>& items);

// A built-in never lets an exception reach the host: it answers nil instead.
template <pk_value (*F)(int, pk_value*)>
pk_value guarded(int argc, pk_value* top)
{
    try {
        return F(argc, top);
    } catch (...) {
        return nil_obj();
    }
}

constexpr pk_entry entry(const char* name, uint32_t argc, pk_value (*fn)(int, pk_value*), uint8_t t1 = 0,
                         uint8_t t2 = 0, uint8_t t3 = 0, uint8_t t4 = 0)
{
    return pk_entry{PK_INTERFACE_TAG, sizeof(pk_entry), name, argc, fn, {t1, t2, t3, t4}};
}
constexpr uint8_t S = PK_ARG_STRING;
constexpr uint32_t ANY = PK_ANY_COUNT;

} // namespace bltin
