// CGATS charts: device values in both ranges, subsets, merges, and the CGATS
// text form written and read back, with broken files refused.
#include "Imported/CommonBitsShared/CommonBits.h"
#include "Imported/HueCoreShared/CgatsCharts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <fstream>
#include <memory>
#include <string>
#include <vector>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using ChartPtr = std::unique_ptr<TCGATS, void (*)(TCGATS*)>;

// Gives a raw chart to an owner that frees it with TCMS_CGATSKill, also when an ASSERT leaves the
// test early. A unique_ptr does not run its deleter on null, so the null of a refused call can be
// wrapped and tested like a chart.
ChartPtr chart(TCGATS* c) { return ChartPtr(c, TCMS_CGATSKill); }

// Builds the path without creating the file; the test that asks for it writes and removes it. The
// process id in the name, as in huecore-4711-bad.it8, keeps two test programs running at the same
// time from overwriting each other's files.
fs::path tempFile(const std::string& name)
{
    return fs::temp_directory_path() / ("huecore-" + std::to_string(::getpid()) + "-" + name);
}

TEST(CgatsCharts, TakesInkPercentagesOrSampleFractions)
{
    const double percent[] = {0, 50, 100, 25};
    // With range 100 the values are ink percentages and become samples in which 1 is no ink: 1 - p
    // / 100 turns 0, 50, 100, 25 into 1.0, 0.5, 0.0, 0.75. With range 1 they count as samples
    // already and are kept as given, even 50 and 100, so the constructor checks no upper bound
    // there.
    auto a = chart(TCMS_CGATSNew(percent, 100, 1, 4, nullptr, nullptr, 0));
    auto b = chart(TCMS_CGATSNew(percent, 1, 1, 4, nullptr, nullptr, 0));
    ASSERT_TRUE(a && b);
    std::vector<double> v;
    ASSERT_EQ(TCMS_CGATSGetSampleList(a.get(), v), 0);
    EXPECT_EQ(v, (std::vector<double>{1.0, 0.5, 0.0, 0.75}));
    // The vector still holds the first chart's four samples. The call has to replace them, since
    // appending would leave eight values and fail the comparison.
    ASSERT_EQ(TCMS_CGATSGetSampleList(b.get(), v), 0);
    EXPECT_EQ(v, (std::vector<double>{0, 50, 100, 25}));
    std::vector<double> lab;
    EXPECT_EQ(TCMS_CGATSGetLabList(a.get(), lab), -1) << "no Lab given";
    EXPECT_EQ(TCMS_CGATSNew(percent, 7, 1, 4, nullptr, nullptr, 0), nullptr) << "unknown range";
    EXPECT_EQ(TCMS_CGATSNew(percent, 1, 0, 4, nullptr, nullptr, 0), nullptr);
    // Sixteen channels are one more than the 15 that a later test writes and reads. The array
    // holds four values, so the count has to be refused before the device values are read, or the
    // read would run past its end.
    EXPECT_EQ(TCMS_CGATSNew(percent, 1, 1, 16, nullptr, nullptr, 0), nullptr);
}

TEST(CgatsCharts, MapsAndMergesPatchesWithTheirColours)
{
    // Three patches of two channels, (1, 1), (0.5, 0.5) and (0, 0), with one Lab colour for each
    // patch in the array below. Every patch has its own values, so a colour that went to the wrong
    // patch would show.
    const double device[] = {1, 1, 0.5, 0.5, 0, 0};
    const double lab[] = {95, 0, 0, 50, 10, 10, 20, 0, 0};
    auto c = chart(TCMS_CGATSNew(device, 1, 3, 2, lab, nullptr, 9));
    // The order lists patch positions of the source chart, counted from 0. {2, 0} takes the last
    // patch first, then the first, and drops the middle one, so device values and colours both
    // come out as patch 2 followed by patch 0.
    const int order[] = {2, 0};
    auto m = chart(TCMS_CGATSMap(c.get(), order, 2));
    ASSERT_TRUE(m);
    std::vector<double> v, l;
    TCMS_CGATSGetSampleList(m.get(), v);
    TCMS_CGATSGetLabList(m.get(), l);
    EXPECT_EQ(v, (std::vector<double>{0, 0, 1, 1}));
    EXPECT_EQ(l, (std::vector<double>{20, 0, 0, 95, 0, 0}));
    EXPECT_EQ(TCMS_CGATSGetInkSetNumber(m.get()), 9);
    // The chart has patches 0 to 2, so 3 is the first position past its end. It refuses the whole
    // map; no shorter chart comes back.
    const int bad[] = {3};
    EXPECT_EQ(TCMS_CGATSMap(c.get(), bad, 1), nullptr);

    // Takes just the first patch of the array, so the merged chart has 3 + 1 = 4 patches.
    auto noLab = chart(TCMS_CGATSNew(device, 1, 1, 2, nullptr, nullptr, 9));
    auto merged = chart(TCMS_CGATSMerge(c.get(), noLab.get()));
    ASSERT_TRUE(merged);
    EXPECT_EQ(TCMS_CGATSGetNrSamples(merged.get()), 4);
    // A Lab list has one colour for every patch. Three colours for four patches could not be
    // matched up, so the merged chart answers as one without Lab.
    EXPECT_EQ(TCMS_CGATSGetLabList(merged.get(), l), -1) << "one side has no Lab";
    // The same six numbers, now read as two patches of three channels. Charts of two and three
    // channels have no common patch layout, so the merge gives null.
    auto threeChannels = chart(TCMS_CGATSNew(device, 1, 2, 3, nullptr, nullptr, 1));
    EXPECT_EQ(TCMS_CGATSMerge(c.get(), threeChannels.get()), nullptr);
}

