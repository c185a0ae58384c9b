#include <dlfcn.h>
#include <gtest/gtest.h>
#include <tiffio.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <thread>

#include "RirAreviLib/tests/support/RecordingPageTables.h"
#include "RirAreviLib/VynChartInterface.h"
#include "RirAreviLib/tests/support/TestInstrument.h"
#include "RirAreviLib/frontend/RirArevi.h"
#include "RirAreviLib/frontend/ChartSession.h"

namespace fs = std::filesystem;

namespace {
struct Road : testing::Test
{
    void SetUp() override
    {
        setInstrumentFactoryOverride(makeTestInstrument);
        testInstrumentLog() = {};
        dir = fs::path(testing::TempDir())
              / ("road." + std::to_string(getpid()) + "."
                 + testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        ref = (dir / "ref.txt").string();
    }
    void TearDown() override
    {
        setInstrumentFactoryOverride(nullptr);
        fs::remove_all(dir);
    }
    // Names in the output folder, so that anything left behind shows.
    std::set<std::string> filesInDir() const
    {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(dir))
            names.insert(e.path().filename().string());
        return names;
    }
    void writeRef(int patches)
    {
        std::ofstream f(ref);
        for (int i = 0; i < patches; ++i)
            f << (i * 7) % 101 << ' ' << (i * 13) % 101 << " 0 " << (i % 2) * 100 << '\n';
    }
    fs::path dir;
    std::string ref;
};
} // namespace

TEST_F(Road, WritesFirstPageAndMovesItIntoPlace)
{
    ScopedPageTables tables;
    recorder().touchOpenedFiles = true;
    writeRef(10);
    const std::string out = (dir / "strip.tif").string();
    int rows = -5, cols = -5, third = 77;
    EXPECT_EQ(createChart(IdDTP41, out.c_str(), ref.c_str(), 100, 50, 12345, &rows, &cols, &third, ColorModeCMYK), 1);
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(cols, 13); // (90 + 1) / 7
    EXPECT_EQ(third, 77);
    EXPECT_TRUE(fs::exists(out));
    EXPECT_EQ(filesInDir(), (std::set<std::string>{"ref.txt", "strip.tif"}));
    // The page was written in a staging folder of its own in the output
    // folder, under the output's name; the folder is gone.
    ASSERT_EQ(testInstrumentLog().pageNames.size(), 1u);
    const fs::path page = testInstrumentLog().pageNames[0];
    EXPECT_EQ(page.filename(), "strip.tif_0.tif");
    EXPECT_EQ(page.parent_path().parent_path(), dir);
    EXPECT_NE(page.parent_path(), dir);
    EXPECT_FALSE(fs::exists(page.parent_path()));
    ASSERT_EQ(recorder().opens.size(), 1u);
    EXPECT_EQ(recorder().opens[0].name, page.string());
    EXPECT_EQ(recorder().opens[0].width, 1000);
    EXPECT_EQ(recorder().opens[0].height, 500);
    EXPECT_EQ(recorder().rows.size(), 500u);
    EXPECT_EQ(testInstrumentLog().setCalls, 2); // setRandomizedPatches and applyParams
    EXPECT_EQ(testInstrumentLog().destroyed, 1);
}

TEST_F(Road, FailuresGiveZeroAndLeaveOutputsAlone)
{
    ScopedPageTables tables;
    writeRef(10);
    const std::string out = (dir / "strip.tif").string();
    int rows = -5, cols = -5;
    // No page file appears (recording tables write none): the move fails.
    EXPECT_EQ(createChart(IdDTP41, out.c_str(), ref.c_str(), 100, 50, 0, &rows, &cols, nullptr, ColorModeCMYK), 0);
    EXPECT_EQ(rows, -5);
    // A page that leaves no usable area.
    EXPECT_EQ(createChart(IdDTP41, out.c_str(), ref.c_str(), 8, 50, 0, &rows, &cols, nullptr, ColorModeCMYK), 0);
    EXPECT_EQ(testInstrumentLog().writeCalls, 1);
    // An unknown colour mode makes no instrument.
    EXPECT_EQ(
        createChart(IdDTP41, out.c_str(), ref.c_str(), 100, 50, 0, &rows, &cols, nullptr, static_cast<ColorMode>(50)),
        0);
    EXPECT_EQ(filesInDir(), (std::set<std::string>{"ref.txt"}));
    // The move never replaces an existing file, and the refused page goes.
    recorder().touchOpenedFiles = true;
    std::ofstream(out) << "existing";
    EXPECT_EQ(createChart(IdDTP41, out.c_str(), ref.c_str(), 100, 50, 0, &rows, &cols, nullptr, ColorModeCMYK), 0);
    std::ifstream kept(out);
    std::string text;
    kept >> text;
    EXPECT_EQ(text, "existing");
    EXPECT_EQ(filesInDir(), (std::set<std::string>{"ref.txt", "strip.tif"}));
    EXPECT_EQ(createChart(IdDTP41, nullptr, ref.c_str(), 100, 50, 0, &rows, &cols, nullptr, ColorModeCMYK), 0);
}

