// The buffers a page's lines travel in: unsampled input lines, intensity
// lines before, between and after colour conversion, and the block of
// output scan lines handed to the output module.
#pragma once

#include "dotsim/ColorConversion.h"

#include <cstddef>
#include <cstdint>
#include <vector>

struct OutputJob;
struct OutputModule;

namespace dotsim {

// An unsampled input line.
struct UnsampledLine
{
    uint32_t* data;
    int hasData;
};

// An intensity line (one byte per pixel).
struct IntensityLine
{
    unsigned char* data;
    int spare;
};

// lines x colours scan lines (line-major) in one allocation; each line's
// data starts 16 bytes into its slot.
struct ScanLineBlock
{
    std::vector<ScanLine> lines;
    int lineCount = 0, colourCount = 0;
    std::size_t wordsPerLine = 0;
    std::vector<unsigned char> storage;
    ScanLine* at(int line, int colour) { return &lines[std::size_t(line) * std::size_t(colourCount) + colour]; }
};

constexpr int kScanLinesPerBlock = 125;

int allocateScanLineBlock(ScanLineBlock* block, int colourCount, int lines, std::size_t wordsPerLine);
// Every byte of every line 0, every flag 0.
void clearScanLineBlock(ScanLineBlock* block);
void freeScanLineBlock(ScanLineBlock* block);

// What the buffers of a page are sized by (the job's values).
struct LineBufferShape
{
    int bitsPerSample = 8;    // of the input
    int lineWidth = 0;        // input line width in pixels
    double verticalRatio = 1; // input lines per output line
    int separations = 0;      // input separations
    int jobCase = 3;          // 0..3
    int outputWidth = 0;      // output image width
    int inputWidth = 0;       // input image width
    int intermediateColours = 0;
};

// The buffers of one page: each set one array and one allocation of
// checked size.
struct LineBuffers
{
    std::vector<UnsampledLine> unsampled;
    std::vector<IntensityLine> input, intermediate, output;
    std::vector<uint32_t> unsampledStorage;
    std::vector<unsigned char> inputStorage, intermediateStorage, outputStorage;
};

// Single colour management (no intermediate set). 0 or -1.
int allocateLineBuffers(LineBuffers* buffers, const LineBufferShape& shape, int outputColours);
// With the intermediate set. 0 or -1.
int allocateLineBuffersDouble(LineBuffers* buffers, const LineBufferShape& shape, int outputColours);
// The unsampled, input and output sets; the double form also the
// intermediate set. 0.
int freeLineBuffers(LineBuffers* buffers);
int freeLineBuffersDouble(LineBuffers* buffers);

// Releases the output settings and unloads the module's library (except
// the module that stays loaded). Returns 0.
int freeOutputJob(OutputJob* settings, OutputModule* module);

} // namespace dotsim
