// Inversions of a screen's density curve at compensation targets.
#include "dotsim/ScreenSteps.h"

#include "dotsim/ScreenMessages.h"

#include "Imported/CommonDefsShared/LogicalNames.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace dotsim {

namespace {

// Whether curve s runs straight from 0 at step 0 to n at step M. The tolerance is absolute; s
// needs at least M + 1 entries.
bool isLinear(const std::vector<double>& s, int M, int n)
{
    for (int j = 0; j <= M; ++j)
        if (std::fabs(s[size_t(j)] - double(j) * n / M) > 1e-10)
            return false;
    return true;
}

// True when each entry equals its own index, meaning there is no compensation to apply; an empty
// table also passes.
bool isIdentity(const std::vector<double>& t)
{
    for (size_t i = 0; i < t.size(); ++i)
        if (std::fabs(t[i] - double(i)) > 1e-10)
            return false;
    return true;
}

long roundHalfAway(double v) { return long(v < 0 ? std::ceil(v - 0.5) : std::floor(v + 0.5)); }

// A name counts as defined only when lognam returns a positive length. Defined text that is not a
// number gives 0, not the fallback, so callers use set to tell the two apart.
int envInt(const char* name, int fallback, bool* set = nullptr)
{
    char v[80];
    bool defined = lognam(name, v, sizeof v) > 0;
    if (set)
        *set = defined;
    return defined ? std::atoi(v) : fallback;
}

} // namespace

// For each target density in t, finds the step of curve S that comes closest, on a 0..L scale. One
// index j walks along the curve as the targets rise or fall, and the previous choice p is used to
// keep neighbouring levels on different steps where possible.
std::vector<int> intensityMap(const std::vector<double>& S, const std::vector<double>& t, int debug)
{
    const int M = int(S.size()) - 1, L = int(t.size()) - 1;
    std::vector<int> m(size_t(L) + 1);
    // Fewer than two points on either side leaves a map of zeros, and guards the divisions by C
    // and the read of t[1] below.
    if (M < 1 || L < 1)
        return m;
    if (isLinear(S, M, L) && isIdentity(t)) {
        for (int i = 0; i <= L; ++i)
            m[size_t(i)] = i;
        return m;
    }
    // The search runs on the coarser of the two scales. With M = 4 and L = 8, C is 4 and choice 3
    // is stored as 3 * 8 / 4 = 6.
    const int C = std::min(L, M);
    std::vector<double> s(size_t(C) + 1);
    for (int k = 0; k <= C; ++k)
        s[size_t(k)] = S[size_t(k * M / C)];
    // Starts at the end of the curve where the first target is expected, since j moves only up for
    // rising targets and only down for falling ones.
    int j = t[0] <= t[size_t(L)] ? 0 : C;
    int p = -1;
    for (int i = 0; i <= L; ++i) {
        const double ti = t[size_t(i)];
        const bool falls = i == 0 ? t[0] > t[1] : t[size_t(i - 1)] > ti;
        int choice;
        if (!falls) {
            while (s[size_t(j)] < ti && j < C)
                ++j;
            // If the previous level took this step or the one below, j is taken even when the
            // lower step is nearer. With s[k] = k and p = 2, target 2.4 gives 3, not 2.
            if (p == j || p == j - 1)
                choice = j;
            else if (j > 0)
                choice = ti - s[size_t(j - 1)] <= s[size_t(j)] - ti
                             ? (p < 0 || s[size_t(j - 1)] > s[size_t(p)] ? j - 1 : p)
                             : j;
            else
                choice = 0;
        } else {
            // Mirror of the rising case: j ends on a step no denser than the target, and the step
            // above is the other candidate.
            while (ti < s[size_t(j)] && j > 0)
                --j;
            if (p == j || p == j + 1)
                choice = j;
            else if (j < C - 1 && s[size_t(j + 1)] - ti <= ti - s[size_t(j)])
                choice = p < 0 || s[size_t(j + 1)] < s[size_t(p)] ? j + 1 : p;
            else
                choice = j;
        }
        m[size_t(i)] = choice * L / C;
        p = choice;
    }
    // The end levels are pinned after the search, because a flat stretch of the curve could
    // otherwise map zero density to a step above 0.
    if (t[0] < 1e-20)
        m[0] = 0;
    if (t[size_t(L)] > L)
        m[size_t(L)] = L;
    if (t[0] > L)
        m[0] = L;
    if (t[size_t(L)] < 1e-20)
        m[size_t(L)] = 0;
    if (debug > 3)
        for (int i = 0; i <= L; ++i)
            SCREEN_TRACE("DGCGAM", "ripstep %d  density %g  screenstep %d  screendens %g", i, t[size_t(i)],
                         m[size_t(i)], S[size_t(std::min(M, m[size_t(i)] * M / L))]);
    return m;
}

