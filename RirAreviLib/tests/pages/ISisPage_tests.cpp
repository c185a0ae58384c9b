// The iSis page: the identifier code, the worked example of the networked
// instrument in vector output, the plain page of ids 26 and 27, page codes,
// the right arrow of a widened chart and raster pages.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "RirAreviLib/tests/support/PageTestSupport.h"
#include "RirAreviLib/tests/support/RecordingPageTables.h"
#include "RirAreviLib/layout/ChartIdCounter.h"
#include "RirAreviLib/pages/ISisCode.h"
#include "RirAreviLib/layout/instruments/ISis.h"

using namespace page_test;
namespace fs = std::filesystem;

namespace {

int32_t loopbackAddress(uint32_t& a)
{
    // The value is 0x0100007F, which printed in hexadecimal without its leading zero is the
    // 100007F that opens the identifiers. Returning 0 reports success.
    a = 127u | 1u << 24;
    return 0;
}

// Chart identifiers 100007F003, 100007F004, ...: loopback host and a counter
// file holding 2, in a folder of the test's own.
class ChartIds
{
public:
    ChartIds()
    {
        // The process id and the test's name keep runs side by side from sharing a counter file.
        folder_ = fs::temp_directory_path()
                  / ("rirarevi_isis_" + std::to_string(::getpid()) + "_"
                     + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // An aborted earlier run may have left a folder with an advanced counter, which would
        // shift the expected identifiers.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        // The stored number is the last one used, so 2 makes the first identifier end in 003.
        std::ofstream(folder_ / "kqrstcid.dat", std::ios::binary) << '\x02';
        const char* old = std::getenv("ZQ_TMP");
        // An unset variable and one set to nothing must be restored differently, hence a flag
        // beside the text. The text is copied because setenv may invalidate the pointer that
        // getenv returned.
        hadOld_ = old != nullptr;
        if (old)
            old_ = old;
        ::setenv("ZQ_TMP", folder_.c_str(), 1);
        setChartIdHostAddressSource(loopbackAddress);
    }
    ~ChartIds()
    {
        setChartIdHostAddressSource(nullptr);
        if (hadOld_)
            ::setenv("ZQ_TMP", old_.c_str(), 1);
        else
            ::unsetenv("ZQ_TMP");
        // With the error code overload a failed removal does not throw, which would end the
        // program when it happened inside a destructor.
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

private:
    fs::path folder_;
    bool hadOld_ = false;
    std::string old_;
};

// The worked example: T 40 mm, L 10 mm, 8 mm patches without gaps, 30 rows
// of 20 on a 200 mm wide chart.
ChartParams isisChart(int32_t id, int32_t outputMode)
{
    ChartParams p;
    p.instrumentId = id;
    p.outputMode = outputMode;
    p.chartName = "/tmp/isis.pdf";
    p.marginTop = 40;
    p.marginLeft = 10;
    p.patchSizeX = 8;
    p.patchSizeY = 8;
    p.pageWidth = 210;
    p.pageHeight = 297;
    // A value of -1 means that the chart was not widened, so the right arrow is placed from the
    // chart width itself.
    p.originalChartWidth = -1;
    p.extraFlag = true;
    p.pages = {{300, 200, 20, 30}};
    return p;
}

// The top bar is a fillRect too but carries no flag, which keeps it out of this list.
std::vector<Box> patchBoxes()
{
    std::vector<Box> out;
    for (const auto& c : callsOf("fillRect"))
        if (c.numbers[5] != 0)
            out.push_back(boxOf(c));
    return out;
}

TEST(ISisCode, GoldenCodeAndPatchSizeCodes)
{
    // The head holds rows, columns, patch width and patch height as two hexadecimal digits each:
    // 30 is 1E and 20 is 14. The sum adds the character codes of the head (680), the identifier
    // (513) and the "0*" behind them (90), which makes 1283.
    EXPECT_EQ(isisCodeWithCheckSum(isisCodeHead(30, 20, 8, 8) + "100007F003"), "1E14080800EX100007F0030*1283");
    struct Case
    {
        double mm;
        int32_t code;
    };
    // The code counts quarter millimetres above 6 mm: (8 - 6) * 4 = 8 and (12.5 - 6) * 4 = 26.
    // Sizes at or below 6 mm give 0, and 6.3 mm, at 1.2 quarters, gives 1.
    for (const Case& c :
         {Case{6.0, 0}, Case{5.5, 0}, Case{6.3, 1}, Case{8, 8}, Case{10, 16}, Case{12.5, 26}, Case{0, 0}})
        EXPECT_EQ(isisPatchSizeCode(c.mm), c.code) << c.mm;
    EXPECT_EQ(isisCodeHead(255, 1, 12.5, 6), "FF011A0000EX");
    // A short identifier gives a three-digit sum and an odd length is padded.
    EXPECT_EQ(isisCodeWithCheckSum(""), "0*090 ");
    // 65 for the letter plus 48 and 42 for "0*" is 155. These are six characters, so no blank is
    // added, unlike "AB" with its seven.
    EXPECT_EQ(isisCodeWithCheckSum("A"), "A0*155");
    EXPECT_EQ(isisCodeWithCheckSum("AB"), "AB0*221 ");
    // Counts and sizes the two digits cannot carry are refused.
    EXPECT_THROW(isisCodeHead(256, 20, 8, 8), eColorCtrlErrors);
    EXPECT_THROW(isisCodeHead(30, 300, 8, 8), eColorCtrlErrors);
    EXPECT_THROW(isisCodeHead(-1, 20, 8, 8), eColorCtrlErrors);
    // 70 mm would need (70 - 6) * 4 = 256, one more than two digits hold. 69.75 mm gives 255 and
    // is the largest size that passes.
    EXPECT_THROW(isisCodeHead(30, 20, 70, 8), eColorCtrlErrors);
    EXPECT_NO_THROW(isisCodeHead(30, 20, 69.75, 8));
}

TEST(ISisPage, WorkedExampleOfTheNetworkedInstrument)
{
    ScopedPageTables tables;
    ChartIds ids;
    ChartParams p = isisChart(37, 0);
    std::vector<CMYKColor> colours = indexedColours(600);
    ISis<WriteCMYK> isis("");
    isis.writePage(p, colours, -1);

    // The identifier is written back into the caller's parameters as well as being collected in
    // the layout object.
    EXPECT_EQ(p.chartId, "100007F003");
    EXPECT_EQ(isis.chartIds, (std::vector<std::string>{"100007F003"}));
    // This spacing of 20 mm lies between the top bar and the patches: 400 + 60 + 200 = 660 is
    // where the grid starts.
    EXPECT_EQ(isis.frameWidths[1], 20);

    const auto arrows = callsOf("arrow");
    ASSERT_EQ(arrows.size(), 2u);
    EXPECT_EQ(arrows[0].numbers, (std::vector<double>{13, 15, 13, 0.5, 0.6, 3, 1}));
    // Both arrows keep 13 mm from their edge of the chart: 200 - 13 = 187.
    EXPECT_EQ(arrows[1].numbers, (std::vector<double>{187, 15, 187, 0.5, 0.6, 3, 1}));

    const auto fills = callsOf("fillRect");
    ASSERT_EQ(fills.size(), 601u);
    EXPECT_EQ(boxOf(fills[0]), (Box{200, 400, 1600, 60}));
    EXPECT_EQ(fills[0].numbers[5], 0);

    const auto boxes = callsOf("textBox");
    ASSERT_EQ(boxes.size(), 28u);
    std::string code;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        code += boxes[i].text;
        EXPECT_EQ(boxes[i].numbers[0], 1);
        // The code is set in pairs, two characters to a 5 mm step. The whole-number division i / 2
        // gives both the same x, with the even one at 56.5 and the odd one at 49.5.
        EXPECT_DOUBLE_EQ(boxes[i].numbers[1], (200 + 50 * (i / 2)) / 10.0);
        EXPECT_DOUBLE_EQ(boxes[i].numbers[2], i % 2 == 0 ? 56.5 : 49.5);
        EXPECT_DOUBLE_EQ(boxes[i].numbers[3], 4.0);
        EXPECT_DOUBLE_EQ(boxes[i].numbers[4], 6.0);
        EXPECT_EQ(boxes[i].numbers[5], 180);
    }
    EXPECT_EQ(code, "1E14080800EX100007F0030*1283");
    const auto texts = callsOf("text");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "TCID: 100007F003");
    EXPECT_EQ(texts[0].numbers, (std::vector<double>{40 / 3.0, 75, 10}));

