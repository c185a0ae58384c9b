// Input transfers and the geometry of a page: resolutions, steps, output
// size, ink mapping, centring and fitting.
#include "dotsim/ColorConversion.h"
#include "dotsim/InputTransfers.h"
#include "dotsim/LineSampling.h"
#include "dotsim/OutputJob.h"

#include "JobRoadFixtures.h"

#include "Imported/intake/Intake.h"
#include "Imported/tessalinticket/TessalinTicket.h"

#include <cstring>

namespace {

using outputtest::LineRecorder;
using outputtest::ScratchFolder;

OutputJob outputJob(double resolution)
{
    OutputJob s;
    std::memset(&s, 0, sizeof s);
    s.resolution = resolution;
    s.bitsPerSample = 8;
    s.outputKind = 3;
    return s;
}

int flat(int, int) { return 100; }

} // namespace

TEST(InputTransfers, MappingFollowsTheDotValues)
{
    struct Case
    {
        int d0, d100, invert, rc, mode;
        double scale, offset;
    };
    // clang-format off
    const Case cases[] = {
        {0,   255, 0, 0,  0, 1, 0},     {0,   255, 1, 0,  1, 1, 0},
        {0,   254, 0, 0,  0, 1, 0},     {255, 0,   0, 0,  1, 1, 0},
        {255, 0,   1, 0,  0, 1, 0},     {254, 0,   0, 0,  1, 1, 0},
        {10,  10,  0, -1, 0, 1, 0},     {0,   127, 0, 0,  2, 2, 0},
        {50,  100, 0, 0,  2, 5, -255},  {100, 50,  1, 0,  2, 5, -255},
    };
    // clang-format on
    for (const Case& c : cases) {
        dotsim::TransferMapping m;
        EXPECT_EQ(dotsim::transferMapping(&m, c.d0, c.d100, c.invert), c.rc) << c.d0 << "/" << c.d100;
        if (c.rc != 0)
            continue;
        EXPECT_EQ(m.mode, c.mode) << c.d0 << "/" << c.d100 << "/" << c.invert;
        EXPECT_DOUBLE_EQ(m.scale, c.scale) << c.d0 << "/" << c.d100;
        EXPECT_DOUBLE_EQ(m.offset, c.offset) << c.d0 << "/" << c.d100;
    }
}

TEST(InputTransfers, SizeAndResolutionsComeFromTheFile)
{
    ScratchFolder scratch;
    const std::string file = scratch.file("sep.tif");
    jobroad::writeSeparation(file, 60, 30, flat, 300, 600);
    dotsim::InputTransfer t;
    ASSERT_EQ(dotsim::openTransfer(file.c_str(), &t), 0);
    ASSERT_NE(t.producer, nullptr);
    dotsim::TransferSize size;
    ASSERT_EQ(dotsim::transferSize(t, &size), 0);
    EXPECT_EQ(size.width, 60);
    EXPECT_EQ(size.height, 30);
    EXPECT_DOUBLE_EQ(size.resolutionX, 300.0);
    EXPECT_DOUBLE_EQ(size.resolutionY, 600.0);
    EXPECT_EQ(size.bitsPerSample, 8);
    int lineByLine = 0, d0 = -1, d100 = -1;
    ASSERT_EQ(dotsim::transferKind(t, &lineByLine), 0);
    EXPECT_EQ(lineByLine, 1);
    EXPECT_EQ(dotsim::dotValues(t, &d0, &d100), 0);
    EXPECT_EQ(d0, 0);
    EXPECT_EQ(d100, 255);
    dotsim::releaseTransfer(&t);
    EXPECT_EQ(t.producer, nullptr);
    // No file name: an empty separation, not an error.
    ASSERT_EQ(dotsim::openTransfer(nullptr, &t), 0);
    EXPECT_EQ(t.producer, nullptr);
    EXPECT_EQ(dotsim::openTransfer(scratch.file("missing.tif").c_str(), &t), -1);
}

