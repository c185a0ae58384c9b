#pragma once
// Public interface of the chart libraries: createChart makes a measurement
// chart for an instrument and colour mode from an IT8 reference file and
// writes its first page as a TIFF file. The host build exports it with C
// linkage; the desktop build (VYNCHART_CPP_LINKAGE) with C++ linkage, whose
// symbol name carries the two enum types below, so both sides must use this
// one header.
#include <cstdint>

#include "RirAreviLib/VynChartExport.h"

enum IdMeasureInstrument : int32_t {
    IdDTP41 = 2,
    IdSpectroScan = 5,
    IdEyeOne = 11,
    IdHaldenEye = 13,
    IdICColor = 14,
    IdQM70 = 15,
    IdDTP20 = 16,
    IdDTP70 = 17,
    IdDTP45 = 19,
    IdEyeOneLowRes = 20,
    IdQM90 = 21,
    IdEyeOnePro2 = 22,
    IdIOPro2 = 23,
    IdIO = 25,
    IdISis = 26,
    IdISisUV = 27,
    IdSpectroLFP = 28,
    IdSpectroLFPWarmUp = 29,
    IdSpectroSwing = 31,
    IdSpectroSwing2 = 32,
    IdSpectroLFP2 = 33,
    IdSpectroPad = 34,
    IdKMFD5BT = 35,
    IdSpyderPrint = 36,
    IdISis2Net = 37,
    IdHPZUVCut = 40,
    IdHPZ = 41,
    IdEpson = 45,
    IdCanon = 46,
    IdEpsonILS30 = 47,
};

enum ColorMode : int32_t {
    ColorModeCMYK = 0,
    ColorModeCMYKOG = 1,
    ColorModeCMYKRGB = 2,
    ColorModeLab = 3,
    ColorModeRGB = 4,
    ColorModeCMYKO = 5,
    ColorModeCMYKOV = 6,
    ColorModeCMYKOB = 7,
    ColorModeSpot1 = 100,
    ColorModeSpot8 = 107,
};

VYNCHART_EXTERN_BEGIN
// Returns 1 when the chart file stands at outputPath, 0 on any failure; rows
// and columns of the first page are written only on success. The int argument
// and the third out-parameter play no part.
VYNCHART_API int createChart(IdMeasureInstrument instrument, const char* outputPath, const char* referencePath,
                             double widthMm, double heightMm, int ignored, int* rows, int* columns, int* notWritten,
                             ColorMode colorMode);
VYNCHART_EXTERN_END
