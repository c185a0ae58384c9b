// Ink-limitation models over the sets in the test's colour settings.
#include "Models/InkLimitationModel.h"

#include "ColourSettingsFixture.h"
#include "ModelTestSupport.h"

#include "Imported/HueInkCapShared/InkLimitSets.h"

#include <gtest/gtest.h>

#include <fstream>

namespace fs = std::filesystem;

namespace {

// Stands in for the application's collection: lookup is a linear search over whatever a test put
// in models, and refresh requests are only recorded, so a test can check which names were passed
// and how often.
class Sets : public InkLimitationCollection
{
public:
    InkLimitationModelPtr findInkLimitation(const std::string& name) override
    {
        for (const auto& m : models)
            if (m->nameRef() == name)
                return m;
        return InkLimitationModelPtr();
    }
    void refreshInkLimitation(const std::string& name) override { refreshed.push_back(name); }
    std::vector<InkLimitationModelPtr> models;
    std::vector<std::string> refreshed;
};

class InkLimitationModelTest : public ModelsTest::ColourSettingsTest
{
protected:
    void SetUp() override
    {
        // The base fixture goes first because the next line builds on its m_dir. The folder must
        // exist before addSet, since an ofstream creates a file but not its directories.
        ModelsTest::ColourSettingsTest::SetUp();
        m_folder = m_dir / "cms" / "inklimit";
        fs::create_directories(m_folder);
        setInkLimitationCollection(&m_sets);
    }
    void TearDown() override
    {
        // The global collection pointer refers to a member of this fixture, so it is cleared
        // before the fixture is destroyed. Setting the injected save failure back to 0 keeps it
        // from reaching the next test.
        setInkLimitationCollection(nullptr);
        m_sets.models.clear();
        TCMSIL_FailCall("TCMSIL_InkLimitSave", 0);
        ModelsTest::ColourSettingsTest::TearDown();
    }
    // Asks the library for the path instead of building it here, so the file lies where the model
    // will look for it, even when the name needs escaping.
    fs::path addSet(const std::string& name, const std::string& text)
    {
        const fs::path file = TCMSIL_InkLimitFile(m_library, name.c_str());
        std::ofstream(file) << text;
        return file;
    }

    fs::path m_folder;
    Sets m_sets;
};

TEST_F(InkLimitationModelTest, OpensASetWithItsQuestions)
{
    addSet("Press 300", "inkset = 0\ntotal = 300\n");
    InkLimitationModel set("Press 300");
    EXPECT_TRUE(set.isInkLimitation());
    EXPECT_EQ(set.name(), "Press 300");
    EXPECT_EQ(set.key(), inkLimitationKey("Press 300"));
    EXPECT_EQ(set.key().classPath(), Keywords::ObjectKeyPath{"Ink Limitation"});
    EXPECT_EQ(set.typeName(), "INK LIMITATION SET");
    EXPECT_EQ(set.iconPath(), ":/SmallInkLimitationSetIcon.png");
    EXPECT_NE(set.handle(), nullptr);
    EXPECT_EQ(set.inkSetNumber(), 0);
    EXPECT_FALSE(set.isWriteProtected());
    EXPECT_FALSE(set.isIncomplete());
    EXPECT_FALSE(set.isDisabled());
    EXPECT_FALSE(set.isReferenced());
    EXPECT_EQ(set.numChildren(), 0);
}

TEST_F(InkLimitationModelTest, ANewModelStoresItsRecordWithTheSetsFileDates)
{
    ModelsTest::OpenBridge bridge;
    ASSERT_TRUE(bridge.ok);
    addSet("Press280", "inkset = 0\ntotal = 280\n");
    const Keywords::ObjectKey key = inkLimitationKey("Press280");
    // Without this check the later objectExists could pass on a record left from earlier; absent
    // before and present after pins the storing on the constructor.
    ASSERT_FALSE(bridge.db().objectExists(key));
    InkLimitationModel set("Press280");
    // Stored at construction, before any keyword was written.
    EXPECT_TRUE(bridge.db().objectExists(key));
    EXPECT_FALSE(set.creationDate().isNull());
    EXPECT_FALSE(set.modificationDate().isNull());
    Keywords::ObjectMetaData stored;
    bridge.db().objectMetaData(key, stored);
    EXPECT_EQ(stored.creationDate(), set.creationDate());
    EXPECT_EQ(stored.modificationDate(), set.modificationDate());
}

TEST_F(InkLimitationModelTest, UnsupportedSetIsProtectedAndUnavailable)
{
    // No file was written for this name. Construction still succeeds, and the failure shows as a
    // null handle, an ink set number of -1 and the protected, disabled and incomplete flags.
    InkLimitationModel set("Nowhere");
    EXPECT_EQ(set.handle(), nullptr);
    EXPECT_TRUE(set.isWriteProtected());
    EXPECT_TRUE(set.isDisabled());
    EXPECT_TRUE(set.isIncomplete());
    EXPECT_EQ(set.inkSetNumber(), -1);
    // Here the set does exist, so it is the readonly entry alone that makes the model write
    // protected.
    addSet("Locked", "inkset = 0\ntotal = 280\nreadonly = 1\n");
    EXPECT_TRUE(InkLimitationModel("Locked").isWriteProtected());
}

TEST_F(InkLimitationModelTest, RenamesAndKeepsItOpenUnderTheNewName)
{
    addSet("Old", "inkset = 0\ntotal = 260\n");
    InkLimitationModel set("Old");
    set.rename("Old"); // nothing happens
    EXPECT_TRUE(fs::exists(m_folder / "Old.inklimit"));
    set.rename("New Name");
    EXPECT_EQ(set.nameRef(), "New Name");
    EXPECT_EQ(set.key(), inkLimitationKey("New Name"));
    EXPECT_FALSE(fs::exists(m_folder / "Old.inklimit"));
    EXPECT_TRUE(fs::exists(TCMSIL_InkLimitFile(m_library, "New Name")));
    // The handle has to be valid again after the file moved, and reading ink set 0 through it
    // shows that the renamed file kept its content.
    EXPECT_NE(set.handle(), nullptr);
    EXPECT_EQ(set.inkSetNumber(), 0);
}

TEST_F(InkLimitationModelTest, FailedRenameLeavesTheOldSetOpenAndNoCopy)
{
    addSet("Fixed", "inkset = 0\ntotal = 260\nreadonly = 1\n");
    InkLimitationModel set("Fixed");
    // A rename saves under the new name and then removes the old file. The read-only set makes the
    // second step fail, so the copy already saved must be deleted again and the model must stay on
    // "Fixed".
    EXPECT_THROW(set.rename("Copy"), std::runtime_error);
    EXPECT_TRUE(logged("TCMSIL_InkLimitRemove() failed for ink limitation: Fixed"));
    EXPECT_EQ(set.nameRef(), "Fixed");
    EXPECT_NE(set.handle(), nullptr);
    EXPECT_FALSE(fs::exists(TCMSIL_InkLimitFile(m_library, "Copy")));

    addSet("Other", "inkset = 0\ntotal = 260\n");
    InkLimitationModel other("Other");
    // Now the first step fails instead: the save is made to fail, so the old file must not be
    // removed. The exception carries the library's text, while the log names both the old and the
    // new name.
    TCMSIL_FailCall("TCMSIL_InkLimitSave", 1);
    try {
        other.rename("Elsewhere");
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "TCMSIL_InkLimitSave: injected failure");
    }
    EXPECT_TRUE(logged("TCMSIL_InkLimitSave() failed: oldName = Other, newName = Elsewhere"));
    EXPECT_TRUE(fs::exists(m_folder / "Other.inklimit"));
}

