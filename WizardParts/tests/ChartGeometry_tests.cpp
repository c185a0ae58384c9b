#include "AppServices/TextLookup.h"
#include "WizardParts/ChartGeometry.h"
#include "Imported/HueMeasureUiShared/Meter.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

constexpr int kStrip = Measure::Meter::Strip;
constexpr int kTable = Measure::Meter::Table;

TEST(MeterPatchDimensions, EveryInstrumentTypeHasItsDimensionsAndUnknownTypesHaveNone)
{
    const struct
    {
        int type;
        double minW, minH, defW, defH;
    } cases[] = {
        {Measure::Meter::Handheld, 10, 10, 12, 12},
        {kStrip, 6, 8, 7, 10},
        {kTable, 6, 6, 8, 8},
        {Measure::Meter::Inline, 5, 5, 6, 6},
        {Measure::Meter::NoMeter, 0, 0, 0, 0},
        {17, 0, 0, 0, 0},
        {-1, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const MeterPatchDimensions d(c.type);
        EXPECT_EQ(d.minimumPatchWidth(), c.minW);
        EXPECT_EQ(d.minimumPatchHeight(), c.minH);
        EXPECT_EQ(d.defaultPatchWidth(), c.defW);
        EXPECT_EQ(d.defaultPatchHeight(), c.defH);
    }
    const MeterPatchDimensions none;
    EXPECT_EQ(none.minimumPatchWidth() + none.minimumPatchHeight() + none.defaultPatchWidth()
                  + none.defaultPatchHeight(),
              0.0);
}

// A table instrument on an 80 x 60 mm page holds 5 rows of 8 patches of its
// minimum size (6 mm on a 7 mm pitch within 12 mm margins); its optimum
// layout leaves a 6 mm run-up and so holds 5 rows of 7.
struct LayoutCase
{
    const char* what;
    int type, patchCount;
    double pageW, pageH;
    bool optimum;
    double requestedW, requestedH;
    double patchW, patchH;
    int columns, rows, pages;
};

TEST(MeasureChartLayout, LaysOutRowsColumnsAndPages)
{
    const LayoutCase cases[] = {
        {"fewer patches than a page holds", kTable, 12, 80, 60, false, 0, 0, 6, 6, 8, 2, 1},
        {"several pages", kTable, 100, 80, 60, false, 0, 0, 6, 6, 8, 5, 3},
        {"exactly one page", kTable, 40, 80, 60, false, 0, 0, 6, 6, 8, 5, 1},
        {"one patch more than a page", kTable, 41, 80, 60, false, 0, 0, 6, 6, 8, 5, 2},
        {"less than a row", kTable, 5, 80, 60, false, 0, 0, 6, 6, 5, 1, 1},
        {"optimum layout", kTable, 12, 80, 60, true, 0, 0, 6, 6, 7, 2, 1},
        {"optimum layout over pages", kTable, 71, 80, 60, true, 0, 0, 6, 6, 7, 5, 3},
        {"no patches", kTable, 0, 80, 60, false, 0, 0, 6, 6, 0, 0, 0},
        {"a negative count holds no patches", kTable, -5, 80, 60, false, 0, 0, 6, 6, 0, 0, 0},
        {"requested patch below the minimum is raised", kTable, 12, 80, 60, false, 4, 5, 6, 6, 8, 2, 1},
        {"requested patch above the minimum is kept", kTable, 100, 80, 60, false, 8, 6, 8, 6, 6, 5, 4},
        {"a page too small for one patch", kTable, 12, 20, 20, false, 0, 0, 6, 6, 0, 0, 0},
        {"no instrument", Measure::Meter::NoMeter, 12, 80, 60, false, 0, 0, 0, 0, 0, 0, 0},
        {"strip reader on A4", kStrip, 1000, 210, 297, false, 7, 10, 7, 10, 27, 23, 2},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.what);
        const MeasureChartLayout layout(c.type, c.patchCount, c.pageW, c.pageH, c.optimum, c.requestedW, c.requestedH);
        EXPECT_EQ(layout.meterType(), c.type);
        EXPECT_EQ(layout.pageWidth(), c.pageW);
        EXPECT_EQ(layout.pageHeight(), c.pageH);
        EXPECT_EQ(layout.defaultPatchWidth(), MeterPatchDimensions(c.type).defaultPatchWidth());
        EXPECT_EQ(layout.defaultPatchHeight(), MeterPatchDimensions(c.type).defaultPatchHeight());
        EXPECT_EQ(layout.patchWidth(), c.patchW);
        EXPECT_EQ(layout.patchHeight(), c.patchH);
        EXPECT_EQ(layout.columns(), c.columns);
        EXPECT_EQ(layout.rows(), c.rows);
        EXPECT_EQ(layout.pages(), c.pages);
        EXPECT_EQ(layout.patchCount(), c.patchCount < 0 ? 0 : c.patchCount);
    }
}

