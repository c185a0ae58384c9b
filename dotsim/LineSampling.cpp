// Line sampling of a page: contone lines read once per input line and
// screened as often as the vertical step asks, one-bit lines averaged or
// rescaled to the output resolution, and the block handed to the module.
#include "dotsim/LineSampling.h"

#include "dotsim/BitLineSampling.h"
#include "dotsim/ColourScreens.h"
#include "dotsim/Feedback.h"
#include "dotsim/OutputModule.h"

#include "Imported/intake/Intake.h"
#include "Imported/tessalinticket/TessalinTicket.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

namespace dotsim {

namespace {

// Swaps nibbles, then bit pairs, then neighbouring bits: 0x01 becomes 0x10, 0x40 and finally 0x80.
unsigned char reverseBits(unsigned char b)
{
    b = (unsigned char)((b & 0xF0) >> 4 | (b & 0x0F) << 4);
    b = (unsigned char)((b & 0xCC) >> 2 | (b & 0x33) << 2);
    return (unsigned char)((b & 0xAA) >> 1 | (b & 0x55) << 1);
}

// The table rebuilt at the start of every page, and the constant one.
unsigned char gReverse[256];
// Filled during static initialisation. gReverse, which storeBitLine reads, is all zero until
// resetLineState copies this table into it, so that call must come before the first line whose bit
// order is reversed.
struct ConstantReverse
{
    unsigned char table[256];
    ConstantReverse()
    {
        for (int i = 0; i < 256; ++i)
            table[i] = reverseBits((unsigned char)i);
    }
};
const ConstantReverse kReverse;

// Pixel 0 is the lowest bit of byte 0, so pixel 10 is bit 2 of byte 1. The clipping masks in this
// file rely on the same order.
bool bitAt(const unsigned char* line, long x) { return (line[x >> 3] >> (x & 7)) & 1; }
void setBit(unsigned char* line, long x) { line[x >> 3] |= (unsigned char)(1 << (x & 7)); }

// Advances the transfer's producer to line. 1, 2 at the end, -1 for a line
// before the current one or a read error.
int advance(InputTransfer& t, int line)
{
    ITK_TBufferList* b = t.buffers;
    if (line < b->Line())
        return -1;
    // The producer only moves forward. Asking for the line it already holds reads nothing and
    // returns 1, which lets a band begin with the line the band before ended on.
    while (b->Line() < line)
        if (!t.producer->NextBuffer())
            return t.producer->Failed() ? -1 : 2;
    return 1;
}

// Screens one output colour's line into a block line.
int screenInto(ProofJob* job, int colour, const unsigned char* line, int lineBytes, ScanLine* out, int y,
               std::vector<unsigned char>& scratch)
{
    ColourScreen& s = job->screens[size_t(colour)];
    const int width = job->outputImageWidth;
    const bool copyCase = job->jobCase == 1 && job->bitsPerSample == 1;
    const bool noResampling = s.inputResolution == int(s.outputResolution) && s.bitsPerSample == 8;
    // The output resolution is cut to an int before it is compared, so 600.4 counts as equal to an
    // input resolution of 600. contoneRowDraws and oneBitRowDraws repeat this test and copyCase,
    // and must change together with them.
    if (copyCase || noResampling) {
        const int n = std::min(lineBytes, width);
        if (s.passThrough) {
            std::memcpy(out->data, line, size_t(n));
        } else {
            int x = 0;
            while (x < n) {
                // Runs of one value are mapped once.
                int end = x + 1;
                while (end < n && line[end] == line[x])
                    ++end;
                std::memset(out->data + x, s.transfer[line[x]], size_t(end - x));
                x = end;
            }
        }
        // A source line shorter than the output is filled up with zeros: 100 bytes into a width of
        // 120 clears the last 20, which may hold pixels of an earlier block.
        if (n < width)
            std::memset(out->data + n, 0, size_t(width - n));
        out->inked = 1;
        return 0;
    }
    // The screening maps the line in place: it works on a copy, so a line
    // screened into several output lines is mapped once each time.
    scratch.assign(line, line + lineBytes);
    // The assign first cuts scratch to the line's own length, so the growth here is filled with
    // zeros even when scratch held a longer line before. The screening can therefore be given
    // width pixels of a shorter line.
    scratch.resize(size_t(std::max(lineBytes, width)) + 8, 0);
    if (screenColourLine(&s, scratch.data(), out, width, y) != 0) {
        logf(FEEDBACK_ERROR, 0, "Error while screening color %d into final scanbuffer\n", colour);
        return -1;
    }
    return 0;
}

// Copies the pointers, not the pixels: writing through the result changes the set's own storage,
// which must outlive it. The flags are separate and start at 0.
std::vector<ScanLine> scanLines(std::vector<IntensityLine>& set)
{
    std::vector<ScanLine> out;
    for (IntensityLine& l : set)
        out.push_back(ScanLine{l.data, 0});
    return out;
}

// The source line of an output colour: the converted one, or without
// colour management the separation itself.
const unsigned char* colourSource(ProofJob* job, std::vector<ScanLine>& in, std::vector<ScanLine>& out, int c)
{
    // Without colour management nothing writes the output lines, so the separations stand in for
    // them. A colour beyond the lines there are gets null, which screenColours turns into a blank
    // line.
    if (job->linearOptimisation)
        return c < int(in.size()) ? in[size_t(c)].data : nullptr;
    return c < int(out.size()) ? out[size_t(c)].data : nullptr;
}

int screenColours(ProofJob* job, ScanLineBlock* block, int row, std::vector<ScanLine>& in, std::vector<ScanLine>& out,
                  int lineBytes, int y, std::vector<unsigned char>& scratch)
{
    for (int c = 0; c < block->colourCount; ++c) {
        const unsigned char* src = colourSource(job, in, out, c);
        ScanLine* dst = block->at(row, c);
        if (!src) {
            std::memset(dst->data, 0, block->wordsPerLine * 4);
            continue;
        }
        // The first failure ends the row; colours screened before it stay in the block, so after
        // -1 the row is only partly written.
        if (screenInto(job, c, src, lineBytes, dst, y, scratch) != 0)
            return -1;
    }
    return 0;
}

} // namespace

// Stores a line under one of three mappings and mirrors it afterwards, in place. Modes 0 and 1
// flag the line as inked without looking at it; the linear mapping does so only if some stored
// byte is not 0.
void storePlaneLine(ScanLine* out, const unsigned char* source, int width, const TransferMapping& m, int mirror)
{
    unsigned char* d = out->data;
    switch (m.mode) {
    case 0:
        std::memcpy(d, source, size_t(width));
        out->inked = 1;
        break;
    case 1:
        // An inversion in which 254 goes to 0 instead of 1: 0 becomes 255, 253 becomes 2, and both
        // 254 and 255 become 0.
        for (int x = 0; x < width; ++x)
            d[x] = source[x] == 254 ? 0 : (unsigned char)(255 - source[x]);
        out->inked = 1;
        break;
    default: {
        int any = 0;
        for (int x = 0; x < width; ++x) {
            // The result is clamped and then truncated, not rounded: offset 10 and scale 0.5 take
            // 201 to 110.5, stored as 110. Without the clamp an out-of-range value could not be
            // converted to a byte reliably.
            const double v = m.offset + m.scale * source[x];
            d[x] = (unsigned char)std::clamp(v, 0.0, 255.0);
            any |= d[x];
        }
        out->inked = any != 0;
        break;
    }
    }
    if (mirror)
        std::reverse(d, d + width);
}

// Copies a one-bit line, then applies bit order, inversion and mirroring in place. The source is
// read for its whole bytes only, but out must have room up to the next multiple of 4.
void storeBitLine(ScanLine* out, const unsigned char* source, int w, int bitOrder, int invert, int mirror)
{
    // For w = 35 that is 5 bytes of pixels, padded to 8. The last pixel byte then keeps its lowest
    // 3 bits, mask 7, in the final clearing.
    const size_t bytes = (size_t(w) + 7) / 8, padded = (bytes + 3) / 4 * 4;
    unsigned char* d = out->data;
    std::memcpy(d, source, bytes);
    std::memset(d + bytes, 0, padded - bytes);
    for (size_t i = 0; i < padded; i += 4) {
        uint32_t word;
        std::memcpy(&word, d + i, 4);
        // Reversing the bits of a zero word changes nothing, so empty stretches are skipped. Under
        // inversion they become ones and must be worked through.
        if (!invert && word == 0)
            continue;
        if (bitOrder)
            for (size_t k = 0; k < 4; ++k)
                d[i + k] = gReverse[d[i + k]];
        if (invert)
            for (size_t k = 0; k < 4; ++k)
                d[i + k] = (unsigned char)~d[i + k];
    }
    out->inked = 1;
    if (mirror) {
        // Pixel x goes to w - 1 - x, so reads and writes would overlap without the copy. For w =
        // 10, pixel 0 lands on bit 1 of byte 1. Only the line's own pixels are carried over,
        // whatever the tail of the copy holds.
        std::vector<unsigned char> copy(d, d + bytes);
        std::memset(d, 0, bytes);
        for (long x = 0; x < w; ++x)
            if (bitAt(copy.data(), x))
                setBit(d, w - 1 - x);
    }
    // Only the line's own pixels: padding and inverted tails are cleared.
    if (w % 8)
        d[bytes - 1] &= (unsigned char)((1u << (w % 8)) - 1);
    std::memset(d + bytes, 0, padded - bytes);
}

// Returns 1 for a stored line, 2 at the end of the input and -1 on failure. A separation without a
// producer counts as read and gives zeros, so callers need no special case for it.
int readContoneLine(InputTransfer& t, int line, ScanLine* out, int width, const TransferMapping& mapping, int mirror)
{
    if (!t.producer) {
        std::memset(out->data, 0, size_t(width));
        out->inked = 0;
        return 1;
    }
    const int rc = advance(t, line);
    if (rc != 1)
        return rc;
    // Copying and mirroring cover only the pixels the plane holds; bytes of out beyond that length
    // are not touched.
    storePlaneLine(out, t.buffers->Plane(0), std::min(width, t.buffers->BytesPerPlane()), mapping, mirror);
    return 1;
}

int readBitLine(InputTransfer& t, int line, ScanLine* out, int widthBits, int bitOrder, int invert, int mirror)
{
    if (!t.producer) {
        std::memset(out->data, 0, (size_t(widthBits) + 7) / 8);
        out->inked = 0;
        return 1;
    }
    // advance refuses the same request without a message; testing here first puts both line
    // numbers into the log.
    if (line < t.buffers->Line()) {
        logf(FEEDBACK_ERROR, 0, "Line number %d, bottom %d\n", line, t.buffers->Line());
        return -1;
    }
    const int rc = advance(t, line);
    if (rc != 1)
        return rc;
    // The plane's length is in bytes and the width in pixels, hence the factor 8.
    storeBitLine(out, t.buffers->Plane(0), std::min(widthBits, t.buffers->BytesPerPlane() * 8), bitOrder, invert,
                 mirror);
    return 1;
}

// Adds up sizes, not capacities, and leaves out the small arrays of line descriptors.
std::size_t ContoneBand::bytes() const
{
    std::size_t n = 0;
    for (const Source& s : sources)
        n += s.storage.size();
    return n + (rowSource.size() + rowLine.size()) * sizeof(int);
}

namespace {

// The band's next source: separations and output colours, each line as
// wide as the page's intensity lines.
ContoneBand::Source& nextSource(ContoneBand* band, ProofJob* job, int colours)
{
    // Entries from earlier bands are used again before the list grows. Growing may move the
    // entries, so finish with one returned reference before asking for the next.
    if (band->sourceCount == int(band->sources.size()))
        band->sources.emplace_back();
    ContoneBand::Source& s = band->sources[size_t(band->sourceCount++)];
    const int n = job->separationCount;
    const size_t bytes = (size_t(std::max(job->inputWidth, 0)) + 3) / 4 * 4 + 32;
    // Storage is renewed only when the job's shape has changed. Otherwise the lines still hold an
    // earlier band's pixels and have to be overwritten by the read and the conversion.
    if (s.in.size() != size_t(n) || s.out.size() != size_t(colours)
        || s.storage.size() != bytes * size_t(n + colours)) {
        s.storage.assign(bytes * size_t(n + colours), 0);
        s.in.assign(size_t(n), ScanLine{nullptr, 0});
        s.out.assign(size_t(colours), ScanLine{nullptr, 0});
        for (int i = 0; i < n; ++i)
            s.in[size_t(i)].data = s.storage.data() + size_t(i) * bytes;
        // The output colours lie behind the separations in the same storage. With 4 separations
        // and an input width of 98, a line takes 100 + 32 = 132 bytes and colour 1 starts at (4 +
        // 1) * 132 = 660.
        for (int c = 0; c < colours; ++c)
            s.out[size_t(c)].data = s.storage.data() + size_t(n + c) * bytes;
    }
    return s;
}

} // namespace

namespace {

// One read line's conversion into the output colours. 0 or -1.
int convertSource(ProofJob* job, ContoneBand::Source& source, std::vector<ScanLine>& between)
{
    // Nothing to convert: colourSource takes the separations themselves in this case.
    if (job->linearOptimisation)
        return 0;
    const size_t width = size_t(job->inputWidth);
    // Intermediate modes 0 and 10 go straight from the separations to the output colours. Other
    // modes pass through between, which is overwritten by each line, so conversions running at the
    // same time need a set each.
    if (job->intermediate.cc.mode == 10 || job->intermediate.cc.mode == 0) {
        if (convertByteLine(job->output.cc, source.in.data(), source.out.data(), width) != 0) {
            logf(FEEDBACK_ERROR, 0, "Error while applying CMS on the input line nr %d\n", source.line);
            return -1;
        }
    } else if (convertDoubleLine(job->output.cc, job->intermediate.cc, source.in.data(), between.data(),
                                 source.out.data(), width)
               != 0) {
        logf(FEEDBACK_ERROR, 0, "Error while applying double CMS on the input line nr %d\n", source.line);
        return -1;
    }
    return 0;
}

} // namespace

int allocateIntermediateLines(IntermediateLines* lines, const LineBuffers& buffers)
{
    const std::size_t count = buffers.intermediate.size();
    // The stride is recovered from the buffers as they were allocated: 3 lines in 396 bytes give
    // 132. With no intermediate lines the result is an empty set and still a success.
    const std::size_t stride = count ? buffers.intermediateStorage.size() / count : 0;
    try {
        lines->storage.assign(stride * count, 0);
        lines->lines.assign(count, ScanLine{nullptr, 0});
    } catch (const std::bad_alloc&) {
        *lines = IntermediateLines{};
        logf(FEEDBACK_ERROR, 0, "Error while allocating intermediate intensity buffers\n");
        return -1;
    }
    for (std::size_t i = 0; i < count; ++i)
        lines->lines[i].data = lines->storage.data() + i * stride;
    return 0;
}

// Completes a band that was read with convert false. Only the first sourceCount entries belong to
// this band; later ones may be left from a longer one.
int convertContoneBand(ProofJob* job, ContoneBand* band, std::vector<ScanLine>& between)
{
    for (int i = 0; i < band->sourceCount; ++i)
        if (convertSource(job, band->sources[size_t(i)], between) != 0)
            return -1;
    return 0;
}

// Reads the input lines a band needs and records which source each output row uses;
// screenContoneBand then works from the band alone. Returns the rows filled, which may be fewer
// than asked for at the end of the page or the input, or -1. The position between two bands is
// kept in state.
int prepareContoneBand(ProofJob* job, ContoneBand* band, int firstLine, int lineCount, LineBuffers* buffers,
                       SamplingState* state, bool convert, int stopAfter, bool exact)
{
    std::vector<ScanLine> between = scanLines(buffers->intermediate);
    const int colours = int(buffers->output.size());
    const int height = job->outputImageHeight, width = job->inputWidth;
    band->sourceCount = 0;
    band->rows = 0;

    int filled = 0, y = firstLine;
    // d counts the output rows still owed. Each input line adds 1 / step1 and each row takes 1.
    // With step1 = 2 every second pass reaches 1 and reads a line; with 0.4 a line adds 2.5,
    // giving two rows and leaving 0.5 for the next.
    double d = state->carry;
    // A band that stopped within the rows of a read line goes on with it.
    int resume = exact ? state->pendingLine : -1;
    state->pendingLine = -1;
    while (filled < lineCount && y < height) {
        if (stopAfter >= 0 && filled >= stopAfter)
            break;
        int src = resume;
        // The share of a resumed line was added to d when it was first read and is still in the
        // carry, so d is not advanced again.
        if (resume >= 0) {
            resume = -1;
        } else {
            d += 1.0 / job->step1;
            if (d < 1.0)
                continue;
            // The line comes from the row number, not from counting reads, so rounding in d does
            // not add up in the position. The clamp repeats the last input line where the product
            // runs past it.
            src = std::min(int(std::lround(y * job->step1)), job->inputHeight - 1);
        }
        ContoneBand::Source& source = nextSource(band, job, colours);
        for (int i = 0; i < job->separationCount; ++i) {
            const int rc = readContoneLine(job->transfers[size_t(i)], src, &source.in[size_t(i)], width, job->mapping,
                                           job->mirror);
            if (rc < 0) {
                logf(FEEDBACK_ERROR, 0, "Error while reading line %d\n", src);
                return -1;
            }
            // One separation at its end finishes the band for all of them. The source just taken
            // is given back, because no row refers to it, and the rows filled so far are returned.
            if (rc == 2) {
                state->carry = 0;
                --band->sourceCount;
                band->rows = filled;
                return filled;
            }
        }
        source.line = src;
        if (convert && convertSource(job, source, between) != 0)
            return -1;
        const bool last = src == job->inputHeight - 1;
        // Without exact, stopAfter is checked between read lines, unless the last line is reached:
        // step1 = 0.4 and stopAfter = 1 give two rows. With exact, the loop stops after one row,
        // keeps the line in pendingLine and carries 1.5, so the next band starts with its second
        // row. A line cut off by lineCount instead sets no pendingLine, so exact needs stopAfter
        // below lineCount.
        while ((d >= 1.0 || last) && filled < lineCount && y < height) {
            // The last input line fills the rest of the block, and the next
            // band reads it again; an exact band stops within any line's
            // rows and the next one reads that line again.
            if (stopAfter >= 0 && filled >= stopAfter && (last || exact)) {
                if (!last)
                    state->pendingLine = src;
                break;
            }
            // Reused from band to band, grown to the rows of a band.
            if (band->rowSource.size() <= size_t(filled)) {
                band->rowSource.resize(size_t(filled) + 1, 0);
                band->rowLine.resize(size_t(filled) + 1, 0);
            }
            // Several rows may name the same source; rowLine keeps each row's own page line, which
            // the screening needs.
            band->rowSource[size_t(filled)] = band->sourceCount - 1;
            band->rowLine[size_t(filled)] = y;
            ++filled;
            ++y;
            d -= 1.0;
        }
        // Repeating the last line can take d below 0; the reset keeps that debt out of the carry.
        if (last)
            d = 0;
    }
    state->carry = d;
    band->rows = filled;
    return filled;
}

// Builds the sources and row tables in advance, then sets the count back to 0 so that
// prepareContoneBand finds them ready. The colours must match the size of the output set, or
// nextSource allocates each source again.
void reserveContoneBand(ProofJob* job, ContoneBand* band, int rows, int colours)
{
    // A band of rows output lines reads at most one line per row, and about
    // step 1 lines per row when lines are screened more than once.
    const double perRow = std::min(1.0, std::max(job->step1, 0.0));
    // For 100 rows, a step of 0.25 gives 25 + 2 = 27 lines, while a step of 2 gives 102, cut to
    // the 100 rows.
    const int lines = std::min(rows, int(std::ceil(rows * perRow)) + 2);
    band->sourceCount = 0;
    for (int i = 0; i < lines; ++i)
        nextSource(band, job, colours);
    band->sourceCount = 0;
    band->rowSource.resize(size_t(std::max(rows, 0)), 0);
    band->rowLine.resize(size_t(std::max(rows, 0)), 0);
}

// Second half of a block's work: it reads no input, and several rows screened from one source
// differ only by their page line.
int screenContoneBand(ProofJob* job, const ContoneBand& band, ScanLineBlock* block)
{
    std::vector<unsigned char> scratch;
    for (int row = 0; row < band.rows && row < block->lineCount; ++row) {
        // The cast only satisfies the signature of screenColours, which reads the pointers and
        // changes neither the band nor its pixels.
        ContoneBand::Source& source =
            const_cast<ContoneBand::Source&>(band.sources[size_t(band.rowSource[size_t(row)])]);
        if (screenColours(job, block, row, source.in, source.out, job->inputWidth, band.rowLine[size_t(row)], scratch)
            != 0)
            return -1;
    }
    return 0;
}

// Adds up screenLineDraws for the colours of one row that reach screenColourLine. The conditions
// repeat those in screenInto and colourSource; if one side changes alone, the count no longer
// matches what the screening does.
int contoneRowDraws(ProofJob* job, int colourCount)
{
    int draws = 0;
    for (int c = 0; c < colourCount && c < int(job->screens.size()); ++c) {
        const bool screened = job->linearOptimisation ? c < job->separationCount : true;
        const ColourScreen& s = job->screens[size_t(c)];
        const bool copyCase = job->jobCase == 1 && job->bitsPerSample == 1;
        const bool noResampling = s.inputResolution == int(s.outputResolution) && s.bitsPerSample == 8;
        if (screened && !copyCase && !noResampling)
            draws += screenLineDraws(s);
    }
    return draws;
}

// The band lives for this one block; what passes to the next is state alone. Blocks must therefore
// be asked for in page order, each starting where the last one's returned row count ended. Rows of
// the block beyond that count are not written.
int contoneBlock(ProofJob* job, ScanLineBlock* block, int firstLine, LineBuffers* buffers, SamplingState* state)
{
    ContoneBand band;
    const int n = prepareContoneBand(job, &band, firstLine, block->lineCount, buffers, state);
    if (n < 0 || screenContoneBand(job, band, block) != 0)
        return -1;
    return n;
}

std::size_t OneBitBand::bytes() const
{
    return storage.size() * sizeof(uint32_t) + (inked.size() + lineAt.size() + start.size()) * sizeof(int)
           + rows.size() * sizeof(Row);
}

namespace {

// Words of one block line's worth of sampled bits.
int sampledWords(const ProofJob* job) { return int(((size_t(job->outputImageWidth) + 3) / 4 * 4 + 32) / 4); }

} // namespace

// Sizes the tables for a typical band: 10 rows, step 1 of 2.5 and 4 separations reserve 10 * 3 * 4
// = 120 lines. It is no limit, since prepareOneBitBand grows the storage when a band reads more.
void reserveOneBitBand(ProofJob* job, OneBitBand* band, int rows, const LineBuffers& buffers)
{
    const size_t window = buffers.unsampled.size(), n = size_t(std::max(job->separationCount, 0));
    const size_t words = window > 0 ? buffers.unsampledStorage.size() / window : 0;
    // Each row reads about step 1 new lines of each separation.
    const size_t perRow = size_t(std::max(1.0, std::ceil(job->step1)));
    const size_t lines = size_t(std::max(rows, 0)) * perRow * n;
    band->storage.resize(lines * words);
    band->inked.resize(lines);
    band->rows.resize(size_t(std::max(rows, 0)));
    band->lineAt.resize(size_t(std::max(rows, 0)) * n * window);
    band->start.resize(size_t(std::max(rows, 0)) * n);
}

// Reads the windows of input lines behind each output row and stores each line once. lineAt maps
// row, separation and place in the window to a stored line, so screenOneBitBand needs no producer.
// Returns the rows filled or -1.
int prepareOneBitBand(ProofJob* job, OneBitBand* band, int firstLine, int lineCount, LineBuffers* buffers,
                      SamplingState* state)
{
    const int height = job->outputImageHeight, n = job->separationCount;
    const int window = int(buffers->unsampled.size());
    const bool fast = job->algorithm == TESSALIN_ALGORITHM_FAST;
    const bool superAccurate = job->algorithm == TESSALIN_ALGORITHM_SUPERACCURATE;
    const int capacityWords = sampledWords(job);
    const size_t rowsMax = size_t(std::max(lineCount, 0));
    band->words = window > 0 ? buffers->unsampledStorage.size() / size_t(window) : 0;
    band->separations = n;
    band->window = window;
    band->lineCount = 0;
    band->rowCount = 0;
    // Reused from band to band: they only grow, so what a band holds does
    // not depend on the rows it read last.
    if (band->rows.size() < rowsMax)
        band->rows.resize(rowsMax);
    if (band->lineAt.size() < rowsMax * size_t(n) * size_t(window))
        band->lineAt.resize(rowsMax * size_t(n) * size_t(window));
    if (band->start.size() < rowsMax * size_t(n))
        band->start.resize(rowsMax * size_t(n));
    std::fill(band->lineAt.begin(), band->lineAt.begin() + std::ptrdiff_t(rowsMax * size_t(n) * size_t(window)), 0);
    // A start of -1 marks a separation with nothing to rescale; screenOneBitBand then leaves its
    // line clear.
    std::fill(band->start.begin(), band->start.begin() + std::ptrdiff_t(rowsMax * size_t(n)), -1);
    // A line read again (the windows of neighbouring output lines overlap)
    // is the line read before.
    std::vector<int> last(size_t(n), -1), lastAt(size_t(n), -1);
    int filled = 0;
    for (int y = firstLine; filled < lineCount && y < height; ++y) {
        // Rounds the step up, with a small tolerance: 2 gives 2 lines and 2.5 gives 3.
        int k = std::max(1, int(std::floor(job->step1 + 0.9999)));
        int start = int(std::floor(y * job->step1));
        double t = 0;
        // Here the window has fractional ends: r is the weight of its first line, t that of its
        // last. With step1 = 2.5 and r = 1, v is 2.5, so t = 0.5 and k = 3, and the weights 1 + 1
        // + 0.5 add up to the step.
        if (superAccurate) {
            const double v = 1 - state->r + job->step1;
            t = v - std::floor(v);
            k = std::max(1, int(std::floor(job->step1 + 2 - state->r)));
            start = int(state->nextInput);
        }
        if (fast) {
            k = 2;
            start = int(std::floor(y * job->step1));
        }
        // lineAt has window places per separation; a larger k would write into those of the next
        // separation.
        k = std::min(k, window);
        for (int i = 0; i < n; ++i) {
            InputTransfer& tr = job->transfers[size_t(i)];
            for (int j = 0; j < k; ++j) {
                int line = fast ? (j == 0 ? start : int(std::floor((y + 0.5) * job->step1))) : start + j;
                // Past the end of the input the last line is repeated, so windows at the foot of
                // the page stay full.
                line = std::min(line, job->inputHeight - 1);
                int at = lastAt[size_t(i)];
                if (line != last[size_t(i)]) {
                    at = band->lineCount;
                    if (band->storage.size() < size_t(at + 1) * band->words)
                        band->storage.resize(size_t(at + 1) * band->words);
                    if (band->inked.size() < size_t(at + 1))
                        band->inked.resize(size_t(at + 1));
                    // Valid for this read only, since the next line may resize the storage and
                    // move it. That is why lineAt holds indexes and not pointers.
                    ScanLine read{reinterpret_cast<unsigned char*>(band->storage.data() + size_t(at) * band->words), 0};
                    const int rc =
                        readBitLine(tr, line, &read, job->inputWidth, job->bitOrder, job->invert, job->mirror);
                    if (rc < 0) {
                        logf(FEEDBACK_ERROR, 0, "Error while reading line %d\n", line);
                        return -1;
                    }
                    // The unfinished row is dropped. Lines already stored for it stay in the band,
                    // but no counted row refers to them, and r and nextInput have not moved on.
                    if (rc == 2) {
                        band->rowCount = filled;
                        return filled;
                    }
                    band->inked[size_t(at)] = read.inked;
                    ++band->lineCount;
                    last[size_t(i)] = line;
                    lastAt[size_t(i)] = at;
                }
                band->lineAt[(size_t(filled) * size_t(n) + size_t(i)) * size_t(window) + size_t(j)] = at;
            }
            // The rescaling's start is drawn in line order, as the
            // line-by-line render draws it.
            if (fast && tr.producer)
                band->start[size_t(filled) * size_t(n) + size_t(i)] =
                    rescaleDraws(job->inputWidth, 0, job->step2, capacityWords) ? drawRescaleStart() : 0;
        }
        // The window weighs its first line by the part the line before left
        // of it and its last by the part it takes: s lines in all.
        band->rows[size_t(filled)] = OneBitBand::Row{y, k, state->r, t};
        // The last line of this window is the first of the next, hence k - 1, and it passes on the
        // weight it has left. After the row with k = 3 and t = 0.5, the next starts two lines
        // later with r = 0.5, needs k = 4 and ends with t = 0; together the two rows use up 5
        // lines.
        if (superAccurate) {
            state->nextInput += k - 1;
            state->r = 1 - t;
        }
        ++filled;
    }
    band->rowCount = filled;
    return filled;
}

// Makes working lines separate from those in buffers, so a band can be screened without writing to
// the shared ones. Sizes are taken from buffers, with the output lines behind the input lines in
// one storage. On failure lines is left empty.
int allocateOneBitLines(OneBitLines* lines, const LineBuffers& buffers, const ColorConversion& cc)
{
    const size_t inCount = buffers.input.size(), outCount = buffers.output.size();
    const size_t inStride = inCount ? buffers.inputStorage.size() / inCount : 0;
    const size_t outStride = outCount ? buffers.outputStorage.size() / outCount : 0;
    try {
        lines->storage.assign(inStride * inCount + outStride * outCount, 0);
        lines->in.assign(inCount, ScanLine{nullptr, 0});
        lines->out.assign(outCount, ScanLine{nullptr, 0});
        // Allocated only if the conversion has such a buffer of its own; otherwise
        // screenOneBitBand falls back on the job's pointer.
        if (cc.expanded && cc.n > 0)
            lines->expanded.assign(size_t(cc.n) * cc.expandedWidth + 1, 0);
    } catch (const std::bad_alloc&) {
        *lines = OneBitLines{};
        logf(FEEDBACK_ERROR, 0, "Error while allocating input intensity buffers\n");
        return -1;
    }
    for (size_t i = 0; i < inCount; ++i)
        lines->in[i].data = lines->storage.data() + i * inStride;
    for (size_t c = 0; c < outCount; ++c)
        lines->out[c].data = lines->storage.data() + inStride * inCount + c * outStride;
    return 0;
}

// Turns the stored windows into block lines: sampling, colour conversion, then screening, row by
// row. The lines in lines are overwritten by each row, so nothing in them outlasts it.
int screenOneBitBand(ProofJob* job, const OneBitBand& band, OneBitLines* lines, ScanLineBlock* block)
{
    std::vector<ScanLine>&in = lines->in, &out = lines->out;
    // With the job's own buffer, two calls on the same job would write to the same memory;
    // separate lines from allocateOneBitLines avoid that.
    unsigned char* expanded = lines->expanded.empty() ? job->output.cc.expanded : lines->expanded.data();
    std::vector<unsigned char> scratch;
    const int outWidth = job->outputImageWidth, n = job->separationCount;
    const size_t inBytes = (size_t(job->inputWidth) + 7) / 8;
    const int capacityWords = sampledWords(job);
    const bool fast = job->algorithm == TESSALIN_ALGORITHM_FAST;
    const bool superAccurate = job->algorithm == TESSALIN_ALGORITHM_SUPERACCURATE;
    std::vector<BitLineIn> window;
    for (int row = 0; row < band.rowCount && row < block->lineCount; ++row) {
        const OneBitBand::Row& r = band.rows[size_t(row)];
        for (int i = 0; i < n && i < int(in.size()); ++i) {
            window.clear();
            for (int j = 0; j < r.k; ++j) {
                const int at = band.lineAt[(size_t(row) * size_t(n) + size_t(i)) * size_t(band.window) + size_t(j)];
                // The order matters: the fractional average applies r.first to the first entry and
                // r.t to the last.
                window.push_back(
                    BitLineIn{reinterpret_cast<const unsigned char*>(band.storage.data() + size_t(at) * band.words),
                              band.inked[size_t(at)]});
            }
            BitLineOut o{in[size_t(i)].data, 0};
            int rc = 0;
            if (fast) {
                // Rescaling only sets bits: every line starts clear.
                std::memset(o.data, 0, size_t(capacityWords) * 4);
                // The start was drawn while reading, so the result does not depend on when or in
                // which order bands are screened. If the window was cut to one line, that line
                // serves as both.
                const int start = band.start[size_t(row) * size_t(n) + size_t(i)];
                if (start >= 0)
                    rc = rescaleBitLineFrom(&o, window[0].data, window.size() > 1 ? window[1].data : window[0].data,
                                            job->inputWidth, 0, job->step2, capacityWords, start);
                if (rc != 0) {
                    logf(FEEDBACK_ERROR, 0, "Error while sampling %d-th line \n", i);
                    return -1;
                }
            } else {
                // The fractional form takes the step itself and the end weights; the plain one
                // takes whole counts, so a step2 of 2.5 averages over 3 pixels across.
                rc = superAccurate
                         ? averageBitLinesFractional(&o, window.data(), job->step1, job->step2, r.k, outWidth, r.first,
                                                     r.t, inBytes)
                         : averageBitLines(&o, window.data(), job->step2, r.k,
                                           std::max(1, int(std::floor(job->step2 + 0.9999))), outWidth, inBytes);
                if (rc != 0) {
                    logf(FEEDBACK_ERROR, 0, "Error while calculating the intensity buffer \n");
                    return -1;
                }
            }
            in[size_t(i)].inked = 1;
        }
        // Rescaled lines still hold one bit per pixel, so they are expanded into out even without
        // colour management. That is why this branch screens from out in both cases, while the
        // averaged lines, already bytes, go through colourSource.
        if (fast) {
            if (job->linearOptimisation) {
                for (int i = 0; i < n && i < int(out.size()); ++i)
                    if (expandBits(in[size_t(i)].data, out[size_t(i)].data, size_t(outWidth)) != 0) {
                        logf(FEEDBACK_ERROR, 0, "Error while expanding color %i to output bytes data \n", i);
                        return -1;
                    }
            } else {
                const int rc =
                    job->output.cc.table
                        ? convertTableLine(job->output.cc, in.data(), out.data(), size_t(outWidth))
                        : convertExpandedLine(job->output.cc, in.data(), out.data(), size_t(outWidth), expanded);
                if (rc != 0) {
                    logf(FEEDBACK_ERROR, 0, "Error while applying color convertion\n");
                    return -1;
                }
            }
            // The colours are screened from the converted (or expanded) bytes.
            for (int c = 0; c < block->colourCount; ++c) {
                const unsigned char* src = c < int(out.size()) ? out[size_t(c)].data : nullptr;
                ScanLine* dst = block->at(row, c);
                if (!src)
                    std::memset(dst->data, 0, block->wordsPerLine * 4);
                else if (screenInto(job, c, src, outWidth, dst, r.y, scratch) != 0)
                    return -1;
            }
        } else {
            if (!job->linearOptimisation
                && convertByteLine(job->output.cc, in.data(), out.data(), size_t(outWidth)) != 0) {
                logf(FEEDBACK_ERROR, 0, "Error while applying color convertion\n");
                return -1;
            }
            if (screenColours(job, block, row, in, out, outWidth, r.y, scratch) != 0)
                return -1;
        }
    }
    return 0;
}

// The same count as contoneRowDraws for one-bit input. The starts of the fast rescaling are not
// included, because prepareOneBitBand draws those itself.
int oneBitRowDraws(ProofJob* job, int colourCount, int inputLines, int outputLines)
{
    const bool fast = job->algorithm == TESSALIN_ALGORITHM_FAST;
    const bool copyCase = job->jobCase == 1 && job->bitsPerSample == 1;
    int draws = 0;
    for (int c = 0; c < colourCount && c < int(job->screens.size()); ++c) {
        // The colours screenOneBitBand screens from a line of their own.
        const bool screened = !fast && job->linearOptimisation ? c < inputLines : c < outputLines;
        const ColourScreen& s = job->screens[size_t(c)];
        const bool noResampling = s.inputResolution == int(s.outputResolution) && s.bitsPerSample == 8;
        if (screened && !copyCase && !noResampling)
            draws += screenLineDraws(s);
    }
    return draws;
}

int oneBitBlock(ProofJob* job, ScanLineBlock* block, int firstLine, LineBuffers* buffers, SamplingState* state)
{
    OneBitBand band;
    const int n = prepareOneBitBand(job, &band, firstLine, block->lineCount, buffers, state);
    if (n < 0)
        return -1;
    OneBitLines lines;
    // These point straight into the page's buffers, and lines.expanded stays empty, so the job's
    // own expansion buffer is used.
    lines.in = scanLines(buffers->input);
    lines.out = scanLines(buffers->output);
    if (screenOneBitBand(job, band, &lines, block) != 0)
        return -1;
    return n;
}

// Blanks the rows of a block that lie at or below page line b, where the block begins at line a.
// For a = 250, count = 125 and b = 300 it clears rows 50 to 124. A b of 0 or less means no limit.
int blankTail(ScanLineBlock* block, std::size_t bytesPerLine, int colours, int a, int count, int b)
{
    if (b <= 0)
        return 0;
    const int from = b < a ? 0 : b < a + count ? b - a : count;
    for (int l = from; l < count && l < block->lineCount; ++l)
        for (int c = 0; c < colours && c < block->colourCount; ++c)
            std::memset(block->at(l, c)->data, 0, std::min(bytesPerLine, block->wordsPerLine * 4));
    return 0;
}

int handOverContone(ScanLineBlock* block, int count, OutputModule* module, int colours, int offset, int imageBytes,
                    int moduleBytes)
{
    for (int l = 0; l < count; ++l) {
        ScanLine* lines = nullptr;
        // Success without buffers is treated as a failure too. Lines put before the failing one
        // have already gone to the module and are not taken back.
        if (module->qrnout_newscan(&lines) != 0 || !lines) {
            logf(FEEDBACK_ERROR, 0,
                 "Error in Output module while preparing buffers for data (qrnout newscan, line %d)\n", l);
            return -1;
        }
        for (int c = 0; c < colours; ++c) {
            unsigned char* dst = lines[c].data;
            const unsigned char* src = block->at(l, c)->data;
            lines[c].inked = 1;
            // Cleared for the module's full width first, so that whatever the image does not cover
            // on either side is blank.
            std::memset(dst, 0, size_t(moduleBytes));
            // A positive offset moves the image right and cuts its end: 100 bytes at offset 10 in
            // a 105-byte line copy 95.
            if (offset > 0) {
                const int n = std::min(imageBytes, moduleBytes - offset);
                if (n > 0)
                    std::memcpy(dst + offset, src, size_t(n));
            } else {
                // A negative offset drops bytes at the start: with -10, 100 image bytes leave 90,
                // read from src + 10.
                const int n = std::min(imageBytes + offset, moduleBytes);
                if (n > 0)
                    std::memcpy(dst, src - offset, size_t(n));
            }
        }
        if (module->qrnout_putscan(lines) != 0) {
            logf(FEEDBACK_ERROR, 0,
                 "Error in Output module while transferring data to device/file (qrnout putscan, line %d)\n", l);
            return -1;
        }
    }
    return 0;
}

int handOverOneBit(ScanLineBlock* block, int count, OutputModule* module, int colours, int b, int w, int leftClip,
                   int rightClip, int moduleBits)
{
    const size_t recordBytes = (size_t(std::max(moduleBits, 0)) + 7) / 8;
    const size_t lineBytes = block->wordsPerLine * 4;
    const long lineEnd = long(b) + w; // one past the line's last pixel in the record
    // A right clip of 0 or less means none, and one at or past the line's end has nothing to cut.
    const bool rightInside = rightClip > 0 && rightClip < lineEnd;
    // The line is placed here and the record takes what it holds, so a line
    // that reaches past the page is cut at the record, not written past it.
    const size_t shifted = b > 0 ? size_t(b / 8) + (size_t(w) + 7) / 8 + 1 : (size_t(std::max(w, 0)) + 7) / 8 + 1;
    // Room for the largest user of scratch: the final copy reads recordBytes, the shifts write up
    // to shifted, and the clipping reaches to lineEnd in whole words. With b = 13, w = 100 and a
    // 96-bit record these are 12, 15 and 16 bytes, so 17 are allocated.
    const size_t scratchBytes = std::max({recordBytes, shifted, size_t(std::max(lineEnd + 31, 0L) / 32) * 4}) + 1;
    std::vector<unsigned char> scratch(scratchBytes);
    const int scratchBits = int(scratchBytes * 8);
    for (int l = 0; l < count; ++l) {
        ScanLine* lines = nullptr;
        if (module->qrnout_newscan(&lines) != 0 || !lines) {
            logf(FEEDBACK_ERROR, 0,
                 "Error in Output module while preparing buffers for data (qrnout newscan, line %d)\n\n", l);
            return -1;
        }
        for (int c = 0; c < colours; ++c) {
            unsigned char* dst = lines[c].data;
            const unsigned char* src = block->at(l, c)->data;
            lines[c].inked = 1;
            // A line that needs no shift or clip and fits the record is copied directly, without
            // scratch.
            if (b == 0 && w <= moduleBits && leftClip <= 0 && !rightInside) {
                std::memset(dst, 0, recordBytes);
                std::memcpy(dst, src, std::min((size_t(w) + 7) / 8, lineBytes));
                clearBitRange(w, int(recordBytes * 8), dst); // the block line's padding is no pixel
                continue;
            }
            // Cleared for each colour, since the last one's pixels would otherwise show through
            // wherever this one writes nothing.
            std::fill(scratch.begin(), scratch.end(), 0);
            if (b <= 0) {
                // Shifted towards pixel 0: the first -b pixels are dropped.
                const int drop = -b;
                if (drop < w) {
                    // For b = -10 and w = 100 the first kept pixel is in byte 1 and the 90 that
                    // remain fill 12 bytes. The shift is given one byte more, because each target
                    // byte can take bits from two source bytes. If no pixel remains, the record
                    // stays blank.
                    const size_t at = size_t(drop / 8), keep = (size_t(w - drop) + 7) / 8;
                    if (at < lineBytes) {
                        if (drop % 8 == 0)
                            std::memcpy(scratch.data(), src + at, std::min(keep, lineBytes - at));
                        else
                            shiftBitLineDown(drop, src, scratch.data(), int(std::min(keep + 1, lineBytes - at)));
                    }
                }
                // The clip is in record pixels, so it is applied after the shift.
                if (leftClip > 0)
                    clearBitRange(0, leftClip, scratch.data());
            } else {
                // The whole bytes of the shift go into the target address and only the rest to
                // shiftBitLineUp: b = 13 starts at byte 1 and shifts by 5.
                const size_t at = size_t(b / 8), bytes = std::min((size_t(w) + 7) / 8, lineBytes);
                if (b % 8 == 0)
                    std::memcpy(scratch.data() + at, src, bytes);
                else
                    shiftBitLineUp(b % 8, src, scratch.data() + at, int(bytes));
                // Pixels before b are already 0, so clearing starts at b.
                if (b < leftClip)
                    clearBitRange(b, leftClip, scratch.data());
            }
            // The right clip is the page's width: its last pixel stays.
            if (rightInside)
                clearBitRange(rightClip, int(lineEnd), scratch.data());
            clearBitRange(int(std::max(lineEnd, 0L)), scratchBits, scratch.data());
            // The record's last byte can have bits beyond its last pixel: 100 bits take 13 bytes,
            // and bits 100 to 103 have to be 0 before the copy.
            clearBitRange(std::max(moduleBits, 0), scratchBits, scratch.data());
            std::memcpy(dst, scratch.data(), recordBytes);
        }
        if (module->qrnout_putscan(lines) != 0) {
            logf(FEEDBACK_ERROR, 0,
                 "Error in Output module while transferring data to device/file (qrnout putscan, line %d)\n", l);
            return -1;
        }
    }
    return 0;
}

// Has to run before the first line of a page: it fills the table that storeBitLine reverses bits
// with and puts the carry, the pending line and the window position back to their defaults. Left
// over from another page, they would shift the choice of input lines.
void resetLineState(SamplingState* state)
{
    for (int i = 0; i < 256; ++i)
        gReverse[i] = kReverse.table[i];
    *state = SamplingState{};
}

} // namespace dotsim