TEST_F(InkLimitationModelTest, RemovesASetAndRefreshesTheCollection)
{
    addSet("Gone", "inkset = 0\ntotal = 260\n");
    InkLimitationModel set("Gone");
    set.remove(true);
    EXPECT_FALSE(fs::exists(m_folder / "Gone.inklimit"));
    // The refresh gets the name of the removed set, and the model lets go of its handle.
    EXPECT_EQ(m_sets.refreshed, std::vector<std::string>{"Gone"});
    EXPECT_EQ(set.handle(), nullptr);

    addSet("Kept", "inkset = 0\ntotal = 260\nreadonly = 1\n");
    InkLimitationModel kept("Kept");
    EXPECT_THROW(kept.remove(false), std::runtime_error);
    EXPECT_TRUE(logged("TCMSIL_InkLimitRemove() failed for ink limitation: Kept"));
    EXPECT_NE(kept.handle(), nullptr); // reopened, still usable
    // Still one entry, the one from "Gone": a removal that throws must not refresh the collection.
    EXPECT_EQ(m_sets.refreshed.size(), 1u);
}

TEST_F(InkLimitationModelTest, NamesWithIllegalCharactersAreEscapedInTheFileName)
{
    // Constructed while its file does not exist yet, so it has no set to open; the second model of
    // the same name is made after the file is written and gets a handle.
    InkLimitationModel placeholder("A/B: 300%");
    const std::string file = TCMSIL_InkLimitFile(m_library, "A/B: 300%");
    // An unescaped slash would make "A" a subfolder, and the parent would no longer be the ink
    // limit folder.
    EXPECT_EQ(fs::path(file).parent_path(), m_folder);
    EXPECT_EQ(file.find("A/B"), std::string::npos);
    std::ofstream(file) << "inkset = 0\ntotal = 300\n";
    InkLimitationModel set("A/B: 300%");
    EXPECT_NE(set.handle(), nullptr);
}

TEST_F(InkLimitationModelTest, FindsSetsOfTheCollectionAndMakesUniqueNames)
{
    addSet("Set", "inkset = 0\ntotal = 260\n");
    m_sets.models.push_back(InkLimitationModelPtr(new InkLimitationModel("Set")));
    // Compares pointers, not names: the lookup must hand out the collection's own model.
    EXPECT_EQ(findInkLimitation("Set"), m_sets.models.front());
    EXPECT_EQ(findInkLimitation("None"), nullptr);
    // "Set" is taken in the collection, so the first suffix tried is 2, giving "Set_(2)".
    EXPECT_EQ(makeUniqueInkLimitationName("Set"), "Set_(2)");
}

} // namespace
