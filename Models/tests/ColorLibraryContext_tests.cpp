/*
 * Checks the shared context that turns Lab colours into monitor RGB and measures colour
 * differences. Lab values are encoded into bytes, sent through the installed link and returned as
 * RGB from 0 to 1; differences go through the installed library with a chosen formula. Library,
 * link and formula are state of one instance, so a test sets what it needs before converting.
 * Without a link the output stays as it was, a failed conversion gives white, and a failed
 * difference gives NaN.
 */
#include "ColourSettingsFixture.h"

#include "Imported/HueCoreShared/ColourStrategies.h"
#include "Imported/HueCoreShared/ProcessProfiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

using namespace ModelsTest;

namespace {

class ColorLibraryContextTest : public ColourSettingsTest
{};

} // namespace

// The expected bytes follow 255 - 2.32 * L and 128 - a or b. For {50, 10, -10} that is 255 - 116 =
// 139, 128 - 10 = 118 and 128 + 10 = 138. L is held to 0..100 before encoding: 110 gives 23 like
// 100, not a value near 0. For a and b the byte stops at 0 and 255.
TEST(ColorLibraryContext, EncodesLabIntoInvertedBytesWithClamping)
{
    const struct
    {
        double lab[3];
        int bytes[3];
    } cases[] = {
        {{100, 0, 0}, {23, 128, 128}},    {{0, -127, 128}, {255, 255, 0}}, {{50, 10, -10}, {139, 118, 138}},
        {{110, -200, 300}, {23, 255, 0}}, {{-5, 0, 0}, {255, 128, 128}},
    };
    for (const auto& c : cases) {
        unsigned char b[3];
        ColorLibraryContext::encodeLab(c.lab, b);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(b[i], c.bytes[i]) << c.lab[0] << " " << c.lab[1] << " " << c.lab[2] << " channel " << i;
    }
}

TEST_F(ColorLibraryContextTest, StartsEmptyAndIsEmptyAgainAfterDestruction)
{
    // Clears whatever was installed earlier, so that the defaults are seen on a new instance.
    ColorLibraryContext::destroyInstance();
    auto& context = ColorLibraryContext::instance();
    EXPECT_FALSE(colorLibrary());
    EXPECT_FALSE(context.hasLabToRgbLink());
    EXPECT_EQ(context.deltaEFormula(), ColorLibraryContext::DefaultDeltaEFormula);
    context.setLibrary(m_library);
    context.setLabToRgbLink(displayLink(m_library, "sRGB"));
    context.setDeltaEFormula(4);
    EXPECT_EQ(colorLibrary(), m_library);
    EXPECT_TRUE(context.hasLabToRgbLink());
    // The reference taken above dangles from here on, so the checks below ask instance() again.
    ColorLibraryContext::destroyInstance();
    EXPECT_FALSE(colorLibrary());
    EXPECT_FALSE(ColorLibraryContext::instance().hasLabToRgbLink());
    EXPECT_EQ(ColorLibraryContext::instance().deltaEFormula(), ColorLibraryContext::DefaultDeltaEFormula);
}

TEST_F(ColorLibraryContextTest, LabToRgbLeavesTheOutputWithoutALink)
{
    // These fractions are exact in binary, so any write to them would show in the exact
    // comparisons.
    double lab[3] = {50, 0, 0}, rgb[3] = {0.25, 0.5, 0.75};
    ColorLibraryContext::instance().labToRgb(lab, rgb, 1);
    EXPECT_EQ(rgb[0], 0.25);
    EXPECT_EQ(rgb[1], 0.5);
    EXPECT_EQ(rgb[2], 0.75);
}

