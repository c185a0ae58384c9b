#pragma once
// Console reporter that also keeps each benchmark's time per iteration, so a
// program can print the ratio of ours to the reference measured in the same run.

#include <benchmark/benchmark.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

class BenchRatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override;

    // Prints "ours / reference" for each pair of benchmark names; a ratio
    // below 1 means ours is faster. Pairs whose benchmarks both have a
    // "peak_MB" counter get a second line, of their peak memory.
    void printRatios(const std::vector<std::pair<std::string, std::string>>& pairs) const;

    // The same for pairs whose reference time is scaled first: ours against
    // `factor` times the reference (ours on ten times the data against ten
    // times ours on the data: 1 is linear). A second line compares the
    // benchmarks' CPU times.
    struct ScaledPair
    {
        std::string ours, reference;
        double factor = 1;
    };
    void printScaledRatios(const std::vector<ScaledPair>& pairs) const;

private:
    std::map<std::string, double> nsPerIteration_;
    std::map<std::string, double> cpuNsPerIteration_;
    std::map<std::string, double> peakMB_;
    std::set<std::string> medians_;
};

// Runs the registered benchmarks and prints the ratios of the given pairs.
int runWithRatios(int argc, char** argv, const std::vector<std::pair<std::string, std::string>>& pairs,
                  const std::vector<BenchRatioReporter::ScaledPair>& scaled = {});
