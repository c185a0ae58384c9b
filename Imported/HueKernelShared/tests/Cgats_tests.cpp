/*
 * Exercises TCgats from reading to saving: charts come from literal text or from files in a
 * scratch folder, are changed through the setters, and are then judged by their text, by the
 * getters, or after being read a second time. The chart constants begin with the same
 * nine-character first line, so tests splice extra keyword lines in behind it by starting at
 * offset 9. Refused changes are checked by the return value and by the text staying as it was.
 * Written values show up as four-decimal numbers, while untouched ones keep the spelling of the
 * constant.
 */
#include "Imported/HueKernelShared/Cgats.h"

#include "cmake/testmain/ZqNotFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Holds Lab values and no device fields, so it counts as a chart with zero process colours. The
// short spellings matter: a value that was needlessly rewritten would turn 95 into 95.0000 and
// fail the comparisons of whole text.
const char* const kChart = "CGATS.17\nNUMBER_OF_FIELDS 4\nBEGIN_DATA_FORMAT\nSAMPLE_ID LAB_L LAB_A LAB_B\n"
                           "END_DATA_FORMAT\nNUMBER_OF_SETS 2\nBEGIN_DATA\n1 95 0 -2\n2 50 60 -10\nEND_DATA\n";

// Gives each test a folder of its own that exists before the body runs and is gone afterwards.
// Tests reuse file names such as in.cgats freely because of this.
class CgatsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The test's name is part of the folder name, so two tests of this fixture cannot read or
        // delete each other's files even when they run at the same time.
        folder = std::filesystem::temp_directory_path()
                 / ("cgats-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-"
                    + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
    }
    // Runs after a failed ASSERT too, since that only leaves the test body. Links inside the
    // folder are removed as links; what they point to is not followed.
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::string write(const std::string& name, const std::string& text)
    {
        const auto path = (folder / name).string();
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the caller opens the file to read it. Binary mode keeps each line end as the one
        // byte given, which the byte for byte comparisons need.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    std::filesystem::path folder;
};

std::string slurp(const std::string& path)
{
    // A file that cannot be opened gives an empty string, so a save that produced nothing shows up
    // as a text mismatch.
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
    // Compares the raw bytes and not the parsed values, because a reader would accept other
    // spacing or number formats that this test wants to rule out.
    EXPECT_EQ(slurp(out), kChart);
    // The neighbouring name ending in .tmp must not be left behind once a save has succeeded.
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
    // FromText hands back a chart object even for unusable text, so the caller learns of the
    // failure from GetErrorCode. Empty text counts as a failure, not as a chart with no samples.
    EXPECT_NE(TCgats::FromText("").GetErrorCode(), 0);
    EXPECT_NE(TCgats::FromText("\x01 not a chart").GetErrorCode(), 0);
}

TEST_F(CgatsTest, ReportsAnErrorForAMissingOrBrokenFile)
{
    TCgats missing((folder / "none.cgats").string().c_str());
    // A file that does not exist is reported through the error code and text of a constructed
    // object; the test expects no exception.
    EXPECT_NE(missing.GetErrorCode(), 0);
    EXPECT_FALSE(missing.GetErrorText().empty());
    TCgats broken(write("bad.cgats", "\x01\x02 not a chart").c_str());
    EXPECT_NE(broken.GetErrorCode(), 0);
    // A chart that failed to read refuses to save, and the refusal has to come before the target
    // is created: the next check finds no file at all.
    EXPECT_NE(broken.SaveAs((folder / "x.cgats").string().c_str()), 0);
    EXPECT_FALSE(std::filesystem::exists(folder / "x.cgats"));
}

TEST_F(CgatsTest, RefusesToSaveOverAFolderOrAFullDevice)
{
    TCgats chart(write("in.cgats", kChart).c_str());
    std::filesystem::create_directory(folder / "sub");
    // The folder has to survive the attempt, so saving must not clear the way by removing what
    // already bears the target's name.
    EXPECT_NE(chart.SaveAs((folder / "sub").string().c_str()), 0);
    EXPECT_TRUE(std::filesystem::is_directory(folder / "sub"));
    // On Linux this device can be opened but every write to it fails for lack of space. Checking
    // only that the file opened would report success here, so SaveAs has to notice the failed
    // write.
    EXPECT_NE(chart.SaveAs("/dev/full"), 0);
}

} // namespace

// Samples are addressed by position from zero, not by SAMPLE_ID: index 1 is the row whose ID is 2.
TEST_F(CgatsTest, GivesTheDeviceValuesAndLabOfEverySample)
{
    const TCgats chart = TCgats::FromText("CGATS.17\nNUMBER_OF_FIELDS 6\nBEGIN_DATA_FORMAT\n"
                                          "SAMPLE_ID CMYK_C CMYK_M LAB_L LAB_A LAB_B\nEND_DATA_FORMAT\n"
                                          "NUMBER_OF_SETS 2\nBEGIN_DATA\n1 0 0 95 0 -2\n2 100 50 50 60 -10\n"
                                          "END_DATA\n");
    ASSERT_EQ(chart.GetErrorCode(), 0) << chart.GetErrorText();
    EXPECT_EQ(chart.GetNrProcessColors(0), 2);
    EXPECT_EQ(chart.GetNrSamples(0), 2);
    // Filled with -1, which occurs in neither expected result, so an element that the getters did
    // not write is noticed. The caller provides the room: one element per process colour, and
    // three for Lab.
    double device[2] = {-1, -1};
    double lab[3] = {-1, -1, -1};
    ASSERT_EQ(chart.GetCoordinates(0, 1, device), 0);
    ASSERT_EQ(chart.GetLab(0, 1, lab), 0);
    EXPECT_EQ(std::vector<double>(device, device + 2), (std::vector<double>{100, 50}));
    EXPECT_EQ(std::vector<double>(lab, lab + 3), (std::vector<double>{50, 60, -10}));
    // Only data set 0 exists; samples outside the data are refused.
    EXPECT_EQ(chart.GetNrSamples(1), 0);
    EXPECT_EQ(chart.GetNrProcessColors(1), 0);
    // With two samples, index 2 is the first one past the end; the next line tries the one before
    // the start.
    EXPECT_EQ(chart.GetCoordinates(0, 2, device), -1);
    EXPECT_EQ(chart.GetLab(0, -1, lab), -1);
    EXPECT_EQ(chart.GetLab(1, 0, lab), -1);

    const TCgats labOnly = TCgats::FromText(kChart);
    // Zero colours is a valid answer, and Lab can still be read from such a chart. The counterpart
    // below has device values only, where GetLab returns -1 and does not invent a colour.
    EXPECT_EQ(labOnly.GetNrProcessColors(0), 0);
    ASSERT_EQ(labOnly.GetLab(0, 0, lab), 0);
    EXPECT_EQ(lab[0], 95);
    const TCgats deviceOnly = TCgats::FromText("CGATS.17\nNUMBER_OF_FIELDS 2\nBEGIN_DATA_FORMAT\nSAMPLE_ID CMYK_C\n"
                                               "END_DATA_FORMAT\nNUMBER_OF_SETS 1\nBEGIN_DATA\n1 20\nEND_DATA\n");
    EXPECT_EQ(deviceOnly.GetLab(0, 0, lab), -1);
}

