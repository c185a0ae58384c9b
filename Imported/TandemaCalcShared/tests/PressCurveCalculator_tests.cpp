#include "Imported/TandemaCalcShared/PressCurveCalculator.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(PressCurveCalculator, KeepsAnExistingColourSettingsRoot)
{
    namespace fs = std::filesystem;
    const fs::path first = fs::temp_directory_path() / "tandema-root-first";
    const fs::path second = fs::temp_directory_path() / "tandema-root-second";
    fs::create_directories(first);
    fs::create_directories(second);
    struct Case
    {
        std::string folder;
        int flags;
        int result;
        std::string root; // afterwards
    };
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
    fs::remove_all(first);
    fs::remove_all(second);
}

} // namespace
