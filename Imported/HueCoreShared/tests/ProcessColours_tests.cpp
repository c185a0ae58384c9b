#include "Imported/HueCoreShared/ProcessColours.h"
#include "Imported/HueCoreShared/ProcessProfiles.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

double distance(const double* a, const double* b)
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

} // namespace

TEST(ProcessColours, RoundTripKeepsPrintableColoursAndMovesOthers)
{
    TProc* proc = TCMS_ProcDBNew("crom_offs");
    ASSERT_TRUE(proc);
    // A mid grey prints; a red far beyond any offset ink does not.
    const double lab[6] = {50, 0, 0, 50, 120, 0};
    double back[6] = {};
    ASSERT_EQ(TCMS_ProcLabRoundTrip(proc, lab, 2, back, nullptr), 0);
    EXPECT_LT(distance(lab, back), 2.0);
    EXPECT_GT(distance(lab + 3, back + 3), 20.0);

    // With every channel held at no ink only the paper remains.
    double paper[3] = {};
    ASSERT_EQ(TCMS_ProcLabRoundTrip(proc, lab, 1, paper, "----"), 0);
    EXPECT_GT(paper[0], 90.0);
    TCMS_ProcKill(proc);
}

TEST(ProcessColours, RoundTripRefusesMissingProcessOrBuffers)
{
    const double lab[3] = {50, 0, 0};
    double back[3];
    EXPECT_EQ(TCMS_ProcLabRoundTrip(nullptr, lab, 1, back, nullptr), -1);
    TProc* proc = TCMS_ProcDBNew("crom_offs");
    EXPECT_EQ(TCMS_ProcLabRoundTrip(proc, nullptr, 1, back, nullptr), -1);
    EXPECT_EQ(TCMS_ProcLabRoundTrip(proc, lab, -1, back, nullptr), -1);
    TCMS_ProcKill(proc);
}
