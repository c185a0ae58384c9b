// Chart parameter initialisation through the front end: every instrument
// class lays out a chart from the factory, and a page too small for the
// chart gives an error code and drops the instrument, never a signal.
#include <gtest/gtest.h>

#include <cmath>

#include "RirAreviLib/core/ColorCtrlErrors.h"
#include "RirAreviLib/frontend/RirArevi.h"
#include "RirAreviLib/tests/support/ChartInitTestFiles.h"

using chartdata_test::TempFolder;
using chartinit_test::chartRecord;
using chartinit_test::writeReference;

namespace {

// clang-format off
const int32_t kEveryInstrument[] = {2,  5,  11, 13, 14, 15, 16, 17, 19, 20, 21, 22, 23, 25, 26, 27,
                                    28, 31, 32, 33, 34, 35, 36, 37, 40, 41, 45, 46, 47, 0,  3,  29};
// clang-format on

int initialise(int32_t id, ChartParams& params, bool& dropped)
{
    ChartInstrument* chart = nullptr;
    CreateRirArevi(id, "chart", &chart, params.colorMode);
    EXPECT_NE(chart, nullptr) << id;
    const int result = InitChartParams(&chart, params);
    dropped = chart == nullptr;
    DestroyRirArevi(&chart, params.colorMode);
    return result;
}

} // namespace

TEST(ChartInitFrontEnd, EveryInstrumentLaysOutASmallChart)
{
    TempFolder folder;
    const std::string reference = writeReference(folder, 24);
    for (int32_t id : kEveryInstrument) {
        ChartParams params = chartRecord(id, 297, 420, reference, 1);
        bool dropped = false;
        EXPECT_EQ(initialise(id, params, dropped), 0) << id;
        EXPECT_FALSE(dropped) << id;
        ASSERT_FALSE(params.pages.empty()) << id;
        int64_t places = 0;
        for (const auto& page : params.pages) {
            places += static_cast<int64_t>(page.rows) * page.columns;
            EXPECT_GT(page.chartWidth, 0) << id;
            EXPECT_GT(page.chartHeight, 0) << id;
        }
        EXPECT_GE(places, params.patchCount) << id;
        EXPECT_GE(params.patchCount, 24) << id;
    }
}

TEST(ChartInitFrontEnd, PagesWithoutRoomAreRefusedByEveryInstrument)
{
    TempFolder folder;
    const std::string reference = writeReference(folder, 24);
    const double pages[][2] = {{1, 1}, {0, 0}, {-100, 297}, {20, 20}, {std::nan(""), 297}, {297, std::nan("")}};
    for (int32_t id : kEveryInstrument) {
        for (const auto& page : pages) {
            ChartParams params = chartRecord(id, page[0], page[1], reference, 1);
            bool dropped = false;
            EXPECT_EQ(initialise(id, params, dropped), eInvalidPageSize) << id << " on " << page[0] << " x " << page[1];
            EXPECT_TRUE(dropped) << id;
        }
    }
}

TEST(ChartInitFrontEnd, OddPagesGiveAChartOrAnErrorCode)
{
    TempFolder folder;
    const std::string reference = writeReference(folder, 24);
    const double pages[][2] = {{50, 500}, {500, 30}, {1e6, 1e6}, {1e300, 1e300}, {HUGE_VAL, 297}, {90, 90}};
    for (int32_t id : kEveryInstrument) {
        for (const auto& page : pages) {
            ChartParams params = chartRecord(id, page[0], page[1], reference, 1);
            bool dropped = false;
            const int result = initialise(id, params, dropped);
            const std::string what =
                std::to_string(id) + " on " + std::to_string(page[0]) + " x " + std::to_string(page[1]);
            if (result == 0) {
                EXPECT_FALSE(dropped) << what;
                ASSERT_FALSE(params.pages.empty()) << what;
                EXPECT_GT(params.pages[0].columns, 0) << what;
                EXPECT_GT(params.pages[0].rows, 0) << what;
            } else {
                EXPECT_TRUE(result == eInvalidPageSize || result == eDivisionByZero) << what << ": " << result;
                EXPECT_TRUE(dropped) << what;
            }
        }
    }
}

TEST(ChartInitFrontEnd, NarrowPagesOfThePrinterLayoutsAndTheCommonPathAreRefused)
{
    TempFolder folder;
    const std::string reference = writeReference(folder, 24);
    struct Case
    {
        int32_t id;
        double width, height;
    };
    const Case cases[] = {{5, 12, 297},  {5, 210, 20},  {40, 80, 400},  {41, 300, 60}, {45, 87, 594},
                          {45, 420, 70}, {46, 55, 297}, {46, 210, 150}, {47, 80, 594}, {47, 420, 70},
                          {2, 70, 297},  {16, 60, 297}, {14, 5, 297},   {28, 60, 297}, {3, 15, 15}};
    for (const auto& c : cases) {
        ChartParams params = chartRecord(c.id, c.width, c.height, reference, 1);
        bool dropped = false;
        EXPECT_EQ(initialise(c.id, params, dropped), eInvalidPageSize)
            << c.id << " on " << c.width << " x " << c.height;
        EXPECT_TRUE(dropped) << c.id;
        EXPECT_EQ(params.patchCount, 24) << c.id;
    }
}

TEST(ChartInitFrontEnd, EmptyReferencePathSucceedsWithNothingLaidOut)
{
    for (int32_t id : kEveryInstrument) {
        if (id == 16 || id == 17)
            continue; // their strip corrections need page 0
        ChartParams params = chartRecord(id, 210, 297, "", 1);
        bool dropped = false;
        EXPECT_EQ(initialise(id, params, dropped), 0) << id;
        EXPECT_FALSE(dropped) << id;
        EXPECT_TRUE(params.pages.empty()) << id;
        EXPECT_EQ(params.patchCount, 0) << id;
    }
    for (int32_t id : {16, 17}) {
        ChartParams params = chartRecord(id, 210, 297, "", 1);
        bool dropped = false;
        EXPECT_EQ(initialise(id, params, dropped), eInvalidInitChartParams) << id;
        EXPECT_TRUE(dropped) << id;
    }
}

TEST(ChartInitFrontEnd, FiveColourWarmUpHasNoInstrument)
{
    ChartInstrument* chart = nullptr;
    CreateRirArevi(3, "warm-up", &chart, 5);
    EXPECT_EQ(chart, nullptr);
    ChartParams params(5);
    EXPECT_EQ(InitChartParams(&chart, params), eInvalidMeasurementHandle);
}
