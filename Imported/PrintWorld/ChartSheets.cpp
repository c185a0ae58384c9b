/*
 * Turns CGATS chart text into a table of samples and ink values, hands that table to the world as
 * a sheet to print, and writes what the instrument reads back as CGATS text. The chart id ties the
 * two halves together: printing records it on the sheet, and ChartReader later finds the sheets by
 * it. Parsing splits each line into tokens and walks a small state machine, then cuts the table
 * down when the text names one page. Functions that parse or print report failure by an empty
 * result and a reason, while ChartReader lets WorldFileError through and measuredCgats turns it
 * into a reason.
 */
#include "Imported/PrintWorld/ChartSheets.h"

#include "Imported/ComPanel/ComPanelFiles.h"

#include <algorithm>
#include <atomic>
#include <iterator>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>

#include <unistd.h>
#include <locale.h>
#include <stdlib.h>
#include <charconv>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace printworld {

namespace {

// Numbers of stored and sent texts are read in the C form, whatever locale
// the process runs in (a host program may set any).
double cStrtod(const char* text, char** end)
{
    // Made once, on the first call, and kept for the life of the process; passing it to strtod_l
    // leaves the process locale untouched.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return strtod_l(text, end, c);
}

// A number as printf writes it in the C locale ("%.<precision>f" for fixed,
// "%.<precision>g" for general), whatever locale the process runs in.
std::string cNumber(double v, std::chars_format form, int precision)
{
    // The largest double has 309 digits before the point, so with a sign, the point and the four
    // decimals used here it needs 315 characters and fits.
    char buffer[400];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v, form, precision);
    return r.ec == std::errc() ? std::string(buffer, r.ptr) : std::string("0");
}

// Splits a line at spaces, tabs and carriage returns outside quotes, and drops the quote marks.
// The flag any remembers that a quote was seen, so an empty quoted value still counts: SAMPLE_ID
// "A 1" "" gives three tokens, the second holding a space and the third empty. A quote left open
// runs to the end of the line.
std::vector<std::string> tokens(const std::string& line)
{
    std::vector<std::string> out;
    std::string cur;
    bool quoted = false, any = false;
    for (char c : line) {
        if (c == '"') {
            quoted = !quoted;
            any = true;
            continue;
        }
        if (!quoted && (c == ' ' || c == '\t' || c == '\r')) {
            if (!cur.empty() || any)
                out.push_back(cur), cur.clear();
            any = false;
            continue;
        }
        cur += c;
    }
    if (!cur.empty() || any)
        out.push_back(cur);
    return out;
}

bool deviceField(const std::string& name)
{
    if (name == "SAMPLE_ID" || name == "SAMPLE_NAME")
        return false;
    // Searching backwards from position 0 can match only at the start of the name, so LAB_L is
    // left out, while a name with LAB_ further on still counts as a device field.
    for (const char* prefix : {"LAB_", "XYZ_", "SPECTRAL_", "D_"})
        if (name.rfind(prefix, 0) == 0)
            return false;
    return true;
}

// Matches both lines that belong to a keyword, the one with its value and the KEYWORD line
// declaring it, so that replacing a keyword removes the pair.
bool isKeywordLine(const std::string& line, const char* keyword)
{
    const auto t = tokens(line);
    return (t.size() >= 1 && t[0] == keyword) || (t.size() == 2 && t[0] == "KEYWORD" && t[1] == keyword);
}

bool isIdLine(const std::string& line) { return isKeywordLine(line, "CHART_ID"); }

// A whole number of a header keyword; nothing for any other text.
std::optional<long long> headerCount(const std::string& text)
{
    long long n = 0;
    // from_chars stops at the first character it cannot use, so the end pointer must reach the end
    // of the text: "12a" is refused, as are an empty text and a number too large for the type.
    const auto r = std::from_chars(text.data(), text.data() + text.size(), n);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size() || n < 0)
        return std::nullopt;
    return n;
}

// Sets apart ids made in the same process within one clock tick.
std::atomic<unsigned> gIds{0};

} // namespace

// Joins the clock, the process id, a random salt drawn once per process and a counter, all in
// hexadecimal. The salt is masked to 40 bits, at most ten digits, so the whole id stays well
// inside the buffer.
std::string newChartId()
{
    static const std::uint64_t salt = std::random_device{}();
    const auto now = std::chrono::system_clock::now().time_since_epoch().count();
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%llx-%x-%llx-%x", static_cast<unsigned long long>(now), unsigned(::getpid()),
                  static_cast<unsigned long long>(salt & 0xffffffffffull), gIds++);
    return buffer;
}

