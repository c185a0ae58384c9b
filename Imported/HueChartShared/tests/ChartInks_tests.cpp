/*
 * Checks TCMS_ChartFileGetInkInfo from three sides: text charts read back ink by ink, broken or
 * missing files that must give an error and an empty list, and a PDF that the library writes
 * itself and then reads through the same call. Failures arrive in two ways, a number written
 * through a pointer and a text from error_get(), so tests that check the text clear it before each
 * call. Results are compared by index or as whole lists, so ink order counts.
 */
#include "Imported/HueChartShared/ChartData.h"
#include "Imported/HueChartShared/ChartInks.h"
#include "Imported/HueChartShared/ChartObject.h"
#include "Imported/HueChartShared/GridChart.h"
#include "Imported/HueChartShared/InkBookChart.h"
#include "Imported/HueChartShared/MeasureChartGeometry.h"

#include "Imported/CommonBitsShared/CommonBits.h"

#include "cmake/testmain/ZqScratchFolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

const std::string kData = std::string(ZQ_TEST_DATA_DIR) + "/";

TEST(ChartInks, ReadsInkNamesReferencesAndMeasuredValuesInFileOrder)
{
    // Starts at -1, so a call that returned without writing its result could not pass for the 0 of
    // success.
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
    // Values are kept per kind, and a kind the file does not give has no entry at all rather than
    // an empty one. A missing kind 1 or 2 would make at() throw and fail the test.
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
        // Drops the previous case's text, which could otherwise match here. The error number
        // starts at 0 for the same purpose: the call itself has to set a failure.
        error_clear();
        const auto inks = TCMS_ChartFileGetInkInfo((kData + c.file).c_str(), &error, {});
        EXPECT_NE(error, 0) << c.file;
        EXPECT_TRUE(inks.empty()) << c.file;
        ASSERT_NE(error_get(), nullptr) << c.file;
        EXPECT_NE(std::string(error_get()).find(c.reason), std::string::npos) << c.file << ": " << error_get();
    }
}

// A chart file whose second ink is named by the given line, on line 4.
std::string chartNaming(const std::filesystem::path& dir, const std::string& inkLine)
{
    const std::filesystem::path file = dir / "named.txt";
    // The unnamed stream is destroyed at the end of this statement, so the file is flushed and
    // closed before its path is returned. Opening truncates, which lets every case reuse one name,
    // and binary mode keeps bytes and line ends as given.
    std::ofstream(file, std::ios::binary) << "CGATS.17\nNUMBER_OF_INKS 2\nINK_1_NAME \"Varnish\"\n"
                                          << inkLine << "\nBEGIN_DATA_FORMAT\n";
    return file.string();
}

struct NameCase
{
    const char* line;
    const char* error; // "" when the name is read as written
};

