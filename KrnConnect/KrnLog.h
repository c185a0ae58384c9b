// The ticket layer's daily log, shared by every connection and process that
// loads the layer: one line per call, opened, appended and closed on its own.
#pragma once

#include "ZQTypes/zq_format.h"

#include <cstdint>
#include <ctime>
#include <string>

struct KrnConnection;

namespace krn {

// Debug level: lines above it are dropped. Starts at 3; each connect sets it
// from the server's "Debug/Level".
int32_t debugLevel();
void setDebugLevel(int32_t level);

// printf-style; messages carry their own "\n". Constant formats only.
void writeLogLine(int32_t level, const KrnConnection* conn, const char* format, ...) ZQ_PRINTF_FORMAT(3, 4);

// The log folder: <common application data>/Vantrel/Proof/Client/Log, created
// when missing. Empty when no folder can be made.
std::string logFolder();
// The day's log path: <folder>/<program>-DDMMYYYY.log.
std::string buildLogFilePath(const std::tm& localDay);
// The program's file name, from /proc/self/exe.
std::string programName();

void openClientLog();

// Local time source of the log; tests replace it to cross midnight.
using ClockFn = std::time_t (*)();
void setLogClock(ClockFn clock);

} // namespace krn
