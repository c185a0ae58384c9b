#include "InkBooks/ReadingSpectrum.h"

#include "Imported/HueKernelShared/LabSpace.h"
#include "Imported/HueKernelShared/Measurement.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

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

TEST(ReadingSpectrum, RefusesAColourNoReflectanceReaches)
{
    const double tooBright[3] = {100, -120, 120};
    EXPECT_FALSE(reflectanceForLab(tooBright));
}

} // namespace
