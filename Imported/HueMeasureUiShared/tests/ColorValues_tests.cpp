/*
 * Checks that an RGB colour clamps its channels to 0..1, keeps an empty state apart from black,
 * and tints and blends as ink on paper does.
 */
#include "Imported/HueMeasureUiShared/ColorValues.h"

#include <gtest/gtest.h>

using Measure::RGBValue;

TEST(RGBValue, StartsEmptyAndClampsWhatIsSet)
{
    RGBValue v;
    EXPECT_TRUE(v.isEmpty());
    v.set(-0.5, 0.25, 3.0);
    EXPECT_FALSE(v.isEmpty());
    EXPECT_DOUBLE_EQ(v.r(), 0.0);
    EXPECT_DOUBLE_EQ(v.g(), 0.25);
    EXPECT_DOUBLE_EQ(v.b(), 1.0);
}

TEST(RGBValue, TintsTowardsPaperWhite)
{
    const RGBValue cyan(0.0, 0.6, 1.0);
    struct Case
    {
        double percent, r, g;
    };
    // A tint moves each channel from 1 towards its own value: at 50 percent red 0.0 gives 0.5 and
    // green 0.6 gives 1 - 0.5 * 0.4 = 0.8.
    for (const Case c : {Case{0.0, 1.0, 1.0}, Case{100.0, 0.0, 0.6}, Case{50.0, 0.5, 0.8}}) {
        const RGBValue t = cyan.percentage(c.percent);
        EXPECT_DOUBLE_EQ(t.r(), c.r) << c.percent;
        EXPECT_DOUBLE_EQ(t.g(), c.g) << c.percent;
        EXPECT_DOUBLE_EQ(t.b(), 1.0) << c.percent;
    }
    EXPECT_TRUE(RGBValue().percentage(50.0).isEmpty());
}

TEST(RGBValue, BlendsLikeInksMultiplying)
{
    RGBValue v(0.5, 1.0, 0.8);
    v.blendWith(RGBValue(0.5, 0.5, 1.0));
    EXPECT_DOUBLE_EQ(v.r(), 0.25);
    EXPECT_DOUBLE_EQ(v.g(), 0.5);
    EXPECT_DOUBLE_EQ(v.b(), 0.8);
    RGBValue half(1.0, 1.0, 1.0);
    half.blendWith(RGBValue(0.0, 0.0, 0.0), 0.5);
    EXPECT_DOUBLE_EQ(half.r(), 0.5);
    RGBValue kept(0.3, 0.3, 0.3);
    // An empty colour leaves the target alone, where black would take it to 0.
    kept.blendWith(RGBValue());
    EXPECT_DOUBLE_EQ(kept.r(), 0.3);
}
