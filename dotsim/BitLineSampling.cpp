// One-bit line resampling: area averaging, jittered rescaling, bit shifts
// and the sampling-time sum.
#include "dotsim/BitLineSampling.h"

#include "dotsim/Feedback.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <new>
#include <random>
#include <vector>

namespace dotsim {

namespace {

constexpr unsigned kSeed = 400;

// The tables' own generator: the C library's rand() would make the tables
// depend on whatever else in the process drew from it.
struct Tables
{
    double offset[kSamplingTableSize] = {};
    double jitter[kSamplingTableSize] = {};
    // One sequence feeds the offset table, the jitter table and the start draws, so the order of
    // those calls decides their values.
    std::minstd_rand random{kSeed};
    int draw(int modulo) { return int(random() % unsigned(modulo)); }
};

Tables& tables()
{
    // Construction on first use is thread-safe, but later access has no lock: filling and drawing
    // must not overlap with a thread that is rescaling, which reads the tables.
    static Tables t;
    return t;
}

// Every operation adds the time it took on the job's clock, whichever
// thread runs it.
std::atomic<double> gSeconds{0};

class Timed
{
public:
    Timed() : start_(std::chrono::steady_clock::now()) {}
    // Adding in the destructor counts early returns too. Threads working at the same time each add
    // their own span, so the sum can exceed the elapsed time.
    ~Timed() { gSeconds.fetch_add(std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count()); }

private:
    std::chrono::steady_clock::time_point start_;
};

int bitAt(const unsigned char* line, std::size_t bytes, long pixel)
{
    // Pixels outside the line read as clear, so the sampling windows may run past its end. Pixel
    // 10 is bit 2 of byte 1.
    if (!line || pixel < 0 || std::size_t(pixel >> 3) >= bytes)
        return 0;
    return (line[pixel >> 3] >> (pixel & 7)) & 1;
}

// Sets bits and never clears one, so the rescaled output line has to be zeroed by the caller
// beforehand.
void setBit(unsigned char* line, long pixel) { line[pixel >> 3] |= (unsigned char)(1u << (pixel & 7)); }

bool anyData(const BitLineIn* in, int count)
{
    for (int l = 0; l < count; ++l)
        if (in[l].hasData && in[l].data)
            return true;
    return false;
}

} // namespace

int averageBitLines(BitLineOut* out, const BitLineIn* in, double x, int count, int n, int outLength,
                    std::size_t inBytes)
{
    Timed timed;
    if (!out || !out->data || !in || count <= 0 || n <= 0 || outLength < 0 || !(x > 0))
        return -1;
    if (!anyData(in, count)) {
        std::memset(out->data, 0, std::size_t(outLength));
        out->filled = 0;
        return 0;
    }
    // Spreads 255 over the count * n pixels of a window: 2 lines of 4 pixels give 31.875 each, so
    // 5 set pixels become 159 after the floor.
    const double scale = 255.0 / (double(count) * n);
    long position = 0;
    double carry = 0;
    for (int i = 0; i < outLength; ++i) {
        int set = 0;
        for (int l = 0; l < count; ++l)
            if (in[l].hasData)
                for (int k = 0; k < n; ++k)
                    set += bitAt(in[l].data, inBytes, position + k);
        out->data[i] = (unsigned char)std::min(255.0, std::floor(scale * set));
        // The rounding error is carried on, so the window keeps pace with x. For x = 2.5 the first
        // step is 3 and leaves -0.5, the second is 2 and leaves 0, which makes 5 input pixels for
        // 2 output pixels.
        carry += x;
        const long step = std::lround(carry);
        carry -= double(step);
        position += step;
    }
    out->filled = 1;
    return 0;
}

int averageBitLinesFractional(BitLineOut* out, const BitLineIn* in, double a, double b, int count, int outLength,
                              double c, double d, std::size_t inBytes)
{
    Timed timed;
    if (!out || !out->data || !in || count <= 0 || outLength < 0 || !(a > 0) || !(b > 0))
        return -1;
    if (!anyData(in, count)) {
        std::memset(out->data, 0, std::size_t(outLength));
        out->filled = 0;
        return 0;
    }
    // The lines that hold data, by their line number.
    std::vector<const unsigned char*> rows;
    try {
        rows.resize(std::size_t(count));
    } catch (const std::bad_alloc&) {
        logf(FEEDBACK_ERROR, 0, "Cannot allocate bytepointer array\n");
        return -1;
    }
    for (int l = 0; l < count; ++l)
        rows[std::size_t(l)] = in[l].hasData ? in[l].data : nullptr;
    for (int i = 0; i < outLength; ++i) {
        // Computed from i each time rather than summed up, so rounding errors do not build up
        // along the line.
        const double start = double(i) * b, end = start + b;
        double total = 0;
        bool any = false;
        for (int l = 0; l < count; ++l) {
            const unsigned char* row = rows[std::size_t(l)];
            if (!row)
                continue;
            // With a single line the first weight c applies and d is not used.
            const double vertical = l == 0 ? c : (l == count - 1 ? d : 1.0);
            for (long p = long(std::floor(start)); double(p) < end; ++p) {
                if (!bitAt(row, inBytes, p))
                    continue;
                // The share of pixel p inside the window. With b = 2.5 the window of i = 1 runs
                // from 2.5 to 5, so pixel 2 counts 0.5 and pixels 3 and 4 count 1 each.
                const double covered = std::min(end, double(p + 1)) - std::max(start, double(p));
                if (covered <= 0)
                    continue;
                any = true;
                total += covered * vertical;
            }
        }
        // Dividing by a * b gives 255 for a fully set window when a equals the sum of the line
        // weights.
        out->data[i] = any ? (unsigned char)std::min(255.0, std::floor(255.0 / (a * b) * total + 0.5)) : 0;
    }
    out->filled = 1;
    return 0;
}

bool rescaleDraws(int inLength, int outOffset, double x, int outCapacityWords)
{
    // Has to match the cases in which rescaleBitLineFrom uses its start entry; otherwise starts
    // drawn ahead would fall out of step with those rescaleBitLine draws itself.
    return inLength >= 0 && outOffset >= 0 && outCapacityWords >= 0 && x != 1.0;
}

// Gives 0 to 718, inside the range 0 to 719 in which the table indexes wrap.
int drawRescaleStart() { return tables().draw(719); }

int rescaleBitLine(BitLineOut* out, const unsigned char* current, const unsigned char* neighbour, int inLength,
                   int outOffset, double x, int outCapacityWords)
{
    // Calls that need no start entry pass 0 and leave the generator where it is, so later lines
    // get the same draws. The time is taken in rescaleBitLineFrom alone, or it would count twice.
    if (!out || !out->data || !current || !rescaleDraws(inLength, outOffset, x, outCapacityWords))
        return rescaleBitLineFrom(out, current, neighbour, inLength, outOffset, x, outCapacityWords, 0);
    return rescaleBitLineFrom(out, current, neighbour, inLength, outOffset, x, outCapacityWords, drawRescaleStart());
}

int rescaleBitLineFrom(BitLineOut* out, const unsigned char* current, const unsigned char* neighbour, int inLength,
                       int outOffset, double x, int outCapacityWords, int start)
{
    Timed timed;
    if (!out || !out->data || !current || inLength < 0 || outOffset < 0 || outCapacityWords < 0)
        return 0;
    const long capacity = long(outCapacityWords) * 32;
    const std::size_t inBytes = (std::size_t(inLength) + 7) / 8;
    if (x == 1.0) {
        std::memcpy(out->data, current, std::min<std::size_t>(inBytes, std::size_t(outCapacityWords) * 4));
        out->filled = 1;
        return 0;
    }
    const Tables& t = tables();
    int k = start, jitterAt = k;
    // With x = 1.5 and an offset of 0.4 the position starts at 1 and the carry at 1.5. A jitter of
    // 0.3 then rounds 1.8 to a step of 2, and the carry becomes 1.5 + 1.5 - 2 = 1.
    long position = long(std::floor(x * t.offset[k] + 1.0));
    double carry = x + 1.0 - double(position);
    for (long pixel = outOffset; pixel < capacity && position < inLength; ++pixel) {
        const unsigned char* line = t.offset[k] < 0.5 || !neighbour ? current : neighbour;
        if (bitAt(line, inBytes, position))
            setBit(out->data, pixel);
        k = (k + 1) % (kSamplingTableSize - 1);
        const long step = std::lround(t.jitter[jitterAt] + carry);
        // The jitter shifts single steps but is not added to the carry, so what it moved is made
        // up for later and the mean step stays x.
        carry = carry + x - double(step);
        position += step;
        // The second advance of k in this round: the offset table is read at every other entry,
        // the jitter table at each one.
        k = (k + 1) % (kSamplingTableSize - 1);
        jitterAt = (jitterAt + 1) % (kSamplingTableSize - 1);
    }
    out->filled = 1;
    return 0;
}

void fillSamplingTables(double base, double spread)
{
    Timed timed;
    Tables& t = tables();
    // Restarting here makes the tables repeatable, provided fillJitterTable and the start draws
    // follow in the same order for each job.
    t.random.seed(kSeed);
    for (double& v : t.offset)
        v = t.draw(1000) * spread / 1000.0 + base;
}

void fillJitterTable(double x)
{
    Timed timed;
    if (x < 0)
        return;
    Tables& t = tables();
    // Scales below 1 use their reciprocal: x = 0.5 gives entries from 0 to 1.998. For x = 0 the
    // entries become 0, though the draws are still taken.
    const double f = x < 1 && x > 0 ? 1.0 / x : x;
    for (double& v : t.jitter)
        v = t.draw(1000) * f / 1000.0;
}

const double* samplingOffsetTable() { return tables().offset; }
const double* samplingJitterTable() { return tables().jitter; }

void clearBitRange(int first, int end, unsigned char* line)
{
    Timed timed;
    if (!line)
        return;
    // The end is exclusive, and the range must lie within the line, since no length is known here.
    for (int p = first; p < end; ++p)
        line[p >> 3] &= (unsigned char)~(1u << (p & 7));
}

int shiftBitLineDown(int offset, const unsigned char* source, unsigned char* destination, int length)
{
    Timed timed;
    // Offset 11 gives byte 1 and bit 3: destination byte 0 takes the upper five bits of source[1]
    // and the lower three of source[2]. The source must hold byte + length bytes.
    const int byte = offset / 8, bit = offset % 8;
    for (int i = 0; i + 1 < length; ++i) {
        const unsigned v = source[byte + i] | (unsigned(source[byte + i + 1]) << 8);
        destination[i] = (unsigned char)(v >> bit);
    }
    return 0;
}

int shiftBitLineUp(int bits, const unsigned char* source, unsigned char* destination, int length)
{
    Timed timed;
    if (bits < 0 || bits > 7) {
        logf(FEEDBACK_ERROR, 0, "invalid number of bits to shift the data over\n");
        return -1;
    }
    // Bits pushed out of one byte enter the next at the bottom: 0x81 shifted by 1 writes 0x02 and
    // carries 1. The last carry needs the extra byte, which is written even for length 0.
    unsigned carry = 0;
    for (int i = 0; i < length; ++i) {
        const unsigned v = (unsigned(source[i]) << bits) | carry;
        destination[i] = (unsigned char)v;
        carry = v >> 8;
    }
    destination[length] = (unsigned char)carry;
    return 0;
}

void reportSamplingTime() { logf(FEEDBACK_INFO, 0, "Sampling data time : %7.2f seconds\n", gSeconds.load()); }

double samplingSeconds() { return gSeconds.load(); }

void resetSamplingTime() { gSeconds.store(0); }

} // namespace dotsim
