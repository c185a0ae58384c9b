// The chart reference file written at the end of a chart: golden files
// compared byte for byte (CR LF line ends), and the row rules that the
// golden files do not show.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "RirAreviLib/writers/ChartReferenceFile.h"
#include "RirAreviLib/cgats/IT8Data.h"
#include "RirAreviLib/tests/support/ChartWriterTestLayout.h"

using chartdata_test::TempFolder;

namespace {

std::string golden(const std::string& name) { return slurp(std::string(ZQ_TEST_DATA_DIR) + "/chartref/" + name); }

// Shows the first differing line, so a failure says more than "files differ".
void expectSameBytes(const std::string& actual, const std::string& expected)
{
    // The comparison covers the whole text; the rest only builds the message.
    if (actual == expected)
        return;
    // Length of the common prefix; when one text is the start of the other, it stops at the
    // shorter one's end.
    std::size_t at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at])
        ++at;
    // Searching back from at - 1 rather than at means that a difference on a line feed itself is
    // reported with the line it ends, not with the next one.
    const std::size_t lineStart = expected.rfind('\n', at == 0 ? 0 : at - 1);
    const std::size_t from = lineStart == std::string::npos ? 0 : lineStart + 1;
    ADD_FAILURE() << "first difference at byte " << at << "\nexpected: " << expected.substr(from, 80)
                  << "\nactual:   " << actual.substr(from, 80);
}

// A record that asks for the reference file, with single-document output. The tests find the
// result beside chartName, with its extension replaced by .it8.
ChartParams referenceChart(const std::string& ref, const std::string& name, int32_t mode, int32_t instrument,
                           std::vector<PageLayout> pages)
{
    ChartParams p(mode);
    p.refDataName = ref;
    p.chartName = name;
    p.outputMode = 0;
    p.instrumentId = instrument;
    p.pages = std::move(pages);
    p.writeReferenceFile = true;
    return p;
}

} // namespace

// The 2 x 2 page has four positions for three sets, so the golden file also covers a position past
// the end of the reference. Set 3 has a decimal comma (5,5) in its input.
TEST(ChartReferenceFile, PlainCmykChartWithHeaderAndExtraKeywords)
{
    TempFolder folder;
    const std::string ref =
        folder.write("plain-ref.txt", "CGATS.17\nORIGINATOR \"test\"\nNUMBER_OF_FIELDS 5\nBEGIN_DATA_FORMAT\n"
                                      "SAMPLE_ID CMYK_C CMYK_M CMYK_Y CMYK_K\nEND_DATA_FORMAT\nNUMBER_OF_SETS 3\n"
                                      "BEGIN_DATA\n1 10 20 30 40\n2 0 100 0 0\n3 5,5 0 0 100\nEND_DATA\n");
    RecordingWriterLayout<WriteCMYK> layout;
    layout.colorCount = 3;
    ChartParams p = referenceChart(ref, folder.path("plain.tmp"), 0, 2, {PageLayout{55.55, 190.0, 2, 2}});
    p.qualityMode = 1;
    p.patchSizeX = 2.01;
    p.patchSizeY = 6.0;
    p.gapSizeX = 1.5;
    // ORIGINATOR is declared by the reference header already: left out with its value.
    p.headerLines = {"KEYWORD ORIGINATOR", "ORIGINATOR \"x\"", "KEYWORD MY_KEY", "MY_KEY 5"};
    layout.writeChart(p);
    expectSameBytes(slurp(folder.path("plain.it8")), golden("plain.it8"));
}

