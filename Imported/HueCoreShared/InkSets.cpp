// Sets are numbered by which of the extra inks (4 orange, 5 green,
// 6 violet) join cyan, magenta, yellow and black.
#include "Imported/HueCoreShared/InkSets.h"

#include "Imported/CommonBitsShared/CommonBits.h"
#include "Imported/HueCoreShared/Private/ProcessData.h"
#include "Imported/HueCoreShared/ProcessProfiles.h"
#include "Imported/HueCoreShared/ProfileQueries.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <mutex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// Answers questions about ink sets from one constant table, and reads the names of a profile's
// inks. Ink lists are turned into ink numbers, sorted and compared with the table; queries by set
// number go through one lookup, whose null result becomes an empty or -1 answer. Set comparisons
// rely on ascending ink numbers, so the table rows must keep that order. Profile ink names are
// split from the sidecar on first use and kept with the process data under a mutex, and the two
// name getters share that result.
struct InkSet
{
    int number;
    std::vector<int> inks; // ink numbers, 0 cyan .. 8 violet, ascending
    const char* letters;
    const char* name; // the key of the set's display name
    int standard;     // orange stands for red, violet for blue
};

// The four process inks with at most one ink of each extra group: red or
// orange, green, blue or violet.
const InkSet kInkSets[] = {
    // clang-format off
    {0,  {0, 1, 2, 3},          "CMYK",    "CMYK",                           0},
    {1,  {0, 1, 2},             "CMY",     "CMY",                            1},
    {2,  {0, 1, 2, 3, 4},       "CMYKR",   "CMYK + RED",                     2},
    {3,  {0, 1, 2, 3, 5},       "CMYKO",   "CMYK + ORANGE",                  2},
    {4,  {0, 1, 2, 3, 6},       "CMYKG",   "CMYK + GREEN",                   4},
    {5,  {0, 1, 2, 3, 7},       "CMYKB",   "CMYK + BLUE",                    5},
    {6,  {0, 1, 2, 3, 8},       "CMYKV",   "CMYK + VIOLET",                  5},
    {7,  {0, 1, 2, 3, 4, 6},    "CMYKRG",  "CMYK + RED + GREEN",             7},
    {8,  {0, 1, 2, 3, 4, 7},    "CMYKRB",  "CMYK + RED + BLUE",              8},
    {9,  {0, 1, 2, 3, 4, 8},    "CMYKRV",  "CMYK + RED + VIOLET",            8},
    {10, {0, 1, 2, 3, 5, 6},    "CMYKOG",  "CMYK + ORANGE + GREEN",          7},
    {11, {0, 1, 2, 3, 5, 7},    "CMYKOB",  "CMYK + ORANGE + BLUE",           8},
    {12, {0, 1, 2, 3, 5, 8},    "CMYKOV",  "CMYK + ORANGE + VIOLET",         8},
    {13, {0, 1, 2, 3, 6, 7},    "CMYKGB",  "CMYK + GREEN + BLUE",            13},
    {14, {0, 1, 2, 3, 6, 8},    "CMYKGV",  "CMYK + GREEN + VIOLET",          13},
    {15, {0, 1, 2, 3, 4, 6, 7}, "CMYKRGB", "CMYK + RED + GREEN + BLUE",      15},
    {16, {0, 1, 2, 3, 4, 6, 8}, "CMYKRGV", "CMYK + RED + GREEN + VIOLET",    15},
    {17, {0, 1, 2, 3, 5, 6, 7}, "CMYKOGB", "CMYK + ORANGE + GREEN + BLUE",   15},
    {18, {0, 1, 2, 3, 5, 6, 8}, "CMYKOGV", "CMYK + ORANGE + GREEN + VIOLET", 15},
    // clang-format on
};

// Indexed by ink number: the position here is the number used in the ink lists of the sets, so the
// order must not change.
const char* const kProcessInks[] = {"cyan", "magenta", "yellow", "black", "red", "orange", "green", "blue", "violet"};
constexpr int kProcessInkCount = int(std::size(kProcessInks));

