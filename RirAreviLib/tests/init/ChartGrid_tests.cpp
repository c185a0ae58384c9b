// Page-grid arithmetic: rounding, the grid search against a plain scan of
// every candidate, and the two column searches.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "RirAreviLib/init/ChartGrid.h"
#include "RirAreviLib/core/ColorCtrlErrors.h"

using namespace chart_grid;

namespace {

// Every grid of the fitted bounds in scan order, one pass per page count:
// the shape of the search as it is described, without any shortcut.
Grid scanEveryGrid(Grid fitted, int64_t n, int64_t pagesOnEntry)
{
    Grid grid = fitted;
    int64_t best = static_cast<int64_t>(fitted.columns) * fitted.rows;
    auto pass = [&](int64_t p) {
        for (int64_t i = fitted.columns; i >= 1; --i)
            for (int64_t j = fitted.rows; j >= 1; --j) {
                const int64_t spare = p * i * j - n;
                if (spare >= 0 && spare < best) {
                    best = spare;
                    if (static_cast<double>(i) / static_cast<double>(j) > 0.8 || i > 5)
                        grid = {static_cast<int32_t>(i), static_cast<int32_t>(j)};
                }
            }
    };
    pass(pagesOnEntry);
    if (best >= 18)
        pass(pagesOnEntry + 1);
    return grid;
}

} // namespace

TEST(ChartGrid, TruncatesTowardZeroAndRefusesCountsNoPageCanHave)
{
    EXPECT_EQ(truncateCount(23.35), 23);
    EXPECT_EQ(truncateCount(-0.9), 0);
    EXPECT_EQ(truncateCount(-6.5), -6);
    for (double bad : {1e300, -1e300, std::nan(""), HUGE_VAL, 2147483648.0}) {
        try {
            truncateCount(bad);
            ADD_FAILURE() << bad;
        } catch (eColorCtrlErrors code) {
            EXPECT_EQ(code, eInvalidPageSize);
        }
    }
}

TEST(ChartGrid, RoundsPatchSizesDownAndChartSizesUpToTenths)
{
    struct Case
    {
        double value, down, up;
    };
    const Case cases[] = {{8.0, 8.0, 8.0},    {9.45, 9.4, 9.5},        {19.45, 19.4, 19.5},
                          {69.5, 69.5, 69.5}, {108.035, 108.0, 108.1}, {149.435, 149.4, 149.5}};
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(floorTenth(c.value), c.down) << c.value;
        EXPECT_DOUBLE_EQ(ceilTenth(c.value), c.up) << c.value;
    }
}

TEST(ChartGrid, ClampsWithTheMinimumWinningWhenBoundsCross)
{
    EXPECT_DOUBLE_EQ(clampToRange(10, 31, 218), 31);
    EXPECT_DOUBLE_EQ(clampToRange(300, 31, 218), 218);
    EXPECT_DOUBLE_EQ(clampToRange(100, 31, 218), 100);
    EXPECT_DOUBLE_EQ(clampToRange(100, 150, 120), 150);
}

TEST(ChartGrid, CeilDivRoundsUpForEitherSign)
{
    EXPECT_EQ(ceilDiv(600, 23), 27);
    EXPECT_EQ(ceilDiv(46, 23), 2);
    EXPECT_EQ(ceilDiv(-10, 10), -1);
    EXPECT_EQ(ceilDiv(-11, 10), -1);
    EXPECT_EQ(ceilDiv(0, 7), 0);
}

