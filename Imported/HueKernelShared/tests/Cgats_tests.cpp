#include "Imported/HueKernelShared/Cgats.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

const char* const kChart = "CGATS.17\nNUMBER_OF_FIELDS 4\nBEGIN_DATA_FORMAT\nSAMPLE_ID LAB_L LAB_A LAB_B\n"
                           "END_DATA_FORMAT\nNUMBER_OF_SETS 2\nBEGIN_DATA\n1 95 0 -2\n2 50 60 -10\nEND_DATA\n";

class CgatsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = std::filesystem::temp_directory_path()
                 / ("cgats-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-"
                    + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::string write(const std::string& name, const std::string& text)
    {
        const auto path = (folder / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    std::filesystem::path folder;
};

std::string slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(CgatsTest, SavesTheChartItReadByteForByte)
{
    TCgats chart(write("in.cgats", kChart).c_str());
    ASSERT_EQ(chart.GetErrorCode(), 0);
    EXPECT_EQ(chart.GetNrPatches(), 2);
    const auto out = (folder / "out.cgats").string();
    EXPECT_EQ(chart.SaveAs(out.c_str()), 0);
    EXPECT_EQ(slurp(out), kChart);
    EXPECT_FALSE(std::filesystem::exists(out + ".tmp"));
}

TEST_F(CgatsTest, ChartFromTextInMemoryReadsAndSavesLikeAFile)
{
    const TCgats chart = TCgats::FromText(kChart);
    ASSERT_EQ(chart.GetErrorCode(), 0);
    EXPECT_EQ(chart.GetNrPatches(), 2);
    EXPECT_EQ(chart.GetText(), kChart);
    const auto out = (folder / "mem.cgats").string();
    EXPECT_EQ(chart.SaveAs(out.c_str()), 0);
    EXPECT_EQ(slurp(out), kChart);
    EXPECT_NE(TCgats::FromText("").GetErrorCode(), 0);
    EXPECT_NE(TCgats::FromText("\x01 not a chart").GetErrorCode(), 0);
}

TEST_F(CgatsTest, ReportsAnErrorForAMissingOrBrokenFile)
{
    TCgats missing((folder / "none.cgats").string().c_str());
    EXPECT_NE(missing.GetErrorCode(), 0);
    EXPECT_FALSE(missing.GetErrorText().empty());
    TCgats broken(write("bad.cgats", "\x01\x02 not a chart").c_str());
    EXPECT_NE(broken.GetErrorCode(), 0);
    EXPECT_NE(broken.SaveAs((folder / "x.cgats").string().c_str()), 0);
    EXPECT_FALSE(std::filesystem::exists(folder / "x.cgats"));
}

TEST_F(CgatsTest, RefusesToSaveOverAFolderOrAFullDevice)
{
    TCgats chart(write("in.cgats", kChart).c_str());
    std::filesystem::create_directory(folder / "sub");
    EXPECT_NE(chart.SaveAs((folder / "sub").string().c_str()), 0);
    EXPECT_TRUE(std::filesystem::is_directory(folder / "sub"));
    EXPECT_NE(chart.SaveAs("/dev/full"), 0);
}

} // namespace

TEST_F(CgatsTest, GivesTheDeviceValuesAndLabOfEverySample)
{
    const TCgats chart = TCgats::FromText("CGATS.17\nNUMBER_OF_FIELDS 6\nBEGIN_DATA_FORMAT\n"
                                          "SAMPLE_ID CMYK_C CMYK_M LAB_L LAB_A LAB_B\nEND_DATA_FORMAT\n"
                                          "NUMBER_OF_SETS 2\nBEGIN_DATA\n1 0 0 95 0 -2\n2 100 50 50 60 -10\n"
                                          "END_DATA\n");
    ASSERT_EQ(chart.GetErrorCode(), 0) << chart.GetErrorText();
    EXPECT_EQ(chart.GetNrProcessColors(0), 2);
    EXPECT_EQ(chart.GetNrSamples(0), 2);
    double device[2] = {-1, -1};
    double lab[3] = {-1, -1, -1};
    ASSERT_EQ(chart.GetCoordinates(0, 1, device), 0);
    ASSERT_EQ(chart.GetLab(0, 1, lab), 0);
    EXPECT_EQ(std::vector<double>(device, device + 2), (std::vector<double>{100, 50}));
    EXPECT_EQ(std::vector<double>(lab, lab + 3), (std::vector<double>{50, 60, -10}));
    // Only data set 0 exists; samples outside the data are refused.
    EXPECT_EQ(chart.GetNrSamples(1), 0);
    EXPECT_EQ(chart.GetNrProcessColors(1), 0);
    EXPECT_EQ(chart.GetCoordinates(0, 2, device), -1);
    EXPECT_EQ(chart.GetLab(0, -1, lab), -1);
    EXPECT_EQ(chart.GetLab(1, 0, lab), -1);

    const TCgats labOnly = TCgats::FromText(kChart);
    EXPECT_EQ(labOnly.GetNrProcessColors(0), 0);
    ASSERT_EQ(labOnly.GetLab(0, 0, lab), 0);
    EXPECT_EQ(lab[0], 95);
    const TCgats deviceOnly = TCgats::FromText("CGATS.17\nNUMBER_OF_FIELDS 2\nBEGIN_DATA_FORMAT\nSAMPLE_ID CMYK_C\n"
                                               "END_DATA_FORMAT\nNUMBER_OF_SETS 1\nBEGIN_DATA\n1 20\nEND_DATA\n");
    EXPECT_EQ(deviceOnly.GetLab(0, 0, lab), -1);
}
