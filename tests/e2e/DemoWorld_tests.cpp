// The demo world as MakeDemoSettings makes it, read through the program's
// own stores: what a profile of it needs to open as the user's own does.
#include "tests/e2e/E2ESupport.h"

#include "AppServices/ProcessHandles.h"
#include "Imported/HueCoreShared/Library.h"
#include "Imported/ToneCurveShared/ToneCurve.h"
#include "IncompleteWork/IncompleteWorkModel.h"
#include "IncompleteWork/OctavaneProfileRecord.h"
#include "Models/ColorLibraryContext.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/ProfileModel.h"
#include "Models/ProfilesModel.h"
#include "Octavane/Views/OctavaneProfileEditorModel.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// The demo world with the colour library, the colour-object database and
// the task-record store open on it, as the program opens them.
class DemoWorld : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        std::string error;
        ASSERT_TRUE(e2e::buildDemoAfresh(home.path(), true, &error)) << error;
        const std::string cms = (home.path() + "/cms").toStdString();
        const std::string dgc = (home.path() + "/dgc").toStdString();
        m_library = TCMS_Init(cms.c_str(), dgc.c_str(), nullptr, false, false);
        ASSERT_TRUE(m_library);
        ColorLibraryContext::instance().setLibrary(m_library);
        curveLibraryHandle() = CCurveInitByRootDir(dgc.c_str());
        ASSERT_TRUE(createColorObjectDatabaseModel(true));
        ASSERT_TRUE(initIncompleteWorkModel(cms, nullptr));
    }
    void TearDown() override
    {
        resetIncompleteWorkModel();
        releaseColorObjectDatabaseModel();
        if (curveLibraryHandle())
            CCurveExit(curveLibraryHandle());
        curveLibraryHandle() = nullptr;
        ColorLibraryContext::destroyInstance();
        m_library.reset();
    }

    QTemporaryDir home;

private:
    TCMSLibraryPtr m_library;
};

} // namespace

// Each extended-gamut profile of the demo, the one the demo makes and the
// one of the library's own folder, has one task record as a profile the
// program made keeps beside it: the profile's identifier, ink set and inks,
// named, so that saving does not ask for a name. The viewer's restore of
// its work data finds it. No other profile has one.
TEST_F(DemoWorld, EveryExtendedGamutProfileHasItsTaskRecord)
{
    const auto profiles = colorObjectDatabaseModel()->profiles();
    ASSERT_TRUE(profiles);
    std::set<std::string> recorded;
    for (int i = 0; i < profiles->numProfiles(); ++i) {
        const boost::shared_ptr<ProfileModel> profile = profiles->profile(i);
        ASSERT_TRUE(profile);
        const std::string name = profile->profileName();
        SCOPED_TRACE(name);
        const auto record = incompleteWorkModel()->findOctavaneProfileRecord(profile);
        if (!profile->isOctavaneProfile()) {
            EXPECT_FALSE(record);
            continue;
        }
        ASSERT_TRUE(record);
        recorded.insert(name);
        EXPECT_EQ(record->octavaneId, profile->octavaneId());
        EXPECT_EQ(record->inkSet, profile->inkSetNumber());
        EXPECT_EQ(record->inkSetInks, profile->inks());
        EXPECT_TRUE(record->named);
        OctavaneProfileEditorModelPtr opened;
        EXPECT_NO_THROW(opened = makeOctavaneProfileEditorModel(profile));
        EXPECT_TRUE(opened && opened->record());
    }
    EXPECT_EQ(recorded, (std::set<std::string>{"Demo Extended Gamut", "Octavane Press"}));
    // One record each: the demo's own profile is not given a second one.
    int records = 0;
    for (const auto& record : incompleteWorkModel()->records())
        records += boost::dynamic_pointer_cast<OctavaneProfileRecord>(record) ? 1 : 0;
    EXPECT_EQ(records, 2);
}
