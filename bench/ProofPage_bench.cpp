// One A4 CMYK proof page end to end: a photograph-like image and a colour
// chart, contone at 300 ppi, rendered by the plug-in's DotSim entry through
// colour conversion, screening and the TIFF output module onto the
// 1440 x 720 dpi grid, against Ghostscript's tiffsep1 device on the same
// page as PDF at -r1440x720. Both run as a process of their own, so each
// side's wall time and peak resident memory (wait4) are its own.
//
// The renderer has one output resolution: the 1440 x 720 dpi grid is the
// 300 ppi page rendered at 1440 dpi with its height declared at 600 ppi,
// 11,904 x 8,419 device pixels (Ghostscript's A4 at 1440 x 720 dpi is
// 11,906 x 8,419).

#include "BenchRatioReporter.h"

#include "Imported/tessalinticket/TessalinTicket.h"
#include "dotsim/Feedback.h"
#include "dotsim/tests/ScreenFixtures.h"

#include <tiffio.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fcntl.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 2480, kHeight = 3508; // A4 at 300 ppi
constexpr int kRuling = 120;
const char* const kInks[4] = {"Cyan", "Magenta", "Yellow", "Black"};

std::string selfPath()
{
    char exe[4096] = {};
    const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    return n > 0 ? std::string(exe, size_t(n)) : std::string();
}

std::string besideSelf(const char* file)
{
    const std::string self = selfPath();
    return self.substr(0, self.rfind('/') + 1) + file;
}

// ---- the page

uint32_t hash(uint32_t x, uint32_t y, uint32_t seed)
{
    uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    return h ^ (h >> 15);
}

// Smooth value noise in [0, 1] at a cell size.
double valueNoise(double x, double y, int cell, uint32_t seed)
{
    const double fx = x / cell, fy = y / cell;
    const int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
    const double tx = fx - x0, ty = fy - y0;
    auto at = [&](int i, int j) { return (hash(uint32_t(x0 + i), uint32_t(y0 + j), seed) & 0xFFFF) / 65535.0; };
    auto s = [](double t) { return t * t * (3 - 2 * t); };
    const double a = at(0, 0) + (at(1, 0) - at(0, 0)) * s(tx);
    const double b = at(0, 1) + (at(1, 1) - at(0, 1)) * s(tx);
    return a + (b - a) * s(ty);
}

// A photograph stand-in: soft shapes at several scales, a sky-like
// gradient, fine grain, and edges where the large shapes cross a level.
void photoPixel(int x, int y, unsigned char out[4])
{
    double n = 0, w = 0.5;
    for (int cell : {640, 220, 70, 18}) {
        n += w * valueNoise(x, y, cell, 11);
        w *= 0.5;
    }
    const double sky = double(y) / (kHeight * 0.7);
    const double shape = valueNoise(x, y, 400, 23);
    const bool foreground = shape > 0.55;
    const double grain = ((hash(uint32_t(x), uint32_t(y), 7) & 0xFF) / 255.0 - 0.5) * 0.06;
    double c = foreground ? 0.55 * n + 0.2 : 0.6 * (1 - sky) + 0.2 * n;
    double m = foreground ? 0.35 + 0.4 * valueNoise(x, y, 90, 31) : 0.15 * n;
    double yl = foreground ? 0.6 * n + 0.25 : 0.1 + 0.3 * sky * n;
    double k = foreground ? 0.45 * valueNoise(x, y, 150, 47) * n : 0.05 * sky;
    const double v[4] = {c, m, yl, k};
    for (int i = 0; i < 4; ++i)
        out[i] = (unsigned char)std::lround(std::clamp(v[i] + grain, 0.0, 1.0) * 255);
}

// A chart below the photograph: ramps of each ink and of their overprints
// in 11 steps, on paper margins.
void chartPixel(int x, int y, int top, unsigned char out[4])
{
    std::memset(out, 0, 4);
    const int patch = 200, gap = 20, left = 140;
    const int row = (y - top) / (patch + gap), col = (x - left) / (patch + gap);
    if (x < left || (x - left) % (patch + gap) >= patch || (y - top) % (patch + gap) >= patch || col >= 11 || row >= 4)
        return;
    const unsigned char level = (unsigned char)(col * 255 / 10);
    static const int inkSets[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 1}, {1, 1, 1, 0}};
    for (int i = 0; i < 4; ++i)
        out[i] = inkSets[row][i] ? level : (row == 2 && i == 3 ? (unsigned char)(level / 2) : 0);
}

struct Page
{
    std::vector<std::string> separations;
    std::string pdf;
};

