// Text of the description files: the worked examples and edge values, the
// number formats, names and the file output.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "RirAreviLib/tests/support/ChartDataTestFiles.h"
#include "RirAreviLib/tests/support/DescriptionExamples.h"
#include "RirAreviLib/core/ColorCtrlErrors.h"
#include "RirAreviLib/writers/DescriptionFiles.h"

namespace {
using chartdata_test::TempFolder;
using description_test::golden;
using description_test::readBytes;

// Lines split at CR LF; a lone LF or CR fails the test.
std::vector<std::string> crlfLines(const std::string& text)
{
    // A text ending in two CR LF pairs gives an empty last line, which the line counts below
    // include. An empty text gives no lines and no failure.
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const auto end = text.find("\r\n", start);
        if (end == std::string::npos) {
            ADD_FAILURE() << "text does not end with CR LF";
            // Leaving the loop here is essential: npos + 2 wraps round to 1, so going on would
            // search the same text again without end.
            break;
        }
        const std::string line = text.substr(start, end - start);
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << line;
        lines.push_back(line);
        start = end + 2;
    }
    return lines;
}

// Returns the value of the first line that starts with the key and an equals sign, so PatchSize
// does not match a line for PatchSizeX. A missing key gives a text that no expected value equals,
// and the failure message then names the key.
std::string valueOf(const std::vector<std::string>& lines, const std::string& key)
{
    for (const auto& l : lines)
        if (l.rfind(key + "=", 0) == 0)
            return l.substr(key.size() + 1);
    return "<missing " + key + ">";
}

// These four return a fresh record on each call, so a test may change its copy without affecting
// the others.
ChartParams csvExample() { return description_test::csvExample("/out/chart.tmp"); }
ChartParams controlSequenceExample() { return description_test::controlSequenceExample("/out/chart.tmp"); }
ChartParams targetExample() { return description_test::targetExample("/charts/chart12.tmp"); }
ChartParams barbieriExample() { return description_test::barbieriExample("/charts/chart12.tmp"); }
} // namespace

TEST(DescriptionNumbers, GeneralFormatMatchesPrintfG)
{
    // The values lie on both sides of the points where %g changes its notation: 123456 stays plain
    // but 1234567 becomes 1.23457e+06, and 0.0001234 stays plain but 1e-7 becomes 1e-07. The
    // product 6.3 * 30 may carry a rounding error, which six significant digits hide.
    for (double v : {0.0, 1.0, 125.0, 1415.0, 10.5, 215.9, 6.3, 189.0, 0.1, 123456.0, 1234567.0, 0.0001234, -3.25, 1e-7,
                     2.5e12, 6.3 * 30}) {
        char expected[64];
        std::snprintf(expected, sizeof expected, "%g", v);
        EXPECT_EQ(formatGeneral(v), expected) << v;
    }
}

TEST(DescriptionNumbers, FixedFormatHasThreeDecimals)
{
    // Unlike the general format, large values keep all their digits and get no exponent.
    // 195.39999999999998 must be rounded to 195.400, not cut to 195.399.
    const std::pair<double, const char*> cases[] = {{10, "10.000"},
                                                    {12.5, "12.500"},
                                                    {0.25, "0.250"},
                                                    {-3.5, "-3.500"},
                                                    {195.39999999999998, "195.400"},
                                                    {1234567.0, "1234567.000"},
                                                    {0.0005, "0.001"},
                                                    {0, "0.000"}};
    for (const auto& [v, text] : cases)
        EXPECT_EQ(formatFixed3(v), text) << v;
}

