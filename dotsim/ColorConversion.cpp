// Scan-line conversion through the job's colour strategy or process link.
// Failures are logged as ERR lines and give -1.
#include "dotsim/ColorConversion.h"

#include "dotsim/Feedback.h"

#include "Imported/CommonDefsShared/LogicalNames.h"
#include "Imported/HueInkCapShared/InkCap.h"
#include "Imported/HueInkCapShared/InkCap.h"
#include "Imported/HueCoreShared/ColourStrategies.h"
#include "Imported/HueCoreShared/InkModel.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <strings.h>
#include <vector>

namespace dotsim {

namespace {

// The text goes in as an argument, so a percent sign in it is not read as a format.
void error(const char* text) { logf(FEEDBACK_ERROR, 0, "%s", text); }

// These modes require a strategy when the table is built, the others a process link. The line
// conversions do not ask this; they go by which pointer is set.
bool usesStrategy(int mode) { return mode == 0 || mode == 1; }

// Mode 4: a grey proof keeps the link's first channel as black only.
void greyscaleLine(ScanLine* out, size_t width)
{
    // The copy must come before the clearing, which wipes the first channel. The output needs at
    // least four lines.
    std::memcpy(out[3].data, out[0].data, width);
    for (int c = 0; c < 3; ++c)
        std::memset(out[c].data, 0, width);
}

// Turns a failed allocation into false so that each caller can log its own message and return -1.
template <typename T>
bool allocate(std::vector<T>& v, size_t count)
{
    try {
        v.resize(count);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// Strategy or process-link conversion of n byte lines into m; true on success.
bool convertBytes(ColorConversion& cc, unsigned char** in, unsigned char** out, size_t width, const char* failure)
{
    // A strategy takes precedence when both are set. Only the link call is given the width; the
    // strategy call has no argument for it. The caller makes sure that one of the two exists.
    if (cc.strategy) {
        if (TCMS_ColTransfConvert(cc.strategy, in, out, 0) != 0) {
            error(failure);
            return false;
        }
        return true;
    }
    if (TCMS_ProcLinkConvert(cc.processLink, in, 1, out, 1, int(width)) != 0) {
        error(failure);
        return false;
    }
    return true;
}

} // namespace

int tableCap()
{
    char value[80];
    // The default applies when the logical name yields no value. A text that is not a number reads
    // as 0, and a negative value becomes 0; buildConversionTable then refuses any conversion with
    // inputs.
    int cap = 19;
    if (lognam("ZQ_TESSALIN_MAX_COLORS_COLORCONVERSION_TABLE", value, sizeof value) > 0)
        cap = std::atoi(value);
    if (cap < 0)
        cap = 0;
    return cap > kTableBitsLimit ? kTableBitsLimit : cap;
}

const char* previewStrategyName(int m)
{
    switch (m) {
    case 3: return "preview_cmy";
    case 4: return "preview";
    case 6: return "preview_cmykog";
    default: return "";
    }
}

int expandBits(const unsigned char* bits, unsigned char* bytes, size_t width)
{
    // Clearing the line first lets the loop skip empty bytes and write set pixels only.
    std::memset(bytes, 0, width);
    size_t groups = (width + 7) / 8;
    for (size_t j = 0; j < groups; ++j) {
        unsigned b = bits[j];
        if (!b)
            continue;
        // Stops at the width in the last group: for width 10 the second byte supplies pixels 8 and
        // 9, and its other six bits are ignored.
        size_t end = std::min(width, 8 * j + 8);
        for (size_t x = 8 * j; x < end; ++x)
            if (b & (1u << (x - 8 * j)))
                bytes[x] = 255;
    }
    return 0;
}

int buildConversionTable(ColorConversion& cc)
{
    // A missing strategy or link gives -4, which sets it apart from the -1 of the other failures.
    if (usesStrategy(cc.mode) && !cc.strategy) {
        error("Color Strategy not initialised before calculation color conversion table \n\n");
        return -4;
    }
    if (!usesStrategy(cc.mode) && !cc.processLink) {
        error("Error : process link not initialised before calculation of color conversion table \n\n");
        return -4;
    }
    const int n = cc.n, m = cc.m;
    if (n < 0 || m <= 0)
        return -1;
    // Also bounds the shift below, since the table has 2 to the power n rows. With n = 0 it has a
    // single row, for which the input still gets one byte.
    if (n > tableCap()) {
        logf(FEEDBACK_ERROR, 0, "Warning : color lookup table will take %d Mb memory \n\n", 8 * m);
        return -1;
    }
    const size_t rows = size_t(1) << n;
    std::vector<unsigned char> input, output;
    if (!allocate(input, rows * size_t(n ? n : 1))) {
        error("Error : Not enough memory to allocate table for input separations \n\n");
        return -1;
    }
    // Row i stands for one combination of set inputs, with the first separation in the highest
    // bit: for n = 3, row 5 is 255, 0, 255. convertTableLine builds its row number in the same
    // order, so the two must change together.
    for (size_t i = 0; i < rows; ++i)
        for (int k = 0; k < n; ++k)
            input[i * size_t(n) + size_t(k)] = (i >> (n - 1 - k)) & 1 ? 255 : 0;
    if (!allocate(output, rows * size_t(m))) {
        error("Error : not enough memory to allocate output separations \n\n");
        return -1;
    }
    // Exceptions from the colour library end here, so callers see nothing but a return code.
    try {
        if (cc.processLink && !cc.strategy) {
            if (TCMS_ProcLinkConvertAligned(cc.processLink, input.data(), n, output.data(), m, int(rows)) != 0) {
                error("Error while calculating the values of the colorconvertion matrix using proclink\n");
                return -1;
            }
        } else if (TCMS_ColTransfConvertAligned(cc.strategy, input.data(), output.data(), 0) != 0) {
            error("Error while calculating the values of the colorconvertion matrix using colorstrategy\n");
            return -1;
        }
    } catch (...) {
        error("An unknown exception occured during calculating the values of the colorconvertion matrix\n");
        return -1;
    }
    // One block for the whole table: no row allocations to fail half-way.
    unsigned char* table = static_cast<unsigned char*>(std::malloc(rows * size_t(m)));
    if (!table) {
        error("Error : not enough memory to allocate color_conv_table\n\n");
        return -1;
    }
    for (size_t i = 0; i < rows; ++i) {
        unsigned char* row = table + i * size_t(m);
        const unsigned char* px = &output[i * size_t(m)];
        // The table's form of greyscaleLine: the first result channel moves to the fourth and the
        // rest become 0, so a first value of 90 gives 0, 0, 0, 90. With fewer than four outputs
        // the row is copied as it is.
        if (cc.mode == 4 && m >= 4) {
            std::memset(row, 0, size_t(m));
            row[3] = px[0];
        } else {
            std::memcpy(row, px, size_t(m));
        }
    }
    // The old table is given up only once the new one is complete, so a failed build leaves the
    // former table in use.
    std::free(cc.table);
    cc.table = table;
    cc.tableRows = rows;
    if (debugLevel() >= 1) {
        logf(FEEDBACK_INFO, 1, "CMS color convertion table : \n");
        for (size_t i = 0; i < rows; ++i) {
            const unsigned char* row = table + i * size_t(m);
            if (cc.mode == 4) {
                logf(FEEDBACK_INFO, 1, "%u : %d \n", unsigned(i), m >= 4 ? row[3] : row[0]);
            } else {
                logf(FEEDBACK_INFO, 1, " index %u : ", unsigned(i));
                for (int c = 0; c < m; ++c)
                    logf(FEEDBACK_INFO, 1, "\t%d", row[c]);
                logf(FEEDBACK_INFO, 2, "\n");
            }
        }
    }
    return 0;
}

int allocateExpandedLines(ColorConversion& cc, size_t width)
{
    // The division checks that width * n fits before it is multiplied. The extra byte in the
    // allocation keeps a width of 0 from asking for an empty block, for which malloc may return
    // null.
    if (cc.n <= 0 || width > SIZE_MAX / size_t(cc.n)) {
        error("Error while initializing CMS structures\n");
        error("Can not allocate buffer array to hold expanded bytes\n");
        return -1;
    }
    unsigned char* block = static_cast<unsigned char*>(std::malloc(width * size_t(cc.n) + 1));
    if (!block) {
        error("Error while initializing CMS structures\n");
        error("Can not allocate buffers to hold expanded bytes\n");
        return -1;
    }
    std::free(cc.expanded);
    cc.expanded = block;
    // This width is also the distance between the expanded lines, so convertExpandedLine relies on
    // it even when it converts a narrower line.
    cc.expandedWidth = width;
    return 0;
}

int convertTableLine(const ColorConversion& cc, const ScanLine* in, ScanLine* out, size_t width)
{
    const int n = cc.n, m = cc.m;
    // Inputs and outputs are the same inks here, so the bits are merely widened to 0 or 255 and no
    // table is needed.
    if (n == m
        && (cc.mode == 0
            || (cc.mode == 1 && cc.strategyName && strcasecmp(cc.strategyName, previewStrategyName(m)) == 0))) {
        for (int c = 0; c < n; ++c)
            expandBits(in[c].data, out[c].data, width);
        return 0;
    }
    if (!cc.table) {
        error("Error : Color conversion table does not exists\n");
        return -1;
    }
    // Row 0 is the colour where no input is set. Filling the line with it first lets the loop
    // below skip groups without a set bit.
    for (int c = 0; c < m; ++c) {
        out[c].inked = 1;
        std::memset(out[c].data, cc.table[c], width);
    }
    const size_t groups = (width + 7) / 8;
    // Holds one byte per input, so n must not exceed 32.
    unsigned char bytes[32];
    for (size_t g = 0; g < groups; ++g) {
        unsigned any = 0;
        for (int j = 0; j < n; ++j)
            any |= bytes[j] = in[j].data[g];
        if (!any)
            continue;
        const size_t x0 = 8 * g;
        // The last group may be shorter than eight pixels; the output lines hold only width bytes.
        const int count = int(std::min<size_t>(8, width - x0));
        for (int k = 0; k < count; ++k) {
            // Bits 1, 0, 1 of three inputs make row 5, the order in which buildConversionTable
            // numbered its rows.
            size_t row = 0;
            for (int j = 0; j < n; ++j)
                row = (row << 1) | ((bytes[j] >> k) & 1u);
            const unsigned char* r = cc.table + row * size_t(m);
            for (int c = 0; c < m; ++c)
                out[c].data[x0 + size_t(k)] = r[c];
        }
    }
    return 0;
}

// Works in the buffer kept in cc, so two threads must not use it with the same cc; the overload
// below takes a buffer from the caller instead.
int convertExpandedLine(ColorConversion& cc, const ScanLine* in, ScanLine* out, size_t width)
{
    return convertExpandedLine(cc, in, out, width, cc.expanded);
}

// The buffer must hold n lines of cc.expandedWidth bytes, not of width bytes, because the lines
// are placed at that distance.
int convertExpandedLine(const ColorConversion& cc, const ScanLine* in, ScanLine* out, size_t width,
                        unsigned char* expanded)
{
    std::vector<unsigned char*> src, dst;
    if (!allocate(dst, size_t(cc.m))) {
        error("Error : Can not allocatie memory to hold destination bytes\n");
        return -1;
    }
    if (!allocate(src, size_t(cc.n))) {
        error("Error : Can not allocatie memory to hold source bytes\n");
        return -1;
    }
    // A width beyond the line distance would let each expanded line run into the next and the last
    // one past the buffer.
    if (!expanded || width > cc.expandedWidth)
        return -1;
    for (int c = 0; c < cc.m; ++c) {
        out[c].inked = 1;
        dst[size_t(c)] = out[c].data;
    }
    for (int j = 0; j < cc.n; ++j) {
        // The expanded lines lie at one distance, so the strategy converts
        // them as planes without a copy.
        src[size_t(j)] = expanded + size_t(j) * cc.expandedWidth;
        expandBits(in[j].data, src[size_t(j)], width);
    }
    try {
        if (!cc.strategy) {
            // The link's failure is told as the strategy's, as in the byte conversion.
            if (TCMS_ProcLinkConvert(cc.processLink, src.data(), 1, dst.data(), 1, int(width)) != 0) {
                error("Error while applying color conversion using the color strategy\n");
                return -1;
            }
            // Applies to the process link only; the result of a strategy is kept as it comes,
            // whatever the mode.
            if (cc.mode == 4)
                greyscaleLine(out, width);
        } else if (TCMS_ColTransfConvert(cc.strategy, src.data(), dst.data(), 0) != 0) {
            error("Error while applying color conversion using the color strategy\n");
            return -1;
        }
    } catch (...) {
        error("An unknown exception occured during applying color conversion ( without CMS Table) \n");
        return -1;
    }
    return 0;
}

int convertByteLine(ColorConversion& cc, const ScanLine* in, ScanLine* out, size_t width)
{
    std::vector<unsigned char*> src, dst;
    if (!allocate(src, size_t(cc.n))) {
        error("Error : cannot allocate array of pointers to input buffer - out of memory?\n\n");
        return -1;
    }
    if (!allocate(dst, size_t(cc.m))) {
        error("Error : cannot allocate array of pointers to output buffer - out of memory?\n\n");
        return -1;
    }
    // The input already holds one byte per pixel, so the library reads the caller's lines directly
    // and nothing is expanded.
    for (int j = 0; j < cc.n; ++j)
        src[size_t(j)] = in[j].data;
    for (int c = 0; c < cc.m; ++c)
        dst[size_t(c)] = out[c].data;
    try {
        if (!convertBytes(cc, src.data(), dst.data(), width,
                          "Error while applying color conversio using the color strategy\n"))
            return -1;
        if (!cc.strategy && cc.mode == 4)
            greyscaleLine(out, width);
    } catch (...) {
        error("An unknown exception occured during CMS conversion (Byte) \n");
        return -1;
    }
    // Marked only after success, whereas convertExpandedLine marks its lines before it converts.
    for (int c = 0; c < cc.m; ++c)
        out[c].inked = 1;
    return 0;
}

// Runs two stages: in goes through the intermediate strategy into between, and between through the
// output stage into out. The middle lines are counted by output.n, so the intermediate strategy
// has to deliver that many channels.
int convertDoubleLine(ColorConversion& output, ColorConversion& intermediate, const ScanLine* in, ScanLine* between,
                      ScanLine* out, size_t width)
{
    std::vector<unsigned char*> src, mid, dst;
    if (!allocate(src, size_t(intermediate.n))) {
        error("Error : cannot allocate array of pointers to input buffer - out of memory?\n\n");
        return -1;
    }
    if (!allocate(mid, size_t(output.n))) {
        error("Error : cannot allocate array of pointers to simulation buffer - out of memory?\n\n");
        return -1;
    }
    if (!allocate(dst, size_t(output.m))) {
        error("Error : cannot allocate array of pointers to output buffer - out of memory?\n\n");
        return -1;
    }
    for (size_t j = 0; j < src.size(); ++j)
        src[j] = in[j].data;
    for (size_t j = 0; j < mid.size(); ++j)
        mid[j] = between[j].data;
    for (size_t c = 0; c < dst.size(); ++c)
        dst[c] = out[c].data;
    try {
        // Without an intermediate strategy this stage is skipped and in goes unused; the output
        // stage then converts what the caller has put in between.
        if (intermediate.strategy && TCMS_ColTransfConvert(intermediate.strategy, src.data(), mid.data(), 0) != 0) {
            error("Error while applying Intermediate color conversion using the color strategy\n");
            return -1;
        }
        if (!convertBytes(output, mid.data(), dst.data(), width,
                          "Error while applying color conversio using the color strategy\n"))
            return -1;
        if (!output.strategy && output.mode == 4)
            greyscaleLine(out, width);
    } catch (...) {
        error("An unknown exception occured during intermediate CMS conversion  \n");
        return -1;
    }
    for (size_t c = 0; c < dst.size(); ++c)
        out[c].inked = 1;
    return 0;
}

// Frees what the stage owns and clears the pointers, so a second call after a successful one finds
// nothing to release.
int releaseConversion(ColorConversion& cc)
{
    try {
        // Whatever the stage's mode: an intermediate stage (modes 11 to 13)
        // holds a strategy as well.
        if (cc.strategy) {
            // The conversion is ended before the strategy it runs on is destroyed.
            TCMS_ColTransfEndConvert(cc.strategy);
            TCMS_ColTransfKill(cc.strategy);
        }
        if (cc.inkLimitation) {
            TCMSIL_InkLimitKill(static_cast<TCMSIL_InkLimit*>(cc.inkLimitation));
            TCMSIL_SetLogCallBacks(nullptr, nullptr);
        }
        cc.inkLimitation = nullptr;
        if (cc.processLink)
            TCMS_ProcLinkKill(cc.processLink);
        cc.strategy = nullptr;
        cc.processLink = nullptr;
        // The loop relies on cc.n still being the number of inks in the array, so n must not
        // change while inks are held.
        if (cc.inputInks)
            for (int i = 0; i < cc.n; ++i)
                TInk_Kill(cc.inputInks[i]);
        delete[] cc.inputInks;
        cc.inputInks = nullptr;
        delete[] cc.opacities;
        cc.opacities = nullptr;
        // The table and the expanded lines come from malloc and need free, while the two arrays
        // above are released with delete[]; the pairs must stay matched.
        std::free(cc.table);
        cc.table = nullptr;
        cc.tableRows = 0;
        std::free(cc.expanded);
        cc.expanded = nullptr;
        cc.expandedWidth = 0;
    } catch (...) {
        error("An unknown exception occured during freeing up CMS object \n");
        return -1;
    }
    return 0;
}

} // namespace dotsim
