// Reading a measuring chart of 3,000 and 30,000 patches into the instrument
// front end's chart model, against Little CMS's cmsIT8LoadFromFile on the same
// file in the same run. Finding each row's ID by walking every row made the
// read quadratic in the rows; the scaled ratio (30,000 rows against ten times
// 3,000) is 1 for a read linear in its rows. Before timing, every row's ID and
// values are compared with the file's; a difference fails the benchmark.

#include "BenchRatioReporter.h"
#include "Imported/HueMeasureUiShared/MeasureModel.h"

#include <lcms2.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const std::filesystem::path& runFolder()
{
    static const std::filesystem::path folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "bench_chart_model_XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            std::perror("ChartModel_bench: cannot make its folder for the generated charts");
            std::exit(1);
        }
        return std::filesystem::path(pattern);
    }();
    return folder;
}

std::vector<double> rowValues(int row)
{
    return {double(row % 101), double(row % 13), double(row % 7), double(row % 3)};
}

const std::string& chartFile(int patches)
{
    static std::map<int, std::string> made;
    std::string& path = made[patches];
    if (!path.empty())
        return path;
    path = (runFolder() / ("chart_" + std::to_string(patches) + ".it8")).string();
    std::ofstream out(path, std::ios::binary);
    out << "CGATS.17\nNUMBER_OF_FIELDS 5\nNUMBER_OF_SETS " << patches
        << "\nBEGIN_DATA_FORMAT\nSAMPLE_ID\tCMYK_C\tCMYK_M\tCMYK_Y\tCMYK_K\nEND_DATA_FORMAT\nBEGIN_DATA\n";
    for (int i = 0; i < patches; ++i) {
        const std::vector<double> v = rowValues(i);
        out << "P" << i + 1 << "\t" << v[0] << "\t" << v[1] << "\t" << v[2] << "\t" << v[3] << "\n";
    }
    out << "END_DATA\n";
    return path;
}

// Empty when the model holds every row of the file with its own ID and values.
std::string differenceFromFile(Measure::Model& model, int patches)
{
    if (model.loadError())
        return "the chart was not read: " + model.loadErrorText();
    if (model.nrSamples() != patches)
        return "the model holds " + std::to_string(model.nrSamples()) + " rows";
    for (int i = 0; i < patches; ++i) {
        const Measure::Sample* sample = model.sample(unsigned(i));
        if (sample->id() != "P" + std::to_string(i + 1) || sample->device() != rowValues(i))
            return "row " + std::to_string(i) + " holds another patch";
    }
    return {};
}

void BM_ChartModelRead_Ours(benchmark::State& state)
{
    const int patches = int(state.range(0));
    const std::string& path = chartFile(patches);
    const std::string why = differenceFromFile(*Measure::Model::newFromLayout(path, std::string()), patches);
    if (!why.empty()) {
        std::fprintf(stderr, "%s\n", why.c_str());
        state.SkipWithError("the chart model differs from the file");
        return;
    }
    for (auto _ : state) {
        auto model = Measure::Model::newFromLayout(path, std::string());
        benchmark::DoNotOptimize(model.get());
    }
}

void BM_ChartModelRead_LittleCMS(benchmark::State& state)
{
    const std::string& path = chartFile(int(state.range(0)));
    for (auto _ : state) {
        cmsHANDLE it8 = cmsIT8LoadFromFile(nullptr, path.c_str());
        if (it8 == nullptr) {
            state.SkipWithError("Little CMS could not read the chart");
            return;
        }
        benchmark::DoNotOptimize(it8);
        cmsIT8Free(it8);
    }
}

BENCHMARK(BM_ChartModelRead_Ours)->Arg(3000)->Arg(30000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChartModelRead_LittleCMS)->Arg(3000)->Arg(30000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    const int result = runWithRatios(argc, argv,
                                     {{"BM_ChartModelRead_Ours/3000", "BM_ChartModelRead_LittleCMS/3000"},
                                      {"BM_ChartModelRead_Ours/30000", "BM_ChartModelRead_LittleCMS/30000"}},
                                     {{"BM_ChartModelRead_Ours/30000", "BM_ChartModelRead_Ours/3000", 10}});
    std::filesystem::remove_all(runFolder());
    return result;
}
