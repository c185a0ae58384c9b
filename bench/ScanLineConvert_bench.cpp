// Scan-line conversion of 125 lines of 4,960 pixels (4->4, 6->6, 7->4 inks,
// image-like and flat separations):
// the renderer's byte conversion (planar lines handed to Little CMS) against
// cmsDoTransform on the same pixels pre-interleaved, same profiles and intent.

#include "BenchRatioReporter.h"

#include "dotsim/ColorConversion.h"
#include "dotsim/Feedback.h"
#include "dotsim/InkSetup.h"

#include "Imported/HueCoreShared/InkModel.h"
#include "Imported/HueCoreShared/ProcessProfiles.h"

#include <lcms2.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 4960;
constexpr int kLines = 125;

struct Case
{
    const char* name;
    std::vector<const char*> inks;
    const char* strategy;
    const char* destination;
};

const Case kCases[] = {
    {"4to4", {"cyan", "magenta", "yellow", "black"}, "preview", "crom_offs"},
    {"6to6", {"cyan", "magenta", "yellow", "black", "orange", "green"}, "preview_cmykog", "cmykog"},
    {"7to4", {"cyan", "magenta", "yellow", "black", "orange", "green", "violet"}, "preview", "crom_offs"},
};

// Smooth separations with some noise, as scanned artwork looks; or flat
// areas of 64 pixels, as tints and line work look.
std::vector<unsigned char> planes(int n, unsigned seed, bool flat = false)
{
    std::mt19937 rng(seed);
    std::vector<unsigned char> v(size_t(n) * kWidth * kLines);
    for (int y = 0; y < kLines; ++y)
        for (int c = 0; c < n; ++c)
            for (int x = 0; x < kWidth; ++x) {
                if (flat) {
                    v[(size_t(y) * n + c) * kWidth + x] = (unsigned char)((x / 64 * 37 + y / 16 * 11 + c * 50) & 0xFF);
                    continue;
                }
                int base = (x * (c + 1) / 40 + y * 3 + c * 50) & 0xFF;
                v[(size_t(y) * n + c) * kWidth + x] = (unsigned char)std::min(255, base + int(rng() % 9));
            }
    return v;
}

struct Job
{
    ColorConversion cc;
    std::vector<InkSpec> seps;
    std::vector<unsigned char> in, out;
    int n = 0, m = 0;
    explicit Job(const Case& c, bool flat)
    {
        n = int(c.inks.size());
        for (const char* ink : c.inks) {
            InkSpec s;
            dotsim::setInkSpecNames(s, "process", ink);
            seps.push_back(s);
        }
        cc.mode = 1;
        cc.strategyName = strdup(c.strategy);
        if (dotsim::setupStrategy(cc, seps.data(), n, kWidth, 0, 0, 0, nullptr) != 0)
            std::abort();
        m = cc.m;
        in = planes(n, 1, flat);
        out.resize(size_t(m) * kWidth * kLines);
    }
    ~Job()
    {
        dotsim::releaseConversion(cc);
        std::free(cc.strategyName);
        for (InkSpec& s : seps)
            dotsim::releaseInkSpec(s);
    }
};

// Raw Little CMS on the case's pixels pre-interleaved: the reference side.
struct Raw
{
    std::vector<TInk*> inks;
    TProc* src = nullptr;
    TProc* dst = nullptr;
    cmsHTRANSFORM t = nullptr;
    int n = 0, m = 0;
    std::vector<unsigned char> chunky, out;
    Raw(const Case& c, bool flat)
    {
        for (const char* ink : c.inks)
            inks.push_back(TIDB_GetInk("process", ink));
        n = int(inks.size());
        src = TCMS_ProcNew(inks.data(), n, -1, nullptr, nullptr, 0, 0);
        dst = TCMS_ProcDBNew(c.destination);
        cmsHPROFILE sp = TCMS_ProcGetProfile(src), dp = TCMS_ProcGetProfile(dst);
        t = cmsCreateTransform(sp, cmsFormatterForColorspaceOfProfile(sp, 1, FALSE), dp,
                               cmsFormatterForColorspaceOfProfile(dp, 1, FALSE), INTENT_RELATIVE_COLORIMETRIC, 0);
        m = TCMS_ProcGetChannels(dst);
        std::vector<unsigned char> planar = planes(n, 1, flat);
        chunky.resize(planar.size());
        out.resize(size_t(m) * kWidth * kLines);
        for (int y = 0; y < kLines; ++y)
            for (int x = 0; x < kWidth; ++x)
                for (int ch = 0; ch < n; ++ch)
                    chunky[(size_t(y) * kWidth + x) * n + ch] = planar[(size_t(y) * n + ch) * kWidth + x];
    }
    void run()
    {
        for (int y = 0; y < kLines; ++y)
            cmsDoTransform(t, &chunky[size_t(y) * kWidth * n], &out[size_t(y) * kWidth * m], kWidth);
    }
    ~Raw()
    {
        cmsDeleteTransform(t);
        TCMS_ProcKill(src);
        TCMS_ProcKill(dst);
        for (TInk* i : inks)
            TInk_Kill(i);
    }
};

