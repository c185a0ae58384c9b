// Paper linearisations and quality settings of printer models: finding a
// linearisation by file name, testing and finding quality settings, making
// new ones and putting one in use on a printer.
#include "vynconnect/QualitySettings.h"

#include "vynconnect/ExportGuard.h"
#include "vynconnect/Lookups.h"
#include "vynconnect/VynConnect.h"

#include <cstring>
#include <strings.h>

namespace vyn {
namespace {

constexpr int32_t kPrn = KRN_TICKET_PRINTER;
constexpr int32_t kInfo = KRN_TICKET_PRINTER_INFO;
constexpr int32_t kPaper = KRN_TICKET_PAPER_LINEARISATION;
constexpr int32_t kQuality = KRN_TICKET_QUALITY_SETTING;
constexpr const char* kPath = "Output/Prn/Linearization/TvrPath";
constexpr const char* kQualityName = "Output/Quality/Name";
constexpr int kPositions = 100;

const char* fileNamePart(const char* path)
{
    const char* slash = std::strrchr(path, '/');
    const char* back = std::strrchr(path, '\\');
    const char* cut = slash > back ? slash : back;
    return cut ? cut + 1 : path;
}

bool empty(const char* s) { return !s || !*s; }

bool copyFitting(char* out, size_t capacity, const char* text)
{
    size_t n = std::strlen(text);
    if (!out || n >= capacity)
        return false;
    std::memcpy(out, text, n + 1);
    return true;
}

} // namespace

std::vector<int32_t> ticketIdsOf(CDllInterface& d, int32_t type)
{
    int count = d.GetTicketCount(type);
    if (count <= 0)
        return {};
    std::vector<int32_t> ids(static_cast<size_t>(count), 0);
    if (d.GetTicketIDs(type, ids.data(), count) != 0)
        return {};
    return ids;
}

bool sameFileName(const char* a, const char* b)
{
    if (empty(a) || empty(b))
        return false;
    return strcasecmp(fileNamePart(a), fileNamePart(b)) == 0;
}

bool paperProfilesFolder(const SlotUse& slot, char* out)
{
    *out = '\0';
    if (!slot)
        return false;
    auto ids = ticketIdsOf(*slot.dll, KRN_TICKET_SYSTEM);
    if (ids.empty())
        return false;
    return slot.dll->GetStringParameter(KRN_TICKET_SYSTEM, ids.front(), "System/Folders/PaperProfiles", out, 2048, 0)
           == 0;
}

int modelByName(const SlotUse& slot, const char* modelName)
{
    if (empty(modelName))
        return 0;
    if (!slot || !slot.connected)
        return -1;
    for (int32_t id : ticketIdsOf(*slot.dll, kInfo)) {
        char name[256] = "";
        if (slot.dll->GetStringParameter(kInfo, id, "Output/Prn/Info/Manufacturer/PrnName", name, sizeof name, 0) == 0
            && strcasecmp(name, modelName) == 0)
            return id;
    }
    return -1;
}

int paperLinearisationFor(const SlotUse& slot, int model, const char* file)
{
    if (!slot)
        return -1;
    for (int32_t id : ticketIdsOf(*slot.dll, kPaper)) {
        if (model >= 0) {
            bool serves = false;
            for (int p = 0; p < kPositions && !serves; ++p) {
                int32_t v = -1;
                if (slot.dll->GetIntParameter(kPaper, id, "Output/Prn/Info/Manufacturer/PrnID", &v, p) != 0)
                    break;
                serves = v == model;
            }
            if (!serves)
                continue;
        }
        char path[2048] = "";
        if (slot.dll->GetStringParameter(kPaper, id, kPath, path, sizeof path, 0) == 0 && sameFileName(path, file))
            return id;
    }
    return -1;
}

int applyQualitySetting(const SlotUse& slot, int printer, int paperLinearisation, const char* name)
{
    CDllInterface& d = *slot.dll;
    char path[2048] = "";
    double x = 0, y = 0;
    if (d.SetStringParameter(kPrn, printer, kQualityName, name ? name : "") != 0
        || d.GetStringParameter(kPaper, paperLinearisation, kPath, path, sizeof path, 0) != 0
        || d.SetStringParameter(kPrn, printer, kPath, path) != 0
        || d.GetDoubleParameter(kPaper, paperLinearisation, "Output/Prn/Printer/ResolutionX", &x, 0) != 0
        || d.SetDoubleParameter(kPrn, printer, "Output/Input/RipResolutionX", x) != 0
        || d.GetDoubleParameter(kPaper, paperLinearisation, "Output/Prn/Printer/ResolutionY", &y, 0) != 0
        || d.SetDoubleParameter(kPrn, printer, "Output/Input/RipResolutionY", y) != 0)
        return 0;
    return 1;
}

int makeQualityOutputSetting(const SlotUse& slot, int model, int pl, const char* name)
{
    if (model == -1 || !slot)
        return 0;
    CDllInterface& d = *slot.dll;
    // The first free position; with all taken the whole value is written.
    int p = -1;
    for (int i = 0; i < kPositions; ++i) {
        char existing[2048];
        if (d.GetStringParameter(kQuality, model, kQualityName, existing, sizeof existing, i) != 0) {
            p = i;
            break;
        }
    }
    auto copyText = [&](const char* from, const char* to, bool emptyWhenUnread) {
        char v[2048] = "";
        if (d.GetStringParameter(kPaper, pl, from, v, sizeof v, 0) != 0) {
            if (!emptyWhenUnread)
                return false;
            v[0] = '\0';
        }
        return d.SetStringArrayParameter(kQuality, model, to, v, p) == 0;
    };
    auto copyDouble = [&](const char* from, const char* to) {
        double v = 0;
        return d.GetDoubleParameter(kPaper, pl, from, &v, 0) == 0
               && d.SetDoubleArrayParameter(kQuality, model, to, v, p) == 0;
    };
    if (d.SetStringArrayParameter(kQuality, model, kQualityName, name ? name : "", p) != 0
        || !copyText(kPath, kPath, false) || !copyText("CMM/PaperProfile", "CMM/PaperProfile", true)
        || !copyText("Output/Prn/Media/Name", "CMM/PaperName", false))
        return 0;
    // Some servers keep the feed adjustment as an integer.
    double feed = 0;
    int32_t feedInt = 0;
    if (d.GetDoubleParameter(kPaper, pl, "Output/Prn/Media/Spec/FeedAdjust", &feed, 0) == 0) {
        if (d.SetDoubleArrayParameter(kQuality, model, "Output/Prn/Media/Spec/FeedAdjust", feed, p) != 0)
            return 0;
    } else if (d.GetIntParameter(kPaper, pl, "Output/Prn/Media/Spec/FeedAdjust", &feedInt, 0) != 0
               || d.SetIntArrayParameter(kQuality, model, "Output/Prn/Media/Spec/FeedAdjust", feedInt, p) != 0) {
        return 0;
    }
    if (!copyText("Output/Prn/Specific/PrintQualityName", "Output/Quality/Mode", false)
        || !copyText("Output/Prn/Printer/OutputColorModeName", "Output/Prn/Printer/OutputColorModeName", false)
        || !copyDouble("Output/Prn/Printer/ResolutionX", "Output/Input/RipResolutionX")
        || !copyDouble("Output/Prn/Printer/ResolutionX", "Output/CPSIResolutionX")
        || !copyDouble("Output/Prn/Printer/ResolutionY", "Output/Input/RipResolutionY")
        || !copyDouble("Output/Prn/Printer/ResolutionY", "Output/CPSIResolutionY"))
        return 0;
    return 1;
}

} // namespace vyn

