/*
 * These tests edit an ink book library on disk, directly through the TIDB_ functions or through
 * InkBookModel, and check that models, entries and files agree afterwards. A book's children are
 * its distinct inks, while its entries stand for all positions, free ones included. After a direct
 * edit of the library the models are brought in step with refreshInk, syncInk or syncInks before
 * they are compared. The library's call journal shows how often a book was saved, and forced
 * failures test the way back. Model positions are page, column, row, but the book file writes
 * page, row, column.
 */
#include "ColourSettingsFixture.h"

#include "Keywords/DateTime.h"

#include "Models/ColorObjectDatabaseModel.h"
#include "Models/InkBookModel.h"
#include "Models/InkBooksModel.h"
#include "Models/PlaceholderModels.h"

#include "AppServices/Progress.h"
#include "Preferences/GeneralPreferences.h"

#include "Imported/HueCoreShared/InkBooks.h"
#include "Imported/HueCoreShared/InkModel.h"
#include "Imported/HueKernelShared/LabSpace.h"
#include "Imported/HueKernelShared/Measurement.h"

#include <gtest/gtest.h>

#include <boost/signals2/connection.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

using namespace ModelsTest;

namespace {

class InkBookTest : public ColourSettingsTest
{
protected:
    // The journal is cleared after the database model is built, so the calls that journalCount()
    // finds are those of the test body and not of the set-up.
    void SetUp() override
    {
        ColourSettingsTest::SetUp();
        ASSERT_TRUE(createColorObjectDatabaseModel(true));
        TIDB_ClearCallJournal();
    }
    // The preferences are a singleton that outlives the test, so the setting one test switches off
    // is put back for those that follow.
    void TearDown() override
    {
        GeneralPreferences::instance()->setDetectInkBookCorruption(true);
        ColourSettingsTest::TearDown();
    }
    // The text goes straight to the library's file, and refreshInkBook() then tells the model of
    // it. An ink line reads "ink=page row column|name|kind|short name|L a b", with a shown name as
    // an optional last field.
    void writeBook(const std::string& name, const std::string& text)
    {
        std::ofstream(TIDB_BookFile(m_library, name.c_str())) << text;
        colorObjectDatabaseModel()->inkBooks()->refreshInkBook(name);
    }
    std::string bookFile(const std::string& name) const
    {
        std::ifstream in(TIDB_BookFile(m_library, name.c_str()));
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The line must match in full, book name included: "TIDB_FlushBook Spot" does not count a
    // flush of "Spot Copy".
    static int journalCount(const std::string& line)
    {
        const auto lines = TIDB_CallJournal();
        return int(std::count(lines.begin(), lines.end(), line));
    }
    // The names of a group's entries, "" for free positions.
    static std::vector<std::string> entryNames(const InkBookModel::GroupPtr& group)
    {
        std::vector<std::string> names;
        for (const auto& e : group->children())
            names.push_back(e->name());
        return names;
    }
    static std::vector<std::string> childNames(InkBookModel& book)
    {
        std::vector<std::string> names;
        for (const auto& i : book.inks())
            names.push_back(i->inkName());
        return names;
    }
    // The model of an ink in one of the books, to be copied into another.
    InkModelPtr inkOf(const std::string& book, const std::string& ink) { return findInkBook(book)->inkByName(ink); }
};

} // namespace

TEST_F(InkBookTest, ChildrenAreTheInksAndEntriesNameEveryPositionInBothOrders)
{
    auto spot = findInkBook("Spot");
    ASSERT_TRUE(spot);
    EXPECT_EQ(childNames(*spot),
              (std::vector<std::string>{"Deep Red", "Sky Blue", "Leaf", "Screen Green", "Graded Grey"}));
    // numEntries() counts the children, so it is 5 here, although the book has 2 pages of 2
    // columns and 2 rows, 8 positions in all.
    EXPECT_EQ(spot->numEntries(), 5);
    // Indexes start at 0, and the lookup by name ignores case.
    EXPECT_EQ(spot->entryAt(1), spot->inkByName("SKY BLUE"));
    EXPECT_EQ(spot->capacity(), 8);
    EXPECT_EQ(spot->numOccupiedPositions(), 5);
    // Library order runs down each column; reading order along each row.
    EXPECT_EQ(entryNames(spot->entriesByColumn()),
              (std::vector<std::string>{"Deep Red", "", "Sky Blue", "Leaf", "Screen Green", "Graded Grey", "", ""}));
    EXPECT_EQ(entryNames(spot->entriesByRow()),
              (std::vector<std::string>{"Deep Red", "Sky Blue", "", "Leaf", "Screen Green", "", "Graded Grey", ""}));
    const struct
    {
        int page, column, row;
        const char* ink;
        // The text joins page, column and row in that order, as the entry's key does: Graded Grey
        // on page 1, column 0, row 1 is "1-0-1".
        const char* position;
    } cases[] = {
        {0, 0, 0, "Deep Red", "0-0-0"},
        {0, 0, 1, "", "0-0-1"},
        {0, 1, 0, "Sky Blue", "0-1-0"},
        {0, 1, 1, "Leaf", "0-1-1"},
        {1, 0, 0, "Screen Green", "1-0-0"},
        {1, 0, 1, "Graded Grey", "1-0-1"},
        {1, 1, 0, "", "1-1-0"},
        {1, 1, 1, "", "1-1-1"},
    };
    for (const auto& c : cases) {
        auto entry = spot->entryAtPosition(c.page, c.column, c.row);
        ASSERT_TRUE(entry) << c.position;
        EXPECT_EQ(entry->page(), c.page);
        EXPECT_EQ(entry->column(), c.column);
        EXPECT_EQ(entry->row(), c.row);
        EXPECT_EQ(entry->book(), spot);
        EXPECT_EQ(entry->name(), c.ink);
        EXPECT_EQ(entry->isEmpty(), std::string(c.ink).empty());
        EXPECT_EQ(entry->typeName(), entry->isEmpty() ? "" : "VANTREL INK");
        EXPECT_FALSE(entry->isWriteProtected());
        EXPECT_EQ(entry->key().objectPath(), (Keywords::ObjectKeyPath{"Spot", c.position}));
        EXPECT_EQ(entry->key().classPath(), (Keywords::ObjectKeyPath{"InkBookEntry"}));
        if (!entry->isEmpty()) {
            // The link must hold both ways: the entry names its ink, and the ink names that same
            // entry object. This works for all inks here because none of them has a second
            // position.
            EXPECT_EQ(entry->ink()->positionInBook(), entry);
        }
    }
    // A row equal to the row count on the last page lies past the entries.
    EXPECT_EQ(spot->entryAtPosition(1, 1, 2), nullptr);
    // Pages count from 0, so in a book of two pages the page 2 does not exist. It gives a null
    // entry and, below, an empty title, while the titles themselves count from 1.
    EXPECT_EQ(spot->entryAtPosition(2, 0, 0), nullptr);
    EXPECT_EQ(spot->pageTitle(0), "PAGE 1");
    EXPECT_EQ(spot->pageTitle(1), "PAGE 2");
    EXPECT_EQ(spot->pageTitle(2), "");
    // The key is built from the numbers alone; no book "abc" is needed for it.
    EXPECT_EQ(makeInkBookEntryKey("abc", 1, 0, 4).objectPath(), (Keywords::ObjectKeyPath{"abc", "1-0-4"}));
    // A protected book's free positions are protected too.
    EXPECT_TRUE(findInkBook("process")->entryAtPosition(0, 1, 4)->isWriteProtected());
    EXPECT_TRUE(findInkBook("process")->entryAtPosition(0, 1, 4)->isEmpty());
}

TEST_F(InkBookTest, AnInkAtTwoPositionsIsOneChildNamingItsFirstPosition)
{
    // Red stands in row 1, column 1 and in row 1, column 0, with Blue in row 0, column 1. The file
    // lists Red's later position first, so the order below has to come from the positions and not
    // from the lines.
    writeBook("Twice", "type=1\npages=1\nrows=2\ncolumns=2\n"
                       "ink=0 1 1|Red|lab|R|50 60 40\nink=0 0 1|Blue|lab|B|40 10 -50\nink=0 1 0|Red|lab|R|50 60 40\n");
    auto twice = findInkBook("Twice");
    ASSERT_TRUE(twice);
    EXPECT_EQ(childNames(*twice), (std::vector<std::string>{"Red", "Blue"}));
    const InkModelPtr red = twice->inkByName("Red");
    const auto entries = twice->entriesOfInk(red);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0], twice->entryAtPosition(0, 0, 1));
    EXPECT_EQ(entries[1], twice->entryAtPosition(0, 1, 1));
    EXPECT_EQ(red->positionInBook(), entries[0]);
    EXPECT_EQ(entries[0]->name(), entries[1]->name());
    // Here the ink is repeated for each position it holds. By column the book reads free, Red,
    // Blue, Red, and free positions are left out.
    EXPECT_EQ(twice->inksInPositionOrder(), (InkBookModel::InkList{red, twice->inkByName("Blue"), red}));
    // An ink of another book and a null ink give an empty list, not an error.
    EXPECT_TRUE(twice->entriesOfInk(inkOf("Spot", "Leaf")).empty());
    EXPECT_TRUE(twice->entriesOfInk(InkModelPtr()).empty());
}

