// Patch grids and pages per sheet from an instrument's geometry: how many
// patches of a size, on the instrument's pitch, fit the usable part of a
// page, and how many such pages fit a sheet.
#include "Imported/HueChartShared/MeasureChartGeometry.h"

#include "Imported/HueChartShared/ChartData.h"
#include "Imported/HueChartShared/ChartLog.h"
#include "Imported/HueChartShared/ChartObject.h"
#include "Imported/HueChartShared/MeterGeometryTable.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <cmath>
#include <cstdio>
#include <string>
#include <charconv>
#include <system_error>

namespace {

// A number as printf writes it in the C locale ("%.<precision>f" for fixed,
// "%.<precision>g" for general), whatever locale the process runs in.
std::string cNumber(double v, std::chars_format form, int precision)
{
    // Fixed notation of the largest double takes 309 digits, so 400 characters leave room for
    // sign, point and decimals. If a number still does not fit, to_chars reports an error and the
    // text becomes "0".
    char buffer[400];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v, form, precision);
    // to_chars writes no terminating zero, so the string is built from the range up to r.ptr.
    return r.ec == std::errc() ? std::string(buffer, r.ptr) : std::string("0");
}

// Page and patch sizes are sums of millimetre values; a grid that fits
// exactly must not lose its last patch to rounding.
constexpr double kTolerance = 1e-9;

// Code and text change together, through succeed and fail alone. Being per thread, a failure on
// one thread does not disturb what another thread reads back.
thread_local int t_lastError = TCMS_CHART_OK;
thread_local std::string t_lastErrorText;

// Clears what an earlier failure left behind and returns the OK code, so a call can end with
// "return succeed()". prepare does not do this itself; each exported call must reach succeed on
// its good path or the old failure stays readable.
int succeed()
{
    t_lastError = TCMS_CHART_OK;
    t_lastErrorText.clear();
    return TCMS_CHART_OK;
}

// Returns the code it was given, so a check can record, log and leave in one statement. Callers
// that return a pointer or a count drop that value and return null or 0 instead.
int fail(int code, const char* function, const std::string& text)
{
    t_lastError = code;
    t_lastErrorText = std::string(function) + ": " + text;
    TCMS_ChartLog(t_lastErrorText.c_str());
    return code;
}

std::string millimetres(double value) { return cNumber(value, std::chars_format::general, 6); }

std::string size(double width, double height) { return millimetres(width) + " x " + millimetres(height) + " mm"; }

// Written as a negated comparison so that NaN also gives 0. The upper bound is tested before the
// cast, because converting a double outside the range of int is undefined behaviour.
int clampToInt(double count)
{
    if (!(count > 0.0))
        return 0;
    return count >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(count);
}

// How many items of the given size, one every pitch, fit the length.
int fitCount(double length, double item, double pitch)
{
    // The last item needs its own size but no gap after it, so one item is taken off first and
    // added back as the 1. Length 100, item 10, pitch 12: 90 / 12 = 7.5, floor 7, plus 1 gives 8,
    // and 7 * 12 + 10 = 94 does fit.
    if (length + kTolerance < item)
        return 0;
    return clampToInt(std::floor((length - item) / pitch + kTolerance) + 1.0);
}

// A request after its checks: the instrument, the area patches may cover,
// and the pitch of patches along a row and of the rows.
struct Grid
{
    // Set by prepare and non-null once that has succeeded; the helpers below dereference it
    // without a test.
    const MeterGeometry* meter = nullptr;
    // These two stay 0 until usePage fills them, so layOut must run after usePage. chartPageSize
    // does not read them and needs prepare alone.
    double usableWidth = 0.0;
    double usableHeight = 0.0;
    double patchWidth = 0.0;
    double patchHeight = 0.0;
    double gapX = 0.0;
    double pitchX = 0.0;
    double pitchY = 0.0;
    double margin = 0.0;
    // Counted in rows of pitchY, not in millimetres. layOut takes them off the rows that fit, and
    // chartPageSize adds them to the page height.
    int reservedRows = 0;
};

