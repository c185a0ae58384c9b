// Line sampling: storing input lines, contone blocks at vertical steps,
// blanking the tail and handing lines to the module.
#include "dotsim/InputTransfers.h"
#include "dotsim/LineSampling.h"
#include "dotsim/OutputModule.h"

#include "JobRoadFixtures.h"

#include <cstring>
#include <vector>

namespace {

using outputtest::LineRecorder;
using outputtest::ScratchFolder;

// A module that keeps the lines handed to it.
struct Recorded
{
    static std::vector<std::vector<unsigned char>> lines;
    static std::vector<unsigned char> plane;
    static ScanLine record;
    static int newscan(ScanLine** l)
    {
        std::fill(plane.begin(), plane.end(), 0xEE);
        record = ScanLine{plane.data(), 0};
        *l = &record;
        return 0;
    }
    static int putscan(ScanLine* l)
    {
        lines.emplace_back(l[0].data, l[0].data + plane.size());
        return 0;
    }
    static OutputModule module(size_t bytes)
    {
        lines.clear();
        plane.assign(bytes, 0);
        OutputModule m{};
        m.qrnout_newscan = newscan;
        m.qrnout_putscan = putscan;
        return m;
    }
};
std::vector<std::vector<unsigned char>> Recorded::lines;
std::vector<unsigned char> Recorded::plane;
ScanLine Recorded::record;

} // namespace

TEST(LineSampling, ContoneLinesAreStoredByTheirMapping)
{
    const unsigned char src[4] = {0, 100, 254, 255};
    unsigned char out[4];
    ScanLine line{out, 0};
    struct Case
    {
        dotsim::TransferMapping mapping;
        int mirror;
        unsigned char expected[4];
    };
    // clang-format off
    const Case cases[] = {
        {{1, 0, 0}, 0, {0, 100, 254, 255}},
        {{1, 0, 1}, 0, {255, 155, 0, 0}},
        {{2, -10, 2}, 0, {0, 190, 255, 255}},
        {{1, 0, 0}, 1, {255, 254, 100, 0}},
    };
    // clang-format on
    for (const Case& c : cases) {
        dotsim::storePlaneLine(&line, src, 4, c.mapping, c.mirror);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(out[i], c.expected[i]) << c.mapping.mode << "/" << i;
    }
}

TEST(LineSampling, OneBitLinesMoveTheFirstPixelToBitZeroAndKeepTheirWidth)
{
    const unsigned char src[2] = {0x80, 0xFF}; // pixel 0 set, pixels 8..15 set
    unsigned char out[8];
    ScanLine line{out, 0};
    dotsim::SamplingState state;
    dotsim::resetLineState(&state);
    dotsim::storeBitLine(&line, src, 13, 1, 0, 0);
    EXPECT_EQ(out[0], 0x01);
    EXPECT_EQ(out[1], 0x1F); // the 13-bit line keeps five pixels of the second byte
    EXPECT_EQ(line.inked, 1);
    dotsim::storeBitLine(&line, src, 13, 1, 1, 0);
    EXPECT_EQ(out[0], 0xFE);
    EXPECT_EQ(out[1], 0x00);
    EXPECT_EQ(out[2], 0x00); // padding stays clear when inverted
}

TEST(LineSampling, AMirroredOneBitLineIsTurnedPixelByPixelWithinItsWidth)
{
    // 13 pixels, 0 and 9 set (first pixel in the top bit): mirrored, pixel x
    // becomes 12 - x, so 12 and 3 are set and nothing moves by the padding.
    const unsigned char src[2] = {0x80, 0x40};
    unsigned char out[8];
    ScanLine line{out, 0};
    dotsim::SamplingState state;
    dotsim::resetLineState(&state);
    dotsim::storeBitLine(&line, src, 13, 1, 0, 1);
    EXPECT_EQ(out[0], 0x08);
    EXPECT_EQ(out[1], 0x10);
    // Inverted and mirrored: every pixel but 12 and 3, none beyond the width.
    dotsim::storeBitLine(&line, src, 13, 1, 1, 1);
    EXPECT_EQ(out[0], 0xF7);
    EXPECT_EQ(out[1], 0x0F);
    EXPECT_EQ(out[2], 0x00);
}

TEST(LineSampling, BlankTailClearsOnlyLinesFromTheLimitOn)
{
    dotsim::ScanLineBlock block;
    ASSERT_EQ(dotsim::allocateScanLineBlock(&block, 1, 10, 2), 0);
    auto fill = [&] {
        for (int l = 0; l < 10; ++l)
            std::memset(block.at(l, 0)->data, 0xAB, 8);
    };
    struct Case
    {
        int first, limit, clearedFrom;
    };
    // clang-format off
    const Case cases[] = {{100, 200, 10}, {100, 104, 4}, {100, 50, 0}, {100, 0, 10}};
    // clang-format on
    for (const Case& c : cases) {
        fill();
        ASSERT_EQ(dotsim::blankTail(&block, 8, 1, c.first, 10, c.limit), 0);
        for (int l = 0; l < 10; ++l)
            EXPECT_EQ(block.at(l, 0)->data[0], l >= c.clearedFrom ? 0 : 0xAB) << c.limit << "/" << l;
    }
    dotsim::freeScanLineBlock(&block);
}

