// Line buffers of a page: sizes checked before anything is allocated, each
// set of buffers in one allocation.
#include "dotsim/LineBuffers.h"

#include "dotsim/Feedback.h"
#include "dotsim/OutputJob.h"
#include "dotsim/OutputModule.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <new>

namespace dotsim {

namespace {

// Bound on one set of buffers: input a job cannot honestly need ends here,
// not in an allocation that exhausts the machine.
constexpr std::size_t kMaxSetBytes = std::size_t(1) << 32;

// The overflow test divides before anything is multiplied, so out never receives a wrapped value.
// It can still receive a product above the bound along with a false return, so out counts only
// after true. A zero factor passes with out 0.
bool product(std::size_t a, std::size_t b, std::size_t& out)
{
    if (a != 0 && b > std::numeric_limits<std::size_t>::max() / a)
        return false;
    out = a * b;
    return out <= kMaxSetBytes;
}

// One intensity set: n lines of the given width. The array of lines comes
// first, then the buffers; each failure says which.
bool intensitySet(std::vector<IntensityLine>& lines, std::vector<unsigned char>& storage, int n, int width)
{
    if (n < 0 || width < 0) {
        logf(FEEDBACK_ERROR, 0, "Error while allocating array of intensity buffers\n");
        return false;
    }
    try {
        lines.assign(std::size_t(n), IntensityLine{nullptr, 0});
    } catch (const std::bad_alloc&) {
        logf(FEEDBACK_ERROR, 0, "Error while allocating array of intensity buffers\n");
        return false;
    }
    // Rounded up to whole 4-byte units plus 32 spare bytes: width 10 gives 12 + 32 = 44.
    // LineSampling.cpp gets this stride back by dividing the storage size by the number of lines,
    // so storage must stay exactly n strides long.
    const std::size_t bytes = (std::size_t(width) + 3) / 4 * 4 + 32;
    std::size_t total = 0;
    bool ok = product(bytes, std::size_t(n), total);
    if (ok) {
        try {
            storage.assign(total, 0);
        } catch (const std::bad_alloc&) {
            ok = false;
        }
    }
    if (!ok) {
        logf(FEEDBACK_ERROR, 0, "Cannot allocate buffer of intensity\n");
        return false;
    }
    // The pointers are set once storage has its final size; resizing it later would leave them
    // dangling. A copied LineBuffers would still point into the storage of the one it was copied
    // from.
    for (std::size_t i = 0; i < lines.size(); ++i)
        lines[i].data = storage.data() + i * bytes;
    return true;
}

int allocate(LineBuffers* b, const LineBufferShape& s, int outputColours, bool withIntermediate)
{
    if (!b)
        return -1;
    *b = LineBuffers{};
    const bool eightBit = s.bitsPerSample == 8;
    // A ratio beyond reason (or NaN) is refused below; it must not reach the
    // conversion to int, which cannot hold it.
    const bool ratioInRange = s.verticalRatio > -1e6 && s.verticalRatio < 1e6;
    // Eight-bit input has one entry per separation; other depths get a window of lines, so a ratio
    // of 2.5 gives 2 + 2 = 4 entries. The -1 marks a refused ratio and fails the entries test
    // below.
    const int entries = eightBit ? s.separations : ratioInRange ? int(std::trunc(s.verticalRatio)) + 2 : -1;
    // Whole 32-bit words per line plus one spare: 100 one-bit pixels take 131 / 32 = 4 words, so
    // 5. The 0 marks an unusable width or depth and is refused before the storage is allocated.
    const std::size_t words = s.lineWidth >= 0 && s.bitsPerSample > 0
                                  ? (std::size_t(s.bitsPerSample) * std::size_t(s.lineWidth) + 31) / 32 + 1
                                  : 0;
    auto unsampledFailed = [&] {
        logf(FEEDBACK_ERROR, 0, "Error while allocating buffer for unsampled data \n\n");
        logf(FEEDBACK_ERROR, 0, "probably not enough memory ?!\n");
        *b = LineBuffers{};
        return -1;
    };
    bool ok = entries >= 0 && ratioInRange;
    if (ok) {
        try {
            b->unsampled.assign(std::size_t(entries), UnsampledLine{nullptr, eightBit ? 0 : 1});
        } catch (const std::bad_alloc&) {
            ok = false;
        }
    }
    if (!ok) {
        logf(FEEDBACK_ERROR, 0,
             eightBit ? "Error while allocating temp buffer\n" : "Error while allocating buffer for unsampled data \n");
        return unsampledFailed();
    }
    // The buffers are one allocation: when it cannot be had, the first
    // buffer is the one that failed.
    std::size_t total = 0;
    // The bound is in bytes, the storage in words, hence the factor 4 here and the division below.
    // Zero entries pass with a total of 0 and leave the unsampled set empty.
    ok = words > 0 && product(words * 4, std::size_t(entries), total);
    if (ok) {
        try {
            b->unsampledStorage.assign(total / 4, 0);
        } catch (const std::bad_alloc&) {
            ok = false;
        }
    }
    if (!ok) {
        if (eightBit)
            logf(FEEDBACK_ERROR, 0, "Error while allocating buffer \n");
        else
            logf(FEEDBACK_ERROR, 0, "Error while allocating buffer of element %d  \n\n", 0);
        return unsampledFailed();
    }
    for (std::size_t i = 0; i < b->unsampled.size(); ++i)
        b->unsampled[i].data = b->unsampledStorage.data() + i * words;
    // The sets share one width because conversion takes a line from set to set pixel by pixel.
    const int width = s.jobCase == 0 || s.jobCase == 1 ? s.outputWidth : s.inputWidth;
    const struct
    {
        std::vector<IntensityLine>& lines;
        std::vector<unsigned char>& storage;
        int count;
        bool wanted;
        const char* failure;
    } sets[] = {
        {b->input, b->inputStorage, s.separations, true, "Error while allocating input intensity buffers\n"},
        {b->intermediate, b->intermediateStorage, s.intermediateColours, withIntermediate,
         "Error while allocating intermediate intensity buffers\n"},
        {b->output, b->outputStorage, outputColours, true, "Error while allocating output intensity buffers\n"},
    };
    // A failing set empties the whole structure, sets already built included, so the caller gets
    // either a complete LineBuffers or an empty one.
    for (const auto& set : sets) {
        if (!set.wanted)
            continue;
        if (!intensitySet(set.lines, set.storage, set.count, width)) {
            logf(FEEDBACK_ERROR, 0, "%s", set.failure);
            *b = LineBuffers{};
            return -1;
        }
    }
    return 0;
}

} // namespace

int allocateScanLineBlock(ScanLineBlock* block, int colourCount, int lines, std::size_t wordsPerLine)
{
    if (!block) {
        logf(FEEDBACK_ERROR, 0, "Cannot allocate temporary structure to hold scanbuffers\n\n");
        return -1;
    }
    *block = ScanLineBlock{};
    // 16 bytes of margin on either side of the data. The sum may wrap for a huge wordsPerLine, but
    // the size test below refuses that value before slot is used.
    const std::size_t slot = wordsPerLine * 4 + 32;
    std::size_t count = 0, total = 0;
    if (colourCount <= 0 || lines <= 0 || wordsPerLine > kMaxSetBytes / 4
        || !product(std::size_t(lines), std::size_t(colourCount), count) || !product(slot, count, total)) {
        logf(FEEDBACK_ERROR, 0, "Error while allocating buffer of %d, %d elements of array \n\n", lines, colourCount);
        return -1;
    }
    try {
        block->storage.assign(total, 0);
        block->lines.assign(count, ScanLine{nullptr, 1});
    } catch (const std::bad_alloc&) {
        *block = ScanLineBlock{};
        logf(FEEDBACK_ERROR, 0, "Error while allocating line %d in Init Buffer Scanlines\n\n", 0);
        logf(FEEDBACK_ERROR, 0, "Probably not enough memory ?!\n");
        return -1;
    }
    for (std::size_t i = 0; i < count; ++i)
        block->lines[i].data = block->storage.data() + i * slot + 16;
    // Set last, so a block whose allocation failed keeps counts of 0 and loops bounded by them do
    // nothing.
    block->lineCount = lines;
    block->colourCount = colourCount;
    block->wordsPerLine = wordsPerLine;
    return 0;
}

void clearScanLineBlock(ScanLineBlock* block)
{
    if (!block)
        return;
    for (ScanLine& line : block->lines) {
        // Clears the data only; the 16-byte margins around it are not touched.
        std::memset(line.data, 0, block->wordsPerLine * 4);
        line.inked = 0;
    }
}

void freeScanLineBlock(ScanLineBlock* block)
{
    if (block)
        *block = ScanLineBlock{};
}

// The intermediate set stays empty here, since allocate resets the whole structure before it fills
// the wanted sets.
int allocateLineBuffers(LineBuffers* buffers, const LineBufferShape& shape, int outputColours)
{
    return allocate(buffers, shape, outputColours, false);
}

int allocateLineBuffersDouble(LineBuffers* buffers, const LineBufferShape& shape, int outputColours)
{
    return allocate(buffers, shape, outputColours, true);
}

// Owned storage cannot fail to be freed: both return 0.
int freeLineBuffers(LineBuffers* buffers)
{
    if (!buffers)
        return 0;
    buffers->unsampled = {};
    buffers->unsampledStorage = {};
    buffers->input = {};
    buffers->inputStorage = {};
    buffers->output = {};
    buffers->outputStorage = {};
    return 0;
}

int freeLineBuffersDouble(LineBuffers* buffers)
{
    if (!buffers)
        return 0;
    freeLineBuffers(buffers);
    buffers->intermediate = {};
    buffers->intermediateStorage = {};
    return 0;
}

int freeOutputJob(OutputJob* settings, OutputModule* module)
{
    if (!settings)
        return 0;
    // The unload is handed the settings, so it must run before they are released.
    unloadOutputModule(module, settings);
    releaseOutputJob(settings);
    return 0;
}

} // namespace dotsim
