// One-bit line resampling against plain per-pixel counts.
#include "dotsim/BitLineSampling.h"

#include "OutputFixtures.h"

#include <cmath>
#include <functional>
#include <random>
#include <vector>

namespace {

using dotsim::BitLineIn;
using dotsim::BitLineOut;

// Pixel 0 is the lowest bit of byte 0, so p = 10 reads bit 2 of byte 1. Positions before or past
// the vector read as clear, which lets the tests ask for pixels beyond a line's end.
int bit(const std::vector<unsigned char>& line, long p)
{
    return p >= 0 && size_t(p >> 3) < line.size() ? (line[size_t(p >> 3)] >> (p & 7)) & 1 : 0;
}

std::vector<unsigned char> randomLine(std::mt19937& rng, size_t bytes, int density)
{
    std::vector<unsigned char> line(bytes);
    for (auto& b : line)
        for (int k = 0; k < 8; ++k)
            if (std::uniform_int_distribution<int>(0, 99)(rng) < density)
                b |= (unsigned char)(1 << k);
    return line;
}

} // namespace

TEST(BitLineSampling, AveragesAWindowOfSetBits)
{
    std::vector<unsigned char> line = {0x0F, 0x00};
    BitLineIn in[] = {{line.data(), 1}};
    std::vector<unsigned char> out(4, 0xEE);
    BitLineOut o{out.data(), 0};
    // The 16 pixels make four windows of 4. Pixels 0 to 3 are set, so the first window averages 4
    // of 4 to 255 and the rest come to 0.
    ASSERT_EQ(dotsim::averageBitLines(&o, in, 4, 1, 4, 4, line.size()), 0);
    EXPECT_EQ(out, (std::vector<unsigned char>{255, 0, 0, 0})); // bits past the line count as clear
    EXPECT_EQ(o.filled, 1);
    // No line with data: a clear output line.
    BitLineIn none[] = {{line.data(), 0}, {nullptr, 0}};
    out.assign(4, 0xEE);
    ASSERT_EQ(dotsim::averageBitLines(&o, none, 4, 2, 4, 4, line.size()), 0);
    EXPECT_EQ(out, (std::vector<unsigned char>(4, 0)));
    ASSERT_EQ(dotsim::averageBitLinesFractional(&o, none, 2, 1.5, 2, 4, 1, 1, line.size()), 0);
    EXPECT_EQ(out, (std::vector<unsigned char>(4, 0)));
}

TEST(BitLineSampling, AveragingAgreesWithAPlainCountOnRandomLines)
{
    std::mt19937 rng(11);
    for (int round = 0; round < 40; ++round) {
        // Forty rounds run twice through the 20 pairs of 1 to 4 lines and 1 to 5 pixels. The
        // density follows the same remainder as n, from 10 to 90 percent.
        const int count = 1 + round % 4, n = 1 + round % 5, outLength = 37;
        std::vector<std::vector<unsigned char>> lines;
        std::vector<BitLineIn> in;
        for (int l = 0; l < count; ++l)
            lines.push_back(randomLine(rng, size_t(outLength * n / 8 + 2), 10 + 20 * (round % 5)));
        for (auto& l : lines)
            in.push_back({l.data(), 1});
        std::vector<unsigned char> a(static_cast<size_t>(outLength)), f(static_cast<size_t>(outLength));
        BitLineOut oa{a.data(), 0}, of{f.data(), 0};
        // The two calls take their sizes in a different order: here the window width comes before
        // the line count, in the fractional call the height in lines comes before the width.
        ASSERT_EQ(dotsim::averageBitLines(&oa, in.data(), n, count, n, outLength, lines[0].size()), 0);
        // The fractional form with whole windows and unit weights is the same
        // average, rounded instead of cut.
        ASSERT_EQ(dotsim::averageBitLinesFractional(&of, in.data(), count, n, count, outLength, 1, 1, lines[0].size()),
                  0);
        for (int i = 0; i < outLength; ++i) {
            int set = 0;
            for (const auto& l : lines)
                for (int k = 0; k < n; ++k)
                    set += bit(l, long(i) * n + k);
            // One set pixel in a window of 2 lines by 3 pixels gives 42.5, so 42 here and 43 in
            // the rounded form. The division stays before the multiplication, as another order may
            // land on the other side of a whole number.
            ASSERT_EQ(a[size_t(i)], int(std::floor(255.0 / (count * n) * set))) << round << " " << i;
            ASSERT_EQ(f[size_t(i)], int(std::floor(255.0 / (count * n) * set + 0.5))) << round << " " << i;
        }
    }
}