TEST_F(InkBookTest, ReloadingAnUnchangedBookKeepsItsChildrenAndAnnouncesNothing)
{
    auto spot = findInkBook("Spot");
    const auto before = spot->inks();
    // The entries are asked for before the reload, so that there is a set of them whose survival
    // can be checked.
    spot->entriesByColumn();
    int announced = 0;
    // The scoped connections are destroyed before the counter that their lambdas refer to, since
    // they are declared after it.
    boost::signals2::scoped_connection a = spot->aboutToInsertChildren.connect([&](int, int) { ++announced; });
    boost::signals2::scoped_connection b = spot->aboutToRemoveChildren.connect([&](int, int) { ++announced; });
    const auto entries = spot->allEntries();
    spot->loadChildren(true, nullptr, nullptr);
    EXPECT_EQ(announced, 0);
    EXPECT_EQ(spot->inks(), before);
    // Entries are compared as pointers: the reload has to keep the same objects, because others
    // may hold them, and not just build equal ones.
    EXPECT_EQ(spot->allEntries(), entries);
}

TEST_F(InkBookTest, BooksWithoutPositionsHaveNoInksAndNoEntries)
{
    // One of the three dimensions is zero or negative in each layout. The negative one matters for
    // the capacity: -3 pages of 2 by 2 would multiply to -12, and 0 is expected.
    for (const char* layout : {"pages=0\nrows=2\ncolumns=2\n", "pages=1\nrows=0\ncolumns=2\n",
                               "pages=1\nrows=2\ncolumns=0\n", "pages=-3\nrows=2\ncolumns=2\n"}) {
        writeBook("Flat", std::string("type=1\n") + layout);
        auto flat = findInkBook("Flat");
        ASSERT_TRUE(flat) << layout;
        flat->loadChildren(true, nullptr, nullptr);
        EXPECT_EQ(flat->numEntries(), 0) << layout;
        EXPECT_TRUE(flat->allEntries().empty());
        EXPECT_TRUE(flat->entriesByColumn(true)->children().empty());
        EXPECT_EQ(flat->capacity(), 0) << layout;
        // Books with a page but no rows or columns may still have a title for page 0, so the empty
        // title is checked just where the book counts no page.
        if (flat->numPages() == 0) {
            EXPECT_EQ(flat->pageTitle(0), "");
        }
    }
}

