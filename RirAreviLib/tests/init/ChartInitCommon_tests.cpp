// The common chart parameter initialisation: reference colours and their
// filling up, layout keywords, quality mode, size records, the page checks,
// and the page grid with the worked examples of a 210 x 297 mm page.
#include <gtest/gtest.h>

#include <cmath>

#include "RirAreviLib/core/ColorCtrlErrors.h"
#include "RirAreviLib/layout/instruments/Dtp41.h"
#include "RirAreviLib/layout/instruments/EyeOneRev1.h"
#include "RirAreviLib/layout/instruments/SpectroScan.h"
#include "RirAreviLib/tests/support/ChartInitTestFiles.h"
#include "RirAreviLib/tests/support/TestLayoutBase.h"

using chartdata_test::TempFolder;
using chartinit_test::chartRecord;
using chartinit_test::writeReference;

namespace {

// An instrument whose records the test sets, for the grid rules that no real
// instrument's records reach.
template <class W>
class GridInstrument : public TestLayoutBase<W>
{
public:
    GridInstrument() : TestLayoutBase<W>("grid") {}
    // Four pairs of Y size before X size. All are 5 mm here, so the quality mode of the record
    // makes no difference to the patch unless a test sets other pairs.
    PatchSizeInfo patch = makeSizes<PatchSizeInfo>(5, 5, 5, 5, 5, 5, 5, 5);
    GapSizeInfo gap;
    MarginInfo margins;
    BorderSizeInfo border;
    // Smallest height, then smallest width, then the largest sizes. These wide bounds keep the
    // clamping of chart sizes out of the way of tests that look at the grid alone.
    PageSizeInfo range = makePageRange(0, 0, 10000, 10000);

    BorderSizeInfo getBorderSizeInfo(ChartParams&) override { return border; }
    PatchSizeInfo getPatchSizeInfo() override { return patch; }
    GapSizeInfo getGapSizeInfo(ChartParams&) override { return gap; }
    // Minimum, maximum and standard are the same set, so a test that changes the quality mode does
    // not change the margins with it.
    void getMarginInfo(MarginInfo& minimum, MarginInfo& maximum, MarginInfo& standard, ChartParams&) override
    {
        minimum = maximum = standard = margins;
    }
    PageSizeInfo getPageSizeInfo(ChartParams&) override { return range; }
};

// Sizes are sums of tenths of a millimetre and get a small tolerance, while the counts must match
// exactly. The text names the case, since the callers loop over tables.
void expectPage(const PageLayout& page, double height, double width, int columns, int rows, const std::string& what)
{
    EXPECT_NEAR(page.chartHeight, height, 1e-9) << what;
    EXPECT_NEAR(page.chartWidth, width, 1e-9) << what;
    EXPECT_EQ(page.columns, columns) << what;
    EXPECT_EQ(page.rows, rows) << what;
}

// Turns the outcome into a number that a case table can hold: 0 for a normal return, otherwise the
// error code. Exceptions of other types go on to the test framework and fail the test.
int codeOf(MeasureInstrument<WriteCMYK>& instrument, ChartParams& params)
{
    try {
        instrument.initChartParams(params);
    } catch (eColorCtrlErrors code) {
        return code;
    }
    return 0;
}

} // namespace

// With an empty path the call returns before it touches the record or the instrument. The odd
// values -7 and 3.5 are markers: if either changes, a step has run too early.
TEST(ChartInitCommon, EmptyReferencePathChangesNothingThenTheSameRecordInitialises)
{
    TempFolder folder;
    SpectroScan<WriteCMYK> scanner("SpectroScan");
    scanner.colorCount = -7;
    ChartParams params = chartRecord(5, 210, 297, "", 1);
    params.marginLeft = 3.5;
    scanner.initChartParams(params);
    EXPECT_EQ(params.patchCount, 0);
    EXPECT_TRUE(params.pages.empty());
    EXPECT_DOUBLE_EQ(params.marginLeft, 3.5);
    EXPECT_DOUBLE_EQ(params.patchSizeX, 0);
    EXPECT_EQ(params.qualityMode, 1);
    EXPECT_EQ(scanner.colorCount, -7);

    // The same record and the same instrument are used again, which shows that the early return
    // leaves no state that would block a later run.
    params.refDataName = writeReference(folder, 100);
    scanner.initChartParams(params);
    EXPECT_EQ(params.patchCount, 100);
    ASSERT_EQ(params.pages.size(), 1u);
}

