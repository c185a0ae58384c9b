// createChart of the host library for real instrument layouts: CMYK
// references of 1,485 and 1,617 patches on A4 pages. The layouts whose charts
// are TIFF pages go against libtiff alone writing, in the same run, as many
// pages of the same sizes with as many patches (the floor of what the pages
// cost, like with like). The strip layout's chart is one PDF, for which no
// TIFF write compares; it stays against one A4 page written by libtiff, the
// reference every layout had before.
#include <benchmark/benchmark.h>
#include <tiffio.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BenchRatioReporter.h"
#include "RirAreviLib/VynChartInterface.h"

namespace fs = std::filesystem;

namespace {

constexpr double kA4Width = 210, kA4Height = 297;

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
            f << i + 1 << ' ' << i % 101 << ' ' << (i * 3) % 101 << ' ' << (i * 7) % 101 << ' ' << (i % 5) * 25 << '\n';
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
