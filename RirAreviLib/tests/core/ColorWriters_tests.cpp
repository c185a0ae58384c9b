/*
 * Checks how a chart colour, given as CMYK plus named extra inks, is turned into the colour type
 * of each output writer. Each result is examined in two forms: the raw channel bytes, and the
 * block of eight doubles used for page output. Extra ink channels run opposite to the CMYK ones,
 * with 255 meaning no ink, and many expected values below depend on that.
 */
#include <gtest/gtest.h>

#include <vector>

#include "RirAreviLib/core/ColorWriters.h"

namespace {
// Widening the bytes to int makes failures print as numbers. The buffer holds exactly n bytes, so
// n has to match the channels the colour writes.
template <class C>
std::vector<int> bytes(const C& c, int n)
{
    std::vector<uint8_t> b(static_cast<size_t>(n));
    c.channelBytes(n, b.data());
    return {b.begin(), b.end()};
}
void expectBlock(const PageColorBlock& b, std::vector<double> want)
{
    // Slots a caller leaves out are expected to be 0, so a short list also proves that the rest of
    // the block is empty.
    want.resize(8, 0);
    for (int i = 0; i < 8; ++i)
        EXPECT_NEAR(b.v[i], want[i], 1e-9) << "slot " << i;
}
} // namespace

TEST(ChartColor, PureInkTestsLookAtExtraInks)
{
    ChartColor k(0, 0, 0, 255);
    EXPECT_TRUE(k.isPureBlack());
    // Any extra ink spoils purity, even though the CMYK part is unchanged.
    k.extraInks["ORANGE"] = 10;
    EXPECT_FALSE(k.isPureBlack());
    EXPECT_TRUE(ChartColor(9, 0, 0, 0).isPureCyan());
    EXPECT_TRUE(ChartColor(0, 9, 0, 0).isPureMagenta());
    EXPECT_TRUE(ChartColor(0, 0, 9, 0).isPureYellow());
    EXPECT_TRUE(ChartColor().isPaperWhite());
    EXPECT_FALSE(ChartColor(0, 0, 1, 0).isPaperWhite());
    EXPECT_EQ(kNamedChartColors[5].C, 160);
    EXPECT_EQ(kNamedChartColors[6].M, 196);
}

