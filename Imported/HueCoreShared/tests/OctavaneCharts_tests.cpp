/*
 * Builds small CGATS charts as text, parses them with TCgats::FromText and checks what the TCMS
 * chart functions make of them: splitting a seven-ink chart into four-ink sections, averaging,
 * comparing, resampling, listing samples and building a profile. The text helpers use simple
 * formulas for Lab, so expected results can be worked out by hand. The library handle comes from
 * the fixture, which builds a settings folder in a temporary directory before each test body and
 * removes it afterwards. Device values appear in two scales: ink percent in chart text and
 * GetCoordinates, and fractions where 1 means no ink in the sample lists and profile calls.
 */
#include "Imported/HueCoreShared/InkBooks.h"
#include "Imported/HueCoreShared/InkModel.h"
#include "Imported/HueCoreShared/Library.h"
#include "Imported/HueCoreShared/OctavaneCharts.h"
#include "Imported/HueCoreShared/ProcessProfiles.h"
#include "Imported/HueCoreShared/SettingsFolderBuilder.h"
#include "Imported/HueKernelShared/Cgats.h"
#include "Imported/HueKernelShared/Measurement.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A seven-ink chart: paper, the four process solids, orange, green and
// violet solids, and orange with magenta.
// CMYKOGV, by default in today's numbering.
std::string sevenInkChart(const std::string& inkSet = "INK_SET 18\nINK_SET_NUMBERING 2\n")
{
    // The inkSet text goes straight into the header, so it must bring its own line ends. The 11
    // fields are the sample number, seven inks and three Lab values, and the set count must stay
    // equal to the 9 rows below.
    return "CGATS.17\n" + inkSet
           + "NUMBER_OF_FIELDS 11\nBEGIN_DATA_FORMAT\n"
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

// Gives a four-ink chart with just two patches, paper and full cyan, and no spectra. The shift is
// added to L of both patches and leaves a and b alone, so two charts differ by exactly the
// difference of their shifts: labChart(0) and labChart(2) are 2 units apart at either patch.
std::string labChart(double shift)
{
    std::ostringstream text;
    text << "CGATS.17\nINK_SET 0\nNUMBER_OF_FIELDS 8\nBEGIN_DATA_FORMAT\n"
            "SAMPLE_ID CMYK_C CMYK_M CMYK_Y CMYK_K LAB_L LAB_A LAB_B\nEND_DATA_FORMAT\nNUMBER_OF_SETS 2\n"
            "BEGIN_DATA\n1 0 0 0 0 "
         << 95 + shift << " 0 0\n2 100 0 0 0 " << 55 + shift << " -37 -50\nEND_DATA\n";
    return text.str();
}

// A four-ink chart from rows of C, M, Y, K (percent) and L, a, b, with two
// spectral bands that follow L (L / 100 and L / 200).
std::string rowsChart(const std::vector<std::array<double, 7>>& rows, const std::string& header = "INK_SET 0\n")
{
    std::ostringstream text;
    // Ten fields: the sample number, four inks, three Lab values and two bands. The header
    // argument must end in a newline, because the field count follows it directly.
    text << "CGATS.17\n"
         << header
         << "NUMBER_OF_FIELDS 10\nBEGIN_DATA_FORMAT\n"
            "SAMPLE_ID CMYK_C CMYK_M CMYK_Y CMYK_K LAB_L LAB_A LAB_B SPECTRAL_NM400 SPECTRAL_NM700\n"
            "END_DATA_FORMAT\nNUMBER_OF_SETS "
         << rows.size() << "\nBEGIN_DATA\n";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        text << i + 1;
        for (double v : rows[i])
            text << ' ' << v;
        // Index 4 of a row is L, after the four inks. A paper row with L 95 gets the bands 0.95
        // and 0.475, so a test can tell from the bands alone which L they were computed from.
        text << ' ' << rows[i][4] / 100 << ' ' << rows[i][4] / 200 << '\n';
    }
    text << "END_DATA\n";
    return text.str();
}

