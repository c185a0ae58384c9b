/*
 * Checks the making of a reflectance spectrum for a colour known only by its Lab values. The main
 * test is a round trip: the spectrum is turned back into Lab under D50 and the 2 degree observer
 * and must meet the reading within a delta E of 0.05. The same check is applied to the bare
 * function, with and without a shape to follow, and to a measurement upgraded from a reference.
 * Colours out of reach must yield no spectrum.
 */
#include "Imported/HueMeasureUiShared/ReadingSpectrum.h"
#include "Imported/HueMeasureUiShared/Measurement.h"

#include "Imported/HueKernelShared/LabSpace.h"
#include "Imported/HueKernelShared/Measurement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using Measure::reflectanceForLab;

// Gives the distance between a spectrum's colour and a Lab value. The white point comes from the
// same illuminant and observer as the conversion, as otherwise even a perfect match would show a
// difference. The library returns the square, hence the root.
double deltaE(const std::vector<double>& reflectance, const double lab[3])
{
    const TIlluminantAndObserver observer(TCMS_ILLUMINANT_D50, TCMS_OBSERVER_2DEG, kSpectralBands);
    double white[3], got[3];
    observer.GetXYZWhite(white);
    TOneMeasurement::FromSpectrum(reflectance).GetLab(TCMS_ILLUMINANT_D50, TCMS_OBSERVER_2DEG, white, got);
    return std::sqrt(TLabSpace::CalcSquareDeltaEConvertedStatic(got, lab, 0));
}

// A reflectance with a bump in the greens, as a green ink's.
std::vector<double> greenShape()
{
    // Band i stands for 380 + 10 * i nm, so the peak at 530 nm is band 15 with 0.08 + 0.5 = 0.58.
    // Far from it the curve sinks to the base of 0.08.
    std::vector<double> r(kSpectralBands);
    for (int i = 0; i < kSpectralBands; ++i) {
        const double nm = 380.0 + 10.0 * i;
        r[std::size_t(i)] = 0.08 + 0.5 * std::exp(-std::pow((nm - 530.0) / 40.0, 2.0));
    }
    return r;
}

TEST(ReadingSpectrum, GivesASmoothReflectanceOfTheReadColour)
{
    // clang-format off
    const struct { const char* what; double lab[3]; } cases[] = {
        {"light green",  {82.6, -31.9, 9.9}},
        {"saturated lime", {80, -40, 70}},
        {"signal red",   {48, 68, 45}},
        {"deep blue",    {30, 20, -55}},
        {"paper",        {95, 0, -2}},
        {"near black",   {12, 0.5, 0.5}},
        {"mid grey",     {50, 0, 0}},
    };
    // clang-format on
    const TIlluminantAndObserver observer(TCMS_ILLUMINANT_D50, TCMS_OBSERVER_2DEG, kSpectralBands);
    double white[3];
    observer.GetXYZWhite(white);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<std::vector<double>> r = reflectanceForLab(c.lab);
        // The result is optional, so it is asserted before it is dereferenced below.
        ASSERT_TRUE(r);
        ASSERT_EQ(r->size(), std::size_t(kSpectralBands));
        double lab[3];
        TOneMeasurement::FromSpectrum(*r).GetLab(TCMS_ILLUMINANT_D50, TCMS_OBSERVER_2DEG, white, lab);
        EXPECT_LT(std::sqrt(TLabSpace::CalcSquareDeltaEConvertedStatic(lab, c.lab, 0)), 0.05);
        for (double v : *r) {
            EXPECT_GT(v, 0.0);
            EXPECT_LE(v, 1.0);
        }
        // No band jumps: neighbours lie within a fifth of the full range.
        for (std::size_t i = 1; i < r->size(); ++i)
            EXPECT_LT(std::fabs((*r)[i] - (*r)[i - 1]), 0.2) << i;
    }
}

