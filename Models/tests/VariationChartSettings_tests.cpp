/*
 * Pins the start values of the chart settings and the way axis() picks an ink by number, for
 * writable and constant settings alike.
 */
#include "Models/VariationChartSettings.h"

#include <gtest/gtest.h>

namespace {

void expectDefaultInk(const InkVariationSettings& ink)
{
    EXPECT_EQ(ink.ChannelIndex, -1);
    EXPECT_DOUBLE_EQ(ink.StartAtPercent, 50.0);
    EXPECT_DOUBLE_EQ(ink.StepPercent, 2.0);
    EXPECT_EQ(ink.NumStepsUp, 1);
    EXPECT_EQ(ink.NumStepsDown, 1);
}

TEST(VariationChartSettings, StartsWithThreeInksThatVaryNothing)
{
    const VariationChartSettings settings;
    EXPECT_EQ(settings.PatchSize, VariationChartSettings::Medium);
    expectDefaultInk(settings.Ink1Settings);
    expectDefaultInk(settings.Ink2Settings);
    expectDefaultInk(settings.Ink3Settings);
    EXPECT_EQ(settings.NumInks, 0);
    EXPECT_FALSE(settings.AllowDoubleStrike);
    EXPECT_EQ(settings.GridAlignment, VariationChartSettings::Horizontal);
    // The numbers behind the enumerators are pinned too, so reordering them fails here.
    EXPECT_EQ(int(VariationChartSettings::Large), 2);
    EXPECT_EQ(int(VariationChartSettings::Veritical), 1);
}

TEST(VariationChartSettings, GivesTheFirstInkForEveryAxisButTwoAndThree)
{
    VariationChartSettings settings;
    const VariationChartSettings& constant = settings;
    // Numbers other than 2 and 3 lead to the first ink, even those out of range. Addresses are
    // compared because the three inks start with equal values.
    for (int n : {-1, 0, 1, 4, 7}) {
        EXPECT_EQ(&settings.axis(n), &settings.Ink1Settings) << n;
        EXPECT_EQ(&constant.axis(n), &settings.Ink1Settings) << n;
    }
    EXPECT_EQ(&settings.axis(2), &settings.Ink2Settings);
    EXPECT_EQ(&constant.axis(3), &settings.Ink3Settings);
}

} // namespace
