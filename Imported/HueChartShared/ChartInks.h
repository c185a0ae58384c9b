// The inks of a chart file as the chart library reports them: each ink's
// separation name, the ink of the ink database it refers to (when the file
// names one), a density, and the colour values measured for it by kind.
#pragma once

#include "Imported/HueCoreShared/InkBooks.h"

#include <map>
#include <string>
#include <vector>

namespace VEDEvive {

// How colours are converted while reading; this library takes none of the
// options into account.
struct FileInkColorConversionOptions
{
    int number = 0;
    std::string texts[4];
};

struct FileInkInfo
{
    std::string name;
    TCMS::InkInfo ink;
    double density = 0.0;
    // 0 offset-press values, 1 calibrator values, 2 Lab.
    std::map<int, std::vector<double>> values;
};

} // namespace VEDEvive

// The inks of a chart file. A chart file is a CGATS text whose header
// names its inks:
//   NUMBER_OF_INKS 2
//   INK_1_NAME "PANTONE Warm Red C"   separation name
//   INK_1_BOOK "pms1000c"             ink of the ink database (optional,
//   INK_1_INK "Warm Red"              both or neither)
//   INK_1_DENSITY 1.2                 optional
//   INK_1_CROM_OFFS "0 0.1 0.9 1"     measured values of kind 0, 1 or 2
//   INK_1_CALIBRATOR "0.8 0.2 0.1"    (optional each)
//   INK_1_LAB "48 68 52"
// A PDF job (a file that starts with "%PDF-") gives its spot inks instead:
// the colourants of its Separation and DeviceN colour spaces, as
// huechart::readPdfInks (PdfInks.h) reads them.
// *error becomes non-zero, with the reason (file, line, text) in
// error_get(), when the file cannot be read or is malformed.
std::vector<VEDEvive::FileInkInfo> TCMS_ChartFileGetInkInfo(const char* path, int* error,
                                                            const VEDEvive::FileInkColorConversionOptions& options);
