// Soft screening of contone spans. Every copy reads a pair of level words of
// the long chain and shifts them into place; the chain row is computed once
// per line; equal source values are merged into runs; the fast run walker
// assembles whole output words when source pixels are narrower than a word.
#include "dotsim/SoftScreen.h"

#include "dotsim/Feedback.h"
#include "dotsim/ParameterServices.h"
#include "dotsim/ScreenDownload.h"

#include "Imported/CommonDefsShared/LogicalNames.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace dotsim {

namespace {

// For example (4, 8) gives 0xF0. A hi of 32 is handled apart because shifting a 32-bit word by 32
// is undefined; for the same reason lo must stay below 32.
inline uint32_t rangeMask(int lo, int hi) // bits [lo, hi) of a word, 0 <= lo < hi <= 32
{
    uint32_t upper = hi >= 32 ? 0xFFFFFFFFu : ((1u << hi) - 1u);
    return upper & ~((1u << lo) - 1u);
}

// Log2 of the bits one pixel takes: 1, 2, 4 and 8 bits give 0, 1, 2 and 3. A depth of 3 is placed
// like 4, and anything above 4 like 8.
int shiftOf(int bps)
{
    if (bps <= 1)
        return 0;
    if (bps == 2)
        return 1;
    if (bps <= 4)
        return 2;
    return 3;
}

} // namespace

void wordToBits(uint32_t word, char out[33])
{
    for (int i = 0; i < 32; ++i)
        out[i] = (word >> i) & 1u ? '1' : '0';
    out[32] = '\0';
}

void SoftScreen::setup(int bitsPerSample, const ParameterServices* params, SpanCallback screened, SpanCallback solid,
                       SpanCallback every)
{
    bps_ = bitsPerSample;
    shift_ = shiftOf(bitsPerSample);
    screened_ = screened;
    solid_ = solid;
    every_ = every;
    keepEmpty_ = 1;
    debugFlags_ = 0;
    topDistortion_ = horizontalDistortion_ = 1.0;
    distortion_ = false;
    if (params && params->getDoubleParameter) {
        double res = 0, rsx = 0, rsy = 0;
        params->getDoubleParameter("HorizontalDistortion", &horizontalDistortion_);
        params->getDoubleParameter("TopDistortion", &topDistortion_);
        params->getDoubleParameter("res", &res);
        params->getDoubleParameter("rsx", &rsx);
        params->getDoubleParameter("rsy", &rsy);
        // A res of 2540 with an rsx of 500 gives 1270 pixels.
        pageX_ = res / 1000 * rsx;
        pageY_ = res / 1000 * rsy;
        // Without a page height or with a scale of 0 there is nothing to
        // interpolate: the distortion stays off rather than divide by zero.
        const double widest = std::max(topDistortion_, horizontalDistortion_);
        distortion_ = std::fabs(topDistortion_ - horizontalDistortion_) > 1e-10 && pageY_ > 0 && widest > 0;
        // Dividing by the larger scale makes the widest line just fill the page: with 1000 pixels
        // and scales of 1.0 and 1.25 the width is 800, which becomes 800 at one end and 1000 at
        // the other.
        pageW_ = distortion_ ? pageX_ / widest : pageX_;
    }
    if (params) {
        int v = 0;
        if (params->getIntParameter && params->getIntParameter("ARCWISE_LWKEEPEMPTY", &v))
            keepEmpty_ = v != 0 ? 1 : 0;
        if (params->getIntParameter && params->getIntParameter("SSDEBUG", &v))
            debugFlags_ = v;
        if (debugFlags_)
            typefl("***** Soft screening with debug flags # *****", debugFlags_);
    }
    // The cached row was computed with the old depth and shift, so it must not outlive a new
    // setup.
    rowValid_ = false;
}

// Must run before the spans of each line: it sets the line they paint into and the y that selects
// their chain row. Only a line marked dirty is cleared, so whatever writes words has to set that
// mark.
void SoftScreen::lineStart(OutputLine* line, int y, int width)
{
    line_ = line;
    y_ = y;
    if (line && width > 0 && line->dirty) {
        std::memset(line->words, 0, (size_t(width) * size_t(bps_) + 7) / 8);
        line->dirty = 0;
    }
    // The row depends on y, which is not part of the cache key.
    rowValid_ = false;
}

