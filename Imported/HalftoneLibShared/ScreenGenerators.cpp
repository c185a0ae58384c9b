// Screen generation from a sampled spot function: the rational-tangent
// supercell of the requested ruling and angle, its pixels ranked by the spot
// value of their place in the cell, the ranks spread over the levels.
#include "Imported/HalftoneLibShared/ScreenLibrary.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

int sampledTile(double resolution, double ruling, double angle, int xCount, int yCount, const uint16_t* matrix,
                int levels, int maxSupercell, ScreenHeader* header, unsigned char** data, GeneratedScreenFlags* flags)
{
    if (!header || !data || !matrix || xCount <= 0 || yCount <= 0 || xCount > 4096 || yCount > 4096 || !(resolution > 0)
        || !(ruling > 0) || !std::isfinite(angle) || levels <= 1 || levels > 255)
        return kScrGenBadArgument;
    // Cell vector (a, b) in whole pixels: the screen repeats every
    // (a^2 + b^2) / gcd(a, b) pixels in both directions.
    const double period = resolution / ruling;
    const double t = angle * kPi / 180.0;
    long a = std::lround(period * std::cos(t)), b = std::lround(period * std::sin(t));
    if (a == 0 && b == 0)
        a = 1;
    const long q = a * a + b * b;
    const long g = std::gcd(std::labs(a), std::labs(b));
    const long tile = q / g;
    if (tile > maxSupercell || tile > 65535 || tile * tile > (1L << 26))
        return kScrGenSupercellTooLarge;
    const size_t n = size_t(tile) * size_t(tile);
    std::vector<std::pair<uint32_t, uint32_t>> order(n); // (spot value, position)
    for (long y = 0; y < tile; ++y)
        for (long x = 0; x < tile; ++x) {
            // Place of the pixel centre in its cell, 0..1 on both axes.
            const double px = double(x) + 0.5, py = double(y) + 0.5;
            double u = (px * double(a) + py * double(b)) / double(q);
            double v = (-px * double(b) + py * double(a)) / double(q);
            u -= std::floor(u);
            v -= std::floor(v);
            const int sx = std::min(xCount - 1, int(u * xCount));
            const int sy = std::min(yCount - 1, int(v * yCount));
            const size_t pos = size_t(y) * size_t(tile) + size_t(x);
            order[pos] = {matrix[size_t(sy) * size_t(xCount) + size_t(sx)], uint32_t(pos)};
        }
    std::stable_sort(order.begin(), order.end(), [](const auto& l, const auto& r) { return l.first < r.first; });
    unsigned char* d = static_cast<unsigned char*>(std::malloc(n));
    if (!d)
        return kScrGenNoMemory;
    for (size_t rank = 0; rank < n; ++rank)
        d[order[rank].second] = (unsigned char)(1 + (n > 1 ? (rank * size_t(levels - 1)) / (n - 1) : 0));
    *header = ScreenHeader{};
    header->identification = kCsbThresholds;
    header->version = 1;
    header->A = 0;
    header->B = int32_t(tile);
    header->N = int32_t(q / (g * g)); // cells in the tile
    header->M = 0;
    header->NC = int32_t(tile);
    header->CL = int32_t(tile);
    header->MAXLEVEL = levels;
    header->GAMPIX = int32_t(q);
    header->NOMLIN = int32_t(10000.0 / std::sqrt(double(q)));
    header->ZMODSC = 1;
    header->SCRDATLEN = int32_t(n);
    *data = d;
    if (flags)
        *flags = GeneratedScreenFlags{};
    return 0;
}

// Spot function of a dot shape over a cell, 0 where the dot starts.
double spot(char shape, double x, double y)
{
    switch (shape) {
    case 'e': return x * x + 2.0 * y * y;
    case 'l': return std::fabs(y);
    case 's': return std::max(std::fabs(x), std::fabs(y));
    default: return x * x + y * y;
    }
}

} // namespace

int ScrGenSampled2(void*, double resolution, double ruling, double angle, int, int xCount, int yCount,
                   const uint16_t* matrix, int levels, int maxSupercell, int, int, int, int, ScreenHeader* header,
                   unsigned char** data, GeneratedScreenFlags* flags)
{
    return sampledTile(resolution, ruling, angle, xCount, yCount, matrix, levels, maxSupercell, header, data, flags);
}

int ScrGenSampled_ZQDot2(void*, double resolution, double ruling, double angle, int, const char* dot, int levels,
                         int maxSupercell, int, int, int, int angleConvention, int, ScreenHeader* header,
                         unsigned char** data, GeneratedScreenFlags* flags)
{
    if (!dot || !*dot)
        return kScrGenUnknownDot;
    const char shape = char(*dot >= 'A' && *dot <= 'Z' ? *dot - 'A' + 'a' : *dot);
    constexpr int kSamples = 64;
    std::vector<uint16_t> matrix(size_t(kSamples) * kSamples);
    double top = 0;
    std::vector<double> values(matrix.size());
    for (int y = 0; y < kSamples; ++y)
        for (int x = 0; x < kSamples; ++x) {
            const double cx = (x + 0.5) / kSamples - 0.5, cy = (y + 0.5) / kSamples - 0.5;
            values[size_t(y) * kSamples + size_t(x)] = spot(shape, cx, cy);
            top = std::max(top, values[size_t(y) * kSamples + size_t(x)]);
        }
    for (size_t i = 0; i < matrix.size(); ++i)
        matrix[i] = uint16_t(std::lround(values[i] / (top > 0 ? top : 1) * 65535.0));
    return sampledTile(resolution, ruling, angleConvention ? -angle : angle, kSamples, kSamples, matrix.data(),
                       levels < 0 ? 255 : levels, maxSupercell, header, data, flags);
}
