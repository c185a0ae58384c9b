// Download of screens into bit tables. Chain c takes CHAINBITMAPLEN words;
// within it column w holds one word per level, so the word of column w and
// level L is at c * CHAINBITMAPLEN + w * NUMINTENS + L. The last column
// repeats the start of the long chain so that a 32-bit read starting
// anywhere before RCHAINLEN never wraps.
#include "dotsim/ScreenDownload.h"

#include "dotsim/ScreenMessages.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace dotsim {

namespace {

// Packs chain data into rows of pixels, one row per chain and level. Both loaders check the
// descriptor, let allocateTables fix geometry and memory, then run one ChainWriter over the
// columns for each chain and level. The threshold loader compares each stored value with the
// level's screen step plus a random fraction; the run loader first decodes each pixel into the
// levels where it switches. The generators are module state, so what a threshold load draws
// depends on the draws before it.
Lcg16 gDownload{2345};
Lcg16 gSoft{6539};

// The index counts values, not bytes, and the low byte comes first: bytes 52 and 18 at width 2
// give 52 + 18 * 256 = 4660.
uint32_t valueAt(const unsigned char* data, size_t index, int bpv)
{
    const unsigned char* p = data + index * size_t(bpv);
    switch (bpv) {
    case 2: return uint32_t(p[0] | p[1] << 8);
    case 4: return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    default: return p[0];
    }
}

// Halves move away from zero on both sides: 2.5 gives 3 and -2.5 gives -3.
long roundHalfAway(double v) { return long(v < 0 ? std::ceil(v - 0.5) : std::floor(v + 0.5)); }

// Sets the table geometry and allocates one zeroed table; false on failure.
bool allocateTables(screen_descr& d, int levels, int repeat, int b, int debug)
{
    const long long rchain = (long long)d.CHAINLEN * repeat;
    // Bits rounded up to whole words, plus the spare column: 400 pixels of one bit need 13 words
    // and get 14.
    const long long longChain = (rchain * b + 31) / 32 + 1;
    const long long chainWords = longChain * (levels + 1);
    const long long bytes = chainWords * d.NCHAINS * 4;
    // Tested before any field changes, so a refused size leaves the descriptor as it was. The byte
    // limit also keeps the word counts below within int, and levels >= 1 guards the division by n
    // in the loaders.
    if (levels < 1 || rchain > (1 << 28) || bytes <= 0 || (unsigned long long)bytes > kMaxBitmapBytes) {
        SCRDWL_ERROR("size: %lld bytes (File %s line %d dd %s)", bytes);
        return false;
    }
    d.RCHAINLEN = int(rchain);
    d.NUMINTENS = levels + 1;
    d.NUMLONGCHAIN = int(longChain);
    d.NUMCHAINS = d.NCHAINS;
    d.CHAINBITMAPLEN = int(chainWords);
    d.BITMAPLEN = size_t(bytes);
    if (debug > 0) {
        SCREEN_TRACE("SCRDWL", "SCREEN DOWNLOAD NUMCHAINS=%d CHAINLEN=%d LEVELS=%d", d.NCHAINS, d.CHAINLEN, levels);
        SCREEN_TRACE("SCRDWL", "  CHAINREPEAT=%d RCHAINLEN=%d", repeat, d.RCHAINLEN);
        SCREEN_TRACE("SCRDWL", "  NUMLONGCHAIN=%d NUMINTENS=%d NUMCHAINS=%d", d.NUMLONGCHAIN, d.NUMINTENS, d.NUMCHAINS);
        SCREEN_TRACE("SCRDWL", "  CHAINBITMAPLEN=%d BITMAPLEN=%zu", d.CHAINBITMAPLEN, d.BITMAPLEN);
    }
    // The old pointer is overwritten without a free, so a descriptor that still holds a table must
    // go through releaseBitTables first. If the allocation fails, the geometry above stays set and
    // only the null pointer tells that there is no table.
    d.bitTable = static_cast<uint32_t*>(std::calloc(d.BITMAPLEN / 4, 4));
    if (!d.bitTable) {
        SCRDWL_ERROR("size: %zu bytes (File %s line %d dd %s)", d.BITMAPLEN);
        return false;
    }
    return true;
}

// Writes the bits of one long chain of one level, then repeats its start
// into the remaining bits of the last columns.
class ChainWriter
{
public:
    // column0 is the level's word in the first column; stride is the number of levels per column,
    // which leads to the same level in the next one.
    ChainWriter(uint32_t* column0, int stride, int totalColumns)
        : col_(column0), stride_(stride), columns_(totalColumns)
    {}
    // The first pixel lands in bit 0, and value must fit in bits. A pixel may straddle two words:
    // with 3 bits, the eleventh starts at bit 30 and leaves its top bit for the next word.
    void put(uint32_t value, int bits)
    {
        acc_ |= uint64_t(value) << fill_;
        fill_ += bits;
        total_ += bits;
        while (fill_ >= 32)
            flushWord();
    }
    // With 400 bits in 14 columns, 12 words are full and 16 bits are pending: word 12 is topped up
    // with bits 0 to 15 and word 13 takes bits 16 to 47. The source bits must already be stored,
    // which the loaders ensure by writing at least 320 bits.
    void finish()
    {
        long long bit = 0;
        while (written_ < columns_) {
            uint32_t word = uint32_t(acc_);
            for (int k = fill_; k < 32; ++k, ++bit)
                word |= bitAt(bit) << k;
            acc_ = word;
            fill_ = 32;
            flushWord();
        }
    }

private:
    uint32_t bitAt(long long i) const { return (col_[size_t(i / 32) * size_t(stride_)] >> (i % 32)) & 1u; }
    void flushWord()
    {
        // Words beyond the last column are dropped but still counted, so the writer stays inside
        // its level and finish ends.
        if (written_ < columns_)
            col_[size_t(written_) * size_t(stride_)] = uint32_t(acc_);
        ++written_;
        acc_ >>= 32;
        fill_ -= 32;
    }
    uint32_t* col_;
    int stride_;
    int columns_;
    int written_ = 0;
    uint64_t acc_ = 0;
    int fill_ = 0;
    long long total_ = 0;
};

} // namespace

