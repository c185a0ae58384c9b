// Extended-gamut charts: ink names, section split, averages and deviations,
// sample lists, new charts and the profile made from the sections.
#include "Imported/HueCoreShared/OctavaneCharts.h"

#include "Imported/CommonBitsShared/CommonBits.h"
#include "Imported/HueCoreShared/CgatsCharts.h"
#include "Imported/HueCoreShared/InkBooks.h"
#include "Imported/HueCoreShared/InkModel.h"
#include "Imported/HueCoreShared/InkSetInks.h"
#include "Imported/HueCoreShared/InkSets.h"
#include "Imported/HueCoreShared/Private/ProcessData.h"
#include "Imported/HueCoreShared/ProcessProfiles.h"
#include "Imported/HueCoreShared/ProfileAdding.h"
#include "Imported/HueKernelShared/Cgats.h"
#include "Imported/HueKernelShared/Measurement.h"

#include <errno.h>
#include <boost/make_shared.hpp>
#include <lcms2.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <cstdint>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <locale>
#include <map>
#include <set>
#include <sstream>
#include <locale.h>
#include <stdlib.h>
#include <charconv>
#include <string>
#include <system_error>

namespace {

// Numbers of stored and sent texts are read in the C form, whatever locale
// the process runs in (a host program may set any).
double cStrtod(const char* text, char** end)
{
    // The locale object is made once, on the first call, and kept for the life of the process.
    // Passing it to strtod_l leaves the process's own locale untouched, and a decimal comma set by
    // the host cannot cut "12.5" down to 12.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return strtod_l(text, end, c);
}

// A number as printf writes it in the C locale ("%.<precision>f" for fixed,
// "%.<precision>g" for general), whatever locale the process runs in.
std::string cNumber(double v, std::chars_format form, int precision)
{
    // The largest double has 309 digits before the point, so 400 characters leave room for a fixed
    // form with moderate precision. to_chars writes no terminating zero, which is why the string
    // is built from the pointer range; a number that does not fit becomes "0".
    char buffer[400];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v, form, precision);
    return r.ec == std::errc() ? std::string(buffer, r.ptr) : std::string("0");
}

// A caller that passes an errorText must give a buffer of at least this many characters, because
// the size is not handed over with the pointer. Longer reasons are cut to fit.
constexpr std::size_t kErrorTextSize = 256;
// More device channels than any ink set has: anything beyond is no chart of ours.
constexpr int kMaxInks = 16;

// A null errorText is accepted and means the caller does not want the reason.
void setError(char* errorText, const char* text)
{
    if (errorText)
        std::snprintf(errorText, kErrorTextSize, "%s", text);
}

// The chart's text as a table: header lines, the field names and the rows
// of tokens (quoted tokens kept with their quotes).
struct ChartTable
{
    // Holds the lines before BEGIN_DATA_FORMAT as they stand, without blank lines and without the
    // field and set counts. The writers below give their own counts, so old ones must not come
    // along.
    std::vector<std::string> header;
    std::vector<std::string> fields;
    std::vector<std::vector<std::string>> rows;
    // Set at the very end of tableOf, so it stays false for a table that breaks off or has a row
    // of the wrong width. The lists may be partly filled even then.
    bool ok = false;

    // Gives the position of the first field with exactly this name, case included, or -1. The
    // position also indexes a row's tokens.
    int field(const std::string& name) const
    {
        for (std::size_t i = 0; i < fields.size(); ++i)
            if (fields[i] == name)
                return int(i);
        return -1;
    }
};

// Splits at white space but keeps a quoted text together: 1 "Dark red" 50 gives the three tokens
// 1, "Dark red" and 50. No token is ever empty.
std::vector<std::string> tokens(const std::string& line)
{
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i])))
            ++i;
        if (i >= line.size())
            break;
        std::size_t start = i;
        if (line[i] == '"') {
            // The search starts behind the opening quote, and the token ends behind the closing
            // one. A quote that is never closed takes the rest of the line.
            i = line.find('"', i + 1);
            i = i == std::string::npos ? line.size() : i + 1;
        } else {
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i])))
                ++i;
        }
        out.push_back(line.substr(start, i - start));
    }
    return out;
}

// Reads the chart's own text line by line as a small state machine that is driven by the first
// word of each line. Working on the text rather than on parsed values lets the callers copy
// untouched cells into a new chart exactly as they were written.
ChartTable tableOf(const TCgats& chart)
{
    ChartTable table;
    std::istringstream in(chart.GetText());
    std::string line;
    enum {
        Header,
        Format,
        BetweenBlocks,
        Data,
        Done
    } state = Header;
    while (std::getline(in, line)) {
        // getline removes the line feed but not the carriage return of a CRLF text; left in place
        // it would be copied into the header lines written later.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const auto words = tokens(line);
        const std::string first = words.empty() ? std::string() : words.front();
        switch (state) {
        case Header:
            if (first == "BEGIN_DATA_FORMAT")
                state = Format;
            else if (first != "NUMBER_OF_FIELDS" && first != "NUMBER_OF_SETS" && !first.empty())
                table.header.push_back(line);
            break;
        case Format:
            // The field names may be spread over several lines, so they are appended until the end
            // mark.
            if (first == "END_DATA_FORMAT")
                state = BetweenBlocks;
            else
                table.fields.insert(table.fields.end(), words.begin(), words.end());
            break;
        case BetweenBlocks:
            // Lines between the two blocks, such as the number of sets, are skipped and do not
            // reach the header.
            if (first == "BEGIN_DATA")
                state = Data;
            break;
        case Data:
            if (first == "END_DATA")
                state = Done;
            else if (!words.empty()) {
                // Other functions index a row by field position without a check of their own, so a
                // row must have one token for each field. A different width ends the reading with
                // ok still false.
                if (words.size() != table.fields.size())
                    return table;
                table.rows.push_back(words);
            }
            break;
        case Done: break;
        }
    }
    // Success needs the END_DATA mark and at least one field; text after that mark is not looked
    // at. A table without rows still passes here.
    table.ok = state == Done && !table.fields.empty();
    return table;
}

// Works by exclusion: a field that starts with none of these prefixes counts as an ink channel.
// CMYK_C and 6CLR_5 are device fields, LAB_L and SPECTRAL_NM400 are not, so a new kind of
// measurement field needs its prefix in this list.
bool isDeviceField(const std::string& name)
{
    static const char* const kOther[] = {"SAMPLE_ID", "SAMPLE_NAME", "LAB_", "XYZ_", "SPECTRAL_", "D_", "STDEV_"};
    for (const char* prefix : kOther)
        if (name.rfind(prefix, 0) == 0)
            return false;
    return true;
}

// Positions come in field order, so entry k is the field of ink channel k. The ink names are
// matched to channels by this same order.
std::vector<int> deviceFields(const ChartTable& table)
{
    std::vector<int> out;
    for (std::size_t i = 0; i < table.fields.size(); ++i)
        if (isDeviceField(table.fields[i]))
            out.push_back(int(i));
    return out;
}

