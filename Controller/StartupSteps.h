// Start-up steps that the framework's and the assistant's initialisation
// share: each reports its own failure with the start-up alert ("INITIALIZATION
// ERROR" and its message) and gives the sequence's result (0 or 4), and
// each starts its service once per process.
#pragma once

#include "Imported/HueCoreShared/Library.h"

#include <chrono>
#include <string>

class Progress;
struct TDM_Registry;

// The start-up alert with translated title and message; returns result.
int failStartup(const char* messageKey, int result);
// The same with the reason, untranslated, below the message.
int failStartup(const char* messageKey, const std::string& reason, int result);

// How often start-up asks to wait again for another process's lock on the
// keyword database before it gives up.
constexpr int kKeywordDatabaseLockRetries = 5;

// The keyword database of the colour-settings folder, opened. When it
// cannot be, the user learns which file and why, and may go on: a damaged
// file is kept aside under a new name and a new, empty database made
// (objects are catalogued again as they are used), a lock that another
// process holds is waited for again, at most kKeywordDatabaseLockRetries
// times. 0, or 2 when the user stops, with the alert "COULD NOT INITIALIZE
// KEYWORDS DATABASE" and the reason when nothing helps.
int openKeywordsDatabase(const std::string& cmsFolder, Progress* progress,
                         std::chrono::milliseconds busyTimeout = std::chrono::milliseconds(30000));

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