    const std::vector<Box> patches = patchBoxes();
    ASSERT_EQ(patches.size(), 600u);
    EXPECT_EQ(patches[0], (Box{200, 660, 80, 80}));
    EXPECT_EQ(patches[19], (Box{1720, 660, 80, 80}));
    EXPECT_EQ(patches[599].y, 2980);
    // Fill 0 is the top bar, so patch k - 1 is fill k. Colours run along the rows in list order,
    // with no rearranging.
    for (std::size_t k = 1; k < fills.size(); ++k)
        EXPECT_EQ(indexOf(fills[k].block), int64_t(k - 1));

    const auto diamonds = callsOf("diamond");
    // Every row has a left and a right diamond, so even entries are left ones. Their y is the
    // middle of the row, 660 + 40 = 700, and entry 58 belongs to the last row: 700 + 29 * 80 =
    // 3020.
    ASSERT_EQ(diamonds.size(), 60u);
    EXPECT_EQ(boxOf(diamonds[0]), (Box{100, 700, 50, 30}));
    EXPECT_EQ(boxOf(diamonds[1]), (Box{1850, 700, 50, 30}));
    EXPECT_EQ(boxOf(diamonds[58]).y, 3020);
    const auto pages = callsOf("newPage");
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].numbers, (std::vector<double>{200, 300, 15}));
}

