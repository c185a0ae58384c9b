// The chart generator as a host uses it: createChart of the host library,
// loaded like a host loads it, for every instrument and the colour modes that
// matter, on the smallest standard page each instrument takes. The page files
// are read back with libtiff (or checked as PDF) and every patch of the first
// page is found again in the reference, in the reference's order.
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <tiffio.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "RirAreviLib/VynChartInterface.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

using CreateChartFn = int (*)(IdMeasureInstrument, const char*, const char*, double, double, int, int*, int*, int*,
                              ColorMode);

// The host library, loaded on its own so nothing of the test process stands
// in for any of its parts.
class HostLibrary
{
public:
    HostLibrary()
    {
        const std::string path = std::string(ZQ_BIN_DIR) + "/libvynchartinterface.so";
        handle_ = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle_)
            createChart_ = reinterpret_cast<CreateChartFn>(::dlsym(handle_, "createChart"));
    }
    ~HostLibrary()
    {
        if (handle_)
            ::dlclose(handle_);
    }
    CreateChartFn createChart() const { return createChart_; }

private:
    void* handle_ = nullptr;
    CreateChartFn createChart_ = nullptr;
};

const HostLibrary& host()
{
    static HostLibrary library;
    return library;
}

// ---------------------------------------------------------------- references

// Channel values are whole multiples of 20 % (and Lab values whole numbers), so
// the bytes a page carries follow from the reference without rounding doubt.
struct Reference
{
    std::vector<std::string> fields;
    std::vector<std::vector<double>> rows;
};

int spotChannels(int mode) { return mode - 100 + 1; }

std::vector<std::string> fieldsOf(int mode)
{
    const std::vector<std::string> cmyk = {"CMYK_C", "CMYK_M", "CMYK_Y", "CMYK_K"};
    auto plus = [&](std::initializer_list<const char*> more) {
        std::vector<std::string> f = cmyk;
        f.insert(f.end(), more.begin(), more.end());
        return f;
    };
    switch (mode) {
    case 0: return cmyk;
    case 1: return plus({"ORANGE", "GREEN"});
    case 2: return plus({"RED", "GREEN", "BLUE"});
    case 3: return {"LAB_L", "LAB_A", "LAB_B"};
    case 4: return {"RGB_R", "RGB_G", "RGB_B"};
    case 5: return plus({"ORANGE"});
    case 6: return plus({"ORANGE", "VIOLET"});
    case 7: return plus({"ORANGE", "BLUE"});
    default: {
        std::vector<std::string> f;
        const int n = spotChannels(mode);
        for (int i = 1; i <= n; ++i)
            f.push_back(std::to_string(n) + "CLR_" + std::to_string(i));
        return f;
    }
    }
}

// A distinct colour per patch, never paper white or full black.
Reference makeReference(int mode, int patches)
{
    Reference ref;
    ref.fields = fieldsOf(mode);
    const std::size_t n = ref.fields.size();
    for (int i = 0; i < patches; ++i) {
        std::vector<double> row(n);
        int code = i + 1;
        for (std::size_t c = 0; c < n; ++c) {
            const int step = 1 + code % 4; // 20, 40, 60 or 80 %
            code /= 4;
            if (n == 1)
                row[c] = 4.0 * (1 + i % 24); // one ink: 24 distinct amounts
            else if (mode == 3)
                row[c] = c == 0 ? 20.0 * step : -40.0 + 20.0 * step;
            else if (mode == 4)
                row[c] = 51.0 * step;
            else
                row[c] = 20.0 * step;
        }
        ref.rows.push_back(row);
    }
    return ref;
}

std::string writeReference(const fs::path& path, const Reference& ref)
{
    std::ofstream out(path, std::ios::binary);
    out << "CGATS.17\nORIGINATOR \"chart end-to-end test\"\nNUMBER_OF_FIELDS " << ref.fields.size() + 1
        << "\nBEGIN_DATA_FORMAT\nSAMPLE_ID";
    for (const auto& f : ref.fields)
        out << ' ' << f;
    out << "\nEND_DATA_FORMAT\nNUMBER_OF_SETS " << ref.rows.size() << "\nBEGIN_DATA\n";
    for (std::size_t i = 0; i < ref.rows.size(); ++i) {
        out << i + 1;
        for (double v : ref.rows[i])
            out << ' ' << v;
        out << '\n';
    }
    out << "END_DATA\n";
    return path.string();
}