// Gives the value of the first header line whose first word is the keyword and that has a value,
// otherwise an empty string. INK_NAMES "cyan,magenta" yields cyan,magenta without the quotes.
std::string headerValue(const ChartTable& table, const std::string& keyword)
{
    for (const std::string& line : table.header) {
        const auto words = tokens(line);
        if (words.size() >= 2 && words[0] == keyword) {
            // The value is cut from the whole line instead of taken from the second token, so an
            // unquoted value that contains blanks stays complete.
            std::string value = line.substr(line.find(keyword) + keyword.size());
            value.erase(0, value.find_first_not_of(" \t"));
            if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
                value = value.substr(1, value.size() - 2);
            return value;
        }
    }
    return {};
}

std::string joined(const std::vector<std::string>& names, const char* separator)
{
    std::string out;
    for (const std::string& name : names)
        out += (out.empty() ? "" : separator) + name;
    return out;
}

std::string lowered(std::string text)
{
    // The cast to unsigned char is required: tolower is undefined for the negative values a plain
    // char can hold in non-ASCII text.
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The process ink an extra ink replaces in its section's chart: its channel
// among cyan (0), magenta (1) and yellow (2); -1 for a process ink.
int replacedChannel(const std::string& ink)
{
    // The comparison expects lower-case names, as TCMS_CGATSGetInkNames gives them. An extra ink
    // outside this list also yields -1, and the split then makes no section for it.
    if (ink == "orange" || ink == "red")
        return 0;
    if (ink == "green")
        return 1;
    if (ink == "violet" || ink == "blue")
        return 2;
    return -1;
}

// Turns a whole token into a finite number. "12.5" gives 12.5, while "12x", "inf" and a quoted
// text give NAN, which the callers test for.
double number(const std::string& token)
{
    char* end = nullptr;
    const double value = cStrtod(token.c_str(), &end);
    return end && *end == '\0' && std::isfinite(value) ? value : NAN;
}

// A text the reader refuses becomes a null pointer, so callers need to test just the pointer and
// not the chart's validity.
boost::shared_ptr<TCgats> chartOf(const std::string& text)
{
    auto chart = boost::make_shared<TCgats>(TCgats::FromText(text));
    return chart->IsValid() ? chart : boost::shared_ptr<TCgats>();
}

// Lab (D50) of every sample of the chart; false when a sample has none.
bool labList(const TCgats& chart, std::vector<std::vector<double>>& lab)
{
    // A negative sample count is raised to 0 before the cast, since it would otherwise turn into
    // an enormous size.
    lab.assign(std::size_t(std::max(chart.GetNrSamples(0), 0)), std::vector<double>(3, 0.0));
    for (std::size_t i = 0; i < lab.size(); ++i)
        if (chart.GetLab(0, int(i), lab[i].data()) != 0)
            return false;
    // A chart without samples counts as a failure too, so a true result guarantees at least one
    // Lab value.
    return !lab.empty();
}

// Per chart, per patch, the values of the same fields: the patch-by-patch
// mean over the charts of the first patches of each.
std::vector<std::vector<double>> patchMeans(const std::vector<std::vector<std::vector<double>>>& charts,
                                            std::size_t patches)
{
    // The caller must pass at least one chart, and each chart needs at least this many patches
    // with as many values as the first chart's. With two charts, L* values of 50 and 52 add up as
    // 25 + 26 = 51.
    std::vector<std::vector<double>> mean(patches);
    for (std::size_t p = 0; p < patches; ++p) {
        mean[p].assign(charts.front()[p].size(), 0.0);
        for (const auto& chart : charts)
            for (std::size_t k = 0; k < mean[p].size(); ++k)
                mean[p][k] += chart[p][k] / double(charts.size());
    }
    return mean;
}

// The chart a written text makes, or null with the reader's reason.
TCgats* chartFromText(std::ostringstream& text, char* errorText)
{
    // The callers stop after their last row, so the end mark is added here for all of them. The
    // returned chart belongs to the caller.
    text << "END_DATA\n";
    auto* chart = new TCgats(TCgats::FromText(text.str()));
    if (!chart->IsValid()) {
        // The reason is copied into the caller's buffer before the chart that holds it is deleted.
        setError(errorText, chart->GetErrorText().c_str());
        delete chart;
        return nullptr;
    }
    return chart;
}

} // namespace

// Names written in the chart's own INK_NAMES line win over those of its ink set. They are returned
// in lower case because the section split and the replacement table compare them that way; a null
// or invalid chart gives an empty list.
std::vector<std::string> TCMS_CGATSGetInkNames(const TCgats* chart)
{
    std::vector<std::string> names;
    if (!chart || !chart->IsValid())
        return names;
    const ChartTable table = tableOf(*chart);
    const std::string listed = headerValue(table, "INK_NAMES");
    if (!listed.empty()) {
        std::stringstream in(listed);
        std::string name;
        while (std::getline(in, name, ','))
            names.push_back(lowered(name));
        return names;
    }
    for (const TCMS::InkInfo& ink : TIDB_GetInksInInkSet(chart->GetInkSetNumber()))
        names.push_back(lowered(ink.inkName));
    return names;
}

// Looks up each name in the "process" book first and then in "rgb". The result is complete or
// empty, so entry k belongs to channel k; the caller has to release the inks with TInk_Kill.
std::vector<TInk*> TCMS_CGATSGetInks(const TCMSLibraryPtr& library, const TCgats* chart, bool)
{
    std::vector<TInk*> inks;
    for (const std::string& name : TCMS_CGATSGetInkNames(chart)) {
        TInk* ink = TIDB_GetInk(library, "process", name.c_str());
        if (!ink)
            ink = TIDB_GetInk(library, "rgb", name.c_str());
        if (!ink) {
            // One unknown ink gives up the whole list, so the inks fetched so far are released
            // here; nobody else holds them.
            for (TInk* held : inks)
                TInk_Kill(held);
            return {};
        }
        inks.push_back(ink);
    }
    return inks;
}

// A count of 0 is a valid answer and differs from the -1 of a missing or invalid chart, for which
// the reason is written.
int TCMS_CGATSGetNrSamples(const TCgats* chart, char* errorText)
{
    if (!chart || !chart->IsValid()) {
        setError(errorText, chart ? chart->GetErrorText().c_str() : "no chart");
        return -1;
    }
    return chart->GetNrSamples(0);
}

