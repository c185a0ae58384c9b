// Folder names in network form to file URLs.
#include "Imported/PortFileShared/DirNameToURL.h"

#include <cstring>
#include <string>

namespace {

bool isSeparator(char c) { return c == '\\' || c == '/'; }

void appendEncoded(std::string& out, char c)
{
    unsigned char u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u > 0x7e || c == '%' || c == '#' || c == '?') {
        static const char hex[] = "0123456789ABCDEF";
        out += '%';
        out += hex[u >> 4];
        out += hex[u & 0x0f];
    } else {
        out += c;
    }
}

} // namespace

int DirNameToURL(const char* dirName, char* url, std::size_t size)
{
    if (url && size > 0)
        url[0] = '\0';
    if (!dirName || !url || size == 0 || !isSeparator(dirName[0]) || !isSeparator(dirName[1]))
        return 1;
    const char* p = dirName + 2;
    std::string out = "file://";
    size_t hostStart = out.size();
    for (; *p && !isSeparator(*p); ++p)
        appendEncoded(out, *p);
    if (out.size() == hostStart)
        return 1;
    out += '/';
    for (; *p; ++p) {
        if (isSeparator(*p)) {
            if (out.back() != '/')
                out += '/';
        } else {
            appendEncoded(out, *p);
        }
    }
    if (out.back() != '/')
        out += '/';
    if (out.size() >= size)
        return 1;
    std::memcpy(url, out.c_str(), out.size() + 1);
    return 0;
}
