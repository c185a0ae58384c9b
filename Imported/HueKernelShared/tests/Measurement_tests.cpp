#include "Imported/HueKernelShared/Measurement.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(Measurement, WhiteOfD50AndTheStandardObserverIsTheD50WhitePoint)
{
    double white[3];
    TIlluminantAndObserver(TCMS_ILLUMINANT_D50, TCMS_OBSERVER_2DEG, 36).GetXYZWhite(white);
    EXPECT_NEAR(white[0], 0.9642, 0.004);
    EXPECT_DOUBLE_EQ(white[1], 1.0);
    EXPECT_NEAR(white[2], 0.8249, 0.004);
}

struct SpectrumCase
{
    double level;     // flat reflectance
    double expectedL; // CIE L* of that reflectance
};

TEST(Measurement, FlatSpectraAreNeutralGreysOfTheirLightness)
{
    const SpectrumCase cases[] = {{1.0, 100.0}, {0.18, 49.496}, {0.0, 0.0}};
    TIlluminantAndObserver io(TCMS_ILLUMINANT_D50, TCMS_OBSERVER_2DEG, 36);
    double white[3];
    io.GetXYZWhite(white);
    for (const auto& c : cases) {
        const TOneMeasurement m = TOneMeasurement::FromSpectrum(std::vector<double>(36, c.level));
        ASSERT_NE(m.GetSpectralData(), nullptr);
        double lab[3];
        m.GetLab(TCMS_ILLUMINANT_D50, TCMS_OBSERVER_2DEG, white, lab);
        EXPECT_NEAR(lab[0], c.expectedL, 0.01) << c.level;
        EXPECT_NEAR(lab[1], 0.0, 1e-6) << c.level;
        EXPECT_NEAR(lab[2], 0.0, 1e-6) << c.level;
    }
}

TEST(Measurement, LongWavelengthReflectorIsRedAndXyzOnlyMeasurementHasNoSpectrum)
{
    std::vector<double> red(36, 0.05);
    for (int i = 22; i < 36; ++i) // 600 nm and above
        red[i] = 0.85;
    double white[3];
    TIlluminantAndObserver(TCMS_ILLUMINANT_D50, TCMS_OBSERVER_2DEG, 36).GetXYZWhite(white);
    double lab[3];
    TOneMeasurement::FromSpectrum(red).GetLab(TCMS_ILLUMINANT_D50, TCMS_OBSERVER_2DEG, white, lab);
    EXPECT_GT(lab[1], 40.0);
    EXPECT_GT(lab[2], 20.0);

    const double xyz[3] = {white[0], 1.0, white[2]};
    const TOneMeasurement m = TOneMeasurement::FromXYZ(xyz);
    EXPECT_EQ(m.GetSpectralData(), nullptr);
    m.GetLab(TCMS_ILLUMINANT_D50, TCMS_OBSERVER_2DEG, white, lab);
    EXPECT_NEAR(lab[0], 100.0, 1e-9);
}

// A colour given by XYZ gets a smooth spectrum of that colour: flat for a
// grey, and of the colour's XYZ for one a reflectance can give; the
// measurement made of both keeps the XYZ as its colour.
TEST(Measurement, SmoothReflectanceGivesTheColourBackAndAGreyIsFlat)
{
    const TIlluminantAndObserver io(TCMS_ILLUMINANT_D50, TCMS_OBSERVER_2DEG, 36);
    double white[3];
    io.GetXYZWhite(white);
    const double grey[3] = {0.4 * white[0], 0.4, 0.4 * white[2]};
    const std::vector<double> flat = io.SmoothReflectance(grey);
    ASSERT_EQ(flat.size(), 36u);
    for (double r : flat)
        EXPECT_NEAR(r, 0.4, 1e-9);

    std::vector<double> reddish(36, 0.2);
    for (int i = 0; i < 36; ++i)
        reddish[std::size_t(i)] = 0.2 + 0.5 * i / 35.0;
    double xyz[3], back[3];
    io.SpectrumToXYZ(reddish.data(), xyz);
    const std::vector<double> smooth = io.SmoothReflectance(xyz);
    io.SpectrumToXYZ(smooth.data(), back);
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(back[c], xyz[c], 1e-9) << c;

    const TOneMeasurement both = TOneMeasurement::FromXYZAndSpectrum(xyz, std::vector<double>(36, 0.9));
    ASSERT_NE(both.GetSpectralData(), nullptr);
    EXPECT_DOUBLE_EQ(both.GetSpectralData()[0], 0.9);
    double lab[3], expected[3];
    both.GetLab(TCMS_ILLUMINANT_D50, TCMS_OBSERVER_2DEG, white, lab);
    TOneMeasurement::FromXYZ(xyz).GetLab(TCMS_ILLUMINANT_D50, TCMS_OBSERVER_2DEG, white, expected);
    for (int c = 0; c < 3; ++c)
        EXPECT_DOUBLE_EQ(lab[c], expected[c]) << c;
}

} // namespace
