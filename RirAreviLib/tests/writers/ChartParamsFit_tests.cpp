// Refit of the page layouts after an edit: the common operation on an
// instrument with no frame, no margins and page limits that never bind, and
// the DTP20 and DTP70 overrides.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "RirAreviLib/layout/instruments/Dtp20.h"
#include "RirAreviLib/layout/instruments/Dtp70.h"
#include "RirAreviLib/tests/support/TestLayoutBase.h"

namespace {

class OpenLayout : public TestLayoutBase<WriteCMYK>
{
public:
    OpenLayout() : TestLayoutBase<WriteCMYK>("open") {}
    double minimumGapX = 0;
    double minimumGapXRandomized = 0;
    BorderSizeInfo getBorderSizeInfo(ChartParams&) override { return {}; }
    PageSizeInfo getPageSizeInfo(ChartParams&) override { return makePageRange(0, 0, 1e6, 1e6); }
    GapSizeInfo getGapSizeInfo(ChartParams& p) override
    {
        GapSizeInfo g;
        g.v[1] = p.randomizedPatches ? minimumGapXRandomized : minimumGapX;
        return g;
    }
    void getMarginInfo(MarginInfo& a, MarginInfo& b, MarginInfo& c, ChartParams&) override { a = b = c = MarginInfo{}; }
};

// A record whose usable area is height x width, and the record before an edit
// of the patch size (so the layout is recomputed).
ChartParams fitRecord(double height, double width, double patchY, double patchX, int32_t n, bool wholePages)
{
    ChartParams p(0);
    p.pageHeight = height;
    p.pageWidth = width;
    p.patchSizeY = patchY;
    p.patchSizeX = patchX;
    p.patchCount = n;
    p.autoLayout = wholePages;
    return p;
}

ChartParams before(const ChartParams& current)
{
    ChartParams p = current;
    p.patchSizeX = current.patchSizeX + 1;
    return p;
}

struct ExpectedPage
{
    int32_t columns, rows;
    double width, height;
};

void expectPages(const ChartParams& p, const std::vector<ExpectedPage>& pages)
{
    ASSERT_EQ(p.pages.size(), pages.size());
    for (std::size_t i = 0; i < pages.size(); ++i) {
        EXPECT_EQ(p.pages[i].columns, pages[i].columns) << "page " << i;
        EXPECT_EQ(p.pages[i].rows, pages[i].rows) << "page " << i;
        EXPECT_NEAR(p.pages[i].chartWidth, pages[i].width, 1e-9) << "page " << i;
        EXPECT_NEAR(p.pages[i].chartHeight, pages[i].height, 1e-9) << "page " << i;
    }
}

} // namespace