TEST(ISisPage, PlainPageOfIds26And27)
{
    ScopedPageTables tables;
    for (int32_t id : {26, 27}) {
        recorder().clear();
        ChartParams p = isisChart(id, 0);
        std::vector<CMYKColor> colours = indexedColours(600);
        ISis<WriteCMYK> isis("");
        isis.writePage(p, colours, -1);
        EXPECT_TRUE(callsOf("textBox").empty());
        EXPECT_TRUE(callsOf("text").empty());
        EXPECT_EQ(isis.frameWidths[1], 6);
        EXPECT_TRUE(p.chartId.empty());
        // With the narrow spacing of 6 mm the grid starts at 400 + 60 + 60 = 520. The diamonds
        // move up with it, to 560 and 640.
        EXPECT_EQ(patchBoxes()[0], (Box{200, 520, 80, 80}));
        EXPECT_EQ(boxOf(callsOf("diamond")[0]).y, 560);
        EXPECT_EQ(boxOf(callsOf("diamond")[2]).y, 640);
    }
}

TEST(ISisPage, EveryVectorPageSpendsAnIdentifier)
{
    ScopedPageTables tables;
    ChartIds ids;
    ChartParams p = isisChart(37, 2);
    // The pages take 600, 600 and 100 colours, 1300 in all, and the short last page carries a full
    // code and identifier as well.
    p.pages = {{300, 200, 20, 30}, {300, 200, 20, 30}, {100, 200, 20, 5}};
    std::vector<CMYKColor> colours = indexedColours(1300);
    ISis<WriteCMYK> isis("");
    isis.writePage(p, colours, -1);
    EXPECT_EQ(isis.chartIds, (std::vector<std::string>{"100007F003", "100007F004", "100007F005"}));
    EXPECT_EQ(callsOf("textBox").size(), 3u * 28u);
    EXPECT_EQ(callsOf("newPage").size(), 3u);
    const std::vector<Box> patches = patchBoxes();
    ASSERT_EQ(patches.size(), 1300u);
    EXPECT_EQ(patches[600].y, 660); // later pages keep the wider spacing
    // The border report follows the spacing from now on.
    EXPECT_DOUBLE_EQ(isis.getBorderSizeInfo(p).top, 26);
}

TEST(ISisPage, PageCodesAndTheRightArrow)
{
    ScopedPageTables tables;
    // The arrow stands 13 mm inside the unwidened width if there is one, otherwise inside the
    // chart width: 22 - 13 = 9 against 29 - 13 = 16. In these cases an unwidened width also fixes
    // the page code at 79, whatever the full-page setting and orientation; without one, both
    // settings matter.
    struct Case
    {
        double unwidened, chartWidth;
        bool fullPage;
        int orientation;
        double pageW, pageH, code, arrowX;
    };
    const Case cases[] = {
        {22.0, 29, false, 0, 29, 300, 79, 9},  {-1, 29, false, 0, 29, 300, 15, 16},
        {-1, 200, true, 3, 210, 297, 33, 187}, {-1, 200, false, 3, 200, 300, 0, 187},
        {22.0, 29, true, 3, 210, 297, 79, 9},
    };
    for (const Case& c : cases) {
        recorder().clear();
        ChartParams p = isisChart(26, 0);
        p.originalChartWidth = c.unwidened;
        p.pages[0].chartWidth = c.chartWidth;
        p.pages[0].columns = 1;
        p.fullPage = c.fullPage;
        p.qualityMode = c.orientation;
        std::vector<CMYKColor> colours = indexedColours(30);
        ISis<WriteCMYK>("").writePage(p, colours, -1);
        EXPECT_EQ(callsOf("newPage")[0].numbers, (std::vector<double>{c.pageW, c.pageH, c.code})) << c.unwidened;
        EXPECT_DOUBLE_EQ(callsOf("arrow")[1].numbers[0], c.arrowX);
    }
}

