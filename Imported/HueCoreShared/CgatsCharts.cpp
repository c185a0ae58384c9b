// CGATS charts: the in-memory chart, its copies, subsets and merges, and the
// CGATS text form read and written through Little CMS's IT8 parser.
#include "Imported/HueCoreShared/CgatsCharts.h"
#include "Imported/HueKernelShared/CNumbers.h"
#include "Imported/HueKernelShared/Cgats.h"
#include "Imported/HueKernelShared/CgatsCells.h"
#include "Imported/HueKernelShared/InkSetNumbering.h"
#include "Imported/WideFileShared/RegularFile.h"

#include "Imported/CommonBitsShared/CommonBits.h"
#include "Imported/HueCoreShared/Library.h"

#include <errno.h>
#include <lcms2.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <locale.h>

// Device values are held as fractions of light, not of ink: 1 is bare paper and 0 a solid, so 30
// percent ink is stored as 0.7. The patch count is not stored but follows from the length of
// device, so device, lab and xyz must grow together.
struct TCGATS
{
    int channels = 0;
    int inkSet = -1;
    std::vector<double> device; // patches x channels fractions
    std::vector<double> lab;    // empty or 3 per patch
    std::vector<double> xyz;    // empty or 3 per patch
    TCGATSLayout layout;
    int patches() const { return channels > 0 ? int(device.size() / size_t(channels)) : 0; }
};