// A cyan ramp of the given levels (percent) with L falling linearly from
// 95 at paper by 0.4 per percent, plus a magenta solid.
std::string cyanRamp(const std::vector<double>& levels, double shift = 0.0)
{
    std::vector<std::array<double, 7>> rows;
    for (double c : levels)
        rows.push_back({c, 0, 0, 0, 95 - 0.4 * c + shift, -0.3 * c, 0});
    // The magenta solid comes last, so its sample index equals the number of cyan levels. It takes
    // the shift in L too, and it makes the patch count one more than the level count: levels 0, 50
    // and 100 give 4 patches.
    rows.push_back({0, 100, 0, 0, 48 + shift, 74, -3});
    return rowsChart(rows);
}

// Reads Lab of one patch, counted from 0, in the first data section. It uses EXPECT because the
// ASSERT macros return without a value and so can't stand in a function that returns one; a failed
// read is reported and the test goes on.
std::vector<double> labOf(const TCgats& chart, int sample)
{
    std::vector<double> lab(3, 0.0);
    EXPECT_EQ(chart.GetLab(0, sample, lab.data()), 0);
    return lab;
}

// Reads the ink percentages of one patch. The buffer holds four channels, so this is for four-ink
// charts; the seven-ink chart would need a longer one.
std::vector<double> deviceOf(const TCgats& chart, int sample)
{
    std::vector<double> device(4, 0.0);
    EXPECT_EQ(chart.GetCoordinates(0, sample, device.data()), 0);
    return device;
}

// Gives each test its own settings folder and a library opened on it. The lib member is released
// when the fixture is destroyed, which comes after TearDown has already deleted the folder.
class OctavaneCharts : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id and the test name together keep test processes that run at the same time
        // out of each other's folders.
        dir = fs::temp_directory_path()
              / ("octavanecharts-" + std::to_string(::getpid()) + "-"
                 + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run with the same process id may have left. A failed ASSERT in
        // SetUp makes the framework skip the test body, so the tests can use lib without checking
        // it again.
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

// Each extra ink takes the place of one process ink, and a section keeps just the patches printed
// with its own four inks. Paper therefore lands in all four sections, and orange with magenta only
// in the one that has both.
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
        // Joins the names with commas so that one string comparison checks both the inks and their
        // channel order.
        std::string names;
        for (const std::string& n : TCMS_CGATSGetInkNames(parts[i].get()))
            names += (names.empty() ? "" : ",") + n;
        EXPECT_EQ(names, expected[i].inks) << i;
        EXPECT_EQ(parts[i]->GetNrSamples(0), expected[i].samples) << i;
        EXPECT_EQ(parts[i]->GetNrProcessColors(0), 4) << i;
    }
    // The extra ink sits in the replaced channel; Lab goes with it.
    double device[4];
    // Sample 5 of the orange section is the last row of the source chart, orange 100 with magenta
    // 100 and L 45. Orange is read from channel 0, where cyan was.
    double lab[3];
    ASSERT_EQ(parts[1]->GetCoordinates(0, 5, device), 0);
    EXPECT_DOUBLE_EQ(device[0], 100.0);
    EXPECT_DOUBLE_EQ(device[1], 100.0);
    ASSERT_EQ(parts[1]->GetLab(0, 5, lab), 0);
    EXPECT_NEAR(lab[0], 45.0, 1e-6);
}

