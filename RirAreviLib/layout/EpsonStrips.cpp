// Strip and block arithmetic of the Epson layouts.
#include "RirAreviLib/layout/EpsonStrips.h"

#include <cmath>
#include <limits>

#include "RirAreviLib/core/ColorCtrlErrors.h"

namespace epson_strips {

namespace {

// Works out how many patches fit in a strip, how a strip is cut into blocks, where the blocks
// start and how long the result is. The functions share no state; the caller carries counts from
// one to the next. blocksForPatches supplies the block count that countPatchesPerStrip reserves
// bands for, and totalStripLength adds up the same terms for a given count. The ils30 flag changes
// the block limit and the allowance per block, from two patch lengths to one.
constexpr double kPatchLength = 7.0;
constexpr double kBlockBand = 22.5;

int32_t blockLimit(bool ils30) { return ils30 ? 75 : 50; }

// Truncation toward zero of a length-derived count; a value outside the
// integer range (a huge or non-finite page) is no page the layout can take.
int32_t truncatedCount(double value)
{
    // Checked before the cast, because converting a double outside the integer range is undefined
    // behaviour.
    if (!std::isfinite(value) || value >= 2147483647.0 || value <= -2147483648.0)
        throw eInvalidPageSize;
    return static_cast<int32_t>(value);
}

} // namespace

int32_t stripCountForPage(double pageWidth, double largestWidth)
{
    const double q = pageWidth / (largestWidth * 0.5 + largestWidth);
    // NaN, as from 0 / 0, compares false with everything, so it needs its own test to give 0
    // instead of an exception.
    if (std::isnan(q) || q <= 0)
        return 0;
    const int32_t whole = truncatedCount(q);
    return q - whole > 0 ? whole + 1 : whole;
}

// Estimates with the allowance for one block, then corrects for more. Example without ils30,
// length 500 and limit 100: 419.8 / 7 gives 59, two blocks make c 104.7, and n drops to 55, where
// 385 + 104.7 fits in 494.
int32_t countPatchesPerStrip(double length, int32_t limit, bool ils30)
{
    int32_t n = truncatedCount((length - 15.2 - 3 - 22.5 - 22.5 - 3 - (ils30 ? 7 : 14)) / kPatchLength);
    const int32_t blockSize = blockLimit(ils30);
    if (n <= 0)
        return 0;
    // Without ils30 a single-block count is returned even above limit; with ils30 a limit below 75
    // still has to be applied.
    if (ils30 ? (n <= blockSize && limit >= blockSize) : n <= blockSize)
        return n;
    n = std::min(n, limit);
    if (n <= 0)
        return 0;
    const int32_t blocks = blocksForPatches(n, ils30);
    const double c =
        blocks * kBlockBand + 12.2 + 22.5 - 3 + (ils30 ? blocks * kPatchLength : blocks * 2 * kPatchLength);
    while (n > 0 && n * kPatchLength + c > length - 3 - 3)
        --n;
    return n;
}

int32_t patchesPerRowForPrinter(int32_t printerType, int32_t current, bool ils30)
{
    switch (printerType) {
    case 144:
    case 146:
    case 150:
    case 187:
    case 3200:
    case 3201:
    case 3202: return ils30 ? 61 : 55;
    case 145:
    case 147:
    case 188:
    case 3203:
    case 3204:
    case 3205: return ils30 ? 129 : 122;
    case 3206:
    case 3207:
    case 3208: return 50;
    default: return ils30 ? 50 : current;
    }
}

// The remainder goes first. For 103 patches and a limit of 50 the blocks are 8, 45 and 50. The
// list must be empty on entry, since the correction addresses blocks[1] from its start.
void splitIntoBlocks(std::vector<int32_t>& blocks, int32_t patchesPerStrip, bool ils30)
{
    const int32_t limit = blockLimit(ils30);
    const int32_t n = patchesPerStrip;
    if (n <= limit) {
        blocks.push_back(n);
        return;
    }
    const int32_t rest = n % limit;
    if (rest > 0)
        blocks.push_back(std::max(rest, 8));
    for (int32_t i = 0; i < n / limit; ++i)
        blocks.push_back(limit);
    // A short first block is raised to 8 patches; the second gives them up.
    if (rest > 0 && rest < 8)
        blocks[1] -= 8 - rest;
}

// Blocks of 8, 45 and 50 start at 34.7, 127.2 and 478.7. An empty list still yields the first
// position.
void computeBlockPositions(std::vector<double>& positions, std::vector<int32_t> blocks)
{
    double x = 34.7;
    positions.push_back(x);
    for (std::size_t i = 0; i + 1 < blocks.size(); ++i) {
        x = x + (static_cast<double>(static_cast<int64_t>(blocks[i]) + 2) * kPatchLength + kBlockBand);
        positions.push_back(x);
    }
}

double totalStripLength(int32_t patchesPerStrip, int32_t blockCount, bool ils30)
{
    const double b = static_cast<double>(static_cast<uint32_t>(blockCount));
    const double n = static_cast<double>(static_cast<uint32_t>(patchesPerStrip));
    double t = b * kBlockBand;
    t = t + 12.2;
    t = t + 22.5;
    t = t - 3.0;
    t = ils30 ? t + b * kPatchLength : t + (b * 2.0) * kPatchLength;
    return t + n * kPatchLength;
}

int32_t blocksForPatches(int32_t patches, bool ils30)
{
    const int32_t limit = blockLimit(ils30);
    const int32_t q = patches / limit;
    return patches - q * limit > 0 ? q + 1 : q;
}

// For 100 patches at up to 45 per strip, 3 strips leave 35 places free; 35 / 3 = 11 are taken off
// each, giving 34. Rounding that share down keeps strips times patches at or above the patch
// count.
int32_t balanceStrips(int32_t patchCount, int32_t& patchesPerStrip)
{
    // No patch fits on the page, or there is nothing to lay out.
    if (patchesPerStrip <= 0)
        throw eInvalidPageSize;
    if (patchCount <= 0)
        throw eDivisionByZero;
    const int32_t p = patchesPerStrip;
    const int32_t strips = patchCount / p + (patchCount % p != 0 ? 1 : 0);
    // The product is formed in 64 bits because the full strips may hold more than an int32_t can
    // count.
    patchesPerStrip = p - static_cast<int32_t>((static_cast<int64_t>(p) * strips - patchCount) / strips);
    return strips;
}

} // namespace epson_strips