// Finds where the current line runs through the screen and leaves it in base_, startBit_, period_
// and stride_ for the copy routines. False means that the descriptor cannot screen this line.
bool SoftScreen::chainRow(const Span& span)
{
    const screen_descr* d = span.descr;
    // A hit also keeps the random chain offset, so neighbouring spans with the same descriptor and
    // phase fit together. There is one entry: a span with another key replaces it, and coming back
    // computes the row anew.
    if (rowValid_ && key_ == d && keyX_ == span.phaseX && keyY_ == span.phaseY)
        return base_ != nullptr;
    key_ = d;
    keyX_ = span.phaseX;
    keyY_ = span.phaseY;
    rowValid_ = true;
    // Cleared ahead of the checks, so that a failed lookup is cached too and later spans with this
    // key get false at once.
    base_ = nullptr;
    if (!d || !d->bitTable || d->CHAINLEN <= 0 || d->NCHAINS <= 0)
        return false;
    const long CL = d->CHAINLEN;
    // The remainder keeps the sign of its left side in C++, so a negative one is lifted back into
    // 0..CL-1; the same holds for l below.
    long e = (long(d->VSHIFT) + y_ - span.phaseY) % CL;
    if (e < 0)
        e += CL;
    // The line number splits into a chain k and a count g of full passes through the chains, each
    // pass shifting the start by CHAINSTEP. With CL 12, 4 chains and e 9, g is 2 and k is 1; a
    // CHAINSTEP of 5 then moves l back by 10.
    const long g = e / d->NCHAINS;
    long k = e % d->NCHAINS;
    long l = (long(d->HSHIFT) - span.phaseX) % CL;
    if (l < 0)
        l += CL;
    if (!d->REVFLAG) {
        l -= (long(d->CHAINSTEP) * g) % CL;
        if (l < 0)
            l += CL;
    } else {
        // Reversed screens count the chains from the last one and step by the complement of
        // CHAINSTEP, with REVSTEP added on top.
        k = d->NCHAINS - 1 - k;
        l -= ((CL - d->CHAINSTEP) * g) % CL;
        if (l < 0)
            l += CL;
        l += d->REVSTEP;
        if (l >= CL)
            l -= CL;
    }
    if (bitsPerPixel(d->ZMODSCALE) != bps_) {
        char text[128];
        std::snprintf(text, sizeof text, "SOFTSCREEN: bps mismatch: scrbps %d - bps %d", bitsPerPixel(d->ZMODSCALE),
                      bps_);
        printExposeError(6, text);
        // Pixels of more bits than the table's would be read past the end
        // of its chains: such a table screens nothing.
        if (bitsPerPixel(d->ZMODSCALE) < bps_)
            return false;
    }
    const long t = d->RCHAINLEN / CL;
    if (drawsChainOffset(d)) {
        long u = long(softScreenRandom().next());
        // The offset is a whole number of chains, so the position within a chain does not change.
        // With 4 chains in the long one and a u of 40000, 160000 / 65536 gives 2 chains.
        l = (l + (t * u / 65536) * CL) % d->RCHAINLEN;
    }
    // The words lie by chain, then by 32-bit column, then by level: level v of column c is base_[c
    // * stride_ + v]. All levels of a column are neighbours, which lets the walkers change level
    // without a new lookup.
    base_ = d->bitTable + size_t(d->NUMLONGCHAIN) * size_t(d->NUMINTENS) * size_t(k);
    startBit_ = l << shift_;
    period_ = long(d->RCHAINLEN) << shift_;
    stride_ = d->NUMINTENS;
    return true;
}

// Repeats the conditions under which chainRow reaches its random draw, and chainRow itself asks it
// there. A new early return in chainRow must be added here too, or the answer no longer matches
// the draws.
bool SoftScreen::drawsChainOffset(const screen_descr* d) const
{
    return d && d->bitTable && d->CHAINLEN > 0 && d->NCHAINS > 0 && bitsPerPixel(d->ZMODSCALE) >= bps_
           && d->RCHAINLEN / d->CHAINLEN > 1 && bps_ == 1;
}

inline uint32_t SoftScreen::fetch(uint32_t wordIndex, int v, uint32_t& col, int& off) const
{
    long sb = (long(wordIndex) * 32 + startBit_) % period_;
    col = uint32_t(sb >> 5);
    off = int(sb & 31);
    const uint32_t* w = base_ + size_t(col) * size_t(stride_) + size_t(v);
    return off ? (w[0] >> off) | (w[stride_] << (32 - off)) : w[0];
}

