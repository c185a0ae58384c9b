#include "Imported/HueKernelShared/Cgats.h"
#include "Imported/HueKernelShared/LabSpace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

struct FormulaCase
{
    int formula;
    double expected; // difference (not squared) of the pair below
};

TEST(LabSpace, GivesSquaredDifferencesByFormulaNumber)
{
    const double a[3] = {50.0, 10.0, -10.0}, b[3] = {52.0, 12.0, -7.0};
    // CIE76 by hand; the other formulas differ from it and vanish for equal
    // colours.
    const double cie76 = std::sqrt(4.0 + 4.0 + 9.0);
    EXPECT_NEAR(TLabSpace::CalcSquareDeltaEConvertedStatic(a, b, 0), cie76 * cie76, 1e-9);
    EXPECT_NEAR(TLabSpace::CalcSquareDeltaEConvertedStatic(a, b, 99), cie76 * cie76, 1e-9);
    for (int f : {1, 2, 3, 4}) {
        double d = TLabSpace::CalcSquareDeltaEConvertedStatic(a, b, f);
        EXPECT_GT(d, 0.0) << f;
        EXPECT_NE(d, cie76 * cie76) << f;
        EXPECT_EQ(TLabSpace::CalcSquareDeltaEConvertedStatic(a, a, f), 0.0) << f;
    }
    // CIE94 and CIEDE2000 weigh chroma differences down.
    for (int f : {1, 2})
        EXPECT_LT(TLabSpace::CalcSquareDeltaEConvertedStatic(a, b, f), cie76 * cie76) << f;
    // CMC 2:1 weighs lightness half as much as 1:1.
    EXPECT_LT(TLabSpace::CalcSquareDeltaEConvertedStatic(a, b, 4), TLabSpace::CalcSquareDeltaEConvertedStatic(a, b, 3));
}

TEST(LabSpace, TurnsWhiteIntoLightness100)
{
    const double white[3] = {0.9642, 1.0, 0.8249};
    TLabSpace space(white);
    double lab[3];
    space.XYZToLab(white, lab);
    EXPECT_NEAR(lab[0], 100.0, 1e-6);
    EXPECT_NEAR(lab[1], 0.0, 1e-6);
    EXPECT_NEAR(lab[2], 0.0, 1e-6);
    double back[3];
    space.LabToXYZ(lab, back);
    EXPECT_NEAR(back[1], 1.0, 1e-9);
}

TEST(LabSpace, GivesLightnessHueInRadiansAndChroma)
{
    // clang-format off
    const struct { double lab[3]; double lhc[3]; } cases[] = {
        {{50.0, 0.0, 50.0},   {50.0, M_PI / 2, 50.0}},
        {{60.0, 30.0, 0.0},   {60.0, 0.0, 30.0}},
        {{40.0, -3.0, -4.0},  {40.0, M_PI + std::atan2(4.0, 3.0), 5.0}},
        {{70.0, 0.0, -10.0},  {70.0, 1.5 * M_PI, 10.0}},
        {{100.0, 0.0, 0.0},   {100.0, 0.0, 0.0}},
    };
    // clang-format on
    for (const auto& c : cases) {
        double lhc[3] = {-1, -1, -1};
        TLabSpace::LabToLHC(c.lab, lhc);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(lhc[i], c.lhc[i], 1e-12) << c.lab[0] << " " << c.lab[1] << " " << c.lab[2] << " #" << i;
    }
}

TEST(LabSpace, TurnsLabIntoLightnessHueInRadiansAndChroma)
{
    // clang-format off
    const struct { double lab[3]; double lhc[3]; } cases[] = {
        {{50, 30, 40}, {50, 0.927295218, 50}},
        {{60, 0, 20}, {60, M_PI / 2, 20}},
        {{70, -10, 0}, {70, M_PI, 10}},
        {{40, 0, -25}, {40, 3 * M_PI / 2, 25}},
        {{80, 0, 0}, {80, 0, 0}},
    };
    // clang-format on
    for (const auto& c : cases) {
        double lhc[3], back[3];
        TLabSpace::LabToLHC(c.lab, lhc);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(lhc[i], c.lhc[i], 1e-6) << c.lab[1] << " " << c.lab[2];
        TLabSpace::LHCToLab(lhc, back);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(back[i], c.lab[i], 1e-9);
    }
}

