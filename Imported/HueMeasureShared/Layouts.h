// Chart layouts of the measurement library. A layout named N is the file
// "N.layout" in the layouts folder ("key = value" lines: gui, readonly,
// autogenerate, highres, inkset, inks, spectro, dimensions, pdffolder and
// one pdf line per chart file) beside the chart reference file "N.it8" the
// chart generator wrote, from which pages, patches, rows and columns come.
// The print files the library makes itself (a copy's, an import's) lie in
// the layouts folder's "pdf" folder; removing a layout removes those of its
// print files that no other layout records. Names are one path component of
// fewer than 200 bytes. Changing calls answer 0 for success; a refused
// rename, export or import leaves its reason in error_get().
#pragma once

#include <set>
#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class TCgats;

// One block of patches on a page: rows of columns patches.
struct TLayoutPattern
{
    int rows = 0;
    int columns = 0;
};
// Per page, its groups of patterns.
using TLayoutPatternList = std::vector<std::vector<std::vector<TLayoutPattern>>>;

int TCMS_LayoutExists(const char* name);
std::vector<std::string> TCMS_LayoutList();
int TCMS_LayoutGetIsReadOnly(const char* name);
// The display name; the name itself when the layout has none.
std::string TCMS_LayoutGetGUIName(const char* name);
// The layout whose display name it is; the text itself when none has it.
std::string TCMS_LayoutGetZQName(const std::string& guiName);
// The chart's data: the "colormodel" key, 10 (spectral) when absent; -1
// for an unknown layout.
int TCMS_LayoutGetColorModel(const char* name);
int TCMS_LayoutGetNrInks(const char* name);
// -1 when the chart reference file cannot be read.
int TCMS_LayoutGetNrPages(const char* name);
int TCMS_LayoutGetNrSamples(const char* name);
TLayoutPatternList TCMS_LayoutGetPatternList(const char* name);
// The chart reference file of the layout; null when it cannot be read.
std::unique_ptr<TCgats> TCMS_LayoutGetCgats(const char* name);
// Null when the layout names no instrument; valid until the next call on
// the same thread.
const char* TCMS_LayoutGetSpectrophotometer(const char* name);
int TCMS_LayoutGetInkSet(const char* name);
// The device values of the layout's patches in chart order, channels per
// patch (percent, 0 no ink), from its chart reference file. 0, or -1 for an
// unknown layout or a chart that cannot be read.
int TCMS_LayoutGetCoordinateList(const char* name, std::vector<double>& values, int* channels);
int TCMS_LayoutGetIsHighResolution(const char* name);
int TCMS_LayoutGetIsAutoGenerate(const char* name);
// Whole millimetres of the chart; 0, or -1.
int TCMS_LayoutGetDimensions(const char* name, int* width, int* height);
std::vector<std::string> TCMS_GetPdfFileNames(const char* name, std::string* folder);
int TCMS_SetPdfFileNames(const char* name, const std::string& folder, const std::vector<std::string>& names);
// Registers the chart as a new layout N measured with the named instrument:
// N.it8 holds the chart as read, N.layout names the instrument and the ink
// set. Refused (-1) for an invalid chart or name, a name already taken or
// without a layouts folder. The layout types and the flag are accepted and
// not used.
int TCMS_LayoutAddFromCgats(const std::string& name, const TCgats& chart, const std::string& meterName,
                            const std::set<int>& layoutTypes, bool flag);
// Refused for read-only layouts.
int TCMS_LayoutRemove(const char* name);
// Refused for read-only layouts, a name already taken or one no layout can
// have; the layout is shown under its new name from then on.
int TCMS_LayoutRename(const char* oldName, const char* newName);
// A changeable copy under the new name, without the display name of the
// original, with copies of its print files (when every one of them is
// there) in the print folder; refused when the new name is taken, and then
// nothing is left.
int TCMS_LayoutCopy(const char* oldName, const char* newName);

// The two instruments the program's overprint charts are made for: their
// names are those the measuring-instrument library gives its strip and
// table instruments, so that a chart lists under the instrument that
// measures it.
namespace HueMeasure {
extern const char* const gGretagNameI1;
extern const char* const gGretagNameIO;
} // namespace HueMeasure

// A walk over the layouts (in name order) made for one instrument; Next
// gives each name in turn (valid until the next call) and null at the end.
class TLayoutIterator
{
public:
    explicit TLayoutIterator(std::vector<std::string> names) : m_names(std::move(names)) {}
    const char* Next() { return m_next < m_names.size() ? m_names[m_next++].c_str() : nullptr; }

private:
    std::vector<std::string> m_names;
    std::size_t m_next = 0;
};
// The layouts of the instrument (compared without regard to case), of the
// ink set (0: any), of the resolution (-1 any, 0 normal, 1 high) and of the
// protection (-1 any, 0 changeable, 1 read-only); type, the count and the
// three flags are the library's own and do not narrow the walk.
std::unique_ptr<TLayoutIterator> TCMS_LayoutIterator(int type, const char* instrument, int count, int inkSet,
                                                     int resolution, bool first, bool second, bool third, int readOnly);

// ---- test control
std::vector<std::string> TCMS_LayoutCallJournal();
void TCMS_LayoutClearCallJournal();
// The n-th next call (1 = the next) of the named function fails; 0 clears.
void TCMS_LayoutFailCall(const char* function, int n);

// Exports the layout as a chart-layout package holding its settings
// ("layout"), its chart reference file ("chart.it8") and its print files
// in page order ("pdf/1", "pdf/2", ...; none when one of them is missing).
// 0 on success, -1 for an unknown layout, an unreadable file, a print file
// larger than a package entry, or a package that cannot be written (then no
// file is left behind, and errno is the system's reason; else errno is 0).
int TCMS_LayoutExportFP(const char* name, const char* path);
// Creates the layout of that name from a chart-layout package (bounded
// reads; the names inside the package are never used for files), with the
// package's print files stored in the print folder; a package without them
// (one written before) gives a layout without print files, and the print
// files its settings name elsewhere are not taken over. -1 when the name is
// taken or invalid, the package unreadable or its print files no PDF files
// numbered page by page; nothing is left.
int TCMS_LayoutImportFP(const char* path, const char* name);

// The series structure of a chart file (a path, not a layout name): one
// key per device field, with the channel it is, its number of distinct
// values and its lowest and highest value (percent). 0, or -1 when the
// file cannot be read or holds no device field.
int TCMS_LayoutGetKeysAndSeries(const std::string& chartPath, std::vector<std::string>& keys,
                                std::vector<int>& channels, std::vector<int>& levels, std::vector<double>& first,
                                std::vector<double>& last);
