/*
 * Starts the library on freshly built settings folders and loads the whole colour object tree from
 * them. The first test builds the demo folder itself, without the fixture, and therefore does its
 * own clean-up: model, context, folder. The second uses the fixture and makes sure that a folder
 * left under the same process id is not taken.
 */
#include "ColourSettingsFixture.h"

#include "Models/ColorObjectDatabaseModel.h"
#include "Models/InkBooksModel.h"
#include "Models/ProfilesModel.h"

#include "AppServices/Progress.h"

#include "Imported/HueCoreShared/SettingsFolderBuilder.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace ModelsTest;

TEST(DemoSettings, RootLoadsTheDemoFolderWithItsCollections)
{
    const auto dir = std::filesystem::temp_directory_path() / ("models-demo-" + std::to_string(::getpid()));
    // The name holds only the process id, so a killed run may have left a folder here; it goes
    // before the build.
    std::filesystem::remove_all(dir);
    std::string error;
    ASSERT_TRUE(huecore::buildDemoColourSettings((dir / "cms").string(), (dir / "dgc").string(), &error)) << error;
    auto library = TCMS_Init((dir / "cms").c_str(), (dir / "dgc").c_str(), nullptr, false, false);
    ASSERT_TRUE(library);
    ColorLibraryContext::instance().setLibrary(library);
    {
        // The block ends the local pointers to the root, profile and ink book before the context
        // is destroyed.
        ASSERT_TRUE(createColorObjectDatabaseModel(true));
        auto root = colorObjectDatabaseModel();
        Progress deep;
        root->loadChildren(true, nullptr, &deep);
        EXPECT_EQ(deep.value(), 100.0);
        EXPECT_EQ(root->numChildren(), 7);
        auto monitor = root->profiles()->findProfile("demo-monitor");
        ASSERT_TRUE(monitor);
        EXPECT_TRUE(monitor->isMonitorProfile());
        auto designer = root->inkBooks()->findInkBook("designer");
        ASSERT_TRUE(designer);
        // Ink names are found whatever their case, and the ink keeps its own spelling.
        EXPECT_EQ(designer->inkByName("ocean")->inkName(), "Ocean");
        EXPECT_TRUE(designer->inkByName("Signal Red")->isReferenced());
        releaseColorObjectDatabaseModel();
    }
    ColorLibraryContext::destroyInstance();
    std::filesystem::remove_all(dir);
}

// A killed test run leaves its settings folder behind, and a later process
// can get the same id: the library must still start on a folder built now.
class LeftBehindSettings : public ColourSettingsTest
{
protected:
    static void SetUpTestSuite()
    {
        // Runs before the first SetUp of this suite and leaves a folder with empty "cms" and "dgc"
        // subfolders. Settings taken from it would hold no ink books, so finding "Spot" and its
        // "Leaf" ink below shows that another folder was used.
        const auto old = std::filesystem::temp_directory_path() / ("models-settings-" + std::to_string(::getpid()));
        std::filesystem::remove_all(old);
        std::filesystem::create_directories(old / "cms");
        std::filesystem::create_directories(old / "dgc");
        s_old = old;
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(s_old); }
    static inline std::filesystem::path s_old;
};

TEST_F(LeftBehindSettings, AFolderOfAnEarlierProcessWithTheSameIdIsNotUsed)
{
    ASSERT_TRUE(createColorObjectDatabaseModel(true));
    auto root = colorObjectDatabaseModel();
    Progress deep;
    root->loadChildren(true, nullptr, &deep);
    auto spot = root->inkBooks()->findInkBook("Spot");
    ASSERT_TRUE(spot);
    EXPECT_TRUE(spot->inkByName("Leaf"));
}
