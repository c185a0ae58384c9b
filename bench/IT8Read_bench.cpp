// Reading generated CGATS files of 10,000 and 100,000 rows (8 and 40
// columns): IT8Data::readFile against Little CMS's cmsIT8LoadFromFile on the
// same data in the same run. Little CMS refuses files of more than 32,766
// sets, so for 100,000 rows it reads the same rows as four files of 25,000.
// The same again with every cell converted to its number by each side.
// After the timed runs, every cell our record holds, converted by our own
// number parser, is compared with the number Little CMS read for it (Little
// CMS keeps numbers in its own shortest form, "60.8" for "60.80", so texts
// do not compare), and every column's name: one cell further than
// kCellBound (relative) fails the benchmark. Before the timed runs, a child
// process reads the 1,850,000 short rows once, and its peak memory above
// what it started with is set against the file's size.

#include "BenchRatioReporter.h"
#include "RirAreviLib/cgats/IT8Data.h"
#include "RirAreviLib/cgats/IT8Numbers.h"

#include <lcms2.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <sys/wait.h>
#include <tuple>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kLittleCMSMaxRows = 25000;
constexpr double kCellBound = 1e-12;

// A folder of this run's own, so that two runs at once never share or
// delete each other's files.
const std::filesystem::path& runFolder()
{
    static const std::filesystem::path folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "bench_it8_XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            std::perror("bench_it8_read: cannot make its folder for the generated files");
            std::exit(1);
        }
        return std::filesystem::path(pattern);
    }();
    return folder;
}

// Rows [first, first + rows) of the data set of `total` rows.
std::string generatedFile(int total, int spectralColumns, int first = 0, int rows = -1)
{
    if (rows < 0)
        rows = total;
    static std::map<std::tuple<int, int, int, int>, std::string> made;
    auto& path = made[{total, spectralColumns, first, rows}];
    if (!path.empty())
        return path;
    path = (runFolder()
            / ("bench_it8_" + std::to_string(total) + "_" + std::to_string(spectralColumns) + "_"
               + std::to_string(first) + "_" + std::to_string(rows) + ".txt"))
               .string();
    std::ofstream out(path, std::ios::binary);
    const int fields = 1 + 4 + 3 + spectralColumns;
    out << "CGATS.17\nORIGINATOR \"bench\"\nNUMBER_OF_FIELDS " << fields
        << "\nBEGIN_DATA_FORMAT\nSAMPLE_ID CMYK_C CMYK_M CMYK_Y CMYK_K LAB_L LAB_A LAB_B";
    for (int i = 0; i < spectralColumns; ++i)
        out << " SPECTRAL_NM" << 380 + 10 * i;
    out << "\nEND_DATA_FORMAT\nNUMBER_OF_SETS " << rows << "\nBEGIN_DATA\n";
    std::mt19937 rng(total);
    std::uniform_real_distribution<double> pct(0, 100), ab(-100, 100), refl(0, 1);
    char buffer[64];
    for (int r = 0; r < first + rows; ++r) {
        if (r < first) {
            // Same random stream as the whole file: skip the earlier rows.
            for (int c = 0; c < 7; ++c)
                (void)pct(rng);
            for (int c = 0; c < spectralColumns; ++c)
                (void)refl(rng);
            continue;
        }
        out << r + 1;
        for (int c = 0; c < 4; ++c) {
            std::snprintf(buffer, sizeof buffer, " %.2f", pct(rng));
            out << buffer;
        }
        std::snprintf(buffer, sizeof buffer, " %.3f %.3f %.3f", pct(rng), ab(rng), ab(rng));
        out << buffer;
        for (int c = 0; c < spectralColumns; ++c) {
            std::snprintf(buffer, sizeof buffer, " %.4f", refl(rng));
            out << buffer;
        }
        out << '\n';
    }
    out << "END_DATA\n";
    return path;
}

// The files Little CMS reads for the data set: one, or parts of 25,000 rows.
std::vector<std::string> littleCMSFiles(int total, int spectral)
{
    std::vector<std::string> paths;
    if (total <= kLittleCMSMaxRows) {
        paths.push_back(generatedFile(total, spectral));
    } else {
        for (int first = 0; first < total; first += kLittleCMSMaxRows)
            paths.push_back(generatedFile(total, spectral, first, std::min(kLittleCMSMaxRows, total - first)));
    }
    return paths;
}

