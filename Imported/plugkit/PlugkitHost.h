// The proofing host's side of a plug-in: loads a built-in library, reads
// its table and calls its built-ins with script values, as the host's
// script thread does. Used by tests and the demo.
#pragma once

#include "Imported/plugkit/Plugkit.h"

#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace plugkit {

// A script value on the host's side, freed of engine objects.
struct Value
{
    enum Kind {
        Nil,
        Int,
        Float,
        String,
        Array
    };
    Kind kind = Nil;
    long i = 0;
    double f = 0.0;
    std::string s;
    std::vector<Value> items;

    static Value nil() { return Value{}; }
    static Value integer(long v) { return Value{Int, v, 0.0, {}, {}}; }
    static Value real(double v) { return Value{Float, 0, v, {}, {}}; }
    static Value string(std::string v) { return Value{String, 0, 0.0, std::move(v), {}}; }
    static Value array(std::vector<Value> v) { return Value{Array, 0, 0.0, {}, std::move(v)}; }
    bool operator==(const Value&) const = default;
};
PLUGKIT_EXPORT std::ostream& operator<<(std::ostream& out, const Value& v);

// The host refused a call (unknown name, wrong count or type).
struct CallRefused : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

class PLUGKIT_EXPORT Host
{
public:
    // Loads "lib<name>.so" (from this library's folder first, then the
    // normal search path) and reads the table its entry point <name> returns.
    // Throws std::runtime_error when the library, its entry point or a
    // well-formed table is missing.
    explicit Host(const std::string& name);

    const std::vector<pk_entry>& entries() const { return entries_; }
    // The raw table as the plug-in holds it, end entry included.
    const pk_entry* table() const { return table_; }

    enum class Checks {
        Host, // refuse a wrong fixed count or a non-string where a string is due
        Raw   // pass anything, to exercise the built-ins' own checks
    };
    // Calls a built-in; the arguments are freed (and their memory poisoned by
    // the allocator) right after the call, as the host frees them.
    Value call(const std::string& name, const std::vector<Value>& args, Checks checks = Checks::Host) const;

private:
    const pk_entry* table_ = nullptr;
    std::vector<pk_entry> entries_;
};

} // namespace plugkit
