// Charts read through Little CMS's IT8 parser, paged by PATCHES_PER_PAGE,
// and page measurements written and read as CGATS text.
#include "Imported/HueMeasureUiShared/MeasureModel.h"

#include "Imported/WideFileShared/RegularFile.h"

#include "Imported/PrintWorld/ChartSheets.h"

#include "Imported/HueCoreShared/InkSets.h"
#include "Imported/HueCoreShared/ProfileQueries.h"
#include "Imported/HueKernelShared/Cgats.h"
#include "Imported/HueMeasureShared/Layouts.h"
#include "Imported/HueMeasureUiShared/Meter.h"

#include <QCoreApplication>

#include <charconv>
#include <system_error>

#include <errno.h>
#include <locale.h>
#include <stdlib.h>
#include <lcms2.h>

#include <boost/make_shared.hpp>

#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <sys/stat.h>
#include <unordered_map>

namespace Measure {

namespace {

// Who wrote a measurement file: the program that runs (the name it gives
// itself, else its executable's), not this library.
std::string originator()
{
    // The application name needs a QCoreApplication object; without one, or with an empty name,
    // the C library's short program name is used.
    std::string name = QCoreApplication::instance() ? QCoreApplication::applicationName().toStdString()
                                                    : std::string(program_invocation_short_name);
    if (name.empty())
        name = program_invocation_short_name;
    // The name is later written between double quotes on one line of CGATS text, so a quote or
    // line break in it would end the string early.
    for (char& c : name)
        if (c == '"' || c == '\n' || c == '\r')
            c = ' ';
    return name;
}

// Charts of more patches than this are refused rather than allocated.
constexpr int kMaxSamples = 100000;

struct It8Deleter
{
    // std::unique_ptr skips the deleter for a null handle, so a failed load needs no special case
    // here.
    void operator()(void* it8) const { cmsIT8Free(it8); }
};
using It8Handle = std::unique_ptr<void, It8Deleter>;

// Little CMS reads and writes a text's numbers through the C library, in the
// calling thread's locale: it runs in the C locale, whatever locale the
// process runs in.
locale_t cNumbers()
{
    // Made once, at the first call, and kept for the life of the process, so threads may go on
    // using it without any ownership to track.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return c;
}

// Switches the calling thread to the C locale for the lifetime of the object and puts the former
// locale back in the destructor, on each way out of the scope. Other threads keep theirs. Copying
// is barred because a second destructor would restore the locale again at the wrong time.
class InCNumbers
{
public:
    // uselocale installs the new locale and returns the one it replaces, so a single call both
    // switches and saves.
    InCNumbers() : previous_(uselocale(cNumbers())) {}
    ~InCNumbers() { uselocale(previous_); }
    InCNumbers(const InCNumbers&) = delete;
    InCNumbers& operator=(const InCNumbers&) = delete;

private:
    locale_t previous_;
};

// Parsing stops at the first character that does not belong to the number, and text without a
// number gives 0.0.
double cNumber(const char* text) { return strtod_l(text, nullptr, cNumbers()); }

// "\t%.4f" as printf writes it in the C locale.
std::string tabFixed4(double value)
{
    // The longest finite double has 309 digits before the point; with sign, point and four
    // decimals that makes 315 characters, so 400 is enough.
    char buffer[400];
    // std::to_chars ignores the locale, so no locale switch is needed here; 12.34567 becomes
    // "12.3457".
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 4);
    return '\t' + (r.ec == std::errc() ? std::string(buffer, r.ptr) : std::string("0"));
}

// Little CMS's parser wants NUMBER_OF_FIELDS, which the chart generator's
// reference files leave out: it is supplied from the data format when
// missing.
It8Handle parseIt8(const std::string& text)
{
    // Must stay in scope over both load calls below, since the numbers are read while the text is
    // parsed.
    const InCNumbers inC;
    if (text.find("NUMBER_OF_FIELDS") == std::string::npos) {
        const std::size_t begin = text.find("BEGIN_DATA_FORMAT");
        // BEGIN_DATA_FORMAT is 17 characters long, so the search for the end mark starts just
        // behind it. When either mark is missing, the text goes to the parser unchanged.
        const std::size_t end = text.find("END_DATA_FORMAT", begin == std::string::npos ? 0 : begin + 17);
        if (begin != std::string::npos && end != std::string::npos) {
            // Names are counted as words separated by white space: "SAMPLE_ID CMYK_C CMYK_M" gives
            // 3, and the line "NUMBER_OF_FIELDS 3" is put directly before BEGIN_DATA_FORMAT.
            std::istringstream fields(text.substr(begin + 17, end - begin - 17));
            int count = 0;
            for (std::string field; fields >> field;)
                ++count;
            const std::string patched =
                text.substr(0, begin) + "NUMBER_OF_FIELDS " + std::to_string(count) + "\n" + text.substr(begin);
            // Little CMS copies the block it is given, so the local text may go away when the
            // function returns.
            return It8Handle(cmsIT8LoadFromMem(nullptr, patched.data(), cmsUInt32Number(patched.size())));
        }
    }
    return It8Handle(cmsIT8LoadFromMem(nullptr, text.data(), cmsUInt32Number(text.size())));
}

// Works by exclusion: a column that is neither a sample name nor one of the listed prefixes counts
// as a device field, so inks with names unknown here are taken too. rfind with position 0 tests
// for a prefix.
bool isDeviceField(const std::string& field)
{
    return field != "SAMPLE_ID" && field != "SAMPLE_NAME" && field.rfind("LAB_", 0) != 0 && field.rfind("XYZ_", 0) != 0
           && field.rfind("SPECTRAL_", 0) != 0 && field.rfind("D_", 0) != 0;
}

// Gives 0 for a keyword that is absent, below 1 or above kMaxSamples, and callers read 0 as "not
// stated". The limit is tested before the conversion to int, and a fraction is cut off: 24.7 gives
// 24.
int positiveProperty(cmsHANDLE it8, const char* key)
{
    if (!cmsIT8GetProperty(it8, key))
        return 0;
    const double value = cmsIT8GetPropertyDbl(it8, key);
    return value >= 1 && value <= kMaxSamples ? int(value) : 0;
}

// The inks a chart prints its device fields with: the names it lists (the
// library's process inks), else those of its ink set, else those its CMYK_
// fields stand for.
std::vector<std::pair<std::string, std::string>> channelInksOf(cmsHANDLE it8, const std::vector<std::string>& fields)
{
    // One entry per device field from the start; a field for which no ink is found keeps its pair
    // of empty strings, so indexes stay in step with the fields.
    std::vector<std::pair<std::string, std::string>> inks(fields.size());
    if (const char* listed = cmsIT8GetProperty(it8, "INK_NAMES")) {
        std::vector<std::string> names;
        std::stringstream in(listed);
        for (std::string name; std::getline(in, name, ',');) {
            const std::size_t first = name.find_first_not_of(" \t");
            const std::size_t last = name.find_last_not_of(" \t");
            // A blank entry is kept as an empty name so that later names hold their places: "cyan,
            // ,black" gives "cyan", "" and "black".
            names.push_back(first == std::string::npos ? std::string() : name.substr(first, last - first + 1));
        }
        // A list whose length differs from the number of fields cannot be assigned by position, so
        // it is passed over and the ink set is tried next. The same test guards the ink set.
        if (names.size() == fields.size()) {
            for (std::size_t i = 0; i < names.size(); ++i)
                inks[i] = {"process", names[i]};
            return inks;
        }
    }
    if (const int inkSet = CgatsStoredInkSet(it8); inkSet >= 0) {
        const std::vector<TCMS::InkInfo> set = TIDB_GetInksInInkSet(inkSet);
        if (set.size() == fields.size()) {
            for (std::size_t i = 0; i < set.size(); ++i)
                inks[i] = {set[i].bookName, set[i].inkName};
            return inks;
        }
    }
    static const char* const kProcess[][2] = {
        {"CMYK_C", "cyan"}, {"CMYK_M", "magenta"}, {"CMYK_Y", "yellow"}, {"CMYK_K", "black"}};
    for (std::size_t i = 0; i < fields.size(); ++i)
        for (const auto& process : kProcess)
            if (fields[i] == process[0])
                inks[i] = {"process", process[1]};
    return inks;
}

} // namespace

