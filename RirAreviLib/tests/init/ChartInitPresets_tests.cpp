// The instrument presets around the common initialisation, the last-page
// correction of id 14, and the strip corrections of ids 16 and 17.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "RirAreviLib/init/ChartInitStripAdjust.h"
#include "RirAreviLib/core/ColorCtrlErrors.h"
#include "RirAreviLib/layout/instruments/Dtp20.h"
#include "RirAreviLib/layout/instruments/Dtp41.h"
#include "RirAreviLib/layout/instruments/Dtp45.h"
#include "RirAreviLib/layout/instruments/Dtp70.h"
#include "RirAreviLib/layout/instruments/EyeOnePro2.h"
#include "RirAreviLib/layout/instruments/EyeOneRev1.h"
#include "RirAreviLib/layout/instruments/EyeOneV.h"
#include "RirAreviLib/layout/instruments/ICColor.h"
#include "RirAreviLib/layout/instruments/ISis.h"
#include "RirAreviLib/layout/instruments/Io.h"
#include "RirAreviLib/layout/instruments/KM_FDx.h"
#include "RirAreviLib/layout/instruments/SpectroLFP_R.h"
#include "RirAreviLib/layout/instruments/SpectroPad.h"
#include "RirAreviLib/layout/instruments/SpectroScan.h"
#include "RirAreviLib/layout/instruments/SpyderPrint.h"
#include "RirAreviLib/layout/instruments/WarmUpPage.h"
#include "RirAreviLib/tests/support/ChartInitTestFiles.h"

using chartdata_test::TempFolder;
using chartinit_test::chartRecord;
using chartinit_test::writeReference;

namespace {

// Takes the instrument as a class template and runs the whole initialisation, then returns the
// switch as the call left it. The page check makes sure that the run got past the reference file.
// It is an EXPECT because an ASSERT cannot be used in a function that returns a value.
template <template <class> class Instrument>
bool layoutSwitchAfter(bool onEntry, int32_t id, const std::string& reference)
{
    Instrument<WriteCMYK> instrument("x");
    ChartParams params = chartRecord(id, 210, 297, reference, 1);
    params.autoLayout = onEntry;
    instrument.initChartParams(params);
    EXPECT_FALSE(params.pages.empty()) << id;
    return params.autoLayout;
}

} // namespace

TEST(ChartInitPresets, LayoutSearchSwitchPerClass)
{
    TempFolder folder;
    const std::string reference = writeReference(folder, 40);
    // Both values on entry are needed to tell the groups apart. A kept switch must follow the
    // entry value, while a forced one must give the same answer twice; with one value alone, a
    // forced switch could pass for a kept one.
    for (bool onEntry : {false, true}) {
        // Kept as the caller set it.
        EXPECT_EQ(layoutSwitchAfter<Dtp41>(onEntry, 2, reference), onEntry);
        EXPECT_EQ(layoutSwitchAfter<SpectroScan>(onEntry, 5, reference), onEntry);
        EXPECT_EQ(layoutSwitchAfter<Dtp45>(onEntry, 19, reference), onEntry);
        EXPECT_EQ(layoutSwitchAfter<EyeOneV>(onEntry, 20, reference), onEntry);
        EXPECT_EQ(layoutSwitchAfter<ISis>(onEntry, 26, reference), onEntry);
        EXPECT_EQ(layoutSwitchAfter<ICColor>(onEntry, 14, reference), onEntry);
        EXPECT_EQ(layoutSwitchAfter<Dtp20>(onEntry, 16, reference), onEntry);
        // Switched on.
        EXPECT_TRUE(layoutSwitchAfter<SpectroLFP_R>(onEntry, 28, reference));
        EXPECT_TRUE(layoutSwitchAfter<Dtp70>(onEntry, 17, reference));
        // Switched off.
        EXPECT_FALSE(layoutSwitchAfter<EyeOneRev1>(onEntry, 11, reference));
        EXPECT_FALSE(layoutSwitchAfter<EyeOnePro2>(onEntry, 21, reference));
        EXPECT_FALSE(layoutSwitchAfter<Io>(onEntry, 23, reference));
        EXPECT_FALSE(layoutSwitchAfter<SpectroPad>(onEntry, 34, reference));
        EXPECT_FALSE(layoutSwitchAfter<KM_FDx>(onEntry, 35, reference));
        EXPECT_FALSE(layoutSwitchAfter<SpyderPrint>(onEntry, 36, reference));
        EXPECT_FALSE(layoutSwitchAfter<WarmUpPage>(onEntry, 3, reference));
    }
}

