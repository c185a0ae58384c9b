/*
 * Creates ink book charts of two inks, writes them as PDF files into a folder of the test's own
 * and checks sheet sizes, drawn tints and texts, and refusals. Chart holds the few arguments that
 * vary and make() supplies the rest from fixed tables. Two kinds of failure are kept apart:
 * impossible arguments give no chart at all, while a sheet limit too small for one strip gives a
 * chart that carries an error and cannot be written.
 */
#include "Imported/HueChartShared/InkBookChart.h"

#include "Imported/CommonBitsShared/CommonBits.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Tests fill this by position, so the order of the fields matters. A maximum of -1 sets no limit
// on the sheet.
struct Chart
{
    std::string path;
    int patches = 3;
    int strips = 1;
    int perStrip = 3;
    double maxWidth = -1.0;
    double maxHeight = -1.0;
    double margin = 10.0;

    std::shared_ptr<TChart> make() const
    {
        // The tables are static, so the pointers handed over stay valid after make() returns.
        // Names, values, gamut flags and colour differences have six entries each; a test that
        // lays out more patches must extend them. A null values entry is an empty slot.
        static const char* const inks[] = {"Cyan", "Orange ink"};
        static const char* const books[] = {"Process", "Spots"};
        static const char* const abbreviations[] = {"C", "O"};
        static const char* const names[] = {"Red 1", nullptr, "Blue (2)", "Green", "Gray", "White"};
        static const double a[] = {0.0, 1.0};
        static const double b[] = {0.5, 0.25};
        static const double* const values[] = {a, nullptr, b, a, b, a};
        static const int inGamut[] = {1, 0, 0, 1, 1, 1};
        static const double deltaE[] = {1.5, 0.0, 7.25, 0.0, 0.0, 0.0};
        static const int labels[][2] = {{1, 1}, {1, 2}, {2, 1}};
        return TCMS_InkBookChartNew(path.c_str(), "Logo File Name", 2, inks, books, "+-", 0, nullptr, abbreviations,
                                    patches, strips, perStrip, 1, 1, 1, 1, 1, 1, names, values, inGamut, deltaE, labels,
                                    42.0, 20.0, 9.0, maxWidth, maxHeight, margin, margin, margin, margin, nullptr, 3,
                                    "", false);
    }
};

class InkBookChartTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Process id and test name keep tests that run at the same time out of each other's
        // folders.
        folder = std::filesystem::temp_directory_path()
                 / ("inkbookchart_" + std::to_string(::getpid()) + "_"
                    + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::string chartPath() const { return (folder / "Print Ink Book Chart").string(); }

    std::filesystem::path folder;
};

std::string readAll(const std::string& path)
{
    std::ifstream stream(path, std::ios::binary);
    std::ostringstream buffer;
    buffer << stream.rdbuf();
    return buffer.str();
}

TEST_F(InkBookChartTest, LaysStripsOnSheetsOfTheLargestPrintableSize)
{
    // For the third row, two strips need 20 + 84 + 9 = 113 mm, exactly the limit, so the third
    // strip moves to a second sheet. The height is 29 + 2 x 20 = 69, not the allowed 100: sheets
    // shrink to their content. The last two rows are 1 mm short of the 62 mm one strip needs and
    // of the 89 mm height.
    struct Case
    {
        int patches, strips, perStrip;
        double maxWidth, maxHeight;
        int error, sheets;
        double width, height;
    };
    // Sheet: 2 x 10 margin + n x 42 + (n - 1) x 9 wide, 2 x 10 + 9 + k x 20 high.
    // clang-format off
    const Case cases[] = {
        {3, 1, 3, -1.0,  -1.0,  0, 1, 62.0,  89.0},
        {6, 2, 3, -1.0,  -1.0,  0, 1, 113.0, 89.0},
        {6, 3, 2, 113.0, 100.0, 0, 2, 113.0, 69.0},
        {6, 2, 3, 61.0,  100.0, 2, 0, 0.0,   0.0},
        {6, 2, 3, 500.0, 88.0,  2, 0, 0.0,   0.0},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strips * 100 + c.perStrip);
        Chart spec{chartPath(), c.patches, c.strips, c.perStrip, c.maxWidth, c.maxHeight};
        const auto chart = spec.make();
        ASSERT_TRUE(chart);
        EXPECT_EQ(TCMS_ChartGetError(chart.get()), c.error);
        if (c.error != 0) {
            // A chart with a layout error still exists, but it refuses to write and lists no
            // files.
            EXPECT_NE(TCMS_ChartWrite(chart.get(), {}, false, {}), 0);
            EXPECT_TRUE(TCMS_ChartGetFileList(chart.get()).empty());
            continue;
        }
        ASSERT_EQ(TCMS_ChartWrite(chart.get(), {}, false, {}), 0);
        const auto files = TCMS_ChartGetFileList(chart.get());
        ASSERT_EQ(static_cast<int>(files.size()), c.sheets);
        // Sheets are numbered even when there is only one.
        EXPECT_EQ(files[0], chartPath() + "_1.pdf");
        int pages = 0;
        double width = 0.0, height = 0.0;
        ASSERT_EQ(TCMS_ChartFileGetSize(files[0].c_str(), &pages, &width, &height), 0);
        EXPECT_EQ(pages, 1);
        EXPECT_NEAR(width, c.width, 0.01);
        EXPECT_NEAR(height, c.height, 0.01);
        // All cases share one path, so a file left here could pass for the next case's output.
        for (const auto& file : files)
            std::filesystem::remove(file);
    }
}