namespace {

// Combines the kinds of field a rewrite must tell apart: a quoted name, a device value, Lab, a
// lone XYZ_Y and one spectral band in percent. The names contain a blank, so splitting rows at
// blanks alone would give nine words for eight fields and put the end of the name into CMYK_C.
const char* const kMixedChart = "CGATS.17\nNUMBER_OF_FIELDS 8\nBEGIN_DATA_FORMAT\n"
                                "SAMPLE_ID SAMPLE_NAME CMYK_C LAB_L LAB_A LAB_B XYZ_Y SPECTRAL_NM400\n"
                                "END_DATA_FORMAT\nNUMBER_OF_SETS 2\nBEGIN_DATA\n"
                                "1 \"paper white\" 0 95 0 -2 87.6 80.0\n2 \"cyan 100\" 100 55 -37 -50 23.0 40.0\n"
                                "END_DATA\n";

// Returns one Lab component of a sample, with k from 0 to 2 for L*, a* and b*. EXPECT is used
// because ASSERT needs a function returning void, so after a failed read the failure is recorded
// and the caller's comparison still runs.
double labOf(const TCgats& chart, int sample, int k)
{
    double lab[3] = {0, 0, 0};
    EXPECT_EQ(chart.GetLab(0, sample, lab), 0);
    return lab[k];
}

} // namespace

// Field names that begin with a digit are read as their own names, wherever
// they stand: a device field after the Lab fields stays a device field.
TEST(CgatsFieldNames, FieldsThatBeginWithADigitKeepTheirOwnNames)
{
    // clang-format off
    const struct { std::string format; std::vector<std::string> names; int processColors; } cases[] = {
        {"SAMPLE_ID 6CLR_1 6CLR_2 LAB_L LAB_A LAB_B", {"SAMPLE_ID", "6CLR_1", "6CLR_2", "LAB_L", "LAB_A", "LAB_B"}, 2},
        {"SAMPLE_ID\tLAB_L\tLAB_A\tLAB_B\t5CLR_5",  {"SAMPLE_ID", "LAB_L", "LAB_A", "LAB_B", "5CLR_5"},         1},
        {"SAMPLE_ID CMYK_C 4CLR_2",                  {"SAMPLE_ID", "CMYK_C", "4CLR_2"},                           2},
    };
    // clang-format on
    for (const auto& c : cases) {
        // Builds one row to match the names: the ID is text, and field f holds 10 * f. Six names
        // give A1 10 20 30 40 50. The row and NUMBER_OF_FIELDS both follow the list of names, so a
        // mismatch can only come from how the format line is read.
        std::string row = "A1";
        for (std::size_t f = 1; f < c.names.size(); ++f)
            row += " " + std::to_string(10 * f);
        const std::string text = "CGATS.17\nNUMBER_OF_FIELDS " + std::to_string(c.names.size())
                                 + "\nBEGIN_DATA_FORMAT\n" + c.format
                                 + "\nEND_DATA_FORMAT\nNUMBER_OF_SETS 1\nBEGIN_DATA\n" + row + "\nEND_DATA\n";
        // The field names are checked before the chart is parsed, so a failure tells whether the
        // names were read wrongly or were only counted wrongly as colours.
        EXPECT_EQ(CgatsFieldNames(text), c.names) << c.format;
        const TCgats chart = TCgats::FromText(text);
        ASSERT_TRUE(chart.IsValid()) << c.format;
        // In the second case 5CLR_5 stands behind LAB_B and must still count as one colour. The
        // third mixes two families of names, CMYK_C and 4CLR_2, and expects both to count.
        EXPECT_EQ(chart.GetNrProcessColors(0), c.processColors) << c.format;
    }
    // Text without a format section has no field names; that is an empty list, not a failure.
    EXPECT_TRUE(CgatsFieldNames("CGATS.17\nNUMBER_OF_SETS 0\n").empty());
}