// Cuts a chart with more than four inks into four-ink charts: one for CMYK, and one for each extra
// ink that takes the place of a process ink. With cyan, magenta, yellow, black, orange and green
// this can give three charts. An empty result means the chart could not be split.
std::vector<boost::shared_ptr<TCgats>> TCMS_CGATSSplitIntoOctavaneSections(const TCMSLibraryPtr&, const TCgats* chart)
{
    std::vector<boost::shared_ptr<TCgats>> parts;
    if (!chart || !chart->IsValid())
        return parts;
    const ChartTable table = tableOf(*chart);
    const std::vector<int> device = deviceFields(table);
    const std::vector<std::string> inks = TCMS_CGATSGetInkNames(chart);
    // Four channels or fewer leave nothing to split. There must be one name for each device field,
    // because below the same index picks both a channel's value and its ink name.
    if (!table.ok || device.size() <= 4 || int(device.size()) > kMaxInks || inks.size() != device.size())
        return parts;
    // The four process inks must be the first four channels.
    static const char* const kProcess[] = {"cyan", "magenta", "yellow", "black"};
    for (int i = 0; i < 4; ++i)
        if (inks[std::size_t(i)] != kProcess[i])
            return parts;
    // The device values are parsed once, before any section is written; one cell that is not a
    // number ends the split with no sections. From here on values[r][c] is indexed by channel and
    // not by field position.
    std::vector<std::vector<double>> values(table.rows.size());
    for (std::size_t r = 0; r < table.rows.size(); ++r)
        for (int f : device) {
            const double v = number(table.rows[r][std::size_t(f)]);
            if (std::isnan(v))
                return parts;
            values[r].push_back(v);
        }
    // The sample id is left out because each section numbers its patches anew. The sample name and
    // the measurements are copied along.
    std::vector<int> otherFields;
    for (std::size_t i = 0; i < table.fields.size(); ++i)
        if (!isDeviceField(table.fields[i]) && table.fields[i] != "SAMPLE_ID")
            otherFields.push_back(int(i));

    // Section 0 is CMYK; then each extra channel in chart order.
    for (std::size_t extra = 3; extra < device.size(); ++extra) {
        // Index 3 is the black channel and merely marks the CMYK round; the real extra inks start
        // at 4.
        const bool cmyk = extra == 3;
        const int replaced = cmyk ? -1 : replacedChannel(inks[extra]);
        if (!cmyk && replaced < 0)
            continue;
        std::vector<std::string> sectionInks(inks.begin(), inks.begin() + 4);
        if (!cmyk)
            sectionInks[std::size_t(replaced)] = inks[extra];
        std::ostringstream data;
        int count = 0;
        // An extra section counts only if a kept patch really prints that ink. Without one it
        // would hold nothing but patches of the remaining process inks, and it is dropped further
        // down.
        bool printsExtra = cmyk;
        for (std::size_t r = 0; r < values.size(); ++r) {
            bool keep = true;
            // A patch stays if the extra channels other than this section's own are all zero. In
            // the CMYK round no channel from 4 upwards equals extra, so all of them must be zero.
            for (std::size_t c = 4; c < device.size() && keep; ++c)
                keep = c == extra || values[r][c] == 0.0;
            // The replaced ink must be unprinted, as its column is needed for the extra ink. A
            // patch with cyan 20 and orange 80 therefore ends up in no section.
            if (!cmyk && values[r][std::size_t(replaced)] != 0.0)
                keep = false;
            if (!keep)
                continue;
            std::vector<double> channels(values[r].begin(), values[r].begin() + 4);
            if (!cmyk) {
                // For the orange section, cyan 0, magenta 50, yellow 0, black 10 and orange 80
                // becomes the row 80 50 0 10. A patch with no cyan and no extra ink is written to
                // the CMYK section and to the orange section alike.
                channels[std::size_t(replaced)] = values[r][extra];
                printsExtra = printsExtra || values[r][extra] > 0.0;
            }
            // Ids start at 1, and after the loop the counter is the number of sets.
            data << ++count;
            for (double v : channels)
                data << '\t' << v;
            for (int f : otherFields)
                data << '\t' << table.rows[r][std::size_t(f)];
            data << '\n';
        }
        if (!printsExtra || count == 0)
            continue;
        std::ostringstream text;
        text << "CGATS.17\n";
        // Lines that describe the inks of the whole chart are not true for a section and are
        // written anew below. The old CGATS line goes too, since the new text already starts with
        // one.
        for (const std::string& line : table.header)
            if (line.rfind("INK_NAMES", 0) != 0 && line.rfind("INK_SET", 0) != 0 && line.rfind("CGATS", 0) != 0
                && line.rfind("KEYWORD \"INK_SET", 0) != 0)
                text << line << '\n';
        text << "INK_NAMES \"" << joined(sectionInks, ",") << "\"\n";
        // Just the CMYK section names an ink set. The sections of extra inks are known by their
        // INK_NAMES line, which is what TCMS_CGATSGetInkNames looks at first.
        if (cmyk)
            text << CgatsInkSetLines(0);
        // The 5 stands for the sample id and the four ink channels.
        text << "NUMBER_OF_FIELDS " << 5 + otherFields.size() << "\nBEGIN_DATA_FORMAT\nSAMPLE_ID";
        // The CMYK section gets CMYK_C to CMYK_K, where i = 1 picks the letter C; the others get
        // 4CLR_1 to 4CLR_4.
        for (int i = 1; i <= 4; ++i)
            text << (cmyk ? std::string("\tCMYK_") + "CMYK"[i - 1] : "\t4CLR_" + std::to_string(i));
        for (int f : otherFields)
            text << '\t' << table.fields[std::size_t(f)];
        // The rows were collected in a stream of their own because their number has to stand in
        // front of them.
        text << "\nEND_DATA_FORMAT\nNUMBER_OF_SETS " << count << "\nBEGIN_DATA\n" << data.str() << "END_DATA\n";
        // A section the reader refuses is left out without a message, and so are the ones skipped
        // above. Callers should tell sections apart by their ink names and not by their position.
        if (auto part = chartOf(text.str()))
            parts.push_back(part);
    }
    return parts;
}

// Gives for each chart its mean CIE76 distance to the average of all charts. Patches are matched
// by position alone. Two charts with one patch, equal but for L* 50 and 52, have the average 51
// and the deviations 1 and 1.
std::vector<double> TCMS_CGATSAverageAndCompare(const TCMSLibraryPtr&, const std::vector<TCgats*>& charts)
{
    std::vector<std::vector<std::vector<double>>> labs(charts.size());
    // Starts at the largest value so that the first chart's count replaces it. It ends as the
    // smallest patch count, and patches beyond it are ignored in the longer charts.
    std::size_t shared = SIZE_MAX;
    for (std::size_t i = 0; i < charts.size(); ++i) {
        if (!charts[i] || !labList(*charts[i], labs[i]))
            return {};
        shared = std::min(shared, labs[i].size());
    }
    if (charts.empty() || shared == 0)
        return {};
    const std::vector<std::vector<double>> average = patchMeans(labs, shared);
    std::vector<double> deviations;
    for (const auto& lab : labs) {
        double sum = 0.0;
        for (std::size_t p = 0; p < shared; ++p)
            sum += std::sqrt(std::pow(lab[p][0] - average[p][0], 2) + std::pow(lab[p][1] - average[p][1], 2)
                             + std::pow(lab[p][2] - average[p][2], 2));
        deviations.push_back(sum / double(shared));
    }
    return deviations;
}

