// Chart parameters of the printers' built-in measuring devices: the one-page
// layouts of ids 40/41, 46, 45 and 47, with the worked examples as tables.
#include <gtest/gtest.h>

#include <cmath>

#include "RirAreviLib/core/ColorCtrlErrors.h"
#include "RirAreviLib/layout/instruments/Canon.h"
#include "RirAreviLib/layout/instruments/Epson.h"
#include "RirAreviLib/layout/instruments/EpsonILS30.h"
#include "RirAreviLib/layout/instruments/HpZ.h"
#include "RirAreviLib/tests/support/ChartInitTestFiles.h"

using chartdata_test::TempFolder;
using chartinit_test::chartRecord;
using chartinit_test::writeLabReference;
using chartinit_test::writeReference;

namespace {

// Runs the set-up and turns its outcome into a number a test can compare: the thrown
// eColorCtrlErrors value, or 0 when nothing is thrown. Params is taken by reference, so the caller
// can still look at what was filled in before the throw. An exception of another type is not
// caught here and fails the test.
template <class Instrument>
int codeOf(Instrument& instrument, ChartParams& params)
{
    try {
        instrument.initChartParams(params);
    } catch (eColorCtrlErrors code) {
        return code;
    }
    return 0;
}

// Expected result for a chart that fits on one page. Width and height are those of the whole chart
// with its margins, in mm. The last two are the fewest and the most columns the patches may be
// laid out in.
struct OnePage
{
    int columns, rows;
    double width, height;
    int minColumns, maxColumns;
};

// Compares the single page and the column range. The sizes are sums of decimal fractions, hence
// the tolerance of 1e-9 instead of an exact comparison.
void expectOnePage(const ChartParams& params, const OnePage& e, const std::string& what)
{
    // Must come before the reads of pages[0], which would be out of range on an empty list. ASSERT
    // leaves just this helper, so the calling test goes on with its own checks.
    ASSERT_EQ(params.pages.size(), 1u) << what;
    EXPECT_EQ(params.pages[0].columns, e.columns) << what;
    EXPECT_EQ(params.pages[0].rows, e.rows) << what;
    EXPECT_NEAR(params.pages[0].chartWidth, e.width, 1e-9) << what;
    EXPECT_NEAR(params.pages[0].chartHeight, e.height, 1e-9) << what;
    // Despite its name, singlePageLayout carries the smallest column count and singlePageColumns
    // the largest.
    EXPECT_EQ(params.singlePageLayout, e.minColumns) << what;
    EXPECT_EQ(params.singlePageColumns, e.maxColumns) << what;
}

} // namespace

// Ids 40 and 41 on a page 300 mm wide and 400 mm high: margins 0.4 / 5 /
// 42 / 53.3, 15 mm patches without gaps, usable 347.6 x 231.7.
TEST(ChartInitHpZ, OnePageExamples)
{
    struct Case
    {
        int colors;
        int patchCount;
        OnePage page;
    };
    // The row count is the least that the widest layout needs, then the columns shrink to what
    // those rows need. For 50 patches: 231.7 / 15 gives at most 15 columns, 50 / 15 rounds up to 4
    // rows, and 50 / 4 to 13 columns. The chart is 13 x 15 + 58.3 = 253.3 wide and 4 x 15 + 42.4 =
    // 102.4 high. The page holds 23 rows, so at least 50 / 23, rounded up to 3 columns, are
    // needed. Five colours are filled up to 8 patches, and 345 = 15 x 23 fills the page exactly.
    const Case cases[] = {
        {50, 50, {13, 4, 253.3, 102.4, 3, 15}},
        {5, 8, {8, 1, 178.3, 57.4, 1, 15}},
        {100, 100, {15, 7, 283.3, 147.4, 5, 15}},
        {345, 345, {15, 23, 283.3, 387.4, 15, 15}},
    };
    TempFolder folder;
    for (const auto& c : cases) {
        const std::string reference = writeReference(folder, c.colors);
        // Both ids and each of these modes, -1 included, must give the same layout; the mode is
        // just carried through.
        for (int32_t id : {40, 41})
            for (int32_t mode : {0, 1, 2, 3, 4, 7, -1}) {
                // A new printer and a new record for each combination keep values from an earlier
                // run out of the result.
                HpZ<WriteCMYK> printer("HPZ");
                ChartParams params = chartRecord(id, 300, 400, reference, mode);
                printer.initChartParams(params);
                const std::string what =
                    std::to_string(c.colors) + " colours, id " + std::to_string(id) + ", mode " + std::to_string(mode);
                // The printer keeps the number of colours read from the reference, while
                // params.patchCount holds the filled-up number: 5 against 8 in the second case.
                EXPECT_EQ(printer.colorCount, c.colors) << what;
                EXPECT_EQ(params.patchCount, c.patchCount) << what;
                expectOnePage(params, c.page, what);
                EXPECT_DOUBLE_EQ(params.marginTop, 0.4) << what;
                EXPECT_DOUBLE_EQ(params.marginRight, 53.3) << what;
                EXPECT_DOUBLE_EQ(params.patchSizeX, 15) << what;
                EXPECT_DOUBLE_EQ(params.gapSizeX, 0) << what;
                EXPECT_EQ(params.qualityMode, mode) << what;
                // Stays false even for mode 4, which is among the modes run here.
                EXPECT_FALSE(params.qualityModeFourFlag) << what;
            }
    }
}

