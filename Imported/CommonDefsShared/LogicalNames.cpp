// Logical names as an in-process overlay over the environment.
#include "Imported/CommonDefsShared/LogicalNames.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

namespace {

std::mutex g_mutex;
std::map<std::string, std::string>& overlay()
{
    static std::map<std::string, std::string> names;
    return names;
}

} // namespace

bool lognam(const char* name, std::string& value)
{
    value.clear();
    if (!name || !*name)
        return false;
    {
        std::lock_guard lock(g_mutex);
        auto it = overlay().find(name);
        if (it != overlay().end()) {
            value = it->second;
            return true;
        }
    }
    const char* env = std::getenv(name);
    if (!env)
        return false;
    value = env;
    return true;
}

int lognam(const char* name, char* value, int size)
{
    if (value && size > 0)
        value[0] = '\0';
    std::string text;
    if (!lognam(name, text))
        return -1;
    if (value && size > 0) {
        const std::size_t n = std::min(text.size(), static_cast<std::size_t>(size - 1));
        std::memcpy(value, text.data(), n);
        value[n] = '\0';
    }
    return static_cast<int>(text.size());
}

std::string lognamOr(const char* name)
{
    std::string value;
    lognam(name, value);
    return value;
}

int deflognam(const char* name, const char* value)
{
    if (!name || !*name || !value)
        return -1;
    std::lock_guard lock(g_mutex);
    overlay()[name] = value;
    return 0;
}

void undeflognam(const char* name)
{
    if (!name)
        return;
    std::lock_guard lock(g_mutex);
    overlay().erase(name);
}