// Hands out an array of n rows with c values each, both made with new[]; the caller must delete[]
// each row and then the array. Values run from 1 for no ink to 0 for full ink, so 25 percent
// becomes 0.75. The three outputs are written only on success.
int TCMS_CGATSGetSampleList(const TCgats* chart, int* samples, int* channels, double*** values, char* errorText)
{
    if (!chart || !chart->IsValid() || !samples || !channels || !values) {
        setError(errorText, "no chart");
        return -1;
    }
    const int n = chart->GetNrSamples(0);
    const int c = chart->GetNrProcessColors(0);
    if (n <= 0 || c <= 0 || c > kMaxInks) {
        setError(errorText, "the chart holds no device values");
        return -1;
    }
    auto** rows = new double*[std::size_t(n)];
    for (int s = 0; s < n; ++s) {
        rows[s] = new double[std::size_t(c)];
        // Starting from zeros makes a channel that GetCoordinates leaves unwritten count as
        // unprinted.
        std::vector<double> percent(std::size_t(c), 0.0);
        chart->GetCoordinates(0, s, percent.data());
        for (int k = 0; k < c; ++k)
            rows[s][k] = 1.0 - std::clamp(percent[std::size_t(k)], 0.0, 100.0) / 100.0;
    }
    *samples = n;
    *channels = c;
    *values = rows;
    return 0;
}

// Builds the chart as text and lets the normal reader parse it, so a new chart passes the same
// checks as a loaded one. Device values come in as 1 for no ink and 0 for full ink; spectra are
// optional. The caller owns the result.
TCgats* TCMS_CGATSNewSpot(const TCMSLibraryPtr&, int, int, int count, int inkCount, const char* const* inkNames,
                          const char* const*, double* const* device, double* const* lab, const void*,
                          double* const* spectral, int wavelengthCount, const double* wavelengths, char* errorText)
{
    if (count <= 0 || inkCount <= 0 || inkCount > kMaxInks || !inkNames || !device || !lab
        || (spectral && (wavelengthCount <= 0 || !wavelengths))) {
        setError(errorText, "missing chart data");
        return nullptr;
    }
    std::vector<std::string> names;
    for (int i = 0; i < inkCount; ++i)
        names.push_back(inkNames[i] ? lowered(inkNames[i]) : std::string());
    // Without spectra the wavelength count is ignored, which removes the spectral fields from the
    // field count, the format and the rows together.
    const int bands = spectral ? wavelengthCount : 0;
    std::ostringstream text;
    text.precision(6);
    // The field count is the sample id, the inks, three Lab values and the bands: 5 inks and 31
    // bands give 1 + 5 + 3 + 31 = 40. It must change along with the format line below, and each
    // row must follow the same order.
    text << "CGATS.17\nORIGINATOR \"" << program_invocation_short_name << "\"\nINK_NAMES \"" << joined(names, ",")
         << "\"\n"
         << "NUMBER_OF_FIELDS " << 1 + inkCount + 3 + bands << "\nBEGIN_DATA_FORMAT\nSAMPLE_ID";
    for (int i = 1; i <= inkCount; ++i)
        text << '\t' << inkCount << "CLR_" << i;
    text << "\tLAB_L\tLAB_A\tLAB_B";
    // Wavelengths are rounded to whole nanometres for the field name, so 399.6 is written as
    // SPECTRAL_NM400.
    for (int b = 0; b < bands; ++b)
        text << "\tSPECTRAL_NM" << int(std::lround(wavelengths[b]));
    text << "\nEND_DATA_FORMAT\nNUMBER_OF_SETS " << count << "\nBEGIN_DATA\n";
    for (int s = 0; s < count; ++s) {
        // No chart exists yet at this point, so giving up halfway through the samples leaves
        // nothing to release.
        if (!device[s] || !lab[s] || (spectral && !spectral[s])) {
            setError(errorText, "missing sample data");
            return nullptr;
        }
        text << s + 1;
        // Inverts to ink percent: a device value of 0.25 is written as 75.
        for (int i = 0; i < inkCount; ++i)
            text << '\t' << (1.0 - device[s][i]) * 100.0;
        for (int k = 0; k < 3; ++k)
            text << '\t' << lab[s][k];
        for (int b = 0; b < bands; ++b)
            text << '\t' << spectral[s][b];
        text << '\n';
    }
    return chartFromText(text, errorText);
}

// Unlike TCMS_CGATSNewSpot this needs a spectrum for each sample, while Lab and XYZ may be null. A
// missing Lab is worked out from the spectrum, so the chart has Lab fields in both cases; missing
// XYZ fields are left out. The caller owns the chart.
TCgats* TCMS_CGATSNew(double low, double high, int count, const char* const* sampleNames, int channels,
                      double* const* device, double* const* lab, double* const* xyz, double* const* spectral,
                      int wavelengthCount, const double* wavelengths, char* errorText)
{
    if (count <= 0 || count > kMaxCgatsPatches || channels <= 0 || channels > kMaxInks || !device || !spectral
        || wavelengthCount <= 0 || wavelengthCount > kSpectralBands || !wavelengths) {
        setError(errorText, "missing chart data");
        return nullptr;
    }
    // The range is checked rather than applied: the conversion to percent below assumes 0 to 1, so
    // other ranges are refused.
    if (low != 0.0 || high != 1.0) {
        setError(errorText, "device values must run from 0 to 1");
        return nullptr;
    }
    // The white point is needed for Lab values derived from spectra and is the same for the whole
    // chart, so it is computed once before the loop.
    const TIlluminantAndObserver weights(TCMS_ILLUMINANT_D50, TCMS_OBSERVER_2DEG, kSpectralBands);
    double white[3];
    weights.GetXYZWhite(white);
    std::ostringstream text;
    // Keeps a global C++ locale from writing decimal commas or digit grouping into the numbers,
    // which the reader could not take back.
    text.imbue(std::locale::classic());
    text.precision(6);
    text << "CGATS.17\nORIGINATOR \"" << program_invocation_short_name << "\"\nNUMBER_OF_FIELDS "
         << 1 + channels + 3 + (xyz ? 3 : 0) + wavelengthCount << "\nBEGIN_DATA_FORMAT\nSAMPLE_ID";
    for (int i = 1; i <= channels; ++i)
        text << '\t' << channels << "CLR_" << i;
    text << "\tLAB_L\tLAB_A\tLAB_B";
    if (xyz)
        text << "\tXYZ_X\tXYZ_Y\tXYZ_Z";
    for (int b = 0; b < wavelengthCount; ++b)
        text << "\tSPECTRAL_NM" << int(std::lround(wavelengths[b]));
    text << "\nEND_DATA_FORMAT\nNUMBER_OF_SETS " << count << "\nBEGIN_DATA\n";
    for (int s = 0; s < count; ++s) {
        if (!device[s] || !spectral[s] || (lab && !lab[s]) || (xyz && !xyz[s])) {
            setError(errorText, "missing sample data");
            return nullptr;
        }
        // A sample without a name gets its number, counted from 1. A name that is given but empty
        // is refused below and not replaced.
        const std::string name = sampleNames && sampleNames[s] ? sampleNames[s] : std::to_string(s + 1);
        // The name is written without quotes, so a blank would split it into two tokens and break
        // the row's width, and a quote would swallow what follows.
        if (name.empty() || name.find_first_of(" \t\r\n\"") != std::string::npos) {
            setError(errorText, "a sample name cannot be stored");
            return nullptr;
        }
        text << name;
        // The clamp keeps the percentage within 0 and 100, so a device value of 1.02 is written as
        // 0 and not as -2.
        for (int i = 0; i < channels; ++i)
            text << '\t' << (1.0 - std::clamp(device[s][i], 0.0, 1.0)) * 100.0;
        double colour[3];
        if (lab) {
            std::copy(lab[s], lab[s] + 3, colour);
        } else {
            // The spectrum's colour, from its bands at the 10-nm steps.
            std::vector<double> bands(std::size_t(kSpectralBands), spectral[s][wavelengthCount - 1]);
            // The bands were filled with the last value of the spectrum, so a band that no given
            // wavelength reaches keeps that value. A wavelength two steps above kFirstWavelength
            // goes to band 2.
            for (int b = 0; b < wavelengthCount; ++b) {
                const int band = int(std::lround((wavelengths[b] - kFirstWavelength) / kWavelengthStep));
                // A wavelength outside the band range plays no part in the computed colour, but
                // its value is still written to the row with the others.
                if (band >= 0 && band < kSpectralBands)
                    bands[std::size_t(band)] = spectral[s][b];
            }
            TOneMeasurement::FromSpectrum(bands).GetLab(TCMS_ILLUMINANT_D50, TCMS_OBSERVER_2DEG, white, colour);
        }
        for (double v : colour)
            text << '\t' << v;
        if (xyz)
            for (int k = 0; k < 3; ++k)
                text << '\t' << xyz[s][k];
        for (int b = 0; b < wavelengthCount; ++b)
            text << '\t' << spectral[s][b];
        text << '\n';
    }
    return chartFromText(text, errorText);
}