TEST(ChartGrid, GridSearchOfTheWorkedExamples)
{
    struct Case
    {
        int64_t n, pages;
        Grid expected;
    };
    const Case cases[] = {
        {100, 0, {20, 5}},  // one page: 20 x 5 holds 100 exactly
        {600, 0, {23, 22}}, // no one-page grid holds 600: the fitted grid stays
        {600, 2, {20, 15}}, // two layouts on entry: 2 x 20 x 15
        {507, 0, {23, 22}}, {10, 0, {10, 1}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(searchGrid({23, 22}, c.n, c.pages), c.expected) << c.n << " " << c.pages;
}

TEST(ChartGrid, GridSearchMatchesAScanOfEveryCandidate)
{
    std::mt19937 random(20261216);
    for (int trial = 0; trial < 3000; ++trial) {
        const Grid fitted{std::uniform_int_distribution<int>(1, 30)(random),
                          std::uniform_int_distribution<int>(1, 30)(random)};
        const int64_t n = std::uniform_int_distribution<int>(1, 1000)(random);
        const int64_t pages = std::uniform_int_distribution<int>(0, 3)(random);
        EXPECT_EQ(searchGrid(fitted, n, pages), scanEveryGrid(fitted, n, pages))
            << fitted.columns << "x" << fitted.rows << " n=" << n << " pages=" << pages;
    }
}

TEST(ChartGrid, TallNarrowGridsAreNotTakenButStillLowerTheSpareCount)
{
    // 3 x 4 holds 12 exactly, but 3 / 4 is not above 0.8 and 3 columns are not
    // more than 5: the fitted grid stays, and no later grid can do better.
    EXPECT_EQ(searchGrid({3, 6}, 12, 0), (Grid{3, 6}));
    // 3 patches: 5 x 1, 4 x 1, then 3 x 1 with no empty place.
    EXPECT_EQ(searchGrid({5, 4}, 3, 0), (Grid{3, 1}));
    // Equal spare counts keep the first grid found (more columns first).
    EXPECT_EQ(searchGrid({6, 6}, 12, 0), (Grid{6, 2}));
}

TEST(ChartGrid, OneMorePageIsTriedOnlyWhileEighteenOrMorePlacesStayEmpty)
{
    // The fitted 4 x 4 grid leaves 16 places of its own: no page is tried.
    EXPECT_EQ(searchGrid({4, 4}, 3, 0), (Grid{4, 4}));
    // One layout on entry: 3 patches on one page of 4 x 4 leave 13, so no
    // second page is tried, and the one-page grid is 3 x 1.
    EXPECT_EQ(searchGrid({4, 4}, 3, 1), (Grid{3, 1}));
    // 40 patches on one 6 x 6 page do not fit; 36 places stay the best, so
    // two pages are tried: 2 x 5 x 4 hold them exactly.
    EXPECT_EQ(searchGrid({6, 6}, 40, 1), (Grid{5, 4}));
    EXPECT_EQ(searchGrid({6, 6}, 40, 0), (Grid{6, 6}));
    // 13 patches do not fit one page of 3 x 3, whose 9 places are fewer than
    // 18: two pages are not tried, and the fitted grid stays.
    EXPECT_EQ(searchGrid({3, 3}, 13, 1), (Grid{3, 3}));
}

TEST(ChartGrid, ColumnChoice)
{
    struct Case
    {
        int32_t fitted, need, n, current, expected;
    };
    const Case cases[] = {
        {23, 20, 100, 23, 20},                      // first divisor from the top, down to need
        {23, 23, 600, 23, 23},                      // range of one: fewest empty places is 23 itself
        {23, 23, 507, 23, 23}, {23, 1, 10, 23, 10}, // fewer patches than columns: one row
        {20, 10, 97, 20, 14},                       // no divisor down to 10: 14 leaves 1 empty place
        {10, 11, 50, 7, 7},                         // need above the fitted columns: the count stays
        {12, 1, 35, 12, 7},                         // 7 divides 35 and lies within half of 12
        {16, 1, 35, 16, 12},                        // 7 lies below half of 16: 12 leaves 1 empty, as 9 does later
    };
    for (const auto& c : cases)
        EXPECT_EQ(chooseColumns(c.fitted, c.need, c.n, c.current), c.expected) << c.fitted << " " << c.n;
}

TEST(ChartGrid, ColumnChoiceWithEarlyStop)
{
    struct Case
    {
        int32_t fitted, need, n, current, expected;
    };
    const Case cases[] = {
        {15, 3, 50, 15, 13},   // stops at 13: 11 left in the last row, more than 13 - 4
        {15, 5, 100, 15, 15},  // 100 mod 15 = 10 > 15 - 7
        {15, 1, 8, 15, 8},     // fewer than the fitted columns
        {22, 8, 100, 22, 20},  // 22 and 21 recorded, 20 divides
        {22, 2, 23, 22, 12},   // 12: 11 left, lacks 1 < 2
        {34, 11, 250, 34, 32}, // 32: 26 left, lacks 6 < 8
        {22, 22, 500, 22, 22}, // rows at full width 23 exceed every gap
    };
    for (const auto& c : cases)
        EXPECT_EQ(chooseColumnsEarlyStop(c.fitted, c.need, c.n, c.current), c.expected) << c.fitted << " " << c.n;
}
