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

} // namespace

TEST(TLABMeasurement, KeepsLabConditionsAndAtMostOneSpectrumOfBands)
{
    const double white[3] = {0.9642, 1.0, 0.8249};
    const TLABMeasurement plain(50.0, 1.0, -2.0, white, TMeasGeom(0), 0, TObserver(0));
    double lab[3];
    plain.GetLab(lab);
    EXPECT_EQ(lab[2], -2.0);
    EXPECT_TRUE(plain.GetSpectrum().empty());
    std::vector<double> spectrum(40, 0.5);
    const TLABMeasurement spectral(50.0, 1.0, -2.0, white, TMeasGeom(0), 0, TObserver(0), 40, spectrum.data());
    EXPECT_EQ(spectral.GetSpectrum().size(), std::size_t(kSpectralBands));
    const TLABMeasurement none(50.0, 1.0, -2.0, white, TMeasGeom(0), 0, TObserver(0), 3, nullptr);
    EXPECT_TRUE(none.GetSpectrum().empty());
    double w[3];
    spectral.GetWhite(w);
    EXPECT_EQ(w[2], 0.8249);
}