TEST_F(CgatsTest, SetMeasurementRewritesOnlyTheSamplesMeasurementFields)
{
    TCgats chart = TCgats::FromText(kMixedChart);
    ASSERT_EQ(chart.GetErrorCode(), 0) << chart.GetErrorText();
    const double d50[3] = {0.9642, 1.0, 0.8249};
    // Half of the white in all three components keeps the colour neutral: a* and b* are 0, and L*
    // is 116 * cbrt(0.5) - 16, about 76.07. The values are on a scale where white has Y 1, whereas
    // the chart holds percent, so Y 0.5 must appear there as 50.0000.
    const double xyz[3] = {0.9642 * 0.5, 0.5, 0.8249 * 0.5}; // neutral, Y 50
    const TOneMeasurement grey = TOneMeasurement::FromXYZ(xyz);
    double expected[3];
    // The expected Lab comes from the measurement itself with the same white, so the test checks
    // the transfer into the chart and not the colour formula. The tolerance of 1e-3 used below
    // leaves room for the rounding to four decimals in the text.
    grey.GetLab(0, 0, d50, expected);

    ASSERT_EQ(chart.SetMeasurement(0, 1, &grey, 0, 0), 0);
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(labOf(chart, 1, k), expected[k], 1e-3) << k;
    // The other sample, the device values, the quoted name and the spectrum
    // (the measurement holds none) are untouched; XYZ follows the Lab.
    EXPECT_EQ(labOf(chart, 0, 0), 95);
    EXPECT_NE(chart.GetText().find("\"cyan 100\" 100 "), std::string::npos);
    // One search covers the end of the row: the new Y in four decimals, followed directly by the
    // spectral value in its old spelling. Had the spectrum been rewritten, 40.0 would have become
    // 40.0000.
    EXPECT_NE(chart.GetText().find(" 50.0000 40.0\n"), std::string::npos) << chart.GetText();
    EXPECT_NE(chart.GetText().find("1 \"paper white\" 0 95 0 -2 87.6 80.0\n"), std::string::npos);
    double device = -1;
    ASSERT_EQ(chart.GetCoordinates(0, 1, &device), 0);
    EXPECT_EQ(device, 100);

    // A spectrum is written in the scale the row uses (percent here).
    std::vector<double> flat(36, 0.25);
    // Unlike the measurement made from XYZ, this one carries a spectrum, so the spectral field is
    // now expected to change.
    const TOneMeasurement spectral = TOneMeasurement::FromSpectrum(flat);
    ASSERT_EQ(chart.SetMeasurement(0, 0, &spectral, 0, 0), 0);
    // The search runs on into the start of the second row, so it can match only at the end of the
    // first: the factor 0.25 is written as 25.0000, because the 80.0 it replaces was in percent.
    EXPECT_NE(chart.GetText().find(" 25.0000\n2 "), std::string::npos) << chart.GetText();

    // The change survives saving and reading back.
    const auto path = (folder / "changed.cgats").string();
    ASSERT_EQ(chart.SaveAs(path.c_str()), 0);
    TCgats reread(path.c_str());
    EXPECT_NEAR(labOf(reread, 1, 0), expected[0], 1e-3);
}

TEST_F(CgatsTest, SetMeasurementRefusesWhatItCannotWrite)
{
    TCgats chart = TCgats::FromText(kMixedChart);
    const double xyz[3] = {0.2, 0.2, 0.2};
    // Made from XYZ, so it holds no spectrum. The last check of this test depends on that.
    const TOneMeasurement m = TOneMeasurement::FromXYZ(xyz);
    // A copy taken before the calls, to compare the whole text with after each refusal.
    const std::string before = chart.GetText();
    struct Case
    {
        int table;
        int sample;
        const TOneMeasurement* measurement;
    };
    // Each row breaks one argument and leaves the rest valid: a data set that does not exist, a
    // sample just before and just after the two present, and a null measurement.
    for (const Case& c : {Case{1, 0, &m}, Case{0, -1, &m}, Case{0, 2, &m}, Case{0, 0, nullptr}}) {
        EXPECT_EQ(chart.SetMeasurement(c.table, c.sample, c.measurement, 0, 0), -1) << c.table << ' ' << c.sample;
        EXPECT_EQ(chart.GetText(), before);
    }
    // A chart of spectra only cannot take a measurement without one.
    TCgats spectraOnly = TCgats::FromText("CGATS.17\nNUMBER_OF_FIELDS 2\nBEGIN_DATA_FORMAT\nSAMPLE_ID SPECTRAL_NM400\n"
                                          "END_DATA_FORMAT\nNUMBER_OF_SETS 1\nBEGIN_DATA\n1 0.5\nEND_DATA\n");
    ASSERT_EQ(spectraOnly.GetErrorCode(), 0);
    // The only field besides the ID is spectral, and the measurement has nothing to put there. The
    // call has to say so with -1; returning 0 would claim a value was stored when nothing had
    // changed.
    EXPECT_EQ(spectraOnly.SetMeasurement(0, 0, &m, 0, 0), -1);
}

namespace {

// A patch set as the measurement library makes one: device values only.
const char* const kDeviceChart = "CGATS.17\nORIGINATOR \"patch set\"\nNUMBER_OF_FIELDS 3\nBEGIN_DATA_FORMAT\n"
                                 "SAMPLE_ID CMYK_C CMYK_M\nEND_DATA_FORMAT\nNUMBER_OF_SETS 2\nBEGIN_DATA\n"
                                 "1 0 0\n2 100 50\nEND_DATA\n";

} // namespace

TEST_F(CgatsTest, AddLabAddsLabFieldsToAChartWithoutThem)
{
    TCgats chart = TCgats::FromText(kDeviceChart);
    ASSERT_EQ(chart.GetErrorCode(), 0) << chart.GetErrorText();
    // Makes sure the next call takes the path that appends fields. With Lab already present, the
    // test would only show that existing values are replaced.
    ASSERT_FALSE(chart.ContainsLab(0));
    ASSERT_EQ(chart.AddLab(0, {{95.0, 0.0, -2.0}, {50.0, 60.0, -10.5}}), 0);
    // Three changes have to go together: NUMBER_OF_FIELDS rises from 3 to 6, the format line gains
    // three names, and every row gains three values. If one were missed, the values of a row would
    // no longer line up with the names. The old values keep their spelling while -10.5 becomes
    // -10.5000.
    EXPECT_EQ(chart.GetText(), "CGATS.17\nORIGINATOR \"patch set\"\nNUMBER_OF_FIELDS 6\nBEGIN_DATA_FORMAT\n"
                               "SAMPLE_ID CMYK_C CMYK_M LAB_L LAB_A LAB_B\nEND_DATA_FORMAT\nNUMBER_OF_SETS 2\n"
                               "BEGIN_DATA\n1 0 0 95.0000 0.0000 -2.0000\n2 100 50 50.0000 60.0000 -10.5000\n"
                               "END_DATA\n");
    EXPECT_TRUE(chart.ContainsLab(0));
    EXPECT_EQ(chart.GetNrProcessColors(0), 2);
    EXPECT_EQ(chart.GetNrSamples(0), 2);
    double device[2] = {-1, -1};
    ASSERT_EQ(chart.GetCoordinates(0, 1, device), 0);
    // The device values are read again after the rows have grown, to show that the new fields went
    // behind them and did not shift their positions.
    EXPECT_EQ(std::vector<double>(device, device + 2), (std::vector<double>{100, 50}));
    EXPECT_EQ(labOf(chart, 1, 2), -10.5);

    // Stored again, the values replace the first ones in the same fields.
    ASSERT_EQ(chart.AddLab(0, {{90.0, 1.0, 2.0}, {40.0, 3.0, 4.0}}), 0);
    // The line end directly behind LAB_B is part of the search. Fields appended a second time
    // would stand there instead.
    EXPECT_NE(chart.GetText().find("SAMPLE_ID CMYK_C CMYK_M LAB_L LAB_A LAB_B\n"), std::string::npos);
    EXPECT_NE(chart.GetText().find("\n2 100 50 40.0000 3.0000 4.0000\n"), std::string::npos) << chart.GetText();
    EXPECT_EQ(labOf(chart, 0, 0), 90);

    const auto path = (folder / "with-lab.cgats").string();
    ASSERT_EQ(chart.SaveAs(path.c_str()), 0);
    TCgats reread(path.c_str());
    ASSERT_EQ(reread.GetErrorCode(), 0);
    EXPECT_EQ(labOf(reread, 1, 0), 40);
}

