// The common chart writer: page names, filling, page slicing, the values it
// leaves in the record and its refusals, through a layout that records the
// pages it is asked to draw.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "RirAreviLib/layout/MeasureInstrument.h"
#include "RirAreviLib/tests/support/ChartWriterTestLayout.h"

using chartdata_test::TempFolder;

namespace {

// Builds the record most tests start from. Instrument 2 is the default because a positive
// instrument makes the writer fill up to whole rows; the fill table below shows that 0 and -3 add
// nothing. Fields not set here keep the values ChartParams gives them, so a test that needs a
// reference file, zebra fill or whole-page fill must set that itself.
ChartParams chart(const std::string& ref, const std::string& name, int32_t outputMode, std::vector<PageLayout> pages,
                  int32_t instrument = 2)
{
    ChartParams p(0);
    p.refDataName = ref;
    p.chartName = name;
    p.outputMode = outputMode;
    p.pages = std::move(pages);
    p.instrumentId = instrument;
    return p;
}

// Takes rows before columns, while the PageLayout braces take height, width, columns, rows. Both
// counts are int32_t, so swapping them would compile silently and change the fill unit and the
// page slices.
PageLayout page(int32_t rows, int32_t columns, double height = 50, double width = 100)
{
    return PageLayout{height, width, columns, rows};
}

// Both ends are included: counting(7, 12) gives the six values 7 to 12. If from is greater than
// to, the list is empty.
std::vector<int32_t> counting(int32_t from, int32_t to)
{
    std::vector<int32_t> v;
    for (int32_t i = from; i <= to; ++i)
        v.push_back(i);
    return v;
}

} // namespace

TEST(ChartWriter, DrawsEveryTiffPageWithItsOwnIndexNameAndColours)
{
    TempFolder folder;
    RecordingWriterLayout<WriteCMYK> layout;
    const std::string ref = cmykReference(folder, 14);
    // Only the first page is 40 high and 120 wide. The other two keep the defaults of 50 and 100,
    // so the output size checked below can only have come from page 0.
    ChartParams p = chart(ref, folder.path("job.tmp"), 1, {page(2, 3, 40, 120), page(2, 3), page(2, 3)});
    layout.writeChart(p);

    ASSERT_EQ(layout.pages.size(), 3u);
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(layout.pages[i].index, i);
        EXPECT_EQ(layout.pages[i].chartName, folder.path("job_" + std::to_string(i) + ".tif"));
        // Each page must already see the total of 3 while it is drawn, so the count has to be in
        // the record before the first page and not after the last.
        EXPECT_EQ(layout.seenPageCount[i], 3);
    }
    // 14 colours filled up to whole rows of 3: 15, cut 6 / 6 / 3.
    EXPECT_EQ(layout.pages[0].firstChannel, counting(1, 6));
    EXPECT_EQ(layout.pages[1].firstChannel, counting(7, 12));
    EXPECT_EQ(layout.pages[2].firstChannel, (std::vector<int32_t>{13, 14, 0}));
    // writeChart changes the record it is given: afterwards chartName is the name of the last TIFF
    // page and no longer the job.tmp passed in. A caller that uses the record again has to set the
    // name anew.
    EXPECT_EQ(p.chartName, folder.path("job_2.tif"));
    EXPECT_EQ(p.pageCount, 3);
    EXPECT_EQ(p.spotChannelCount, 4);
    EXPECT_EQ(p.outputWidth, 120);
    EXPECT_EQ(p.outputHeight, 40);
    EXPECT_EQ(p.instrumentName, "DTP41");
    // chart() does not ask for a reference file, so no job.it8 may appear beside the pages.
    EXPECT_FALSE(std::filesystem::exists(folder.path("job.it8")));
}

TEST(ChartWriter, VectorModesDrawOnceWithEveryColourAndIndexMinusOne)
{
    TempFolder folder;
    const std::string ref = cmykReference(folder, 7);
    // Of the modes tried here, 1 is the one that splits the chart into pages. The others get one
    // call under the unchanged chart name, with index -1 in place of a page number.
    for (int32_t mode : {0, 2, 3}) {
        RecordingWriterLayout<WriteCMYK> layout;
        // The 7 colours are filled up to two rows of 4, which makes 8. Three pages of 4 places are
        // offered, yet the single call must receive all 8 colours unsliced.
        ChartParams p = chart(ref, folder.path("doc.pdf"), mode, {page(1, 4), page(1, 4), page(1, 4)});
        layout.writeChart(p);
        ASSERT_EQ(layout.pages.size(), 1u) << "mode " << mode;
        EXPECT_EQ(layout.pages[0].index, -1);
        EXPECT_EQ(layout.pages[0].colourCount, 8u);
        EXPECT_EQ(layout.pages[0].chartName, folder.path("doc.pdf"));
        EXPECT_EQ(p.chartName, folder.path("doc.pdf"));
    }
}

