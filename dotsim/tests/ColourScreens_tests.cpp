// Screens of output colours: the shared instance, pass-through and
// compensated colours, and flat lines screened to their coverage.
#include "dotsim/ColorConversion.h"
#include "dotsim/ColourScreens.h"
#include "dotsim/ScreenSelection.h"

#include "ScreenFixtures.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

class ColourScreens : public screentest::ScreenFolderTest
{
protected:
    ColourScreens() : ScreenFolderTest("colourscreens") {}
    void SetUp() override
    {
        ScreenFolderTest::SetUp();
        const screentest::ResourceTopics topics = {{"angles", {{"modulo", "90"}, {"ang", "15 45"}}},
                                                   {"lin_15", {{"num", "1"}, {"1", "150 c45C.isb 0 0 0"}}},
                                                   {"lin_45", {{"num", "1"}, {"1", "150 c45C.isb 0 0 0"}}}};
        ASSERT_TRUE(screentest::writeResource(folder_ + "/scr2400c.res", topics));
        // A press compensation: every tone prints as half of itself.
        ASSERT_TRUE(screentest::writeFile(folder_ + "/halfrules.scrdgc",
                                          screentest::bytes("#RDB 1\n[_internal_]\n[rule1]\nct = half\n")));
        ASSERT_TRUE(screentest::writeFile(folder_ + "/half.scrdgc",
                                          screentest::bytes("#RDB 1\n[_internal_]\n[curve]\npoints = 0:0 100:50\n")));
    }
    // Share of set pixels when a flat value is screened over lines x width.
    static double coverage(dotsim::ColourScreen& s, int value, int width, int lines)
    {
        std::vector<uint32_t> words(size_t(width) / 32 + 2);
        long on = 0;
        for (int y = 0; y < lines; ++y) {
            std::vector<unsigned char> line(size_t(width), (unsigned char)value);
            ScanLine out{reinterpret_cast<unsigned char*>(words.data()), 0};
            EXPECT_EQ(dotsim::screenColourLine(&s, line.data(), &out, width, y), 0);
            for (int x = 0; x < width; ++x)
                on += (words[size_t(x) / 32] >> (x % 32)) & 1u;
        }
        return double(on) / (double(width) * lines);
    }
};

} // namespace

TEST_F(ColourScreens, TwoColoursShareOneInstance)
{
    dotsim::ColourScreen cyan, black;
    dotsim::fillColourScreen(&cyan, 2400, 2400, 150, "c", 15, "", 1, "");
    dotsim::fillColourScreen(&black, 2400, 2400, 150, "c", 45, "", 1, "");
    EXPECT_EQ(cyan.levels, 255);
    EXPECT_EQ(cyan.gammaValue, 0);
    ASSERT_EQ(dotsim::setUpColourScreen(&cyan, "process", "C"), 0);
    ASSERT_EQ(dotsim::setUpColourScreen(&black, "process", "K"), 0);
    EXPECT_EQ(dotsim::liveInstances(), 1);
    EXPECT_EQ(dotsim::colourScreenUsers(), 2);
    EXPECT_EQ(cyan.instance, black.instance);
    dotsim::releaseColourScreen(&cyan);
    EXPECT_EQ(dotsim::liveInstances(), 1);
    dotsim::releaseColourScreen(&black);
    EXPECT_EQ(dotsim::liveInstances(), 0);
    EXPECT_EQ(dotsim::colourScreenUsers(), 0);
}

TEST_F(ColourScreens, WithoutCompensationLinesPassThroughAndKeepTheirCoverage)
{
    dotsim::ColourScreen s;
    dotsim::fillColourScreen(&s, 2400, 2400, 150, "c", 45, "", 1, "");
    ASSERT_EQ(dotsim::setUpColourScreen(&s, "process", "K"), 0);
    EXPECT_EQ(s.passThrough, 1);
    for (int i = 0; i < 257; ++i)
        ASSERT_EQ(s.transfer[i], (unsigned char)i);
    for (int value : {0, 64, 128, 255})
        EXPECT_NEAR(coverage(s, value, 512, 32), value / 255.0, 0.02) << value;
    dotsim::releaseColourScreen(&s);
}