// Copies the text line by line and puts the new pair after the first line, which is kept whatever
// it holds. An empty text has no first line and stays empty, without an id.
std::string withChartId(const std::string& text, const std::string& id)
{
    std::string kept;
    std::istringstream in(text);
    std::string line;
    bool first = true;
    std::string safe;
    // A quote would end the quoted value early and a line end would split the keyword line, so
    // each becomes an underscore; chartId then reads back this altered form.
    for (char c : id)
        safe += (c == '"' || c == '\n' || c == '\r') ? '_' : c;
    while (std::getline(in, line)) {
        if (!first && isIdLine(line))
            continue;
        kept += line + "\n";
        if (first)
            kept += "KEYWORD \"CHART_ID\"\nCHART_ID \"" + safe + "\"\n";
        first = false;
    }
    return kept;
}

// Works as withChartId does, but writes the page as a bare number. The page is not checked here;
// readChart accepts only 1 to 100000.
std::string withChartPage(const std::string& text, int page)
{
    std::string kept;
    std::istringstream in(text);
    std::string line;
    bool first = true;
    while (std::getline(in, line)) {
        if (!first && isKeywordLine(line, "CHART_PAGE"))
            continue;
        kept += line + "\n";
        if (first)
            kept += "KEYWORD \"CHART_PAGE\"\nCHART_PAGE " + std::to_string(page) + "\n";
        first = false;
    }
    return kept;
}

std::string chartId(const std::string& text, const std::string& path)
{
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        const auto t = tokens(line);
        if (t.size() >= 2 && t[0] == "CHART_ID" && !t[1].empty())
            return t[1];
        if (!t.empty() && t[0] == "BEGIN_DATA_FORMAT")
            break;
    }
    return fs::path(path).stem().string();
}

