// Line buffers of a page: counts, sizes, clearing and refused sizes.
#include "dotsim/LineBuffers.h"
#include "dotsim/OutputJob.h"
#include "dotsim/OutputModule.h"

#include "OutputFixtures.h"

#include <cstring>

TEST(LineBuffers, UnsampledLinesFollowTheInputDepth)
{
    struct Case
    {
        int bits;
        double ratio;
        int separations, width;
        size_t entries, words;
        int flag;
    } cases[] = {
        {1, 2.7, 4, 100, 4, 5, 1}, // ratio + 2 lines of one-bit input, flags set
        {1, 1.0, 1, 32, 3, 2, 1},
        {8, 2.7, 4, 100, 4, 26, 0}, // one per separation
        {8, 1.0, 6, 3, 6, 2, 0},
    };
    for (const Case& c : cases) {
        dotsim::LineBufferShape shape;
        shape.bitsPerSample = c.bits;
        shape.verticalRatio = c.ratio;
        shape.separations = c.separations;
        shape.lineWidth = c.width;
        shape.jobCase = c.bits == 1 ? 1 : 3;
        shape.outputWidth = 50;
        shape.inputWidth = c.width;
        dotsim::LineBuffers b;
        ASSERT_EQ(dotsim::allocateLineBuffers(&b, shape, 4), 0) << c.bits << " " << c.ratio;
        ASSERT_EQ(b.unsampled.size(), c.entries) << c.bits << " " << c.ratio;
        EXPECT_EQ(b.unsampledStorage.size(), c.entries * c.words);
        for (const auto& u : b.unsampled)
            EXPECT_EQ(u.hasData, c.flag);
        EXPECT_EQ(b.input.size(), size_t(c.separations));
        EXPECT_EQ(b.output.size(), 4u);
        EXPECT_TRUE(b.intermediate.empty());
        // Intensity width: the output width for one-bit input cases, else the input width.
        const size_t width = c.bits == 1 ? 50 : size_t(c.width);
        EXPECT_EQ(b.outputStorage.size(), 4 * ((width + 3) / 4 * 4 + 32));
        EXPECT_EQ(dotsim::freeLineBuffers(&b), 0);
        EXPECT_TRUE(b.unsampled.empty());
    }
}

TEST(LineBuffers, DoubleSetUpAddsTheIntermediateLines)
{
    dotsim::LineBufferShape shape;
    shape.separations = 3;
    shape.lineWidth = shape.inputWidth = 10;
    shape.intermediateColours = 7;
    dotsim::LineBuffers b;
    ASSERT_EQ(dotsim::allocateLineBuffersDouble(&b, shape, 4), 0);
    EXPECT_EQ(b.intermediate.size(), 7u);
    EXPECT_EQ(b.intermediate[1].data - b.intermediate[0].data, 12 + 32);
    // The single form frees the sets it allocates; the double form the
    // intermediate set as well.
    EXPECT_EQ(dotsim::freeLineBuffers(&b), 0);
    EXPECT_TRUE(b.unsampled.empty() && b.input.empty() && b.output.empty());
    EXPECT_TRUE(b.unsampledStorage.empty() && b.inputStorage.empty() && b.outputStorage.empty());
    EXPECT_EQ(b.intermediate.size(), 7u);
    EXPECT_EQ(dotsim::freeLineBuffersDouble(&b), 0);
    EXPECT_TRUE(b.intermediate.empty());
    EXPECT_TRUE(b.intermediateStorage.empty());
    EXPECT_EQ(dotsim::freeLineBuffersDouble(nullptr), 0);
}