TEST_F(ColourScreens, CompensatedColoursScreenThroughTheirIntensityMap)
{
    dotsim::ColourScreen s;
    dotsim::fillColourScreen(&s, 2400, 2400, 150, "c", 45, "halfrules", 1, "");
    ASSERT_EQ(dotsim::setUpColourScreen(&s, "process", "K"), 0);
    EXPECT_EQ(s.passThrough, 0);
    ASSERT_NE(s.intensityMap, nullptr);
    // The press curve halves every tone, and so does the screened line.
    for (int value : {64, 128, 255})
        EXPECT_NEAR(coverage(s, value, 512, 32), 0.5 * value / 255.0, 0.02) << value;
    // The ramp's transfer table is a screened ramp: dark ends dark.
    EXPECT_EQ(s.transfer[0], 0);
    dotsim::releaseColourScreen(&s);
}

TEST_F(ColourScreens, MissingScreensFailTheSetUp)
{
    dotsim::ColourScreen s;
    dotsim::fillColourScreen(&s, 2400, 2400, 150, "nosuchdot", 45, "", 1, "");
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(dotsim::setUpColourScreen(&s, "process", "K"), -1);
    ::testing::internal::GetCapturedStdout();
    dotsim::releaseColourScreen(&s);
    EXPECT_EQ(dotsim::liveInstances(), 0);
}

// A colour with a press compensation gets the table of its ramp screened
// through its intensity map, as its lines are: a line copied through the
// table takes the compensation a screened line takes. The ramp is screened
// one source pixel per device pixel whatever the colour's resolutions (at
// another ratio its entries would be other ramp values, or bytes past the
// ramp's end when the input resolution is the higher).
TEST_F(ColourScreens, TransferTableIsTheRampScreenedThroughTheCompensation)
{
    // Line 0 through the middle of the dots, so the ramp's pixels differ.
    ASSERT_TRUE(screentest::writeFile(folder_ + "/c45C.isb",
                                      screentest::isbBytes(screentest::dotTile(16, 200), 16, 200, 8, 0)));
    auto screenedRamp = [&](const char* dotGain) {
        dotsim::ColourScreen s;
        dotsim::fillColourScreen(&s, 2400, 2400, 150, "c", 45, dotGain, 1, "");
        EXPECT_EQ(dotsim::setUpColourScreen(&s, "process", "K"), 0);
        std::vector<unsigned char> ramp(257 + 8, 0);
        for (int i = 0; i < 256; ++i)
            ramp[size_t(i)] = (unsigned char)i;
        std::vector<uint32_t> words(257 / 32 + 2, 0);
        ScanLine out{reinterpret_cast<unsigned char*>(words.data()), 0};
        EXPECT_EQ(dotsim::screenColourLine(&s, ramp.data(), &out, 257, 0), 0);
        dotsim::releaseColourScreen(&s);
        std::vector<unsigned char> table(257);
        for (size_t i = 0; i < 257; ++i)
            table[i] = (words[i / 32] >> (i % 32)) & 1u ? 255 : 0;
        return table;
    };
    const std::vector<unsigned char> compensated = screenedRamp("halfrules"), plain = screenedRamp("");
    // The compensation shows in the screened ramp.
    EXPECT_NE(compensated, plain);
    struct Case
    {
        int output, input;
    } cases[] = {{2400, 2400}, {2400, 1200}, {2400, 4800}};
    for (const Case& c : cases) {
        dotsim::ColourScreen s;
        dotsim::fillColourScreen(&s, c.output, c.input, 150, "c", 45, "halfrules", 1, "");
        ASSERT_EQ(dotsim::setUpColourScreen(&s, "process", "K"), 0);
        EXPECT_EQ(s.passThrough, 0);
        int differ = 0;
        for (size_t v = 0; v < 257; ++v)
            differ += s.transfer[v] != compensated[v];
        EXPECT_EQ(differ, 0) << c.output << "/" << c.input;
        dotsim::releaseColourScreen(&s);
    }
}