TEST_F(InkBookTest, KeysTextsAndPlaceholders)
{
    const struct
    {
        const char* name;
        int type;
        const char* vendor;
        const char* log;
    } keys[] = {
        {"Spot", 1, "Tressel", nullptr},
        {"Live Colours", 2, "PantoneLive", nullptr},
        {"Spot", 5, "", "Unrecognised ink book type = 5"},
        {"No Such Book", 1, "", "Ink book appears not to exist: No Such Book"},
    };
    // The type picks the vendor in the class path. For an unknown type or a book that does not
    // exist the vendor stays empty and a line is logged, but a key comes back all the same.
    for (const auto& k : keys) {
        const auto key = makeInkBookKey(k.name, k.type);
        EXPECT_EQ(key.classPath(), (Keywords::ObjectKeyPath{"InkBook", k.vendor})) << k.name;
        EXPECT_EQ(key.objectPath(), (Keywords::ObjectKeyPath{k.name}));
        if (k.log) {
            EXPECT_TRUE(logged(k.log)) << k.log;
        }
    }
    auto spot = findInkBook("Spot");
    // name() gives the shown name, while the key above uses the stored one, "Spot".
    EXPECT_EQ(spot->name(), "Spot Colours");
    EXPECT_EQ(spot->typeName(), "VANTREL INK BOOK");
    EXPECT_EQ(spot->iconPath(), ":/SmallInkBookIcon.png");
    EXPECT_EQ(spot->bigIconPath(), ":/PantoneInkBookIcon.png");
    EXPECT_TRUE(spot->isCopyable());
    EXPECT_TRUE(spot->isComplete());
    EXPECT_TRUE(spot->isReferenced()); // a profile names Deep Red
    EXPECT_FALSE(spot->isWriteProtected());
    EXPECT_TRUE(findInkBook("process")->isWriteProtected());

    // This model is built directly from a key and a type, not fetched from the list of books. The
    // type alone decides its texts, and makes it protected and not copyable.
    InkBookModel live(makeInkBookKey("Live Colours", 2), 2);
    EXPECT_EQ(live.typeName(), "PANTONE LIVE INK BOOK");
    EXPECT_EQ(live.iconPath(), ":/SmallPantoneLiveIcon.png");
    EXPECT_EQ(live.bigIconPath(), ":/BigPantoneLiveIcon.png");
    EXPECT_TRUE(live.isWriteProtected());
    EXPECT_FALSE(live.isCopyable());
    EXPECT_FALSE(live.isComplete());
    InkBookModel odd(makeInkBookKey("Spot", 7), 7);
    EXPECT_EQ(odd.typeName(), "");

    auto missing = makeMissingInkBookModel("Gone");
    EXPECT_EQ(missing->flags(), 0x11u);
    EXPECT_EQ(missing->name(), "");
    // A book that exists comes back as the very model findInkBook() gives; the placeholder is for
    // names without a book.
    EXPECT_EQ(findInkBookOrPlaceholder("Spot"), spot);
    EXPECT_TRUE(findInkBookOrPlaceholder("Gone")->isMissing());
    EXPECT_EQ(inkBookFileName("ncsindex"), "ncsatlas");
    EXPECT_EQ(inkBookFileName("Spot"), "Spot");
    EXPECT_EQ(inkBookDisplayName("Spot"), "Spot Colours");
}

TEST_F(InkBookTest, FileDatesComeFromTheBookFile)
{
    auto spot = findInkBook("Spot");
    Keywords::DateTime created, modified;
    EXPECT_TRUE(spot->fileDates(created, modified));
    EXPECT_FALSE(spot->creationDate().isNull());
    EXPECT_FALSE(spot->modificationDate().isNull());
    // The single getters and the call that fetches both dates must agree. For a missing book the
    // date is null and the failure is logged.
    EXPECT_EQ(spot->modificationDate(), modified);
    auto missing = makeMissingInkBookModel("Gone");
    EXPECT_TRUE(missing->creationDate().isNull());
    EXPECT_TRUE(logged("Could not get creation and modification date for inkbook: Gone"));
}

TEST_F(InkBookTest, RefreshingInksFollowsTheLibrary)
{
    auto spot = findInkBook("Spot");
    auto leafEntry = spot->entryAtPosition(0, 1, 1);
    ASSERT_EQ(leafEntry->name(), "Leaf");
    int entryChanges = 0;
    boost::signals2::scoped_connection c = leafEntry->changed.connect([&](const ColorObjectModel&) { ++entryChanges; });
    // The ink is removed behind the model's back, so the model still lists Leaf until refreshInk()
    // is called.
    ASSERT_EQ(TIDB_RemoveInkFromBookAtPos(m_library, "Spot", 0, 1, 1), 0);
    // It starts as true so that the check below proves that refreshInk() sets it even when it
    // returns null.
    bool created = true;
    EXPECT_EQ(spot->refreshInk("Leaf", created), nullptr);
    EXPECT_FALSE(created);
    EXPECT_TRUE(leafEntry->isEmpty());
    // The listener counts a single announcement for the entry becoming empty, although both the
    // ink and the position were updated.
    EXPECT_EQ(entryChanges, 1);
    EXPECT_EQ(spot->inkByName("Leaf"), nullptr);
    EXPECT_EQ(spot->numEntries(), 4);

    // TIDB_GetInk hands out an ink that the caller has to release with TInk_Kill. Adding it under
    // the name "Lime" makes a second ink from Deep Red's data.
    TInk* lime = TIDB_GetInk(m_library, "Spot", "Deep Red");
    ASSERT_EQ(TIDB_AddInk(m_library, "Spot", 1, 1, 1, lime, "Lime", true), 0);
    TInk_Kill(lime);
    InkModelPtr made = spot->refreshInk("Lime", created);
    ASSERT_TRUE(made);
    EXPECT_TRUE(created);
    // refreshInk() makes the model and puts it at its position, but the list of children grows
    // only with syncInks() below, from 4 to 5.
    EXPECT_EQ(spot->numEntries(), 4); // not a child yet
    EXPECT_EQ(spot->entryAtPosition(1, 1, 1)->ink(), made);
    EXPECT_EQ(spot->refreshInk("Deep Red", created), spot->inkByName("Deep Red"));
    EXPECT_FALSE(created);

    const auto synced = spot->syncInks({"Lime", "Nothing", "Sky Blue"});
    // "Nothing" is in no book and is left out of the result, so the indexes do not follow those of
    // the names asked for: Sky Blue is at 1, not 2.
    ASSERT_EQ(synced.size(), 2u);
    EXPECT_EQ(synced[1], spot->inkByName("Sky Blue"));
    EXPECT_EQ(spot->numEntries(), 5);
    // Children follow the order of the positions. Lime stands at page 1, column 1, row 1, the last
    // one, so it comes last.
    EXPECT_EQ(spot->inks().back()->inkName(), "Lime");
}

