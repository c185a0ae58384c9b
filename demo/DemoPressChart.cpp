/*
 * Makes a printable PDF for each layout that is not read-only and has none recorded yet. The
 * layout's reference file gives the patch values, the paging and the ink names; from these one
 * chart a page is drawn, each is laid on a sheet of its own, and the written sheets are joined
 * into one file that is recorded with the layout. The layout calls take bare names and depend on a
 * folder setting of the measurement library, so that setting must stay in place for the whole run.
 */
#include "demo/DemoPressChart.h"

#include "Imported/HueChartShared/ChartData.h"
#include "Imported/HueChartShared/ChartObject.h"
#include "Imported/HueChartShared/GridChart.h"
#include "Imported/HueChartShared/InkBookChart.h"
#include "Imported/HueChartShared/MeasureChartGeometry.h"
#include "Imported/HueChartShared/MergedPdf.h"
#include "Imported/HueKernelShared/Cgats.h"
#include "Imported/HueMeasureShared/LayoutStore.h"
#include "Imported/HueMeasureShared/Layouts.h"

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A keyword's number in the chart reference's header; 0 without it.
int headerNumber(const std::string& text, const std::string& keyword)
{
    // The line break before and the blank after make only a whole keyword at the start of a line
    // match, so one on the very first line is not found. "PATCHES_PER_PAGE 60" gives 60; text that
    // is no number gives 0.
    const std::string key = "\n" + keyword + " ";
    const std::size_t at = text.find(key);
    return at == std::string::npos ? 0 : std::atoi(text.c_str() + at + key.size());
}

// The layout folder of the measurement library set for one call and put
// back after it.
class LayoutFolderFor
{
public:
    // The old folder is read in the initialiser, before the body replaces it; the other way round
    // the destructor would restore the new one.
    explicit LayoutFolderFor(const std::string& folder) : m_before(huemeasure::layoutFolder())
    {
        huemeasure::setLayoutFolder(folder);
    }
    ~LayoutFolderFor() { huemeasure::setLayoutFolder(m_before); }
    // A copy would put the old folder back when it ends, while the first object is still in use.
    LayoutFolderFor(const LayoutFolderFor&) = delete;
    LayoutFolderFor& operator=(const LayoutFolderFor&) = delete;

private:
    std::string m_before;
};

// The press's inks, one per device field of the chart reference, named as
// the press's front end and every viewer know them.
std::vector<std::string> inkNames(const std::string& text)
{
    static const struct
    {
        const char* field;
        const char* ink;
    } kInks[] = {
        {"CMYK_C", "Cyan"}, {"CMYK_M", "Magenta"}, {"CMYK_Y", "Yellow"}, {"CMYK_K", "Black"}, {"ORANGE", "Orange"},
    };
    const std::size_t begin = text.find("BEGIN_DATA_FORMAT");
    const std::size_t end = text.find("END_DATA_FORMAT", begin);
    if (begin == std::string::npos || end == std::string::npos)
        return {};
    // 17 is the length of BEGIN_DATA_FORMAT, so the field list starts right behind the keyword.
    std::istringstream fields(text.substr(begin + 17, end - begin - 17));
    std::vector<std::string> names;
    for (std::string field; fields >> field;) {
        if (field == "SAMPLE_ID" || field == "SAMPLE_NAME")
            continue;
        // A field missing from the table keeps its own name and still counts: "SAMPLE_ID CMYK_C
        // ORANGE GREEN" gives Cyan, Orange, GREEN. The caller compares the count with the
        // reference's channels, so a column that is no ink makes the chart fail.
        std::string name = field;
        for (const auto& ink : kInks)
            if (field == ink.field)
                name = ink.ink;
        names.push_back(name);
    }
    return names;
}

void removeAll(const std::vector<std::string>& files)
{
    std::error_code ignored;
    for (const std::string& file : files)
        fs::remove(file, ignored);
}