const InkSet* findSet(int inkSet)
{
    for (const auto& set : kInkSets)
        if (set.number == inkSet)
            return &set;
    return nullptr;
}
// The position is the number of the complement: red stands at 0, the number of cyan, and blue at
// 2, that of yellow.
const char* const kRgbInks[] = {"red", "green", "blue"};

// The ink number of a book ink (RGB primaries count as their complements),
// or -1.
int inkNumber(const char* book, const char* name)
{
    if (!book || !name)
        return -1;
    if (strcmp_ci(book, "process") == 0)
        for (int i = 0; i < kProcessInkCount; ++i)
            if (strcmp_ci(name, kProcessInks[i]) == 0)
                return i;
    // Proof servers name the extended-gamut inks of their devices in a book
    // of their own.
    if (strcmp_ci(book, "ZazuzirOdavez") == 0)
        for (int i = 4; i < kProcessInkCount; ++i)
            if (strcmp_ci(name, kProcessInks[i]) == 0)
                return i;
    if (std::strcmp(book, "rgb") == 0)
        for (int i = 0; i < 3; ++i)
            if (strcmp_ci(name, kRgbInks[i]) == 0)
                return i;
    return -1;
}

// "book/ink;book/ink;..." of a sidecar into the two name lists.
void splitInks(const std::string& text, std::vector<std::string>& books, std::vector<std::string>& names)
{
    std::stringstream in(text);
    std::string item;
    // An item without a slash is an ink with an empty book, so both lists grow together:
    // "process/Cyan;Gold" gives books "process" and "" and names "Cyan" and "Gold". The first
    // slash separates; a later one stays in the ink name.
    while (std::getline(in, item, ';')) {
        const auto slash = item.find('/');
        books.push_back(slash == std::string::npos ? std::string() : item.substr(0, slash));
        names.push_back(slash == std::string::npos ? item : item.substr(slash + 1));
    }
}

// Pointers into the process's name lists, made once per process data.
struct NamePointers
{
    std::vector<const char*> books, names;
};

const NamePointers* namePointers(const TProc* proc)
{
    if (!proc || !proc->data)
        return nullptr;
    // Processes made from inks are shared between handles and threads.
    static std::mutex lock;
    std::lock_guard<std::mutex> guard(lock);
    auto& d = *proc->data;
    if (d.cache)
        return static_cast<const NamePointers*>(d.cache.get());
    if (d.inkNames.empty() && d.sidecar.count("inks"))
        splitInks(d.sidecar.at("inks"), d.inkGroups, d.inkNames);
    // One name per channel is required. On a mismatch nothing is cached, but the split names stay,
    // so a later call does not append them a second time.
    if (d.inkNames.empty() || int(d.inkNames.size()) != d.channels)
        return nullptr;
    auto pointers = std::make_shared<NamePointers>();
    for (size_t i = 0; i < d.inkNames.size(); ++i) {
        pointers->books.push_back(d.inkGroups[i].c_str());
        pointers->names.push_back(d.inkNames[i].c_str());
    }
    // The pointers refer into the strings of inkGroups and inkNames, so those lists must not
    // change once this cache is set.
    d.cache = pointers;
    return pointers.get();
}

} // namespace

const char* const* TCMS_ProcGetGpN(const TProc* proc)
{
    const NamePointers* p = namePointers(proc);
    return p ? p->books.data() : nullptr;
}

const char* const* TCMS_ProcGetInkN(const TProc* proc)
{
    const NamePointers* p = namePointers(proc);
    return p ? p->names.data() : nullptr;
}

