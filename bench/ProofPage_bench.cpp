// One CMYK proof page end to end: a photograph-like image and a colour
// chart, contone at 300 ppi, rendered by the plug-in's DotSim entry through
// colour conversion, screening and the TIFF output module at 1440 ppi,
// against Ghostscript's tiffsep1 device on the same page as PDF at -r1440.
// Both run as a process of their own, so each side's wall time and peak
// resident memory (wait4) are its own.
//
// The renderer has one output resolution for both axes. The page is A4's
// image (2,480 x 3,508 pixels) on A4's width and half its height, 210 x
// 148.5 mm (the separations at 300 x 600 ppi): at 1440 ppi its 11,904 x
// 8,419 device pixels are those of A4 at 1440 x 720 dpi, and both files
// declare the 1440 x 1440 ppi they are at (Ghostscript's raster is 11,906 x
// 8,419).
//
// Beside it the same page twice more: screened already, as one-bit
// separations of those device pixels (the proof of a job another RIP
// screened: converted through the table of ink combinations and screened
// again), against Ghostscript on the page as a one-bit CMYK image; and as
// a merged sheet of two jobs, the photograph and the chart at their places,
// against Ghostscript on the contone page.

#include "BenchRatioReporter.h"

#include "Imported/tessalinticket/TessalinTicket.h"
#include "dotsim/Feedback.h"
#include "dotsim/tests/ScreenFixtures.h"

#include <tiffio.h>
#include <zlib.h>

#include <algorithm>
#include <array>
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
#include <map>
#include <sched.h>
#include <numeric>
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

constexpr int kWidth = 2480, kHeight = 3508;                  // A4's image at 300 ppi
constexpr double kPageWidth = 595.276, kPageHeight = 420.945; // points: A4's width, half its height
constexpr double kDeviceResolution = 1440;
constexpr int kDeviceWidth = 11904, kDeviceHeight = 8419; // the page's device pixels
constexpr int kChartTop = kHeight * 3 / 4;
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
    std::vector<std::string> bits; // one-bit separations of the device pixels
    std::string bitsPdf;
    std::vector<std::string> top, bottom; // the photograph and the chart as jobs of their own
};

// Rows first to end of a plane of the given width, 8 bits at 300 x 600 ppi
// (see the note at the top) or one bit at 1440 ppi.
bool writeSeparation(const std::string& path, const std::vector<unsigned char>& plane, int width, int first, int end,
                     int bits = 8)
{
    TIFF* t = TIFFOpen(path.c_str(), "w");
    if (!t)
        return false;
    const size_t rowBytes = bits == 1 ? (size_t(width) + 7) / 8 : size_t(width);
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, end - first);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, bits);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, 16);
    TIFFSetField(t, TIFFTAG_XRESOLUTION, bits == 1 ? 1440.0f : 300.0f);
    TIFFSetField(t, TIFFTAG_YRESOLUTION, bits == 1 ? 1440.0f : 600.0f);
    TIFFSetField(t, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    bool ok = true;
    for (int y = first; y < end && ok; ++y)
        ok =
            TIFFWriteScanline(t, const_cast<unsigned char*>(&plane[size_t(y) * rowBytes]), uint32_t(y - first), 0) >= 0;
    TIFFClose(t);
    return ok;
}

// The page as a one-image PDF: DeviceCMYK, 8 bits (or 1 bit) per
// component, Flate, on the page.
bool writePdf(const std::string& path, const std::vector<unsigned char>& cmyk, int width = kWidth, int height = kHeight,
              int bits = 8)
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
    char size[64];
    std::snprintf(size, sizeof size, "%.3f 0 0 %.3f", kPageWidth, kPageHeight);
    const std::string content = std::string("q ") + size + " 0 0 cm /Im0 Do Q";
    std::snprintf(size, sizeof size, "%.3f %.3f", kPageWidth, kPageHeight);
    object("<< /Type /Catalog /Pages 2 0 R >>");
    object("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    object(std::string("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 ") + size
           + "] /Resources << /XObject << /Im0 5 0 R >> >> /Contents 4 0 R >>");
    object("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream");
    offsets.push_back(out.size());
    out += "5 0 obj\n<< /Type /XObject /Subtype /Image /Width " + std::to_string(width) + " /Height "
           + std::to_string(height) + " /ColorSpace /DeviceCMYK /BitsPerComponent " + std::to_string(bits)
           + " /Filter /FlateDecode /Length " + std::to_string(packedSize) + " >>\nstream\n";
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
    for (const char* ink : kInks) {
        page.separations.push_back((folder / (std::string("page_") + ink + ".tif")).string());
        page.bits.push_back((folder / (std::string("bits_") + ink + ".tif")).string());
        page.top.push_back((folder / (std::string("top_") + ink + ".tif")).string());
        page.bottom.push_back((folder / (std::string("bottom_") + ink + ".tif")).string());
    }
    page.pdf = (folder / "page.pdf").string();
    page.bitsPdf = (folder / "bits.pdf").string();
    return page;
}

