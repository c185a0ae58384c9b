// Colour differences over one million random Lab pairs: the exported
// functions of libvynchartinterface against Little CMS on the same pairs.
// Little CMS's CIE94 is another variant (geometric-mean chroma weights), so
// that pair compares work, not results.

#include "BenchRatioReporter.h"
#include "RirAreviLib/VynChartColorMath.h"

#include <lcms2.h>

#include <random>
#include <vector>

namespace {

constexpr int kPairs = 1000000;

// Built on the first call and shared by all six benchmarks, so both sides of a comparison work on
// identical input.
const std::vector<cmsCIELab>& pairs()
{
    static const std::vector<cmsCIELab> data = [] {
        // The fixed seed repeats the same pairs from run to run with a given standard library.
        std::mt19937_64 rng(20261216);
        std::uniform_real_distribution<double> L(0, 100), ab(-128, 127);
        // Flat layout: pair i sits at 2i and 2i + 1, so pair 3 is elements 6 and 7.
        std::vector<cmsCIELab> v(2 * kPairs);
        // Braces evaluate left to right, which fixes the order of the draws as L, a, b.
        for (cmsCIELab& lab : v)
            lab = {L(rng), ab(rng), ab(rng)};
        return v;
    }();
    return data;
}

// Taking the lambda's own type lets the compiler inline it, with no indirect call added to each
// pair's time.
template <class F>
void run(benchmark::State& state, F f)
{
    // Fetched ahead of the timed loop, so that generating the pairs is not measured.
    const std::vector<cmsCIELab>& p = pairs();
    for (auto _ : state) {
        double sum = 0;
        for (int i = 0; i < kPairs; ++i)
            sum += f(p[2 * i], p[2 * i + 1]);
        // Without a use of the sum, the optimizer could drop the calls being timed.
        benchmark::DoNotOptimize(sum);
    }
    // Makes the reported rate pairs per second; 5 iterations count as 5,000,000 items.
    state.SetItemsProcessed(state.iterations() * kPairs);
}

void BM_DE2000_Ours(benchmark::State& s)
{
    run(s, [](const cmsCIELab& x, const cmsCIELab& y) { return GetDeltaE_CIE2000(x.L, x.a, x.b, y.L, y.a, y.b); });
}
void BM_DE2000_LittleCMS(benchmark::State& s)
{
    // The three weighting factors stay at 1, leaving the formula's terms unscaled.
    run(s, [](const cmsCIELab& x, const cmsCIELab& y) { return cmsCIE2000DeltaE(&x, &y, 1, 1, 1); });
}
void BM_CMC_Ours(benchmark::State& s)
{
    run(s, [](const cmsCIELab& x, const cmsCIELab& y) { return GetDeltaE_CIECMC(x.L, x.a, x.b, y.L, y.a, y.b); });
}
void BM_CMC_LittleCMS(benchmark::State& s)
{
    run(s, [](const cmsCIELab& x, const cmsCIELab& y) { return cmsCMCdeltaE(&x, &y, 1, 1); });
}
void BM_CIE94_Ours(benchmark::State& s)
{
    run(s, [](const cmsCIELab& x, const cmsCIELab& y) { return GetDeltaE_CIE94(x.L, x.a, x.b, y.L, y.a, y.b); });
}
void BM_CIE94_LittleCMS(benchmark::State& s)
{
    run(s, [](const cmsCIELab& x, const cmsCIELab& y) { return cmsCIE94DeltaE(&x, &y); });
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
    // These strings must match the registered function names above.
    return runWithRatios(argc, argv,
                         {{"BM_DE2000_Ours", "BM_DE2000_LittleCMS"},
                          {"BM_CMC_Ours", "BM_CMC_LittleCMS"},
                          {"BM_CIE94_Ours", "BM_CIE94_LittleCMS"}});
}
