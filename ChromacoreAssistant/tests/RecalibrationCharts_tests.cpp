// The fixed charts of the inline check and recalibration, made at build time
// beside the program: each one a vector page with its reference file, whose
// identity and patches the print world reads back.
#include "Imported/PrintWorld/ChartSheets.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

const std::string kFolder = ZQ_BIN_DIR "/Resources/ProoferRecalibration/";

std::string head(const std::string& path, std::size_t n)
{
    std::ifstream in(path, std::ios::binary);
    std::string text(n, '\0');
    in.read(text.data(), std::streamsize(n));
    text.resize(std::size_t(in.gcount()));
    return text;
}

TEST(RecalibrationChartsTest, EveryChartIsAPageWithItsReferenceBeside)
{
    using Values = std::vector<double>;
    // clang-format off
    const struct { std::string name; std::size_t samples; std::size_t index; Values values; } cases[] = {
        {"test_chart", 40, 0, {0, 0, 0, 0}},
        {"test_chart", 40, 4, {0, 0, 0, 100}},
        {"test_chart", 40, 5, {100, 100, 0, 0}},
        {"test_chart", 40, 39, {100, 50, 0, 75}},
        {"recalibration_chart", 40, 8, {25, 20, 20, 0}},
        {"relinearization_chart", 41, 0, {0, 0, 0, 0}},
        {"relinearization_chart", 41, 1, {10, 0, 0, 0}},
        {"relinearization_chart", 41, 40, {0, 0, 0, 100}},
    };
    // clang-format on
    for (const auto& c : cases) {
        const std::string page = kFolder + c.name + ".pdf";
        EXPECT_EQ(head(page, 5), "%PDF-") << page;
        std::string error;
        // A page is read through the reference file beside it.
        const auto chart = printworld::readChartFile(page, &error);
        ASSERT_TRUE(chart) << page << ": " << error;
        EXPECT_EQ(chart->id, c.name);
        EXPECT_EQ(chart->inks, (std::vector<std::string>{"CMYK_C", "CMYK_M", "CMYK_Y", "CMYK_K"}));
        ASSERT_EQ(chart->samples.size(), c.samples) << c.name;
        EXPECT_EQ(chart->samples[c.index], std::to_string(c.index + 1));
        EXPECT_EQ(chart->values[c.index], c.values) << c.name << " patch " << c.index;
    }
}

TEST(RecalibrationChartsTest, CheckAndRecalibrationPrintTheSamePatches)
{
    const auto check = printworld::readChartFile(kFolder + "test_chart.it8", nullptr);
    const auto recalibration = printworld::readChartFile(kFolder + "recalibration_chart.it8", nullptr);
    ASSERT_TRUE(check && recalibration);
    EXPECT_EQ(check->samples, recalibration->samples);
    EXPECT_EQ(check->values, recalibration->values);
    EXPECT_NE(check->id, recalibration->id);
}

} // namespace
