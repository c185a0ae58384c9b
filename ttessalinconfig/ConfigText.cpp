// Text helpers of the configuration library.
#include "ttessalinconfig/ConfigText.h"

#include "Imported/CommonBitsShared/CommonBits.h"
#include "Imported/CommonDefsShared/LogicalNames.h"
#include "Imported/HueKernelShared/IllegalCharacters.h"

#include <algorithm>
#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <unistd.h>
#include <vector>

namespace ttc {

namespace {

locale_t cLocale()
{
    static locale_t loc = newlocale(LC_ALL_MASK, "C", nullptr);
    return loc;
}

// Runs body with the "C" locale for this thread.
template <class F>
auto withCLocale(F&& body)
{
    const locale_t previous = uselocale(cLocale());
    auto result = body();
    uselocale(previous);
    return result;
}

} // namespace

bool equalsCi(const std::string& a, const std::string& b) { return strcmp_ci(a.c_str(), b.c_str()) == 0; }

bool equalsCi(const std::string& a, const char* b) { return b && strcmp_ci(a.c_str(), b) == 0; }

bool equalsCi(const char* a, const char* b) { return a && b && strcmp_ci(a, b) == 0; }

bool equalsCi(const Text& a, const char* b) { return a && b && strcmp_ci(a->c_str(), b) == 0; }

bool startsWithCi(const std::string& text, const std::string& prefix)
{
    return text.size() >= prefix.size() && equalsCi(text.substr(0, prefix.size()), prefix);
}

std::string formatC(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    const int n = withCLocale([&] { return std::vsnprintf(nullptr, 0, format, args); });
    std::string out(n > 0 ? static_cast<std::size_t>(n) : 0, '\0');
    if (n > 0)
        withCLocale([&] { return std::vsnprintf(out.data(), out.size() + 1, format, again); });
    va_end(again);
    va_end(args);
    return out;
}

int leadingInt(const std::string& text)
{
    const long v = std::strtol(text.c_str(), nullptr, 10);
    if (v > 2147483647L)
        return 2147483647;
    if (v < -2147483647L - 1)
        return -2147483647 - 1;
    return static_cast<int>(v);
}

double leadingDouble(const std::string& text) { return strtod_l(text.c_str(), nullptr, cLocale()); }

bool isValidUtf8(const std::string& text)
{
    std::size_t i = 0;
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    while (i < text.size()) {
        const unsigned char c = s[i];
        std::size_t extra = 0;
        if (c < 0x80)
            extra = 0;
        else if ((c & 0xE0) == 0xC0 && c >= 0xC2)
            extra = 1;
        else if ((c & 0xF0) == 0xE0)
            extra = 2;
        else if ((c & 0xF8) == 0xF0 && c <= 0xF4)
            extra = 3;
        else
            return false;
        if (extra > 0 && i + extra >= text.size())
            return false;
        for (std::size_t k = 1; k <= extra; ++k)
            if ((s[i + k] & 0xC0) != 0x80)
                return false;
        i += extra + 1;
    }
    return true;
}

Text localToUtf8(const Text& text)
{
    if (!text || text->empty()) {
        std::fputs("Input string is invalid\n", stdout);
        return std::nullopt;
    }
    if (isValidUtf8(*text))
        return text;
    std::string out;
    out.reserve(text->size() * 2 + 2);
    for (unsigned char c : *text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

void copyBounded(char* out, std::size_t capacity, const std::string& text)
{
    if (!out || capacity < 1)
        return;
    const std::size_t n = std::min(text.size(), capacity - 1);
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
}

void copyPadded(char* out, int max, const std::string& text)
{
    if (!out || max < 1)
        return;
    const std::size_t room = static_cast<std::size_t>(max - 1);
    const std::size_t n = std::min(text.size(), room);
    std::memcpy(out, text.data(), n);
    std::memset(out + n, 0, room - n);
}

const char* const kIllegalNameCharacters = "$% ./\\*[]@?:|#<>\";";

std::optional<std::string> encodeName(const std::string& text)
{
    std::vector<char> buffer(text.size() * 3 + 1);
    if (TCMS_EncodeIllegalCharacters(text.c_str(), buffer.data(), buffer.size(), kIllegalNameCharacters) != 0)
        return std::nullopt;
    return std::string(buffer.data());
}

std::optional<std::string> decodeName(const std::string& text)
{
    char buffer[308];
    if (TCMS_DecodeIllegalCharacters(text.c_str(), buffer, sizeof buffer) != 0)
        return std::nullopt;
    return std::string(buffer);
}

std::string computerName()
{
    std::string name;
    if (lognam("COMPUTERNAME", name) && !name.empty())
        return name;
    char host[256] = {};
    if (::gethostname(host, sizeof host - 1) == 0)
        return host;
    return {};
}

std::string temporaryFolder()
{
    for (const char* name : {"ZQ_TESSALIN_TMP", "TMP"}) {
        const std::string value = lognamOr(name);
        if (!value.empty())
            return value;
    }
    // There is no drive C here: the system's own temporary folder stands in
    // for it, and the message says which folder that is.
    std::string folder = lognamOr("TMPDIR");
    if (folder.empty())
        folder = "/tmp";
    std::fputs("Environment var TMP not found\n will take C drive as directory for temp files\n", stdout);
    std::printf(" (on this system: %s)\n", folder.c_str());
    return folder;
}

std::optional<std::string> dataFolder()
{
    for (const char* name : {"ZQ_TESSALIN_CONFIGURATION", "ZQ_DATA_TESSALIN"}) {
        const std::string value = lognamOr(name);
        if (!value.empty())
            return value;
    }
    return std::nullopt;
}

std::string joinPath(const std::string& folder, const std::string& name)
{
    if (folder.empty())
        return name;
    if (folder.back() == '/' || folder.back() == '\\')
        return folder + name;
    return folder + "/" + name;
}

bool debugSwitch() { return leadingInt(lognamOr("ZQ_TESSALIN_DEBUG")) != 0; }

} // namespace ttc
