// Output devices (printer tickets): listing, state, identity, the maker's
// device id and profile name kept on a device, and the values the inline
// measurement needs.
#include "Imported/HueKernelShared/IllegalCharacters.h"
#include "vynconnect/ConnectionSlots.h"
#include "vynconnect/ExportGuard.h"
#include "vynconnect/Lookups.h"
#include "vynconnect/VynConnect.h"

#include <cstdio>
#include <algorithm>
#include <climits>
#include <cstring>
#include <strings.h>
#include <string>
#include <vector>

using namespace vyn;

namespace {

constexpr int32_t kPrn = KRN_TICKET_PRINTER;
constexpr int32_t kInfo = KRN_TICKET_PRINTER_INFO;
constexpr const char* kNameKey = "Output/Prn/Info/Manufacturer/PrnName";
// Positions the scans of a model's lists read: the server keeps at most 1000
// media sets, and no list of a model is longer. A server answering every
// position must not keep a scan going.
constexpr int32_t kModelListMax = 1000;
// Characters a stored profile name may not hold as they are.
constexpr const char* kProfileIllegal = "$% ./\\*[]@?:|#<>\";";

bool isUserDevice(const char* name)
{
    return !std::strstr(name, "-VantrelInternal") && !std::strstr(name, "Linearization device");
}

struct Dev
{
    SlotUse slot;
    int id = -1;
    CDllInterface& d() const { return *slot.dll; }
};

// The connected slot and the device's ticket id; false when either fails.
bool findDevice(Dev& c, const char* device, const char* server)
{
    c.slot = useSlot(server, 0, true);
    if (!c.slot || !c.slot.connected)
        return false;
    c.id = outputDeviceId(c.slot, device);
    return c.id >= 0;
}

// Copies text into out when it fits `capacity` bytes (terminator included).
bool copyFitting(char* out, size_t capacity, const char* text)
{
    size_t n = std::strlen(text);
    if (!out || n >= capacity)
        return false;
    std::memcpy(out, text, n + 1);
    return true;
}

std::vector<int32_t> printerIds(CDllInterface& d)
{
    int count = d.GetTicketCount(kPrn);
    if (count <= 0)
        return {};
    std::vector<int32_t> ids(static_cast<size_t>(count), 0);
    if (d.GetTicketIDs(kPrn, ids.data(), count) != 0)
        return {};
    return ids;
}

bool readModel(const Dev& c, int32_t& model)
{
    return c.d().GetIntParameter(kPrn, c.id, "Output/Prn/Printer/Model", &model, 0) == 0;
}

// Printer-information text of the printer ticket `printer` (256 bytes out).
int infoTextOfPrinter(const SlotUse& slot, int printer, const char* key, char* out)
{
    int info = printerInfoId(slot, printer);
    if (info < 0)
        return 0;
    char value[256] = "";
    if (slot.dll->GetStringParameter(kInfo, info, key, value, sizeof value, 0) != 0)
        return 0;
    return copyFitting(out, 256, value) ? 1 : 0;
}

int setProfile(const SlotUse& slot, int printer, const char* profile)
{
    char encoded[768] = "";
    if (profile && *profile && TCMS_EncodeIllegalCharacters(profile, encoded, sizeof encoded, kProfileIllegal) != 0)
        return 0; // too long to store
    return slot.dll->SetStringParameter(kPrn, printer, "Output/Prn/Config/Profile", encoded) == 0 ? 1 : 0;
}

// Decodes the stored profile name of a printer into out (512 bytes).
void readProfile(const SlotUse& slot, int printer, char* out)
{
    char stored[512] = "";
    if (slot.dll->GetStringParameter(kPrn, printer, "Output/Prn/Config/Profile", stored, sizeof stored, 0) != 0)
        return;
    char decoded[512] = "";
    if (TCMS_DecodeIllegalCharacters(stored, decoded, sizeof decoded) == 0)
        copyFitting(out, 512, decoded);
}

int workflowPrinter(SlotUse& slot, const char* workflow, const char* server)
{
    slot = useSlot(server, 0, true);
    if (!slot)
        return -1;
    return workflowPrinterId(slot, workflowId(slot, workflow));
}

} // namespace