TEST(ColorWriters, FromChartColorOfBlackForEveryWriter)
{
    const ChartColor black(0, 0, 0, 255);
    EXPECT_EQ(bytes(CMYKColor::fromChartColor(black), 4), (std::vector<int>{0, 0, 0, 255}));
    // The fifth byte is 255 because the extra channel is inverted: black carries no orange.
    EXPECT_EQ(bytes(CMYKOColor::fromChartColor(black), 5), (std::vector<int>{0, 0, 0, 255, 255}));
    EXPECT_EQ(bytes(CMYKOGColor::fromChartColor(black), 6), (std::vector<int>{0, 0, 0, 255, 255, 255}));
    EXPECT_EQ(bytes(CMYKRGBColor::fromChartColor(black), 7), (std::vector<int>{0, 0, 0, 255, 255, 255, 255}));
    EXPECT_EQ(bytes(LabColor::fromChartColor(black), 3), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(bytes(RGBColor::fromChartColor(black), 3), (std::vector<int>{0, 0, 0}));
}

TEST(ColorWriters, ExtraInksComeFromTheMapOnlyWithTheRightEntryCount)
{
    ChartColor c(1, 2, 3, 4);
    c.extraInks = {{"RED", 10}, {"GREEN", 20}, {"VIOLET", 30}};
    // RED and GREEN are found by name, while VIOLET has no channel here, so the last one stays at
    // 255, no ink.
    EXPECT_EQ(bytes(CMYKRGBColor::fromChartColor(c), 7), (std::vector<int>{1, 2, 3, 4, 10, 20, 255}));
    c.extraInks = {{"ORANGE", 40}, {"GREEN", 50}};
    EXPECT_EQ(bytes(CMYKOGColor::fromChartColor(c), 6), (std::vector<int>{1, 2, 3, 4, 40, 50}));
    // Two entries are accepted although this writer has just one extra channel; GREEN is ignored.
    EXPECT_EQ(bytes(CMYKOColor::fromChartColor(c), 5), (std::vector<int>{1, 2, 3, 4, 40}));
    c.extraInks = {{"ORANGE", 40}};
    // One entry is too few for two extra channels, so even the ORANGE value is dropped and both
    // become 255.
    EXPECT_EQ(bytes(CMYKOGColor::fromChartColor(c), 6), (std::vector<int>{1, 2, 3, 4, 255, 255}));
}

TEST(ColorWriters, LabRulesTable)
{
    struct Case
    {
        ChartColor in;
        std::vector<int> lab;
    };
    // Lab bytes hold a and b in two's complement, so -44 is expected as 212. Single inks and pairs
    // without black get a colour of their own, all four inks at 255 give mid grey, and the
    // mixtures with some black fall back to white (255, 0, 0).
    const Case cases[] = {
        {ChartColor(100, 0, 0, 0), {158, -44 & 0xFF, -50 & 0xFF}},
        {ChartColor(100, 0, 0, 10), {255, 0, 0}},
        {ChartColor(255, 255, 255, 255), {128, 0, 0}},
        {ChartColor(), {255, 0, 0}},
        {ChartColor(0, 9, 0, 0), {132, 81, -7 & 0xFF}},
        {ChartColor(0, 0, 9, 0), {255, 0, 127}},
        {ChartColor(5, 5, 0, 0), {53, 29, -53 & 0xFF}},
        {ChartColor(5, 0, 5, 0), {224, -79 & 0xFF, 81}},
        {ChartColor(0, 5, 5, 0), {122, 74, 61}},
        {ChartColor(0, 5, 5, 5), {255, 0, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(bytes(LabColor::fromChartColor(c.in), 3), c.lab);
    ChartColor cyanWithInk(100, 0, 0, 0);
    // A trace of extra ink means the colour no longer counts as pure cyan, so it gets the white
    // fallback.
    cyanWithInk.extraInks["ORANGE"] = 3;
    EXPECT_EQ(bytes(LabColor::fromChartColor(cyanWithInk), 3), (std::vector<int>{255, 0, 0}));
}

TEST(ColorWriters, RgbTruncatesInTheGivenOrder)
{
    struct Case
    {
        uint8_t c, k;
        int r;
    };
    // For C = 204 exact arithmetic gives 255 * (1 - 0.8) = 51, but the floating-point product
    // falls just short and truncates to 50. Rounding, or reordering the factors, would change
    // these results.
    const Case cases[] = {{204, 0, 50}, {254, 0, 0}, {128, 128, 63}, {0, 0, 255}};
    for (const auto& c : cases)
        EXPECT_EQ(RGBColor::fromChartColor(ChartColor(c.c, 0, 0, c.k)).R, c.r);
}

TEST(ColorWriters, PageColorBlocks)
{
    expectBlock(CMYKOColor().toPageColorBlock(), {});
    // CMYK bytes become percentages by dividing by 2.55, so 51 gives 20.
    expectBlock(CMYKColor(255, 0, 51, 255).toPageColorBlock(), {100, 0, 20, 100});
    // Inverted extra channels: 0 becomes 100 percent and 255 becomes 0.
    expectBlock(CMYKOGColor(0, 0, 0, 0, 0, 255).toPageColorBlock(), {0, 0, 0, 0, 100, 0});
    expectBlock(CMYKRGBColor(0, 0, 0, 0, 0, 255, 0).toPageColorBlock(), {0, 0, 0, 0, 100, 0, 100});
    expectBlock(LabColor().toPageColorBlock(), {100});
    // Only L is scaled to a percentage; a and b pass through as signed numbers. The casts turn
    // 0xD4 and 0xCE into -44 and -50.
    expectBlock(LabColor(0x9E, static_cast<int8_t>(0xD4), static_cast<int8_t>(0xCE)).toPageColorBlock(),
                {0x9E / 2.55, -44, -50});
    expectBlock(RGBColor(255, 0, 51).toPageColorBlock(), {100, 0, 20});
}

TEST(ColorWriters, SpotColourChannelsAndCopies)
{
    SpotColor s;
    s.count = 6;
    s.channels = {10, 20, 30, 40, 255, 0};
    // The first four channels scale directly and the fifth and sixth are inverted, whereas the raw
    // bytes checked next are left as stored.
    expectBlock(s.toPageColorBlock(), {10 / 2.55, 20 / 2.55, 30 / 2.55, 40 / 2.55, 0, 100});
    EXPECT_EQ(bytes(s, 6), (std::vector<int>{10, 20, 30, 40, 255, 0}));
    EXPECT_EQ(bytes(SpotColor(), 6), (std::vector<int>{0, 0, 0, 0, 255, 255}));
    expectBlock(SpotColor(255, 0, 0, 0).toPageColorBlock(), {100});
    SpotColor copy = s;
    copy.channels[0] = 99;
    EXPECT_EQ(s.channels[0], 10);
}

TEST(ColorWriters, FixedColoursPerWriter)
{
    EXPECT_EQ(bytes(whiteColor<WriteCMYKOG>(), 6), (std::vector<int>{0, 0, 0, 0, 255, 255}));
    EXPECT_EQ(bytes(blackColor<WriteLAB>(), 3), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(bytes(yellowColor<WriteLAB>(), 3), (std::vector<int>{255, 0, 127}));
    EXPECT_EQ(bytes(yellowColor<WriteRGB>(), 3), (std::vector<int>{255, 255, 0}));
    EXPECT_EQ(blackColor<WriteSpotColor>().count, 4);
    EXPECT_EQ(bytes(blackColor<WriteCMYKRGB>(), 7), (std::vector<int>{0, 0, 0, 255, 255, 255, 255}));
}
