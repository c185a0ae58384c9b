// Soft screening of 125 contone lines (flat, gradient, noise) into 1-bit
// lines at 1,200 and 2,400 dpi with a 150 lpi dot screen, against a plain
// threshold compare over the same screen as a tile.

#include "BenchRatioReporter.h"

#include "dotsim/ScreenDownload.h"
#include "dotsim/ScreenFiles.h"
#include "dotsim/SoftScreen.h"
#include "dotsim/tests/ScreenFixtures.h"

#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The line count need not be a multiple of the tile's side: the rows wrap with y % n, so the last
// repeat of the tile is simply cut short.
constexpr int kLines = 125;
// Times the dpi this gives the line width in pixels: 9,924 at 1,200 dpi and 19,848 at 2,400.
constexpr double kPageInches = 8.27;

// Holds one dot screen in two forms that must stay equivalent: the loaded descriptor that the soft
// screen reads, and levelTile for the plain compare. Both come from the same tile, so the two
// sides can be held to identical bits.
struct Screen
{
    int n;
    std::vector<unsigned char> tile;
    screen_block block;
    screen_descr d;
    // Plain compare: a pixel is on when its contone value reaches the tile
    // cell's level.
    std::vector<unsigned char> levelTile;
    explicit Screen(int dpi)
    {
        // Cells along one side of the tile: 8 at 1,200 dpi, 16 at 2,400.
        n = dpi / 150;
        tile = screentest::dotTile(n, 200);
        // The process id and the dpi keep runs side by side from overwriting each other's file,
        // which is needed only until the block has been read.
        std::string path = "/tmp/dotsim_bench_" + std::to_string(getpid()) + "_" + std::to_string(dpi) + "C.isb";
        screentest::writeFile(path, screentest::isbBytes(tile, n, 200));
        if (dotsim::readScreenFile(block, path.c_str(), 0, 0) != 0)
            std::abort();
        std::remove(path.c_str());
        dotsim::describeFromBlock(d, block, 0, 0);
        if (dotsim::screenLoadThreshold(d, 255, nullptr, 0, 0, 0) != 1)
            std::abort();
        levelTile.resize(tile.size());
        for (size_t i = 0; i < tile.size(); ++i) {
            int v = 0;
            // Finds the lowest contone value whose share of the 200 steps, rounded, reaches the
            // cell. For a cell of 100, 126 gives 99 and 127 gives 100, so its level is 127. The
            // search stops at 255, which keeps the level within a byte.
            while (v < 255 && std::lround(200.0 * v / 255) < tile[i])
                ++v;
            levelTile[i] = (unsigned char)v;
        }
    }
    ~Screen()
    {
        dotsim::releaseBitTables(d);
        dotsim::releaseScreenBlock(block);
    }
};

std::vector<unsigned char> contone(const std::string& pattern, int width)
{
    // The generator's fixed seed gives both sides of a pair the same noise.
    std::vector<unsigned char> v(size_t(width) * kLines);
    std::mt19937 rng(5);
    for (int y = 0; y < kLines; ++y)
        for (int x = 0; x < width; ++x) {
            unsigned char c = 128;
            if (pattern == "gradient")
                c = (unsigned char)(size_t(x) * 256 / size_t(width));
            else if (pattern == "noise")
                c = (unsigned char)(rng() & 0xFF);
            v[size_t(y) * width + x] = c;
        }
    return v;
}

// The plain compare of the same tile, line by line: the soft screen's
// lines must hold exactly these bits.
bool matchesPlainThreshold(const Screen& screen, const std::vector<unsigned char>& data,
                           const std::vector<uint32_t>& words, int width)
{
    const int n = screen.n;
    const size_t stride = size_t(width + 31) / 32;
    for (int y = 0; y < kLines; ++y) {
        const unsigned char* row = &screen.levelTile[size_t(y % n) * n];
        for (int x = 0; x < width; ++x) {
            const unsigned char in = data[size_t(y) * width + x];
            // A level of 0 would be reached by a contone value of 0 as well; the second test keeps
            // such pixels off.
            const bool on = in >= row[x % n] && in > 0;
            // Pixels fill a word from its lowest bit: pixel 37 is bit 5 of word 1.
            if (on != bool((words[size_t(y) * stride + size_t(x >> 5)] >> (x & 31)) & 1u))
                return false;
        }
    }
    return true;
}

