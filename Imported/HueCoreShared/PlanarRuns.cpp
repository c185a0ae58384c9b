// Runs of equal pixels in planar lines. Little CMS's own cache compares
// every pixel with the one before at full width; here the comparison stops
// at the first differing plane, and a line with repeats converts each run
// once.
#include "Imported/HueCoreShared/Private/PlanarRuns.h"

#include <algorithm>

namespace huecore {

bool PlanarRuns::collect(const unsigned char* const* in, int n, size_t pixels)
{
    starts_.clear();
    pixels_ = pixels;
    if (pixels == 0 || n <= 0)
        return false;
    // A pixel repeats only where its first two planes do: that count, which
    // vectorises, turns image-like lines away before any run is recorded.
    const unsigned char* a = in[0];
    const unsigned char* b = in[n > 1 ? 1 : 0];
    // Counted in blocks of 255 into a byte, which the compiler adds sixteen
    // at a time; a wider count widens every comparison first and costs about
    // one per cent of an image line's conversion.
    size_t likely = 0;
    for (size_t x = 1; x < pixels;) {
        const size_t end = std::min(pixels, x + 255);
        unsigned char block = 0;
        for (; x < end; ++x)
            block += (unsigned char)((a[x] == a[x - 1]) & (b[x] == b[x - 1]));
        likely += block;
    }
    if (likely * 16 < pixels)
        return false;
    starts_.reserve(pixels);
    starts_.push_back(0);
    for (size_t x = 1; x < pixels; ++x) {
        int c = 0;
        while (c < n && in[c][x] == in[c][x - 1])
            ++c;
        if (c < n)
            starts_.push_back(x);
    }
    if ((pixels - starts_.size()) * 16 < pixels)
        return false;
    const size_t runs = starts_.size();
    gathered_.resize(runs * size_t(n));
    for (int c = 0; c < n; ++c) {
        unsigned char* plane = &gathered_[size_t(c) * runs];
        for (size_t r = 0; r < runs; ++r)
            plane[r] = in[c][starts_[r]];
    }
    return true;
}

unsigned char* PlanarRuns::output(int m)
{
    converted_.resize(starts_.size() * size_t(m));
    return converted_.data();
}

void PlanarRuns::expand(unsigned char* const* out, int m) const
{
    const size_t runs = starts_.size();
    for (int c = 0; c < m; ++c) {
        const unsigned char* plane = &converted_[size_t(c) * runs];
        for (size_t r = 0; r < runs; ++r) {
            const size_t end = r + 1 < runs ? starts_[r + 1] : pixels_;
            std::fill(out[c] + starts_[r], out[c] + end, plane[r]);
        }
    }
}

} // namespace huecore