// The preset's settings must hold with and without a reference. On the empty path the common step
// returns early and leaves no pages, but preview, reference file and layout switch are still
// turned off.
TEST(ChartInitPresets, WarmUpPageHasNoPreviewAndNoReferenceFile)
{
    TempFolder folder;
    for (const std::string& reference : {writeReference(folder, 12), std::string()}) {
        WarmUpPage<WriteRGB> page("warm-up");
        ChartParams params = chartRecord(3, 210, 297, reference, 0, 4);
        params.previewRequested = 1;
        params.writeReferenceFile = true;
        // The list above writes a CMYK file, which this RGB instrument has no use for. It is
        // replaced by a file with RGB columns that goes with colour mode 4.
        if (!reference.empty())
            params.refDataName = folder.write("rgb.it8", "NUMBER_OF_SETS 2\nBEGIN_DATA_FORMAT\nRGB_R RGB_G RGB_B\n"
                                                         "END_DATA_FORMAT\nBEGIN_DATA\n1 2 3\n4 5 6\nEND_DATA\n");
        page.initChartParams(params);
        EXPECT_EQ(params.previewRequested, 0);
        EXPECT_FALSE(params.writeReferenceFile);
        EXPECT_FALSE(params.autoLayout);
        EXPECT_EQ(params.pages.size(), reference.empty() ? 0u : 1u);
    }
}

// Compares an instrument that turns the search off with one that keeps the record's setting. With
// the search off the last page shrinks to what is left; with it on, all pages share one grid.
TEST(ChartInitPresets, LastPageRowsFollowTheLayoutSwitch)
{
    TempFolder folder;
    // EyeOne on this page fits 12 columns of 25 rows: 492 patches take two
    // pages of 21 rows with the search on, 21 and 20 rows with it off.
    const int n = 492;
    const std::string reference = writeReference(folder, n);
    EyeOneRev1<WriteCMYK> eye("EyeOne");
    Dtp41<WriteCMYK> dtp("DTP41");
    ChartParams a = chartRecord(11, 210, 297, reference, 1), b = chartRecord(2, 210, 297, reference, 1);
    eye.initChartParams(a);
    dtp.initChartParams(b);
    ASSERT_GE(a.pages.size(), 2u);
    ASSERT_GE(b.pages.size(), 2u);
    const PageLayout& first = a.pages.front();
    // What remains after the full pages: 492 - 21 x 12 = 240. This holds because every page but
    // the last has the grid of the first.
    const int64_t onLast = n - static_cast<int64_t>(first.rows) * first.columns * (a.pages.size() - 1);
    // Guards the choice of n. If the last page were full, its row count could not be smaller and
    // the checks below would fail for the wrong reason.
    ASSERT_LT(onLast, static_cast<int64_t>(first.rows) * first.columns);
    // Rounded up, since a row that is only partly used still counts: (240 + 11) / 12 = 20.
    EXPECT_EQ(a.pages.back().rows, (onLast + first.columns - 1) / first.columns);
    EXPECT_LT(a.pages.back().rows, first.rows);
    for (const auto& page : b.pages)
        EXPECT_EQ(page.rows, b.pages.front().rows);
}

TEST(ChartInitPresets, ICColorGivesTheLastPageThePageGridOfTheFirst)
{
    TempFolder folder;
    const std::string reference = writeReference(folder, 700);
    // Two instruments of the same class, so that the result with the preset can be held against
    // the result of the common step alone.
    ICColor<WriteCMYK> reader("iCColor"), plain("iCColor");
    ChartParams corrected = chartRecord(14, 210, 297, reference), common = chartRecord(14, 210, 297, reference);
    corrected.autoLayout = common.autoLayout = false;
    reader.initChartParams(corrected);
    // The qualified name calls the base class version directly and so skips the last-page
    // correction of ICColor.
    plain.MeasureInstrument<WriteCMYK>::initChartParams(common);
    ASSERT_GE(common.pages.size(), 2u);
    ASSERT_EQ(corrected.pages.size(), common.pages.size());
    // Makes sure that there is something to correct: the common step must leave the last page
    // shorter than the first, or the next checks would pass without any correction.
    EXPECT_LT(common.pages.back().rows, common.pages.front().rows);
    EXPECT_EQ(corrected.pages.back().rows, corrected.pages.front().rows);
    EXPECT_EQ(corrected.pages.back().columns, corrected.pages.front().columns);
    for (std::size_t p = 0; p + 1 < common.pages.size(); ++p)
        EXPECT_EQ(corrected.pages[p], common.pages[p]);
    // The correction copies the rows and columns but not the chart size, which stays as the common
    // step computed it.
    EXPECT_DOUBLE_EQ(corrected.pages.back().chartWidth, common.pages.back().chartWidth);
}