TEST(ChartWriter, PageNamesCutTheChartNameAtItsLastDotInTheFileName)
{
    TempFolder folder;
    const std::string ref = cmykReference(folder, 2);
    // A dot counts only after the last slash. For /d/run.1/x the last dot of the whole string is
    // in the folder name, and cutting there would give /d/run_0.tif. With a.b.tmp only the last
    // extension goes and a.b stays.
    const struct
    {
        std::string chartName, firstPage;
    } cases[] = {
        {"chart", "chart_0.tif"},
        {"a.b.tmp", "a.b_0.tif"},
        {"/d/run.1/x", "/d/run.1/x_0.tif"},
        {"/d/run.1/x.tmp", "/d/run.1/x_0.tif"},
    };
    for (const auto& c : cases) {
        RecordingWriterLayout<WriteCMYK> layout;
        ChartParams p = chart(ref, c.chartName, 1, {page(1, 2)});
        layout.writeChart(p);
        ASSERT_EQ(layout.pages.size(), 1u);
        EXPECT_EQ(layout.pages[0].chartName, c.firstPage);
    }
}

TEST(ChartWriter, FillsUpToWholeRowsOrPagesWithWhiteAndZebraGrey)
{
    TempFolder folder;
    const struct
    {
        int colours;
        int32_t instrument, zebra;
        bool wholePages;
        int32_t rows, columns;
        // White and grey both have a C byte of 0, so this column proves that fill patches were
        // added but cannot tell the two apart. The zebra test further down compares whole colours.
        std::vector<int32_t> tail; // C bytes after the reference colours (K for grey below)
        // The total shows the fill unit. On a page of 4 rows by 6 columns, 50 colours become 54
        // when filled to rows (9 x 6) and 72 when filled to pages (3 x 24).
        std::size_t total;
    } cases[] = {
        {10, 2, 0, false, 1, 4, {0, 0}, 12},    {10, 21, 1, false, 1, 4, {0, 0}, 12}, // white, grey
        {9, 21, 1, false, 1, 4, {0, 0, 0}, 12},                                       // white, grey, white
        {10, 22, 1, false, 1, 4, {0, 0}, 12},                                         // zebra only on 21
        {50, 2, 0, true, 4, 6, {}, 72},         {50, 2, 0, false, 4, 6, {}, 54},
        {10, 0, 0, false, 1, 4, {}, 10},                                          // no fill without an instrument
        {10, -3, 0, false, 1, 4, {}, 10},       {12, 21, 1, false, 1, 4, {}, 12}, // already whole: nothing added
    };
    for (const auto& c : cases) {
        RecordingWriterLayout<WriteCMYK> layout;
        const std::string ref = cmykReference(folder, c.colours);
        ChartParams p = chart(ref, folder.path("fill.pdf"), 0, {page(c.rows, c.columns)}, c.instrument);
        p.zebraRulerMode = c.zebra;
        // autoLayout switches the fill unit from the columns of the first page to its rows times
        // columns.
        p.autoLayout = c.wholePages;
        layout.writeChart(p);
        ASSERT_EQ(layout.pages.size(), 1u);
        EXPECT_EQ(layout.pages[0].colourCount, c.total) << c.colours << " colours on " << c.instrument;
        // An empty tail skips the value check, so for those cases the total alone decides.
        for (std::size_t i = 0; i < c.tail.size(); ++i)
            EXPECT_EQ(layout.pages[0].firstChannel[static_cast<std::size_t>(c.colours) + i], c.tail[i]);
    }
}