namespace {

// The chart text of a table with the given rows and fields, the header kept
// except for the names of inks, which come anew when given.
std::string textOf(const ChartTable& table, const std::vector<std::vector<std::string>>& rows,
                   const std::vector<std::string>& fields, const std::vector<std::string>& inkNames)
{
    // Writes a complete chart text, with the counts taken from the arguments. Each row must
    // therefore have one token for each entry of fields, in the same order.
    std::ostringstream text;
    text << "CGATS.17\n";
    // With an empty inkNames the header keeps its own INK_NAMES line; otherwise the old line is
    // dropped and the new one follows, so the two never stand side by side.
    for (const std::string& line : table.header)
        if (line.rfind("CGATS", 0) != 0 && (inkNames.empty() || line.rfind("INK_NAMES", 0) != 0))
            text << line << '\n';
    if (!inkNames.empty())
        text << "INK_NAMES \"" << joined(inkNames, ",") << "\"\n";
    text << "NUMBER_OF_FIELDS " << fields.size() << "\nBEGIN_DATA_FORMAT\n"
         << joined(fields, "\t") << "\nEND_DATA_FORMAT\nNUMBER_OF_SETS " << rows.size() << "\nBEGIN_DATA\n";
    // The tokens still carry their quotes from the reading, so names with blanks survive the round
    // trip.
    for (const auto& row : rows)
        text << joined(row, "\t") << '\n';
    text << "END_DATA\n";
    return text.str();
}

// For texts that already end with END_DATA. It gives a chart the caller owns, or null without a
// reason when the reader refuses the text.
TCgats* heapChart(const std::string& text)
{
    auto* chart = new TCgats(TCgats::FromText(text));
    if (chart->IsValid())
        return chart;
    delete chart;
    return nullptr;
}

} // namespace

// Makes a chart of the chosen patches in the order of the indices, which may repeat: 2, 0, 2 gives
// three patches. Rows are copied whole, so a repeated patch also repeats its sample id.
TCgats* TCMS_CGATSMap(const TCgats* chart, const int* indices, int count, char* errorText)
{
    if (!chart || !chart->IsValid() || !indices || count <= 0) {
        setError(errorText, "no chart");
        return nullptr;
    }
    const ChartTable table = tableOf(*chart);
    std::vector<std::vector<std::string>> rows;
    for (int i = 0; i < count; ++i) {
        // One index out of range refuses the whole request instead of leaving that patch out, so
        // the positions in the new chart match the index list.
        if (indices[i] < 0 || std::size_t(indices[i]) >= table.rows.size()) {
            setError(errorText, "patch index out of range");
            return nullptr;
        }
        rows.push_back(table.rows[std::size_t(indices[i])]);
    }
    return heapChart(textOf(table, rows, table.fields, {}));
}

// Reorders the ink channels: channel j of the new chart takes the values of channel map[j]. With
// the map 1, 0, 2, 3 the row 10 20 30 40 becomes 20 10 30 40. Field names stay in place while the
// ink names move with their values.
TCgats* TCMS_CGATSMapChannels(const TCgats* chart, const int* map, int count)
{
    if (!chart || !chart->IsValid() || !map)
        return nullptr;
    const ChartTable table = tableOf(*chart);
    const std::vector<int> device = deviceFields(table);
    if (!table.ok || int(device.size()) != count)
        return nullptr;
    // The map must be a permutation. Sorted, it has to read 0, 1, 2 and so on, which rules out
    // duplicates and numbers out of range in one test and keeps the indexing below in bounds.
    std::vector<int> sorted(map, map + count);
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < count; ++i)
        if (sorted[std::size_t(i)] != i)
            return nullptr;
    // The values are read from the untouched table and written to this copy; working in one place,
    // a swap would read a cell that was already overwritten.
    auto rows = table.rows;
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (int j = 0; j < count; ++j)
            rows[r][std::size_t(device[std::size_t(j)])] = table.rows[r][std::size_t(device[std::size_t(map[j])])];
    const std::vector<std::string> inks = TCMS_CGATSGetInkNames(chart);
    std::vector<std::string> mapped;
    // When the number of names does not fit the channels, mapped stays empty and textOf leaves the
    // header's ink names alone.
    if (int(inks.size()) == count)
        for (int j = 0; j < count; ++j)
            mapped.push_back(inks[std::size_t(map[j])]);
    return heapChart(textOf(table, rows, table.fields, mapped));
}

TProc* TCMS_ProcNewImportOctavane(const TCMSLibraryPtr& library, const std::vector<TCgats*>& sections, int inkSet, int,
                                  const char* name, int)
{
    if (!library || sections.empty() || !name || !*name)
        return nullptr;
    // These checks all come before the profile is added, so a null or empty section leaves the
    // database as it was.
    for (const TCgats* section : sections)
        if (!section || !section->IsValid() || section->GetNrSamples(0) <= 0)
            return nullptr;
    int count = 0;
    const char* const* names = nullptr;
    const char* const* books = nullptr;
    // books and names run in parallel: entry i of both together identifies ink i of the set.
    if (!TIDB_GetInksInInkSet(inkSet, &count, &names, &books) || count <= 0)
        return nullptr;
    if (TCMSDB_ProcAdd(library, name, count, books, names, nullptr) != 0)
        return nullptr;
    TCMSDB_ProcFlush(library);
    TProc* proc = TCMS_ProcDBNew(library, name);
    // Made from measurements: complete once the caller saves it.
    if (proc && proc->data)
        proc->data->sidecar["complete"] = "1";
    return proc;
}