// The page geometry keeps the plane's bit-order byte as the job's flag: 1,
// since the lines of a one-bit file arrive with the first pixel in the most
// significant bit whatever the file's fill order, and the job's lines want
// it in bit 0. A line read with the flag holds pixel x in bit x % 8.
TEST(InputTransfers, TheJobKeepsThePlanesBitOrderByte)
{
    ScratchFolder scratch;
    // Pixels 0, 3 and 9 inked of 12.
    const auto row = [](int, unsigned char* dots) {
        for (int x = 0; x < 12; ++x)
            dots[x] = x == 0 || x == 3 || x == 9;
    };
    for (const int fillOrder : {FILLORDER_MSB2LSB, FILLORDER_LSB2MSB}) {
        const std::string file = scratch.file("bits" + std::to_string(fillOrder) + ".tif");
        jobroad::writeBitSeparationLines(file, 12, 4, row, 300, fillOrder);
        dotsim::InputTransfer t;
        ASSERT_EQ(dotsim::openTransfer(file.c_str(), &t), 0);
        ASSERT_EQ(t.producer->ImageInfo().planes.size(), 1u);
        EXPECT_EQ(t.producer->ImageInfo().planes[0].bitOrder, 1) << fillOrder;
        dotsim::TransferSize size;
        ASSERT_EQ(dotsim::transferSize(t, &size), 0);
        EXPECT_EQ(size.bitsPerSample, 1);
        EXPECT_EQ(size.bitOrder, 1) << fillOrder;

        dotsim::ProofJob job;
        job.transfers.push_back(t);
        OutputJob s = outputJob(300);
        s.bitsPerSample = 1;
        ASSERT_EQ(dotsim::fitPageGeometry(&job, &s, true), 0);
        EXPECT_EQ(job.bitOrder, 1) << fillOrder;
        EXPECT_EQ(job.jobCase, 0);
        dotsim::SamplingState state;
        dotsim::resetLineState(&state); // as a page starts
        unsigned char out[8] = {};
        ScanLine line{out, 0};
        ASSERT_EQ(dotsim::readBitLine(job.transfers[0], 0, &line, 12, job.bitOrder, 0, 0), 1);
        EXPECT_EQ(out[0], 0x09) << fillOrder; // pixels 0 and 3
        EXPECT_EQ(out[1], 0x02) << fillOrder; // pixel 9
        dotsim::releaseProofJob(&job);
    }
}

TEST(InputTransfers, FileWithoutPhysicalSizeIsAnErrorNotADivisionByZero)
{
    ScratchFolder scratch;
    LineRecorder lines;
    const std::string file = scratch.file("nounit.tif");
    jobroad::writeSeparation(file, 20, 10, flat, 300, 300, RESUNIT_NONE);
    dotsim::InputTransfer t;
    ASSERT_EQ(dotsim::openTransfer(file.c_str(), &t), 0);
    dotsim::TransferSize size;
    EXPECT_EQ(dotsim::transferSize(t, &size), -1);
    EXPECT_TRUE(lines.saw("has no physical size (unit 0)"));

    dotsim::ProofJob job;
    job.transfers.push_back(t);
    OutputJob s = outputJob(300);
    EXPECT_EQ(dotsim::setUpPageGeometry(&job, &s, true), -1);
    EXPECT_TRUE(lines.saw("Error occured while getting the separation dimensions"));
    dotsim::releaseProofJob(&job);
}

TEST(InputTransfers, LineStepFollowsTheResolutionOfTheHeight)
{
    struct Case
    {
        float dpiX, dpiY;
        double step1, step2;
        int lines, width;
    };
    // clang-format off
    const Case cases[] = {
        {300, 600, 2.0, 1.0, 50, 80},   // lines at 600 dpi: two input lines per output line
        {600, 300, 1.0, 2.0, 100, 40},
        {600, 600, 2.0, 2.0, 50, 40},   // half the size on a 300 dpi proofer
        {300, 300, 1.0, 1.0, 100, 80},
    };
    // clang-format on
    ScratchFolder scratch;
    for (const Case& c : cases) {
        const std::string file = scratch.file("g.tif");
        jobroad::writeSeparation(file, 80, 100, flat, c.dpiX, c.dpiY);
        dotsim::ProofJob job;
        dotsim::initProofJob(&job);
        job.transfers.emplace_back();
        ASSERT_EQ(dotsim::openTransfer(file.c_str(), &job.transfers.back()), 0);
        OutputJob s = outputJob(300);
        // Screens are not loaded without output colours: the geometry is
        // complete before that step fails.
        dotsim::setUpPageGeometry(&job, &s, true);
        EXPECT_DOUBLE_EQ(job.step1, c.step1) << c.dpiX << "x" << c.dpiY;
        EXPECT_DOUBLE_EQ(job.step2, c.step2) << c.dpiX << "x" << c.dpiY;
        EXPECT_EQ(job.outputImageHeight, c.lines) << c.dpiX << "x" << c.dpiY;
        EXPECT_EQ(job.outputImageWidth, c.width) << c.dpiX << "x" << c.dpiY;
        EXPECT_EQ(job.jobCase, 3);
        EXPECT_EQ(job.algorithm, c.step1 == 1.0 ? TESSALIN_ALGORITHM_FAST : TESSALIN_ALGORITHM_ACCURATE);
        dotsim::releaseProofJob(&job);
    }
}