bool writeSeparation(const std::string& path, const std::vector<unsigned char>& plane)
{
    TIFF* t = TIFFOpen(path.c_str(), "w");
    if (!t)
        return false;
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, kWidth);
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, kHeight);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, 16);
    TIFFSetField(t, TIFFTAG_XRESOLUTION, 300.0f);
    TIFFSetField(t, TIFFTAG_YRESOLUTION, 600.0f); // see the note at the top
    TIFFSetField(t, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    bool ok = true;
    for (int y = 0; y < kHeight && ok; ++y)
        ok = TIFFWriteScanline(t, const_cast<unsigned char*>(&plane[size_t(y) * kWidth]), uint32_t(y), 0) >= 0;
    TIFFClose(t);
    return ok;
}

// The page as a one-image PDF: DeviceCMYK, 8 bits, Flate, on A4.
bool writePdf(const std::string& path, const std::vector<unsigned char>& cmyk)
{
    uLongf packedSize = compressBound(uLong(cmyk.size()));
    std::vector<unsigned char> packed(packedSize);
    if (compress2(packed.data(), &packedSize, cmyk.data(), uLong(cmyk.size()), Z_BEST_SPEED) != Z_OK)
        return false;
    std::string out = "%PDF-1.4\n";
    std::vector<size_t> offsets;
    auto object = [&](const std::string& body) {
        offsets.push_back(out.size());
        out += std::to_string(offsets.size()) + " 0 obj\n" + body + "\nendobj\n";
    };
    const std::string content = "q 595.276 0 0 841.89 0 0 cm /Im0 Do Q";
    object("<< /Type /Catalog /Pages 2 0 R >>");
    object("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    object("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595.276 841.89] /Resources << /XObject << /Im0 5 0 R >> >> "
           "/Contents 4 0 R >>");
    object("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream");
    offsets.push_back(out.size());
    out += "5 0 obj\n<< /Type /XObject /Subtype /Image /Width " + std::to_string(kWidth) + " /Height "
           + std::to_string(kHeight) + " /ColorSpace /DeviceCMYK /BitsPerComponent 8 /Filter /FlateDecode /Length "
           + std::to_string(packedSize) + " >>\nstream\n";
    out.append(reinterpret_cast<const char*>(packed.data()), packedSize);
    out += "\nendstream\nendobj\n";
    const size_t xref = out.size();
    out += "xref\n0 " + std::to_string(offsets.size() + 1) + "\n0000000000 65535 f \n";
    for (size_t o : offsets) {
        char line[32];
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", o);
        out += line;
    }
    out += "trailer\n<< /Size " + std::to_string(offsets.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
           + std::to_string(xref) + "\n%%EOF\n";
    std::ofstream f(path, std::ios::binary);
    f.write(out.data(), std::streamsize(out.size()));
    return bool(f);
}

Page pageIn(const fs::path& folder)
{
    Page page;
    for (const char* ink : kInks)
        page.separations.push_back((folder / (std::string("page_") + ink + ".tif")).string());
    page.pdf = (folder / "page.pdf").string();
    return page;
}

// Writes the page's separations and PDF. Run as a child: the page's
// buffers would otherwise raise this process's peak memory, which a child
// started from it inherits as its own starting peak.
int makePage(const fs::path& folder)
{
    std::vector<unsigned char> cmyk(size_t(kWidth) * kHeight * 4);
    const int chartTop = kHeight * 3 / 4;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            unsigned char* p = &cmyk[(size_t(y) * kWidth + x) * 4];
            if (y < chartTop)
                photoPixel(x, y, p);
            else
                chartPixel(x, y, chartTop + 60, p);
        }
    const Page page = pageIn(folder);
    std::vector<unsigned char> plane(size_t(kWidth) * kHeight);
    for (int i = 0; i < 4; ++i) {
        for (size_t p = 0; p < plane.size(); ++p)
            plane[p] = cmyk[p * 4 + size_t(i)];
        if (!writeSeparation(page.separations[size_t(i)], plane))
            return 1;
    }
    return writePdf(page.pdf, cmyk) ? 0 : 1;
}

// ---- the renderer's set-up: a screened TIFF configuration at 1440 dpi,
// its screens, and the proof ticket with profile conversion

