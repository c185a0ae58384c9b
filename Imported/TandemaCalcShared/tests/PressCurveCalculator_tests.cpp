/*
 * Checks that pscalc_setCMSRoot accepts an existing folder with flags 0, and that a refused call
 * leaves the root reported by pscalc_getCMSRoot unchanged.
 */
#include "Imported/TandemaCalcShared/PressCurveCalculator.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

TEST(PressCurveCalculator, KeepsAnExistingColourSettingsRoot)
{
    namespace fs = std::filesystem;
    // Folders of this run's own: runs beside it make and remove theirs.
    std::string pattern = (fs::temp_directory_path() / "tandema-root-XXXXXX").string();
    // mkdtemp writes the final name into pattern itself, so the paths below must be built after
    // it.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path first = fs::path(pattern) / "first";
    const fs::path second = fs::path(pattern) / "second";
    fs::create_directories(first);
    fs::create_directories(second);
    struct Case
    {
        std::string folder;
        int flags;
        int result;
        std::string root; // afterwards
    };
    // The order matters, as the root carries over between cases: the three refusals must still
    // show the first folder before the last case switches to the second.
    const Case cases[] = {
        {first.string(), 0, 0, first.string()},
        {(first / "missing").string(), 0, -1, first.string()},
        {"", 0, -1, first.string()},
        {second.string(), 1, -1, first.string()},
        {second.string(), 0, 0, second.string()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TandemaCalculator::pscalc_setCMSRoot(c.folder, c.flags), c.result) << c.folder;
        EXPECT_EQ(TandemaCalculator::pscalc_getCMSRoot(), c.root) << c.folder;
    }
    fs::remove_all(pattern);
}

} // namespace