// Empties the measurements in place instead of erasing them, so pointers handed out by
// measurement() stay valid. Looking up with find avoids making entries for types the sample lacks;
// named sets are not touched.
void Sample::clearMeasurements(const std::set<int>& types)
{
    for (int type : types) {
        auto it = m_measurements.find(type);
        if (it != m_measurements.end())
            it->second.clear();
    }
}

boost::shared_ptr<Model> Model::newFromLayout(std::string path, std::string profileName)
{
    auto model = boost::make_shared<Model>();
    // The error text is set first, so each early return below hands back a model whose loadError()
    // is true. readChart replaces it with a closer reason or clears it on success.
    model->m_errorText = "Could not read chart file";
    std::string text, why;
    // An empty path is not looked up at all. Files are read up to 16 MiB.
    const WideFile::RegularFileRead read =
        path.empty() ? WideFile::RegularFileRead::Missing : WideFile::ReadRegularFile(path, 16 << 20, text, why);
    // A file that exists but is too large or unreadable ends the search; its path is not tried as
    // a layout name.
    if (read == WideFile::RegularFileRead::TooLarge || read == WideFile::RegularFileRead::Failed)
        return model;
    if (read == WideFile::RegularFileRead::Ok) {
    } else if (!path.empty()) {
        // Not a file: a layout of the colour-management database.
        const std::unique_ptr<TCgats> chart = TCMS_LayoutGetCgats(path.c_str());
        if (!chart || !chart->IsValid())
            return model;
        text = chart->GetText();
    } else {
        return model;
    }
    if (!model->readChart(text)) {
        // A refusal at a line names the file it is in.
        if (model->m_errorText.rfind("line ", 0) == 0)
            model->m_errorText = path + " " + model->m_errorText;
        return model;
    }
    model->m_chartId = printworld::chartId(text, path);
    model->m_layoutTypes = {1, 2};
    if (!profileName.empty())
        model->fillFromProfile(profileName);
    return model;
}

