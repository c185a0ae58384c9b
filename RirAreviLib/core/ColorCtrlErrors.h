#pragma once
// Error codes of the chart library and their texts. Inner code throws an
// eColorCtrlErrors value; the exported entry functions catch it, trace it
// through traceMessage and return it as their result.

#include "ZQTypes/zq_format.h"

#include <cstdint>

enum eColorCtrlErrors : std::int32_t {
    eColorCtrlOk = 0,

    // Front-end band: returned by the entry functions, never thrown.
    eInvalidGetColorMode = -185,
    eInvalidSetGapSizeInfo = -186,
    eInvalidSetPatchInfo = -187,
    eInvalidSetMarginInfo = -188,
    eInvalidDestroyRirArevi = -189,
    eInvalidCreateRirArevi = -190,
    eInvalidWriteRGBRefFile = -191,
    eInvalidGetPreviewData = -192,
    eInvalidWriteChart = -193,
    eInvalidSetChartParams = -194,
    eInvalidInitChartParams = -195,
    // The page-library loader's band; only -199 is reached here.
    eFreeLibraryFailed = -196,
    eDllNotInList = -197,
    eEmptyDllList = -198,
    eLoadLibraryFailed = -199,
    eDllCtrlNoMemory = -200,

    // RirAreviLib band.
    eChartNameIsReference = -2354,
    eInvalidPageSize = -2355,
    eEndDataNotFound = -2359,
    eNoCMYKData = -2361,
    eCMYKIndexOutOfRange = -2362,
    eDataCoordinatesOutOfRange = -2363,
    eWrongNumberOfDataInRow = -2364,
    eTooFewSets = -2365,
    eEmptyRowAfterBeginData = -2366,
    eBeginDataNotFound = -2367,
    eNoDataFormat = -2368,
    eNumberOfSetsZero = -2369,
    eCannotOpenData = -2370,
    eEmptyMeasureData = -2371,
    eEmptyPageVector = -2372,
    eCannotOpenFile = -2373,
    eInvalidChartName = -2374,
    eInvalidMeasurementHandle = -2376,
    eDivisionByZero = -2377,
    eInitTiffHeaderFailed = -2384,
    eCannotAllocateRaster = -2385,
    eNoRGBData = -2387,
    eRGBIndexOutOfRange = -2388,
    eNoLabData = -2389,
    eLabIndexOutOfRange = -2390,
};

// Text of a code; "Unknown error" for any value without one. Static storage,
// never null.
const char* GetColorCtrlErrorText(int code) noexcept;

// Trace sink of every catch handler: a printf-style format, two ints that
// callers pass as 0, then the format's arguments. It writes nothing and
// returns 0; the library's behaviour never depends on it.
int traceMessage(const char* format, int, int, ...) noexcept ZQ_PRINTF_FORMAT(1, 4);