TEST_F(CgatsTest, AddLabRewritesLabAndXyzAndKeepsEverythingElse)
{
    TCgats chart = TCgats::FromText(kMixedChart);
    ASSERT_EQ(chart.GetErrorCode(), 0);
    // Y depends on L* alone: (50 + 16) / 116 is about 0.56897, its cube about 0.184187, and in
    // percent that is the 18.4187 expected in place of 87.6. Left as it was, the row would state
    // two different colours for one sample.
    ASSERT_EQ(chart.AddLab(0, {{50.0, 0.0, 0.0}, {60.0, 10.0, 20.0}}), 0);
    // L* 50 is Y 18.4187; the name, the device value and the spectrum stay.
    EXPECT_NE(chart.GetText().find("1 \"paper white\" 0 50.0000 0.0000 0.0000 18.4187 80.0\n"), std::string::npos)
        << chart.GetText();
    EXPECT_NE(chart.GetText().find("2 \"cyan 100\" 100 60.0000 10.0000 20.0000 "), std::string::npos);
    EXPECT_EQ(labOf(chart, 1, 1), 10);
}

TEST_F(CgatsTest, AddLabRefusesWhatItCannotStoreAndLeavesTheChart)
{
    // Names LAB_L without LAB_A and LAB_B. Neither path of AddLab fits: there is no full triple to
    // overwrite, and appending one would name LAB_L twice.
    const TCgats partLab =
        TCgats::FromText("CGATS.17\nNUMBER_OF_FIELDS 3\nBEGIN_DATA_FORMAT\nSAMPLE_ID CMYK_C LAB_L\nEND_DATA_FORMAT\n"
                         "NUMBER_OF_SETS 2\nBEGIN_DATA\n1 0 95\n2 100 55\nEND_DATA\n");
    ASSERT_EQ(partLab.GetErrorCode(), 0);
    // As many triples as the charts below have samples, so the cases that pass this list unchanged
    // are not refused for its length.
    const std::vector<std::array<double, 3>> two = {{95.0, 0.0, -2.0}, {50.0, 60.0, -10.0}};
    // One call that has to be refused, with its own chart; the name appears in the failure
    // message.
    struct Case
    {
        const char* name;
        TCgats chart;
        int set;
        std::vector<std::array<double, 3>> lab;
    };
    const Case cases[] = {
        {"another set", TCgats::FromText(kDeviceChart), 1, two},
        {"fewer values than samples", TCgats::FromText(kDeviceChart), 0, {{95.0, 0.0, -2.0}}},
        {"more values than samples", TCgats::FromText(kDeviceChart), 0, {two[0], two[1], two[0]}},
        {"no values", TCgats::FromText(kDeviceChart), 0, {}},
        {"part of a Lab triple named", partLab, 0, two},
        {"no chart", TCgats::FromText("not a chart"), 0, two},
    };
    for (const Case& c : cases) {
        // The table is const and AddLab changes its chart, so the call works on a copy.
        TCgats chart = c.chart;
        const std::string before = chart.GetText();
        EXPECT_EQ(chart.AddLab(c.set, c.lab), -1) << c.name;
        EXPECT_EQ(chart.GetText(), before) << c.name;
    }
}

TEST_F(CgatsTest, SetInkSetNumberNamesTheChartsInkSetOnce)
{
    TCgats chart = TCgats::FromText(kDeviceChart);
    // A chart that names no ink set answers -1. Zero cannot serve for that, because it is the
    // number of a real ink set.
    ASSERT_EQ(chart.GetInkSetNumber(), -1);
    ASSERT_EQ(chart.SetInkSetNumber(5), 0);
    EXPECT_EQ(chart.GetInkSetNumber(), 5);
    // Searching backwards from position 0 can match only at the very start, so this tests how the
    // text begins. The new lines stand straight after the first line and before ORIGINATOR.
    EXPECT_EQ(chart.GetText().rfind("CGATS.17\nKEYWORD \"INK_SET\"\nINK_SET 5\n"
                                    "KEYWORD \"INK_SET_NUMBERING\"\nINK_SET_NUMBERING 2\nORIGINATOR \"patch set\"\n",
                                    0),
              0u)
        << chart.GetText();
    // Another ink set replaces it, also one the layout information wrote.
    ASSERT_EQ(chart.AddLayoutInfo(2, 1, -1, 1, 8.0, 6.0, 8.0, 6.0, 0, -1, 3, 0, nullptr), 0);
    // Replaces the 5 set earlier with 0, so a check that treats zero as no ink set would fail
    // here.
    ASSERT_EQ(chart.SetInkSetNumber(0), 0);
    EXPECT_EQ(chart.GetInkSetNumber(), 0);
    const std::string text = chart.GetText();
    // The first and last match being the same means the keyword is set once. The blank in the
    // search keeps it from matching INK_SET_NUMBERING or the quoted name in the KEYWORD line.
    EXPECT_EQ(text.find("INK_SET "), text.rfind("INK_SET ")) << text;
    EXPECT_EQ(text.find("INK_SET_NUMBERING "), text.rfind("INK_SET_NUMBERING ")) << text;
    // The row count written by AddLayoutInfo is still there: changing the ink set removes its own
    // keywords and not the layout around them.
    EXPECT_EQ(chart.GetNrOfRows(), 2);
    double device[2] = {-1, -1};
    ASSERT_EQ(chart.GetCoordinates(0, 1, device), 0);
    EXPECT_EQ(device[1], 50);

    // Negative numbers are refused and leave the ink set of 0 in place, so this call cannot be
    // used to take an ink set out of a chart.
    EXPECT_EQ(chart.SetInkSetNumber(-1), -1);
    EXPECT_EQ(chart.GetText(), text);
    TCgats broken = TCgats::FromText("not a chart");
    EXPECT_EQ(broken.SetInkSetNumber(1), -1);
}

