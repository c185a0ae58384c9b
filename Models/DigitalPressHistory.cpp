#include "Models/DigitalPressHistory.h"

#include "AppServices/ProcessHandles.h"

#include "Imported/HueDeviceRegistryShared/DeviceRegistry.h"

#include <cstring>
#include <iterator>

namespace {

constexpr const char* kStation = "<GENERICDFE>";

bool validDate(int year, int month, int day)
{
    static const int days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1400 || year > 9999 || month < 1 || month > 12 || day < 1 || day > days[month - 1])
        return false;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month != 2 || day <= 28 || leap;
}

bool itemDate(TDM_Registry* registry, int station, int device, int item, Keywords::DateTime& date)
{
    int minute = 0, hour = 0, day = 0, weekday = 0, month = 0, year = 0;
    if (TDM_HistoryItemGetDate(registry, station, device, item, &minute, &hour, &day, &weekday, &month, &year) != 0)
        return false;
    date = validDate(year, month + 1, day)
               ? Keywords::DateTime(std::uint32_t(year), std::uint32_t(month + 1), std::uint32_t(day), 0)
               : Keywords::DateTime();
    return true;
}

} // namespace

int digitalPressStationId()
{
    TDM_Registry* registry = deviceManagerHandle();
    if (!registry)
        return -1;
    if (!TDM_StationPresent(registry, kStation) && TDM_AddStation(registry, kStation) != 0)
        return -1;
    const int id = TDM_GetStationID(registry, kStation);
    return id < 0 ? -1 : id;
}

bool lastHistoryDateOfAction(int deviceId, int actionIndex, Keywords::DateTime& date)
{
    int count = 0;
    const char* const* actions = TDM_GetActionListGUI(&count);
    const int station = digitalPressStationId();
    if (station < 0 || actionIndex < 0 || actionIndex >= count)
        return false;
    TDM_Registry* registry = deviceManagerHandle();
    for (int item = TDM_GetNrHistoryItems(registry, station, deviceId) - 1; item >= 0; --item) {
        // The registry hands out its own table texts, so names are compared
        // by their text: a copy of the table would never match by address.
        const char* action = TDM_HistoryItemGetActionName(registry, station, deviceId, item);
        if (action && std::strcmp(action, actions[actionIndex]) == 0
            && itemDate(registry, station, deviceId, item, date))
            return true;
    }
    return false;
}

bool lastHistoryDate(int deviceId, Keywords::DateTime& date)
{
    const int station = digitalPressStationId();
    if (station < 0)
        return false;
    TDM_Registry* registry = deviceManagerHandle();
    const int count = TDM_GetNrHistoryItems(registry, station, deviceId);
    return count > 0 && itemDate(registry, station, deviceId, count - 1, date);
}

int calibrationMissing(int deviceId)
{
    const int station = digitalPressStationId();
    if (station < 0)
        return 1;
    int count = 0;
    const char* const* actions = TDM_GetActionListGUI(&count);
    TDM_Registry* registry = deviceManagerHandle();
    for (int item = TDM_GetNrHistoryItems(registry, station, deviceId) - 1; item >= 0; --item) {
        const char* action = TDM_HistoryItemGetActionName(registry, station, deviceId, item);
        if (action && std::strcmp(action, actions[TDM_REFINEACTION_CALIBRATE]) == 0)
            return 0;
    }
    return 1;
}

namespace {

// The registry's action of each PressDeviceHistory::Action, in its order.
constexpr int kPressActions[] = {TDM_REFINEACTION_CALIBRATE, TDM_REFINEACTION_RECALIBRATE, TDM_REFINEACTION_CHECK,
                                 TDM_REFINEACTION_INKLIMIT};

bool itemDateTime(TDM_Registry* registry, int station, int device, int item, LocalDateTime& out)
{
    int minute = 0, hour = 0, day = 0, weekday = 0, month = 0, year = 0;
    if (TDM_HistoryItemGetDate(registry, station, device, item, &minute, &hour, &day, &weekday, &month, &year) != 0
        || !validDate(year, month + 1, day))
        return false;
    out = LocalDateTime(year, month + 1, day, hour, minute, 0);
    return true;
}

// The newest item of the device whose action is the registry's action
// (any action when negative).
bool newestItem(int device, int registryAction, LocalDateTime& out)
{
    const int station = digitalPressStationId();
    if (station < 0)
        return false;
    int count = 0;
    const char* const* actions = TDM_GetActionListGUI(&count);
    if (registryAction >= count)
        return false;
    TDM_Registry* registry = deviceManagerHandle();
    for (int item = TDM_GetNrHistoryItems(registry, station, device) - 1; item >= 0; --item) {
        const char* action = TDM_HistoryItemGetActionName(registry, station, device, item);
        if (registryAction < 0 || (action && std::strcmp(action, actions[registryAction]) == 0))
            return itemDateTime(registry, station, device, item, out);
    }
    return false;
}

} // namespace

int DeviceRegistryPressHistory::stationId() { return digitalPressStationId(); }

std::vector<std::string> DeviceRegistryPressHistory::actionNames()
{
    int count = 0;
    const char* const* actions = TDM_GetActionListGUI(&count);
    std::vector<std::string> names;
    for (const int action : kPressActions)
        names.push_back(actions && action < count ? actions[action] : "");
    return names;
}

bool DeviceRegistryPressHistory::devicePresent(int station, int device)
{
    TDM_Registry* registry = deviceManagerHandle();
    return registry && TDM_DevicePresent(registry, station, device) != 0;
}

int DeviceRegistryPressHistory::addDevice(int station, int device)
{
    TDM_Registry* registry = deviceManagerHandle();
    return registry ? TDM_AddDevice(registry, station, device) : -1;
}

int DeviceRegistryPressHistory::addHistoryItem(int station, int device, const std::string& action,
                                               const std::string& deviceText, const std::string& profile,
                                               const std::string& inkLimitation)
{
    TDM_Registry* registry = deviceManagerHandle();
    if (!registry)
        return -1;
    // A press has no paper linearisation: the item carries no info.
    return TDM_AddHistoryItem(registry, station, device, action.c_str(), deviceText.c_str(), profile.c_str(), "",
                              nullptr, inkLimitation.c_str(), "");
}

int DeviceRegistryPressHistory::save(int mode)
{
    TDM_Registry* registry = deviceManagerHandle();
    return registry ? TDM_Save(registry, mode) : -1;
}

int DeviceRegistryPressHistory::calibrationHistoryStatus(int device) { return calibrationMissing(device); }

bool DeviceRegistryPressHistory::lastHistoryItemDate(int device, LocalDateTime& out)
{
    return newestItem(device, -1, out);
}

bool DeviceRegistryPressHistory::lastHistoryActionDate(int device, Action action, LocalDateTime& out)
{
    // A value cast in from outside the enumeration is refused, not indexed.
    const int index = static_cast<int>(action);
    return index >= 0 && index < int(std::size(kPressActions)) && newestItem(device, kPressActions[index], out);
}
