// Printer profiles made from a measured chart: the database entry with its
// description, the chart's series structure, the measured samples and the
// saved ICC output profile (AToB0 from the samples, BToA0 by inverting it).
#pragma once

#include "Imported/HueCoreShared/Library.h"

#include <array>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace TCMS {

// The description a measured profile carries: a flag word and fifteen
// texts numbered from 1 (text[0] is unused). The stand-in keeps 1 ink
// limitation, 3 press, 4 device, 5 substrate, 6 screening, 7 ink type,
// 8 chart, 9 geometry, 12 instrument, 13 measurement condition and
// 15 extended-gamut identifier.
struct ProcInfo
{
    int flags = 0;
    std::array<std::string, 16> text;
};

// The per-channel structure of a chart's device values, one entry per
// series: the channel it varies, its number of distinct levels, and its
// lowest and highest value (percent).
struct ProcSeriesList
{
    std::vector<std::string> keys;
    std::vector<int> channels;
    std::vector<int> levels;
    std::vector<double> first;
    std::vector<double> last;
};

} // namespace TCMS

// The measurement data of a profile being made; opaque.
struct TCMSProcData;

// Adds a not yet complete printer profile of count inks (ink and book names
// in channel order) with its description. type must be "print"; the range
// and values are the library's own and not used here; the three flag words
// are kept with the entry ("flags" of its sidecar, in their order).
// 0 on success, else 1 with the reason in error_get().
int TCMSDB_ProcAdd(const TCMSLibraryPtr& library, const char* name, const char* type, double low, double high,
                   int count, int valueCount, const double* values, const char* const* inkNames,
                   const char* const* bookNames, int blackGeneration, int second, int third,
                   const TCMS::ProcInfo& info);

// Turns a chart's series (one per key) into the list the profile data
// takes; null, with the reason in error_get(), when the series do not
// describe inkCount channels.
std::unique_ptr<TCMS::ProcSeriesList>
TCMS_ProcFileDataSeriesStructureToList(int seriesCount, int inkCount, const std::vector<std::string>& keys,
                                       const std::vector<int>& channels, const std::vector<int>& levels,
                                       const std::vector<double>& first, const std::vector<double>& last);

// Opens the measurement data of the incomplete profile called name. Null,
// with the reason in error_get(), when no incomplete profile has that name
// or the series do not match its inks. The colour model and wavelengths are
// recorded with the profile; the last two arguments are not used here.
TCMSProcData* TCMS_ProcDataNew(const TCMSLibraryPtr& library, const char* name, int colorModel, int seriesCount,
                               const TCMS::ProcSeriesList& series, int waveLengthCount, const int* waveLengths,
                               const TCMS::ProcInfo& info, int fourth, int fifth);
// Sets the sample of that number: device values as the library encodes
// them (1.0 = no ink, one per channel of the profile) and its Lab (D50).
// 0, or 1 for values out of range.
int TCMS_ProcMeasSetSamp(TCMSProcData* data, int sampleNr, const double* device, const double* lab);
// Builds the profile from the samples and saves it under name, completing
// its database entry; the measurements are kept beside it. flags 1 is the
// only mode. 0, or 1 with the reason in error_get(); nothing of the entry
// is changed on failure.
int TCMS_ProcMeasSave(TCMSProcData* data, const char* name, int flags);
void TCMS_ProcKill(TCMSProcData* data);