// The layout is read into a temporary model, so a failure leaves this one unchanged. On success
// its paging alone is taken over; samples, device fields and inks remain those of this model.
int Model::addLayout(int layoutType, const std::string& layoutName)
{
    if (layoutType != 2)
        return 1;
    // Once type 2 is known, a further call succeeds without looking at the name, and the first
    // paging stays.
    if (hasLayoutType(2))
        return 0;
    const std::unique_ptr<TCgats> text = layoutName.empty() ? nullptr : TCMS_LayoutGetCgats(layoutName.c_str());
    Model chart;
    if (!text || !text->IsValid() || !chart.readChart(text->GetText()))
        return 1;
    // With 100 samples, layouts of 99 to 101 patches pass and one of 102 gives 2.
    if (std::abs(chart.nrSamples() - nrSamples()) > 1)
        return 2;
    m_perPage = chart.m_perPage;
    m_columns = chart.m_columns;
    m_layoutTypes.insert(2);
    return 0;
}

// Appends to the samples and device fields without emptying them first, so it must run on a newly
// made model, as its three callers do. Samples are added after the last check that can fail, so a
// refused chart leaves none behind.
bool Model::readChart(const std::string& text)
{
    std::string comma;
    // Tested before parsing because cNumber stops at a comma: "12,5" would silently be read as 12.
    if (const int line = TCgats::CommaDecimalLine(text, &comma)) {
        m_errorText = "line " + std::to_string(line) + ": the value '" + comma
                      + "' has a decimal comma; the numbers of a chart file have a decimal point";
        return false;
    }
    It8Handle it8 = parseIt8(text);
    if (!it8) {
        m_errorText = "Not a chart file";
        return false;
    }
    char** names = nullptr;
    // The name array belongs to the IT8 handle and may be used as long as that handle lives.
    const int fields = cmsIT8EnumDataFormat(it8.get(), &names);
    const int sets = positiveProperty(it8.get(), "NUMBER_OF_SETS");
    if (fields <= 0 || sets <= 0) {
        m_errorText = "The chart has no patches";
        return false;
    }
    // The device fields under their own names: Little CMS's names of those
    // that begin with a digit run into the name before them.
    const std::vector<std::string> written = CgatsFieldNames(text);
    std::vector<int> fieldColumns;
    for (int f = 0; f < fields; ++f) {
        // The names from the text are used when their count agrees with the parser's; otherwise
        // index f could mean different columns in the two lists.
        const std::string name =
            int(written.size()) == fields ? written[std::size_t(f)] : std::string(names[f] ? names[f] : "");
        if (!name.empty() && isDeviceField(name)) {
            // Both lists grow together: fieldColumns[i] is the column of m_deviceFields[i], and
            // each sample's device values follow the same order.
            m_deviceFields.push_back(name);
            fieldColumns.push_back(f);
        }
    }
    // A negative index means the column is absent; Lab values are stored when the chart has all
    // three columns.
    const int labL = cmsIT8FindDataFormat(it8.get(), "LAB_L");
    const int labA = cmsIT8FindDataFormat(it8.get(), "LAB_A");
    const int labB = cmsIT8FindDataFormat(it8.get(), "LAB_B");
    // Each row's device values are those of the first row whose sample ID
    // is the row's first cell, ignoring case, as Little CMS's look-up by
    // patch name finds it; that look-up walks every row, so on a chart of a
    // thousand patches the rows are indexed once instead.
    const auto upper = [](const char* text) {
        std::string key(text);
        // The cast matters because std::toupper is undefined for a negative char, which bytes
        // beyond ASCII can be.
        for (char& c : key)
            c = char(std::toupper(static_cast<unsigned char>(c)));
        return key;
    };
    // Its ID column is the last one named SAMPLE_ID, else the first.
    int idColumn = 0;
    for (int f = 0; f < fields; ++f)
        if (names[f] && upper(names[f]) == "SAMPLE_ID")
            idColumn = f;
    std::unordered_map<std::string, int> rowOfId;
    // emplace leaves an existing key alone, so the first row with an ID wins. With rows "A1" and
    // "a1", both samples get the device values of the first.
    for (int row = 0; row < sets; ++row)
        if (const char* id = cmsIT8GetDataRowCol(it8.get(), row, idColumn))
            rowOfId.emplace(upper(id), row);
    for (int row = 0; row < sets; ++row) {
        const char* id = cmsIT8GetDataRowCol(it8.get(), row, 0);
        const auto found = rowOfId.find(upper(id ? id : ""));
        // With no matching row the index is -1, and the sample is still added with 0.0 for each
        // device field, which keeps the vector as long as m_deviceFields.
        const int idRow = found == rowOfId.end() ? -1 : found->second;
        std::vector<double> device;
        for (const int column : fieldColumns) {
            const char* value = idRow >= 0 && column >= 0 ? cmsIT8GetDataRowCol(it8.get(), idRow, column) : nullptr;
            device.push_back(value ? cNumber(value) : 0.0);
        }
        // A row without an ID cell is named by its number counted from 1, so row 0 becomes "1".
        m_samples.emplace_back(id ? id : std::to_string(row + 1), std::move(device));
        // Measured charts carry their Lab values: the profile's own type 1.
        if (labL >= 0 && labA >= 0 && labB >= 0) {
            // Lab values come from the row itself, not from idRow, so patches that share an ID
            // keep their own readings.
            const char* l = cmsIT8GetDataRowCol(it8.get(), row, labL);
            const char* a = cmsIT8GetDataRowCol(it8.get(), row, labA);
            const char* b = cmsIT8GetDataRowCol(it8.get(), row, labB);
            if (l && a && b) {
                const double lab[3] = {cNumber(l), cNumber(a), cNumber(b)};
                // Points into the sample just added and is used up before the next one is
                // appended. The device values are taken from the sample because the local vector
                // has been moved into it.
                Measurement* measured = m_samples.back().measurement(1);
                measured->set(lab);
                measured->setDeviceValues(m_samples.back().device());
            }
        }
    }
    // The chart's inks go with its measurements, so that what is measured
    // of it can become a profile of those inks.
    m_inkKeywords.clear();
    // The ink set is kept in today's numbering and written with its mark.
    if (const int inkSet = CgatsStoredInkSet(it8.get()); inkSet >= 0)
        m_inkKeywords.emplace_back("INK_SET", std::to_string(inkSet));
    if (const char* value = cmsIT8GetProperty(it8.get(), "INK_NAMES"))
        m_inkKeywords.emplace_back("INK_NAMES", value);
    m_channelInks = channelInksOf(it8.get(), m_deviceFields);
    const int perPage = positiveProperty(it8.get(), "PATCHES_PER_PAGE");
    // Without a usable page size the whole chart is one page.
    m_perPage = perPage > 0 ? perPage : sets;
    const int columns = positiveProperty(it8.get(), "NUMBER_OF_COLS");
    // Rounds the square root up for a nearly square page: 24 patches give 4.9, so 5 columns.
    m_columns = columns > 0 ? columns : std::max(1, int(std::ceil(std::sqrt(double(m_perPage)))));
    // An empty error text is what loadError() takes as success.
    m_errorText.clear();
    return true;
}