// An ink's position is kept in its model, not asked of the book: after each
// edit of the book the model names the position the book now gives it, and
// the positions it left are empty.
TEST_F(InkBookTest, AnInksPositionStaysRightAfterTheBookChanges)
{
    auto spot = findInkBook("Spot");
    const InkModelPtr leaf = spot->inkByName("Leaf");
    ASSERT_EQ(leaf->positionInBook(), spot->entryAtPosition(0, 1, 1));

    // Moved to another page (taken out, put in again under its name).
    TInk* copy = TIDB_GetInkCopy(leaf->tinkHandle());
    ASSERT_EQ(TIDB_RemoveInkFromBookAtPos(m_library, "Spot", 0, 1, 1), 0); // page, row, column
    // The two library calls order their coordinates differently: removing takes page, row, column,
    // while adding takes page, column, row. So 1, 1, 0 here is page 1, column 1, row 0, and the
    // removal of the same place further down is written 1, 0, 1. Places with equal row and column
    // hide the difference.
    ASSERT_EQ(TIDB_AddInk(m_library, "Spot", 1, 1, 0, copy, "Leaf", true), 0);
    TInk_Kill(copy);
    // The sync returns the same model object although the library's ink was taken out and put in
    // again, so those holding the model see the new position.
    EXPECT_EQ(spot->syncInk("Leaf"), leaf);
    EXPECT_EQ(leaf->positionInBook(), spot->entryAtPosition(1, 1, 0));
    EXPECT_EQ(spot->entryAtPosition(1, 1, 0)->ink(), leaf);
    EXPECT_TRUE(spot->entryAtPosition(0, 1, 1)->isEmpty());
    EXPECT_EQ(entryNames(spot->entriesByColumn()),
              (std::vector<std::string>{"Deep Red", "", "Sky Blue", "", "Screen Green", "Graded Grey", "Leaf", ""}));

    // A new ink before it, and the pages read again: still the same entry.
    TInk* red = TIDB_GetInkCopy(spot->inkByName("Deep Red")->tinkHandle());
    ASSERT_EQ(TIDB_AddInk(m_library, "Spot", 0, 0, 1, red, "Dark Red", true), 0);
    TInk_Kill(red);
    const InkModelPtr dark = spot->syncInk("Dark Red");
    ASSERT_TRUE(dark);
    EXPECT_EQ(dark->positionInBook(), spot->entryAtPosition(0, 0, 1));
    // Passing true has the pages read again from the library, and the positions kept in the models
    // must come through that unchanged.
    spot->entriesByColumn(true);
    EXPECT_EQ(leaf->positionInBook(), spot->entryAtPosition(1, 1, 0));
    EXPECT_EQ(dark->positionInBook(), spot->entryAtPosition(0, 0, 1));

    // Taken out of the book: no position, and its entry empty.
    ASSERT_EQ(TIDB_RemoveInkFromBookAtPos(m_library, "Spot", 1, 0, 1), 0);
    EXPECT_EQ(spot->syncInk("Leaf"), nullptr);
    // The test's own pointer keeps the model alive after it has left the book; its position is
    // then null, which callers have to expect.
    EXPECT_EQ(leaf->positionInBook(), nullptr);
    EXPECT_TRUE(spot->entryAtPosition(1, 1, 0)->isEmpty());
    // By now each remaining child must have a position whose entry leads back to it, so the null
    // that leaf has is not allowed for an ink still in the book.
    for (const auto& ink : spot->inks())
        EXPECT_EQ(ink->positionInBook()->ink(), ink) << ink->inkName();
}

TEST_F(InkBookTest, AnInkAtTwoPositionsLosingItsFirstNamesTheOther)
{
    writeBook("Twice", "type=1\npages=1\nrows=2\ncolumns=2\n"
                       "ink=0 1 1|Red|lab|R|50 60 40\nink=0 0 1|Blue|lab|B|40 10 -50\nink=0 1 0|Red|lab|R|50 60 40\n");
    auto twice = findInkBook("Twice");
    ASSERT_TRUE(twice);
    const InkModelPtr red = twice->inkByName("Red");
    ASSERT_EQ(red->positionInBook(), twice->entryAtPosition(0, 0, 1));
    // Page 0, row 1, column 0 is the entry (0, 0, 1), the first of Red's two.
    ASSERT_EQ(TIDB_RemoveInkFromBookAtPos(m_library, "Twice", 0, 1, 0), 0);
    // The ink is still in the book, so the sync keeps its model and moves its position to the next
    // entry that holds it.
    EXPECT_EQ(twice->syncInk("Red"), red);
    EXPECT_EQ(red->positionInBook(), twice->entryAtPosition(0, 1, 1));
    EXPECT_TRUE(twice->entryAtPosition(0, 0, 1)->isEmpty());
    EXPECT_EQ(twice->entriesOfInk(red), (InkBookModel::EntryList{twice->entryAtPosition(0, 1, 1)}));
}

TEST_F(InkBookTest, RemovingAnInkAtOneOfItsTwoPositionsLeavesItListedAtTheOther)
{
    writeBook("Twice", "type=1\npages=1\nrows=2\ncolumns=2\n"
                       "ink=0 1 1|Red|lab|R|50 60 40\nink=0 0 1|Blue|lab|B|40 10 -50\nink=0 1 0|Red|lab|R|50 60 40\n");
    auto twice = findInkBook("Twice");
    ASSERT_TRUE(twice);
    // The removal takes the ink from the position its model names, here column 0, row 1, and
    // leaves its other position alone.
    twice->inkByName("Red")->remove(false, false, nullptr);
    // The book still holds Red at its second position: the model lists it.
    EXPECT_EQ(childNames(*twice), (std::vector<std::string>{"Red", "Blue"}));
    // The ink is looked up again after the removal, since the book's list may have been renewed by
    // it.
    const InkModelPtr red = twice->inkByName("Red");
    ASSERT_TRUE(red);
    EXPECT_EQ(red->positionInBook(), twice->entryAtPosition(0, 1, 1));
    EXPECT_TRUE(twice->entryAtPosition(0, 0, 1)->isEmpty());
    EXPECT_NE(bookFile("Twice").find("|Red|"), std::string::npos);

    // Its last position gone, it leaves the model.
    red->remove(false, false, nullptr);
    // The same call now finds no further position, so the ink leaves the children, and its line is
    // gone from the file too.
    EXPECT_EQ(childNames(*twice), (std::vector<std::string>{"Blue"}));
    EXPECT_EQ(bookFile("Twice").find("|Red|"), std::string::npos);
}

