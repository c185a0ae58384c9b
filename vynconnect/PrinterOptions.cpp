// What a workflow's printer model offers (resolutions, halftone modes, ink
// types, media types, trays and media sets), read by position from its
// printer-information ticket, and selecting entries for the printer.
#include "vynconnect/ConnectionSlots.h"
#include "vynconnect/ExportGuard.h"
#include "vynconnect/Lookups.h"
#include "vynconnect/VynConnect.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>

using namespace vyn;

namespace {

constexpr int32_t kPrn = KRN_TICKET_PRINTER;
constexpr int32_t kInfo = KRN_TICKET_PRINTER_INFO;
constexpr int kListMax = 100;
constexpr int kMediaSetMax = 1000;

struct Chain
{
    SlotUse slot;
    int printer = -1;
    int info = -1;
    CDllInterface& d() const { return *slot.dll; }
    bool infoText(const char* key, int pos, std::string& out) const
    {
        char v[512] = "";
        if (d().GetStringParameter(kInfo, info, key, v, sizeof v, pos) != 0)
            return false;
        out = v;
        return true;
    }
    bool infoInt(const char* key, int pos, int32_t& out) const
    {
        return d().GetIntParameter(kInfo, info, key, &out, pos) == 0;
    }
    bool infoDouble(const char* key, int pos, double& out) const
    {
        return d().GetDoubleParameter(kInfo, info, key, &out, pos) == 0;
    }
};

// Runs body(chain) with the workflow's printer and printer information.
template <class F>
int onChain(const char* fn, const char* workflow, const char* server, F&& body)
{
    return guarded(fn, 0, [&] {
        Chain c;
        c.slot = useSlot(server, 0, true);
        if (!c.slot)
            return 0;
        c.printer = workflowPrinterId(c.slot, workflowId(c.slot, workflow));
        c.info = printerInfoId(c.slot, c.printer);
        if (c.info < 0)
            return 0;
        return body(c);
    });
}

// A named list of the printer information: name (string) and value (integer).
struct NamedList
{
    const char* nameKey;
    const char* valueKey;
};
constexpr NamedList kHalftones{"Output/Prn/Info/Halftone/Name", "Output/Prn/Info/Halftone/Value"};
constexpr NamedList kInks{"Output/Prn/Info/Ink/Name", "Output/Prn/Info/Ink/Value"};
constexpr NamedList kMediaTypes{"Output/Prn/Info/Media/Spec/TypeName", "Output/Prn/Info/Media/Spec/TypeID"};
constexpr NamedList kTrays{"Output/Prn/Info/Tray/Name", "Output/Prn/Info/Tray/Value"};

bool entryAt(const Chain& c, const NamedList& l, int pos, std::string& name, int32_t& value)
{
    return c.infoText(l.nameKey, pos, name) && c.infoInt(l.valueKey, pos, value);
}

int countEntries(const Chain& c, const NamedList& l)
{
    std::string name;
    int32_t value = 0;
    int n = 0;
    while (n < kListMax && entryAt(c, l, n, name, value))
        ++n;
    return n;
}

// Writes text as row `index` of the caller's block; a text longer than a
// row is cut to fit.
void putRow(char** rows, int size, int index, const std::string& text)
{
    char* row = *rows + static_cast<size_t>(index) * static_cast<size_t>(size);
    size_t n = std::min(text.size(), static_cast<size_t>(size) - 1);
    std::memcpy(row, text.data(), n);
    row[n] = '\0';
}

bool rowsUsable(char** rows, int size) { return rows && *rows && size > 0; }

int listNames(const Chain& c, const NamedList& l, char** rows, int size, int limit = kListMax)
{
    if (!rowsUsable(rows, size))
        return 0;
    std::string name;
    int32_t value = 0;
    int n = 0;
    while (n < limit && entryAt(c, l, n, name, value)) {
        putRow(rows, size, n, name);
        ++n;
    }
    return n;
}

// Selects an ink type or media type on the printer by name.
int selectNamed(const Chain& c, const NamedList& l, const char* name)
{
    if (!name)
        return 0;
    std::string entry;
    int32_t value = 0;
    for (int pos = 0; pos < kListMax && entryAt(c, l, pos, entry, value); ++pos) {
        if (strcasecmp(entry.c_str(), name) != 0)
            continue;
        if (value <= 0)
            return 0;
        // The list keys double as the printer's selection keys.
        c.d().SetIntParameter(kPrn, c.printer, l.valueKey, value);
        c.d().SetStringParameter(kPrn, c.printer, l.nameKey, name);
        return 1;
    }
    return 0;
}

bool isRollFeed(const std::string& tray) { return strncasecmp(tray.c_str(), "Roll", 4) == 0; }

int trayCount(const Chain& c)
{
    int32_t v = 0;
    int n = 0;
    while (n < kListMax && c.infoInt(kTrays.valueKey, n, v))
        ++n;
    return n;
}

// Position of the tray named `tray` (case-blind) and its value; -1 when none.
int findTray(const Chain& c, const char* tray, int32_t& value)
{
    if (!tray)
        return -1;
    int t = trayCount(c);
    std::string name;
    for (int pos = 0; pos < t && entryAt(c, kTrays, pos, name, value); ++pos)
        if (strcasecmp(name.c_str(), tray) == 0)
            return pos;
    return -1;
}

bool currentTray(const Chain& c, std::string& out)
{
    char v[512] = "";
    if (c.d().GetStringParameter(kPrn, c.printer, "Output/Prn/Specific/MediaSourceName", v, sizeof v, 0) != 0)
        return false;
    out = v;
    return true;
}

struct MediaSet
{
    std::string name;
    int32_t id = 0;
    int32_t borderless = 0;
};

bool mediaSetAt(const Chain& c, int m, MediaSet& s)
{
    return c.infoText("Output/Prn/Info/Media/Name", m, s.name) && c.infoInt("Output/Prn/Info/Media/ID", m, s.id)
           && c.infoInt("Output/Prn/Info/Media/Borderless", m, s.borderless);
}

int countMediaSets(const Chain& c, int borderless)
{
    MediaSet s;
    int n = 0;
    for (int m = 0; m < kMediaSetMax && mediaSetAt(c, m, s); ++m)
        if (borderless == -1 || s.borderless == borderless)
            ++n;
    return n;
}

bool usesTray(const Chain& c, int m, int trays, int j, int useTray)
{
    int32_t v = 0;
    return c.infoInt("Output/Prn/Info/Media/UseTray", m * trays + j, v) && v == useTray;
}

// Calls found(m, set, tray) for each media set named `name` with that
// borderless flag and each of its trays that has the use value; stops when
// found returns true.
template <class F>
bool searchMediaSets(const Chain& c, const char* name, int borderless, int useTray, F&& found)
{
    if (!name)
        return false;
    int n = countMediaSets(c, -1);
    int t = trayCount(c);
    MediaSet s;
    for (int m = 0; m < n && mediaSetAt(c, m, s); ++m) {
        if (strcasecmp(s.name.c_str(), name) != 0 || s.borderless != borderless)
            continue;
        for (int j = 0; j < t; ++j)
            if (usesTray(c, m, t, j, useTray) && found(m, s))
                return true;
    }
    return false;
}

} // namespace

