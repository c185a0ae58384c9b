#include "Imported/HueCoreShared/ProcessColours.h"
#include "Imported/HueCoreShared/ProcessProfiles.h"

#include <gtest/gtest.h>

#include <lcms2.h>

#include <cmath>
#include <cstdint>
#include <vector>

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

namespace {

// FNV-1a over a tag's bytes as the profile stores them.
uint64_t tagDigest(cmsHPROFILE profile, cmsTagSignature tag)
{
    const cmsUInt32Number size = cmsReadRawTag(profile, tag, nullptr, 0);
    std::vector<unsigned char> bytes(size);
    if (size == 0 || cmsReadRawTag(profile, tag, bytes.data(), size) != size)
        return 0;
    uint64_t h = 1469598103934665603ull;
    for (unsigned char b : bytes)
        h = (h ^ b) * 1099511628211ull;
    return h;
}

} // namespace

TEST(ProcessColours, BuiltInProfilesKeepTheirTablesByteForByte)
{
    // The ink model's tables of the built-in processes, pinned: their
    // sampling may be shared out over threads, never changed.
    const struct
    {
        const char* name;
        uint64_t toLab, fromLab;
    } cases[] = {
        {"crom_offs", 0x855d943a87712541ull, 0xe2d0b54ecaa4280full},
        {"crom_offs_k", 0x123d11790e3a5805ull, 0xb08f21814b79263full},
        {"gray_cmy.icc", 0xb8408963b1e1ec9full, 0xfe0e9af72eb286ebull},
        {"cmykog", 0xbb61656990e2f0c8ull, 0xe61ad8e595ac0134ull},
    };
    for (const auto& c : cases) {
        TProc* proc = TCMS_ProcDBNew(c.name);
        ASSERT_TRUE(proc) << c.name;
        cmsHPROFILE profile = TCMS_ProcGetProfile(proc);
        ASSERT_TRUE(profile) << c.name;
        EXPECT_EQ(tagDigest(profile, cmsSigAToB0Tag), c.toLab) << c.name;
        EXPECT_EQ(tagDigest(profile, cmsSigBToA0Tag), c.fromLab) << c.name;
        TCMS_ProcKill(proc);
    }
}