TEST(ChartInks, RefusesInkNamesWithControlOrFormatCharactersNamingFileAndLine)
{
    const std::filesystem::path dir = zq_test_scratch::MakeFolder("chart-ink-names-");
    // The error repeats the name with the refused bytes as upper-case \xNN, so a tab comes back as
    // \x09. E2 80 8B is U+200B and must be refused, while its lower neighbour E2 80 8A, U+200A,
    // must pass. FF and C0 never occur in valid UTF-8, so those two names get the other message.
    const NameCase cases[] = {
        {"INK_2_NAME \"Warm\xE2\x80\x8BRed\"", "an ink name holds a control character: Warm\\xE2\\x80\\x8BRed"},
        {"INK_2_NAME \"\xEF\xBB\xBFWarm Red\"", "an ink name holds a control character: \\xEF\\xBB\\xBFWarm Red"},
        {"INK_2_NAME \"\xD8\x80Red\"", "an ink name holds a control character: \\xD8\\x80Red"},
        {"INK_2_NAME \"Red\xF3\xA0\x80\x81\"", "an ink name holds a control character: Red\\xF3\\xA0\\x80\\x81"},
        {"INK_2_NAME \"Red\xF3\xA0\x81\xBF\"", "an ink name holds a control character: Red\\xF3\\xA0\\x81\\xBF"},
        {"INK_2_NAME \"Red\xE2\x80\xAE\"", "an ink name holds a control character: Red\\xE2\\x80\\xAE"},
        {"INK_2_NAME \"Red\xC2\x85\"", "an ink name holds a control character: Red\\xC2\\x85"},
        {"INK_2_NAME \"Red\xE2\x80\xA8\"", "an ink name holds a control character: Red\\xE2\\x80\\xA8"},
        {"INK_2_NAME \"Warm\tRed\"", "an ink name holds a control character: Warm\\x09Red"},
        {"INK_2_NAME \"Red\x7F\"", "an ink name holds a control character: Red\\x7F"},
        {"INK_2_NAME \"Red\xFF\"", "an ink name is not UTF-8 text: Red\\xFF"},
        {"INK_2_NAME \"Red\xC0\xA0\"", "an ink name is not UTF-8 text: Red\\xC0\\xA0"},
        {"INK_2_BOOK \"pms1000c\"\nINK_2_INK \"Warm\xE2\x80\x8CRed\"",
         "named.txt:5: an ink name holds a control character: Warm\\xE2\\x80\\x8CRed"},
        // The characters just past each refused range are names' letters.
        {"INK_2_NAME \"Warm\xE2\x80\x8ARed\"", ""}, // U+200A hair space
        {"INK_2_NAME \"Warm\xE2\x80\x90Red\"", ""}, // U+2010 hyphen
        {"INK_2_NAME \"\xD8\x86Red\"", ""},         // U+0606
        {"INK_2_NAME \"Red\xF3\xA0\x82\x80\"", ""}, // U+E0080
        {"INK_2_NAME \"Red\xEF\xBB\xBE\"", ""},     // U+FEFE
        {"INK_2_NAME \"Red\xC2\xA0\"", ""},         // U+00A0, past C1
        {"INK_2_NAME \"Rouge \u00E9carlate\"", ""},
        {"INK_2_NAME \"Red ~\"", ""},
    };
    for (const NameCase& c : cases) {
        const std::string file = chartNaming(dir, c.line);
        int error = -1;
        error_clear();
        const auto inks = TCMS_ChartFileGetInkInfo(file.c_str(), &error, {});
        if (!*c.error) {
            ASSERT_EQ(error, 0) << c.line << ": " << (error_get() ? error_get() : "");
            ASSERT_EQ(inks.size(), 2u) << c.line;
            const std::string line = c.line;
            // Cuts the name out of the line: the key, a space and the opening quote take 12
            // characters, the closing quote one more. INK_2_NAME "Red ~" has 18, so 5 are kept:
            // Red ~.
            EXPECT_EQ(inks[1].name, line.substr(12, line.size() - 13)) << c.line;
            continue;
        }
        EXPECT_NE(error, 0) << c.line;
        EXPECT_TRUE(inks.empty()) << c.line;
        const std::string expected = std::string(c.error).find(".txt:") != std::string::npos
                                         ? file.substr(0, file.size() - std::string("named.txt").size()) + c.error
                                         : file + ":4: " + c.error;
        EXPECT_EQ(error_get() ? std::string(error_get()) : std::string(), expected) << c.line;
    }
}

// The print file of an overprint chart: a DeviceN page of the press's inks,
// of which only the one that is no process colourant is a spot ink.
TEST(ChartInks, TheLibrarysOwnDeviceNChartGivesItsSpotInkAlone)
{
    const std::filesystem::path folder = std::filesystem::path(ZQ_BIN_DIR) / "ChartInksDeviceN";
    // Without this, a PDF left by an earlier run could be read in place of a new one.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    double minimumWidth = 0, minimumHeight = 0, width = 0, height = 0;
    ASSERT_EQ(TCMS_MeasureChartGetDefaultPatchDimensions("TABLE SPECTROPHOTOMETER", minimumWidth, minimumHeight, width,
                                                         height),
              0);
    // Five inks must give back Orange alone. The four process inks must give an empty list with
    // error 0: having no spot ink is a valid answer, not a failure.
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
        // The ink count keeps the two runs in separate files, "Overprint 5" and "Overprint 4"; the
        // sheet is read back from this base plus ".pdf".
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
