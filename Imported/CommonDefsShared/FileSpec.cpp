// File specification parts and file tests.
#include "Imported/CommonDefsShared/FileSpec.h"

#include <cerrno>
#include <cstdio>
#include <sstream>
#include <sys/stat.h>

namespace {

std::size_t lastSeparator(const std::string& path) { return path.find_last_of("/\\"); }

} // namespace

std::string fileNamePart(const std::string& path)
{
    const std::size_t sep = lastSeparator(path);
    return sep == std::string::npos ? path : path.substr(sep + 1);
}

std::string fparse(const char* spec, const char* fields)
{
    if (!spec || !fields)
        return {};
    const std::string path = spec;
    const std::size_t sep = lastSeparator(path);
    const std::string dir = sep == std::string::npos ? std::string() : path.substr(0, sep == 0 ? 1 : sep);
    const std::string file = fileNamePart(path);
    const std::size_t dot = file.rfind('.');
    const std::string name = dot == std::string::npos ? file : file.substr(0, dot);
    const std::string type = dot == std::string::npos ? std::string() : file.substr(dot);
    std::string out;
    std::istringstream words(fields);
    std::string word;
    while (words >> word) {
        if (word == "dir")
            out += dir;
        else if (word == "nam")
            out += name;
        else if (word == "typ")
            out += type;
    }
    return out;
}

bool ffspec(const char* spec)
{
    struct stat st;
    return spec && *spec && ::stat(spec, &st) == 0;
}

int fdelete(const char* spec)
{
    if (!spec || !*spec)
        return -1;
    if (std::remove(spec) == 0 || errno == ENOENT)
        return 0;
    return -1;
}