TEST(InputTransfers, CentringPlacesTheJobOnTheSheet)
{
    LineRecorder lines;
    OutputJob s = outputJob(300);
    s.paperUnit = 2; // inches
    s.paperWidth = 4;
    s.paperHeight = 3;
    s.paperSupply = 1;
    dotsim::ProofJob job;
    job.outputImageWidth = 1000;
    job.outputImageHeight = 500;
    dotsim::centreJob(&job, s);
    EXPECT_EQ(job.leftOffset, 100);
    EXPECT_EQ(job.topOffset, 200);
    // Roll fed: no top offset; too wide: clipped with the warning.
    s.paperSupply = 0;
    job.outputImageWidth = 1300;
    dotsim::centreJob(&job, s);
    EXPECT_EQ(job.topOffset, 0);
    EXPECT_EQ(job.leftOffset, 0);
    EXPECT_TRUE(lines.saw(" WARNING : job is too wide to fit on proofer"));
}

TEST(InputTransfers, FittingScalesToThePrintableArea)
{
    struct Case
    {
        int supply, unit;
        double paperWidth, paperHeight;
        double scale;
    };
    // Job 254 x 127 mm at 100 dpi (1000 x 500 pixels).
    // clang-format off
    const Case cases[] = {
        {1, 0, 300, 200, 100.0},                         // sheet fed, fits: not scaled
        {0, 0, 509, 0, 100.0 * 508 / 255},               // roll fed, narrower: scaled up to the width
        {1, 1, 12.8, 30, 100.0 * 127 / 255},             // centimetres are fitted in millimetres
        {1, 0, 600, 64.5, 100.0 * 63.5 / 128},           // the height decides
    };
    // clang-format on
    for (const Case& c : cases) {
        OutputJob s = outputJob(100);
        s.outputKind = 2;
        s.paperSupply = c.supply;
        s.paperUnit = c.unit;
        s.paperWidth = c.paperWidth;
        s.paperHeight = c.paperHeight;
        dotsim::ProofJob job;
        job.outputImageWidth = 1000;
        job.outputImageHeight = 500;
        ASSERT_EQ(dotsim::fitJob(&job, s), 0);
        EXPECT_NEAR(job.scale1, c.scale, 1e-9) << c.paperWidth;
        EXPECT_DOUBLE_EQ(job.scale2, job.scale1);
    }
    // The paper of the job itself: nothing to fit on.
    OutputJob s = outputJob(100);
    s.outputKind = 2;
    char job[] = "job";
    s.paperName = job;
    dotsim::ProofJob j;
    j.scale1 = 50;
    EXPECT_EQ(dotsim::fitJob(&j, s), 0);
    EXPECT_DOUBLE_EQ(j.scale1, 100.0);
}

TEST(InputTransfers, PrinterOutputFitsTheRegisteredImageableArea)
{
    ScratchFolder scratch;
    LineRecorder lines;
    std::ofstream(scratch.file("printers.ini")) << "[Proofer 1]\nshare = P1\nimageable = 127.5 x 600\n[Bare]\n";
    ::setenv("ZQ_PRINTER_REGISTRY", scratch.file("printers.ini").c_str(), 1);
    OutputJob s = outputJob(100);
    s.outputKind = 8;
    s.paperSupply = 1;
    std::strcpy(s.deviceName, "Proofer 1");
    dotsim::ProofJob job;
    job.outputImageWidth = 1000; // 254 mm
    job.outputImageHeight = 500;
    ASSERT_EQ(dotsim::fitJob(&job, s), 0);
    EXPECT_NEAR(job.scale1, 100.0 * 126.5 / 255, 1e-9);
    std::strcpy(s.deviceName, "Bare");
    EXPECT_EQ(dotsim::fitJob(&job, s), -1);
    EXPECT_TRUE(lines.saw("Error : cannot get the imageable area for printer Bare"));
    ::unsetenv("ZQ_PRINTER_REGISTRY");
}