TEST(ISisPage, RasterPageOfTheNetworkedInstrument)
{
    ScopedPageTables tables;
    ChartIds ids;
    ChartParams p = isisChart(37, 1);
    p.fullPage = true;
    // With 1 mm gaps the patch pitch becomes 90 while the diamonds keep to 80, so the test can
    // tell the two steps apart.
    p.gapSizeX = 1;
    p.gapSizeY = 1;
    p.pages = {{360, 230, 20, 30}, {100, 230, 20, 5}};
    ISis<WriteCMYK> isis("");
    std::vector<CMYKColor> colours = indexedColours(600);
    isis.writePage(p, colours, 0);
    ASSERT_EQ(recorder().opens.size(), 1u);
    EXPECT_EQ(recorder().opens[0].width, 2300); // the chart size, not the page
    EXPECT_EQ(recorder().opens[0].height, 3600);
    EXPECT_EQ(isis.chartIds.size(), 1u);
    EXPECT_TRUE(recorder().vectorCalls.empty());
    // Grid at (200, 660) with 90 pitches; diamonds step by 80.
    for (int k : {0, 19, 20, 599})
        EXPECT_EQ(indexOf(pixel(200 + (k % 20) * 90 + 40, 660 + (k / 20) * 90 + 40, 4)), k);
    EXPECT_EQ(pixel(130, 100, 4)[3], 255);           // left arrow shaft
    EXPECT_EQ(pixel(210, 430, 4)[3], 255);           // top bar
    EXPECT_EQ(pixel(100 + 24, 700 + 80, 4)[3], 255); // second row's left diamond
    // The short last page is drawn with its own five rows.
    recorder().clear();
    std::vector<CMYKColor> last = indexedColours(100);
    isis.writePage(p, last, 1);
    EXPECT_EQ(isis.chartIds.size(), 2u);
    EXPECT_EQ(indexOf(pixel(200 + 19 * 90 + 40, 660 + 4 * 90 + 40, 4)), 99);

    recorder().clear();
    // One colour short of 20 * 5. The count must be checked before the first raster row goes out,
    // since the recorder sees none.
    std::vector<CMYKColor> few = indexedColours(99);
    EXPECT_THROW(isis.writePage(p, few, 1), std::out_of_range);
    EXPECT_TRUE(recorder().rows.empty());
}

TEST(ISisPage, PagesThatTheCodeCannotNameAreRefused)
{
    ScopedPageTables tables;
    ChartIds ids;
    ChartParams p = isisChart(37, 0);
    // 300 columns do not fit into two hexadecimal digits. The refusal must come before an
    // identifier is drawn, or the counter would move on for a page that was never made.
    p.pages = {{300, 200, 300, 1}};
    std::vector<CMYKColor> colours = indexedColours(300);
    ISis<WriteCMYK> isis("");
    EXPECT_THROW(isis.writePage(p, colours, -1), eColorCtrlErrors);
    EXPECT_TRUE(isis.chartIds.empty()); // no identifier spent
    EXPECT_TRUE(callsOf("save").empty());
    // Ids 26 and 27 carry no code and draw such a page.
    p.instrumentId = 26;
    EXPECT_NO_THROW(isis.writePage(p, colours, -1));
}

// Through the real page-output library: a valid PDF that carries the
// identifier line and the turned code characters.
TEST(ISisPage, RealVectorDocumentCarriesTheIdentifier)
{
    // No recording tables are set up here, so the calls reach the real library.
    ChartIds ids;
    const fs::path dir = fs::temp_directory_path() / ("rirarevi_isis_pdf_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    ChartParams p = isisChart(37, 0);
    p.pages = {{300, 200, 20, 3}};
    p.chartName = (dir / "chart.pdf").string();
    std::vector<CMYKColor> colours = indexedColours(60);
    ISis<WriteCMYK>("").writePage(p, colours, -1);
    ASSERT_TRUE(fs::exists(p.chartName));
    // This test needs qpdf and pdftotext on the machine, and it fails where either is absent.
    EXPECT_EQ(std::system(("qpdf --check '" + p.chartName + "' >/dev/null 2>&1").c_str()), 0);
    const std::string text = (dir / "chart.txt").string();
    ASSERT_EQ(std::system(("pdftotext '" + p.chartName + "' '" + text + "' 2>/dev/null").c_str()), 0);
    std::ifstream in(text);
    const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(content.find("TCID: 100007F003"), std::string::npos);
    // The identifier line contains no letter E, so finding one shows that characters of the code
    // are in the text too.
    EXPECT_NE(content.find("E"), std::string::npos);
    fs::remove_all(dir);
}

} // namespace