// The id decides the smallest patch count: 8 for the ids from 28 up in this table, 6 for ids 2 and
// 5, and no filling for 0 and negative ids. With id 28, 7 colours become 8 patches, but 9 stay 9.
// colorCount keeps the number read from the file, while patchCount and paddedColorCount hold the
// filled number.
TEST(ChartInitCommon, FillsUpWithWhiteByInstrumentId)
{
    struct Case
    {
        int32_t id;
        int colors;
        int patchCount;
    };
    const Case cases[] = {
        // clang-format off
      {5, 3, 6},  {28, 3, 8}, {28, 7, 8}, {28, 9, 9},  {29, 5, 8}, {31, 1, 8}, {32, 6, 8},
      {33, 7, 8}, {2, 5, 6},  {5, 6, 6},  {5, 40, 40}, {0, 3, 3},  {-4, 3, 3}, {0, 1, 1},
        // clang-format on
    };
    TempFolder folder;
    for (const auto& c : cases) {
        SpectroScan<WriteCMYK> scanner("SpectroScan");
        ChartParams params = chartRecord(c.id, 210, 297, writeReference(folder, c.colors), 1);
        scanner.initChartParams(params);
        const std::string what = "id " + std::to_string(c.id) + ", " + std::to_string(c.colors) + " colours";
        EXPECT_EQ(scanner.colorCount, c.colors) << what;
        EXPECT_EQ(params.patchCount, c.patchCount) << what;
        EXPECT_EQ(scanner.paddedColorCount, c.patchCount) << what;
        ASSERT_FALSE(params.pages.empty()) << what;
        // Added up in 64 bits over the pages. The grid may leave empty places, so the sum only has
        // to reach the filled count, not equal it.
        int64_t places = 0;
        for (const auto& page : params.pages)
            places += static_cast<int64_t>(page.rows) * page.columns;
        EXPECT_GE(places, c.patchCount) << what;
    }
}

// The filling and the grid must not depend on the colour type. Three colours become six patches in
// one row: 6 x 8.5 + 0.5 plus side margins of 12 gives a width of 63.5, and 8.5 plus 27 for top
// and bottom gives a height of 35.5.
TEST(ChartInitCommon, EveryWriterFillsUpAndLaysOutAlike)
{
    TempFolder folder;
    const std::string cmyk = writeReference(folder, 3);
    const std::string lab =
        folder.write("lab.it8", "NUMBER_OF_SETS 3\nBEGIN_DATA_FORMAT\nLAB_L LAB_A LAB_B\nEND_DATA_FORMAT\nBEGIN_DATA\n"
                                "50 0 0\n60 10 10\n70 -10 5\nEND_DATA\n");
    const std::string rgb =
        folder.write("rgb.it8", "NUMBER_OF_SETS 3\nBEGIN_DATA_FORMAT\nRGB_R RGB_G RGB_B\nEND_DATA_FORMAT\nBEGIN_DATA\n"
                                "1 2 3\n4 5 6\n7 8 9\nEND_DATA\n");
    const std::string spot = folder.write(
        "spot.it8", "NUMBER_OF_SETS 3\nBEGIN_DATA_FORMAT\nCMYK_C CMYK_M CMYK_Y CMYK_K 2CLR_1 2CLR_2\nEND_DATA_FORMAT\n"
                    "BEGIN_DATA\n0 0 0 0 10 20\n0 0 0 0 30 40\n0 0 0 0 50 60\nEND_DATA\n");
    // A generic lambda, because every writer makes a different instrument type. The ASSERT inside
    // leaves just the lambda, so the remaining writers still run after one has failed.
    auto run = [&](auto instrument, const std::string& reference, int32_t mode) {
        ChartParams params = chartRecord(5, 210, 297, reference, 1, mode);
        instrument.initChartParams(params);
        EXPECT_EQ(instrument.colorCount, 3) << mode;
        EXPECT_EQ(params.patchCount, 6) << mode;
        ASSERT_EQ(params.pages.size(), 1u) << mode;
        expectPage(params.pages[0], 35.5, 63.5, 6, 1, "mode " + std::to_string(mode));
    };
    run(SpectroScan<WriteCMYK>("s"), cmyk, 0);
    run(SpectroScan<WriteCMYKO>("s"), cmyk, 5);
    run(SpectroScan<WriteCMYKOG>("s"), cmyk, 1);
    run(SpectroScan<WriteCMYKRGB>("s"), cmyk, 2);
    run(SpectroScan<WriteLAB>("s"), lab, 3);
    run(SpectroScan<WriteRGB>("s"), rgb, 4);
    run(SpectroScan<WriteSpotColor>("s"), spot, 101);
}

