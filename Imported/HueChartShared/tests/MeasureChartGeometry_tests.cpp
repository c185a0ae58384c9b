#include "Imported/HueChartShared/ChartLog.h"
#include "Imported/HueChartShared/ChartObject.h"
#include "Imported/HueChartShared/MeasureChartGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

const char* const kHandheld = "HANDHELD SPECTROPHOTOMETER";
const char* const kStrip = "STRIP SPECTROPHOTOMETER";
const char* const kTable = "TABLE SPECTROPHOTOMETER";
const char* const kInline = "INLINE SPECTROPHOTOMETER";
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

TEST(MeasureChartGeometry, EveryInstrumentFamilyHasItsPatchDimensions)
{
    const struct
    {
        const char* name;
        double minW, minH, defW, defH;
    } cases[] = {
        {kHandheld, 10, 10, 12, 12},
        {kStrip, 6, 8, 7, 10},
        {kTable, 6, 6, 8, 8},
        {kInline, 5, 5, 6, 6},
        {"table spectrophotometer", 6, 6, 8, 8}, // names compare without regard to case
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        double minW = -1, minH = -1, defW = -1, defH = -1;
        ASSERT_EQ(TCMS_MeasureChartGetDefaultPatchDimensions(c.name, minW, minH, defW, defH), TCMS_CHART_OK);
        EXPECT_EQ(minW, c.minW);
        EXPECT_EQ(minH, c.minH);
        EXPECT_EQ(defW, c.defW);
        EXPECT_EQ(defH, c.defH);
        EXPECT_LE(minW, defW);
        EXPECT_LE(minH, defH);
        EXPECT_EQ(TCMS_MeasureChartGetLastError(), TCMS_CHART_OK);
        EXPECT_STREQ(TCMS_MeasureChartGetLastErrorText(), "");
    }
}

// Expected grids worked out by hand from the instrument table: usable length
// L = page - 2 x margin (at most the instrument's area), count =
// floor((L - patch) / pitch) + 1.
struct GridCase
{
    const char* what;
    const char* meter;
    bool optimum;
    double pageW, pageH, patchW, patchH;
    int withGaps, reservedRows;
    double margin;
    int rows, columns;
};

TEST(MeasureChartGeometry, CountsThePatchesThatFitThePage)
{
    const GridCase cases[] = {
        {"table 8 x 5", kTable, false, 80, 60, 6, 6, 1, 0, -1.0, 5, 8},
        {"table optimum leaves the run-up free", kTable, true, 80, 60, 6, 6, 1, 0, -1.0, 5, 7},
        {"table exact fit keeps its last patch", kTable, false, 86, 60, 6, 6, 1, 0, -1.0, 5, 9},
        {"table without gaps", kTable, false, 80, 60, 6, 6, 0, 0, -1.0, 6, 9},
        {"table with two reserved rows", kTable, false, 80, 60, 6, 6, 1, 2, -1.0, 3, 8},
        {"table with an explicit margin of 0", kTable, false, 80, 60, 6, 6, 1, 0, 0.0, 8, 11},
        {"table without a page uses its bed", kTable, false, -1, -1, 8, 8, 1, 0, -1.0, 50, 66},
        {"table page larger than its bed", kTable, false, 2000, 2000, 8, 8, 1, 0, -1.0, 50, 66},
        {"table page smaller than one patch", kTable, false, 20, 20, 6, 6, 1, 0, -1.0, 0, 0},
        {"table page too narrow for one column", kTable, false, 20, 200, 6, 6, 1, 0, -1.0, 0, 0},
        {"table more reserved rows than fit", kTable, false, 80, 60, 6, 6, 1, 9, -1.0, 0, 0},
        {"strip on A4", kStrip, false, 210, 297, 7, 10, 1, 0, -1.0, 23, 27},
        {"strip optimum on A4", kStrip, true, 210, 297, 7, 10, 1, 0, -1.0, 23, 25},
        {"strip patch taller than a strip takes two", kStrip, false, 210, 297, 7, 11, 1, 0, -1.0, 12, 27},
        {"strip tall patch without gaps fits one strip", kStrip, false, 210, 297, 7, 11, 0, 0, -1.0, 23, 27},
        {"strip on A4 landscape", kStrip, false, 297, 210, 7, 10, 1, 0, -1.0, 16, 40},
        {"strip rows no longer than its track", kStrip, false, 400, 297, 7, 10, 1, 0, -1.0, 23, 41},
        {"handheld on A4", kHandheld, false, 210, 297, 12, 12, 1, 0, -1.0, 19, 13},
        {"handheld optimum keeps rows short", kHandheld, true, 210, 297, 12, 12, 1, 0, -1.0, 19, 12},
        {"inline across a wide page", kInline, false, 1000, -1, 6, 6, 1, 0, -1.0, 143, 141},
    };
    for (const GridCase& c : cases) {
        SCOPED_TRACE(c.what);
        int rows = -1, columns = -1;
        const int status =
            c.optimum
                ? TCMS_MeasureChartGetOptimumNrRowsAndColumns(c.meter, c.pageW, c.pageH, c.patchW, c.patchH, c.withGaps,
                                                              c.reservedRows, c.margin, rows, columns)
                : TCMS_MeasureChartGetMaximumNrRowsAndColumns(c.meter, c.pageW, c.pageH, c.patchW, c.patchH, c.withGaps,
                                                              c.reservedRows, c.margin, rows, columns);
        EXPECT_EQ(status, TCMS_CHART_OK) << TCMS_MeasureChartGetLastErrorText();
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(columns, c.columns);
    }
}

