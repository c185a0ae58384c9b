#include "Imported/HueCoreShared/InkBooks.h"
#include "Imported/HueCoreShared/InkModel.h"
#include "Imported/HueCoreShared/Library.h"
#include "Imported/HueCoreShared/OctavaneCharts.h"
#include "Imported/HueCoreShared/ProcessProfiles.h"
#include "Imported/HueCoreShared/SettingsFolderBuilder.h"
#include "Imported/HueKernelShared/Cgats.h"
#include "Imported/HueKernelShared/Measurement.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A seven-ink chart: paper, the four process solids, orange, green and
// violet solids, and orange with magenta.
std::string sevenInkChart()
{
    return "CGATS.17\nINK_SET 15\nNUMBER_OF_FIELDS 11\nBEGIN_DATA_FORMAT\n"
           "SAMPLE_ID 7CLR_1 7CLR_2 7CLR_3 7CLR_4 7CLR_5 7CLR_6 7CLR_7 LAB_L LAB_A LAB_B\n"
           "END_DATA_FORMAT\nNUMBER_OF_SETS 9\nBEGIN_DATA\n"
           "1 0 0 0 0 0 0 0 95 0 -2\n"
           "2 100 0 0 0 0 0 0 55 -37 -50\n"
           "3 0 100 0 0 0 0 0 48 74 -3\n"
           "4 0 0 100 0 0 0 0 89 -5 93\n"
           "5 0 0 0 100 0 0 0 16 0 0\n"
           "6 0 0 0 0 100 0 0 65 55 70\n"
           "7 0 0 0 0 0 100 0 55 -70 20\n"
           "8 0 0 0 0 0 0 100 30 40 -60\n"
           "9 0 100 0 0 100 0 0 45 70 40\n"
           "END_DATA\n";
}

std::string labChart(double shift)
{
    std::ostringstream text;
    text << "CGATS.17\nINK_SET 0\nNUMBER_OF_FIELDS 8\nBEGIN_DATA_FORMAT\n"
            "SAMPLE_ID CMYK_C CMYK_M CMYK_Y CMYK_K LAB_L LAB_A LAB_B\nEND_DATA_FORMAT\nNUMBER_OF_SETS 2\n"
            "BEGIN_DATA\n1 0 0 0 0 "
         << 95 + shift << " 0 0\n2 100 0 0 0 " << 55 + shift << " -37 -50\nEND_DATA\n";
    return text.str();
}

class OctavaneCharts : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path()
              / ("octavanecharts-" + std::to_string(::getpid()) + "-"
                 + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        std::string error;
        ASSERT_TRUE(huecore::buildColourSettings((dir / "cms").string(), (dir / "dgc").string(), &error)) << error;
        lib = TCMS_Init((dir / "cms").c_str(), (dir / "dgc").c_str(), nullptr, false, false);
        ASSERT_TRUE(lib);
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path dir;
    TCMSLibraryPtr lib;
};

TEST_F(OctavaneCharts, SplitsASevenInkChartIntoItsFourSections)
{
    const TCgats chart = TCgats::FromText(sevenInkChart());
    ASSERT_TRUE(chart.IsValid());
    const auto parts = TCMS_CGATSSplitIntoOctavaneSections(lib, &chart);
    ASSERT_EQ(parts.size(), 4u);
    // clang-format off
    const struct { const char* inks; int samples; } expected[] = {
        {"cyan,magenta,yellow,black",   5},  // paper and the four solids
        {"orange,magenta,yellow,black", 6},  // cyan left out, orange and O+M in
        {"cyan,green,yellow,black",     5},
        {"cyan,magenta,violet,black",   5},
    };
    // clang-format on
    for (std::size_t i = 0; i < parts.size(); ++i) {
        std::string names;
        for (const std::string& n : TCMS_CGATSGetInkNames(parts[i].get()))
            names += (names.empty() ? "" : ",") + n;
        EXPECT_EQ(names, expected[i].inks) << i;
        EXPECT_EQ(parts[i]->GetNrSamples(0), expected[i].samples) << i;
        EXPECT_EQ(parts[i]->GetNrProcessColors(0), 4) << i;
    }
    // The extra ink sits in the replaced channel; Lab goes with it.
    double device[4];
    double lab[3];
    ASSERT_EQ(parts[1]->GetCoordinates(0, 5, device), 0);
    EXPECT_DOUBLE_EQ(device[0], 100.0);
    EXPECT_DOUBLE_EQ(device[1], 100.0);
    ASSERT_EQ(parts[1]->GetLab(0, 5, lab), 0);
    EXPECT_NEAR(lab[0], 45.0, 1e-6);
}

TEST_F(OctavaneCharts, AFourInkChartIsNoMultiSectionChart)
{
    const TCgats chart = TCgats::FromText(labChart(0));
    EXPECT_TRUE(TCMS_CGATSSplitIntoOctavaneSections(lib, &chart).empty());
    char error[256] = {};
    EXPECT_EQ(TCMS_CGATSGetNrSamples(&chart, error), 2);
    EXPECT_STREQ(error, "");
    const TCgats bad = TCgats::FromText("nonsense");
    EXPECT_EQ(TCMS_CGATSGetNrSamples(&bad, error), -1);
    EXPECT_STRNE(error, "");
}