// Aperture 2 leads to mode 0, 5 to mode 1 and 8 to mode 2. At aperture 6 LOWRES decides: 1 gives
// mode 2 and 0 gives mode 1. Without keywords the mode on entry stays.
TEST(ChartInitCommon, ReferenceKeywordsAndQualityMode)
{
    struct Case
    {
        std::vector<std::string> keywords;
        int32_t modeOnEntry;
        int32_t mode;
        bool useGaps;
    };
    const Case cases[] = {
        {{"LOWRES 1", "APERTURESIZE 6"}, 0, 2, false},
        {{"LOWRES 0", "APERTURESIZE 6"}, 0, 1, false},
        {{"APERTURESIZE 2"}, 1, 0, false},
        {{"APERTURESIZE 8"}, 0, 2, false},
        {{"APERTURESIZE 5"}, 1, 1, false},
        {{"APERTURESIZE 2"}, 4, 0, true},
        {{}, 4, 4, true},
        {{"LOWRES 1"}, 4, 2, true},
        {{}, 3, 3, false},
    };
    TempFolder folder;
    for (const auto& c : cases) {
        SpectroScan<WriteCMYK> scanner("SpectroScan");
        ChartParams params = chartRecord(5, 210, 297, writeReference(folder, 50, c.keywords), c.modeOnEntry);
        scanner.initChartParams(params);
        std::string what = "entry mode " + std::to_string(c.modeOnEntry);
        for (const auto& k : c.keywords)
            what += ", " + k;
        EXPECT_EQ(params.qualityMode, c.mode) << what;
        // The flag records that the mode on entry was 4, not the mode that comes out: entry mode 4
        // with aperture 2 ends in mode 0 and still has the flag set.
        EXPECT_EQ(params.qualityModeFourFlag, c.useGaps) << what;
        // Mode 0 and 3: minimum margins; 1, 2 and 4: standard (SpectroScan's
        // differ in the bottom margin only).
        EXPECT_DOUBLE_EQ(params.marginBottom, c.mode == 0 || c.mode == 3 ? 20 : 22) << what;
    }
}

// Two runs on one record: the first file sets every field, the second shows which of them survive.
// The order matters, because the second half checks values that the first run left behind.
TEST(ChartInitCommon, KeywordsAreCopiedOnlyWhenTheFileGivesThem)
{
    TempFolder folder;
    SpectroScan<WriteCMYK> scanner("SpectroScan");
    ChartParams params = chartRecord(5, 210, 297,
                                     writeReference(folder, 20,
                                                    {"RANDOMIZED_PATCHES 1", "ISIS_XL_FORMAT 1", "LOWRES 1",
                                                     "ZEBRA_RULER_MODE 3", "UV_CUT_MODE 2", "APERTURESIZE 7"}));
    scanner.initChartParams(params);
    EXPECT_TRUE(params.randomizedPatches);
    EXPECT_TRUE(params.isisXlFormat);
    EXPECT_TRUE(params.lowRes);
    EXPECT_EQ(params.zebraRulerMode, 3);
    EXPECT_EQ(scanner.zebraRulerMode, 3);
    EXPECT_EQ(params.uvCutMode, 2);
    EXPECT_EQ(params.apertureSize, 7);
    EXPECT_EQ(params.qualityMode, 2);

    // A file without the keywords leaves every field as the last one set it;
    // -1 counts as not given; other values than 1 clear the flags.
    params.refDataName =
        writeReference(folder, 20, {"RANDOMIZED_PATCHES 2", "ISIS_XL_FORMAT -1", "UV_CUT_MODE -1"}, "b.it8");
    // A value that differs from the record's 3. The second file has no ruler keyword, yet the
    // instrument must end at 3 again, so the record's field is handed to the instrument in any
    // case.
    scanner.zebraRulerMode = 9;
    scanner.initChartParams(params);
    EXPECT_FALSE(params.randomizedPatches);
    EXPECT_TRUE(params.isisXlFormat);
    EXPECT_TRUE(params.lowRes);
    EXPECT_EQ(params.zebraRulerMode, 3);
    EXPECT_EQ(scanner.zebraRulerMode, 3);
    EXPECT_EQ(params.uvCutMode, 2);
    EXPECT_EQ(params.apertureSize, 7);
    // The second file has neither LOWRES nor an aperture. The mode is still 2, in step with the
    // flag and the aperture kept from the first run.
    EXPECT_EQ(params.qualityMode, 2);
}