// The HpZ asks for its border once for each side it uses and for its page
// sizes once for each value it uses; the usable area's own questions aside.
TEST(ChartInitHpZ, AsksForTheBorderPerSideAndForThePageSizesPerValue)
{
    // Counts the questions put to the virtual getters while passing on the base class's answers,
    // so the layout itself is not altered.
    struct AskedHpZ : HpZ<WriteCMYK>
    {
        using HpZ<WriteCMYK>::HpZ;
        // The depth counter within is above zero while a base getter that may ask further
        // questions is running. The other two count just the calls made at depth zero.
        int within = 0, border = 0, pageSizes = 0;
        UsableArea getUsableArea(ChartParams& params) override
        {
            ++within;
            // The qualified call runs the base version and avoids calling this override again.
            // Virtual calls made inside it still land in the overrides below, which is why the
            // depth is raised around it.
            const UsableArea area = HpZ<WriteCMYK>::getUsableArea(params);
            --within;
            return area;
        }
        BorderSizeInfo getBorderSizeInfo(ChartParams& params) override
        {
            border += within == 0;
            return HpZ<WriteCMYK>::getBorderSizeInfo(params);
        }
        PageSizeInfo getPageSizeInfo(ChartParams& params) override
        {
            // Counted before the depth goes up, since afterwards the call would look like a nested
            // one. Raising it then keeps border questions asked by the base version out of the
            // border count.
            pageSizes += within == 0;
            ++within;
            const PageSizeInfo sizes = HpZ<WriteCMYK>::getPageSizeInfo(params);
            --within;
            return sizes;
        }
    };
    TempFolder folder;
    AskedHpZ printer("HPZ");
    ChartParams params = chartRecord(40, 300, 400, writeReference(folder, 50));
    printer.initChartParams(params);
    // Four border questions, one for each side. A change that stores the answer or asks more often
    // breaks these counts even if the layout stays right.
    EXPECT_EQ(printer.border, 4);
    EXPECT_EQ(printer.pageSizes, 4);
    // The same numbers as the 50-colour example, which shows that counting did not disturb the
    // result.
    expectOnePage(params, {13, 4, 253.3, 102.4, 3, 15}, "asked");
}

// One page holds 15 x 23 = 345 patches, so 346 is the smallest number that spills over. The patch
// count and both pages are already in params when the error is thrown, so a caller must not take
// filled fields as a sign of success.
TEST(ChartInitHpZ, MorePatchesThanOnePageHoldsAreRefused)
{
    TempFolder folder;
    HpZ<WriteCMYK> printer("HPZ");
    ChartParams params = chartRecord(40, 300, 400, writeReference(folder, 346));
    EXPECT_EQ(codeOf(printer, params), eInvalidPageSize);
    EXPECT_EQ(params.patchCount, 346);
    EXPECT_EQ(params.pages.size(), 2u);
}

