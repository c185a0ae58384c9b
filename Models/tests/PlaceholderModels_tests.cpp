// The placeholder colour object, the current page of an ink book and the
// explorer view types.
#include "Models/PlaceholderModels.h"

#include "ColourSettingsFixture.h"

#include "Models/InkBookModel.h"

#include <boost/signals2/connection.hpp>

#include <gtest/gtest.h>

namespace {

TEST(DummyColorObjectModel, ShowsItsNameAndCountsAsAProfileOnlyWithAMarker)
{
    DummyColorObjectModel empty;
    EXPECT_EQ(empty.name(), "");
    EXPECT_EQ(empty.flags(), 0u);

    // The second argument is the type name and the third the icon path, as the last line of this
    // test shows; left empty, they are answered as empty text.
    DummyColorObjectModel named("Press Profile", "", "", "");
    EXPECT_FALSE(named.isColorObject());
    EXPECT_FALSE(named.isProfile());
    EXPECT_EQ(named.name(), "Press Profile");
    EXPECT_EQ(named.iconPath(), "");
    EXPECT_EQ(named.typeName(), "");
    EXPECT_EQ(named.flags(), 0u); // not catalogued, protected, missing nor incomplete
    EXPECT_FALSE(named.isWriteProtected());
    EXPECT_FALSE(named.isIncomplete());
    // The marker alone makes the difference: the same object answered false to isProfile a few
    // lines above, with the same name and type name.
    named.setProfileMarker("icc");
    EXPECT_EQ(named.profileMarker(), "icc");
    EXPECT_TRUE(named.isProfile());
    named.setName("Other");
    named.setIconPath(":/SmallProfileIcon.png");
    EXPECT_EQ(named.name(), "Other");
    EXPECT_EQ(named.iconPath(), ":/SmallProfileIcon.png");
    EXPECT_EQ(DummyColorObjectModel("n", "PROFILE", ":/x.png", "").typeName(), "PROFILE");
}

TEST(ExplorerViewTypes, AreTheFourTypesInMenuOrder) { EXPECT_EQ(explorerViewTypes(), (std::vector<int>{0, 1, 2, 3})); }

class InkBookCurrentPageTest : public ModelsTest::ColourSettingsTest
{
protected:
    void SetUp() override
    {
        ModelsTest::ColourSettingsTest::SetUp();
        // findInkBook needs the colour object database model, so it is created once the base class
        // has set up its folder.
        ASSERT_TRUE(createColorObjectDatabaseModel(true));
    }
};

TEST_F(InkBookCurrentPageTest, ChangesOnlyToAnotherPageOfTheHeldBook)
{
    InkBookModelPtr spot = findInkBook("Spot");
    ASSERT_TRUE(spot);
    // Two pages make 0 and 1 the valid page numbers; the table below relies on this.
    ASSERT_EQ(spot->numPages(), 2);
    InkBookCurrentPageModel current;
    int changes = 0;
    // Declared after the counter it refers to, so it disconnects before the counter goes out of
    // scope.
    boost::signals2::scoped_connection c = current.changed.connect([&] { ++changes; });
    EXPECT_EQ(current.currentPage(), -1);
    EXPECT_EQ(current.inkBook(), nullptr);

    current.setCurrentPage(0); // no book
    EXPECT_EQ(changes, 0);
    // Book and page arrive in one call and the page goes from -1 to 1, which gives a single
    // signal.
    current.setInkBook(spot, 1);
    EXPECT_EQ(current.inkBook(), spot);
    EXPECT_EQ(current.currentPage(), 1);
    EXPECT_EQ(changes, 1);
    // clang-format off
    struct Case { int page; int changes; int current; };
    // Each row starts from the page the row before left. Page 1 is already current, and -1 and 2
    // lie outside the two pages, so the count stays at 1. Page 0 is valid and different, so the
    // count becomes 2.
    const Case cases[] = {{1, 1, 1}, {-1, 1, 1}, {2, 1, 1}, {0, 2, 0}};
    // clang-format on
    for (const auto& k : cases) {
        current.setCurrentPage(k.page);
        EXPECT_EQ(changes, k.changes) << k.page;
        EXPECT_EQ(current.currentPage(), k.current) << k.page;
    }
    // Another book with the page that is already current: nothing is emitted.
    InkBookModelPtr process = findInkBook("process");
    ASSERT_TRUE(process);
    current.setInkBook(process, 0);
    EXPECT_EQ(current.inkBook(), process);
    EXPECT_EQ(changes, 2);
    // Letting go of the book is silent as well when the page passed is the current one, so a
    // listener to this signal does not learn of it.
    current.setInkBook(InkBookModelPtr(), 0);
    EXPECT_EQ(current.inkBook(), nullptr);
    EXPECT_EQ(changes, 2);
}

} // namespace
