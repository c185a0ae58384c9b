// createChart end to end and the raster page painter, each against a
// reference measured in the same run:
// - painter: TiffDocument's span loop over N patches on an A4 page (2100 x
//   2970 pixels, rows discarded) against a direct painter that fills each
//   row from the rectangles crossing it;
// - createChart: a chart of N patches through the real TIFF stand-in against
//   libtiff writing the same first page's rows directly.
#include <benchmark/benchmark.h>
#include <tiffio.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <vector>

#include "Imported/RasterPages/DbgInterface.h"
#include "RirAreviLib/documents/PageLibrary.h"
#include "RirAreviLib/frontend/RirArevi.h"
#include "RirAreviLib/documents/TiffDocument.h"
#include "RirAreviLib/VynChartInterface.h"
#include "RirAreviLib/tests/support/TestInstrument.h"

namespace fs = std::filesystem;

namespace {
// Times four benchmarks in one run, while a reporter collects their results by name and prints the
// ratios once the run ends. Both painters and the libtiff reference draw patches laid out by
// grid(); createChart instead reads a reference file that ChartFiles writes. The overrides for the
// page library and the instrument factory are set before the timed loop and cleared after it, so
// they don't reach the next benchmark. The reporter looks pairs up by exact run name, so the
// registered arguments and its own list of suffixes have to agree.
constexpr uint32_t kW = 2100, kH = 2970;

// A filled rectangle in page pixels with its ink bytes. It covers x up to but not including x + w,
// and likewise for y.
struct Patch
{
    uint32_t x, y, w, h;
    CMYKColor c;
};

// N patches in a square-ish grid filling an A4 page inside 5 mm margins.
std::vector<Patch> grid(int n)
{
    // Scaling by width over height makes the cells roughly square. For n = 100 the root is 8.4, so
    // 9 columns, and rounding up gives 12 rows. n must be at least 1, or the next line divides by
    // zero.
    const int cols = static_cast<int>(std::ceil(std::sqrt(n * double(kW) / kH)));
    const int rows = (n + cols - 1) / cols;
    // Whole-pixel pitches, rounded down so that the grid stays inside the margins: 222 x 239 for n
    // = 100, 33 x 34 for n = 5000. Both must stay above 10, because the gap is subtracted from
    // them unsigned below.
    const uint32_t pitchX = (kW - 100) / static_cast<uint32_t>(cols), pitchY = (kH - 100) / static_cast<uint32_t>(rows);
    std::vector<Patch> out;
    for (int i = 0; i < n; ++i) {
        const uint32_t col = static_cast<uint32_t>(i % cols), row = static_cast<uint32_t>(i / cols);
        // The 10 pixels taken off each pitch leave a blank gap between neighbours. The ink bytes
        // wrap modulo 256 (i = 37 gives 259, stored as 3), and black alternates between 0 and 255.
        out.push_back({50 + col * pitchX, 50 + row * pitchY, pitchX - 10, pitchY - 10,
                       CMYKColor(uint8_t(i * 7), uint8_t(i * 13), uint8_t(i * 29), uint8_t(i % 2 * 255))});
    }
    return out;
}

// Takes a byte from each row passed to nullRow, which gives the painted pixels a use outside the
// painting loop. Its address also serves as the non-null handle that nullOpen returns.
uint64_t gSink;
void* nullOpen(const char*, int, int, float, float, int, int, int) { return &gSink; }
int nullRow(void*, const unsigned char* row, int n)
{
    gSink += row[n / 2];
    return 1;
}
int nullClose(void*) { return 1; }
// Value-initialised first, so entries not assigned here are null. It has static storage because
// the override holds a pointer to it.
const DbgInterface kNullTable = [] {
    DbgInterface t{};
    t.open = nullOpen;
    t.writeRow = nullRow;
    t.close = nullClose;
    return t;
}();

// The patches are made once, untimed. Each iteration pays for building the document, adding the
// rectangles, writing the page and destroying the document.
void BM_RasterPainter(benchmark::State& state)
{
    const auto patches = grid(static_cast<int>(state.range(0)));
    PageLibraryOverride o;
    o.raster = &kNullTable;
    setPageLibraryOverride(&o);
    for (auto _ : state) {
        TiffDocument<WriteCMYK> doc(4, "bench.tif", kW, kH, -1);
        doc.openTiff();
        for (const auto& p : patches)
            doc.addRect(ChartPoint(int(p.x), int(p.y)), p.w, p.h, p.c);
        doc.writeTiff(11);
    }
    // Must come before the function returns: the override was given the address of the local o.
    setPageLibraryOverride(nullptr);
    state.SetItemsProcessed(state.iterations() * kH);
    // kIsRate divides the total by the elapsed time, so the total number of rows is passed, 2970
    // for each iteration.
    state.counters["rows/s"] = benchmark::Counter(double(state.iterations()) * kH, benchmark::Counter::kIsRate);
}

// Checks every patch against every row with no index or sorting, so the tests grow with the patch
// count: 5000 patches mean 14.85 million of them per page.
void BM_RasterReferencePainter(benchmark::State& state)
{
    const auto patches = grid(static_cast<int>(state.range(0)));
    std::vector<uint8_t> row(kW * 4);
    for (auto _ : state) {
        for (uint32_t y = 0; y < kH; ++y) {
            // The buffer is reused, so without clearing, the previous row's patches would show in
            // the gaps.
            std::memset(row.data(), 0, row.size());
            for (const auto& p : patches) {
                if (y < p.y || y >= p.y + p.h)
                    continue;
                uint8_t px[4] = {p.c.C, p.c.M, p.c.Y, p.c.K};
                // No clipping is needed, since grid() keeps x + w within the page width.
                for (uint32_t x = p.x; x < p.x + p.w; ++x)
                    std::memcpy(&row[x * 4], px, 4);
            }
            // Same sink as the painter above, so both pay the same small cost per row.
            nullRow(nullptr, row.data(), int(row.size()));
        }
    }
    state.SetItemsProcessed(state.iterations() * kH);
    state.counters["rows/s"] = benchmark::Counter(double(state.iterations()) * kH, benchmark::Counter::kIsRate);
}

// Temporary directory with a patch list, removed with the object. The directory name depends on
// the process id alone, so two objects alive at once would share it and the first destroyed would
// delete the other's files.
struct ChartFiles
{
    explicit ChartFiles(int n)
    {
        dir = fs::temp_directory_path() / ("chartbench." + std::to_string(getpid()));
        fs::create_directories(dir);
        ref = (dir / ("ref" + std::to_string(n) + ".txt")).string();
        std::ofstream f(ref);
        // One patch per line in per cent, 0 to 100: i = 50 gives 50 49 47 0. The stream closes
        // when the constructor ends, so the list is complete before anyone reads it.
        for (int i = 0; i < n; ++i)
            f << i % 101 << ' ' << (i * 3) % 101 << ' ' << (i * 7) % 101 << ' ' << i % 2 * 100 << '\n';
    }
    ~ChartFiles() { fs::remove_all(dir); }
    fs::path dir;
    std::string ref;
};

void BM_CreateChart(benchmark::State& state)
{
    ChartFiles files(static_cast<int>(state.range(0)));
    setInstrumentFactoryOverride(makeTestInstrument);
    const std::string out = (files.dir / "strip.tif").string();
    int rows = 0, cols = 0;
    for (auto _ : state) {
        // Removes the previous iteration's chart so that each call starts without it; this small
        // cost is inside the timed loop.
        fs::remove(out);
        if (createChart(IdDTP41, out.c_str(), files.ref.c_str(), 210, 297, 0, &rows, &cols, nullptr, ColorModeCMYK)
            != 1)
            state.SkipWithError("createChart failed");
    }
    setInstrumentFactoryOverride(nullptr);
    // Integer division rounded up: 5000 patches at 1148 a page give 5 pages. The reporter reads
    // this counter to work out the time per page.
    state.counters["pages"] = double((state.range(0) + rows * cols - 1) / std::max(1, rows * cols));
}

// libtiff alone writing one A4 CMYK page with LZW: the floor of what a
// chart's first page costs.
void BM_CreateChartReferenceLibtiff(benchmark::State& state)
{
    // Needed only for its directory; the patch list is not read here.
    ChartFiles files(1);
    // Capped at 1148 patches, so /5000 draws 1148 on its single page while /100 and /1000 draw
    // them all.
    const auto patches = grid(std::min<int>(static_cast<int>(state.range(0)), 28 * 41));
    const std::string out = (files.dir / "ref.tif").string();
    std::vector<uint8_t> row(kW * 4);
    for (auto _ : state) {
        TIFF* tif = TIFFOpen(out.c_str(), "w");
        TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, kW);
        TIFFSetField(tif, TIFFTAG_IMAGELENGTH, kH);
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 4);
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_SEPARATED);
        TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
        // Comes after the size and sample tags because libtiff derives the default strip height
        // from the bytes in a row.
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tif, 0));
        for (uint32_t y = 0; y < kH; ++y) {
            std::memset(row.data(), 0, row.size());
            for (const auto& p : patches) {
                if (y < p.y || y >= p.y + p.h)
                    continue;
                uint8_t px[4] = {p.c.C, p.c.M, p.c.Y, p.c.K};
                for (uint32_t x = p.x; x < p.x + p.w; ++x)
                    std::memcpy(&row[x * 4], px, 4);
            }
            TIFFWriteScanline(tif, row.data(), y, 0);
        }
        // Closing writes out the remaining data and the directory, so it belongs in the timed
        // loop.
        TIFFClose(tif);
    }
}
} // namespace