// Replaces device pixels [a, b) with the pattern of level v. The pattern is tied to the device
// position and not to a, so adjoining runs join without a seam. The level indexes the column
// directly and must be below NUMINTENS.
void SoftScreen::copyLevel(int v, int a, int b)
{
    if (a >= b || !base_)
        return;
    const long lo = long(a) << shift_, hi = long(b) << shift_;
    uint32_t* out = line_->words;
    line_->dirty = 1;
    long w = lo >> 5;
    const long wEnd = (hi - 1) >> 5;
    // The source position belongs to bit 0 of the output word, even if the run begins further
    // right; the mask drops the bits in front.
    long sb = (w * 32 + startBit_) % period_;
    const uint32_t* level = base_ + v;
    for (; w <= wEnd; ++w) {
        const uint32_t* p = level + size_t(sb >> 5) * size_t(stride_);
        const int off = int(sb & 31);
        // An unaligned word is put together from two columns, also at the end of the period, so
        // the table must continue there with the pixels of the chain's beginning. With off 0 the
        // second shift would be by 32, which is undefined.
        uint32_t src = off ? (p[0] >> off) | (p[stride_] << (32 - off)) : p[0];
        int first = w == (lo >> 5) ? int(lo & 31) : 0;
        // At one bit per pixel the run [5, 40) takes bits 5 to 31 of word 0 and bits 0 to 7 of
        // word 1.
        int last = w == wEnd ? int(hi - (w << 5)) : 32;
        uint32_t m = (first == 0 && last == 32) ? 0xFFFFFFFFu : rangeMask(first, last);
        out[w] = (out[w] & ~m) | (src & m);
        sb += 32;
        // One subtraction is enough as long as the period is at least 32 bits.
        if (sb >= period_)
            sb -= period_;
    }
}

// Sets every bit of [a, b) without touching the chain row, so it also serves spans that have no
// descriptor.
void SoftScreen::solidFill(int a, int b)
{
    if (a >= b)
        return;
    const long lo = long(a) << shift_, hi = long(b) << shift_;
    uint32_t* out = line_->words;
    line_->dirty = 1;
    for (long w = lo >> 5; w <= (hi - 1) >> 5; ++w) {
        int first = w == (lo >> 5) ? int(lo & 31) : 0;
        int last = w == ((hi - 1) >> 5) ? int(hi - (w << 5)) : 32;
        out[w] |= rangeMask(first, last);
    }
}

// Steps through the source pixels with an integer error term and copies each run of equal values
// on its own. With den 7 and num 3, q is 2 and r is 1; from error -1 the pixels become 2, 3 and 2
// device pixels wide, 7 in all. The error must enter in the range -num + 1 to 0.
void SoftScreen::walkSimple(const unsigned char* data, int first, long i, long last, long position, long error, long q,
                            long r, long num)
{
    long runStart = position;
    int value = data[i - first];
    for (; i <= last; ++i) {
        const int v = data[i - first];
        // At this point position is the start of pixel i, so it ends the old run and begins the
        // new one.
        if (v != value) {
            copyLevel(value, int(runStart), int(position));
            runStart = position;
            value = v;
        }
        error += r;
        position += q;
        if (error > 0) {
            ++position;
            error -= num;
        }
    }
    copyLevel(value, int(runStart), int(position));
}

