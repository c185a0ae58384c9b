// Loading a built-in library and calling its entries with engine values.
#include "Imported/plugkit/PlugkitHost.h"

#include <dlfcn.h>

#include <cstring>
#include <filesystem>

namespace plugkit {

namespace {

pk_value toEngine(const Value& v)
{
    switch (v.kind) {
    case Value::Nil: return nil_obj();
    case Value::Int: return pk_from_int(v.i);
    case Value::Float: return flt_obj(v.f);
    case Value::String: return str_obj(static_cast<int>(v.s.size()), v.s.data());
    case Value::Array: {
        pk_value a = arr_obj(static_cast<int>(v.items.size()), nil_obj());
        pk_value* e = pk_array_elements(a);
        for (size_t k = 0; k < v.items.size(); ++k)
            e[k] = toEngine(v.items[k]);
        return a;
    }
    }
    return nil_obj();
}

Value fromEngine(pk_value w)
{
    if (pk_is_int(w))
        return Value::integer(pk_int(w));
    switch (pk_type(w)) {
    case PK_TYPE_STRING: return Value::string(pk_chars(w));
    case PK_TYPE_FLOAT: return Value::real(pk_float(w));
    case PK_TYPE_ARRAY: {
        std::vector<Value> items;
        const pk_value* e = pk_array_elements(w);
        for (int k = 0; k < pk_array_size(w); ++k)
            items.push_back(fromEngine(e[k]));
        return Value::array(std::move(items));
    }
    default: return Value::nil();
    }
}

void* openLibrary(const std::string& file)
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&nil_obj), &info) && info.dli_fname) {
        auto own = std::filesystem::path(info.dli_fname).parent_path() / file;
        if (void* h = dlopen(own.c_str(), RTLD_NOW | RTLD_LOCAL))
            return h;
    }
    return dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
}

} // namespace

std::ostream& operator<<(std::ostream& out, const Value& v)
{
    switch (v.kind) {
    case Value::Nil: return out << "nil";
    case Value::Int: return out << v.i;
    case Value::Float: return out << v.f << 'f';
    case Value::String: return out << '"' << v.s << '"';
    case Value::Array:
        out << '[';
        for (size_t k = 0; k < v.items.size(); ++k)
            out << (k ? ", " : "") << v.items[k];
        return out << ']';
    }
    return out;
}

Host::Host(const std::string& name)
{
    // Kept loaded for the process: a proof thread of the plug-in may outlive
    // the host object.
    void* handle = openLibrary("lib" + name + ".so");
    if (!handle)
        throw std::runtime_error("cannot load lib" + name + ".so: " + dlerror());
    using EntryPoint = const pk_entry* (*)();
    auto entry = reinterpret_cast<EntryPoint>(dlsym(handle, name.c_str()));
    if (!entry)
        throw std::runtime_error("lib" + name + ".so has no entry point " + name);
    table_ = entry();
    if (!table_)
        throw std::runtime_error(name + " returned no table");
    static const pk_entry kEnd{};
    for (const pk_entry* e = table_;; ++e) {
        if (std::memcmp(e, &kEnd, sizeof kEnd) == 0)
            break;
        if (e->tag != PK_INTERFACE_TAG || e->size != sizeof(pk_entry) || !e->name || !e->fn)
            throw std::runtime_error(name + ": malformed table entry " + std::to_string(entries_.size()));
        entries_.push_back(*e);
        if (entries_.size() > 4096)
            throw std::runtime_error(name + ": table has no end entry");
    }
}

Value Host::call(const std::string& name, const std::vector<Value>& args, Checks checks) const
{
    const pk_entry* entry = nullptr;
    for (const pk_entry& e : entries_)
        if (name == e.name)
            entry = &e;
    if (!entry)
        throw CallRefused("no built-in " + name);
    if (checks == Checks::Host && entry->argc != PK_ANY_COUNT) {
        if (args.size() != entry->argc)
            throw CallRefused(name + ": wrong number of arguments");
        for (size_t k = 0; k < args.size() && k < 4; ++k)
            if (entry->types[k] == PK_ARG_STRING && args[k].kind != Value::String)
                throw CallRefused(name + ": argument " + std::to_string(k + 1) + " must be a string");
    }
    // Argument k is top[-k]: the first argument lies just below top.
    std::vector<pk_value> stack(args.size() + 1);
    const size_t n = args.size();
    for (size_t k = 0; k < n; ++k)
        stack[n - 1 - k] = toEngine(args[k]);
    pk_value result = entry->fn(static_cast<int>(n), stack.data() + n);
    Value out = fromEngine(result);
    bool resultIsArgument = false;
    for (size_t k = 0; k < n; ++k)
        resultIsArgument = resultIsArgument || stack[k] == result;
    if (!resultIsArgument)
        pk_free(result);
    for (size_t k = 0; k < n; ++k)
        pk_free(stack[k]);
    return out;
}

} // namespace plugkit