// The reference sets several keywords to values that differ from what the record is expected to
// hold afterwards, so taking over one of them would show up.
TEST(ChartInitHpZ, ReferenceKeywordsAndTheInstrumentsCountsStayAsTheyWere)
{
    TempFolder folder;
    HpZ<WriteCMYK> printer("HPZ");
    // Negative marker values that a count or mode read from the reference would replace; finding
    // them again proves that the set-up did not write to these members.
    printer.paddedColorCount = -3;
    printer.zebraRulerMode = -4;
    ChartParams params = chartRecord(41, 300, 400,
                                     writeReference(folder, 20,
                                                    {"UV_CUT_MODE 2", "ZEBRA_RULER_MODE 1", "LOWRES 1",
                                                     "ISIS_XL_FORMAT 1", "APERTURESIZE 6", "RANDOMIZED_PATCHES 1"}),
                                     4);
    printer.initChartParams(params);
    EXPECT_EQ(params.uvCutMode, 0);
    EXPECT_EQ(params.zebraRulerMode, 0);
    EXPECT_FALSE(params.lowRes);
    EXPECT_FALSE(params.isisXlFormat);
    EXPECT_EQ(params.apertureSize, -1);
    EXPECT_FALSE(params.randomizedPatches);
    EXPECT_EQ(params.qualityMode, 4);
    EXPECT_FALSE(params.qualityModeFourFlag);
    EXPECT_EQ(printer.paddedColorCount, -3);
    EXPECT_EQ(printer.zebraRulerMode, -4);
    EXPECT_EQ(printer.colorCount, 20);
}

// An empty path makes the set-up return without an error and without touching the record.
TEST(ChartInitHpZ, EmptyReferencePathChangesNothing)
{
    HpZ<WriteCMYK> printer("HPZ");
    ChartParams params = chartRecord(40, 300, 400, "");
    // A page entered beforehand shows that the list is neither cleared nor rebuilt; an empty list
    // could not tell these apart from being left alone.
    params.pages = {{1, 2, 3, 4}};
    printer.initChartParams(params);
    EXPECT_EQ(params.patchCount, 0);
    EXPECT_DOUBLE_EQ(params.marginTop, 0);
    EXPECT_EQ(params.pages[0], (PageLayout{1, 2, 3, 4}));
}

// Pages narrower than 83.3 mm or lower than 67.4 mm hold no whole patch.
TEST(ChartInitHpZ, PagesWithoutRoomForAPatchGiveAnErrorCode)
{
    TempFolder folder;
    const std::string reference = writeReference(folder, 10);
    struct Case
    {
        double width, height;
        int code;
    };
    // The limits are margins plus 10 mm plus one patch: 58.3 + 10 + 15 = 83.3 wide and 42.4 + 10 +
    // 15 = 67.4 high. The cases lie 0.1 mm to either side, so rounding at the exact limit does not
    // decide them. NaN needs its own case because a comparison such as width < limit is false for
    // it and would let it through.
    const Case cases[] = {{83.2, 400, eInvalidPageSize},
                          {83.4, 400, 0},
                          {300, 67.3, eInvalidPageSize},
                          {300, 67.5, 0},
                          // clang-format off
                        {10, 10, eInvalidPageSize},    {0, 0, eInvalidPageSize},
                        {-50, 400, eInvalidPageSize},  {std::nan(""), 400, eInvalidPageSize}};
    // clang-format on
    for (const auto& c : cases) {
        HpZ<WriteCMYK> printer("HPZ");
        ChartParams params = chartRecord(40, c.width, c.height, reference);
        EXPECT_EQ(codeOf(printer, params), c.code) << c.width << " x " << c.height;
    }
}