TEST(BitLineSampling, FractionalWindowsWeighTheirEdges)
{
    // Pixels 0..3 set; windows of 1.5 pixels: [0,1.5) full, [1.5,3) full,
    // [3,4.5) holds one set pixel of 1.5.
    std::vector<unsigned char> line = {0x0F};
    BitLineIn in[] = {{line.data(), 1}};
    std::vector<unsigned char> out(4);
    BitLineOut o{out.data(), 0};
    ASSERT_EQ(dotsim::averageBitLinesFractional(&o, in, 1, 1.5, 1, 4, 1, 1, line.size()), 0);
    // The third window holds 1 set pixel of 1.5, and 255 / 1.5 is 170; the fourth, from 4.5 to 6,
    // meets clear pixels only.
    EXPECT_EQ(out, (std::vector<unsigned char>{255, 255, 170, 0}));
    // The last of two lines counts with half its weight.
    std::vector<unsigned char> empty = {0x00};
    BitLineIn two[] = {{empty.data(), 1}, {line.data(), 1}};
    // The window is 1.5 lines high: the empty line weighs 1 and the set one 0.5, giving 255 * 0.5
    // / 1.5 = 85. Swapped weights would give 170.
    ASSERT_EQ(dotsim::averageBitLinesFractional(&o, two, 1.5, 1, 2, 1, 1, 0.5, line.size()), 0);
    EXPECT_EQ(out[0], 85); // 0.5 of 1.5
}

TEST(BitLineSampling, RescalingCopiesAtScaleOneAndKeepsSolidAreasSolid)
{
    dotsim::fillSamplingTables(0.0, 1.0);
    dotsim::fillJitterTable(2.0);
    std::vector<unsigned char> line = {0xA5, 0x3C, 0x01};
    std::vector<unsigned char> out(8, 0);
    BitLineOut o{out.data(), 0};
    // 17 pixels take two bytes and one bit of the third. As 0x01 has only that bit set, whole
    // bytes can be compared. The capacity counts 32-bit words, so 2 covers the 8 bytes of out.
    ASSERT_EQ(dotsim::rescaleBitLine(&o, line.data(), line.data(), 17, 0, 1.0, 2), 0);
    EXPECT_EQ(std::vector<unsigned char>(out.begin(), out.begin() + 3), line);
    EXPECT_EQ(o.filled, 1);
    // Solid input halves into solid output; nothing beyond the capacity.
    std::vector<unsigned char> solid(16, 0xFF);
    out.assign(8, 0);
    // Halving 128 pixels asks for 64, but one word holds 32, so the result is cut there. The count
    // below runs over all 64 positions, and its lower limit allows four clear pixels within the
    // word.
    ASSERT_EQ(dotsim::rescaleBitLine(&o, solid.data(), solid.data(), 128, 0, 2.0, 1), 0);
    int set = 0;
    for (int p = 0; p < 64; ++p)
        set += bit(out, p);
    EXPECT_GE(set, 28);
    EXPECT_LE(set, 32);
    for (int p = 32; p < 64; ++p)
        EXPECT_EQ(bit(out, p), 0) << p;
}