// Gives each density in r a position on curve s in screen steps 0..M, without rescaling to r's
// range. Dither 2 interpolates between steps, other values pick the nearest whole step, and dither
// 1 then spreads repeated steps.
std::vector<double> screenStepsFromDensities(const std::vector<double>& r, const std::vector<double>& s, int dither,
                                             int debug)
{
    const int n = int(r.size()) - 1, M = int(s.size()) - 1;
    std::vector<double> x(size_t(n) + 1, 0.0);
    if (n < 1 || M < 1)
        return x;
    int j = r[size_t(n)] < r[0] ? M : 0;
    for (int i = 0; i <= n; ++i) {
        const double ri = r[size_t(i)];
        const bool falls = i == 0 ? r[0] > r[1] : r[size_t(i - 1)] > ri;
        if (!falls) {
            while (s[size_t(j)] < ri && j < M)
                ++j;
            if (j == 0)
                x[size_t(i)] = 0;
            else if (dither == 2)
                x[size_t(i)] = j - (s[size_t(j)] - ri) / (s[size_t(j)] - s[size_t(j - 1)]);
            else
                x[size_t(i)] = ri - s[size_t(j - 1)] <= s[size_t(j)] - ri ? j - 1 : j;
        } else {
            while (ri < s[size_t(j)] && j > 0)
                --j;
            if (j < M - 1) {
                if (dither == 2)
                    x[size_t(i)] = j + (ri - s[size_t(j)]) / (s[size_t(j + 1)] - s[size_t(j)]);
                else
                    x[size_t(i)] = s[size_t(j + 1)] - ri <= ri - s[size_t(j)] ? j + 1 : j;
            } else {
                x[size_t(i)] = j;
            }
        }
    }
    if (r[0] > n - 0.001)
        x[0] = M;
    if (r[size_t(n)] < 1e-20)
        x[size_t(n)] = 0;
    if (r[0] < 1e-20)
        x[0] = 0;
    bool solidSet = false;
    int solid = envInt("GAMMA_SOLID_MAPPING", 0, &solidSet);
    if (solidSet && debug > 0)
        SCREEN_TRACE("SCRDWL", "ZQ screens: putting gamma solid mapping to %d", solid ? 1 : 0);
    // Extends full step M to every level of solid density; without the option only the first and
    // last levels are forced.
    if (solid)
        for (int i = 0; i < n; ++i)
            if (r[size_t(i)] > n - 0.001)
                x[size_t(i)] = M;
    if (r[size_t(n)] > n - 0.001)
        x[size_t(n)] = M;
    // The density of a real screen step, between its two neighbouring steps.
    const auto densityAt = [&](double step) {
        // The clamp and the cap on hi keep both reads inside s; step M reads its own density
        // twice.
        const double c = std::clamp(step, 0.0, double(M));
        const int lo = int(std::floor(c)), hi = std::min(M, lo + 1);
        return s[size_t(lo)] + (c - lo) * (s[size_t(hi)] - s[size_t(lo)]);
    };
    const auto traceSteps = [&](const char* title) {
        SCREEN_TRACE("SCRDWL", "%s", title);
        for (int k = 0; k <= n; ++k)
            SCREEN_TRACE("SCRDWL", "ripstep %d  density %f  screenstep %f  screendens %f ", k, r[size_t(k)],
                         x[size_t(k)], densityAt(x[size_t(k)]));
    };
    if (debug > 3)
        traceSteps("Screensteps before dithering");
    if (dither == 1) {
        // Spread runs of equal steps so that dithering has something to mix.
        auto at = [&](int k) -> double& { return x[size_t(k)]; };
        int i = 1;
        while (i <= n) {
            if (std::fabs(at(i) - at(i - 1)) > 1e-10) {
                ++i;
                continue;
            }
            int next = i; // first index with a different step
            while (next <= n && std::fabs(at(next) - at(i - 1)) <= 1e-10)
                ++next;
            // The run covers i - 1 to next - 1. Between neighbours 2 and 8, a run 4, 4, 4 becomes
            // 3.5, 5, 6.5.
            if (next < n) {
                if (i > 1 && at(i - 2) > 1e-10) {
                    const double from = at(i - 2), to = at(next);
                    for (int k = i - 1; k < next; ++k)
                        at(k) = from + (k - i + 2) * (to - from) / (next - i + 2);
                } else {
                    // A run at the start or just after a zero step keeps its first value, so the
                    // first printing step is not pulled towards zero: 0, 4, 4, 8 becomes 0, 4, 6,
                    // 8 when more levels follow.
                    const double from = at(i - 1), to = at(next);
                    for (int k = i; k < next; ++k)
                        at(k) = from + (k - i + 1) * (to - from) / (next - i + 1);
                }
            } else if (i > 1) {
                const double from = at(i - 2);
                // Only the last level differs from the run, so the run climbs to its own value and
                // leaves the last step out of the mix: 1, 4, 4, 4, 9 becomes 1, 2, 3, 4, 9.
                if (next == n) {
                    const double to = at(n - 1);
                    for (int k = i - 1; k <= n - 2; ++k)
                        at(k) = from + (k - i + 2) * (to - from) / (n - i + 1);
                } else {
                    const double to = at(n);
                    for (int k = i - 1; k <= n - 1; ++k)
                        at(k) = from + (k - i + 2) * (to - from) / (n - i + 2);
                }
            }
            i = std::max(next, i + 1);
        }
    }
    if (debug > 3)
        traceSteps("Screensteps after dithering");
    return x;
}

