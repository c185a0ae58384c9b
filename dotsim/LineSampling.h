// Line sampling of a page: input lines read from the transfers, resampled
// to the output resolution, converted, screened into the block's scan lines
// and handed to the output module line by line.
#pragma once

#include "dotsim/LineBuffers.h"
#include "dotsim/ProofJob.h"

#include <cstddef>
#include <cstdint>
#include <vector>

struct OutputModule;

namespace dotsim {

// Sampling state of a page, kept from one block to the next.
struct SamplingState
{
    double carry = 0.0;     // output lines owed (contone)
    double r = 1.0;         // part of the next input line not taken yet (one-bit, super-accurate)
    double nextInput = 0.0; // next input line (one-bit, super-accurate)
    int pendingLine = -1;   // input line whose rows a band stopped within (contone, exact bands)
};

// 1 read, 2 end of data, -1 error. A transfer without producer gives a
// cleared line that is not inked.
int readContoneLine(InputTransfer& transfer, int line, ScanLine* out, int width, const TransferMapping& mapping,
                    int mirror);
int readBitLine(InputTransfer& transfer, int line, ScanLine* out, int widthBits, int bitOrder, int invert, int mirror);
void storePlaneLine(ScanLine* out, const unsigned char* source, int width, const TransferMapping& mapping, int mirror);
void storeBitLine(ScanLine* out, const unsigned char* source, int widthBits, int bitOrder, int invert, int mirror);

// A block of contone lines in two steps: its input lines read and converted
// in page order (prepareContoneBand), then screened into a block
// (screenContoneBand), which bands of one page may do at the same time.
struct ContoneBand
{
    struct Source
    {
        std::vector<unsigned char> storage;
        std::vector<ScanLine> in, out; // separations as read; output colours converted
        int line = 0;                  // the input line
    };
    std::vector<Source> sources; // reused from band to band
    int sourceCount = 0;
    std::vector<int> rowSource, rowLine; // per block row: its source and output line
    int rows = 0;
    std::size_t bytes() const;
};

// Reads the lines of up to lineCount output lines from firstLine, and
// with convert converts each as it is read. The number of rows, or -1.
// With stopAfter, no further input line is read once that many rows are
// filled: the band ends after the rows of a read line, where the next call
// (lineCount less the rows filled) goes on as one call would have, so a
// block of lineCount lines may be read in pieces of about stopAfter rows.
// With exact as well the band ends at stopAfter rows, within a read line's
// rows if need be, and the next exact call reads that line again.
int prepareContoneBand(ProofJob* job, ContoneBand* band, int firstLine, int lineCount, LineBuffers* buffers,
                       SamplingState* state, bool convert = true, int stopAfter = -1, bool exact = false);
// The lines between the two conversions of a job with an intermediate
// stage, as many and as wide as the page buffers' own: each thread that
// converts bands works in lines of its own. 0 or -1.
struct IntermediateLines
{
    std::vector<unsigned char> storage;
    std::vector<ScanLine> lines;
};
int allocateIntermediateLines(IntermediateLines* lines, const LineBuffers& buffers);
// Converts the lines of a band read without converting them, with between
// as the scratch of the intermediate stage. Bands of one page may convert
// at the same time, each with lines of its own. 0 or -1.
int convertContoneBand(ProofJob* job, ContoneBand* band, std::vector<ScanLine>& between);
// Makes the band's lines for bands of up to rows output lines at once, so
// what a band holds does not depend on the rows it read last.
void reserveContoneBand(ProofJob* job, ContoneBand* band, int rows, int colours);
// Screens a prepared band's rows into the block's first rows. 0 or -1.
int screenContoneBand(ProofJob* job, const ContoneBand& band, ScanLineBlock* block);
// Generator draws of one screened row of the job's colours.
int contoneRowDraws(ProofJob* job, int colourCount);

// A block of one-bit lines in two steps as well: in page order the input
// lines of each output line are read and the draws of the line's sampling
// taken (prepareOneBitBand); then the lines are sampled, converted and
// screened into a block (screenOneBitBand), which bands of one page may do
// at the same time, each thread in lines of its own (OneBitLines).
struct OneBitBand
{
    struct Row
    {
        int y = 0, k = 0;        // output line, input lines of its window
        double first = 0, t = 0; // super-accurate weights of the first and last line
    };
    std::vector<uint32_t> storage; // the lines read, words apart, reused from band to band
    std::vector<int> inked;        // per line read
    std::size_t words = 0;
    int lineCount = 0, separations = 0, window = 0;
    std::vector<Row> rows;   // rowCount of them in use
    std::vector<int> lineAt; // per row, separation and window line: the line read
    std::vector<int> start;  // per row and separation: the rescaling's drawn start
    int rowCount = 0;
    std::size_t bytes() const;
};
// Reads the lines of up to lineCount output lines from firstLine. The
// number of rows, or -1.
int prepareOneBitBand(ProofJob* job, OneBitBand* band, int firstLine, int lineCount, LineBuffers* buffers,
                      SamplingState* state);
// Makes the band's lines for bands of up to rows output lines at once.
void reserveOneBitBand(ProofJob* job, OneBitBand* band, int rows, const LineBuffers& buffers);
// A thread's lines for sampling and converting: intensity lines as wide as
// the page buffers' input and output sets, and the expanded lines of the
// conversion.
struct OneBitLines
{
    std::vector<unsigned char> storage;
    std::vector<ScanLine> in, out;
    std::vector<unsigned char> expanded;
};
int allocateOneBitLines(OneBitLines* lines, const LineBuffers& buffers, const ColorConversion& cc);
// Samples, converts and screens a prepared band's rows into the block's
// first rows. 0 or -1.
int screenOneBitBand(ProofJob* job, const OneBitBand& band, OneBitLines* lines, ScanLineBlock* block);
// Generator draws of one screened row of a one-bit page.
int oneBitRowDraws(ProofJob* job, int colourCount, int inputLines, int outputLines);

// Up to one block of lines from output line firstLine. The number of block
// lines filled, or -1.
int contoneBlock(ProofJob* job, ScanLineBlock* block, int firstLine, LineBuffers* buffers, SamplingState* state);
int oneBitBlock(ProofJob* job, ScanLineBlock* block, int firstLine, LineBuffers* buffers, SamplingState* state);

// Clears the block lines that lie at or below the page line limit.
int blankTail(ScanLineBlock* block, std::size_t bytesPerLine, int colours, int firstPageLine, int count, int limit);

// Hands count block lines to the module. imageBytes: bytes of a block line
// that hold image; the module's lines hold moduleBytes. 0 or -1.
// One-bit lines go to pixel offsetBits of the module's lines, which hold
// moduleBits pixels; pixels before leftClip and from rightClip on (when it
// is above 0) stay clear.
int handOverContone(ScanLineBlock* block, int count, OutputModule* module, int colours, int offset, int imageBytes,
                    int moduleBytes);
int handOverOneBit(ScanLineBlock* block, int count, OutputModule* module, int colours, int offsetBits, int widthBits,
                   int leftClip, int rightClip, int moduleBits);

// At the start of every page.
void resetLineState(SamplingState* state);

} // namespace dotsim