TEST(LineBuffers, SizesBeyondReasonAreRefusedNotAllocated)
{
    outputtest::LineRecorder lines;
    dotsim::LineBufferShape shape;
    shape.bitsPerSample = 1;
    shape.verticalRatio = 1e12;
    shape.lineWidth = 100;
    dotsim::LineBuffers b;
    EXPECT_EQ(dotsim::allocateLineBuffers(&b, shape, 4), -1);
    EXPECT_TRUE(lines.saw("probably not enough memory ?!"));
    shape.verticalRatio = 1;
    shape.separations = 1 << 20;
    shape.jobCase = 3;
    shape.inputWidth = 1 << 20;
    EXPECT_EQ(dotsim::allocateLineBuffers(&b, shape, 4), -1);
    EXPECT_TRUE(lines.saw("Error while allocating input intensity buffers"));
    dotsim::ScanLineBlock block;
    EXPECT_EQ(dotsim::allocateScanLineBlock(&block, 4, 125, size_t(1) << 40), -1);
    EXPECT_EQ(dotsim::allocateScanLineBlock(&block, 0, 125, 10), -1);
    EXPECT_TRUE(lines.saw("Error while allocating buffer of 125, 0 elements of array"));
}

TEST(LineBuffers, EachFailedAllocationSaysWhichBuffersFailed)
{
    struct Case
    {
        const char* what;
        int bits, separations, lineWidth;
        double ratio;
        std::vector<const char*> lines;
    } cases[] = {
        {"unsampled array",
         1,
         4,
         100,
         1e12,
         {"Error while allocating buffer for unsampled data \n", "probably not enough memory ?!"}},
        {"unsampled buffers",
         1,
         4,
         1 << 20,
         1e5,
         {"Error while allocating buffer of element 0  \n\n", "probably not enough memory ?!"}},
        {"8-bit array", 8, -1, 100, 1, {"Error while allocating temp buffer\n", "probably not enough memory ?!"}},
        {"8-bit buffers", 8, 5, 1 << 30, 1, {"Error while allocating buffer \n", "probably not enough memory ?!"}},
        {"intensity array",
         1,
         -1,
         100,
         1,
         {"Error while allocating array of intensity buffers", "Error while allocating input intensity buffers"}},
    };
    for (const Case& c : cases) {
        outputtest::LineRecorder lines;
        dotsim::LineBufferShape shape;
        shape.bitsPerSample = c.bits;
        shape.separations = c.separations;
        shape.lineWidth = c.lineWidth;
        shape.verticalRatio = c.ratio;
        shape.jobCase = 0;
        shape.outputWidth = 100;
        dotsim::LineBuffers b;
        EXPECT_EQ(dotsim::allocateLineBuffers(&b, shape, 4), -1) << c.what;
        for (const char* line : c.lines)
            EXPECT_TRUE(lines.saw(line)) << c.what << ": " << line;
        EXPECT_TRUE(b.unsampled.empty()) << c.what;
    }
}

TEST(LineBuffers, ScanLineBlockClearsEveryLineAndFlag)
{
    dotsim::ScanLineBlock block;
    ASSERT_EQ(dotsim::allocateScanLineBlock(&block, 3, dotsim::kScanLinesPerBlock, 5), 0);
    ASSERT_EQ(block.lines.size(), 375u);
    for (const ScanLine& l : block.lines)
        EXPECT_EQ(l.inked, 1);
    EXPECT_EQ(block.at(1, 0)->data - block.at(0, 2)->data, 5 * 4 + 32);
    EXPECT_EQ(block.at(0, 0)->data - block.storage.data(), 16);
    for (ScanLine& l : block.lines)
        std::memset(l.data, 0xFF, 20);
    dotsim::clearScanLineBlock(&block);
    for (const ScanLine& l : block.lines) {
        EXPECT_EQ(l.inked, 0);
        for (int i = 0; i < 20; ++i)
            ASSERT_EQ(l.data[i], 0);
    }
    dotsim::freeScanLineBlock(&block);
    EXPECT_TRUE(block.lines.empty());
}

TEST(LineBuffers, FreeingTheOutputJobWipesItAndUnloadsTheModule)
{
    OutputJob job;
    std::memset(&job, 0, sizeof job);
    std::strcpy(job.pdfOpenPassword, "secret");
    job.outputFile = strdup("/x/y.tif");
    OutputModule module{};
    module.word0 = 2;
    EXPECT_EQ(dotsim::freeOutputJob(&job, &module), 0);
    EXPECT_EQ(job.outputFile, nullptr);
    EXPECT_EQ(job.pdfOpenPassword[0], '\0');
    EXPECT_EQ(module.word0, 0);
    EXPECT_EQ(dotsim::freeOutputJob(nullptr, nullptr), 0);
}