// The mode picks one of three size sets. Modes 0 and 3 take the minimum and mode 1 the standard.
// Modes 2 and 4 take the third pair for patches and gaps, but the standard set for margins.
TEST(ChartInitCommon, SizesFollowTheQualityMode)
{
    struct Case
    {
        int32_t mode;
        double top, bottom, patchY, patchX, gapY, gapX;
    };
    // Dtp41: minimum (0.5, 38, 15, 30), standard (1, 40, 15, 40); patches
    // (13, 8) / (13, 10) / (13, 10); gaps (0, 1.5) / (0.1, 2) / (2, 2).
    const Case cases[] = {
        {0, 0.5, 15, 13, 8, 0, 1.5}, {3, 0.5, 15, 13, 8, 0, 1.5}, {1, 1, 15, 13, 10, 0.1, 2},
        {2, 1, 15, 13, 10, 2, 2},    {4, 1, 15, 13, 10, 2, 2},
    };
    TempFolder folder;
    const std::string reference = writeReference(folder, 8);
    for (const auto& c : cases) {
        Dtp41<WriteCMYK> dtp("DTP41");
        ChartParams params = chartRecord(2, 210, 297, reference, c.mode);
        params.autoLayout = false;
        dtp.initChartParams(params);
        const std::string what = "mode " + std::to_string(c.mode);
        EXPECT_DOUBLE_EQ(params.marginTop, c.top) << what;
        EXPECT_DOUBLE_EQ(params.marginBottom, c.bottom) << what;
        EXPECT_DOUBLE_EQ(params.gapSizeY, c.gapY) << what;
        EXPECT_DOUBLE_EQ(params.gapSizeX, c.gapX) << what;
        // The fitted patch never exceeds the pair of the quality mode.
        EXPECT_LE(params.patchSizeY, c.patchY) << what;
        EXPECT_LE(params.patchSizeX, c.patchX) << what;
    }
}

// Mode 5 matches none of the size sets, so nothing is copied over the values on entry. They are
// chosen to differ from the instrument's own margins and gaps, otherwise a copy would go
// unnoticed.
TEST(ChartInitCommon, AnUnknownQualityModeKeepsMarginsAndSizesOnEntry)
{
    TempFolder folder;
    SpectroScan<WriteCMYK> scanner("SpectroScan");
    ChartParams params = chartRecord(5, 210, 297, writeReference(folder, 30), 5);
    params.marginTop = params.marginLeft = params.marginBottom = params.marginRight = 4;
    params.patchSizeX = params.patchSizeY = 7;
    params.gapSizeX = params.gapSizeY = 1;
    scanner.initChartParams(params);
    EXPECT_EQ(params.qualityMode, 5);
    EXPECT_DOUBLE_EQ(params.marginTop, 4);
    EXPECT_DOUBLE_EQ(params.marginRight, 4);
    EXPECT_DOUBLE_EQ(params.gapSizeX, 1);
    EXPECT_DOUBLE_EQ(params.gapSizeY, 1);
    // The patch size is then fitted, no larger than the minimum pair (6, 6).
    EXPECT_DOUBLE_EQ(params.patchSizeX, 6);
    EXPECT_DOUBLE_EQ(params.patchSizeY, 6);
}

