// Tone values of single-ink ramps: dot area from densities and colour
// difference from paper.
#include "Octavane/ToneValues.h"
#include "Octavane/tests/OctavaneFixture.h"

#include "Imported/HueCoreShared/Library.h"
#include "Imported/HueKernelShared/Cgats.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <algorithm>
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
// are read under 45/0 whatever that default is. Murray-Davies dot areas do
// not change when a geometry adds the same share of surface light to every
// reading, so the geometry shows where a 45/0 reading has no light in the
// filter: that reading has no density, and under a sphere geometry it would.
TEST_F(OctavaneTest, DensitiesAre45To0AndColourDifferencesUnderTheLibrarysDefaultGeometry)
{
    const auto dropout = boost::make_shared<TCgats>(TCgats::FromText(
        "CGATS.17\nNUMBER_OF_FIELDS 8\nBEGIN_DATA_FORMAT\n"
        "SAMPLE_ID CMYK_C CMYK_M CMYK_Y CMYK_K LAB_L LAB_A LAB_B\nEND_DATA_FORMAT\nNUMBER_OF_SETS 5\nBEGIN_DATA\n"
        "1 0 0 0 0 95 0 -2\n2 25 0 0 0 80 -12 -15\n3 50 0 0 0 0 0 0\n4 75 0 0 0 62 -30 -38\n"
        "5 100 0 0 0 55 -37 -50\nEND_DATA\n"));
    ASSERT_TRUE(dropout->IsValid()) << dropout->GetErrorText();
    // By hand from the 45/0 readings: the red filter's density is that of X
    // against the paper's; the 50 % reading has no X, so no density.
    const double paper = xOfLab(95, 0), solid = xOfLab(55, -37);
    auto dotArea = [&](double x) { return (1.0 - x / paper) * 100.0 / (1.0 - solid / paper); };
    const std::vector<double> expected{0.0, dotArea(xOfLab(80, -12)), 0.0, dotArea(xOfLab(62, -30)), 100.0};
    ASSERT_GT(expected[1], 1.0);
    for (int geometry : {0, 1, 2}) {
        std::ofstream(m_dir / "cms" / "cms.ini") << "geometry=" << geometry << "\n";
        ASSERT_EQ(TCMS_GetDefaultGeometry(m_library), geometry);
        m_errors.clear();
        std::vector<double> in, out;
        densityToneValues(dropout, 0, &in, &out, 0);
        EXPECT_EQ(in, (std::vector<double>{0, 25, 50, 75, 100})) << geometry;
        ASSERT_EQ(out.size(), expected.size()) << geometry;
        for (size_t i = 0; i < out.size(); ++i)
            EXPECT_NEAR(out[i], expected[i], 1e-9) << geometry << " " << i;
        EXPECT_EQ(std::count(m_errors.begin(), m_errors.end(), "Error getting densities \n"), 1) << geometry;
    }
    // Under the gloss-including sphere the same reading sees the surface's
    // light: its density is there, above the solid's.
    const std::unique_ptr<TOneMeasurement> paper1(dropout->GetMeasurement(0, 0, 0, 0, TMeasGeom(1)));
    const std::unique_ptr<TOneMeasurement> none1(dropout->GetMeasurement(0, 2, 0, 0, TMeasGeom(1)));
    const std::unique_ptr<TOneMeasurement> none0(dropout->GetMeasurement(0, 2, 0, 0, TMeasGeom(0)));
    ASSERT_TRUE(paper1 && none1 && none0);
    double d[4] = {0, 0, 0, 0};
    EXPECT_NE(none0->GetDensities(0, paper1.get(), 0, 0, d, nullptr), 0);
    EXPECT_EQ(none1->GetDensities(0, paper1.get(), 0, 0, d, nullptr), 0);
    EXPECT_GT(d[0], -std::log10(solid / paper));

    const auto chart = rampChart();
    const std::vector<int> ramp = singleInkRampSamples(chart, 0);
    const double white[3] = {0.9642, 1.0, 0.8249};
    auto labUnder = [&](int sample, int geometry, double lab[3]) {
        const std::unique_ptr<TOneMeasurement> m(chart->GetMeasurement(0, sample, 0, 0, TMeasGeom(geometry)));
        ASSERT_TRUE(m);
        m->GetLab(0, 0, white, lab);
    };
    for (int geometry : {1, 2}) {
        std::ofstream(m_dir / "cms" / "cms.ini") << "geometry=" << geometry << "\n";
        ASSERT_EQ(TCMS_GetDefaultGeometry(m_library), geometry);
        std::vector<double> in, out;
        deltaEToneValues(chart, 0, &in, &out);
        ASSERT_EQ(out.size(), ramp.size());
        double paperLab[3], solidLab[3], quarter[3];
        labUnder(ramp.front(), geometry, paperLab);
        labUnder(ramp.back(), geometry, solidLab);
        labUnder(ramp[1], geometry, quarter);
        EXPECT_NEAR(out[1], cie76(paperLab, quarter) * 100.0 / cie76(paperLab, solidLab), 1e-9) << geometry;
        // The same ramp under 45/0 gives another scale, so the geometry
        // shows in the result.
        labUnder(ramp.front(), 0, paperLab);
        labUnder(ramp.back(), 0, solidLab);
        labUnder(ramp[1], 0, quarter);
        EXPECT_GT(std::abs(out[1] - cie76(paperLab, quarter) * 100.0 / cie76(paperLab, solidLab)), 1e-3) << geometry;
    }
}

} // namespace