// The contone page screened onto its device pixels by an 8 x 8 ordered
// dither: one-bit planes (pixel 0 in the high bit, 1 ink) and the
// interleaved CMYK image of the PDF (4 bits a pixel).
void screenPage(const std::vector<unsigned char>& cmyk, std::vector<std::vector<unsigned char>>& planes,
                std::vector<unsigned char>& interleaved)
{
    static const int bayer[8][8] = {{0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26},
                                    {12, 44, 4, 36, 14, 46, 6, 38}, {60, 28, 52, 20, 62, 30, 54, 22},
                                    {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},
                                    {15, 47, 7, 39, 13, 45, 5, 37}, {63, 31, 55, 23, 61, 29, 53, 21}};
    const size_t rowBytes = (size_t(kDeviceWidth) + 7) / 8, pdfRow = (size_t(kDeviceWidth) * 4 + 7) / 8;
    planes.assign(4, std::vector<unsigned char>(rowBytes * kDeviceHeight, 0));
    interleaved.assign(pdfRow * kDeviceHeight, 0);
    for (int y = 0; y < kDeviceHeight; ++y) {
        const int sy = int(int64_t(y) * kHeight / kDeviceHeight);
        for (int x = 0; x < kDeviceWidth; ++x) {
            const int sx = int(int64_t(x) * kWidth / kDeviceWidth);
            const int threshold = bayer[y & 7][x & 7] * 4 + 2;
            for (int i = 0; i < 4; ++i) {
                if (cmyk[(size_t(sy) * kWidth + size_t(sx)) * 4 + size_t(i)] <= threshold)
                    continue;
                planes[size_t(i)][size_t(y) * rowBytes + size_t(x) / 8] |= (unsigned char)(0x80u >> (x & 7));
                const size_t bit = size_t(x) * 4 + size_t(i);
                interleaved[size_t(y) * pdfRow + bit / 8] |= (unsigned char)(0x80u >> (bit & 7));
            }
        }
    }
}