// Empty when every cell and column name of our record is the text Little CMS
// read; otherwise the first difference.
std::string differenceFromLittleCMS(const IT8Data& record, int total, int spectral)
{
    const int fields = 8 + spectral;
    if (record.numberOfSets != total || record.numberOfFields != fields)
        return "the record has " + std::to_string(record.numberOfSets) + " sets of "
               + std::to_string(record.numberOfFields) + " fields";
    int set = 0;
    for (const std::string& path : littleCMSFiles(total, spectral)) {
        cmsHANDLE it8 = cmsIT8LoadFromFile(nullptr, path.c_str());
        if (it8 == nullptr)
            return "Little CMS could not read " + path;
        std::string why;
        char** names = nullptr;
        if (cmsIT8EnumDataFormat(it8, &names) != fields)
            why = "Little CMS sees another number of fields";
        for (int f = 0; f < fields && why.empty(); ++f)
            if (std::strcmp(record.getCell(-1, f), names[f]) != 0)
                why = "field " + std::to_string(f) + " is named " + record.getCell(-1, f);
        const int rows = int(cmsIT8GetPropertyDbl(it8, "NUMBER_OF_SETS"));
        for (int r = 0; r < rows && why.empty(); ++r, ++set)
            for (int f = 0; f < fields && why.empty(); ++f) {
                const char* theirs = cmsIT8GetDataRowCol(it8, r, f);
                const char* ours = record.getCell(set, f);
                const double a = RirAreviLib::it8::parseNumber(ours), b = cmsIT8GetDataRowColDbl(it8, r, f);
                if (theirs == nullptr || !(std::fabs(a - b) <= kCellBound * std::max(1.0, std::fabs(b))))
                    why = "set " + std::to_string(set) + " field " + std::to_string(f) + ": ours \"" + ours
                          + "\", Little CMS \"" + (theirs ? theirs : "(none)") + "\"";
            }
        cmsIT8Free(it8);
        if (!why.empty())
            return why;
    }
    return set == total ? std::string() : "Little CMS read " + std::to_string(set) + " sets";
}

void setBytes(benchmark::State& state, const std::vector<std::string>& paths)
{
    std::int64_t bytes = 0;
    for (const std::string& path : paths)
        bytes += std::int64_t(std::filesystem::file_size(path));
    state.SetBytesProcessed(state.iterations() * bytes);
}

void BM_IT8Read_Ours(benchmark::State& state)
{
    const std::string path = generatedFile(int(state.range(0)), int(state.range(1)));
    for (auto _ : state) {
        IT8Data record;
        record.readFile(path.c_str());
        if (record.sets.size() != std::size_t(state.range(0))) {
            state.SkipWithError("not every row was read");
            return;
        }
        benchmark::DoNotOptimize(record.sets.data());
    }
    IT8Data record;
    record.readFile(path.c_str());
    const std::string why = differenceFromLittleCMS(record, int(state.range(0)), int(state.range(1)));
    if (!why.empty()) {
        std::fprintf(stderr, "%s\n", why.c_str());
        state.SkipWithError("a cell differs from what Little CMS read");
        return;
    }
    setBytes(state, {path});
}

void BM_IT8Read_LittleCMS(benchmark::State& state)
{
    const int total = int(state.range(0)), spectral = int(state.range(1));
    const std::vector<std::string> paths = littleCMSFiles(total, spectral);
    for (auto _ : state) {
        for (const std::string& path : paths) {
            cmsHANDLE it8 = cmsIT8LoadFromFile(nullptr, path.c_str());
            if (it8 == nullptr) {
                state.SkipWithError("Little CMS could not read the file");
                return;
            }
            benchmark::DoNotOptimize(it8);
            cmsIT8Free(it8);
        }
    }
    setBytes(state, paths);
}

