// The presses of a front end, read from a press file.
#include "Imported/HueDfeLinkShared/DfeLink.h"

#include "Imported/WideFileShared/RegularFile.h"
#include "Imported/HueDfeLinkShared/LinkState.h"
#include "Imported/HueDfeLinkShared/PressList.h"

#include <cstdlib>
#include <sstream>
#include <strings.h>
#include <locale.h>
#include <stdlib.h>

namespace {

// Numbers of stored and sent texts are read in the C form, whatever locale
// the process runs in (a host program may set any).
double cStrtod(const char* text, char** end)
{
    // Created on first use and kept for the life of the process. Passing it to strtod_l leaves the
    // process locale alone; under a locale with a decimal comma, plain strtod would read "330.2"
    // as 330.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return strtod_l(text, end, c);
}

} // namespace

std::string CMSDFE_Trim(const std::string& s)
{
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos)
        return {};
    // The last position exists because a first one was found. For "  id " they are 2 and 3, so the
    // length is 3 - 2 + 1 = 2.
    return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

// A negative cms accepts any, and the first match in list order wins. The pointer leads into the
// link's list and holds only while that list is neither changed nor freed.
const CMSDFE_Press* CMSDFE_PressById(CMSDFE_Link* link, int id, int cms)
{
    const CMSDFE_PressList* list = CMSDFE_Presses(link);
    if (!list)
        return nullptr;
    for (const auto& p : list->presses)
        if (p.id == id && (cms < 0 || p.cms == cms))
            return &p;
    return nullptr;
}

// An empty or null path falls back to the environment variable. nullptr means no file could be
// read; a readable file without presses gives an empty list. The caller owns the result and
// releases it with CMSDFE_FreePressFile.
CMSDFE_PressList* CMSDFE_ReadPressFile(const char* path)
{
    std::string file = path ? path : "";
    if (file.empty())
        if (const char* env = std::getenv("ZQ_DFE_PRESSES"))
            file = env;
    std::string text, why;
    if (file.empty() || WideFile::ReadRegularFile(file, 16 << 20, text, why) != WideFile::RegularFileRead::Ok)
        return nullptr;
    std::istringstream in(text);
    auto* list = new CMSDFE_PressList;
    std::string line;
    while (std::getline(in, line)) {
        // Trimming first also removes the carriage return of files with CRLF line ends, which
        // would otherwise hide the closing bracket of a header.
        line = CMSDFE_Trim(line);
        if (line.empty() || line[0] == '#' || line[0] == ';')
            continue;
        // A bracketed line starts a new press, and the key lines after it fill that press until
        // the next header.
        if (line.front() == '[' && line.back() == ']') {
            list->presses.push_back(CMSDFE_Press{});
            list->presses.back().fullName = line.substr(1, line.size() - 2);
            continue;
        }
        const auto eq = line.find('=');
        // Keys before the first header belong to no press, and back() below needs a press in the
        // list.
        if (eq == std::string::npos || list->presses.empty())
            continue;
        // The line is split at its first '=', so a value may hold further ones. Keys are compared
        // with case; unknown ones are kept in other with their values.
        const std::string key = CMSDFE_Trim(line.substr(0, eq)), value = CMSDFE_Trim(line.substr(eq + 1));
        CMSDFE_Press& p = list->presses.back();
        if (key == "id")
            p.id = std::atoi(value.c_str());
        else if (key == "cms")
            p.cms = std::atoi(value.c_str());
        else if (key == "station")
            p.info.station = value;
        else if (key == "hotfolder")
            p.info.hotFolder = value;
        else if (key == "manufacturer")
            p.info.manufacturer = value;
        else if (key == "model")
            p.info.model = value;
        else if (key == "maxwidth")
            p.info.maxPrintableWidth = cStrtod(value.c_str(), nullptr);
        else if (key == "maxheight")
            p.info.maxPrintableHeight = cStrtod(value.c_str(), nullptr);
        else if (key == "inklimit")
            p.inkLimit = value;
        else if (key == "profile")
            p.profile = value;
        else if (key == "white")
            p.info.printsWhite = std::atoi(value.c_str()) != 0;
        else if (key == "doublestrike")
            p.info.doubleStrike = std::atoi(value.c_str()) != 0;
        else if (key == "resolutions") {
            // Pairs are separated by blanks: "600x600 1200x600" gives two resolutions. A word
            // without an x is skipped.
            std::istringstream pairs(value);
            std::string pair;
            while (pairs >> pair) {
                const auto x = pair.find('x');
                if (x != std::string::npos)
                    p.info.resolutions.emplace_back(cStrtod(pair.substr(0, x).c_str(), nullptr),
                                                    cStrtod(pair.substr(x + 1).c_str(), nullptr));
            }
        } else
            p.other.emplace_back(key, value);
    }
    return list;
}

void CMSDFE_FreePressFile(CMSDFE_PressList* list) { delete list; }

std::vector<std::string> CMSDFE_GetListOfFullPressNames(CMSDFE_Link* link, bool /*withInternal*/)
{
    std::vector<std::string> names;
    if (const CMSDFE_PressList* list = CMSDFE_Presses(link))
        for (const auto& p : list->presses)
            names.push_back(p.fullName);
    return names;
}

// Names match without regard to ASCII case, and the first match wins. Either output may be null;
// on failure neither is touched.
int CMSDFE_GetPressIdAndCMSID(CMSDFE_Link* link, const char* fullName, int* pressId, int* cmsId)
{
    const CMSDFE_PressList* list = CMSDFE_Presses(link);
    if (!list || !fullName)
        return -1;
    for (const auto& p : list->presses)
        if (::strcasecmp(p.fullName.c_str(), fullName) == 0) {
            if (pressId)
                *pressId = p.id;
            if (cmsId)
                *cmsId = p.cms;
            return 0;
        }
    return -1;
}

int CMSDFE_GetPressInfo(CMSDFE_Link* link, int pressId, CMSDFE_PressInfo* info)
{
    // The -1 accepts any cms, so when several entries share the id, the first one's info is
    // returned.
    const CMSDFE_Press* p = CMSDFE_PressById(link, pressId, -1);
    if (!p || !info)
        return -1;
    *info = p->info;
    return 0;
}

std::string CMSDFE_GetFullPressName(CMSDFE_Link* link, int pressId, int cmsId)
{
    const CMSDFE_Press* p = CMSDFE_PressById(link, pressId, cmsId);
    // An empty string stands for an unknown press as well as for one without a name; the two
    // getters below answer the same way.
    return p ? p->fullName : std::string();
}

std::string CMSDFE_GetInkLimit(CMSDFE_Link* link, int pressId, int cmsId)
{
    const CMSDFE_Press* p = CMSDFE_PressById(link, pressId, cmsId);
    return p ? p->inkLimit : std::string();
}

std::string CMSDFE_GetProfile(CMSDFE_Link* link, int pressId, int cmsId)
{
    const CMSDFE_Press* p = CMSDFE_PressById(link, pressId, cmsId);
    return p ? p->profile : std::string();
}
