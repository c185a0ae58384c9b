// The demo's colour world, built once per test suite into a folder of the
// suite's own, with the colour library opened on it for each test.
#pragma once

#include "Imported/HueCoreShared/Library.h"
#include "Imported/HueCoreShared/SettingsFolderBuilder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

namespace huecore::test {

class DemoWorldTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        const std::string suite = ::testing::UnitTest::GetInstance()->current_test_suite()->name();
        dir_ = std::filesystem::temp_directory_path() / (suite + "-demo-world-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::string error;
        ASSERT_TRUE(huecore::buildDemoWorld((dir_ / "cms").string(), (dir_ / "dgc").string(), &error)) << error;
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(dir_); }
    void SetUp() override
    {
        lib_ = TCMS_Init((dir_ / "cms").c_str(), (dir_ / "dgc").c_str(), nullptr, false, false);
        ASSERT_TRUE(lib_);
    }

    inline static std::filesystem::path dir_;
    TCMSLibraryPtr lib_;
};

} // namespace huecore::test