// The correction works on the page list in the record, whoever filled it. The last page takes 12
// columns and 20 rows from the first and keeps its own height of 50 and width of 40.
TEST(ChartInitPresets, ICColorCorrectsTheLayoutsOfTheRecordEvenWithoutReference)
{
    ICColor<WriteCMYK> reader("iCColor");
    ChartParams params = chartRecord(14, 210, 297, "");
    params.pages = {{100, 90, 12, 20}, {100, 90, 12, 20}, {50, 40, 3, 4}};
    reader.initChartParams(params);
    EXPECT_EQ(params.pages[2], (PageLayout{50, 40, 12, 20}));
    EXPECT_EQ(params.patchCount, 0);

    // A single page is first and last at once, so its grid stays.
    params.pages = {{50, 40, 3, 4}};
    reader.initChartParams(params);
    EXPECT_EQ(params.pages[0], (PageLayout{50, 40, 3, 4}));
}

// With one page the preset must add nothing, so the whole list is compared with the one from the
// base class call.
TEST(ChartInitPresets, ICColorOnePageIsTheCommonResult)
{
    TempFolder folder;
    const std::string reference = writeReference(folder, 90);
    ICColor<WriteCMYK> reader("iCColor"), plain("iCColor");
    ChartParams a = chartRecord(14, 210, 297, reference), b = chartRecord(14, 210, 297, reference);
    reader.initChartParams(a);
    plain.MeasureInstrument<WriteCMYK>::initChartParams(b);
    ASSERT_EQ(a.pages.size(), 1u);
    EXPECT_EQ(a.pages, b.pages);
    EXPECT_DOUBLE_EQ(a.patchSizeX, b.patchSizeX);
}

TEST(ChartInitPresets, ErrorsOfTheCommonStepPassThroughThePresets)
{
    TempFolder folder;
    const std::string reference = writeReference(folder, 10);
    ICColor<WriteCMYK> reader("iCColor");
    ChartParams params = chartRecord(14, 8, 297, reference);
    // Two layouts that differ. A correction would copy the grid of the first and turn the second
    // into {2, 2, 1, 1}, so an unchanged second page proves that the error left before that step.
    params.pages = {{1, 1, 1, 1}, {2, 2, 2, 2}};
    try {
        reader.initChartParams(params);
        ADD_FAILURE() << "narrow page accepted";
    } catch (eColorCtrlErrors code) {
        EXPECT_EQ(code, eInvalidPageSize);
    }
    // No correction after a failure.
    EXPECT_EQ(params.pages[1], (PageLayout{2, 2, 2, 2}));
}

// Page 0 as the common step left it, for the strip corrections.
ChartParams stripRecord(double patchX, double gapX, int columns, std::size_t pages = 1)
{
    // Starts from values the corrections have to replace, side margins of 33 and a chart width of
    // 100, and from others they must leave alone: height 150, 9 rows, margins 32 and 30 at top and
    // bottom.
    ChartParams params;
    params.patchSizeX = patchX;
    params.gapSizeX = gapX;
    params.patchSizeY = 8;
    params.marginTop = 32;
    params.marginBottom = 30;
    params.marginLeft = params.marginRight = 33;
    params.pages.assign(pages, PageLayout{150, 100, columns, 9});
    return params;
}