// The extra DRGB column holds a display colour for each set. The golden file depends on the
// rearrangement, so the test first requires that it was asked for exactly once.
TEST(ChartReferenceFile, RandomizedChartWithDisplayColours)
{
    TempFolder folder;
    const std::string ref =
        folder.write("rnd-ref.txt", "CGATS.17\nBEGIN_DATA_FORMAT\nSAMPLE_ID CMYK_C CMYK_M CMYK_Y CMYK_K DRGB\n"
                                    "END_DATA_FORMAT\nNUMBER_OF_SETS 3\nBEGIN_DATA\n1 10 20 30 40 #FF0000\n"
                                    "2 0 100 0 0 #00FF00\n3 0 0 0 100 #0000FF\nEND_DATA\n");
    RecordingWriterLayout<WriteCMYK> layout;
    layout.colorCount = 3;
    layout.reverseForContrast = true; // a known rearrangement: positions reversed
    ChartParams p = referenceChart(ref, folder.path("rnd.tmp"), 0, 21, {PageLayout{40, 100, 2, 2}});
    p.randomizedPatches = true;
    // Four positions in the 2 x 2 grid, one more than the reference has sets.
    p.patchCount = 4;
    p.patchSizeX = p.patchSizeY = 6;
    layout.writeChart(p);
    ASSERT_EQ(layout.contrastCalls.size(), 1u);
    expectSameBytes(slurp(folder.path("rnd.it8")), golden("randomized-drgb.it8"));
}

// Two pages of two positions each, in page-by-page output, still lead to one reference file for
// the whole chart.
TEST(ChartReferenceFile, SpotChartWithoutHeader)
{
    TempFolder folder;
    const std::string ref =
        folder.write("spot-ref.txt", "BEGIN_DATA_FORMAT\nSAMPLE_ID 3CLR_1 3CLR_2 3CLR_3\nEND_DATA_FORMAT\n"
                                     "NUMBER_OF_SETS 3\nBEGIN_DATA\n1 100 0 0\n2 0 50.5 0\n3 0 0 25\nEND_DATA\n");
    RecordingWriterLayout<WriteSpotColor> layout;
    layout.colorCount = 3;
    ChartParams p = referenceChart(ref, folder.path("spot.tmp"), 102, 5,
                                   {PageLayout{50, 123.45, 2, 1}, PageLayout{50, 123.45, 2, 1}});
    p.outputMode = 1;
    p.qualityMode = 2;
    p.patchSizeX = 7.5;
    p.patchSizeY = 8.0;
    p.gapSizeX = 0.5;
    layout.writeChart(p);
    // The test never sets this count: writeChart leaves it in the record it was given, and it
    // matches the three 3CLR columns of the reference.
    EXPECT_EQ(p.spotChannelCount, 3);
    expectSameBytes(slurp(folder.path("spot.it8")), golden("spot.it8"));
}

// Lab reference on a page of one column and two rows. The layout supplies three identifiers
// although the record lists one page.
TEST(ChartReferenceFile, ChartIdsOfAnIsisNetChart)
{
    TempFolder folder;
    const std::string ref =
        folder.write("ids-ref.txt", "CGATS.17\nKEYWORD \"MY_FLAG\"\nMY_FLAG \"on\"\nBEGIN_DATA_FORMAT\n"
                                    "SAMPLE_ID Lab_L Lab_a Lab_b\nEND_DATA_FORMAT\nNUMBER_OF_SETS 2\nBEGIN_DATA\n"
                                    "1 50.00 -10.25 20.5\n2 95 0 -3\nEND_DATA\n");
    RecordingWriterLayout<WriteLAB> layout;
    layout.colorCount = 2;
    layout.idsPerPage = {"A01A8C0005", "A01A8C0006", "A01A8C0007"};
    ChartParams p = referenceChart(ref, folder.path("ids.tmp"), 3, 37, {PageLayout{30, 20, 1, 2}});
    p.qualityMode = -1;
    p.patchSizeX = p.patchSizeY = 10;
    // FLAG occurs inside MY_FLAG of the header: left out with its value line.
    p.headerLines = {"KEYWORD FLAG", "FLAG 1", "PLAIN LINE"};
    layout.writeChart(p);
    expectSameBytes(slurp(folder.path("ids.it8")), golden("chart-ids.it8"));
}