namespace {

constexpr int kMaxChannels = 15;
constexpr off_t kMaxFileBytes = 16 << 20;
// The ranges device values are written in run from fractions (1) through
// percent and 8 bits (255) to 16 bits a channel (65535). A range outside
// names no encoding a device has: past it, RGB 255 of a range of 10^20
// would read as no light at all, every patch a solid.
constexpr double kMinDeviceRange = 1.0;
constexpr double kMaxDeviceRange = 65535.0;

void fail(const std::string& text) { error_set(text.c_str()); }

// The CGATS names of the device fields of a chart of n channels.
std::vector<std::string> deviceFields(int n)
{
    std::vector<std::string> f;
    if (n == 4) {
        f = {"CMYK_C", "CMYK_M", "CMYK_Y", "CMYK_K"};
    } else if (n == 3) {
        f = {"CMY_C", "CMY_M", "CMY_Y"};
    } else {
        for (int i = 1; i <= n; ++i)
            f.push_back(std::to_string(n) + "CLR_" + std::to_string(i));
    }
    return f;
}

// Little CMS 2.14 reads a field name that starts with a digit ("5CLR_1")
// glued to the name before it ("SAMPLE_ID5CLR_1"), so charts of other than
// three or four channels would not read back. The data format line is read
// with such names prefixed by '_', and the fields looked up the same way.
std::string readableName(const std::string& name)
{
    // A name already prefixed starts with '_' and comes back unchanged, so applying this twice
    // does no harm. The loader relies on that when it checks the same field family again.
    return !name.empty() && name[0] >= '0' && name[0] <= '9' ? "_" + name : name;
}

std::string withReadableFieldNames(const std::string& text)
{
    // Only the text between the two format keywords is altered; data rows, which are full of words
    // starting with digits, keep their form. Without both keywords the text is returned as it
    // came.
    const size_t begin = text.find("BEGIN_DATA_FORMAT");
    const size_t end = begin == std::string::npos ? begin : text.find("END_DATA_FORMAT", begin);
    if (end == std::string::npos)
        return text;
    std::string out = text.substr(0, begin);
    // Tracks whether the previous character was white space, so that digits inside a name such as
    // "CMYK_2" get no prefix.
    bool atWordStart = true;
    for (size_t i = begin; i < end; ++i) {
        const char c = text[i];
        if (atWordStart && c >= '0' && c <= '9')
            out += '_';
        out += c;
        atWordStart = c == ' ' || c == '\t' || c == '\n' || c == '\r';
    }
    out.append(text, end, std::string::npos);
    return out;
}

// Frees the parser handle on each early return of the functions that hold one.
struct It8Closer
{
    void operator()(void* h) const { cmsIT8Free(h); }
};
using It8Ptr = std::unique_ptr<void, It8Closer>;

// Where a device value past the range stands: file, line and field.
std::string outsideRange(const CgatsCells::DataCells& cells, void* h, const char* path, int row,
                         const std::string& field, double value, double range)
{
    char number[32], limit[32];
    std::snprintf(number, sizeof number, "%g", value);
    std::snprintf(limit, sizeof limit, "%g", range);
    char** formats = nullptr;
    const int column = cmsIT8FindDataFormat(h, field.c_str());
    // The column number comes from Little CMS and the cells from the separate scan of the text, so
    // the number fits both only when they agree on the field count. Otherwise the message falls
    // back to the patch number and the parsed value.
    const bool sameFields = int(cells.fields.size()) == cmsIT8EnumDataFormat(h, &formats);
    const CgatsCells::Cell* cell =
        sameFields && column >= 0 ? cells.at(std::size_t(row), std::size_t(column)) : nullptr;
    // The '_' was added for the look-up, and the message should show the name as the file has it.
    const std::string name = !field.empty() && field[0] == '_' ? field.substr(1) : field;
    const std::string where = cell ? std::string(path) + " line " + std::to_string(cell->line)
                                   : std::string(path) + " patch " + std::to_string(row + 1);
    // The cell text is cut to 40 characters to keep the message short.
    return where + ": the value '" + (cell ? cell->text.substr(0, 40) : std::string(number)) + "' of field " + name
           + " is outside the device range 0 to " + limit;
}

// A measurement file of another program means one device space: of two
// (RGB and CMYK fields, say), which one the values are would be a guess.
// The file and the line of the later one's first field are named. present
// checks a field family (and turns its names into the ones looked up).
template <typename Present>
std::string secondDeviceSpace(const CgatsCells::DataCells& cells, const char* path,
                              const std::vector<std::string>& chosen, Present present)
{
    // cells.fields holds the names as the file writes them, while chosen and the checked families
    // carry the look-up prefix, so the prefix goes before comparing.
    const auto plain = [](const std::string& name) { return !name.empty() && name[0] == '_' ? name.substr(1) : name; };
    const auto fieldAt = [&](const std::string& name) {
        const auto it = std::find(cells.fields.begin(), cells.fields.end(), plain(name));
        return it == cells.fields.end() ? std::size_t(-1) : std::size_t(it - cells.fields.begin());
    };
    const auto listed = [&](const std::vector<std::string>& f) {
        std::string out;
        for (const std::string& name : f)
            out += (out.empty() ? "" : ", ") + plain(name);
        return out;
    };
    std::vector<std::vector<std::string>> families{{"RGB_R", "RGB_G", "RGB_B"}};
    for (int c = 1; c <= kMaxChannels; ++c)
        families.push_back(deviceFields(c));
    for (std::vector<std::string>& f : families) {
        // present() first turns the names of f into their look-up form, the form chosen already
        // has. Only then does the comparison recognise the chosen family and skip it.
        if (!present(f) || f == chosen)
            continue;
        // The positions of the first fields decide which family is blamed. With CMYK_C at position
        // 1 and RGB_R at 5 the RGB fields are the later ones, and their line is named whichever
        // family was chosen.
        const std::size_t other = fieldAt(f[0]), own = fieldAt(chosen[0]);
        const bool otherLater = other != std::size_t(-1) && (own == std::size_t(-1) || other > own);
        const std::vector<std::string>& later = otherLater ? f : chosen;
        const std::vector<std::string>& earlier = otherLater ? chosen : f;
        const std::size_t at = otherLater ? other : own;
        // A family that was not found has the largest size_t as its position, which fails this
        // test and leaves the path without a line number.
        const std::string where = at < cells.fieldLines.size()
                                      ? std::string(path) + " line " + std::to_string(cells.fieldLines[at])
                                      : std::string(path);
        return where + ": the fields " + listed(later) + " are a second device space beside " + listed(earlier)
               + "; a measurement file has one";
    }
    // Empty means that the file has a single device space.
    return std::string();
}

} // namespace

