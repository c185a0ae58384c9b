#include "Imported/HueChartShared/ChartData.h"
#include "Imported/HueChartShared/ChartInks.h"
#include "Imported/HueChartShared/ChartObject.h"
#include "Imported/HueChartShared/GridChart.h"
#include "Imported/HueChartShared/InkBookChart.h"
#include "Imported/HueChartShared/MeasureChartGeometry.h"

#include "Imported/CommonBitsShared/CommonBits.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

const std::string kData = std::string(ZQ_TEST_DATA_DIR) + "/";

TEST(ChartInks, ReadsInkNamesReferencesAndMeasuredValuesInFileOrder)
{
    int error = -1;
    const auto inks = TCMS_ChartFileGetInkInfo((kData + "spot-chart.txt").c_str(), &error, {});
    ASSERT_EQ(error, 0) << error_get();
    ASSERT_EQ(inks.size(), 3u);
    EXPECT_EQ(inks[0].name, "PANTONE Warm Red C");
    EXPECT_FALSE(inks[0].ink.IsEmpty());
    EXPECT_EQ(inks[0].ink.bookName, "pms1000c");
    EXPECT_EQ(inks[0].ink.inkName, "Warm Red");
    EXPECT_DOUBLE_EQ(inks[0].density, 1.25);
    EXPECT_TRUE(inks[0].values.empty());

    EXPECT_EQ(inks[1].name, "Calibrated Blue");
    EXPECT_TRUE(inks[1].ink.IsEmpty());
    EXPECT_EQ(inks[1].values.count(0), 0u);
    EXPECT_EQ(inks[1].values.at(1), (std::vector<double>{0.9, 0.8, 0.2}));
    EXPECT_EQ(inks[1].values.at(2), (std::vector<double>{30, 10, -50}));

    EXPECT_EQ(inks[2].name, "Varnish");
    EXPECT_TRUE(inks[2].values.empty());
}

struct BadCase
{
    const char* file;
    const char* reason; // part of the error text
};

TEST(ChartInks, MalformedOrMissingFilesReportAnErrorWithTheirPlace)
{
    const BadCase cases[] = {
        {"bad/unterminated-text.txt", "bad/unterminated-text.txt:3: unterminated text"},
        {"bad/undeclared-ink.txt", ":3: ink not declared: INK_2_NAME"},
        {"bad/bad-number.txt", ":4: not a number: x"},
        {"bad/book-without-ink.txt", "names a book or an ink alone"},
        {"bad/no-ink-count.txt", "no NUMBER_OF_INKS"},
        {"bad/too-many-inks.txt", ":2: bad ink count"},
        {"no-such-chart.txt", "cannot read chart file"},
    };
    for (const auto& c : cases) {
        int error = 0;
        error_clear();
        const auto inks = TCMS_ChartFileGetInkInfo((kData + c.file).c_str(), &error, {});
        EXPECT_NE(error, 0) << c.file;
        EXPECT_TRUE(inks.empty()) << c.file;
        ASSERT_NE(error_get(), nullptr) << c.file;
        EXPECT_NE(std::string(error_get()).find(c.reason), std::string::npos) << c.file << ": " << error_get();
    }
}

// The print file of an overprint chart: a DeviceN page of the press's inks,
// of which only the one that is no process colourant is a spot ink.
TEST(ChartInks, TheLibrarysOwnDeviceNChartGivesItsSpotInkAlone)
{
    const std::filesystem::path folder = std::filesystem::path(ZQ_BIN_DIR) / "ChartInksDeviceN";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    double minimumWidth = 0, minimumHeight = 0, width = 0, height = 0;
    ASSERT_EQ(TCMS_MeasureChartGetDefaultPatchDimensions("TABLE SPECTROPHOTOMETER", minimumWidth, minimumHeight, width,
                                                         height),
              0);
    for (const auto& inks : {std::vector<std::string>{"Cyan", "Magenta", "Yellow", "Black", "Orange"},
                             std::vector<std::string>{"Cyan", "Magenta", "Yellow", "Black"}}) {
        std::shared_ptr<TChart> page(TCMS_MeasureChartNewWithPatches("TABLE SPECTROPHOTOMETER", 1, 2, width, height, 1,
                                                                     0, -1.0, {std::vector<double>(inks.size(), 50.0)},
                                                                     "Overprint"),
                                     TCMS_ChartKill);
        ASSERT_TRUE(page);
        page->inkNames = inks;
        double w = 0, h = 0;
        ASSERT_EQ(TCMS_ChartGetSize(page.get(), &w, &h), 0);
        const std::string base = (folder / ("Overprint " + std::to_string(inks.size()))).string();
        const auto sheets =
            TCMS_MergedChartNew(std::vector<std::vector<std::shared_ptr<TChart>>>{{page}}, base, w + 20, h + 28);
        ASSERT_EQ(sheets.size(), 1u);
        ASSERT_EQ(TCMS_ChartWrite(sheets[0].get(), nullptr, false, {}), 0);
        int error = -1;
        error_clear();
        const auto read = TCMS_ChartFileGetInkInfo((base + ".pdf").c_str(), &error, {});
        ASSERT_EQ(error, 0) << error_get();
        std::vector<std::string> names;
        for (const auto& ink : read)
            names.push_back(ink.name);
        EXPECT_EQ(names, inks.size() == 5 ? std::vector<std::string>{"Orange"} : std::vector<std::string>{});
    }
}

} // namespace