namespace {

// Returns an empty string for each way of failing, be it no library, no name, no path or no
// readable file, so the caller has one case to test.
std::string profileMeasurementText(const std::string& profileName)
{
    const std::shared_ptr<TCMSLibrary> shared = library();
    if (!shared || profileName.empty())
        return std::string();
    // Bridges two kinds of shared pointer: the deleter holds a copy of the std one and releases it
    // instead of deleting the library, so the library lives at least as long as this handle.
    const boost::shared_ptr<TCMSLibrary> handle(shared.get(), [keep = shared](TCMSLibrary*) mutable { keep.reset(); });
    const std::string path = TCMSDB_ProcMeasurementPath(handle, profileName.c_str());
    std::string text, why;
    if (path.empty() || WideFile::ReadRegularFile(path, 16 << 20, text, why) != WideFile::RegularFileRead::Ok)
        return std::string();
    return text;
}

// Device values compared to a hundredth of a percent.
std::vector<long> deviceKey(const std::vector<double>& device)
{
    std::vector<long> key;
    // 33.33 and 33.334 both give 3333 and match, while 33.336 gives 3334 and does not. The number
    // of channels is part of the key, so charts with different field counts do not match.
    for (double value : device)
        key.push_back(std::lround(value * 100.0));
    return key;
}

} // namespace