TEST(BitLineSampling, TablesAreTheSameForEveryJob)
{
    dotsim::fillSamplingTables(0.25, 0.5);
    dotsim::fillJitterTable(0.5);
    // A copy is kept, as a pointer into the table would show the refilled values and compare them
    // with themselves.
    const std::vector<double> offset(dotsim::samplingOffsetTable(),
                                     dotsim::samplingOffsetTable() + dotsim::kSamplingTableSize);
    const std::vector<double> jitter(dotsim::samplingJitterTable(),
                                     dotsim::samplingJitterTable() + dotsim::kSamplingTableSize);
    for (double v : offset) {
        // The two arguments act as start and width: 0.25 and 0.5 give offsets from 0.25 up to, but
        // not including, 0.75.
        EXPECT_GE(v, 0.25);
        EXPECT_LT(v, 0.75);
    }
    for (double v : jitter) {
        EXPECT_GE(v, 0.0);
        EXPECT_LT(v, 2.0); // 1 / 0.5
    }
    std::vector<unsigned char> line(8, 0x55), out(8, 0);
    BitLineOut o{out.data(), 0};
    dotsim::rescaleBitLine(&o, line.data(), line.data(), 64, 0, 1.5, 2); // draws from the generator
    std::srand(1);
    (void)std::rand(); // other users of the C generator change nothing
    dotsim::fillSamplingTables(0.25, 0.5);
    dotsim::fillJitterTable(0.5);
    EXPECT_EQ(
        std::vector<double>(dotsim::samplingOffsetTable(), dotsim::samplingOffsetTable() + dotsim::kSamplingTableSize),
        offset);
    EXPECT_EQ(
        std::vector<double>(dotsim::samplingJitterTable(), dotsim::samplingJitterTable() + dotsim::kSamplingTableSize),
        jitter);
    dotsim::fillJitterTable(-1); // leaves the table
    EXPECT_EQ(dotsim::samplingJitterTable()[3], jitter[3]);
}

TEST(BitLineSampling, ShiftsAlignPixelsAndClearRanges)
{
    std::mt19937 rng(5);
    const std::vector<unsigned char> line = randomLine(rng, 12, 50);
    for (int shift = 0; shift < 8; ++shift) {
        // A shift up moves pixels into one more byte: with shift 3, pixel 95 lands at 98, which is
        // bit 2 of the thirteenth byte. Shifting down takes those 13 bytes and writes 12.
        std::vector<unsigned char> up(13), down(12);
        ASSERT_EQ(dotsim::shiftBitLineUp(shift, line.data(), up.data(), 12), 0);
        for (int p = 0; p < 96; ++p)
            ASSERT_EQ(bit(up, p + shift), bit(line, p)) << shift << " " << p;
        ASSERT_EQ(dotsim::shiftBitLineDown(shift, up.data(), down.data(), 13), 0);
        EXPECT_EQ(down, line) << shift;
    }
    std::vector<unsigned char> out(13);
    outputtest::LineRecorder lines;
    EXPECT_EQ(dotsim::shiftBitLineUp(8, line.data(), out.data(), 12), -1);
    EXPECT_TRUE(lines.saw("invalid number of bits to shift the data over"));
    std::vector<unsigned char> full(3, 0xFF);
    // The end is exclusive: pixels 3 to 12 are cleared, so byte 0 keeps its lowest three bits
    // (0x07) and byte 1 its highest three (0xE0). Equal ends clear nothing.
    dotsim::clearBitRange(3, 13, full.data());
    EXPECT_EQ(full, (std::vector<unsigned char>{0x07, 0xE0, 0xFF}));
    dotsim::clearBitRange(5, 5, full.data());
    EXPECT_EQ(full, (std::vector<unsigned char>{0x07, 0xE0, 0xFF}));
    dotsim::reportSamplingTime();
    EXPECT_GE(dotsim::samplingSeconds(), 0.0);
}