// Pins the order of the steps: the reference is read, the counts and margins are stored, and then
// the page is checked. A caller that catches the error therefore finds a new patchCount and new
// margins beside its old page list.
TEST(ChartInitCommon, PagesWithoutRoomAreRefusedAfterTheCountsAreSet)
{
    struct Case
    {
        double width, height;
        int code;
    };
    // The side margins take 12 mm and those at top and bottom 27. A width of 12 leaves 0, a height
    // of 20 leaves -7, and 15 or 30 leaves 3, less than one patch of 8. NaN makes every ordered
    // comparison false, so a check must be written in a way that still refuses it.
    const Case cases[] = {
        {12, 297, eInvalidPageSize}, // usable width exactly 0
        {210, 20, eInvalidPageSize}, // usable height negative
        {15, 297, eInvalidPageSize}, // room, but not for one 8 mm patch across
        {210, 30, eInvalidPageSize}, // nor down
        {0, 0, eInvalidPageSize},    {std::nan(""), 297, eInvalidPageSize}, {210, std::nan(""), eInvalidPageSize},
    };
    TempFolder folder;
    const std::string reference = writeReference(folder, 30);
    for (const auto& c : cases) {
        SpectroScan<WriteCMYK> scanner("SpectroScan");
        ChartParams params = chartRecord(5, c.width, c.height, reference, 1);
        // A marker layout. It must still be there after the error, so the list may not be cleared
        // or resized before the page has passed the checks.
        params.pages = {{1, 2, 3, 4}};
        EXPECT_EQ(codeOf(scanner, params), c.code) << c.width << " x " << c.height;
        EXPECT_EQ(params.patchCount, 30);
        EXPECT_EQ(scanner.colorCount, 30);
        EXPECT_DOUBLE_EQ(params.marginBottom, 22);
        ASSERT_EQ(params.pages.size(), 1u);
        EXPECT_EQ(params.pages[0], (PageLayout{1, 2, 3, 4}));
    }
}

// The number of patches in a direction is the room divided by patch plus gap. Both being 0 is
// refused with its own code, while a gap of 1.5 alone is a valid divisor, even with a patch of 0.
TEST(ChartInitCommon, ZeroPatchAndGapInOneDirectionIsADivisionByZero)
{
    struct Case
    {
        double patchY, patchX, gapY, gapX;
        int code;
    };
    const Case cases[] = {
        {5, 0, 0, 0, eDivisionByZero},
        {0, 5, 0, 0, eDivisionByZero},
        {5, 0, 0, 1.5, 0},
        {0, 5, 1.5, 0, 0},
    };
    TempFolder folder;
    const std::string reference = writeReference(folder, 12);
    for (const auto& c : cases) {
        GridInstrument<WriteCMYK> grid;
        // The same pair goes into all the places, so the result does not hang on the quality mode
        // that chartRecord sets by default.
        grid.patch =
            makeSizes<PatchSizeInfo>(c.patchY, c.patchX, c.patchY, c.patchX, c.patchY, c.patchX, c.patchY, c.patchX);
        grid.gap = makeSizes<GapSizeInfo>(c.gapY, c.gapX, c.gapY, c.gapX, c.gapY, c.gapX, c.gapY, c.gapX);
        ChartParams params = chartRecord(5, 100, 100, reference);
        EXPECT_EQ(codeOf(grid, params), c.code) << c.patchY << " " << c.patchX << " " << c.gapY << " " << c.gapX;
        if (c.code != 0) {
            EXPECT_TRUE(params.pages.empty());
        }
    }
}

// The file is read before the record is written. Both failures, a missing file and a file without
// CMYK columns, must therefore leave the counts, the mode and the pages as they were.
TEST(ChartInitCommon, ReaderFailuresPassThroughWithTheRecordUntouched)
{
    TempFolder folder;
    SpectroScan<WriteCMYK> scanner("SpectroScan");
    ChartParams params = chartRecord(5, 210, 297, folder.path("missing.it8"), 1);
    EXPECT_EQ(codeOf(scanner, params), eCannotOpenData);
    params.refDataName = folder.write("rgb-only.it8", "NUMBER_OF_SETS 1\nBEGIN_DATA_FORMAT\nRGB_R RGB_G RGB_B\n"
                                                      "END_DATA_FORMAT\nBEGIN_DATA\n1 2 3\nEND_DATA\n");
    EXPECT_EQ(codeOf(scanner, params), eNoCMYKData);
    EXPECT_EQ(params.patchCount, 0);
    EXPECT_EQ(params.qualityMode, 1);
    EXPECT_TRUE(params.pages.empty());
}

