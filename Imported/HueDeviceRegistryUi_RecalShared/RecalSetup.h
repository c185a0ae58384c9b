// The desktop program's recalibration library: its set-up with the folder
// where check-and-recalibrate sessions write their reports.
#pragma once

#include <string>

// Remembers the report folder for the sessions that follow; 0 when it is an
// existing folder, -1 otherwise (the folder is then not taken).
int TRECAL_Setup(const char* folder);
// The folder of the last successful set-up; empty before one.
std::string TRECAL_ReportFolder();
// Test seam: forgets the folder, as before any set-up (sessions then write
// no reports).
void TRECAL_ForgetReportFolder();