// The display names are kept in the model too, and follow the book when it
// is read again or the ink renamed.
TEST_F(InkBookTest, DisplayNamesFollowTheBookAndRenames)
{
    // Red has a shown name as the last field of its line. Blue has none and so shows its stored
    // name, and the guiname line does the same service for the book.
    writeBook("Shown", "type=1\npages=1\nrows=2\ncolumns=2\nguiname=Shown Book\n"
                       "ink=0 0 0|Red|lab|R|50 60 40|Red Shown\nink=0 1 0|Blue|lab|B|40 10 -50\n");
    auto shown = findInkBook("Shown");
    ASSERT_TRUE(shown);
    const InkModelPtr red = shown->inkByName("Red"), blue = shown->inkByName("Blue");
    const struct
    {
        InkModelPtr ink;
        const char *name, *displayName, *bookDisplayName;
    } before[] = {{red, "Red Shown", "Red Shown", "Shown Book"}, {blue, "Blue", "Blue", "Shown Book"}};
    for (int pass = 0; pass < 2; ++pass) // the second from the models' own copies
        for (const auto& c : before) {
            EXPECT_EQ(c.ink->name(), c.name);
            EXPECT_EQ(c.ink->displayName(), c.displayName);
            EXPECT_EQ(c.ink->bookDisplayName(), c.bookDisplayName);
        }

    // The book file changes under the program; its inks are brought in step.
    std::ofstream(TIDB_BookFile(m_library, "Shown"))
        << "type=1\npages=1\nrows=2\ncolumns=2\nguiname=Other Book\n"
           "ink=0 0 0|Red|lab|R|50 60 40|Red Again\nink=0 1 0|Blue|lab|B|40 10 -50|Blue Shown\n";
    // The file was written without refreshInkBook(), so syncInks() alone has to bring the inks'
    // shown names and the book's shown name up to date.
    shown->syncInks({"Red", "Blue"});
    EXPECT_EQ(red->name(), "Red Again");
    EXPECT_EQ(blue->name(), "Blue Shown");
    EXPECT_EQ(blue->displayName(), "Blue Shown");
    EXPECT_EQ(red->bookDisplayName(), "Other Book");

    blue->rename("Navy", nullptr);
    EXPECT_EQ(blue->inkName(), "Navy");
    EXPECT_EQ(blue->name(), "Blue Shown"); // the book keeps the shown name
    std::ofstream(TIDB_BookFile(m_library, "Shown"))
        << "type=1\npages=1\nrows=2\ncolumns=2\n"
           "ink=0 0 0|Red|lab|R|50 60 40\nink=0 1 0|Navy|lab|B|40 10 -50\n";
    // Blue is asked for under its new stored name. With the shown names gone from the file, the
    // inks and the book fall back to their stored names, "Navy" and "Shown".
    shown->syncInks({"Red", "Navy"});
    EXPECT_EQ(red->name(), "Red");
    EXPECT_EQ(blue->name(), "Navy");
    EXPECT_EQ(red->bookDisplayName(), "Shown");
}

TEST_F(InkBookTest, AddedInksTakeTheFirstFreeNameAndShowOnTheirPages)
{
    auto spot = findInkBook("Spot");
    const InkModelPtr red = inkOf("Spot", "Deep Red");
    // An empty name means the ink's own. "Deep Red" is taken, so the first free number is added.
    EXPECT_EQ(spot->addInkAt(red, 0, 0, 1, true, "", nullptr), "Deep Red (2)");
    // A wanted name that already ends in a number is counted on and not given a second one: "Deep
    // Red (2)" is taken and becomes (3), and the next call, with 3 taken as well, gives (4).
    EXPECT_EQ(spot->addInkAt(red, 1, 1, 0, false, "Deep Red (2)", nullptr), "Deep Red (3)");
    EXPECT_EQ(spot->addInkAt(red, 1, 1, 1, false, "Deep Red (2)", nullptr), "Deep Red (4)");
    // Three inks were added but one flush is counted: the fifth argument asks for saving, and it
    // is true in the first call alone.
    EXPECT_EQ(journalCount("TIDB_FlushBook Spot"), 1);
    // A taken position is refused and logged.
    EXPECT_EQ(spot->addInkAt(red, 0, 0, 0, false, "Other", nullptr), "");
    EXPECT_TRUE(logged("Failed to add ink to ink book: position of the ink book is taken"));
    EXPECT_EQ(spot->addInkAt(ColorObjectModelPtr(), 0, 0, 0, false, "", nullptr), "");

    // The inks are in the library by now; this brings the models in step before the pages are
    // compared.
    spot->syncInks({"Deep Red (2)", "Deep Red (3)", "Deep Red (4)"});
    EXPECT_EQ(entryNames(spot->entriesByColumn(true)),
              (std::vector<std::string>{"Deep Red", "Deep Red (2)", "Sky Blue", "Leaf", "Screen Green", "Graded Grey",
                                        "Deep Red (3)", "Deep Red (4)"}));
    EXPECT_EQ(entryNames(spot->entriesByRow()),
              (std::vector<std::string>{"Deep Red", "Sky Blue", "Deep Red (2)", "Leaf", "Screen Green", "Deep Red (3)",
                                        "Graded Grey", "Deep Red (4)"}));
    // The ink was added at column 0, row 1, which the file writes the other way round as "0 1 0".
    EXPECT_NE(bookFile("Spot").find("ink=0 1 0|Deep Red (2)|lab|DR|40 62 38"), std::string::npos);
}