// Instrument 5 on a page 210 mm wide and 297 mm high, quality mode 1:
// standard margins (5, 6, 22, 6), patch 8, gap 0.5, usable 191 x 198.
TEST(ChartInitCommon, PageGridWorkedExamples)
{
    struct Case
    {
        int n;
        bool autoLayout;
        int pagesOnEntry;
        std::vector<PageLayout> pages;
    };
    // With a pitch of 8.5 the room takes 23 columns (198 / 8.5 = 23.3) and 22 rows (191 / 8.5 =
    // 22.5), or 506 patches, so 507 already needs two pages. 600 patches on two pages of 23
    // columns need 14 rows each. With the search off the second page gets just the rest: 600 - 322
    // = 278, which is 13 rows.
    const Case cases[] = {
        {100, true, 0, {{69.5, 182.5, 20, 5}}},
        {600, true, 0, {{146.0, 208.0, 23, 14}, {146.0, 208.0, 23, 14}}},
        {600, false, 0, {{146.0, 208.0, 23, 14}, {146.0, 208.0, 23, 13}}},
        {507, true, 0, {{129.0, 208.0, 23, 12}, {129.0, 208.0, 23, 12}}},
        {507, false, 0, {{129.0, 208.0, 23, 12}, {129.0, 208.0, 23, 11}}},
        {10, true, 0, {{35.5, 97.5, 10, 1}}},
        {600, true, 2, {{154.5, 182.5, 20, 15}, {154.5, 182.5, 20, 15}}},
    };
    TempFolder folder;
    for (const auto& c : cases) {
        SpectroScan<WriteCMYK> scanner("SpectroScan");
        ChartParams params = chartRecord(5, 210, 297, writeReference(folder, c.n), 1);
        params.autoLayout = c.autoLayout;
        // Only the number of layouts matters here, their content is empty. With two on entry the
        // search may spread 600 patches over 2 x 20 x 15 places and leave none empty.
        params.pages.resize(static_cast<std::size_t>(c.pagesOnEntry));
        scanner.initChartParams(params);
        const std::string what = std::to_string(c.n) + (c.autoLayout ? " auto" : " fixed") + ", "
                                 + std::to_string(c.pagesOnEntry) + " layouts on entry";
        ASSERT_EQ(params.pages.size(), c.pages.size()) << what;
        for (std::size_t p = 0; p < c.pages.size(); ++p)
            expectPage(params.pages[p], c.pages[p].chartHeight, c.pages[p].chartWidth, c.pages[p].columns,
                       c.pages[p].rows, what + ", page " + std::to_string(p));
        EXPECT_DOUBLE_EQ(params.patchSizeX, 8.0) << what;
        EXPECT_DOUBLE_EQ(params.patchSizeY, 8.0) << what;
        EXPECT_DOUBLE_EQ(params.gapSizeX, 0.5) << what;
        // The same two values are expected for every case, so they must not depend on the patch
        // count, the switch or the number of layouts on entry.
        EXPECT_EQ(params.singlePageLayout, 1) << what;
        EXPECT_EQ(params.singlePageColumns, 33) << what;
    }
}

// The page list is input as well as output. The first call starts without layouts and ends at 2
// pages of 23 x 14, which is 644 places. The second starts with those 2 pages and finds 20 x 15,
// which holds 600 exactly. A caller that wants the first result again has to clear the list.
TEST(ChartInitCommon, ASecondCallStartsFromTheLayoutsItLeft)
{
    TempFolder folder;
    SpectroScan<WriteCMYK> scanner("SpectroScan");
    ChartParams params = chartRecord(5, 210, 297, writeReference(folder, 600), 1);
    scanner.initChartParams(params);
    ASSERT_EQ(params.pages.size(), 2u);
    EXPECT_EQ(params.pages[0].columns, 23);
    scanner.initChartParams(params);
    ASSERT_EQ(params.pages.size(), 2u);
    for (const auto& page : params.pages)
        expectPage(page, 154.5, 182.5, 20, 15, "second call");
}

TEST(ChartInitCommon, ThreeThousandPatchCapForIds26And27Only)
{
    TempFolder folder;
    const std::string reference = writeReference(folder, 4800);
    struct Case
    {
        int32_t id;
        std::size_t pages;
        int rows;
    };
    // 5 mm patches on 300 x 400 mm fit 60 x 80: ids 26 and 27 keep 50 rows.
    const Case cases[] = {{26, 2, 40}, {27, 2, 40}, {37, 1, 80}, {5, 1, 80}};
    // 3000 patches in 60 columns are 50 rows, so 4800 patches need two pages for ids 26 and 27,
    // and sharing them out gives 4800 / 120 = 40 rows each. The other ids put all 80 rows on one
    // page.
    for (const auto& c : cases) {
        GridInstrument<WriteCMYK> grid;
        ChartParams params = chartRecord(c.id, 300, 400, reference);
        params.autoLayout = false;
        grid.initChartParams(params);
        ASSERT_EQ(params.pages.size(), c.pages) << c.id;
        EXPECT_EQ(params.pages[0].columns, 60) << c.id;
        EXPECT_EQ(params.pages[0].rows, c.rows) << c.id;
    }
}

