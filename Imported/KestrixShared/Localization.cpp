// Key-to-text catalogues per domain, read from the registered packages.
#include "Imported/KestrixShared/Kestrix.h"

#include "Imported/WideFileShared/RegularFile.h"
#include "Imported/WideFileShared/WideFile.h"

#include <cstdio>
#include <ctime>
#include <sstream>
#include <map>
#include <sys/time.h>

namespace Kestrix {
namespace {

using Catalogue = std::map<std::string, std::string>;

std::mutex g_mutex;
std::map<std::string, Catalogue> g_catalogues; // by domain

std::string language()
{
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        std::string value;
        if (getenv_utf8(name, value) && !value.empty() && value != "C" && value != "POSIX")
            return value.substr(0, value.find_first_of("_.@"));
    }
    return "en";
}

std::string unescape(std::string text)
{
    // Most lines of a catalogue hold no escape: they are kept as they are,
    // and the others copied from their first backslash on.
    std::size_t i = text.find('\\');
    if (i == std::string::npos)
        return text;
    std::string out(text, 0, i);
    out.reserve(text.size());
    for (; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            const char n = text[++i];
            out += n == 'n' ? '\n' : n == 't' ? '\t' : n;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Entries already present win, so earlier files take precedence.
void readCatalogue(const std::string& path, Catalogue& into)
{
    std::string text, why;
    WideFile::ReadRegularFile(path, 64 << 20, text, why);
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        const auto tab = line.find('\t');
        if (tab == std::string::npos || tab == 0)
            continue;
        // Keys take the same escapes as texts: a key the program writes with a
        // line break is stored on one line.
        into.emplace(unescape(line.substr(0, tab)), unescape(line.substr(tab + 1)));
    }
}

const Catalogue& catalogue(const std::string& domain)
{
    auto it = g_catalogues.find(domain);
    if (it != g_catalogues.end())
        return it->second;
    Catalogue c;
    const std::string lang = language();
    for (const FileSpec& folder : Packages::GetInstance().Folders()) {
        const std::string base = WideFile::UnicodeToUtf8(folder.Path()) + "/Localization/";
        readCatalogue(base + lang + "/" + domain + ".strings", c);
        if (lang != "en")
            readCatalogue(base + "en/" + domain + ".strings", c);
    }
    return g_catalogues.emplace(domain, std::move(c)).first->second;
}

} // namespace

std::u16string Localization::GetString(const std::string& key, const std::string& domain, const std::string& /*unused*/)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    const Catalogue& c = catalogue(domain);
    const auto it = c.find(key);
    return WideFile::Utf8ToUnicode(it != c.end() ? it->second : key);
}

void Localization::Reload()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_catalogues.clear();
}

bool ISO8601Support::CurrentTime(char* buffer, std::size_t size)
{
    struct timeval tv
    {};
    ::gettimeofday(&tv, nullptr);
    struct tm local
    {};
    const time_t seconds = tv.tv_sec;
    if (!buffer || !::localtime_r(&seconds, &local))
        return false;
    long offset = local.tm_gmtoff / 60;
    const char sign = offset < 0 ? '-' : '+';
    if (offset < 0)
        offset = -offset;
    const int n = std::snprintf(buffer, size, "%04d-%02d-%02dT%02d:%02d:%02d.%03d%c%02ld:%02ld", local.tm_year + 1900,
                                local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                                static_cast<int>(tv.tv_usec / 1000), sign, offset / 60, offset % 60);
    return n > 0 && static_cast<std::size_t>(n) < size;
}

} // namespace Kestrix