TEST(ChartParamsFit, WorkedGrids)
{
    const struct
    {
        const char* what;
        double height, width, patchY, patchX;
        int32_t n;
        bool wholePages;
        std::vector<ExpectedPage> pages;
        int32_t fittingColumns;
    } cases[] = {
        {"rows of the widest fit", 200, 250, 6, 6, 100, false, {{41, 3, 246.0, 18.0}}, 41},
        {"whole pages: grid without waste", 200, 250, 6, 6, 100, true, {{25, 4, 150.0, 24.0}}, 41},
        {"two-page pass", 50, 50, 10, 10, 31, true, {{4, 4, 40.0, 40.0}, {4, 4, 40.0, 40.0}}, 5},
        {"truncated patch adds a column, last page empty",
         30,
         101,
         6.35,
         6.35,
         250,
         false,
         {{16, 4, 100.8, 25.2}, {16, 4, 100.8, 25.2}, {16, 4, 100.8, 25.2}, {16, 4, 100.8, 25.2}, {16, 0, 100.8, 25.2}},
         16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OpenLayout layout;
        ChartParams current = fitRecord(c.height, c.width, c.patchY, c.patchX, c.n, c.wholePages);
        ChartParams previous = before(current);
        layout.setChartParams(previous, current);
        expectPages(current, c.pages);
        EXPECT_EQ(current.singlePageLayout, 1);
        EXPECT_EQ(current.singlePageColumns, c.fittingColumns);
    }
}

TEST(ChartParamsFit, PatchSizesAreCutToTenthsOnlyWhenTheLayoutIsRecomputed)
{
    OpenLayout layout;
    ChartParams current = fitRecord(200, 250, 8.05, 6.35, 40, false);
    ChartParams previous = before(current);
    layout.setChartParams(previous, current);
    EXPECT_DOUBLE_EQ(current.patchSizeX, 6.3);
    EXPECT_DOUBLE_EQ(current.patchSizeY, 8.0);

    ChartParams unchanged = fitRecord(200, 250, 8.05, 6.35, 40, false);
    ChartParams same = unchanged;
    layout.setChartParams(same, unchanged);
    EXPECT_DOUBLE_EQ(unchanged.patchSizeX, 6.35);
    EXPECT_TRUE(unchanged.pages.empty());
}

TEST(ChartParamsFit, FieldsThatAreNotComparedRecomputeNothing)
{
    OpenLayout layout;
    ChartParams current = fitRecord(200, 250, 6, 6, 100, false);
    current.pages = {PageLayout{1, 2, 3, 4}};
    ChartParams previous = current;
    previous.pageWidth = 500;
    previous.pageHeight = 10;
    previous.patchCount = 3;
    previous.pages = {PageLayout{9, 9, 9, 9}}; // the column setter changes only page 0
    layout.setChartParams(previous, current);
    EXPECT_EQ(current.pages, (std::vector<PageLayout>{PageLayout{1, 2, 3, 4}}));
    EXPECT_EQ(current.singlePageLayout, 0);
}

TEST(ChartParamsFit, RandomizedFlagChange)
{
    {
        // The minimum gap is not above the current gap: the call ends, even
        // though the patch size was edited as well.
        OpenLayout layout;
        layout.minimumGapX = 0.6;
        ChartParams current = fitRecord(200, 250, 6, 6.35, 100, false);
        current.gapSizeX = 1.0;
        ChartParams previous = before(current);
        previous.randomizedPatches = true;
        layout.setChartParams(previous, current);
        EXPECT_TRUE(current.pages.empty());
        EXPECT_DOUBLE_EQ(current.patchSizeX, 6.35);
        EXPECT_DOUBLE_EQ(current.gapSizeX, 1.0);
    }
    {
        // Randomized off on an instrument whose gap is 0 only while randomized:
        // the gap rises to the minimum and the layout is recomputed.
        OpenLayout layout;
        layout.minimumGapX = 1.5;
        layout.minimumGapXRandomized = 0;
        ChartParams current = fitRecord(200, 250, 6, 6, 100, false);
        ChartParams previous = current;
        previous.randomizedPatches = true;
        layout.setChartParams(previous, current);
        EXPECT_DOUBLE_EQ(current.gapSizeX, 1.5);
        ASSERT_EQ(current.pages.size(), 1u);
        // (1.5 + 250) / 7.5 = 33 columns fit, G = 250 / 7.5 = 33.3: 33 columns
        // of 7.5 mm plus one gap, and 4 rows for 100 patches.
        EXPECT_EQ(current.pages[0].columns, 33);
        EXPECT_EQ(current.pages[0].rows, 4);
        EXPECT_DOUBLE_EQ(current.pages[0].chartWidth, 249.0);
    }
}

TEST(ChartParamsFit, SecondRunWithTheSamePairGivesTheSameRecord)
{
    // Patch sizes in whole tenths: the second fit starts from what the first left.
    for (bool wholePages : {false, true}) {
        OpenLayout layout;
        ChartParams current = fitRecord(200, 250, 6, 6, 100, wholePages);
        ChartParams previous = before(current);
        layout.setChartParams(previous, current);
        const ChartParams once = current;
        layout.setChartParams(previous, current);
        EXPECT_EQ(current.pages, once.pages);
        EXPECT_EQ(current.patchSizeX, once.patchSizeX);
    }
}

TEST(ChartParamsFit, NoPatchOrNoRoomIsRefusedBeforeThePagesChange)
{
    const struct
    {
        double height, width, patch;
        int32_t n;
    } cases[] = {{
                     200,
                     250,
                     6,
                     0,
                 },
                 {5, 250, 6, 10},
                 {200, 5, 6, 10},
                 {200, 250, 0, 10},
                 {-10, 250, 6, 10}};
    for (const auto& c : cases) {
        OpenLayout layout;
        ChartParams current = fitRecord(c.height, c.width, c.patch, c.patch, c.n, false);
        current.pages = {PageLayout{1, 1, 1, 1}, PageLayout{2, 2, 2, 2}};
        ChartParams previous = before(current);
        EXPECT_ANY_THROW(layout.setChartParams(previous, current)) << c.height << " x " << c.width;
        EXPECT_EQ(current.pages.size(), 2u);
    }
    OpenLayout layout;
    ChartParams tooSmall = fitRecord(5, 250, 6, 6, 10, false);
    ChartParams previous = before(tooSmall);
    try {
        layout.setChartParams(previous, tooSmall);
        ADD_FAILURE() << "no refusal";
    } catch (eColorCtrlErrors code) {
        EXPECT_EQ(code, eInvalidPageSize);
    }
}

TEST(ChartParamsFit, Dtp20SnapsThePatchWidthInTheDirectionOfTheEdit)
{
    const struct
    {
        double from, to, expected;
        // clang-format off
  } cases[] = {{7.0, 8.0, 10.0},   {10.0, 9.0, 7.0}, {13.0, 14.0, 13.0},
               {14.0, 13.5, 12.5}, {6.5, 6.0, 6.0},  {7.0, 12.5, 12.5}};
    // clang-format on
    for (const auto& c : cases) {
        Dtp20<WriteCMYK> layout("DTP20");
        ChartParams current(0);
        current.pageHeight = 265;
        current.pageWidth = 300;
        current.marginTop = 10;
        current.marginLeft = current.marginRight = 33;
        current.marginBottom = 15;
        current.patchSizeY = 12;
        current.gapSizeY = 0.5;
        current.patchCount = 40;
        current.pages = {PageLayout{100, 200, 5, 8}};
        current.patchSizeX = c.to;
        ChartParams previous = current;
        previous.patchSizeX = c.from;
        layout.setChartParams(previous, current);
        EXPECT_DOUBLE_EQ(current.patchSizeX, c.expected) << c.from << " -> " << c.to;
        // Every page carries page 0's width for its columns and the final patch width.
        const BorderSizeInfo frame = layout.getBorderSizeInfo(current);
        const double width = frame.left + 33 + current.pages[0].columns * current.patchSizeX + 33 + frame.right;
        EXPECT_NEAR(current.pages[0].chartWidth, std::max(195.0, std::min(std::ceil(width * 10 - 1e-9) / 10, 305.0)),
                    0.1001);
    }
}

TEST(ChartParamsFit, Dtp20RecomputesTheWidthForAnEditedColumnCount)
{
    // Only page 0's columns changed (10 -> 20) and the patch width 8 is not a
    // table width: the common part recomputes nothing, the width is snapped
    // down to 7 and page 0's width follows its new columns on every page.
    Dtp20<WriteCMYK> layout("DTP20");
    ChartParams current(0);
    current.marginLeft = current.marginRight = 33;
    current.patchSizeX = 8.0;
    current.pages = {PageLayout{100, 150, 20, 3}, PageLayout{100, 150, 20, 3}};
    ChartParams previous = current;
    previous.pages[0].columns = 10;
    layout.setChartParams(previous, current);
    EXPECT_DOUBLE_EQ(current.patchSizeX, 7.0);
    // Frame at 7 mm: left 1 + (7 + 5.5 - 6.5) + 3 * 10 = 37, right 3 + (7 + 3.5 - 6.5) = 7.
    for (const PageLayout& page : current.pages)
        EXPECT_DOUBLE_EQ(page.chartWidth, 37 + 33 + 20 * 7 + 33 + 7);
    EXPECT_EQ(current.pages[0].columns, 20);
    EXPECT_EQ(current.pages[1].rows, 3);
}

TEST(ChartParamsFit, Dtp70GivesEveryPageAFixedChartWidthAndCentresThePatches)
{
    // Frame (patch, at least 8, + gap) on both sides, minimum side margins
    // 7.5: w = 2 (patch + gap) + 15 + columns (patch + gap) + gap for patches
    // of 8 mm and more.
    const struct
    {
        double patch, gap;
        int32_t columns;
        double chartWidth, side;
    } cases[] = {
        {10, 0, 11, 211, 40.5},   // w = 145
        {8.25, 0, 22, 217, 9.5},  // w = 213
        {8.375, 0, 22, 217, 8.0}, // w = 216: just below 217
        {8, 2, 18, 227, 12.5},    // w = 217 exactly: the widest page
        {8, 2, 19, 227, 7.5},     // w = 227
        {6, 0, 5, 90, 24},        // w = 16 + 15 + 30 = 61
    };
    for (const auto& c : cases) {
        Dtp70<WriteCMYK> layout("DTP70");
        ChartParams current(0);
        current.patchSizeX = c.patch;
        current.gapSizeX = c.gap;
        current.pages = {PageLayout{100, 0, c.columns, 2}, PageLayout{100, 0, c.columns, 1}};
        ChartParams previous = current; // unchanged: the common part ends at once
        layout.setChartParams(previous, current);
        for (const PageLayout& page : current.pages)
            EXPECT_DOUBLE_EQ(page.chartWidth, c.chartWidth) << c.columns;
        EXPECT_NEAR(current.marginLeft, c.side, 1e-9) << c.columns;
        EXPECT_NEAR(current.marginRight, c.side, 1e-9);
        EXPECT_EQ(current.pages[0].rows, 2);
    }
    Dtp70<WriteCMYK> layout("DTP70");
    ChartParams empty(0);
    ChartParams previous = empty;
    EXPECT_THROW(layout.setChartParams(previous, empty), std::out_of_range);
}
