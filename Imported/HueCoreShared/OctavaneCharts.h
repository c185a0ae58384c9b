// Measurement charts of extended-gamut profiles: the inks a chart names,
// its split into one four-ink chart per profile section, averages and
// deviations of several measurements of one chart, resampling to one set
// of patches, the sample list and a new chart made from device values and
// measurements, and the profile made from the sections' charts.
//
// A chart names its inks with the keyword INK_NAMES (comma-separated ink
// names of the book "process", in channel order), else through its INK_SET.
#pragma once

#include "Imported/HueCoreShared/Library.h"

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

class TCgats;
class TOneMeasurement;
struct TInk;
struct TProc;

// The chart's inks in channel order, each released with TInk_Kill; empty
// when the chart names no inks or an ink is unknown. processOnly is
// accepted and not used: every ink of a chart is a process ink here.
std::vector<TInk*> TCMS_CGATSGetInks(const TCMSLibraryPtr& library, const TCgats* chart, bool processOnly);
// The chart's ink names in channel order (INK_NAMES or the INK_SET's inks).
std::vector<std::string> TCMS_CGATSGetInkNames(const TCgats* chart);
// The patch count; -1 with a text in errorText (256 bytes) for an unusable chart.
int TCMS_CGATSGetNrSamples(const TCgats* chart, char* errorText);
// One chart per profile section held by a chart of more than four inks:
// the CMYK section from the patches without extra ink, and for each extra
// ink the patches of that ink with the process ink it replaces (orange and
// red replace cyan, green magenta, violet and blue yellow) and no other
// extra ink, the extra ink in that process ink's channel. A section whose
// extra ink prints on no patch is left out. Empty when the chart is not
// such a chart.
std::vector<boost::shared_ptr<TCgats>> TCMS_CGATSSplitIntoOctavaneSections(const TCMSLibraryPtr& library,
                                                                           const TCgats* chart);
// The colour difference (CIE 1976) of each chart from the patch-by-patch
// Lab average of all, as the mean over the patches they share; one value
// per chart, in their order. Empty when a chart has no Lab or no patches.
std::vector<double> TCMS_CGATSAverageAndCompare(const TCMSLibraryPtr& library, const std::vector<TCgats*>& charts);
// The patch-by-patch average of the charts as a new chart: the first
// chart's header and patches with each measurement field (Lab, XYZ,
// spectral, densities) that every chart holds averaged over the charts.
// Null for no charts, an unusable chart, charts whose patches differ in
// count or device values, or charts without a shared measurement field.
boost::shared_ptr<TCgats> TCMS_CGATSAverage(const TCMSLibraryPtr& library, const std::vector<TCgats*>& charts);
// One new chart per input, in input order, all holding the patches of the
// input with the finest tone ramps: the sampling of a chart is the largest
// number of tone steps of any single-ink ramp (patches with one channel
// inked); among equals the chart with more patches, then the first, wins.
// Each chart keeps its header and measurement fields; a patch it lacks is
// interpolated from its own patches, linearly between the neighbouring
// levels of its grid where those patches exist, else from its nearest
// patches in device space weighted by inverse squared distance. sampling
// and source, when given, receive the highest sampling and the index of
// the input it came from. Empty when an input is unusable or the inputs
// differ in their number of channels.
std::vector<boost::shared_ptr<TCgats>> TCMS_CGATSResampleToHighestSampling(const TCMSLibraryPtr& library,
                                                                           const std::vector<TCgats*>& charts,
                                                                           int* sampling, int* source);
// The device values of every sample as fractions (1 is no ink): *values
// gets one new[] array of *channels doubles per sample, in a new[] array
// the caller deletes with its rows. 0, or -1 with a text in errorText.
int TCMS_CGATSGetSampleList(const TCgats* chart, int* samples, int* channels, double*** values, char* errorText);
// A new chart of count samples of channels device values (fractions, 1 no
// ink; low and high, the range of those values, must be 0 and 1) with
// their reflectance spectra at the wavelengths; the samples are named 1 to
// count when no names are given. lab and xyz, when given, are the samples'
// colours; otherwise each is its spectrum's (D50, 2 degrees). The chart is
// new; null with a text in errorText for missing or unusable data.
TCgats* TCMS_CGATSNew(double low, double high, int count, const char* const* sampleNames, int channels,
                      double* const* device, double* const* lab, double* const* xyz, double* const* spectral,
                      int wavelengthCount, const double* wavelengths, char* errorText);
// A new chart of count samples of inkCount inks: device values (fractions,
// 1 no ink), Lab and, when given, spectral values at the wavelengths. The
// inks name the chart (INK_NAMES). kind and flags are accepted and not
// used. Null with a text in errorText for missing data.
TCgats* TCMS_CGATSNewSpot(const TCMSLibraryPtr& library, int kind, int flags, int count, int inkCount,
                          const char* const* inkNames, const char* const* bookNames, double* const* device,
                          double* const* lab, const void* reserved, double* const* spectral, int wavelengthCount,
                          const double* wavelengths, char* errorText);
// The chart's patches at the indices, in that order, as a new chart the
// caller deletes; null with a text in errorText when an index is out of
// range.
TCgats* TCMS_CGATSMap(const TCgats* chart, const int* indices, int count, char* errorText);
// The chart with its device channels arranged: channel j of the new chart
// is channel map[j] of the source (count entries, a permutation). The
// chart's named inks follow. Null for a map that is not a permutation.
TCgats* TCMS_CGATSMapChannels(const TCgats* chart, const int* map, int count);
// A profile of the ink set's inks called name, made from the measured
// charts of its sections (each must hold patches). The remaining numbers
// are accepted and not used. Null when a chart is unusable, the ink set is
// unknown or the database refuses the name.
TProc* TCMS_ProcNewImportOctavane(const TCMSLibraryPtr& library, const std::vector<TCgats*>& sections, int inkSet,
                                  int flags, const char* name, int kind);
// The measurement of device values (fractions, 1 no ink; one per channel)
// printed by the profile; the caller deletes it. Its colour is the
// profile's; its spectrum is a smooth reflectance of that colour (the
// profile predicts no spectrum). Null for a process without an ink model.
TOneMeasurement* TCMS_ProcToMeasurement(const TProc* proc, const double* device);