int TIDB_GetInkSetNumber(const TCMSLibraryPtr& library, int count, const char* const* books, const char* const* names,
                         bool)
{
    if (!library || !books || !names || count <= 0)
        return -1;
    std::vector<int> inks;
    for (int i = 0; i < count; ++i) {
        const int n = inkNumber(books[i], names[i]);
        if (n < 0)
            return -1;
        inks.push_back(n);
    }
    // The table lists inks in ascending order, so sorting makes the caller's order irrelevant. RGB
    // blue, red, green becomes 2, 0, 1, then 0, 1, 2, which is set 1. A repeated ink stays in the
    // list and matches no set.
    std::sort(inks.begin(), inks.end());
    for (const auto& set : kInkSets)
        if (set.inks == inks)
            return set.number;
    return -1;
}

// Reads the answer from the table's own column: 12, with orange and violet, gives 8, with red and
// blue.
int TIDB_StandardizeInkSetNumber(int inkSet)
{
    const InkSet* set = findSet(inkSet);
    return set ? set->standard : -1;
}

const char* TIDB_GetInkAbbreviationsInInkSet(int inkSet)
{
    const InkSet* set = findSet(inkSet);
    return set ? set->letters : "";
}

std::vector<TCMS::InkInfo> TIDB_GetInksInInkSet(int inkSet)
{
    std::vector<TCMS::InkInfo> inks;
    if (const InkSet* set = findSet(inkSet))
        for (int i : set->inks)
            inks.push_back({kProcessInks[i], "process"});
    return inks;
}

// Copies the names into the caller's arrays, at most capacity of them, cutting an ink name to 119
// bytes and a book name to 127. Returns -1 with count left at 0 when the profile's inks have no
// names.
int TCMSDB_ProcNameInfo(const char* name, int* count, char (*names)[120], char (*groups)[128], int capacity)
{
    if (!count || !names || !groups || capacity < 0)
        return -1;
    *count = 0;
    TProc* proc = TCMS_ProcDBNew(name);
    const char* const* inks = TCMS_ProcGetInkN(proc);
    const char* const* books = TCMS_ProcGetGpN(proc);
    const int n = inks && books ? std::min(TCMS_ProcGetNrInks(proc), capacity) : -1;
    for (int i = 0; i < n; ++i) {
        std::snprintf(names[i], 120, "%s", inks[i]);
        std::snprintf(groups[i], 128, "%s", books[i]);
    }
    // The name pointers belong to the process data, so the handle is released after the copying.
    TCMS_ProcKill(proc);
    if (n < 0)
        return -1;
    *count = n;
    return 0;
}

std::string TIDB_InkSetNumberToInkSetName(int inkSet)
{
    const InkSet* set = findSet(inkSet);
    return set ? set->name : std::string();
}

std::set<int> TIDB_GetSubsetsOfInkSet(int inkSet, int)
{
    std::set<int> subsets;
    const InkSet* whole = findSet(inkSet);
    if (!whole)
        return subsets;
    // std::includes needs both lists ascending, as the table keeps them. Set 7 has inks 0, 1, 2,
    // 3, 4, 6 and so contains sets 0, 1, 2 and 4.
    for (const InkSet& set : kInkSets)
        if (set.number != inkSet
            && std::includes(whole->inks.begin(), whole->inks.end(), set.inks.begin(), set.inks.end()))
            subsets.insert(set.number);
    return subsets;
}

std::vector<int> TIDB_MapInkSets(int from, int to)
{
    const InkSet* source = findSet(from);
    const InkSet* target = findSet(to);
    std::vector<int> map;
    if (!source || !target)
        return map;
    bool shared = false;
    // From 7 to 10 the result is 0, 1, 2, 3, -1, 5: red is missing from the target, and green
    // stands at position 5 there.
    for (const int ink : source->inks) {
        const auto it = std::find(target->inks.begin(), target->inks.end(), ink);
        map.push_back(it == target->inks.end() ? -1 : int(it - target->inks.begin()));
        shared = shared || it != target->inks.end();
    }
    if (!shared)
        map.clear();
    return map;
}
