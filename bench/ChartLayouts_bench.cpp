// createChart of the host library for real instrument layouts: CMYK
// references of 1,485 and 1,617 patches on A4 pages. The layouts whose charts
// are TIFF pages go against libtiff alone writing, in the same run, as many
// pages of the same sizes with as many patches (the floor of what the pages
// cost, like with like). The strip layout's chart is one PDF, for which no
// TIFF write compares; it stays against one A4 page written by libtiff, the
// reference every layout had before.
//
// After the timed runs the chart made last is read back and checked: as many
// pages as the layout's patches per page give, each page within A4 at its
// declared resolution (to a millimetre; a last page is as high as its rows),
// every patch of the reference file present on the pages in its CMYK (each
// ink's byte the reference's per cent of 255, rounded either way); the PDF
// chart has its pages and every patch's fill.
#include <benchmark/benchmark.h>
#include <tiffio.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "BenchRatioReporter.h"
#include "RirAreviLib/VynChartInterface.h"

namespace fs = std::filesystem;

namespace {

constexpr double kA4Width = 210, kA4Height = 297;

// The reference's CMYK values of patch i, in per cent (as Files writes them).
std::array<int, 4> patchCmyk(int i) { return {i % 101, (i * 3) % 101, (i * 7) % 101, (i % 5) * 25}; }

// Empty when the chart's TIFF pages hold what the reference asks; otherwise
// what does not.
std::string chartPagesDiffer(const fs::path& first, int patches, int perPage)
{
    std::set<uint32_t> colours;
    int pages = 0;
    for (;; ++pages) {
        const fs::path page = pages == 0 ? first : fs::path(first.string() + "_" + std::to_string(pages) + ".tif");
        if (!fs::exists(page))
            break;
        TIFF* tif = TIFFOpen(page.string().c_str(), "r");
        if (!tif)
            return page.string() + " does not read back";
        uint32_t w = 0, h = 0;
        uint16_t spp = 0, bits = 0;
        float xres = 0, yres = 0;
        TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w);
        TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h);
        TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &spp);
        TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bits);
        TIFFGetField(tif, TIFFTAG_XRESOLUTION, &xres);
        TIFFGetField(tif, TIFFTAG_YRESOLUTION, &yres);
        const double mmWide = xres > 0 ? w / xres * 25.4 : 0, mmHigh = yres > 0 ? h / yres * 25.4 : 0;
        if (spp != 4 || bits != 8 || mmWide <= 0 || mmHigh <= 0 || mmWide > kA4Width + 1 || mmHigh > kA4Height + 1) {
            TIFFClose(tif);
            return page.string() + ": " + std::to_string(spp) + " samples of " + std::to_string(bits) + " bits, "
                   + std::to_string(mmWide) + " x " + std::to_string(mmHigh) + " mm";
        }
        std::vector<uint8_t> line(size_t(TIFFScanlineSize(tif)));
        for (uint32_t y = 0; y < h; ++y) {
            if (TIFFReadScanline(tif, line.data(), y, 0) < 0) {
                TIFFClose(tif);
                return page.string() + ": line " + std::to_string(y) + " does not read";
            }
            for (uint32_t x = 0; x < w; ++x) {
                uint32_t v;
                std::memcpy(&v, &line[size_t(x) * 4], 4);
                colours.insert(v);
            }
        }
        TIFFClose(tif);
    }
    const int expected = (patches + perPage - 1) / perPage;
    if (pages != expected)
        return std::to_string(pages) + " pages, " + std::to_string(expected) + " expected";
    for (int i = 0; i < patches; ++i) {
        const std::array<int, 4> c = patchCmyk(i);
        bool found = false;
        for (int round = 0; round < 16 && !found; ++round) {
            uint8_t px[4];
            for (int k = 0; k < 4; ++k) {
                const double exact = c[size_t(k)] * 255.0 / 100.0;
                px[k] = uint8_t((round >> k) & 1 ? std::ceil(exact) : std::floor(exact));
            }
            uint32_t v;
            std::memcpy(&v, px, 4);
            found = colours.count(v) != 0;
        }
        if (!found)
            return "patch " + std::to_string(i + 1) + " (" + std::to_string(c[0]) + " " + std::to_string(c[1]) + " "
                   + std::to_string(c[2]) + " " + std::to_string(c[3]) + ") is on no page";
    }
    return {};
}

