// PdfDocument through the real vector page library: the PDFs must pass
// qpdf --check, render with pdftoppm and carry the chart's ink values.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <type_traits>

#include "RirAreviLib/documents/ChartDocument.h"
#include "RirAreviLib/documents/PdfDocument.h"

namespace fs = std::filesystem;

namespace {
std::string slurp(const fs::path& p)
{
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Signed ints leave room for negative markers beside the range 0 to 255: -1 in all channels when
// pdftoppm fails, -2 when the image is malformed or the point lies outside it.
struct Rgb
{
    int r, g, b;
};

// Renders page 1 at 25.4 dpi (one pixel per mm) and returns the pixel at
// (x, y) mm.
Rgb renderedPixel(const fs::path& pdf, int x, int y)
{
    const fs::path ppm = pdf.string() + ".ppm";
    // pdftoppm adds .ppm to the output root by itself, so the suffix is cut off again here:
    // chart0.pdf.ppm goes in as chart0.pdf. The quotes keep a path with spaces in one argument.
    const std::string cmd = "pdftoppm -r 25.4 -singlefile -f 1 -l 1 '" + pdf.string() + "' '"
                            + (pdf.string() + ".ppm").substr(0, ppm.string().size() - 4) + "' 2>/dev/null";
    if (std::system(cmd.c_str()) != 0)
        return {-1, -1, -1};
    std::ifstream f(ppm, std::ios::binary);
    std::string magic;
    int w = 0, h = 0, max = 0;
    f >> magic >> w >> h >> max;
    // One whitespace byte ends the header. It is taken with get() because skipping whitespace
    // would also swallow leading pixel bytes that happen to equal a space or newline.
    f.get();
    std::vector<unsigned char> data(static_cast<size_t>(w) * static_cast<size_t>(h) * 3);
    f.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size()));
    if (magic != "P6" || x >= w || y >= h)
        return {-2, -2, -2};
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 3;
    return {data[i], data[i + 1], data[i + 2]};
}

