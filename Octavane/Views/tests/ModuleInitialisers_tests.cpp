#include "Octavane/Views/ModuleInitialisers.h"

#include "Controller/SectionExplorers.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Octavane/Views/tests/OctavaneViewsFixture.h"
#include "View/LibrarySectionLists.h"

#include <gtest/gtest.h>

namespace {

using OctavaneModuleTest = OctavaneViewsTest::ViewsTest;

TEST_F(OctavaneModuleTest, StartsAfterTheProfilesModuleAndStaysStarted)
{
    EXPECT_TRUE(__ZQ_INITIALIZATION_FUNCTION_Chromaplan_Octavane__());
    // The profiles module it needs has registered its explorer.
    EXPECT_TRUE(hasSectionExplorerFactory(ProfilesSection));
    EXPECT_TRUE(__ZQ_INITIALIZATION_FUNCTION_Chromaplan_Octavane__());
}

} // namespace
