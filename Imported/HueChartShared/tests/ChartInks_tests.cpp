#include "Imported/HueChartShared/ChartInks.h"

#include "Imported/CommonBitsShared/CommonBits.h"

#include <gtest/gtest.h>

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

} // namespace
