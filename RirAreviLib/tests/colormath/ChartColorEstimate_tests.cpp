/*
 * Checks the estimate of Lab from ink and RGB bytes by comparing it with Lab worked out from known
 * tristimulus values. The CMYK estimate is the base: the extra-ink, spot and RGB variants are
 * tested by the CMYK value they must equal. The remaining tests cover the decoding of byte-coded
 * Lab and the choice of white by index.
 */
#include "RirAreviLib/colormath/ChartColorEstimate.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace RirAreviLib::estimate;
using namespace RirAreviLib::ref;

namespace {

void expectLab(const LabRecord& actual, const LabRecord& expected, double tolerance = 1e-9)
{
    EXPECT_NEAR(actual.L, expected.L, tolerance);
    EXPECT_NEAR(actual.a, expected.a, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
}

TEST(ChartColorEstimate, CornersOfTheMixingModel)
{
    const LabRecord paper = estimateLabFromCMYK(0, 0, 0, 0);
    expectLab(paper, labFromXYZ(83, 85, 72.5, 0));
    // Y is 85 of 100, so L = 116 x cbrt(0.85) - 16, about 93.9.
    EXPECT_NEAR(paper.L, 93.9, 0.05);
    const LabRecord dark = labFromXYZ(1.5, 1.5, 1.2, 0);
    EXPECT_NEAR(dark.L, 12.6, 0.05);
    expectLab(estimateLabFromCMYK(0, 0, 0, 255), dark);
    expectLab(estimateLabFromCMYK(255, 255, 255, 255), dark);
    expectLab(estimateLabFromCMYK(255, 255, 0, 0), dark);
    // Cyan, magenta and black without yellow end at L 0, below the dark point that full black or
    // all four inks give.
    const LabRecord none = estimateLabFromCMYK(255, 255, 0, 255);
    EXPECT_NEAR(none.L, 0.0, 1e-9);
    expectLab(estimateLabFromCMYK(255, 0, 0, 0), labFromXYZ(10, 15, 50, 0));
    expectLab(estimateLabFromCMYK(0, 0, 255, 0), labFromXYZ(73, 80, 8, 0));
}

TEST(ChartColorEstimate, MixesPrimariesByDemichelWeights)
{
    // Half cyan on paper: the mean of paper and cyan tristimulus.
    const double h = 128.0 / 255.0;
    expectLab(estimateLabFromCMYK(128, 0, 0, 0),
              labFromXYZ((1 - h) * 83 + h * 10, (1 - h) * 85 + h * 15, (1 - h) * 72.5 + h * 50, 0));
}

TEST(ChartColorEstimate, OtherWritersMapOntoCMYK)
{
    const LabRecord cmyk = estimateLabFromCMYK(10, 20, 30, 40);
    expectLab(estimateLabFromCMYKO({10, 20, 30, 40, 0}), cmyk);
    expectLab(estimateLabFromCMYKOG({10, 20, 30, 40, 0, 0}), cmyk);
    expectLab(estimateLabFromCMYKRGB({10, 20, 30, 40, 0, 0, 0}), cmyk);
    SpotValue spot;
    spot.c = 10;
    spot.m = 20;
    spot.y = 30;
    spot.k = 40;
    // The spot channels must not change the estimate: with one full and one empty it still equals
    // that of the CMYK fields.
    spot.channels = {255, 0};
    spot.channelCount = 2;
    expectLab(estimateLabFromSpotColor(spot), cmyk);
    expectLab(estimateLabFromRGB({255, 255, 255}), estimateLabFromCMYK(0, 0, 0, 0));
    expectLab(estimateLabFromRGB({0, 0, 255}), estimateLabFromCMYK(255, 255, 0, 0));
    // The complement is 200, 100, 50. Its smallest part, 50, becomes black and is taken off the
    // others, leaving 150, 50, 0, 50.
    expectLab(estimateLabFromRGB({55, 155, 205}), estimateLabFromCMYK(150, 50, 0, 50));
}

TEST(ChartColorEstimate, LabColourValuesDecode)
{
    expectLab(labFromLabColor({255, 0, 0}), {100, 0, 0});
    // L is a byte over 255, so 127 decodes to 127 / 2.55, about 49.8; a and b are taken as they
    // are.
    expectLab(labFromLabColor({127, -20, 127}), {127 / 2.55, -20, 127});
    // 0xEC is 236 as an unsigned byte and 236 - 256 = -20 as a signed one.
    const LabValue fromByte{0, std::int8_t(0xEC), 0};
    EXPECT_EQ(labFromLabColor(fromByte).a, -20.0);
}

TEST(ChartColorEstimate, WhiteTableFallsBackToIndexZero)
{
    expectLab(labFromXYZ(50, 40, 30, 9), labFromXYZ(50, 40, 30, 0));
    expectLab(labFromXYZ(50, 40, 30, -1), labFromXYZ(50, 40, 30, 0));
    expectLab(labFromXYZ(95.04, 100, 108.89, 1), {100, 0, 0});
    // This white has Z 82.49, while the colormath white of index 0 has 82.51. At a tolerance of
    // 1e-9 the two cannot stand in for each other.
    expectLab(labFromXYZ(96.42, 100, 82.49, 0), {100, 0, 0});
}

} // namespace