// A chart written before the sets had today's numbers names CMYKOGV 15.
TEST_F(OctavaneCharts, AnUnmarkedSevenInkChartSplitsAsItDidWhenItWasWritten)
{
    // This header has INK_SET 15 and no INK_SET_NUMBERING line, and the reader turns it into 18,
    // the number the default header uses. The split then has to give the same sections as for a
    // marked chart.
    const TCgats chart = TCgats::FromText(sevenInkChart("INK_SET 15\n"));
    ASSERT_EQ(chart.GetInkSetNumber(), 18);
    const auto parts = TCMS_CGATSSplitIntoOctavaneSections(lib, &chart);
    ASSERT_EQ(parts.size(), 4u);
    std::string names;
    for (const std::string& n : TCMS_CGATSGetInkNames(parts[1].get()))
        names += (names.empty() ? "" : ",") + n;
    EXPECT_EQ(names, "orange,magenta,yellow,black");
    // The CMYK section names its set in today's numbering, marked.
    EXPECT_EQ(TCgats::FromText(parts[0]->GetText()).GetInkSetNumber(), 0);
    // Reading back number 0 would not show that the marker was written, so the text itself is
    // searched for it.
    EXPECT_NE(parts[0]->GetText().find("INK_SET_NUMBERING 2\n"), std::string::npos) << parts[0]->GetText();
}

// An empty result is the answer for a chart that has no extra inks. The second half checks the
// count function's error reporting: a readable chart leaves the buffer empty, an unreadable one
// gives -1 and a message.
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
    // The inks come back as raw pointers that the caller must release, which the loop with
    // TInk_Kill does after the name has been compared. Channel order is kept, so index 3 is black.
    auto inks = TCMS_CGATSGetInks(lib, &fromSet, true);
    ASSERT_EQ(inks.size(), 4u);
    const char* book = nullptr;
    const char* name = nullptr;
    TInk_GetName(inks[3], &book, &name);
    EXPECT_STRCASEEQ(name, "black");
    for (TInk* ink : inks)
        TInk_Kill(ink);
    std::string named = labChart(0);
    // The 9 is the length of "INK_SET 0", so the whole keyword and its value give way to the name
    // list. The names are written with capitals and expected back in lower case.
    named.replace(named.find("INK_SET 0"), 9, "INK_NAMES \"Cyan,Magenta,Violet,Black\"");
    const TCgats fromNames = TCgats::FromText(named);
    ASSERT_TRUE(fromNames.IsValid());
    EXPECT_EQ(TCMS_CGATSGetInkNames(&fromNames), (std::vector<std::string>{"cyan", "magenta", "violet", "black"}));
}

// The three charts differ in L alone, by the same amount at both patches, so the colour difference
// to the average is simply the distance in L: shifts 0, 2 and 10 average to 4. The unequal values
// 4, 2 and 6 would show a changed order. No charts give no deviations.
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
    // The list is allocated by the call, one array per sample plus the outer array of pointers,
    // and both levels are freed here with delete[].
    double** values = nullptr;
    char error[256] = {};
    ASSERT_EQ(TCMS_CGATSGetSampleList(&chart, &samples, &channels, &values, error), 0);
    ASSERT_EQ(samples, 2);
    ASSERT_EQ(channels, 4);
    // Sample lists hold fractions that run against the ink: 100 percent in the chart becomes 0.0
    // and 0 percent becomes 1.0.
    EXPECT_DOUBLE_EQ(values[1][0], 0.0); // full cyan
    EXPECT_DOUBLE_EQ(values[1][1], 1.0); // no magenta
    double lab0[3] = {95, 0, 0};
    double lab1[3] = {55, -37, -50};
    double* labs[2] = {lab0, lab1};
    const char* names[4] = {"cyan", "magenta", "yellow", "black"};
    const char* books[4] = {"process", "process", "process", "process"};
    std::unique_ptr<TCgats> made(TCMS_CGATSNewSpot(lib, 0, 1, samples, channels, names, books, values, labs, nullptr,
                                                   nullptr, 0, nullptr, error));
    // Freed before the ASSERT on the new chart, since a failed ASSERT leaves the function at once
    // and would leak the list.
    for (int s = 0; s < samples; ++s)
        delete[] values[s];
    delete[] values;
    ASSERT_NE(made, nullptr) << error;
    double device[4];
    ASSERT_EQ(made->GetCoordinates(0, 1, device), 0);
    // The 0.0 passed in for cyan is back at 100 percent, so the inversion is undone on the way
    // into the new chart.
    EXPECT_DOUBLE_EQ(device[0], 100.0);
    // No spectra were handed over, so the new chart must not have any spectral fields. The call
    // after it shows that null device values give a null result and no chart.
    EXPECT_EQ(made->GetText().find("SPECTRAL_"), std::string::npos);
    EXPECT_EQ(TCMS_CGATSNewSpot(lib, 0, 1, 1, 4, names, books, nullptr, labs, nullptr, nullptr, 0, nullptr, error),
              nullptr);
}