class RendererSetup
{
public:
    RendererSetup(const fs::path& root, const Page& page) : root_(root)
    {
        fs::create_directories(root / "proofs");
        fs::create_directories(root / "config");
        fs::create_directories(root / "screens");
        fs::create_directories(root / "tmp");
        writeScreens(root / "screens");
        std::ofstream(root / "config" / "VEXAConfig.cfg") << configuration();
        const std::pair<const char*, std::string> names[] = {{"COMPUTERNAME", "BENCHHOST"},
                                                             {"ZQ_TESSALIN_TMP", (root / "tmp").string()},
                                                             {"ZQ_DATA_TESSALIN", (root / "config").string()},
                                                             {"ZQ_SERVER", ""},
                                                             {"ZQ_DATA_DGC", (root / "screens").string()},
                                                             {"ZQ_DATA_SCREENS", (root / "screens").string()},
                                                             {"ZQ_TESSALIN_USELINEAROPTIMIZATION", "0"},
                                                             {"ZQ_PLATFORM_ROOT", (root / "platform").string()},
                                                             {"ZQ_PRINTER_REGISTRY", (root / "printers.ini").string()}};
        for (const auto& [name, value] : names)
            ::setenv(name, value.c_str(), 1);
        TessalinTicket* t = TESSALINTICKET_New_Ticket();
        TESSALINTICKET_Set_Config_Option(t, "Screened", "page");
        for (int i = 0; i < 4; ++i)
            TESSALINTICKET_Add_Sep_To_Ticket(t, 0, page.separations[size_t(i)].c_str(), "Process", kInks[i]);
        TESSALINTICKET_Set_CMS_Mode(t, TESSALIN_CMS_PROFILE);
        TESSALINTICKET_Set_Process_Info(t, "crom_offs", "crom_offs", "perceptual", 0);
        ticket_ = (root / "page.tct").string();
        if (TESSALINTICKET_Write_Ticket(t, ticket_.c_str()) != 0)
            std::abort();
        TESSALINTICKET_Delete_Ticket(t);
    }
    const std::string& ticket() const { return ticket_; }
    fs::path proofs() const { return root_ / "proofs"; }

private:
    void writeScreens(const fs::path& folder)
    {
        const int n = 1440 / kRuling;
        if (!screentest::writeFile((folder / "c45C.isb").string(),
                                   screentest::isbBytes(screentest::dotTile(n, 200), n, 200)))
            std::abort();
        const std::string entry = std::to_string(kRuling) + " c45C.isb 0 0 0";
        screentest::ResourceTopics topics = {{"angles", {{"modulo", "90"}, {"ang", "0 15 45 75"}}}};
        for (const char* a : {"0", "15", "45", "75"})
            topics.push_back({std::string("lin_") + a, {{"num", "1"}, {"1", entry}}});
        if (!screentest::writeResource((folder / "scr1440c_inkjet.res").string(), topics))
            std::abort();
    }
    std::string configuration() const
    {
        std::string text = "#RDB 1\n[_internal_]\nNumber of configs = 1\nVersion Number = 7\n[Screened]\n"
                           "ConfigName = Screened\nOutputType = Tiff (Screened)\nOutput to = File\nFileName = "
                           + (root_ / "proofs").string()
                           + "\nProoferName = Not Specified\nOutputColorSpace = 0\nResolution = 1440\n"
                             "Compression = LZW\nPaper Feed = Sheet Fed\nPaper Selection Mode = Paper Standard "
                             "Size\nPaper Format = Job\nDevice Width = 210\nDevice Height = 297\n"
                             "Device Dimension Units = mm\nNrOutputColors = 4\n";
        const char* angles[4] = {"15", "75", "0", "45"};
        for (int i = 0; i < 4; ++i)
            text += "ColorInfo" + std::to_string(i + 1) + " = " + kInks[i] + ",Process," + std::to_string(kRuling)
                    + ",c," + angles[i] + ",<None>\n";
        return text;
    }

    fs::path root_;
    std::string ticket_;
};

// ---- child processes

struct ChildRun
{
    int status = -1;
    double seconds = 0;
    long maxRssKb = 0;
};

ChildRun runChild(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv)
{
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // The given NAME=value entries replace the inherited ones of that name.
    std::vector<std::string> envText;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        bool replaced = false;
        for (const std::string& x : extraEnv)
            replaced = replaced || entry.compare(0, x.find('=') + 1, x, 0, x.find('=') + 1) == 0;
        if (!replaced)
            envText.push_back(entry);
    }
    for (const std::string& e : extraEnv)
        envText.push_back(e);
    std::vector<char*> env;
    for (std::string& e : envText)
        env.push_back(e.data());
    env.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // BENCH_VERBOSE=1 keeps the children's standard output (the renderer's
    // lines).
    if (!std::getenv("BENCH_VERBOSE"))
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    ChildRun run;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), env.data()) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return run;
    }
    posix_spawn_file_actions_destroy(&actions);
    struct rusage usage
    {};
    ::wait4(pid, &run.status, 0, &usage);
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.maxRssKb = usage.ru_maxrss;
    return run;
}

bool exitedWell(const ChildRun& r) { return r.status == 0; }