TEST(BitLineSampling, EveryOperationAddsItsTimeToTheSamplingSum)
{
    // Lines long enough that no operation takes no time on the clock.
    const int bits = 1 << 20;
    std::vector<unsigned char> line(bits / 8 + 8, 0x5A), out(bits / 8 + 8, 0), wide(bits, 0);
    BitLineIn in[] = {{line.data(), 1}};
    BitLineOut o{out.data(), 0}, w{wide.data(), 0};
    const struct
    {
        const char* name;
        std::function<void()> run;
    } operations[] = {
        {"averageBitLines", [&] { dotsim::averageBitLines(&w, in, 1, 1, 1, bits, line.size()); }},
        {"averageBitLinesFractional",
         [&] { dotsim::averageBitLinesFractional(&w, in, 1, 1, 1, bits, 1, 1, line.size()); }},
        {"rescaleBitLine", [&] { dotsim::rescaleBitLine(&o, line.data(), line.data(), bits, 0, 1.5, bits / 32); }},
        {"fillSamplingTables", [] { dotsim::fillSamplingTables(0, 1); }},
        {"fillJitterTable", [] { dotsim::fillJitterTable(1.5); }},
        {"clearBitRange", [&] { dotsim::clearBitRange(0, bits, out.data()); }},
        {"shiftBitLineDown", [&] { dotsim::shiftBitLineDown(3, line.data(), out.data(), bits / 8); }},
        {"shiftBitLineUp", [&] { dotsim::shiftBitLineUp(3, line.data(), out.data(), bits / 8); }},
    };
    for (const auto& op : operations) {
        // The sum runs on across calls, so it is set to zero before each operation; otherwise the
        // time of an earlier one would let this check pass.
        dotsim::resetSamplingTime();
        op.run();
        EXPECT_GT(dotsim::samplingSeconds(), 0.0) << op.name;
    }
    dotsim::resetSamplingTime();
    EXPECT_EQ(dotsim::samplingSeconds(), 0.0);
}

TEST(BitLineSampling, AveragingCountsNoBitBeyondTheInputLine)
{
    // A 16-pixel solid line followed in memory by other set bits, as the next
    // line of a band follows it: the last window of 12 pixels holds 4 of them.
    const std::vector<unsigned char> memory = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    BitLineIn in[] = {{memory.data(), 1}};
    std::vector<unsigned char> out(2);
    BitLineOut o{out.data(), 0};
    // The length of 2 bytes ends the line at pixel 16, so the second window, 12 to 23, counts 4
    // set pixels but still divides by 12. Counting on into memory would give 255.
    ASSERT_EQ(dotsim::averageBitLines(&o, in, 12, 1, 12, 2, 2), 0);
    EXPECT_EQ(out, (std::vector<unsigned char>{255, 85})); // 255 / 12 * 4
    ASSERT_EQ(dotsim::averageBitLinesFractional(&o, in, 1, 12, 1, 2, 1, 1, 2), 0);
    EXPECT_EQ(out, (std::vector<unsigned char>{255, 85}));
}

TEST(BitLineSampling, AScaleOneCopyStopsAtTheOutputsCapacity)
{
    // Scale 1 copies the line, but no more than the output holds: one word
    // here, and the bytes after it stay as they were.
    const std::vector<unsigned char> memory(8, 0xFF);
    std::vector<unsigned char> copy(8, 0xEE);
    BitLineOut c{copy.data(), 0};
    ASSERT_EQ(dotsim::rescaleBitLine(&c, memory.data(), memory.data(), 64, 0, 1.0, 1), 0);
    EXPECT_EQ(copy, (std::vector<unsigned char>{0xFF, 0xFF, 0xFF, 0xFF, 0xEE, 0xEE, 0xEE, 0xEE}));
    // Now the line is the limit: 40 pixels are 5 bytes, below the 8 of the two words, so byte 4
    // changes and byte 5 keeps 0xEE.
    ASSERT_EQ(dotsim::rescaleBitLine(&c, memory.data(), memory.data(), 40, 0, 1.0, 2), 0); // 5 bytes of 8
    EXPECT_EQ(copy, (std::vector<unsigned char>{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xEE, 0xEE, 0xEE}));
}

TEST(BitLineSampling, AScaleOfZeroFillsTheJitterTableWithZeros)
{
    // No jitter rather than infinities (1 / 0) and their products.
    dotsim::fillSamplingTables(0, 1);
    // Unlike a negative scale, which leaves the table as it was, zero overwrites every entry.
    dotsim::fillJitterTable(0);
    for (int k = 0; k < dotsim::kSamplingTableSize; ++k)
        ASSERT_EQ(dotsim::samplingJitterTable()[k], 0.0) << k;
}
