// The chart library's own log file: one per process, opened by the program's
// start-up and closed at its end.
#pragma once

// Opens (appending, created user-readable only) the log file; a log that is
// already open is closed first. 0 on success, -1 when it cannot be opened.
int TCMS_ChartOpenLogFile(const char* fileName);
// Appends one line to the open log; nothing when none is open.
void TCMS_ChartLog(const char* text);
// Closes the log; harmless when none is open.
void TCMS_ChartCloseLogFile();
bool TCMS_ChartLogIsOpen();