// Checks single keywords instead of a golden file. Zebra mode 1 turns the border flag off for
// instruments 21 and 22 but not for 11, while instrument 2 has it off without zebra mode. Only ids
// 0 and -4 go without the DEVICE keyword.
TEST(ChartReferenceFile, KeywordBlockVariants)
{
    TempFolder folder;
    const std::string ref = cmykReference(folder, 2);
    const struct
    {
        int32_t instrument, zebra;
        bool border, device;
        // clang-format off
  } cases[] = {{21, 0, true, true},  {21, 1, false, true}, {22, 0, true, true},
               {22, 1, false, true}, {2, 0, false, true},  {11, 1, true, true},
               {35, 0, true, true},  {0, 0, false, false}, {-4, 0, false, false}};
    // clang-format on
    for (const auto& c : cases) {
        RecordingWriterLayout<WriteCMYK> layout;
        // Each case writes to the same k.it8, so the text has to be read back before the next case
        // replaces it.
        ChartParams p = referenceChart(ref, folder.path("k.pdf"), 0, c.instrument, {PageLayout{10, 10, 2, 1}});
        p.zebraRulerMode = c.zebra;
        layout.writeChart(p);
        const std::string text = slurp(folder.path("k.it8"));
        // The line ends on both sides pin the value as a complete line, so the KEYWORD declaration
        // of the same name cannot match.
        EXPECT_NE(text.find(c.border ? "\r\nBORDER_PATCHES 1\r\n" : "\r\nBORDER_PATCHES 0\r\n"), std::string::npos)
            << c.instrument;
        EXPECT_EQ(text.find("KEYWORD DEVICE") != std::string::npos, c.device) << c.instrument;
        // None of the instruments in the table is 37, the one that brings in this keyword below.
        EXPECT_EQ(text.find("CHART_ID"), std::string::npos);
    }
    // Instrument 37 without identifiers: only the declaration.
    RecordingWriterLayout<WriteCMYK> layout;
    ChartParams p = referenceChart(ref, folder.path("k37.pdf"), 0, 37, {PageLayout{10, 10, 2, 1}});
    layout.writeChart(p);
    const std::string text = slurp(folder.path("k37.it8"));
    // The declaration stands between the gap size and the border keyword and is followed directly
    // by the next KEYWORD line, so no value was written for it.
    EXPECT_NE(text.find("GAP_SIZE 0\r\nKEYWORD CHART_ID\r\nKEYWORD BORDER_PATCHES\r\n"), std::string::npos);
}

// The reference has its own REFERENCE_SAMPLE_ID column (17 to 19), which known sorted positions
// override.
TEST(ChartReferenceFile, SortedReferenceSampleIds)
{
    TempFolder folder;
    const std::string ref =
        folder.write("sorted-ref.txt", "BEGIN_DATA_FORMAT\nSAMPLE_ID CMYK_C CMYK_M CMYK_Y CMYK_K REFERENCE_SAMPLE_ID\n"
                                       "END_DATA_FORMAT\nNUMBER_OF_SETS 3\nBEGIN_DATA\n1 1 0 0 0 17\n2 2 0 0 0 18\n"
                                       "3 3 0 0 0 19\nEND_DATA\n");
    RecordingWriterLayout<WriteCMYK> layout;
    layout.colorCount = 3;
    layout.referenceOrder = {4, 0}; // positions in the sorted chart, known for the first two
    ChartParams p = referenceChart(ref, folder.path("s.pdf"), 0, 2, {PageLayout{10, 10, 4, 1}});
    p.useRandomizedReference = true;
    layout.writeChart(p);
    const std::string text = slurp(folder.path("s.it8"));
    EXPECT_NE(text.find("SAMPLE_ID\tCMYK_C\tCMYK_M\tCMYK_Y\tCMYK_K\tREFERENCE_SAMPLE_ID\r\n"), std::string::npos);
    // Positions count from 0 in the layout and from 1 in the file: 4 becomes 5 and 0 becomes 1.
    // Row 3 has no known position and keeps the reference's 19. Row 4 has no set at all, so it
    // gets zero colours and its own number, 4. Data rows end in a tab, unlike the line of column
    // names.
    EXPECT_NE(text.find("\r\nBEGIN_DATA\r\n1\t1\t0\t0\t0\t5\t\r\n2\t2\t0\t0\t0\t1\t\r\n3\t3\t0\t0\t0\t19\t\r\n"
                        "4\t0\t0\t0\t0\t4\t\r\nEND_DATA\r\n"),
              std::string::npos)
        << text;
    // Using an already sorted reference must not trigger the contrast rearrangement.
    EXPECT_TRUE(layout.contrastCalls.empty());
}