// Writes the page's separations and PDF. Run as a child: the page's
// buffers would otherwise raise this process's peak memory, which a child
// started from it inherits as its own starting peak.
int makePage(const fs::path& folder)
{
    std::vector<unsigned char> cmyk(size_t(kWidth) * kHeight * 4);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            unsigned char* p = &cmyk[(size_t(y) * kWidth + x) * 4];
            if (y < kChartTop)
                photoPixel(x, y, p);
            else
                chartPixel(x, y, kChartTop + 60, p);
        }
    const Page page = pageIn(folder);
    std::vector<unsigned char> plane(size_t(kWidth) * kHeight);
    for (int i = 0; i < 4; ++i) {
        for (size_t p = 0; p < plane.size(); ++p)
            plane[p] = cmyk[p * 4 + size_t(i)];
        if (!writeSeparation(page.separations[size_t(i)], plane, kWidth, 0, kHeight)
            || !writeSeparation(page.top[size_t(i)], plane, kWidth, 0, kChartTop)
            || !writeSeparation(page.bottom[size_t(i)], plane, kWidth, kChartTop, kHeight))
            return 1;
    }
    if (!writePdf(page.pdf, cmyk))
        return 1;
    std::vector<std::vector<unsigned char>> planes;
    std::vector<unsigned char> interleaved;
    screenPage(cmyk, planes, interleaved);
    for (int i = 0; i < 4; ++i)
        if (!writeSeparation(page.bits[size_t(i)], planes[size_t(i)], kDeviceWidth, 0, kDeviceHeight, 1))
            return 1;
    return writePdf(page.bitsPdf, interleaved, kDeviceWidth, kDeviceHeight, 1) ? 0 : 1;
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
        auto ticketOf = [](const char* output, const std::vector<std::string>& separations) {
            TessalinTicket* t = TESSALINTICKET_New_Ticket();
            TESSALINTICKET_Set_Config_Option(t, "Screened", output);
            for (int i = 0; i < 4; ++i)
                TESSALINTICKET_Add_Sep_To_Ticket(t, 0, separations[size_t(i)].c_str(), "Process", kInks[i]);
            TESSALINTICKET_Set_CMS_Mode(t, TESSALIN_CMS_PROFILE);
            TESSALINTICKET_Set_Process_Info(t, "crom_offs", "crom_offs", "perceptual", 0);
            return t;
        };
        auto write = [](TessalinTicket* t, const fs::path& path) {
            if (TESSALINTICKET_Write_Ticket(t, path.c_str()) != 0)
                std::abort();
            TESSALINTICKET_Delete_Ticket(t);
            return path.string();
        };
        ticket_ = write(ticketOf("page", page.separations), root / "page.tct");
        bitsTicket_ = write(ticketOf("bits", page.bits), root / "bits.tct");
        // The sheet: the photograph, and the chart below it where the page
        // has it (its first device line, the page's lines at 2.4 each).
        TessalinMergeTicket* merge = TESSALINTICKET_New_MergeTicket();
        TESSALINTICKET_Set_Merge_Config_Option(merge, "Screened", "sheet");
        TESSALINTICKET_Set_Sheet_Size(merge, kDeviceWidth, kDeviceHeight);
        TessalinTicket* top = ticketOf("top", page.top);
        TessalinTicket* bottom = ticketOf("bottom", page.bottom);
        TESSALINTICKET_Add_Job(merge, top, 0, 0);
        TESSALINTICKET_Add_Job(merge, bottom, 0, int(std::lround(kChartTop * 2.4)));
        TESSALINTICKET_Delete_Ticket(top);
        TESSALINTICKET_Delete_Ticket(bottom);
        sheetTicket_ = (root / "sheet.mct").string();
        if (TESSALINTICKET_Write_MergeTicket(merge, sheetTicket_.c_str()) != 0)
            std::abort();
        TESSALINTICKET_Delete_MergeTicket(merge);
    }
    const std::string& ticket() const { return ticket_; }
    const std::string& bitsTicket() const { return bitsTicket_; }
    const std::string& sheetTicket() const { return sheetTicket_; }
    fs::path proofs() const { return root_ / "proofs"; }

private:
    // One round-dot screen for each ink's angle, each a square tile of the
    // rational screen nearest the angle at the ruling: cell vectors (a, b)
    // and (-b, a) of about 1440 / 120 = 12 pixels (0 degrees 12 x 0, 15 and
    // 75 degrees 12 x 3 and 3 x 12 at 14.0 and 76.0 degrees, 45 degrees
    // 8 x 8), repeated over a tile of (a^2 + b^2) / gcd(a, b) pixels.
    void writeScreens(const fs::path& folder)
    {
        screentest::ResourceTopics topics = {{"angles", {{"modulo", "90"}, {"ang", "0 15 45 75"}}}};
        const struct
        {
            const char* angle;
            int a, b;
        } screens[] = {{"0", 12, 0}, {"15", 12, 3}, {"45", 8, 8}, {"75", 3, 12}};
        for (const auto& s : screens) {
            const std::string file = std::string("dot") + s.angle + ".isb";
            if (!screentest::writeFile((folder / file).string(), angledScreen(s.a, s.b, 200)))
                std::abort();
            topics.push_back({std::string("lin_") + s.angle,
                              {{"num", "1"}, {"1", std::to_string(kRuling) + " " + file + " 0 0 0"}}});
        }
        // One-bit input to one-bit output is screened through the 4,000 dpi
        // "M" screens.
        for (const char* name : {"scr1440c_inkjet.res", "scr4000m_inkjet.res"})
            if (!screentest::writeResource((folder / name).string(), topics))
                std::abort();
    }
    // ISB bytes of the tile: every pixel takes the threshold of its place in
    // its cell (u, v in cell units along the two cell vectors), ranked by the
    // distance to the cell's centre.
    static std::vector<unsigned char> angledScreen(int a, int b, int maxLevel)
    {
        const int area = a * a + b * b, side = area / std::gcd(a, b);
        std::vector<std::pair<double, int>> order; // (distance, place) of the area places of a cell
        std::vector<int> placeOf(size_t(side) * size_t(side));
        std::map<long, int> places;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                const int u = ((x * a + y * b) % area + area) % area, v = ((y * a - x * b) % area + area) % area;
                const long key = long(u) * area + v;
                auto [it, added] = places.emplace(key, int(places.size()));
                if (added) {
                    const double du = double(u) / area - 0.5, dv = double(v) / area - 0.5;
                    order.push_back({du * du + dv * dv + 1e-9 * double(key), it->second});
                }
                placeOf[size_t(y) * size_t(side) + size_t(x)] = it->second;
            }
        std::sort(order.begin(), order.end());
        std::vector<unsigned char> level(order.size());
        for (size_t rank = 0; rank < order.size(); ++rank)
            level[size_t(order[rank].second)] =
                (unsigned char)(1 + (rank * size_t(maxLevel - 1)) / std::max<size_t>(1, order.size() - 1));
        std::vector<unsigned char> tile(placeOf.size());
        for (size_t i = 0; i < tile.size(); ++i)
            tile[i] = level[size_t(placeOf[i])];
        std::vector<unsigned char> bytes = screentest::isbBytes(tile, side, maxLevel);
        // The tile holds side^2 / area cells of area pixels each.
        screentest::put32(bytes, 24, area);               // MAXPIX
        screentest::put32(bytes, 44, side * side / area); // NCELL
        return bytes;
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
    std::string ticket_, bitsTicket_, sheetTicket_;
};