TCGATS* TCMS_CGATSNew(const double* deviceValues, int range, int patches, int channels, const double* lab,
                      const double* xyz, int inkSet)
{
    // Checked before the sizes are multiplied and the caller's array is read; that array must hold
    // patches x channels values.
    if (!deviceValues || patches <= 0 || patches > kMaxCgatsPatches || channels <= 0 || channels > kMaxChannels
        || (range != 1 && range != 100)) {
        fail("TCMS_CGATSNew: bad chart size or range");
        return nullptr;
    }
    auto chart = std::make_unique<TCGATS>();
    chart->channels = channels;
    chart->inkSet = inkSet;
    size_t n = size_t(patches) * size_t(channels);
    chart->device.resize(n);
    // A range of 100 means ink percent and is turned into light: 30 becomes 0.7. A range of 1 is
    // taken as light fractions already and copied unchanged.
    for (size_t i = 0; i < n; ++i)
        chart->device[i] = range == 100 ? 1.0 - deviceValues[i] / 100.0 : deviceValues[i];
    // Lab and XYZ are optional, but when given must hold three values for each patch.
    if (lab)
        chart->lab.assign(lab, lab + size_t(patches) * 3);
    if (xyz)
        chart->xyz.assign(xyz, xyz + size_t(patches) * 3);
    // Ownership passes to the caller, who ends it with TCMS_CGATSKill.
    return chart.release();
}

// The members are vectors and plain values, so the copy shares nothing with its source. A null
// chart gives null without an error text.
TCGATS* TCMS_CGATSCopy(const TCGATS* chart) { return chart ? new TCGATS(*chart) : nullptr; }

// Builds a chart from the listed patches in the listed order. An index may occur more than once,
// and a count of 0 gives a chart with channels but no patches.
TCGATS* TCMS_CGATSMap(const TCGATS* chart, const int* indices, int count)
{
    if (!chart || count < 0 || (count > 0 && !indices)) {
        fail("TCMS_CGATSMap: no chart");
        return nullptr;
    }
    auto out = std::make_unique<TCGATS>();
    out->channels = chart->channels;
    out->inkSet = chart->inkSet;
    out->layout = chart->layout;
    const int n = chart->patches();
    const size_t c = size_t(chart->channels);
    for (int k = 0; k < count; ++k) {
        int i = indices[k];
        // One bad index refuses the whole subset; the part built so far is freed with out.
        if (i < 0 || i >= n) {
            fail("TCMS_CGATSMap: patch index out of range");
            return nullptr;
        }
        // Patch i starts at i x channels: patch 2 of a four-channel chart takes the values 8 to
        // 11.
        auto at = chart->device.begin() + std::ptrdiff_t(size_t(i) * c);
        out->device.insert(out->device.end(), at, at + std::ptrdiff_t(c));
        if (!chart->lab.empty())
            out->lab.insert(out->lab.end(), chart->lab.begin() + i * 3, chart->lab.begin() + i * 3 + 3);
        if (!chart->xyz.empty())
            out->xyz.insert(out->xyz.end(), chart->xyz.begin() + i * 3, chart->xyz.begin() + i * 3 + 3);
    }
    return out.release();
}