// Steps like walkSimple but gathers the bits of all runs that fall into one output word and stores
// that word once, which pays when runs are short.
void SoftScreen::walkFast(const unsigned char* data, int first, long i, long last, long position, long error, long q,
                          long r, long num)
{
    uint32_t* out = line_->words;
    line_->dirty = 1;
    // At one device pixel per source pixel the positions need no error term, and the values can be
    // indexed by bit.
    if (q == 1 && r == 0 && shift_ == 0) {
        walkUnit(data + (i - first), last - i + 1, position);
        return;
    }
    long current = -1;
    // acc has bits only where accMask is set; the flush replaces just those and keeps the rest of
    // the word, such as pixels of a neighbouring span.
    uint32_t acc = 0, accMask = 0;
    const uint32_t* column = nullptr; // level 0 of the current word's source column
    int off = 0;
    auto flush = [&] {
        if (current >= 0)
            out[current] = (out[current] & ~accMask) | acc;
    };
    while (i <= last) {
        // A run of equal values and its device end.
        const int v = data[i - first];
        // When the source is finer than the device, q is 0 and a run can end where it began; the
        // bit loop below then paints nothing for it.
        long next = position;
        do {
            next += q;
            error += r;
            if (error > 0) {
                ++next;
                error -= num;
            }
            ++i;
        } while (i <= last && data[i - first] == v);
        long bit = position << shift_;
        const long bitEnd = next << shift_;
        while (bit < bitEnd) {
            const long w = bit >> 5;
            // The column depends only on the output word, so it is looked up once and shared by
            // all runs in that word.
            if (w != current) {
                flush();
                current = w;
                acc = accMask = 0;
                long sb = (w * 32 + startBit_) % period_;
                column = base_ + size_t(sb >> 5) * size_t(stride_);
                off = int(sb & 31);
            }
            // A run is cut at the word border: bits 28 to 40 are taken as 28 to 32 and then 0 to 8
            // of the next word.
            const long hi = std::min(bitEnd, (w + 1) << 5);
            const uint32_t m = rangeMask(int(bit & 31), int(hi - (w << 5)));
            const uint32_t* p = column + v;
            const uint32_t src = off ? (p[0] >> off) | (p[stride_] << (32 - off)) : p[0];
            acc |= src & m;
            accMask |= m;
            bit = hi;
        }
        position = next;
    }
    // Words are stored when the next one begins, so the last one is still pending here.
    flush();
}

// One source pixel per device pixel at one bit: output words are assembled
// pixel by pixel from the pair of level words, or copied whole when the 32
// values of a word are equal.
void SoftScreen::walkUnit(const unsigned char* values, long count, long position)
{
    uint32_t* out = line_->words;
    long p = position;
    const long end = position + count;
    // Rounded down to the word start, since the pattern is fetched for whole words even if the
    // first is only partly painted.
    long sb = ((p & ~31L) + startBit_) % period_;
    while (p < end) {
        const long w = p >> 5;
        const int lo = int(p & 31);
        const int hi = int(std::min<long>(32, end - (w << 5)));
        const uint32_t* column = base_ + size_t(sb >> 5) * size_t(stride_);
        const int off = int(sb & 31);
        const unsigned char* v = values + (p - position); // value of bit k is v[k - lo]
        uint32_t word = 0;
        bool uniform = true;
        for (int k = 1; k < hi - lo && uniform; ++k)
            uniform = v[k] == v[0];
        if (uniform) {
            const uint32_t* l = column + v[0];
            word = off ? (l[0] >> off) | (l[stride_] << (32 - off)) : l[0];
        } else if (off == 0) {
            for (int k = lo; k < hi; ++k)
                word |= column[v[k - lo]] & (1u << k);
        } else {
            // With off 10 the split is 22: pixel 21 reads bit 31 of the first column, pixel 22 bit
            // 0 of the next.
            const int split = 32 - off; // bits below come from the first column word
            const uint32_t* nextColumn = column + stride_;
            for (int k = lo; k < hi; ++k)
                word |= k < split ? ((column[v[k - lo]] >> (k + off)) & 1u) << k
                                  : ((nextColumn[v[k - lo]] >> (k - split)) & 1u) << k;
        }
        // A uniform word was fetched whole and may have bits outside the run, which must not reach
        // the line.
        const uint32_t m = (lo == 0 && hi == 32) ? 0xFFFFFFFFu : rangeMask(lo, hi);
        out[w] = (out[w] & ~m) | (word & m);
        p = (w + 1) << 5;
        sb += 32;
        if (sb >= period_)
            sb -= period_;
    }
}

// Has to follow the screening, because copyLevel would overwrite the bits set here. maskOffset
// belongs to x and not to the start of the source, so a caller that paints a span in pieces must
// advance it with each piece.
void SoftScreen::applyMask(const SpanSource& s, int x, int end)
{
    if (!s.mask)
        return;
    if (bps_ == 1) {
        for (int p = x; p < end; ++p) {
            int mb = s.maskOffset + (p - x);
            if (s.mask[mb >> 3] & (1u << (mb & 7)))
                line_->words[p >> 5] |= 1u << (p & 31);
        }
        line_->dirty = 1;
    } else if (bps_ == 8) {
        for (int p = x; p < end; ++p) {
            int mb = s.maskOffset + (p - x);
            // At 8 bits a masked pixel becomes 255: pixel 6 is bits 16 to 23 of word 1.
            if (s.mask[mb >> 3] & (1u << (mb & 7)))
                line_->words[p >> 2] |= 0xFFu << (8 * (p & 3));
        }
        line_->dirty = 1;
    } else {
        char text[96];
        std::snprintf(text, sizeof text, "SOFTSCREEN: unsupported bps for bitmap: %d", bps_);
        printExposeError(6, text);
    }
}

