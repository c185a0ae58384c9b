// Logical names: an in-process overlay over the environment, and the text
// conversions and keyword lookup of the host's parameter interface.
#include "Imported/CommonDefsShared/LogicalNames.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <strings.h>
#include <locale.h>
#include <stdlib.h>

namespace {

// Numbers of stored and sent texts are read in the C form, whatever locale
// the process runs in (a host program may set any).
double cStrtod(const char* text, char** end)
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return strtod_l(text, end, c);
}

struct Overlay
{
    std::mutex lock;
    std::map<std::string, std::optional<std::string>> names; // nullopt: removed
};

Overlay& overlay()
{
    static Overlay o;
    return o;
}

std::optional<std::string> lookup(const char* name)
{
    if (!name || !*name)
        return std::nullopt;
    {
        Overlay& o = overlay();
        std::lock_guard<std::mutex> g(o.lock);
        auto it = o.names.find(name);
        if (it != o.names.end())
            return it->second;
    }
    if (const char* env = std::getenv(name))
        return std::string(env);
    return std::nullopt;
}

} // namespace

int lognam(const char* name, char* value, int capacity)
{
    if (!value || capacity <= 0)
        return 0;
    value[0] = '\0';
    std::optional<std::string> v = lookup(name);
    if (!v)
        return 0;
    size_t n = std::min(v->size(), size_t(capacity - 1));
    std::memcpy(value, v->data(), n);
    value[n] = '\0';
    return int(n);
}

int lognam(const char* name, char* value) { return lognam(name, value, 256); }

bool lognamDefined(const char* name) { return lookup(name).has_value(); }

void deflognam(const char* name, const char* value)
{
    if (!name || !*name)
        return;
    Overlay& o = overlay();
    std::lock_guard<std::mutex> g(o.lock);
    if (value)
        o.names[name] = std::string(value);
    else
        o.names[name] = std::nullopt;
}

int convai(const char* text)
{
    if (!text)
        return 0;
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    if (v > 2147483647L)
        return 2147483647;
    if (v < -2147483647L - 1)
        return -2147483647 - 1;
    return int(v);
}

double convad(const char* text) { return text ? cStrtod(text, nullptr) : 0.0; }

const KeywordEntry* findkeyword(const char* name, const KeywordList* list, int significant)
{
    if (!name || !list || !list->entries)
        return nullptr;
    for (int i = 0; i < list->count; ++i) {
        const KeywordEntry& e = list->entries[i];
        if (e.name && strncasecmp(e.name, name, size_t(significant > 0 ? significant : 1 << 20)) == 0)
            return &e;
    }
    return nullptr;
}

void typefl(const char* text, int number)
{
    if (!text)
        return;
    std::string out;
    for (const char* p = text; *p; ++p) {
        if (*p == '#')
            out += std::to_string(number);
        else
            out += *p;
    }
    std::printf("%s\n", out.c_str());
}

bool lognam(const char* name, std::string& value)
{
    std::optional<std::string> v = lookup(name);
    value = v.value_or(std::string());
    return v.has_value();
}

std::string lognamOr(const char* name) { return lookup(name).value_or(std::string()); }