// ---- what the renders wrote: sizes and ink coverage of the chart's patches

// Ink coverage (0..1) of the chart's patches at device pixels, per ink.
struct Printed
{
    int width = 0, height = 0;
    float xResolution = 0, yResolution = 0;     // pixels per inch, as the file declares them
    std::vector<std::array<double, 4>> patches; // inks of each patch of kPatches
};

// Patches (row, column) of the chart whose coverage is compared: the cyan,
// magenta and yellow-and-black ramps at 0, 30, 50, 80 and 100 per cent, and
// the paper left of the chart.
const std::vector<std::pair<int, int>>& checkedPatches()
{
    static const std::vector<std::pair<int, int>> patches = [] {
        std::vector<std::pair<int, int>> v;
        for (int row = 0; row < 3; ++row)
            for (int col : {0, 3, 5, 8, 10})
                v.push_back({row, col});
        v.push_back({-1, 0}); // paper left of the chart
        return v;
    }();
    return patches;
}

// The inner 150 x 150 page pixels of a patch (row -1: the paper margin left
// of the first patch), in device pixels.
void patchBox(int row, int col, int& x0, int& y0, int& x1, int& y1)
{
    const double sx = double(kDeviceWidth) / kWidth, sy = double(kDeviceHeight) / kHeight;
    const int px = row < 0 ? 0 : 140 + col * 220 + 25, py = kChartTop + 60 + std::max(row, 0) * 220 + 25;
    const int size = row < 0 ? 100 : 150;
    x0 = int(px * sx), x1 = int((px + size) * sx), y0 = int(py * sy), y1 = int((py + size) * sy);
}

