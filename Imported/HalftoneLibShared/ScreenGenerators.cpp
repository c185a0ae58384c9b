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
    const int rc =
        sampledTile(resolution, ruling, angle, xCount, yCount, matrix, levels, maxSupercell, header, data, flags);
    if (rc == 0)
        header->GAMTYPE = 3; // per-level data from ScrGenLevelData
    return rc;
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

namespace {

// The dot of one level of a threshold tile that repeats in both directions,
// counted as pixels turn on: edges between horizontal and vertical
// neighbours, corners from every 2 x 2 window (one pixel on: an outer
// corner, three: an inner one, two across a diagonal: two outer ones).
class DotGeometry
{
public:
    DotGeometry(size_t width, size_t height) : w_(width), h_(height), on_(width * height, 0) {}

    void turnOn(size_t p)
    {
        const size_t x = p % w_, y = p / w_;
        const size_t left = y * w_ + (x + w_ - 1) % w_, up = ((y + h_ - 1) % h_) * w_ + x;
        const size_t upLeft = ((y + h_ - 1) % h_) * w_ + (x + w_ - 1) % w_;
        // Pairs and windows named by their first pixel; with a tile one pixel
        // wide or high two names can be the same pair or window.
        size_t hPairs[2] = {left, p}, vPairs[2] = {up, p}, windows[4] = {upLeft, up, left, p};
        const size_t nh = distinct(hPairs, 2), nv = distinct(vPairs, 2), nw = distinct(windows, 4);
        change(hPairs, nh, vPairs, nv, windows, nw, -1);
        on_[p] = 1;
        ++area_;
        change(hPairs, nh, vPairs, nv, windows, nw, +1);
    }
    void record(int32_t* out) const
    {
        out[0] = int32_t(area_);
        out[1] = int32_t(vertical_);
        out[2] = int32_t(horizontal_);
        out[3] = int32_t(inner_);
        out[4] = int32_t(outer_);
    }

private:
    static size_t distinct(size_t* v, size_t n)
    {
        size_t k = 0;
        for (size_t i = 0; i < n; ++i)
            if (std::find(v, v + k, v[i]) == v + k)
                v[k++] = v[i];
        return k;
    }
    size_t right(size_t p) const { return (p / w_) * w_ + (p % w_ + 1) % w_; }
    size_t down(size_t p) const { return ((p / w_ + 1) % h_) * w_ + p % w_; }
    void change(const size_t* hPairs, size_t nh, const size_t* vPairs, size_t nv, const size_t* windows, size_t nw,
                long sign)
    {
        for (size_t i = 0; i < nh; ++i)
            vertical_ += sign * (on_[hPairs[i]] != on_[right(hPairs[i])]);
        for (size_t i = 0; i < nv; ++i)
            horizontal_ += sign * (on_[vPairs[i]] != on_[down(vPairs[i])]);
        for (size_t i = 0; i < nw; ++i) {
            const size_t a = windows[i], b = right(a), c = down(a), d = down(b);
            const int count = on_[a] + on_[b] + on_[c] + on_[d];
            const bool diagonal = count == 2 && on_[a] == on_[d];
            outer_ += sign * (count == 1 ? 1 : diagonal ? 2 : 0);
            inner_ += sign * (count == 3 ? 1 : 0);
        }
    }
    size_t w_, h_;
    std::vector<unsigned char> on_;
    long area_ = 0, vertical_ = 0, horizontal_ = 0, inner_ = 0, outer_ = 0;
};

} // namespace

int ScrGenLevelData(const ScreenHeader* header, const unsigned char* data, int32_t** records)
{
    if (!header || !data || !records || header->NC <= 0 || header->CL <= 0 || header->MAXLEVEL < 1
        || header->MAXLEVEL > 255 || (header->flags & 6) != 0 || header->ZMODSC != 1)
        return kScrGenBadArgument;
    const size_t width = size_t(header->CL), height = size_t(header->NC), n = width * height;
    if (n > (size_t(1) << 26) || header->SCRDATLEN < 0 || size_t(header->SCRDATLEN) != n)
        return kScrGenBadArgument;
    const int levels = header->MAXLEVEL;
    // Pixels by threshold (counting sort); a threshold of 0 is on from the
    // first level, one above MAXLEVEL never.
    std::vector<size_t> start(257, 0);
    for (size_t i = 0; i < n; ++i)
        ++start[size_t(data[i]) + 1];
    for (size_t v = 1; v < start.size(); ++v)
        start[v] += start[v - 1];
    std::vector<uint32_t> byThreshold(n);
    std::vector<size_t> fill(start.begin(), start.end() - 1);
    for (size_t i = 0; i < n; ++i)
        byThreshold[fill[data[i]]++] = uint32_t(i);
    auto* out = static_cast<int32_t*>(std::malloc(size_t(levels) * 5 * sizeof(int32_t)));
    if (!out)
        return kScrGenNoMemory;
    DotGeometry dot(width, height);
    for (size_t i = start[0]; i < start[2]; ++i)
        dot.turnOn(byThreshold[i]);
    for (int k = 1; k <= levels; ++k) {
        if (k > 1)
            for (size_t i = start[size_t(k)]; i < start[size_t(k) + 1]; ++i)
                dot.turnOn(byThreshold[i]);
        dot.record(out + size_t(k - 1) * 5);
    }
    *records = out;
    return 0;
}
