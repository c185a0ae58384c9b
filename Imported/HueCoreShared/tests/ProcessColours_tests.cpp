#include "Imported/HueCoreShared/ProcessColours.h"
#include "Imported/HueCoreShared/ProcessProfiles.h"
#include "Imported/HueCoreShared/InkModel.h"
#include "Imported/HueCoreShared/Library.h"
#include "Imported/HueCoreShared/SettingsFolderBuilder.h"

#include <gtest/gtest.h>

#include <lcms2.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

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

namespace {

// A library whose cms.ini names the given illuminant (none when empty).
struct LibraryWithIlluminant
{
    std::filesystem::path dir;
    TCMSLibraryPtr library;
    explicit LibraryWithIlluminant(const char* illuminant)
    {
        dir = std::filesystem::temp_directory_path()
              / ("procnew-" + std::to_string(::getpid()) + "-"
                 + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-" + illuminant);
        std::filesystem::remove_all(dir);
        std::string error;
        if (!huecore::buildColourSettings((dir / "cms").string(), (dir / "dgc").string(), &error))
            ADD_FAILURE() << error;
        if (*illuminant)
            std::ofstream(dir / "cms" / "cms.ini") << "illuminant=" << illuminant << "\n";
        library = TCMS_Init((dir / "cms").c_str(), (dir / "dgc").c_str(), nullptr, false, false);
    }
    ~LibraryWithIlluminant() { std::filesystem::remove_all(dir); }
};

} // namespace

TEST(ProcessColours, AProcessMadeThroughTheLibraryRefersToItsDefaultIlluminantsWhite)
{
    LibraryWithIlluminant d50(""), d65("1");
    ASSERT_TRUE(d50.library && d65.library);
    ASSERT_EQ(TCMS_GetDefaultIlluminant(d50.library), 0);
    ASSERT_EQ(TCMS_GetDefaultIlluminant(d65.library), 1);
    std::vector<TInk*> inks;
    for (const char* n : {"cyan", "magenta", "yellow", "black"})
        inks.push_back(TIDB_GetInk("process", n));
    char name[256] = {0};
    const auto make = [&](const TCMSLibraryPtr& library, int illuminant) {
        return TCMS_ProcNew(library, inks.data(), 4, 3, nullptr, name, 256, illuminant, true);
    };
    TProc* underD50 = make(d50.library, TCMS_GetDefaultIlluminant(d50.library));
    TProc* underD65 = make(d65.library, TCMS_GetDefaultIlluminant(d65.library));
    TProc* plain = TCMS_ProcNew(inks.data(), 4, 3, nullptr, name, 256, TCMS_IllumGetDefault());
    ASSERT_TRUE(underD50 && underD65 && plain);
    EXPECT_STRNE(name, "");

    // Cyan: under D50 as the plain process (D50 Lab); under D65 as that
    // colour taken to the D65 white.
    const double cyan[4] = {0.0, 1.0, 1.0, 1.0};
    double labPlain[3], lab50[3], lab65[3], lab65Asked[3];
    ASSERT_EQ(TCMS_ProcToLAB(plain, cyan, 1, labPlain, nullptr), 0);
    ASSERT_EQ(TCMS_ProcToLAB(underD50, cyan, 1, lab50, nullptr), 0);
    ASSERT_EQ(TCMS_ProcToLAB(underD65, cyan, 1, lab65, nullptr), 0);
    double d65White[3];
    TCMS_IllumGetXYZ(1, d65White);
    ASSERT_EQ(TCMS_ProcToLAB(plain, cyan, 1, lab65Asked, d65White), 0);
    EXPECT_LT(distance(labPlain, lab50), 1e-9);
    EXPECT_LT(distance(lab65, lab65Asked), 1e-9);
    EXPECT_GT(distance(lab50, lab65), 1.0);
    // Back from Lab each finds the same cyan; XYZ stays absolute.
    double back[4];
    ASSERT_EQ(TCMS_ProcFromLAB(underD65, lab65, 1, back, nullptr), 0);
    for (int k = 0; k < 4; ++k)
        EXPECT_NEAR(back[k], cyan[k], 0.02) << k;
    double xyz50[3], xyz65[3];
    ASSERT_EQ(TCMS_ProcToXYZ(underD50, cyan, 1, xyz50), 0);
    ASSERT_EQ(TCMS_ProcToXYZ(underD65, cyan, 1, xyz65), 0);
    EXPECT_LT(distance(xyz50, xyz65), 1e-9);

    // A wrong call makes nothing: no library, or the illuminant a missing
    // library answers.
    EXPECT_EQ(make(TCMSLibraryPtr(), 0), nullptr);
    EXPECT_EQ(make(d50.library, TCMS_GetDefaultIlluminant(TCMSLibraryPtr())), nullptr);
    for (TProc* p : {underD50, underD65, plain})
        TCMS_ProcKill(p);
    for (TInk* ink : inks)
        TInk_Kill(ink);
}

TEST(ProcessColours, AProcessMadeFromInksRefersToTheIlluminantItIsGiven)
{
    std::vector<TInk*> inks;
    for (const char* n : {"cyan", "magenta", "yellow", "black"})
        inks.push_back(TIDB_GetInk("process", n));
    char name[128] = {0};
    TProc* underD50 = TCMS_ProcNew(inks.data(), 4, 3, nullptr, name, 127, TCMS_IllumGetDefault());
    TProc* underD65 = TCMS_ProcNew(inks.data(), 4, 3, nullptr, name, 127, 1);
    // A process named by the caller is shared: it keeps its own white.
    TProc* named = TCMS_ProcNew(inks.data(), 4, 3, "crom_offs", name, 127, 1);
    TProc* shared = TCMS_ProcDBNew("crom_offs");
    ASSERT_TRUE(underD50 && underD65 && named && shared);
    EXPECT_EQ(TCMS_IllumGetDefault(), 0);
    EXPECT_STREQ(name, "crom_offs");

    // The same device values: each Lab is the colour taken to its own
    // illuminant's white.
    const double red[4] = {1.0, 0.0, 0.0, 1.0};
    double d50White[3], d65White[3];
    TCMS_IllumGetXYZ(0, d50White);
    TCMS_IllumGetXYZ(1, d65White);
    double lab50[3], lab65[3], lab50Asked[3], lab65Asked[3];
    ASSERT_EQ(TCMS_ProcToLAB(underD50, red, 1, lab50, nullptr), 0);
    ASSERT_EQ(TCMS_ProcToLAB(underD65, red, 1, lab65, nullptr), 0);
    ASSERT_EQ(TCMS_ProcToLAB(underD50, red, 1, lab50Asked, d50White), 0);
    ASSERT_EQ(TCMS_ProcToLAB(underD50, red, 1, lab65Asked, d65White), 0);
    EXPECT_LT(distance(lab50, lab50Asked), 1e-9);
    EXPECT_LT(distance(lab65, lab65Asked), 1e-9);
    EXPECT_GT(distance(lab50, lab65), 1.0);
    // XYZ is absolute under either.
    double xyz50[3], xyz65[3];
    ASSERT_EQ(TCMS_ProcToXYZ(underD50, red, 1, xyz50), 0);
    ASSERT_EQ(TCMS_ProcToXYZ(underD65, red, 1, xyz65), 0);
    EXPECT_LT(distance(xyz50, xyz65), 1e-9);

    double labNamed[3], labShared[3];
    ASSERT_EQ(TCMS_ProcToLAB(named, red, 1, labNamed, nullptr), 0);
    ASSERT_EQ(TCMS_ProcToLAB(shared, red, 1, labShared, nullptr), 0);
    ASSERT_EQ(TCMS_ProcToLAB(shared, red, 1, lab50Asked, d50White), 0);
    EXPECT_LT(distance(labNamed, labShared), 1e-9);
    EXPECT_LT(distance(labShared, lab50Asked), 1e-9) << "the shared process stays under D50";
    for (TProc* p : {underD50, underD65, named, shared})
        TCMS_ProcKill(p);
    for (TInk* ink : inks)
        TInk_Kill(ink);
}

TEST(ProcessColours, TheLibraryCallFormsConvertAsTheShortFormsAndRefuseWhatTheyDoNotModel)
{
    TProc* proc = TCMS_ProcDBNew("crom_offs");
    ASSERT_TRUE(proc);
    const double device[8] = {0.0, 1.0, 1.0, 1.0, 0.6, 0.7, 0.8, 0.5};
    double shortLab[6], lab[6];
    ASSERT_EQ(TCMS_ProcToLAB(proc, device, 2, shortLab, nullptr), 0);
    ASSERT_EQ(TCMS_ProcToLAB(proc, true, device, lab, nullptr, 2, nullptr), 0);
    for (int i = 0; i < 6; ++i)
        EXPECT_DOUBLE_EQ(lab[i], shortLab[i]) << i;
    double d65[3], lab65[3];
    TCMS_IllumGetXYZ(1, d65);
    ASSERT_EQ(TCMS_ProcToLAB(proc, true, device, lab65, d65, 1, nullptr), 0);
    EXPECT_GT(distance(lab, lab65), 1.0);

    double shortBack[8], back[8], reached[6];
    ASSERT_EQ(TCMS_ProcFromLAB(proc, lab, 2, shortBack, nullptr, nullptr), 0);
    ASSERT_EQ(TCMS_ProcFromLAB(proc, true, lab, back, reached, nullptr, 0, nullptr, 2, nullptr, 0, 0.0, 0), 0);
    for (int i = 0; i < 8; ++i)
        EXPECT_DOUBLE_EQ(back[i], shortBack[i]) << i;
    // The Lab reached is the colour of the values found.
    double again[6];
    ASSERT_EQ(TCMS_ProcToLAB(proc, back, 2, again, nullptr), 0);
    for (int i = 0; i < 6; ++i)
        EXPECT_DOUBLE_EQ(reached[i], again[i]) << i;
    // Ink usage holds a channel at no ink.
    ASSERT_EQ(TCMS_ProcFromLAB(proc, true, lab, back, nullptr, nullptr, 0, "-xxx", 1, nullptr, 0, 0.0, 0), 0);
    EXPECT_DOUBLE_EQ(back[0], 1.0);

    // A search the stand-in does not model is refused, the default one just
    // beside it is not.
    struct Case
    {
        int resolution, policy;
        double black;
        int generation, result;
    };
    for (const Case& c : {Case{0, 0, 0.0, 0, 0}, Case{1, 0, 0.0, 0, -1}, Case{0, 1, 0.0, 0, -1}, Case{0, 0, 0.5, 0, -1},
                          Case{0, 0, 0.0, 1, -1}})
        EXPECT_EQ(TCMS_ProcFromLAB(proc, true, lab, back, nullptr, nullptr, c.resolution, nullptr, 1, nullptr, c.policy,
                                   c.black, c.generation),
                  c.result)
            << c.resolution << c.policy << c.black << c.generation;

    // The callback hears of each colour and may stop the conversion.
    static int heard;
    heard = 0;
    const TCMS_ConvertCallback count = [](void*, int done, int total) {
        ++heard;
        return done > total ? 1 : 0;
    };
    const TCMS_ConvertCallback stop = [](void*, int, int) {
        ++heard;
        return 1;
    };
    EXPECT_EQ(TCMS_ProcToLAB(proc, true, device, lab, nullptr, 2, count), 0);
    EXPECT_EQ(heard, 2);
    EXPECT_EQ(TCMS_ProcFromLAB(proc, true, lab, back, nullptr, nullptr, 0, nullptr, 2, stop, 0, 0.0, 0), -1);
    EXPECT_EQ(heard, 3);
    EXPECT_EQ(TCMS_ProcToLAB(nullptr, true, device, lab, nullptr, 1, nullptr), -1);
    TCMS_ProcKill(proc);
}