// Predicts the colour of one set of device values, where 1 is no ink and 0 is full ink. It asks
// the profile itself first and falls back to an ink model built from the profile's inks. The
// caller owns the measurement; null means no colour could be found.
TOneMeasurement* TCMS_ProcToMeasurement(const TProc* proc, const double* device)
{
    const int channels = TCMS_ProcGetChannels(proc);
    if (!device || channels <= 0 || channels > kMaxInks)
        return nullptr;
    double lab[3];
    unsigned char bytes[kMaxInks];
    // Turns the value into an ink byte with 255 as full ink: 0.25 gives 0.75 * 255 = 191.25,
    // rounded to 191.
    for (int i = 0; i < channels; ++i)
        bytes[i] = static_cast<unsigned char>(std::lround(std::clamp(1.0 - device[i], 0.0, 1.0) * 255.0));
    if (!TCMS_ProcInkToLab(proc, bytes, lab)) {
        // A profile of the database prints as the ink model of its inks.
        const char* const* books = TCMS_ProcGetGpN(proc);
        const char* const* names = TCMS_ProcGetInkN(proc);
        if (!books || !names)
            return nullptr;
        std::vector<TInk*> inks;
        for (int i = 0; i < channels; ++i)
            if (TInk* ink = TIDB_GetInk(books[i], names[i]))
                inks.push_back(ink);
        TProc* model = nullptr;
        // An ink that could not be found leaves the list short. No model is made then, because the
        // remaining inks would sit on the wrong channels.
        if (int(inks.size()) == channels) {
            char generated[256] = {};
            model = TCMS_ProcNew(inks.data(), channels, -1, nullptr, generated, int(sizeof generated), 0);
        }
        // The inks are released whether or not a model was made, and before the model is asked for
        // the colour.
        for (TInk* ink : inks)
            TInk_Kill(ink);
        const bool printed = model && TCMS_ProcInkToLab(model, bytes, lab);
        TCMS_ProcKill(model);
        if (!printed)
            return nullptr;
    }
    // Little CMS gives XYZ relative to the D50 white with Y = 1, so L* 100 becomes Y 1.0 and not
    // 100.
    const cmsCIELab cmsLab{lab[0], lab[1], lab[2]};
    cmsCIEXYZ xyz;
    cmsLab2XYZ(cmsD50_XYZ(), &xyz, &cmsLab);
    const double values[3] = {xyz.X, xyz.Y, xyz.Z};
    // The profile predicts a colour, not a spectrum: a smooth reflectance
    // of that colour stands for it.
    const std::vector<double> reflectance =
        TIlluminantAndObserver(TCMS_ILLUMINANT_D50, TCMS_OBSERVER_2DEG, kSpectralBands).SmoothReflectance(values);
    return TOneMeasurement::FromXYZAndSpectrum(values, reflectance).Clone();
}

namespace {

// Device values that agree this closely (percent) name the same patch.
constexpr double kSameDevice = 1e-3;

// A chart's rows as numbers: device values (percent) and measurement
// fields (everything but the sample id and name), by field position.
struct NumericChart
{
    // The lists run in parallel: deviceValues[r][k] comes from field device[k] of row r, and
    // measuredValues[r][k] from field measured[k]. The table keeps the original text for copying.
    ChartTable table;
    std::vector<int> device;
    std::vector<int> measured;
    std::vector<std::vector<double>> deviceValues;
    std::vector<std::vector<double>> measuredValues;

    // The result is an index into measured and measuredValues, not a field position in the table.
    int measuredIndex(const std::string& name) const
    {
        for (std::size_t i = 0; i < measured.size(); ++i)
            if (table.fields[std::size_t(measured[i])] == name)
                return int(i);
        return -1;
    }
};

// These two columns hold free text. They are kept apart so that a name does not have to be a
// number for the chart to be usable.
bool isIdField(const std::string& name) { return name == "SAMPLE_ID" || name == "SAMPLE_NAME"; }

// Needs a fresh NumericChart, because its lists are appended to and not cleared first. One device
// or measurement cell that is not a number refuses the whole chart, so later arithmetic meets no
// NAN.
bool numericChartOf(const TCgats& chart, NumericChart& out)
{
    if (!chart.IsValid())
        return false;
    out.table = tableOf(chart);
    if (!out.table.ok || out.table.rows.empty())
        return false;
    out.device = deviceFields(out.table);
    if (out.device.empty() || int(out.device.size()) > kMaxInks)
        return false;
    for (std::size_t i = 0; i < out.table.fields.size(); ++i)
        if (!isDeviceField(out.table.fields[i]) && !isIdField(out.table.fields[i]))
            out.measured.push_back(int(i));
    for (const auto& row : out.table.rows) {
        std::vector<double> device;
        for (int f : out.device)
            device.push_back(number(row[std::size_t(f)]));
        std::vector<double> measured;
        for (int f : out.measured)
            measured.push_back(number(row[std::size_t(f)]));
        for (double v : device)
            if (std::isnan(v))
                return false;
        for (double v : measured)
            if (std::isnan(v))
                return false;
        out.deviceValues.push_back(std::move(device));
        out.measuredValues.push_back(std::move(measured));
    }
    return true;
}

std::string formatted(double value)
{
    // Rounding leftovers such as 1e-17 or -0.0 are written as a plain 0. Ten significant digits
    // turn 33.333333333333 into 33.33333333.
    return cNumber(std::abs(value) < 1e-12 ? 0.0 : value, std::chars_format::general, 10);
}

// Device values on a grid of kSameDevice, so that equal patches find each other.
std::vector<long long> deviceKey(const std::vector<double>& device)
{
    // With steps of 0.001 percent, 33.3333 and 33.33334 both become 33333 and so count as the same
    // patch.
    std::vector<long long> key;
    for (double v : device)
        key.push_back(std::llround(v / kSameDevice));
    return key;
}

// The largest number of tone steps of any single-ink ramp of the chart.
int rampSampling(const NumericChart& chart)
{
    // Counts the distinct tone values of patches that print exactly one ink. Cyan at 25, 50, 75
    // and 100 with magenta at 50 gives 4: the longest ramp counts, unprinted paper does not, and
    // repeats fall together in the set.
    const std::size_t channels = chart.device.size();
    std::vector<std::set<long long>> steps(channels);
    for (const auto& device : chart.deviceValues) {
        int inked = -1;
        int count = 0;
        for (std::size_t c = 0; c < channels; ++c)
            if (std::abs(device[c]) > kSameDevice) {
                inked = int(c);
                ++count;
            }
        if (count == 1)
            steps[std::size_t(inked)].insert(std::llround(device[std::size_t(inked)] / kSameDevice));
    }
    std::size_t most = 0;
    for (const auto& levels : steps)
        most = std::max(most, levels.size());
    return int(most);
}

// The measurements of one chart at device values it may lack.
class ChartInterpolator
{
public:
    // Keeps a reference to the chart, which must outlive this object.
    explicit ChartInterpolator(const NumericChart& chart) : m_chart(chart), m_levels(chart.device.size())
    {
        for (std::size_t r = 0; r < chart.deviceValues.size(); ++r) {
            // emplace does not replace an entry, so of several patches with equal device values
            // the first one's measurements are used.
            m_rows.emplace(deviceKey(chart.deviceValues[r]), r);
            for (std::size_t c = 0; c < m_levels.size(); ++c)
                m_levels[c].insert(chart.deviceValues[r][c]);
        }
    }