TEST(CgatsCharts, WritesAndReadsBackDeviceLabXyzAndLayout)
{
    // Two CMYK patches as samples: the first has no ink, the second stands for 100, 50, 0 and 75
    // percent in the file. The mixed values in the second patch would betray swapped columns or a
    // missing inversion on either way.
    const double device[] = {1, 1, 1, 1, 0, 0.5, 1, 0.25};
    const double lab[] = {95.5, -0.25, 1.5, 40.125, 20, -30};
    const double xyz[] = {0.9, 0.95, 0.8, 0.1, 0.12, 0.2};
    auto c = chart(TCMS_CGATSNew(device, 1, 2, 4, lab, xyz, 0));
    TCGATSLayout layout;
    layout.rows = 1;
    layout.columns = 30;
    layout.instrument = 45;
    // The chart was made with ink set 0, and the 4 given here replaces it: the number read back
    // below is 4. The call has to come before the save, which writes the chart as it stands then.
    TCMS_CGATSSetLayout(c.get(), layout, 4);
    const fs::path file = tempFile("chart.it8");
    ASSERT_EQ(TCMS_CGATSSave(c.get(), file.c_str()), 0);
    auto back = chart(TCMS_CGATSLoad(file.c_str()));
    ASSERT_TRUE(back) << error_get();
    std::vector<double> v, l, x;
    TCMS_CGATSGetSampleList(back.get(), v);
    TCMS_CGATSGetLabList(back.get(), l);
    TCMS_CGATSGetXYZList(back.get(), x);
    ASSERT_EQ(v.size(), 8u);
    // The values pass through decimal text, so they are compared with a tolerance. A sample error
    // of 1e-6 is 1e-4 in the file's percentages, which matches the 1e-4 allowed for Lab and XYZ
    // below.
    for (size_t i = 0; i < v.size(); ++i)
        EXPECT_NEAR(v[i], device[i], 1e-6) << i;
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_NEAR(l[i], lab[i], 1e-4) << i;
        EXPECT_NEAR(x[i], xyz[i], 1e-4) << i;
    }
    EXPECT_EQ(TCMS_CGATSGetInkSetNumber(back.get()), 4);
    EXPECT_EQ(TCMS_CGATSGetLayout(back.get()).columns, 30);
    EXPECT_EQ(TCMS_CGATSGetLayout(back.get()).instrument, 45);
    // The device columns are the ink percentages the proof server reads.
    std::ifstream in(file);
    // The inner parentheses around the first iterator are needed: without them the line would
    // declare a function named text instead of reading the file.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("CMYK_C"), std::string::npos);
    EXPECT_NE(text.find("LAB_L"), std::string::npos);
    fs::remove(file);
}

// A chart names its ink set with the numbering beside it; one written
// before the sets had today's numbers (no mark) reads as the set it named.
TEST(CgatsCharts, KeepsTheInkSetAChartNamedAcrossTheRenumbering)
{
    const double device[] = {1, 0, 0, 0};
    const fs::path file = tempFile("inkset.it8");
    // The set has to come back with the number it was given, since the file carries the numbering
    // beside it. 15 is in this list and also among the old numbers below, where it means another
    // set.
    for (int inkSet : {0, 2, 3, 5, 7, 13, 15, 18}) {
        auto c = chart(TCMS_CGATSNew(device, 1, 1, 4, nullptr, nullptr, inkSet));
        ASSERT_EQ(TCMS_CGATSSave(c.get(), file.c_str()), 0);
        auto back = chart(TCMS_CGATSLoad(file.c_str()));
        ASSERT_TRUE(back) << error_get();
        EXPECT_EQ(TCMS_CGATSGetInkSetNumber(back.get()), inkSet);
    }
    // clang-format off
    const struct { int stored, today; } old[] = {{0, 0}, {2, 3}, {5, 6}, {7, 10}, {8, 12}, {13, 14}, {15, 18}};
    // clang-format on
    for (const auto& o : old) {
        // Writes a chart by hand with the ink set but no mark of the numbering, so the reader has
        // to translate: a bare 15 is today's 18, while the 15 saved above stayed 15. The stream is
        // a temporary that closes at the end of the statement, so the text is on disk before the
        // load opens it.
        std::ofstream(file) << "CGATS.17\nORIGINATOR \"earlier\"\nKEYWORD \"INK_SET\"\nINK_SET " << o.stored
                            << "\nNUMBER_OF_FIELDS 5\nBEGIN_DATA_FORMAT\nSAMPLE_ID CMYK_C CMYK_M CMYK_Y CMYK_K\n"
                               "END_DATA_FORMAT\nNUMBER_OF_SETS 1\nBEGIN_DATA\n1 100 0 0 0\nEND_DATA\n";
        auto back = chart(TCMS_CGATSLoad(file.c_str()));
        ASSERT_TRUE(back) << error_get();
        EXPECT_EQ(TCMS_CGATSGetInkSetNumber(back.get()), o.today) << o.stored;
    }
    fs::remove(file);
}

