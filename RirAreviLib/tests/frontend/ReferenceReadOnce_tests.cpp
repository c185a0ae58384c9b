// The chart's reference file is read once, when the chart is set up: every
// later stage (the layout, the pages, the chart's own reference file) works
// from what was read then, so the file may go afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "RirAreviLib/VynChartInterface.h"
#include "RirAreviLib/frontend/ChartSession.h"
#include "RirAreviLib/tests/support/ChartInitTestFiles.h"
#include "RirAreviLib/tests/support/RecordingPageTables.h"

namespace fs = std::filesystem;
using chartdata_test::TempFolder;

namespace {

// Values follow from the row index alone, so two calls with the same count give identical text. C
// is i * 7 and M is i * 13, both modulo 101 to stay within 0 to 100, and K alternates between 0
// and 100. For i = 15 that is 105 % 101 = 4 and 195 % 101 = 94, so the row reads "16 4 94 0 100".
std::string cmykReference(int sets)
{
    std::string text = "CGATS.17\nORIGINATOR \"test\"\nKEYWORD\t\"SAMPLE_NOTE\"\nSAMPLE_NOTE \"kept\"\n"
                       "NUMBER_OF_FIELDS 5\nBEGIN_DATA_FORMAT\nSAMPLE_ID CMYK_C CMYK_M CMYK_Y CMYK_K\n"
                       "END_DATA_FORMAT\nNUMBER_OF_SETS "
                       + std::to_string(sets) + "\nBEGIN_DATA\n";
    for (int i = 0; i < sets; ++i)
        text += std::to_string(i + 1) + " " + std::to_string((i * 7) % 101) + " " + std::to_string((i * 13) % 101)
                + " 0 " + std::to_string((i % 2) * 100) + "\n";
    return text + "END_DATA\n";
}

// Binary mode keeps the line ends as written, so comparing two results compares bytes. A file that
// can't be opened gives an empty string.
std::string contents(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

struct Chart
{
    // Both codes start at -1, so a stage that never stored its result can't pass for the 0 that
    // means success.
    int init = -1;
    int write = -1;
    PageRecorder pages;
    std::string referenceFile; // the chart's own reference file
};

// Makes a chart as createChart does, with the chart's reference file asked
// for; removeReference takes the reference away once the chart is set up.
Chart makeChart(int32_t instrument, const fs::path& folder, const std::string& reference, bool removeReference)
{
    Chart chart;
    ScopedPageTables tables;
    ChartSession session;
    EXPECT_TRUE(session.selectInstrument(instrument, "", ColorModeCMYK));
    session.setQualityMode(0);
    session.setPageWidth(210);
    session.setPageHeight(297);
    session.setReferenceData(reference);
    session.setOutputMode(1);
    chart.init = session.initChartParams();
    if (removeReference)
        fs::remove(reference);
    const fs::path name = folder / "chart.tif";
    session.setChartName(name.string());
    session.current().writeReferenceFile = true;
    session.setRandomizedPatches(false);
    session.applyParams();
    chart.write = session.writeChart();
    chart.pages = recorder();
    // chart.it8 is deleted once read, because both runs of the test share a folder and a leftover
    // from the first could pass for the second's.
    chart.referenceFile = contents(folder / "chart.it8");
    fs::remove(folder / "chart.it8");
    return chart;
}

} // namespace

TEST(ReferenceReadOnce, ChartIsMadeFromTheReferenceReadAtSetUp)
{
    // The common layout, the one-page printer layout and its sibling.
    for (const int32_t instrument : {IdDTP41, IdHPZ, IdCanon}) {
        SCOPED_TRACE(instrument);
        TempFolder folder;
        const std::string text = cmykReference(30);
        const std::string reference = folder.write("ref.it8", text);
        const Chart kept = makeChart(instrument, folder.path(""), reference, false);
        ASSERT_EQ(kept.init, 0);
        ASSERT_EQ(kept.write, 0);
        // Two empty recordings would compare equal, so the first run must have drawn something, as
        // rows or as vector calls, before the second is measured against it.
        ASSERT_FALSE(kept.pages.rows.empty() && kept.pages.vectorCalls.empty());
        ASSERT_FALSE(kept.referenceFile.empty());

        const std::string again = folder.write("ref.it8", text);
        const Chart gone = makeChart(instrument, folder.path(""), again, true);
        EXPECT_FALSE(fs::exists(again));
        EXPECT_EQ(gone.init, 0);
        EXPECT_EQ(gone.write, 0);
        // Rows and the reference file are compared by content, page opens and vector calls by
        // count alone.
        EXPECT_TRUE(gone.pages.rows == kept.pages.rows);
        EXPECT_EQ(gone.pages.opens.size(), kept.pages.opens.size());
        EXPECT_EQ(gone.pages.vectorCalls.size(), kept.pages.vectorCalls.size());
        EXPECT_EQ(gone.referenceFile, kept.referenceFile);
    }
}

TEST(ReferenceReadOnce, ANewReferenceOfTheSameNameIsReadAgain)
{
    TempFolder folder;
    const std::string reference = folder.write("ref.it8", cmykReference(30));
    ChartSession session;
    ASSERT_TRUE(session.selectInstrument(IdDTP41, "", ColorModeCMYK));
    session.setPageWidth(210);
    session.setPageHeight(297);
    session.setReferenceData(reference);
    ASSERT_EQ(session.initChartParams(), 0);
    EXPECT_EQ(session.current().patchCount, 30);

    // The path stays the same while the row count goes from 30 to 40, so a result remembered by
    // file name would still give 30.
    folder.write("ref.it8", cmykReference(40));
    session.setReferenceData(reference);
    ASSERT_EQ(session.initChartParams(), 0);
    EXPECT_EQ(session.current().patchCount, 40);
}
