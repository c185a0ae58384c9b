// Start-up steps that the framework's and the assistant's initialisation
// share: each reports its own failure with the start-up alert ("INITIALIZATION
// ERROR" and its message) and gives the sequence's result (0 or 4), and
// each starts its service once per process.
#pragma once

#include "Imported/HueCoreShared/Library.h"

#include <string>

class Progress;
struct TDM_Registry;

// The start-up alert with translated title and message; returns result.
int failStartup(const char* messageKey, int result);

// The curve library on the curve folder, with curveLibraryLogCallback as its
// log; 0, or 4 with "COULD NOT INITIALIZE DOT GAIN CURVES".
int startCurveLibrary(const std::string& curveFolder);
// The measurement libraries on the colour library unless initialisedFlag
// is set (then set); 0, or 4 with "COULD NOT INITIALIZE MEASUREMENT SYSTEM".
int startMeasurement(const TCMSLibraryPtr& library, bool& initialisedFlag);
// A device manager for the I/O mode into handle unless it is set ("TDM
// already initialized" then); 0, or 4 with "COULD NOT INITIALIZE DEVICE
// MANAGER".
int startDeviceManager(const TCMSLibraryPtr& library, int ioMode, TDM_Registry*& handle);
// The "checkandrecalibrate" folder in the logging folder, made when missing,
// handed to the recalibration library; 0, or 4 with "COULD NOT INITIALIZE
// LOGGING".
int prepareRecalibrationLogging();

// The root colour-object model (also without a keyword database when
// asked), the records of unfinished tasks of the colour-settings folder up
// to 85 and every collection loaded up to 100; 0, or 4 with "COULD NOT
// INITIALIZE COLOR OBJECT DATABASE" or "COULD NOT INITIALIZE INCOMPLETE WORK".
int loadColorObjects(const std::string& cmsFolder, bool withoutKeywords, Progress* progress);

// The curve library's log function: type 0 is information, 1 to 3 errors.
void curveLibraryLogCallback(int type, const char* text);
