// The inks a printer prints with (derived from its output colour mode), the
// output colour space code of that ink set, and white and clear ink.
#include "vynconnect/ConnectionSlots.h"
#include "vynconnect/ExportGuard.h"
#include "vynconnect/InkModels.h"
#include "vynconnect/Lookups.h"
#include "vynconnect/QualitySettings.h"
#include "vynconnect/VynConnect.h"

#include <cstring>
#include <string>

using namespace vyn;

namespace {

constexpr int32_t kPrn = KRN_TICKET_PRINTER;

// The fixed ink tables; callers keep the pointers for the life of the process.
const char* kNames4[] = {"Cyan", "Magenta", "Yellow", "Black"};
const char* kGroups4[] = {"process", "process", "process", "process"};
const char* kNames6[] = {"Cyan", "Magenta", "Yellow", "Black", "Orange", "Green"};
const char* kGroups6[] = {"process", "process", "process", "process", "ZazuzirOdavez", "ZazuzirOdavez"};
const char* kNames7[] = {"Cyan", "Magenta", "Yellow", "Black", "Red", "Green", "Blue"};
const char* kGroups7[] = {"process",       "process",       "process",      "process",
                          "ZazuzirOdavez", "ZazuzirOdavez", "ZazuzirOdavez"};

int inkCountOfMode(const char* mode)
{
    if (std::strstr(mode, "CMYKRGB") || std::strstr(mode, "CMYKOGV"))
        return 7;
    if (std::strstr(mode, "CMYKOG"))
        return 6;
    return 4;
}

int inkSetCode(int count) { return count == 7 ? 15 : count == 6 ? 10 : 0; }

// The output colour mode of a printer: its own, or else the one of the
// model's quality setting that uses the printer's linearisation file.
bool outputColourMode(const SlotUse& slot, int printer, std::string& mode)
{
    if (printer < 0)
        return false;
    char text[2048] = "";
    if (slot.dll->GetStringParameter(kPrn, printer, "Output/Prn/Printer/OutputColorModeName", text, sizeof text, 0)
        == 0) {
        mode = text;
        return true;
    }
    int model = printerInfoId(slot, printer);
    if (model < 0)
        return false;
    char resolved[1024] = "";
    if (resolvedLinearisationPath(slot, printer, resolved, sizeof resolved) != 1)
        return false;
    std::string file = std::strlen(resolved) > 8 ? std::string(resolved + 8) : std::string();
    for (char& c : file)
        if (c == '\\')
            c = '/';
    mode.clear();
    for (int p = 0; p < 100; ++p) {
        char path[2048] = "";
        if (slot.dll->GetStringParameter(KRN_TICKET_QUALITY_SETTING, model, "Output/Prn/Linearization/TvrPath", path,
                                         sizeof path, p)
            != 0)
            continue; // a position the server does not hold matches nothing
        if (!sameFileName(path, file.c_str()))
            continue;
        if (slot.dll->GetStringParameter(KRN_TICKET_QUALITY_SETTING, model, "Output/Prn/Printer/OutputColorModeName",
                                         text, sizeof text, p)
            == 0)
            mode = text;
        break;
    }
    return true;
}

bool inkCount(const SlotUse& slot, int printer, int& count)
{
    std::string mode;
    if (!outputColourMode(slot, printer, mode))
        return false;
    count = inkCountOfMode(mode.c_str());
    return true;
}

int workflowPrinter(SlotUse& slot, const char* workflow, const char* server)
{
    slot = useSlot(server, 0, true);
    return slot ? workflowPrinterId(slot, workflowId(slot, workflow)) : -1;
}

int devicePrinter(SlotUse& slot, const char* device, const char* server)
{
    slot = useSlot(server, 0, true);
    return slot ? outputDeviceId(slot, device) : -1;
}

int countOf(int printer, const SlotUse& slot, int* count)
{
    int n = 0;
    if (!count || printer < 0 || !inkCount(slot, printer, n))
        return 0;
    *count = n;
    return 1;
}

int tablesOf(int printer, const SlotUse& slot, int* count, const char*** names, const char*** groups)
{
    int n = 0;
    if (!count || !names || !groups || printer < 0 || !inkCount(slot, printer, n))
        return 0;
    *count = n;
    *names = n == 7 ? kNames7 : n == 6 ? kNames6 : kNames4;
    *groups = n == 7 ? kGroups7 : n == 6 ? kGroups6 : kGroups4;
    return 1;
}

// True when one of the keys of the printer reads and equals value.
bool anyKeyEquals(const SlotUse& slot, int printer, std::initializer_list<const char*> keys, int32_t value)
{
    for (const char* key : keys) {
        int32_t v = 0;
        if (slot.dll->GetIntParameter(kPrn, printer, key, &v, 0) == 0 && v == value)
            return true;
    }
    return false;
}

bool modelName(const char* workflow, const char* server, char (&model)[256])
{
    SlotUse slot = useSlot(server, 0, true);
    return slot && VynConnect_getVynOption_Model(workflow, model, server) == 1;
}

} // namespace