extern "C" {

int VynConnect_getNbrOutputDevices(const char* server)
{
    return guarded("VynConnect_getNbrOutputDevices", 0, [&] {
        SlotUse slot = useSlot(server, 0, true);
        if (!slot || !slot.connected)
            return 0;
        int n = 0;
        for (int32_t id : printerIds(*slot.dll)) {
            char name[512] = "";
            if (slot.dll->GetStringParameter(kPrn, id, kNameKey, name, sizeof name, 0) == 0 && isUserDevice(name))
                ++n;
        }
        return n;
    });
}

int VynConnect_getOutputDeviceNames(char** rows, int size, const char* server)
{
    return VynConnect_getOutputDeviceNamesBounded(rows, size, INT_MAX, server);
}

int VynConnect_getOutputDeviceNamesBounded(char** rows, int size, int maxRows, const char* server)
{
    return guarded("VynConnect_getOutputDeviceNames", 0, [&] {
        SlotUse slot = useSlot(server, 0, true);
        if (!slot || !slot.connected || !rows || !*rows || size <= 0)
            return 0;
        int n = 0;
        for (int32_t id : printerIds(*slot.dll)) {
            if (n >= maxRows)
                break;
            char name[512] = "";
            if (slot.dll->GetStringParameter(kPrn, id, kNameKey, name, sizeof name, 0) != 0 || !isUserDevice(name))
                continue;
            if (*name
                && copyFitting(*rows + static_cast<size_t>(n) * static_cast<size_t>(size), static_cast<size_t>(size),
                               name))
                ++n;
        }
        return n;
    });
}

int VynConnect_getOutputDeviceState(const char* device, int* state, const char* server)
{
    return guarded("VynConnect_getOutputDeviceState", 0, [&] {
        Dev c;
        if (!findDevice(c, device, server))
            return 0;
        int32_t online = 0;
        if (c.d().GetIntParameter(kPrn, c.id, "Output/Prn/Printer/OnlineState", &online, 0) != 0)
            return 0;
        if (online != 1 && state)
            *state = 3;
        return 1;
    });
}

int VynConnect_getSpectroProoferType_OnOutputDevice(const char* device, int* type, const char* server)
{
    return guarded("VynConnect_getSpectroProoferType_OnOutputDevice", -1, [&] {
        Dev c;
        if (!findDevice(c, device, server))
            return -1;
        int32_t v = 0;
        if (type && c.d().GetIntParameter(kPrn, c.id, "Output/Prn/Config/ILSType", &v, 0) == 0)
            *type = v;
        return 0;
    });
}

int VynConnect_setSpectroProoferType_OnOutputDevice(const char* device, int type, const char* server)
{
    return guarded("VynConnect_setSpectroProoferType_OnOutputDevice", 0, [&] {
        Dev c;
        return findDevice(c, device, server)
                       && c.d().SetIntParameter(kPrn, c.id, "Output/Prn/Config/ILSType", type) == 0
                   ? 1
                   : 0;
    });
}

int VynConnect_getVynOption_Manufacturer(const char* workflow, char* out, const char* server)
{
    return guarded("VynConnect_getVynOption_Manufacturer", 0, [&] {
        if (!out)
            return 0;
        SlotUse slot;
        int printer = workflowPrinter(slot, workflow, server);
        return printer < 0 ? 0 : infoTextOfPrinter(slot, printer, "Output/Prn/Info/Manufacturer/ManufacturerName", out);
    });
}

int VynConnect_getVynOption_Manufacturer_onOutputDevice(const char* device, char* out, const char* server)
{
    return guarded("VynConnect_getVynOption_Manufacturer_onOutputDevice", 0, [&] {
        if (!out)
            return 0;
        *out = '\0';
        Dev c;
        if (!findDevice(c, device, server))
            return 0;
        return infoTextOfPrinter(c.slot, c.id, "Output/Prn/Info/Manufacturer/ManufacturerName", out);
    });
}

int VynConnect_getVynOption_Model(const char* workflow, char* out, const char* server)
{
    return guarded("VynConnect_getVynOption_Model", 0, [&] {
        if (!out)
            return 0;
        SlotUse slot;
        int printer = workflowPrinter(slot, workflow, server);
        return printer < 0 ? 0 : infoTextOfPrinter(slot, printer, kNameKey, out);
    });
}

int VynConnect_getVynOption_Model_onOutputDevice(const char* device, char* out, const char* server)
{
    return guarded("VynConnect_getVynOption_Model_onOutputDevice", 0, [&] {
        if (!out)
            return 0;
        *out = '\0';
        Dev c;
        int32_t model = -1;
        if (!findDevice(c, device, server) || !readModel(c, model))
            return 0;
        char value[256] = "";
        if (c.d().GetStringParameter(kInfo, model, kNameKey, value, sizeof value, 0) == 0)
            copyFitting(out, 256, value);
        return 1;
    });
}

int VynConnect_getVynOption_PRNResolution_onOutputDevice(const char* device, char* out, const char* server)
{
    return guarded("VynConnect_getVynOption_PRNResolution_onOutputDevice", 0, [&] {
        Dev c;
        if (!out || !findDevice(c, device, server))
            return 0;
        int32_t x = 0, y = 0;
        if (!ripResolutionOf(c.slot, c.id, "Output/Input/RipResolutionX", x)
            || !ripResolutionOf(c.slot, c.id, "Output/Input/RipResolutionY", y))
            return 0;
        std::snprintf(out, 32, "%d x %d", x, y);
        return 1;
    });
}

int VynConnect_getMediaset_onOutputDevice(const char* device, char* name, double* width, double* height,
                                          const char* server)
{
    return guarded("VynConnect_getMediaset_onOutputDevice", 0, [&] {
        if (width)
            *width = 0;
        if (height)
            *height = 0;
        Dev c;
        return findDevice(c, device, server) && printerMediaSize(c.slot, c.id, name, width, height) ? 1 : 0;
    });
}

int VynConnect_getOutputDeviceNbrAttributes(const char* server)
{
    return guarded("VynConnect_getOutputDeviceNbrAttributes", 0, [&] {
        SlotUse slot = useSlot(server, 0, true);
        return slot && slot.connected ? 7 : 0;
    });
}

int VynConnect_getOutputDeviceAttributes(const char* device, char** names, char** values, int size, const char* server)
{
    return guarded("VynConnect_getOutputDeviceAttributes", 0, [&] {
        Dev c;
        if (!names || !*names || !values || !*values || size <= 0 || !findDevice(c, device, server))
            return 0;
        const size_t sz = static_cast<size_t>(size);
        std::vector<char> buffer(std::max<size_t>(sz, 1024), '\0');
        char* b = buffer.data();
        auto row = [&](int i, const char* name, const char* value) {
            char* n = *names + static_cast<size_t>(i) * sz;
            char* v = *values + static_cast<size_t>(i) * sz;
            *n = '\0';
            *v = '\0';
            copyFitting(n, sz, name);
            copyFitting(v, sz, value);
        };
        auto text = [&](int ok) { return ok == 1 ? b : ""; };
        std::memset(b, 0, buffer.size());
        row(0, "Manufacturer", text(VynConnect_getVynOption_Manufacturer_onOutputDevice(device, b, server)));
        std::memset(b, 0, buffer.size());
        row(1, "Model", text(VynConnect_getVynOption_Model_onOutputDevice(device, b, server)));
        std::memset(b, 0, buffer.size());
        row(2, "Proofer Resolution", text(VynConnect_getVynOption_PRNResolution_onOutputDevice(device, b, server)));
        std::memset(b, 0, buffer.size());
        row(3, "Linearization File", text(VynConnect_getVynOption_QlfFile_onOutputDevice(device, b, size, server)));
        double w = 0, h = 0;
        char media[512] = "";
        bool mediaOk = VynConnect_getMediaset_onOutputDevice(device, media, &w, &h, server) == 1;
        char wt[32] = "", ht[32] = "";
        if (mediaOk) {
            std::snprintf(wt, sizeof wt, "%d", static_cast<int>(w));
            std::snprintf(ht, sizeof ht, "%d", static_cast<int>(h));
        }
        row(4, "Paper Width", wt);
        row(5, "Paper Height", ht);
        std::memset(b, 0, buffer.size());
        row(6, "Profile", text(VynConnect_getVantrelProfile_onOutputDevice(device, b, server)));
        return 7;
    });
}

int VynConnect_setVantrelID(const char* device, int id, const char* server)
{
    return guarded("VynConnect_setVantrelID", 0, [&] {
        Dev c;
        return findDevice(c, device, server)
                       && c.d().SetIntParameter(kPrn, c.id, "Output/Prn/Config/vantrelID", id) == 0
                   ? 1
                   : 0;
    });
}

int VynConnect_getVantrelID(const char* device, const char* server)
{
    return guarded("VynConnect_getVantrelID", -1, [&] {
        Dev c;
        int32_t v = -1;
        if (!findDevice(c, device, server)
            || c.d().GetIntParameter(kPrn, c.id, "Output/Prn/Config/vantrelID", &v, 0) != 0)
            return -1;
        return static_cast<int>(v);
    });
}

int VynConnect_getOutputDeviceNameForVantrelID(int id, char* out, int length, const char* server)
{
    return guarded("VynConnect_getOutputDeviceNameForVantrelID", 0, [&] {
        SlotUse slot = useSlot(server, 0, false);
        if (!slot)
            return 0;
        std::vector<int32_t> ids = printerIds(*slot.dll);
        if (ids.empty())
            return 0;
        for (int32_t printer : ids) {
            char name[512] = "";
            if (slot.dll->GetStringParameter(kPrn, printer, kNameKey, name, sizeof name, 0) != 0)
                continue;
            if (VynConnect_getVantrelID(name, server) == id) {
                if (out && length > 0)
                    copyFitting(out, static_cast<size_t>(length), name);
                break;
            }
        }
        return 1;
    });
}

int VynConnect_setVantrelProfile(const char* workflow, const char* profile, const char* server)
{
    return guarded("VynConnect_setVantrelProfile", 0, [&] {
        SlotUse slot;
        int printer = workflowPrinter(slot, workflow, server);
        return printer < 0 ? 0 : setProfile(slot, printer, profile);
    });
}

int VynConnect_getVantrelProfile(const char* workflow, char* out, const char* server)
{
    return guarded("VynConnect_getVantrelProfile", 0, [&] {
        if (!out)
            return 0;
        std::strcpy(out, "None");
        SlotUse slot;
        int printer = workflowPrinter(slot, workflow, server);
        if (printer < 0)
            return 0;
        readProfile(slot, printer, out);
        return 1;
    });
}

int VynConnect_setVantrelProfile_onOutputDevice(const char* device, const char* profile, const char* server)
{
    return guarded("VynConnect_setVantrelProfile_onOutputDevice", 0, [&] {
        Dev c;
        return findDevice(c, device, server) ? setProfile(c.slot, c.id, profile) : 0;
    });
}

int VynConnect_getVantrelProfile_onOutputDevice(const char* device, char* out, const char* server)
{
    return guarded("VynConnect_getVantrelProfile_onOutputDevice", 0, [&] {
        if (!out)
            return 0;
        *out = '\0';
        Dev c;
        if (!findDevice(c, device, server))
            return 0;
        readProfile(c.slot, c.id, out);
        return 1;
    });
}

int VynConnect_getMeasurementDevice_onOutputDevice(const char* device, const char* server)
{
    return guarded("VynConnect_getMeasurementDevice_onOutputDevice", 0, [&] {
        Dev c;
        int32_t model = -1;
        if (!findDevice(c, device, server) || !readModel(c, model))
            return 0;
        for (int32_t pos = 0; pos < kModelListMax; ++pos) {
            char name[256] = "";
            if (c.d().GetStringParameter(kInfo, model, "Output/Prn/Info/Option/Name", name, sizeof name, pos) != 0)
                return 0;
            if (std::strcmp(name, "Measure device") == 0) {
                int32_t v = 0;
                if (c.d().GetIntParameter(kInfo, model, "Output/Prn/Info/Option/ID", &v, pos) != 0)
                    return 0;
                return static_cast<int>(v);
            }
        }
        return 0;
    });
}

int VynConnect_getDryingTime_onOutputDevice(const char* device, const char* server)
{
    return guarded("VynConnect_getDryingTime_onOutputDevice", -1, [&] {
        Dev c;
        if (!findDevice(c, device, server))
            return -1;
        int32_t v = 0;
        if (c.d().GetIntParameter(kPrn, c.id, "Output/Prn/Specific/Dryer/Time", &v, 0) != 0)
            return 0;
        return static_cast<int>(v);
    });
}

int VynConnect_getMediaSizeNameForInlineMeasurement_onOutputDevice(const char* device, char* name, const char* server)
{
    return guarded("VynConnect_getMediaSizeNameForInlineMeasurement_onOutputDevice", 0, [&] {
        if (!name)
            return 0;
        SlotUse slot = useSlot(server, 0, true);
        if (!slot || !slot.connected)
            return 0;
        // The current size name goes through a full-size buffer first, so a
        // caller's 256 bytes are never overrun by a longer stored name.
        char current[512] = "";
        if (VynConnect_getMediaset_onOutputDevice(device, current, nullptr, nullptr, server) != 1)
            return 0;
        if (!copyFitting(name, 256, current))
            return 0;
        Dev c;
        int32_t model = -1;
        if (!findDevice(c, device, server) || !readModel(c, model))
            return 0;
        for (int32_t pos = 0; pos < kModelListMax; ++pos) {
            char entry[256] = "";
            if (c.d().GetStringParameter(kInfo, model, "Output/Prn/Info/Media/Name", entry, sizeof entry, pos) != 0)
                return 1;
            if (std::strstr(entry, current) && std::strstr(entry, "SpectroProofer")) {
                copyFitting(name, 256, entry);
                return 1;
            }
        }
        return 1;
    });
}

} // extern "C"