struct Pdfs : testing::Test
{
    void SetUp() override
    {
        // Process id and test name keep parallel runs out of each other's folder. Whatever an
        // earlier process with the same id left is cleared first, since one test expects the
        // folder to be empty at its end.
        dir = fs::path(testing::TempDir())
              / ("pdfs." + std::to_string(getpid()) + "."
                 + testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

// Draws one page with every kind of call in the writer's colours.
template <class W>
void drawChart(const ChartParams& p, const typename W::Color& patch)
{
    PdfDocument<W> doc(p);
    // Page units are tenths of a millimetre, so the patch from (100, 100) sized 400 by 300 covers
    // 10 to 50 mm by 10 to 40 mm. The other shapes on this page are placed away from (300, 250)
    // and (50, 50), the points sampled for patch and paper.
    doc.newPage(1000, 800, -17);
    doc.fillRect(ChartPoint(100, 100), 400, 300, patch);
    doc.fillRectNoFlag(ChartPoint(600, 100), 100, 100, blackColor<W>());
    doc.fillRectPrecise(600.5, 300.2, 100.0, 100.0, patch);
    doc.drawCircle(ChartPoint(800, 600), 80, blackColor<W>());
    doc.drawLine(ChartPoint(50, 700), ChartPoint(500, 700), 5, 2, blackColor<W>());
    doc.drawDiamond(ChartPoint(100, 600), 80, 60, blackColor<W>());
    doc.drawPolygon({{300, 550}, {400, 550}, {350, 650}}, blackColor<W>());
    doc.drawArrow(ChartPoint(600, 750), ChartPoint(600, 550), 5, 30, 60, blackColor<W>());
    doc.drawNumber(ChartPoint(550, 20), 50, 1234, blackColor<W>());
    doc.drawText("Chart (1) \\ test", 20, 780, 30, blackColor<W>());
    doc.setDescription("page description");
    doc.writeJpegPreview(p.chartName, 0, 1);
    doc.newPage(500, 500, 1);
    doc.fillRect(ChartPoint(0, 0), 500, 500, patch);
    doc.save(p.chartName);
}
} // namespace

TEST_F(Pdfs, EveryColourModeWritesACheckedRenderablePdfWithItsInkValues)
{
    struct Case
    {
        int mode;
        const char* spaceMarker;
        const char* operands; // the patch's fill operator in the content
        Rgb expectNear;
    };
    // Operands are the stored bytes divided by 255: 51 becomes 0.2, and for Lab the lightness 0x9E
    // = 158 becomes 158 / 255 * 100 = 61.9608, while a and b appear as they are.
    const Case cases[] = {
        {0, "", "1 0 0.2 0 k", {0, 160, 200}},
        {1, "/DeviceN [/Cyan /Magenta /Yellow /Black /Orange /Green ]", "/CS0 cs 1 0 0.2 0 0 1 scn", {0, 150, 40}},
        {2, "/DeviceN [/Cyan /Magenta /Yellow /Black /Red /Green /Blue ]", "/CS0 cs 1 0 0.2 0 0 1 0 scn", {0, 150, 40}},
        {3, "[/Lab << /WhitePoint [0.9642 1 0.8249]", "/CS0 cs 61.9608 -44 -50 scn", {0, 160, 220}},
        {4, "", "1 0 0.2 rg", {255, 0, 51}},
        {5, "/DeviceN [/Cyan /Magenta /Yellow /Black /Orange ]", "/CS0 cs 1 0 0.2 0 0 scn", {0, 160, 200}},
        {6, "/DeviceN [/Cyan /Magenta /Yellow /Black /Orange /Violet ]", "/CS0 cs 1 0 0.2 0 0 1 scn", {0, 30, 200}},
        {7, "/DeviceN [/Cyan /Magenta /Yellow /Black /Orange /Blue ]", "/CS0 cs 1 0 0.2 0 0 1 scn", {0, 70, 200}},
        {100, "/DeviceN [/Cyan ]", "/CS0 cs 1 scn", {0, 170, 230}},
        {105,
         "/DeviceN [/Cyan /Magenta /Yellow /Black /PANTONE#20185#20C /6CLR_6 ]",
         "/CS0 cs 1 0 0.2 0 0 1 scn",
         {0, 150, 150}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        ChartParams p(c.mode);
        p.chartName = (dir / ("chart" + std::to_string(c.mode) + ".pdf")).string();
        // The spaces in the name must come out as #20, the PDF escape inside names. The sixth ink
        // gets no name here and is expected as 6CLR_6.
        if (c.mode == 105)
            p.colorantNames = {"PANTONE 185 C"};
        // Just the type of w matters. The colour types differ between writers, so the choice is
        // made with if constexpr, which drops the assignments that would not compile for the
        // others; mode 105 needs a plain if because it shares its writer type with mode 100.
        withWriterForMode(c.mode, [&](auto w) {
            using W = decltype(w);
            typename W::Color patch;
            if constexpr (std::is_same_v<W, WriteLAB>) {
                patch = LabColor(0x9E, -44, -50);
            } else if constexpr (std::is_same_v<W, WriteRGB>) {
                patch = RGBColor(255, 0, 51);
            } else if constexpr (std::is_same_v<W, WriteSpotColor>) {
                if (c.mode == 105) {
                    patch.count = 6;
                    patch.channels = {255, 0, 51, 0, 255, 0}; // the sixth ink full, stored complemented
                } else {
                    patch = SpotColor(255, 0, 0, 0);
                }
            } else {
                ChartColor cc(255, 0, 51, 0);
                patch = W::Color::fromChartColor(cc);
                if constexpr (std::is_same_v<W, WriteCMYKOG>)
                    patch.G = 0;
                if constexpr (std::is_same_v<W, WriteCMYKRGB>)
                    patch.G = 0;
            }
            drawChart<W>(p, patch);
        });
        const fs::path pdf = p.chartName;
        ASSERT_TRUE(fs::exists(pdf));
        EXPECT_FALSE(fs::exists(pdf.string() + ".part"));
        EXPECT_EQ(std::system(("qpdf --check '" + pdf.string() + "' >/dev/null 2>&1").c_str()), 0);
        const std::string text = slurp(pdf);
        EXPECT_NE(text.find(c.spaceMarker), std::string::npos) << c.spaceMarker;
        // The search runs over the raw file bytes, so it depends on page content being written
        // uncompressed.
        EXPECT_NE(text.find(c.operands), std::string::npos) << c.operands;
        EXPECT_NE(text.find("/Count 2"), std::string::npos);
        EXPECT_NE(text.find("(1234) Tj"), std::string::npos);
        EXPECT_NE(text.find("(Chart \\(1\\) \\\\ test) Tj"), std::string::npos);
        EXPECT_NE(text.find("/Subject (page description)"), std::string::npos);
        // The patch (10..50 mm, 10..40 mm) renders in roughly its colour; paper
        // stays white.
        const Rgb patch = renderedPixel(pdf, 30, 25);
        // A tolerance of 70 leaves room for the renderer's colour conversion yet cannot hide a
        // failed render: each expected colour has a channel of at least 150, far from -1 or -2.
        EXPECT_NEAR(patch.r, c.expectNear.r, 70) << patch.r << "," << patch.g << "," << patch.b;
        EXPECT_NEAR(patch.g, c.expectNear.g, 70) << patch.r << "," << patch.g << "," << patch.b;
        EXPECT_NEAR(patch.b, c.expectNear.b, 70) << patch.r << "," << patch.g << "," << patch.b;
        const Rgb paper = renderedPixel(pdf, 5, 5);
        EXPECT_GT(paper.r + paper.g + paper.b, 740);
        const std::string jpg = slurp(dir / ("chart" + std::to_string(c.mode) + ".jpg"));
        ASSERT_GT(jpg.size(), 4u);
        // FF D8 opens a JPEG stream. The cast is needed where char is signed, as the byte would
        // otherwise compare as -1.
        EXPECT_EQ(static_cast<unsigned char>(jpg[0]), 0xFF);
        EXPECT_EQ(static_cast<unsigned char>(jpg[1]), 0xD8);
    }
}

TEST_F(Pdfs, FillFlagOfTheRecordOverprintsPatches)
{
    ChartParams p(0);
    p.chartName = (dir / "flag.pdf").string();
    p.extraFlag = true;
    {
        PdfDocument<WriteCMYK> doc(p);
        doc.newPage(300, 300, 1);
        doc.fillRect(ChartPoint(10, 10), 50, 50, CMYKColor(0, 255, 0, 0));
        doc.fillRectNoFlag(ChartPoint(100, 10), 50, 50, CMYKColor(0, 255, 0, 0));
        doc.save(p.chartName);
    }
    const std::string text = slurp(p.chartName);
    const auto first = text.find("/GS1 gs");
    ASSERT_NE(first, std::string::npos);
    // With extraFlag set, fillRect must select GS1 and fillRectNoFlag must not, so the operator
    // occurs exactly once for the two fills.
    EXPECT_EQ(text.find("/GS1 gs", first + 1), std::string::npos);
    EXPECT_EQ(std::system(("qpdf --check '" + p.chartName + "' >/dev/null 2>&1").c_str()), 0);
}

TEST_F(Pdfs, UnwritableTargetLeavesNothingBehind)
{
    ChartParams p(0);
    p.chartName = (dir / "missing-folder" / "chart.pdf").string();
    {
        // Preview and save both aim at a folder that does not exist. Neither may throw, create
        // that folder or drop a temporary file in the test's own folder, and the document is
        // destroyed before the check.
        PdfDocument<WriteCMYK> doc(p);
        doc.newPage(300, 300, 1);
        doc.fillRect(ChartPoint(10, 10), 50, 50, CMYKColor(0, 255, 0, 0));
        doc.writeJpegPreview(p.chartName, 0, 1);
        doc.save(p.chartName);
    }
    EXPECT_FALSE(fs::exists(dir / "missing-folder"));
    EXPECT_TRUE(fs::is_empty(dir));
}

// A vector chart through the page document: ChartDocument in output mode 0
// drives the same library.
TEST_F(Pdfs, ChartDocumentInVectorModeWritesThePdf)
{
    ChartParams p(0);
    p.outputMode = 0;
    p.chartName = (dir / "doc.pdf").string();
    {
        // 2100 by 2970 units make a 210 by 297 mm page. The square spans 10 to 60 mm, so the
        // sample at (30, 30) mm lies inside it and must be yellow: high red and green, low blue.
        ChartDocument<WriteCMYK> doc(p, 4, 2100, 2970);
        doc.newPage(2100, 2970, 1);
        doc.fillRect(ChartPoint(100, 100), 500, 500, CMYKColor(0, 0, 255, 0));
        doc.drawText("raster skips this", 100, 800, 30, blackColor<WriteCMYK>());
        doc.saveDocument();
    }
    EXPECT_EQ(std::system(("qpdf --check '" + p.chartName + "' >/dev/null 2>&1").c_str()), 0);
    const Rgb y = renderedPixel(p.chartName, 30, 30);
    EXPECT_GT(y.r, 200);
    EXPECT_GT(y.g, 200);
    EXPECT_LT(y.b, 80);
}