// The same reads, and then every cell converted to its number: ours through
// the record's cells and our number parser, Little CMS through
// cmsIT8GetDataRowColDbl.
void BM_IT8ReadCells_Ours(benchmark::State& state)
{
    const int total = int(state.range(0)), fields = 8 + int(state.range(1));
    const std::string path = generatedFile(total, int(state.range(1)));
    for (auto _ : state) {
        IT8Data record;
        record.readFile(path.c_str());
        if (record.numberOfSets != total || record.numberOfFields != fields) {
            state.SkipWithError("not every row was read");
            return;
        }
        double sum = 0;
        for (int set = 0; set < total; ++set)
            for (int f = 0; f < fields; ++f)
                sum += RirAreviLib::it8::parseNumber(record.getCell(set, f));
        benchmark::DoNotOptimize(sum);
    }
    setBytes(state, {path});
    state.counters["ns_per_row"] =
        benchmark::Counter(double(total), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_IT8ReadCells_LittleCMS(benchmark::State& state)
{
    const int total = int(state.range(0)), spectral = int(state.range(1)), fields = 8 + spectral;
    const std::vector<std::string> paths = littleCMSFiles(total, spectral);
    for (auto _ : state) {
        double sum = 0;
        for (const std::string& path : paths) {
            cmsHANDLE it8 = cmsIT8LoadFromFile(nullptr, path.c_str());
            if (it8 == nullptr) {
                state.SkipWithError("Little CMS could not read the file");
                return;
            }
            const int rows = int(cmsIT8GetPropertyDbl(it8, "NUMBER_OF_SETS"));
            for (int r = 0; r < rows; ++r)
                for (int f = 0; f < fields; ++f)
                    sum += cmsIT8GetDataRowColDbl(it8, r, f);
            cmsIT8Free(it8);
        }
        benchmark::DoNotOptimize(sum);
    }
    setBytes(state, paths);
}

// One read of the file with every cell converted, in milliseconds; -1 when
// not every row was read.
double readCellsMs(const std::string& path, int total, int fields)
{
    const auto start = std::chrono::steady_clock::now();
    IT8Data record;
    record.readFile(path.c_str());
    if (record.numberOfSets != total || record.numberOfFields != fields)
        return -1;
    double sum = 0;
    for (int set = 0; set < total; ++set)
        for (int f = 0; f < fields; ++f)
            sum += RirAreviLib::it8::parseNumber(record.getCell(set, f));
    benchmark::DoNotOptimize(sum);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Linearity in rounds: ten reads of the small file, then one of the file of
// ten times its rows, nine times over. Each round's ratio sets the large
// read against the ten small ones just before it, so that load from
// elsewhere on the machine and the memory the allocator keeps fall on both
// alike; the median of the rounds is the figure.
struct RoundsResult
{
    double largeMs = 0, tenSmallMs = 0, ratio = 0;
};
std::map<std::string, RoundsResult> gRounds;

void BM_IT8ReadCells_Rounds(benchmark::State& state)
{
    const int rows = int(state.range(0)), spectral = int(state.range(1)), fields = 8 + spectral;
    const std::string small = generatedFile(rows, spectral), large = generatedFile(10 * rows, spectral);
    constexpr int kRounds = 9;
    std::vector<double> ratios, larges, smalls;
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round) {
            double tenSmall = 0;
            for (int i = 0; i < 10; ++i) {
                const double ms = readCellsMs(small, rows, fields);
                if (ms < 0) {
                    state.SkipWithError("not every row was read");
                    return;
                }
                tenSmall += ms;
            }
            const double ms = readCellsMs(large, 10 * rows, fields);
            if (ms < 0) {
                state.SkipWithError("not every row was read");
                return;
            }
            ratios.push_back(ms / tenSmall);
            larges.push_back(ms);
            smalls.push_back(tenSmall);
        }
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    RoundsResult& r = gRounds[std::to_string(10 * rows) + "/" + std::to_string(spectral)];
    r.largeMs = median(larges);
    r.tenSmallMs = median(smalls);
    r.ratio = median(ratios);
    state.counters["ratio"] = r.ratio;
}

// Ours and the reference alternate, so that load from elsewhere on the
// machine falls on both alike.
const bool kRegistered = [] {
    for (int rows : {10000, 100000}) {
        for (int spectral : {0, 32}) {
            benchmark::RegisterBenchmark("BM_IT8Read_Ours", BM_IT8Read_Ours)
                ->Args({rows, spectral})
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark("BM_IT8Read_LittleCMS", BM_IT8Read_LittleCMS)
                ->Args({rows, spectral})
                ->Unit(benchmark::kMillisecond);
        }
    }
    for (int rows : {10000, 100000}) {
        for (int spectral : {0, 32}) {
            benchmark::RegisterBenchmark("BM_IT8ReadCells_Ours", BM_IT8ReadCells_Ours)
                ->Args({rows, spectral})
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark("BM_IT8ReadCells_LittleCMS", BM_IT8ReadCells_LittleCMS)
                ->Args({rows, spectral})
                ->Unit(benchmark::kMillisecond);
        }
    }
    // Short rows to about 100 MB, and wide rows (40 columns) to about as
    // much: ten times the rows should take ten times the time.
    for (int rows : {185000, 1850000})
        benchmark::RegisterBenchmark("BM_IT8ReadCells_Ours", BM_IT8ReadCells_Ours)
            ->Args({rows, 0})
            ->Unit(benchmark::kMillisecond);
    for (int rows : {37000, 370000})
        benchmark::RegisterBenchmark("BM_IT8ReadCells_Ours", BM_IT8ReadCells_Ours)
            ->Args({rows, 32})
            ->Unit(benchmark::kMillisecond);
    for (int spectral : {0, 32})
        benchmark::RegisterBenchmark("BM_IT8ReadCells_Rounds", BM_IT8ReadCells_Rounds)
            ->Args({spectral == 0 ? 185000 : 37000, spectral})
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    return true;
}();

// A line of /proc/self/status ("VmRSS", "VmHWM") in kB, -1 when absent.
long statusKb(const char* key)
{
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(key) + ":";
    while (std::getline(in, line))
        if (line.rfind(prefix, 0) == 0)
            return std::atol(line.c_str() + prefix.size());
    return -1;
}

// Peak memory, in kB, that reading the file into a record (and converting
// every cell) adds to a fresh child process; -1 when it cannot be measured.
// A child, so that nothing freed earlier in this process is reused.
long readPeakKb(const std::string& path, int rows)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        // A fork's high-water mark starts at its resident size.
        const long before = statusKb("VmRSS");
        long grown = -1;
        {
            IT8Data record;
            record.readFile(path.c_str());
            double sum = 0;
            for (int set = 0; set < record.numberOfSets; ++set)
                for (int f = 0; f < record.numberOfFields; ++f)
                    sum += RirAreviLib::it8::parseNumber(record.getCell(set, f));
            benchmark::DoNotOptimize(sum);
            if (record.numberOfSets == rows)
                grown = statusKb("VmHWM") - before;
        }
        const ssize_t written = ::write(fds[1], &grown, sizeof grown);
        ::_exit(written == sizeof grown ? 0 : 1);
    }
    ::close(fds[1]);
    long grown = -1;
    if (pid < 0 || ::read(fds[0], &grown, sizeof grown) != sizeof grown)
        grown = -1;
    ::close(fds[0]);
    if (pid > 0)
        ::waitpid(pid, nullptr, 0);
    return grown;
}

} // namespace