TEST_F(CgatsTest, CopyLayoutInfoFromReplacesTheLayoutKeywords)
{
    TCgats source = TCgats::FromText(kChart);
    // The arguments run rows, columns, pages, instrument, height, width. The numbers differ from
    // one another and from those given to the target, so a swapped or left-over value is noticed.
    ASSERT_EQ(source.AddLayoutInfo(12, 8, 2, 3, 6.5, 7.25, 6, 6, 0, 0, -1, 0, nullptr), 0);
    TCgats target = TCgats::FromText(kMixedChart);
    ASSERT_EQ(target.AddLayoutInfo(1, 1, 1, 0, 1, 1, 1, 1, 0, 0, -1, 0, nullptr), 0);

    ASSERT_EQ(target.CopyLayoutInfoFrom(&source), 0);
    EXPECT_EQ(target.GetNrOfRows(), 12);
    EXPECT_EQ(target.GetNrOfCols(), 8);
    EXPECT_EQ(target.GetNrOfPages(), 2);
    EXPECT_DOUBLE_EQ(target.GetPatchHeight(), 6.5);
    EXPECT_DOUBLE_EQ(target.GetPatchWidth(), 7.25);
    // Replaced, not repeated: six keywords, each declared and set; the data stay.
    const std::string& text = target.GetText();
    // Counts the lines added to the original text. Each keyword takes a KEYWORD line and a value
    // line, so six make 12; had the target's earlier layout stayed as well, there would be 24. The
    // ink set argument of -1 adds no lines.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n')
                  - std::count(kMixedChart, kMixedChart + std::strlen(kMixedChart), '\n'),
              12);
    EXPECT_EQ(target.GetNrSamples(0), 2);

    // A source without a layout leaves none; null and invalid sources are refused.
    TCgats plain = TCgats::FromText(kChart);
    ASSERT_EQ(target.CopyLayoutInfoFrom(&plain), 0);
    EXPECT_EQ(target.GetNrOfRows(), 0);
    // Taking the layout out brings back the original text exactly, with no blank line or stray
    // declaration left where the keywords stood.
    EXPECT_EQ(target.GetText(), kMixedChart);
    EXPECT_EQ(target.CopyLayoutInfoFrom(nullptr), -1);
    const TCgats broken = TCgats::FromText("not a chart");
    EXPECT_EQ(target.CopyLayoutInfoFrom(&broken), -1);
}

TEST_F(CgatsTest, AddLayoutInfoWritesTheLayoutKeywordsAfterTheFirstLine)
{
    TCgats chart = TCgats::FromText(kChart);
    ASSERT_EQ(chart.AddLayoutInfo(12, 8, 2, 3, 6.5, 7.25, 6, 6, 0, 0, 4, 0, nullptr), 0);
    // Height is passed before width but written after it, which is why 7.2500 stands above 6.5000.
    // Each keyword is declared on the line before its value.
    EXPECT_EQ(chart.GetText(), "CGATS.17\n"
                               "KEYWORD \"LAYOUT_ROWS\"\nLAYOUT_ROWS 12\n"
                               "KEYWORD \"LAYOUT_COLUMNS\"\nLAYOUT_COLUMNS 8\n"
                               "KEYWORD \"LAYOUT_PAGES\"\nLAYOUT_PAGES 2\n"
                               "KEYWORD \"LAYOUT_INSTRUMENT\"\nLAYOUT_INSTRUMENT 3\n"
                               "KEYWORD \"LAYOUT_PATCH_WIDTH\"\nLAYOUT_PATCH_WIDTH 7.2500\n"
                               "KEYWORD \"LAYOUT_PATCH_HEIGHT\"\nLAYOUT_PATCH_HEIGHT 6.5000\n"
                               "KEYWORD \"INK_SET\"\nINK_SET 4\n"
                               "KEYWORD \"INK_SET_NUMBERING\"\nINK_SET_NUMBERING 2\n"
                               "NUMBER_OF_FIELDS 4\nBEGIN_DATA_FORMAT\nSAMPLE_ID LAB_L LAB_A LAB_B\n"
                               "END_DATA_FORMAT\nNUMBER_OF_SETS 2\nBEGIN_DATA\n1 95 0 -2\n2 50 60 -10\nEND_DATA\n");
    // A second call replaces the keywords; the ink set stays as the text has it.
    ASSERT_EQ(chart.AddLayoutInfo(0, -3, -1, 1, 0.0, 1e6, 6, 6, 0, 0, 7, 0, "Lab \"A\""), 0);
    // Zero and negative counts are written as given, but a height of 0.0 leaves its keyword out,
    // and the earlier 6.5000 goes too. Both quotes in the text become blanks, since a quote inside
    // would end the quoted value early: hence two blanks before the A and one after it. The ink
    // set passed is 7, but the 4 already in the text is kept.
    EXPECT_EQ(chart.GetText(), "CGATS.17\n"
                               "KEYWORD \"LAYOUT_ROWS\"\nLAYOUT_ROWS 0\n"
                               "KEYWORD \"LAYOUT_COLUMNS\"\nLAYOUT_COLUMNS -3\n"
                               "KEYWORD \"LAYOUT_PAGES\"\nLAYOUT_PAGES -1\n"
                               "KEYWORD \"LAYOUT_INSTRUMENT\"\nLAYOUT_INSTRUMENT 1\n"
                               "KEYWORD \"LAYOUT_PATCH_WIDTH\"\nLAYOUT_PATCH_WIDTH 1000000.0000\n"
                               "MEASUREMENT_CONDITION \"Lab  A \"\n"
                               "KEYWORD \"INK_SET\"\nINK_SET 4\n"
                               "KEYWORD \"INK_SET_NUMBERING\"\nINK_SET_NUMBERING 2\n"
                               "NUMBER_OF_FIELDS 4\nBEGIN_DATA_FORMAT\nSAMPLE_ID LAB_L LAB_A LAB_B\n"
                               "END_DATA_FORMAT\nNUMBER_OF_SETS 2\nBEGIN_DATA\n1 95 0 -2\n2 50 60 -10\nEND_DATA\n");
    EXPECT_EQ(chart.GetInkSetNumber(), 4);
    // The text is the measurement condition, read back as such.
    EXPECT_EQ(chart.GetMeasurementCondition(), "Lab  A ");
    // With the keyword gone, the getter answers 0.0 and not the height of the first call.
    EXPECT_EQ(chart.GetPatchHeight(), 0.0);
}

