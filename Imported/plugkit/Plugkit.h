// The proofing host's script engine as its plug-ins see it: script values,
// the constructors of result values, the built-in table format and the call
// that runs one statement of the host's script language.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#define PLUGKIT_EXPORT __attribute__((visibility("default")))

extern "C" {

// A script value: a small integer v as the word 2v+1, any other word the
// address of an engine object.
typedef uintptr_t pk_value;

// Type codes of engine objects (the byte at offset 2 of an object).
enum {
    PK_TYPE_NIL = 0,
    PK_TYPE_FLOAT = 2,
    PK_TYPE_ARRAY = 3,
    PK_TYPE_STRING = 4
};

// One entry of a plug-in's built-in table; the table ends with an all-zero
// entry.
struct pk_entry
{
    uint32_t tag;  // PK_INTERFACE_TAG
    uint32_t size; // sizeof(pk_entry)
    const char* name;
    uint32_t argc;                           // PK_ANY_COUNT: the built-in checks its arguments itself
    pk_value (*fn)(int argc, pk_value* top); // argument k is top[-k]
    uint8_t types[4];                        // PK_ARG_STRING: the host passes only strings there
};

// Result constructors. Strings take len characters (no terminator needed).
PLUGKIT_EXPORT pk_value nil_obj(void);
PLUGKIT_EXPORT pk_value str_obj(int len, const char* chars);
PLUGKIT_EXPORT pk_value cstr_obj(int len, const char* chars);
PLUGKIT_EXPORT pk_value flt_obj(double value);
PLUGKIT_EXPORT pk_value arr_obj(int n, pk_value fill);

// Runs one statement of the script language, from any thread; 0 when it ran,
// -1 when it is not a well-formed statement.
PLUGKIT_EXPORT int plugkit_exec(const char* statement, int reserved);

// Object accessors: the built-ins never reach into the layout themselves.
// pk_type is -1 for a small integer.
PLUGKIT_EXPORT int pk_type(pk_value v);
PLUGKIT_EXPORT const char* pk_chars(pk_value v);
PLUGKIT_EXPORT double pk_float(pk_value v);
PLUGKIT_EXPORT int pk_array_size(pk_value v);
PLUGKIT_EXPORT pk_value* pk_array_elements(pk_value v);
// Frees an object and the objects of its elements; nil and integers stay.
PLUGKIT_EXPORT void pk_free(pk_value v);

} // extern "C"

constexpr uint32_t PK_INTERFACE_TAG = 0x00038AD0u;
constexpr uint32_t PK_ANY_COUNT = 0xFFFFu;
constexpr uint8_t PK_ARG_STRING = 4;

inline bool pk_is_int(pk_value v) { return (v & 1u) != 0; }
// Arithmetic shift: the word of -1 is all ones.
inline long pk_int(pk_value v) { return static_cast<long>(static_cast<intptr_t>(v) >> 1); }
inline pk_value pk_from_int(long v) { return (static_cast<pk_value>(v) << 1) | 1u; }
inline bool pk_true(pk_value v) { return (v & ~pk_value(1)) != 0; }
inline bool pk_is_string(pk_value v) { return !pk_is_int(v) && pk_type(v) == PK_TYPE_STRING; }

namespace plugkit {

// The statements run so far, oldest first, and a way to forget them.
PLUGKIT_EXPORT std::vector<std::string> executedStatements();
PLUGKIT_EXPORT void clearExecutedStatements();
// Waits until a statement that contains part has run (counting those
// already run); true when one came within the time.
PLUGKIT_EXPORT bool waitForStatement(const std::string& part, int milliseconds);

} // namespace plugkit
