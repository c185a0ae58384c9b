#include "Imported/HueMeasureUiShared/ReadingSpectrum.h"

#include "Imported/HueKernelShared/LabSpace.h"
#include "Imported/HueKernelShared/Measurement.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr double kFloor = 0.002;
constexpr double kCeiling = 1.0;

// Three broad bands, blue, green and red, with soft edges: a reflectance
// made of them is as smooth as that of a printing ink.
double band(int k, double nm)
{
    const auto rise = [](double x, double at) { return 1.0 / (1.0 + std::exp(-(x - at) / 12.0)); };
    switch (k) {
    case 0: return 1.0 - rise(nm, 495.0);
    case 1: return rise(nm, 495.0) * (1.0 - rise(nm, 585.0));
    default: return rise(nm, 585.0);
    }
}

bool solve3(std::array<std::array<double, 3>, 3> m, std::array<double, 3> v, std::array<double, 3>& x)
{
    for (int c = 0; c < 3; ++c) {
        int pivot = c;
        for (int r = c + 1; r < 3; ++r)
            if (std::fabs(m[r][c]) > std::fabs(m[pivot][c]))
                pivot = r;
        if (std::fabs(m[pivot][c]) < 1e-12)
            return false;
        std::swap(m[c], m[pivot]);
        std::swap(v[c], v[pivot]);
        for (int r = 0; r < 3; ++r)
            if (r != c) {
                const double f = m[r][c] / m[c][c];
                for (int k = 0; k < 3; ++k)
                    m[r][k] -= f * m[c][k];
                v[r] -= f * v[c];
            }
    }
    for (int c = 0; c < 3; ++c)
        x[c] = v[c] / m[c][c];
    return true;
}

} // namespace

namespace Measure {

std::optional<std::vector<double>> reflectanceForLab(const double lab[3], const std::vector<double>& shape)
{
    const TIlluminantAndObserver observer(TCMS_ILLUMINANT_D50, TCMS_OBSERVER_2DEG, kSpectralBands);
    double white[3];
    observer.GetXYZWhite(white);
    const TLabSpace space(white);
    double target[3];
    space.LabToXYZ(lab, target);
    const auto missedBy = [&](const std::vector<double>& r) {
        double xyz[3], got[3];
        observer.SpectrumToXYZ(r.data(), xyz);
        space.XYZToLab(xyz, got);
        return std::sqrt(TLabSpace::CalcSquareDeltaEConvertedStatic(got, lab, TLabSpace::CIE76));
    };

    // The response of each band alone, per tristimulus value.
    std::array<std::array<double, 3>, 3> response{};
    std::vector<std::array<double, 3>> bands(kSpectralBands);
    for (int i = 0; i < kSpectralBands; ++i)
        for (int k = 0; k < 3; ++k)
            bands[std::size_t(i)][std::size_t(k)] = band(k, 380.0 + 10.0 * i);
    std::vector<double> reflectance(kSpectralBands, 0.0);
    if (shape.size() == std::size_t(kSpectralBands))
        for (int i = 0; i < kSpectralBands; ++i)
            reflectance[std::size_t(i)] =
                std::isfinite(shape[std::size_t(i)]) ? std::clamp(shape[std::size_t(i)], kFloor, kCeiling) : kFloor;
    std::vector<bool> free(kSpectralBands, true);
    for (int round = 0; round < 30; ++round) {
        // Bands held at a limit no longer follow the weights.
        for (int j = 0; j < 3; ++j) {
            std::vector<double> one(kSpectralBands, 0.0);
            for (int i = 0; i < kSpectralBands; ++i)
                one[std::size_t(i)] = free[std::size_t(i)] ? bands[std::size_t(i)][std::size_t(j)] : 0.0;
            double xyz[3];
            observer.SpectrumToXYZ(one.data(), xyz);
            for (int k = 0; k < 3; ++k)
                response[std::size_t(k)][std::size_t(j)] = xyz[k];
        }
        double now[3];
        observer.SpectrumToXYZ(reflectance.data(), now);
        const std::array<double, 3> missing{target[0] - now[0], target[1] - now[1], target[2] - now[2]};
        std::array<double, 3> step{};
        if (!solve3(response, missing, step))
            break;
        for (int i = 0; i < kSpectralBands; ++i) {
            if (!free[std::size_t(i)])
                continue;
            double r = reflectance[std::size_t(i)];
            for (int j = 0; j < 3; ++j)
                r += step[std::size_t(j)] * bands[std::size_t(i)][std::size_t(j)];
            if (r <= kFloor || r >= kCeiling)
                free[std::size_t(i)] = false;
            reflectance[std::size_t(i)] = std::clamp(r, kFloor, kCeiling);
        }
        if (missedBy(reflectance) < 0.01)
            return reflectance;
    }
    if (missedBy(reflectance) < 0.05)
        return reflectance;
    return std::nullopt;
}

} // namespace Measure
