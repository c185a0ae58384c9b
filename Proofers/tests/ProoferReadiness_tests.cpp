/*
 * Checks the numeric codes that prooferRefineInksReadiness and prooferRecalibrationReadiness
 * return for proofers with chosen defects. Each table row changes a default DeviceConnection,
 * makeProofer builds a proofer from it, and the returned code is compared. Rows that combine two
 * defects fix the order of the checks, because the code of the earlier check must come back. Code
 * 7 is the answer of both functions for an unchanged proofer.
 */
#include "Proofers/ProoferReadiness.h"

#include "WizardParts/tests/RefinementFixture.h"

#include <filesystem>
#include <fstream>

namespace {

using RefinementTest::DeviceConnection;
using RefinementTest::makeProofer;

class ProoferReadinessTest : public RefinementTest::RefinementModelTest
{};

// The row with neither an ink set nor the right qlf expects 4, not the 5 that the qlf alone gives,
// so the ink set is examined first. Likewise 3 and 6 win over a missing ink set.
TEST_F(ProoferReadinessTest, RefineInksCodesFirstMatchWins)
{
    // clang-format off
    const struct { const char* name; std::function<void(DeviceConnection&)> set; int code; } cases[] = {
        {"ready", [](DeviceConnection&) {}, 7},
        {"qlf differs only in case", [](DeviceConnection& c) { c.qlf = "PROOF.QLF"; }, 7},
        {"not ready for printing", [](DeviceConnection& c) { c.ready = false; c.inkSet = -1; }, 3},
        {"no output profile", [](DeviceConnection& c) { c.profile = "Nowhere"; }, 3},
        {"plain ICC profile", [](DeviceConnection& c) { c.profile = "Offset CMYK"; c.inkSet = -1; }, 6},
        {"no ink set", [](DeviceConnection& c) { c.inkSet = -1; c.qlf = "other.qlf"; }, 4},
        {"other paper linearisation", [](DeviceConnection& c) { c.qlf = "other.qlf"; }, 5},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(prooferRefineInksReadiness(makeProofer(c.set)), c.code) << c.name;
    // A null proofer is accepted and answered with the same code as a missing output profile.
    EXPECT_EQ(prooferRefineInksReadiness(nullptr), 3);
}

// The numbers are no ranking: a missing profile (3) wins over a lock (0), disabled (1) wins over
// locked, and locked wins over a recalibration that cannot be loaded (8).
TEST_F(ProoferReadinessTest, RecalibrationCodesFirstMatchWins)
{
    // clang-format off
    const struct { const char* name; std::function<void(DeviceConnection&)> set; int code; } cases[] = {
        {"ready", [](DeviceConnection&) {}, 7},
        {"no recalibration named None", [](DeviceConnection& c) { c.refinement = "None"; }, 7},
        {"no output profile", [](DeviceConnection& c) { c.profile = "Nowhere"; c.locked = true; }, 3},
        {"disabled", [](DeviceConnection& c) { c.disabled = true; c.locked = true; }, 1},
        {"locked", [](DeviceConnection& c) { c.locked = true; c.refinement = "lost"; }, 0},
        {"recalibration cannot be loaded", [](DeviceConnection& c) { c.refinement = "lost"; }, 8},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(prooferRecalibrationReadiness(makeProofer(c.set)), c.code) << c.name;
    EXPECT_EQ(prooferRecalibrationReadiness(nullptr), 3);
}

// Code 8 comes with the colour library's reason, which a refusal tells;
// other codes with none.
TEST_F(ProoferReadinessTest, ARecalibrationThatCannotBeLoadedGivesItsCause)
{
    const std::string folder = (m_dir / "cms" / "refinements").string();
    std::filesystem::create_directories(folder);
    // This file can be read, so the failure comes later, from the process it names.
    std::ofstream(folder + "/other-process.ini") << "HUECORE-REFINEMENT 1\ninks=4\nprocess=Nowhere\n";
    // A directory under a refinement's file name exists but is no regular file, which gives
    // another reason than the missing lost.ini.
    std::filesystem::create_directories(folder + "/a-folder.ini");
    const struct
    {
        const char* refinement;
        bool locked;
        int code;
        std::string reason;
    } cases[] = {
        {"lost", false, 8, "recalibration lost: '" + folder + "/lost.ini' cannot be read: No such file or directory"},
        {"a-folder", false, 8, "recalibration a-folder: '" + folder + "/a-folder.ini' is not a regular file"},
        {"other-process", false, 8,
         "recalibration other-process: the refinement's process Nowhere cannot be opened: profile not found: Nowhere"},
        {"lost", true, 0, ""},
        {"None", false, 7, ""},
    };
    for (const auto& c : cases) {
        // Filled beforehand so that the rows expecting an empty reason prove that the function
        // clears the string instead of leaving it alone.
        std::string reason = "left from before";
        const int code = prooferRecalibrationReadiness(makeProofer([&](DeviceConnection& d) {
                                                           d.refinement = c.refinement;
                                                           d.locked = c.locked;
                                                       }),
                                                       &reason);
        EXPECT_EQ(code, c.code) << c.refinement;
        EXPECT_EQ(reason, c.reason) << c.refinement;
    }
}

TEST_F(ProoferReadinessTest, AnOldXyzProfileComesBeforeALockedDevice)
{
    std::ofstream((m_dir / "cms" / "profiles" / "Proof Paper.ini").string(), std::ios::app) << "xyzdevice=1\n";
    ASSERT_TRUE(createColorObjectDatabaseModel(true));
    // A lock alone gives 0, so the 2 shows that the profile is examined before the lock.
    EXPECT_EQ(prooferRecalibrationReadiness(makeProofer([](DeviceConnection& c) { c.locked = true; })), 2);
}

} // namespace
