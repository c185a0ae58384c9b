// Page layouts through the real page libraries: the files they leave, read
// back with libtiff, qpdf and the PDF text extractor.
#include <gtest/gtest.h>
#include <tiffio.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "RirAreviLib/tests/support/PageTestSupport.h"
#include "RirAreviLib/layout/instruments/HpZ.h"
#include "RirAreviLib/layout/instruments/ICColor.h"
#include "RirAreviLib/layout/instruments/WarmUpPage.h"

using namespace page_test;
namespace fs = std::filesystem;

namespace {

// Writes charts through the HpZ, WarmUpPage and ICColor layouts to disk and opens the results with
// separate readers, so the bytes themselves are tested and not recorded calls. The fixture gives
// each test an empty directory before it starts and removes it afterwards. The TIFF page is
// checked by its tags and one pixel, the PDF files by the exit status and output of qpdf, which
// must be on the command path.
struct PageLayoutFiles : testing::Test
{
    void SetUp() override
    {
        // The process id and the test name keep runs that overlap out of each other's files.
        dir = fs::temp_directory_path()
              / ("rirarevi_pagefiles_" + std::to_string(::getpid()) + "_"
                 + testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

std::string commandOutput(const std::string& command)
{
    std::string out;
    // Only the command's standard output is collected; its exit status is dropped, and a pipe that
    // cannot be opened gives an empty string, which then fails the caller's comparison.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    if (!pipe)
        return out;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe.get()))
        out += buffer;
    return out;
}

TEST_F(PageLayoutFiles, HpZRasterPageCarriesItsDescription)
{
    ChartParams p;
    p.instrumentId = 40;
    p.outputMode = 1;
    p.chartName = (dir / "hpz_0.tif").string();
    p.marginTop = 5;
    p.marginLeft = 5;
    p.patchSizeX = 6;
    p.patchSizeY = 6;
    p.gapSizeX = 1;
    p.gapSizeY = 1;
    // The layout has 40 x 3 = 120 cells, more than the 100 colours. The description below ends in
    // 120, the cell count, and the cells left over do not make the page fail.
    p.patchCount = 100;
    p.pages = {{30, 340, 40, 3}};
    std::vector<CMYKColor> colours = indexedColours(100);
    HpZ<WriteCMYK>("").writePage(p, colours, 0);

    std::unique_ptr<TIFF, void (*)(TIFF*)> file(TIFFOpen(p.chartName.c_str(), "r"), TIFFClose);
    ASSERT_TRUE(file);
    uint32_t width = 0, height = 0;
    uint16_t samples = 0;
    // libtiff keeps ownership of this string, so it must not be freed and is valid only while the
    // file is open.
    char* description = nullptr;
    TIFFGetField(file.get(), TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(file.get(), TIFFTAG_IMAGELENGTH, &height);
    TIFFGetField(file.get(), TIFFTAG_SAMPLESPERPIXEL, &samples);
    ASSERT_EQ(TIFFGetField(file.get(), TIFFTAG_IMAGEDESCRIPTION, &description), 1);
    EXPECT_EQ(width, 3400u);
    EXPECT_EQ(height, 300u);
    EXPECT_EQ(samples, 4);
    EXPECT_STREQ(description, "ECH 0 0 40 120");
    // The centre of patch 41 (row 1, column 1).
    std::vector<uint8_t> row(static_cast<std::size_t>(TIFFScanlineSize(file.get())));
    // In y the margin is 50, one step is 60 + 10 = 70 and half a patch is 30. In x the grid starts
    // a further 201 to the right.
    ASSERT_EQ(TIFFReadScanline(file.get(), row.data(), 50 + 70 + 30), 1);
    EXPECT_EQ(indexOf(row.data() + (50 + 201 + 70 + 30) * 4), 41);
}

// In raster output each warm-up page is its own one-page vector document,
// written under that page's file name.
TEST_F(PageLayoutFiles, WarmUpRasterChartWritesOnePdfPerPage)
{
    ChartParams p;
    p.instrumentId = 29;
    p.outputMode = 1;
    p.patchSizeX = 10;
    p.patchSizeY = 10;
    p.pages = {{100, 200, 3, 2}, {100, 200, 3, 2}, {50, 200, 3, 1}};
    WarmUpPage<WriteCMYK> layout("");
    for (int page = 0; page < 3; ++page) {
        p.chartName = (dir / ("warm_" + std::to_string(page) + ".tif")).string();
        std::vector<CMYKColor> colours = indexedColours(page == 2 ? 3 : 6);
        layout.writePage(p, colours, page);
    }
    for (int page = 0; page < 3; ++page) {
        const fs::path file = dir / ("warm_" + std::to_string(page) + ".tif");
        ASSERT_TRUE(fs::exists(file)) << file;
        std::ifstream in(file, std::ios::binary);
        std::string magic(5, '\0');
        in.read(magic.data(), 5);
        EXPECT_EQ(magic, "%PDF-") << file;
        EXPECT_EQ(std::system(("qpdf --check '" + file.string() + "' >/dev/null 2>&1").c_str()), 0) << file;
        EXPECT_EQ(commandOutput("qpdf --show-npages '" + file.string() + "'"), "1\n") << file;
    }
}

TEST_F(PageLayoutFiles, ICColorVectorChartHasAPagePerLayout)
{
    ChartParams p;
    p.instrumentId = 14;
    p.outputMode = 0;
    p.chartName = (dir / "icc.pdf").string();
    p.marginTop = 10;
    p.marginLeft = 5;
    p.patchSizeX = 7;
    p.patchSizeY = 8;
    p.pages = {{60, 80, 10, 4}, {60, 80, 10, 4}};
    // There are 75 colours for 2 x 10 x 4 = 80 cells: the second page is not filled and the chart
    // is still written.
    std::vector<CMYKColor> colours = indexedColours(75);
    ICColor<WriteCMYK>("").writePage(p, colours, -1);
    EXPECT_EQ(std::system(("qpdf --check '" + p.chartName + "' >/dev/null 2>&1").c_str()), 0);
    EXPECT_EQ(commandOutput("qpdf --show-npages '" + p.chartName + "'"), "2\n");
    // The layout leaves a preview beside the PDF, though the test sets no preview request.
    EXPECT_TRUE(fs::exists(dir / "icc.jpg"));
}

} // namespace