// Everything a chart answers, as text, to compare two charts by.
std::string answersOf(const TCgats& chart)
{
    // Calls the getters in one fixed order, so two charts are equal by this measure when the
    // strings are equal, and a failed comparison prints both in full.
    std::string out = "valid " + std::to_string(chart.IsValid()) + " error '" + chart.GetErrorText() + "' ink set "
                      + std::to_string(chart.GetInkSetNumber()) + " patches " + std::to_string(chart.GetNrPatches())
                      + " layout " + std::to_string(chart.GetNrOfRows()) + "x" + std::to_string(chart.GetNrOfCols())
                      + "x" + std::to_string(chart.GetNrOfPages()) + " maker " + std::to_string(chart.IsVantrelLayout())
                      + " condition '" + chart.GetMeasurementCondition() + "' colours "
                      + std::to_string(chart.GetNrProcessColors(0)) + " lab " + std::to_string(chart.ContainsLab(0))
                      + " spectra " + std::to_string(chart.ContainsWaveLengths(0)) + " samples "
                      + std::to_string(chart.GetNrSamples(0));
    char number[64];
    // The %a form writes a double exactly in hexadecimal, so a difference in the last bit shows;
    // std::to_string would round it away at six decimals.
    std::snprintf(number, sizeof number, " patch %a %a", chart.GetPatchWidth(), chart.GetPatchHeight());
    out += number;
    for (int sample = 0; sample < chart.GetNrSamples(0); ++sample) {
        // Room for the device values with three for Lab behind them. The filler -999 stays visible
        // where a getter refused and wrote nothing, so charts without Lab can be compared as well.
        std::vector<double> values(std::size_t(chart.GetNrProcessColors(0)) + 3, -999.0);
        const int coordinates = chart.GetCoordinates(0, sample, values.data());
        const int lab = chart.GetLab(0, sample, values.data() + chart.GetNrProcessColors(0));
        out += "\n" + std::to_string(coordinates) + " " + std::to_string(lab);
        for (double v : values) {
            std::snprintf(number, sizeof number, " %a", v);
            out += number;
        }
        // The chart may have no measurement for the sample, in which case the pointer is null and
        // nothing is added. Otherwise the caller owns the object and deletes it below.
        if (TOneMeasurement* m = chart.GetMeasurement(0, sample, 0, 0, TMeasGeom(0))) {
            const double white[3] = {0.9642, 1.0, 0.8249};
            double lab[3];
            m->GetLab(0, 0, white, lab);
            std::snprintf(number, sizeof number, " measured %a %a %a", lab[0], lab[1], lab[2]);
            out += number;
            delete m;
        }
    }
    return out;
}

