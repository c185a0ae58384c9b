// Linear equation solver of the dot-gain calibration fits.
#include "dotsim/GaussJordan.h"

#include <cmath>
#include <cstdio>
#include <new>
#include <utility>

namespace dotsim {

// Nothing is rolled back: after a singular result a and b may hold a half-reduced system, so a
// caller that needs the originals keeps a copy.
int gaussjordan(double** a, int n, double** b, int m, int verbose)
{
    // The nothrow form gives null on failure, which finish turns into a result code; delete[]
    // accepts null.
    int* indxc = new (std::nothrow) int[size_t(n) + 1];
    int* indxr = new (std::nothrow) int[size_t(n) + 1];
    int* ipiv = new (std::nothrow) int[size_t(n) + 1];
    auto finish = [&](int result, const char* text) {
        delete[] indxc;
        delete[] indxr;
        delete[] ipiv;
        if (result && verbose)
            std::printf("%s", text);
        return result;
    };
    if (!indxc || !indxr || !ipiv)
        return finish(kGaussJordanNoMemory, "gaussjordan set solving - not enough memory\n");
    for (int j = 0; j < n; ++j)
        ipiv[j] = 0;
    for (int i = 0; i < n; ++i) {
        double big = 0.0;
        int irow = 0, icol = 0;
        for (int j = 0; j < n; ++j) {
            if (ipiv[j] == 1)
                continue;
            for (int k = 0; k < n; ++k) {
                if (ipiv[k] == 0) {
                    // With >= a remainder of zeros still selects an unused cell, so the zero test
                    // below catches it.
                    if (std::fabs(a[j][k]) >= big) {
                        big = std::fabs(a[j][k]);
                        irow = j;
                        icol = k;
                    }
                } else if (ipiv[k] > 1) {
                    return finish(kGaussJordanSingular1, "gaussjordan set solving - singular matrix-1\n");
                }
            }
        }
        ++ipiv[icol];
        // The swap puts the pivot on the diagonal; b follows to keep the equations paired.
        if (irow != icol) {
            for (int l = 0; l < n; ++l)
                std::swap(a[irow][l], a[icol][l]);
            for (int l = 0; l < m; ++l)
                std::swap(b[irow][l], b[icol][l]);
        }
        indxr[i] = irow;
        indxc[i] = icol;
        if (a[icol][icol] == 0.0)
            return finish(kGaussJordanSingular2, "gaussjordan set solving - singular matrix-2\n");
        const double pivinv = 1.0 / a[icol][icol];
        // Writing 1 before the scaling leaves 1/pivot here, part of the inverse: a = 4, b = 8
        // become 0.25 and 2.
        a[icol][icol] = 1.0;
        for (int l = 0; l < n; ++l)
            a[icol][l] *= pivinv;
        for (int l = 0; l < m; ++l)
            b[icol][l] *= pivinv;
        for (int ll = 0; ll < n; ++ll) {
            if (ll == icol)
                continue;
            const double dum = a[ll][icol];
            a[ll][icol] = 0.0;
            for (int l = 0; l < n; ++l)
                a[ll][l] -= a[icol][l] * dum;
            for (int l = 0; l < m; ++l)
                b[ll][l] -= b[icol][l] * dum;
        }
    }
    // The row swaps left the inverse's columns permuted, so they are undone last to first. The
    // solutions in b are already in order.
    for (int l = n - 1; l >= 0; --l)
        if (indxr[l] != indxc[l])
            for (int k = 0; k < n; ++k)
                std::swap(a[k][indxr[l]], a[k][indxc[l]]);
    return finish(0, "");
}

} // namespace dotsim
