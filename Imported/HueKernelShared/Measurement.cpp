// Spectra to XYZ and Lab: the CIE 1931 2-degree observer weighted by the
// relative power of D50, at 10 nm from 380 to 730 nm.
#include "Imported/HueKernelShared/Measurement.h"

#include "Imported/HueKernelShared/LabSpace.h"

#include <algorithm>
#include <cmath>

namespace {

// clang-format off
// x-bar, y-bar, z-bar of the CIE 1931 standard observer.
const double kObserver1931[kSpectralBands][3] = {
    {0.001368, 0.000039, 0.006450}, {0.004243, 0.000120, 0.020050}, {0.014310, 0.000396, 0.067850},
    {0.043510, 0.001210, 0.207400}, {0.134380, 0.004000, 0.645600}, {0.283900, 0.011600, 1.385600},
    {0.348280, 0.023000, 1.747060}, {0.336200, 0.038000, 1.772110}, {0.290800, 0.060000, 1.669200},
    {0.195360, 0.090980, 1.287640}, {0.095640, 0.139020, 0.812950}, {0.032010, 0.208020, 0.465180},
    {0.004900, 0.323000, 0.272000}, {0.009300, 0.503000, 0.158200}, {0.063270, 0.710000, 0.078250},
    {0.165500, 0.862000, 0.042160}, {0.290400, 0.954000, 0.020300}, {0.433450, 0.994950, 0.008750},
    {0.594500, 0.995000, 0.003900}, {0.762100, 0.952000, 0.002100}, {0.916300, 0.870000, 0.001650},
    {1.026300, 0.757000, 0.001100}, {1.062200, 0.631000, 0.000800}, {1.002600, 0.503000, 0.000340},
    {0.854450, 0.381000, 0.000190}, {0.642400, 0.265000, 0.000050}, {0.447900, 0.175000, 0.000020},
    {0.283500, 0.107000, 0.000000}, {0.164900, 0.061000, 0.000000}, {0.087400, 0.032000, 0.000000},
    {0.046770, 0.017000, 0.000000}, {0.022700, 0.008210, 0.000000}, {0.011359, 0.004102, 0.000000},
    {0.005790, 0.002091, 0.000000}, {0.002899, 0.001047, 0.000000}, {0.001440, 0.000520, 0.000000},
};
// Relative spectral power of CIE D50.
const double kD50[kSpectralBands] = {
    24.49, 29.87, 49.31, 56.51, 60.03, 57.82, 74.82, 87.25, 90.61, 91.37, 95.11, 91.96,
    95.72, 96.61, 97.13, 102.10, 100.75, 102.32, 100.00, 97.74, 98.92, 93.50, 97.69, 99.27,
    99.04, 95.72, 98.86, 95.67, 98.19, 103.00, 99.13, 87.38, 91.60, 92.89, 76.85, 86.51,
};
// clang-format on

} // namespace

// The illuminant and observer numbers are not looked at. Clamping bands to 1..36 keeps the table
// accesses in range and norm above zero, since the first band's y-bar is already positive.
TIlluminantAndObserver::TIlluminantAndObserver(int, int, int bands) : bands_(std::clamp(bands, 1, kSpectralBands))
{
    // Dividing by the summed power times y-bar gives a reflectance of 1 in all used bands Y = 1. X
    // and Z share that divisor, so they keep their proportion to Y.
    double norm = 0.0;
    for (int i = 0; i < bands_; ++i)
        norm += kD50[i] * kObserver1931[i][1];
    for (int i = 0; i < bands_; ++i)
        for (int c = 0; c < 3; ++c)
            weights_[i][c] = kD50[i] * kObserver1931[i][c] / norm;
    for (int c = 0; c < 3; ++c) {
        // The white is the plain sum of the weights, which is what SpectrumToXYZ gives for a
        // reflectance of 1 in each band.
        white_[c] = 0.0;
        for (int i = 0; i < bands_; ++i)
            white_[c] += weights_[i][c];
    }
}

