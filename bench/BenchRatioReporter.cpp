// Reporter that prints our time against the reference's as a ratio.

#include "BenchRatioReporter.h"

#include <algorithm>
#include <cstdio>

void BenchRatioReporter::ReportRuns(const std::vector<Run>& runs)
{
    // With repetitions the median stands for the benchmark; otherwise its
    // single run does. Times are kept in nanoseconds whatever unit a
    // benchmark reports in.
    for (const Run& run : runs) {
        const std::string name = run.run_name.str();
        if (run.error_occurred)
            continue; // a skipped benchmark has no time to compare
        const double ns = run.GetAdjustedRealTime() * 1e9 / benchmark::GetTimeUnitMultiplier(run.time_unit);
        const double cpuNs = run.GetAdjustedCPUTime() * 1e9 / benchmark::GetTimeUnitMultiplier(run.time_unit);
        if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
            nsPerIteration_[name] = ns;
            cpuNsPerIteration_[name] = cpuNs;
            medians_.insert(name);
        } else if (run.run_type == Run::RT_Iteration && run.iterations > 0 && medians_.count(name) == 0) {
            nsPerIteration_[name] = ns;
            cpuNsPerIteration_[name] = cpuNs;
        }
        if (const auto peak = run.counters.find("peak_MB"); peak != run.counters.end())
            peakMB_[name] = peak->second.value;
    }
    ConsoleReporter::ReportRuns(runs);
}

namespace {

// A time per iteration in the unit that keeps it readable.
std::string time(double ns)
{
    char text[32];
    if (ns >= 1e6)
        std::snprintf(text, sizeof text, "%.2f ms", ns / 1e6);
    else if (ns >= 1e3)
        std::snprintf(text, sizeof text, "%.2f us", ns / 1e3);
    else
        std::snprintf(text, sizeof text, "%.1f ns", ns);
    return text;
}

} // namespace

void BenchRatioReporter::printRatios(const std::vector<std::pair<std::string, std::string>>& pairs) const
{
    std::printf("\n%-44s %-44s %10s\n", "ours", "reference", "ratio");
    for (const auto& [ours, reference] : pairs) {
        const auto a = nsPerIteration_.find(ours);
        const auto b = nsPerIteration_.find(reference);
        if (a == nsPerIteration_.end() || b == nsPerIteration_.end() || b->second <= 0)
            continue;
        std::printf("%-44s %-44s %10.3f\n", ours.c_str(), reference.c_str(), a->second / b->second);
    }
    // The same, one line a pair with both times, for bench/run.
    for (const auto& [ours, reference] : pairs) {
        const auto a = nsPerIteration_.find(ours);
        const auto b = nsPerIteration_.find(reference);
        if (a == nsPerIteration_.end() || b == nsPerIteration_.end() || b->second <= 0)
            continue;
        // A benchmark compared with more than one reference names the one.
        const auto sameOurs = std::count_if(pairs.begin(), pairs.end(), [&](const auto& p) { return p.first == ours; });
        const std::string name = sameOurs > 1 ? ours + " against " + reference : ours;
        std::printf("RATIO\t%s\t%s\t%s\t%.3f\n", name.c_str(), time(a->second).c_str(), time(b->second).c_str(),
                    a->second / b->second);
        // Benchmarks of child processes report their peak memory as well.
        const auto pa = peakMB_.find(ours), pb = peakMB_.find(reference);
        if (pa != peakMB_.end() && pb != peakMB_.end() && pb->second > 0)
            std::printf("RATIO\t%s peak memory\t%.1f MB\t%.1f MB\t%.3f\n", name.c_str(), pa->second, pb->second,
                        pa->second / pb->second);
    }
}

void BenchRatioReporter::printScaledRatios(const std::vector<ScaledPair>& pairs) const
{
    for (const ScaledPair& p : pairs) {
        const auto a = nsPerIteration_.find(p.ours);
        const auto b = nsPerIteration_.find(p.reference);
        if (a == nsPerIteration_.end() || b == nsPerIteration_.end() || b->second <= 0)
            continue;
        const double reference = b->second * p.factor;
        std::printf("RATIO\t%s against %g x %s\t%s\t%s\t%.3f\n", p.ours.c_str(), p.factor, p.reference.c_str(),
                    time(a->second).c_str(), time(reference).c_str(), a->second / reference);
        // The same in the thread's CPU time, which other work on a shared
        // machine moves less than the wall-clock time.
        const auto ca = cpuNsPerIteration_.find(p.ours);
        const auto cb = cpuNsPerIteration_.find(p.reference);
        if (ca != cpuNsPerIteration_.end() && cb != cpuNsPerIteration_.end() && cb->second > 0) {
            const double cpuReference = cb->second * p.factor;
            std::printf("RATIO\t%s against %g x %s, CPU time\t%s\t%s\t%.3f\n", p.ours.c_str(), p.factor,
                        p.reference.c_str(), time(ca->second).c_str(), time(cpuReference).c_str(),
                        ca->second / cpuReference);
        }
    }
}

int runWithRatios(int argc, char** argv, const std::vector<std::pair<std::string, std::string>>& pairs,
                  const std::vector<BenchRatioReporter::ScaledPair>& scaled)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios(pairs);
    reporter.printScaledRatios(scaled);
    benchmark::Shutdown();
    return 0;
}