// The bytes a raster page carries for one reference row: ink percentages as
// 0..255, Lab as L * 2.55 and signed a, b.
std::vector<uint8_t> expectedPixel(int mode, const std::vector<double>& row)
{
    std::vector<uint8_t> px;
    for (std::size_t c = 0; c < row.size(); ++c) {
        const double v = row[c];
        if (mode == 3)
            px.push_back(c == 0 ? uint8_t(std::lround(v * 2.55)) : uint8_t(int8_t(std::lround(v))));
        else if (mode == 4)
            px.push_back(uint8_t(std::lround(v)));
        else if (c < 4)
            px.push_back(uint8_t(std::lround(v * 2.55)));
        else // inks past the fourth are stored as 255 for none
            px.push_back(uint8_t(255 - std::lround(v * 2.55)));
    }
    return px;
}

// ---------------------------------------------------------------- page files

struct Raster
{
    uint32_t width = 0;
    uint32_t height = 0;
    uint16_t samples = 0;
    uint16_t bits = 0;
    uint16_t photometric = 0;
    std::string description;
    bool hasDescription = false;
    std::vector<uint8_t> pixels;
    const uint8_t* at(uint32_t x, uint32_t y) const { return &pixels[(std::size_t(y) * width + x) * samples]; }
};

bool readRaster(const std::string& path, Raster& r)
{
    TIFFSetWarningHandler(nullptr);
    TIFF* tif = TIFFOpen(path.c_str(), "r");
    if (!tif)
        return false;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &r.width);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &r.height);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &r.samples);
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &r.bits);
    TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &r.photometric);
    char* text = nullptr;
    if (TIFFGetField(tif, TIFFTAG_IMAGEDESCRIPTION, &text) && text) {
        r.hasDescription = true;
        r.description = text;
    }
    bool ok = r.bits == 8 && r.samples > 0 && r.width > 0 && r.height > 0;
    if (ok) {
        r.pixels.resize(std::size_t(r.width) * r.height * r.samples);
        for (uint32_t y = 0; y < r.height && ok; ++y)
            ok = TIFFReadScanline(tif, &r.pixels[std::size_t(y) * r.width * r.samples], y) >= 0;
    }
    TIFFClose(tif);
    return ok;
}

std::string readHead(const std::string& path, std::size_t n)
{
    std::ifstream in(path, std::ios::binary);
    std::string s(n, '\0');
    in.read(s.data(), std::streamsize(n));
    s.resize(std::size_t(in.gcount()));
    return s;
}

