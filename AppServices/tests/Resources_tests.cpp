/*
 * Checks that resource paths follow the program's folder and that registering adds that folder to
 * a package list shared by the whole process. The fixture therefore resets both around each test.
 */
#include "AppServices/Resources.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Widens each byte on its own without decoding UTF-8, so the paths must be ASCII.
std::u16string u16(const std::string& s) { return std::u16string(s.begin(), s.end()); }

class ResourcesTest : public ::testing::Test
{
protected:
    void SetUp() override { Kestrix::Packages::GetInstance().Clear(); }
    void TearDown() override
    {
        // An empty string would itself be an override, one that makes both resource paths empty.
        Kestrix::FileSupport::OverrideApplicationFolder(std::nullopt);
        Kestrix::Packages::GetInstance().Clear();
    }
    TempFolder dir;
};

TEST_F(ResourcesTest, ResourcePathsLieInTheResourcesFolderBesideTheProgram)
{
    Kestrix::FileSupport::OverrideApplicationFolder(u16(dir.str()));
    EXPECT_EQ(resourcesFolder(), dir.str("Resources"));
    EXPECT_EQ(resourcePath("fonts"), dir.str("Resources/fonts"));
    Kestrix::FileSupport::OverrideApplicationFolder(std::u16string());
    EXPECT_EQ(resourcesFolder(), "");
    EXPECT_EQ(resourcePath("fonts"), "");
}

TEST_F(ResourcesTest, RegistersOnePackagePerCall)
{
    Kestrix::FileSupport::OverrideApplicationFolder(u16(dir.str()));
    EXPECT_TRUE(registerResourcesPackage());
    EXPECT_TRUE(registerResourcesPackage());
    // Registering the same folder twice is not merged into one entry.
    ASSERT_EQ(Kestrix::Packages::GetInstance().Count(), 2u);
    EXPECT_EQ(fileSpecToUtf8(Kestrix::Packages::GetInstance().Folders()[0]), dir.str("Resources"));
    Kestrix::FileSupport::OverrideApplicationFolder(std::u16string());
    EXPECT_FALSE(registerResourcesPackage());
    Kestrix::FileSupport::OverrideApplicationFolder(u16(dir.str("missing")));
    EXPECT_FALSE(registerResourcesPackage());
    // Neither failed call added an entry.
    EXPECT_EQ(Kestrix::Packages::GetInstance().Count(), 2u);
}

} // namespace