TEST(ChartInitCommon, ChartSizesAreClampedToThePageRecordThenRoundedUp)
{
    TempFolder folder;
    const std::string reference = writeReference(folder, 5);
    {
        // Five 18 mm patches with 2 mm gaps across a 100 mm page: 102 mm with the
        // extra gap, lowered to the largest page.
        GridInstrument<WriteCMYK> grid;
        grid.patch = makeSizes<PatchSizeInfo>(18, 18, 18, 18, 18, 18, 18, 18);
        grid.gap = makeSizes<GapSizeInfo>(2, 2, 2, 2, 2, 2, 2, 2);
        grid.range = makePageRange(0, 0, 100, 100);
        // Id 0 is not filled up, so the five colours stay five. A sixth patch would need a second
        // row and change the expected height of 20.
        ChartParams params = chartRecord(0, 100, 100, reference);
        grid.initChartParams(params);
        ASSERT_EQ(params.pages.size(), 1u);
        EXPECT_EQ(params.pages[0].columns, 5);
        EXPECT_DOUBLE_EQ(params.pages[0].chartWidth, 100);
        EXPECT_DOUBLE_EQ(params.pages[0].chartHeight, 20);
    }
    {
        // A small chart is raised to the smallest page, then to whole tenths.
        GridInstrument<WriteCMYK> grid;
        // The bounds have hundredths on purpose: 40.01 becomes 40.1 and 250.04 becomes 250.1.
        // Rounding first and clamping afterwards would leave the hundredths in the result.
        grid.range = makePageRange(40.01, 250.04, 10000, 10000);
        ChartParams params = chartRecord(0, 300, 300, reference);
        grid.initChartParams(params);
        ASSERT_EQ(params.pages.size(), 1u);
        EXPECT_DOUBLE_EQ(params.pages[0].chartWidth, 250.1);
        EXPECT_DOUBLE_EQ(params.pages[0].chartHeight, 40.1);
        EXPECT_DOUBLE_EQ(params.outputWidth, 250.1);
    }
}

// Checks rules instead of fixed numbers, over patch counts below the filling limit, on one page
// and on several pages, each with three quality modes and both positions of the switch on entry.
TEST(ChartInitCommon, SizesAreWholeTenthsAndEveryPatchHasAPlace)
{
    TempFolder folder;
    for (int n : {1, 7, 64, 99, 250, 1001}) {
        const std::string reference = writeReference(folder, n, {}, "r" + std::to_string(n) + ".it8");
        for (int mode : {0, 1, 2}) {
            for (bool autoLayout : {true, false}) {
                // A new instrument and a new record for each round. A record used again would
                // bring its old layouts along, and their number changes the grid.
                EyeOneRev1<WriteCMYK> eye("EyeOne");
                ChartParams params = chartRecord(11, 210, 297, reference, mode);
                params.autoLayout = autoLayout;
                eye.initChartParams(params);
                const std::string what =
                    std::to_string(n) + " mode " + std::to_string(mode) + (autoLayout ? " auto" : "");
                // A tenth has no exact binary form, so the size is multiplied by ten and compared
                // with the nearest whole number within a small tolerance.
                EXPECT_NEAR(params.patchSizeX * 10, std::round(params.patchSizeX * 10), 1e-6) << what;
                EXPECT_NEAR(params.patchSizeY * 10, std::round(params.patchSizeY * 10), 1e-6) << what;
                int64_t places = 0;
                for (const auto& page : params.pages) {
                    places += static_cast<int64_t>(page.rows) * page.columns;
                    EXPECT_GT(page.rows, 0) << what;
                    EXPECT_NEAR(page.chartWidth * 10, std::round(page.chartWidth * 10), 1e-6) << what;
                    EXPECT_NEAR(page.chartHeight * 10, std::round(page.chartHeight * 10), 1e-6) << what;
                    EXPECT_LE(page.chartHeight, 420) << what;
                    EXPECT_LE(page.chartWidth, 280) << what;
                }
                // Counts below 6 are filled up, so a single colour needs 6 places.
                EXPECT_GE(places, std::max(n, 6)) << what;
            }
        }
    }
}