// qpdf's structural check of a PDF file; true when it passes.
bool pdfIsValid(const std::string& path)
{
    const char* argv[] = {"qpdf", "--check", path.c_str(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, "qpdf", &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return false;
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Where each reference colour lies on a raster page: the box of its pixels
// and how much of that box it fills.
struct Found
{
    uint32_t x0 = UINT32_MAX, y0 = UINT32_MAX, x1 = 0, y1 = 0;
    std::size_t count = 0;
    double cx() const { return (x0 + x1) / 2.0; }
    double cy() const { return (y0 + y1) / 2.0; }
};

// Charts are runs of equal pixels, so a pixel is looked up only where it
// differs from the one before it, and a run along a row is counted in one
// step: work per pixel, unoptimised and under the sanitizers, took most of
// this suite's time.
std::map<std::vector<uint8_t>, Found> locate(const Raster& r, const std::set<std::vector<uint8_t>>& wanted)
{
    std::map<std::vector<uint8_t>, Found> out;
    const std::size_t n = r.samples;
    // The colour of the current run and of the run before it, with where
    // each is counted: a patch's row alternates with the gaps beside it.
    std::vector<uint8_t> px, before;
    Found *current = nullptr, *beforeFound = nullptr;
    for (uint32_t y = 0; y < r.height; ++y) {
        const uint8_t* row = r.pixels.data() + std::size_t(y) * r.width * n;
        uint32_t x = 0;
        while (x < r.width) {
            const uint8_t* p = row + std::size_t(x) * n;
            if (px.empty() || std::memcmp(p, px.data(), n) != 0) {
                if (!before.empty() && std::memcmp(p, before.data(), n) == 0) {
                    px.swap(before);
                    std::swap(current, beforeFound);
                } else {
                    px.swap(before);
                    beforeFound = current;
                    px.assign(p, p + n);
                    current = wanted.count(px) ? &out[px] : nullptr;
                }
            }
            // Stretches of 64 pixels first: each pixel of one equals the one
            // before it when the stretch equals itself shifted by a pixel.
            constexpr uint32_t kStretch = 64;
            uint32_t end = x + 1;
            while (end + kStretch <= r.width
                   && std::memcmp(row + std::size_t(end - 1) * n, row + std::size_t(end) * n, kStretch * n) == 0)
                end += kStretch;
            while (end < r.width && std::memcmp(row + std::size_t(end) * n, p, n) == 0)
                ++end;
            if (current) {
                current->x0 = std::min(current->x0, x);
                current->y0 = std::min(current->y0, y);
                current->x1 = std::max(current->x1, end - 1);
                current->y1 = std::max(current->y1, y);
                current->count += end - x;
            }
            x = end;
        }
    }
    return out;
}

// True when the centres, taken in order, walk a grid strip by strip: along one
// axis inside a strip (either way, also serpentine) and to the next strip
// across it, never back.
bool walksTheGrid(const std::vector<std::pair<double, double>>& centres, std::string& why)
{
    if (centres.size() < 2)
        return true;
    for (int alongX = 0; alongX < 2; ++alongX) {
        bool ok = true;
        int acrossDir = 0;
        for (std::size_t i = 1; i < centres.size() && ok; ++i) {
            const double a0 = alongX ? centres[i - 1].first : centres[i - 1].second;
            const double a1 = alongX ? centres[i].first : centres[i].second;
            const double c0 = alongX ? centres[i - 1].second : centres[i - 1].first;
            const double c1 = alongX ? centres[i].second : centres[i].first;
            if (std::abs(c1 - c0) < 2.0) {
                ok = std::abs(a1 - a0) >= 2.0;
                continue;
            }
            const int dir = c1 > c0 ? 1 : -1;
            if (acrossDir == 0)
                acrossDir = dir;
            ok = dir == acrossDir;
        }
        if (ok)
            return true;
    }
    why = "the patches do not follow one another strip by strip";
    return false;
}

// ---------------------------------------------------------------- the table

enum class Output {
    Tiff,
    Pdf
};

struct InstrumentCase
{
    int id;
    Output output;
    const char* extraFile; // description file beside the chart, or null
    bool tag270;
    double width; // smallest standard page the instrument takes, mm
    double height;
};

// Names the case in test names instead of its bytes.
void PrintTo(const InstrumentCase& c, std::ostream* os) { *os << "instrument " << c.id; }

// Standard pages, width x height in millimetres (L: landscape).
constexpr double kA6[] = {105, 148}, kA6L[] = {148, 105}, kA5[] = {148, 210}, kA5L[] = {210, 148}, kA4[] = {210, 297};

// Ids without a layout of their own get the warm-up page.
const InstrumentCase kInstruments[] = {
    {2, Output::Pdf, nullptr, false, kA6[0], kA6[1]},   {19, Output::Pdf, nullptr, false, kA6[0], kA6[1]},
    {5, Output::Tiff, nullptr, false, kA6[0], kA6[1]},  {11, Output::Tiff, nullptr, false, kA6[0], kA6[1]},
    {13, Output::Tiff, nullptr, false, kA6[0], kA6[1]}, {15, Output::Tiff, nullptr, false, kA6[0], kA6[1]},
    {14, Output::Pdf, ".csv", false, kA6[0], kA6[1]},   {16, Output::Pdf, nullptr, false, kA6L[0], kA6L[1]},
    {17, Output::Pdf, ".dcf", false, kA5L[0], kA5L[1]}, {20, Output::Tiff, nullptr, false, kA6[0], kA6[1]},
    {21, Output::Tiff, nullptr, false, kA6[0], kA6[1]}, {22, Output::Tiff, nullptr, false, kA6[0], kA6[1]},
    {23, Output::Tiff, nullptr, false, kA6[0], kA6[1]}, {25, Output::Tiff, nullptr, false, kA6[0], kA6[1]},
    {26, Output::Tiff, ".dcf", false, kA6[0], kA6[1]},  {27, Output::Tiff, ".dcf", false, kA6[0], kA6[1]},
    {37, Output::Tiff, nullptr, false, kA6[0], kA6[1]}, {28, Output::Tiff, ".dcf", false, kA6[0], kA6[1]},
    {31, Output::Tiff, ".dcf", false, kA6[0], kA6[1]},  {32, Output::Tiff, ".dcf", false, kA6[0], kA6[1]},
    {33, Output::Tiff, ".dcf", false, kA6[0], kA6[1]},  {34, Output::Tiff, ".dcf", false, kA6L[0], kA6L[1]},
    {35, Output::Tiff, nullptr, false, kA6[0], kA6[1]}, {36, Output::Tiff, nullptr, false, kA5[0], kA5[1]},
    {40, Output::Tiff, nullptr, true, kA5[0], kA5[1]},  {41, Output::Tiff, nullptr, true, kA5[0], kA5[1]},
    {45, Output::Tiff, nullptr, true, kA5[0], kA5[1]},  {46, Output::Tiff, nullptr, true, kA4[0], kA4[1]},
    {47, Output::Tiff, nullptr, true, kA5[0], kA5[1]},  {3, Output::Pdf, nullptr, false, kA6[0], kA6[1]},
    {29, Output::Pdf, nullptr, false, kA6[0], kA6[1]},
};

int channelCount(int mode)
{
    switch (mode) {
    case 0: return 4;
    case 1:
    case 6:
    case 7: return 6;
    case 2: return 7;
    case 3:
    case 4: return 3;
    case 5: return 5;
    default: return spotChannels(mode);
    }
}

std::vector<int> modesFor(int id)
{
    if (id == 40 || id == 45 || id == 47)
        return {0, 1, 2, 3, 4, 5, 6, 7, 100, 102, 103, 104, 105, 106, 107};
    if (id == 3 || id == 29) // the warm-up page has no orange form
        return {0, 3, 104};
    return {0, 3, 5, 104};
}

class ChartEndToEnd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(host().createChart(), nullptr) << "createChart not found in the host library";
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = info->name();
        std::replace(name.begin(), name.end(), '/', '_'); // parameterised names
        dir_ = fs::temp_directory_path() / ("chart-e2e-" + std::to_string(::getpid()) + "-" + name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::set<std::string> filesIn() const
    {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_))
            names.insert(e.path().filename().string());
        return names;
    }

    fs::path dir_;
};

void checkChart(const fs::path& dir, const InstrumentCase& c, int mode)
{
    const int patches = 24;
    const Reference ref = makeReference(mode, patches);
    const std::string refPath = writeReference(dir / ("ref-" + std::to_string(mode) + ".txt"), ref);
    const fs::path out = dir / ("chart-" + std::to_string(c.id) + "-" + std::to_string(mode) + ".tif");
    int rows = -1, cols = -1;
    const int result = host().createChart()(IdMeasureInstrument(c.id), out.c_str(), refPath.c_str(), c.width, c.height,
                                            0, &rows, &cols, nullptr, ColorMode(mode));
    ASSERT_EQ(result, 1);
    ASSERT_TRUE(fs::exists(out));
    EXPECT_GT(rows, 0);
    EXPECT_GT(cols, 0);
    EXPECT_FALSE(fs::exists(out.string() + ".tmp_0.tif"));

    const std::string base = out.string();
    for (const char* extra : {".csv", ".dcf"}) {
        const bool written = c.extraFile && std::string(extra) == c.extraFile;
        EXPECT_EQ(fs::exists(base + extra), written) << base + extra;
    }
    EXPECT_FALSE(fs::exists(base + ".it8"));

    if (c.output == Output::Pdf) {
        EXPECT_EQ(readHead(base, 5), "%PDF-");
        EXPECT_TRUE(pdfIsValid(base));
        return;
    }
    Raster r;
    ASSERT_TRUE(readRaster(base, r)) << "not a readable 8-bit TIFF";
    EXPECT_EQ(r.samples, channelCount(mode));
    // One pixel per tenth of a millimetre; the chart never exceeds its page.
    const auto fits = [&](double w, double h) { return r.width <= uint32_t(w * 10) && r.height <= uint32_t(h * 10); };
    EXPECT_TRUE(fits(c.width, c.height) || fits(c.height, c.width)) << r.width << " x " << r.height;
    EXPECT_EQ(r.hasDescription, c.tag270) << r.description;
    if (c.tag270) {
        EXPECT_EQ(r.description.rfind("ECH ", 0), 0u) << r.description;
    }

    // Every patch of the first page shows its reference colour, and the
    // patches follow the reference order.
    std::vector<std::vector<uint8_t>> expected;
    for (const auto& row : ref.rows)
        expected.push_back(expectedPixel(mode, row));
    const std::set<std::vector<uint8_t>> wanted(expected.begin(), expected.end());
    ASSERT_EQ(wanted.size(), expected.size());
    const auto found = locate(r, wanted);
    const std::size_t onPage = std::min<std::size_t>(std::size_t(rows) * std::size_t(cols), expected.size());
    std::vector<std::pair<double, double>> centres;
    for (std::size_t i = 0; i < onPage; ++i) {
        const auto it = found.find(expected[i]);
        ASSERT_NE(it, found.end()) << "patch " << i << " is not on the page";
        const Found& f = it->second;
        const std::size_t box = std::size_t(f.x1 - f.x0 + 1) * (f.y1 - f.y0 + 1);
        EXPECT_GE(f.count * 10, box * 7) << "patch " << i << " is not one filled area";
        const uint8_t* centre = r.at(uint32_t(f.cx()), uint32_t(f.cy()));
        EXPECT_TRUE(std::equal(expected[i].begin(), expected[i].end(), centre)) << "patch " << i;
        centres.emplace_back(f.cx(), f.cy());
    }
    std::string why;
    EXPECT_TRUE(walksTheGrid(centres, why)) << why;
    const bool morePages = std::size_t(rows) * std::size_t(cols) < expected.size();
    EXPECT_EQ(fs::exists(base + "_1.tif"), morePages);
}

// One case per instrument, so that the charts are made side by side.
class ChartOfInstrument : public ChartEndToEnd, public ::testing::WithParamInterface<InstrumentCase>
{};

TEST_P(ChartOfInstrument, EveryColourModeMakesItsChart)
{
    for (int mode : modesFor(GetParam().id)) {
        SCOPED_TRACE("colour mode " + std::to_string(mode));
        checkChart(dir_, GetParam(), mode);
    }
}

INSTANTIATE_TEST_SUITE_P(Instruments, ChartOfInstrument, ::testing::ValuesIn(kInstruments),
                         [](const ::testing::TestParamInfo<InstrumentCase>& info) {
                             return "Instrument" + std::to_string(info.param.id);
                         });

// A full-size CMYK reference (1,617 patches) on the pages users print it on:
// the DTP20 chart runs over several pages whose row numbers pass 63.
TEST_F(ChartEndToEnd, LargeReferencesMakeTheirChartsOnStandardPages)
{
    const struct
    {
        int id;
        int patches;
        double width, height;
    } cases[] = {
        {16, 1617, 210, 297},
        {16, 1617, 250, 297},
        {16, 1617, 297, 297},
    };
    const Reference ref = makeReference(0, 1617);
    const std::string refPath = writeReference(dir_ / "ref-1617.txt", ref);
    for (const auto& c : cases) {
        SCOPED_TRACE("instrument " + std::to_string(c.id) + ", " + std::to_string(int(c.width)) + " x "
                     + std::to_string(int(c.height)) + " mm");
        const fs::path out = dir_ / ("large-" + std::to_string(c.id) + "-" + std::to_string(int(c.width)) + ".tif");
        int rows = -1, cols = -1;
        ASSERT_EQ(host().createChart()(IdMeasureInstrument(c.id), out.c_str(), refPath.c_str(), c.width, c.height, 0,
                                       &rows, &cols, nullptr, ColorModeCMYK),
                  1);
        EXPECT_GT(rows, 0);
        EXPECT_GT(cols, 0);
        EXPECT_EQ(readHead(out.string(), 5), "%PDF-");
        EXPECT_TRUE(pdfIsValid(out.string()));
    }
}

TEST_F(ChartEndToEnd, FailuresGiveZeroAndLeaveNoFile)
{
    const Reference ref = makeReference(0, 24);
    const std::string refPath = writeReference(dir_ / "ref.txt", ref);
    const std::string missing = (dir_ / "missing.txt").string();
    const fs::path out = dir_ / "chart.tif";
    const struct
    {
        int id;
        const char* ref;
        double width, height;
        int mode;
        const char* what;
    } cases[] = {
        {41, refPath.c_str(), 210, 297, 50, "unknown colour mode"},
        {41, missing.c_str(), 210, 297, 0, "missing reference"},
        {41, refPath.c_str(), 20, 20, 0, "page too small"},
        {45, refPath.c_str(), 20, 20, 0, "page too small"},
        {2, refPath.c_str(), 5, 5, 0, "page too small"},
        {50, refPath.c_str(), 210, 297, 5, "colour mode without a warm-up form"},
        {41, refPath.c_str(), 210, 297, 101, "two spot channels on a raster page"},
    };
    const std::set<std::string> before = filesIn();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int rows = -7, cols = -7;
        EXPECT_EQ(host().createChart()(IdMeasureInstrument(c.id), out.c_str(), c.ref, c.width, c.height, 0, &rows,
                                       &cols, nullptr, ColorMode(c.mode)),
                  0);
        EXPECT_EQ(rows, -7);
        EXPECT_EQ(filesIn(), before);
    }
}

} // namespace
