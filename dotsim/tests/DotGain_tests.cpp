/*
 * Builds small threshold screens with known densities and checks how a compensation reaches them.
 * descriptorMaps turns densities and compensation tables into the intensity maps of a descriptor;
 * downloadScreen makes the bit tables, whose set pixels are counted to measure the printed tone.
 * Where a compensation is given it asks for half the tone, so results can be compared with a plain
 * load or with a rounded half.
 */
#include "dotsim/DotGain.h"

#include "dotsim/DensityCurves.h"
#include "dotsim/ScreenDownload.h"
#include "dotsim/ScreenSteps.h"

#include "Imported/CommonDefsShared/LogicalNames.h"

#include "ScreenFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// The densities run evenly from 0 to 255 over maxLevel + 1 steps, so step 100 of 200 has 127.5 and
// the screen itself adds no tone change.
screen_descr dotScreen(const std::vector<unsigned char>& tile, int n, int maxLevel)
{
    screen_descr d = screentest::thresholdDescr(tile, n, n, maxLevel);
    d.densities.resize(size_t(maxLevel) + 1);
    for (int j = 0; j <= maxLevel; ++j)
        d.densities[size_t(j)] = 255.0 * j / maxLevel;
    return d;
}

// A chain has CHAINBITMAPLEN words; within it every 32 pixels take NUMINTENS words, one per level.
// Pixel 35 at level 64 is thus bit 3 of word NUMINTENS + 64 of its chain. The bit table must have
// been loaded before.
long onPixels(const screen_descr& d, int level)
{
    long on = 0;
    for (int c = 0; c < d.NCHAINS; ++c)
        for (int p = 0; p < d.RCHAINLEN; ++p)
            on +=
                (d.bitTable[size_t(c) * size_t(d.CHAINBITMAPLEN) + size_t(p / 32) * size_t(d.NUMINTENS) + size_t(level)]
                 >> (p % 32))
                & 1u;
    return on;
}

} // namespace

TEST(DotGain, WithoutCompensationALinearScreenHasTheIdentityMap)
{
    auto tile = screentest::dotTile(8, 200);
    screen_descr d = dotScreen(tile, 8, 200);
    ASSERT_EQ(dotsim::descriptorMaps(d, 255, 0, false, 0, {}, {}, 0), 0);
    ASSERT_EQ(d.intensityMapCT.size(), 256u);
    for (int i = 0; i <= 255; ++i)
        EXPECT_EQ(d.intensityMapCT[size_t(i)], i);
    EXPECT_TRUE(d.intensityMapLW.empty()); // falls back to CT
    EXPECT_EQ(dotsim::descriptorMaps(d, 255, 7, false, 0, {}, {}, 0), dotsim::kWrongCompensationMethod);
}

TEST(DotGain, AccurateLoadBuildsTheCompensationIntoTheTables)
{
    auto tile = screentest::dotTile(16, 200);
    // A compensation that prints every level at half its tone.
    std::vector<double> half(256);
    for (int i = 0; i <= 255; ++i)
        half[size_t(i)] = i / 2.0;
    screen_descr normal = dotScreen(tile, 16, 200), accurate = dotScreen(tile, 16, 200);
    ASSERT_EQ(dotsim::descriptorMaps(accurate, 255, 2, false, 0, half, {}, 0), 0);
    accurate.gammaTableCT = half; // the table the accurate load inverts
    ScreenHeader h;
    h.identification = kCsbThresholds;
    ASSERT_EQ(dotsim::downloadScreen(normal, 0, h, 255, -1, 0), 1);
    ASSERT_EQ(dotsim::downloadScreen(accurate, 2, h, 255, -1, 0), 1);
    EXPECT_EQ(accurate.accurate, 1);
    EXPECT_EQ(normal.accurate, 0);
    EXPECT_EQ(accurate.NOSOLID, 1); // the compensated top level is not solid
    // Dots grow by whole pixels, so the ratio is only near one half and needs the wide tolerance.
    for (int level : {64, 128, 200}) {
        const double n = double(onPixels(normal, level)), a = double(onPixels(accurate, level));
        EXPECT_NEAR(a / n, 0.5, 0.08) << level;
    }
    dotsim::releaseBitTables(normal);
    dotsim::releaseBitTables(accurate);
}

// The curve alone is taken only when the threshold argument is true and the logical name is set to
// "1" or "2"; a null flag, "0" and "no" all keep the density map.
TEST(DotGain, ThresholdScreensTakeTheCurveAloneOnlyWhenNoGammaThresholdIsSet)
{
    auto tile = screentest::dotTile(8, 200);
    // A screen that prints darker than its steps, and a compensation that
    // asks for half the tone.
    screen_descr base = dotScreen(tile, 8, 200);
    // The square root lifts the middle tones: step 50 of 200 gets 127.5 where the linear screen
    // has 63.75.
    for (int j = 0; j <= 200; ++j)
        base.densities[size_t(j)] = 255.0 * std::sqrt(j / 200.0);
    std::vector<double> half(256), identity(256);
    std::vector<int> halfRounded(256);
    for (int i = 0; i <= 255; ++i) {
        identity[size_t(i)] = i;
        half[size_t(i)] = i / 2.0;
        halfRounded[size_t(i)] = int(i / 2.0 + 0.5);
    }
    const std::vector<int> densityMap = dotsim::intensityMap(base.densities, half);
    // If both maps were equal, the cases below could not tell the two paths apart.
    ASSERT_NE(densityMap, halfRounded);
    struct Case
    {
        bool threshold;
        const char* flag;
        bool curveAlone;
    } cases[] = {
        {false, nullptr, false}, {false, "1", false}, {true, nullptr, false}, {true, "0", false},
        {true, "no", false},     {true, "1", true},   {true, "2", true},
    };
    for (const Case& c : cases) {
        deflognam("NO_GAMMA_THRESHOLD", c.flag);
        screen_descr d = dotScreen(tile, 8, 200);
        d.densities = base.densities;
        ASSERT_EQ(dotsim::descriptorMaps(d, 255, 0, c.threshold, 0, half, {}, 0), 0);
        const char* flag = c.flag ? c.flag : "-";
        EXPECT_EQ(d.intensityMapCT, c.curveAlone ? halfRounded : densityMap) << c.threshold << " " << flag;
        // Even with a compensation given, the gamma table stays the identity here; the half tone
        // has gone into the intensity map.
        EXPECT_EQ(d.gammaTableCT, identity) << flag;
        // The normal load keeps its flip tables; the curve alone has none.
        EXPECT_EQ(d.flipCT, c.curveAlone ? std::vector<int>{} : densityMap) << c.threshold << " " << flag;
    }
    // The logical name outlives the test, so it is not left at the last case's value.
    deflognam("NO_GAMMA_THRESHOLD", nullptr);
}