// Calls chartReferenceText directly, without a layout. Mode 9 adds no colour columns, so the
// randomized flag alone accounts for the one column named.
TEST(ChartReferenceFile, ColourModesWithoutChannelsWriteOnlyTheOptionalColumns)
{
    TempFolder folder;
    const std::string ref = cmykReference(folder, 2);
    ChartParams p(9);
    p.randomizedPatches = true;
    p.pages = {PageLayout{10, 10, 2, 1}};
    IT8Data data;
    std::vector<CMYKColor> colours;
    // Run for what it loads into data; the colours themselves are not used afterwards.
    data.readReferenceColors<WriteCMYK>(ref.c_str(), colours);
    // Zero-based set shown at each position: position 1 shows set 2 and position 2 shows set 1,
    // which gives the rows 1, 2 and 2, 1 below.
    const std::vector<int32_t> order{1, 0};
    const std::vector<std::string> ids;
    const std::vector<int32_t> sorted;
    // The source only points at these objects, so they have to outlive the call. The two empty
    // lists are passed as well, not left out.
    ChartReferenceSource source;
    source.params = &p;
    source.reference = &data;
    source.patchOrder = &order;
    source.chartIds = &ids;
    source.sortedPositions = &sorted;
    source.originalNumberOfSets = 2;
    const std::string text = chartReferenceText(source);
    EXPECT_NE(
        text.find(
            "BEGIN_DATA_FORMAT\r\n\tREFERENCE_SAMPLE_ID\r\nEND_DATA_FORMAT\r\nBEGIN_DATA\r\n1\t2\t\r\n2\t1\t\r\n"),
        std::string::npos)
        << text;
}

TEST(ChartReferenceFile, MissingCellsFailBeforeAnythingIsWritten)
{
    TempFolder folder;
    // NUMBER_OF_SETS claims more sets than the data holds: the position
    // showing set 3 has no cells.
    const std::string ref = cmykReference(folder, 3);
    IT8Data data;
    std::vector<CMYKColor> colours;
    data.readReferenceColors<WriteCMYK>(ref.c_str(), colours);
    // Raised after reading, so the cells stay those of three sets. Index 3 in the order below is
    // then within the claimed count but beyond the data.
    data.numberOfSets = 5;
    ChartParams p(0);
    p.pages = {PageLayout{10, 10, 2, 2}};
    const std::vector<int32_t> order{0, 1, 2, 3};
    const std::vector<std::string> ids;
    const std::vector<int32_t> sorted;
    ChartReferenceSource source;
    source.params = &p;
    source.reference = &data;
    source.patchOrder = &order;
    source.chartIds = &ids;
    source.sortedPositions = &sorted;
    const std::string target = folder.path("half.it8");
    {
        std::ofstream previous(target, std::ios::binary);
        previous << "previous";
    }
    try {
        writeChartReferenceFile(target, source);
        // Reached only when nothing was thrown.
        ADD_FAILURE() << "missing cells accepted";
    } catch (eColorCtrlErrors code) {
        EXPECT_EQ(code, eDataCoordinatesOutOfRange);
    }
    // The old content survives only if the whole text is built before the target is opened, since
    // opening it for writing would have emptied it.
    EXPECT_EQ(slurp(target), "previous");
}

// The chart's folder does not exist, so the reference file cannot be opened. The chart itself must
// still go through: its one page is drawn, no exception leaves writeChart, and the folder is not
// created on the way.
TEST(ChartReferenceFile, UncreatableFileIsSkippedSilently)
{
    TempFolder folder;
    const std::string ref = cmykReference(folder, 2);
    RecordingWriterLayout<WriteCMYK> layout;
    ChartParams p = referenceChart(ref, folder.path("no-such-folder/x.pdf"), 0, 2, {PageLayout{10, 10, 2, 1}});
    EXPECT_NO_THROW(layout.writeChart(p));
    EXPECT_EQ(layout.pages.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(folder.path("no-such-folder")));
}