TEST(DescriptionNames, StemIsCutAtADotOfTheLastComponentOnly)
{
    // The file name keeps the folder and the descriptor drops it, but both must cut at the same
    // dot. A backslash also ends a folder name, and only the last extension goes, so
    // chart12.v2.tmp keeps its .v2.
    const struct
    {
        const char* chart;
        const char* csv;
        const char* descriptor;
    } cases[] = {
        {"/out/chart.tmp", "/out/chart.csv", "chart"},
        {"/out.d/chart", "/out.d/chart.csv", "chart"},
        {"/d/run.1/x", "/d/run.1/x.csv", "x"},
        {"chart", "chart.csv", "chart"},
        {"out/chart.tmp", "out/chart.csv", "chart"},
        {"/charts/chart12.v2.tmp", "/charts/chart12.v2.csv", "chart12.v2"},
        {"C:\\charts\\chart12.tmp", "C:\\charts\\chart12.csv", "chart12"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(descriptionFileName(c.chart, ".csv"), c.csv) << c.chart;
        EXPECT_EQ(targetDescriptor(c.chart), c.descriptor) << c.chart;
    }
    EXPECT_EQ(descriptionFileName("/out/chart.tmp", ".dcf"), "/out/chart.dcf");
}

TEST(CsvChartText, WorkedExampleMatchesGoldenFile)
{
    EXPECT_EQ(csvChartText(csvExample(), CsvChartBars{}), golden("csv-example.csv"));
}

TEST(CsvChartText, GridWidthUsesTheUnroundedPatchWidth)
{
    ChartParams p = csvExample();
    // Positions are whole tenths. One patch of 6.35 is cut to 63, but ten columns are 63.5, which
    // is 635 tenths. Multiplying the cut width would give 630 and move the last patch from 724 to
    // 719.
    p.patchSizeX = 6.35;
    p.pages[0].columns = 10;
    const auto lines = crlfLines(csvChartText(p, CsvChartBars{}));
    // PX 63 but CW 635: bars 535 wide, centred at 120 + 317.
    EXPECT_EQ(valueOf(lines, "PatchSize"), "63 60");
    EXPECT_EQ(valueOf(lines, "SmallBarSize"), "535 50");
    // Half of 635 is cut to 317, and 120 + 317 gives 437.
    EXPECT_EQ(valueOf(lines, "SmallBarPos"), "437 125");
    EXPECT_EQ(valueOf(lines, "LastPatchPos"), "724 1335"); // 635 - 31 + 120
    EXPECT_EQ(valueOf(lines, "LargeBarPos"), "437 1411");  // half of 63 is 31
}

TEST(CsvChartText, LastColumnLetterFollowsTheCharacterTable)
{
    // The letter is the character columns - 1 places after A, with no change to double letters
    // after Z: 27 gives the bracket that follows Z, and 62 gives the tilde, the last printable
    // ASCII character.
    const std::pair<int, std::string> cases[] = {{1, "A"}, {12, "L"}, {26, "Z"}, {27, "["}, {62, "~"}};
    for (const auto& [columns, letter] : cases) {
        ChartParams p = csvExample();
        p.pages[0].columns = columns;
        EXPECT_EQ(valueOf(crlfLines(csvChartText(p, CsvChartBars{})), "LastValidPatch"), letter + "20") << columns;
    }
}

TEST(CsvChartText, RefusesColumnsWithoutAPrintableLetter)
{
    // 63 would give the control character DEL, and larger counts run further past the printable
    // range. Zero and -1 would give the printable characters @ and ?, so a check of the character
    // alone is not enough and the count needs a lower bound too.
    for (int columns : {63, 64, 200, 0, -1}) {
        ChartParams p = csvExample();
        p.pages[0].columns = columns;
        try {
            (void)csvChartText(p, CsvChartBars{});
            ADD_FAILURE() << columns << " columns accepted";
        } catch (eColorCtrlErrors code) {
            EXPECT_EQ(code, eInvalidPageSize);
        }
    }
}

TEST(CsvChartText, RefusesLengthsBeyondItsIntegers)
{
    ChartParams p = csvExample();
    // In tenths this is 1e13, far beyond a 32-bit integer. Converting such a double to an integer
    // type that cannot hold it is undefined in C++, so the range has to be checked before the
    // conversion.
    p.pages[0].chartWidth = 1e12;
    EXPECT_THROW((void)csvChartText(p, CsvChartBars{}), eColorCtrlErrors);
    // Starting again from the example leaves NaN as the only odd value. NaN compares false with
    // both limits, so a check that only asks whether a value is too small or too large would let
    // it through.
    p = csvExample();
    p.patchSizeY = std::numeric_limits<double>::quiet_NaN();
    EXPECT_THROW((void)csvChartText(p, CsvChartBars{}), eColorCtrlErrors);
}

TEST(CsvChartText, DescribesTheFirstPageOnly)
{
    ChartParams p = csvExample();
    // The second page has another size and another grid. The same golden text shows that none of
    // its values reach the output.
    p.pages.push_back({90.0, 220.0, 12, 7});
    EXPECT_EQ(csvChartText(p, CsvChartBars{}), golden("csv-example.csv"));
}

TEST(DescriptionTexts, NothingToDescribeWithoutAPageLayout)
{
    ChartParams p = csvExample();
    // Four of the texts answer an empty page list with an empty string, while the target
    // description throws std::out_of_range. A caller of the latter has to deal with a chart
    // without pages itself.
    p.pages.clear();
    EXPECT_EQ(csvChartText(p, CsvChartBars{}), "");
    EXPECT_EQ(controlSequenceText(p, ControlSequenceDistances{}), "");
    EXPECT_EQ(barbieriChartText(p, BarbieriVariant::Vertical), "");
    EXPECT_EQ(barbieriChartText(p, BarbieriVariant::Horizontal), "");
    EXPECT_THROW((void)targetDescriptionText(p), std::out_of_range);
}

TEST(ControlSequenceText, WorkedExampleMatchesGoldenFile)
{
    EXPECT_EQ(controlSequenceText(controlSequenceExample(), ControlSequenceDistances{}),
              golden("control-sequence-example.dcf"));
}

TEST(ControlSequenceText, ValuesFollowTheirInputs)
{
    // Key, what to change, expected value.
    struct Case
    {
        const char* key;
        // A plain function pointer is enough because the lambdas capture nothing; each can change
        // just the record and the distances it is handed.
        void (*change)(ChartParams&, ControlSequenceDistances&);
        const char* value;
    };
    // Patch sizes are cut to tenths, not rounded: 7.77 gives 7.7. The bar length is built from the
    // cut width, 6.3 x 30 = 189, where 6.35 would give 190.5; the marker distance adds 15 to that.
    // The top margin is not cut: 32.25 + 3 stays 35.25. An original chart width of 0 falls back to
    // 215.9.
    const Case cases[] = {
        {"PatchSizeX", [](ChartParams& p, ControlSequenceDistances&) { p.patchSizeX = 6.35; }, "6.3"},
        {"BarSizeX", [](ChartParams& p, ControlSequenceDistances&) { p.patchSizeX = 6.35; }, "189"},
        {"MarkersDistance", [](ChartParams& p, ControlSequenceDistances&) { p.patchSizeX = 6.35; }, "204"},
        {"PatchSizeY", [](ChartParams& p, ControlSequenceDistances&) { p.patchSizeY = 7.77; }, "7.7"},
        {"DistBarToFirstLine", [](ChartParams&, ControlSequenceDistances& d) { d.barToFirstRowGap = 20; }, "26"},
        {"ChartSizeX", [](ChartParams& p, ControlSequenceDistances&) { p.originalChartWidth = 20.5; }, "20.5"},
        {"ChartSizeX", [](ChartParams& p, ControlSequenceDistances&) { p.originalChartWidth = 0; }, "215.9"},
        {"DistancePaperEdgeToBar", [](ChartParams& p, ControlSequenceDistances&) { p.marginTop = 32.25; }, "35.25"},
        {"NumberOfRows", [](ChartParams& p, ControlSequenceDistances&) { p.pages[0].rows = 3; }, "3"},
        {"BarSizeY", [](ChartParams&, ControlSequenceDistances& d) { d.barHeight = 8; }, "8"},
    };
    for (const Case& c : cases) {
        // Both inputs are built anew for each case, so one change cannot carry over into the next.
        ChartParams p = controlSequenceExample();
        ControlSequenceDistances d;
        c.change(p, d);
        const auto lines = crlfLines(controlSequenceText(p, d));
        ASSERT_EQ(lines.size(), 1u);
        // The whole text is a single line, so valueOf cannot find the keys. The leading space
        // keeps the key from matching the end of a longer one.
        const std::string needle = std::string(" ") + c.key + "=" + c.value;
        const auto at = lines[0].find(needle);
        ASSERT_NE(at, std::string::npos) << c.key << " in " << lines[0];
        // Without a look at the next character, an expected 3 would also accept 35. If the value
        // ended the line, this index would equal the string's size, where std::string yields a
        // null character, and the check below would fail cleanly.
        const char after = lines[0][at + needle.size()];
        EXPECT_TRUE(after == ' ' || after == '"') << c.key << " in " << lines[0];
    }
}

TEST(TargetDescriptionText, MatchesGoldenFile)
{
    EXPECT_EQ(targetDescriptionText(targetExample()), golden("target-description.dcf"));
}

TEST(TargetDescriptionText, HasSixtySevenLinesAndEndsWithAnEmptyLine)
{
    const std::string text = targetDescriptionText(targetExample());
    const auto lines = crlfLines(text);
    // The count includes the empty line that closes the text.
    EXPECT_EQ(lines.size(), 67u);
    EXPECT_TRUE(text.ends_with("END_MEASUREMENT_SCRIPT\r\n\r\n"));
}

TEST(TargetDescriptionText, RightMarkLeftOfThePageIsWrittenNegative)
{
    ChartParams p = targetExample();
    // 15.25 - 12.5 - 8 is -5.25. The position is written with its sign and is not raised to 0.
    p.pages[0].chartWidth = 15.25; // 15.25 - 12.5 - 8
    const auto lines = crlfLines(targetDescriptionText(p));
    // This has to be an ASSERT, since the next checks index into the list and a shorter text would
    // be read past its end.
    ASSERT_EQ(lines.size(), 67u);
    EXPECT_EQ(lines[41], "\t\t\t\t\"PATCH_BAR\" 10.000 -5.250 7.000 8.000 \"RightMark11mm\" ");
    EXPECT_EQ(lines[12], "\t\t280.500 15.250");
}

TEST(TargetDescriptionText, DescriptorIsTheChartsOwnName)
{
    ChartParams p = targetExample();
    p.chartName = "/charts/run.2/proof.tmp";
    EXPECT_EQ(crlfLines(targetDescriptionText(p))[1], "DESCRIPTOR\t\"proof\"");
}

TEST(BarbieriChartText, VerticalAndHorizontalMatchGoldenFiles)
{
    EXPECT_EQ(barbieriChartText(barbieriExample(), BarbieriVariant::Vertical), golden("barbieri-vertical.dcf"));
    EXPECT_EQ(barbieriChartText(barbieriExample(), BarbieriVariant::Horizontal), golden("barbieri-horizontal.dcf"));
}

TEST(BarbieriChartText, TargetSizeCutsToTenthsAndKeepsTheMinimumWidth)
{
    // Patch and gap are cut to tenths separately and then added: 6.25 and 0.55 give 6.2 + 0.5 =
    // 6.7, and 20 of them make 134. Adding first would give 6.8 and 136. Only the width is raised
    // to at least 75.
    const struct
    {
        double patch, gap;
        int32_t count;
        const char* width;
        const char* height;
    } cases[] = {
        {6, 1, 10, "75", "70"},                                       // width raised to 75, height has no minimum
        {6, 1, 11, "77", "77"},       {6.25, 0.55, 20, "134", "134"}, // 6.2 + 0.5
        {6.29, 0.09, 10, "75", "62"},                                 // 6.2 + 0.0
        {10.0, 0, 3, "75", "30"},
    };
    for (const auto& c : cases) {
        ChartParams p;
        // Equal values in both directions mean that width and height can differ only through the
        // minimum width.
        p.patchSizeX = p.patchSizeY = c.patch;
        p.gapSizeX = p.gapSizeY = c.gap;
        p.pages = {{0, 0, c.count, c.count}};
        for (auto v : {BarbieriVariant::Vertical, BarbieriVariant::Horizontal}) {
            const auto lines = crlfLines(barbieriChartText(p, v));
            EXPECT_EQ(valueOf(lines, "Target_Size_X"), c.width) << c.patch << " " << c.gap << " " << c.count;
            EXPECT_EQ(valueOf(lines, "Target_Size_Y"), c.height) << c.patch << " " << c.gap << " " << c.count;
        }
    }
}

TEST(BarbieriChartText, PatchCountsOfBothVariants)
{
    const auto vertical = crlfLines(barbieriChartText(barbieriExample(), BarbieriVariant::Vertical));
    const auto horizontal = crlfLines(barbieriChartText(barbieriExample(), BarbieriVariant::Horizontal));
    EXPECT_EQ(vertical.size(), 18u);
    EXPECT_EQ(horizontal.size(), 19u);
    EXPECT_EQ(horizontal.back(), "");
    // 360 is three times the 120 that the first page alone gives in the last check. The horizontal
    // variant reports 288 for the same three pages, so the two variants do not count alike.
    EXPECT_EQ(valueOf(vertical, "Number_of_Patches"), "360");
    EXPECT_EQ(valueOf(horizontal, "Number_of_Patches"), "288");
    EXPECT_EQ(valueOf(vertical, "Number_of_Pages"), "3");
    EXPECT_EQ(valueOf(horizontal, "Number_of_Pages"), "3");
    ChartParams one = barbieriExample();
    one.pages.resize(1);
    EXPECT_EQ(valueOf(crlfLines(barbieriChartText(one, BarbieriVariant::Horizontal)), "Number_of_Patches"), "120");
}

TEST(BarbieriChartText, RefusesCountsBeyondThirtyTwoBits)
{
    ChartParams p = barbieriExample();
    // 70000 fits in 32 bits, but 70000 x 70000 is 4,900,000,000, which does not fit even unsigned.
    // The product has to be formed in a wider type before it can be compared with the limit.
    p.pages = {{0, 0, 70000, 70000}};
    EXPECT_THROW((void)barbieriChartText(p, BarbieriVariant::Vertical), eColorCtrlErrors);
}

TEST(DescriptionFileOutput, ReplacesAnOlderFileWithExactBytes)
{
    TempFolder folder;
    // The old content is much longer than the new text, so a writer that did not truncate the file
    // would leave a tail of x behind. Comparing bytes also shows that CR LF is written as it
    // stands.
    const std::string name = folder.write("chart.dcf", std::string(5000, 'x'));
    writeDescriptionFile(name, "A\r\nB\r\n", "");
    EXPECT_EQ(readBytes(name), "A\r\nB\r\n");
}

TEST(DescriptionFileOutput, UnwritableFileIsLeftOutWithoutAReport)
{
    TempFolder folder;
    // The folder is never created, so opening the file must fail. The writer swallows this, and a
    // caller who needs to know has to look for the file itself.
    const std::string name = folder.path("missing-folder/chart.dcf");
    EXPECT_NO_THROW(writeDescriptionFile(name, "A\r\n", ""));
    EXPECT_FALSE(std::filesystem::exists(name));
}

TEST(DescriptionFileOutput, NeverReplacesTheReferenceFile)
{
    TempFolder folder;
    const std::string reference = folder.write("ref.csv", "reference data");
    // The second target is the same file spelled with "./", so the comparison has to resolve the
    // paths and not compare their text. Unlike a file that cannot be written, this case does
    // throw.
    for (const std::string& target : {reference, folder.path("./ref.csv")}) {
        try {
            writeDescriptionFile(target, "A\r\n", reference);
            ADD_FAILURE() << "reference replaced through " << target;
        } catch (eColorCtrlErrors code) {
            EXPECT_EQ(code, kChartNameIsReferenceCode);
        }
    }
    // Opening a file for writing normally empties it, so unchanged content shows that the
    // comparison comes before the opening.
    EXPECT_EQ(readBytes(reference), "reference data");
}
