// Line sampling of a page: input lines read from the transfers, resampled
// to the output resolution, converted, screened into the block's scan lines
// and handed to the output module line by line.
#pragma once

#include "dotsim/LineBuffers.h"
#include "dotsim/ProofJob.h"

#include <cstddef>

struct OutputModule;

namespace dotsim {

// Sampling state of a page, kept from one block to the next.
struct SamplingState
{
    double carry = 0.0;     // output lines owed (contone)
    double r = 0.0;         // window carry (one-bit, super-accurate)
    double nextInput = 0.0; // next input line (one-bit, super-accurate)
};

// 1 read, 2 end of data, -1 error. A transfer without producer gives a
// cleared line that is not inked.
int readContoneLine(InputTransfer& transfer, int line, ScanLine* out, int width, const TransferMapping& mapping,
                    int mirror);
int readBitLine(InputTransfer& transfer, int line, ScanLine* out, int widthBits, int bitOrder, int invert, int mirror);
void storePlaneLine(ScanLine* out, const unsigned char* source, int width, const TransferMapping& mapping, int mirror);
void storeBitLine(ScanLine* out, const unsigned char* source, int widthBits, int bitOrder, int invert, int mirror);

// Up to one block of lines from output line firstLine. The number of block
// lines filled, or -1.
int contoneBlock(ProofJob* job, ScanLineBlock* block, int firstLine, LineBuffers* buffers, SamplingState* state);
int oneBitBlock(ProofJob* job, ScanLineBlock* block, int firstLine, LineBuffers* buffers, SamplingState* state);

// Clears the block lines that lie at or below the page line limit.
int blankTail(ScanLineBlock* block, std::size_t bytesPerLine, int colours, int firstPageLine, int count, int limit);

// Hands count block lines to the module. imageBytes: bytes of a block line
// that hold image; the module's lines hold moduleBytes. 0 or -1.
int handOverContone(ScanLineBlock* block, int count, OutputModule* module, int colours, int offset, int imageBytes,
                    int moduleBytes);
int handOverOneBit(ScanLineBlock* block, int count, OutputModule* module, int colours, int offsetBits, int widthBits,
                   int leftClip, int rightClip, int moduleBits);

// At the start of every page.
void resetLineState(SamplingState* state);

} // namespace dotsim
