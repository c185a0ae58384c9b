// Device dimensions, resolutions and device capabilities of a configuration.
#include "ttessalinconfig/Accessor.h"
#include "ttessalinconfig/ConfigText.h"
#include "ttessalinconfig/TTessalinConfig.h"

#include "Imported/HueDfeLinkShared/DfeLink.h"
#include "Imported/HueDfeLinkShared/PressInks.h"
#include "vynconnect/VynConnect.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

using namespace ttc;

namespace {

double toMillimetres(double value, int unit)
{
    switch (unit) {
    case 1: return value * 10.0;
    case 2: return value * 25.4;
    default: return value;
    }
}

// The press's first resolution in dots per inch, the larger of x and y;
// false without press information or resolutions.
bool pressResolution(int pressId, double& dpi)
{
    CMSDFE_PressInfo info;
    if (CMSDFE_GetPressInfo(state().pressHandle, pressId, &info) != 0 || info.resolutions.empty())
        return false;
    dpi = std::max(info.resolutions.front().first * 25.4, info.resolutions.front().second * 25.4);
    return true;
}

struct MediaSize
{
    double width = 0.0, height = 0.0;
};

MediaSize serverMedia(const char* name, const char* server)
{
    MediaSize m;
    char media[kTextSize] = {};
    if (VynConnect_getMediaset(name, media, &m.width, &m.height, server) == 0)
        m = MediaSize();
    return m;
}

// One value of the device dimensions: width, height or unit.
int getDimension(const char* config, double* out, bool width, const char* message)
{
    Answers a;
    a.local = [&](TConfig& c, int) -> int {
        put(out, toMillimetres(width ? c.paper.width : c.paper.height, c.paper.unit));
        return kOk;
    };
    a.server = [&](const char* name, const char* server) -> int {
        const MediaSize m = serverMedia(name, server);
        put(out, width ? m.width : m.height);
        return kOk;
    };
    a.press = [&](const Found& press) -> int {
        CMSDFE_PressInfo info;
        if (CMSDFE_GetPressInfo(state().pressHandle, press.pressId, &info) != 0)
            return kError;
        put(out, width ? info.maxPrintableWidth : info.maxPrintableHeight);
        return kOk;
    };
    return withConfig(config, Rule{message}, a);
}

// Gathers distinct values in the order met.
struct Resolutions
{
    std::vector<double> values;
    void add(double v)
    {
        if (std::find(values.begin(), values.end(), v) == values.end())
            values.push_back(v);
    }
};

} // namespace

