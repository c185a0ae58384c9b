// The closed press device history and the installed one.
#include "Models/PressDeviceHistory.h"

PressDeviceHistory::~PressDeviceHistory() = default;
int PressDeviceHistory::stationId() { return -1; }
std::vector<std::string> PressDeviceHistory::actionNames() { return {}; }
bool PressDeviceHistory::devicePresent(int, int) { return false; }
int PressDeviceHistory::addDevice(int, int) { return -1; }
int PressDeviceHistory::addHistoryItem(int, int, const std::string&, const std::string&, const std::string&,
                                       const std::string&)
{
    return -1;
}
int PressDeviceHistory::save(int) { return -1; }
int PressDeviceHistory::calibrationHistoryStatus(int) { return 1; }
bool PressDeviceHistory::lastHistoryItemDate(int, LocalDateTime&) { return false; }
bool PressDeviceHistory::lastHistoryActionDate(int, Action, LocalDateTime&) { return false; }

namespace {

PressDeviceHistory*& installed()
{
    static PressDeviceHistory* history = nullptr;
    return history;
}

} // namespace

PressDeviceHistory& pressDeviceHistory()
{
    static PressDeviceHistory closed;
    return installed() ? *installed() : closed;
}

void setPressDeviceHistory(PressDeviceHistory* history) { installed() = history; }