TEST_F(InkBookTest, AFullBookGainsExactlyOnePage)
{
    writeBook("Full", "type=1\npages=1\nrows=1\ncolumns=2\nink=0 0 0|A|lab|A|50 0 0\nink=0 0 1|B|lab|B|60 0 0\n");
    auto full = findInkBook("Full");
    // The entries are asked for while the book has one page, so the page added below has to extend
    // a set that already exists.
    full->entriesByColumn();
    EXPECT_EQ(full->addInkAtFreePosition(inkOf("Spot", "Leaf"), true, "", nullptr), "Leaf");
    EXPECT_EQ(full->numPages(), 2);
    // The book has 1 row and 2 columns: 2 entries before, and 4 once the second page is there. The
    // one ink takes the first of the new places, and the other stays free.
    EXPECT_EQ(full->allEntries().size(), 4u);
    full->syncInk("Leaf");
    EXPECT_EQ(full->entryAtPosition(1, 0, 0)->name(), "Leaf");
    EXPECT_TRUE(full->entryAtPosition(1, 1, 0)->isEmpty());
    EXPECT_EQ(journalCount("TIDB_SetNrOfPagesInBook Full"), 1);

    // No page can be added: nothing is stored.
    writeBook("Tight", "type=1\npages=1\nrows=1\ncolumns=1\nink=0 0 0|A|lab|A|50 0 0\n");
    // The 1 is the number of calls that fail; later calls work again. As the page cannot be added,
    // the ink gets no place and an empty name comes back.
    TIDB_FailCall("TIDB_SetNrOfPagesInBook", 1);
    EXPECT_EQ(findInkBook("Tight")->addInkAtFreePosition(inkOf("Spot", "Leaf"), true, "", nullptr), "");
    EXPECT_TRUE(logged("TIDB_SetNrOfPagesInBook() failed for ink book: Tight"));
}

TEST_F(InkBookTest, ABatchStopsAtTheFirstFailureAndSavesOnce)
{
    auto spot = findInkBook("Spot");
    const ColorObjectModelList inks = {inkOf("Spot", "Leaf"), ColorObjectModelPtr(), inkOf("Spot", "Sky Blue")};
    // A name is given for the first ink alone; the null ink after it ends the batch before Sky
    // Blue's turn.
    const std::vector<std::string> names = {"Leaf Copy"};
    EXPECT_EQ(spot->addInksAt(inks, 0, 0, 1, &names, nullptr), (std::vector<std::string>{"Leaf Copy"}));
    // What was added before the failure is kept and saved, with one flush for the whole batch.
    EXPECT_EQ(journalCount("TIDB_FlushBook Spot"), 1);
    EXPECT_TRUE(logged("Failed to copy ink: no ink to copy"));
    // The first free position from the start.
    EXPECT_EQ(spot->syncInk("Leaf Copy")->positionInBook(), spot->entryAtPosition(0, 0, 1));

    // Three inks at free positions fill the last two places and a new page.
    const ColorObjectModelList three = {inkOf("Spot", "Leaf"), inkOf("Spot", "Leaf"), inkOf("Spot", "Leaf")};
    // Six of the eight places are taken after the copy above, so two of the three inks fit and the
    // third needs a new page. "Leaf Copy" plays no part in the numbering, which starts at (2).
    EXPECT_EQ(spot->addInks(three, nullptr, nullptr), (std::vector<std::string>{"Leaf (2)", "Leaf (3)", "Leaf (4)"}));
    EXPECT_EQ(spot->numPages(), 3);
    // The count runs on from the first batch: one flush there and one here, however many inks were
    // added.
    EXPECT_EQ(journalCount("TIDB_FlushBook Spot"), 2);

    // Nothing added: nothing saved.
    EXPECT_TRUE(spot->addInks({ColorObjectModelPtr()}, nullptr, nullptr).empty());
    EXPECT_EQ(journalCount("TIDB_FlushBook Spot"), 2);
}

TEST_F(InkBookTest, ABatchOfOneReportsZeroThenFiftyWithTheSavingTextThenHundred)
{
    auto spot = findInkBook("Spot");
    Progress progress;
    std::vector<double> values;
    std::vector<std::string> texts;
    // Repeats of a value are dropped, so the check is about the steps the user sees and not about
    // how often the same value is set.
    auto v = progress.connectValueSet([&](double x) {
        if (values.empty() || values.back() != x)
            values.push_back(x);
    });
    auto t = progress.connectTextSet([&](const std::string& s) { texts.push_back(s); });
    EXPECT_EQ(spot->addInks({inkOf("Spot", "Leaf")}, nullptr, &progress), (std::vector<std::string>{"Leaf (2)"}));
    EXPECT_EQ(values, (std::vector<double>{0.0, 50.0, 100.0}));
    // The saving text names the book by its shown name and is the one text sent; the ink itself is
    // added without any.
    EXPECT_EQ(texts, (std::vector<std::string>{"SAVING INK BOOK 'Spot Colours'"}));
}

TEST_F(InkBookTest, NextFreeEntriesStepThroughTheBookInLibraryOrder)
{
    auto spot = findInkBook("Spot");
    // Five are asked for but the book has three free places: a short list comes back, and no page
    // is added for the rest.
    const auto free = spot->nextFreeEntries(5);
    ASSERT_EQ(free.size(), 3u);
    EXPECT_EQ(free[0], spot->entryAtPosition(0, 0, 1));
    EXPECT_EQ(free[1], spot->entryAtPosition(1, 1, 0));
    EXPECT_EQ(free[2], spot->entryAtPosition(1, 1, 1));
    // The arguments after the count are the page, column and row to start from. Both rows of
    // column 0 on page 1 are taken, so the search goes on to column 1.
    const auto fromPageTwo = spot->nextFreeEntries(1, 1, 0, 0);
    ASSERT_EQ(fromPageTwo.size(), 1u);
    EXPECT_EQ(fromPageTwo[0], spot->entryAtPosition(1, 1, 0));
}