TEST(MeasureChartGeometry, TheOptimumGridNeverExceedsTheMaximum)
{
    for (const char* meter : {kHandheld, kStrip, kTable, kInline}) {
        double minW, minH, defW, defH;
        ASSERT_EQ(TCMS_MeasureChartGetDefaultPatchDimensions(meter, minW, minH, defW, defH), TCMS_CHART_OK);
        for (double page = 50; page <= 1300; page += 125) {
            SCOPED_TRACE(std::string(meter) + " page " + std::to_string(page));
            int maxRows, maxColumns, optRows, optColumns;
            ASSERT_EQ(TCMS_MeasureChartGetMaximumNrRowsAndColumns(meter, page, page * 1.3, defW, defH, 1, 0, -1.0,
                                                                  maxRows, maxColumns),
                      TCMS_CHART_OK);
            ASSERT_EQ(TCMS_MeasureChartGetOptimumNrRowsAndColumns(meter, page, page * 1.3, defW, defH, 1, 0, -1.0,
                                                                  optRows, optColumns),
                      TCMS_CHART_OK);
            EXPECT_LE(optRows * optColumns, maxRows * maxColumns);
            EXPECT_LE(optColumns, maxColumns);
        }
    }
}

TEST(MeasureChartGeometry, PagesPerSheetTriesTheSheetBothWaysRound)
{
    const struct
    {
        const char* what;
        const char* meter;
        double sheetW, sheetH, patchW, patchH;
        int pages;
    } cases[] = {
        // Table, 6 mm patches: the page is 624 x 471 mm.
        {"table, four upright", kTable, 1300, 1000, 6, 6, 4},
        {"table, four turned", kTable, 1000, 1300, 6, 6, 4},
        {"table, sheet smaller than a page", kTable, 210, 297, 6, 6, 1},
        {"table, no sheet", kTable, -1, -1, 6, 6, 1},
        // Hand-held, 10 mm patches, 12 per row: the page is 162 x 594 mm.
        {"handheld, six side by side", kHandheld, 1000, 700, 10, 10, 6},
        {"handheld patch larger than its area", kHandheld, 1000, 700, 500, 500, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(TCMS_MeasureChartGetOptimumPagesPerSheet(c.meter, c.sheetW, c.sheetH, c.patchW, c.patchH, 1, 0, -1.0),
                  c.pages);
        EXPECT_EQ(TCMS_MeasureChartGetLastError(), TCMS_CHART_OK) << TCMS_MeasureChartGetLastErrorText();
    }
    // A sheet vastly larger than a page is counted without overflow.
    EXPECT_GT(TCMS_MeasureChartGetOptimumPagesPerSheet(kTable, 1e300, 1e300, 6, 6, 1, 0, -1.0), 0);
}

TEST(MeasureChartGeometry, AChartForAGridTakesTheInstrumentsDefaultPatchRunUpAndMargins)
{
    const struct
    {
        const char* what;
        const char* meter;
        int rows, columns, withGaps, reservedRows;
        double margin;
        double width, height; // 0: no chart
    } cases[] = {
        // 12 mm patches, 2 mm gaps, 10 mm margin, no run-up.
        {"handheld 4 x 6", kHandheld, 4, 6, 1, 0, -1.0, 102.0, 74.0},
        {"handheld, one reserved row", kHandheld, 4, 6, 1, 1, -1.0, 102.0, 88.0},
        {"handheld, abutting, no margin", kHandheld, 1, 1, 0, 0, 0.0, 12.0, 12.0},
        // 8 mm patches, 1 mm gaps, 12 mm margin, 6 mm run-up.
        {"table 10 x 20", kTable, 10, 20, 1, 0, -1.0, 209.0, 113.0},
        // 7 x 10 mm patches on a 12 mm strip pitch, 8 mm margin, 14 mm run-up.
        {"strip 3 x 5", kStrip, 3, 5, 1, 0, -1.0, 65.0, 50.0},
        {"handheld, widest row", kHandheld, 1, 28, 1, 0, -1.0, 410.0, 32.0},
        {"handheld, one column too many", kHandheld, 1, 29, 1, 0, -1.0, 0, 0},
        {"no rows", kHandheld, 0, 3, 1, 0, -1.0, 0, 0},
        {"unknown instrument", "I1", 2, 2, 1, 0, -1.0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TChart* chart = TCMS_MeasureChartNew(c.meter, c.rows, c.columns, c.withGaps, c.reservedRows, c.margin);
        if (c.width == 0) {
            EXPECT_EQ(chart, nullptr);
            EXPECT_LT(TCMS_MeasureChartGetLastError(), 0);
            EXPECT_NE(std::string(TCMS_MeasureChartGetLastErrorText()), "");
            continue;
        }
        ASSERT_NE(chart, nullptr) << TCMS_MeasureChartGetLastErrorText();
        double width = 0.0, height = 0.0;
        EXPECT_EQ(TCMS_ChartGetSize(chart, &width, &height), 0);
        EXPECT_DOUBLE_EQ(width, c.width);
        EXPECT_DOUBLE_EQ(height, c.height);
        // The page holds the grid again, and no more.
        if (c.reservedRows == 0) {
            int rows = 0, columns = 0;
            double defaultW = 0, defaultH = 0, minW = 0, minH = 0;
            TCMS_MeasureChartGetDefaultPatchDimensions(c.meter, minW, minH, defaultW, defaultH);
            EXPECT_EQ(TCMS_MeasureChartGetMaximumNrRowsAndColumns(c.meter, width, height, defaultW, defaultH,
                                                                  c.withGaps, 0, c.margin, rows, columns),
                      TCMS_CHART_OK);
            EXPECT_EQ(rows, c.rows);
            EXPECT_GE(columns, c.columns);
        }
        TCMS_ChartKill(chart);
    }
}

TEST(MeasureChartGeometry, BadRequestsFailClearlyAndZeroTheirOutputs)
{
    const struct
    {
        const char* what;
        const char* meter;
        double pageW, pageH, patchW, patchH;
        int reservedRows;
        double margin;
        int status;
        const char* told;
    } cases[] = {
        {"unknown instrument", "Mystery Meter", 210, 297, 8, 8, 0, -1.0, TCMS_CHART_ERR_UNKNOWN_METER,
         "unknown measuring instrument \"Mystery Meter\""},
        {"no instrument name", nullptr, 210, 297, 8, 8, 0, -1.0, TCMS_CHART_ERR_UNKNOWN_METER,
         "unknown measuring instrument \"\""},
        {"empty instrument name", "", 210, 297, 8, 8, 0, -1.0, TCMS_CHART_ERR_UNKNOWN_METER, "unknown"},
        {"zero patch width", kTable, 210, 297, 0, 8, 0, -1.0, TCMS_CHART_ERR_BAD_PATCH_SIZE,
         "patch size 0 x 8 mm is not a positive size"},
        {"negative patch height", kTable, 210, 297, 8, -3, 0, -1.0, TCMS_CHART_ERR_BAD_PATCH_SIZE, "not a positive"},
        {"patch not a number", kTable, 210, 297, kNaN, 8, 0, -1.0, TCMS_CHART_ERR_BAD_PATCH_SIZE, "not a positive"},
        {"patch below the minimum", kTable, 210, 297, 5, 6, 0, -1.0, TCMS_CHART_ERR_PATCH_TOO_SMALL,
         "patch size 5 x 6 mm is below what the TABLE SPECTROPHOTOMETER reads (at least 6 x 6 mm)"},
        {"strip patch below its minimum height", kStrip, 210, 297, 7, 7, 0, -1.0, TCMS_CHART_ERR_PATCH_TOO_SMALL,
         "at least 6 x 8 mm"},
        {"zero page width", kTable, 0, 297, 8, 8, 0, -1.0, TCMS_CHART_ERR_BAD_PAGE_SIZE,
         "page size 0 x 297 mm is not a usable size"},
        {"page not a number", kTable, 210, kNaN, 8, 8, 0, -1.0, TCMS_CHART_ERR_BAD_PAGE_SIZE, "page size"},
        {"infinite page", kTable, kInf, 297, 8, 8, 0, -1.0, TCMS_CHART_ERR_BAD_PAGE_SIZE, "page size"},
        {"negative reserved rows", kTable, 210, 297, 8, 8, -1, -1.0, TCMS_CHART_ERR_BAD_ARGUMENT,
         "reserved rows -1 is negative"},
        {"margin not a number", kTable, 210, 297, 8, 8, 0, kNaN, TCMS_CHART_ERR_BAD_ARGUMENT, "margin"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (bool optimum : {false, true}) {
            int rows = 99, columns = 99;
            const int status =
                optimum ? TCMS_MeasureChartGetOptimumNrRowsAndColumns(c.meter, c.pageW, c.pageH, c.patchW, c.patchH, 1,
                                                                      c.reservedRows, c.margin, rows, columns)
                        : TCMS_MeasureChartGetMaximumNrRowsAndColumns(c.meter, c.pageW, c.pageH, c.patchW, c.patchH, 1,
                                                                      c.reservedRows, c.margin, rows, columns);
            EXPECT_EQ(status, c.status);
            EXPECT_EQ(rows, 0);
            EXPECT_EQ(columns, 0);
            EXPECT_EQ(TCMS_MeasureChartGetLastError(), c.status);
            const std::string text = TCMS_MeasureChartGetLastErrorText();
            EXPECT_NE(text.find(c.told), std::string::npos) << text;
            EXPECT_EQ(text.rfind(optimum ? "TCMS_MeasureChartGetOptimumNrRowsAndColumns: "
                                         : "TCMS_MeasureChartGetMaximumNrRowsAndColumns: ",
                                 0),
                      0u)
                << text;
        }
        EXPECT_EQ(TCMS_MeasureChartGetOptimumPagesPerSheet(c.meter, c.pageW, c.pageH, c.patchW, c.patchH, 1,
                                                           c.reservedRows, c.margin),
                  0);
        EXPECT_EQ(TCMS_MeasureChartGetLastError(), c.status);
    }

    double values[4] = {1, 1, 1, 1};
    EXPECT_EQ(TCMS_MeasureChartGetDefaultPatchDimensions("Mystery Meter", values[0], values[1], values[2], values[3]),
              TCMS_CHART_ERR_UNKNOWN_METER);
    for (double v : values)
        EXPECT_EQ(v, 0.0);

    // A call that succeeds clears the last failure.
    int rows, columns;
    ASSERT_EQ(TCMS_MeasureChartGetMaximumNrRowsAndColumns(kTable, 80, 60, 6, 6, 1, 0, -1.0, rows, columns),
              TCMS_CHART_OK);
    EXPECT_EQ(TCMS_MeasureChartGetLastError(), TCMS_CHART_OK);
    EXPECT_STREQ(TCMS_MeasureChartGetLastErrorText(), "");
}

// No instrument named: the library decides no patch size, grid or page, and
// each call says so (status and text) instead of answering a plain zero.
TEST(MeasureChartGeometry, AnEmptyInstrumentNameGetsNoSizesAndEachCallTellsWhy)
{
    const std::string told = "unknown measuring instrument \"\"";
    const auto failedWith = [&told](const char* function) {
        EXPECT_EQ(TCMS_MeasureChartGetLastError(), TCMS_CHART_ERR_UNKNOWN_METER) << function;
        EXPECT_EQ(std::string(TCMS_MeasureChartGetLastErrorText()), std::string(function) + ": " + told);
    };
    double sizes[4] = {1, 1, 1, 1};
    EXPECT_EQ(TCMS_MeasureChartGetDefaultPatchDimensions("", sizes[0], sizes[1], sizes[2], sizes[3]),
              TCMS_CHART_ERR_UNKNOWN_METER);
    for (double v : sizes)
        EXPECT_EQ(v, 0.0);
    failedWith("TCMS_MeasureChartGetDefaultPatchDimensions");

    // The instrument's whole area, with the patch size the failed call gave
    // and with a usable one.
    for (const double patch : {0.0, 8.0}) {
        int rows = 99, columns = 99;
        EXPECT_EQ(TCMS_MeasureChartGetMaximumNrRowsAndColumns("", -1.0, -1.0, patch, patch, 1, 0, -1.0, rows, columns),
                  TCMS_CHART_ERR_UNKNOWN_METER);
        EXPECT_EQ(rows, 0);
        EXPECT_EQ(columns, 0);
        failedWith("TCMS_MeasureChartGetMaximumNrRowsAndColumns");
    }
    double pageHeight = 1, pageWidth = 1;
    EXPECT_EQ(TCMS_MeasureChartGetDimensionsFromGrid("", 2, 3, 8, 8, 1, 0, -1.0, pageHeight, pageWidth),
              TCMS_CHART_ERR_UNKNOWN_METER);
    EXPECT_EQ(pageHeight, 0.0);
    EXPECT_EQ(pageWidth, 0.0);
    failedWith("TCMS_MeasureChartGetDimensionsFromGrid");
    EXPECT_EQ(TCMS_MeasureChartNewWithPatches("", 2, 3, 8, 8, 1, 0, -1.0, {{0, 0, 0, 0}}, "T"), nullptr);
    failedWith("TCMS_MeasureChartNewWithPatches");
    EXPECT_EQ(TCMS_MeasureChartNew("", 2, 3, 1, 0, -1.0), nullptr);
    failedWith("TCMS_MeasureChartNew");
}

TEST(MeasureChartGeometry, FailuresAreKeptPerThreadAndWrittenToTheChartLog)
{
    char pattern[] = "/tmp/chartgeometry-XXXXXX";
    const char* folder = ::mkdtemp(pattern);
    ASSERT_NE(folder, nullptr);
    const std::string path = std::string(folder) + "/chart.log";
    ASSERT_EQ(TCMS_ChartOpenLogFile(path.c_str()), 0);

    int rows, columns;
    EXPECT_EQ(TCMS_MeasureChartGetMaximumNrRowsAndColumns("Mystery Meter", 80, 60, 6, 6, 1, 0, -1.0, rows, columns),
              TCMS_CHART_ERR_UNKNOWN_METER);
    int otherThreadError = -100;
    std::thread([&] { otherThreadError = TCMS_MeasureChartGetLastError(); }).join();
    EXPECT_EQ(otherThreadError, TCMS_CHART_OK);
    EXPECT_EQ(TCMS_MeasureChartGetLastError(), TCMS_CHART_ERR_UNKNOWN_METER);
    TCMS_ChartCloseLogFile();

    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(),
              "TCMS_MeasureChartGetMaximumNrRowsAndColumns: unknown measuring instrument \"Mystery Meter\"\n");
    ::unlink(path.c_str());
    ::rmdir(folder);
}

} // namespace
