// The demo world holds what each wizard needs: the proofers' profiles and
// strategies, spot colours on both sides of the proofers' gamut, layouts,
// curves, an ink limitation and a press front end.
#include "Imported/HueCoreShared/InkBooks.h"
#include "Imported/HueCoreShared/Library.h"
#include "Imported/HueCoreShared/InkModel.h"
#include "Imported/HueCoreShared/InkSets.h"
#include "Imported/HueCoreShared/ProcessColours.h"
#include "Imported/HueCoreShared/ProcessProfiles.h"
#include "Imported/HueCoreShared/ProfileQueries.h"
#include "Imported/HueCoreShared/ProfileScan.h"
#include "Imported/HueCoreShared/tests/DemoWorldFixture.h"

#include <gtest/gtest.h>
#include <lcms2.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class DemoWorld : public huecore::test::DemoWorldTest
{
protected:
    static std::string text(const fs::path& file)
    {
        std::ifstream in(file);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // A reference profile the demo installs: an ICC output profile of the given
    // colour space whose name starts with `prefix`, with a read-only print sidecar.
    void expectProtectedPrintProfile(const std::string& prefix, cmsColorSpaceSignature space)
    {
        fs::path icc, ini;
        for (const auto& entry : fs::directory_iterator(dir_ / "cms" / "profiles"))
            if (entry.path().filename().string().rfind(prefix, 0) == 0)
                (entry.path().extension() == ".ini" ? ini : icc) = entry.path();
        ASSERT_FALSE(icc.empty()) << prefix;
        ASSERT_FALSE(ini.empty()) << prefix;
        const std::string sidecar = text(ini);
        EXPECT_EQ(sidecar.rfind("format=icc\ntype=print\n", 0), 0u) << sidecar;
        EXPECT_NE(sidecar.find("\nprotected=1\n"), std::string::npos) << sidecar;
        cmsHPROFILE profile = cmsOpenProfileFromFile(icc.c_str(), "r");
        ASSERT_TRUE(profile) << icc;
        EXPECT_EQ(cmsGetColorSpace(profile), space);
        EXPECT_EQ(cmsGetDeviceClass(profile), cmsSigOutputClass);
        cmsCloseProfile(profile);
    }
    // How far a colour moves through the profile and back (CIE 1976).
    static double roundTrip(const fs::path& profile, const double lab[3])
    {
        cmsHPROFILE labProfile = cmsCreateLab4Profile(nullptr);
        cmsHPROFILE device = cmsOpenProfileFromFile(profile.c_str(), "r");
        EXPECT_TRUE(device) << profile;
        if (!device)
            return -1;
        const cmsUInt32Number format = cmsFormatterForColorspaceOfProfile(device, 8, 1);
        cmsHTRANSFORM to =
            cmsCreateTransform(labProfile, TYPE_Lab_DBL, device, format, INTENT_RELATIVE_COLORIMETRIC, 0);
        cmsHTRANSFORM back =
            cmsCreateTransform(device, format, labProfile, TYPE_Lab_DBL, INTENT_RELATIVE_COLORIMETRIC, 0);
        double values[cmsMAXCHANNELS] = {};
        cmsCIELab in{lab[0], lab[1], lab[2]}, out{};
        cmsDoTransform(to, &in, values, 1);
        cmsDoTransform(back, values, &out, 1);
        cmsDeleteTransform(to);
        cmsDeleteTransform(back);
        cmsCloseProfile(device);
        cmsCloseProfile(labProfile);
        return cmsDeltaE(&in, &out);
    }
};

// The demo's proofers were profiled when the demo was made, not on a fixed
// day of the past: set up within the last two weeks, as far as a new demo
// knows.
TEST_F(DemoWorld, TheProofersProfilesAreDatedWhenTheDemoIsMade)
{
    const std::time_t now = std::time(nullptr);
    for (const char* profile : {"SP24 Semimatte.ini", "Proof Paper.ini"}) {
        const std::string sidecar = text(dir_ / "cms" / "profiles" / profile);
        const std::size_t at = sidecar.find("\ndate=");
        ASSERT_NE(at, std::string::npos) << profile << "\n" << sidecar;
        std::tm date{};
        char month[4] = {};
        ASSERT_EQ(std::sscanf(sidecar.c_str() + at, "\ndate=%d %3s %d at %d:%d:%d", &date.tm_mday, month, &date.tm_year,
                              &date.tm_hour, &date.tm_min, &date.tm_sec),
                  6)
            << sidecar;
        const std::string months = "JanFebMarAprMayJunJulAugSepOctNovDec";
        const std::size_t m = months.find(month);
        ASSERT_NE(m, std::string::npos) << month;
        date.tm_mon = int(m / 3);
        date.tm_year += 100;
        date.tm_isdst = -1;
        const double age = std::difftime(now, std::mktime(&date));
        EXPECT_GE(age, -2.0) << profile;
        EXPECT_LT(age, 600.0) << profile;
    }
}

TEST_F(DemoWorld, SpotColoursLieInsideAndOutsideEachProofersGamut)
{
    const struct
    {
        const char* ink;
        bool inside;
    } inks[] = {{"Warm Sand", true}, {"Dusty Rose", true}, {"Neon Green", false}, {"Electric Violet", false}};
    for (const char* profile : {"SP24 Semimatte", "Proof Paper"})
        for (const auto& i : inks) {
            TInk* ink = TIDB_GetInk(lib_, "designer", i.ink);
            ASSERT_TRUE(ink) << i.ink;
            const double moved = roundTrip(dir_ / "cms" / "profiles" / (std::string(profile) + ".icc"), ink->lab);
            TInk_Kill(ink);
            if (i.inside)
                EXPECT_LT(moved, 2.0) << i.ink << " on " << profile;
            else
                EXPECT_GT(moved, 20.0) << i.ink << " on " << profile;
        }
}

TEST_F(DemoWorld, EachProoferHasAStrategyThatTargetsItsProfile)
{
    const struct
    {
        const char* strategy;
        const char* destination;
    } strategies[] = {{"Demo strategy", "Proof Paper"}, {"Offset to SP24", "SP24 Semimatte"}};
    for (const auto& s : strategies) {
        const std::string ini = text(dir_ / "cms" / "strategies" / (std::string(s.strategy) + ".ini"));
        EXPECT_NE(ini.find(std::string("\ndestination=") + s.destination + "\n"), std::string::npos) << ini;
    }
    // The CMYK proofer's profile names the paper linearisation the demo
    // proof server sets on that proofer.
    const std::string sidecar = text(dir_ / "cms" / "profiles" / "SP24 Semimatte.ini");
    EXPECT_NE(sidecar.find("\nqlf=Semimatte_1440.qlf\n"), std::string::npos) << sidecar;
    EXPECT_NE(sidecar.find("\nproofer=Sim Proofer 24\n"), std::string::npos) << sidecar;
}

TEST_F(DemoWorld, HoldsLayoutsCurvesAnInkLimitationAndThePress)
{
    for (const char* file :
         {"layouts/Demo CMYK Chart.layout", "layouts/Demo CMYK Chart.it8", "layouts/Demo Overprint I1.layout",
          "layouts/Demo Overprint IO.it8", "layouts/ECI 2002, EyeOne IO layout.layout",
          "layouts/ECI 2002, EyeOne IO layout.it8", "inklimit/Demo%20Gloss%20320.inklimit", "dfe/frontend.ini"})
        EXPECT_TRUE(fs::is_regular_file(dir_ / "cms" / file)) << file;
    for (const char* curve : {"Demo Dot Gain.dgc", "Press Linear.dgc"})
        EXPECT_TRUE(fs::is_regular_file(dir_ / "dgc" / curve)) << curve;
    // The press hands its jobs to the hot folder beside the colour settings.
    const std::string press = text(dir_ / "cms" / "dfe" / "frontend.ini");
    EXPECT_NE(press.find("hotfolder = file://" + (fs::absolute(dir_) / "hotfolder").string() + "\n"), std::string::npos)
        << press;
    EXPECT_TRUE(fs::is_directory(dir_ / "hotfolder" / "pdf"));
    EXPECT_NE(press.find("[configuration DEMO-PRESS 2]\ninkset = 3\ninksetnumbering = 2\n"), std::string::npos);
}

// The reference an extended-gamut profile needs to open: an ICC profile of
// the CMYK press the library lists, read-only, its file named with the
// extension once as every profile of the demo.
TEST_F(DemoWorld, HoldsTheReferenceProfileOfTheExtendedGamutProfiles)
{
    expectProtectedPrintProfile("GRACoL2006_Coated1_GCR_bas", cmsSigCmykData);
    const fs::path profiles = dir_ / "cms" / "profiles";
    std::vector<std::string> twice;
    for (const auto& entry : fs::directory_iterator(profiles)) {
        const std::string file = entry.path().filename().string();
        if (file.find(".icc.icc") != std::string::npos)
            twice.push_back(file);
    }
    EXPECT_TRUE(twice.empty()) << twice.front();
    const char* const name = "GRACoL2006_Coated1_GCR_bas.icc";
    EXPECT_TRUE(fs::is_regular_file(profiles / "GRACoL2006_Coated1_GCR_bas.icc.ini"));
    EXPECT_EQ(TCMSDB_ProcGetFilePath(lib_, name), (profiles / name).string());
    int cursor = 0, times = 0;
    while (const char* listed = TCMSDB_ProcScanAll(lib_, &cursor, nullptr, 0, nullptr))
        times += std::string(listed) == name ? 1 : 0;
    EXPECT_EQ(times, 1);
}

// The seven-ink reference the overprint-chart dialog colours its previews
// through: an ICC profile of seven channels the library reads as the
// CMYK + orange + green + violet ink set, read-only.
TEST_F(DemoWorld, HoldsTheSevenInkReferenceProfileOfTheOverprintCharts)
{
    expectProtectedPrintProfile("CMYKOGV_ZazuzirOdavez", cmsSig7colorData);
    if (HasFatalFailure())
        return;

    TProc* proc = TCMS_ProcDBNew(lib_, "CMYKOGV_ZazuzirOdavez");
    ASSERT_TRUE(proc);
    ASSERT_EQ(TCMS_ProcGetNrInks(proc), 7);
    EXPECT_EQ(TIDB_GetInkSetNumber(lib_, 7, TCMS_ProcGetGpN(proc), TCMS_ProcGetInkN(proc), true), 18);
    // Paper is light, all seven inks together dark (1 is no ink).
    const double paper[7] = {1, 1, 1, 1, 1, 1, 1};
    const double solid[7] = {0, 0, 0, 0, 0, 0, 0};
    double lab[3] = {0, 0, 0};
    ASSERT_EQ(TCMS_ProcToLAB(proc, paper, 1, lab, nullptr), 0);
    EXPECT_GT(lab[0], 85.0);
    ASSERT_EQ(TCMS_ProcToLAB(proc, solid, 1, lab, nullptr), 0);
    EXPECT_LT(lab[0], 25.0);
    TCMS_ProcKill(proc);
}

} // namespace