// Appends the patches of second to those of first. Ink set and layout come from first alone, and
// differing ink sets are not refused.
TCGATS* TCMS_CGATSMerge(const TCGATS* first, const TCGATS* second)
{
    if (!first || !second || first->channels != second->channels) {
        fail("TCMS_CGATSMerge: charts of different channel counts");
        return nullptr;
    }
    if (first->patches() + second->patches() > kMaxCgatsPatches) {
        fail("TCMS_CGATSMerge: too many patches");
        return nullptr;
    }
    auto out = std::make_unique<TCGATS>(*first);
    out->device.insert(out->device.end(), second->device.begin(), second->device.end());
    // Measurements survive only when both charts have them. Keeping one side's would leave fewer
    // than three values per patch, and TCMS_CGATSSave, which indexes by patch, would read past the
    // end.
    if (!first->lab.empty() && !second->lab.empty())
        out->lab.insert(out->lab.end(), second->lab.begin(), second->lab.end());
    else
        out->lab.clear();
    if (!first->xyz.empty() && !second->xyz.empty())
        out->xyz.insert(out->xyz.end(), second->xyz.begin(), second->xyz.end());
    else
        out->xyz.clear();
    return out.release();
}

void TCMS_CGATSKill(TCGATS* chart) { delete chart; }

// A null chart answers with 0 patches, 0 channels and ink set -1 and sets no error text.
int TCMS_CGATSGetNrSamples(const TCGATS* chart) { return chart ? chart->patches() : 0; }
int TCMS_CGATSGetNrChannels(const TCGATS* chart) { return chart ? chart->channels : 0; }
int TCMS_CGATSGetInkSetNumber(const TCGATS* chart) { return chart ? chart->inkSet : -1; }

int TCMS_CGATSGetSampleList(const TCGATS* chart, std::vector<double>& values)
{
    if (!chart) {
        fail("TCMS_CGATSGetSampleList: no chart");
        return -1;
    }
    // These are the stored light fractions, 1 for no ink, not percent.
    values = chart->device;
    return 0;
}

int TCMS_CGATSGetLabList(const TCGATS* chart, std::vector<double>& lab)
{
    // A chart without measurements is an error here, and the caller's vector keeps its contents.
    if (!chart || chart->lab.empty()) {
        fail("TCMS_CGATSGetLabList: the chart holds no Lab values");
        return -1;
    }
    lab = chart->lab;
    return 0;
}

int TCMS_CGATSGetXYZList(const TCGATS* chart, std::vector<double>& xyz)
{
    if (!chart || chart->xyz.empty()) {
        fail("TCMS_CGATSGetXYZList: the chart holds no XYZ values");
        return -1;
    }
    xyz = chart->xyz;
    return 0;
}

TCGATSLayout TCMS_CGATSGetLayout(const TCGATS* chart) { return chart ? chart->layout : TCGATSLayout{}; }

void TCMS_CGATSSetLayout(TCGATS* chart, const TCGATSLayout& layout, int inkSet)
{
    // A null chart is ignored. Rows and columns are stored without being compared with the patch
    // count.
    if (!chart)
        return;
    chart->layout = layout;
    chart->inkSet = inkSet;
}

