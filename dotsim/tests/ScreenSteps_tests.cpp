/*
 * Checks the tables that link rip levels, screen steps and densities, using synthetic curves whose
 * right answers can be worked out by hand. Straight-line densities give exact or half-step
 * expectations, and a gain curve from densityCurve supplies the one case with no closed form, so
 * that one is judged by order, bounds and local step size. The last cases also depend on
 * process-wide state, captured stdout and a logical name, which each test has to put back.
 */
#include "dotsim/ScreenSteps.h"

#include "dotsim/DensityCurves.h"

#include "Imported/CommonDefsShared/LogicalNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

std::vector<double> identity(int n)
{
    std::vector<double> v(size_t(n) + 1);
    for (int i = 0; i <= n; ++i)
        v[size_t(i)] = i;
    return v;
}

// Densities of steps 0 to M on a straight line from 0 to L, M + 1 entries in all. M must not be 0,
// as the division would give NaN. With M = 20 and L = 255, step 10 gets 127.5.
std::vector<double> linearDensities(int M, int L)
{
    std::vector<double> v(size_t(M) + 1);
    for (int j = 0; j <= M; ++j)
        v[size_t(j)] = double(j) * L / M;
    return v;
}

} // namespace

TEST(IntensityMap, LinearScreenWithoutCompensationIsTheIdentity)
{
    auto m = dotsim::intensityMap(linearDensities(200, 255), identity(255));
    ASSERT_EQ(m.size(), 256u);
    for (int i = 0; i <= 255; ++i)
        EXPECT_EQ(m[size_t(i)], i);
}

TEST(IntensityMap, DotGainIsCompensatedByLowerLevels)
{
    dotsim::DensityInputs in;
    in.gammaValue = 900; // gain
    in.hasBlock = true;
    in.maxLevel = 255;
    in.gamPix = 256;
    std::vector<double> S;
    ASSERT_EQ(dotsim::densityCurve(in, S), 0);
    auto m = dotsim::intensityMap(S, identity(255));
    EXPECT_EQ(m[0], 0);
    EXPECT_NEAR(S[size_t(m[255])], 255.0, 1e-9); // the first step that prints solid
    for (int i = 1; i <= 255; ++i) {
        EXPECT_GE(m[size_t(i)], m[size_t(i - 1)]) << i;
        EXPECT_LE(m[size_t(i)], i) << i;
        // The chosen step prints within a step of the wanted tone.
        const int c = m[size_t(i)];
        // The end steps are left out because they lack a neighbour on one side, and S[c - 1] or
        // S[c + 1] would index outside the curve.
        if (c > 0 && c < 255) {
            const double step = std::max(S[size_t(c)] - S[size_t(c - 1)], S[size_t(c + 1)] - S[size_t(c)]);
            EXPECT_LE(std::abs(S[size_t(c)] - i), step + 1e-9) << i;
        }
    }
    EXPECT_LT(m[128], 128);
}

TEST(ScreenSteps, InvertTheDensitiesAndKeepTheEnds)
{
    auto x = dotsim::screenStepsFromDensities(identity(255), linearDensities(200, 255), 0);
    ASSERT_EQ(x.size(), 256u);
    EXPECT_EQ(x[0], 0.0);
    EXPECT_EQ(x[255], 200.0);
    // Half a step is the most that rounding to a whole step can cost: level 1 wants 0.784.
    for (int i = 0; i <= 255; ++i)
        EXPECT_NEAR(x[size_t(i)], 200.0 * i / 255, 0.5 + 1e-9) << i;
    // Interpolated steps with dither mode 2 are exact on a linear screen.
    auto exact = dotsim::screenStepsFromDensities(identity(255), linearDensities(200, 255), 2);
    for (int i = 1; i < 255; ++i)
        EXPECT_NEAR(exact[size_t(i)], 200.0 * i / 255, 1e-9) << i;
}

TEST(ScreenSteps, DitherModeOneSpreadsRunsOfEqualSteps)
{
    // A coarse screen: several rip levels share a step.
    auto x = dotsim::screenStepsFromDensities(identity(255), linearDensities(20, 255), 1);
    for (int i = 1; i <= 255; ++i)
        EXPECT_GE(x[size_t(i)], x[size_t(i - 1)] - 1e-9) << i;
    // One step covers 12.75 levels here, so plain rounding would make most neighbours equal.
    int equal = 0;
    for (int i = 2; i < 254; ++i)
        equal += std::abs(x[size_t(i)] - x[size_t(i - 1)]) < 1e-10;
    EXPECT_LT(equal, 5);
}

TEST(ScreenSteps, TraceTheStepsBeforeAndAfterDithering)
{
    // Steps of a coarse screen: rip level 128 of 255 lies between screen
    // steps 10 and 11 of 20, and its density between theirs.
    ::testing::internal::CaptureStdout();
    dotsim::screenStepsFromDensities(identity(255), linearDensities(20, 255), 1, 4);
    // Fetched before any ASSERT, since an early return would leave stdout captured for later
    // tests.
    const std::string out = ::testing::internal::GetCapturedStdout();
    const size_t before = out.find("Screensteps before dithering");
    const size_t after = out.find("Screensteps after dithering");
    ASSERT_NE(before, std::string::npos) << out;
    ASSERT_NE(after, std::string::npos) << out;
    EXPECT_LT(before, after);
    // Searching from the second heading skips the line for the same level in the first list.
    const size_t line = out.find("ripstep 128  density 128.000000  screenstep ", after);
    ASSERT_NE(line, std::string::npos);
    double step = 0, density = 0;
    ASSERT_EQ(std::sscanf(out.c_str() + line, "ripstep 128  density 128.000000  screenstep %lf  screendens %lf", &step,
                          &density),
              2);
    EXPECT_NEAR(density, step * 255.0 / 20, 1e-3); // interpolated on the linear screen
}

TEST(FlipValues, IdentityRipRoundsTheScreenSteps)
{
    auto f = dotsim::gamdens_to_flipvalmap(identity(255), {}, 255, 255);
    for (int j = 0; j <= 255; ++j)
        EXPECT_EQ(f[size_t(j)], j);
    auto coarse = dotsim::gamdens_to_flipvalmap({}, {}, 10, 255);
    EXPECT_EQ(coarse[10], 255);
    // 1 * 255 / 10 = 25.5, which rounds up.
    EXPECT_EQ(coarse[1], 26);
}

TEST(FlipValues, ZeroMappingDecidesWhenZeroDensityStepsTurnOn)
{
    std::vector<double> r = {0, 10, 20, 30};
    std::vector<double> s = {0, 0, 15, 25, 40};
    // Each screen step gets the first rip step at least as dense: 15 gives 2, and 40 exceeds them
    // all and gives 4. Step 1, with density 0, is the ambiguous one.
    auto f = dotsim::gamdens_to_flipvalmap(r, s, 4, 3);
    EXPECT_EQ(f, (std::vector<int>{0, 1, 2, 3, 4}));
    deflognam("GAMMA_ZERO_MAPPING", "0");
    f = dotsim::gamdens_to_flipvalmap(r, s, 4, 3);
    EXPECT_EQ(f, (std::vector<int>{0, 0, 2, 3, 4}));
    // EXPECT rather than ASSERT above lets this run even after a mismatch, so the setting does not
    // reach other tests.
    deflognam("GAMMA_ZERO_MAPPING", nullptr);
}
