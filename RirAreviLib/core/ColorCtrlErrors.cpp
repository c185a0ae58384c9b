// Texts of the chart library's error codes and its trace sink.

#include "RirAreviLib/core/ColorCtrlErrors.h"

namespace {

// Turns error codes into fixed texts through a linear search of one constant table, and supplies
// the trace function, which discards what it is given. There is no mutable state, allocation or
// throw here, so both functions can be called from inside a catch handler.
struct CodeText
{
    int code;
    // Points at a string literal, so a caller can keep the returned text for good and must not
    // free it.
    const char* text;
};

// Rows may stand in any order, but nothing ties them to the enum at compile time: a new code
// without a row here is reported as "Unknown error".
constexpr CodeText kTexts[] = {
    {eInvalidGetColorMode, "Invalid GetColorMode()"},
    {eInvalidSetGapSizeInfo, "Invalid SetGapSizeInfo()"},
    {eInvalidSetPatchInfo, "Invalid SetPatchInfo()"},
    {eInvalidSetMarginInfo, "Invalid SetMarginInfo()"},
    {eInvalidDestroyRirArevi, "Invalid DestroyRirArevi()"},
    {eInvalidCreateRirArevi, "Invalid CreateRirArevi()"},
    {eInvalidWriteRGBRefFile, "Invalid WriteRGBRefFile()"},
    {eInvalidGetPreviewData, "Invalid getPreviewData()"},
    {eInvalidWriteChart, "Invalid writeChart()"},
    {eInvalidSetChartParams, "Invalid SetChartParams()"},
    {eInvalidInitChartParams, "Invalid InitChartParams()"},
    {eFreeLibraryFailed, "FreeLibrary failed"},
    {eDllNotInList, "Specified Dll is not in current list"},
    {eEmptyDllList, "Empty list of loaded Dlls"},
    {eLoadLibraryFailed, "LoadLibrary failed"},
    {eDllCtrlNoMemory, "Unable to create memory in DllCtrl class"},
    {eChartNameIsReference,
     "RirAreviLib: The chart should have a different name or be in a different location as the selected IT8 reference file."},
    {eInvalidPageSize, "RirAreviLib: Invalid page size."},
    {eEndDataNotFound, "RirAreviLib: EndData not found"},
    {eNoCMYKData, "RirAreviLib: No CMYK data found"},
    {eCMYKIndexOutOfRange, "RirAreviLib: CMYK index out of range"},
    {eDataCoordinatesOutOfRange, "RirAreviLib: Data coordinates out of range"},
    {eWrongNumberOfDataInRow, "RirAreviLib: Wrong number of data in row"},
    {eTooFewSets, "RirAreviLib: Number of sets reads smaller than number of sets"},
    {eEmptyRowAfterBeginData, "RirAreviLib: Empty row found after BeginData"},
    {eBeginDataNotFound, "RirAreviLib: BeginData not found"},
    {eNoDataFormat, "RirAreviLib: No data format available"},
    {eNumberOfSetsZero, "RirAreviLib: Number of sets are equal to zero"},
    {eCannotOpenData, "RirAreviLib: Cannot open data"},
    {eEmptyMeasureData, "RirAreviLib: Empty measure data"},
    {eEmptyPageVector, "RirAreviLib: Empty page vector"},
    {eCannotOpenFile, "RirAreviLib: Cannot open file"},
    {eInvalidChartName, "RirAreviLib: Invalid chart name"},
    {eInvalidMeasurementHandle, "RirAreviLib: Invalid measurement handle"},
    {eDivisionByZero, "RirAreviLib: Division by zero"},
    {eInitTiffHeaderFailed, "RirAreviLib: Initialize Tiff Header failed"},
    {eCannotAllocateRaster, "RirAreviLib: Cannot allocate raster"},
    {eNoRGBData, "RirAreviLib: No RGB data found"},
    {eRGBIndexOutOfRange, "RirAreviLib: RGB index out of range"},
    {eNoLabData, "RirAreviLib: No Lab data found"},
    {eLabIndexOutOfRange, "RirAreviLib: Lab index out of range"},
};

} // namespace

const char* GetColorCtrlErrorText(int code) noexcept
{
    // The first match wins, so a second row for the same code would never be seen. For example,
    // -2373 gives "RirAreviLib: Cannot open file".
    for (const CodeText& entry : kTexts) {
        if (entry.code == code)
            return entry.text;
    }
    // Also the result for eColorCtrlOk, which has no row, and for gaps in the numbering such as
    // -2375.
    return "Unknown error";
}

// The variable arguments are never read, yet callers still evaluate them, so they must be valid
// expressions.
int traceMessage(const char*, int, int, ...) noexcept { return 0; }