TEST(LineSampling, HandOverPlacesLinesAtTheirOffset)
{
    dotsim::ScanLineBlock block;
    ASSERT_EQ(dotsim::allocateScanLineBlock(&block, 1, 1, 4), 0);
    unsigned char* line = block.at(0, 0)->data;
    line[0] = 0xF8; // pixels 3..7
    line[1] = 0x01; // pixel 8
    // One bit, offset -3: the first three pixels are dropped.
    OutputModule m = Recorded::module(2);
    ASSERT_EQ(dotsim::handOverOneBit(&block, 1, &m, 1, -3, 16, 0, 0, 16), 0);
    ASSERT_EQ(Recorded::lines.size(), 1u);
    EXPECT_EQ(Recorded::lines[0][0], 0x3F);
    EXPECT_EQ(Recorded::lines[0][1], 0x00);
    // Offset 4 moves them up, cut at the module's width.
    m = Recorded::module(2);
    ASSERT_EQ(dotsim::handOverOneBit(&block, 1, &m, 1, 4, 16, 0, 0, 12), 0);
    EXPECT_EQ(Recorded::lines[0][0], 0x80);
    EXPECT_EQ(Recorded::lines[0][1], 0x0F);
    // Contone: a positive offset clears the bytes before the line.
    std::memcpy(line, "\x01\x02\x03\x04", 4);
    m = Recorded::module(6);
    ASSERT_EQ(dotsim::handOverContone(&block, 1, &m, 1, 2, 4, 6), 0);
    EXPECT_EQ(Recorded::lines[0], (std::vector<unsigned char>{0, 0, 1, 2, 3, 4}));
    m = Recorded::module(3);
    ASSERT_EQ(dotsim::handOverContone(&block, 1, &m, 1, -1, 4, 3), 0);
    EXPECT_EQ(Recorded::lines[0], (std::vector<unsigned char>{2, 3, 4}));
    dotsim::freeScanLineBlock(&block);
}

TEST(LineSampling, ContoneHandOverLeavesPaperAroundTheImageInARecordTheModuleDidNotClear)
{
    // The module hands out its record as it left it (0xEE): whatever of the
    // record the image does not cover is paper, on either side.
    dotsim::ScanLineBlock block;
    ASSERT_EQ(dotsim::allocateScanLineBlock(&block, 1, 1, 4), 0);
    std::memcpy(block.at(0, 0)->data, "\x01\x02\x03\x04", 4);
    struct Case
    {
        int offset, recordBytes;
        std::vector<unsigned char> record;
    };
    // clang-format off
    const Case cases[] = {
        {2, 8,  {0, 0, 1, 2, 3, 4, 0, 0}},
        {0, 6,  {1, 2, 3, 4, 0, 0}},
        {-1, 5, {2, 3, 4, 0, 0}},
        {2, 6,  {0, 0, 1, 2, 3, 4}}, // the record just holds the image
    };
    // clang-format on
    for (const Case& c : cases) {
        OutputModule m = Recorded::module(size_t(c.recordBytes));
        ASSERT_EQ(dotsim::handOverContone(&block, 1, &m, 1, c.offset, 4, c.recordBytes), 0);
        ASSERT_EQ(Recorded::lines.size(), 1u);
        EXPECT_EQ(Recorded::lines[0], c.record) << c.offset << "/" << c.recordBytes;
    }
    dotsim::freeScanLineBlock(&block);
}

