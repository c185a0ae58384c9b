// The device-manager history of digital presses: their station, the date
// of the newest history item (of one action or of any), and whether a
// press configuration was ever calibrated. Through the process-wide
// device-manager handle.
#pragma once

#include "Keywords/DateTime.h"
#include "Models/PressDeviceHistory.h"

// The station "<GENERICDFE>", added on first use; -1 when it cannot be.
int digitalPressStationId();
// The newest item of the device whose action is the action table's entry
// at actionIndex; false when none has a readable date. An impossible
// calendar date comes back as a null date with true.
bool lastHistoryDateOfAction(int deviceId, int actionIndex, Keywords::DateTime& date);
bool lastHistoryDate(int deviceId, Keywords::DateTime& date);
// 1 when the device has no calibrate item, else 0.
int calibrationMissing(int deviceId);

// The press configurations' history in the device-manager database of the
// process-wide handle, under the station "<GENERICDFE>". The program installs
// it once that database is open, so that assigning a profile or an ink
// limitation to a press configuration is recorded rather than refused.
class DeviceRegistryPressHistory : public PressDeviceHistory
{
public:
    int stationId() override;
    std::vector<std::string> actionNames() override;
    bool devicePresent(int station, int device) override;
    int addDevice(int station, int device) override;
    int addHistoryItem(int station, int device, const std::string& action, const std::string& deviceText,
                       const std::string& profile, const std::string& inkLimitation) override;
    int save(int mode) override;
    int calibrationHistoryStatus(int device) override;
    bool lastHistoryItemDate(int device, LocalDateTime& out) override;
    bool lastHistoryActionDate(int device, Action action, LocalDateTime& out) override;
};