TEST_F(OctavaneCharts, TheSectionsProfilePrintsDarkerWithMoreInk)
{
    const TCgats chart = TCgats::FromText(labChart(0));
    // The single chart passed in is a four-ink one, yet the profile has seven channels. The
    // profile is a raw pointer and is released with TCMS_ProcKill at the end of the test.
    TProc* proc = TCMS_ProcNewImportOctavane(lib, {const_cast<TCgats*>(&chart)}, 15, 0, "_tmp_sections", 0);
    ASSERT_NE(proc, nullptr);
    EXPECT_EQ(TCMS_ProcGetChannels(proc), 7);
    const double paper[7] = {1, 1, 1, 1, 1, 1, 1};
    // Profile input uses the inverted scale, so the 0 at index 3 is full black and the ones are
    // inks left out.
    const double black[7] = {1, 1, 1, 0, 1, 1, 1};
    std::unique_ptr<TOneMeasurement> white(TCMS_ProcToMeasurement(proc, paper));
    std::unique_ptr<TOneMeasurement> dark(TCMS_ProcToMeasurement(proc, black));
    ASSERT_TRUE(white && dark);
    // The XYZ of the D50 white point, passed to both GetLab calls so that the two L values can be
    // compared.
    const double d50[3] = {0.9642, 1.0, 0.8249};
    double lw[3];
    double lk[3];
    white->GetLab(0, 0, d50, lw);
    dark->GetLab(0, 0, d50, lk);
    // A margin of 40 L units tells apart a working profile and one with the scale turned round,
    // without tying the test to exact modelled values. An empty chart list gives no profile.
    EXPECT_GT(lw[0], lk[0] + 40);
    TCMS_ProcKill(proc);
    EXPECT_EQ(TCMS_ProcNewImportOctavane(lib, {}, 15, 0, "_tmp_none", 0), nullptr);
}

// Besides Lab, the test follows the device values, the spectra and the header through the average.
// Three different shifts make the mean, 4, differ from the value of any single chart.
TEST_F(OctavaneCharts, AverageIsPatchByPatchOverEveryMeasurementField)
{
    const TCgats a = TCgats::FromText(cyanRamp({0, 50, 100}, 0));
    const TCgats b = TCgats::FromText(cyanRamp({0, 50, 100}, 2));
    const TCgats c = TCgats::FromText(cyanRamp({0, 50, 100}, 10));
    const auto average =
        TCMS_CGATSAverage(lib, {const_cast<TCgats*>(&a), const_cast<TCgats*>(&b), const_cast<TCgats*>(&c)});
    ASSERT_TRUE(average);
    ASSERT_EQ(average->GetNrSamples(0), 4);
    // Shifts 0, 2 and 10 average to 4 in L; a and b are the same in all.
    // clang-format off
    const struct { int sample; double l; double a; double b; double cyan; } expected[] = {
        {0, 99, 0,   0,  0},
        {1, 79, -15, 0,  50},
        {2, 59, -30, 0,  100},
        {3, 52, 74,  -3, 0},
    };
    // clang-format on
    for (const auto& row : expected) {
        const std::vector<double> lab = labOf(*average, row.sample);
        EXPECT_NEAR(lab[0], row.l, 1e-6) << row.sample;
        EXPECT_NEAR(lab[1], row.a, 1e-6) << row.sample;
        EXPECT_NEAR(lab[2], row.b, 1e-6) << row.sample;
        EXPECT_DOUBLE_EQ(deviceOf(*average, row.sample)[0], row.cyan) << row.sample;
    }
    // The spectra are averaged too: (95 + 97 + 105) / 3 / 100 at paper.
    EXPECT_TRUE(average->ContainsWaveLengths(0));
    // The written text separates fields with tabs, so the search finds the two bands side by side:
    // L 99 at paper gives 0.99 and 0.495.
    EXPECT_NE(average->GetText().find("\t0.99\t0.495"), std::string::npos) << average->GetText();
    // The header of the first chart stays.
    EXPECT_EQ(average->GetInkSetNumber(), 0);
    // One chart is its own average.
    const auto single = TCMS_CGATSAverage(lib, {const_cast<TCgats*>(&a)});
    ASSERT_TRUE(single);
    EXPECT_NEAR(labOf(*single, 1)[0], 75.0, 1e-9);
}