// The same for the chart as one PDF (uncompressed: its fills are "c m y k k"
// operators, 0..1).
std::string chartPdfDiffers(const std::string& path, int patches, int perPage)
{
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (text.rfind("%PDF-", 0) != 0 || text.find("%%EOF") == std::string::npos)
        return path + " is no whole PDF file";
    int pages = 0;
    for (size_t at = text.find("/Type /Page /"); at != std::string::npos; at = text.find("/Type /Page /", at + 1))
        ++pages;
    const int expected = (patches + perPage - 1) / perPage;
    if (pages != expected)
        return std::to_string(pages) + " pages, " + std::to_string(expected) + " expected";
    std::set<std::array<int, 4>> colours;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.size() < 2 || line.compare(line.size() - 2, 2, " k") != 0)
            continue;
        std::istringstream ops(line);
        std::array<double, 4> v{};
        if (ops >> v[0] >> v[1] >> v[2] >> v[3])
            colours.insert({int(std::lround(v[0] * 100)), int(std::lround(v[1] * 100)), int(std::lround(v[2] * 100)),
                            int(std::lround(v[3] * 100))});
    }
    for (int i = 0; i < patches; ++i)
        if (colours.count(patchCmyk(i)) == 0)
            return "patch " + std::to_string(i + 1) + " is filled nowhere";
    return {};
}

struct Files
{
    explicit Files(int patches)
    {
        dir = fs::temp_directory_path() / ("chartlayouts." + std::to_string(getpid()));
        fs::create_directories(dir);
        reference = (dir / ("ref" + std::to_string(patches) + ".txt")).string();
        std::ofstream f(reference);
        f << "CGATS.17\nNUMBER_OF_FIELDS 5\nBEGIN_DATA_FORMAT\nSAMPLE_ID CMYK_C CMYK_M CMYK_Y CMYK_K\n"
             "END_DATA_FORMAT\nNUMBER_OF_SETS "
          << patches << "\nBEGIN_DATA\n";
        for (int i = 0; i < patches; ++i)
            f << i + 1 << ' ' << patchCmyk(i)[0] << ' ' << patchCmyk(i)[1] << ' ' << patchCmyk(i)[2] << ' '
              << patchCmyk(i)[3] << '\n';
        f << "END_DATA\n";
    }
    ~Files() { fs::remove_all(dir); }
    fs::path dir;
    std::string reference;
};

void BM_CreateChart(benchmark::State& state, IdMeasureInstrument instrument)
{
    const int patches = int(state.range(0));
    Files files(patches);
    const std::string out = (files.dir / "chart.tif").string();
    int rows = 0, cols = 0;
    for (auto _ : state) {
        for (const auto& e : fs::directory_iterator(files.dir))
            if (e.path().string() != files.reference)
                fs::remove(e.path());
        if (createChart(instrument, out.c_str(), files.reference.c_str(), kA4Width, kA4Height, 0, &rows, &cols, nullptr,
                        ColorModeCMYK)
            != 1) {
            state.SkipWithError("createChart failed");
            break;
        }
    }
    const int perPage = std::max(1, rows * cols);
    const std::string why =
        instrument == IdDTP41 ? chartPdfDiffers(out, patches, perPage) : chartPagesDiffer(out, patches, perPage);
    if (!why.empty()) {
        std::fprintf(stderr, "%s\n", why.c_str());
        state.SkipWithError("the chart is not what the reference asks");
        return;
    }
    state.counters["pages"] = double((patches + perPage - 1) / perPage);
    state.counters["patches/page"] = double(perPage);
}

