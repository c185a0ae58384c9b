/*
 * Checks the plain data and helper layer of the library: the defaults and copying of a parameter
 * record, a history of such records, the names derived from a chart name, and the conversion of
 * lengths to dots. The history test is one running sequence, where each step relies on the entries
 * left by the one before. The other tests build their own values and share nothing.
 */
#include <gtest/gtest.h>

#include "RirAreviLib/core/ChartFileNames.h"
#include "RirAreviLib/core/ChartParams.h"
#include "RirAreviLib/core/ChartUnits.h"
#include "RirAreviLib/core/UnDo.h"

TEST(ChartParams, DefaultRecordHasDocumentedDefaults)
{
    ChartParams p;
    EXPECT_TRUE(p.overwriteReferenceFile);
    EXPECT_EQ(p.apertureSize, -1);
    EXPECT_EQ(p.auxId, -1);
    EXPECT_EQ(p.printerId, -1);
    EXPECT_EQ(p.pageHeight, 0);
    EXPECT_EQ(p.colorMode, 0);
    EXPECT_EQ(p.outputMode, 0);
    EXPECT_FALSE(p.randomizedPatches);
    EXPECT_FALSE(p.writeReferenceFile);
    EXPECT_EQ(p.previewData, nullptr);
    EXPECT_TRUE(p.chartName.empty());
    EXPECT_TRUE(p.pages.empty());
    EXPECT_TRUE(p.colorantNames.empty());
    EXPECT_EQ(ChartParams(105).colorMode, 105);
    EXPECT_EQ(ChartParams(105).apertureSize, -1);
}

TEST(ChartParams, CopiesAreDeepAndSelfAssignmentKeepsStrings)
{
    ChartParams a;
    a.pages = {{10, 20, 3, 4}};
    a.headerLines = {"X"};
    a.colorantNames = {"ORANGE"};
    a.chartName = "chart.tif";
    ChartParams b = a;
    b.pages[0].rows = 99;
    b.headerLines.push_back("Y");
    b.colorantNames[0] = "GREEN";
    EXPECT_EQ(a.pages[0].rows, 4);
    EXPECT_EQ(a.headerLines.size(), 1u);
    EXPECT_EQ(a.colorantNames[0], "ORANGE");
    // The reference gives real self-assignment without writing a = a, which compilers may warn
    // about. An assignment that freed its own strings first would lose chartName here.
    ChartParams& self = a;
    a = self;
    EXPECT_EQ(a.chartName, "chart.tif");
}

TEST(UnDo, PushCommitResetAndPrevious)
{
    UnDo<ChartParams> h;
    EXPECT_EQ(h.size(), 1u);
    // With a single entry there is nothing older, so previous() yields the current entry itself,
    // not a copy.
    EXPECT_EQ(&h.previous(), &h.current());
    h.current().marginTop = 1;
    h.push();
    h.current().marginTop = 2;
    EXPECT_EQ(h.currentIndex(), 1u);
    EXPECT_EQ(h.previous().marginTop, 1);
    h.push();
    h.current().marginTop = 3;
    EXPECT_EQ(h.previous().marginTop, 2);
    // Committing drops the older entries and keeps the current one, so the value 3 becomes the
    // base that reset() returns to below.
    h.commit();
    EXPECT_EQ(h.size(), 1u);
    EXPECT_EQ(h.current().marginTop, 3);
    h.push();
    h.current().marginTop = 4;
    h.reset();
    EXPECT_EQ(h.size(), 1u);
    EXPECT_EQ(h.current().marginTop, 3);
    EXPECT_THROW(h.entry(5), std::out_of_range);
}

TEST(ChartFileNames, StemCutsOnlyInLastComponent)
{
    struct Case
    {
        const char* name;
        const char* stem;
        const char* page0;
        const char* jpg;
    };
    // Only the last extension goes, and only if its dot follows the last slash: strip.tif.tmp
    // keeps .tif, and the dot in /data.v2 is left alone.
    const Case cases[] = {
        {"/out/strip.tif.tmp", "/out/strip.tif", "/out/strip.tif_0.tif", "/out/strip.tif.jpg"},
        {"chart.pdf", "chart", "chart_0.tif", "chart.jpg"},
        {"chart", "chart", "chart_0.tif", "chart.jpg"},
        {"/data.v2/chart", "/data.v2/chart", "/data.v2/chart_0.tif", "/data.v2/chart.jpg"},
        {"/data.v2/chart.x", "/data.v2/chart", "/data.v2/chart_0.tif", "/data.v2/chart.jpg"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(chartNameStem(c.name), c.stem) << c.name;
        EXPECT_EQ(chartPageFileName(c.name, 0), c.page0) << c.name;
        EXPECT_EQ(chartPreviewFileName(c.name), c.jpg) << c.name;
    }
    EXPECT_EQ(chartPageFileName("a.tmp", 12), "a_12.tif");
}

TEST(ChartUnits, TenthsOfMillimetreToDots)
{
    // 100 tenths are 10 mm, and 10 / 25.4 * 600 = 236.2, which becomes 236.
    EXPECT_EQ(toDots(100, 600), 236);
    EXPECT_EQ(toDots(254, 600), 600);
    EXPECT_EQ(toDots(0, 600), 0);
    EXPECT_EQ(toDots(10, 254), 10);
}