// The child side: the plug-in loaded as the host loads it, one ticket.
int renderInChild(const char* ticket)
{
    void* plugin = dlopen(besideSelf("libdotsim.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!plugin) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 2;
    }
    using Entry = int (*)(char*, void*);
    auto dotSim = reinterpret_cast<Entry>(dlsym(plugin, "DotSim"));
    // The renderer's lines go to standard output, which the bench discards;
    // BENCH_VERBOSE=1 shows them.
    auto toStdout = [](void*, const char* line) { std::fputs(line, stdout); };
    FeedbackContext context{2, nullptr, toStdout, nullptr, nullptr, nullptr, nullptr};
    const int rc = dotSim ? dotSim(const_cast<char*>(ticket), &context) : -1;
    return rc == 0 ? 0 : 1;
}

std::string gsPath()
{
    for (const char* dir : {"/usr/bin/", "/usr/local/bin/", "/bin/"}) {
        const std::string p = std::string(dir) + "gs";
        if (::access(p.c_str(), X_OK) == 0)
            return p;
    }
    return {};
}

struct Fixture
{
    fs::path root;
    Page page;
    std::unique_ptr<RendererSetup> renderer;
    Fixture()
    {
        root = fs::temp_directory_path() / ("dotsim_proof_bench_" + std::to_string(getpid()));
        fs::create_directories(root);
        if (!exitedWell(runChild({selfPath(), "--make-proof-page", root.string()}, {})))
            std::abort();
        page = pageIn(root);
        renderer = std::make_unique<RendererSetup>(root / "renderer", page);
    }
    ~Fixture() { fs::remove_all(root); }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void clearFolder(const fs::path& folder)
{
    for (const auto& e : fs::directory_iterator(folder))
        fs::remove_all(e.path());
}

void BM_DotSimPage(benchmark::State& state, int threads)
{
    Fixture& f = fixture();
    long peak = 0;
    for (auto _ : state) {
        const ChildRun r = runChild({selfPath(), "--render-proof-page", f.renderer->ticket()},
                                    {"ZQ_TESSALIN_RENDER_THREADS=" + std::to_string(threads)});
        if (!exitedWell(r)) {
            state.SkipWithError("the renderer failed on the page");
            return;
        }
        state.SetIterationTime(r.seconds);
        peak = std::max(peak, r.maxRssKb);
        state.PauseTiming();
        clearFolder(f.renderer->proofs());
        state.ResumeTiming();
    }
    state.counters["threads"] = threads;
    state.counters["peak_MB"] = double(peak) / 1024.0;
}

void BM_GhostscriptPage(benchmark::State& state, int threads)
{
    const std::string gs = gsPath();
    if (gs.empty()) {
        state.SkipWithError("gs is not installed (scripts/install-deps installs it): no reference");
        return;
    }
    Fixture& f = fixture();
    const fs::path out = f.root / "gs";
    fs::create_directories(out);
    long peak = 0;
    for (auto _ : state) {
        std::vector<std::string> args = {gs,
                                         "-q",
                                         "-dNOPAUSE",
                                         "-dBATCH",
                                         "-dSAFER",
                                         "-sDEVICE=tiffsep1",
                                         "-r1440x720",
                                         "-sCompression=lzw",
                                         "-sOutputFile=" + (out / "page.tif").string(),
                                         f.page.pdf};
        if (threads > 1)
            args.insert(args.begin() + 1, "-dNumRenderingThreads=" + std::to_string(threads));
        const ChildRun r = runChild(args, {});
        if (!exitedWell(r)) {
            state.SkipWithError("gs failed on the page");
            return;
        }
        state.SetIterationTime(r.seconds);
        peak = std::max(peak, r.maxRssKb);
        state.PauseTiming();
        clearFolder(out);
        state.ResumeTiming();
    }
    state.counters["threads"] = threads;
    state.counters["peak_MB"] = double(peak) / 1024.0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--render-proof-page") == 0)
        return renderInChild(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "--make-proof-page") == 0)
        return makePage(argv[2]);
    // The machine's cores, or as many threads as ZQ_TESSALIN_RENDER_THREADS
    // asks for (on a shared machine).
    int cores = int(std::max(1u, std::thread::hardware_concurrency()));
    if (const char* asked = std::getenv("ZQ_TESSALIN_RENDER_THREADS"); asked && std::atoi(asked) > 0)
        cores = std::atoi(asked);
    std::vector<std::pair<std::string, std::string>> pairs;
    for (int threads : {1, cores}) {
        const std::string ours = "BM_DotSimPage/threads:" + std::to_string(threads);
        const std::string gs = "BM_GhostscriptPage/threads:" + std::to_string(threads);
        for (const auto& [name, fn] : {std::pair{ours, &BM_DotSimPage}, std::pair{gs, &BM_GhostscriptPage}})
            benchmark::RegisterBenchmark(name.c_str(), [fn = fn, threads](benchmark::State& s) { fn(s, threads); })
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond)
                ->Iterations(3);
        const std::string suffix = "/iterations:3/manual_time";
        pairs.emplace_back(ours + suffix, gs + suffix);
        if (cores == 1)
            break;
    }
    return runWithRatios(argc, argv, pairs);
}