// A page whose rows or close fail (a full disk) fails the chart: result 0,
// no file at the output path and nothing left in the output folder.
TEST_F(Road, FailedPageWriteGivesZeroAndLeavesNoFile)
{
    writeRef(10);
    const std::string out = (dir / "strip.tif").string();
    struct Case
    {
        int failRow;
        bool failClose;
        const char* what;
    };
    const Case cases[] = {{0, false, "first row"}, {250, false, "a middle row"}, {-1, true, "close"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedPageTables tables;
        recorder().touchOpenedFiles = true;
        recorder().failWriteAtRow = c.failRow;
        recorder().failClose = c.failClose;
        int rows = -5, cols = -5;
        EXPECT_EQ(createChart(IdDTP41, out.c_str(), ref.c_str(), 100, 50, 0, &rows, &cols, nullptr, ColorModeCMYK), 0);
        EXPECT_EQ(rows, -5);
        EXPECT_EQ(filesInDir(), (std::set<std::string>{"ref.txt"}));
    }
}

// The same through the real raster library on a disk that fills up: the
// file-size limit stands in for a full disk.
TEST_F(Road, FullDiskThroughTheRealStandInGivesZeroAndLeavesNoFile)
{
    writeRef(30);
    const std::string out = (dir / "strip.tif").string();
    struct rlimit old
    {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    int rows = -5, cols = -5;
    const int result =
        createChart(IdDTP41, out.c_str(), ref.c_str(), 200, 200, 0, &rows, &cols, nullptr, ColorModeCMYK);
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldSignal);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(filesInDir(), (std::set<std::string>{"ref.txt"}));
    // With room again the same chart is made.
    EXPECT_EQ(createChart(IdDTP41, out.c_str(), ref.c_str(), 200, 200, 0, &rows, &cols, nullptr, ColorModeCMYK), 1);
}

// A reference that is no regular file is refused at once instead of being
// read without end.
TEST_F(Road, ReferenceThatIsNoRegularFileGivesZero)
{
    ScopedPageTables tables;
    setInstrumentFactoryOverride(nullptr); // the real instrument reads the reference
    const std::string out = (dir / "strip.tif").string();
    for (const char* reference : {"/dev/zero", "/dev/null"}) {
        SCOPED_TRACE(reference);
        int rows = -5, cols = -5;
        // A read without end would never return here.
        EXPECT_EQ(createChart(IdDTP41, out.c_str(), reference, 100, 50, 0, &rows, &cols, nullptr, ColorModeCMYK), 0);
        EXPECT_TRUE(filesInDir().empty());
    }
}

TEST_F(Road, MissingRasterLibraryGivesZero)
{
    ScopedPageTables missing(ScopedPageTables::Missing);
    writeRef(4);
    const std::string out = (dir / "strip.tif").string();
    int rows = 0, cols = 0;
    EXPECT_EQ(createChart(IdDTP41, out.c_str(), ref.c_str(), 100, 50, 0, &rows, &cols, nullptr, ColorModeCMYK), 0);
    EXPECT_FALSE(fs::exists(out));
    EXPECT_EQ(testInstrumentLog().destroyed, 1);
}

// Through the real stand-in: the TIFF is read back with libtiff.
TEST_F(Road, RealRasterPagesWriteReadableTiffs)
{
    struct Case
    {
        ColorMode mode;
        int channels;
        uint16_t photometric;
    };
    const Case cases[] = {{ColorModeCMYK, 4, PHOTOMETRIC_SEPARATED},
                          {ColorModeCMYKOG, 6, PHOTOMETRIC_SEPARATED},
                          {ColorModeLab, 3, PHOTOMETRIC_CIELAB},
                          {ColorModeRGB, 3, PHOTOMETRIC_RGB}};
    writeRef(30);
    for (const auto& c : cases) {
        const std::string out = (dir / ("strip" + std::to_string(c.mode) + ".tif")).string();
        int rows = 0, cols = 0;
        ASSERT_EQ(createChart(IdDTP41, out.c_str(), ref.c_str(), 60, 40, 0, &rows, &cols, nullptr, c.mode), 1)
            << c.mode;
        // 60 mm wide: 7 columns; 40 mm high: 4 rows per page; 30 patches: 2 pages.
        EXPECT_EQ(cols, 7);
        EXPECT_EQ(rows, 4);
        EXPECT_TRUE(fs::exists(dir / ("strip" + std::to_string(c.mode) + ".tif_1.tif")));

        std::unique_ptr<TIFF, void (*)(TIFF*)> file(TIFFOpen(out.c_str(), "r"), TIFFClose);
        TIFF* tif = file.get();
        ASSERT_NE(tif, nullptr);
        uint32_t w = 0, h = 0;
        uint16_t spp = 0, bps = 0, photometric = 0, compression = 0;
        float xres = 0;
        char* description = nullptr;
        TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w);
        TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h);
        TIFFGetField(tif, TIFFTAG_SAMPLESPERPIXEL, &spp);
        TIFFGetField(tif, TIFFTAG_BITSPERSAMPLE, &bps);
        TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric);
        TIFFGetField(tif, TIFFTAG_COMPRESSION, &compression);
        TIFFGetField(tif, TIFFTAG_XRESOLUTION, &xres);
        ASSERT_TRUE(TIFFGetField(tif, TIFFTAG_IMAGEDESCRIPTION, &description));
        EXPECT_STREQ(description, "test chart");
        EXPECT_EQ(w, 600u);
        EXPECT_EQ(h, 400u);
        EXPECT_EQ(spp, c.channels);
        EXPECT_EQ(bps, 8);
        EXPECT_EQ(photometric, c.photometric);
        EXPECT_EQ(compression, COMPRESSION_LZW);
        EXPECT_FLOAT_EQ(xres, 254.0f);
        // Compressed strips are read in row order.
        std::vector<std::vector<uint8_t>> rowsRead(h, std::vector<uint8_t>(static_cast<size_t>(TIFFScanlineSize(tif))));
        for (uint32_t y = 0; y < h; ++y)
            ASSERT_EQ(TIFFReadScanline(tif, rowsRead[y].data(), y, 0), 1) << y;
        std::vector<uint8_t> row = rowsRead[5];
        // Row 5: side marks black, patch area white before the first patch.
        std::vector<uint8_t> black(static_cast<size_t>(c.channels)), white(static_cast<size_t>(c.channels));
        withWriterForMode(c.mode, [&](auto wr) {
            using W = decltype(wr);
            blackColor<W>().channelBytes(c.channels, black.data());
            whiteColor<W>().channelBytes(c.channels, white.data());
        });
        EXPECT_TRUE(std::equal(black.begin(), black.end(), row.begin()));
        // Row 55 crosses the first patch row (y 50..109); patch 0 is paper white
        // except in CMYK, where its K is 0 and C, M are 0 too.
        row = rowsRead[55];
        EXPECT_TRUE(std::equal(white.begin(), white.end(), row.begin() + 30 * c.channels));
        // Patch 1 (x 120..179): 7 % cyan, 13 % magenta, black 100 %.
        std::vector<uint8_t> patch1(row.begin() + 150 * c.channels, row.begin() + 151 * c.channels);
        withWriterForMode(c.mode, [&](auto wr) {
            using W = decltype(wr);
            std::vector<uint8_t> want(static_cast<size_t>(c.channels));
            W::Color::fromChartColor(ChartColor(18, 33, 0, 255)).channelBytes(c.channels, want.data());
            EXPECT_EQ(patch1, want) << c.mode;
        });
    }
}