TEST(CgatsCharts, ReadsBackChartsOfEveryChannelCount)
{
    // Names like "5CLR_1" start with a digit, which the CGATS parser must
    // not join to the field before them.
    const fs::path file = tempFile("channels.it8");
    // Covers the counts 1 to 6 and 15, the largest used here; 16 is refused when a chart is made.
    // The field names depend on the count, so each one takes its own way through the writer and
    // the parser.
    for (int channels : {1, 2, 3, 4, 5, 6, 15}) {
        std::vector<double> device;
        // Fills the patches with quarters that depend on both patch and channel: patch 2, channel
        // 4 gives 6 % 5 = 1, so 0.25. Neighbouring columns differ, which makes a value shifted by
        // one column visible.
        for (int p = 0; p < 3; ++p)
            for (int k = 0; k < channels; ++k)
                device.push_back(double((p + k) % 5) / 4.0);
        const double lab[] = {90, 0, 0, 50, 10, -10, 20, 0, 5};
        auto c = chart(TCMS_CGATSNew(device.data(), 1, 3, channels, lab, nullptr, 0));
        ASSERT_EQ(TCMS_CGATSSave(c.get(), file.c_str()), 0) << channels;
        auto back = chart(TCMS_CGATSLoad(file.c_str()));
        ASSERT_TRUE(back) << channels << ": " << error_get();
        EXPECT_EQ(TCMS_CGATSGetNrChannels(back.get()), channels);
        std::vector<double> v, l;
        TCMS_CGATSGetSampleList(back.get(), v);
        // Has to stop the test on a wrong size, because the loop below indexes v with positions
        // valid for device.
        ASSERT_EQ(v.size(), device.size()) << channels;
        for (size_t i = 0; i < v.size(); ++i)
            EXPECT_NEAR(v[i], device[i], 1e-6) << channels << " " << i;
        ASSERT_EQ(TCMS_CGATSGetLabList(back.get(), l), 0);
        // Index 3 is L of the second patch. Two device names joined into one would move the later
        // fields by a column, and then something other than 50 would stand here.
        EXPECT_NEAR(l[3], 50.0, 1e-4) << "the fields after the device values keep their place";
    }
    fs::remove(file);
}

TEST(CgatsCharts, RefusesBrokenFilesWithAReason)
{
    // Each text breaks one thing: nothing at all, a well-formed table with just SAMPLE_ID and
    // LAB_L, and a magenta of 250 where percentages end at 100.
    struct BadCase
    {
        const char* name;
        const char* text;
    };
    // clang-format off
    const BadCase cases[] = {
        {"empty", ""},
        {"no device fields", "CGATS.17\nNUMBER_OF_FIELDS 2\nBEGIN_DATA_FORMAT\nSAMPLE_ID LAB_L\nEND_DATA_FORMAT\n"
                             "NUMBER_OF_SETS 1\nBEGIN_DATA\n1 50\nEND_DATA\n"},
        {"value out of range", "CGATS.17\nNUMBER_OF_FIELDS 4\nBEGIN_DATA_FORMAT\nSAMPLE_ID CMY_C CMY_M CMY_Y\n"
                               "END_DATA_FORMAT\nNUMBER_OF_SETS 1\nBEGIN_DATA\n1 0 250 0\nEND_DATA\n"},
    };
    // clang-format on
    for (const auto& k : cases) {
        const fs::path file = tempFile("bad.it8");
        std::ofstream(file) << k.text;
        // The error text outlasts the call that set it. Clearing it first makes sure the text
        // found after the load belongs to this case and not to the one before.
        error_clear();
        EXPECT_EQ(TCMS_CGATSLoad(file.c_str()), nullptr) << k.name;
        EXPECT_NE(error_get(), nullptr) << k.name;
        fs::remove(file);
    }
    EXPECT_EQ(TCMS_CGATSLoad("/nonexistent/chart.it8"), nullptr);
    // On Linux a folder can be opened for reading and fails only when it is read, so a reader that
    // checks just the open would not notice it.
    EXPECT_EQ(TCMS_CGATSLoad(fs::temp_directory_path().c_str()), nullptr) << "a folder";
}