int TCMS_CGATSSave(const TCGATS* chart, const char* path)
{
    if (!chart || !path || !*path) {
        fail("TCMS_CGATSSave: no chart or no path");
        return -1;
    }
    const InCNumbers inC;
    It8Ptr it8(cmsIT8Alloc(nullptr));
    if (!it8) {
        fail("TCMS_CGATSSave: out of memory");
        return -1;
    }
    void* h = it8.get();
    const int n = chart->patches();
    const int c = chart->channels;
    // The column order is fixed here: sample number, device values, Lab, XYZ. The data loop below
    // counts its columns in the same order, so the two must change together.
    std::vector<std::string> fields{"SAMPLE_ID"};
    for (auto& f : deviceFields(c))
        fields.push_back(f);
    if (!chart->lab.empty())
        fields.insert(fields.end(), {"LAB_L", "LAB_A", "LAB_B"});
    if (!chart->xyz.empty())
        fields.insert(fields.end(), {"XYZ_X", "XYZ_Y", "XYZ_Z"});
    cmsIT8SetSheetType(h, "CGATS.17");
    // Who wrote the file: the program that runs, not this library.
    cmsIT8SetPropertyStr(h, "ORIGINATOR", ("\"" + std::string(program_invocation_short_name) + "\"").c_str());
    cmsIT8SetPropertyDbl(h, "INK_SET", chart->inkSet);
    cmsIT8SetPropertyDbl(h, "INK_SET_NUMBERING", TIDB_INKSET_NUMBERING);
    cmsIT8SetPropertyDbl(h, "LAYOUT_ROWS", chart->layout.rows);
    cmsIT8SetPropertyDbl(h, "LAYOUT_COLUMNS", chart->layout.columns);
    cmsIT8SetPropertyDbl(h, "INSTRUMENT", chart->layout.instrument);
    // Little CMS sizes its tables from these two counts, so they must be set before the first
    // field name and the first cell.
    cmsIT8SetPropertyDbl(h, "NUMBER_OF_FIELDS", double(fields.size()));
    cmsIT8SetPropertyDbl(h, "NUMBER_OF_SETS", n);
    // Four decimals of a percent keep a device fraction to about a millionth; Lab and XYZ values
    // are rounded to four decimals as well.
    cmsIT8DefineDblFormat(h, "%.4f");
    for (size_t i = 0; i < fields.size(); ++i)
        cmsIT8SetDataFormat(h, int(i), fields[i].c_str());
    for (int p = 0; p < n; ++p) {
        // Sample numbers start at 1, rows at 0.
        cmsIT8SetDataRowCol(h, p, 0, std::to_string(p + 1).c_str());
        // Column 0 holds the sample number. The device values after it go back to ink percent: 0.7
        // is written as 30.0000. A chart read from RGB fields is therefore saved as CMY percent.
        int col = 1;
        for (int k = 0; k < c; ++k)
            cmsIT8SetDataRowColDbl(h, p, col++, (1.0 - chart->device[size_t(p * c + k)]) * 100.0);
        // Lab comes before XYZ, as in the field list; an absent list takes up no columns.
        for (const auto* list : {&chart->lab, &chart->xyz})
            if (!list->empty())
                for (int k = 0; k < 3; ++k)
                    cmsIT8SetDataRowColDbl(h, p, col++, (*list)[size_t(p * 3 + k)]);
    }
    // The first call, without a buffer, only asks for the size; the second fills the text.
    cmsUInt32Number size = 0;
    if (!cmsIT8SaveToMem(h, nullptr, &size) || size == 0) {
        fail("TCMS_CGATSSave: the chart cannot be written");
        return -1;
    }
    std::string text(size, '\0');
    if (!cmsIT8SaveToMem(h, text.data(), &size)) {
        fail("TCMS_CGATSSave: the chart cannot be written");
        return -1;
    }
    // The size Little CMS reports includes the terminator, which must not end up in the file.
    text.resize(std::strlen(text.c_str()));
    if (!huecore::writeFileAtomically(path, text)) {
        fail(std::string("TCMS_CGATSSave: cannot write '") + path + "'");
        return -1;
    }
    return 0;
}

// This form reads ink percent and ignores RGB fields and MAX_DEVICE_VALUE.
TCGATS* TCMS_CGATSLoad(const char* path) { return TCMS_CGATSLoad(path, TCGATSDeviceRange::Percent); }