// Id 46 on a page 210 mm wide and 297 mm high: margins 107 / 0 / 36 / 41.4,
// 11 x 7.2 mm patches without gaps, usable 144 x 158.6.
TEST(ChartInitCanon, OnePageExamples)
{
    struct Case
    {
        double width, height;
        int colors;
        int patchCount;
        OnePage page;
    };
    // For 100 patches: 158.6 / 7.2 gives at most 22 columns, so 5 rows and then 100 / 5 = 20
    // columns. The width is 20 x 7.2 + 41.4 = 185.4, the height 5 x 11 + 143 = 198. Narrow charts
    // are raised to 149.5: 12 columns would come to just 127.8. On the 600 mm page 40 rows would
    // fit by height and 13 columns would do, yet the expected minimum is 16, so a tighter limit on
    // the rows applies there.
    const Case cases[] = {
        // clang-format off
      {210, 297, 100, 100, {20, 5, 185.4, 198.0, 8, 22}},   {210, 297, 1, 8, {8, 1, 149.5, 154.0, 1, 22}},
      {210, 297, 23, 23, {12, 2, 149.5, 165.0, 2, 22}},     {210, 297, 88, 88, {22, 4, 199.8, 187.0, 7, 22}},
        // clang-format on
        {210, 297, 200, 200, {20, 10, 185.4, 253.0, 16, 22}},
        {297, 420, 250, 250, {32, 8, 271.8, 231.0, 11, 34}},
        {210, 600, 500, 500, {22, 23, 199.8, 396.0, 16, 22}},
    };
    TempFolder folder;
    for (const auto& c : cases) {
        Canon<WriteCMYK> printer("Canon");
        ChartParams params = chartRecord(46, c.width, c.height, writeReference(folder, c.colors), 2);
        printer.initChartParams(params);
        const std::string what =
            std::to_string(c.colors) + " colours on " + std::to_string(c.width) + " x " + std::to_string(c.height);
        EXPECT_EQ(printer.colorCount, c.colors) << what;
        EXPECT_EQ(params.patchCount, c.patchCount) << what;
        expectOnePage(params, c.page, what);
        // The set-up switches this off; the record starts with it on, as the test with the empty
        // path shows.
        EXPECT_FALSE(params.autoLayout) << what;
        EXPECT_EQ(params.qualityMode, 2) << what;
        EXPECT_DOUBLE_EQ(params.patchSizeY, 11.0) << what;
        EXPECT_DOUBLE_EQ(params.patchSizeX, 7.2) << what;
        EXPECT_DOUBLE_EQ(params.marginTop, 107) << what;
        EXPECT_DOUBLE_EQ(params.marginBottom, 36) << what;
    }
}

// The top margin drops from 107 to 0 and the bottom one from 36 to 22, so five rows take 5 x 11 +
// 22 = 77 mm. The minimum of 8 columns is the same as for 100 patches with the full margins: the
// height saved does not allow more rows.
TEST(ChartInitCanon, LabChartsGoWithoutTheSpaceAboveThePatches)
{
    TempFolder folder;
    Canon<WriteLAB> printer("Canon");
    ChartParams params = chartRecord(46, 210, 297, writeLabReference(folder, 100), 0, 3);
    printer.initChartParams(params);
    expectOnePage(params, {20, 5, 185.4, 77.0, 8, 22}, "Lab");
    EXPECT_DOUBLE_EQ(params.marginTop, 0);
    EXPECT_DOUBLE_EQ(params.marginLeft, 0);
    EXPECT_DOUBLE_EQ(params.marginBottom, 22);
    EXPECT_DOUBLE_EQ(params.marginRight, 41.4);

    // One row without the space above is lower than the smallest page: 33 mm
    // raised to 47.
    Canon<WriteLAB> small("Canon");
    ChartParams one = chartRecord(46, 210, 297, writeLabReference(folder, 1), 0, 3);
    small.initChartParams(one);
    expectOnePage(one, {8, 1, 149.5, 47.0, 1, 22}, "one Lab colour");
}

// The page holds 22 columns by 13 rows, 286 patches, so 300 need a second page. Both pages are
// listed and autoLayout is already off when the error is thrown.
TEST(ChartInitCanon, ASecondPageIsRefusedNotSplit)
{
    TempFolder folder;
    Canon<WriteCMYK> printer("Canon");
    ChartParams params = chartRecord(46, 210, 297, writeReference(folder, 300));
    EXPECT_EQ(codeOf(printer, params), eInvalidPageSize);
    EXPECT_EQ(params.pages.size(), 2u);
    EXPECT_FALSE(params.autoLayout);
    EXPECT_EQ(params.patchCount, 300);
}

TEST(ChartInitCanon, PagesWithoutRoomForAPatchGiveAnErrorCode)
{
    TempFolder folder;
    const std::string reference = writeReference(folder, 10);
    // Width: 10 + 41.4 + 7.2 = 58.6 mm holds one column; height: 10 + 143 + 11.
    struct Case
    {
        double width, height;
        int code;
    };
    const Case cases[] = {{58.5, 297, eInvalidPageSize},  {58.7, 297, 0},
                          {210, 163.9, eInvalidPageSize}, {210, 164.1, 0},
                          {0, 0, eInvalidPageSize},       {std::nan(""), 297, eInvalidPageSize}};
    for (const auto& c : cases) {
        Canon<WriteCMYK> printer("Canon");
        ChartParams params = chartRecord(46, c.width, c.height, reference);
        EXPECT_EQ(codeOf(printer, params), c.code) << c.width << " x " << c.height;
    }
}