void BM_SoftScreen(benchmark::State& state, int dpi, const std::string& pattern)
{
    Screen screen(dpi);
    const int width = int(kPageInches * dpi);
    std::vector<unsigned char> data = contone(pattern, width);
    std::vector<uint32_t> words(size_t(width + 31) / 32 * kLines);
    dotsim::SoftScreen ss;
    ss.setup(1, nullptr);
    for (auto _ : state) {
        for (int y = 0; y < kLines; ++y) {
            dotsim::OutputLine line{&words[size_t(y) * ((width + 31) / 32)], 1};
            // Each line is started with its own y before its span is screened, and the OutputLine
            // stays in scope until the span is done.
            ss.lineStart(&line, y, width);
            dotsim::Span span;
            span.descr = &screen.d;
            span.source.data = &data[size_t(y) * width];
            span.source.count = width;
            ss.screenSpan(span, 0, width);
        }
        benchmark::ClobberMemory();
    }
    // Checked after the loop, so the compare costs no measured time; it sees the lines of the last
    // iteration.
    if (!matchesPlainThreshold(screen, data, words, width))
        state.SkipWithError("the screened lines differ from the plain compare of the same screen");
    state.SetItemsProcessed(state.iterations() * int64_t(width) * kLines);
}

void BM_PlainThreshold(benchmark::State& state, int dpi, const std::string& pattern)
{
    Screen screen(dpi);
    const int width = int(kPageInches * dpi);
    const int n = screen.n;
    std::vector<unsigned char> data = contone(pattern, width);
    std::vector<uint32_t> words(size_t(width + 31) / 32 * kLines);
    for (auto _ : state) {
        for (int y = 0; y < kLines; ++y) {
            uint32_t* out = &words[size_t(y) * ((width + 31) / 32)];
            const unsigned char* row = &screen.levelTile[size_t(y % n) * n];
            const unsigned char* in = &data[size_t(y) * width];
            for (int w = 0; w < (width + 31) / 32; ++w) {
                uint32_t word = 0;
                const int x0 = w * 32;
                // The last word may be partly filled: at 9,924 pixels, word 310 takes 4 and its
                // upper 28 bits stay zero.
                const int count = std::min(32, width - x0);
                // The same rule as in matchesPlainThreshold; a change to one has to be made in the
                // other, or the timed reference is no longer the one checked against.
                for (int k = 0; k < count; ++k)
                    word |= uint32_t(in[x0 + k] >= row[(x0 + k) % n] && in[x0 + k] > 0) << k;
                out[w] = word;
            }
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * int64_t(width) * kLines);
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::pair<std::string, std::string>> pairs;
    static const char* kPatterns[] = {"flat", "gradient", "noise"};
    for (int dpi : {1200, 2400})
        for (const char* pattern : kPatterns) {
            const std::string suffix = std::string(pattern) + "/" + std::to_string(dpi) + "dpi";
            const std::string ours = "BM_SoftScreen/" + suffix, plain = "BM_PlainThreshold/" + suffix;
            const std::string p = pattern;
            // The lambdas run only inside runWithRatios, after these loops have ended, so they
            // capture dpi and the pattern by value.
            benchmark::RegisterBenchmark(ours.c_str(), [dpi, p](benchmark::State& s) {
                BM_SoftScreen(s, dpi, p);
            })->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(plain.c_str(), [dpi, p](benchmark::State& s) {
                BM_PlainThreshold(s, dpi, p);
            })->Unit(benchmark::kMillisecond);
            // The names must equal the registered ones for the ratio to find both results.
            pairs.emplace_back(ours, plain);
        }
    return runWithRatios(argc, argv, pairs);
}
