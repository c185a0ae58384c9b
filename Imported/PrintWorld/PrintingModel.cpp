// The printing model of one device. The profile gives the device's own
// colour where it has one, so a device prints as its profile predicts until
// it drifts; inks beyond the profile mix as transparent layers whose
// reflectance follows the Yule-Nielsen relation (n = 2) of their solids.
#include "Imported/PrintWorld/PrintingModel.h"
#include "Imported/PrintWorld/ProfileFiles.h"

#include <lcms2.h>

#include <algorithm>
#include <cmath>

namespace printworld {

namespace {

constexpr double kYuleNielsen = 2.0;
constexpr double kDefaultTvi = 14.0;

// Usual process inks on coated paper, for channels given without a solid.
const Lab kProcessSolids[4] = {{55.0, -37.0, -50.0}, {48.0, 74.0, -3.0}, {89.0, -5.0, 93.0}, {16.0, 0.0, 0.0}};

// A seeded value in [-1, 1], the same on every platform.
double seededUnit(std::uint32_t seed, std::uint32_t channel, std::uint32_t what)
{
    std::uint64_t x = (std::uint64_t(seed) * 0x9E3779B97F4A7C15ull)
                      ^ (std::uint64_t(channel + 1) * 0xC2B2AE3D27D4EB4Full)
                      ^ (std::uint64_t(what + 7) * 0x165667B19E3779F9ull);
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdull;
    x ^= x >> 33;
    x *= 0xc4ceb9fe1a85ec53ull;
    x ^= x >> 33;
    return double(x >> 11) / double(1ull << 53) * 2.0 - 1.0;
}

cmsCIEXYZ toXyz(const Lab& lab)
{
    cmsCIELab in{lab.L, lab.a, lab.b};
    cmsCIEXYZ out;
    cmsLab2XYZ(cmsD50_XYZ(), &out, &in);
    return out;
}

Lab toLab(const cmsCIEXYZ& xyz)
{
    cmsCIELab out;
    cmsXYZ2Lab(cmsD50_XYZ(), &out, &xyz);
    return Lab{out.L, out.a, out.b};
}

// Coverage after the tone value increase of the product model's inks.
double withTvi(double coverage, double tviPercent)
{
    return std::clamp(coverage + tviPercent / 100.0 * 4.0 * coverage * (1.0 - coverage), 0.0, 1.0);
}

} // namespace

Lab defaultSolid(std::size_t channel) { return channel < 4 ? kProcessSolids[channel] : Lab{50.0, 0.0, 0.0}; }

double deltaE76(const Lab& x, const Lab& y)
{
    return std::sqrt(std::pow(x.L - y.L, 2) + std::pow(x.a - y.a, 2) + std::pow(x.b - y.b, 2));
}

double deltaE2000(const Lab& x, const Lab& y)
{
    cmsCIELab p{x.L, x.a, x.b}, q{y.L, y.a, y.b};
    return cmsCIE2000DeltaE(&p, &q, 1.0, 1.0, 1.0);
}

PrintingModel::PrintingModel(const DeviceSpec& spec) : m_spec(spec), m_paper(spec.paper)
{
    if (spec.profile.empty())
        return;
    cmsHPROFILE device = openProfileFile(spec.profile);
    if (!device)
        return;
    cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
    const cmsColorSpaceSignature space = cmsGetColorSpace(device);
    const int channels = int(cmsChannelsOf(space));
    const cmsUInt32Number format =
        COLORSPACE_SH(_cmsLCMScolorSpace(space)) | CHANNELS_SH(channels) | BYTES_SH(0) | FLOAT_SH(1);
    cmsHTRANSFORM t =
        cmsCreateTransform(device, format, lab, TYPE_Lab_DBL, INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOCACHE);
    cmsCloseProfile(lab);
    cmsCloseProfile(device);
    if (!t)
        return;
    m_transform = t;
    m_profileChannels = channels;
    // Little CMS takes ink spaces in percent and the others as fractions.
    const bool inks = space == cmsSigCmykData || space == cmsSigCmyData || channels > 4;
    m_scale = inks ? 1.0 : 0.01;
    // The profile's paper is what the blank device prints.
    double none[cmsMAXCHANNELS] = {};
    cmsCIELab white{};
    cmsDoTransform(t, none, &white, 1);
    m_paper = Lab{white.L, white.a, white.b};
}

PrintingModel::~PrintingModel()
{
    if (m_transform)
        cmsDeleteTransform(static_cast<cmsHTRANSFORM>(m_transform));
}

std::vector<ChannelDrift> PrintingModel::drift(int channels, double ageHours, std::int64_t prints) const
{
    std::vector<ChannelDrift> out(std::size_t(std::max(channels, 0)));
    if (m_spec.drift <= 0.0)
        return out;
    // A device drifts away from its profile and keeps drifting: the same
    // direction per channel, growing with age (a tenth more a day) and use.
    const double growth = 1.0 + std::max(ageHours, 0.0) / 240.0 + double(std::max<std::int64_t>(prints, 0)) / 500.0;
    for (int i = 0; i < channels; ++i) {
        const auto c = std::uint32_t(i);
        // Inks mostly print stronger (heads and rollers lay down more), which
        // a correction can take back; a weaker solid leaves the gamut, so
        // it weakens only a little.
        const double u = seededUnit(m_spec.seed, c, 1);
        out[std::size_t(i)].gain = 1.0 + m_spec.drift * growth * (u > 0.0 ? 0.08 * u : 0.015 * u);
        out[std::size_t(i)].dotGain = 0.12 * m_spec.drift * growth * seededUnit(m_spec.seed, c, 2);
    }
    return out;
}

std::vector<double> PrintingModel::laidDown(const std::vector<double>& percent, double ageHours,
                                            std::int64_t prints) const
{
    const std::vector<ChannelDrift> d = drift(int(percent.size()), ageHours, prints);
    std::vector<double> out(percent.size());
    for (std::size_t i = 0; i < percent.size(); ++i) {
        const double c = std::clamp(std::isfinite(percent[i]) ? percent[i] : 0.0, 0.0, 100.0) / 100.0;
        out[i] = 100.0 * std::clamp(d[i].gain * (c + d[i].dotGain * 4.0 * c * (1.0 - c)), 0.0, 1.0);
    }
    return out;
}

Lab PrintingModel::paper() const { return m_paper; }

Lab PrintingModel::colour(const std::vector<double>& laid) const
{
    const std::size_t covered = std::min<std::size_t>(std::size_t(m_profileChannels), laid.size());
    Lab base = m_spec.paper;
    if (m_transform) {
        double in[cmsMAXCHANNELS] = {};
        for (std::size_t i = 0; i < covered; ++i)
            in[i] = std::clamp(laid[i], 0.0, 100.0) * m_scale;
        cmsCIELab out{};
        cmsDoTransform(static_cast<cmsHTRANSFORM>(m_transform), in, &out, 1);
        base = Lab{out.L, out.a, out.b};
    }
    const cmsCIEXYZ paperXyz = toXyz(m_paper);
    cmsCIEXYZ xyz = toXyz(base);
    double* v[3] = {&xyz.X, &xyz.Y, &xyz.Z};
    const double p[3] = {paperXyz.X, paperXyz.Y, paperXyz.Z};
    for (std::size_t i = covered; i < laid.size(); ++i) {
        const double c = std::clamp(laid[i], 0.0, 100.0) / 100.0;
        if (c <= 0.0)
            continue;
        const Lab solidLab = i < m_spec.solids.size() ? m_spec.solids[i] : defaultSolid(i);
        const cmsCIEXYZ solid = toXyz(solidLab);
        const double s[3] = {solid.X, solid.Y, solid.Z};
        const double a = withTvi(c, i < m_spec.tvi.size() ? m_spec.tvi[i] : kDefaultTvi);
        for (int k = 0; k < 3; ++k) {
            // The ink's transmittance relative to paper, layered over what
            // is already there.
            const double t = std::pow(std::clamp(s[k] / std::max(p[k], 1e-6), 1e-6, 1.0), 1.0 / kYuleNielsen);
            *v[k] *= std::pow(1.0 - a + a * t, kYuleNielsen);
        }
    }
    return toLab(xyz);
}

} // namespace printworld