// The length needed is columns x (patch + gap) + gap, plus two borders and 15. A border is the
// patch width, at least 8, plus the gap. For 5 patches of 8 mm that is 40 + 16 + 15 = 71, so the
// 90 mm strip is taken.
TEST(ChartInitDtp70, StripLengthAndCentredMargins)
{
    struct Case
    {
        double patchX, gapX;
        int columns;
        double length, margin;
    };
    // A strip is taken when the need is below its length, so exactly 90, 209 or 217 moves on to
    // the next one. From 217 up the length is 227, whatever the need, and with 12 columns of 17 mm
    // the margins become (227 - 240) / 2 = -6.5.
    const Case cases[] = {
        {15, 2, 10, 227, 10.5}, // needs 221: no strip holds it
        {8, 0, 5, 90, 17},      // needs 71
        {15, 0, 3, 209, 67},    // needs exactly 90: the next strip
        {2, 0, 89, 217, 17.5},  // needs exactly 209 (border 8 for narrow patches)
        {6, 0, 31, 227, 14.5},  // needs exactly 217
        {15, 2, 11, 227, 2},    // needs 238
        {15, 2, 12, 227, -6.5}, // margins go negative
        {6, 0, 12, 209, 62.5},  // border 8 on a 209 mm strip: 213 in all
    };
    for (const auto& c : cases) {
        Dtp70<WriteCMYK> strip("DTP70");
        ChartParams params = stripRecord(c.patchX, c.gapX, c.columns, 3);
        fitDtp70StripLength(strip, params);
        const std::string what = std::to_string(c.columns) + " x " + std::to_string(c.patchX);
        EXPECT_DOUBLE_EQ(params.marginLeft, c.margin) << what;
        EXPECT_DOUBLE_EQ(params.marginRight, c.margin) << what;
        // One length is worked out from the first page and written to all of them, while heights
        // and grids stay.
        for (const auto& page : params.pages) {
            EXPECT_DOUBLE_EQ(page.chartWidth, c.length) << what;
            EXPECT_DOUBLE_EQ(page.chartHeight, 150) << what;
            EXPECT_EQ(page.rows, 9) << what;
            EXPECT_EQ(page.columns, c.columns) << what;
        }
        EXPECT_DOUBLE_EQ(params.marginTop, 32) << what;
        EXPECT_DOUBLE_EQ(params.marginBottom, 30) << what;
    }
}

// The margins use the real patch width for the border, not the minimum of 8: four columns and two
// borders make the 6 x 7.4. For choosing the strip the border counts as 8.1, which gives a need of
// 60.9.
TEST(ChartInitDtp70, MarginsAreCutTowardZeroToTenths)
{
    // (90 - 6 x 7.4 - 0.1) x 0.5 = 22.75 is cut to 22.7, not rounded to 22.8.
    Dtp70<WriteCMYK> strip("DTP70");
    ChartParams params = stripRecord(7.3, 0.1, 4);
    fitDtp70StripLength(strip, params);
    EXPECT_DOUBLE_EQ(params.pages[0].chartWidth, 90);
    EXPECT_DOUBLE_EQ(params.marginLeft, 22.7);
}

// An empty reference path makes the common step return without pages, and the strip correction
// then looks up page 0 with a range check. The exception is therefore part of the contract for
// this instrument, and the switch is already on when it leaves.
TEST(ChartInitDtp70, ARecordWithoutPagesIsRefused)
{
    Dtp70<WriteCMYK> strip("DTP70");
    ChartParams params = chartRecord(17, 210, 297, "");
    EXPECT_THROW(strip.initChartParams(params), std::out_of_range);
    EXPECT_TRUE(params.autoLayout);
}

// Runs the preset, the common step and the correction together. The switch is set to off on entry,
// although this instrument turns it on by itself.
TEST(ChartInitDtp70, WholeStepGivesEveryPageAStripLength)
{
    TempFolder folder;
    for (int n : {8, 40, 300, 900}) {
        const std::string reference = writeReference(folder, n, {}, "r" + std::to_string(n) + ".it8");
        for (int mode : {0, 1, 2}) {
            Dtp70<WriteCMYK> strip("DTP70");
            ChartParams params = chartRecord(17, 210, 297, reference, mode);
            params.autoLayout = false;
            strip.initChartParams(params);
            const std::string what = std::to_string(n) + " mode " + std::to_string(mode);
            ASSERT_FALSE(params.pages.empty()) << what;
            const double length = params.pages[0].chartWidth;
            // Exact comparison is right here: the length is one of four whole numbers that are
            // assigned, not computed.
            EXPECT_TRUE(length == 90 || length == 209 || length == 217 || length == 227) << what << ": " << length;
            for (const auto& page : params.pages)
                EXPECT_DOUBLE_EQ(page.chartWidth, length) << what;
            // Border, margins and patches fill the strip when the strip is longer
            // than the 8 mm border rule makes them (to the 0.1 mm cut).
            const double border = std::max(params.patchSizeX, 8.0) + std::max(params.gapSizeX, 0.0);
            const double filled = 2 * border + 2 * params.marginLeft
                                  + params.pages[0].columns * (params.patchSizeX + params.gapSizeX) + params.gapSizeX;
            if (params.patchSizeX >= 8) {
                // The tolerance covers two margins, each cut by less than 0.1. Narrower patches
                // are left out, because the border of 8 counts more than the strip really holds:
                // 12 patches of 6 mm add up to 213 on a strip of 209.
                EXPECT_NEAR(filled, length, 0.2 + 1e-9) << what;
            }
        }
    }
}