TEST(LineSampling, OneBitHandOverKeepsThePixelsBetweenTheClipsThatTheRecordHolds)
{
    struct Case
    {
        const char* what;
        int offset, width, leftClip, rightClip, moduleBits;
        std::vector<unsigned char> line, record;
    };
    // clang-format off
    const Case cases[] = {
        {"copied at offset 0, padding cleared", 0, 13, 0, 13, 16, {0xFF, 0xFF}, {0xFF, 0x1F}},
        {"wider than the page at offset 0",     0, 24, 0, 12, 12, {0xFF, 0xFF, 0xFF}, {0xFF, 0x0F}},
        {"shifted down by 3",                  -3, 16, 0, 16, 16, {0xF8, 0x01}, {0x3F, 0x00}},
        {"shifted down by a byte",             -8, 16, 0, 16, 16, {0x00, 0x5A}, {0x5A, 0x00}},
        {"shifted down, right clip inside",    -4, 16, 0, 10, 16, {0xFF, 0xFF}, {0xFF, 0x03}},
        {"shifted up by 3 within a byte",       3,  8, 0, 16, 16, {0xFF}, {0xF8, 0x07}},
        {"shifted up, left clip",               2,  8, 4, 16, 16, {0xFF}, {0xF0, 0x03}},
        {"moved a byte, right clip inside",     8, 16, 0, 20, 24, {0xFF, 0xFF}, {0x00, 0xFF, 0x0F}},
        {"moved and shifted, right clip",      12, 16, 0, 22, 24, {0xFF, 0xFF}, {0x00, 0xF0, 0x3F}},
        {"cut at the record",                   4, 16, 0, 12, 12, {0xF8, 0x01}, {0x80, 0x0F}},
    };
    // clang-format on
    for (const Case& c : cases) {
        dotsim::ScanLineBlock block;
        ASSERT_EQ(dotsim::allocateScanLineBlock(&block, 1, 1, 4), 0);
        std::memcpy(block.at(0, 0)->data, c.line.data(), c.line.size());
        // The module's record holds exactly its pixels: a byte written
        // past it is a fault the sanitizer reports.
        OutputModule m = Recorded::module(c.record.size());
        ASSERT_EQ(dotsim::handOverOneBit(&block, 1, &m, 1, c.offset, c.width, c.leftClip, c.rightClip, c.moduleBits), 0)
            << c.what;
        ASSERT_EQ(Recorded::lines.size(), 1u) << c.what;
        EXPECT_EQ(Recorded::lines[0], c.record) << c.what;
        dotsim::freeScanLineBlock(&block);
    }
}

TEST(LineSampling, VerticalStepsRepeatOrSkipInputLines)
{
    ScratchFolder scratch;
    const std::string file = scratch.file("rows.tif");
    jobroad::writeSeparation(file, 8, 6, [](int, int y) { return 10 * (y + 1); });
    struct Case
    {
        double step1;
        std::vector<int> rows; // input row of each output line
    };
    const Case cases[] = {{0.5, {0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5}}, {2.0, {0, 2, 4}}, {1.0, {0, 1, 2, 3, 4, 5}}};
    for (const Case& c : cases) {
        dotsim::ProofJob job;
        dotsim::initProofJob(&job);
        job.linearOptimisation = true;
        job.separationCount = 1;
        job.inputWidth = 8;
        job.inputHeight = 6;
        job.step1 = c.step1;
        job.outputImageWidth = 8;
        job.outputImageHeight = int(c.rows.size());
        job.transfers.emplace_back();
        ASSERT_EQ(dotsim::openTransfer(file.c_str(), &job.transfers.back()), 0);
        job.screens.resize(1);
        dotsim::fillColourScreen(&job.screens[0], 300, 300, 600, "q", 0, "", 8, "_inkjet");
        for (int i = 0; i < 257; ++i)
            job.screens[0].transfer[i] = (unsigned char)i;
        dotsim::LineBuffers buffers;
        dotsim::LineBufferShape shape;
        shape.separations = 1;
        shape.lineWidth = shape.inputWidth = shape.outputWidth = 8;
        ASSERT_EQ(dotsim::allocateLineBuffers(&buffers, shape, 1), 0);
        dotsim::ScanLineBlock block;
        ASSERT_EQ(dotsim::allocateScanLineBlock(&block, 1, dotsim::kScanLinesPerBlock, 4), 0);
        dotsim::SamplingState state;
        dotsim::resetLineState(&state);
        const int n = dotsim::contoneBlock(&job, &block, 0, &buffers, &state);
        ASSERT_EQ(n, int(c.rows.size())) << c.step1;
        for (int l = 0; l < n; ++l)
            EXPECT_EQ(block.at(l, 0)->data[3], 10 * (c.rows[size_t(l)] + 1)) << c.step1 << "/" << l;
        dotsim::freeScanLineBlock(&block);
        dotsim::freeLineBuffers(&buffers);
        job.screens.clear(); // never set up
        dotsim::releaseProofJob(&job);
    }
}

TEST(LineSampling, ReadingAnEarlierOneBitLineFails)
{
    ScratchFolder scratch;
    LineRecorder recorder;
    const std::string file = scratch.file("bits.tif");
    jobroad::writeSeparation(file, 16, 4, [](int, int) { return 0; });
    dotsim::InputTransfer t;
    ASSERT_EQ(dotsim::openTransfer(file.c_str(), &t), 0);
    unsigned char out[16];
    ScanLine line{out, 0};
    ASSERT_EQ(dotsim::readBitLine(t, 2, &line, 16, 1, 0, 0), 1);
    EXPECT_EQ(dotsim::readBitLine(t, 1, &line, 16, 1, 0, 0), -1);
    EXPECT_TRUE(recorder.saw("Line number 1, bottom 2\n"));
    EXPECT_EQ(dotsim::readBitLine(t, 9, &line, 16, 1, 0, 0), 2); // past the end: no error
    dotsim::releaseTransfer(&t);
}