// Percent charts are read as this library writes them; a reader that takes
// the file's range also reads RGB fields and the keyword that names it.
TEST(CgatsCharts, ReadsDeviceValuesInPercentOrInTheFilesOwnRange)
{
    // One header keyword, field list and data row with the result they must give. An empty samples
    // list marks a refused case, and just those cases use refusal, so they must have one; the
    // accepted ones leave it null.
    struct RangeCase
    {
        const char* name;
        TCGATSDeviceRange range;
        const char* keyword;
        const char* fields;
        const char* row;
        std::vector<double> samples; // empty: refused
        const char* refusal;
    };
    // The table rests on two formulas: an ink gives 1 - value / range and an RGB field value /
    // range. With range 255 the value 51 is 0.8 as cyan or magenta but 0.2 as red or green. Where
    // the keyword stands twice, the last one counts, even after a first one that is no valid
    // range.
    const auto percent = TCGATSDeviceRange::Percent, ofFile = TCGATSDeviceRange::OfFile;
    // clang-format off
    const RangeCase cases[] = {
        {"percent CMY",         percent, "", "CMY_C CMY_M CMY_Y", "1 0 50 100", {1.0, 0.5, 0.0}, nullptr},
        {"percent past 100",    percent, "", "CMY_C CMY_M CMY_Y", "1 0 100.5 0", {},
         "line 8: the value '100.5' of field CMY_M is outside the device range 0 to 100"},
        {"percent keeps to 100", percent, "MAX_DEVICE_VALUE 255\n", "CMY_C CMY_M CMY_Y", "1 0 50 100",
         {1.0, 0.5, 0.0}, nullptr},
        {"percent reads no RGB", percent, "", "RGB_R RGB_G RGB_B", "1 0 51 255", {}, "has no device fields"},
        {"file CMY",            ofFile,  "", "CMY_C CMY_M CMY_Y", "1 0 50 100", {1.0, 0.5, 0.0}, nullptr},
        {"file RGB",            ofFile,  "", "RGB_R RGB_G RGB_B", "1 0 51 255", {0.0, 0.2, 1.0}, nullptr},
        {"file RGB past 255",   ofFile,  "", "RGB_R RGB_G RGB_B", "1 0 51 255.5", {},
         "line 8: the value '255.5' of field RGB_B is outside the device range 0 to 255"},
        {"file names 255",      ofFile,  "MAX_DEVICE_VALUE 255\n", "CMY_C CMY_M CMY_Y", "1 0 51 255",
         {1.0, 0.8, 0.0}, nullptr},
        {"file names \"100\"",  ofFile,  "MAX_DEVICE_VALUE \"100\"\n", "RGB_R RGB_G RGB_B", "1 0 20 100",
         {0.0, 0.2, 1.0}, nullptr},
        {"file names no number", ofFile, "MAX_DEVICE_VALUE \"all\"\n", "RGB_R RGB_G RGB_B", "1 0 20 100", {},
         "line 2: MAX_DEVICE_VALUE '\"all\"' is no device range (1 to 65535)"},
        {"file names below 0",  ofFile,  "MAX_DEVICE_VALUE -1\n", "RGB_R RGB_G RGB_B", "1 0 0 0", {},
         "line 2: MAX_DEVICE_VALUE '-1' is no device range (1 to 65535)"},
        // The keyword's text as written, read as every number of the file:
        // no hexadecimal form, in the bounds of the ranges devices use.
        {"file names 0x10",     ofFile,  "MAX_DEVICE_VALUE 0x10\n", "RGB_R RGB_G RGB_B", "1 0 8 16", {},
         "line 2: MAX_DEVICE_VALUE '0x10' is no device range (1 to 65535)"},
        {"file names \"0x10\"", ofFile,  "MAX_DEVICE_VALUE \"0x10\"\n", "RGB_R RGB_G RGB_B", "1 0 8 16", {},
         "line 2: MAX_DEVICE_VALUE '\"0x10\"' is no device range (1 to 65535)"},
        {"lower case 0x10",     ofFile,  "max_device_value 0x10\n", "RGB_R RGB_G RGB_B", "1 0 8 16", {},
         "line 2: MAX_DEVICE_VALUE '0x10' is no device range (1 to 65535)"},
        {"file names 1e20",     ofFile,  "MAX_DEVICE_VALUE 99999999999999999999\n", "RGB_R RGB_G RGB_B",
         "1 0 128 255", {}, "line 2: MAX_DEVICE_VALUE '99999999999999999999' is no device range (1 to 65535)"},
        {"file names 1e308",    ofFile,  "MAX_DEVICE_VALUE 1e308\n", "RGB_R RGB_G RGB_B", "1 0 128 255", {},
         "line 2: MAX_DEVICE_VALUE '1e308' is no device range (1 to 65535)"},
        {"file names 1e309",    ofFile,  "MAX_DEVICE_VALUE 1e309\n", "RGB_R RGB_G RGB_B", "1 0 128 255", {},
         "line 2: MAX_DEVICE_VALUE '1e309' is no device range (1 to 65535)"},
        {"file names nothing",  ofFile,  "MAX_DEVICE_VALUE\n", "RGB_R RGB_G RGB_B", "1 0 128 255", {},
         "line 2: MAX_DEVICE_VALUE '' is no device range (1 to 65535)"},
        {"past 16 bits",        ofFile,  "MAX_DEVICE_VALUE 65535.5\n", "RGB_R RGB_G RGB_B", "1 0 0 0", {},
         "line 2: MAX_DEVICE_VALUE '65535.5' is no device range (1 to 65535)"},
        {"16 bits",             ofFile,  "MAX_DEVICE_VALUE 65535\n", "RGB_R RGB_G RGB_B", "1 0 13107 65535",
         {0.0, 0.2, 1.0}, nullptr},
        {"below fractions",     ofFile,  "MAX_DEVICE_VALUE 0.9999\n", "CMY_C CMY_M CMY_Y", "1 0 0 0", {},
         "line 2: MAX_DEVICE_VALUE '0.9999' is no device range (1 to 65535)"},
        {"fractions",           ofFile,  "MAX_DEVICE_VALUE 1\n", "CMY_C CMY_M CMY_Y", "1 0 0.5 1",
         {1.0, 0.5, 0.0}, nullptr},
        {"named last",          ofFile,  "MAX_DEVICE_VALUE 0x10\nMAX_DEVICE_VALUE 255\n", "RGB_R RGB_G RGB_B",
         "1 0 51 255", {0.0, 0.2, 1.0}, nullptr},
        {"named after the format", ofFile, "", "RGB_R RGB_G RGB_B", "1 0 8 16", {},
         "line 6: MAX_DEVICE_VALUE '0x10' is no device range (1 to 65535)"},
    };
    // clang-format on
    const fs::path file = tempFile("range.it8");
    for (const auto& k : cases) {
        // Finds this case by its name in the table. Renaming it there alone would leave the
        // keyword out of the file, and the chart would then load instead of being refused.
        const bool afterFormat = std::string(k.name) == "named after the format";
        std::ofstream(file) << "CGATS.17\n"
                            << k.keyword << "NUMBER_OF_FIELDS 4\nBEGIN_DATA_FORMAT\nSAMPLE_ID " << k.fields
                            << "\nEND_DATA_FORMAT\n"
                            << (afterFormat ? "MAX_DEVICE_VALUE 0x10\n" : "") << "NUMBER_OF_SETS 1\nBEGIN_DATA\n"
                            << k.row << "\nEND_DATA\n";
        error_clear();
        auto read = chart(TCMS_CGATSLoad(file.c_str(), k.range));
        if (k.samples.empty()) {
            EXPECT_FALSE(read) << k.name;
            // A std::string may not be made from a null pointer, so a missing error becomes an
            // empty text and fails the two searches below instead of crashing the test.
            const std::string why = error_get() ? error_get() : "";
            EXPECT_NE(why.find(file.string()), std::string::npos) << k.name << ": " << why;
            EXPECT_NE(why.find(k.refusal), std::string::npos) << k.name << ": " << why;
            continue;
        }
        ASSERT_TRUE(read) << k.name << ": " << (error_get() ? error_get() : "");
        std::vector<double> v;
        ASSERT_EQ(TCMS_CGATSGetSampleList(read.get(), v), 0);
        ASSERT_EQ(v.size(), k.samples.size()) << k.name;
        // The tolerance covers rounding alone: 51 / 255 and 13107 / 65535 are both 0.2, which has
        // no exact binary form.
        for (size_t i = 0; i < v.size(); ++i)
            EXPECT_NEAR(v[i], k.samples[i], 1e-12) << k.name << " " << i;
        // Reads the same file once more without a range. This includes the case that names 255,
        // where 50 still gives 0.5, so the default reader is shown to pass over the keyword too.
        if (k.range == percent) {
            auto plain = chart(TCMS_CGATSLoad(file.c_str()));
            ASSERT_TRUE(plain) << k.name;
            std::vector<double> w;
            TCMS_CGATSGetSampleList(plain.get(), w);
            EXPECT_EQ(w, v) << "the one-argument reader is the percent reader";
        }
    }
    fs::remove(file);
}