extern "C" {

int TTESSALIN_Config_Get_Device_Dimensions(const char* config, int* standardFormat, char** paperFormat, double* width,
                                           double* height, int* unit)
{
    auto deliver = [&](int standard, const std::string& format, double w, double h, int u) {
        char* text = allocatedCopy(format);
        put(standardFormat, standard);
        if (paperFormat)
            *paperFormat = text;
        else
            std::free(text);
        put(width, w);
        put(height, h);
        put(unit, u);
    };
    Answers a;
    a.local = [&](TConfig& c, int) -> int {
        const PaperRecord& p = c.paper;
        const bool named = p.format && !p.format->empty();
        deliver(p.selection != 1 ? 1 : 0, named ? *p.format : std::string("Job"), toMillimetres(p.width, p.unit),
                toMillimetres(p.height, p.unit), p.unit);
        return kOk;
    };
    a.server = [&](const char* name, const char* server) -> int {
        const MediaSize m = serverMedia(name, server);
        deliver(1, "Job", m.width, m.height, 0);
        return kOk;
    };
    a.press = [&](const Found& press) -> int {
        CMSDFE_PressInfo info;
        if (CMSDFE_GetPressInfo(state().pressHandle, press.pressId, &info) != 0)
            return kError;
        deliver(1, "User Defined", info.maxPrintableWidth, info.maxPrintableHeight, 0);
        return kOk;
    };
    return withConfig(config, Rule{"Exception occurred while getting device dimension of configuration %s \n"}, a);
}

int TTESSALIN_Config_Get_Device_Dimensions_Width(const char* config, double* width)
{
    return getDimension(config, width, true,
                        "Exception occurred while getting device dimension width of configuration %s \n");
}

int TTESSALIN_Config_Get_Device_Dimensions_Height(const char* config, double* height)
{
    return getDimension(config, height, false,
                        "Exception occurred while getting device dimension height of configuration %s \n");
}

int TTESSALIN_Config_Get_Device_Dimensions_Unit(const char* config, int* unit)
{
    Answers a;
    a.local = [&](TConfig& c, int) -> int {
        put(unit, c.paper.unit);
        return kOk;
    };
    a.serverDefault = [&] { put(unit, 0); };
    a.pressDefault = a.serverDefault;
    return withConfig(config, Rule{"Exception occurred while getting device dimension unit of configuration %s \n"}, a);
}

int TTESSALIN_Config_Set_Device_Dimensions(const char* config, int selection, const char* paperFormat, double height,
                                           double width, int unit, int rollFed)
{
    Answers a;
    a.local = [&](TConfig& c, int index) -> int {
        TConfig copy = c;
        PaperRecord paper = copy.paper;
        paper.Set_Feed(rollFed == 1 ? 0 : 1);
        paper.selection = selection;
        if (paperFormat && *paperFormat)
            paper.Set_Format(paperFormat);
        if (static_cast<unsigned>(unit) <= 2u)
            paper.Set_Dimensions(height, width, unit);
        copy.paper = paper;
        storeCopy(index, copy);
        return kOk;
    };
    a.press = refusePress;
    return withConfig(config, Rule{"Exception occurred while setting device dimensions of configuration %s \n"}, a);
}

int TTESSALIN_Config_Get_All_Resolutions(int* count, char* list)
{
    try {
        LibraryState& s = state();
        if (!s.list)
            return kNotInitialised;
        Resolutions found;
        for (int i = 0; i < s.list->count; ++i)
            found.add(s.list->configs[static_cast<std::size_t>(i)].resolution);
        const int flavour = s.list->flavour;
        if ((flavour == -1 || flavour == 0) && s.serverName) {
            const char* server = s.serverName->c_str();
            const int n = VynConnect_getNbrWorkflows(server);
            if (n > 0) {
                std::vector<char> fields(static_cast<std::size_t>(n) * 256, '\0');
                char* base = fields.data();
                const int rows = std::min(VynConnect_getWorkflowNamesBounded(&base, 256, n, server), n);
                for (int i = 0; i < rows; ++i) {
                    char* name = base + static_cast<std::size_t>(i) * 256;
                    name[255] = '\0';
                    double x = 0.0, y = 0.0;
                    if (VynConnect_getResolution(name, &x, &y, server) > 0 && x == y)
                        found.add(x);
                }
            }
        } else if (flavour == 3 && !CMSDFE_GetListOfFullPressNames(s.pressHandle, false).empty()) {
            for (int id : CMSDFE_GetListOfPresses(s.pressHandle)) {
                double dpi = 0.0;
                if (pressResolution(id, dpi))
                    found.add(dpi);
            }
        }
        if (found.values.empty())
            return kOk;
        // Values that would not fit the caller's list are left out.
        std::string text;
        int written = 0;
        for (double v : found.values) {
            const std::string value = ttc::formatC("%.10g", v);
            const std::string next = text.empty() ? std::string(value) : text + "|" + value;
            if (next.size() >= TTESSALIN_RESOLUTIONS_SIZE)
                break;
            text = next;
            ++written;
        }
        put(count, written);
        putText(list, text, TTESSALIN_RESOLUTIONS_SIZE);
        return kOk;
    } catch (...) {
        std::fputs("Exception occurred while getting the list of resolutions \n", stdout);
        return kException;
    }
}

int TTESSALIN_Config_Get_Resolution(const char* config, double* resolution)
{
    Answers a;
    a.local = [&](TConfig& c, int) -> int {
        put(resolution, c.resolution);
        return kOk;
    };
    a.serverDefault = [&] { put(resolution, 0.0); };
    a.server = [&](const char* name, const char* server) -> int {
        if (workflowWithoutDevice(name, server) != kOk)
            return kNoDevice;
        double x = 0.0, y = 0.0;
        if (VynConnect_getResolution(name, &x, &y, server) > 0)
            put(resolution, x > y ? x : y);
        return kOk;
    };
    a.press = [&](const Found& press) -> int {
        double dpi = 0.0;
        // A press without resolutions has none to give.
        if (!pressResolution(press.pressId, dpi))
            return kError;
        put(resolution, dpi);
        return kOk;
    };
    return withConfig(config, Rule{"Exception occurred while getting the resolution \n", NoServer::Refuse}, a);
}

int TTESSALIN_Config_Set_Resolution(const char* config, double resolution)
{
    Answers a;
    a.local = [&](TConfig& c, int) -> int {
        c.resolution = resolution;
        return kOk;
    };
    a.server = [&](const char* name, const char* server) -> int {
        if (workflowWithoutDevice(name, server) != kOk)
            return kNoDevice;
        return VynConnect_setResolution(name, resolution, resolution, server) > 0 ? kOk : kNotFound;
    };
    return withConfig(config,
                      Rule{"Exception occurred while setting the resolution \n", NoServer::Ask, PressRule::Refuse}, a);
}

namespace {

// The capability of a press; flavours 1 and 2 always have it.
int pressCapability(const char* config, int* supported, bool CMSDFE_PressInfo::*flag, bool& decided)
{
    LibraryState& s = state();
    decided = true;
    const int flavour = s.list->flavour;
    if (flavour == 1 || flavour == 2) {
        put(supported, 1);
        return kOk;
    }
    if (flavour == 3) {
        int pressId = -1;
        if (!config || CMSDFE_GetPressIdAndCMSID(s.pressHandle, config, &pressId, nullptr) != 0)
            return kNotFound;
        CMSDFE_PressInfo info;
        if (CMSDFE_GetPressInfo(s.pressHandle, pressId, &info) != 0)
            return kError;
        put(supported, info.*flag ? 1 : 0);
        return kOk;
    }
    decided = flavour == -1 || flavour == 0 ? false : true;
    return kNotFound;
}

} // namespace

int TTESSALIN_Config_Get_SupportsDoubleStrike(const char* config, int* supported)
{
    put(supported, 0);
    try {
        if (!state().list)
            return kNotInitialised;
        bool decided = false;
        const int r = pressCapability(config, supported, &CMSDFE_PressInfo::doubleStrike, decided);
        return decided ? r : kOk;
    } catch (...) {
        std::printf("Exception occurred while getting the ID value %s.\n", config ? config : "");
        return kException;
    }
}

int TTESSALIN_Config_Get_SupportsWhite(const char* config, int* supported)
{
    put(supported, 0);
    try {
        if (!state().list)
            return kNotInitialised;
        bool decided = false;
        const int r = pressCapability(config, supported, &CMSDFE_PressInfo::printsWhite, decided);
        if (decided)
            return r;
        char text[TTESSALIN_TEXT_SIZE] = {};
        if (TTESSALIN_Config_Get_VynProoferType(config, text) == kOk && text[0]) {
            put(supported, std::strcmp(text, "PDF") == 0 ? 1 : 0);
            return kOk;
        }
        std::memset(text, 0, sizeof text);
        if (TTESSALIN_Config_Get_OutputType(config, text) != kOk)
            return kNotFound;
        put(supported, equalsCi(text, type::kTiffUnscreened) || equalsCi(text, type::kPdfUnscreened) ? 1 : 0);
        return kOk;
    } catch (...) {
        std::printf("Exception occurred while getting the ID value %s.\n", config ? config : "");
        return kException;
    }
}

} // extern "C"