boost::shared_ptr<Model> Model::newFromProfile(const std::string& profileName)
{
    const std::string text = profileMeasurementText(profileName);
    if (text.empty())
        return {};
    auto model = boost::make_shared<Model>();
    if (!model->readChart(text))
        return {};
    // The profile's patches in data order, in rows as square as they come;
    // the chart they were printed in is not known from them.
    model->m_layoutTypes = {1};
    // Replaces the paging readChart took from the text: one page holds the lot, and 30 samples get
    // 6 columns.
    model->m_perPage = model->nrSamples();
    model->m_columns = std::max(1, int(std::ceil(std::sqrt(double(model->nrSamples())))));
    return model;
}

void Model::fillFromProfile(const std::string& profileName)
{
    const boost::shared_ptr<Model> profile = newFromProfile(profileName);
    if (!profile)
        return;
    // The pointers lead into the samples of the profile model, which has to stay alive and
    // unchanged until the copies below are made.
    std::map<std::vector<long>, Measurement*> measured;
    for (Sample& sample : profile->m_samples) {
        Measurement* measurement = sample.measurement(1);
        // Skipping empty measurements lets a later patch with the same device values supply one;
        // among measured duplicates the first is kept.
        if (!measurement->empty())
            measured.emplace(deviceKey(sample.device()), measurement);
    }
    for (Sample& sample : m_samples) {
        auto it = measured.find(deviceKey(sample.device()));
        // Copies the measurement, so nothing refers to the profile model afterwards. Several
        // samples with equal device values each get their own copy.
        if (it != measured.end())
            *sample.measurement(2) = *it->second;
    }
}