Lcg16& downloadRandom() { return gDownload; }

// Null in each new thread, so a thread that binds nothing shares gSoft. The pointer is only
// borrowed: the generator must live until it is unbound.
thread_local Lcg16* tBoundSoft = nullptr;
Lcg16& softScreenRandom() { return tBoundSoft ? *tBoundSoft : gSoft; }
void bindSoftScreenRandom(Lcg16* generator) { tBoundSoft = generator; }

// A pixel holds 0 to zmod, that is zmod + 1 values: zmod 3 fits in 2 bits, zmod 4 needs 3.
int bitsPerPixel(int zmod)
{
    if (zmod <= 1)
        return 1;
    int b = 1;
    while ((1 << b) <= zmod)
        ++b;
    return b; // 1 + floor(log2 z)
}

int screenLoadThreshold(screen_descr& d, int n, const double* steps, int stepSwitch, int dither, int debug)
{
    if (!d.chainData || d.CHAINLEN <= 0 || d.NCHAINS <= 0 || d.ZMODSCALE <= 0)
        return 0;
    const int b = bitsPerPixel(d.ZMODSCALE);
    const int Z = d.ZMODSCALE;
    if ((long long)d.NCHAINS * d.CHAINLEN * Z * d.bytesPerPixel > d.SCRDATLEN) {
        SCRDWL_ERROR("Screen Loading internal error (File %s line %d dd %s)");
        return 0;
    }
    // Rounded up so that the repeated chain has at least 320 bits: a chain of 100 one-bit pixels
    // is repeated 4 times.
    int r = (320 + d.CHAINLEN * b - 1) / (d.CHAINLEN * b);
    // Each repeat draws fresh fractions, so more repeats vary the dither more. A chain of 100 in a
    // screen of 10 chains goes from 4 repeats to min(20, 50) = 20.
    if (dither) {
        int want = std::min(2000 / d.CHAINLEN, 50000 / (d.CHAINLEN * d.NCHAINS));
        r = std::max(r, want);
    }
    if (steps && stepSwitch != 1) {
        SCRDWL_ERROR("Screen_Load : Illegal switch (File %s line %d dd %s)");
        return 0;
    }
    if (!allocateTables(d, n, r, b, debug))
        return 0;
    Lcg16& rnd = downloadRandom();
    // The nesting of chain, level, repeat and pixel fixes which draw each pixel gets; changing it
    // changes the tables wherever steps are fractional.
    for (int c = 0; c < d.NCHAINS; ++c) {
        const size_t chainBase = size_t(c) * size_t(d.CHAINLEN) * size_t(Z);
        for (int L = 0; L <= n; ++L) {
            // Without given steps, the levels spread evenly over 0 to MAXLEV: with MAXLEV 200 and
            // n 255, level 128 gives 100.39, rounded to 100.
            const double t = steps ? steps[L] : double(roundHalfAway(double(d.MAXLEV) * L / n));
            ChainWriter w(d.bitTable + size_t(c) * size_t(d.CHAINBITMAPLEN) + size_t(L), d.NUMINTENS, d.NUMLONGCHAIN);
            for (int rep = 0; rep < r; ++rep)
                for (int p = 0; p < d.CHAINLEN; ++p) {
                    uint32_t v = 0;
                    if (Z == 1) {
                        double u = rnd.next() / 65536.0;
                        // u lies in 0 up to but not including 1, so it matters only for fractional
                        // steps: at step 10.25 a threshold of 11 is met when u >= 0.75, about one
                        // draw in four.
                        v = u + t >= double(valueAt(d.chainData, chainBase + size_t(p), d.bytesPerPixel)) ? 1 : 0;
                    } else {
                        // The last threshold met sets the value: 10, 20, 30 at step 20 give 2.
                        // Each threshold takes its own draw, met or not.
                        for (int z = 0; z < Z; ++z) {
                            double u = rnd.next() / 65536.0;
                            if (u + t >= double(valueAt(d.chainData, chainBase + size_t(p) * size_t(Z) + size_t(z),
                                                        d.bytesPerPixel)))
                                v = uint32_t(z + 1);
                        }
                    }
                    w.put(v, b);
                }
            w.finish();
        }
    }
    return 1;
}

