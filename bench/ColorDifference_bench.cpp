// Colour differences over one million random Lab pairs: the exported
// functions of libvynchartinterface against Little CMS on the same pairs.
// Every difference each side computed is kept and compared after the run:
// CIEDE2000 and CMC 1:1 with Little CMS's within kLittleCMSBound (the
// exported functions take pi as 3.141592502593994, which moves their hue
// terms by up to about 6e-5 from Little CMS's), CIE94 (Little CMS's is
// another variant, with geometric-mean chroma weights) with the textbook
// formula below (the reference sample's chroma) within kFormulaBound. A pair
// further apart fails the benchmark.

#include "BenchRatioReporter.h"
#include "RirAreviLib/VynChartColorMath.h"

#include <lcms2.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kPairs = 1000000;
constexpr double kLittleCMSBound = 1e-4, kFormulaBound = 1e-9;

const std::vector<cmsCIELab>& pairs()
{
    static const std::vector<cmsCIELab> data = [] {
        std::mt19937_64 rng(20261216);
        std::uniform_real_distribution<double> L(0, 100), ab(-128, 127);
        std::vector<cmsCIELab> v(2 * kPairs);
        for (cmsCIELab& lab : v)
            lab = {L(rng), ab(rng), ab(rng)};
        return v;
    }();
    return data;
}

// CIE94 with kL = kC = kH = 1 and the weights from the first (reference)
// sample's chroma.
double textbookCIE94(const cmsCIELab& r, const cmsCIELab& s)
{
    const double c1 = std::hypot(r.a, r.b), c2 = std::hypot(s.a, s.b);
    const double dL = r.L - s.L, dC = c1 - c2, da = r.a - s.a, db = r.b - s.b;
    const double dH2 = std::max(0.0, da * da + db * db - dC * dC);
    const double sc = 1 + 0.045 * c1, sh = 1 + 0.015 * c1;
    return std::sqrt(dL * dL + (dC / sc) * (dC / sc) + dH2 / (sh * sh));
}

// The differences of the last run of each benchmark, by formula and side.
std::vector<double>& results(const std::string& key)
{
    static std::map<std::string, std::vector<double>> all;
    return all[key];
}

template <class F>
void run(benchmark::State& state, const std::string& key, F f)
{
    const std::vector<cmsCIELab>& p = pairs();
    std::vector<double>& out = results(key);
    out.assign(kPairs, 0.0);
    for (auto _ : state) {
        for (int i = 0; i < kPairs; ++i)
            out[size_t(i)] = f(p[2 * i], p[2 * i + 1]);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kPairs);
}

// Ours against what the reference gives on every pair; the largest
// difference is the benchmark's counter "max_diff".
void compare(benchmark::State& state, const std::string& ours, double bound,
             const std::function<double(int)>& reference)
{
    const std::vector<double>& mine = results(ours);
    double worst = 0;
    int worstAt = -1;
    for (int i = 0; i < kPairs; ++i) {
        const double d = std::fabs(mine[size_t(i)] - reference(i));
        if (!(d <= worst)) {
            worst = d;
            worstAt = i;
        }
    }
    state.counters["max_diff"] = worst;
    if (!(worst <= bound)) {
        const cmsCIELab& x = pairs()[2 * size_t(worstAt)];
        const cmsCIELab& y = pairs()[2 * size_t(worstAt) + 1];
        std::fprintf(stderr, "%s: pair %d (%.4f %.4f %.4f / %.4f %.4f %.4f) differs from the reference by %g\n",
                     ours.c_str(), worstAt, x.L, x.a, x.b, y.L, y.a, y.b, worst);
        state.SkipWithError("a difference is further from the reference than the bound");
    }
}

void BM_DE2000_Ours(benchmark::State& s)
{
    run(s, "DE2000_Ours",
        [](const cmsCIELab& x, const cmsCIELab& y) { return GetDeltaE_CIE2000(x.L, x.a, x.b, y.L, y.a, y.b); });
    compare(s, "DE2000_Ours", kLittleCMSBound, [](int i) {
        const cmsCIELab &x = pairs()[2 * size_t(i)], &y = pairs()[2 * size_t(i) + 1];
        return cmsCIE2000DeltaE(&x, &y, 1, 1, 1);
    });
}
void BM_DE2000_LittleCMS(benchmark::State& s)
{
    run(s, "DE2000_LittleCMS",
        [](const cmsCIELab& x, const cmsCIELab& y) { return cmsCIE2000DeltaE(&x, &y, 1, 1, 1); });
}
void BM_CMC_Ours(benchmark::State& s)
{
    run(s, "CMC_Ours",
        [](const cmsCIELab& x, const cmsCIELab& y) { return GetDeltaE_CIECMC(x.L, x.a, x.b, y.L, y.a, y.b); });
    compare(s, "CMC_Ours", kLittleCMSBound, [](int i) {
        const cmsCIELab &x = pairs()[2 * size_t(i)], &y = pairs()[2 * size_t(i) + 1];
        return cmsCMCdeltaE(&x, &y, 1, 1);
    });
}
void BM_CMC_LittleCMS(benchmark::State& s)
{
    run(s, "CMC_LittleCMS", [](const cmsCIELab& x, const cmsCIELab& y) { return cmsCMCdeltaE(&x, &y, 1, 1); });
}
void BM_CIE94_Ours(benchmark::State& s)
{
    run(s, "CIE94_Ours",
        [](const cmsCIELab& x, const cmsCIELab& y) { return GetDeltaE_CIE94(x.L, x.a, x.b, y.L, y.a, y.b); });
    compare(s, "CIE94_Ours", kFormulaBound, [](int i) {
        const cmsCIELab &x = pairs()[2 * size_t(i)], &y = pairs()[2 * size_t(i) + 1];
        return textbookCIE94(x, y);
    });
}
void BM_CIE94_LittleCMS(benchmark::State& s)
{
    run(s, "CIE94_LittleCMS", [](const cmsCIELab& x, const cmsCIELab& y) { return cmsCIE94DeltaE(&x, &y); });
}

BENCHMARK(BM_DE2000_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DE2000_LittleCMS)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CMC_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CMC_LittleCMS)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CIE94_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CIE94_LittleCMS)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runWithRatios(argc, argv,
                         {{"BM_DE2000_Ours", "BM_DE2000_LittleCMS"},
                          {"BM_CMC_Ours", "BM_CMC_LittleCMS"},
                          {"BM_CIE94_Ours", "BM_CIE94_LittleCMS"}});
}