// Adds the coverage of one TIFF's samples to `out` (ink of its first sample
// `firstInk`): one-bit or 8-bit, MINISWHITE or SEPARATED (ink high) or
// MINISBLACK. False when the file does not read.
bool addCoverage(const std::string& path, int firstInk, Printed& out)
{
    TIFF* t = TIFFOpen(path.c_str(), "r");
    if (!t)
        return false;
    uint32_t w = 0, h = 0;
    uint16_t bits = 1, spp = 1, photometric = PHOTOMETRIC_MINISWHITE, planar = PLANARCONFIG_CONTIG;
    TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(t, TIFFTAG_IMAGELENGTH, &h);
    TIFFGetFieldDefaulted(t, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(t, TIFFTAG_SAMPLESPERPIXEL, &spp);
    TIFFGetFieldDefaulted(t, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetField(t, TIFFTAG_PHOTOMETRIC, &photometric);
    if ((bits != 1 && bits != 8) || planar != PLANARCONFIG_CONTIG || firstInk + spp > 4) {
        TIFFClose(t);
        return false;
    }
    out.width = int(w);
    out.height = int(h);
    // Pixels per inch, or 0 when the file declares none or another unit.
    uint16_t unit = RESUNIT_NONE;
    float xres = 0, yres = 0;
    TIFFGetFieldDefaulted(t, TIFFTAG_RESOLUTIONUNIT, &unit);
    const bool declared = TIFFGetField(t, TIFFTAG_XRESOLUTION, &xres) && TIFFGetField(t, TIFFTAG_YRESOLUTION, &yres);
    const double toInch = unit == RESUNIT_INCH ? 1.0 : unit == RESUNIT_CENTIMETER ? 2.54 : 0.0;
    out.xResolution = declared ? float(xres * toInch) : 0.0f;
    out.yResolution = declared ? float(yres * toInch) : 0.0f;
    const std::vector<std::pair<int, int>>& patches = checkedPatches();
    out.patches.resize(patches.size(), std::array<double, 4>{});
    std::vector<unsigned char> line(size_t(TIFFScanlineSize(t)));
    std::vector<std::vector<long>> inked(patches.size(), std::vector<long>(spp, 0));
    std::vector<long> counted(patches.size(), 0);
    bool ok = true;
    for (uint32_t y = 0; y < h && ok; ++y) {
        bool wanted = false;
        for (size_t p = 0; p < patches.size() && !wanted; ++p) {
            int x0, y0, x1, y1;
            patchBox(patches[p].first, patches[p].second, x0, y0, x1, y1);
            wanted = int(y) >= y0 && int(y) < y1;
        }
        // Compressed strips read in order only: every line is read.
        ok = TIFFReadScanline(t, line.data(), y, 0) >= 0;
        if (!wanted)
            continue;
        for (size_t p = 0; p < patches.size() && ok; ++p) {
            int x0, y0, x1, y1;
            patchBox(patches[p].first, patches[p].second, x0, y0, x1, y1);
            if (int(y) < y0 || int(y) >= y1)
                continue;
            for (int x = x0; x < std::min(x1, int(w)); ++x) {
                ++counted[p];
                for (int sIndex = 0; sIndex < spp; ++sIndex) {
                    const size_t sample = size_t(x) * spp + size_t(sIndex);
                    const int value = bits == 1 ? (line[sample / 8] >> (7 - sample % 8)) & 1 : line[sample];
                    const int top = bits == 1 ? 1 : 255;
                    inked[p][size_t(sIndex)] += photometric == PHOTOMETRIC_MINISBLACK ? top - value : value;
                }
            }
        }
    }
    TIFFClose(t);
    for (size_t p = 0; p < patches.size(); ++p)
        for (int sIndex = 0; sIndex < spp; ++sIndex)
            out.patches[p][size_t(firstInk + sIndex)] =
                counted[p] ? double(inked[p][size_t(sIndex)]) / (counted[p] * (bits == 1 ? 1.0 : 255.0)) : 0;
    return ok;
}

// What a render wrote into the folder: one file of the four inks (ours), or
// one file per ink whose name holds the ink's (Ghostscript's tiffsep1).
bool printedIn(const fs::path& folder, Printed& out)
{
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().extension() == ".tif")
            files.push_back(e.path());
    if (files.size() == 1)
        return addCoverage(files[0].string(), 0, out);
    for (int i = 0; i < 4; ++i) {
        const auto it = std::find_if(files.begin(), files.end(), [&](const fs::path& p) {
            return p.filename().string().find(std::string("(") + kInks[i] + ")") != std::string::npos;
        });
        if (it == files.end() || !addCoverage(it->string(), i, out))
            return false;
    }
    return true;
}

// The largest difference of ink coverage allowed between two renders of the
// page on the ramps of one ink (the cyan and magenta ones and the black of
// the third row), and on the paper. Ghostscript prints each ramp at its
// nominal tone; ours goes through the press profile to itself
// (perceptual), which adds a little black to the cyan ramp and grey balance
// to the overprints, so only each ramp's own ink is compared, and through
// our round-dot screens: ours prints the ramps 0.01 to 0.11 lighter
// (measured: black at 50 per cent 0.39, cyan 0.43).
constexpr double kCoverageBound = 0.12, kPaperBound = 0.01;

// The ink of a checked patch that is compared (-1: every ink, on paper).
int comparedInk(int row, int col)
{
    if (row < 0 || col == 0)
        return -1;
    return row == 0 ? 0 : row == 1 ? 1 : 3;
}

// Why a file is not the page at its device resolution, or empty: both
// axes at 1440 ppi, and the page's size within two device pixels.
std::string notThePage(const Printed& p, const char* whose)
{
    char line[200];
    const double width = kPageWidth / 72 * kDeviceResolution, height = kPageHeight / 72 * kDeviceResolution;
    if (std::fabs(p.xResolution - kDeviceResolution) > 0.01 || std::fabs(p.yResolution - kDeviceResolution) > 0.01) {
        std::snprintf(line, sizeof line, "%s file declares %.2f x %.2f ppi, not %.0f x %.0f\n", whose,
                      double(p.xResolution), double(p.yResolution), kDeviceResolution, kDeviceResolution);
        return line;
    }
    if (std::fabs(p.width - width) > 2 || std::fabs(p.height - height) > 2) {
        std::snprintf(line, sizeof line, "%s page is %d x %d pixels, not %.0f x %.0f\n", whose, p.width, p.height,
                      width, height);
        return line;
    }
    return {};
}

std::string differences(const Printed& ours, const Printed& reference)
{
    if (std::string why = notThePage(ours, "our") + notThePage(reference, "the reference's"); !why.empty())
        return why;
    std::string why;
    for (size_t p = 0; p < ours.patches.size(); ++p)
        for (int i = 0; i < 4; ++i) {
            const int compared = comparedInk(checkedPatches()[p].first, checkedPatches()[p].second);
            if (compared >= 0 && compared != i)
                continue;
            const double bound = compared == -1 ? kPaperBound : kCoverageBound;
            const double d = std::fabs(ours.patches[p][size_t(i)] - reference.patches[p][size_t(i)]);
            if (d > bound || std::getenv("BENCH_VERBOSE")) {
                char line[160];
                std::snprintf(line, sizeof line, "patch row %d column %d, %s: ours %.3f, the reference %.3f\n",
                              checkedPatches()[p].first, checkedPatches()[p].second, kInks[i],
                              ours.patches[p][size_t(i)], reference.patches[p][size_t(i)]);
                if (d > bound)
                    why += line;
                else
                    std::fputs(line, stderr);
            }
        }
    return why;
}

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

// The child side: the plug-in loaded as the host loads it, one ticket
// through the entry of its kind (DotSim, DotSimMerge).
int renderInChild(const char* entry, const char* ticket)
{
    void* plugin = dlopen(besideSelf("libdotsim.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!plugin) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 2;
    }
    using Entry = int (*)(char*, void*);
    auto dotSim = reinterpret_cast<Entry>(dlsym(plugin, entry));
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

// The three renders of the page: contone, screened already, a merged sheet.
enum class Kind {
    Contone,
    OneBit,
    Sheet
};

std::vector<std::string> gsArguments(const std::string& gs, const fs::path& out, const std::string& pdf, int threads)
{
    std::vector<std::string> args = {gs,
                                     "-q",
                                     "-dNOPAUSE",
                                     "-dBATCH",
                                     "-dSAFER",
                                     "-sDEVICE=tiffsep1",
                                     "-r1440",
                                     "-sCompression=lzw",
                                     "-sOutputFile=" + (out / "page.tif").string(),
                                     pdf};
    if (threads > 1)
        args.insert(args.begin() + 1, "-dNumRenderingThreads=" + std::to_string(threads));
    return args;
}

// What Ghostscript prints of the page (the contone or the one-bit one),
// rendered once, untimed; null without gs.
const Printed* referencePrinted(Kind kind)
{
    static std::map<Kind, std::unique_ptr<Printed>> made;
    auto& printed = made[kind];
    if (!printed) {
        const std::string gs = gsPath();
        if (gs.empty())
            return nullptr;
        Fixture& f = fixture();
        const fs::path out = f.root / (kind == Kind::OneBit ? "gs-reference-bits" : "gs-reference");
        fs::create_directories(out);
        printed = std::make_unique<Printed>();
        if (!exitedWell(runChild(gsArguments(gs, out, kind == Kind::OneBit ? f.page.bitsPdf : f.page.pdf, 1), {}))
            || !printedIn(out, *printed))
            std::abort();
        fs::remove_all(out);
    }
    return printed.get();
}

void BM_DotSimPage(benchmark::State& state, Kind kind, int threads)
{
    Fixture& f = fixture();
    const char* mode = kind == Kind::Sheet ? "--render-merged-sheet" : "--render-proof-page";
    const std::string& ticket = kind == Kind::Contone  ? f.renderer->ticket()
                                : kind == Kind::OneBit ? f.renderer->bitsTicket()
                                                       : f.renderer->sheetTicket();
    long peak = 0;
    for (auto _ : state) {
        const ChildRun r =
            runChild({selfPath(), mode, ticket}, {"ZQ_TESSALIN_RENDER_THREADS=" + std::to_string(threads)});
        if (!exitedWell(r)) {
            state.SkipWithError("the renderer failed on the page");
            return;
        }
        state.SetIterationTime(r.seconds);
        peak = std::max(peak, r.maxRssKb);
        state.PauseTiming();
        std::string why;
        Printed ours;
        if (!printedIn(f.renderer->proofs(), ours))
            why = "the render's TIFF does not read back";
        else if (const Printed* reference = referencePrinted(kind == Kind::OneBit ? Kind::OneBit : Kind::Contone))
            why = differences(ours, *reference);
        else
            why = notThePage(ours, "our");
        clearFolder(f.renderer->proofs());
        if (!why.empty()) {
            std::fprintf(stderr, "%s\n", why.c_str());
            state.SkipWithError("the render differs from Ghostscript's");
            return;
        }
        state.ResumeTiming();
    }
    state.counters["threads"] = threads;
    state.counters["peak_MB"] = double(peak) / 1024.0;
}

void BM_GhostscriptPage(benchmark::State& state, Kind kind, int threads)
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
        const std::vector<std::string> args =
            gsArguments(gs, out, kind == Kind::OneBit ? f.page.bitsPdf : f.page.pdf, threads);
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
        return renderInChild("DotSim", argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "--render-merged-sheet") == 0)
        return renderInChild("DotSimMerge", argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "--make-proof-page") == 0)
        return makePage(argv[2]);
    // The cores this process may run on (taskset narrows them on a shared
    // machine), or as many threads as ZQ_TESSALIN_RENDER_THREADS asks for.
    int cores = int(std::max(1u, std::thread::hardware_concurrency()));
    if (cpu_set_t allowed; sched_getaffinity(0, sizeof allowed, &allowed) == 0 && CPU_COUNT(&allowed) > 0)
        cores = CPU_COUNT(&allowed);
    if (const char* asked = std::getenv("ZQ_TESSALIN_RENDER_THREADS"); asked && std::atoi(asked) > 0)
        cores = std::atoi(asked);
    // Each render beside its reference: the merged sheet is the contone
    // page, so its reference is Ghostscript on that page.
    const struct
    {
        Kind kind;
        const char* ours;
        const char* reference;
        Kind referenceKind;
    } renders[] = {{Kind::Contone, "BM_DotSimPage", "BM_GhostscriptPage", Kind::Contone},
                   {Kind::OneBit, "BM_DotSimOneBitPage", "BM_GhostscriptOneBitPage", Kind::OneBit},
                   {Kind::Sheet, "BM_DotSimMergedSheet", "BM_GhostscriptPage", Kind::Contone}};
    std::vector<std::pair<std::string, std::string>> pairs;
    std::vector<std::string> registered;
    auto add = [&](const std::string& name, void (*fn)(benchmark::State&, Kind, int), Kind kind, int threads) {
        if (std::find(registered.begin(), registered.end(), name) != registered.end())
            return;
        registered.push_back(name);
        benchmark::RegisterBenchmark(name.c_str(), [fn, kind, threads](benchmark::State& s) { fn(s, kind, threads); })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    };
    for (const auto& r : renders)
        for (int threads : {1, cores}) {
            const std::string ours = std::string(r.ours) + "/threads:" + std::to_string(threads);
            const std::string reference = std::string(r.reference) + "/threads:" + std::to_string(threads);
            add(ours, &BM_DotSimPage, r.kind, threads);
            add(reference, &BM_GhostscriptPage, r.referenceKind, threads);
            const std::string suffix = "/iterations:3/manual_time";
            pairs.emplace_back(ours + suffix, reference + suffix);
            // Ours on every thread against Ghostscript on its one.
            if (threads > 1)
                pairs.emplace_back(ours + suffix, std::string(r.reference) + "/threads:1" + suffix);
            if (cores == 1)
                break;
        }
    return runWithRatios(argc, argv, pairs);
}