TCGATS* TCMS_CGATSLoad(const char* path, TCGATSDeviceRange rangeOf)
{
    std::string text, why;
    // A null path counts as a missing file, so the message below must not use it.
    const WideFile::RegularFileRead read =
        path ? WideFile::ReadRegularFile(path, kMaxFileBytes, text, why) : WideFile::RegularFileRead::Missing;
    if (read != WideFile::RegularFileRead::Ok) {
        fail(path ? "TCMS_CGATSLoad: " + WideFile::RegularFileProblem(path, read, why)
                  : std::string("TCMS_CGATSLoad: '' is no readable chart file"));
        return nullptr;
    }
    // A row whose cells are not the field count, or a number cell that is no
    // number, refuses the chart where it stands, before Little CMS reads
    // (or refuses) it with every later cell shifted; the values are the
    // cells as written, read as the kernel's reader reads them.
    const CgatsCells::DataCells cells = CgatsCells::ReadDataCells(text);
    if (const std::string bad = CgatsCells::FirstBadCell(cells, path); !bad.empty()) {
        fail("TCMS_CGATSLoad: " + bad);
        return nullptr;
    }
    // Comes after the cell scan, so that cells keeps the field names as written and messages can
    // quote them.
    text = withReadableFieldNames(text);
    const InCNumbers inC;
    // An empty text is not handed to the parser and is reported as no CGATS file.
    It8Ptr it8(text.empty() ? nullptr : cmsIT8LoadFromMem(nullptr, text.data(), cmsUInt32Number(text.size())));
    if (!it8) {
        fail(std::string("TCMS_CGATSLoad: '") + path + "' is no CGATS file");
        return nullptr;
    }
    void* h = it8.get();
    char** formats = nullptr;
    const int formatCount = cmsIT8EnumDataFormat(h, &formats);
    // Prefers the cell as the scan found it. The parser's own number serves when the field counts
    // differ, the cell is missing or its text is no number.
    const auto cellValue = [&](int row, const char* field) {
        const int column = cmsIT8FindDataFormat(h, field);
        double read = 0.0;
        if (int(cells.fields.size()) == formatCount && column >= 0)
            if (const CgatsCells::Cell* cell = cells.at(std::size_t(row), std::size_t(column)))
                if (CgatsCells::ReadNumber(cell->text, read))
                    return read;
        return cmsIT8GetDataRowColDbl(h, row, column);
    };
    // A missing NUMBER_OF_SETS reads as 0 and is refused below as a chart without patches.
    const int n = cmsIT8GetPropertyDbl(h, "NUMBER_OF_SETS") > 0 ? int(cmsIT8GetPropertyDbl(h, "NUMBER_OF_SETS")) : 0;
    if (n <= 0 || n > kMaxCgatsPatches) {
        fail(std::string("TCMS_CGATSLoad: '") + path + "' has no patches or too many");
        return nullptr;
    }
    // The first device field family the file has, by its channel count;
    // RGB fields only for a reader that takes the file's own range.
    const bool ofFile = rangeOf == TCGATSDeviceRange::OfFile;
    // The loop goes on after a missing field, so that the whole family is left in look-up form
    // whatever the result.
    const auto present = [&](std::vector<std::string>& f) {
        bool all = true;
        for (auto& name : f) {
            name = readableName(name);
            all = all && cmsIT8FindDataFormat(h, name.c_str()) >= 0;
        }
        return all;
    };
    int channels = 0;
    bool rgb = false;
    std::vector<std::string> names;
    // The first match wins, four channels before three. RGB is tried in the turn of the
    // three-channel charts, after the CMY names were not found.
    for (int c : {4, 3, 1, 2, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}) {
        auto f = deviceFields(c);
        if (!present(f) && c == 3 && ofFile) {
            f = {"RGB_R", "RGB_G", "RGB_B"};
            rgb = present(f);
            if (!rgb)
                continue;
        } else if (!present(f)) {
            continue;
        }
        channels = c;
        // Kept in look-up form, so "5CLR_1" stands here as "_5CLR_1".
        names = f;
        break;
    }
    if (channels == 0) {
        fail(std::string("TCMS_CGATSLoad: '") + path + "' has no device fields");
        return nullptr;
    }
    // The percent form skips this check and uses the first family found.
    if (ofFile)
        if (const std::string twice = secondDeviceSpace(cells, path, names, present); !twice.empty()) {
            fail("TCMS_CGATSLoad: " + twice);
            return nullptr;
        }
    // CGATS files carry RGB device values 0 to 255 and ink values in
    // percent unless the keyword MAX_DEVICE_VALUE names the largest value,
    // read as written (Little CMS would read "0x10" as 16).
    double range = 100.0;
    if (ofFile) {
        range = rgb ? 255.0 : 100.0;
        if (const CgatsCells::KeywordValue named = CgatsCells::FindKeyword(cells, "MAX_DEVICE_VALUE"); named.found) {
            const std::string& text = named.value.text;
            std::string number = text;
            // A quoted value such as "255" counts like a bare one; the message below still shows
            // it with its quotes.
            if (number.size() >= 2 && (number.front() == '"' || number.front() == '\'')
                && number.back() == number.front())
                number = number.substr(1, number.size() - 2);
            double value = 0.0;
            // Written as a negated test so that a NaN, which fails both comparisons, is refused
            // too.
            if (!CgatsCells::ReadNumber(number, value) || !(value >= kMinDeviceRange && value <= kMaxDeviceRange)) {
                char bounds[64];
                std::snprintf(bounds, sizeof bounds, "%g to %g", kMinDeviceRange, kMaxDeviceRange);
                fail("TCMS_CGATSLoad: " + std::string(path) + " line " + std::to_string(named.value.line)
                     + ": MAX_DEVICE_VALUE '" + text.substr(0, 40) + "' is no device range (" + bounds + ")");
                return nullptr;
            }
            range = value;
        }
    }
    auto chart = std::make_unique<TCGATS>();
    chart->channels = channels;
    chart->inkSet = CgatsStoredInkSet(h);
    chart->layout.rows = int(cmsIT8GetPropertyDbl(h, "LAYOUT_ROWS"));
    chart->layout.columns = int(cmsIT8GetPropertyDbl(h, "LAYOUT_COLUMNS"));
    // A missing instrument must become -1, because the number look-up alone would return 0.
    // Missing rows and columns do become 0.
    chart->layout.instrument = cmsIT8GetProperty(h, "INSTRUMENT") ? int(cmsIT8GetPropertyDbl(h, "INSTRUMENT")) : -1;
    // All three fields are needed; an incomplete set is left out, since lab holds either nothing
    // or three values per patch.
    bool hasLab = cmsIT8FindDataFormat(h, "LAB_L") >= 0 && cmsIT8FindDataFormat(h, "LAB_A") >= 0
                  && cmsIT8FindDataFormat(h, "LAB_B") >= 0;
    bool hasXyz = cmsIT8FindDataFormat(h, "XYZ_X") >= 0 && cmsIT8FindDataFormat(h, "XYZ_Y") >= 0
                  && cmsIT8FindDataFormat(h, "XYZ_Z") >= 0;
    for (int p = 0; p < n; ++p) {
        for (auto& name : names) {
            double v = cellValue(p, name.c_str());
            // The limit applies to the number as written, before scaling. With a range of 100 an
            // ink value of 30 is stored as 0.7, and with 255 an RGB value of 51 as 0.2; 101
            // percent refuses the whole chart.
            if (!std::isfinite(v) || v < 0.0 || v > range) {
                fail("TCMS_CGATSLoad: " + outsideRange(cells, h, path, p, name, v, range));
                return nullptr;
            }
            // RGB values count light: full light is no ink.
            chart->device.push_back(rgb ? v / range : 1.0 - v / range);
        }
        // Measured values are taken without a range check, as Lab a and b may well be negative.
        if (hasLab)
            for (const char* f : {"LAB_L", "LAB_A", "LAB_B"})
                chart->lab.push_back(cellValue(p, f));
        if (hasXyz)
            for (const char* f : {"XYZ_X", "XYZ_Y", "XYZ_Z"})
                chart->xyz.push_back(cellValue(p, f));
    }
    return chart.release();
}
