/*
 * Solves linear systems in place with gaussjordan and checks both of its results: the right side
 * is replaced by the solution and the matrix by its inverse. A worked two by two case gives known
 * numbers, a zero row gives the singular code, and random systems are checked by multiplying back.
 * Since solving overwrites its input, each solve gets a fresh System.
 */
#include "dotsim/GaussJordan.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// Owns the rows and the arrays of row pointers that gaussjordan takes. The pointers lead into a
// and b, so those must not be resized, and a copy of a System would still point into the rows of
// the first.
struct System
{
    std::vector<std::vector<double>> a, b;
    std::vector<double*> ar, br;
    System(std::vector<std::vector<double>> matrix, std::vector<double> rhs) : a(std::move(matrix))
    {
        // The right side is a matrix of one column, so each value becomes a row of its own.
        for (double v : rhs)
            b.push_back({v});
        for (auto& r : a)
            ar.push_back(r.data());
        for (auto& r : b)
            br.push_back(r.data());
    }
    int solve(int verbose = 0) { return dotsim::gaussjordan(ar.data(), int(a.size()), br.data(), 1, verbose); }
};

} // namespace

// The determinant is 2 * 3 - 1 * 1 = 5, so the inverse has the rows (3, -1) and (-1, 2) over 5,
// and the first unknown is (3 * 3 - 1 * 5) / 5 = 0.8.
TEST(GaussJordan, SolvesAndInvertsTheTwoByTwoExample)
{
    System s({{2, 1}, {1, 3}}, {3, 5});
    ASSERT_EQ(s.solve(), 0);
    EXPECT_NEAR(s.b[0][0], 0.8, 1e-12);
    EXPECT_NEAR(s.b[1][0], 1.4, 1e-12);
    EXPECT_NEAR(s.a[0][0], 0.6, 1e-12);
    EXPECT_NEAR(s.a[0][1], -0.2, 1e-12);
    EXPECT_NEAR(s.a[1][0], -0.2, 1e-12);
    EXPECT_NEAR(s.a[1][1], 0.4, 1e-12);
}

TEST(GaussJordan, ZeroRowIsSingularAndSilentWithoutVerbose)
{
    System s({{1, 2, 3}, {0, 0, 0}, {4, 5, 6}}, {1, 2, 3});
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(s.solve(0), dotsim::kGaussJordanSingular2);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    System v({{1, 2}, {0, 0}}, {1, 2});
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(v.solve(1), dotsim::kGaussJordanSingular2);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "gaussjordan set solving - singular matrix-2\n");
}

TEST(GaussJordan, AgreesWithADirectSolveAndInverseOnRandomSystems)
{
    std::mt19937 rng(17);
    std::uniform_real_distribution<double> u(-5, 5);
    for (int n : {1, 3, 4, 6}) {
        for (int trial = 0; trial < 20; ++trial) {
            const size_t size = static_cast<size_t>(n);
            std::vector<std::vector<double>> a(size, std::vector<double>(size));
            std::vector<double> x(size), rhs(size, 0.0);
            for (auto& r : a)
                for (double& v : r)
                    v = u(rng);
            // Largest elements off the diagonal force row and column swaps.
            for (int i = 0; i < n; ++i)
                a[size_t(i)][size_t((i + 1) % n)] += 20;
            for (double& v : x)
                v = u(rng);
            for (int i = 0; i < n; ++i)
                for (int k = 0; k < n; ++k)
                    rhs[size_t(i)] += a[size_t(i)][size_t(k)] * x[size_t(k)];
            // System gets copies, so a keeps the matrix that the inverse is multiplied with below.
            System s(a, rhs);
            ASSERT_EQ(s.solve(), 0);
            for (int i = 0; i < n; ++i)
                EXPECT_NEAR(s.b[size_t(i)][0], x[size_t(i)], 1e-9);
            // The matrix now holds the inverse in the input's column order.
            for (int i = 0; i < n; ++i)
                for (int k = 0; k < n; ++k) {
                    double sum = 0;
                    for (int j = 0; j < n; ++j)
                        sum += a[size_t(i)][size_t(j)] * s.a[size_t(j)][size_t(k)];
                    EXPECT_NEAR(sum, i == k ? 1.0 : 0.0, 1e-9);
                }
        }
    }
}