// A measurement file means one device space: one with the fields of two is
// refused, naming the file and the line of the later one; the percent
// reader, which takes no RGB fields, still reads a chart with RGB beside
// its inks (as the chart generator writes them), and a lone RGB field is
// none of a second space.
TEST(CgatsCharts, RefusesAMeasurementFileOfTwoDeviceSpaces)
{
    struct SpaceCase
    {
        const char* name;
        TCGATSDeviceRange range;
        const char* format; // the data format's lines
        const char* row;
        std::vector<double> samples; // empty: refused
        const char* refusal;
    };
    const auto percent = TCGATSDeviceRange::Percent, ofFile = TCGATSDeviceRange::OfFile;
    // clang-format off
    const SpaceCase cases[] = {
        {"CMYK then RGB",  ofFile,  "SAMPLE_ID CMYK_C CMYK_M CMYK_Y CMYK_K\nRGB_R RGB_G RGB_B",
         "1 0 50 100 0 255 128 0", {},
         "line 5: the fields RGB_R, RGB_G, RGB_B are a second device space beside CMYK_C, CMYK_M, CMYK_Y, CMYK_K; "
         "a measurement file has one"},
        {"RGB then CMYK",  ofFile,  "SAMPLE_ID RGB_R RGB_G RGB_B\nCMYK_C CMYK_M CMYK_Y CMYK_K",
         "1 255 128 0 0 50 100 0", {},
         "line 5: the fields CMYK_C, CMYK_M, CMYK_Y, CMYK_K are a second device space beside RGB_R, RGB_G, RGB_B; "
         "a measurement file has one"},
        {"CMYK and 6CLR",  ofFile,  "SAMPLE_ID CMYK_C CMYK_M CMYK_Y CMYK_K 6CLR_1 6CLR_2\n6CLR_3 6CLR_4 6CLR_5 6CLR_6",
         "1 0 0 0 0 0 0 0 0 0 0", {},
         "line 4: the fields 6CLR_1, 6CLR_2, 6CLR_3, 6CLR_4, 6CLR_5, 6CLR_6 are a second device space beside CMYK_C"},
        {"CMY and RGB",    ofFile,  "SAMPLE_ID CMY_C CMY_M CMY_Y RGB_R RGB_G RGB_B", "1 0 0 0 0 0 0", {},
         "line 4: the fields RGB_R, RGB_G, RGB_B are a second device space beside CMY_C, CMY_M, CMY_Y"},
        {"CMYK, lone RGB_R", ofFile, "SAMPLE_ID CMYK_C CMYK_M CMYK_Y CMYK_K RGB_R", "1 0 50 100 0 255",
         {1.0, 0.5, 0.0, 1.0}, nullptr},
        {"percent CMYK and RGB", percent, "SAMPLE_ID CMYK_C CMYK_M CMYK_Y CMYK_K\nRGB_R RGB_G RGB_B",
         "1 0 50 100 0 255 128 0", {1.0, 0.5, 0.0, 1.0}, nullptr},
    };
    // clang-format on
    const fs::path file = tempFile("spaces.it8");
    for (const auto& k : cases) {
        std::string format = k.format;
        // Counts separators and adds one: CMYK then RGB has 4 + 2 spaces and one line break, so 8
        // fields with SAMPLE_ID. This holds as long as the names in the table are parted by
        // exactly one space or line break, with none at the end.
        const std::size_t fields =
            std::count(format.begin(), format.end(), ' ') + 1 + std::count(format.begin(), format.end(), '\n');
        std::ofstream(file, std::ios::trunc) << "CGATS.17\nNUMBER_OF_FIELDS " << fields << "\nBEGIN_DATA_FORMAT\n"
                                             << format << "\nEND_DATA_FORMAT\nNUMBER_OF_SETS 1\nBEGIN_DATA\n"
                                             << k.row << "\nEND_DATA\n";
        error_clear();
        auto read = chart(TCMS_CGATSLoad(file.c_str(), k.range));
        if (k.samples.empty()) {
            EXPECT_FALSE(read) << k.name;
            const std::string why = error_get() ? error_get() : "";
            // Searches for path and reason as one piece, so the line number has to follow the
            // file's name directly. Some refusals in the table stop partway through the message,
            // which is why this is a search and not a comparison.
            EXPECT_NE(why.find("TCMS_CGATSLoad: " + file.string() + " " + k.refusal), std::string::npos)
                << k.name << ": " << why;
            continue;
        }
        ASSERT_TRUE(read) << k.name << ": " << (error_get() ? error_get() : "");
        std::vector<double> v;
        ASSERT_EQ(TCMS_CGATSGetSampleList(read.get(), v), 0);
        // Exact comparison works here because the expected samples are 0, 0.5 and 1, which a
        // double holds exactly. The size is compared with them, so RGB values taken in beside the
        // inks would fail as well.
        EXPECT_EQ(v, k.samples) << k.name;
    }
    fs::remove(file);
}

} // namespace