TEST_F(ColorLibraryContextTest, LabToRgbDrawsKnownColoursThroughTheMonitorProfile)
{
    auto& context = ColorLibraryContext::instance();
    context.setLabToRgbLink(displayLink(m_library, "sRGB"));
    // sRGB primaries and mid grey under D50 (Bradford-adapted); the byte
    // encoding steps a and b by whole units, which moves the gamut corners
    // a little.
    const struct
    {
        double lab[3];
        double rgb[3];
        double tolerance;
    } cases[] = {
        {{100, 0, 0}, {1, 1, 1}, 0.01},
        {{0, 0, 0}, {0, 0, 0}, 0.01},
        {{54.29, 80.80, 69.89}, {1, 0, 0}, 0.03},
        {{87.82, -79.29, 80.99}, {0, 1, 0}, 0.06},
        {{29.57, 68.30, -112.03}, {0, 0, 1}, 0.03},
        {{53.585, 0, 0}, {0.502, 0.502, 0.502}, 0.01},
    };
    // The output starts at -1, outside the RGB range, so a channel that was not written fails the
    // comparison.
    std::vector<double> lab, rgb(3 * std::size(cases), -1.0);
    for (const auto& c : cases)
        lab.insert(lab.end(), c.lab, c.lab + 3);
    context.labToRgb(lab.data(), rgb.data(), int(std::size(cases)));
    for (size_t i = 0; i < std::size(cases); ++i) {
        double one[3] = {-1, -1, -1};
        // Converting one colour must give exactly what the batch gave for it; a colour may not
        // depend on its neighbours or on the count.
        context.labToRgb(cases[i].lab, one, 1);
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(rgb[3 * i + k], cases[i].rgb[k], cases[i].tolerance) << "colour " << i << " channel " << k;
            EXPECT_EQ(one[k], rgb[3 * i + k]) << "colour " << i << " channel " << k;
        }
    }
    double untouched[3] = {0.5, 0.5, 0.5};
    // A count of 0 writes nothing, even with a link installed.
    context.labToRgb(lab.data(), untouched, 0);
    EXPECT_EQ(untouched[0], 0.5);
    EXPECT_TRUE(m_errors.empty());
}

TEST_F(ColorLibraryContextTest, AFailedConversionIsLoggedAndComesOutWhite)
{
    auto& context = ColorLibraryContext::instance();
    // A four-channel device cannot answer the three bytes the context asks for.
    context.setLabToRgbLink(displayLink(m_library, "Offset CMYK"));
    ASSERT_TRUE(context.hasLabToRgbLink());
    // The output starts at zero, so the ones must have been written, and for both colours of the
    // batch.
    double lab[6] = {20, 10, 10, 30, 0, 0}, rgb[6] = {};
    context.labToRgb(lab, rgb, 2);
    for (double v : rgb)
        EXPECT_EQ(v, 1.0);
    EXPECT_TRUE(logged("Failed to convert Lab to Rgb"));
}

TEST_F(ColorLibraryContextTest, ReplacingTheLinkWhileOthersConvertIsSafe)
{
    auto& context = ColorLibraryContext::instance();
    context.setLabToRgbLink(displayLink(m_library, "sRGB"));
    // The worker converts white 200 times while this thread swaps the link 20 times. White comes
    // out near 1 through either profile, so the worker's check holds whichever link a conversion
    // gets.
    std::thread worker([&] {
        double lab[3] = {100, 0, 0};
        for (int i = 0; i < 200; ++i) {
            double rgb[3] = {};
            context.labToRgb(lab, rgb, 1);
            EXPECT_NEAR(rgb[0], 1.0, 0.03);
        }
    });
    for (int i = 0; i < 20; ++i)
        context.setLabToRgbLink(displayLink(m_library, i % 2 ? "sRGB" : "calibrator"));
    // The worker uses the context by reference, and destroying a thread that is still joinable
    // ends the program.
    worker.join();
}

TEST_F(ColorLibraryContextTest, DeltaEUsesTheChosenFormulaAndIsNaNWhenUnknown)
{
    auto& context = ColorLibraryContext::instance();
    // The plain distance is sqrt(3 * 3 + 4 * 4) = 5. CIEDE2000 stretches a from 3 to about 4.5,
    // which makes the chroma 6.02; divided by its weight of 1.135 this gives 5.302.
    double grey[3] = {50, 0, 0}, shifted[3] = {50, 3, 4};
    // With a neutral reference CIE94 weighs nothing, CIEDE2000 does.
    const struct
    {
        int formula;
        double expected;
    } cases[] = {{0, 5.0}, {1, 5.0}, {2, 5.3022}};
    for (const auto& c : cases) {
        context.setDeltaEFormula(c.formula);
        EXPECT_NEAR(context.deltaE(grey, shifted), c.expected, 1e-4) << c.formula;
        EXPECT_EQ(context.deltaE(grey, grey), 0.0) << c.formula;
    }
    EXPECT_TRUE(m_errors.empty());

    // The formula given in the call is used here, not the one set on the context.
    const double unknown = context.deltaE(grey, shifted, 7);
    EXPECT_TRUE(std::isnan(unknown));
    EXPECT_FALSE(unknown < 1.0); // no threshold counts it as a match
    EXPECT_TRUE(logged("Could not calculate delta E"));
    context.setLibrary(TCMSLibraryPtr());
    // Without a library even equal colours under a known formula give NaN, not 0.
    EXPECT_TRUE(std::isnan(context.deltaE(grey, grey, 0)));
}