int main(int argc, char** argv)
{
    // Measured first, before the benchmarks leave memory with the allocator.
    constexpr int kShortRows = 1850000;
    const std::string shortRows = generatedFile(kShortRows, 0);
    const long peakKb = readPeakKb(shortRows, kShortRows);
    const double fileMB = double(std::filesystem::file_size(shortRows)) / (1024.0 * 1024.0);

    std::vector<std::pair<std::string, std::string>> pairs;
    for (const char* args : {"10000/0", "10000/32", "100000/0", "100000/32"})
        pairs.emplace_back(std::string("BM_IT8Read_Ours/") + args, std::string("BM_IT8Read_LittleCMS/") + args);
    for (const char* args : {"10000/0", "10000/32", "100000/0", "100000/32"})
        pairs.emplace_back(std::string("BM_IT8ReadCells_Ours/") + args,
                           std::string("BM_IT8ReadCells_LittleCMS/") + args);
    const int result = runWithRatios(argc, argv, pairs,
                                     {{"BM_IT8ReadCells_Ours/1850000/0", "BM_IT8ReadCells_Ours/185000/0", 10},
                                      {"BM_IT8ReadCells_Ours/370000/32", "BM_IT8ReadCells_Ours/37000/32", 10}});
    for (const auto& [name, r] : gRounds)
        std::printf("RATIO\t%s rows / 10 x a tenth, median of rounds\t%.2f ms\t%.2f ms\t%.3f\n", name.c_str(),
                    r.largeMs, r.tenSmallMs, r.ratio);
    if (peakKb < 0) {
        std::fprintf(stderr, "the peak memory of reading %s could not be measured\n", shortRows.c_str());
    } else {
        const double peakMB = double(peakKb) / 1024.0;
        std::printf("RATIO\tpeak memory of 1850000 short rows read against the file's size\t%.1f MB\t%.1f MB\t%.3f\n",
                    peakMB, fileMB, peakMB / fileMB);
    }
    std::error_code ignored;
    std::filesystem::remove_all(runFolder(), ignored);
    return result;
}