// With no reference path the record keeps its starting values, autoLayout being on among them.
TEST(ChartInitCanon, EmptyReferencePathChangesNothing)
{
    Canon<WriteCMYK> printer("Canon");
    ChartParams params = chartRecord(46, 210, 297, "");
    printer.initChartParams(params);
    EXPECT_TRUE(params.autoLayout);
    EXPECT_TRUE(params.pages.empty());
    EXPECT_EQ(params.patchCount, 0);
}

namespace {

// One strip chart with its expected layout. Sections are the runs of patches a strip is divided
// into, from the left, and positions are where each run starts, in mm. The sections add up to
// columns.
struct StripCase
{
    bool ils30;
    double width, height;
    int colors;
    int32_t printerId;
    int maxPerStrip;
    int columns, strips;
    std::vector<int32_t> sections;
    std::vector<double> positions;
    double chartWidth, chartHeight, patchY;
};

// Works for both printers because it reads members they share: maxColumns, rowLengths,
// rowPositions and rowCount. Their names speak of rows, but here they describe the sections along
// one strip.
template <class Printer>
void runStripCase(const StripCase& c, const std::string& reference, int32_t colorMode = 0)
{
    Printer printer("Epson");
    ChartParams params = chartRecord(c.ils30 ? 47 : 45, c.width, c.height, reference, 1, colorMode);
    params.printerId = c.printerId;
    printer.initChartParams(params);
    const std::string what = std::string(c.ils30 ? "ILS30 " : "Epson ") + std::to_string(c.colors) + " on "
                             + std::to_string(c.width) + ", code " + std::to_string(c.printerId);
    EXPECT_EQ(printer.maxColumns, c.maxPerStrip) << what;
    EXPECT_EQ(printer.rowLengths, c.sections) << what;
    // The sizes must agree before the loop, which indexes both lists by the expected one.
    ASSERT_EQ(printer.rowPositions.size(), c.positions.size()) << what;
    for (std::size_t i = 0; i < c.positions.size(); ++i)
        EXPECT_NEAR(printer.rowPositions[i], c.positions[i], 1e-9) << what;
    EXPECT_EQ(printer.rowCount, static_cast<int32_t>(c.sections.size())) << what;
    ASSERT_EQ(params.pages.size(), 1u) << what;
    EXPECT_EQ(params.pages[0].columns, c.columns) << what;
    EXPECT_EQ(params.pages[0].rows, c.strips) << what;
    EXPECT_NEAR(params.pages[0].chartWidth, c.chartWidth, 1e-9) << what;
    EXPECT_NEAR(params.pages[0].chartHeight, c.chartHeight, 1e-9) << what;
    EXPECT_DOUBLE_EQ(params.patchSizeY, c.patchY) << what;
    EXPECT_DOUBLE_EQ(params.patchSizeX, 7.0) << what;
    // The fewest patches in a strip is fixed at 8, whatever the page. The largest value is the
    // strip limit of the printer code, not what the page width allows.
    EXPECT_EQ(params.singlePageLayout, 8) << what;
    EXPECT_EQ(params.singlePageColumns, c.maxPerStrip) << what;
    EXPECT_EQ(printer.colorCount, c.colors) << what;
    EXPECT_EQ(params.patchCount, std::max(c.colors, 8)) << what;
    // Every patch has a place; fewer places than strips stay empty.
    const int64_t places = static_cast<int64_t>(c.columns) * c.strips;
    EXPECT_GE(places, params.patchCount) << what;
    EXPECT_LT(places - params.patchCount, c.strips) << what;
}

} // namespace

