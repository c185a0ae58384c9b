// The description writers of the instrument classes, for every colour
// writer: golden files, the writeChart overrides' order and their refusals.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "RirAreviLib/tests/support/ChartDataTestFiles.h"
#include "RirAreviLib/tests/support/DescriptionExamples.h"
#include "RirAreviLib/core/ColorCtrlErrors.h"
#include "RirAreviLib/writers/DescriptionFiles.h"
#include "RirAreviLib/layout/instruments/Dtp70.h"
#include "RirAreviLib/layout/instruments/ICColor.h"
#include "RirAreviLib/layout/instruments/ISis.h"
#include "RirAreviLib/layout/instruments/SpectroLFP_R.h"
#include "RirAreviLib/layout/instruments/SpectroPad.h"

namespace {
using chartdata_test::TempFolder;
using description_test::golden;
using description_test::readBytes;

// Calls f once for each writer type in RIRAREVI_FOR_EACH_WRITER, handing it a default-constructed
// writer. A generic lambda gets the type back with decltype, so a writer added to that list is
// tested without a change here.
template <class F>
void forEachWriter(F&& f)
{
#define RIRAREVI_TEST_WRITER(W) f(W{});
    RIRAREVI_FOR_EACH_WRITER(RIRAREVI_TEST_WRITER)
#undef RIRAREVI_TEST_WRITER
}

// The chart name ends in .tmp, and the tests look for the description beside it under the same
// stem: chart.tmp leads to chart.csv or chart.dcf, chart12.tmp to chart12.dcf.
ChartParams csvExample(const TempFolder& folder) { return description_test::csvExample(folder.path("chart.tmp")); }
ChartParams isisExample(const TempFolder& folder, int32_t id = 26)
{
    return description_test::controlSequenceExample(folder.path("chart.tmp"), id);
}
ChartParams dtp70Example(const TempFolder& folder)
{
    return description_test::targetExample(folder.path("chart12.tmp"));
}
ChartParams barbieriExample(const TempFolder& folder, int32_t id)
{
    return description_test::barbieriExample(folder.path("chart12.tmp"), id);
}

// The common chart writer may fail here (no reference file): only what
// happened before it matters to these tests.
template <class Instrument>
void writeChartIgnoringTheCommonWriter(Instrument& instrument, ChartParams& params)
{
    // Everything thrown is swallowed, a refusal by the description writer included, so the caller
    // learns the outcome only from the files in the folder. Tests that expect a refusal call
    // writeChart directly.
    try {
        instrument.writeChart(params);
    } catch (...) {
    }
}
} // namespace

TEST(DescriptionWriters, EveryColourWriterWritesTheSameGoldenBytes)
{
    forEachWriter([](auto w) {
        using W = decltype(w);
        // A folder for each writer, so that a file left by one writer cannot satisfy the
        // comparison for the next.
        TempFolder folder;
        {
            ICColor<W> icColor("iCColor");
            icColor.writeCsvChart(csvExample(folder));
            EXPECT_EQ(readBytes(folder.path("chart.csv")), golden("csv-example.csv"));
        }
        {
            ISis<W> isis("iSis");
            isis.writeControlSequence(isisExample(folder));
            EXPECT_EQ(readBytes(folder.path("chart.dcf")), golden("control-sequence-example.dcf"));
        }
        {
            Dtp70<W> dtp70("DTP70");
            dtp70.writeTargetDescription(dtp70Example(folder));
            EXPECT_EQ(readBytes(folder.path("chart12.dcf")), golden("target-description.dcf"));
        }
        {
            SpectroLFP_R<W> lfp("SpectroLFP");
            lfp.writeBarbieriFile(barbieriExample(folder, 28));
            EXPECT_EQ(readBytes(folder.path("chart12.dcf")), golden("barbieri-vertical.dcf"));
        }
        {
            // This block writes to the same chart12.dcf as the one before. A writer that left the
            // file alone would still be noticed, because the vertical and horizontal texts differ
            // in their File_Format line.
            SpectroPad<W> pad("SpectroPad");
            pad.writeBarbieriFile(barbieriExample(folder, 34));
            EXPECT_EQ(readBytes(folder.path("chart12.dcf")), golden("barbieri-horizontal.dcf"));
        }
    });
}

TEST(DescriptionWriters, WriteChartWritesTheFileBeforeTheCommonWriter)
{
    TempFolder folder;
    struct Case
    {
        // Picks the instrument class below and, except for 14 and 17, also goes into the example
        // parameters.
        int32_t id;
        std::string file;
        std::string golden;
    };
    const Case cases[] = {{14, "chart.csv", "csv-example.csv"},
                          {26, "chart.dcf", "control-sequence-example.dcf"},
                          {27, "chart.dcf", "control-sequence-example.dcf"},
                          {17, "chart12.dcf", "target-description.dcf"},
                          {28, "chart12.dcf", "barbieri-vertical.dcf"},
                          {31, "chart12.dcf", "barbieri-vertical.dcf"},
                          {34, "chart12.dcf", "barbieri-horizontal.dcf"}};
    for (const Case& c : cases) {
        // All cases share one folder, and 26 and 27 expect the same bytes in the same file.
        // Without the removal, the file from 26 would let 27 pass even if nothing was written.
        std::filesystem::remove(folder.path(c.file));
        ChartParams p;
        MeasureInstrument<WriteCMYK>* instrument = nullptr;
        if (c.id == 14) {
            p = csvExample(folder);
            instrument = new ICColor<WriteCMYK>("iCColor");
        } else if (c.id == 26 || c.id == 27) {
            p = isisExample(folder, c.id);
            instrument = new ISis<WriteCMYK>("iSis");
        } else if (c.id == 17) {
            p = dtp70Example(folder);
            instrument = new Dtp70<WriteCMYK>("DTP70");
        } else if (c.id == 34) {
            p = barbieriExample(folder, c.id);
            instrument = new SpectroPad<WriteCMYK>("SpectroPad");
        } else {
            // Ids 28 and 31 both end up here and must give the same vertical file.
            p = barbieriExample(folder, c.id);
            instrument = new SpectroLFP_R<WriteCMYK>("SpectroLFP");
        }
        // Names a file that was never created in the folder. The description must be complete even
        // so, which shows that it does not wait for the reference data.
        p.refDataName = folder.path("no-such-reference.txt");
        writeChartIgnoringTheCommonWriter(*instrument, p);
        // Reached even when writeChart throws, since the helper lets no exception out.
        delete instrument;
        EXPECT_EQ(readBytes(folder.path(c.file)), golden(c.golden)) << c.id;
    }
}

