// UNC names do not exist on Linux: every conversion fails honestly.
#include "Imported/PortFileShared/PortFile.h"

#include <cstdlib>
#include <sys/stat.h>

int FileNameToUNC(const char* /*path*/, char* buffer, std::size_t size)
{
    if (buffer && size > 0)
        buffer[0] = '\0';
    return 1;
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