// Checks everything but the page; the page is applied by usePage.
int prepare(const char* function, const char* meterName, double patchWidth, double patchHeight, int withGaps,
            int reservedRows, double margin, Grid& grid)
{
    // The instrument comes first because the later checks and the defaults read its limits. The
    // grid fields are filled after all the checks have passed; on failure the caller gets the code
    // with the error already recorded.
    grid.meter = findMeterGeometry(meterName);
    if (!grid.meter)
        return fail(TCMS_CHART_ERR_UNKNOWN_METER, function,
                    std::string("unknown measuring instrument \"") + (meterName ? meterName : "") + "\"");
    const MeterGeometry& m = *grid.meter;
    // NaN would pass the plain comparisons, so finiteness is tested explicitly.
    if (!std::isfinite(patchWidth) || !std::isfinite(patchHeight) || patchWidth <= 0.0 || patchHeight <= 0.0)
        return fail(TCMS_CHART_ERR_BAD_PATCH_SIZE, function,
                    "patch size " + size(patchWidth, patchHeight) + " is not a positive size");
    // The tolerance lets through a patch of exactly the minimum size whose value has lost a last
    // digit in arithmetic.
    if (patchWidth + kTolerance < m.minimumWidth || patchHeight + kTolerance < m.minimumHeight)
        return fail(TCMS_CHART_ERR_PATCH_TOO_SMALL, function,
                    "patch size " + size(patchWidth, patchHeight) + " is below what the " + m.name + " reads (at least "
                        + size(m.minimumWidth, m.minimumHeight) + ")");
    if (reservedRows < 0)
        return fail(TCMS_CHART_ERR_BAD_ARGUMENT, function,
                    "reserved rows " + std::to_string(reservedRows) + " is negative");
    // A negative margin is not an error here: it selects the instrument's own margin a few lines
    // further down.
    if (!std::isfinite(margin))
        return fail(TCMS_CHART_ERR_BAD_ARGUMENT, function, "margin " + millimetres(margin) + " is not a size");

    grid.patchWidth = patchWidth;
    grid.patchHeight = patchHeight;
    grid.margin = margin < 0.0 ? m.margin : margin;
    grid.reservedRows = reservedRows;
    grid.gapX = withGaps ? m.gapX : 0.0;
    const double gapY = withGaps ? m.gapY : 0.0;
    grid.pitchX = patchWidth + grid.gapX;
    // Rows of a strip-reading instrument have to land on its strips, so the pitch is a whole
    // multiple of stripPitch. With a strip pitch of 10, a patch of 12 and no gap, 12 / 10 rounds
    // up to 2 and the pitch is 20. The tolerance keeps a patch of exactly 10 on one strip.
    if (m.stripPitch > 0.0)
        // A patch taller than one strip takes as many whole strips as it needs.
        grid.pitchY = m.stripPitch * std::max(1.0, std::ceil((patchHeight + gapY) / m.stripPitch - kTolerance));
    else
        grid.pitchY = patchHeight + gapY;
    return TCMS_CHART_OK;
}

// Zero is refused while negative sides pass, since usePage gives those a meaning of their own.
bool validPageSide(double side) { return std::isfinite(side) && side != 0.0; }

// A negative side stands for "no page": the instrument's own area.
void usePage(double pageWidth, double pageHeight, Grid& grid)
{
    // Each side is judged alone, so a page may have a given width and an open height. Margins come
    // off a given side; the instrument's area is taken as it stands.
    const MeterGeometry& m = *grid.meter;
    const double width = pageWidth < 0.0 ? m.areaWidth : pageWidth - 2.0 * grid.margin;
    const double height = pageHeight < 0.0 ? m.areaHeight : pageHeight - 2.0 * grid.margin;
    // The instrument's area caps even a larger page, and a page smaller than its two margins gives
    // 0 rather than a negative length.
    grid.usableWidth = std::max(0.0, std::min(width, m.areaWidth));
    grid.usableHeight = std::max(0.0, std::min(height, m.areaHeight));
}

void layOut(const Grid& grid, bool optimum, int& rows, int& columns)
{
    const MeterGeometry& m = *grid.meter;
    // The optimum grid alone gives up the run-up and obeys the column cap. For a usable width of
    // 200 and a run-up of 20, patches get 180 in the optimum grid and the full 200 in the maximum
    // one.
    const double rowLength = grid.usableWidth - (optimum ? m.runUp : 0.0);
    columns = fitCount(rowLength, grid.patchWidth, grid.pitchX);
    if (optimum && m.optimumColumns > 0)
        columns = std::min(columns, m.optimumColumns);
    // Reserved rows come off after the count, so they take up the same pitch as patch rows. More
    // reserved rows than fit give 0.
    rows = std::max(0, fitCount(grid.usableHeight, grid.patchHeight, grid.pitchY) - grid.reservedRows);
    // A grid without rows or without columns holds no patch, so both counts become 0 and callers
    // may test either one.
    if (rows == 0 || columns == 0)
        rows = columns = 0;
}