TEST(ChartInitEpson, StripExamples)
{
    // Full sections of 50 stand at the end and the remainder goes first, with at least 8 patches:
    // 103 leaves 3, which is raised to 8 by taking 5 from the next section, giving 8, 45 and 50. A
    // new section starts 36.5 mm after the last one ends: 34.7 + 8 x 7 + 36.5 = 127.2. The width
    // is 7 mm per patch plus 68.2 (61.2 for ILS30) plus 36.5 per extra section; the height is 67
    // mm plus the strips.
    const StripCase cases[] = {
        // Worked examples A to D.
        {false, 420, 594, 100, -1, 50, 34, 3, {34}, {34.7}, 306.2, 112, 15},
        {true, 420, 594, 100, -1, 50, 34, 3, {34}, {34.7}, 299.2, 103, 12},
        {false, 610, 900, 300, 145, 122, 60, 5, {10, 50}, {34.7, 141.2}, 524.7, 142, 15},
        {false, 1118, 500, 206, 145, 122, 103, 2, {8, 45, 50}, {34.7, 127.2, 478.7}, 862.2, 97, 15},
        // Five colours filled up to one strip of 8.
        {false, 420, 594, 5, -1, 50, 8, 1, {8}, {34.7}, 124.2, 82, 15},
        // The most that still fits: 34 strips of 48.
        {false, 420, 594, 1632, -1, 50, 48, 34, {48}, {34.7}, 404.2, 577, 15},
        // 16 strips of 49 close up to 12 mm; 17 strips of 48 do not.
        {true, 420, 594, 784, -1, 50, 49, 16, {49}, {34.7}, 404.2, 259, 12},
        {true, 420, 594, 800, -1, 50, 48, 17, {48}, {34.7}, 397.2, 322, 15},
        // A first estimate of 70 patches: the cap of 61 applies to ILS30 even
        // below 75; without a code the cap is 50.
        {true, 564, 594, 183, 144, 61, 61, 3, {61}, {34.7}, 488.2, 103, 12},
        {true, 564, 594, 183, -1, 50, 46, 4, {46}, {34.7}, 383.2, 115, 12},
        // Sections of one strip: 50 is one section, 51 gives 8 and 43, 100
        // gives 50 and 50.
        {false, 1118, 500, 50, 145, 122, 50, 1, {50}, {34.7}, 418.2, 82, 15},
        {false, 1118, 500, 51, 145, 122, 51, 1, {8, 43}, {34.7, 127.2}, 461.7, 82, 15},
        {false, 1118, 500, 100, 145, 122, 100, 1, {50, 50}, {34.7, 421.2}, 804.7, 82, 15},
    };
    TempFolder folder;
    for (const auto& c : cases) {
        const std::string reference = writeReference(folder, c.colors, {}, "r" + std::to_string(c.colors) + ".it8");
        if (c.ils30)
            runStripCase<EpsonILS30<WriteCMYK>>(c, reference);
        else
            runStripCase<Epson<WriteCMYK>>(c, reference);
    }
}

TEST(ChartInitEpson, LabChartsGoWithoutTheSpaceAboveAndBelowTheStrips)
{
    TempFolder folder;
    // The same chart as worked example B, but with a height of just 3 strips x 12 = 36 mm instead
    // of 103. The width is unchanged.
    const StripCase b{true, 420, 594, 100, -1, 50, 34, 3, {34}, {34.7}, 299.2, 36, 12};
    EpsonILS30<WriteLAB> printer("EpsonILS30");
    ChartParams params = chartRecord(47, 420, 594, writeLabReference(folder, 100), 0, 3);
    printer.initChartParams(params);
    ASSERT_EQ(params.pages.size(), 1u);
    EXPECT_NEAR(params.pages[0].chartHeight, b.chartHeight, 1e-9);
    EXPECT_NEAR(params.pages[0].chartWidth, b.chartWidth, 1e-9);
    EXPECT_DOUBLE_EQ(params.marginTop, 0);
    EXPECT_DOUBLE_EQ(params.marginBottom, 0);
    EXPECT_DOUBLE_EQ(params.marginRight, 64.2);
}

TEST(ChartInitEpson, StripLimitCodes)
{
    struct Case
    {
        int32_t code;
        int epson, ils30;
    };
    // clang-format off
  const Case cases[] = {{144, 55, 61},  {3202, 55, 61}, {145, 122, 129}, {3205, 122, 129}, {3206, 50, 50},
                        {3208, 50, 50}, {148, 50, 50},  {149, 50, 50},   {-1, 50, 50}};
    // clang-format on
    TempFolder folder;
    const std::string reference = writeReference(folder, 20);
    for (const auto& c : cases) {
        Epson<WriteCMYK> epson("Epson");
        EpsonILS30<WriteCMYK> ils30("EpsonILS30");
        ChartParams a = chartRecord(45, 420, 594, reference), b = chartRecord(47, 420, 594, reference);
        a.printerId = b.printerId = c.code;
        epson.initChartParams(a);
        ils30.initChartParams(b);
        EXPECT_EQ(epson.maxColumns, c.epson) << c.code;
        EXPECT_EQ(ils30.maxColumns, c.ils30) << c.code;
        EXPECT_EQ(a.singlePageColumns, c.epson) << c.code;
    }
    // An unlisted code keeps whatever Epson's object held; ILS30 falls back to 50.
    Epson<WriteCMYK> epson("Epson");
    // Values from an earlier code, planted by hand. They matter when one printer object is used
    // for several charts.
    epson.maxColumns = 122;
    EpsonILS30<WriteCMYK> ils30("EpsonILS30");
    ils30.maxColumns = 129;
    ChartParams a = chartRecord(45, 1118, 500, reference), b = chartRecord(47, 1118, 500, reference);
    a.printerId = b.printerId = 148;
    epson.initChartParams(a);
    ils30.initChartParams(b);
    EXPECT_EQ(epson.maxColumns, 122);
    EXPECT_EQ(ils30.maxColumns, 50);
}