using namespace vyn;

namespace {

bool anyEmpty(std::initializer_list<const char*> texts)
{
    for (const char* t : texts)
        if (!t || !*t)
            return true;
    return false;
}

// The quality-setting ticket of the first model (in the server order of the
// quality-setting tickets) named modelName without regard to case; -1 if none.
int qualityTicketOfModel(const SlotUse& slot, const char* modelName)
{
    for (int32_t id : ticketIdsOf(*slot.dll, KRN_TICKET_QUALITY_SETTING)) {
        char name[256] = "";
        if (slot.dll->GetStringParameter(KRN_TICKET_PRINTER_INFO, id, "Output/Prn/Info/Manufacturer/PrnName", name,
                                         sizeof name, 0)
                == 0
            && strcasecmp(name, modelName) == 0)
            return id;
    }
    return -1;
}

// Position of the setting named exactly `setting` in a quality-setting
// ticket, -1 when none.
int settingPosition(const SlotUse& slot, int ticket, const char* setting)
{
    for (int p = 0; p < kPositions; ++p) {
        char name[2048] = "";
        if (slot.dll->GetStringParameter(KRN_TICKET_QUALITY_SETTING, ticket, kQualityName, name, sizeof name, p) != 0)
            return -1;
        if (std::strcmp(name, setting) == 0)
            return p;
    }
    return -1;
}

SlotUse connectedSlot(const char* server)
{
    SlotUse slot = useSlot(server, 0, true);
    return slot && slot.connected ? slot : SlotUse{};
}

} // namespace

