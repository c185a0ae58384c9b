// Attribute rows for a user interface: the plain rows of a configuration,
// or the proof server's; and rows picked and relabelled through the list
// file "vexaconfigui.lst" of the configuration folder.
#include "ttessalinconfig/ConfigLibrary.h"
#include "ttessalinconfig/TTessalinConfig.h"

#include "Imported/RecordBaseShared/RecordBase.h"
#include "ttessalinconfig/TopicItems.h"
#include "Imported/HueDfeLinkShared/DfeLink.h"
#include "vynconnect/VynConnect.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

namespace ttc {

namespace {

constexpr const char* kListFile = "vexaconfigui.lst";

struct Rows
{
    std::vector<std::pair<std::string, std::string>> rows;
    bool noMemory = false;
};

// Plain rows of a local configuration.
Rows localRows(const TConfig& c)
{
    Rows r;
    const int n = c.Get_Number_Of_Attributes();
    if (n <= 0)
        return r;
    constexpr int kSize = 256;
    std::vector<std::vector<char>> buffers;
    std::vector<char*> pointers;
    try {
        buffers.reserve(static_cast<std::size_t>(2 * n));
        pointers.reserve(static_cast<std::size_t>(2 * n));
    } catch (const std::bad_alloc&) {
        std::fputs("Error while allocating the list of configurations attributes \n", stdout);
        r.noMemory = true;
        return r;
    }
    try {
        for (int i = 0; i < 2 * n; ++i) {
            buffers.emplace_back(kSize, '\0');
            pointers.push_back(buffers.back().data());
        }
    } catch (const std::bad_alloc&) {
        std::fputs("error while allocating memory to hold the configuration attributes \n", stdout);
        r.noMemory = true;
        return r;
    }
    const int written = c.Get_Attributes(pointers.data(), kSize);
    for (int i = 0; i < written; ++i)
        r.rows.emplace_back(buffers[static_cast<std::size_t>(2 * i)].data(),
                            buffers[static_cast<std::size_t>(2 * i + 1)].data());
    return r;
}

// Rows the proof server gives for a workflow (UI rows when ui is set).
// Pairs the caller's rows hold, for the bounded list call.
thread_local int tRowLimit = INT_MAX;

int serverRows(const char* name, char** out, int rowSize, bool ui)
{
    const char* server = serverNameOrNull();
    const int count = ui ? VynConnect_getNbrAttributesUI(server) : VynConnect_getNbrAttributes(server);
    if (count < 1)
        return 0;
    if (rowSize < 1 || !out)
        return kError;
    std::vector<char> names(static_cast<std::size_t>(count) * static_cast<std::size_t>(rowSize), '\0');
    std::vector<char> values(names.size(), '\0');
    std::vector<char*> namePtrs, valuePtrs;
    for (int i = 0; i < count; ++i) {
        namePtrs.push_back(names.data() + static_cast<std::size_t>(i) * static_cast<std::size_t>(rowSize));
        valuePtrs.push_back(values.data() + static_cast<std::size_t>(i) * static_cast<std::size_t>(rowSize));
    }
    const int got = ui ? VynConnect_getAttributesUI(name, namePtrs.data(), valuePtrs.data(), rowSize, server)
                       : VynConnect_getAttributes(name, namePtrs.data(), valuePtrs.data(), rowSize, server);
    const int n = std::min({got, count, tRowLimit});
    for (int i = 0; i < n; ++i) {
        namePtrs[static_cast<std::size_t>(i)][rowSize - 1] = '\0';
        valuePtrs[static_cast<std::size_t>(i)][rowSize - 1] = '\0';
        copyBounded(out[2 * i], static_cast<std::size_t>(rowSize), namePtrs[static_cast<std::size_t>(i)]);
        copyBounded(out[2 * i + 1], static_cast<std::size_t>(rowSize), valuePtrs[static_cast<std::size_t>(i)]);
    }
    return n > 0 ? n : 0;
}

// The list-file topic of an output type: its items as (attribute, label).
struct UiTopic
{
    bool opened = false;
    bool anyTopic = false;
    bool found = false;
    std::vector<std::pair<std::string, std::string>> items;
};

UiTopic readUiTopic(const std::string& outputType)
{
    UiTopic t;
    char* folder = TTESSALIN_Config_Get_VexaConfigPath();
    if (!folder)
        return t;
    const std::string path = joinPath(folder, kListFile);
    std::free(folder);
    RDB_RFILE* root = nullptr;
    RDB* db = rdb_open_push(path.c_str(), &root);
    if (!db)
        return t;
    t.opened = true;
    t.anyTopic = rdb_get_nr_topics(db, root) > 1;
    if (auto items = readTopicItems(db, root, outputType)) {
        t.found = true;
        t.items = std::move(*items);
    }
    rdb_close(db);
    return t;
}

void writeRow(char** out, int i, int rowSize, const std::string& name, const std::string& value)
{
    if (i >= tRowLimit)
        return;
    copyBounded(out[2 * i], static_cast<std::size_t>(rowSize), name);
    copyBounded(out[2 * i + 1], static_cast<std::size_t>(rowSize), value);
}

// The ten rows of a press.
int pressRows(const Found& f, char** out, int rowSize)
{
    CMSDFE_Link* press = state().pressHandle;
    CMSDFE_PressInfo info;
    if (CMSDFE_GetPressInfo(press, f.pressId, &info) != 0)
        return kError;
    std::string resolutions;
    for (const auto& [x, y] : info.resolutions)
        resolutions += formatC("%dx%d ", static_cast<int>(x * 25.4), static_cast<int>(y * 25.4));
    const std::pair<const char*, std::string> rows[] = {
        {"Configuration:", CMSDFE_GetFullPressName(press, f.pressId, f.cmsId)},
        {"Station:", info.station},
        {"Hotfolder:", info.hotFolder},
        {"Manufacturer:", info.manufacturer},
        {"Model:", info.model},
        {"Resolutions:", resolutions},
        {"Maximum printable width:", formatC("%3.1f", info.maxPrintableWidth)},
        {"Maximum printable height:", formatC("%3.1f", info.maxPrintableHeight)},
        {"Ink Limitation Set:", CMSDFE_GetInkLimit(press, f.pressId, f.cmsId)},
        {"Press Profile:", CMSDFE_GetProfile(press, f.pressId, f.cmsId)},
    };
    for (int i = 0; i < 10; ++i)
        writeRow(out, i, rowSize, rows[i].first, rows[i].second);
    return 10;
}

} // namespace

} // namespace ttc

