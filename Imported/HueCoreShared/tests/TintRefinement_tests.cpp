/*
 * Checks the text files that hold tint and spot colour refinements: data written must read back
 * equal, and broken, foreign or newer files must be refused with the right status. Both kinds
 * follow the same pattern, in which the writer returns 0 on success and the reader returns an
 * object the caller must release, or null with the reason in status. Each test works in a scratch
 * folder of its own.
 */
#include "Imported/HueCoreShared/TintRefinement.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>

namespace {

// Lets a unique_ptr release a refinement through the library's own call, also when a failed
// assertion leaves the test early. unique_ptr does not call it for null.
struct Kill
{
    void operator()(TTintRefinement* r) const { TCMS_TintRefinementKill(r); }
};
using Owned = std::unique_ptr<TTintRefinement, Kill>;

class TintRefinementTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Named after the running test, so that tests run side by side in separate processes do
        // not share files.
        folder = std::filesystem::temp_directory_path()
                 / (std::string("tint-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    // Returns a temporary; its c_str() stays valid until the end of the full expression, which
    // covers the calls made here.
    std::string path(const char* name) const { return (folder / name).string(); }
    std::filesystem::path folder;
};

TEST_F(TintRefinementTest, ReadsBackWhatItWrote)
{
    TTintRefinement refinement{"PANTONE 485 C", {0.0, 50.0, 100.0}, {0.0, -1.25, 0.5}, {}};
    ASSERT_EQ(TCMS_TintRefinementWriteToFile(&refinement, path("0.txt").c_str()), 0);
    // Starts at a value the test does not expect, so the 0 checked below must have been set by the
    // reader.
    int status = 7, detail = 7;
    Owned back(TCMS_TintRefinementReadFromFile({}, path("0.txt").c_str(), &status, &detail));
    ASSERT_TRUE(back);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(back->inkName, refinement.inkName);
    // Exact comparison suits these numbers: values such as -1.25 and 0.5 have exact binary forms.
    EXPECT_EQ(back->tints, refinement.tints);
    EXPECT_EQ(back->corrections, refinement.corrections);
}

// Status -2 is for a known heading with a version too new to read, such as "TINT_REFINEMENT 3"; -1
// covers the rest, from a bad number to an empty file.
TEST_F(TintRefinementTest, TellsANewerFormatFromABrokenFile)
{
    // clang-format off
    const struct { const char* text; int status; } cases[] = {
        {"TINT_REFINEMENT 3\nink\n", -2},
        {"TINT_REFINEMENT 1\nink\n10 x\n", -1},
        // A state that names too many channels, or a profile the library
        // cannot open, is refused.
        {"TINT_REFINEMENT 2\nink\n10 0\nSTATE\nprofile P\nparams 99 1 1 0 0\n", -1},
        {"TINT_REFINEMENT 2\nink\nSTATE\nprofile P\nparams 4 1 1 0 0\nmask *\ninks 0\n", -1},
        {"TINT_REFINEMENT 1\nink\nSTATE\n", -1},
        {"SOMETHING 1\n", -1},
        {"", -1},
    };
    // clang-format on
    for (const auto& c : cases) {
        // Each case truncates and rewrites the same file, and the stream closes before the reader
        // opens it.
        std::ofstream(path("t.txt"), std::ios::binary) << c.text;
        int status = 0, detail = 0;
        EXPECT_EQ(TCMS_TintRefinementReadFromFile({}, path("t.txt").c_str(), &status, &detail), nullptr) << c.text;
        EXPECT_EQ(status, c.status) << c.text;
    }
    // A file that does not exist gives the same -1 as a damaged one.
    int status = 0, detail = 0;
    EXPECT_EQ(TCMS_TintRefinementReadFromFile({}, path("none.txt").c_str(), &status, &detail), nullptr);
    EXPECT_EQ(status, -1);
}

TEST_F(TintRefinementTest, RefusesUnevenOrNonFiniteData)
{
    TTintRefinement uneven{"ink", {1.0, 2.0}, {0.5}, {}};
    EXPECT_NE(TCMS_TintRefinementWriteToFile(&uneven, path("a.txt").c_str()), 0);
    // The counts match here, one tint and one correction, so the NaN is what gets it refused.
    TTintRefinement nan{"ink", {1.0}, {std::numeric_limits<double>::quiet_NaN()}, {}};
    EXPECT_NE(TCMS_TintRefinementWriteToFile(&nan, path("b.txt").c_str()), 0);
    EXPECT_NE(TCMS_TintRefinementWriteToFile(nullptr, path("c.txt").c_str()), 0);
    // The refusal must come before the file is created, leaving nothing half written.
    EXPECT_FALSE(std::filesystem::exists(path("a.txt")));
}

TEST_F(TintRefinementTest, KeepsSpotColourRefinementsUnderTheirOwnFormatLine)
{
    TSpotColorRefinement refinement{"Warm Red", {20.0, 40.0, 60.0}, {3.5, 1.25, 0.5}, {}};
    ASSERT_EQ(TCMS_SpotColorRefinementWriteToFile(&refinement, path("0.txt").c_str()), 0);
    int status = 7, detail = 7;
    TSpotColorRefinement* back = TCMS_SpotColorRefinementReadFromFile({}, path("0.txt").c_str(), &status, &detail);
    ASSERT_TRUE(back);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(back->spotColorName, "Warm Red");
    EXPECT_EQ(back->inkValues, refinement.inkValues);
    EXPECT_EQ(back->deltaE, refinement.deltaE);
    // Released by hand because Owned calls the tint refinement's release function, not this one.
    TCMS_SpotColorRefinementKill(back);
    // Neither kind is taken for the other.
    EXPECT_EQ(TCMS_TintRefinementReadFromFile({}, path("0.txt").c_str(), &status, &detail), nullptr);
    // The version check holds for this kind as well: 9 is too new, so the status is -2 and not -1.
    std::ofstream(path("1.txt"), std::ios::binary) << "SPOT_COLOR_REFINEMENT 9\nink\n";
    EXPECT_EQ(TCMS_SpotColorRefinementReadFromFile({}, path("1.txt").c_str(), &status, &detail), nullptr);
    EXPECT_EQ(status, -2);
    TSpotColorRefinement uneven{"x", {1.0}, {}, {}};
    EXPECT_NE(TCMS_SpotColorRefinementWriteToFile(&uneven, path("2.txt").c_str()), 0);
    EXPECT_NE(TCMS_SpotColorRefinementWriteToFile(nullptr, path("2.txt").c_str()), 0);
}

} // namespace