SpanSource SoftScreen::distorted(SpanSource& s, int x, int end) const
{
    // Linear from the top scale at y 0 to the horizontal scale at the page height: 1.0 and 1.2
    // give 1.1 halfway down.
    const double e = (horizontalDistortion_ - topDistortion_) * y_ / pageY_ + topDistortion_;
    auto D = [&](long long p) {
        // The middle of the undistorted width always lands on the middle of the page, so lines
        // grow evenly to both sides. Halves are rounded away from zero.
        const double v = (double(p) - pageW_ / 2) * e + pageX_ / 2;
        return (long long)(v < 0 ? std::ceil(v - 0.5) : std::floor(v + 0.5));
    };
    const long long num = s.num, den = s.den;
    const long long startD = D(s.start);
    long long f = D(s.start + (long long)s.first * den / num);
    const long long endD = D(s.start + ((long long)s.first + s.count) * den / num);
    SpanSource c = s;
    // A span painted from left of its source's first pixel moves the
    // caller's start by as much, so the next piece of the line continues
    // from there.
    if (x < f) {
        const long long moved = (long long)s.start + x - f;
        if (moved >= INT32_MIN && moved <= INT32_MAX)
            s.start = int(moved);
        f = x;
    }
    // The ratio is rebuilt over at least count units so that integers can carry the scale: 100
    // source pixels over 105 device pixels with a num of 1 become 105 / 100, where a num of 1
    // would lose the 5.
    const long long n2 = std::max<long long>(num, s.count);
    const long long d2 = std::max<long long>(1, (std::max<long long>(endD, end) - f) * n2 / s.count);
    const long long first = (f - startD) * n2 / d2;
    if (startD < INT32_MIN || startD > INT32_MAX || n2 > INT32_MAX || d2 > INT32_MAX || first < INT32_MIN
        || first > INT32_MAX) {
        c.num = c.den = 0; // not screenable at this scale
        return c;
    }
    c.start = int(startD);
    c.num = int(n2);
    c.den = int(d2);
    c.first = int(first);
    return c;
}