TEST(DescriptionWriters, NetworkedIsisWritesNoControlSequence)
{
    TempFolder folder;
    ISis<WriteCMYK> isis("iSis 2 NET");
    // Both the name and the id differ from the iSis cases 26 and 27, so this test does not tell
    // which of the two suppresses the file.
    ChartParams p = isisExample(folder, 37);
    writeChartIgnoringTheCommonWriter(isis, p);
    EXPECT_FALSE(std::filesystem::exists(folder.path("chart.dcf")));
}

TEST(DescriptionWriters, ControlSequenceTakesTheBarGapThePageWriterLeft)
{
    TempFolder folder;
    ISis<WriteLAB> isis("iSis");
    isis.writeControlSequence(isisExample(folder));
    // The spaces on both sides belong to the search: they keep 12 from matching a longer number
    // such as 120.
    EXPECT_NE(readBytes(folder.path("chart.dcf")).find(" DistBarToFirstLine=12 "), std::string::npos);
    // The same object writes twice, so the second file shows that frameWidths is read at each call
    // and not kept from the first: the distance goes from 12 to 26.
    isis.frameWidths[1] = 20; // as the iSis page writer leaves it
    isis.writeControlSequence(isisExample(folder));
    EXPECT_NE(readBytes(folder.path("chart.dcf")).find(" DistBarToFirstLine=26 "), std::string::npos);
}

TEST(DescriptionWriters, TargetDescriptionWithoutPagesStopsTheChartAndLeavesNoFile)
{
    TempFolder folder;
    Dtp70<WriteRGB> dtp70("DTP70");
    ChartParams p = dtp70Example(folder);
    p.pages.clear();
    // Called without the swallowing helper, because the exception has to reach the caller of
    // writeChart.
    EXPECT_THROW(dtp70.writeChart(p), std::out_of_range);
    EXPECT_FALSE(std::filesystem::exists(folder.path("chart12.dcf")));
}

TEST(DescriptionWriters, NoFileWithoutAPageLayout)
{
    TempFolder folder;
    ChartParams p = csvExample(folder);
    // One record without pages serves all four writers. None of them may throw, unlike Dtp70 in
    // the test above; for the Barbieri files, barbieriChartText returns an empty text in this
    // case.
    p.pages.clear();
    ICColor<WriteCMYK>("iCColor").writeCsvChart(p);
    ISis<WriteCMYK>("iSis").writeControlSequence(p);
    SpectroLFP_R<WriteCMYK>("SpectroLFP").writeBarbieriFile(p);
    SpectroPad<WriteCMYK>("SpectroPad").writeBarbieriFile(p);
    EXPECT_TRUE(std::filesystem::is_empty(folder.path("")));
}

TEST(DescriptionWriters, TooManyColumnsForTheCsvFileStopTheChart)
{
    TempFolder folder;
    ICColor<WriteCMYK> icColor("iCColor");
    ChartParams p = csvExample(folder);
    p.pages[0].columns = 70;
    try {
        icColor.writeChart(p);
        ADD_FAILURE() << "accepted";
    } catch (eColorCtrlErrors code) {
        // EXPECT_THROW would check only the type, so the code itself is compared in a catch block.
        // An exception of another type is not caught here and fails the test.
        EXPECT_EQ(code, eInvalidPageSize);
    }
    EXPECT_FALSE(std::filesystem::exists(folder.path("chart.csv")));
}

TEST(DescriptionWriters, ADescriptionNamedAsTheReferenceStopsTheChart)
{
    TempFolder folder;
    // The example's chart name is chart12.tmp, so its description would be chart12.dcf, exactly
    // this reference file.
    const std::string reference = folder.write("chart12.dcf", "reference data\n");
    ChartParams p = dtp70Example(folder);
    p.refDataName = reference;
    Dtp70<WriteCMYK> dtp70("DTP70");
    try {
        dtp70.writeChart(p);
        ADD_FAILURE() << "accepted";
    } catch (eColorCtrlErrors code) {
        EXPECT_EQ(code, kChartNameIsReferenceCode);
    }
    SpectroPad<WriteCMYK> pad("SpectroPad");
    ChartParams q = barbieriExample(folder, 34);
    q.refDataName = reference;
    EXPECT_THROW(pad.writeChart(q), eColorCtrlErrors);
    // Checked after both instruments have refused, so it covers the two of them: neither may have
    // opened the reference for writing.
    EXPECT_EQ(readBytes(reference), "reference data\n");
}