TEST_F(InkBookTest, SavesUnderAnotherNameRenamesAndRemoves)
{
    auto books = colorObjectDatabaseModel()->inkBooks();
    auto spot = findInkBook("Spot");
    // The inner block checks the text and throws again, so that EXPECT_THROW can check the type as
    // well.
    EXPECT_THROW(
        {
            try {
                spot->rename("process", nullptr);
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), "INK BOOK WITH THIS NAME ALREADY EXISTS");
                throw;
            }
        },
        std::runtime_error);
    EXPECT_EQ(spot->bookName(), "Spot");

    // The old book cannot be removed: the new copy goes again.
    TIDB_FailCall("TIDB_RemoveBook", 1);
    // Renaming stores the book under the new name and then removes the old one. When the removal
    // fails, the new copy has to go, or the library would hold the book twice.
    try {
        spot->rename("Spot Renamed", nullptr);
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "COULD NOT REMOVE INK BOOK");
    }
    EXPECT_EQ(spot->bookName(), "Spot");
    EXPECT_FALSE(TIDB_BookExists(m_library, "Spot Renamed"));
    EXPECT_TRUE(logged("TIDB_RemoveBook() failed for ink book: Spot"));

    // The forced failure was used up by the attempt before, so the same call now goes through.
    spot->rename("Spot Renamed", nullptr);
    EXPECT_EQ(spot->bookName(), "Spot Renamed");
    EXPECT_EQ(spot->key().classPath(), (Keywords::ObjectKeyPath{"InkBook", "Tressel"}));
    EXPECT_FALSE(TIDB_BookExists(m_library, "Spot"));
    // The file under the new name holds the inks at their old places: Graded Grey is on page 1,
    // row 1, column 0.
    EXPECT_NE(bookFile("Spot Renamed").find("ink=1 1 0|Graded Grey|profiled||50 0 0"), std::string::npos);
    EXPECT_EQ(childNames(*spot).size(), 5u);

    // flushAs() stores a copy and leaves this model on its own book. It does not overwrite: the
    // second call finds the name taken and returns false.
    EXPECT_TRUE(spot->flushAs("Spot Copy", nullptr));
    EXPECT_FALSE(spot->flushAs("Spot Copy", nullptr));
    EXPECT_TRUE(logged("TIDB_FlushBookAs() failed for ink book: Spot Renamed : ink book already exists: Spot Copy"));

    // The copy was made in the library, so the list of books has to be refreshed before a model
    // for it can be found.
    books->refreshInkBook("Spot Copy");
    auto copy = findInkBook("Spot Copy");
    ASSERT_TRUE(copy);
    // Here 0 means success. The book must be gone from the models and from the library alike.
    EXPECT_EQ(copy->removeBook(false), 0);
    EXPECT_EQ(findInkBook("Spot Copy"), nullptr);
    EXPECT_FALSE(TIDB_BookExists(m_library, "Spot Copy"));

    try {
        findInkBook("process")->removeBook(false);
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Error removing ink book.");
    }
    EXPECT_TRUE(logged("TIDB_RemoveBook() failed for ink book: process"));
    // The second argument lists names to be treated as taken although no book has them yet:
    // "Fresh" is free on its own but becomes "Fresh_(2)" once it is in the list.
    EXPECT_EQ(makeUniqueInkBookName("Spot Renamed", {}), "Spot Renamed_(2)");
    EXPECT_EQ(makeUniqueInkBookName("Fresh", {"Fresh"}), "Fresh_(2)");
    EXPECT_EQ(makeUniqueInkBookName("Fresh", {}), "Fresh");
}

// The lists show a book under its shown name: a new or renamed book takes
// neither another book's stored name nor its shown one, whatever the case.
TEST_F(InkBookTest, ANameABookShowsIsTakenAsItsStoredNameIs)
{
    // clang-format off
    const struct { const char* name; bool free; const char* unique; } cases[] = {
        {"Spot",            false, "Spot_(2)"},
        {"Spot Colours",    false, "Spot Colours_(2)"},
        {"PROCESS COLOURS", false, "PROCESS COLOURS_(2)"},
        {"Spot Colours_(2)", true, "Spot Colours_(2)"},
        {"Spot Colour",     true,  "Spot Colour"},
        {"Process Colours 2", true, "Process Colours 2"},
    };
    // clang-format on
    for (const auto& c : cases) {
        // A name must match in full to be taken: "Spot Colour" is free beside the shown "Spot
        // Colours". The proposed name keeps the case that was asked for, as "PROCESS COLOURS_(2)"
        // shows.
        EXPECT_EQ(isInkBookNameFree(c.name), c.free) << c.name;
        EXPECT_EQ(makeUniqueInkBookName(c.name, {}), c.unique) << c.name;
    }
    const auto spot = findInkBook("Spot");
    ASSERT_TRUE(spot);
    EXPECT_EQ(inkBookUsingName("spot colours"), spot);
    // The second argument leaves out one book, so that a book is not stopped by its own names; the
    // last rename of this test needs that.
    EXPECT_EQ(inkBookUsingName("Spot Colours", spot.get()), nullptr);
    try {
        spot->rename("Process Colours", nullptr);
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "INK BOOK WITH THIS NAME ALREADY EXISTS");
    }
    EXPECT_EQ(spot->bookName(), "Spot");
    // Its own shown name a book may take as its stored one.
    spot->rename("Spot Colours", nullptr);
    EXPECT_EQ(spot->bookName(), "Spot Colours");
    EXPECT_EQ(spot->name(), "Spot Colours");
}

TEST_F(InkBookTest, ACorruptBookIsReportedProtectedAndLeftOnDiskUntouched)
{
    // The last line has a word where the column should be. It is the sixth line of the text, which
    // is the number the library's report must name.
    const std::string text = "type=1\npages=1\nrows=2\ncolumns=1\nink=0 0 0|Kept|lab|K|50 0 0\nink=0 1 oops\n";
    writeBook("Broken", text);
    auto broken = findInkBook("Broken");
    ASSERT_TRUE(broken);
    // The switched-off check comes first because the later one protects the book, and a protected
    // book is not asked about again. With the setting off, the library is not called at all.
    GeneralPreferences::instance()->setDetectInkBookCorruption(false);
    std::string message;
    EXPECT_FALSE(broken->checkCorruption(message));
    EXPECT_EQ(journalCount("TIDB_BookIsCorrupt Broken"), 0);

    GeneralPreferences::instance()->setDetectInkBookCorruption(true);
    EXPECT_TRUE(broken->checkCorruption(message));
    // The library's log: what it found and the damaged file as it was.
    ASSERT_FALSE(message.empty());
    // The message is the path of a folder in which the library has put its report.
    std::ifstream report(message + "/integrity.log");
    const std::string reportText((std::istreambuf_iterator<char>(report)), std::istreambuf_iterator<char>());
    EXPECT_NE(reportText.find("line 6 is no ink entry"), std::string::npos) << reportText;
    // Two files are expected, the log and the copy of the damaged book, and nothing else.
    EXPECT_EQ(std::count_if(std::filesystem::directory_iterator(message), std::filesystem::directory_iterator(),
                            [](const auto&) { return true; }),
              2);
    EXPECT_TRUE(broken->isWriteProtected());
    // The protection is set in the library as well as in the model, so it does not depend on this
    // model object.
    EXPECT_TRUE(TIDB_BookIsWriteProt(m_library, "Broken"));
    // Already protected: the library is not asked again.
    EXPECT_FALSE(broken->checkCorruption(message));
    // The journal still counts the one call from before, which shows that the repeated check was
    // answered from the protection alone.
    EXPECT_EQ(journalCount("TIDB_BookIsCorrupt Broken"), 1);

    // Nothing writes the damaged file.
    EXPECT_EQ(broken->addInkAt(inkOf("Spot", "Leaf"), 0, 0, 1, true, "", nullptr), "");
    // Saving the book, and saving it under another name, are both refused. The file must then
    // equal the written text to the letter, since rewriting it would lose the line that cannot be
    // read.
    EXPECT_FALSE(broken->flush(nullptr));
    EXPECT_FALSE(broken->flushAs("Broken Copy", nullptr));
    EXPECT_EQ(bookFile("Broken"), text);
    EXPECT_EQ(findInkBook("Spot")->checkCorruption(message), false);
}