TEST(Cgats, ReadsInkSetAndPatchCount)
{
    auto file = std::filesystem::temp_directory_path() / ("kernel-cgats-" + std::to_string(::getpid()) + ".it8");
    std::ofstream(file) << "CGATS.17\nINK_SET 7\nNUMBER_OF_FIELDS 2\nBEGIN_DATA_FORMAT\nSAMPLE_ID CMYK_C\n"
                           "END_DATA_FORMAT\nNUMBER_OF_SETS 3\nBEGIN_DATA\n1 0\n2 50\n3 100\nEND_DATA\n";
    TCgats good(file.c_str());
    EXPECT_TRUE(good.IsValid());
    // Unmarked, so the first numbering's 7: CMYKOG, today's 10.
    EXPECT_EQ(good.GetInkSetNumber(), 10);
    EXPECT_EQ(good.GetNrPatches(), 3);
    std::filesystem::remove(file);
    TCgats missing(file.c_str());
    EXPECT_FALSE(missing.IsValid());
    EXPECT_EQ(missing.GetInkSetNumber(), -1);
}

TEST(Cgats, GivesDeviceValuesAndMeasurementsOfItsRows)
{
    const TCgats chart = TCgats::FromText("CGATS.17\nNUMBER_OF_FIELDS 5\nBEGIN_DATA_FORMAT\n"
                                          "SAMPLE_ID CMYK_C LAB_L LAB_A LAB_B\nEND_DATA_FORMAT\nNUMBER_OF_SETS 2\n"
                                          "BEGIN_DATA\n1 0 100 0 0\n2 40 50 -20 -30\nEND_DATA\n");
    ASSERT_TRUE(chart.IsValid());
    EXPECT_EQ(chart.GetNrSamples(0), 2);
    EXPECT_EQ(chart.GetNrSamples(1), 0);
    // One process colour: only the first value is written.
    EXPECT_EQ(chart.GetNrProcessColors(0), 1);
    double values[4] = {9, 9, 9, 9};
    ASSERT_EQ(chart.GetCoordinates(0, 1, values), 0);
    EXPECT_EQ(values[0], 40.0);
    EXPECT_EQ(values[1], 9.0);
    EXPECT_EQ(chart.GetCoordinates(0, 2, values), -1);
    const std::unique_ptr<TOneMeasurement> paper(chart.GetMeasurement(0, 0, 0, 0, TMeasGeom(0)));
    const std::unique_ptr<TOneMeasurement> tint(chart.GetMeasurement(0, 1, 0, 0, TMeasGeom(0)));
    ASSERT_TRUE(paper && tint);
    const double white[3] = {0.9642, 1.0, 0.8249};
    double lab[3];
    tint->GetLab(0, 0, white, lab);
    EXPECT_NEAR(lab[0], 50.0, 1e-6);
    EXPECT_NEAR(lab[2], -30.0, 1e-6);
    double densities[4];
    int densest = -1;
    ASSERT_EQ(tint->GetDensities(0, paper.get(), 0, 0, densities, &densest), 0);
    // Y of L* 50 is 0.1842: the green and visual densities.
    EXPECT_NEAR(densities[1], -std::log10(0.18419), 1e-4);
    EXPECT_EQ(densities[1], densities[3]);
    EXPECT_EQ(densest, 0);
    EXPECT_EQ(chart.GetMeasurement(0, 5, 0, 0, TMeasGeom(0)), nullptr);
}

struct GeometryCase
{
    int geometry;
    double y; // Y of the sample measured under it; negative: no measurement
};

TEST(Cgats, MeasuresASampleUnderTheGeometryItIsAskedFor)
{
    const TCgats chart = TCgats::FromText("CGATS.17\nNUMBER_OF_FIELDS 5\nBEGIN_DATA_FORMAT\n"
                                          "SAMPLE_ID CMYK_C XYZ_X XYZ_Y XYZ_Z\nEND_DATA_FORMAT\nNUMBER_OF_SETS 1\n"
                                          "BEGIN_DATA\n1 100 20 30 50\nEND_DATA\n");
    ASSERT_TRUE(chart.IsValid());
    // 45/0 as the chart holds it; the sphere geometries add 4 % and 1 % of
    // the white that the surface reflects.
    const GeometryCase cases[] = {
        {0, 0.30}, {1, 0.96 * 0.30 + 0.04}, {2, 0.99 * 0.30 + 0.01}, {3, -1.0}, {-1, -1.0},
    };
    for (const GeometryCase& c : cases) {
        const std::unique_ptr<TOneMeasurement> m(chart.GetMeasurement(0, 0, 0, 0, TMeasGeom(c.geometry)));
        if (c.y < 0.0) {
            EXPECT_EQ(m, nullptr) << c.geometry;
            continue;
        }
        ASSERT_TRUE(m) << c.geometry;
        double densities[4];
        ASSERT_EQ(m->GetDensities(0, nullptr, 0, 0, densities, nullptr), 0);
        EXPECT_NEAR(densities[1], -std::log10(c.y), 1e-9) << c.geometry;
        const double share = (0.30 - c.y) / (0.30 - 1.0);
        EXPECT_NEAR(densities[0], -std::log10(((1.0 - share) * 0.20 + share * 0.9642) / 0.9642), 1e-9) << c.geometry;
    }
}

} // namespace