// One chart has Lab and spectra, the other Lab alone, so the average has Lab and no bands. At full
// cyan the L values are 55 and 57, which gives 56.
TEST_F(OctavaneCharts, AverageKeepsOnlyTheFieldsEveryChartHolds)
{
    const TCgats withSpectra = TCgats::FromText(cyanRamp({0, 100}));
    const TCgats labOnly = TCgats::FromText(
        "CGATS.17\nINK_SET 0\nNUMBER_OF_FIELDS 8\nBEGIN_DATA_FORMAT\n"
        "SAMPLE_ID CMYK_C CMYK_M CMYK_Y CMYK_K LAB_L LAB_A LAB_B\nEND_DATA_FORMAT\nNUMBER_OF_SETS 3\nBEGIN_DATA\n"
        "1 0 0 0 0 97 0 0\n2 100 0 0 0 57 -30 0\n3 0 100 0 0 50 74 -3\nEND_DATA\n");
    const auto average = TCMS_CGATSAverage(lib, {const_cast<TCgats*>(&withSpectra), const_cast<TCgats*>(&labOnly)});
    ASSERT_TRUE(average);
    EXPECT_FALSE(average->ContainsWaveLengths(0));
    EXPECT_NEAR(labOf(*average, 1)[0], 56.0, 1e-9);
}