TEST(ChartWriter, ZebraFillAlternatesWhiteAndGrey)
{
    TempFolder folder;
    const std::string ref = cmykReference(folder, 9);
    // The recording layout keeps the first channel of each colour, which is not enough to see
    // grey. This override keeps the full colours and then calls the base, so that the page is
    // still recorded as usual. It holds the last call only, which is enough because mode 0 draws
    // once.
    struct Capture : RecordingWriterLayout<WriteCMYK>
    {
        std::vector<CMYKColor> all;
        void writePage(ChartParams& p, std::vector<CMYKColor>& colours, int32_t index) override
        {
            all = colours;
            RecordingWriterLayout<WriteCMYK>::writePage(p, colours, index);
        }
    } layout;
    // Zebra fill needs both instrument 21 and zebraRulerMode 1. Nine colours on 4 columns leave
    // three places, at indexes 9 to 11.
    ChartParams p = chart(ref, folder.path("z.pdf"), 0, {page(1, 4)}, 21);
    p.zebraRulerMode = 1;
    layout.writeChart(p);
    ASSERT_EQ(layout.all.size(), 12u);
    EXPECT_EQ(layout.all[9], CMYKColor(0, 0, 0, 0));
    // Grey is K 125 with the other channels at 0. The pattern starts with white on the first added
    // patch, so three patches give white, grey, white.
    EXPECT_EQ(layout.all[10], CMYKColor(0, 0, 0, 125));
    EXPECT_EQ(layout.all[11], CMYKColor(0, 0, 0, 0));
}

TEST(ChartWriter, PagesBeyondTheColoursAreStillDrawnAndColoursBeyondThePagesAreNot)
{
    TempFolder folder;
    {
        RecordingWriterLayout<WriteCMYK> layout;
        // Four colours fill page 0 exactly. Pages 1 and 2 are still drawn with an empty colour
        // list, so a layout's writePage has to cope with no colours at all.
        ChartParams p = chart(cmykReference(folder, 4), folder.path("m.tmp"), 1, {page(1, 4), page(1, 4), page(1, 4)});
        layout.writeChart(p);
        ASSERT_EQ(layout.pages.size(), 3u);
        EXPECT_EQ(layout.pages[0].colourCount, 4u);
        EXPECT_EQ(layout.pages[1].colourCount, 0u);
        EXPECT_EQ(layout.pages[2].colourCount, 0u);
        EXPECT_EQ(layout.pages[2].index, 2);
    }
    {
        // Page 0 has 2 x 2 places, page 1 one row of 2: 10 colours, 6 drawn.
        RecordingWriterLayout<WriteCMYK> layout;
        // Ten is already a multiple of the 2 columns of page 0, so nothing is added. Colours 7 to
        // 10 find no place and are dropped without an error.
        ChartParams p = chart(cmykReference(folder, 10), folder.path("n.tmp"), 1, {page(2, 2), page(1, 2)});
        layout.writeChart(p);
        ASSERT_EQ(layout.pages.size(), 2u);
        EXPECT_EQ(layout.pages[0].firstChannel, counting(1, 4));
        EXPECT_EQ(layout.pages[1].firstChannel, counting(5, 6));
    }
}

TEST(ChartWriter, WithoutPagesNothingIsReadOrDrawn)
{
    RecordingWriterLayout<WriteCMYK> layout;
    // The missing reference and the empty chart name would each be refused if there were a page.
    // That nothing is thrown shows that the check for pages comes before both.
    ChartParams p = chart("/no/such/reference", "", 1, {});
    EXPECT_NO_THROW(layout.writeChart(p));
    EXPECT_TRUE(layout.pages.empty());
}