void BM_ScanLineConvert(benchmark::State& state, const Case& c, bool adjacent, bool flat)
{
    Job job(c, flat);
    // Adjacent: the lines of one output line lie in one block (the page line
    // buffers); scattered: every line is its own allocation.
    std::vector<std::vector<unsigned char>> scatteredIn, scatteredOut;
    if (!adjacent) {
        for (int i = 0; i < job.n * kLines; ++i)
            scatteredIn.emplace_back(job.in.begin() + i * kWidth, job.in.begin() + (i + 1) * kWidth);
        for (int i = 0; i < job.m * kLines; ++i)
            scatteredOut.emplace_back(kWidth + 64);
    }
    std::vector<ScanLine> in(size_t(job.n)), out(size_t(job.m));
    for (auto _ : state) {
        for (int y = 0; y < kLines; ++y) {
            for (int i = 0; i < job.n; ++i)
                in[size_t(i)].data =
                    adjacent ? &job.in[(size_t(y) * job.n + i) * kWidth] : scatteredIn[size_t(y * job.n + i)].data();
            for (int i = 0; i < job.m; ++i)
                out[size_t(i)].data =
                    adjacent ? &job.out[(size_t(y) * job.m + i) * kWidth] : scatteredOut[size_t(y * job.m + i)].data();
            if (dotsim::convertByteLine(job.cc, in.data(), out.data(), kWidth) != 0)
                state.SkipWithError("conversion failed");
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kLines);
    // The lines must be what raw Little CMS makes of the same pixels.
    Raw raw(c, flat);
    raw.run();
    for (int y = 0; y < kLines; ++y)
        for (int i = 0; i < job.m; ++i) {
            const unsigned char* line =
                adjacent ? &job.out[(size_t(y) * job.m + i) * kWidth] : scatteredOut[size_t(y * job.m + i)].data();
            for (int x = 0; x < kWidth; ++x)
                if (line[x] != raw.out[(size_t(y) * kWidth + x) * job.m + i]) {
                    state.SkipWithError(("line " + std::to_string(y) + ", channel " + std::to_string(i) + ", pixel "
                                         + std::to_string(x) + " differs from raw Little CMS")
                                            .c_str());
                    return;
                }
        }
}

void BM_RawLcms(benchmark::State& state, const Case& c, bool flat)
{
    Raw raw(c, flat);
    for (auto _ : state) {
        raw.run();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kLines);
}

// Ours and raw Little CMS line by line in turn, each line's fastest of many
// rounds: with the two sides within a per cent, the medians of whole runs
// move more than that with the load elsewhere on the machine, while the
// fastest conversion of a line is what the code costs. The sum over the
// lines of each side's fastest gives the figure.
struct PairedResult
{
    double oursUs = 0, rawUs = 0;
};
std::map<std::string, PairedResult> gPaired;

void BM_ScanLinePaired(benchmark::State& state, const Case& c, bool flat, const std::string& name)
{
    Job job(c, flat);
    Raw raw(c, flat);
    std::vector<ScanLine> in(size_t(job.n)), out(size_t(job.m));
    std::vector<double> fastestOurs(kLines, 1e300), fastestRaw(kLines, 1e300);
    int round = 0;
    for (auto _ : state) {
        ++round;
        for (int y = 0; y < kLines; ++y) {
            for (int i = 0; i < job.n; ++i)
                in[size_t(i)].data = &job.in[(size_t(y) * job.n + i) * kWidth];
            for (int i = 0; i < job.m; ++i)
                out[size_t(i)].data = &job.out[(size_t(y) * job.m + i) * kWidth];
            // Which side goes first changes from line to line and round to
            // round, so that neither always finds the caches as the other
            // left them.
            const bool oursFirst = ((round + y) & 1) != 0;
            for (int turn = 0; turn < 2; ++turn) {
                const bool ours = (turn == 0) == oursFirst;
                const auto start = std::chrono::steady_clock::now();
                if (ours) {
                    if (dotsim::convertByteLine(job.cc, in.data(), out.data(), kWidth) != 0) {
                        state.SkipWithError("conversion failed");
                        return;
                    }
                } else {
                    cmsDoTransform(raw.t, &raw.chunky[size_t(y) * kWidth * size_t(raw.n)],
                                   &raw.out[size_t(y) * kWidth * size_t(raw.m)], kWidth);
                }
                const double us =
                    std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
                double& fastest = (ours ? fastestOurs : fastestRaw)[size_t(y)];
                fastest = std::min(fastest, us);
            }
        }
        benchmark::ClobberMemory();
    }
    for (int y = 0; y < kLines; ++y)
        for (int i = 0; i < job.m; ++i)
            for (int x = 0; x < kWidth; ++x)
                if (job.out[(size_t(y) * job.m + i) * kWidth + x] != raw.out[(size_t(y) * kWidth + x) * job.m + i]) {
                    state.SkipWithError("a converted line differs from raw Little CMS");
                    return;
                }
    PairedResult& r = gPaired[name];
    r = {};
    for (int y = 0; y < kLines; ++y) {
        r.oursUs += fastestOurs[size_t(y)];
        r.rawUs += fastestRaw[size_t(y)];
    }
    state.counters["ratio"] = r.oursUs / r.rawUs;
}

} // namespace

