// The device-manager history of digital presses: their station, the date
// of the newest history item (of one action or of any), and whether a
// press configuration was ever calibrated. Through the process-wide
// device-manager handle.
#pragma once

#include "Keywords/DateTime.h"

// The station "<GENERICDFE>", added on first use; -1 when it cannot be.
int digitalPressStationId();
// The newest item of the device whose action is the action table's entry
// at actionIndex; false when none has a readable date. An impossible
// calendar date comes back as a null date with true.
bool lastHistoryDateOfAction(int deviceId, int actionIndex, Keywords::DateTime& date);
bool lastHistoryDate(int deviceId, Keywords::DateTime& date);
// 1 when the device has no calibrate item, else 0.
int calibrationMissing(int deviceId);