TEST(MeasureChartLayout, ARequestedPatchSizeThatIsNotANumberLaysOutNothing)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const MeasureChartLayout layout(kTable, 12, 80, 60, false, nan, 6);
    EXPECT_EQ(layout.columns(), 0);
    EXPECT_EQ(layout.rows(), 0);
    EXPECT_EQ(layout.pages(), 0);
}

TEST(ChartGeometry, PatchesPerPageUseTheMinimumPatch)
{
    EXPECT_EQ(patchesPerChartPage(kTable, 80, 60, false), 40u);
    EXPECT_EQ(patchesPerChartPage(kTable, 80, 60, true), 35u);
    // Without a print device the instrument's whole bed is a page.
    EXPECT_EQ(patchesPerChartPage(kTable, -1, -1, false), 85u * 64u);
    EXPECT_EQ(patchesPerChartPage(Measure::Meter::NoMeter, 80, 60, false), 0u);
    EXPECT_EQ(patchesPerChartPage(kTable, 0, 60, false), 0u);
}

TEST(ChartGeometry, PagesPerSheetCountsTheInstrumentsPagesOnTheSheet)
{
    EXPECT_EQ(chartPagesPerSheet(kTable, 1300, 1000), 4);
    EXPECT_EQ(chartPagesPerSheet(kTable, 210, 297), 1);
    EXPECT_EQ(chartPagesPerSheet(kTable, -1, -1), 1);
    EXPECT_EQ(chartPagesPerSheet(Measure::Meter::NoMeter, 1300, 1000), 0);
}

TEST(ChartGeometry, MaximumColumnsTakeTheGivenPatchWidthOrTheMinimum)
{
    const struct
    {
        int type;
        double width, patchWidth;
        int columns;
    } cases[] = {
        {kTable, 80, 0, 8},   // 6 mm minimum
        {kTable, 80, -2, 8},  // not above 0: the minimum too
        {kTable, 80, 8, 6},   // 9 mm pitch over 56 mm
        {kTable, 80, 4, 0},   // the instrument cannot read 4 mm patches
        {kStrip, 210, 7, 27}, // patches abut along a strip
        {Measure::Meter::NoMeter, 210, 7, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " " + std::to_string(c.patchWidth));
        EXPECT_EQ(maximumChartColumns(c.type, c.width, c.patchWidth), c.columns);
    }
}

TEST(ChartGeometry, InstrumentNamesTranslateBothWays)
{
    const std::vector<std::string> expected = {localizeKey(Measure::Meter::meterName(kStrip)),
                                               localizeKey(Measure::Meter::meterName(kTable))};
    EXPECT_EQ(availableMeterNames(), expected);
    EXPECT_EQ(availableMeterNames(), expected) << "the same list every time";

    for (int type = 1; type <= 4; ++type) {
        const std::string name = Measure::Meter::meterName(type);
        EXPECT_EQ(meterNameForDisplayName(localizeKey(name)), name);
    }
    EXPECT_EQ(meterNameForDisplayName("No such instrument"), "");
    EXPECT_EQ(meterNameForDisplayName(localizeKey(Measure::Meter::meterName(kTable)) + " "), "")
        << "only an exact match counts";
}

} // namespace