int screenLoadRuns(screen_descr& d, int n, const int* flip, int debug)
{
    if (!d.chainData || d.CHAINLEN <= 0 || d.NCHAINS <= 0)
        return 0;
    if (d.bytesPerPixel != 1 && d.bytesPerPixel != 2 && d.bytesPerPixel != 4) {
        SCRDWL_ERROR("Screen_Load : Illegal bytes per pixel (File %s line %d dd %s)");
        return 0;
    }
    const int r = (320 + d.CHAINLEN - 1) / d.CHAINLEN;
    if (!allocateTables(d, n, r, 1, debug))
        return 0;
    const size_t values = size_t(d.SCRDATLEN) / size_t(d.bytesPerPixel);
    // A switch above MAXLEV maps to n + 1, which no level reaches. Without flip values, inner
    // switches stay within 1 to n - 1, so only MAXLEV maps to n: with MAXLEV 255 and n 100, 254
    // rounds to 100 and is held at 99.
    auto mapLevel = [&](uint32_t g) -> int {
        if (g > uint32_t(d.MAXLEV))
            return n + 1;
        if (flip)
            return flip[g];
        if (g <= 1 || n == d.MAXLEV)
            return int(g);
        if (int(g) == d.MAXLEV)
            return n;
        long v = roundHalfAway(double(g) * n / d.MAXLEV);
        return int(std::min<long>(std::max<long>(v, 1), n - 1));
    };
    // The position runs on across pixels and chains, as the runs have no index and can only be
    // read in sequence.
    size_t pos = 0;
    std::vector<std::vector<int>> pixels(size_t(d.CHAINLEN));
    for (int c = 0; c < d.NCHAINS; ++c) {
        for (int p = 0; p < d.CHAINLEN; ++p) {
            std::vector<int>& run = pixels[size_t(p)];
            run.clear();
            uint32_t previous = 0;
            while (pos < values) {
                uint32_t g = valueAt(d.chainData, pos, d.bytesPerPixel);
                if (g == 0) {
                    ++pos;
                    break;
                }
                // A drop in value also ends a run and is left for the next pixel: 5 9 3 0 gives
                // one pixel {5, 9} and the next {3}.
                if (!run.empty() && g < previous)
                    break;
                run.push_back(mapLevel(g));
                previous = g;
                ++pos;
            }
            if (run.empty() && pos >= values) {
                SCRDWL_ERROR("Screen Loading internal error (File %s line %d dd %s)");
                releaseBitTables(d);
                return 0;
            }
        }
        // The chain is walked once per repeat, and each walk meets the runs
        // that end off.
        for (int rep = 0; rep < r; ++rep)
            for (int p = 0; p < d.CHAINLEN; ++p)
                if (pixels[size_t(p)].size() % 2 == 0)
                    std::printf("End of run not black i %d rep %d k %d\n", c, rep, p);
        for (int L = 0; L <= n; ++L) {
            ChainWriter w(d.bitTable + size_t(c) * size_t(d.CHAINBITMAPLEN) + size_t(L), d.NUMINTENS, d.NUMLONGCHAIN);
            for (int rep = 0; rep < r; ++rep)
                for (int p = 0; p < d.CHAINLEN; ++p) {
                    const std::vector<int>& run = pixels[size_t(p)];
                    bool on = false;
                    // Entries pair up as on and off: {5, 9} is on for levels 5 to 8, and {3} from
                    // 3 up to n. An empty run is never on.
                    for (size_t i = 0; i < run.size(); i += 2) {
                        int lo = run[i];
                        int hi = i + 1 < run.size() ? run[i + 1] : n + 1;
                        if (L >= lo && L < hi)
                            on = true;
                    }
                    w.put(on ? 1u : 0u, 1);
                }
            w.finish();
        }
    }
    return 1;
}

// The value size is cleared too, and screenLoadRuns rejects 0, so the descriptor needs
// describeFromBlock or the like before another run load.
void releaseBitTables(screen_descr& d)
{
    std::free(d.bitTable);
    d.bitTable = nullptr;
    d.NUMLONGCHAIN = d.NUMINTENS = d.NUMCHAINS = d.CHAINBITMAPLEN = d.RCHAINLEN = 0;
    d.BITMAPLEN = 0;
    d.bytesPerPixel = 0;
}

} // namespace dotsim
