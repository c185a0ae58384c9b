// Colour conversion of scan lines: contone lines pixel by pixel (once or
// through an intermediate space), one-bit lines through a table of every
// ink combination or expanded to bytes.
#pragma once

#include <cstddef>
#include <cstdint>

struct TColTransf;
struct TProcLink;
struct TInk;

// One line of one ink or output channel.
struct ScanLine
{
    unsigned char* data; // contone: a byte per pixel; one-bit: first pixel in bit 0
    int inked;           // 0 when the line is known to hold no ink
};

// The colour-conversion record of a job.
struct ColorConversion
{
    int mode = 0; // 1 strategy, 4 process link (greyscale rule), 10 no intermediate
    TColTransf* strategy = nullptr;
    void* inkLimitation = nullptr;
    TInk** inputInks = nullptr;
    double* opacities = nullptr;
    int n = 0; // input inks
    int m = 0; // output channels
    char* strategyName = nullptr;
    char* inputProfileName = nullptr;
    char* outputProfileName = nullptr;
    char* renderingIntentName = nullptr;
    char* conversionOptions[3] = {nullptr, nullptr, nullptr};
    char* inkLimitationName = nullptr;
    int intentValue = 0;
    int lastOption = 0;
    TProcLink* processLink = nullptr;
    // 2^n rows of m bytes in one block; row index bits: first ink highest.
    unsigned char* table = nullptr;
    size_t tableRows = 0;
    // n byte lines of expandedWidth bytes in one block.
    unsigned char* expanded = nullptr;
    size_t expandedWidth = 0;
};

namespace dotsim {

// The largest ink count for which a table is built: the logical name
// ZQ_TESSALIN_MAX_COLORS_COLORCONVERSION_TABLE, else 19; never above
// kTableBitsLimit, whatever the name says.
int tableCap();
constexpr int kTableBitsLimit = 24;

int buildConversionTable(ColorConversion& cc);
int allocateExpandedLines(ColorConversion& cc, size_t width);
int convertTableLine(const ColorConversion& cc, const ScanLine* in, ScanLine* out, size_t width);
int convertExpandedLine(ColorConversion& cc, const ScanLine* in, ScanLine* out, size_t width);
// The same with n expanded lines of the caller's own, cc.expandedWidth bytes
// apart: threads that convert lines of one page at the same time.
int convertExpandedLine(const ColorConversion& cc, const ScanLine* in, ScanLine* out, size_t width,
                        unsigned char* expanded);
int convertByteLine(ColorConversion& cc, const ScanLine* in, ScanLine* out, size_t width);
int convertDoubleLine(ColorConversion& output, ColorConversion& intermediate, const ScanLine* in, ScanLine* between,
                      ScanLine* out, size_t width);
int releaseConversion(ColorConversion& cc);
// Sets a byte to 255 for every set bit (bit k of byte j is pixel 8j + k).
int expandBits(const unsigned char* bits, unsigned char* bytes, size_t width);
// The built-in preview strategy of m channels, or "".
const char* previewStrategyName(int m);

} // namespace dotsim