// The page a grid of rows and columns needs: the run-up, the reserved rows
// and the margins around the patches.
void chartPageSize(const Grid& grid, int rows, int columns, double& width, double& height)
{
    // Gaps lie between patches, hence one fewer than the columns. Run-up 20, ten columns of 8, gap
    // 1 and margin 5 give 20 + 80 + 9 + 10 = 119. The height needs no separate gap, as pitchY
    // already contains it. Rows and columns must be at least 1.
    width = grid.meter->runUp + columns * grid.patchWidth + (columns - 1) * grid.gapX + 2.0 * grid.margin;
    height = grid.patchHeight + (rows + grid.reservedRows - 1) * grid.pitchY + 2.0 * grid.margin;
}

// Whether rows and columns make a grid the instrument can measure as a
// whole (the failure recorded when not).
bool gridFitsMeter(const char* function, Grid& grid, int rows, int columns)
{
    // Replaces whatever usable area the grid held with the instrument's full one. The maximum
    // layout is asked for, so neither the run-up nor the column cap of the optimum grid limits
    // what is accepted.
    usePage(-1.0, -1.0, grid);
    int maxRows = 0;
    int maxColumns = 0;
    layOut(grid, false, maxRows, maxColumns);
    if (rows >= 1 && columns >= 1 && rows <= maxRows && columns <= maxColumns)
        return true;
    fail(TCMS_CHART_ERR_BAD_ARGUMENT, function,
         "a grid of " + std::to_string(rows) + " x " + std::to_string(columns) + " patches does not fit the "
             + grid.meter->name + " (at most " + std::to_string(maxRows) + " x " + std::to_string(maxColumns) + ")");
    return false;
}

int rowsAndColumns(const char* function, bool optimum, const char* meterName, double pageWidth, double pageHeight,
                   double patchWidth, double patchHeight, int withGaps, int reservedRows, double margin, int& rows,
                   int& columns)
{
    // Cleared before the first check, so every failing return leaves 0 x 0 behind. A valid page
    // that is too small for one patch also gives 0 x 0, but with the OK code.
    rows = columns = 0;
    Grid grid;
    const int status = prepare(function, meterName, patchWidth, patchHeight, withGaps, reservedRows, margin, grid);
    if (status != TCMS_CHART_OK)
        return status;
    if (!validPageSide(pageWidth) || !validPageSide(pageHeight))
        return fail(TCMS_CHART_ERR_BAD_PAGE_SIZE, function,
                    "page size " + size(pageWidth, pageHeight) + " is not a usable size");
    // usePage has to come first: layOut counts in the usable area it sets.
    usePage(pageWidth, pageHeight, grid);
    layOut(grid, optimum, rows, columns);
    return succeed();
}

} // namespace

int TCMS_MeasureChartGetDefaultPatchDimensions(const char* meterName, double& minimumWidth, double& minimumHeight,
                                               double& defaultWidth, double& defaultHeight)
{
    // The outputs are cleared before the lookup, so an unknown instrument leaves zeros rather than
    // the caller's old values.
    minimumWidth = minimumHeight = defaultWidth = defaultHeight = 0.0;
    const MeterGeometry* meter = findMeterGeometry(meterName);
    if (!meter)
        return fail(TCMS_CHART_ERR_UNKNOWN_METER, "TCMS_MeasureChartGetDefaultPatchDimensions",
                    std::string("unknown measuring instrument \"") + (meterName ? meterName : "") + "\"");
    minimumWidth = meter->minimumWidth;
    minimumHeight = meter->minimumHeight;
    defaultWidth = meter->defaultWidth;
    defaultHeight = meter->defaultHeight;
    return succeed();
}

int TCMS_MeasureChartGetMaximumNrRowsAndColumns(const char* meterName, double pageWidth, double pageHeight,
                                                double patchWidth, double patchHeight, int withGaps, int reservedRows,
                                                double margin, int& rows, int& columns)
{
    return rowsAndColumns("TCMS_MeasureChartGetMaximumNrRowsAndColumns", false, meterName, pageWidth, pageHeight,
                          patchWidth, patchHeight, withGaps, reservedRows, margin, rows, columns);
}