// The width drops to the next lower one of 6.5, 7, 10, 12.5 and 13, so 12.9 becomes 12.5. A width
// already in the list leaves the chart width alone. Below 6.5 the patch stays as it is, but the
// chart width is worked out anew.
TEST(ChartInitDtp20, PatchWidthSnapAndChartWidth)
{
    struct Case
    {
        double before, gapX;
        int columns;
        double after, width;
        bool changed;
    };
    // Without a gap, 25 columns of 7 mm give 25 x 7 + 2 x 7 + 96 = 285, and 20 of 6.5 mm give 130
    // + 13 + 96 = 239. The ten columns of 6 mm would come to 168 that way and are raised to 195.
    const Case cases[] = {
        // clang-format off
      {8.0, 0.0, 25, 7.0, 285.0, true},    {11.3, 0.0, 15, 10.0, 266.0, true}, {10.0, 0.0, 15, 10.0, 100.0, false},
      {10.0, 2.0, 40, 10.0, 100.0, false}, {6.0, 0.0, 10, 6.0, 195.0, true},   {12.7, 2.0, 12, 12.5, 305.0, true},
      {13.5, 0.0, 5, 13.0, 196.0, true},   {12.9, 0.0, 5, 12.5, 195.0, true},  {6.6, 0.0, 20, 6.5, 239.0, true},
      {6.5, 0.0, 20, 6.5, 100.0, false},   {7.0, 0.0, 20, 7.0, 100.0, false},  {12.5, 0.0, 20, 12.5, 100.0, false},
        // clang-format on
        {13.0, 0.0, 20, 13.0, 100.0, false},
    };
    for (const auto& c : cases) {
        Dtp20<WriteCMYK> strip("DTP20");
        ChartParams params = stripRecord(c.before, c.gapX, c.columns, 2);
        snapDtp20PatchWidth(strip, params);
        const std::string what = std::to_string(c.before) + " x " + std::to_string(c.columns);
        EXPECT_DOUBLE_EQ(params.patchSizeX, c.after) << what;
        for (const auto& page : params.pages)
            EXPECT_DOUBLE_EQ(page.chartWidth, c.width) << what;
        EXPECT_DOUBLE_EQ(params.patchSizeY, 8) << what;
        EXPECT_EQ(params.pages[0].columns, c.columns) << what;
        // The frame parts the page writer reads belong to the width kept.
        const double lead = c.changed ? c.after + 5.5 + c.gapX - 6.5 : 5.5;
        EXPECT_DOUBLE_EQ(strip.stripLead, lead) << what;
    }
}

// The new patch width is stored before the pages are read, so it remains at 7 although the call
// throws. A width of 10 needs no change and returns without looking at the pages, which is why the
// empty list does no harm there.
TEST(ChartInitDtp20, ASnappedWidthWithoutPagesIsRefused)
{
    Dtp20<WriteCMYK> strip("DTP20");
    ChartParams params;
    params.patchSizeX = 8;
    EXPECT_THROW(snapDtp20PatchWidth(strip, params), std::out_of_range);
    EXPECT_DOUBLE_EQ(params.patchSizeX, 7);
    params.patchSizeX = 10;
    EXPECT_NO_THROW(snapDtp20PatchWidth(strip, params));
}

// Runs the whole initialisation for several counts and modes. Widths under 6.5 are accepted
// because the snap has no lower step for them.
TEST(ChartInitDtp20, WholeStepMeasuresWithAnAllowedWidth)
{
    TempFolder folder;
    for (int n : {8, 60, 300}) {
        const std::string reference = writeReference(folder, n, {}, "r" + std::to_string(n) + ".it8");
        for (int mode : {0, 1, 2}) {
            Dtp20<WriteCMYK> strip("DTP20");
            ChartParams params = chartRecord(16, 210, 297, reference, mode);
            strip.initChartParams(params);
            const std::string what = std::to_string(n) + " mode " + std::to_string(mode);
            const double x = params.patchSizeX;
            EXPECT_TRUE(x == 6.5 || x == 7 || x == 10 || x == 12.5 || x == 13 || x < 6.5) << what << ": " << x;
            ASSERT_FALSE(params.pages.empty()) << what;
            for (const auto& page : params.pages) {
                // The range can be checked for every page here because the fitted width is
                // expected to be snapped; with a width already in the list the correction would
                // keep the common step's chart width.
                EXPECT_GE(page.chartWidth, 195) << what;
                EXPECT_LE(page.chartWidth, 305) << what;
                EXPECT_DOUBLE_EQ(page.chartWidth, params.pages[0].chartWidth) << what;
            }
        }
    }
}
