/*
 * Runs charts made from IT8 reference files through the drawing interface, with a writer that
 * draws nothing and lists its calls, so layout and call order can be compared as text. readChart
 * makes the chart and TCMS_ChartWriteToInterface then drives the writer over the requested pages.
 * A chart that cannot be made is null, with its reason in TCMS_ChartGetLastErrorText; a refused
 * write returns -1. The last test turns to paths that are not regular files.
 */
#include "Imported/HueChartShared/ChartObject.h"
#include "Imported/HueChartShared/InkBookChart.h"
#include "cmake/testmain/ZqNotFiles.h"
#include "cmake/testmain/ZqScratchFolders.h"
#include "Imported/HueChartShared/ChartWriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

const std::string kData = std::string(ZQ_TEST_DATA_DIR) + "/";

// Keeps every call as one line of text.
class RecordingWriter : public VEDEvive::TChartWriterInterface
{
public:
    std::vector<std::string> calls;
    std::vector<std::vector<double>> patches;
    // drawPatch receives a bare pointer without a count, so the number of values to copy is the
    // one setupPage was given. A patch drawn before setupPage would be kept as an empty list.
    int channels = 0;

    int setupPage(int n, double w, double h, double pw, double ph, const char* font) override
    {
        channels = n;
        // int() drops fractions, which keeps the text simple, but a shift that stays within the
        // same whole number does not show in it.
        calls.push_back("setup " + std::to_string(n) + " " + std::to_string(int(w)) + "x" + std::to_string(int(h)) + " "
                        + std::to_string(int(pw)) + "x" + std::to_string(int(ph)) + " " + font);
        return 0;
    }
    int beginPage() override { return record("begin"); }
    int endPage() override { return record("end"); }
    int setOrigin(double x, double y) override
    {
        return record("origin " + std::to_string(int(x)) + "," + std::to_string(int(y)));
    }
    int setPatchSize(double, double) override { return record("size"); }
    int drawPatch(const double* values, double x, double y) override
    {
        patches.emplace_back(values, values + channels);
        return record("patch " + std::to_string(int(x)) + "," + std::to_string(int(y)));
    }
    int drawText(const char* text, int, double, double, int, int, bool) override
    {
        return record(std::string("text ") + text);
    }
    int drawLine(double, double, double, double, double) override { return record("line"); }
    int drawPolygon(int count, const double*, const double*, bool filled, const double*) override
    {
        return record("polygon " + std::to_string(count) + (filled ? " filled" : " outline"));
    }
    int drawBarcode(const char*, double, double, double, double) override { return record("barcode"); }
    int drawImage(const char*, double, double, double, double) override { return record("image"); }

private:
    int record(const std::string& call)
    {
        calls.push_back(call);
        return 0;
    }
};

using ChartPtr = std::unique_ptr<TChart, void (*)(TChart*)>;
ChartPtr readChart(const std::string& name, double pageW, double pageH)
{
    // The last two arguments are the patch width and height, seen again as 10x10 in the setup
    // call. When reading fails the pointer is null, and unique_ptr then does not run
    // TCMS_ChartKill.
    return ChartPtr(TCMS_ChartNewFromIT8((kData + name).c_str(), pageW, pageH, 10.0, 10.0), TCMS_ChartKill);
}

} // namespace

TEST(ChartWriter, DrawsThePatchesOfAReferenceFileRowByRow)
{
    // 50 mm wide: 30 mm between the margins hold three patches a row.
    auto chart = readChart("five-cmyk.it8", 50.0, 100.0);
    ASSERT_TRUE(chart) << TCMS_ChartGetLastErrorText();
    EXPECT_EQ(TCMS_ChartGetNrPages(chart.get()), 1);
    EXPECT_EQ(TCMS_ChartGetNrChannels(chart.get()), 4);
    RecordingWriter writer;
    ASSERT_EQ(TCMS_ChartWriteToInterface(chart.get(), &writer, nullptr, {0}), 0);
    // Patch positions count from the origin, not from the page corner. Five patches at three a row
    // leave two for the second row, so the fifth is "patch 10,10", which lies at 20,28 on the
    // page.
    const std::vector<std::string> expected = {"begin",
                                               "setup 4 50x100 10x10 DejaVu Sans",
                                               "origin 10,18",
                                               "size",
                                               "patch 0,0",
                                               "patch 10,0",
                                               "patch 20,0",
                                               "patch 0,10",
                                               "patch 10,10",
                                               "text five-cmyk.it8 - 1/1",
                                               "polygon 4 outline",
                                               "end"};
    EXPECT_EQ(writer.calls, expected);
    ASSERT_EQ(writer.patches.size(), 5u);
    EXPECT_EQ(writer.patches[0], (std::vector<double>{1.0, 1.0, 1.0, 1.0}));
    EXPECT_EQ(writer.patches[4], (std::vector<double>{0.75, 0.5, 0.25, 0.0}));
}