TEST_F(OctavaneCharts, InksComeFromTheInkNamesOrTheInkSet)
{
    const TCgats fromSet = TCgats::FromText(labChart(0));
    auto inks = TCMS_CGATSGetInks(lib, &fromSet, true);
    ASSERT_EQ(inks.size(), 4u);
    const char* book = nullptr;
    const char* name = nullptr;
    TInk_GetName(inks[3], &book, &name);
    EXPECT_STRCASEEQ(name, "black");
    for (TInk* ink : inks)
        TInk_Kill(ink);
    std::string named = labChart(0);
    named.replace(named.find("INK_SET 0"), 9, "INK_NAMES \"Cyan,Magenta,Violet,Black\"");
    const TCgats fromNames = TCgats::FromText(named);
    ASSERT_TRUE(fromNames.IsValid());
    EXPECT_EQ(TCMS_CGATSGetInkNames(&fromNames), (std::vector<std::string>{"cyan", "magenta", "violet", "black"}));
}

TEST_F(OctavaneCharts, DeviationsFromTheAverageFollowTheInputOrder)
{
    const TCgats a = TCgats::FromText(labChart(0));
    const TCgats b = TCgats::FromText(labChart(2));
    const TCgats c = TCgats::FromText(labChart(10));
    // Average L shift is 4: deviations 4, 2 and 6.
    const auto deviations =
        TCMS_CGATSAverageAndCompare(lib, {const_cast<TCgats*>(&a), const_cast<TCgats*>(&b), const_cast<TCgats*>(&c)});
    ASSERT_EQ(deviations.size(), 3u);
    EXPECT_NEAR(deviations[0], 4.0, 1e-9);
    EXPECT_NEAR(deviations[1], 2.0, 1e-9);
    EXPECT_NEAR(deviations[2], 6.0, 1e-9);
    EXPECT_TRUE(TCMS_CGATSAverageAndCompare(lib, {}).empty());
}

TEST_F(OctavaneCharts, SampleListsAndNewChartsRoundTripTheDeviceValues)
{
    const TCgats chart = TCgats::FromText(labChart(0));
    int samples = 0;
    int channels = 0;
    double** values = nullptr;
    char error[256] = {};
    ASSERT_EQ(TCMS_CGATSGetSampleList(&chart, &samples, &channels, &values, error), 0);
    ASSERT_EQ(samples, 2);
    ASSERT_EQ(channels, 4);
    EXPECT_DOUBLE_EQ(values[1][0], 0.0); // full cyan
    EXPECT_DOUBLE_EQ(values[1][1], 1.0); // no magenta
    double lab0[3] = {95, 0, 0};
    double lab1[3] = {55, -37, -50};
    double* labs[2] = {lab0, lab1};
    const char* names[4] = {"cyan", "magenta", "yellow", "black"};
    const char* books[4] = {"process", "process", "process", "process"};
    std::unique_ptr<TCgats> made(TCMS_CGATSNewSpot(lib, 0, 1, samples, channels, names, books, values, labs, nullptr,
                                                   nullptr, 0, nullptr, error));
    for (int s = 0; s < samples; ++s)
        delete[] values[s];
    delete[] values;
    ASSERT_NE(made, nullptr) << error;
    double device[4];
    ASSERT_EQ(made->GetCoordinates(0, 1, device), 0);
    EXPECT_DOUBLE_EQ(device[0], 100.0);
    EXPECT_EQ(made->GetText().find("SPECTRAL_"), std::string::npos);
    EXPECT_EQ(TCMS_CGATSNewSpot(lib, 0, 1, 1, 4, names, books, nullptr, labs, nullptr, nullptr, 0, nullptr, error),
              nullptr);
}

TEST_F(OctavaneCharts, TheSectionsProfilePrintsDarkerWithMoreInk)
{
    const TCgats chart = TCgats::FromText(labChart(0));
    TProc* proc = TCMS_ProcNewImportOctavane(lib, {const_cast<TCgats*>(&chart)}, 15, 0, "_tmp_sections", 0);
    ASSERT_NE(proc, nullptr);
    EXPECT_EQ(TCMS_ProcGetChannels(proc), 7);
    const double paper[7] = {1, 1, 1, 1, 1, 1, 1};
    const double black[7] = {1, 1, 1, 0, 1, 1, 1};
    std::unique_ptr<TOneMeasurement> white(TCMS_ProcToMeasurement(proc, paper));
    std::unique_ptr<TOneMeasurement> dark(TCMS_ProcToMeasurement(proc, black));
    ASSERT_TRUE(white && dark);
    const double d50[3] = {0.9642, 1.0, 0.8249};
    double lw[3];
    double lk[3];
    white->GetLab(0, 0, d50, lw);
    dark->GetLab(0, 0, d50, lk);
    EXPECT_GT(lw[0], lk[0] + 40);
    TCMS_ProcKill(proc);
    EXPECT_EQ(TCMS_ProcNewImportOctavane(lib, {}, 15, 0, "_tmp_none", 0), nullptr);
}

} // namespace
