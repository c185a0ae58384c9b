// Resampling of one-bit lines: area averaging to 8-bit intensities,
// rescaling with a jitter, the bit shifts that align a line, and the time
// the sampling takes. One-bit lines hold pixel 0 in the low bit of byte 0.
#pragma once

#include <cstddef>

namespace dotsim {

struct BitLineIn
{
    const unsigned char* data;
    int hasData;
};

struct BitLineOut
{
    unsigned char* data;
    int filled;
};

// Integer step: every output pixel averages n input pixels of count lines
// (the window moving by x, fractions carried). Input lines hold inBytes
// bytes; bits beyond them count as clear. 0 or -1.
int averageBitLines(BitLineOut* out, const BitLineIn* in, double x, int count, int n, int outLength,
                    std::size_t inBytes);
// Fractional windows: b input pixels across, count lines down weighted c
// (first), 1, d (last); a is the vertical scale. 0 or -1.
int averageBitLinesFractional(BitLineOut* out, const BitLineIn* in, double a, double b, int count, int outLength,
                              double c, double d, std::size_t inBytes);
// One-bit to one-bit by scale x (input pixels per output pixel) with the
// jitter of the sampling tables, reading the current line or its neighbour
// by the offset table; output bits from outOffset, at most
// outCapacityWords * 32. Returns 0.
int rescaleBitLine(BitLineOut* out, const unsigned char* current, const unsigned char* neighbour, int inLength,
                   int outOffset, double x, int outCapacityWords);
// Whether rescaleBitLine draws its start entry for these values; the draw,
// taken in line order by a render that rescales the lines later on other
// threads; and the rescaling from a drawn start.
bool rescaleDraws(int inLength, int outOffset, double x, int outCapacityWords);
int drawRescaleStart();
int rescaleBitLineFrom(BitLineOut* out, const unsigned char* current, const unsigned char* neighbour, int inLength,
                       int outOffset, double x, int outCapacityWords, int start);

// Fills the offset table (entries base + spread * [0, 1)) and restarts the
// tables' generator at its fixed seed, so every job gets the same tables.
void fillSamplingTables(double base, double spread);
// Fills the jitter table for scale x (a negative x leaves it).
void fillJitterTable(double x);
constexpr int kSamplingTableSize = 721;
const double* samplingOffsetTable();
const double* samplingJitterTable();

void clearBitRange(int first, int end, unsigned char* line);
// The pixel at offset becomes pixel 0; length - 1 bytes are written.
int shiftBitLineDown(int offset, const unsigned char* source, unsigned char* destination, int length);
// Shifts by 0..7 pixels towards higher positions into length + 1 bytes.
// 0, or -1 for more than 7.
int shiftBitLineUp(int bits, const unsigned char* source, unsigned char* destination, int length);

void reportSamplingTime();
double samplingSeconds();
// Starts the sum again, where a job's processing starts and after its report.
void resetSamplingTime();

} // namespace dotsim
