// Page fitting: a job cut to the proofer's paper, let through turned, or
// centred.
#include "dotsim/JobRun.h"

#include "OutputFixtures.h"

#include <cstdio>
#include <cstring>

namespace {

using outputtest::LineRecorder;

// Zeroes the settings first, so fields a row does not set, such as centerPage and the rotation
// mode, are off. Unit 0 goes with sizes in millimetres.
OutputJob outputJob(int kind, double resolution, double widthMm, double heightMm)
{
    OutputJob s;
    std::memset(&s, 0, sizeof s);
    s.outputKind = kind;
    s.resolution = resolution;
    s.paperUnit = 0;
    s.paperWidth = widthMm;
    s.paperHeight = heightMm;
    return s;
}

} // namespace

// At 300 dpi, 210 mm are 2480 pixels. The first row's 2600 are 120 too many, or 10.16 mm, reported
// as 11. Kind 4 is warned about but keeps its 2600. In the third row the image fits when turned,
// as its 1000 lines go across the paper. Centring repeats the top offset below: 50 + 1000 + 50 =
// 1100. In the last row 100 mm allow 1181 lines.
TEST(PageFitting, JobsAreCutToThePaperOrLetThrough)
{
    struct Case
    {
        int kind;
        double widthMm, heightMm;
        int left, top, imageWidth, imageHeight;
        bool centre;
        const char* rotation;
        int width, lines;
        const char* warning;
    };
    // clang-format off
    const Case cases[] = {
        {2,  210, 297, 0, 0,  2600, 1000, false, "", 2480, 1000, "Job width is bigger than paper width by 11 mm"},
        {4,  210, 297, 0, 0,  2600, 1000, false, "", 2600, 1000, "hence job is clipped"},
        {12, 210, 297, 0, 0,  2600, 1000, false, "minimal media consumption", 2600, 1000, ""},
        {2,  210, 297, 0, 50, 1000, 1000, true,  "", 1000, 1100, ""},
        {2,  210, 100, 0, 0,  1000, 2000, false, "", 1000, 1181, "Job height is bigger than paper height"},
    };
    // clang-format on
    for (const Case& c : cases) {
        LineRecorder lines;
        OutputJob s = outputJob(c.kind, 300, c.widthMm, c.heightMm);
        s.centerPage = c.centre;
        std::snprintf(s.vynRotationMode, sizeof s.vynRotationMode, "%s", c.rotation);
        dotsim::ProofJob job;
        job.leftOffset = c.left;
        job.topOffset = c.top;
        job.outputImageWidth = c.imageWidth;
        job.outputImageHeight = c.imageHeight;
        ASSERT_EQ(dotsim::fitPage(&job, s), 0);
        EXPECT_EQ(job.outputWidth, c.width) << c.kind << " " << c.widthMm;
        EXPECT_EQ(job.outputLineCount, c.lines) << c.kind << " " << c.heightMm;
        // An empty text stands for a row that must log no warning.
        if (*c.warning)
            EXPECT_TRUE(lines.saw(c.warning)) << c.warning;
        else
            EXPECT_FALSE(lines.saw("WAR")) << c.kind;
    }
}