// The inverse direction: for each screen step 0..M, the first level whose interval in r takes in
// the step's density, or n + 1 when the density lies above all of r.
std::vector<int> gamdens_to_flipvalmap(const std::vector<double>& r, const std::vector<double>& s, int M, int n,
                                       int debug)
{
    std::vector<int> f(size_t(M) + 1, 0);
    const bool haveS = int(s.size()) == M + 1;
    const bool haveR = int(r.size()) == n + 1;
    // A table of the wrong length is treated as absent: without s the curve is taken as linear,
    // and without r no compensation is applied.
    if (!haveS || !haveR || isIdentity(r)) {
        const bool linear = !haveS || isLinear(s, M, n);
        double previousError = linear ? 0.0 : s[0];
        long p = 0;
        f[0] = 0;
        for (int j = 1; j <= M; ++j) {
            const double v = linear ? double(j) * n / M : s[size_t(j)];
            long g = roundHalfAway(v);
            // A repeated level moves up by one if staying would miss by more than the previous
            // step did. With a linear curve, M = 5 and n = 2, step 1 has v = 0.4 and rounds to 0,
            // but 0.4 exceeds the initial error 0, so it gets 1.
            if (g <= p)
                g = (std::fabs(v - p) > previousError && p < M) ? p + 1 : p;
            previousError = std::fabs(v - g);
            f[size_t(j)] = int(g);
            p = g;
        }
        return f;
    }
    bool zeroSet = false;
    const int z = envInt("GAMMA_ZERO_MAPPING", 1, &zeroSet);
    if (zeroSet && debug > 0)
        SCREEN_TRACE("SCRDWL", "ZQ screens: gamma 0%% mapping mode set to %d", z);
    double lo = r[0], hi = r[0];
    for (double v : r) {
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    for (int j = 0; j <= M; ++j) {
        const double d = s[size_t(j)];
        int value;
        // Zero density is settled before the search, whose intervals exclude their starting value.
        // By default, zero-density steps after step 0 get level 1 instead of 0.
        if (z && lo == 0 && d == 0) {
            value = j == 0 ? 0 : 1;
        } else if (!z && d == 0) {
            value = 0;
        } else if (d < lo) {
            value = 0;
        } else if (d > hi) {
            value = n + 1;
        } else {
            value = -1;
            // Intervals exclude their start and include their end, in either direction. With r =
            // 0, 10, 30, density 10 gives level 1 and density 20 gives level 2.
            for (int k = 0; k < n; ++k)
                if ((r[size_t(k)] < d && d <= r[size_t(k + 1)]) || (r[size_t(k)] > d && d >= r[size_t(k + 1)])) {
                    value = k + 1;
                    break;
                }
            if (value < 0) {
                std::printf("software error in gamdens_to_flipvalmap \n");
                value = n + 1;
            }
        }
        f[size_t(j)] = value;
    }
    if (debug > 1) {
        SCREEN_TRACE("SCRDWL", "Flipvalmap :");
        // r is indexed by level and the other two by screen step, so the listing stops at the
        // shorter range.
        for (int i = 0; i <= std::min(n, M); ++i)
            SCREEN_TRACE("SCRDWL", "ripstep %d  density %f  screenstep %d  screendens %f ", i, r[size_t(i)],
                         f[size_t(i)], s[size_t(i)]);
    }
    return f;
}

} // namespace dotsim