// Paints [x, x + count) of the current line, either as one constant level or as a row of source
// values, and ORs the mask last. It needs a lineStart before it, and the source may have fewer
// pixels than the span covers.
void SoftScreen::screenSpan(Span& span, int x, int count)
{
    if (!line_ || count <= 0)
        return;
    const int end = x + count;
    const SpanSource& s = span.source;
    screen_descr* d = span.descr;
    // Looked up before the value is known, so even a span that paints nothing can draw the line's
    // chain offset.
    const bool haveRow = d ? chainRow(span) : false;
    if (d && !haveRow) {
        // A descriptor without loaded tables cannot screen.
        return;
    }
    if (!s.data) {
        const int v = std::clamp(s.value, 0, 255);
        // With keepEmpty_ at 1 a value of 0 leaves the line as it is; otherwise level 0 is copied
        // and replaces what was there. Without a descriptor any value above 0 is solid.
        if (v == 0 && (keepEmpty_ == 1 || !d)) {
        } else if (!d || (v == 255 && d->NOSOLID == 0)) {
            solidFill(x, end);
            if (solid_)
                solid_(d, x, count);
        } else {
            copyLevel(v, x, end);
            if (screened_)
                screened_(d, x, count);
        }
        // The mask applies even where the value itself painted nothing.
        applyMask(s, x, end);
        if (every_)
            every_(d, x, count);
        return;
    }
    if (!d || span.source.count <= 0 || span.source.num <= 0 || span.source.den <= 0)
        return;
    const SpanSource scaled = distortion_ ? distorted(span.source, x, end) : span.source;
    if (distortion_ && (scaled.num <= 0 || scaled.den <= 0))
        return;
    const SpanSource& src = scaled;
    const long num = src.num, den = src.den, start = src.start, first = src.first;
    const long lastSource = first + src.count - 1;
    // The source pixel under the centre of device pixel p, counted so that coordinate 0 begins at
    // start; data[0] belongs to coordinate first. With num 3, den 7 and start 0, p 2 gives 15 /
    // 14, which is pixel 1.
    auto sourceOf = [&](long p) { return ((2 * (p - start) + 1) * num) / (2 * den); };
    auto value = [&](long c) { return int(src.data[c - first]); };
    const long q = den / num, r = den % num;
    // The inverse of sourceOf: the first device pixel of source pixel c. It rounds as the walkers'
    // error term does, so their runs meet the copies made here; for num 3 and den 7, pixels 1 and
    // 2 begin at 2 and 5.
    auto pos = [&](long c) -> long long {
        long long w = (long long)c * r - num / 2;
        return start + (long long)q * c + (w <= 0 ? 0 : (w - 1) / num + 1);
    };
    // Clamping repeats the edge values where the span reaches beyond its source. c1 may be one
    // past the last pixel, as it is an exclusive end.
    long c0 = std::clamp(sourceOf(x), first, lastSource);
    long c1 = std::clamp(sourceOf(end), first, lastSource + 1);
    if (count == 1) {
        copyLevel(value(c0), x, end);
        applyMask(s, x, end);
        if (every_)
            every_(d, x, count);
        return;
    }
    if (src.count == 1)
        c1 = c0;
    if (c0 == c1) {
        copyLevel(value(c0), x, end);
    } else {
        // The first run: from the source pixel after c0 (c0 itself when its
        // first device pixel is x), grown over the pixels of c0's value that
        // start inside the line's first word; [x, R) then takes c0's level
        // in one copy.
        auto ceilPos = [&](long c) -> long long {
            const long long a = (long long)c * den;
            return start + (a >= 0 ? (a + num - 1) / num : a / num);
        };
        long G = c0 + 1;
        if (ceilPos(c0) == x && x > start && c0 != sourceOf(x - 1))
            G = c0;
        while (G < c1 && ceilPos(G) * (1LL << shift_) < 32 && value(G) == value(c0))
            ++G;
        long c0c = std::min(c1, G);
        long last = std::max(c1 - 1, c0c);
        // A device start past 32 bits is told and the span end taken, so the
        // walk stays on the line.
        long long startOfRun = pos(c0c), startOfRest = pos(c1);
        if (startOfRun > 2147483647LL) {
            std::printf("SOFTSCREEN: 32-bit overflow in image screening (c0c = %d, dda.f = %d)", int(c0c), int(r));
            startOfRun = end;
        }
        if (startOfRest > 2147483647LL) {
            std::printf("SOFTSCREEN: 32-bit overflow in image screening (c1 = %d, dda.f = %d)", int(c1), int(r));
            startOfRest = end;
        }
        const long R = long(startOfRun), H = long(startOfRest);
        if (c0c != c0 && x < R)
            copyLevel(value(c0), x, int(std::min<long>(R, end)));
        if (R != H) {
            long error;
            // The product of two numbers below num can pass 2147483647 once num exceeds 46340, too
            // much for a long of 32 bits, so large ratios take the remainder in doubles.
            if (num >= 46340) {
                error = long(std::fmod(double(c0c) * double(den), double(num))) - num / 2;
            } else {
                error = ((c0c % num) * r) % num - num / 2;
            }
            // pos has already counted the extra device pixel that a positive error stands for, so
            // it is taken off here. With num 3, r 2 and c0c 1 the error is 1 and becomes -2.
            if (error > 0)
                error -= num;
            // Gathering words does not pay for fewer than 3 source pixels or for pixels about as
            // wide as a word, which means a q of 31 at one bit and of 3 at 8 bits. Debug flag 1
            // forces the simple walk.
            const bool simple = (c1 - c0c) < 3 || (debugFlags_ & 1) || q + 1 >= (32 >> shift_);
            if (simple)
                walkSimple(src.data, int(first), c0c, last, R, error, q, r, num);
            else
                walkFast(src.data, int(first), c0c, last, R, error, q, r, num);
        }
        // What remains belongs to pixel c1, which the span covers only in part; past the end of
        // the source the last value is repeated.
        if (H < end)
            copyLevel(c1 <= lastSource ? value(c1) : value(lastSource), int(H), end);
    }
    if (screened_)
        screened_(d, x, count);
    applyMask(s, x, end);
    if (every_)
        every_(d, x, count);
}

} // namespace dotsim