// libtiff writing one CMYK page of w x h pixels (254 dpi, one pixel per
// 0.1 mm; an A4 page is 2100 x 2970) with the given number of patches in a
// grid, LZW as the chart pages are, row by row on one thread.
void writeLibtiffPage(const std::string& out, uint32_t w, uint32_t h, int patches, std::vector<uint8_t>& row)
{
    const int cols = int(std::ceil(std::sqrt(patches * double(w) / h)));
    const int rows = (patches + cols - 1) / cols;
    const uint32_t pitchX = std::max<uint32_t>(11, (std::max<uint32_t>(w, 111) - 100) / uint32_t(cols));
    const uint32_t pitchY = std::max<uint32_t>(11, (std::max<uint32_t>(h, 111) - 100) / uint32_t(rows));
    row.resize(w * 4);
    TIFF* tif = TIFFOpen(out.c_str(), "w");
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, w);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, h);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 4);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_SEPARATED);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tif, 0));
    for (uint32_t y = 0; y < h; ++y) {
        std::memset(row.data(), 0, row.size());
        const uint32_t r = (y - 50) / pitchY;
        if (y >= 50 && r < uint32_t(rows) && (y - 50) % pitchY < pitchY - 10)
            for (int c = 0; c < cols && int(r) * cols + c < patches; ++c) {
                const int i = int(r) * cols + c;
                const uint8_t px[4] = {uint8_t(i * 7), uint8_t(i * 13), uint8_t(i * 29), uint8_t(i % 2 * 255)};
                for (uint32_t x = 50 + uint32_t(c) * pitchX; x < std::min(w, 40 + uint32_t(c + 1) * pitchX); ++x)
                    std::memcpy(&row[x * 4], px, 4);
            }
        TIFFWriteScanline(tif, row.data(), y, 0);
    }
    TIFFClose(tif);
}

void BM_LibtiffPage(benchmark::State& state)
{
    Files files(1);
    const std::string out = (files.dir / "page.tif").string();
    std::vector<uint8_t> row;
    for (auto _ : state)
        writeLibtiffPage(out, 2100, 2970, int(state.range(0)), row);
}

// The pages of the instrument's chart of that many patches, written by
// libtiff alone: a page of the same size for each of the chart's pages, with
// as many patches (the last page the rest). The chart is made once, untimed,
// for its pages' number and sizes.
void BM_LibtiffPages(benchmark::State& state, IdMeasureInstrument instrument)
{
    const int patches = int(state.range(0));
    Files files(patches);
    int rows = 0, cols = 0;
    if (createChart(instrument, (files.dir / "count.tif").string().c_str(), files.reference.c_str(), kA4Width,
                    kA4Height, 0, &rows, &cols, nullptr, ColorModeCMYK)
        != 1) {
        state.SkipWithError("createChart failed");
        return;
    }
    const int perPage = std::max(1, rows * cols);
    std::vector<std::pair<uint32_t, uint32_t>> sizes;
    for (int p = 0;; ++p) {
        const fs::path page =
            files.dir / (p == 0 ? std::string("count.tif") : "count.tif_" + std::to_string(p) + ".tif");
        if (!fs::exists(page))
            break;
        TIFF* tif = TIFFOpen(page.string().c_str(), "r");
        uint32_t w = 0, h = 0;
        if (tif) {
            TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w);
            TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h);
            TIFFClose(tif);
        }
        if (w == 0 || h == 0) {
            state.SkipWithError("a chart page does not read back");
            return;
        }
        sizes.emplace_back(w, h);
    }
    const int pages = int(sizes.size());
    std::vector<uint8_t> row;
    for (auto _ : state)
        for (int p = 0; p < pages; ++p)
            writeLibtiffPage((files.dir / ("page" + std::to_string(p) + ".tif")).string(), sizes[size_t(p)].first,
                             sizes[size_t(p)].second, std::max(1, std::min(perPage, patches - p * perPage)), row);
    state.counters["pages"] = double(pages);
    state.counters["patches/page"] = double(perPage);
}

} // namespace

BENCHMARK_CAPTURE(BM_CreateChart, DTP41, IdDTP41)->Arg(1485)->Arg(1617)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CreateChart, EyeOnePro2, IdEyeOnePro2)->Arg(1485)->Arg(1617)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CreateChart, SpectroScan, IdSpectroScan)->Arg(1485)->Arg(1617)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibtiffPage)->Arg(1485)->Arg(1617)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LibtiffPages, EyeOnePro2, IdEyeOnePro2)->Arg(1485)->Arg(1617)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LibtiffPages, SpectroScan, IdSpectroScan)->Arg(1485)->Arg(1617)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const char* n : {"/1485", "/1617"})
        pairs.emplace_back(std::string("BM_CreateChart/DTP41") + n, std::string("BM_LibtiffPage") + n);
    for (const char* id : {"EyeOnePro2", "SpectroScan"})
        for (const char* n : {"/1485", "/1617"})
            pairs.emplace_back(std::string("BM_CreateChart/") + id + n, std::string("BM_LibtiffPages/") + id + n);
    return runWithRatios(argc, argv, pairs);
}
