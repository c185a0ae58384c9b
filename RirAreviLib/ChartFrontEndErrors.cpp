// Texts of the chart front end's error codes and the silent trace sink.
#include "RirAreviLib/ChartFrontEndErrors.h"

const char* GetColorCtrlErrorText(int code) {
  switch (code) {
    case kErrGetColorModes: return "Invalid GetColorMode()";
    case kErrGetGapSizeInfo: return "Invalid SetGapSizeInfo()";
    case kErrGetPatchSizeInfo: return "Invalid SetPatchInfo()";
    case kErrGetMarginInfo: return "Invalid SetMarginInfo()";
    case kErrDestroyRirArevi: return "Invalid DestroyRirArevi()";
    case kErrCreateRirArevi: return "Invalid CreateRirArevi()";
    case kErrWriteRGBRefFile: return "Invalid WriteRGBRefFile()";
    case kErrGetPreviewData: return "Invalid getPreviewData()";
    case kErrWriteChart: return "Invalid writeChart()";
    case kErrSetChartParams: return "Invalid SetChartParams()";
    case kErrInitChartParams: return "Invalid InitChartParams()";
    case kErrFreeLibrary: return "FreeLibrary failed";
    case kErrDllNotInList: return "Specified Dll is not in current list";
    case kErrEmptyDllList: return "Empty list of loaded Dlls";
    case kErrLoadLibrary: return "LoadLibrary failed";
    case kErrDllCtrlMemory: return "Unable to create memory in DllCtrl class";
    case kErrInvalidPageSize: return "RirAreviLib: Invalid page size.";
    case kErrNoCMYKData: return "RirAreviLib: No CMYK data found";
    case kErrCMYKIndexRange: return "RirAreviLib: CMYK index out of range";
    case kErrCannotOpenData: return "RirAreviLib: Cannot open data";
    case kErrEmptyPageVector: return "RirAreviLib: Empty page vector";
    case kErrCannotOpenFile: return "RirAreviLib: Cannot open file";
    case kErrInvalidChartName: return "RirAreviLib: Invalid chart name";
    case kErrInvalidHandle: return "RirAreviLib: Invalid measurement handle";
    case kErrDivisionByZero: return "RirAreviLib: Division by zero";
    case kErrTiffHeader: return "RirAreviLib: Initialize Tiff Header failed";
    case kErrAllocateRaster: return "RirAreviLib: Cannot allocate raster";
    default: return "Unknown error";
  }
}

int traceMessage(const char*, int, int, const char*) { return 0; }