int TCMS_MeasureChartGetOptimumNrRowsAndColumns(const char* meterName, double pageWidth, double pageHeight,
                                                double patchWidth, double patchHeight, int withGaps, int reservedRows,
                                                double margin, int& rows, int& columns)
{
    return rowsAndColumns("TCMS_MeasureChartGetOptimumNrRowsAndColumns", true, meterName, pageWidth, pageHeight,
                          patchWidth, patchHeight, withGaps, reservedRows, margin, rows, columns);
}

int TCMS_MeasureChartGetOptimumPagesPerSheet(const char* meterName, double sheetWidth, double sheetHeight,
                                             double patchWidth, double patchHeight, int withGaps, int reservedRows,
                                             double margin)
{
    // This call returns a count, so the codes of prepare and fail cannot be passed on; 0 tells the
    // caller to ask for the last error.
    const char* const function = "TCMS_MeasureChartGetOptimumPagesPerSheet";
    Grid grid;
    if (prepare(function, meterName, patchWidth, patchHeight, withGaps, reservedRows, margin, grid) != TCMS_CHART_OK)
        return 0;
    if (!validPageSide(sheetWidth) || !validPageSide(sheetHeight)) {
        fail(TCMS_CHART_ERR_BAD_PAGE_SIZE, function,
             "sheet size " + size(sheetWidth, sheetHeight) + " is not a usable size");
        return 0;
    }
    // Nothing after this point can fail, so the success is recorded once for all the returns
    // below.
    succeed();
    // Without a real sheet on either side there is nothing to divide, and the answer is one page.
    if (sheetWidth < 0.0 || sheetHeight < 0.0)
        return 1;

    // The chart page: the instrument's largest optimum grid with its
    // run-up, reserved rows and margins.
    usePage(-1.0, -1.0, grid);
    int rows = 0;
    int columns = 0;
    layOut(grid, true, rows, columns);
    if (rows == 0 || columns == 0)
        return 1;
    double pageWidth = 0.0;
    double pageHeight = 0.0;
    chartPageSize(grid, rows, columns, pageWidth, pageHeight);
    // Whole pages along one side, with the tolerance for a sheet that is an exact multiple. The
    // results stay doubles so that their product cannot overflow an int before clampToInt sees it.
    auto fits = [](double sheet, double page) { return std::floor(sheet / page + kTolerance); };
    const double upright = fits(sheetWidth, pageWidth) * fits(sheetHeight, pageHeight);
    // The same page turned by a quarter. On a sheet of 500 x 350, a page of 200 x 150 fits 2 * 2 =
    // 4 times upright and 3 * 1 = 3 times turned, so 4 is returned.
    const double turned = fits(sheetWidth, pageHeight) * fits(sheetHeight, pageWidth);
    return std::max(1, clampToInt(std::max(upright, turned)));
}

TChart* TCMS_MeasureChartNew(const char* meterName, int rows, int columns, int withGaps, int reservedRows,
                             double margin)
{
    const char* const function = "TCMS_MeasureChartNew";
    const MeterGeometry* meter = findMeterGeometry(meterName);
    Grid grid;
    // An unknown instrument passes sizes of 0, yet the error is still the one for the instrument,
    // because prepare looks that up before it judges the patch.
    if (prepare(function, meterName, meter ? meter->defaultWidth : 0.0, meter ? meter->defaultHeight : 0.0, withGaps,
                reservedRows, margin, grid)
        != TCMS_CHART_OK)
        return nullptr;
    if (!gridFitsMeter(function, grid, rows, columns))
        return nullptr;
    double width = 0.0;
    double height = 0.0;
    chartPageSize(grid, rows, columns, width, height);
    succeed();
    return TCMS_ChartNew(width, height);
}