extern "C" {

int VynConnect_getVynOption_NbrPRNResolutions(const char* w, const char* s)
{
    return onChain("VynConnect_getVynOption_NbrPRNResolutions", w, s, [&](const Chain& c) {
        double x = 0, y = 0;
        int n = 0;
        while (n < kListMax && c.infoDouble("Output/Prn/Info/Resolution/X", n, x)
               && c.infoDouble("Output/Prn/Info/Resolution/Y", n, y))
            ++n;
        return n;
    });
}

int VynConnect_getVynOption_AllPRNResolutions(const char* w, char** rows, int size, const char* s)
{
    return onChain("VynConnect_getVynOption_AllPRNResolutions", w, s, [&](const Chain& c) {
        if (!rowsUsable(rows, size))
            return 0;
        double x = 0, y = 0;
        int n = 0;
        while (n < kListMax && c.infoDouble("Output/Prn/Info/Resolution/X", n, x)
               && c.infoDouble("Output/Prn/Info/Resolution/Y", n, y)) {
            char text[64];
            std::snprintf(text, sizeof text, "%d x %d", static_cast<int>(x), static_cast<int>(y));
            putRow(rows, size, n, text);
            ++n;
        }
        return n;
    });
}

int VynConnect_getVynOption_NbrHalftoneModes(const char* w, const char* s)
{
    return onChain("VynConnect_getVynOption_NbrHalftoneModes", w, s,
                   [&](const Chain& c) { return countEntries(c, kHalftones); });
}

int VynConnect_getVynOption_AllHalftoneModes(const char* w, char** rows, int size, const char* s)
{
    return onChain("VynConnect_getVynOption_AllHalftoneModes", w, s,
                   [&](const Chain& c) { return listNames(c, kHalftones, rows, size); });
}

int VynConnect_setVynOption_HalftoneMode(const char* w, const char* name, const char* s)
{
    return onChain("VynConnect_setVynOption_HalftoneMode", w, s, [&](const Chain& c) {
        return name && c.d().SetStringParameter(kInfo, c.info, "Output/Prn/Info/Halftone/Default", name) == 0 ? 1 : 0;
    });
}

int VynConnect_getVynOption_HalftoneMode(const char* w, char* out, const char* s)
{
    return onChain("VynConnect_getVynOption_HalftoneMode", w, s, [&](const Chain& c) {
        return out && c.d().GetStringParameter(kInfo, c.info, "Output/Prn/Info/Halftone/Default", out, 256, 0) == 0 ? 1
                                                                                                                    : 0;
    });
}

int VynConnect_getVynOption_NbrInkTypes(const char* w, const char* s)
{
    return onChain("VynConnect_getVynOption_NbrInkTypes", w, s, [&](const Chain& c) { return countEntries(c, kInks); });
}

int VynConnect_getVynOption_AllInkTypes(const char* w, char** rows, int size, const char* s)
{
    return onChain("VynConnect_getVynOption_AllInkTypes", w, s,
                   [&](const Chain& c) { return listNames(c, kInks, rows, size); });
}

int VynConnect_setVynOption_InkType(const char* w, const char* name, const char* s)
{
    return onChain("VynConnect_setVynOption_InkType", w, s,
                   [&](const Chain& c) { return selectNamed(c, kInks, name); });
}

int VynConnect_getVynOption_NbrMediaTypes(const char* w, const char* s)
{
    return onChain("VynConnect_getVynOption_NbrMediaTypes", w, s,
                   [&](const Chain& c) { return countEntries(c, kMediaTypes); });
}

int VynConnect_getVynOption_AllMediaTypes(const char* w, char** rows, int size, const char* s)
{
    return onChain("VynConnect_getVynOption_AllMediaTypes", w, s,
                   [&](const Chain& c) { return listNames(c, kMediaTypes, rows, size); });
}

int VynConnect_setVynOption_MediaType(const char* w, const char* name, const char* s)
{
    return onChain("VynConnect_setVynOption_MediaType", w, s,
                   [&](const Chain& c) { return selectNamed(c, kMediaTypes, name); });
}

int VynConnect_getNbrPaperTrays(const char* w, const char* s)
{
    return onChain("VynConnect_getNbrPaperTrays", w, s, [&](const Chain& c) { return trayCount(c); });
}

int VynConnect_getALlPaperTrays(const char* w, char** rows, int size, const char* s)
{
    return onChain("VynConnect_getALlPaperTrays", w, s,
                   [&](const Chain& c) { return listNames(c, kTrays, rows, size, trayCount(c)); });
}

int VynConnect_getPaperTray(const char* w, char* out, const char* s)
{
    if (!out)
        return 0;
    *out = '\0';
    return onChain("VynConnect_getPaperTray", w, s, [&](const Chain& c) {
        std::string tray;
        if (!currentTray(c, tray))
            return 0;
        std::memcpy(out, tray.c_str(), tray.size() + 1); // read with capacity 512
        return 1;
    });
}

int VynConnect_getPaperTrayID(const char* w, const char* tray, int* value, const char* s)
{
    if (value)
        *value = 0;
    return onChain("VynConnect_getPaperTrayID", w, s, [&](const Chain& c) {
        int32_t v = 0;
        if (findTray(c, tray, v) < 0)
            return 0;
        if (value)
            *value = v;
        return 1;
    });
}

int VynConnect_setPaperTray(const char* w, const char* tray, const char* s)
{
    return onChain("VynConnect_setPaperTray", w, s, [&](const Chain& c) {
        int32_t v = 0;
        if (findTray(c, tray, v) < 0)
            return 0;
        return c.d().SetIntParameter(kInfo, c.info, "Output/Prn/Info/Tray/Default", v) == 0 ? 1 : 0;
    });
}

int VynConnect_getPaperSupply(const char* w, int* supply, const char* s)
{
    return onChain("VynConnect_getPaperSupply", w, s, [&](const Chain& c) {
        std::string tray;
        if (!currentTray(c, tray))
            return 0;
        if (supply)
            *supply = isRollFeed(tray) ? 0 : 1;
        return 1;
    });
}

int VynConnect_setPaperSupply(const char* w, int sheet, const char* s)
{
    return onChain("VynConnect_setPaperSupply", w, s, [&](const Chain& c) {
        std::string tray;
        if (!currentTray(c, tray))
            return 0;
        const bool wantRoll = sheet == 0;
        if (isRollFeed(tray) == wantRoll)
            return 1;
        std::string name;
        int32_t value = 0;
        for (int pos = 0; pos < kListMax; ++pos) {
            if (!entryAt(c, kTrays, pos, name, value))
                return 0;
            if (isRollFeed(name) == wantRoll)
                return c.d().SetIntParameter(kInfo, c.info, "Output/Prn/Info/Media/UseTray", value) == 0 ? 1 : 0;
        }
        return 0;
    });
}

int VynConnect_getNbrMediasets(const char* w, int borderless, const char* s)
{
    return onChain("VynConnect_getNbrMediasets", w, s, [&](const Chain& c) { return countMediaSets(c, borderless); });
}

int VynConnect_getAllMediasets(const char* w, int borderless, int useTray, char** rows, int size, const char* s)
{
    return onChain("VynConnect_getAllMediasets", w, s, [&](const Chain& c) {
        int n = countMediaSets(c, -1);
        int t = trayCount(c);
        if (n <= 0 || !rowsUsable(rows, size))
            return 0;
        int written = 0;
        MediaSet set;
        for (int m = 0; m < n && mediaSetAt(c, m, set); ++m) {
            if (t <= 0 || (borderless != -1 && borderless != set.borderless))
                continue;
            bool usable = false;
            for (int j = 0; j < t && !usable; ++j)
                usable = usesTray(c, m, t, j, useTray);
            if (usable)
                putRow(rows, size, written++, set.name);
        }
        return written;
    });
}

int VynConnect_getMediasetSize(const char* w, const char* name, int borderless, int useTray, double* width,
                               double* height, const char* s)
{
    if (!width || !height)
        return 0;
    *width = 0;
    *height = 0;
    return onChain("VynConnect_getMediasetSize", w, s, [&](const Chain& c) {
        return searchMediaSets(c, name, borderless, useTray,
                               [&](int m, const MediaSet&) {
                                   double x = 0, y = 0;
                                   if (!c.infoDouble("Output/Prn/Info/Media/Size/Width", m, x)
                                       || !c.infoDouble("Output/Prn/Info/Media/Size/Height", m, y))
                                       return false;
                                   *width = x;
                                   *height = y;
                                   return true;
                               })
                   ? 1
                   : 0;
    });
}

int VynConnect_setMediaset(const char* w, const char* name, int borderless, int useTray, const char* s)
{
    return onChain("VynConnect_setMediaset", w, s, [&](const Chain& c) {
        int result = 0;
        searchMediaSets(c, name, borderless, useTray, [&](int, const MediaSet& set) {
            result = c.d().SetStringParameter(kPrn, c.printer, "Output/Prn/Info/Media/Name", set.name.c_str()) == 0
                             && c.d().SetIntParameter(kPrn, c.printer, "Output/Prn/Info/Media/ID", set.id) == 0
                         ? 1
                         : 0;
            return true;
        });
        return result;
    });
}

int VynConnect_getMediaset(const char* w, char* name, double* width, double* height, const char* s)
{
    if (width)
        *width = 0;
    if (height)
        *height = 0;
    return onChain("VynConnect_getMediaset", w, s,
                   [&](const Chain& c) { return printerMediaSize(c.slot, c.printer, name, width, height) ? 1 : 0; });
}

} // extern "C"