extern "C" {

int VynConnect_QlfExists(const char* file, const char* server)
{
    return guarded("VynConnect_QlfExists", 0, [&] {
        if (anyEmpty({file}))
            return 0;
        SlotUse slot = connectedSlot(server);
        return slot && paperLinearisationFor(slot, -1, file) >= 0 ? 1 : 0;
    });
}

int VynConnect_modelAndQlfMatch(const char* modelName, const char* file, const char* server)
{
    return guarded("VynConnect_modelAndQlfMatch", 0, [&] {
        if (anyEmpty({modelName, file}))
            return 0;
        SlotUse slot = connectedSlot(server);
        if (!slot)
            return 0;
        int model = modelByName(slot, modelName);
        return model >= 0 && paperLinearisationFor(slot, model, file) >= 0 ? 1 : 0;
    });
}

int VynConnect_qualityOutputSettingExists(const char* modelName, const char* setting, const char* server)
{
    return guarded("VynConnect_qualityOutputSettingExists", 0, [&] {
        if (anyEmpty({modelName, setting}))
            return 0;
        SlotUse slot = connectedSlot(server);
        if (!slot)
            return 0;
        int ticket = qualityTicketOfModel(slot, modelName);
        return ticket >= 0 && settingPosition(slot, ticket, setting) >= 0 ? 1 : 0;
    });
}

int VynConnect_qualityOutputSettingAndQlfMatch(const char* modelName, const char* setting, const char* file,
                                               const char* server)
{
    return guarded("VynConnect_qualityOutputSettingAndQlfMatch", 0, [&] {
        if (anyEmpty({modelName, setting}))
            return 0;
        SlotUse slot = connectedSlot(server);
        if (!slot)
            return 0;
        int ticket = qualityTicketOfModel(slot, modelName);
        int p = ticket >= 0 ? settingPosition(slot, ticket, setting) : -1;
        if (p < 0)
            return 0;
        char path[2048] = "";
        return slot.dll->GetStringParameter(KRN_TICKET_QUALITY_SETTING, ticket, kPath, path, sizeof path, p) == 0
                       && sameFileName(path, file)
                   ? 1
                   : 0;
    });
}

int VynConnect_FindQualityOutputSetting_forQlf(const char* modelName, char* out, const char* file, const char* server)
{
    return guarded("VynConnect_FindQualityOutputSetting_forQlf", 0, [&] {
        if (!out)
            return 0;
        *out = '\0';
        if (anyEmpty({modelName}))
            return 0;
        SlotUse slot = connectedSlot(server);
        if (!slot)
            return 0;
        int ticket = qualityTicketOfModel(slot, modelName);
        if (ticket < 0)
            return 0;
        for (int p = 0; p < kPositions; ++p) {
            char path[2048] = "";
            if (slot.dll->GetStringParameter(KRN_TICKET_QUALITY_SETTING, ticket, kPath, path, sizeof path, p) != 0)
                return 0;
            if (!sameFileName(path, file))
                continue;
            char name[2048] = "";
            if (slot.dll->GetStringParameter(KRN_TICKET_QUALITY_SETTING, ticket, kQualityName, name, sizeof name, p)
                != 0)
                return 0;
            return copyFitting(out, 2048, name) ? 1 : 0;
        }
        return 0;
    });
}

int VynConnect_makeQualitySetting_forDeviceModel(const char* modelName, const char* setting, const char* file,
                                                 const char* server)
{
    return guarded("VynConnect_makeQualitySetting_forDeviceModel", 0, [&] {
        if (anyEmpty({modelName, setting, file}))
            return 0;
        SlotUse slot = connectedSlot(server);
        if (!slot)
            return 0;
        int model = modelByName(slot, modelName);
        if (model < 0)
            return 0;
        int pl = paperLinearisationFor(slot, model, file);
        if (pl < 0)
            return 0;
        return makeQualityOutputSetting(slot, model, pl, setting);
    });
}

int VynConnect_makeQualityOutputSetting(int model, int paperLinearisation, const char* setting, const char* server)
{
    return guarded("VynConnect_makeQualityOutputSetting", 0, [&] {
        if (model == -1)
            return 0;
        return makeQualityOutputSetting(useSlot(server, 0, false), model, paperLinearisation, setting);
    });
}

int VynConnect_getQualitySetting_onOutputDevice(const char* device, char* out, const char* server)
{
    return guarded("VynConnect_getQualitySetting_onOutputDevice", 0, [&] {
        if (out)
            *out = '\0';
        SlotUse slot = connectedSlot(server);
        int printer = slot ? outputDeviceId(slot, device) : -1;
        if (printer < 0)
            return 0;
        char name[512] = "";
        if (slot.dll->GetStringParameter(kPrn, printer, kQualityName, name, sizeof name, 0) == 0)
            copyFitting(out, 512, name);
        return 1;
    });
}

int VynConnect_setQualitySetting_onOutputDevice(const char* device, const char* setting, const char* server)
{
    return guarded("VynConnect_setQualitySetting_onOutputDevice", 0, [&] {
        if (anyEmpty({setting}))
            return 0;
        SlotUse slot = connectedSlot(server);
        int printer = slot ? outputDeviceId(slot, device) : -1;
        int model = printerInfoId(slot, printer);
        if (model < 0)
            return 0;
        int p = settingPosition(slot, model, setting);
        if (p < 0)
            return 0;
        char path[2048] = "";
        if (slot.dll->GetStringParameter(KRN_TICKET_QUALITY_SETTING, model, kPath, path, sizeof path, p) != 0)
            return 0;
        int pl = paperLinearisationFor(slot, model, path);
        if (pl < 0)
            return 0;
        return applyQualitySetting(slot, printer, pl, setting);
    });
}

} // extern "C"
