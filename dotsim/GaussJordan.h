// Gauss-Jordan elimination with full pivoting, in place: the matrix becomes
// its inverse and the right-hand sides the solutions.
#pragma once

namespace dotsim {

constexpr int kGaussJordanNoMemory = 27345;
constexpr int kGaussJordanSingular1 = 27346;
constexpr int kGaussJordanSingular2 = 27347;

// a: n rows of n doubles; b: n rows of m doubles. 0 when solved.
int gaussjordan(double** a, int n, double** b, int m, int verbose);

} // namespace dotsim