TEST(ReadingSpectrum, KeepsTheFormOfAGivenShape)
{
    const std::vector<double> shape = greenShape();
    // The Lab values of the shape are computed first, as the reading that needs no correction.
    double own[3];
    {
        const TIlluminantAndObserver observer(TCMS_ILLUMINANT_D50, TCMS_OBSERVER_2DEG, kSpectralBands);
        double white[3];
        observer.GetXYZWhite(white);
        TOneMeasurement::FromSpectrum(shape).GetLab(TCMS_ILLUMINANT_D50, TCMS_OBSERVER_2DEG, white, own);
    }
    // The shape's own colour gives the shape back.
    const std::optional<std::vector<double>> same = reflectanceForLab(own, shape);
    ASSERT_TRUE(same);
    for (int i = 0; i < kSpectralBands; ++i)
        EXPECT_NEAR((*same)[std::size_t(i)], shape[std::size_t(i)], 1e-3) << i;
    // A reading a little off is the shape corrected by smooth bands: its
    // own colour, still peaking in the greens.
    const double off[3] = {own[0] - 3.0, own[1] + 4.0, own[2] - 2.0};
    // The reading is moved by (-3, 4, -2), about 5.4 units in Lab, so returning the shape
    // unchanged would fail the colour check.
    const std::optional<std::vector<double>> corrected = reflectanceForLab(off, shape);
    ASSERT_TRUE(corrected);
    EXPECT_LT(deltaE(*corrected, off), 0.05);
    // The difference of iterators is the band index. With the tolerance of 30 nm the peak may lie
    // at 500 to 560 nm, which is bands 12 to 18.
    const auto peak = std::max_element(corrected->begin(), corrected->end()) - corrected->begin();
    EXPECT_NEAR(380.0 + 10.0 * double(peak), 530.0, 30.0);
    // A shape of another band count is not used.
    const std::optional<std::vector<double>> plain = reflectanceForLab(off, std::vector<double>(31, 0.5));
    ASSERT_TRUE(plain);
    // Exact equality is meant: the unsuitable shape must lead to the same computation as no shape.
    EXPECT_EQ(*plain, *reflectanceForLab(off));
}

TEST(ReadingSpectrum, AnUpgradedReadingHasASpectrumOfItsOwnColour)
{
    const double reading[3] = {55.0, 1.0, 2.0};
    const struct
    {
        const char* what;
        std::vector<double> reference;
    } kCases[] = {{"spectral reference", std::vector<double>(kSpectralBands, 0.5)},
                  {"green reference", greenShape()},
                  {"reference of Lab values", {}}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        Measure::Measurement reference;
        // An empty vector marks the case whose reference has Lab values only; an upgrade has to
        // work without a reference spectrum too.
        if (c.reference.empty()) {
            const double lab[3] = {60.0, 10.0, -20.0};
            reference.set(lab);
        } else {
            reference = Measure::Measurement(TOneMeasurement::FromSpectrum(c.reference), "");
        }
        Measure::Measurement m;
        m.set(reading);
        ASSERT_TRUE(m.upgradeToSpectralMeasurement(nullptr, reference));
        ASSERT_EQ(m.spectrum().size(), std::size_t(kSpectralBands));
        EXPECT_LT(deltaE(m.spectrum(), reading), 0.05);
        // The tolerance is far tighter than the 0.05 allowed for the spectrum, so Lab values
        // recomputed from the spectrum would not be sure to pass.
        EXPECT_NEAR(m.lab().l(), 55.0, 1e-12) << "the reading keeps its values";
        ASSERT_TRUE(m.reference());
    }
    // A reading with a spectrum of its own keeps it.
    Measure::Measurement spectral(TOneMeasurement::FromSpectrum(std::vector<double>(kSpectralBands, 0.3)), "");
    // True is returned although there is nothing to add, and the green reference must not replace
    // the flat 0.3.
    ASSERT_TRUE(spectral.upgradeToSpectralMeasurement(
        nullptr, Measure::Measurement(TOneMeasurement::FromSpectrum(greenShape()), "")));
    EXPECT_EQ(spectral.spectrum(), std::vector<double>(kSpectralBands, 0.3));
    // A colour no reflectance reaches stays a reading of Lab values.
    const double tooBright[3] = {100, -120, 120};
    Measure::Measurement bright;
    bright.set(tooBright);
    // The upgrade reports success even when no spectrum can be made, so a caller has to look at
    // spectrum() to know whether there is one.
    ASSERT_TRUE(bright.upgradeToSpectralMeasurement(
        nullptr, Measure::Measurement(TOneMeasurement::FromSpectrum(greenShape()), "")));
    EXPECT_TRUE(bright.spectrum().empty());
}

TEST(ReadingSpectrum, RefusesAColourNoReflectanceReaches)
{
    // Lightness 100 asks for the full luminance of the white, which a reflectance of at most 1
    // reaches only by being 1 throughout. That is neutral, with a and b at 0, so such a strong
    // colour is impossible.
    const double tooBright[3] = {100, -120, 120};
    EXPECT_FALSE(reflectanceForLab(tooBright));
}

} // namespace