void TIlluminantAndObserver::GetXYZWhite(double xyz[3]) const { std::copy(white_, white_ + 3, xyz); }

// The array must hold at least bands_ values; no length is passed to check it against.
void TIlluminantAndObserver::SpectrumToXYZ(const double* reflectance, double xyz[3]) const
{
    for (int c = 0; c < 3; ++c) {
        xyz[c] = 0.0;
        for (int i = 0; i < bands_; ++i)
            xyz[c] += weights_[i][c] * reflectance[i];
    }
}

TOneMeasurement TOneMeasurement::FromSpectrum(const std::vector<double>& reflectance)
{
    TOneMeasurement m;
    m.spectrum_ = reflectance;
    // Brings any length to 36 bands, which SpectrumToXYZ below reads in full. A short spectrum
    // repeats its last value: 31 values end at 680 nm, and 690 to 730 nm take the 680 nm value.
    // Extra values are cut off, and an empty spectrum becomes all zeros, a black.
    m.spectrum_.resize(kSpectralBands, reflectance.empty() ? 0.0 : reflectance.back());
    TIlluminantAndObserver(TCMS_ILLUMINANT_D50, TCMS_OBSERVER_2DEG, kSpectralBands)
        .SpectrumToXYZ(m.spectrum_.data(), m.xyz_);
    return m;
}

std::vector<double> TIlluminantAndObserver::SmoothReflectance(const double xyz[3]) const
{
    // r(x) = c0 + c1 x + c2 x^2 over x = (wavelength - 555 nm) / 175 nm, with
    // the c that give the XYZ: W^T B c = xyz.
    const auto basis = [](int band, int k) {
        // Scales the wavelength to -1..1: 380 nm gives -175 / 175 = -1 and 730 nm gives 1. The
        // three basis functions then stay of similar size in the sums.
        const double x = (kFirstWavelength + kWavelengthStep * band - 555.0) / 175.0;
        return k == 0 ? 1.0 : k == 1 ? x : x * x;
    };
    // m[p][k] is the XYZ component p that basis function k alone would give. Column 0 is therefore
    // the white, and half the white as input solves to c = (0.5, 0, 0), a flat spectrum of 0.5.
    double m[3][3] = {};
    for (int i = 0; i < bands_; ++i)
        for (int p = 0; p < 3; ++p)
            for (int k = 0; k < 3; ++k)
                m[p][k] += weights_[i][p] * basis(i, k);
    const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1])
                       - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0])
                       + m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    std::vector<double> reflectance(std::size_t(kSpectralBands), 0.0);
    // Written as a negation so that a NaN determinant is caught along with zero; both return the
    // all-zero spectrum instead of dividing.
    if (!(std::fabs(det) > 0.0))
        return reflectance;
    double c[3] = {};
    for (int p = 0; p < 3; ++p)
        for (int q = 0; q < 3; ++q) {
            // Inverse by cofactors, with rows and columns swapped. Taking the indices in a cycle
            // of three brings the signs along: p = q = 0 gives m[1][1] * m[2][2] - m[1][2] *
            // m[2][1].
            const int p1 = (q + 1) % 3, p2 = (q + 2) % 3, q1 = (p + 1) % 3, q2 = (p + 2) % 3;
            c[p] += (m[p1][q1] * m[p2][q2] - m[p1][q2] * m[p2][q1]) / det * xyz[q];
        }
    // Fills all 36 bands even when the object uses fewer, by evaluating the same quadratic beyond
    // them.
    for (int i = 0; i < kSpectralBands; ++i)
        reflectance[std::size_t(i)] =
            std::clamp(c[0] * basis(i, 0) + c[1] * basis(i, 1) + c[2] * basis(i, 2), 0.0, 1.0);
    return reflectance;
}

TOneMeasurement TOneMeasurement::FromXYZ(const double xyz[3])
{
    // The spectrum stays empty, so GetSpectralData returns null, and GetLab and GetDensities use
    // this XYZ whatever illuminant or observer they are asked for.
    TOneMeasurement m;
    std::copy(xyz, xyz + 3, m.xyz_);
    return m;
}