int Model::nrPages(int /*layoutType*/) const
{
    if (m_samples.empty() || m_perPage <= 0)
        return 0;
    // Rounds up so that a partly filled last page counts: 100 samples at 24 a page give 123 / 24 =
    // 5.
    return (int(m_samples.size()) + m_perPage - 1) / m_perPage;
}

// The pointers lead into m_samples and hold while that vector is not resized. The last page may be
// short: of 100 samples at 24 a page, page 4 starts at 96 and has 4.
std::vector<Sample*> Model::pageIterator(int layoutType, int page)
{
    std::vector<Sample*> out;
    if (page < 0 || page >= nrPages(layoutType))
        return out;
    const std::size_t first = std::size_t(page) * std::size_t(m_perPage);
    for (std::size_t i = first; i < m_samples.size() && i < first + std::size_t(m_perPage); ++i)
        out.push_back(&m_samples[i]);
    return out;
}

std::vector<double> Sample::deviceCoordinatesCMSEncoded() const
{
    std::vector<double> out;
    for (double value : m_device)
        out.push_back(1.0 - value / 100.0);
    return out;
}

bool Sample::hasMeasurement(const std::string& key) const
{
    // Uses find because measurement(key) would create an empty set just by asking.
    auto it = m_keyed.find(key);
    return it != m_keyed.end() && !it->second.empty();
}

std::vector<double> Sample::cmsDevice() const
{
    std::vector<double> out;
    for (double value : m_device)
        out.push_back(value / 100.0);
    return out;
}

// Does not return null: operator[] makes a missing entry. Map entries do not move, so a returned
// pointer survives the adding of other types. For type 0 the choice is made at the time of the
// call, so a pointer got earlier may be to type 4 although type 1 has been filled since.
Measurement* Sample::measurement(int type)
{
    if (type == 0) {
        const auto corrected = m_measurements.find(1);
        if (corrected != m_measurements.end() && !corrected->second.empty())
            return &corrected->second;
        return &m_measurements[4];
    }
    return &m_measurements[type];
}

Sample* Model::sample(unsigned int index) { return index < m_samples.size() ? &m_samples[index] : nullptr; }

bool Model::pageHasMeasurements(int page)
{
    for (Sample* s : pageIterator(0, page))
        if (s->measurement(4)->measurement())
            return true;
    return false;
}

unsigned int Model::sampleNr(const Sample* sample) const
{
    if (!sample || m_samples.empty() || sample < &m_samples.front() || sample > &m_samples.back())
        return Sample::sInvalidNr;
    // The samples lie next to each other in the vector, so the distance from the first is the
    // chart number. It takes the sample's own address, not that of a copy.
    return unsigned(sample - &m_samples.front());
}

Model::Iterator Model::iterator(int)
{
    Iterator all;
    all.reserve(m_samples.size());
    // The numbers are plain indexes into m_samples, so they can be passed on to sample(),
    // position() and addMeasurement().
    for (std::size_t i = 0; i < m_samples.size(); ++i)
        all.push_back({unsigned(i), &m_samples[i]});
    return all;
}

int Model::position(unsigned int sample, int, int& page) const
{
    // Set before the checks so that a failed call leaves no old page number with the caller. With
    // 24 a page, sample 50 is on page 2 at index 2.
    page = -1;
    if (sample >= m_samples.size() || m_perPage <= 0)
        return -1;
    page = int(sample / unsigned(m_perPage));
    return int(sample % unsigned(m_perPage));
}

