// The device history of press configurations in the device-manager
// database, as the configuration models use it. Only the framework's
// initialisation opens that database for presses; until a history is
// installed every call answers as on a closed database (no station, no
// items, writes fail).
#pragma once

#include "AppServices/LocalDateTime.h"

#include <string>
#include <vector>

class PressDeviceHistory
{
public:
    // Positions of the actions in actionNames().
    enum Action {
        Calibrate = 0,
        Recalibrate = 1,
        Check = 2,
        InkLimit = 3
    };

    virtual ~PressDeviceHistory();

    // The station "<GENERICDFE>", added when missing; -1 on failure.
    virtual int stationId();
    virtual std::vector<std::string> actionNames();
    virtual bool devicePresent(int station, int device);
    virtual int addDevice(int station, int device);
    // 0 on success.
    virtual int addHistoryItem(int station, int device, const std::string& action, const std::string& deviceText,
                               const std::string& profile, const std::string& inkLimitation);
    virtual int save(int mode);
    // 1 without a calibrate item, else 0 (profile set) or 2 (requires
    // verification).
    virtual int calibrationHistoryStatus(int device);
    virtual bool lastHistoryItemDate(int device, LocalDateTime& out);
    virtual bool lastHistoryActionDate(int device, Action action, LocalDateTime& out);
};

PressDeviceHistory& pressDeviceHistory();
// Installs the history the configurations use (owned by the caller); null
// goes back to the closed one.
void setPressDeviceHistory(PressDeviceHistory* history);