TEST(ChartWriter, SpreadsPatchesOverPagesAndDrawsOnlyThePagesAskedFor)
{
    // 40 x 48 mm: two columns and two rows per page, so two pages.
    auto chart = readChart("five-cmyk.it8", 40.0, 48.0);
    ASSERT_TRUE(chart) << TCMS_ChartGetLastErrorText();
    EXPECT_EQ(TCMS_ChartGetNrPages(chart.get()), 2);
    RecordingWriter writer;
    ASSERT_EQ(TCMS_ChartWriteToInterface(chart.get(), &writer, nullptr, {1}), 0);
    // Page numbers start at 0. Four patches fill page 0, so page 1 holds the fifth alone, with the
    // values that patches[4] has in the test above.
    ASSERT_EQ(writer.patches.size(), 1u);
    EXPECT_EQ(writer.patches[0], (std::vector<double>{0.75, 0.5, 0.25, 0.0}));
    RecordingWriter none;
    // Page 2 is past the end. The list is refused as a whole before anything is drawn, so the
    // valid page 0 leaves no call either.
    EXPECT_EQ(TCMS_ChartWriteToInterface(chart.get(), &none, nullptr, {0, 2}), -1);
    EXPECT_TRUE(none.calls.empty());
    EXPECT_EQ(TCMS_ChartWriteToInterface(nullptr, &none, nullptr, {0}), -1);
    EXPECT_EQ(TCMS_ChartWriteToInterface(chart.get(), nullptr, nullptr, {0}), -1);
}

TEST(ChartWriter, RefusesBrokenReferenceFilesWithTheirReason)
{
    struct Case
    {
        const char* file;
        const char* reason;
    };
    // The 'nan' case needs its own file: strtod reads it as a number, and a test for too low or
    // too high is false for it both times.
    for (const Case c :
         {Case{"bad/out-of-range.it8", ":6: bad device value '120'"},
          Case{"bad/short-row.it8", ":6: expected 5 values, found 4"},
          Case{"bad/no-device-fields.it8", "no device-value fields"},
          Case{"bad/nan-unterminated.it8", ":6: bad device value 'nan'"}, Case{"missing.it8", "cannot open"}}) {
        EXPECT_FALSE(readChart(c.file, 100.0, 100.0)) << c.file;
        EXPECT_NE(std::string(TCMS_ChartGetLastErrorText()).find(c.reason), std::string::npos)
            << c.file << ": " << TCMS_ChartGetLastErrorText();
    }
    // A width of 25 less the two margins of 10 leaves 5, narrower than one patch of 10.
    EXPECT_FALSE(readChart("five-cmyk.it8", 25.0, 100.0));
    EXPECT_NE(std::string(TCMS_ChartGetLastErrorText()).find("no patch fits"), std::string::npos);
}

// The reference file and the chart document are named by the user: a
// pipe, a folder or a device there is refused at once, by name and why; a
// link to a real file is read as the file.
TEST(ChartWriter, AReferenceOrDocumentThatIsNoRegularFileIsRefusedAtOnce)
{
    namespace fs = std::filesystem;
    const fs::path dir = zq_test_scratch::MakeFolder("chart-files-");
    fs::create_symlink(kData + "five-cmyk.it8", dir / "link.it8");
    // Tries both entry points on one path and folds the outcomes into one text, which the guarded
    // run hands back as what was said, next to whether it ended.
    const auto chartOf = [](const fs::path& path) {
        const ChartPtr chart(TCMS_ChartNewFromIT8(path.c_str(), 100.0, 100.0, 10.0, 10.0), TCMS_ChartKill);
        int pages = 0;
        double width = 0, height = 0;
        return (chart ? std::string("a chart") : "refused: " + std::string(TCMS_ChartGetLastErrorText()))
               + "; document " + std::to_string(TCMS_ChartFileGetSize(path.c_str(), &pages, &width, &height));
    };
    const auto linked = zq_test_scratch::RunGuarded([&] { return chartOf(dir / "link.it8"); });
    EXPECT_TRUE(linked.ended);
    // The link is followed and gives a chart. The -1 belongs to the size call, which expects a
    // chart document and gets a reference file.
    EXPECT_EQ(linked.said, "a chart; document -1");
    for (const auto& r : zq_test_scratch::ReadEachNotAFile(dir, chartOf)) {
        SCOPED_TRACE(r.what);
        EXPECT_TRUE(r.run.ended) << "the file was waited on";
        // Both calls must fail for each kind, and the message must name the path itself.
        EXPECT_EQ(r.run.said, "refused: cannot open: '" + r.path.string() + "' is not a regular file; document -1");
    }
    fs::remove_all(dir);
}