TEST_F(InkBookTest, RedefiningTakesOnlySingleMeasurementInks)
{
    auto spot = findInkBook("Spot");
    std::vector<double> spectrum(kSpectralBands, 0.5);
    const auto measurement = TOneMeasurement::FromSpectrum(spectrum);
    // Deep Red is refused before anything reaches the library, which the missing flush shows.
    EXPECT_FALSE(spot->redefineSingleMeasurementInk(spot->inkByName("Deep Red"), measurement, nullptr));
    EXPECT_EQ(journalCount("TIDB_FlushBook Spot"), 0);

    const InkModelPtr sky = spot->inkByName("Sky Blue");
    EXPECT_TRUE(spot->redefineSingleMeasurementInk(sky, measurement, nullptr));
    // One replacement and one flush: the new definition is stored and saved in a single step each.
    EXPECT_EQ(journalCount("TIDB_ReplaceInk Spot"), 1);
    EXPECT_EQ(journalCount("TIDB_FlushBook Spot"), 1);
    // A flat half-reflecting spectrum is a neutral grey.
    EXPECT_NEAR(sky->lab()[1], 0.0, 1.0);
    EXPECT_NEAR(sky->lab()[2], 0.0, 1.0);
    // The redefined ink is still the book's ink of its name.
    EXPECT_EQ(spot->inkByName("Sky Blue"), sky);
    // The ink is read from the library again, because the model's Lab values alone would not show
    // that the book was changed. The copy is released below.
    TInk* stored = TIDB_GetInk(m_library, "Spot", "Sky Blue");
    ASSERT_TRUE(stored);
    EXPECT_NEAR(stored->lab[2], 0.0, 1.0);
    TInk_Kill(stored);
}

TEST_F(InkBookTest, RedefiningFromAReadingWithoutSpectrumTakesItsLabValues)
{
    auto spot = findInkBook("Spot");
    const InkModelPtr sky = spot->inkByName("Sky Blue");
    ASSERT_TRUE(sky);
    // L 60, a 20, b -30 under D50, as a reading of Lab values alone.
    const double lab[3] = {60.0, 20.0, -30.0};
    const double d50[3] = {0.9642, 1.0, 0.8249};
    double xyz[3];
    // The white point has Y = 1, so the XYZ values are on that scale. By the CIE formulas Lab 60,
    // 20, -30 gives about X 0.324, Y 0.281, Z 0.431.
    TLabSpace(d50).LabToXYZ(lab, xyz);
    const auto measurement = TOneMeasurement::FromXYZ(xyz);
    // This makes sure of the case under test: without a spectrum, the new Lab values can only come
    // from the XYZ reading.
    ASSERT_EQ(measurement.GetSpectralData(), nullptr);
    EXPECT_TRUE(spot->redefineSingleMeasurementInk(sky, measurement, nullptr));
    EXPECT_EQ(journalCount("TIDB_ReplaceInk Spot"), 1);
    EXPECT_EQ(journalCount("TIDB_FlushBook Spot"), 1);
    // The values go from Lab to XYZ and back, hence a small tolerance instead of equality.
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(sky->lab()[c], lab[c], 0.05) << c;
    EXPECT_EQ(spot->inkByName("Sky Blue"), sky);
    // Still an ink of one measurement, so that it can be measured again.
    EXPECT_EQ(sky->definitionType(), 2);
}

TEST_F(InkBookTest, AddingTasksHoldTheBookUntilTheyAreDropped)
{
    auto spot = findInkBook("Spot");
    // Other holders of the book count here too, so the checks below compare with this number and
    // not with a fixed one.
    const long held = spot.use_count();
    auto task = addInkAtTask(spot, inkOf("Spot", "Leaf"), 0, 0, 1, "Leaf Too");
    auto other = addInkAtFreePositionTask(spot, inkOf("Spot", "Leaf"), "");
    // Each task shares ownership of the book, so it can be run later even if the caller has let go
    // of it. Making a task adds no ink yet.
    EXPECT_EQ(spot.use_count(), held + 2);
    EXPECT_EQ(task(nullptr), "Leaf Too");
    // The empty name falls back to the ink's own, and "Leaf" is taken. The position was not fixed
    // when the task was made; it is looked for when it runs, after the first task has filled
    // column 0, row 1.
    EXPECT_EQ(other(nullptr), "Leaf (2)");
    EXPECT_EQ(journalCount("TIDB_FlushBook Spot"), 2);
    // Running a task does not release the book; dropping the task does, and the count returns to
    // its first value.
    task = nullptr;
    other = nullptr;
    EXPECT_EQ(spot.use_count(), held);
}

TEST_F(InkBookTest, TheCurrentPageFollowsAddedPages)
{
    auto spot = findInkBook("Spot");
    InkBookCurrentPageModel current;
    current.setInkBook(spot, 1);
    // The book has two pages, 0 and 1, so page 2 is refused and the current page stays at 1.
    current.setCurrentPage(2);
    EXPECT_EQ(current.currentPage(), 1);
    ASSERT_TRUE(spot->addPages(1));
    // The same call is accepted once the book has three pages. The page model is not told of the
    // new one, so it has to go by the book's present number of pages.
    current.setCurrentPage(2);
    EXPECT_EQ(current.currentPage(), 2);
    // Three pages of 2 columns and 2 rows make 12 entries, the free ones of the new page included.
    EXPECT_EQ(spot->entriesByRow()->children().size(), 12u);
}