int main(int argc, char** argv)
{
    TESSALINFEEDBACK_Init(nullptr);
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const Case& c : kCases)
        for (bool flat : {false, true}) {
            const std::string suffix = std::string(c.name) + (flat ? "flat" : "");
            std::string ours = "BM_ScanLineConvert/" + suffix;
            std::string scattered = "BM_ScanLineConvertScattered/" + suffix;
            std::string raw = "BM_RawLcms/" + suffix;
            benchmark::RegisterBenchmark(ours.c_str(), [&c, flat](benchmark::State& s) {
                BM_ScanLineConvert(s, c, true, flat);
            })->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(scattered.c_str(), [&c, flat](benchmark::State& s) {
                BM_ScanLineConvert(s, c, false, flat);
            })->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(raw.c_str(), [&c, flat](benchmark::State& s) {
                BM_RawLcms(s, c, flat);
            })->Unit(benchmark::kMillisecond);
            pairs.emplace_back(ours, raw);
            pairs.emplace_back(scattered, raw);
            const std::string paired = "BM_ScanLinePaired/" + suffix;
            benchmark::RegisterBenchmark(
                paired.c_str(), [&c, flat, suffix](benchmark::State& s) { BM_ScanLinePaired(s, c, flat, suffix); })
                ->Iterations(20)
                ->Repetitions(1)
                ->Unit(benchmark::kMillisecond);
        }
    // The two sides are within a few per cent: many short repetitions in a
    // random order, compared by their medians; the caller's own arguments
    // come later and win.
    std::vector<std::string> defaults = {"--benchmark_repetitions=15", "--benchmark_enable_random_interleaving=true",
                                         "--benchmark_min_time=0.1", "--benchmark_report_aggregates_only=true"};
    std::vector<char*> args = {argv[0]};
    for (std::string& d : defaults)
        args.push_back(d.data());
    for (int i = 1; i < argc; ++i)
        args.push_back(argv[i]);
    int count = int(args.size());
    args.push_back(nullptr);
    const int result = runWithRatios(count, args.data(), pairs);
    for (const auto& [name, r] : gPaired)
        std::printf("RATIO\t%s, each line's fastest of 20 in turn\t%.2f ms\t%.2f ms\t%.3f\n", name.c_str(),
                    r.oursUs / 1000, r.rawUs / 1000, r.oursUs / r.rawUs);
    return result;
}
