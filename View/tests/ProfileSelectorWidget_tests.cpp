/*
 * Checks which profiles the selector offers for a given filter and when the widget reports a
 * change of profile. The fixture fills a database and puts a recording runner in place of the
 * dialog's, so a test can read the message, columns and contents handed to it. The runner hands
 * back a null object, so these tests look at what was offered and not at a choice. The second test
 * leaves the link alone and drives the widget through its setter, counting its two signals.
 */
#include "View/ProfileSelectorWidget.h"

#include "View/ProfileLists.h"
#include "View/TranslatedTexts.h"

#include "Models/ColorObjectGroupModel.h"
#include "Models/ProfileModel.h"
#include "Models/ProfilesModel.h"
#include "Models/tests/ColourSettingsFixture.h"
#include "Widgets/ColumnDelegate.h"

#include <QLabel>
#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using ObjectPtr = boost::shared_ptr<ColorObjectModel>;

class ProfileSelectorWidgetTest : public ModelsTest::ColourSettingsTest
{
protected:
    void SetUp() override
    {
        ColourSettingsTest::SetUp();
        // A failure here leaves SetUp before the runner is installed, and gtest then skips the
        // test body but still calls TearDown.
        ASSERT_TRUE(createColorObjectDatabaseModel(true));
        // The runner captures this fixture, so it must be taken out again before the fixture is
        // destroyed.
        setColorObjectSelectorRunner([this](QWidget*, const QString& message, const ColorObjectSelectorColumns& columns,
                                            const ObjectPtr& contents) {
            shownMessage = message;
            shownColumns = columns;
            shown = contents;
            return ObjectPtr();
        });
    }
    void TearDown() override
    {
        // An empty runner replaces the one that points at this fixture, which gtest destroys after
        // each test.
        setColorObjectSelectorRunner(ColorObjectSelectorRunner());
        ColourSettingsTest::TearDown();
    }
    // What the selector dialog lists, as the dialog shows it: the groups at
    // the top, the members of the chosen group below, which the user picks.
    std::set<std::string> groupMembers() const
    {
        // Names from all groups are merged, so a count is 0 or 1 even if two groups list the same
        // profile.
        std::set<std::string> members;
        // The cast of a null or childless object gives null, and the loop then adds nothing.
        auto root = boost::dynamic_pointer_cast<ColorObjectWithChildrenModel>(shown);
        for (int g = 0; root && g < root->numChildren(); ++g) {
            auto group = boost::dynamic_pointer_cast<ColorObjectWithChildrenModel>(root->child(g));
            // A failed expectation does not stop the loop, so the inner loop tests the group for
            // null again.
            EXPECT_TRUE(group && !root->child(g)->isProfile())
                << "a profile where a group belongs: " << root->child(g)->name();
            for (int m = 0; group && m < group->numChildren(); ++m)
                members.insert(group->child(m)->name());
        }
        return members;
    }

    QString shownMessage;
    ColorObjectSelectorColumns shownColumns;
    ObjectPtr shown;
};

} // namespace

// The dialog lists the profiles as members of its groups, which the user can
// pick: listed as the groups themselves, none could be chosen.
TEST_F(ProfileSelectorWidgetTest, DialogOffersTheProfilesThatPassTheFilterToPickFrom)
{
    // clang-format off
    const struct { const char* name; ProfileSelectorWidget::AcceptFilter filter; bool offset; bool proof; } cases[] = {
        {"every profile", {},                                                                       true, true},
        {"filtered",      [](const ObjectPtr& o) { return o && o->name() == "Proof Paper"; },       false, true},
    };
    // clang-format on
    for (const auto& c : cases) {
        ProfileSelectorWidget selector(nullptr, c.filter);
        // Without the reset, the contents of the previous case could pass for those of this one.
        shown.reset();
        // Emits the label's signal directly, as a click on its link would; the runner must have
        // been called by the time this returns.
        selector.selectLink()->linkActivated(QStringLiteral("selectLink"));
        ASSERT_NE(shown, nullptr) << c.name;
        EXPECT_EQ(shownMessage, translateToQString("SELECT A PROFILE:")) << c.name;
        const std::set<std::string> members = groupMembers();
        // Compares presence with the expectation: in the filtered case the count is 0, so false
        // must equal false.
        EXPECT_EQ(members.count("Offset CMYK") == 1, c.offset) << c.name;
        EXPECT_EQ(members.count("Proof Paper") == 1, c.proof) << c.name;
        // Must stop the test on failure, since front() of an empty list is undefined.
        ASSERT_FALSE(shownColumns.empty()) << c.name;
        EXPECT_EQ(shownColumns.front()->title(), translateToQString("PROFILE NAME")) << c.name;
    }
}

// Showing a profile tells whether it was another one; only then does the
// field say it changed, and never that the user chose it.
TEST_F(ProfileSelectorWidgetTest, SettingAProfileAnswersWhetherItChangedTheField)
{
    ProfileSelectorWidget widget(nullptr, {});
    EXPECT_TRUE(widget.windowFlags().testFlag(Qt::CustomizeWindowHint));
    EXPECT_FALSE(widget.windowFlags().testFlag(Qt::WindowContextHelpButtonHint));
    int changed = 0, selected = 0;
    widget.profileChanged.connect([&](const boost::shared_ptr<ProfileModel>&) { ++changed; });
    widget.profileSelected.connect([&](const boost::shared_ptr<ProfileModel>&) { ++selected; });
    const boost::shared_ptr<ProfileModel> offset = findProfile("Offset CMYK");
    // A null profile here would make the later comparisons pass or fail for the wrong reason.
    ASSERT_TRUE(offset);
    EXPECT_TRUE(widget.setProfile(offset));
    EXPECT_EQ(widget.profile(), offset);
    EXPECT_EQ(changed, 1);
    EXPECT_FALSE(widget.setProfile(offset)) << "the profile already shown";
    EXPECT_EQ(changed, 1);
    // Clearing the field counts as a change too, so the counter goes from 1 to 2.
    EXPECT_TRUE(widget.setProfile(nullptr));
    EXPECT_EQ(widget.profile(), nullptr);
    EXPECT_EQ(changed, 2);
    EXPECT_EQ(selected, 0);
}