TEST(ChartWriter, Refusals)
{
    TempFolder folder;
    const std::string ref = cmykReference(folder, 5);
    // Turns the thrown code into an int that can be compared, with 0 for no refusal. Other
    // exception types are not caught here and so fail the test. The record is passed by reference
    // because writeChart may change it.
    auto codeOf = [](RecordingWriterLayout<WriteCMYK>& layout, ChartParams& p) {
        try {
            layout.writeChart(p);
        } catch (eColorCtrlErrors code) {
            return static_cast<int>(code);
        }
        return 0;
    };
    {
        RecordingWriterLayout<WriteCMYK> layout;
        ChartParams p = chart(ref, "", 1, {page(1, 5)});
        EXPECT_EQ(codeOf(layout, p), eInvalidChartName);
    }
    {
        RecordingWriterLayout<WriteCMYK> layout;
        ChartParams p = chart(folder.path("missing.it8"), folder.path("c.tmp"), 1, {page(1, 5)});
        EXPECT_EQ(codeOf(layout, p), eCannotOpenData);
        EXPECT_TRUE(layout.pages.empty());
    }
    {
        // A first page without columns gives no fill unit.
        RecordingWriterLayout<WriteCMYK> layout;
        // With no columns the fill unit is 0 and the number of missing patches cannot be worked
        // out, so the writer refuses before it divides.
        ChartParams p = chart(ref, folder.path("c.tmp"), 1, {page(1, 0)});
        EXPECT_EQ(codeOf(layout, p), eDivisionByZero);
        // Zero rows matter here because autoLayout makes the unit rows times columns, 0 x 4. Both
        // requests have to stop before any page is drawn.
        ChartParams q = chart(ref, folder.path("c.tmp"), 1, {page(0, 4)});
        q.autoLayout = true;
        EXPECT_EQ(codeOf(layout, q), eDivisionByZero);
        EXPECT_TRUE(layout.pages.empty());
    }
    {
        // A reference without data sets.
        RecordingWriterLayout<WriteCMYK> layout;
        const std::string empty = folder.write(
            "empty.txt",
            "BEGIN_DATA_FORMAT\nSAMPLE_ID CMYK_C CMYK_M CMYK_Y CMYK_K\nEND_DATA_FORMAT\nNUMBER_OF_SETS 0\nBEGIN_DATA\nEND_DATA\n");
        ChartParams p = chart(empty, folder.path("c.tmp"), 1, {page(1, 4)});
        // 77 is a marker: a chart with one page would set the count to 1. If it survives, the
        // empty reference was refused before the record's page count was touched.
        p.pageCount = 77;
        EXPECT_ANY_THROW(layout.writeChart(p));
        EXPECT_TRUE(layout.pages.empty());
        EXPECT_EQ(p.pageCount, 77);
    }
}

TEST(ChartWriter, RefusesAChartNameWhoseReferenceFileIsTheSelectedReference)
{
    TempFolder folder;
    // The reference file is named after the chart name with its extension replaced by .it8, so a
    // chart called job would write over this very file.
    const std::string ref = cmykReference(folder, 3, "job.it8");
    const std::string before = slurp(ref);
    // The third name reaches the same file through "./", so comparing the two paths as text would
    // miss it. The second shows that a name without an extension collides as well.
    for (const std::string& name : {folder.path("job.tmp"), folder.path("job"), folder.path("./job.pdf")}) {
        RecordingWriterLayout<WriteCMYK> layout;
        ChartParams p = chart(ref, name, 1, {page(1, 3)});
        p.writeReferenceFile = true;
        try {
            layout.writeChart(p);
            ADD_FAILURE() << name << " accepted";
        } catch (eColorCtrlErrors code) {
            EXPECT_EQ(code, eChartNameIsReference);
        }
        EXPECT_TRUE(layout.pages.empty());
        // Checked after every refusal, because a refusal that came after the file was opened for
        // writing would already have emptied it.
        EXPECT_EQ(slurp(ref), before);
    }
    // Without a reference file to write the same name is harmless.
    RecordingWriterLayout<WriteCMYK> layout;
    ChartParams p = chart(ref, folder.path("job.tmp"), 1, {page(1, 3)});
    EXPECT_NO_THROW(layout.writeChart(p));
    EXPECT_EQ(slurp(ref), before);
}

TEST(ChartWriter, RearrangesOnlyRandomizedChartsThatAreNotSorted)
{
    TempFolder folder;
    const std::string ref = cmykReference(folder, 7);
    // One of the four combinations leads to a rearrangement: randomized patches without the
    // already randomized reference. The other three must leave the order alone.
    const struct
    {
        bool randomized, sorted;
        std::size_t calls;
    } cases[] = {{false, false, 0}, {true, false, 1}, {true, true, 0}, {false, true, 0}};
    for (const auto& c : cases) {
        RecordingWriterLayout<WriteCMYK> layout;
        ChartParams p = chart(ref, folder.path("r.pdf"), 0, {page(2, 4, 10, 10)});
        p.randomizedPatches = c.randomized;
        p.useRandomizedReference = c.sorted;
        p.patchCount = 7;
        layout.writeChart(p);
        ASSERT_EQ(layout.contrastCalls.size(), c.calls);
        if (c.calls) {
            // The 4 is the number of columns and the 7 is patchCount as set above. The 8 is the 7
            // colours filled up to whole rows, which is also the 2 x 4 places of the page.
            EXPECT_EQ(layout.contrastCalls[0], (std::vector<int32_t>{4, 8, 7}));
        }
    }
}

