// Output devices made for a printer model when a proofer configuration moves
// to the proof server, and their quality, media and connection settings.
// Each setter reports what it did, line by line, to the caller's log.
#include "vynconnect/ConnectionSlots.h"
#include "vynconnect/ExportGuard.h"
#include "vynconnect/QualitySettings.h"
#include "vynconnect/VynConnect.h"

#include "ZQTypes/zq_format.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

using namespace vyn;

namespace {

constexpr int32_t kPrn = KRN_TICKET_PRINTER;
constexpr int32_t kInfo = KRN_TICKET_PRINTER_INFO;
constexpr int32_t kPaper = KRN_TICKET_PAPER_LINEARISATION;
constexpr int kPositions = 100;
constexpr const char* kCreateNew = "<Create New>";

// One report line: two tabs, the text, a line break.
void report(FILE* log, const char* format, ...) ZQ_PRINTF_FORMAT(2, 3);
void report(FILE* log, const char* format, ...)
{
    if (!log)
        return;
    std::fputs("\t\t", log);
    va_list args;
    va_start(args, format);
    std::vfprintf(log, format, args);
    va_end(args);
    std::fputc('\n', log);
}

bool empty(const char* s) { return !s || !*s; }

struct Model
{
    int32_t prnId = -1;
    std::string name;
    std::string shortName;
};

// Models of printer-information tickets above 100, in server order, until
// the first that does not read whole.
std::vector<Model> collectModels(CDllInterface& d)
{
    std::vector<Model> models;
    for (int32_t id : ticketIdsOf(d, kInfo)) {
        if (id <= 100)
            continue;
        Model m;
        char name[512] = "", shortName[512] = "";
        if (d.GetIntParameter(kInfo, id, "Output/Prn/Info/Manufacturer/PrnID", &m.prnId, 0) != 0
            || d.GetStringParameter(kInfo, id, "Output/Prn/Info/Manufacturer/PrnName", name, sizeof name, 0) != 0
            || d.GetStringParameter(kInfo, id, "Output/Prn/Info/Manufacturer/PrnShortname", shortName, sizeof shortName,
                                    0)
                   != 0)
            break;
        m.name = name;
        m.shortName = shortName;
        models.push_back(std::move(m));
    }
    return models;
}

// One more than the highest number after the first underscore of the
// printer names that begin with the prefix; 0 when there is none.
int nextDeviceNumber(CDllInterface& d, const std::string& prefix)
{
    int next = 0;
    for (int32_t id : ticketIdsOf(d, kPrn)) {
        char name[512] = "";
        if (d.GetStringParameter(kPrn, id, "Output/Prn/Info/Manufacturer/PrnName", name, sizeof name, 0) != 0)
            continue;
        const char* underscore = std::strchr(name, '_');
        if (std::strncmp(name, prefix.c_str(), prefix.size()) != 0 || !underscore)
            continue;
        long n = std::strtol(underscore + 1, nullptr, 10);
        if (n >= 0 && n < 0x7fffffff && n + 1 > next)
            next = static_cast<int>(n + 1);
    }
    return next;
}

int modelOf(CDllInterface& d, int printer)
{
    int32_t model = -1;
    if (printer < 0 || d.GetIntParameter(kPrn, printer, "Output/Prn/Printer/Model", &model, 0) != 0 || model < 0)
        return -1;
    return model;
}

// The part of a path from its last slash on, slash included; empty when it
// has none.
std::string lastPart(const char* path)
{
    std::string p = path;
    size_t cut = p.rfind('/');
    return cut == std::string::npos ? std::string() : p.substr(cut);
}

// Entries of a paper linearisation that match printer model, ink and media.
int matchingEntries(CDllInterface& d, int32_t ticket, int model, int ink, const char* media)
{
    int n = 0;
    for (int p = 0; p < kPositions; ++p) {
        int32_t v = 0;
        if (d.GetIntParameter(kPaper, ticket, "Output/Prn/Info/Manufacturer/PrnID", &v, p) != 0)
            break;
        n += v == model;
    }
    for (int p = 0; p < kPositions; ++p) {
        int32_t v = 0;
        if (d.GetIntParameter(kPaper, ticket, "Output/Prn/Specific/InkType", &v, p) != 0)
            break;
        n += v == ink;
    }
    for (int p = 0; p < kPositions; ++p) {
        char name[2048] = "";
        if (d.GetStringParameter(kPaper, ticket, "Output/Prn/Media/Name", name, sizeof name, p) != 0)
            break;
        n += strcasecmp(name, media) == 0;
    }
    return n;
}

} // namespace

