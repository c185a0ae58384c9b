#pragma once
// Error codes, their texts and the trace sink as the chart front end and the
// page documents use them. The chart library's full code table lives with the
// reference reader; this header names only the codes raised or returned here.
#include <cstdint>

enum eColorCtrlErrors : int32_t {
  kErrGetColorModes = -185,
  kErrGetGapSizeInfo = -186,
  kErrGetPatchSizeInfo = -187,
  kErrGetMarginInfo = -188,
  kErrDestroyRirArevi = -189,
  kErrCreateRirArevi = -190,
  kErrWriteRGBRefFile = -191,
  kErrGetPreviewData = -192,
  kErrWriteChart = -193,
  kErrSetChartParams = -194,
  kErrInitChartParams = -195,
  kErrFreeLibrary = -196,
  kErrDllNotInList = -197,
  kErrEmptyDllList = -198,
  kErrLoadLibrary = -199,
  kErrDllCtrlMemory = -200,
  kErrInvalidPageSize = -2355,
  kErrNoCMYKData = -2361,
  kErrCMYKIndexRange = -2362,
  kErrCannotOpenData = -2370,
  kErrEmptyPageVector = -2372,
  kErrCannotOpenFile = -2373,
  kErrInvalidChartName = -2374,
  kErrInvalidHandle = -2376,
  kErrDivisionByZero = -2377,
  kErrTiffHeader = -2384,
  kErrAllocateRaster = -2385,
};

// Text of a code; "Unknown error" for a code this table does not hold.
const char* GetColorCtrlErrorText(int code);

// The library's trace sink: receives a printf format with one %s, two
// integers and a text. It writes nothing.
int traceMessage(const char* format, int a, int b, const char* text);
