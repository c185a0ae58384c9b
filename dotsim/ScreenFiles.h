// Screen files (ISB and CSB) into screen blocks, and the choice of angle
// row and ruling in a screen resource.
#pragma once

#include "dotsim/ScreenDescr.h"

#include <vector>

namespace dotsim {

// Reads the screen file at path into the block (header, chain data,
// asymmetric and rotated flags); rotation is applied to asymmetric screens
// when rotate is set. 0, or -1 after an error message.
int readScreenFile(screen_block& block, const char* path, int rotate, int debugLevel);
void releaseScreenBlock(screen_block& block);

// The chain walk of an ISB matrix (NROWS rows of NCOLS bytes) into NC
// chains of CL values.
bool walkIsbChains(const unsigned char* matrix, int nrows, int ncols, int nc, int cl, unsigned char* out);
// Rotation of chain data with bytesPerValue-byte values into out.
void rotateChains(const ScreenHeader& h, const unsigned char* data, int bytesPerValue, unsigned char* out);

// Row index of an angle among ascending angles with the given modulo.
int angleRow(const std::vector<int>& angles, int modulo, double angle, bool oldLookup);
// Index of the ruling among ascending rulings for a requested ruling.
int rulingIndex(const std::vector<double>& rulings, double requested);

} // namespace dotsim
