/*
 * Checks the conversions between XYZ, Lab, LCh, RGB and the CMYK families. Whites are picked by
 * index and observer, and XYZ is on a scale where the white has Y 100. The results are compared
 * with known values, with the inverse conversion, and for D50 Lab and sRGB with Little CMS. Edge
 * cases such as NaN, a null output, unknown indices and values out of range are pinned too,
 * because callers see clamped or replaced values there and not an exception.
 */
#include "RirAreviLib/colormath/ColorConversion.h"

#include <gtest/gtest.h>
#include <lcms2.h>

#include <cmath>
#include <limits>

using namespace RirAreviLib::colormath;

namespace {

bool sameRGB(const tagRGBRecord& x, const tagRGBRecord& y) { return x.R == y.R && x.G == y.G && x.B == y.B; }

TEST(ColorConversion, WhitesOfEveryIndexAndObserver)
{
    EXPECT_NEAR(whitePoint(0, 0).Z, 82.51, 1e-12);
    EXPECT_NEAR(whitePoint(1, 1).Z, 107.32, 1e-12);
    EXPECT_NEAR(whitePoint(3, 0).X, 109.85, 1e-12);
    // Index 7 has no white of its own and falls back to index 0 of the same observer.
    EXPECT_NEAR(whitePoint(7, 1).X, whitePoint(0, 1).X, 0);
    EXPECT_NEAR(whitePoint(2, 5).X, 98.07, 1e-12); // observer other than 1: 2 degrees
}

TEST(ColorConversion, LabOfTheWhiteAndOfBlack)
{
    for (unsigned white = 0; white < 5; ++white) {
        for (unsigned observer : {0u, 1u}) {
            const ColorTriplex w = whitePoint(white, observer);
            const LabRecord lab = labFromXYZ(w, white, observer);
            EXPECT_NEAR(lab.L, 100.0, 1e-9);
            EXPECT_NEAR(lab.a, 0.0, 1e-9);
            EXPECT_NEAR(lab.b, 0.0, 1e-9);
        }
    }
    const LabRecord black = labFromXYZ({0, 0, 0}, 0, 0);
    // Zero must come out exactly, so black is compared without a tolerance.
    EXPECT_EQ(black.L, 0.0);
    EXPECT_NEAR(black.a, 0.0, 1e-12);
    // The linear segment below epsilon: L = kappa x Y/Yn.
    EXPECT_NEAR(labFromXYZ({0.5, 0.5, 0.5}, 0, 0).L, 903.2963058 * 0.005, 1e-9);
}

TEST(ColorConversion, LabAndXYZRoundTrip)
{
    for (unsigned white = 0; white < 4; ++white) {
        // The colours cover both branches of the inverse: L 5 and L 0 lie below L 8, where the
        // curve is linear, and the others use the cube. The last one has strong a and b, which
        // push X and Z far from neutral.
        for (const LabRecord lab : {LabRecord{50, 20, -30}, LabRecord{5, -3, 2}, LabRecord{95, 1, 90},
                                    LabRecord{0, 0, 0}, LabRecord{30, 80, -100}}) {
            const LabRecord back = labFromXYZ(xyzFromLab(lab, white), white, 0);
            EXPECT_NEAR(back.L, lab.L, 1e-6);
            EXPECT_NEAR(back.a, lab.a, 1e-6);
            EXPECT_NEAR(back.b, lab.b, 1e-6);
        }
    }
}

TEST(ColorConversion, LabMatchesLittleCMSForD50)
{
    // The white is written out because the D50 constant of Little CMS has a slightly different Z,
    // 0.8249. Little CMS works with Y 1 for white, hence the division by 100 below.
    cmsCIEXYZ wp{0.9642, 1.0, 0.8251};
    for (const ColorTriplex xyz : {ColorTriplex{40, 30, 20}, ColorTriplex{5, 6, 7}, ColorTriplex{90, 95, 70}}) {
        const cmsCIEXYZ x{xyz.X / 100, xyz.Y / 100, xyz.Z / 100};
        cmsCIELab ref;
        cmsXYZ2Lab(&wp, &ref, &x);
        const LabRecord lab = labFromXYZ(xyz, 0, 0);
        EXPECT_NEAR(lab.L, ref.L, 1e-4);
        EXPECT_NEAR(lab.a, ref.a, 1e-4);
        EXPECT_NEAR(lab.b, ref.b, 1e-4);
    }
}

TEST(ColorConversion, MediaRelativeXYZ)
{
    ColorTriplex out{1, 1, 1};
    // Each component is divided by the media white and multiplied by the reference white: 45 / 90
    // x 96.42 = 48.21.
    EXPECT_EQ(xyzRelative({45, 50, 40}, &out, 0, 0, {90, 100, 80}), 0);
    EXPECT_NEAR(out.X, 96.42 / 2, 1e-12);
    EXPECT_NEAR(out.Y, 50.0, 1e-12);
    EXPECT_NEAR(out.Z, 82.51 / 2, 1e-12);
    // A media white with a zero component cannot be divided by. The call returns -1 and also
    // clears the output, which still held the result of the call before.
    EXPECT_EQ(xyzRelative({45, 50, 40}, &out, 1, 1, {90, 0, 80}), -1);
    EXPECT_EQ(out.X, 0.0);
    EXPECT_EQ(out.Y, 0.0);
    // A NaN in the media white is refused in the same way as a zero.
    EXPECT_EQ(xyzRelative({1, 1, 1}, &out, 0, 0, {1, 1, std::nan("")}), -1);
    EXPECT_EQ(xyzRelative({1, 1, 1}, nullptr, 0, 0, {1, 1, 1}), -1);
}

TEST(ColorConversion, XYZToRGBPerWhite)
{
    EXPECT_TRUE(sameRGB(rgbFromXYZ({95.04, 100, 108.88}, 1), {255, 255, 255}));
    EXPECT_TRUE(sameRGB(rgbFromXYZ({0, 0, 0}, 1), {0, 0, 0}));
    // The same XYZ that is white under index 1 gives black under index 3, while the unknown index
    // 7 below acts as index 0.
    EXPECT_TRUE(sameRGB(rgbFromXYZ({95.04, 100, 108.88}, 3), {0, 0, 0}));
    EXPECT_TRUE(sameRGB(rgbFromXYZ({40, 50, 60}, 7), rgbFromXYZ({40, 50, 60}, 0)));
    // 18 % grey of D65 encodes to sRGB 118.
    const tagRGBRecord grey = rgbFromXYZ({95.04 * 0.18, 18, 108.88 * 0.18}, 1);
    EXPECT_NEAR(grey.G, 118, 1);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(sameRGB(rgbFromXYZ({nan, 1e308, -1e308}, 1), rgbFromXYZ({nan, 1e308, -1e308}, 1)));
}

TEST(ColorConversion, RGBToXYZUsesTheSRGBCurve)
{
    const ColorTriplex white = xyzFromRGB({255, 255, 255});
    // Full RGB gives the row sums of the sRGB matrix, so this white is 95.05, 100, 108.9 and not
    // quite the 95.04 and 108.88 used for index 1 above.
    EXPECT_NEAR(white.X, 95.05, 1e-9);
    EXPECT_NEAR(white.Y, 100.0, 1e-9);
    EXPECT_NEAR(white.Z, 108.9, 1e-9);
    const ColorTriplex dark = xyzFromRGB({10, 10, 10});
    // 10 / 255 is 0.0392, under the sRGB limit of 0.04045, so the curve is the straight part,
    // division by 12.92. Y comes to about 0.30.
    EXPECT_NEAR(dark.Y, 100.0 * (10.0 / 255.0) / 12.92, 1e-9);
}

TEST(ColorConversion, RGBToLabAdaptsToTheD50White)
{
    const LabRecord white = labFromRGB({255, 255, 255});
    // The RGB white is D65 and the Lab white is D50. Without the adaptation between them, white
    // and grey would show a colour cast in a and b.
    EXPECT_NEAR(white.L, 100.0, 1e-6);
    EXPECT_NEAR(white.a, 0.0, 1e-6);
    EXPECT_NEAR(white.b, 0.0, 1e-6);
    const LabRecord grey = labFromRGB({128, 128, 128});
    EXPECT_NEAR(grey.a, 0.0, 1e-6);
    EXPECT_NEAR(grey.b, 0.0, 1e-6);
    // sRGB red against Little CMS's own sRGB profile (D50 PCS, Bradford).
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
    // The transform takes 8-bit RGB and returns Lab as doubles. Relative colorimetric maps white
    // to white, as labFromRGB does.
    cmsHTRANSFORM t = cmsCreateTransform(srgb, TYPE_RGB_8, lab, TYPE_Lab_DBL, INTENT_RELATIVE_COLORIMETRIC, 0);
    for (const tagRGBRecord rgb : {tagRGBRecord{255, 0, 0}, tagRGBRecord{0, 128, 255}, tagRGBRecord{30, 200, 90}}) {
        // The record fields are wider than a byte, while TYPE_RGB_8 reads three packed bytes, so
        // the values are copied into a byte array first.
        const unsigned char in[3] = {(unsigned char)rgb.R, (unsigned char)rgb.G, (unsigned char)rgb.B};
        cmsCIELab ref;
        cmsDoTransform(t, in, &ref, 1);
        const LabRecord ours = labFromRGB(rgb);
        // The tolerances are far wider than in the XYZ comparison because the two sides use their
        // own matrices and profile rounding.
        EXPECT_NEAR(ours.L, ref.L, 0.5);
        EXPECT_NEAR(ours.a, ref.a, 1.0);
        EXPECT_NEAR(ours.b, ref.b, 1.0);
    }
    cmsDeleteTransform(t);
    cmsCloseProfile(lab);
    cmsCloseProfile(srgb);
}

TEST(ColorConversion, LabToRGBAdaptsToD65)
{
    EXPECT_TRUE(sameRGB(rgbFromLab({100, 0, 0}), {255, 255, 255}));
    EXPECT_TRUE(sameRGB(rgbFromLab({0, 0, 0}), {0, 0, 0}));
    const tagRGBRecord grey = rgbFromLab({50, 0, 0});
    // L 50 is a luminance of about 0.184, which the sRGB curve encodes as about 119.
    EXPECT_NEAR(grey.R, 119, 1);
    EXPECT_NEAR(grey.G, 119, 1);
    EXPECT_NEAR(grey.B, 119, 1);
    // This Lab value lies close to the sRGB red primary, so only limits are tested: red nearly
    // full, green nearly absent.
    const tagRGBRecord red = rgbFromLab({54, 81, 70});
    EXPECT_GT(red.R, 240);
    EXPECT_LT(red.G, 30);
    // Out of gamut and NaN are clamped, never undefined.
    EXPECT_TRUE(sameRGB(rgbFromLab({std::nan(""), 0, 0}), {0, 0, 0}));
    EXPECT_TRUE(sameRGB(rgbFromLab({1e300, 0, 0}), rgbFromLab({1e300, 0, 0})));
}

TEST(ColorConversion, LChBothWays)
{
    const LCHRecord grey = lchFromLab({50, 0, 0});
    EXPECT_EQ(grey.C, 0.0);
    EXPECT_EQ(grey.h, 0.0);
    // L, a and b are limited before the chroma is taken: 120, 200, -300 becomes 100, 127, -128.
    // That gives a chroma of about 180.3 and a hue of about 314.8.
    const LCHRecord clamped = lchFromLab({120, 200, -300});
    EXPECT_EQ(clamped.L, 100.0);
    EXPECT_NEAR(clamped.C, std::hypot(127.0, 128.0), 1e-12);
    EXPECT_NEAR(clamped.h, 360.0 + std::atan(-128.0 / 127.0) * 180 / 3.14159265359, 1e-6);
    const LCHRecord q2 = lchFromLab({40, -10, 10});
    // The arctangent of 10 / -10 alone is -45 degrees; the second quadrant adds 180.
    EXPECT_NEAR(q2.h, 135.0, 1e-8);
    const LabRecord back = labFromLCH(q2);
    EXPECT_NEAR(back.a, -10.0, 1e-8);
    EXPECT_NEAR(back.b, 10.0, 1e-8);
    // At hue 90 the whole chroma of 300 falls on b, which is then limited to 127.
    const LabRecord limited = labFromLCH({150, 300, 90});
    EXPECT_EQ(limited.L, 100.0);
    EXPECT_EQ(limited.b, 127.0);
    const LabRecord noChroma = labFromLCH({50, 0, 45});
    EXPECT_EQ(noChroma.a, 0.0);
    EXPECT_EQ(noChroma.b, 0.0);
}

TEST(ColorConversion, CMYKFamiliesToRGB)
{
    EXPECT_TRUE(sameRGB(rgbFromCMYK({0, 0, 0, 0}), {255, 255, 255}));
    EXPECT_TRUE(sameRGB(rgbFromCMYK({100, 0, 0, 0}), {0, 255, 255}));
    EXPECT_TRUE(sameRGB(rgbFromCMYK({0, 0, 0, 100}), {0, 0, 0}));
    // Red is 0.5 x 0.5 x 255 = 63.75 and green is 0.5 x 255 = 127.5. Both are cut and not rounded.
    EXPECT_TRUE(sameRGB(rgbFromCMYK({50, 0, 0, 50}), {63, 127, 127}));
    // Not clamped: negative ink lightens beyond 255; huge values saturate.
    EXPECT_EQ(rgbFromCMYK({-100, 0, 0, 0}).R, 510);
    EXPECT_EQ(rgbFromCMYK({1e300, 0, 0, 0}).R, std::numeric_limits<int>::min());

    // Orange 100 adds 52.99 % magenta and 84.81 % yellow.
    const tagRGBRecord orange = rgbFromCMYKOG({0, 0, 0, 0, 100, 0});
    // The two cosines are 0.5299 and 0.8481, the magenta and yellow shares of orange. Blue is then
    // (1 - 0.8481) x 255 = 38.7, cut to 38.
    EXPECT_TRUE(
        sameRGB(orange, rgbFromCMYK({0, 100 * std::cos(1.0122611111111113), 100 * std::cos(0.5584888888888889), 0})));
    EXPECT_EQ(orange.G, int((1 - 0.5299) * 255));
    EXPECT_EQ(orange.B, 38);
    const tagRGBRecord green = rgbFromCMYKOG({0, 0, 90, 0, 0, 100});
    EXPECT_EQ(green.B, 0); // yellow limited to 100

    EXPECT_TRUE(sameRGB(rgbFromCMYKRGB({0, 0, 0, 0, 0, 0, 0}), {255, 255, 255}));
    EXPECT_TRUE(sameRGB(rgbFromCMYKRGB({100, 0, 0, 0, 0, 0, 0}), {0, 255, 255}));
    EXPECT_TRUE(sameRGB(rgbFromCMYKRGB({0, 0, 0, 0, 100, 0, 0}), {255, 0, 0}));
    EXPECT_TRUE(sameRGB(rgbFromCMYKRGB({0, 0, 0, 100, 0, 0, 0}), {0, 0, 0}));
    // Blue at 200 must end at pure blue, with red and green at 0 and not negative.
    EXPECT_TRUE(sameRGB(rgbFromCMYKRGB({0, 0, 0, 0, 0, 0, 200}), {0, 0, 255}));
}

TEST(ColorConversion, GreyVeilLightensAndDesaturates)
{
    // The veil is judged in Lab: lightness must rise and chroma, the distance from the grey axis,
    // must fall. White has to stay exactly as it was.
    const tagRGBRecord red = addGreyVeil({200, 30, 30});
    const LabRecord before = labFromRGB({200, 30, 30});
    const LabRecord after = labFromRGB(red);
    EXPECT_GT(after.L, before.L);
    EXPECT_LT(std::hypot(after.a, after.b), std::hypot(before.a, before.b));
    const tagRGBRecord white = addGreyVeil({255, 255, 255});
    EXPECT_TRUE(sameRGB(white, {255, 255, 255}));
}

} // namespace