    // Tries the most exact way first: a patch with these very values, then interpolation on the
    // chart's grid, then a weighted mean of the nearest patches. The last one needs no grid and
    // always gives values.
    std::vector<double> at(const std::vector<double>& device) const
    {
        if (const std::size_t* row = rowOf(device))
            return m_chart.measuredValues[*row];
        std::vector<double> out;
        if (onGrid(device, out))
            return out;
        return nearest(device);
    }

private:
    // The pointer refers into m_rows, which does not change after the constructor; null means
    // there is no such patch.
    const std::size_t* rowOf(const std::vector<double>& device) const
    {
        auto it = m_rows.find(deviceKey(device));
        return it == m_rows.end() ? nullptr : &it->second;
    }

    // Multilinear between the neighbouring levels of each channel that lies
    // between two of the chart's levels, when every corner patch exists.
    bool onGrid(const std::vector<double>& device, std::vector<double>& out) const
    {
        struct Span
        {
            std::size_t channel;
            double low;
            double high;
            double weight;
        };
        // Channels that sit on a level of the chart get their final value here; those between two
        // levels are overwritten for each corner.
        std::vector<double> base = device;
        std::vector<Span> spans;
        for (std::size_t c = 0; c < device.size(); ++c) {
            const std::set<double>& levels = m_levels[c];
            // Searching from slightly below the value also finds a level just under it: for 50 the
            // search starts at 49.999 and accepts a level of 49.9996.
            auto above = levels.lower_bound(device[c] - kSameDevice);
            if (above != levels.end() && std::abs(*above - device[c]) <= kSameDevice) {
                // Takes the chart's own level instead of the requested value, so that the key
                // built from it matches the stored patch.
                base[c] = *above;
                continue;
            }
            if (above == levels.end() || above == levels.begin())
                return false; // outside the chart's range: no extrapolation
            // The neighbouring levels around the value. For 30 between 25 and 50 the weight of the
            // upper level is 5 / 25 = 0.2.
            const double high = *above;
            const double low = *std::prev(above);
            spans.push_back({c, low, high, (device[c] - low) / (high - low)});
        }
        // Four spans at most matter for a section chart; more corners than
        // that are no grid of ours.
        if (spans.size() > 4)
            return false;
        out.assign(m_chart.measured.size(), 0.0);
        // Bit s of corner chooses the upper or lower level of span s, so two spans give four
        // corners. With upper weights 0.2 and 0.5 the corners weigh 0.4, 0.1, 0.4 and 0.1, which
        // add up to 1. Without spans there is one corner of weight 1.
        for (unsigned corner = 0; corner < (1u << spans.size()); ++corner) {
            std::vector<double> point = base;
            double weight = 1.0;
            for (std::size_t s = 0; s < spans.size(); ++s) {
                const bool high = corner & (1u << s);
                point[spans[s].channel] = high ? spans[s].high : spans[s].low;
                weight *= high ? spans[s].weight : 1.0 - spans[s].weight;
            }
            const std::size_t* row = rowOf(point);
            // One missing corner abandons the grid. out may hold a partial sum by then, which at()
            // does not use.
            if (!row)
                return false;
            for (std::size_t k = 0; k < out.size(); ++k)
                out[k] += weight * m_chart.measuredValues[*row][k];
        }
        return true;
    }

    // Inverse squared distance over the nearest patches in device space.
    std::vector<double> nearest(const std::vector<double>& device) const
    {
        constexpr std::size_t kNeighbours = 4;
        // Pairs sort by distance first and by row on a tie, so equal distances give the same
        // choice each time.
        std::vector<std::pair<double, std::size_t>> distances;
        for (std::size_t r = 0; r < m_chart.deviceValues.size(); ++r) {
            double d2 = 0.0;
            for (std::size_t c = 0; c < device.size(); ++c)
                d2 += std::pow(device[c] - m_chart.deviceValues[r][c], 2);
            distances.emplace_back(d2, r);
        }
        // A chart with fewer than four patches uses those it has.
        const std::size_t count = std::min(kNeighbours, distances.size());
        std::partial_sort(distances.begin(), distances.begin() + std::ptrdiff_t(count), distances.end());
        std::vector<double> out(m_chart.measured.size(), 0.0);
        double total = 0.0;
        for (std::size_t i = 0; i < count; ++i) {
            // The distance cannot be zero here, since a patch with identical values was already
            // found by rowOf. Squared distances of 100 and 300 give weights of 0.01 and 0.0033,
            // which is three quarters and one quarter after the division by total.
            const double weight = 1.0 / distances[i].first;
            total += weight;
            for (std::size_t k = 0; k < out.size(); ++k)
                out[k] += weight * m_chart.measuredValues[distances[i].second][k];
        }
        for (double& v : out)
            v /= total;
        return out;
    }

    const NumericChart& m_chart;
    std::map<std::vector<long long>, std::size_t> m_rows;
    std::vector<std::set<double>> m_levels;
};

} // namespace