// Draws the print file of one layout of the layout folder set now.
bool addPrintFile(const fs::path& layouts, const std::string& layout, std::string* error)
{
    // Returns false itself, so that each failing step can set the reason and leave in one
    // statement.
    auto fail = [&](const std::string& why) {
        *error = "the demo press chart " + layout + ": " + why;
        return false;
    };
    const fs::path pdfFolder = layouts / "pdf";
    const char* const name = layout.c_str();
    const TCgats reference((layouts / (layout + ".it8")).string().c_str());
    const char* meter = TCMS_LayoutGetSpectrophotometer(name);
    if (!reference.IsValid() || !meter)
        return fail("the layout or its reference cannot be read");
    // The layout's own paging: as many patches a page, in rows of columns.
    const int perPage = headerNumber(reference.GetText(), "PATCHES_PER_PAGE");
    const int columns = headerNumber(reference.GetText(), "NUMBER_OF_COLS");
    const int samples = reference.GetNrSamples(0);
    const int channels = reference.GetNrProcessColors(0);
    if (perPage <= 0 || columns <= 0 || samples <= 0 || channels <= 0)
        return fail("the reference names no pages");
    const std::vector<std::string> inks = inkNames(reference.GetText());
    if (int(inks.size()) != channels)
        return fail("the reference does not name its inks");
    // Rounded up so that a partly filled last row has its place: 100 patches in 12 columns need 9
    // rows, as 111 / 12 is 9.
    const int rows = (perPage + columns - 1) / columns;
    double minimumWidth = 0.0, minimumHeight = 0.0, patchWidth = 0.0, patchHeight = 0.0;
    if (TCMS_MeasureChartGetDefaultPatchDimensions(meter, minimumWidth, minimumHeight, patchWidth, patchHeight) != 0)
        return fail(std::string("no patch size for the instrument ") + meter);

    // One chart a page, each titled with the layout's name and its page.
    const int pages = (samples + perPage - 1) / perPage;
    // The page count is rounded up as well: 250 samples at 100 a page make 3 pages, the last with
    // samples 200 to 249. Its chart still gets the full number of rows and columns.
    std::vector<std::vector<std::shared_ptr<TChart>>> sheets;
    double sheetWidth = 0.0, sheetHeight = 0.0;
    for (int page = 0; page < pages; ++page) {
        std::vector<std::vector<double>> values;
        for (int sample = page * perPage; sample < std::min(samples, (page + 1) * perPage); ++sample) {
            // Sized before the call, which receives only a bare pointer to write the channel
            // values through.
            std::vector<double> percent(std::size_t(channels), 0.0);
            reference.GetCoordinates(0, sample, percent.data());
            values.push_back(std::move(percent));
        }
        const std::string title =
            TCMS_LayoutGetGUIName(name) + " - page " + std::to_string(page + 1) + " of " + std::to_string(pages);
        std::shared_ptr<TChart> chart(TCMS_MeasureChartNewWithPatches(meter, rows, columns, patchWidth, patchHeight, 1,
                                                                      0, -1.0, values, title.c_str()),
                                      TCMS_ChartKill);
        double width = 0.0, height = 0.0;
        if (!chart || TCMS_ChartGetSize(chart.get(), &width, &height) != 0)
            return fail(TCMS_MeasureChartGetLastErrorText());
        chart->inkNames = inks;
        // The largest width and height over all pages are kept, since one sheet size must hold
        // every chart.
        sheetWidth = std::max(sheetWidth, width);
        sheetHeight = std::max(sheetHeight, height);
        sheets.push_back({chart});
    }
    // A sheet as large as a chart with the sheet's margins: a chart a sheet.
    const std::string base = (pdfFolder / name).string();
    const std::vector<std::shared_ptr<TChart>> printed =
        TCMS_MergedChartNew(sheets, base, sheetWidth + 20.0, sheetHeight + 28.0);
    if (int(printed.size()) != pages)
        return fail("the pages do not lie on sheets of their own");
    // The error code is not looked at: if the folder cannot be made, writing the first sheet fails
    // and gives the reason.
    std::error_code ec;
    fs::create_directories(pdfFolder, ec);
    std::vector<std::string> parts;
    for (const auto& sheet : printed) {
        if (TCMS_ChartWrite(sheet.get(), nullptr, false, {}) != 0) {
            // Takes away the files of the sheets written before this one, so that a failed run
            // does not leave single pages behind.
            removeAll(parts);
            return fail("a page cannot be written into " + pdfFolder.string());
        }
        // Files are collected in sheet order, which is the order they are handed over for joining.
        for (const std::string& file : TCMS_ChartGetFileList(sheet.get()))
            parts.push_back(file);
    }
    const std::string target = base + ".pdf";
    // A chart of one page is written as the file already.
    if (parts != std::vector<std::string>{target}) {
        int merged = 0;
        // The join counts as done only when the call returns 0 and the status it fills in is
        // MergedPdfOk.
        const bool joined = TCMS_ChartMakeMergedPdf(target.c_str(), parts, &merged) == 0 && merged == MergedPdfOk;
        // The page files are only a step towards the joined one, so they go whether or not the
        // join worked.
        removeAll(parts);
        if (!joined)
            return fail("its pages cannot be joined into " + target);
    }
    // The folder and the bare file name are passed separately. This record is what makes a later
    // run skip the layout; when it cannot be made the PDF is deleted, so none stays that the
    // layout does not know of.
    if (TCMS_SetPdfFileNames(name, pdfFolder.string(), {fs::path(target).filename().string()}) != 0) {
        removeAll({target});
        return fail("the layout does not record its PDF");
    }
    return true;
}

} // namespace

bool addDemoPressCharts(const std::string& cmsFolder, std::string* error)
{
    const fs::path layouts = fs::path(cmsFolder) / "layouts";
    // Must be a named object that outlives the loop: listing the layouts, reading them and
    // recording their PDFs all use the folder it sets, and each return puts the old one back.
    const LayoutFolderFor folder(layouts.string());
    // Every chart a user can choose to print: a layout that is not the
    // program's own, read-only one.
    for (const std::string& layout : TCMS_LayoutList()) {
        std::string pdfs;
        // A layout that already has a PDF is left alone, so a repeated call draws only what is
        // still missing.
        if (TCMS_LayoutGetIsReadOnly(layout.c_str()) != 0 || !TCMS_GetPdfFileNames(layout.c_str(), &pdfs).empty())
            continue;
        // The first failure ends the run, but layouts finished before it keep their recorded PDFs.
        if (!addPrintFile(layouts, layout, error))
            return false;
    }
    return true;
}