// Walks Header, Format, back to Header, then Data and Done. With the fields SAMPLE_ID CMYK_C
// CMYK_M LAB_L, idColumn is 0 and inkColumns holds 1 and 2, so the row "A1 40 0 52" gives the
// sample A1 with the values 40 and 0.
std::optional<ChartTable> readChart(const std::string& text, const std::string& path, std::string* error)
{
    auto fail = [&](const std::string& why) -> std::optional<ChartTable> {
        if (error)
            *error = "'" + path + "': " + why;
        return std::nullopt;
    };
    ChartTable chart;
    chart.id = chartId(text, path);
    std::vector<std::string> fields;
    std::istringstream in(text);
    std::string line;
    enum {
        Header,
        Format,
        Data,
        Done
    } state = Header;
    int idColumn = -1;
    std::vector<int> inkColumns;
    std::optional<long long> page, perPage;
    while (state != Done && std::getline(in, line)) {
        const auto t = tokens(line);
        if (t.empty() || t[0][0] == '#')
            continue;
        if (state == Header && (t[0] == "CHART_PAGE" || t[0] == "PATCHES_PER_PAGE")) {
            const auto n = t.size() == 2 ? headerCount(t[1]) : std::nullopt;
            // The upper limit also keeps the page arithmetic below far inside 64 bits: the largest
            // product is under 10^10.
            if (!n || *n < 1 || *n > 100000)
                return fail(t[0] + " is not a whole number from 1 to 100000");
            (t[0] == "CHART_PAGE" ? page : perPage) = n;
        } else if (state == Header && t[0] == "BEGIN_DATA_FORMAT") {
            state = Format;
        } else if (state == Format) {
            if (t[0] == "END_DATA_FORMAT") {
                // Back to Header, so that keywords between the format and the data are still read
                // and BEGIN_DATA is recognised.
                state = Header;
                for (std::size_t i = 0; i < fields.size(); ++i) {
                    if (fields[i] == "SAMPLE_ID")
                        idColumn = int(i);
                    else if (deviceField(fields[i])) {
                        inkColumns.push_back(int(i));
                        chart.inks.push_back(fields[i]);
                    }
                }
            } else {
                // The field names may be spread over several lines; a sample must stand on one.
                fields.insert(fields.end(), t.begin(), t.end());
            }
        } else if (state == Header && t[0] == "BEGIN_DATA") {
            if (fields.empty())
                return fail("data before its format");
            state = Data;
        } else if (state == Data) {
            if (t[0] == "END_DATA") {
                state = Done;
                break;
            }
            if (t.size() != fields.size())
                return fail("a data line has " + std::to_string(t.size()) + " values, not "
                            + std::to_string(fields.size()));
            if (chart.samples.size() >= 100000)
                return fail("more than 100000 samples");
            // Without a SAMPLE_ID column the samples are numbered from 1 over the whole chart,
            // before any page is cut out, so page 2 at 50 a page begins with sample 51.
            chart.samples.push_back(idColumn >= 0 ? t[std::size_t(idColumn)]
                                                  : std::to_string(chart.samples.size() + 1));
            std::vector<double> values;
            for (int c : inkColumns) {
                char* end = nullptr;
                const std::string& v = t[std::size_t(c)];
                const double d = cStrtod(v.c_str(), &end);
                // Refuses a text with no number at its start, one with something left over such as
                // "12%", and the infinities and NaN that strtod would accept.
                if (end == v.c_str() || *end != '\0' || !std::isfinite(d))
                    return fail("the device value '" + v + "' is no number");
                values.push_back(d);
            }
            chart.values.push_back(std::move(values));
        }
    }
    // Only END_DATA leads to Done, so a file cut short among its rows is refused rather than read
    // as a smaller chart.
    if (state != Done)
        return fail("no complete data section");
    if (page) {
        // The page's samples: the chart pages them PATCHES_PER_PAGE a page.
        if (!perPage)
            return fail("page " + std::to_string(*page) + " of a chart without PATCHES_PER_PAGE");
        // With 120 samples at 50 a page, page 3 starts at index 100 and ends at 120, a short last
        // page; page 4 would start at 150 and is refused.
        const long long first = (*page - 1) * *perPage;
        if (first >= static_cast<long long>(chart.samples.size()))
            return fail("the chart has no page " + std::to_string(*page));
        const auto from = static_cast<std::ptrdiff_t>(first);
        const auto to = static_cast<std::ptrdiff_t>(std::min<long long>(first + *perPage, chart.samples.size()));
        // Samples and values are cut with the same bounds, because entry i of one belongs to entry
        // i of the other.
        chart.samples = std::vector<std::string>(chart.samples.begin() + from, chart.samples.begin() + to);
        chart.values = std::vector<std::vector<double>>(chart.values.begin() + from, chart.values.begin() + to);
        chart.page = static_cast<int>(*page);
    }
    if (chart.inks.empty())
        return fail("no device values");
    // The world refuses a sheet with more inks than this, so such a chart is stopped before it
    // gets there.
    if (chart.inks.size() > 15)
        return fail("more than 15 inks");
    return chart;
}

std::optional<ChartTable> readChartFile(const std::string& path, std::string* error)
{
    fs::path file(path);
    std::string ext = file.extension().string();
    // Lower case first, so that a name ending in .IT8 is read itself; the cast is needed because
    // tolower is undefined for negative char values.
    for (char& c : ext)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    if (ext != ".it8" && ext != ".txt" && ext != ".cgats" && ext != ".cie" && ext != ".ti1" && ext != ".ti2")
        file.replace_extension(".it8");
    std::string reason;
    auto text = companel::readRegularFile(file, std::size_t(16) << 20, reason);
    if (!text) {
        if (error)
            *error = reason;
        return std::nullopt;
    }
    // Passes the path really read, so reasons and an id taken from the file name refer to the
    // reference file and not to the page image.
    return readChart(*text, file.string(), error);
}

namespace {

// Fills in what the chart decides. The configuration, time, print number and stamp are set by
// World::print.
PrintedSheet unprinted(const std::string& device, const ChartTable& chart)
{
    PrintedSheet sheet;
    sheet.chart = chart.id;
    sheet.page = chart.page;
    sheet.device = device;
    sheet.inks = chart.inks;
    sheet.samples = chart.samples;
    sheet.values = chart.values;
    return sheet;
}

} // namespace

std::optional<PrintedSheet> printChart(World& world, const std::string& device, const ChartTable& chart,
                                       std::string* error, InkTransform transform, void* context)
{
    PrintedSheet sheet = unprinted(device, chart);
    // Works on the sheet's copy, so the caller's chart keeps its values. The transform must return
    // one value per ink, or World::print refuses the sheet.
    if (transform)
        for (auto& v : sheet.values)
            v = transform(v, context);
    return world.print(std::move(sheet), error);
}

