/*
 * Tests that ink models answer from the ink books of a colour library, and that renaming or
 * removing an ink reaches both the book file and the models. The fixture builds the root model
 * over its library before a test body runs; the tests then reach books, inks, profiles and
 * strategies through that root or through free find functions. Many checks compare model pointers,
 * because a lookup must hand back the model that already exists and not an equal copy. Several
 * tests change book files or the library beneath live models, so the order of their steps decides
 * which handle, name or log line is expected.
 */
#include "ColourSettingsFixture.h"
#include "ModelTestSupport.h"

#include "Models/ColorObjectDatabaseModel.h"
#include "Models/DeviceLinkModel.h"
#include "Models/InkBookModel.h"
#include "Models/InkBooksModel.h"
#include "Models/InkLimitationsModel.h"
#include "Models/DigitalPressModel.h"
#include "Models/InkModel.h"
#include "Models/ProfilesModel.h"
#include "Models/ProoferModel.h"
#include "Models/StrategyModel.h"

#include "AppServices/Progress.h"

#include "Imported/HueCoreShared/InkBooks.h"
#include "Imported/HueCoreShared/InkModel.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <boost/signals2/connection.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

using namespace ModelsTest;

namespace {

// Relies on the inherited fixture for the library, the working folder and the recorded error
// lines, and adds only the root model on top.
class InkModelTest : public ColourSettingsTest
{
protected:
    void SetUp() override
    {
        // The inherited set-up has to come first, since a root cannot be made without a library.
        // If the assertion after it fails, GoogleTest skips the test body, so tests may use the
        // root without checking it.
        ColourSettingsTest::SetUp();
        ASSERT_TRUE(createColorObjectDatabaseModel(true));
    }
    InkBookModelPtr book(const std::string& name) { return findInkBook(name); }
    std::string bookFile(const std::string& name) const
    {
        // Reads the file from disk and not through the library, so a test sees what was really
        // written. A file that cannot be opened gives an empty string.
        std::ifstream in(TIDB_BookFile(m_library, name.c_str()));
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

// Turns each ink into "book/ink", such as "process/cyan", and keeps the order, so that comparing
// lists also checks which channel an ink sits in.
std::vector<std::string> inkNames(const std::vector<InkModelPtr>& inks)
{
    std::vector<std::string> names;
    for (const auto& i : inks)
        names.push_back(i->bookName() + "/" + i->inkName());
    return names;
}

} // namespace

TEST_F(InkModelTest, RootNeedsTheLibraryAndIsMadeOnce)
{
    // SetUp has already made the root, so both calls succeed whatever their argument, and the
    // pointer taken between them must not change.
    EXPECT_TRUE(createColorObjectDatabaseModel(false));
    const ColorObjectDatabaseModelPtr root = colorObjectDatabaseModel();
    EXPECT_TRUE(createColorObjectDatabaseModel(true));
    EXPECT_EQ(colorObjectDatabaseModel(), root);
    EXPECT_EQ(root->name(), "COLOR OBJECT DATABASE");
    // clang-format off
    const ColorObjectModelList seven = {root->inkBooks(),       root->profiles(), root->deviceLinks(), root->strategies(),
                                        root->digitalPresses(), root->proofers(), root->inkLimitations()};
    // clang-format on
    EXPECT_EQ(root->children(), seven);

    // The root goes before the library context it was built on. With both gone, even a call with
    // true has to fail, which shows that the library is the first condition.
    releaseColorObjectDatabaseModel();
    ColorLibraryContext::destroyInstance();
    EXPECT_FALSE(createColorObjectDatabaseModel(true));
    ColorLibraryContext::instance().setLibrary(m_library);
    // Without the keyword database only the desktop's request makes a root.
    EXPECT_FALSE(createColorObjectDatabaseModel(false));
    // With the library set again and no root left, this call makes a new one, which also leaves
    // the fixture as SetUp had it.
    EXPECT_TRUE(createColorObjectDatabaseModel(true));
}

TEST_F(InkModelTest, ListsInkBooksWithHalvingProgressAndFindsThemWithoutRegardToCase)
{
    auto books = colorObjectDatabaseModel()->inkBooks();
    std::vector<double> values;
    Progress progress;
    auto connection = progress.connectValueSet([&](double v) { values.push_back(v); });
    // The listener must be connected before this call, or the early progress values would be
    // missed.
    books->fillChildren(&progress);
    ASSERT_EQ(books->numInkBooks(), 2); // the live book waits for the live service
    EXPECT_EQ(books->inkBook(0)->bookName(), "Spot");
    EXPECT_EQ(books->inkBook(1)->bookName(), "process");
    // Each step takes half of what remains: 50 of 100, then 25 of the remaining 50, which gives
    // 75. Finishing then jumps to 100.
    EXPECT_EQ(values, (std::vector<double>{0.0, 50.0, 75.0, 100.0}));
    EXPECT_EQ(books->loadWeight(), 25.0);
    EXPECT_EQ(books->findInkBook("SPOT"), books->inkBook(0));
    // This book is found by name although it is not counted among the two listed ones.
    EXPECT_EQ(books->findInkBook("NonSaveable"), nonsaveableInkBook());
    // The library has this book but the collection does not list it, so the lookup gives null and
    // also logs an error.
    EXPECT_EQ(books->findInkBook("Live Colours"), nullptr);
    EXPECT_TRUE(logged("Failed to find ink book which exists: Live Colours"));
    EXPECT_EQ(books->inkBook(0)->key().classPath(), (Keywords::ObjectKeyPath{"InkBook", "Tressel"}));

    // Once its file is gone, refreshing the book drops it from the collection and returns null, so
    // the count falls from 2 to 1.
    std::filesystem::remove(TIDB_BookFile(m_library, "Spot"));
    EXPECT_EQ(books->refreshInkBook("Spot"), nullptr);
    EXPECT_EQ(books->numInkBooks(), 1);
    auto all = books->allInks();
    // A second call must return the same collection object, not build another.
    EXPECT_EQ(books->allInks(), all);
    EXPECT_EQ(all->numChildren(), 9); // the process book's inks
}

TEST_F(InkModelTest, AnswersDefinitionNamesAndColourFromTheBook)
{
    // One row for each definition type tested. The last two rows expect the full ink name as short
    // name, and the others an abbreviation.
    const struct
    {
        const char* ink;
        int type;
        const char* typeText;
        const char* shortName;
        double lab[3];
    } cases[] = {
        {"Deep Red", 0, "LAB", "DR", {40, 62, 38}},
        {"Screen Green", 1, "RGB", "SG", {75, -60, 50}},
        {"Sky Blue", 2, "SOLID", "SB", {70, -12, -35}},
        {"Leaf", 3, "SOLID AND SUBSTRATE", "Leaf", {60, -45, 40}},
        {"Graded Grey", 5, "GRADATION AND OVERPRINTS", "Graded Grey", {50, 0, 0}},
    };
    for (const auto& c : cases) {
        // The book is asked for as "SPOT" though it is listed as "Spot", so each row also checks
        // that case does not matter.
        InkModelPtr ink = findInk("SPOT", c.ink);
        ASSERT_TRUE(ink) << c.ink;
        EXPECT_TRUE(ink->tinkHandle());
        EXPECT_EQ(ink->definitionType(), c.type) << c.ink;
        EXPECT_EQ(ink->definitionTypeText(), c.typeText) << c.ink;
        EXPECT_EQ(ink->shortName(), c.shortName) << c.ink;
        EXPECT_EQ(ink->name(), c.ink);
        // The display name is a separate text from the book name "Spot", which is the one used for
        // lookups and keys.
        EXPECT_EQ(ink->bookDisplayName(), "Spot Colours");
        EXPECT_EQ(ink->key().classPath(), (Keywords::ObjectKeyPath{"Ink", "Vantrel"}));
        const auto lab = ink->lab();
        for (int k = 0; k < 3; ++k)
            EXPECT_DOUBLE_EQ(lab[size_t(k)], c.lab[k]) << c.ink;
        EXPECT_FALSE(ink->isWriteProtected());
        EXPECT_TRUE(ink->isCopyable());
    }
    // Protection differs by book: the inks of "Spot" above can be changed, while this one of
    // "process" cannot.
    EXPECT_TRUE(findInk("process", "cyan")->isWriteProtected());
    // A plain find gives null for an unknown ink or an unknown book; it makes no placeholder, as
    // findOrCreateInkModel does below.
    EXPECT_EQ(findInk("Spot", "No Such Ink"), nullptr);
    EXPECT_EQ(findInk("No Book", "cyan"), nullptr);
}

TEST_F(InkModelTest, RgbProcessInksAndPlaceholders)
{
    // With true, a name in the "rgb" book becomes a process ink with a colour of its own. The same
    // name with false, further down, is only a placeholder with Lab 0, 0, 0. The flags tell them
    // apart: 0x41 and 0x11 share bit 0x01 and differ in 0x40 and 0x10.
    InkModelPtr red = findOrCreateInkModel("rgb", "R ph", true);
    EXPECT_EQ(red->flags(), 0x41u);
    EXPECT_TRUE(red->isRgbProcessInkModel());
    EXPECT_EQ(red->lab(), (std::array<double, 3>{54, 81, 70}));
    EXPECT_EQ(red->rgb(), (std::array<double, 3>{1, 0, 0}));
    InkModelPtr blue = findOrCreateInkModel("rgb", "B", true);
    EXPECT_EQ(blue->lab(), (std::array<double, 3>{30, 68, -112}));
    InkModelPtr plain = findOrCreateInkModel("rgb", "R ph", false);
    EXPECT_EQ(plain->flags(), 0x11u);
    EXPECT_FALSE(plain->isRgbProcessInkModel());
    EXPECT_EQ(plain->lab(), (std::array<double, 3>{0, 0, 0}));

    // Outside the "rgb" book, true makes no process ink. The missing ink gets placeholder flags
    // but is still attached to the real book.
    InkModelPtr missing = findOrCreateInkModel("Spot", "Gone", true);
    EXPECT_EQ(missing->flags(), 0x11u);
    EXPECT_EQ(missing->inkBook(), book("Spot"));
    // An empty name is replaced by "<unknown>", and the flags are then Catalogued alone, not the
    // 0x11 of a named placeholder.
    InkModelPtr unnamed = findOrCreateInkModel("Spot", "", true);
    EXPECT_EQ(unnamed->inkName(), "<unknown>");
    EXPECT_EQ(unnamed->flags(), uint32_t(ColorObjectModel::Catalogued));
    // The unknown ink is one shared model, so callers may compare pointers with it.
    EXPECT_EQ(unknownInkModel(), unknownInkModel());
    EXPECT_EQ(unknownInkModel()->bookName(), "<unknown>");
    EXPECT_EQ(unknownInkModel()->definitionType(), 0);
    EXPECT_EQ(unknownInkModel()->definitionTypeText(), "LAB");
    // The third argument is the book type, which selects the class path of the key. An
    // unrecognised type such as 7 gives an empty key and a log line, not an exception.
    EXPECT_TRUE(inkKey("Spot", "x", 7).isEmpty());
    EXPECT_TRUE(logged("Unrecognised ink book type = 7"));
    EXPECT_EQ(inkKey("Live", "x", 2).classPath(), (Keywords::ObjectKeyPath{"Ink", "PantoneLive"}));
}

TEST_F(InkModelTest, UnregisteredInksFromHandles)
{
    // Here a null handle gives a null model, while inkModelForHandle further down answers null
    // with the shared unknown ink.
    EXPECT_EQ(inkModelFromHandle(nullptr, "x"), nullptr);
    // The channels run cyan, magenta, yellow, black. Only the first is 0 and the colour expected
    // below is solid cyan, so 0 means full ink here and 1 means none.
    const double values[4] = {0.0, 1.0, 1.0, 1.0};
    const char* stored = nullptr;
    TInk* handle = TIDB_GetColorInk(m_library, "Offset CMYK", values, 0.0, "Channel A", &stored);
    ASSERT_TRUE(handle);
    EXPECT_STREQ(stored, "Channel A");
    // With an empty name the model takes the name held by the handle. The test does not kill this
    // handle, because the model goes on using it.
    InkModelPtr ink = inkModelFromHandle(handle, "");
    EXPECT_EQ(ink->inkName(), "Channel A");
    EXPECT_EQ(ink->bookName(), "<unregistered>");
    EXPECT_FALSE(ink->isWriteProtected());
    EXPECT_FALSE(ink->isDisabled());
    EXPECT_EQ(ink->bookDisplayName(), "<UNREGISTERED>");
    // Its colour is the profile's cyan solid.
    const auto lab = ink->lab();
    // The colour is computed through the profile, so it is checked loosely: a lightness from 51 to
    // 59 and a clearly blue b value.
    EXPECT_NEAR(lab[0], 55.0, 4.0);
    EXPECT_LT(lab[2], -30.0);
    // There is no book to remove this ink from, so the call throws, and the model must still have
    // its handle afterwards.
    EXPECT_THROW(ink->remove(true, false, 0), std::runtime_error);
    EXPECT_TRUE(ink->tinkHandle());

    EXPECT_EQ(inkModelForHandle(nullptr), unknownInkModel());
    TInk* cyan = TIDB_GetInk(m_library, "process", "CYAN");
    InkModelPtr found = inkModelForHandle(cyan);
    // The lookup leaves the handle with the caller, who kills it here. The model found must not
    // depend on it, which is why the comparison comes after.
    TInk_Kill(cyan);
    EXPECT_EQ(found, findInk("process", "cyan"));
}

TEST_F(InkModelTest, SetHandleTakesOnlyAnInkOfItsOwnBook)
{
    InkModelPtr ink = findInk("Spot", "Deep Red");
    // An ink of another book is refused, and the model is left without a handle instead of
    // silently showing a foreign ink.
    ink->setHandle(TIDB_GetInk(m_library, "process", "cyan"));
    EXPECT_EQ(ink->tinkHandle(), nullptr);
    // Setting null ends that state: the model has a handle again, opened from its own book.
    ink->setHandle(nullptr);
    ASSERT_TRUE(ink->tinkHandle());
    // Another ink of the same book is accepted, whatever the case of the book name. The model then
    // takes that ink's name as the book spells it, "Sky Blue" and not "sky blue".
    ink->setHandle(TIDB_GetInk(m_library, "spot", "sky blue"));
    EXPECT_EQ(ink->inkName(), "Sky Blue");
}

// A user's keywords, collections and description of an ink are its
// record in the keywords database; renaming the ink takes them along.
TEST_F(InkModelTest, ARenamedInkKeepsItsKeywordsAndDescriptionUnderItsNewName)
{
    // The bridge gives access to the keywords database and has to stay alive for the whole test,
    // because both the models and the checks use it.
    OpenBridge bridge;
    ASSERT_TRUE(bridge.ok);
    InkModelPtr ink = findInk("Spot", "Deep Red");
    ASSERT_TRUE(ink);
    // This is a copy, taken before the rename changes the model's key; the last check needs it to
    // look under the old name.
    const Keywords::ObjectKey before = ink->key();
    ASSERT_EQ(ink->storeKeywords({"wine", "label"}, false), 0);
    ASSERT_EQ(ink->storeDescription("the winery's red", false), 0);
    ink->rename("Crimson", nullptr);
    ASSERT_EQ(ink->inkName(), "Crimson");
    EXPECT_EQ(ink->key().objectPath(), (Keywords::ObjectKeyPath{"Spot", "Crimson"}));
    // These two checks read the record through the model; the ones after them read the database
    // itself, so a stale or unsaved record would show up in one or the other.
    EXPECT_EQ(ink->databaseRecord().keywords(), (Keywords::NameSet{"label", "wine"}));
    EXPECT_EQ(ink->databaseRecord().description(), "the winery's red");
    // Stored under the new key: a model found again by its new name has it,
    // and nothing stays under the old one.
    ASSERT_FALSE(bridge.db().findObject(ink->key())->isAtEnd());
    Keywords::ObjectMetaData stored;
    bridge.db().objectMetaData(ink->key(), stored);
    EXPECT_EQ(stored.keywords(), (Keywords::NameSet{"label", "wine"}));
    EXPECT_EQ(stored.description(), "the winery's red");
    EXPECT_TRUE(bridge.db().findObject(before)->isAtEnd());
}

// An ink the library can no longer show (its book changed under the
// program) is shown by its own name, never by an empty one.
TEST_F(InkModelTest, AnInkWhoseShownNameCannotBeReadIsShownByItsOwnName)
{
    // An ink line holds the position, name, type, short name and Lab values, and may end with a
    // shown name. Amber has one and Slate has none. The stream is a temporary, so the file is
    // complete and closed before the refresh below reads it.
    std::ofstream(TIDB_BookFile(m_library, "Shifting"))
        << "type=1\npages=1\nrows=1\ncolumns=2\nink=0 0 0|Amber|lab|A|70 20 70|Amber Shown\n"
           "ink=0 0 1|Slate|lab|S|40 0 -10\n";
    colorObjectDatabaseModel()->inkBooks()->refreshInkBook("Shifting");
    const InkModelPtr amber = findInk("Shifting", "Amber"), slate = findInk("Shifting", "Slate");
    ASSERT_TRUE(amber && slate);
    // Both handles are opened while the book still holds the inks. Asking for a name here as well
    // would spoil the test, which needs the first request to come after the file has changed.
    ASSERT_TRUE(amber->tinkHandle() && slate->tinkHandle());
    // Neither was asked its name yet; now the book holds neither name.
    std::ofstream(TIDB_BookFile(m_library, "Shifting"))
        << "type=1\npages=1\nrows=1\ncolumns=2\nink=0 0 0|Ochre|lab|O|70 20 70\n";
    // The shown name "Amber Shown" can no longer be looked up, so the model falls back to the ink
    // name it was found by.
    EXPECT_EQ(amber->name(), "Amber");
    EXPECT_EQ(slate->name(), "Slate");
    // The rewritten file has no Slate, so this answer cannot come from the file as it stands now.
    EXPECT_EQ(slate->shortName(), "S");
    EXPECT_TRUE(logged("Could not translate ink name: Shifting Amber"));
    EXPECT_TRUE(logged("Could not translate ink name: Shifting Slate"));
}

TEST_F(InkModelTest, RenamesAndRemovesInTheBookFile)
{
    InkModelPtr ink = findInk("Spot", "Deep Red");
    ink->rename("Crimson", 0);
    EXPECT_EQ(ink->inkName(), "Crimson");
    // The bars enclose the name field of an ink line, so this matches the renamed entry and not
    // the word elsewhere.
    EXPECT_NE(bookFile("Spot").find("|Crimson|lab|"), std::string::npos);
    EXPECT_EQ(bookFile("Spot").find("Deep Red"), std::string::npos);
    // Two reasons for refusal: the ink is write-protected, or the new name is already taken in the
    // book. After the second, the model must still have the name it had before.
    EXPECT_THROW(findInk("process", "cyan")->rename("teal", 0), std::runtime_error);
    EXPECT_THROW(ink->rename("Sky Blue", 0), std::runtime_error);
    EXPECT_EQ(ink->inkName(), "Crimson");

    auto spot = book("Spot");
    InkModelPtr leaf = findInk("Spot", "Leaf");
    // The position has to be fetched before the removal, since the ink has no book afterwards. The
    // entry object outlives the removal and becomes empty.
    auto entry = leaf->positionInBook();
    ASSERT_TRUE(entry);
    leaf->remove(false, false, 0);
    EXPECT_EQ(bookFile("Spot").find("Leaf"), std::string::npos);
    EXPECT_TRUE(entry->isEmpty());
    EXPECT_EQ(leaf->inkBook(), nullptr);

    InkModelPtr cyan = findInk("process", "cyan");
    EXPECT_THROW(cyan->remove(true, false, 0), std::runtime_error);
    EXPECT_TRUE(cyan->tinkHandle()); // reopened after the refusal
}

TEST_F(InkModelTest, ABookThatCannotBeWrittenNowIsLoggedAndTheChangeStands)
{
    // Hides the inherited logged() within this test and compares only the start of a line, as the
    // text after the colon is not fixed here. Calling rfind with position 0 can match only at the
    // beginning.
    auto logged = [this](const std::string& start) {
        return std::any_of(m_errors.begin(), m_errors.end(),
                           [&](const std::string& line) { return line.rfind(start, 0) == 0; });
    };
    InkModelPtr ink = findInk("Spot", "Deep Red");
    // Makes writing the book fail. The rename must not throw: it logs the failure, keeps the new
    // name, and the same model is found under it.
    TIDB_FailCall("TIDB_FlushBook", 1);
    EXPECT_NO_THROW(ink->rename("Crimson", 0));
    EXPECT_TRUE(logged("Could not flush ink book: "));
    EXPECT_EQ(ink->inkName(), "Crimson");
    EXPECT_TRUE(ink->tinkHandle());
    EXPECT_EQ(findInk("Spot", "Crimson"), ink);

    InkModelPtr leaf = findInk("Spot", "Leaf");
    auto entry = leaf->positionInBook();
    ASSERT_TRUE(entry);
    // The failure is set again for the removal, which logs a different message but likewise
    // stands: the entry is empty and the ink has left its book.
    TIDB_FailCall("TIDB_FlushBook", 1);
    EXPECT_NO_THROW(leaf->remove(false, false, 0));
    EXPECT_TRUE(logged("Error flushing ink book: "));
    EXPECT_TRUE(entry->isEmpty());
    EXPECT_EQ(leaf->inkBook(), nullptr);
    // Zero clears the failure, which is set through a free function and not held by the fixture,
    // so that it cannot reach a later test.
    TIDB_FailCall("TIDB_FlushBook", 0);
}

TEST_F(InkModelTest, ReferencesComeFromProfilesThatNameTheInk)
{
    InkModelPtr red = findInk("Spot", "Deep Red");
    EXPECT_TRUE(red->isReferenced());
    // Deep Red is the third channel of this one profile. Sky Blue below is named by a strategy
    // instead, so references are not limited to profiles.
    const auto refs = red->referencingObjects();
    ASSERT_EQ(refs.size(), 1u);
    EXPECT_EQ(refs[0], findProfile("octavane press"));
    EXPECT_FALSE(findInk("Spot", "Leaf")->isReferenced());
    EXPECT_TRUE(findInk("Spot", "Leaf")->referencingObjects().empty());
    auto sky = findInk("Spot", "Sky Blue")->referencingObjects();
    ASSERT_EQ(sky.size(), 1u);
    EXPECT_EQ(sky[0], findStrategyByName("Spot to Proof"));
}

TEST_F(InkModelTest, ProfileInksComeFromTheBooks)
{
    // The missing list runs parallel to the inks. Unused Press has unknown inks in an unknown
    // book, which count as missing. Imported Press has a known book but unnamed channels, which do
    // not. The import test below depends on this difference.
    const struct
    {
        const char* profile;
        std::vector<std::string> inks;
        std::vector<bool> missing;
    } cases[] = {
        {"Offset CMYK", {"process/cyan", "process/magenta", "process/yellow", "process/black"}, {0, 0, 0, 0}},
        {"Octavane Press", {"process/cyan", "process/magenta", "Spot/Deep Red", "process/black"}, {0, 0, 0, 0}},
        {"sRGB", {"rgb/red", "rgb/green", "rgb/blue"}, {1, 1, 1}},
        {"Unused Press",
         {"<unknown>/<unknown>", "<unknown>/<unknown>", "<unknown>/<unknown>", "<unknown>/<unknown>"},
         {1, 1, 1, 1}},
        {"Imported Press",
         {"process/<unknown>", "process/<unknown>", "process/<unknown>", "process/<unknown>"},
         {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        auto profile = findProfile(c.profile);
        ASSERT_TRUE(profile) << c.profile;
        const auto inks = profile->inks();
        EXPECT_EQ(inkNames(inks), c.inks) << c.profile;
        for (size_t i = 0; i < inks.size(); ++i)
            EXPECT_EQ(inks[i]->isMissing(), c.missing[i]) << c.profile << i;
    }
    EXPECT_TRUE(logged("Could not get inks for profile: Unused Press"));
}

TEST_F(InkModelTest, ImportNamesUnnamedChannelsOrFindsTheirInkSet)
{
    // Every channel unnamed and printing the process solids: the set's inks.
    EXPECT_EQ(inkNames(inksForImport(findProfile("Imported Press"))),
              (std::vector<std::string>{"process/cyan", "process/magenta", "process/yellow", "process/black"}));
    // Channels of unknown inks are missing ones, not unnamed ones.
    EXPECT_EQ(inkNames(inksForImport(findProfile("Unused Press"))), std::vector<std::string>(4, "<unknown>/<unknown>"));
    // One unnamed channel beside named ones becomes a colour ink of its own.
    const auto mixed = inksForImport(findProfile("Mixed Press"));
    // The number in "CHANNEL 1" counts from 0, so it is the second channel, the place magenta has
    // in the other presses.
    EXPECT_EQ(inkNames(mixed), (std::vector<std::string>{"process/cyan", "<unregistered>/CHANNEL 1", "process/yellow",
                                                         "process/black"}));
    // The new ink belongs to no book, yet it must have a handle, or it could not give a colour.
    EXPECT_TRUE(mixed[1]->tinkHandle());
    EXPECT_TRUE(inksForImport(ProfileModelPtr()).empty());
    // Channels with inks of the database stay as they are.
    EXPECT_EQ(inkNames(inksForImport(findProfile("Octavane Press"))),
              (std::vector<std::string>{"process/cyan", "process/magenta", "Spot/Deep Red", "process/black"}));
}

TEST_F(InkModelTest, ProfilesCollectionFindsAndRefreshes)
{
    auto profiles = colorObjectDatabaseModel()->profiles();
    const int listed = profiles->numProfiles();
    EXPECT_EQ(listed, 8);
    auto first = findProfile("SRGB");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->profileName(), "sRGB");
    // A reload must reuse the existing models, since others may hold pointers to them; hence the
    // pointer comparison that follows.
    profiles->loadChildren(true, nullptr, nullptr);
    EXPECT_EQ(findProfile("sRGB"), first); // kept across a reload

    auto lost = findProfileOrPlaceholder("Lost");
    EXPECT_EQ(lost->flags(), 0x11u);
    EXPECT_TRUE(logged("Could not find profile: Lost"));

    // A refresh drops only a child named exactly so.
    EXPECT_EQ(profiles->refreshProfile("srgb"), first);
    // sRGB was in the collection before the refresh, so it does not count as newly made.
    EXPECT_FALSE(first->isRecentlyUsed());
    // A profile new to the collection is one the user has just made.
    const std::filesystem::path folder = m_dir / "cms" / "profiles";
    // Both files are copied straight into the folder, so the collection learns of the new profile
    // only through the refresh below.
    std::filesystem::copy_file(folder / "Unused Press.icc", folder / "Fresh Press.icc");
    std::filesystem::copy_file(folder / "Unused Press.ini", folder / "Fresh Press.ini");
    const auto fresh = profiles->refreshProfile("Fresh Press");
    ASSERT_TRUE(fresh);
    EXPECT_TRUE(fresh->isRecentlyUsed());
    EXPECT_EQ(profiles->numProfiles(), listed + 1);
    // The count goes from 8 to 9 with the fresh profile and to 7 after both removals, which is
    // listed - 1.
    fresh->remove(false);
    findProfile("Unused Press")->remove(false);
    EXPECT_EQ(profiles->numProfiles(), listed - 1);
    EXPECT_EQ(findProfile("Unused Press"), nullptr);

    // This returns a key, not a model; the root resolves it to the model already in the
    // collection.
    auto key = createProfileModel("Offset CMYK");
    auto found = colorObjectDatabaseModel()->findColorObject(key);
    EXPECT_EQ(found.first, findProfile("Offset CMYK"));
    auto ink = colorObjectDatabaseModel()->findColorObject(inkKey("Spot", "Sky Blue", 1));
    EXPECT_EQ(ink.first, findInk("Spot", "Sky Blue"));
    // An ink key needs both book and ink in its object path. With the ink name alone nothing is
    // found, although Sky Blue exists.
    EXPECT_EQ(colorObjectDatabaseModel()
                  ->findColorObject(Keywords::ObjectKey(Keywords::ObjectKeyPath{"Ink", "Vantrel"},
                                                        Keywords::ObjectKeyPath{"Sky Blue"}))
                  .first,
              nullptr);
}

TEST_F(InkModelTest, DrawsInksThroughTheDisplayLink)
{
    InkModelPtr red = findInk("Spot", "Deep Red");
    EXPECT_EQ(red->rgb(), (std::array<double, 3>{0, 0, 0})); // no link yet
    ColorLibraryContext::instance().setLabToRgbLink(displayLink(m_library, "sRGB"));
    // The same model answered black just before, so that answer must not be kept once a link is
    // set.
    const auto rgb = red->rgb();
    EXPECT_GT(rgb[0], 0.6);
    EXPECT_LT(rgb[1], 0.3);
    EXPECT_LT(rgb[2], 0.3);
    // Lightness 50 is about 18 percent luminance, which sRGB encodes as roughly 0.47. A neutral
    // ink must also give three nearly equal channels.
    const auto grey = findInk("Spot", "Graded Grey")->rgb(); // L 50, neutral
    EXPECT_NEAR(grey[0], grey[1], 0.02);
    EXPECT_NEAR(grey[1], grey[2], 0.02);
    EXPECT_NEAR(grey[0], 0.47, 0.03);
}