// Both sides of a pair need the same arguments, which become the name suffix
// (BM_RasterPainter/100), and the same unit, since the ratio divides the times as reported.
BENCHMARK(BM_RasterPainter)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RasterReferencePainter)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CreateChart)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CreateChartReferenceLibtiff)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

namespace {
// Console output plus the ratio of each figure to its reference.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        // With repetitions the median stands for the benchmark; otherwise its
        // single run does.
        for (const auto& r : runs) {
            // The run name carries no aggregate suffix, so a median lands on the same key as its
            // repetitions and replaces their time.
            const std::string name = r.run_name.str();
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") {
                times_[name] = r.GetAdjustedRealTime();
                medians_.insert(name);
            } else if (r.run_type == Run::RT_Iteration && medians_.count(name) == 0) {
                times_[name] = r.GetAdjustedRealTime();
                const auto pages = r.counters.find("pages");
                if (pages != r.counters.end())
                    pages_[name] = pages->second.value;
            }
        }
    }
    // The ratios wait until here because a pair can only be compared once both of its benchmarks
    // have reported.
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const std::pair<const char*, const char*> pairs[] = {{"BM_RasterPainter", "BM_RasterReferencePainter"},
                                                             {"BM_CreateChart", "BM_CreateChartReferenceLibtiff"}};
        for (const auto& [ours, ref] : pairs)
            for (const char* n : {"/100", "/1000", "/5000"}) {
                const auto a = times_.find(std::string(ours) + n), b = times_.find(std::string(ref) + n);
                // A benchmark left out by a filter has no entry, so its pair is skipped; the last
                // test keeps the division from a zero time.
                if (a == times_.end() || b == times_.end() || b->second <= 0)
                    continue;
                // The reference writes one page: a chart of several pages is
                // compared page for page.
                const auto pages = pages_.find(a->first);
                // Stays 1 for the painters, which set no page counter. With 5 pages, 60 ms against
                // 10 ms prints 6.00 and 1.20 per page, and the RATIO line shows 12.00 ms, 10.00 ms
                // and 1.200.
                const double perPage = pages != pages_.end() && pages->second > 1 ? pages->second : 1.0;
                std::printf("ratio %s%s / %s%s = %.2f", ours, n, ref, n, a->second / b->second);
                if (perPage > 1.0)
                    std::printf(" (%.0f pages: %.2f per page)", perPage, a->second / b->second / perPage);
                std::printf("\n");
                // The same for bench/run (every benchmark here reports in ms).
                std::printf("RATIO\t%s%s%s\t%.2f ms\t%.2f ms\t%.3f\n", ours, n, perPage > 1.0 ? " per page" : "",
                            a->second / perPage, b->second, a->second / b->second / perPage);
            }
    }

private:
    std::map<std::string, double> times_;
    std::map<std::string, double> pages_;
    // Names whose time is already a median; later single runs must not overwrite it.
    std::set<std::string> medians_;
};
} // namespace

int main(int argc, char** argv)
{
    // Takes the library's own flags out of argv, and has to run before the benchmarks so that
    // filters and repetitions apply.
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
