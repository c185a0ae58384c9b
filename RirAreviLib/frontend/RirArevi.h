#pragma once
// The chart front end: free functions that drive an instrument object through
// its chart handle (the address of the session's pointer to it), dispatch on
// the colour mode and turn every failure into an integer code. No exception
// leaves them.
#include <cstdint>
#include <string>

#include "RirAreviLib/core/ChartParams.h"
#include "RirAreviLib/layout/MeasureInstrument.h"

using ChartHandle = ChartInstrument**;

// Sixteen flags: CMYK; CMYK with orange; with orange and green; with orange
// and violet; with orange and blue; CMYK with RGB; Lab; RGB; spot 1 to 8.
struct ColorModeSet
{
    uint8_t flags[16] = {};
};

void CreateRirArevi(int32_t instrumentId, const char* name, ChartHandle chart, int32_t colorMode);
void DestroyRirArevi(ChartHandle chart, int32_t colorMode);
int InitChartParams(ChartHandle chart, ChartParams& params);
int SetChartParams(ChartHandle chart, ChartParams& previous, ChartParams& current);
int WriteChart(ChartHandle chart, ChartParams& params);
int GetPreviewData(ChartHandle chart, ChartParams& params, int32_t pageIndex);
int GetPageSizeInfo(ChartHandle chart, PageSizeInfo& out, ChartParams& params);
int GetPatchSizeInfo(ChartHandle chart, PatchSizeInfo& out, int32_t colorMode);
int GetGapSizeInfo(ChartHandle chart, ChartParams& params, GapSizeInfo& out);
int GetMarginInfo(ChartHandle chart, MarginInfo& first, MarginInfo& second, MarginInfo& third, ChartParams& params);
int GetColorModes(const std::string& referencePath, ColorModeSet& out);

// Test seam, process-wide: when set, CreateRirArevi asks it first; a null
// result falls back to the instrument classes.
using InstrumentFactoryOverride = ChartInstrument* (*)(int32_t instrumentId, const char* name, int32_t colorMode);
void setInstrumentFactoryOverride(InstrumentFactoryOverride factory);