// The outputs come height first, while chartPageSize takes width first; keep the swap in mind at
// the call below. The grid is not compared with what the instrument can measure, so a larger one
// still gets its page size.
int TCMS_MeasureChartGetDimensionsFromGrid(const char* meterName, int rows, int columns, double patchWidth,
                                           double patchHeight, int withGaps, int reservedRows, double margin,
                                           double& pageHeight, double& pageWidth)
{
    const char* const function = "TCMS_MeasureChartGetDimensionsFromGrid";
    pageHeight = pageWidth = 0.0;
    Grid grid;
    const int status = prepare(function, meterName, patchWidth, patchHeight, withGaps, reservedRows, margin, grid);
    if (status != TCMS_CHART_OK)
        return status;
    if (rows < 1 || columns < 1)
        return fail(TCMS_CHART_ERR_BAD_ARGUMENT, function,
                    "a grid of " + std::to_string(rows) + " x " + std::to_string(columns) + " patches is empty");
    chartPageSize(grid, rows, columns, pageWidth, pageHeight);
    return succeed();
}

TChart* TCMS_MeasureChartNewWithPatches(const char* meterName, int rows, int columns, double patchWidth,
                                        double patchHeight, int withGaps, int reservedRows, double margin,
                                        const std::vector<std::vector<double>>& percentValues, const char* title)
{
    const char* const function = "TCMS_MeasureChartNewWithPatches";
    Grid grid;
    if (prepare(function, meterName, patchWidth, patchHeight, withGaps, reservedRows, margin, grid) != TCMS_CHART_OK)
        return nullptr;
    // Besides the limits of the instrument this ensures at least one row and one column, so
    // perPage below is not 0 when it divides.
    if (!gridFitsMeter(function, grid, rows, columns))
        return nullptr;
    if (percentValues.empty() || percentValues.front().empty()) {
        fail(TCMS_CHART_ERR_BAD_ARGUMENT, function, "a chart without patches");
        return nullptr;
    }
    // The first patch sets the number of channels that all the others must match.
    const std::size_t channels = percentValues.front().size();
    // Held by a unique_ptr until the end, so the early returns in the loop release the half-built
    // chart.
    auto chart = std::make_unique<TChart>();
    const std::size_t perPage = std::size_t(rows) * std::size_t(columns);
    for (std::size_t index = 0; index < percentValues.size(); ++index) {
        const std::vector<double>& values = percentValues[index];
        TChartPatch patch;
        // A figure out of range stops the copying, which leaves patch.values short; the length
        // test after the loop then refuses the patch. NaN is caught by isfinite.
        for (double percent : values) {
            if (!std::isfinite(percent) || percent < 0.0 || percent > 100.0)
                break;
            // Per cent of ink becomes a fraction where 1 is no ink: 30 per cent is stored as 0.7.
            patch.values.push_back(1.0 - percent / 100.0);
        }
        if (values.size() != channels || patch.values.size() != channels) {
            fail(TCMS_CHART_ERR_BAD_ARGUMENT, function,
                 "patch " + std::to_string(index + 1) + " has values that are not " + std::to_string(channels)
                     + " per cent figures");
            return nullptr;
        }
        // Patches fill a row from left to right, then the next row, then the next page. With 3
        // rows and 4 columns, index 17 is on page 1 (counted from 0) at place 5, which is column 1
        // of row 1.
        const std::size_t onPage = index % perPage;
        patch.page = int(index / perPage);
        // Positions leave the margin out, which the chart keeps in its own field. The run-up moves
        // the whole grid to the right, and the reserved rows move it down.
        patch.x = grid.meter->runUp + double(onPage % std::size_t(columns)) * grid.pitchX;
        patch.y = double(std::size_t(grid.reservedRows) + onPage / std::size_t(columns)) * grid.pitchY;
        chart->patches.push_back(std::move(patch));
    }
    // One size serves all the pages: a last page that is partly filled is as large as a full one.
    chartPageSize(grid, rows, columns, chart->width, chart->height);
    chart->patchWidth = patchWidth;
    chart->patchHeight = patchHeight;
    chart->margin = grid.margin;
    chart->channels = int(channels);
    // Page numbers rise with the index, so the last patch has the highest one. The list was found
    // not to be empty above, so back() is valid.
    chart->pages = chart->patches.back().page + 1;
    chart->title = title ? title : "";
    succeed();
    // Ownership passes to the caller here.
    return chart.release();
}

int TCMS_MeasureChartGetLastError() { return t_lastError; }

// The pointer leads into this thread's own string and holds until the next call here that records
// a success or failure on the same thread. Copy the text to keep it longer.
const char* TCMS_MeasureChartGetLastErrorText() { return t_lastErrorText.c_str(); }
