// CGATS charts of the colour-management library: patches with device values
// (the sample-list form: a fraction per channel, 1 meaning no ink), optional
// Lab and XYZ, the ink set and the chart layout; read and written as CGATS
// text through Little CMS.
#pragma once

#include <vector>

struct TCGATS;

// Layout information a measuring instrument needs to read the chart.
struct TCGATSLayout
{
    int rows = 0;
    int columns = 0;
    int instrument = -1;
};

// A chart of patches x channels device values. range 1: the values are
// already fractions (1 no ink); range 100: they are ink percentages
// (0 no ink) and become 1 - v / 100. lab and xyz (3 per patch) may be null.
// Null for a bad size or range.
TCGATS* TCMS_CGATSNew(const double* deviceValues, int range, int patches, int channels, const double* lab,
                      const double* xyz, int inkSet);
TCGATS* TCMS_CGATSCopy(const TCGATS* chart);
// The patches of chart at the given indices, in that order; null when an
// index is out of range.
TCGATS* TCMS_CGATSMap(const TCGATS* chart, const int* indices, int count);
// The patches of first followed by those of second (same channel count);
// Lab and XYZ are kept only when both charts carry them.
TCGATS* TCMS_CGATSMerge(const TCGATS* first, const TCGATS* second);
void TCMS_CGATSKill(TCGATS* chart);

int TCMS_CGATSGetNrSamples(const TCGATS* chart);
int TCMS_CGATSGetNrChannels(const TCGATS* chart);
int TCMS_CGATSGetInkSetNumber(const TCGATS* chart);
// Device values, patch by patch; 0, or -1 without a chart.
int TCMS_CGATSGetSampleList(const TCGATS* chart, std::vector<double>& values);
// Lab values (3 per patch); 0, or -1 when the chart carries none.
int TCMS_CGATSGetLabList(const TCGATS* chart, std::vector<double>& lab);
int TCMS_CGATSGetXYZList(const TCGATS* chart, std::vector<double>& xyz);
TCGATSLayout TCMS_CGATSGetLayout(const TCGATS* chart);
void TCMS_CGATSSetLayout(TCGATS* chart, const TCGATSLayout& layout, int inkSet);

// Writes the chart as CGATS text (device values in percent) through a
// temporary file renamed over path; 0, or -1 with the reason in error_get().
int TCMS_CGATSSave(const TCGATS* chart, const char* path);
// How a reader takes a file's device values.
enum class TCGATSDeviceRange {
    // CMYK_, CMY_ or nCLR_ fields in percent, 0 to 100.
    Percent,
    // Also RGB_R, RGB_G, RGB_B; the values run from 0 to the file's range:
    // its keyword MAX_DEVICE_VALUE (a number as the cells write it, 1 to
    // 65535), else 255 for RGB and 100 for ink fields. A file with the
    // fields of two device spaces (RGB and CMYK, say) is refused.
    OfFile,
};

// Reads a CGATS file written by TCMS_CGATSSave or another program; the
// sample list is each ink value v as 1 - v / range and each RGB value as
// v / range (full light is no ink). A value outside 0 to the range is
// refused with the file, line and field; null with the reason in
// error_get().
TCGATS* TCMS_CGATSLoad(const char* path, TCGATSDeviceRange range);
// The same in percent (TCGATSDeviceRange::Percent).
TCGATS* TCMS_CGATSLoad(const char* path);

// Largest chart the library reads or makes.
constexpr int kMaxCgatsPatches = 100000;
