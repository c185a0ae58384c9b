/*
 * Drives the ink book calls of the colour library against a settings folder built on disk for the
 * test, and checks return codes, output buffers, error texts and the files themselves. The first
 * tests create, name, look up and fill books through one open library; the last two change a
 * book's file behind the library's back and expect the next question to see it. Calls that act on
 * a book or look up a name give 0 for success, while a question such as TIDB_BookExists gives 1
 * for yes. An ink handed out by the library is released by the test with TInk_Kill.
 */
#include "Imported/CommonBitsShared/CommonBits.h"
#include "Imported/HueCoreShared/InkBooks.h"
#include "Imported/HueCoreShared/InkModel.h"
#include "Imported/HueCoreShared/Library.h"
#include "Imported/HueCoreShared/Packages.h"
#include "Imported/HueCoreShared/ArchiveTypes.h"
#include "Imported/HueCoreShared/SettingsFolderBuilder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Gives each test a settings folder and a library of its own, since the tests add, rename and
// delete books and would otherwise see each other's changes.
class InkBookCalls : public ::testing::Test
{
protected:
    // The folder must be complete before TCMS_Init opens it. A fatal failure here makes GoogleTest
    // skip the test body, so the tests use lib without checking it again.
    void SetUp() override
    {
        // Process id and test name together keep apart both tests of one run and runs going on at
        // the same time.
        dir = fs::temp_directory_path()
              / ("inkbookcalls-" + std::to_string(::getpid()) + "-"
                 + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A killed run leaves its folder behind and process ids come round again, so a leftover of
        // the same name is cleared first.
        fs::remove_all(dir);
        std::string error;
        ASSERT_TRUE(huecore::buildColourSettings((dir / "cms").string(), (dir / "dgc").string(), &error)) << error;
        lib = TCMS_Init((dir / "cms").c_str(), (dir / "dgc").c_str(), nullptr, false, false);
        ASSERT_TRUE(lib);
        // The journal is compared as a whole in the first test, so it has to start empty, whatever
        // was called before.
        TIDB_ClearCallJournal();
    }
    // lib is a member and is destroyed after this, so the folder goes while the library is still
    // open.
    void TearDown() override { fs::remove_all(dir); }

    fs::path dir;
    TCMSLibraryPtr lib;
};

TEST_F(InkBookCalls, CreatesAnEmptyBookOfTheGivenLayoutFromThePitText)
{
    int count = -1;
    const char* pit = TPITDB_ListPit(lib, &count);
    ASSERT_TRUE(pit);
    // The three 4s read back below as pages, rows and columns, and the closing 1 as the book's
    // type.
    ASSERT_EQ(TIDB_CreateInkBook(lib, "My Inks", pit, 4, 4, 4, 1), 0);
    EXPECT_EQ(TIDB_BookExists(lib, "My Inks"), 1);
    EXPECT_EQ(TIDB_GetTypeOfBook(lib, "My Inks"), 1);
    EXPECT_EQ(TIDB_GetNrOfPagesInBook(lib, "My Inks"), 4);
    EXPECT_EQ(TIDB_GetNrOfRowsInBook(lib, "My Inks"), 4);
    EXPECT_EQ(TIDB_GetNrOfColumnsInBook(lib, "My Inks"), 4);
    EXPECT_EQ(TIDB_GetNumberOfInks(lib, "My Inks"), 0);
    EXPECT_EQ(TIDB_BookIsWriteProt(lib, "My Inks"), 0);
    EXPECT_EQ(TIDB_FlushBook(lib, "My Inks", nullptr, nullptr), 0);
    EXPECT_EQ(TIDB_RemoveBook(lib, "My Inks"), 0);
    EXPECT_EQ(TIDB_BookExists(lib, "My Inks"), 0);
    // The journal holds the calls that change or write a book, in the order made. The questions
    // asked in between leave no entry, so adding one to this test does not alter the list.
    EXPECT_EQ(TIDB_CallJournal(), (std::vector<std::string>{"TIDB_CreateInkBook My Inks", "TIDB_FlushBook My Inks",
                                                            "TIDB_RemoveBook My Inks"}));
}

TEST_F(InkBookCalls, RefusesBookNamesThatAreTakenEmptyOrTooLong)
{
    const char* pit = TPITDB_ListPit(lib, nullptr);
    // clang-format off
    const struct { std::string name; int result; } cases[] = {
        {"spot",                   1}, // taken, case aside
        {"",                       1},
        {std::string(256, 'x'),    1},
        {std::string(255, 'x'),    1}, // no file name holds it
        {std::string(200, 'x'),    0},
        {"../escape",              0}, // stays a file of the books folder
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(TIDB_CreateInkBook(lib, c.name.c_str(), pit, 4, 4, 4, 1), c.result) << c.name.size();
    // Books lie in cms/idb, so this is where "../escape" would have landed had the name been used
    // as a path. The book exists under its full name all the same.
    EXPECT_FALSE(fs::exists(dir / "cms" / "escape"));
    EXPECT_EQ(TIDB_BookExists(lib, "../escape"), 1);
    EXPECT_NE(TIDB_FlushBookAs(lib, "Spot", std::string(256, 'y').c_str(), "", nullptr, nullptr), 0);
}

// The type argument narrows the search: "Spot Colours" is found with 0 and 1 but not with 2, "Live
// Colours" with 2 but not with 0. Case is ignored in the shown name, and the stored name comes
// back in its own spelling.
TEST_F(InkBookCalls, MapsShownNamesToStoredNames)
{
    char buffer[256] = {};
    // clang-format off
    const struct { const char* shown; int type; int result; const char* stored; } books[] = {
        {"Spot Colours", 0, 0, "Spot"},
        {"spot colours", 1, 0, "Spot"},
        {"Spot Colours", 2, 1, ""},
        {"Live Colours", 2, 0, "Live Colours"},
        {"Live Colours", 0, 1, ""},
    };
    // clang-format on
    for (const auto& b : books) {
        // Emptied for each row, or the "Spot" of an earlier row would still be there when a failed
        // lookup is expected to give "".
        buffer[0] = 0;
        EXPECT_EQ(TIDB_GUINameToZQNameOfBook(lib, b.shown, buffer, b.type), b.result) << b.shown << b.type;
        EXPECT_STREQ(buffer, b.stored);
    }
    EXPECT_EQ(TIDB_GUINameToZQNameOfInk(lib, "Spot", "leaf", buffer), 0);
    EXPECT_STREQ(buffer, "Leaf");
    buffer[0] = 0;
    EXPECT_NE(TIDB_GUINameToZQNameOfInk(lib, "Spot", "Nothing", buffer), 0);
    EXPECT_NE(TIDB_GUINameToZQNameOfInk(lib, "No Book", "Leaf", buffer), 0);
    EXPECT_STREQ(buffer, "");
}

// An ink made from raw values has to hand back those same values and the name of their kind,
// compared exactly, so a detour through another colour space would show up as a rounding
// difference.
TEST_F(InkBookCalls, ColourInksGiveBackTheValuesTheyWereMadeOf)
{
    // clang-format off
    const struct { const char* kind; int count; } kinds[] = {
        {"lab", 3}, {"spec", 36}, {"crom_offs", 4}, {"calibrator", 3},
    };
    // clang-format on
    for (const auto& k : kinds) {
        EXPECT_EQ(TCMSDB_ProcGetNrs(lib, k.kind), k.count) << k.kind;
        // Sized for the longest kind, "spec" with 36 values. The values run from 0.3 to 0.65, and
        // a shorter kind is compared over its own count alone.
        double values[36];
        for (int i = 0; i < 36; ++i)
            values[i] = 0.3 + i * 0.01;
        const char* name = nullptr;
        TInk* ink = TIDB_GetColorInk(lib, k.kind, values, 0.0, "Probe", &name);
        ASSERT_TRUE(ink) << k.kind;
        EXPECT_STREQ(name, "Probe");
        double back[36] = {};
        char definition[256] = {};
        ASSERT_EQ(TInk_GetSrcValue(ink, back, definition), 0);
        EXPECT_STREQ(definition, k.kind);
        for (int i = 0; i < k.count; ++i)
            EXPECT_EQ(back[i], values[i]) << k.kind << i;
        // Copy and original are released separately, so each needs its own TInk_Kill.
        TInk* copy = TIDB_GetInkCopy(ink);
        EXPECT_EQ(copy->source, ink->source);
        TInk_Kill(copy);
        TInk_Kill(ink);
    }
    EXPECT_EQ(TCMSDB_ProcGetNrs(lib, "no such definition"), -1);

    // A book ink gives its Lab.
    TInk* leaf = TIDB_GetInk(lib, "Spot", "Leaf");
    ASSERT_TRUE(leaf);
    double lab[36];
    char definition[256];
    ASSERT_EQ(TInk_GetSrcValue(leaf, lab, definition), 0);
    // The book's line for this ink gives its kind as "solidsubstrate" (see kSpotWithLear below),
    // yet the values are reported as "lab".
    EXPECT_STREQ(definition, "lab");
    EXPECT_EQ(lab[0], 60);
    EXPECT_EQ(lab[1], -45);
    EXPECT_EQ(lab[2], 40);
    TInk_Kill(leaf);
}

// A book holds each ink on one line of its file, its fields separated by
// '|': a name that holds one (or a control or format character) is refused,
// and the book stays as it was.
TEST_F(InkBookCalls, RefusesInkNamesTheBookCannotHoldAndKeepsTheBook)
{
    const struct
    {
        // Some literals are split after an escape because C++ takes every hex digit that follows
        // \x: unsplit, "\x8Baf" would be read as one oversized character.
        const char* name;
        const char* error; // "" when the name is taken
    } cases[] = {
        {"Le|af", "an ink name cannot hold '|': Le|af"},
        {"Leaf\r", "an ink name holds a control character: Leaf\\x0D"},
        {"Le\xE2\x80\x8B"
         "af",
         "an ink name holds a control character: Le\\xE2\\x80\\x8Baf"},
        {"\xEF\xBB\xBFLeaf", "an ink name holds a control character: \\xEF\\xBB\\xBFLeaf"},
        {"Leaf\xF3\xA0\x80\x81", "an ink name holds a control character: Leaf\\xF3\\xA0\\x80\\x81"},
        {"Leaf\xC2\x85", "an ink name holds a control character: Leaf\\xC2\\x85"},
        {"Leaf\xFF", "an ink name is not UTF-8 text: Leaf\\xFF"},
        {"Le\xE2\x80\x8A"
         "af",
         ""},                  // U+200A, just before the zero-width space
        {"Leaf \xC2\xA0", ""}, // U+00A0, just past C1
        {"Leaf (2)", ""},
    };
    int added = 0;
    for (const auto& c : cases) {
        // Fetched before the rename, while the book still knows the ink as "Leaf", and kept until
        // the add below has used it.
        TInk* leaf = TIDB_GetInk(lib, "Spot", "Leaf");
        ASSERT_TRUE(leaf) << c.name;
        // Cleared before each of the two calls, so that the text read afterwards belongs to that
        // call and not to an earlier refusal.
        error_clear();
        const int renamed = TIDB_ChangeInkName(lib, "Spot", "Leaf", c.name);
        const std::string renameError = error_get() ? error_get() : "";
        // A rename that worked is undone at once: the add below needs the name free, and the next
        // round looks for "Leaf" again.
        if (renamed == 0)
            ASSERT_EQ(TIDB_ChangeInkName(lib, "Spot", c.name, "Leaf"), 0) << c.name;
        int page = 0, column = 0, row = 0;
        // Spot has 2 pages of 2 rows and 2 columns, so 8 places with 5 taken. The three accepted
        // names fill it exactly; another accepted case would need a place beyond these.
        ASSERT_EQ(TIDB_GetFreePositionInBook(lib, "Spot", &page, &column, &row), 0) << c.name;
        error_clear();
        const int add = TIDB_AddInk(lib, "Spot", page, column, row, leaf, c.name, true);
        const std::string addError = error_get() ? error_get() : "";
        TInk_Kill(leaf);
        // Renaming and adding must refuse a name with the same text, in which the offending bytes
        // are written out as \xNN.
        if (*c.error) {
            EXPECT_NE(renamed, 0) << c.name;
            EXPECT_EQ(renameError, c.error);
            EXPECT_NE(add, 0) << c.name;
            EXPECT_EQ(addError, c.error);
        } else {
            EXPECT_EQ(renamed, 0) << c.name << ": " << renameError;
            EXPECT_EQ(add, 0) << c.name << ": " << addError;
            added += add == 0;
            TInk* back = TIDB_GetInk(lib, "Spot", c.name);
            EXPECT_TRUE(back) << c.name;
            TInk_Kill(back);
        }
    }
    // The book reads as it was, with the inks of the names it took.
    TInk* leaf = TIDB_GetInk(lib, "Spot", "Leaf");
    EXPECT_TRUE(leaf);
    TInk_Kill(leaf);
    EXPECT_EQ(TIDB_FlushBook(lib, "Spot", nullptr, nullptr), 0);
    // Five inks from the builder plus the three accepted names make 8; a refused add that still
    // left an ink behind would raise the count.
    EXPECT_EQ(TIDB_GetNumberOfInks(lib, "Spot"), 5 + added);
}

// An ink book package comes from elsewhere: one whose ink is named with a
// control or format character joins no database.
TEST_F(InkBookCalls, AnImportedBookWithAnInkNamedWithAFormatCharacterIsRefused)
{
    const struct
    {
        const char* name;
        const char* error; // "" when the book is taken
    } cases[] = {
        {"Le\xE2\x80\x8B"
         "af",
         "the package's ink book is damaged: an ink name holds a control character: Le\\xE2\\x80\\x8Baf"},
        {"Leaf\xF3\xA0\x81\xBF",
         "the package's ink book is damaged: an ink name holds a control character: Leaf\\xF3\\xA0\\x81\\xBF"},
        {"\xD8\x85Leaf", "the package's ink book is damaged: an ink name holds a control character: \\xD8\\x85Leaf"},
        {"Leaf\xC2\x9F", "the package's ink book is damaged: an ink name holds a control character: Leaf\\xC2\\x9F"},
        {"Leaf\xF3\xA0\x82\x80", ""}, // U+E0080, just past the tag characters
        {"\xD8\x86Leaf", ""},         // U+0606
    };
    const std::string package = (dir / "book.pkg").string();
    for (const auto& c : cases) {
        // The first ink is sound and the second carries the name under test, so a refusal shows
        // that one bad ink turns away the whole book.
        const std::string book = std::string("type=1\npages=1\nrows=1\ncolumns=2\nink=0 0 0|Moss|lab|MO|50 -30 20\n")
                                 + "ink=0 0 1|" + c.name + "|lab||60 -45 40\n";
        ASSERT_EQ(TCMSDB_WritePackage(package.c_str(), TCMS::ArchiveInkBook, "Outside", {{"book", book}}), 0);
        // Taken before the import, to show that a refused package leaves the list of books
        // unchanged.
        const std::vector<std::string> before = TIDB_GetBookNames(lib);
        char name[1024] = {}, error[1024] = {};
        const int imported = TIDB_ImportInkBook(lib, package.c_str(), name, error);
        if (*c.error) {
            EXPECT_NE(imported, 0) << c.name;
            EXPECT_STREQ(error, c.error);
            EXPECT_STREQ(name, "");
            EXPECT_EQ(TIDB_GetBookNames(lib), before) << c.name;
        } else {
            ASSERT_EQ(imported, 0) << c.name << ": " << error;
            // Looks in the book under the name the import gave back, not under the package's
            // "Outside".
            TInk* ink = TIDB_GetInk(lib, name, c.name);
            EXPECT_TRUE(ink) << c.name;
            TInk_Kill(ink);
            // Removed again so that the next round does not meet a book from this one.
            EXPECT_EQ(TIDB_RemoveBook(lib, name), 0);
        }
    }
}

// The book as SettingsFolderBuilder writes it, with the ink "Leaf" renamed
// "Lear": the same size, so only the contents tell the two apart.
const char kSpotWithLear[] = "type=1\nguiname=Spot Colours\npages=2\nrows=2\ncolumns=2\n"
                             "ink=0 0 0|Deep Red|lab|DR|40 62 38\n"
                             "ink=0 0 1|Sky Blue|single|SB|70 -12 -35\n"
                             "ink=0 1 1|Lear|solidsubstrate||60 -45 40\n"
                             "ink=1 0 0|Screen Green|rgb|SG|75 -60 50\n"
                             "ink=1 1 0|Graded Grey|profiled||50 0 0\n";

// Truncates and refills the existing file instead of replacing it. The stream closes on return, so
// the new contents can be read by the time the caller goes on.
void writeText(const fs::path& file, const std::string& text)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
}

// Runs change in a child process and waits for it.
void inAnotherProcess(const std::function<void()>& change)
{
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child leaves through _exit, which skips exit handlers and static destructors, so it
    // neither runs the parent's clean-up nor goes on with the tests.
    if (child == 0) {
        change();
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
}

// Each row changes the file of a book the library has already answered about, in a way that a
// simple check could miss: same size, same moment, another file under the old name, another folder
// under the old path, or a writer in another process.
TEST_F(InkBookCalls, ABookAskedBeforeIsReadAgainOnceItsFileChanges)
{
    // clang-format off
    const struct {
        const char* change;
        std::function<void(const fs::path& idb)> apply;
        int leaf, lear, inks; // 0: the ink is there (1: not); the book's inks (-1: no book)
    } changes[] = {
        {"rewritten in place at once", [](const fs::path& idb) { writeText(idb / "idb_Spot_col.res", kSpotWithLear); },
         1, 0, 5},
        {"replaced through a rename", [](const fs::path& idb) {
             // The finished file is moved over the old one, so the name now belongs to a different
             // file, here with a single ink.
             writeText(idb / "new.tmp", "type=1\npages=1\nrows=1\ncolumns=1\nink=0 0 0|Lear|lab|L|50 0 0\n");
             fs::rename(idb / "new.tmp", idb / "idb_Spot_col.res");
         }, 1, 0, 1},
        {"removed", [](const fs::path& idb) { fs::remove(idb / "idb_Spot_col.res"); }, 1, 1, -1},
        {"renamed to another case", [](const fs::path& idb) {
             // The contents stay as they were, so "Leaf" is still found and the count stays 5: the
             // book is matched without regard to case.
             fs::rename(idb / "idb_Spot_col.res", idb / "idb_SPOT_col.res");
         }, 0, 1, 5},
        {"its folder made anew", [](const fs::path& idb) {
             // The path is the same but the directory is a new one, so anything tied to the old
             // directory would no longer see what happens here.
             fs::remove_all(idb);
             fs::create_directories(idb);
             writeText(idb / "idb_Spot_col.res", kSpotWithLear);
         }, 1, 0, 5},
        {"rewritten by another process", [](const fs::path& idb) {
             inAnotherProcess([&idb] { writeText(idb / "idb_Spot_col.res", kSpotWithLear); });
         }, 1, 0, 5},
    };
    // clang-format on
    int index = 0;
    for (const auto& c : changes) {
        // A folder and a library per change, since every change spoils the book for the next one.
        const fs::path root = dir / std::to_string(index++);
        std::string error;
        ASSERT_TRUE(huecore::buildColourSettings((root / "cms").string(), (root / "dgc").string(), &error)) << error;
        TCMSLibraryPtr library = TCMS_Init((root / "cms").c_str(), (root / "dgc").c_str(), nullptr, false, false);
        ASSERT_TRUE(library);
        char buffer[1024] = {};
        // Asked twice, so the second answer may come from memory.
        for (int ask = 0; ask < 2; ++ask) {
            ASSERT_EQ(TIDB_ZQNameToGUINameOfInk(library, "Spot", "Leaf", buffer), 0) << c.change;
            EXPECT_STREQ(buffer, "Leaf");
            EXPECT_EQ(TIDB_GetNumberOfInks(library, "spot"), 5);
        }
        // Applied straight after the questions, with no pause: for the rewrite in place, neither
        // the size nor a time stamp in whole seconds need differ.
        c.apply(root / "cms" / "idb");
        EXPECT_EQ(TIDB_ZQNameToGUINameOfInk(library, "Spot", "Leaf", buffer), c.leaf) << c.change;
        EXPECT_EQ(TIDB_ZQNameToGUINameOfInk(library, "Spot", "Lear", buffer), c.lear) << c.change;
        // Checked only after a successful lookup, as the buffer may otherwise still hold "Leaf"
        // from the questions before the change.
        if (c.lear == 0)
            EXPECT_STREQ(buffer, "Lear") << c.change;
        EXPECT_EQ(TIDB_GetNumberOfInks(library, "spot"), c.inks) << c.change;
    }
}

// After a fork both processes hold what the library remembered and share the descriptors that were
// open. If news of a change came through such a descriptor, the child reading it would use it up
// and the parent would go on with the old book.
TEST_F(InkBookCalls, AChildProcessAskingABookLeavesItsParentToNoticeChanges)
{
    char buffer[1024] = {};
    // Asked before the fork, so that anything the library remembers of the book is there in both
    // processes.
    ASSERT_EQ(TIDB_ZQNameToGUINameOfInk(lib, "Spot", "Leaf", buffer), 0);
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Asks only after the parent changed the book.
        char go = 0;
        // Blocks until the parent's byte arrives, which makes the order certain without a delay.
        const bool told = ::read(ready[0], &go, 1) == 1;
        char answer[1024] = {};
        const int leaf = TIDB_ZQNameToGUINameOfInk(lib, "Spot", "Leaf", answer);
        ::_exit(told && leaf != 0 ? 0 : 1);
    }
    // The file is written first and the byte sent second; the other way round the child could ask
    // while the old book is still there.
    writeText(dir / "cms" / "idb" / "idb_Spot_col.res", kSpotWithLear);
    ASSERT_EQ(::write(ready[1], "x", 1), 1);
    int status = 0;
    // Waiting here ensures the child has asked before the parent does, the order in which the
    // parent could lose the news.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::close(ready[0]);
    ::close(ready[1]);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child read the old book";
    EXPECT_NE(TIDB_ZQNameToGUINameOfInk(lib, "Spot", "Leaf", buffer), 0);
    ASSERT_EQ(TIDB_ZQNameToGUINameOfInk(lib, "Spot", "Lear", buffer), 0);
    EXPECT_STREQ(buffer, "Lear");
}

} // namespace