// Averages charts that hold the same patches in the same order, and keeps the measurement fields
// they have in common. Ids, names, device values and header come from the first chart. A null
// result means the charts do not match or cannot be read as numbers.
boost::shared_ptr<TCgats> TCMS_CGATSAverage(const TCMSLibraryPtr&, const std::vector<TCgats*>& charts)
{
    if (charts.empty())
        return {};
    std::vector<NumericChart> parsed(charts.size());
    for (std::size_t i = 0; i < charts.size(); ++i)
        if (!charts[i] || !numericChartOf(*charts[i], parsed[i]))
            return {};
    const NumericChart& first = parsed.front();
    for (const NumericChart& other : parsed) {
        if (other.deviceValues.size() != first.deviceValues.size() || other.device.size() != first.device.size())
            return {};
        // Patches are compared place by place, with a tolerance of 0.001 percent; the same patches
        // in another order are refused, not matched up.
        for (std::size_t r = 0; r < first.deviceValues.size(); ++r)
            for (std::size_t c = 0; c < first.device.size(); ++c)
                if (std::abs(other.deviceValues[r][c] - first.deviceValues[r][c]) > kSameDevice)
                    return {};
    }
    // The measurement fields every chart holds, in the first chart's order.
    std::vector<int> kept;
    // columns[i][k] says where chart i holds the k-th kept field, because charts may list their
    // fields in different orders.
    std::vector<std::vector<int>> columns(parsed.size());
    for (std::size_t m = 0; m < first.measured.size(); ++m) {
        const std::string& name = first.table.fields[std::size_t(first.measured[m])];
        std::vector<int> found;
        for (const NumericChart& other : parsed)
            found.push_back(other.measuredIndex(name));
        // A field missing from one chart is dropped for all of them: if one chart lacks the
        // spectrum, the others' spectral fields go as well.
        if (std::find(found.begin(), found.end(), -1) != found.end())
            continue;
        // kept holds indices into first.measured and not field positions; the selection of output
        // fields below relies on that.
        kept.push_back(int(m));
        for (std::size_t i = 0; i < parsed.size(); ++i)
            columns[i].push_back(found[i]);
    }
    if (kept.empty())
        return {};
    // The picked values have the same order in each chart, which patchMeans needs because it adds
    // them by position.
    std::vector<std::vector<std::vector<double>>> values(parsed.size());
    for (std::size_t i = 0; i < parsed.size(); ++i)
        for (const auto& row : parsed[i].measuredValues) {
            std::vector<double> picked;
            for (int column : columns[i])
                picked.push_back(row[std::size_t(column)]);
            values[i].push_back(std::move(picked));
        }
    const std::vector<std::vector<double>> mean = patchMeans(values, first.deviceValues.size());

    std::vector<std::string> fields;
    std::vector<int> sourceFields;
    for (std::size_t f = 0; f < first.table.fields.size(); ++f) {
        const auto measured = std::find(first.measured.begin(), first.measured.end(), int(f));
        // Skips the measurement fields that were not kept; ids, names and device fields are not in
        // first.measured and pass through.
        if (measured != first.measured.end()
            && std::find(kept.begin(), kept.end(), int(measured - first.measured.begin())) == kept.end())
            continue;
        fields.push_back(first.table.fields[f]);
        sourceFields.push_back(int(f));
    }
    std::vector<std::vector<std::string>> rows;
    for (std::size_t r = 0; r < first.table.rows.size(); ++r) {
        std::vector<std::string> row;
        // next walks along the averaged values. This fits because both sourceFields and kept
        // follow the first chart's field order.
        std::size_t next = 0;
        for (int f : sourceFields) {
            const bool measured = std::find(first.measured.begin(), first.measured.end(), f) != first.measured.end();
            row.push_back(measured ? formatted(mean[r][next++]) : first.table.rows[r][std::size_t(f)]);
        }
        rows.push_back(std::move(row));
    }
    return chartOf(textOf(first.table, rows, fields, {}));
}

// Brings all charts to the patches of the most finely sampled one, so that they can be averaged
// patch by patch. Result i belongs to charts[i]. If chart A has cyan at 0, 50 and 100 and the
// target also has 25, A's value there is the mean of its patches at 0 and 50.
std::vector<boost::shared_ptr<TCgats>> TCMS_CGATSResampleToHighestSampling(const TCMSLibraryPtr&,
                                                                           const std::vector<TCgats*>& charts,
                                                                           int* sampling, int* source)
{
    // The outputs are preset so that a failure leaves 0 and -1; the real values are written at the
    // end, once all charts are done.
    if (sampling)
        *sampling = 0;
    if (source)
        *source = -1;
    std::vector<NumericChart> parsed(charts.size());
    // The order of the conditions matters: the chart is parsed before its channel count is
    // compared, so in the first round parsed.front() is already filled. Channels are matched by
    // position, not by name.
    for (std::size_t i = 0; i < charts.size(); ++i)
        if (!charts[i] || !numericChartOf(*charts[i], parsed[i])
            || parsed[i].device.size() != parsed.front().device.size())
            return {};
    if (parsed.empty())
        return {};
    std::size_t best = 0;
    int bestSampling = -1;
    for (std::size_t i = 0; i < parsed.size(); ++i) {
        const int steps = rampSampling(parsed[i]);
        // On equal ramps the chart with more patches wins, and on a further tie the earlier one.
        // bestSampling starts at -1, so the first chart is taken even when it has no single-ink
        // ramp.
        if (steps > bestSampling
            || (steps == bestSampling && parsed[i].deviceValues.size() > parsed[best].deviceValues.size())) {
            best = i;
            bestSampling = steps;
        }
    }
    const NumericChart& target = parsed[best];
    const int targetId = target.table.field("SAMPLE_ID");
    const int targetName = target.table.field("SAMPLE_NAME");

    std::vector<boost::shared_ptr<TCgats>> out;
    for (std::size_t i = 0; i < parsed.size(); ++i) {
        const NumericChart& chart = parsed[i];
        const ChartInterpolator interpolator(chart);
        // The columns are put in a fixed order: id, name, device values, measurements. The rows
        // below must be filled in the same order. The field names of inks and measurements stay
        // those of the chart itself.
        std::vector<std::string> fields{"SAMPLE_ID"};
        if (targetName >= 0)
            fields.emplace_back("SAMPLE_NAME");
        for (int f : chart.device)
            fields.push_back(chart.table.fields[std::size_t(f)]);
        for (int f : chart.measured)
            fields.push_back(chart.table.fields[std::size_t(f)]);
        std::vector<std::vector<std::string>> rows;
        for (std::size_t r = 0; r < target.deviceValues.size(); ++r) {
            // Ids and names describe the patches and so come from the target; without ids there
            // the patches are numbered from 1.
            std::vector<std::string> row{targetId >= 0 ? target.table.rows[r][std::size_t(targetId)]
                                                       : std::to_string(r + 1)};
            if (targetName >= 0)
                row.push_back(target.table.rows[r][std::size_t(targetName)]);
            for (double v : target.deviceValues[r])
                row.push_back(formatted(v));
            // The same patch at the same place is taken as it is, so that
            // repeated patches of a chart keep their own measurements.
            const bool samePlace =
                r < chart.deviceValues.size() && deviceKey(chart.deviceValues[r]) == deviceKey(target.deviceValues[r]);
            // For the target itself each patch is at the same place, so its measurements pass
            // through with no change beyond the rounding to ten digits.
            for (double v : samePlace ? chart.measuredValues[r] : interpolator.at(target.deviceValues[r]))
                row.push_back(formatted(v));
            rows.push_back(std::move(row));
        }
        // The header is the chart's own, including its ink names; the patches and measurements are
        // the newly made rows.
        auto resampled = chartOf(textOf(chart.table, rows, fields, {}));
        // The patches are the target's, so is their arrangement on the chart.
        if (!resampled || resampled->CopyLayoutInfoFrom(charts[best]) != 0)
            return {};
        out.push_back(resampled);
    }
    if (sampling)
        *sampling = bestSampling;
    if (source)
        *source = int(best);
    return out;
}
