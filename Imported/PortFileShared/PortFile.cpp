// UNC names do not exist on Linux: a local path has none. File URLs, as
// press front ends name their hot folders, become the path they stand for:
// "file:///srv/hot" the local "/srv/hot", "file://host/share" the network
// name "\\host\share".
#include "Imported/PortFileShared/PortFile.h"

#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

namespace {

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The path of a file URL, percent escapes decoded; false for no file URL,
// a broken escape or an escaped NUL.
bool pathOfFileUrl(const std::string& url, std::string& out)
{
    static const char prefix[] = "file://";
    if (url.size() <= std::strlen(prefix) || url.compare(0, std::strlen(prefix), prefix) != 0)
        return false;
    std::string rest;
    for (std::size_t i = std::strlen(prefix); i < url.size(); ++i) {
        if (url[i] != '%') {
            rest += url[i];
            continue;
        }
        const int hi = i + 2 < url.size() ? hexValue(url[i + 1]) : -1;
        const int lo = i + 2 < url.size() ? hexValue(url[i + 2]) : -1;
        if (hi < 0 || lo < 0 || (hi == 0 && lo == 0))
            return false;
        rest += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    if (rest[0] == '/') {
        out = rest;
        return true;
    }
    out = "\\\\";
    for (char c : rest)
        out += c == '/' ? '\\' : c;
    return true;
}

} // namespace

int FileNameToUNC(const char* path, char* buffer, std::size_t size)
{
    if (buffer && size > 0)
        buffer[0] = '\0';
    std::string converted;
    if (!path || !buffer || !pathOfFileUrl(path, converted) || converted.size() + 1 > size)
        return 1;
    std::memcpy(buffer, converted.c_str(), converted.size() + 1);
    return 0;
}

std::string PFS_localPath(const char* path)
{
    if (!path)
        return {};
    const std::string text = path;
    if (text.size() < 3 || text[0] != '\\' || text[1] != '\\')
        return text;
    const char* root = std::getenv("ZQ_SHARE_ROOT");
    if (!root || !*root)
        return {};
    std::string rest = text.substr(2);
    for (char& c : rest)
        if (c == '\\')
            c = '/';
    // A network name never climbs out of the share root.
    if (rest.find("..") != std::string::npos)
        return {};
    return std::string(root) + "/" + rest;
}

bool PFS_isdir(const char* path)
{
    const std::string local = PFS_localPath(path);
    struct stat st;
    return !local.empty() && ::stat(local.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
