/*
 * Loads small in-memory screens into bit tables with screenLoadThreshold or screenLoadRuns and
 * compares single bits or whole tables with what the chains call for. A load returns 1 on success
 * and 0 on refusal; a loaded table is given back with releaseBitTables. The random term of the
 * threshold load comes from one shared generator, whose state carries over between loads.
 */
#include "dotsim/ScreenDownload.h"

#include "ScreenFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// The descriptor points into chains and copies nothing, so the vector must outlive it.
screen_descr descrOf(const std::vector<unsigned char>& chains, int nc, int cl, int maxLevel)
{
    return screentest::thresholdDescr(chains, nc, cl, maxLevel);
}

bool bitOf(const screen_descr& d, int chain, int level, int pixel)
{
    // A word holds 32 pixels of one chain at one level. With NUMINTENS 256, pixel 35 at level 5 is
    // bit 3 of word 1 * 256 + 5 = 261 of its chain.
    const uint32_t* w = d.bitTable + size_t(chain) * size_t(d.CHAINBITMAPLEN) + size_t(pixel / 32) * size_t(d.NUMINTENS)
                        + size_t(level);
    return (*w >> (pixel % 32)) & 1u;
}

} // namespace

TEST(ScreenDownload, SizesTheLongChains)
{
    struct Case
    {
        int cl;
        int repeat;
        int rchain;
        int longChain;
    };
    // A chain of 45 is repeated 8 times to reach 320 (7 times give 315). Its 360 pixels fill 12
    // words, and one more makes 13; 320 pixels give 10 + 1.
    const Case cases[] = {{45, 8, 360, 13}, {320, 1, 320, 11}, {8, 40, 320, 11}};
    for (const Case& c : cases) {
        std::vector<unsigned char> chains(size_t(c.cl), 1);
        screen_descr d = descrOf(chains, 1, c.cl, 200);
        ASSERT_EQ(dotsim::screenLoadThreshold(d, 255, nullptr, 0, 0, 0), 1);
        EXPECT_EQ(d.RCHAINLEN, c.rchain) << c.cl;
        EXPECT_EQ(d.NUMLONGCHAIN, c.longChain) << c.cl;
        EXPECT_EQ(d.NUMINTENS, 256);
        EXPECT_EQ(d.BITMAPLEN, size_t(c.longChain) * 256 * 4);
        dotsim::releaseBitTables(d);
        EXPECT_EQ(d.bitTable, nullptr);
    }
}

TEST(ScreenDownload, ThresholdLoadTurnsPixelsOnFromTheirLevel)
{
    auto tile = screentest::dotTile(8, 200);
    screen_descr d = descrOf(tile, 8, 8, 200);
    ASSERT_EQ(dotsim::screenLoadThreshold(d, 255, nullptr, 0, 0, 0), 1);
    for (int c = 0; c < 8; ++c)
        for (int L : {0, 1, 64, 128, 200, 255})
            for (int p = 0; p < d.RCHAINLEN + 32; ++p) {
                // Level 64 scales to 50.2 and rounds to 50, so thresholds up to 50 are on. The
                // pixels past RCHAINLEN check that the extra word repeats the start of the chain.
                const long t = std::lround(200.0 * L / 255);
                const bool want = t >= tile[size_t(c * 8 + p % 8)];
                ASSERT_EQ(bitOf(d, c, L, p), want) << c << " " << L << " " << p;
            }
    dotsim::releaseBitTables(d);
}

TEST(ScreenDownload, RunLoadSetsLevelsBetweenFlips)
{
    // Three pixels of one chain: runs 5 9 | 5 | 5 9 12 (n = MAXLEV = 255).
    std::vector<unsigned char> runs = {5, 9, 0, 5, 0, 5, 9, 12, 0};
    screen_descr d = descrOf(runs, 1, 3, 255);
    ::testing::internal::CaptureStdout();
    ASSERT_EQ(dotsim::screenLoadRuns(d, 255, nullptr, 0), 1);
    // Pixel 0 ends off, told at each of the chain's 107 walks (320 / 3 up).
    std::string told;
    for (int rep = 0; rep < 107; ++rep)
        told += "End of run not black i 0 rep " + std::to_string(rep) + " k 0\n";
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), told);
    auto on = [&](int pixel, int level) { return bitOf(d, 0, level, pixel); };
    for (int L = 0; L <= 255; ++L) {
        EXPECT_EQ(on(0, L), L >= 5 && L <= 8) << L;
        // An odd number of flips leaves the pixel on up to level 255.
        EXPECT_EQ(on(1, L), L >= 5) << L;
        EXPECT_EQ(on(2, L), (L >= 5 && L <= 8) || L >= 12) << L;
    }
    dotsim::releaseBitTables(d);
}

TEST(ScreenDownload, TheGeneratorRunsOnFromLoadToLoad)
{
    auto tile = screentest::dotTile(8, 200);
    // Fractional screen steps make the random term decide.
    std::vector<double> steps(256);
    for (int i = 0; i <= 255; ++i)
        steps[size_t(i)] = 200.0 * i / 255 + 0.5;
    auto load = [&] {
        screen_descr d = descrOf(tile, 8, 8, 200);
        EXPECT_EQ(dotsim::screenLoadThreshold(d, 255, steps.data(), 1, 1, 0), 1);
        // BITMAPLEN counts bytes; the words are copied out before the release drops the table.
        std::vector<uint32_t> words(d.bitTable, d.bitTable + d.BITMAPLEN / 4);
        dotsim::releaseBitTables(d);
        return words;
    };
    // The generator runs on from load to load; from the same state the
    // same tables come out.
    const dotsim::Lcg16 start = dotsim::downloadRandom();
    auto first = load();
    auto continued = load();
    // downloadRandom gives a reference, so this puts the shared state back to the copy in start.
    dotsim::downloadRandom() = start;
    auto again = load();
    EXPECT_EQ(first, again);
    EXPECT_NE(first, continued);
}

TEST(ScreenDownload, RefusesAStepTableWithAnotherSwitch)
{
    auto tile = screentest::dotTile(4, 200);
    screen_descr d = descrOf(tile, 4, 4, 200);
    std::vector<double> steps(256, 1.0);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(dotsim::screenLoadThreshold(d, 255, steps.data(), 2, 0, 0), 0);
    EXPECT_NE(::testing::internal::GetCapturedStdout().find("Screen_Load : Illegal switch"), std::string::npos);
    EXPECT_EQ(d.bitTable, nullptr);
}
