/*
 * Checks which profiles the group for an ink set offers and which columns a profile list gets. The
 * group test runs on models loaded by the fixture and compares the members with ink set numbers
 * worked out separately. The column tests build delegates without that fixture and look at their
 * types, titles and order. The keywords column depends on a process-wide database, so its test has
 * to find that database closed and opens it halfway through.
 */
#include "View/ProfileLists.h"

#include "View/ColorObjectListColumns.h"
#include "View/ColorObjectNameColumn.h"
#include "View/ProfileListColumns.h"

#include "AppServices/InkSetNames.h"
#include "AppServices/TextLookup.h"
#include "Models/KeywordsDatabase.h"
#include "Models/ProfileModel.h"
#include "Models/ProfilesModel.h"
#include "Models/tests/ColourSettingsFixture.h"
#include "Models/tests/ModelTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

class ProfileGroupTest : public ModelsTest::ColourSettingsTest
{
protected:
    void SetUp() override
    {
        // The base fixture goes first, because the model created next relies on the settings it
        // provides. If the model cannot be created, the fatal assertion keeps the test body from
        // running.
        ColourSettingsTest::SetUp();
        ASSERT_TRUE(createColorObjectDatabaseModel(true));
    }
    static std::set<std::string> names(const boost::shared_ptr<ColorObjectWithChildrenModel>& group)
    {
        // A set is enough: the test asks whether a name is in the group, not at which position or
        // how often.
        std::set<std::string> result;
        for (int i = 0; i < group->numChildren(); ++i)
            result.insert(group->child(i)->name());
        return result;
    }
};

TEST_F(ProfileGroupTest, OffersTheInkSetAloneOrWithTheSetsContainingIt)
{
    // The settings hold "Offset CMYK" (CMYK) and "Proof Paper" (CMYKOG).
    const auto proofPaper = colorObjectDatabaseModel()->profiles()->findProfile("Proof Paper");
    ASSERT_NE(proofPaper, nullptr);
    const int cmykog = proofPaper->standardizedInkSetNumber();
    // The number must differ from 0, which stands for CMYK in the rows below. Otherwise the last
    // two rows would ask the same as the first two and expect the opposite.
    ASSERT_NE(cmykog, 0);
    const struct
    {
        int inkSet;
        bool containing;
        bool offset;
        bool proof;
    } rows[] = {
        {0, false, true, false},
        {0, true, true, true},
        {cmykog, false, false, true},
        {cmykog, true, false, true},
    };
    for (const auto& row : rows) {
        // CMYKOG contains the four inks of CMYK, so set 0 with the containing sets offers both
        // profiles. It does not work the other way round: for CMYKOG, Offset CMYK stays out with
        // either flag.
        const auto group = makeProfilesWithInkSetGroup(row.inkSet, row.containing);
        ASSERT_NE(group, nullptr);
        const std::string where = std::to_string(row.inkSet) + (row.containing ? " with containing" : "");
        // The title depends on the ink set alone, so it is the same with and without the
        // containing sets.
        EXPECT_EQ(group->name(), localizeReplace1("%1 PROFILES", {"%1", inkSetName(row.inkSet, 1)}, "")) << where;
        const std::set<std::string> shown = names(group);
        EXPECT_EQ(shown.count("Offset CMYK") == 1, row.offset) << where;
        EXPECT_EQ(shown.count("Proof Paper") == 1, row.proof) << where;
        // Every member has an accepted ink set.
        const std::vector<int> accepted = row.containing ? inkSetsContaining(row.inkSet) : std::vector<int>{row.inkSet};
        for (int i = 0; i < group->numChildren(); ++i) {
            const auto profile = boost::dynamic_pointer_cast<ProfileModel>(group->child(i));
            ASSERT_NE(profile, nullptr);
            // The containing sets include the set itself, which is why Offset CMYK passes here in
            // the second row.
            EXPECT_NE(std::find(accepted.begin(), accepted.end(), profile->standardizedInkSetNumber()), accepted.end())
                << where << ": " << profile->name();
        }
    }
}

TEST(ProfileColumns, EachProfileTextColumnIsItsOwnDelegate)
{
    const auto substrate = createProfileSubstrateColumnDelegate();
    const auto inkType = createProfileInkTypeColumnDelegate();
    const auto screening = createProfileScreeningColumnDelegate();
    // The factories return pointers to a common base, so the cast tells which class was made; it
    // gives null for a wrong one.
    EXPECT_TRUE(boost::dynamic_pointer_cast<ProfileSubstrateColumnDelegate>(substrate));
    EXPECT_TRUE(boost::dynamic_pointer_cast<ProfileInkTypeColumnDelegate>(inkType));
    EXPECT_TRUE(boost::dynamic_pointer_cast<ProfileScreeningColumnDelegate>(screening));
    EXPECT_TRUE(boost::dynamic_pointer_cast<ProfileInkSetColumnDelegate>(createProfileInkSetColumnDelegate()));
    EXPECT_TRUE(boost::dynamic_pointer_cast<ProfileQlfColumnDelegate>(createProfileQlfColumnDelegate()));
    EXPECT_EQ(substrate->title(), "SUBSTRATE");
    EXPECT_EQ(inkType->title(), "INK TYPE");
    EXPECT_EQ(screening->title(), "SCREENING");
}

TEST(ProfileColumns, NameInkSetExtrasAndTheReadOnlyKeywordsWhileTheDatabaseIsOpen)
{
    boost::shared_ptr<ColumnDelegate> extra(new ColumnDelegate);
    extra->setTitle("EXTRA");
    const auto titles = [](const std::vector<boost::shared_ptr<ColumnDelegate>>& columns) {
        std::vector<QString> result;
        for (const auto& column : columns)
            result.push_back(column->title());
        return result;
    };

    // Were the database already open, the list below would get a KEYWORDS column as well.
    ASSERT_FALSE(KeywordsDatabase::isInitialized());
    const auto closed = createProfileColumnDelegates({extra});
    EXPECT_EQ(titles(closed), (std::vector<QString>{"PROFILE NAME", "INK SET", "EXTRA"}));
    EXPECT_TRUE(boost::dynamic_pointer_cast<ColorObjectNameColumnDelegate>(closed[0]));
    EXPECT_TRUE(boost::dynamic_pointer_cast<ProfileInkSetColumnDelegate>(closed[1]));
    EXPECT_EQ(closed[1]->width(), 120);
    // The very object passed in, not a copy, placed after the two fixed columns.
    EXPECT_EQ(closed[2], extra);

    // Opened only after the first list was made, because the keywords column is added or left out
    // when the list is created.
    ModelsTest::OpenBridge bridge;
    ASSERT_TRUE(bridge.ok);
    const auto open = createProfileColumnDelegates({});
    EXPECT_EQ(titles(open), (std::vector<QString>{"PROFILE NAME", "INK SET", "KEYWORDS"}));
    ASSERT_TRUE(boost::dynamic_pointer_cast<KeywordsColumnDelegate>(open[2]));
    EXPECT_FALSE(open[2]->isEditable()) << "a chooser does not edit keywords";
}

} // namespace