// The broken measurement files of tests/data/bad, each refused by the
// reader of a file's own range with its file, line and text as written.
TEST(CgatsCharts, RefusesEveryBadMeasurementFileWithItsLine)
{
    const fs::path folder = fs::path(ZQ_TEST_DATA_DIR) / "bad";
    std::ifstream list(folder / "expected.txt");
    // Maps a chart's file name to its reason. Each line of the list is split at its first space,
    // so a file name in it can hold none, while the reason keeps its own spaces. A name listed
    // twice keeps its last reason.
    std::map<std::string, std::string> expected;
    for (std::string line; std::getline(list, line);)
        if (!line.empty() && line[0] != '#')
            expected[line.substr(0, line.find(' '))] = line.substr(line.find(' ') + 1);
    std::size_t files = 0;
    // The folder is walked in no fixed order, so each reason is looked up by name and not by its
    // place in the list.
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() != ".it8")
            continue;
        ++files;
        const std::string name = entry.path().filename().string();
        // Must come before expected[name] is used: the map's index operator would add an empty
        // reason for an unknown name and so change the size that the count is compared with at the
        // end.
        ASSERT_EQ(expected.count(name), 1u) << name << " has no line in expected.txt";
        error_clear();
        EXPECT_EQ(TCMS_CGATSLoad(entry.path().c_str(), TCGATSDeviceRange::OfFile), nullptr) << name;
        EXPECT_EQ(std::string(error_get() ? error_get() : ""),
                  "TCMS_CGATSLoad: " + entry.path().string() + " " + expected[name])
            << name;
    }
    // Each file was found in the list above, so equal counts mean that the list names no chart
    // that is absent from the folder.
    EXPECT_EQ(files, expected.size());
    // With an empty list and no charts the comparison above would hold as 0 == 0; this keeps the
    // test from passing without having read anything.
    EXPECT_GE(files, 1u);
}