TEST_F(InkBookChartTest, WritesPatchesAsInkTintsAndSkipsEmptySlots)
{
    const auto chart = Chart{chartPath()}.make();
    ASSERT_TRUE(chart);
    ASSERT_EQ(TCMS_ChartWrite(chart.get(), {}, false, {}), 0);
    const std::string pdf = readAll(TCMS_ChartGetFileList(chart.get()).at(0));
    EXPECT_NE(pdf.find("/DeviceN [/Cyan /Orange#20ink ]"), std::string::npos);
    // Values arrive as 1 - tint: (0, 1) is full cyan, (0.5, 0.25) half and three quarters.
    EXPECT_NE(pdf.find("/CS0 cs 1.000 0.000 scn"), std::string::npos);
    EXPECT_NE(pdf.find("/CS0 cs 0.500 0.750 scn"), std::string::npos);
    // No colour is set after the third slot's tint, so that patch is the last one painted.
    EXPECT_EQ(pdf.find("/CS0 cs", pdf.find("/CS0 cs 0.500") + 1), std::string::npos);
    // The leading "!" marks the patch flagged as out of gamut, and parentheses in a name are
    // escaped as PDF strings require. The difference of 7.25 is shown with one decimal, as 7.2.
    EXPECT_NE(pdf.find("(! Blue \\(2\\) C50 O75 dE 7.2)"), std::string::npos);
    EXPECT_NE(pdf.find("(Red 1 C100 O0 dE 1.5)"), std::string::npos);
    EXPECT_NE(pdf.find("(1 / 1)"), std::string::npos);

    const TInkBookChartCall call = TCMS_InkBookChartLastCall();
    EXPECT_EQ(call.logoFileName, "Logo File Name");
    EXPECT_EQ(call.patchPresent, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(call.inkMask, "+-");
    EXPECT_FALSE(call.hasExtra);
}

TEST_F(InkBookChartTest, RefusesCountsAndSizesItCannotLayOut)
{
    struct Case
    {
        int patches, strips, perStrip;
        double margin;
    };
    // A negative patch count, strips of no patches, seven patches for 2 x 3 = 6 slots, and a
    // negative margin.
    const Case cases[] = {{-1, 1, 3, 10.0}, {3, 1, 0, 10.0}, {7, 2, 3, 10.0}, {3, 1, 3, -1.0}};
    for (const Case& c : cases) {
        // Cleared for each case, so that a message left by the previous one cannot pass for this
        // one's.
        error_set("");
        Chart spec{chartPath(), c.patches, c.strips, c.perStrip, -1.0, -1.0, c.margin};
        EXPECT_FALSE(spec.make());
        EXPECT_STRNE(error_get(), "");
    }
    int pages = 0;
    double w = 0, h = 0;
    EXPECT_EQ(TCMS_ChartFileGetSize((folder / "missing.pdf").c_str(), &pages, &w, &h), -1);
}

} // namespace