std::optional<PrintedSheet> printJobChart(World& world, const std::string& device, const ChartTable& chart,
                                          const std::string& job, std::string* error)
{
    PrintedSheet sheet = unprinted(device, chart);
    // World::print looks for this job's sheet while it holds the device's lock, and returns it
    // without counting another print. An empty job skips that search and prints each time.
    sheet.job = job;
    return world.print(std::move(sheet), error);
}

std::optional<PrintedSheet> printChartFile(World& world, const std::string& device, const std::string& chartFile,
                                           std::string* error)
{
    auto chart = readChartFile(chartFile, error);
    if (!chart)
        return std::nullopt;
    return printChart(world, device, *chart, error);
}

ChartReader::ChartReader(World& world, std::string chart) : m_world(world), m_chart(std::move(chart)) { refresh(); }

void ChartReader::refresh()
{
    m_sheet = m_world.latestSheet(m_chart);
    // The older sheets are chosen relative to m_sheet, so they must be dropped whenever it is read
    // again.
    m_older.reset();
}

bool ChartReader::printed() { return m_sheet.has_value(); }

namespace {

bool holds(const PrintedSheet& sheet, const std::string& sample)
{
    return std::find(sheet.samples.begin(), sheet.samples.end(), sample) != sheet.samples.end();
}

} // namespace

// Needs m_sheet to hold a sheet, which read checks first. The reference returned points into
// m_sheet or m_older and is good until refresh runs.
const PrintedSheet& ChartReader::sheetOf(const std::string& sample)
{
    if (m_sheet->page == 0 || holds(*m_sheet, sample))
        return *m_sheet;
    if (!m_older) {
        // Reads all sheets of the chart, once per reader, so a damaged older sheet throws only
        // when a sample has to be looked for beyond the latest one.
        std::vector<PrintedSheet> all = m_world.sheets(m_chart);
        // The latest is the one read already; the rest newest first. A
        // sheet printed after the reader was made plays no part.
        const auto latest =
            std::find_if(all.begin(), all.end(), [this](const PrintedSheet& s) { return s.stamp == m_sheet->stamp; });
        // A reverse iterator made from latest starts at the sheet before it. With stamps s1 to s4
        // and s3 read as the latest, the list is s2, s1, and s4 is left out.
        m_older.emplace(std::make_reverse_iterator(latest), all.rend());
    }
    for (const PrintedSheet& older : *m_older) {
        if (holds(older, sample))
            return older;
        // A whole chart holds every sample: nothing older is read.
        if (older.page == 0)
            break;
    }
    return *m_sheet;
}

Lab ChartReader::read(const std::string& sample)
{
    if (!m_sheet) {
        const Lab paper = blankPaper();
        // The noise depends only on the chart and the sample, so blank paper reads the same each
        // time.
        const Lab n = instrumentNoise("blank " + m_chart, sample);
        return Lab{paper.L + n.L, paper.a + n.a, paper.b + n.b};
    }
    return m_world.measure(sheetOf(sample), sample);
}

namespace {

std::string measuredText(World& world, const ChartTable& chart)
{
    // One reader serves all samples, so a sheet printed while the loop runs cannot mix into the
    // result.
    ChartReader reader(world, chart.id);
    std::string out = "CGATS.17\nORIGINATOR \"simulated instrument\"\nNUMBER_OF_FIELDS 4\nBEGIN_DATA_FORMAT\n"
                      "SAMPLE_ID LAB_L LAB_A LAB_B\nEND_DATA_FORMAT\nNUMBER_OF_SETS "
                      + std::to_string(chart.samples.size()) + "\nBEGIN_DATA\n";
    for (const auto& sample : chart.samples) {
        const Lab lab = reader.read(sample);
        out += sample + ' ' + cNumber(lab.L, std::chars_format::fixed, 4) + ' '
               + cNumber(lab.a, std::chars_format::fixed, 4) + ' ' + cNumber(lab.b, std::chars_format::fixed, 4) + '\n';
    }
    return out + "END_DATA\n";
}

} // namespace

std::string measuredCgats(World& world, const std::string& chartFile, std::string* error)
{
    const auto chart = readChartFile(chartFile, error);
    if (!chart)
        return std::string();
    // Both making the reader and each reading can throw; either way the text built so far is
    // discarded and the caller gets an empty string.
    try {
        return measuredText(world, *chart);
    } catch (const WorldFileError& e) {
        if (error)
            *error = e.what();
        return std::string();
    }
}

} // namespace printworld