// Charts made at once on several threads keep to their own files.
TEST_F(Road, ConcurrentChartsThroughTheRealStandIns)
{
    writeRef(40);
    constexpr int kThreads = 4;
    int results[kThreads] = {};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            const std::string out = (dir / ("strip" + std::to_string(t) + ".tif")).string();
            int rows = 0, cols = 0;
            results[t] = createChart(IdDTP41, out.c_str(), ref.c_str(), 60 + 10 * t, 60, 0, &rows, &cols, nullptr,
                                     t % 2 ? ColorModeLab : ColorModeCMYK);
        });
    for (auto& th : threads)
        th.join();
    for (int t = 0; t < kThreads; ++t) {
        EXPECT_EQ(results[t], 1) << t;
        const std::string out = (dir / ("strip" + std::to_string(t) + ".tif")).string();
        std::unique_ptr<TIFF, void (*)(TIFF*)> file(TIFFOpen(out.c_str(), "r"), TIFFClose);
        ASSERT_NE(file.get(), nullptr);
        uint32_t w = 0;
        TIFFGetField(file.get(), TIFFTAG_IMAGEWIDTH, &w);
        EXPECT_EQ(w, uint32_t(600 + 100 * t));
    }
}

TEST_F(Road, PreviewDrawsAndAPageOutsideTheChartEndsIt)
{
    ScopedPageTables tables;
    writeRef(4);
    ChartSession s;
    ASSERT_TRUE(s.selectInstrument(2, "", 0));
    s.setPageWidth(100);
    s.setPageHeight(100);
    s.setReferenceData(ref);
    ASSERT_EQ(s.initChartParams(), 0);
    EXPECT_EQ(s.numberOfPages(), 1);
    EXPECT_DOUBLE_EQ(s.firstPageWidth(), 13 * 7);
    // The preview reads the reference as an IT8 file before it draws.
    {
        std::ofstream f(ref);
        f << "NUMBER_OF_SETS 4\nBEGIN_DATA_FORMAT\nCMYK_C CMYK_M CMYK_Y CMYK_K\nEND_DATA_FORMAT\nBEGIN_DATA\n";
        for (int i = 0; i < 4; ++i)
            f << i << " 0 0 0\n";
        f << "END_DATA\n";
    }
    std::vector<CMYKColor> buffer(10);
    // The first page previews; a page the chart does not have ends the chart.
    EXPECT_EQ(s.preview(buffer.data(), 0), 0);
    EXPECT_NE(s.chart, nullptr);
    EXPECT_EQ(s.preview(buffer.data(), 5), eInvalidGetPreviewData);
    EXPECT_EQ(s.current().previewData, buffer.data());
    EXPECT_EQ(s.current().previewRequested, 1);
    EXPECT_EQ(s.chart, nullptr);
    EXPECT_EQ(s.writeChart(), eInvalidMeasurementHandle);
}

