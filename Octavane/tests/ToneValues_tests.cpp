// Tone values of single-ink ramps: dot area from densities and colour
// difference from paper.
#include "Octavane/ToneValues.h"
#include "Octavane/tests/OctavaneFixture.h"

#include "Imported/HueCoreShared/Library.h"
#include "Imported/HueKernelShared/Cgats.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>

namespace {

using OctavaneTest::OctavaneTest;

boost::shared_ptr<TCgats> rampChart()
{
    auto chart = boost::make_shared<TCgats>((std::string(ZQ_TEST_DATA_DIR) + "/cyan-ramp.it8").c_str());
    EXPECT_TRUE(chart->IsValid()) << chart->GetErrorText();
    return chart;
}

// X of a D50 Lab value, as an independent oracle of the red-filter density.
double xOfLab(double l, double a)
{
    const double fy = (l + 16.0) / 116.0;
    const double fx = fy + a / 500.0;
    const double x = fx > 6.0 / 29.0 ? fx * fx * fx : 3.0 * (6.0 / 29.0) * (6.0 / 29.0) * (fx - 4.0 / 29.0);
    return 0.9642 * x;
}

double cie76(const double a[3], const double b[3])
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

TEST(ToneRamps, SamplesOfAChannelInTintOrderWithTheLaterPaper)
{
    const auto chart = rampChart();
    EXPECT_EQ(singleInkRampSamples(chart, 0), (std::vector<int>{7, 2, 1, 5, 3}));
    EXPECT_EQ(singleInkRampSamples(chart, 1), (std::vector<int>{7, 4}));
    EXPECT_EQ(singleInkRampSamples(chart, 3), std::vector<int>{7});
    EXPECT_TRUE(singleInkRampSamples(nullptr, 0).empty());
}

TEST_F(OctavaneTest, DensityToneValuesRunFromPaperToSolidByMurrayDavies)
{
    const auto chart = rampChart();
    std::vector<double> in, out;
    densityToneValues(chart, 0, &in, &out, 0);
    EXPECT_EQ(in, (std::vector<double>{0, 25, 50, 75, 100}));
    ASSERT_EQ(out.size(), 5u);
    EXPECT_DOUBLE_EQ(out.front(), 0.0);
    EXPECT_DOUBLE_EQ(out.back(), 100.0);
    for (size_t i = 1; i < out.size(); ++i)
        EXPECT_GT(out[i], out[i - 1]) << i;
    const double paper = xOfLab(95, 0), solid = xOfLab(55, -37), half = xOfLab(70, -22);
    const double expected = (1.0 - half / paper) * 100.0 / (1.0 - solid / paper);
    EXPECT_NEAR(out[2], expected, 1e-6);
    // The solid's densest filter for a cyan ramp is the red one.
    std::vector<double> in2, out2;
    densityToneValues(chart, 0, &in2, &out2, 9);
    EXPECT_EQ(out2, out);
    densityToneValues(chart, 0, nullptr, &out2, 0);
    EXPECT_EQ(out2, out);
}

TEST_F(OctavaneTest, DeltaEToneValuesScaleTheLargestDifferenceTo100)
{
    const auto chart = rampChart();
    std::vector<double> in, out;
    deltaEToneValues(chart, 0, &in, &out);
    EXPECT_EQ(in, (std::vector<double>{0, 25, 50, 75, 100}));
    ASSERT_EQ(out.size(), 5u);
    EXPECT_DOUBLE_EQ(out.front(), 0.0);
    EXPECT_NEAR(out.back(), 100.0, 1e-9);
    const double paper[3] = {95, 0, -2}, quarter[3] = {80, -12, -15}, solid[3] = {55, -37, -50};
    EXPECT_NEAR(out[1], cie76(paper, quarter) * 100.0 / cie76(paper, solid), 1e-3);
}

TEST_F(OctavaneTest, RampsDarkerThanTheirSolidAreCappedAndRampsWithoutScaleGiveNothing)
{
    const std::string head = "CGATS.17\nNUMBER_OF_FIELDS 8\nBEGIN_DATA_FORMAT\n"
                             "SAMPLE_ID CMYK_C CMYK_M CMYK_Y CMYK_K LAB_L LAB_A LAB_B\nEND_DATA_FORMAT\n";
    const auto darker = boost::make_shared<TCgats>(
        TCgats::FromText(head
                         + "NUMBER_OF_SETS 3\nBEGIN_DATA\n1 0 0 0 0 95 0 0\n2 0 0 0 50 40 0 0\n"
                           "3 0 0 0 100 50 0 0\nEND_DATA\n"));
    std::vector<double> in, out;
    densityToneValues(darker, 3, &in, &out, 3);
    EXPECT_EQ(out, (std::vector<double>{0.0, 100.0, 100.0}));
    const auto flat = boost::make_shared<TCgats>(
        TCgats::FromText(head + "NUMBER_OF_SETS 2\nBEGIN_DATA\n1 0 0 0 0 95 0 0\n2 0 0 0 100 95 0 0\nEND_DATA\n"));
    densityToneValues(flat, 3, &in, &out, 3);
    EXPECT_TRUE(in.empty());
    EXPECT_TRUE(out.empty());
    deltaEToneValues(flat, 3, &in, &out);
    EXPECT_TRUE(out.empty());
    const auto none = boost::make_shared<TCgats>(
        TCgats::FromText(head + "NUMBER_OF_SETS 1\nBEGIN_DATA\n1 50 50 0 0 95 0 0\nEND_DATA\n"));
    deltaEToneValues(none, 0, &in, &out);
    EXPECT_TRUE(in.empty());
}

// The library's default geometry is the one of colour differences; densities
// are read under 45/0 whatever that default is.
TEST_F(OctavaneTest, DensitiesAre45To0AndColourDifferencesUnderTheLibrarysDefaultGeometry)
{
    const auto chart = rampChart();
    const std::vector<int> ramp = singleInkRampSamples(chart, 0);
    const double white[3] = {0.9642, 1.0, 0.8249};
    auto labUnder = [&](int sample, int geometry, double lab[3]) {
        const std::unique_ptr<TOneMeasurement> m(chart->GetMeasurement(0, sample, 0, 0, TMeasGeom(geometry)));
        ASSERT_TRUE(m);
        m->GetLab(0, 0, white, lab);
    };
    std::vector<double> densityAt45To0, unused;
    densityToneValues(chart, 0, &unused, &densityAt45To0, 0);
    for (int geometry : {1, 2}) {
        std::ofstream(m_dir / "cms" / "cms.ini") << "geometry=" << geometry << "\n";
        ASSERT_EQ(TCMS_GetDefaultGeometry(m_library), geometry);
        std::vector<double> in, out;
        densityToneValues(chart, 0, &in, &out, 0);
        EXPECT_EQ(out, densityAt45To0) << geometry;
        deltaEToneValues(chart, 0, &in, &out);
        ASSERT_EQ(out.size(), ramp.size());
        double paper[3], solid[3], quarter[3];
        labUnder(ramp.front(), geometry, paper);
        labUnder(ramp.back(), geometry, solid);
        labUnder(ramp[1], geometry, quarter);
        EXPECT_NEAR(out[1], cie76(paper, quarter) * 100.0 / cie76(paper, solid), 1e-9) << geometry;
        // The same ramp under 45/0 gives another scale, so the geometry
        // shows in the result.
        labUnder(ramp.front(), 0, paper);
        labUnder(ramp.back(), 0, solid);
        labUnder(ramp[1], 0, quarter);
        EXPECT_GT(std::abs(out[1] - cie76(paper, quarter) * 100.0 / cie76(paper, solid)), 1e-3) << geometry;
    }
    // Under the sphere geometry the densities would differ too.
    const std::unique_ptr<TOneMeasurement> paper0(chart->GetMeasurement(0, ramp.front(), 0, 0, TMeasGeom(0)));
    const std::unique_ptr<TOneMeasurement> half0(chart->GetMeasurement(0, ramp[2], 0, 0, TMeasGeom(0)));
    const std::unique_ptr<TOneMeasurement> paper1(chart->GetMeasurement(0, ramp.front(), 0, 0, TMeasGeom(1)));
    const std::unique_ptr<TOneMeasurement> half1(chart->GetMeasurement(0, ramp[2], 0, 0, TMeasGeom(1)));
    double d0[4], d1[4];
    ASSERT_EQ(half0->GetDensities(0, paper0.get(), 0, 0, d0, nullptr), 0);
    ASSERT_EQ(half1->GetDensities(0, paper1.get(), 0, 0, d1, nullptr), 0);
    EXPECT_GT(std::abs(d0[0] - d1[0]), 1e-3);
}

} // namespace