TEST(ChartWriter, EmptiesTheChartIdsBeforeTheFirstPage)
{
    TempFolder folder;
    RecordingWriterLayout<WriteCMYK> layout;
    // "old" stands for identifiers left from an earlier chart, and each page adds one X. Two X at
    // the end show that the list is emptied once; emptying it before each page would leave one.
    layout.chartIds = {"old"};
    layout.idsPerPage = {"X"};
    ChartParams p = chart(cmykReference(folder, 4), folder.path("i.tmp"), 1, {page(1, 2), page(1, 2)});
    layout.writeChart(p);
    EXPECT_EQ(layout.chartIds, (std::vector<std::string>{"X", "X"}));
}

TEST(ChartWriter, DisplayNameOnlyForKnownInstruments)
{
    TempFolder folder;
    const std::string ref = cmykReference(folder, 2);
    for (const auto& [id, expected] : std::vector<std::pair<int32_t, std::string>>{
             {37, "iSis 2 NET"}, {36, "Spyder Print"}, {0, "kept"}, {3, "kept"}}) {
        RecordingWriterLayout<WriteCMYK> layout;
        ChartParams p = chart(ref, folder.path("d.pdf"), 0, {page(1, 2)}, id);
        // A marker that shows when the field is left alone: 37 and 36 replace it, while 0 and 3
        // have no display name and must not blank it.
        p.instrumentName = "kept";
        layout.writeChart(p);
        EXPECT_EQ(p.instrumentName, expected) << id;
    }
}

TEST(ChartWriter, SpotChartsNameTheirChannelsAfterTheFourth)
{
    TempFolder folder;
    const std::string named = folder.write(
        "spot6.txt", "PROCESSCOLOR_ID 5 5 ORANGE,\nPROCESSCOLOR_ID 6 6 GREEN,\n"
                     "BEGIN_DATA_FORMAT\nSAMPLE_ID 6CLR_1 6CLR_2 6CLR_3 6CLR_4 6CLR_5 6CLR_6\nEND_DATA_FORMAT\n"
                     "NUMBER_OF_SETS 2\nBEGIN_DATA\n1 10 0 0 0 0 0\n2 0 10 0 0 50 0\nEND_DATA\n");
    const std::string fifthOnly = folder.write(
        "spot6b.txt", "PROCESSCOLOR_ID 5 5 ORANGE,\n"
                      "BEGIN_DATA_FORMAT\nSAMPLE_ID 6CLR_1 6CLR_2 6CLR_3 6CLR_4 6CLR_5 6CLR_6\nEND_DATA_FORMAT\n"
                      "NUMBER_OF_SETS 1\nBEGIN_DATA\n1 10 0 0 0 0 0\nEND_DATA\n");
    const std::string unnamed = folder.write(
        "spot6c.txt", "BEGIN_DATA_FORMAT\nSAMPLE_ID 6CLR_1 6CLR_2 6CLR_3 6CLR_4 6CLR_5 6CLR_6\nEND_DATA_FORMAT\n"
                      "NUMBER_OF_SETS 1\nBEGIN_DATA\n1 10 0 0 0 0 0\nEND_DATA\n");
    // The list starts at the fifth channel. If the fifth has a name but the sixth has none, the
    // sixth takes its column name, 6CLR_6. Without a fifth name the whole list stays untouched.
    const struct
    {
        std::string ref;
        int32_t mode;
        std::vector<std::string> names;
    } cases[] = {
        {named, 105, {"ORANGE", "GREEN"}},
        {fifthOnly, 105, {"ORANGE", "6CLR_6"}},
        {unnamed, 105, {"kept"}}, // no fifth name: left as it was
        {named, 103, {"kept"}},   // modes up to 103 keep the list
    };
    for (const auto& c : cases) {
        RecordingWriterLayout<WriteSpotColor> layout;
        ChartParams p = chart(c.ref, folder.path("s.pdf"), 0, {page(1, 2)});
        p.colorMode = c.mode;
        p.colorantNames = {"kept"};
        layout.writeChart(p);
        // The channel count comes from the reference's six columns in every case, including mode
        // 103, where the names are not taken over.
        EXPECT_EQ(p.spotChannelCount, 6);
        EXPECT_EQ(p.colorantNames, c.names) << c.ref << " mode " << c.mode;
    }
}