TEST(Deliverables, BothLibrariesExportCreateChart)
{
    const std::string bin = ZQ_BIN_DIR;
    struct Case
    {
        const char* lib;
        const char* symbol;
    };
    const Case cases[] = {
        {"libvynchartinterface.so", "createChart"},
        {"libVynChartInterfaceShared.so", "_Z11createChart19IdMeasureInstrumentPKcS1_ddiPiS2_S2_9ColorMode"},
    };
    for (const auto& c : cases) {
        void* h = dlopen((bin + "/" + c.lib).c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(h, nullptr) << dlerror();
        using Fn =
            int (*)(IdMeasureInstrument, const char*, const char*, double, double, int, int*, int*, int*, ColorMode);
        auto fn = reinterpret_cast<Fn>(dlsym(h, c.symbol));
        ASSERT_NE(fn, nullptr) << c.symbol;
        int rows = -1, cols = -1;
        // The library's own instruments have no layouts yet; an unknown mode and
        // a missing reference both end in 0 without a file.
        EXPECT_EQ(fn(IdDTP41, "/nonexistent/x.tif", "/nonexistent/ref.it8", 100, 100, 0, &rows, &cols, nullptr,
                     static_cast<ColorMode>(50)),
                  0);
        EXPECT_EQ(fn(IdDTP41, "/nonexistent/x.tif", "/nonexistent/ref.it8", 100, 100, 0, &rows, &cols, nullptr,
                     ColorModeCMYK),
                  0);
        EXPECT_EQ(rows, -1);
        dlclose(h);
    }
}

// A full-size reference on the DTP20: A4 and wider pages give a chart of
// several pages whose row numbers run past 63, through the real libraries.
TEST_F(Road, Dtp20ChartOfAFullReferenceOnStandardPages)
{
    setInstrumentFactoryOverride(nullptr);
    {
        std::ofstream f(ref);
        f << "CGATS.17\nNUMBER_OF_SETS 1617\nBEGIN_DATA_FORMAT\nSAMPLE_ID CMYK_C CMYK_M CMYK_Y CMYK_K\n"
             "END_DATA_FORMAT\nBEGIN_DATA\n";
        for (int i = 1; i <= 1617; ++i)
            f << i << ' ' << i % 101 << ' ' << (i / 101) * 6 << " 0 " << i % 7 * 10 << '\n';
        f << "END_DATA\n";
    }
    for (const double width : {210.0, 250.0, 297.0}) {
        SCOPED_TRACE(width);
        const std::string out = (dir / ("dtp20-" + std::to_string(int(width)) + ".tif")).string();
        int rows = -1, cols = -1;
        ASSERT_EQ(createChart(IdDTP20, out.c_str(), ref.c_str(), width, 297, 0, &rows, &cols, nullptr, ColorModeCMYK),
                  1);
        EXPECT_GT(rows, 0);
        EXPECT_GT(cols, 0);
        // The narrower pages need more than 63 rows in all.
        if (width < 297) {
            EXPECT_GT(std::ceil(1620.0 / cols), 63.0);
        }
        std::ifstream in(out, std::ios::binary);
        char head[5] = {};
        in.read(head, 5);
        EXPECT_EQ(std::string(head, 5), "%PDF-");
    }
}