// The section lists live in the printer object and outlast a run. If a run added to them without
// clearing first, the second one would end with six sections instead of three.
TEST(ChartInitEpson, ASecondRunDescribesOnlyItsOwnStrip)
{
    TempFolder folder;
    Epson<WriteCMYK> printer("Epson");
    ChartParams params = chartRecord(45, 1118, 500, writeReference(folder, 206));
    params.printerId = 145;
    printer.initChartParams(params);
    printer.initChartParams(params);
    EXPECT_EQ(printer.rowLengths, (std::vector<int32_t>{8, 45, 50}));
    EXPECT_EQ(printer.rowPositions.size(), 3u);
    EXPECT_EQ(printer.rowCount, 3);
}

TEST(ChartInitEpson, TooManyPatchesOrTooSmallAPageGiveAnErrorCode)
{
    TempFolder folder;
    struct Case
    {
        bool ils30;
        double width, height;
        int colors;
        int code;
    };
    // The page holds 34 strips of 48, 1632 patches, so 2000 are too many. The NaN, negative and
    // 1e300 sizes must end in the same error code; converting such a quotient to an integer would
    // be undefined behaviour. The last case is a normal page and shows that the refusals come from
    // the sizes.
    const Case cases[] = {
        {false, 420, 594, 2000, eInvalidPageSize},
        {false, 87.1, 594, 10, eInvalidPageSize}, // no patch in a strip
        {false, 87.3, 594, 10, eInvalidPageSize}, // one per strip, but the usable width holds none
        {true, 80.1, 594, 10, eInvalidPageSize},
        {false, 420, 80, 10, eInvalidPageSize}, // usable height below one strip
        {false, 0, 0, 10, eInvalidPageSize},
        {true, -420, 594, 10, eInvalidPageSize},
        {false, std::nan(""), 594, 10, eInvalidPageSize},
        {true, 420, std::nan(""), 10, eInvalidPageSize},
        {false, 1e300, 594, 10, eInvalidPageSize},
        {false, 420, 594, 10, 0},
    };
    for (const auto& c : cases) {
        const std::string reference = writeReference(folder, c.colors, {}, "r" + std::to_string(c.colors) + ".it8");
        ChartParams params = chartRecord(c.ils30 ? 47 : 45, c.width, c.height, reference);
        int code = 0;
        if (c.ils30) {
            EpsonILS30<WriteCMYK> printer("EpsonILS30");
            code = codeOf(printer, params);
        } else {
            Epson<WriteCMYK> printer("Epson");
            code = codeOf(printer, params);
        }
        EXPECT_EQ(code, c.code) << c.width << " x " << c.height << ", " << c.colors;
        // After a refusal the patch size is already set but the smallest column count is still 0,
        // so the error is raised between these two steps.
        if (code != 0) {
            EXPECT_EQ(params.singlePageLayout, 0);
            EXPECT_DOUBLE_EQ(params.patchSizeX, 7.0);
        }
    }
}

// Neither the record nor the printer is changed: no sections are made, and the strip limit is
// still the 50 that a new object holds.
TEST(ChartInitEpson, EmptyReferencePathChangesNothing)
{
    Epson<WriteCMYK> printer("Epson");
    ChartParams params = chartRecord(45, 420, 594, "");
    printer.initChartParams(params);
    EXPECT_TRUE(params.pages.empty());
    EXPECT_TRUE(printer.rowLengths.empty());
    EXPECT_EQ(params.patchCount, 0);
    EXPECT_EQ(printer.maxColumns, 50);
}