extern "C" {

int VynConnect_makeOutputDevice(const char* baseName, const char* modelName, int* newId, const char* server)
{
    return guarded("VynConnect_makeOutputDevice", 0, [&] {
        if (empty(baseName) || empty(modelName) || !newId)
            return 0;
        SlotUse slot = useSlot(server, 0, false);
        if (!slot || slot.dll->GetTicketCount(kInfo) < 1)
            return 0;
        CDllInterface& d = *slot.dll;
        const Model* chosen = nullptr;
        auto models = collectModels(d);
        for (const auto& m : models)
            if (strcasecmp(m.name.c_str(), modelName) == 0) {
                chosen = &m;
                break;
            }
        if (!chosen)
            return 0;
        // The model's short name, not the base name, starts the device name.
        std::string name = chosen->shortName + "_" + std::to_string(nextDeviceNumber(d, chosen->shortName));
        int32_t id = -1;
        if (d.CreateTicket(kPrn, &id) != 0 || id < 0
            || d.SetStringParameter(kPrn, id, "Output/Prn/Info/Manufacturer/PrnName", name.c_str()) != 0
            || d.SetIntParameter(kPrn, id, "Output/Prn/Printer/Model", chosen->prnId) != 0)
            return 0;
        *newId = id;
        return 1;
    });
}

int VynConnect_setOptions_OutputDevice_Quality(int printer, const char* inkType, const char* mediaName,
                                               const char* qlfFile, FILE* log, const char* server)
{
    return guarded("VynConnect_setOptions_OutputDevice_Quality", 0, [&] {
        if (empty(qlfFile) || strcasecmp(qlfFile, kCreateNew) == 0) {
            report(log, "The Qlf file is not a valid one, so no quality settings are converted");
            return 1;
        }
        SlotUse slot = useSlot(server, 0, false);
        if (!slot || empty(inkType))
            return 0;
        CDllInterface& d = *slot.dll;
        int model = modelOf(d, printer);
        if (model < 0)
            return 0;

        int32_t inkValue = 0;
        bool inkFound = false;
        for (int p = 0; p < kPositions && !inkFound; ++p) {
            char name[2048] = "";
            if (d.GetStringParameter(kInfo, model, "Output/Prn/Info/Ink/Name", name, sizeof name, p) != 0
                || d.GetIntParameter(kInfo, model, "Output/Prn/Info/Ink/Value", &inkValue, p) != 0)
                break;
            inkFound = strcasecmp(name, inkType) == 0;
        }
        if (!inkFound || inkValue < 0 || d.SetIntParameter(kPrn, printer, "Output/Prn/Info/Ink/Value", inkValue) != 0
            || d.SetIntParameter(kPrn, printer, "Output/Prn/Specific/InkType", inkValue) != 0)
            return 0;

        if (empty(mediaName))
            return 0;
        if (strcasecmp(mediaName, kCreateNew) == 0)
            return 1;

        int count = d.GetTicketCount(kPaper);
        if (count < 0)
            return 0;
        std::vector<int32_t> tickets;
        if (count > 0) {
            tickets = ticketIdsOf(d, kPaper);
            if (tickets.empty())
                return 0;
        }
        const std::string wanted = lastPart(qlfFile);
        bool success = false;
        for (size_t i = 0; i < tickets.size(); ++i) {
            int32_t ticket = tickets[i];
            // Exactly one entry each for model, ink and media.
            if (matchingEntries(d, ticket, model, inkValue, mediaName) != 3)
                continue;
            report(log, "Found a paper profile, matching type of printer, ink and media");
            d.SetIntParameter(kPrn, printer, "Output/Quality/ProfileId", static_cast<int32_t>(i));
            char path[2048] = "";
            if (d.GetStringParameter(kPaper, ticket, "Output/Prn/Linearization/TvrPath", path, sizeof path, 0) != 0)
                continue;
            const std::string found = lastPart(path);
            if (wanted.empty() || found.empty()) {
                report(log, "Found paper profile has an illegal Qlf file (%s), so we skip it.",
                       found.empty() ? path : found.c_str());
                continue;
            }
            if (strcasecmp(wanted.c_str(), found.c_str()) != 0) {
                report(log,
                       "Found paper profile has an Qlf called %s, (not equal to the one we search for) so we skip it.",
                       found.c_str());
                continue;
            }
            success = true;
            report(log, "Old Qlf was %s", qlfFile);
            report(log, "New Qlf will be %s", path);
            char name[256] = "";
            if (d.GetStringParameter(kPrn, printer, "Output/Prn/Info/Manufacturer/PrnName", name, sizeof name, 0) != 0)
                return 0;
            if (makeQualityOutputSetting(slot, model, ticket, name) != 1) {
                report(log, "ERROR: Could not created a quality output setting called %s, based on this Qlf (%s)", name,
                       path);
                return 0;
            }
            report(log, "Created a quality output setting called %s, based on this Qlf (%s)", name, path);
            if (applyQualitySetting(slot, printer, ticket, name) != 1) {
                report(log, "ERROR: Could not set quality output setting  %s for this output device", name);
                return 0;
            }
            report(log, "Set quality output setting %s for this output device", name);
        }
        if (success)
            return 1;
        report(log, "None of the matching paper profiles had an Qlf equal (in name) to %s ", qlfFile);
        return -1;
    });
}

int VynConnect_setOptions_OutputDevice_Media(int printer, double deviceWidth, double deviceHeight, const char* trayName,
                                             const char* mediaName, FILE* log, const char* server)
{
    return guarded("VynConnect_setOptions_OutputDevice_Media", 0, [&] {
        SlotUse slot = useSlot(server, 0, false);
        if (!slot)
            return 0;
        CDllInterface& d = *slot.dll;
        int model = modelOf(d, printer);
        if (model < 0)
            return 0;

        int trays = 0;
        for (int32_t v = 0;
             trays < kPositions && d.GetIntParameter(kInfo, model, "Output/Prn/Info/Tray/Value", &v, trays) == 0;)
            ++trays;
        for (int t = 0; t < trays; ++t) {
            char name[512] = "";
            int32_t value = 0;
            if (d.GetStringParameter(kInfo, model, "Output/Prn/Info/Tray/Name", name, sizeof name, t) != 0
                || d.GetIntParameter(kInfo, model, "Output/Prn/Info/Tray/Value", &value, t) != 0)
                return 0;
            if (!trayName || strcasecmp(name, trayName) != 0)
                continue;
            if (d.SetIntParameter(kPrn, printer, "Output/Prn/Specific/MediaSource", value) != 0
                || d.SetStringParameter(kPrn, printer, "Output/Prn/Specific/MediaSourceName", trayName) != 0)
                return 0;
            report(log, "Set media source to '%s' for this output device", trayName);
        }

        int media = 0;
        for (int32_t v = 0;
             media < kPositions && d.GetIntParameter(kInfo, model, "Output/Prn/Info/Media/ID", &v, media) == 0;)
            ++media;
        for (int m = 0; m < media; ++m) {
            char name[512] = "";
            int32_t id = 0;
            double width = 0, height = 0;
            if (d.GetStringParameter(kInfo, model, "Output/Prn/Info/Media/Name", name, sizeof name, m) != 0
                || d.GetIntParameter(kInfo, model, "Output/Prn/Info/Media/ID", &id, m) != 0
                || d.GetDoubleParameter(kInfo, model, "Output/Prn/Info/Media/Size/Width", &width, m) != 0
                || d.GetDoubleParameter(kInfo, model, "Output/Prn/Info/Media/Size/Height", &height, m) != 0)
                return 0;
            if (!mediaName || strcasecmp(name, mediaName) != 0)
                continue;
            if (d.SetIntParameter(kPrn, printer, "Output/Prn/Media/Size/ID", id) != 0
                || d.SetStringParameter(kPrn, printer, "Output/Prn/Media/Size/Name", name) != 0)
                return 0;
            report(log, "Set media format to '%s' for this output device", name);
            if (d.SetDoubleParameter(kPrn, printer, "Output/Prn/Media/Size/Width", width) != 0)
                return 0;
            if (width != deviceWidth)
                report(log,
                       "WARNING: Width of the media format (%f) was set, but was different from device width of the "
                       "configuration (%f)",
                       width, deviceWidth);
            if (d.SetDoubleParameter(kPrn, printer, "Output/Prn/Media/Size/Height", height) != 0)
                return 0;
            if (height != deviceHeight)
                report(log,
                       "WARNING: Height of the media format (%f) was set, but was different from device height of the "
                       "configuration (%f)",
                       height, deviceHeight);
            static const char* const sides[] = {"Top", "Bottom", "Left", "Right"};
            double margins[4] = {};
            for (int k = 0; k < 4; ++k)
                if (d.GetDoubleParameter(
                        kInfo, model, ("Output/Prn/Info/Media/Margin/" + std::string(sides[k])).c_str(), &margins[k], m)
                    != 0)
                    return 0;
            for (int k = 0; k < 4; ++k)
                if (d.SetDoubleParameter(kPrn, printer, ("Output/Prn/Media/Margin/" + std::string(sides[k])).c_str(),
                                         margins[k])
                    != 0)
                    return 0;
            break;
        }
        return 1;
    });
}

int VynConnect_setOptions_OutputDevice_Connection(int printer, int portType, const char* portName, FILE* /*log*/,
                                                  const char* server)
{
    return guarded("VynConnect_setOptions_OutputDevice_Connection", 0, [&] {
        SlotUse slot = useSlot(server, 0, false);
        if (!slot || printer < 0)
            return 0;
        CDllInterface& d = *slot.dll;
        if (d.SetStringParameter(kPrn, printer, "Port/Ip/Lpr/Name", "") != 0
            || d.SetIntParameter(kPrn, printer, "Port/Ip/Protocol", 1) != 0
            || d.SetIntParameter(kPrn, printer, "Port/Ip/Raw/Port", 9100) != 0)
            return 0;
        const char* name = portName ? portName : "";
        // Only the network port types carry a name.
        if (portType != 2 && portType != 8 && *name)
            return 0;
        return d.SetIntParameter(kPrn, printer, "Port/Type", portType) == 0
                       && d.SetStringParameter(kPrn, printer, "Port/Name", name) == 0
                   ? 1
                   : 0;
    });
}

} // extern "C"
