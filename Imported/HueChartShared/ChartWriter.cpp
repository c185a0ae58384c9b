// Reads the device values of an IT8 reference file into chart pages and
// draws them through a chart writer.
#include "Imported/HueChartShared/ChartWriter.h"

#include "Imported/WideFileShared/RegularFile.h"

#include "Imported/HueChartShared/ChartData.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <locale.h>
#include <stdlib.h>

namespace {

// Numbers of stored and sent texts are read in the C form, whatever locale
// the process runs in (a host program may set any).
double cStrtod(const char* text, char** end)
{
    // Made once, on the first call, and never freed, so reading many cells does not build a locale
    // each time.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return strtod_l(text, end, c);
}

constexpr double kMargin = 10.0;
// Height kept free between the top margin and the first row of patches. The page layout and the
// drawing origin both count on it and must stay in step.
constexpr double kTitleBand = 8.0;
constexpr std::streamoff kMaxFileBytes = 16 << 20;
constexpr std::size_t kMaxPatches = 100000;

// Each thread has its own text, so a failure in one does not replace another's message. The
// pointer TCMS_ChartGetLastErrorText hands out lasts only until that thread's text changes.
thread_local std::string lastError;

TChart* fail(const std::string& text)
{
    lastError = text;
    return nullptr;
}

// Each chart of a merged page has its title in the band above its grid,
// small enough not to run into the next chart's, as the printed sheet has it.
// The size is the font's em in millimetres, at most the band's usual 4; a
// character is at most about 0.6 em wide on average.
int fittedLabelSize(const TChartLabel& label)
{
    constexpr int kLargest = 4;
    // A label 30 mm wide with 20 characters gives 30 / 12 = 2.5 and is drawn at size 2; at 60 mm
    // it would be 5 and is held to 4. Empty text counts as one character to avoid dividing by
    // zero.
    const double fitted = label.width / (0.6 * double(std::max<std::size_t>(label.text.size(), 1)));
    return std::isfinite(fitted) ? std::clamp(int(fitted), 1, kLargest) : kLargest;
}

// Decides by the part before the first underscore, in any letter case: "CMYK_C" is a device field,
// while "SAMPLE_ID", "LAB_L" and "XYZ_X" are not. A name without an underscore, or with nothing
// before or after it, is not one either.
bool isDeviceField(const std::string& field)
{
    const auto bar = field.find('_');
    if (bar == std::string::npos || bar == 0 || bar + 1 == field.size())
        return false;
    std::string space = field.substr(0, bar);
    // tolower is undefined for negative values, which a plain char may hold, hence the cast.
    for (auto& c : space)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return space != "sample" && space != "lab" && space != "xyz" && space != "spectral" && space != "rgb"
           && space != "d";
}

std::string fileTitle(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

const char* TCMS_ChartGetLastErrorText() { return lastError.c_str(); }

TChart* TCMS_ChartNewFromIT8(const char* path, double pageWidth, double pageHeight, double patchWidth,
                             double patchHeight)
{
    lastError.clear();
    if (!path)
        return fail("no reference file");
    // The page size only has to be finite here; a page that is too small, or negative, shows up
    // below as no room for a column or row.
    if (!std::isfinite(pageWidth) || !std::isfinite(pageHeight) || !(patchWidth > 0.0) || !(patchHeight > 0.0)
        || !std::isfinite(patchWidth) || !std::isfinite(patchHeight))
        return fail("invalid page or patch size");
    // Whole patches only: a 210 by 297 page with patches of 10 gives 190 / 10 = 19 columns and 269
    // / 10 = 26 rows, 494 patches a page.
    const int columns = int((pageWidth - 2 * kMargin) / patchWidth);
    const int rows = int((pageHeight - 2 * kMargin - kTitleBand) / patchHeight);
    if (columns < 1 || rows < 1)
        return fail("no patch fits the page");

    std::string text, why;
    const WideFile::RegularFileRead read = WideFile::ReadRegularFile(path, kMaxFileBytes, text, why);
    if (read == WideFile::RegularFileRead::TooLarge)
        return fail(std::string(path) + ": file too large");
    if (read != WideFile::RegularFileRead::Ok)
        return fail("cannot open: " + WideFile::RegularFileProblem(path, read, why));
    std::istringstream in(text);

    std::vector<int> deviceColumns;
    std::size_t fieldCount = 0;
    auto chart = std::make_unique<TChart>();
    // Header skips lines up to the format block, Format numbers the fields, and Data reads one
    // patch a line. Done is reached only through END_DATA, so a file cut short is noticed after
    // the loop.
    enum {
        Header,
        Format,
        Data,
        Done
    } state = Header;
    std::string line;
    int lineNo = 0;
    while (state != Done && std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::istringstream words(line);
        std::string first;
        if (!(words >> first) || first[0] == '#')
            continue;
        if (state == Header) {
            if (first == "BEGIN_DATA_FORMAT")
                state = Format;
            else if (first == "BEGIN_DATA")
                return fail(std::string(path) + ":" + std::to_string(lineNo) + ": data before its format");
            continue;
        }
        if (state == Format) {
            // The field names may stand on one line or be spread over several; fieldCount runs on
            // from line to line.
            for (std::string field = first;;) {
                if (field == "END_DATA_FORMAT") {
                    state = Header;
                    break;
                }
                // Stores the field's position among all fields, so that the right cells can be
                // picked out of each data row later.
                if (isDeviceField(field))
                    deviceColumns.push_back(int(fieldCount));
                ++fieldCount;
                if (!(words >> field))
                    break;
            }
            // Header serves here as the mark that END_DATA_FORMAT was just met; it changes to Data
            // at once.
            if (state == Header) {
                if (deviceColumns.empty())
                    return fail(std::string(path) + ": no device-value fields");
                // The data block follows; look for it next.
                state = Data;
                // Skips to BEGIN_DATA. If there is none, the stream runs out, the outer loop ends
                // too, and the file is refused for having no complete data block.
                while (std::getline(in, line)) {
                    ++lineNo;
                    std::istringstream w(line);
                    std::string word;
                    if (w >> word && word == "BEGIN_DATA")
                        break;
                }
            }
            continue;
        }
        // Data rows.
        if (first == "END_DATA") {
            state = Done;
            break;
        }
        std::vector<std::string> cells{first};
        for (std::string cell; words >> cell;)
            cells.push_back(cell);
        // A full match is required because cells are found by position; one missing cell would
        // shift a value into the wrong channel.
        if (cells.size() != fieldCount)
            return fail(std::string(path) + ":" + std::to_string(lineNo) + ": expected " + std::to_string(fieldCount)
                        + " values, found " + std::to_string(cells.size()));
        if (chart->patches.size() >= kMaxPatches)
            return fail(std::string(path) + ": more than " + std::to_string(kMaxPatches) + " patches");
        TChartPatch patch;
        for (int column : deviceColumns) {
            const std::string& cell = cells[std::size_t(column)];
            char* end = nullptr;
            const double percent = cStrtod(cell.c_str(), &end);
            // Refuses a cell with no number, one with text after the number, and infinities or
            // NaN, as well as values outside 0 to 100.
            if (end == cell.c_str() || *end || !std::isfinite(percent) || percent < 0.0 || percent > 100.0)
                return fail(std::string(path) + ":" + std::to_string(lineNo) + ": bad device value '" + cell + "'");
            // Turns per cent of ink into the writer's scale, where 1 is no ink: 0 gives 1.0, 30
            // gives 0.7 and 100 gives 0.0.
            patch.values.push_back(1.0 - percent / 100.0);
        }
        const int index = int(chart->patches.size());
        const int perPage = columns * rows;
        // Fills row by row, then page by page. With 19 columns and 26 rows, patch 40 falls in
        // column 2, row 2 of page 0, and patch 500 in column 6, row 0 of page 1.
        patch.page = index / perPage;
        patch.x = (index % perPage % columns) * patchWidth;
        patch.y = (index % perPage / columns) * patchHeight;
        chart->patches.push_back(std::move(patch));
    }
    if (state != Done)
        return fail(std::string(path) + ": no complete data block");
    if (chart->patches.empty())
        return fail(std::string(path) + ": no patches");
    chart->width = pageWidth;
    chart->height = pageHeight;
    chart->patchWidth = patchWidth;
    chart->patchHeight = patchHeight;
    chart->margin = kMargin;
    chart->channels = int(deviceColumns.size());
    // Patches are stored in page order, so the last one is on the highest page.
    chart->pages = chart->patches.back().page + 1;
    chart->title = fileTitle(path);
    // Until here the unique_ptr frees the half-built chart on every failed return; from now on the
    // caller owns it.
    return chart.release();
}

int TCMS_ChartGetNrPages(const TChart* chart) { return chart ? chart->pages : 0; }
int TCMS_ChartGetNrChannels(const TChart* chart) { return chart ? chart->channels : 0; }

std::vector<std::string> TCMS_ChartGetFileList(const TChart* chart)
{
    std::vector<std::string> names;
    if (!chart)
        return names;
    // An ink-book chart names the sheets it wrote.
    if (!chart->files.empty())
        return chart->files;
    // Without written files the name comes from fileName, then the title, then "chart". The number
    // is added only when there are several pages: "a - 1.pdf" and "a - 2.pdf", but "a.pdf" for a
    // single page.
    const std::string base = !chart->fileName.empty() ? chart->fileName
                             : chart->title.empty()   ? std::string("chart")
                                                      : chart->title;
    for (int page = 0; page < chart->pages; ++page)
        names.push_back(chart->pages > 1 ? base + " - " + std::to_string(page + 1) + ".pdf" : base + ".pdf");
    return names;
}

int TCMS_ChartWriteToInterface(TChart* chart, VEDEvive::TChartWriterInterface* writer, const TCMSLibraryPtr&,
                               const std::vector<int>& pages)
{
    if (!chart || !writer)
        return -1;
    // All page numbers are checked before the first is drawn, so a bad one at the end of the list
    // leaves nothing half drawn.
    for (int page : pages)
        if (page < 0 || page >= chart->pages)
            return -1;
    std::vector<int> all;
    // Stays empty when the caller named pages; the loop below then uses the caller's list in its
    // order, repeats included.
    for (int page = 0; pages.empty() && page < chart->pages; ++page)
        all.push_back(page);
    for (int page : pages.empty() ? all : pages) {
        writer->beginPage();
        writer->setupPage(chart->channels, chart->width, chart->height, chart->patchWidth, chart->patchHeight,
                          "DejaVu Sans");
        // Patch positions count from here, below the margin and the title band. The page title at
        // minus half the band therefore lies in the middle of that band.
        writer->setOrigin(chart->margin, chart->margin + kTitleBand);
        writer->setPatchSize(chart->patchWidth, chart->patchHeight);
        double right = 0.0;
        double bottom = 0.0;
        for (const auto& patch : chart->patches) {
            if (patch.page != page)
                continue;
            writer->drawPatch(patch.values.data(), patch.x, patch.y);
            // The frame follows the patches drawn on this page, so a last page with one short row
            // gets a lower frame than a full one.
            right = std::max(right, patch.x + chart->patchWidth);
            bottom = std::max(bottom, patch.y + chart->patchHeight);
        }
        if (!chart->title.empty()) {
            const std::string title =
                chart->title + " - " + std::to_string(page + 1) + "/" + std::to_string(chart->pages);
            writer->drawText(title.c_str(), 4, 0.0, -kTitleBand / 2, 0, 0, false);
        }
        // A label carries no page number, so the labels appear on each page drawn; a merged page
        // is a chart of one page.
        for (const auto& label : chart->labels)
            writer->drawText(label.text.c_str(), fittedLabelSize(label), label.x, label.y + kTitleBand / 2, 0, 0,
                             false);
        const double xs[4] = {0.0, right, right, 0.0};
        const double ys[4] = {0.0, 0.0, bottom, bottom};
        writer->drawPolygon(4, xs, ys, false, nullptr);
        writer->endPage();
    }
    return 0;
}