bool Model::addMeasurement(unsigned int index, int type, const Measurement& measurement, bool replace,
                           const std::string& key)
{
    Sample* target = sample(index);
    if (!target || measurement.empty())
        return false;
    // Type 0 is turned into 1 here instead of going through measurement(0), which could return the
    // type-4 entry and overwrite a reading of the printed chart.
    Measurement* stored = type == 5 ? target->measurement(key) : target->measurement(type == 0 ? 1 : type);
    // An existing measurement is kept unless replace is set, and this refusal also returns false.
    if (!stored->empty() && !replace)
        return false;
    *stored = measurement;
    return true;
}

bool Model::loadPageMeasurementsFromCgats(const TCgats& cgats, int page, int& missing, const std::string&)
{
    // Page -1 takes the measurements of every page at once.
    std::vector<Sample*> samples;
    if (page == -1) {
        for (Sample& sample : m_samples)
            samples.push_back(&sample);
    } else {
        // A page out of range, or a negative one other than -1, gives an empty list and so fails
        // below.
        samples = pageIterator(2, page);
    }
    if (samples.empty() || cgats.GetErrorCode() != 0)
        return false;
    const std::string& text = cgats.GetText();
    It8Handle it8 = parseIt8(text);
    if (!it8 || cmsIT8FindDataFormat(it8.get(), "SAMPLE_ID") < 0 || cmsIT8FindDataFormat(it8.get(), "LAB_L") < 0
        || cmsIT8FindDataFormat(it8.get(), "LAB_A") < 0 || cmsIT8FindDataFormat(it8.get(), "LAB_B") < 0)
        return false;
    // Values are gathered before any sample is changed, so text that matches no sample can be
    // refused with the model and the caller's missing count untouched.
    std::map<Sample*, std::array<double, 3>> found;
    for (Sample* sample : samples) {
        const char* l = cmsIT8GetData(it8.get(), sample->id().c_str(), "LAB_L");
        const char* a = cmsIT8GetData(it8.get(), sample->id().c_str(), "LAB_A");
        const char* b = cmsIT8GetData(it8.get(), sample->id().c_str(), "LAB_B");
        // A row that lacks one of the three values counts as no match.
        if (l && a && b)
            found[sample] = {cNumber(l), cNumber(a), cNumber(b)};
    }
    if (found.empty())
        return false;
    missing = 0;
    for (Sample* sample : samples) {
        auto it = found.find(sample);
        if (it != found.end())
            sample->measurement(4)->set(it->second.data());
        else if (!sample->measurement(4)->measurement())
            ++missing;
    }
    return true;
}

