#pragma once
// Strip and block arithmetic of the Epson layouts: patches run in strips
// across the page, each strip cut into blocks of at most 50 (EpsonILS30: 75)
// patches behind a 22.5 mm band. A patch is 7 mm long along the strip.
// Counts that would need a division by zero or a double beyond the integer
// range are refused with eInvalidPageSize or eDivisionByZero.
#include <cstdint>
#include <vector>

namespace epson_strips {

// Strips side by side for a page width, when one strip needs 1.5 x the
// width of the largest patch field: the quotient rounded up; 0 for a page
// width of 0 or less.
int32_t stripCountForPage(double pageWidth, double largestWidth);

// Patches that fit in one strip of the given length.
int32_t countPatchesPerStrip(double length, int32_t limit, bool ils30);

// Patches per row for a printer type; `current` when Epson keeps its value.
int32_t patchesPerRowForPrinter(int32_t printerType, int32_t current, bool ils30);

// Appends the block sizes of one strip of n patches.
void splitIntoBlocks(std::vector<int32_t>& blocks, int32_t patchesPerStrip, bool ils30);

// Appends the start of every block along the strip.
void computeBlockPositions(std::vector<double>& positions, std::vector<int32_t> blocks);

double totalStripLength(int32_t patchesPerStrip, int32_t blockCount, bool ils30);

int32_t blocksForPatches(int32_t patches, bool ils30);

// Strips for the patch count; evens out the patches per strip.
int32_t balanceStrips(int32_t patchCount, int32_t& patchesPerStrip);

} // namespace epson_strips
