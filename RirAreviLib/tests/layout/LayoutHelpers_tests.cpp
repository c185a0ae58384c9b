// Small helpers of the page layouts: octal code digits and the polygon
// winding angle.
#include <gtest/gtest.h>

#include <stdexcept>

#include "RirAreviLib/documents/GraphicObject.h"
#include "RirAreviLib/layout/OctalDigits.h"

namespace {

TEST(LayoutHelpers, OctalDigits)
{
    // Each octal digit becomes a decimal one: 63 is 7 * 8 + 7 and gives 77. Literals with a
    // leading 0 are octal in C++, so 03000000000 would need the result 3000000000, which does not
    // fit an int32_t and gives -1, as a negative input does.
    const std::pair<int32_t, int32_t> cases[] = {{0, 0},
                                                 {7, 7},
                                                 {8, 10},
                                                 {9, 11},
                                                 {63, 77},
                                                 {64, 100},
                                                 {511, 777},
                                                 {4095, 7777},
                                                 {-1, -1},
                                                 {0777777777, 777777777},
                                                 {01000000000, 1000000000},
                                                 {03000000000, -1}};
    for (auto [n, digits] : cases)
        EXPECT_EQ(octalDigits(n), digits) << n;
    // The last octal digit and, below 64, the first.
    EXPECT_EQ(octalDigits(8) % 10, 0);
    EXPECT_EQ(octalDigits(8) / 10, 1);
    EXPECT_EQ(octalDigits(45) % 10, 5);
    EXPECT_EQ(octalDigits(45) / 10, 5);
}

TEST(LayoutHelpers, WindingAngle)
{
    const Polygone<WriteCMYK> square({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, CMYKColor());
    struct Case
    {
        ChartPoint at;
        double angle;
    };
    // Angles are summed without sign, so an outside point does not cancel to 0: from (20, 5) the
    // sides span 53.13, 28.07 and twice 12.53 degrees, 106.26 in all. A point on a side still
    // reaches 360, a corner only 180.
    const Case cases[] = {{{5, 5}, 360}, {{20, 5}, 106.2602047}, {{10, 5}, 360}, {{0, 0}, 180}};
    for (const auto& c : cases)
        EXPECT_NEAR(square.windingAngle(c.at), c.angle, 1e-6) << c.at.x << "," << c.at.y;
    // One point has no side to span an angle and gives 0, while a polygon without points throws.
    const Polygone<WriteCMYK> single({{3, 3}}, CMYKColor());
    EXPECT_EQ(single.windingAngle({1, 1}), 0);
    const Polygone<WriteCMYK> empty({}, CMYKColor());
    EXPECT_THROW(empty.windingAngle({1, 1}), std::out_of_range);
}

} // namespace