TOneMeasurement TOneMeasurement::FromXYZAndSpectrum(const double xyz[3], const std::vector<double>& reflectance)
{
    TOneMeasurement m;
    std::copy(xyz, xyz + 3, m.xyz_);
    // Without this flag colourOfSpectrum would be true, and the colour would be computed from the
    // spectrum, losing the XYZ handed in.
    m.xyzGiven_ = true;
    m.spectrum_ = reflectance;
    m.spectrum_.resize(kSpectralBands, reflectance.empty() ? 0.0 : reflectance.back());
    return m;
}

void TOneMeasurement::GetLab(int illuminant, int observer, const double white[3], double lab[3]) const
{
    double xyz[3];
    if (!colourOfSpectrum())
        std::copy(xyz_, xyz_ + 3, xyz);
    else
        TIlluminantAndObserver(illuminant, observer, kSpectralBands).SpectrumToXYZ(spectrum_.data(), xyz);
    // The white only serves the Lab conversion and must be on the scale of the XYZ, with Y = 1.
    TLabSpace(white).XYZToLab(xyz, lab);
}

int TOneMeasurement::GetDensities(int, const TOneMeasurement* reference, int illuminant, int observer,
                                  double densities[4], int* densest) const
{
    // The default reference is the D50 white, used when no reference measurement is passed.
    double xyz[3], ref[3] = {0.9642, 1.0, 0.8249};
    if (!colourOfSpectrum())
        std::copy(xyz_, xyz_ + 3, xyz);
    else
        TIlluminantAndObserver(illuminant, observer, kSpectralBands).SpectrumToXYZ(spectrum_.data(), xyz);
    if (reference) {
        if (!reference->colourOfSpectrum())
            std::copy(reference->xyz_, reference->xyz_ + 3, ref);
        else
            TIlluminantAndObserver(illuminant, observer, kSpectralBands)
                .SpectrumToXYZ(reference->spectrum_.data(), ref);
    }
    const int channel[4] = {0, 1, 2, 1};
    int best = 0;
    for (int i = 0; i < 4; ++i) {
        const double value = xyz[channel[i]], white = ref[channel[i]];
        // Also true for NaN. On this return the densities of earlier filters are already written
        // and densest is not, so a caller must not use either after a 1.
        if (!(value > 0.0) || !(white > 0.0))
            return 1;
        // A response of a tenth of the reference gives density 1; one brighter than the reference
        // gives a negative density.
        densities[i] = -std::log10(value / white);
        // Strictly greater, so of equal densities the lower index stays the densest.
        if (densities[i] > densities[best])
            best = i;
    }
    if (densest)
        *densest = best;
    return 0;
}

TLABMeasurement::TLABMeasurement(double l, double a, double b, const double white[3], const TMeasGeom& geometry,
                                 int illuminant, const TObserver& observer)
    : TLABMeasurement(l, a, b, white, geometry, illuminant, observer, 0, nullptr)
{}

// A null white is stored as 0, 0, 0, and the Lab values are kept as given, never computed from the
// spectrum.
TLABMeasurement::TLABMeasurement(double l, double a, double b, const double white[3], const TMeasGeom& geometry,
                                 int illuminant, const TObserver& observer, int count, const double* spectrum)
    : lab_{l, a, b}, white_{white ? white[0] : 0.0, white ? white[1] : 0.0, white ? white[2] : 0.0},
      geometry_(geometry.Get()), illuminant_(illuminant), observer_(observer.Get())
{
    // Copies the values, so the caller's array may go afterwards. A shorter spectrum keeps its own
    // length here and is not filled up to 36.
    if (spectrum && count > 0)
        spectrum_.assign(spectrum, spectrum + std::min(count, kSpectralBands));
}

void TLABMeasurement::GetLab(double lab[3]) const
{
    for (int i = 0; i < 3; ++i)
        lab[i] = lab_[i];
}

void TLABMeasurement::GetWhite(double xyz[3]) const
{
    for (int i = 0; i < 3; ++i)
        xyz[i] = white_[i];
}