using namespace ttc;

extern "C" {

int TTESSALIN_Get_Number_Of_Attributes(const char* config)
{
    return guarded("Exception occurred while getting the number of attributes for the configuration %s.\n", config,
                   [&] {
                       Found f;
                       if (const int r = lookup(config, f); r != 0)
                           return r;
                       if (f.kind == Kind::Local)
                           return state().list->configs[static_cast<std::size_t>(f.index)].Get_Number_Of_Attributes();
                       if (f.kind == Kind::Server)
                           return VynConnect_getNbrAttributes(serverNameOrNull());
                       return 0;
                   });
}

int TTESSALIN_Get_List_Of_Attributes(const char* config, char** rows, int rowSize)
{
    return guarded("Exception occurred while getting the list of attributes for the configuration %s.\n", config, [&] {
        Found f;
        if (const int r = lookup(config, f); r != 0)
            return r;
        if (f.kind == Kind::Local)
            return state().list->configs[static_cast<std::size_t>(f.index)].Get_Attributes(rows, rowSize);
        if (f.kind == Kind::Server)
            return serverRows(config, rows, rowSize, false);
        return 0;
    });
}

int TTESSALIN_Get_Number_Of_UI_List_Attributes(const char* config)
{
    return guarded("Exception occurred while getting the number of UI list attributes for the configuration %s.\n",
                   config, [&] {
                       Found f;
                       if (const int r = lookup(config, f); r != 0)
                           return r;
                       if (f.kind == Kind::Server)
                           return VynConnect_getNbrAttributesUI(serverNameOrNull());
                       if (f.kind == Kind::Press)
                           return 10;
                       const TConfig& c = state().list->configs[static_cast<std::size_t>(f.index)];
                       if (c.Is_Type(type::kDigitalPress))
                           return c.Get_Number_Of_Attributes();
                       const UiTopic topic = readUiTopic(c.outputType.value_or(std::string()));
                       return static_cast<int>(topic.items.size());
                   });
}

int TTESSALIN_Get_List_Of_UI_Attributes(const char* config, char** rows, int rowSize)
{
    return guarded(
        "Exception occurred while getting the number of attributes for the configuration %s.\n", config, [&] {
            LibraryState& s = state();
            if (!s.list)
                return static_cast<int>(kNotInitialised);
            if (rowSize < 1 || !rows)
                return static_cast<int>(kError);
            for (int i = 0; i < s.list->count; ++i) {
                const TConfig& c = s.list->configs[static_cast<std::size_t>(i)];
                if (!equalsCi(c.configName, config ? config : ""))
                    continue;
                const Rows plain = localRows(c);
                if (plain.noMemory)
                    return static_cast<int>(kNoMemory);
                if (plain.rows.empty())
                    continue;
                if (s.list->flavour == 2 || s.list->flavour == 3) {
                    for (std::size_t r = 0; r < plain.rows.size(); ++r)
                        writeRow(rows, static_cast<int>(r), rowSize, plain.rows[r].first, plain.rows[r].second);
                    return static_cast<int>(plain.rows.size());
                }
                const UiTopic topic = readUiTopic(c.outputType.value_or(std::string()));
                if (!topic.opened)
                    return -1;
                if (!topic.anyTopic || !topic.found || topic.items.empty())
                    return -2;
                int written = 0;
                for (const auto& [attribute, label] : topic.items)
                    for (const auto& [name, value] : plain.rows)
                        if (equalsCi(name, attribute)) {
                            writeRow(rows, written++, rowSize, label, value);
                            break;
                        }
                return written;
            }
            Found f;
            if (const int r = lookup(config, f); r != 0)
                return r;
            if (f.kind == Kind::Server)
                return serverRows(config, rows, rowSize, true);
            return pressRows(f, rows, rowSize);
        });
}

int TTESSALIN_Get_List_Of_UI_Attributes_Bounded(const char* config, char** rows, int rowSize, int maxPairs)
{
    if (maxPairs < 0)
        return static_cast<int>(kError);
    struct Limit
    {
        explicit Limit(int n) { tRowLimit = n; }
        ~Limit() { tRowLimit = INT_MAX; }
    } limit(maxPairs);
    const int r = TTESSALIN_Get_List_Of_UI_Attributes(config, rows, rowSize);
    return r < 0 ? r : std::min(r, maxPairs);
}

} // extern "C"