extern "C" {

int VynConnect_getNbrInks(const char* workflow, int* count, const char* server)
{
    return guarded("VynConnect_getNbrInks", 0, [&] {
        SlotUse slot;
        int printer = workflowPrinter(slot, workflow, server);
        return countOf(printer, slot, count);
    });
}

int VynConnect_getOutputDeviceNbrInks(const char* device, int* count, const char* server)
{
    return guarded("VynConnect_getOutputDeviceNbrInks", 0, [&] {
        SlotUse slot;
        int printer = devicePrinter(slot, device, server);
        return countOf(printer, slot, count);
    });
}

int VynConnect_getNameAndGroupOfInks(const char* workflow, int* count, const char*** names, const char*** groups,
                                     const char* server)
{
    return guarded("VynConnect_getNameAndGroupOfInks", 0, [&] {
        SlotUse slot;
        int printer = workflowPrinter(slot, workflow, server);
        return tablesOf(printer, slot, count, names, groups);
    });
}

int VynConnect_getOutputDeviceNameAndGroupOfInks(const char* device, int* count, const char*** names,
                                                 const char*** groups, const char* server)
{
    return guarded("VynConnect_getOutputDeviceNameAndGroupOfInks", 0, [&] {
        SlotUse slot;
        int printer = devicePrinter(slot, device, server);
        return tablesOf(printer, slot, count, names, groups);
    });
}

int VynConnect_getOutputSpace(const char* workflow, int* space, const char* server)
{
    return guarded("VynConnect_getOutputSpace", 0, [&] {
        SlotUse slot;
        int printer = workflowPrinter(slot, workflow, server);
        int n = 0;
        if (!space || printer < 0 || !inkCount(slot, printer, n))
            return 0;
        *space = inkSetCode(n);
        return 1;
    });
}

int VynConnect_setOutputSpace(const char*, int, const char*) { return 1; }

bool VynConnect_getWhite_InkUsed(const char* workflow, int mode, const char* server)
{
    return guarded("VynConnect_getWhite_InkUsed", false, [&] {
        int wanted = mode == 1 ? 0 : mode == 2 ? 6 : mode;
        SlotUse slot;
        int printer = workflowPrinter(slot, workflow, server);
        return printer >= 0 && slot.connected
               && anyKeyEquals(slot, printer,
                               {"Output/Prn/Specific/White/Mode", "Output/Prn/Specific/White/OpacityMode"}, wanted);
    });
}

bool VynConnect_getClear_InkUsed(const char* workflow, int mode, const char* server)
{
    return guarded("VynConnect_getClear_InkUsed", false, [&] {
        int wanted = mode == 1 ? 0 : mode == 2 ? 4 : mode == 3 ? 5 : mode;
        SlotUse slot;
        int printer = workflowPrinter(slot, workflow, server);
        return printer >= 0 && slot.connected
               && anyKeyEquals(slot, printer,
                               {"Output/Prn/Specific/Clear/Mode", "Output/Prn/Specific/Clear/Emboss/Mode",
                                "Output/Prn/Specific/Clear/Gloss/Mode", "Output/Prn/Specific/Clear/Matte/Mode"},
                               wanted);
    });
}

bool VynConnect_getWhiteInkSupportAvailable(const char* workflow, const char* server)
{
    return guarded("VynConnect_getWhiteInkSupportAvailable", false, [&] {
        char model[256] = "";
        return modelName(workflow, server, model) && isWhiteInkModel(model);
    });
}

bool VynConnect_getClearInkSupportAvailable(const char* workflow, const char* server)
{
    return guarded("VynConnect_getClearInkSupportAvailable", false, [&] {
        char model[256] = "";
        return modelName(workflow, server, model) && isClearInkModel(model);
    });
}

} // extern "C"