boost::shared_ptr<TCgats> Model::saveMeasurementsToCgats(int page, int type, bool patchesOnly, const std::string&)
{
    const bool wholeChart = page == -1;
    std::vector<Sample*> samples;
    if (wholeChart) {
        for (Sample& sample : m_samples)
            samples.push_back(&sample);
    } else {
        samples = pageIterator(2, page);
    }
    // Gives an object built from empty text instead of null, so the caller can ask it for the
    // error.
    if (samples.empty())
        return boost::make_shared<TCgats>(TCgats::FromText(std::string()));
    const std::vector<std::string>& deviceFields = m_deviceFields;
    std::string text = "CGATS.17\nORIGINATOR \"" + originator() + "\"\n";
    if (!wholeChart)
        text += "KEYWORD \"CHART_PAGE\"\nCHART_PAGE " + std::to_string(page + 1) + "\n";
    if (hasLayoutType(2) && m_perPage > 0 && m_columns > 0) {
        // The chart's own layout, which a reader of the measurements asks for.
        const int rows = (m_perPage + m_columns - 1) / m_columns;
        const auto layout = [&text](const char* key, int value) {
            text += std::string("KEYWORD \"") + key + "\"\n" + key + ' ' + std::to_string(value) + '\n';
        };
        layout("LAYOUT_ROWS", rows);
        layout("LAYOUT_COLUMNS", m_columns);
        layout("LAYOUT_PAGES", wholeChart ? nrPages(2) : 1);
    }
    for (const auto& [key, value] : m_inkKeywords) {
        if (key == "INK_SET")
            text += CgatsInkSetLines(std::stoi(value));
        else
            text += "KEYWORD \"" + key + "\"\n" + key + " \"" + value + "\"\n";
    }
    // The patches alone: every sample with its device values, measured or
    // not.
    const int labFields = patchesOnly ? 0 : 3;
    text +=
        "NUMBER_OF_FIELDS " + std::to_string(1 + labFields + deviceFields.size()) + "\nBEGIN_DATA_FORMAT\nSAMPLE_ID";
    for (const std::string& field : deviceFields)
        text += '\t' + field;
    text += std::string(patchesOnly ? "" : "\tLAB_L\tLAB_A\tLAB_B") + "\nEND_DATA_FORMAT\n";
    // The rows are collected apart because NUMBER_OF_SETS stands before the data, and the count is
    // known after unmeasured samples have been left out.
    std::string rows;
    int count = 0;
    for (Sample* sample : samples) {
        const double* lab = sample->measurement(type)->measurement();
        // Also guards the reads of lab[0] to lab[2] below, which happen when patchesOnly is false.
        if (!lab && !patchesOnly)
            continue;
        rows += sample->id();
        for (std::size_t f = 0; f < deviceFields.size(); ++f) {
            // A sample with fewer values than the chart has fields is filled up with 0.0, so that
            // the Lab values stay in their columns.
            rows += tabFixed4(f < sample->device().size() ? sample->device()[f] : 0.0);
        }
        if (!patchesOnly)
            rows += tabFixed4(lab[0]) + tabFixed4(lab[1]) + tabFixed4(lab[2]);
        rows += '\n';
        ++count;
    }
    text += "NUMBER_OF_SETS " + std::to_string(count) + "\nBEGIN_DATA\n" + rows + "END_DATA\n";
    return boost::make_shared<TCgats>(TCgats::FromText(text));
}

boost::shared_ptr<TCgats> Model::saveDeviceCoordinatesToCgats(int page, const std::string& descriptor)
{
    std::vector<Sample*> samples;
    // Any negative page means the whole chart here, whereas the measurement methods accept -1
    // alone.
    if (page < 0) {
        for (Sample& sample : m_samples)
            samples.push_back(&sample);
    } else {
        samples = pageIterator(2, page);
    }
    if (samples.empty() || m_deviceFields.empty())
        return {};
    std::string text = "CGATS.17\nORIGINATOR \"" + originator() + "\"\n";
    if (!descriptor.empty()) {
        std::string quoted;
        for (char c : descriptor)
            quoted += (c == '"' || c == '\n' || c == '\r') ? ' ' : c;
        text += "DESCRIPTOR \"" + quoted + "\"\n";
    }
    text += "NUMBER_OF_FIELDS " + std::to_string(m_deviceFields.size() + 1) + "\nBEGIN_DATA_FORMAT\nSAMPLE_ID";
    for (const std::string& field : m_deviceFields)
        text += '\t' + field;
    text += "\nEND_DATA_FORMAT\nNUMBER_OF_SETS " + std::to_string(samples.size()) + "\nBEGIN_DATA\n";
    for (Sample* sample : samples) {
        text += sample->id();
        // readChart gives each sample one value per device field, in field order, so the rows fit
        // the format written above.
        for (double value : sample->device()) {
            text += tabFixed4(value);
        }
        text += '\n';
    }
    text += "END_DATA\n";
    auto chart = boost::make_shared<TCgats>(TCgats::FromText(text));
    // The text is checked after TCgats has taken it in; a result that is not valid is returned as
    // null, like an empty page.
    if (!chart->IsValid())
        return {};
    return chart;
}

} // namespace Measure