// The reader's cells are read as the kernel's chart reader reads them: every
// valid number form is its value, a cell that is no number refuses the chart
// with its file and line.
TEST(CgatsCharts, ReadsEveryNumberFormOfACellAsItsValue)
{
    // The text is written into the file as it stands; the value is what the reader has to make of
    // it.
    struct Form
    {
        const char* text;
        double value;
    };
    const Form valid[] = {{"95.0683", 95.0683}, {"-3.25", -3.25}, {"1e-1", 0.1}, {"1E-1", 0.1},
                          {"5e-3", 0.005},      {"1e+1", 10.0},   {"1e1", 10.0}, {"1e-10", 1e-10},
                          {".5", 0.5},          {"5.", 5.0},      {"+2", 2.0}};
    const fs::path file = tempFile("forms.it8");
    for (const Form& form : valid) {
        // Puts the text into two cells, as a cyan percentage and as LAB_L. A negative number such
        // as -3.25 is a valid L cell but no ink percentage, so the cyan cell gets 0 in that case.
        std::ofstream(file, std::ios::trunc)
            << "CGATS.17\nNUMBER_OF_FIELDS 7\nBEGIN_DATA_FORMAT\n"
               "SAMPLE_ID CMY_C CMY_M CMY_Y LAB_L LAB_A LAB_B\nEND_DATA_FORMAT\n"
               "NUMBER_OF_SETS 1\nBEGIN_DATA\n1 "
            << (form.value >= 0 ? form.text : "0") << " 50 0 " << form.text << " 1 2\nEND_DATA\n";
        auto back = chart(TCMS_CGATSLoad(file.c_str()));
        ASSERT_TRUE(back) << form.text << ": " << error_get();
        std::vector<double> v, l;
        TCMS_CGATSGetSampleList(back.get(), v);
        ASSERT_EQ(v.size(), 3u);
        if (form.value >= 0)
            EXPECT_DOUBLE_EQ(v[0], 1.0 - form.value / 100.0) << form.text;
        // Magenta stands right behind the tested cell. If a form such as 1e+1 were split into two
        // cells, this would no longer be the 50 that gives 0.5.
        EXPECT_DOUBLE_EQ(v[1], 0.5) << form.text;
        ASSERT_EQ(TCMS_CGATSGetLabList(back.get(), l), 0);
        EXPECT_DOUBLE_EQ(l[0], form.value) << form.text;
    }
    // Several of these would pass a plain strtod call: it takes nan, inf and 0x10, and reads 12a
    // as 12 with a rest. 1e400 is a well-formed number too large for a double, whose limit is
    // about 1.8e308.
    const char* const invalid[] = {"95,0683", "-3,25", "nan", "inf", "1e400", "0x10", "1,2,3", "12a"};
    for (const char* text : invalid) {
        std::ofstream(file, std::ios::trunc) << "CGATS.17\nNUMBER_OF_FIELDS 7\nBEGIN_DATA_FORMAT\n"
                                                "SAMPLE_ID CMY_C CMY_M CMY_Y LAB_L LAB_A LAB_B\nEND_DATA_FORMAT\n"
                                                "NUMBER_OF_SETS 2\nBEGIN_DATA\n1 0 0 0 50 0 0\n2 0 0 0 "
                                             << text << " 0 0\nEND_DATA\n";
        error_clear();
        EXPECT_EQ(TCMS_CGATSLoad(file.c_str()), nullptr) << text;
        const std::string error = error_get() ? error_get() : "";
        // A single comma between digits is reported as a decimal comma. 1,2,3 has two, so it gets
        // the general reason, which names the field.
        const bool comma = std::string(text) == "95,0683" || std::string(text) == "-3,25";
        EXPECT_EQ(error, "TCMS_CGATSLoad: " + file.string() + " line 9: the value '" + text
                             + (comma ? "' has a decimal comma; the numbers of a CGATS file have a decimal point"
                                      : "' of field LAB_L is no number"))
            << text;
    }
    fs::remove(file);
}

