// Tristimulus values and densities of a reflectance spectrum.

#include "RirAreviLib/colormath/SpectralEvaluation.h"

#include "RirAreviLib/colormath/SpectralTables.h"

#include <algorithm>
#include <cmath>

namespace RirAreviLib::spectral {

// Turns a reflectance spectrum into XYZ or into densities. For XYZ, the observer curves, the light
// and the sample may each have their own sampling grid, so lookup reads all of them at one common
// wavelength and xyzFromSpectrum sums the products in steps of 1. Densities skip lookup and weight
// the 36 samples directly, so they need one fixed grid. Both report unusable input through the
// result and do not throw.
double lookup(const SpectralTable& table, double wavelength)
{
    const double interval = (table.end - table.start) / (table.count - 1);
    // Outside its range a table answers with its edge sample, so a spectrum starting at 400 gives
    // its value at 400 for 380 too.
    const double lambda = std::clamp(wavelength, table.start, table.end);
    const double position = (lambda - table.start) / interval;
    int i = int(std::floor(position));
    // Keeps a right-hand neighbour for the last sample: with 36 samples, position 35 becomes i =
    // 34 and t = 1, which gives exactly the last value.
    i = std::clamp(i, 0, table.count - 2);
    double value;
    // Tables with steps of up to 5 are interpolated linearly; coarser ones use the cubic through
    // four neighbouring nodes.
    if (interval < 5.01) {
        const double t = position - i;
        value = table.values[i] + (table.values[i + 1] - table.values[i]) * t;
    } else {
        // Nodes i-1 .. i+2; beyond the ends the edge samples are repeated.
        double xs[4], ys[4];
        for (int k = 0; k < 4; ++k) {
            const int node = i + k - 1;
            xs[k] = table.start + node * interval;
            ys[k] = table.values[std::clamp(node, 0, table.count - 1)];
        }
        if (i + 2 > table.count - 1)
            ys[3] = table.values[i + 1];
        value = 0.0;
        for (int a = 0; a < 4; ++a) {
            double term = ys[a];
            for (int b = 0; b < 4; ++b) {
                if (a != b)
                    term *= (lambda - xs[b]) / (xs[a] - xs[b]);
            }
            value += term;
        }
    }
    // The cubic can swing below zero between samples.
    if (value < 0.0)
        value = 0.0;
    return value / table.divisor;
}

int xyzFromSpectrum(const SpectRecord& spectrum, ColorTriplex* out, unsigned illuminant, unsigned observer)
{
    if (out == nullptr)
        return -1;
    *out = {0.0, 0.0, 0.0};
    const SpectralTable* light = illuminantTable(illuminant);
    const ObserverTables* cmf = observerTables(observer);
    // The sample count and step come from the caller: bound them before they
    // index the values or divide.
    if (light == nullptr || cmf == nullptr || spectrum.count < 2 || spectrum.count > 36 || spectrum.step <= 0)
        return -1;
    // The divisor 0.01 multiplies the samples by 100, so with k = 1 / norm a sample of 1.0
    // throughout gives Y = 100.
    const SpectralTable sample = {spectrum.count, double(spectrum.start),
                                  double(spectrum.start) + double(spectrum.count - 1) * spectrum.step, 0.01,
                                  spectrum.values};

    double sums[3] = {0.0, 0.0, 0.0};
    double norm = 0.0;
    const SpectralTable* tables[3] = {&cmf->x, &cmf->y, &cmf->z};
    for (int c = 0; c < 3; ++c) {
        const SpectralTable& t = *tables[c];
        // The small margin keeps the end wavelength in the sum despite rounding.
        for (double lambda = t.start; lambda <= t.end + 1e-9; lambda += 1.0) {
            const double cs = lookup(t, lambda) * lookup(*light, lambda);
            sums[c] += cs * lookup(sample, lambda);
            if (c == 1)
                norm += cs;
        }
    }
    double k;
    // Illuminant 1 uses a fixed factor, so its result is not scaled to the light's own Y sum.
    if (illuminant == 1) {
        k = 0.683;
    } else {
        if (!(norm > 0.0))
            return -1;
        k = 1.0 / norm;
    }
    const double X = k * sums[0], Y = k * sums[1], Z = k * sums[2];
    *out = {X > 0.0 ? X : 0.0, Y > 0.0 ? Y : 0.0, Z > 0.0 ? Z : 0.0};
    return 0;
}

ColorQuadruple densityFromSpectrum(long type, const SpectRecord& spectrum)
{
    // The filter tables are indexed by sample number, so only 380 to 730 in steps of 10 fits. -1.0
    // in the first field marks a refusal.
    if (spectrum.start != 380 || spectrum.step != 10 || spectrum.count != 36)
        return {-1.0, 0.0, 0.0, 0.0};
    double densities[3] = {0.0, 0.0, 0.0};
    // An unknown type leaves the first three densities at 0, while the visual one is still
    // computed.
    const DensityFilters* filters = (type >= 0 && type <= 6) ? densityFilters(int(type)) : nullptr;
    if (filters != nullptr) {
        for (int f = 0; f < 3; ++f) {
            double weightSum = 0.0, weighted = 0.0;
            for (int i = 0; i < 36; ++i) {
                const double v = filters->filter[f][i];
                // A zero in a logarithmic table lies outside the pass band:
                // no weight there, not 10^0.
                const double w = filters->logarithmic ? (v > 0.0 ? std::pow(10.0, v) : 0.0) : v;
                weightSum += w;
                weighted += spectrum.values[i] * w;
            }
            const double m = weightSum > 0.0 ? weighted / weightSum : 0.0;
            // A mean reflectance of 0.1 gives density 1. A mean of zero or less gives 0, as it has
            // no logarithm.
            densities[f] = m > 0.0 ? -std::log10(m) : 0.0;
        }
    }
    const double* v = visualWeights();
    double vSum = 0.0, vWeighted = 0.0;
    for (int i = 0; i < 36; ++i) {
        vSum += v[i];
        vWeighted += spectrum.values[i] * v[i];
    }
    const double m = vWeighted / vSum;
    const double visual = m > 0.0 ? -std::log(m) / std::log(10.0) : 0.0;
    return {densities[0], densities[1], densities[2], visual};
}

} // namespace RirAreviLib::spectral