// Each case breaks one condition and leaves the others intact. The reference chart has 4 patches;
// otherLevels has 4 as well but 40 percent cyan where the reference has 50, and deviceOnly has the
// same patches without any measured field. Refusal is a null result.
TEST_F(OctavaneCharts, AverageRefusesWhatCannotBeAveraged)
{
    const TCgats three = TCgats::FromText(cyanRamp({0, 50, 100}));
    const TCgats two = TCgats::FromText(cyanRamp({0, 100}));
    const TCgats otherLevels = TCgats::FromText(cyanRamp({0, 40, 100}));
    const TCgats deviceOnly = TCgats::FromText(
        "CGATS.17\nNUMBER_OF_FIELDS 5\nBEGIN_DATA_FORMAT\nSAMPLE_ID CMYK_C CMYK_M CMYK_Y CMYK_K\n"
        "END_DATA_FORMAT\nNUMBER_OF_SETS 4\nBEGIN_DATA\n1 0 0 0 0\n2 50 0 0 0\n3 100 0 0 0\n4 0 100 0 0\n"
        "END_DATA\n");
    const TCgats broken = TCgats::FromText("nonsense");
    auto* t = const_cast<TCgats*>(&three);
    // clang-format off
    const struct { const char* name; std::vector<TCgats*> charts; } cases[] = {
        {"no charts",                 {}},
        {"a null chart",              {t, nullptr}},
        {"an unreadable chart",       {t, const_cast<TCgats*>(&broken)}},
        {"another patch count",       {t, const_cast<TCgats*>(&two)}},
        {"other device values",       {t, const_cast<TCgats*>(&otherLevels)}},
        {"no shared measurement",     {t, const_cast<TCgats*>(&deviceOnly)}},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_FALSE(TCMS_CGATSAverage(lib, c.charts)) << c.name;
}

TEST_F(OctavaneCharts, ResamplingInterpolatesEachChartOnTheFinestRamp)
{
    const TCgats coarse = TCgats::FromText(cyanRamp({0, 50, 100}, 1));
    TCgats fine = TCgats::FromText(cyanRamp({0, 25, 50, 75, 100}));
    // The layout is put on the fine chart alone, so finding 5 rows on both results shows that the
    // arrangement was taken from it.
    ASSERT_EQ(fine.AddLayoutInfo(5, 1, 1, 0, 6.0, 6.0, 6.0, 6.0, 0, -1, -1, 0, nullptr), 0);
    int sampling = -1;
    int source = -1;
    const auto out =
        TCMS_CGATSResampleToHighestSampling(lib, {const_cast<TCgats*>(&coarse), &fine}, &sampling, &source);
    ASSERT_EQ(out.size(), 2u);
    // The sampling counts the steps between levels, not the levels: 0, 25, 50, 75 and 100 make 4.
    // The source is the index of the chart in the input list.
    EXPECT_EQ(sampling, 4);
    EXPECT_EQ(source, 1);
    for (const auto& chart : out) {
        ASSERT_TRUE(chart);
        ASSERT_EQ(chart->GetNrSamples(0), 6);
        // The patches, and their arrangement, are the fine chart's.
        EXPECT_EQ(chart->GetNrOfRows(), 5);
        for (int s = 0; s < 5; ++s)
            EXPECT_DOUBLE_EQ(deviceOf(*chart, s)[0], 25.0 * s) << s;
    }
    // The coarse chart (one L unit lighter) is linear along its ramp, so
    // its 25 and 75 percent lie on that line; measured steps stay as read.
    // clang-format off
    const struct { int sample; double l; double a; } coarseExpected[] = {
        {0, 96, 0}, {1, 86, -7.5}, {2, 76, -15}, {3, 66, -22.5}, {4, 56, -30}, {5, 49, 74},
    };
    // clang-format on
    for (const auto& row : coarseExpected) {
        const std::vector<double> lab = labOf(*out[0], row.sample);
        EXPECT_NEAR(lab[0], row.l, 1e-6) << row.sample;
        EXPECT_NEAR(lab[1], row.a, 1e-6) << row.sample;
    }
    // Spectra are interpolated with the rest: L / 100 at 25 percent.
    EXPECT_NE(out[0]->GetText().find("\t0.86\t0.43"), std::string::npos) << out[0]->GetText();
    // The fine chart comes back with its own measurements.
    for (int s = 0; s < 6; ++s)
        EXPECT_EQ(labOf(*out[1], s), labOf(fine, s)) << s;
}

TEST_F(OctavaneCharts, ResamplingUsesTheGridOfSeveralInksAndElseTheNearestPatches)
{
    // Cyan 0, 50, 100 over magenta 0 and 100; L is 90 - 0.3 C - 0.4 M.
    std::vector<std::array<double, 7>> gridRows;
    for (double m : {0.0, 100.0})
        for (double c : {0.0, 50.0, 100.0})
            gridRows.push_back({c, m, 0, 0, 90 - 0.3 * c - 0.4 * m, 0, 0});
    // The ramp here has 2 steps and the wanted chart's has 4, so the wanted chart sets the
    // patches. Its L is 1 throughout, far from the grid's values, so a measurement taken from the
    // wrong chart would stand out.
    const TCgats grid = TCgats::FromText(rowsChart(gridRows));
    // The wanted patches: a finer cyan ramp, cyan 25 over magenta 100, and
    // a yellow patch the grid has no corners for.
    const TCgats wanted = TCgats::FromText(rowsChart({
        {0, 0, 0, 0, 1, 0, 0},
        {25, 0, 0, 0, 1, 0, 0},
        {50, 0, 0, 0, 1, 0, 0},
        {75, 0, 0, 0, 1, 0, 0},
        {100, 0, 0, 0, 1, 0, 0},
        {25, 100, 0, 0, 1, 0, 0},
        {0, 0, 50, 0, 1, 0, 0},
    }));
    const auto out = TCMS_CGATSResampleToHighestSampling(
        lib, {const_cast<TCgats*>(&grid), const_cast<TCgats*>(&wanted)}, nullptr, nullptr);
    ASSERT_EQ(out.size(), 2u);
    ASSERT_EQ(out[0]->GetNrSamples(0), 7);
    // Cyan 25 lies between two measured levels: 90 - 7.5 is 82.5. Over magenta 100 the same step
    // gives 90 - 7.5 - 40, which is 42.5, and needs the grid's second row.
    EXPECT_NEAR(labOf(*out[0], 1)[0], 82.5, 1e-6);
    EXPECT_NEAR(labOf(*out[0], 5)[0], 42.5, 1e-6);
    // Yellow 50: no yellow in the grid at all; the four nearest patches
    // (paper, cyan 50, cyan 100 and magenta 100 at distances 50, 70.7,
    // 111.8, 111.8) weigh in by inverse squared distance.
    const double weights[] = {1.0 / 2500, 1.0 / 5000, 1.0 / 12500, 1.0 / 12500};
    // L of those four patches, in the same order as the weights. In units of 1/12500 the weights
    // are 5, 2.5, 1 and 1, so the result is 747.5 / 9.5, about 78.68, nearest to paper.
    const double values[] = {90, 75, 60, 50};
    double sum = 0;
    double total = 0;
    for (int i = 0; i < 4; ++i) {
        sum += weights[i] * values[i];
        total += weights[i];
    }
    EXPECT_NEAR(labOf(*out[0], 6)[0], sum / total, 1e-6);
}

TEST_F(OctavaneCharts, ResamplingGivesNothingForUnusableInput)
{
    const TCgats four = TCgats::FromText(cyanRamp({0, 100}));
    const TCgats seven = TCgats::FromText(sevenInkChart());
    const TCgats broken = TCgats::FromText("nonsense");
    // Both start at 7, a value the call does not give here, so the 0 and -1 after the empty list
    // prove that the outputs are written even when there is no result. The calls that follow pass
    // null for both, which is allowed.
    int sampling = 7;
    int source = 7;
    EXPECT_TRUE(TCMS_CGATSResampleToHighestSampling(lib, {}, &sampling, &source).empty());
    EXPECT_EQ(sampling, 0);
    EXPECT_EQ(source, -1);
    // Charts with four and seven inks can't share one set of patches, so the whole result is
    // empty; one unreadable or null chart has the same effect.
    EXPECT_TRUE(TCMS_CGATSResampleToHighestSampling(lib, {const_cast<TCgats*>(&four), const_cast<TCgats*>(&seven)},
                                                    nullptr, nullptr)
                    .empty());
    EXPECT_TRUE(TCMS_CGATSResampleToHighestSampling(lib, {const_cast<TCgats*>(&four), const_cast<TCgats*>(&broken)},
                                                    nullptr, nullptr)
                    .empty());
    EXPECT_TRUE(
        TCMS_CGATSResampleToHighestSampling(lib, {const_cast<TCgats*>(&four), nullptr}, nullptr, nullptr).empty());
    // Equal sampling: the chart with more patches sets them.
    const TCgats more = TCgats::FromText(rowsChart(
        {{0, 0, 0, 0, 95, 0, 0}, {100, 0, 0, 0, 55, 0, 0}, {100, 100, 0, 0, 20, 0, 0}, {0, 100, 0, 0, 48, 0, 0}}));
    const auto out = TCMS_CGATSResampleToHighestSampling(lib, {const_cast<TCgats*>(&four), const_cast<TCgats*>(&more)},
                                                         &sampling, &source);
    // Both charts go from 0 to 100 in one step, so the patch count decides: 4 against 3. The first
    // result therefore has 4 patches, although its own chart has no cyan with magenta.
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(sampling, 1);
    EXPECT_EQ(source, 1);
    EXPECT_EQ(out[0]->GetNrSamples(0), 4);
}

} // namespace
