// Screen information over the optional dot-name table of the screen folder,
// a record database with the topic "dotnames" (key = display name).
#include "Imported/HalftoneInfoShared/ScreenInfo.h"

#include "Imported/WideFileShared/RegularFile.h"

#include "Imported/CommonDefsShared/LogicalNames.h"
#include "Imported/RecordBaseShared/RecordBase.h"

#include <iterator>
#include <map>
#include <string>
#include <strings.h>
#include <sys/stat.h>

namespace {

// Turns a folder text into a handle that answers display-name lookups by key. Opening expands the
// logical names, checks that the result is a directory and copies the parsed table into a map;
// lookups then use that map alone and do not go back to the disk. The map's order ignores case, so
// loading and lookup both treat "c" and "C" as one key.
struct NoCase
{
    bool operator()(const std::string& l, const std::string& r) const { return strcasecmp(l.c_str(), r.c_str()) < 0; }
};

// "%NAME%" replaced by the logical name's value; false for an unset name.
bool expand(const std::string& text, std::string& out)
{
    out.clear();
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t open = text.find('%', pos);
        if (open == std::string::npos) {
            out += text.substr(pos);
            break;
        }
        // With "%ROOT%/dots" open is 0 and close is 5: the value is appended, pos becomes 6 and
        // the next pass copies "/dots". Percent signs inside a value are not expanded again, since
        // the search runs over text only.
        const size_t close = text.find('%', open + 1);
        if (close == std::string::npos)
            return false;
        out += text.substr(pos, open - pos);
        char value[4096];
        if (lognam(text.substr(open + 1, close - open - 1).c_str(), value, sizeof value) <= 0)
            return false;
        out += value;
        pos = close + 1;
    }
    return !out.empty();
}

} // namespace

struct SCRINFO
{
    std::map<std::string, std::string, NoCase> names;
};

SCRINFO* scrinfo_open(const char* folder)
{
    std::string path;
    struct stat st;
    if (!folder || !expand(folder, path) || ::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return nullptr;
    auto* info = new SCRINFO;
    std::string text, why;
    const WideFile::RegularFileRead read =
        WideFile::ReadRegularFile(path + "/dotnames.rdb", rdb::kMaxFileBytes, text, why);
    // A missing table still gives a valid handle, with an empty map; any other read failure
    // refuses the folder.
    if (read == WideFile::RegularFileRead::Missing)
        return info;
    if (read != WideFile::RegularFileRead::Ok) {
        delete info;
        return nullptr;
    }
    const auto doc = rdb::parse(text.data(), text.size());
    if (!doc) {
        delete info;
        return nullptr;
    }
    // emplace keeps the first value of a repeated key, so a "C" after a "c" is dropped.
    for (const rdb::Topic& t : doc->topics)
        if (t.name == "dotnames")
            for (const rdb::Item& i : t.items)
                if (i.value)
                    info->names.emplace(i.key, *i.value);
    return info;
}

int scrinfo_close(SCRINFO* info)
{
    if (!info)
        return -1;
    delete info;
    return 0;
}

const char* scrinfo_dotname(SCRINFO* info, const char* key)
{
    if (!info || !key)
        return nullptr;
    auto it = info->names.find(key);
    return it == info->names.end() ? nullptr : it->second.c_str();
}