TEST_F(CgatsTest, AChartWithItsLayoutAddedAnswersAsItsTextReadAgain)
{
    // Only rows and pages are present, so a chart holding this needs some layout keywords replaced
    // and others added.
    const std::string layoutBefore =
        "KEYWORD \"LAYOUT_ROWS\"\nLAYOUT_ROWS 3\nKEYWORD \"LAYOUT_PAGES\"\nLAYOUT_PAGES 9\n";
    // clang-format off
    const struct { const char* what; std::string text; } charts[] = {
        {"plain", kChart},
        {"mixed fields", kMixedChart},
        {"with its ink set", std::string("CGATS.17\nKEYWORD \"INK_SET\"\nINK_SET 2\n") + (kChart + 9)},
        {"with its ink set indented", std::string("CGATS.17\nKEYWORD \"INK_SET\"\n  INK_SET 2\n") + (kChart + 9)},
        {"with a layout from before", "CGATS.17\n" + layoutBefore + (kMixedChart + 9)},
        {"with a layout between the sections",
         "CGATS.17\nNUMBER_OF_FIELDS 4\nBEGIN_DATA_FORMAT\nSAMPLE_ID LAB_L LAB_A LAB_B\nEND_DATA_FORMAT\n" + layoutBefore
             + "NUMBER_OF_SETS 2\nBEGIN_DATA\n1 95 0 -2\n2 50 60 -10\nEND_DATA\n"},
        {"with a layout keyword and a comment on one line",
         "CGATS.17\nKEYWORD \"LAYOUT_ROWS\"\nLAYOUT_ROWS 3 # three\n" + std::string(kChart + 9)},
        {"with a layout keyword indented", "CGATS.17\nKEYWORD \"LAYOUT_ROWS\"\n LAYOUT_ROWS 3\n" + std::string(kChart + 9)},
        {"with a sample named like a layout keyword",
         "CGATS.17\nNUMBER_OF_FIELDS 2\nBEGIN_DATA_FORMAT\nSAMPLE_ID SAMPLE_NAME\nEND_DATA_FORMAT\nNUMBER_OF_SETS 1\n"
         "BEGIN_DATA\nLAYOUT_INSTRUMENT 1\nEND_DATA\n"},
        {"with a measurement condition",
         "CGATS.17\nKEYWORD \"MEASUREMENT_CONDITION\"\nMEASUREMENT_CONDITION \"M1\"\n" + std::string(kMixedChart + 9)},
    };
    // Several numbers cannot survive four decimals: 12345.678911 is written as 12345.6789, and
    // 99999.99999 as 100000.0000. A changed chart must answer with what its text says and not with
    // the argument, or it would differ from the same text read again. Zero, negative and
    // not-a-number sizes, an empty text and one with quotes are covered too.
    const struct { int rows, columns, pages, instrument; double height, width; int inkSet; const char* originator; } calls[] = {
        {12, 8, 2, 1, 6.5, 7.25, 4, nullptr},
        {1, 1, -1, 0, 0.0, 12345.678911, -1, nullptr},
        {999999, 1000000, 0, 11, -2.0, std::nan(""), 0, ""},
        {5, 40, 1, 1, 1e5, 99999.99999, 3, "a \"quoted\" name"},
    };
    // clang-format on
    for (const auto& c : charts) {
        for (const auto& call : calls) {
            // Each call starts from the unchanged text, so the four calls do not build on one
            // another.
            TCgats chart = TCgats::FromText(c.text);
            ASSERT_TRUE(chart.IsValid()) << c.what;
            const std::string before = answersOf(chart);
            if (chart.AddLayoutInfo(call.rows, call.columns, call.pages, call.instrument, call.height, call.width, 6, 6,
                                    0, 0, call.inkSet, 0, call.originator)
                != 0) {
                // Refused (the data would lose a sample): the chart stays as it was.
                EXPECT_EQ(chart.GetText(), c.text) << c.what;
                EXPECT_EQ(answersOf(chart), before) << c.what;
                continue;
            }
            // The central check: the state kept in the object after the change must match what
            // parsing its own text produces. It fails if a setter changes the text but not the
            // values already read from it, or the other way round.
            EXPECT_EQ(answersOf(chart), answersOf(TCgats::FromText(chart.GetText()))) << c.what << "\n"
                                                                                      << chart.GetText();
            // And again, over the keywords it wrote itself.
            ASSERT_EQ(
                chart.AddLayoutInfo(call.columns, call.rows, 3, 1, call.width, call.height, 6, 6, 0, 0, 5, 0, nullptr),
                0);
            // The second call swaps rows with columns and height with width, so anything kept from
            // the first call differs from what the text now says.
            EXPECT_EQ(answersOf(chart), answersOf(TCgats::FromText(chart.GetText()))) << c.what << "\n"
                                                                                      << chart.GetText();
            // A copy has to carry the changed state along, not the state of the text the chart was
            // first made from.
            TCgats copy(&chart);
            EXPECT_EQ(answersOf(copy), answersOf(chart));
        }
    }
}

namespace {

// One device field and no Lab, for the layout tests at the end.
const char* const kPlainChart = "CGATS.17\nNUMBER_OF_FIELDS 2\nBEGIN_DATA_FORMAT\nSAMPLE_ID CMYK_C\n"
                                "END_DATA_FORMAT\nNUMBER_OF_SETS 2\nBEGIN_DATA\n1 0\n2 100\nEND_DATA\n";

// Charts written before the ink sets had today's numbers carry no numbering
// mark: each stored number reads as the set it named then.
TEST_F(CgatsTest, AnUnmarkedInkSetReadsAsTheSetItNamedWhenItWasWritten)
{
    // clang-format off
    const struct { int stored; int today; const char* set; } cases[] = {
        {0, 0, "CMYK"}, {1, 1, "CMY"}, {2, 3, "CMYKO"}, {4, 4, "CMYKG"}, {5, 6, "CMYKV"}, {7, 10, "CMYKOG"},
        {8, 12, "CMYKOV"}, {13, 14, "CMYKGV"}, {15, 18, "CMYKOGV"}, {3, -1, "none"}, {18, -1, "none"},
    };
    // clang-format on
    for (const auto& c : cases) {
        // Puts an ink set behind the first line without the INK_SET_NUMBERING keyword. The missing
        // keyword is what makes the stored number be read by the older numbering.
        const std::string old =
            "CGATS.17\nKEYWORD \"INK_SET\"\nINK_SET " + std::to_string(c.stored) + '\n' + (kChart + 9);
        const TCgats read(write("old.it8", old).c_str());
        ASSERT_TRUE(read.IsValid()) << c.set;
        // Stored 2 reads as 3 here, while the same 2 with the mark reads as 2. Stored 3 and 18
        // named no set in the older numbering and so give -1, although both are valid numbers
        // today.
        EXPECT_EQ(read.GetInkSetNumber(), c.today) << c.set;
        // Saved as it was read, it keeps reading the same.
        ASSERT_EQ(read.SaveAs((folder / "again.it8").c_str()), 0);
        // Saving must not add the mark on its own: the digits would stay the same but read as a
        // different set.
        EXPECT_EQ(TCgats((folder / "again.it8").c_str()).GetInkSetNumber(), c.today) << c.set;
        // A chart given a layout keeps its number, and its meaning.
        TCgats laidOut = TCgats::FromText(old);
        // Ink set 0 is passed, yet the one in the text wins. For stored 2 the answer stays 3, so
        // the call may neither replace the number nor mark it as written today.
        ASSERT_EQ(laidOut.AddLayoutInfo(2, 1, -1, 1, 8.0, 6.0, 8.0, 6.0, 0, -1, 0, 0, nullptr), 0);
        EXPECT_EQ(laidOut.GetInkSetNumber(), c.today) << c.set;
    }
}

TEST_F(CgatsTest, AnInkSetWrittenTodayReadsBackAsWritten)
{
    // Includes numbers that read differently without the mark: 2 would come back as 3, 5 as 6, and
    // 3 and 18 as none. Returning each unchanged shows that the mark was written with it.
    for (int inkSet : {0, 2, 3, 5, 7, 8, 13, 15, 18}) {
        TCgats chart = TCgats::FromText(kChart);
        ASSERT_EQ(chart.SetInkSetNumber(inkSet), 0);
        EXPECT_EQ(chart.GetInkSetNumber(), inkSet);
        ASSERT_EQ(chart.SaveAs((folder / "new.it8").c_str()), 0);
        EXPECT_EQ(TCgats((folder / "new.it8").c_str()).GetInkSetNumber(), inkSet) << inkSet;
        // Written through the layout information, the same.
        TCgats laidOut = TCgats::FromText(kChart);
        ASSERT_EQ(laidOut.AddLayoutInfo(2, 1, -1, 1, 8.0, 6.0, 8.0, 6.0, 0, -1, inkSet, 0, nullptr), 0);
        // Read from the text again and not asked of the chart object, so the mark has to be in the
        // text itself.
        EXPECT_EQ(TCgats::FromText(laidOut.GetText()).GetInkSetNumber(), inkSet) << inkSet;
    }
    // An unmarked chart given an ink set today is marked, not misread.
    TCgats old = TCgats::FromText("CGATS.17\nKEYWORD \"INK_SET\"\nINK_SET 2\n" + std::string(kChart + 9));
    ASSERT_EQ(old.GetInkSetNumber(), 3);
    // The number written is the same 2 that already stands there, but its meaning moves from set 3
    // to set 2. Skipping the call because the digits agree would leave the old meaning.
    ASSERT_EQ(old.SetInkSetNumber(2), 0);
    EXPECT_EQ(TCgats::FromText(old.GetText()).GetInkSetNumber(), 2);
}

TEST_F(CgatsTest, TheNumberingMarkIsADeclaredKeywordThatAnIt8ReaderPassesOver)
{
    TCgats chart = TCgats::FromText(kChart);
    ASSERT_EQ(chart.SetInkSetNumber(13), 0);
    EXPECT_NE(chart.GetText().find("KEYWORD \"INK_SET_NUMBERING\"\nINK_SET_NUMBERING 2\n"), std::string::npos);
    // The added keywords stand ahead of the format section and must not be taken for fields; the
    // sample count and the Lab fields checked below stay as they were too.
    EXPECT_EQ(CgatsFieldNames(chart.GetText()), (std::vector<std::string>{"SAMPLE_ID", "LAB_L", "LAB_A", "LAB_B"}));
    EXPECT_EQ(chart.GetNrPatches(), 2);
    EXPECT_TRUE(chart.ContainsLab(0));
}

} // namespace