// Quoted texts of either mark are one cell each, whatever they hold, and a
// row that is not the field count refuses the chart at its line rather than
// shifting every later value.
TEST(CgatsCharts, SplitsTheCellsOfEveryRowAsWritten)
{
    struct Case
    {
        const char* rows;
        const char* refusal;    // after "TCMS_CGATSLoad: <path> ", or "" when it reads
        // Ink percentage of the second row, behind two cells of text: a name cut in two would move
        // another value into its place.
        double cyanOfLastPatch; // when it reads
    };
    // clang-format off
    const Case cases[] = {
        {"1 'Patch one' 10 0 0 50\n2 'x#' 20 0 0 60\n",      "", 20.0},
        {"1 \"Patch one\" 10 0 0 50\n2 \"x#\" 20 0 0 60\n",  "", 20.0},
        {"1 'it\"s' 10 0 0 50\n2 \"it's\" 30 0 0 60\n",      "", 30.0},
        {"1 'x#' 10 0 0 95,0683\n2 n 20 0 0 60\n",
         "line 8: the value '95,0683' has a decimal comma; the numbers of a CGATS file have a decimal point", 0},
        {"1 'x#' 10 0 0 95.0683\n2 n 20 0 0 60\n",           "", 20.0},
        {"1 n 10 0 0\n2 n 20 0 0 60\n",                      "line 8: the row holds 5 values where the data format has 6 fields", 0},
        {"1 n 10 0 0 50\n2 n 20 0 0\n",                      "line 9: the row holds 5 values where the data format has 6 fields", 0},
        {"1 n 10 0 0 50\n2 n 20 0 0 60\n",                   "", 20.0},
    };
    // clang-format on
    const fs::path file = tempFile("cells.it8");
    for (const Case& k : cases) {
        std::ofstream(file, std::ios::trunc) << "CGATS.17\nNUMBER_OF_FIELDS 6\nBEGIN_DATA_FORMAT\n"
                                                "SAMPLE_ID SAMPLE_NAME CMY_C CMY_M CMY_Y LAB_L\nEND_DATA_FORMAT\n"
                                                "NUMBER_OF_SETS 2\nBEGIN_DATA\n"
                                             << k.rows << "END_DATA\n";
        error_clear();
        auto back = chart(TCMS_CGATSLoad(file.c_str()));
        // An empty refusal marks rows that must load. The pointer is read without a test for null,
        // so every case in the table needs a text here.
        if (*k.refusal) {
            EXPECT_FALSE(back) << k.rows;
            EXPECT_EQ(std::string(error_get() ? error_get() : ""), "TCMS_CGATSLoad: " + file.string() + " " + k.refusal)
                << k.rows;
            continue;
        }
        ASSERT_TRUE(back) << k.rows << error_get();
        std::vector<double> v;
        TCMS_CGATSGetSampleList(back.get(), v);
        ASSERT_EQ(v.size(), 6u) << k.rows;
        // Two patches of three inks lie one after the other, so index 3 is cyan of the second: 20
        // percent gives 0.8. Index 4 is its magenta, 0 percent, and so 1.0.
        EXPECT_DOUBLE_EQ(v[3], 1.0 - k.cyanOfLastPatch / 100.0) << k.rows;
        EXPECT_DOUBLE_EQ(v[4], 1.0) << k.rows;
    }
    fs::remove(file);
}

// The kernel's broken charts (its tests/data/bad) are refused by this reader
// too, each with the same line and reason.
TEST(CgatsCharts, RefusesTheKernelsBadChartsAsTheKernelDoes)
{
    // The path keeps its .. as written. The expected message below is built from the same path, so
    // the two agree only if the reader reports the path it was given, not a tidied one.
    const fs::path folder = fs::path(ZQ_SOURCE_DIR) / ".." / "HueKernelShared" / "tests" / "data" / "bad";
    std::ifstream list(folder / "expected.txt");
    std::size_t charts = 0;
    // Goes by the lines of the list and not by the files in the folder, so a chart without a line
    // is not tried.
    for (std::string line; std::getline(list, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        ++charts;
        const fs::path chartFile = folder / line.substr(0, line.find(' '));
        error_clear();
        EXPECT_EQ(TCMS_CGATSLoad(chartFile.c_str()), nullptr) << chartFile;
        EXPECT_EQ(std::string(error_get() ? error_get() : ""),
                  "TCMS_CGATSLoad: " + chartFile.string() + " " + line.substr(line.find(' ') + 1));
    }
    // A list that cannot be opened would end the loop at once and let the test pass; the fixed
    // count prevents that. It has to change when charts are added to or taken from the list.
    EXPECT_EQ(charts, 5u);
}
