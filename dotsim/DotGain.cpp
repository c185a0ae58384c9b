// Compensation maps of screen descriptors and the download by load mode.
#include "dotsim/DotGain.h"

#include "dotsim/ScreenDownload.h"
#include "dotsim/ScreenMessages.h"
#include "dotsim/ScreenSteps.h"

#include "Imported/CommonDefsShared/LogicalNames.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace dotsim {

namespace {

std::vector<double> identityTable(int levels)
{
    std::vector<double> t(size_t(levels) + 1);
    for (int i = 0; i <= levels; ++i)
        t[size_t(i)] = i;
    return t;
}

long roundHalfAway(double v)
{
    return long(v < 0 ? std::ceil(v - 0.5) : std::floor(v + 0.5));
}

std::vector<int> rounded(const std::vector<double>& v, double scale = 1.0)
{
    std::vector<int> out(v.size());
    for (size_t i = 0; i < v.size(); ++i)
        out[i] = int(roundHalfAway(v[i] * scale));
    return out;
}

int envInt(const char* name, int fallback)
{
    char v[80];
    return lognam(name, v, sizeof v) > 0 ? std::atoi(v) : fallback;
}

} // namespace

int descriptorMaps(screen_descr& d, int L, int loadMode, bool threshold, int ditherMode,
                   const std::vector<double>& ct, const std::vector<double>& lw, int debug)
{
    const bool haveLw = !lw.empty();
    d.gammaTableCT = ct.empty() ? identityTable(L) : ct;
    d.gammaTableLW = haveLw ? lw : std::vector<double>{};
    d.intensityMapLW.clear();
    d.flipLW.clear();
    d.flipRealLW.clear();
    const std::vector<double>& S = d.densities;
    if (S.size() < 2)
        return kWrongCompensationMethod;
    switch (loadMode) {
    case 0:
        if (!(threshold && envInt("NO_GAMMA_THRESHOLD", 0) != 0)) {
            d.intensityMapCT = intensityMap(S, d.gammaTableCT, debug);
            d.gammaTableCT = identityTable(L);
            if (haveLw) {
                d.intensityMapLW = intensityMap(S, d.gammaTableLW, debug);
                d.gammaTableLW = identityTable(L);
            }
            d.flipCT = d.intensityMapCT;
            d.flipLW = d.intensityMapLW;
            return 0;
        }
        [[fallthrough]]; // threshold screens without gamma: as mode 1 without flip tables
    case 1: {
        const bool flips = loadMode == 1;
        if (flips) {
            d.flipCT = intensityMap(S, d.gammaTableCT, debug);
            d.flipRealCT.assign(d.flipCT.begin(), d.flipCT.end());
            if (haveLw) {
                d.flipLW = intensityMap(S, d.gammaTableLW, debug);
                d.flipRealLW.assign(d.flipLW.begin(), d.flipLW.end());
            }
        }
        d.intensityMapCT = rounded(d.gammaTableCT);
        d.gammaTableCT = identityTable(L);
        if (haveLw) {
            d.intensityMapLW = rounded(d.gammaTableLW);
            d.gammaTableLW = identityTable(L);
        }
        return 0;
    }
    case 2: {
        const int M = int(S.size()) - 1;
        d.flipRealCT = screenStepsFromDensities(d.gammaTableCT, S, ditherMode, debug);
        for (double& v : d.flipRealCT)
            v *= double(L) / M;
        d.flipCT = rounded(d.flipRealCT);
        if (haveLw) {
            d.flipRealLW = screenStepsFromDensities(d.gammaTableLW, S, ditherMode, debug);
            d.flipLW = rounded(d.flipRealLW);
        }
        d.intensityMapCT.assign(size_t(L) + 1, 0);
        for (int i = 0; i <= L; ++i)
            d.intensityMapCT[size_t(i)] = i;
        return 0;
    }
    default:
        DGCGAM_ERROR("Wrong compensation method");
        return kWrongCompensationMethod;
    }
}

int downloadScreen(screen_descr& d, int loadMode, const ScreenHeader& header, int levels, int nosolidOverride,
                   int debug)
{
    int ok = 0;
    if (loadMode == 0) {
        if (debug > 2)
            SCREEN_TRACE("SCRDWL", "Screen downloading using normal load");
        if (header.identification == kCsbRuns) {
            ok = screenLoadRuns(d, levels, nullptr, debug);
        } else {
            ok = screenLoadThreshold(d, levels, nullptr, 0, 0, debug);
            d.accurate = 0;
        }
    } else {
        if (debug > 2)
            SCREEN_TRACE("SCRDWL", "Screen downloading using accurate load");
        if (d.gammaTableCT.empty()) {
            if (d.gammaTableLW.empty())
                SCRDWL_ERROR("Screen Loading internal error");
            d.accurate = 1;
            return 1;
        }
        if (header.identification == kCsbRuns) {
            std::vector<int> flip = gamdens_to_flipvalmap(d.gammaTableCT, d.densities, d.MAXLEV, levels, debug);
            ok = screenLoadRuns(d, levels, flip.data(), debug);
        } else {
            char v[80];
            const int dither = lognam("ARCWISE_DITHER", v, sizeof v) > 0 ? std::atoi(v) : 0;
            if (dither)
                std::printf("arcwise_dither %i \n", dither);
            std::vector<double> steps = screenStepsFromDensities(d.gammaTableCT, d.densities, dither, debug);
            ok = screenLoadThreshold(d, levels, steps.data(), 1, dither, debug);
        }
        d.accurate = 1;
    }
    if (!ok)
        return 0;
    if (nosolidOverride >= 0) {
        d.NOSOLID = nosolidOverride;
    } else {
        const std::vector<double>& lw = d.gammaTableLW.empty() ? d.gammaTableCT : d.gammaTableLW;
        d.NOSOLID = d.accurate && lw.size() > 255 && roundHalfAway(lw[255]) < 255 ? 1 : 0;
    }
    if (header.flags & 8)
        d.NOSOLID = 1;
    return 1;
}

} // namespace dotsim