// Asks the chart's own method, with the ink set left out by -1 so that the instrument is the only
// thing that varies. The 11 must not pass for a 1.
TEST(CgatsLayoutKind, OnlyAnInstrumentValueOfOneMarksTheMakersLayout)
{
    // clang-format off
    const struct { int instrument; bool expected; } table[] = {
        {1, true},
        {0, false},
        {2, false},
        {11, false},
    };
    // clang-format on
    for (const auto& row : table) {
        TCgats chart = TCgats::FromText(kPlainChart);
        ASSERT_EQ(chart.AddLayoutInfo(5, 40, 1, row.instrument, 6.0, 7.0, 6.0, 7.0, 0, -1, -1, 0, nullptr), 0);
        EXPECT_EQ(chart.IsVantrelLayout(), row.expected) << row.instrument;
    }
}

TEST(CgatsLayoutKind, ChartsWithoutLayoutInformationAreNotTheMakers)
{
    EXPECT_FALSE(TCgats::FromText(kPlainChart).IsVantrelLayout());
    EXPECT_FALSE(TCgats::FromText("not a chart").IsVantrelLayout());
    // A sample named like the keyword inside the data is no layout record.
    const std::string inData = "CGATS.17\nNUMBER_OF_FIELDS 2\nBEGIN_DATA_FORMAT\nSAMPLE_ID SAMPLE_NAME\n"
                               "END_DATA_FORMAT\nNUMBER_OF_SETS 1\nBEGIN_DATA\nLAYOUT_INSTRUMENT 1\nEND_DATA\n";
    // The row even holds the value 1 behind the keyword's name, so only its place between
    // BEGIN_DATA and END_DATA tells it from a real record.
    EXPECT_FALSE(TCgats::FromText(inData).IsVantrelLayout());
}

// A measurement file named by the user: a pipe, a folder or a device there
// is no chart and is not waited on; a link to a chart is read as the chart.
TEST_F(CgatsTest, APipeFolderOrDeviceIsNoChartAndALinkToOneIs)
{
    const std::string chart = write("chart.txt", kChart);
    std::filesystem::create_symlink(chart, folder / "link.txt");
    // Reduces a read to one string, either the fixed words for a valid chart or the error text, so
    // the guarded runs below can hand back the outcome in one piece.
    const auto read = [](const std::filesystem::path& path) {
        const TCgats c(path.c_str());
        return c.IsValid() ? std::string("a chart") : c.GetErrorText();
    };
    // The link is read under the same guard as the pipes and folders below, which shows that
    // turning those away does not turn away a link to an ordinary file.
    const auto linked = zq_test_scratch::RunGuarded([&] { return read(folder / "link.txt"); });
    EXPECT_TRUE(linked.ended);
    EXPECT_EQ(linked.said, "a chart");
    for (const auto& r : zq_test_scratch::ReadEachNotAFile(folder, read)) {
        SCOPED_TRACE(r.what);
        // Opening a pipe for reading normally blocks until something opens it for writing, so a
        // plain open could wait without end. The read has to come back by itself.
        EXPECT_TRUE(r.run.ended) << "the chart was waited on";
        // Only the start of the message is fixed; what follows the opening quote may differ from
        // case to case.
        EXPECT_EQ(r.run.said.rfind("Could not read CGATS file: '", 0), 0u) << r.run.said;
    }
}
