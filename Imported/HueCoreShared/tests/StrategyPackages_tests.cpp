/*
 * Drives strategy packages through a full round trip on a real colour library in a scratch folder:
 * a stored strategy is exported to a package file, then imported into a new strategy and saved.
 * The fixture builds the library and one such package, "Curvy.fp". Tests then remove or alter
 * something the package refers to, so that what the import brings back can be told from what was
 * there before. Import stages what the package carries and the save writes it to the folders, so
 * checks on stored files come after the save. Each strategy handle is released with
 * TCMS_ColTransfKill.
 */
#include "Imported/HueCoreShared/StrategyPackages.h"

#include "Imported/CommonBitsShared/CommonBits.h"

#include "Imported/HueCoreShared/CallControl.h"
#include "Imported/HueCoreShared/Packages.h"
#include "Imported/HueCoreShared/InkBooks.h"
#include "Imported/HueCoreShared/ColourStrategies.h"
#include "Imported/HueCoreShared/Library.h"
#include "Imported/HueCoreShared/ProfilePackages.h"
#include "Imported/HueCoreShared/ProfileQueries.h"
#include "Imported/HueCoreShared/SettingsFolderBuilder.h"
#include "Imported/HueCoreShared/StrategyDatabase.h"

#include "cmake/testmain/ZqScratchFolders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using zq_test_scratch::FileText;

class StrategyPackagesTest : public ::testing::Test
{
protected:
    // The order matters: the settings folders must exist before TCMS_Init opens them, and the
    // curves and "Curvy.ini" must be on disk before TCMS_ColTransfDBNew loads the strategy by
    // name. A fatal failure in here makes GoogleTest skip the test body, so tests can rely on
    // m_library and m_package.
    void SetUp() override
    {
        // The process id keeps test processes running side by side apart. Tests within one process
        // share the path, which is why the folder is cleared first.
        m_dir = fs::temp_directory_path() / ("strategy-packages-" + std::to_string(::getpid()));
        fs::remove_all(m_dir);
        std::string error;
        ASSERT_TRUE(huecore::buildColourSettings((m_dir / "cms").string(), (m_dir / "dgc").string(), &error)) << error;
        m_library = TCMS_Init((m_dir / "cms").c_str(), (m_dir / "dgc").c_str(), nullptr, false, false);
        ASSERT_TRUE(m_library);
        // The unnamed stream is destroyed at the end of the statement, which flushes and closes
        // the file before the library reads it.
        std::ofstream(m_dir / "dgc" / "Curve A.dgc") << "curve a";
        std::ofstream(m_dir / "dgc" / "Curve B.dgc") << "curve b";
        // Type 3 is the kind the tests later pass to TCMS_ColTransfNew. The strategy names one
        // curve as its default and the other in its list, so the package covers both ways of
        // referring to a curve.
        std::ofstream(m_dir / "cms" / "strategies" / "Curvy.ini")
            << "type=3\nsource=Offset CMYK\ndestination=Proof Paper\ndefaultdgc=Curve A\ndgcs=Curve B\n";
        TColTransf* strategy = TCMS_ColTransfDBNew(m_library, "Curvy");
        ASSERT_TRUE(strategy);
        m_package = (m_dir / "Curvy.fp").string();
        // Exported while both curves exist, so the package holds their text even after a test
        // deletes one of the files.
        ASSERT_EQ(TCMS_ColTransfExport(strategy, m_package.c_str(), nullptr, nullptr), 0);
        TCMS_ColTransfKill(strategy);
    }
    // The library handle is a member and is destroyed after this call, so the folder goes while
    // the library is still held.
    void TearDown() override { fs::remove_all(m_dir); }

    fs::path m_dir;
    TCMSLibraryPtr m_library;
    std::string m_package;
};

TEST_F(StrategyPackagesTest, ImportInfoTellsWhatComesWithThePackage)
{
    // With one curve deleted and the other kept, the same call must report two different states: 0
    // for "Curve A", which the library lacks, and 1 for "Curve B", which it has.
    fs::remove(m_dir / "dgc" / "Curve A.dgc");
    const auto info = TCMS_ColTransfGetImportInfo(m_library, m_package, 3);
    ASSERT_TRUE(info);
    // Sizes are asserted, not merely expected, because the indexing below would be undefined on a
    // shorter list.
    ASSERT_EQ(info->profiles.size(), 2u);
    EXPECT_EQ(info->profiles[0].name, "Offset CMYK");
    EXPECT_EQ(info->profiles[0].state, 1);
    EXPECT_EQ(info->profiles[1].state, 1);
    ASSERT_EQ(info->curves.size(), 2u);
    EXPECT_EQ(info->curves[0].name, "Curve A");
    EXPECT_EQ(info->curves[0].state, 0);
    EXPECT_EQ(info->curves[1].state, 1);
    // Another kind, or no package at all: nothing.
    EXPECT_FALSE(TCMS_ColTransfGetImportInfo(m_library, m_package, 1));
    EXPECT_FALSE(TCMS_ColTransfGetImportInfo(m_library, (m_dir / "none.fp").string(), 3));
}

TEST_F(StrategyPackagesTest, SaveWritesWhatTheImportStagedAndAFailedSaveNothing)
{
    fs::remove(m_dir / "dgc" / "Curve A.dgc");
    TColTransf* failing = TCMS_ColTransfNew(m_library, 3);
    ASSERT_TRUE(failing);
    ASSERT_EQ(TCMS_ColTransfImport(failing, m_package.c_str(), nullptr, nullptr), 0);
    // A successful import alone must not touch the curve folder; the curve is still staged in the
    // strategy.
    EXPECT_FALSE(fs::exists(m_dir / "dgc" / "Curve A.dgc"));
    // Makes the next save fail on purpose. The setting is put back to 0 right after, as the second
    // half of the test needs a save that works.
    TCMS_FailCall("TCMS_ColTransfSave", 1);
    EXPECT_NE(TCMS_ColTransfSave(failing, "Curvy 2", nullptr), 0);
    TCMS_FailCall("TCMS_ColTransfSave", 0);
    TCMS_ColTransfKill(failing);
    // Checked after the strategy is released, so this covers both the failed save and the dropping
    // of what was staged.
    EXPECT_FALSE(fs::exists(m_dir / "dgc" / "Curve A.dgc"));
    EXPECT_FALSE(fs::exists(m_dir / "cms" / "strategies" / "Curvy 2.ini"));

    // The staged data went with the first strategy, so the package has to be imported again.
    TColTransf* strategy = TCMS_ColTransfNew(m_library, 3);
    ASSERT_EQ(TCMS_ColTransfImport(strategy, m_package.c_str(), nullptr, nullptr), 0);
    ASSERT_EQ(TCMS_ColTransfSave(strategy, "Curvy 2", nullptr), 0);
    TCMS_ColTransfKill(strategy);
    // The file was deleted at the start, so this text can only have come out of the package.
    EXPECT_EQ(FileText(m_dir / "dgc" / "Curve A.dgc"), "curve a");
    EXPECT_EQ(TCMSDB_ColTransfGetType(m_library, "Curvy 2"), 3);
    const std::string stored = FileText(m_dir / "cms" / "strategies" / "Curvy 2.ini");
    EXPECT_NE(stored.find("defaultdgc=Curve A\n"), std::string::npos) << stored;
    EXPECT_NE(stored.find("destination=Proof Paper\n"), std::string::npos) << stored;

    // A package of another kind is refused by the new strategy.
    TColTransf* classic = TCMS_ColTransfNew(m_library, 1);
    EXPECT_NE(TCMS_ColTransfImport(classic, m_package.c_str(), nullptr, nullptr), 0);
    TCMS_ColTransfKill(classic);
    // A kind the library does not know gives a null strategy.
    EXPECT_FALSE(TCMS_ColTransfNew(m_library, 7));
}

// A colour library started without a curve folder has nowhere to put a
// package's curves: the import is refused rather than writing them into the
// working folder. A curve folder named relative to the working folder is a
// folder like any other.
TEST_F(StrategyPackagesTest, WithoutACurveFolderAPackagesCurvesAreRefused)
{
    // Deleted so that the last block can show its own save put the file back.
    fs::remove(m_dir / "dgc" / "Curve A.dgc");
    const fs::path was = fs::current_path();
    fs::current_path(m_dir);
    // Files of the working folder that are no curves of any store.
    std::ofstream(m_dir / "Curve A.dgc") << "not a stored curve";
    // Decoys with the names of the strategy's two curves. A lookup that joined an absent folder
    // with the curve name would end up here, and the differing text would give it away.
    std::ofstream(m_dir / "Curve B.dgc") << "not a stored curve";
    {
        const TCMSLibraryPtr bare = TCMS_Init((m_dir / "cms").c_str(), "", nullptr, false, false);
        ASSERT_TRUE(bare);
        // Its export takes no curve from the working folder.
        TColTransf* curvy = TCMS_ColTransfDBNew(bare, "Curvy");
        ASSERT_TRUE(curvy);
        const std::string exported = (m_dir / "Curvy-bare.fp").string();
        // The export still succeeds although the strategy's curves cannot be found; the entries
        // read back below show what it put in.
        ASSERT_EQ(TCMS_ColTransfExport(curvy, exported.c_str(), nullptr, nullptr), 0);
        TCMS_ColTransfKill(curvy);
        int archive = 0;
        std::string name;
        std::vector<std::pair<std::string, std::string>> entries;
        char error[1024] = {};
        ASSERT_EQ(TCMSDB_ReadPackage(exported.c_str(), &archive, name, entries, error), 0) << error;
        for (const auto& entry : entries)
            EXPECT_EQ(entry.second.find("not a stored curve"), std::string::npos) << entry.first;
        TColTransf* strategy = TCMS_ColTransfNew(bare, 3);
        ASSERT_TRUE(strategy);
        // Clears any earlier message, so the text compared below comes from this import.
        error_clear();
        EXPECT_EQ(TCMS_ColTransfImport(strategy, m_package.c_str(), nullptr, nullptr), -1);
        // error_get is tested for null first because building a std::string from a null pointer is
        // undefined.
        EXPECT_EQ(std::string(error_get() ? error_get() : ""),
                  "the package's curve Curve A has no curve folder to go to");
        TCMS_ColTransfKill(strategy);
        // The refused import must also leave the decoy as it was.
        EXPECT_EQ(FileText(m_dir / "Curve A.dgc"), "not a stored curve");
    }
    {
        // "dgc" resolves against the working folder, which is m_dir here, so it names the same
        // curve folder the fixture made.
        const TCMSLibraryPtr relative = TCMS_Init((m_dir / "cms").c_str(), "dgc", nullptr, false, false);
        ASSERT_TRUE(relative);
        TColTransf* strategy = TCMS_ColTransfNew(relative, 3);
        ASSERT_EQ(TCMS_ColTransfImport(strategy, m_package.c_str(), nullptr, nullptr), 0);
        ASSERT_EQ(TCMS_ColTransfSave(strategy, "Curvy 3", nullptr), 0);
        TCMS_ColTransfKill(strategy);
        EXPECT_EQ(FileText(m_dir / "dgc" / "Curve A.dgc"), "curve a");
    }
    // The working folder belongs to the whole process, and TearDown deletes m_dir, so the test
    // steps out of it first.
    fs::current_path(was);
}

// A package's ink book comes from elsewhere: one whose ink is named with a
// control or format character is refused before anything is staged; the
// name just past the refused ones is a book's name like any other.
TEST_F(StrategyPackagesTest, AnImportedInkBookWithAnInkNamedWithAFormatCharacterIsRefused)
{
    TColTransf* spot = TCMS_ColTransfDBNew(m_library, "Spot to Proof");
    ASSERT_TRUE(spot);
    const std::string exported = (m_dir / "Spot.fp").string();
    ASSERT_EQ(TCMS_ColTransfExport(spot, exported.c_str(), nullptr, nullptr), 0);
    TCMS_ColTransfKill(spot);
    const int type = TCMSDB_ColTransfGetType(m_library, "Spot to Proof");
    int archive = 0;
    std::string name;
    std::vector<std::pair<std::string, std::string>> entries;
    char error[1024] = {};
    ASSERT_EQ(TCMSDB_ReadPackage(exported.c_str(), &archive, name, entries, error), 0) << error;
    const auto book =
        std::find_if(entries.begin(), entries.end(), [](const auto& e) { return e.first == "inkbook/Spot"; });
    ASSERT_NE(book, entries.end());
    // A copy, because the loop overwrites the entry's text and each case has to start from the
    // unchanged book.
    const std::string original = book->second;
    // The loop passes the result of this search straight to replace, which throws if the text is
    // not found.
    ASSERT_NE(original.find("|Sky Blue|"), std::string::npos) << original;
    // Removes the stored book so that its presence after an import tells whether the package's
    // book was written.
    ASSERT_EQ(TIDB_RemoveBook(m_library, "Spot"), 0);
    const struct
    {
        // "Blue" stands in a literal of its own because a hex escape takes every hex digit that
        // follows: "\x8BBlue" would be read as the escape \x8BB and then "lue".
        const char* ink;
        // The message spells the offending bytes as visible escapes, hence the doubled
        // backslashes.
        const char* error; // "" when the import stages the book
    } cases[] = {
        {"Sky\xE2\x80\x8B"
         "Blue",
         "the package's ink book Spot is damaged: an ink name holds a control character: "
         "Sky\\xE2\\x80\\x8BBlue"},
        {"Sky Blue\xF3\xA0\x81\xBF", "the package's ink book Spot is damaged: an ink name holds a control character: "
                                     "Sky Blue\\xF3\\xA0\\x81\\xBF"},
        {"Sky Blue\xC2\x85", "the package's ink book Spot is damaged: an ink name holds a control character: "
                             "Sky Blue\\xC2\\x85"},
        {"Sky\xE2\x80\x8A"
         "Blue",
         ""}, // U+200A, just before the zero-width space
    };
    // The accepted name comes last: its save stores the book "Spot", which would upset the absence
    // check of a refused case run after it.
    for (const auto& c : cases) {
        std::string text = original;
        // 10 is the length of "|Sky Blue|": eight characters and two bars. The bars are put back
        // so that the line keeps its fields and just the name changes.
        text.replace(text.find("|Sky Blue|"), 10, std::string("|") + c.ink + "|");
        // book points into entries, so this changes what TCMSDB_WritePackage writes below.
        book->second = text;
        const std::string package = (m_dir / "Spot-changed.fp").string();
        ASSERT_EQ(TCMSDB_WritePackage(package.c_str(), archive, name.c_str(), entries), 0);
        TColTransf* strategy = TCMS_ColTransfNew(m_library, type);
        ASSERT_TRUE(strategy);
        error_clear();
        const int imported = TCMS_ColTransfImport(strategy, package.c_str(), nullptr, nullptr);
        if (*c.error) {
            EXPECT_EQ(imported, -1) << c.ink;
            EXPECT_EQ(std::string(error_get() ? error_get() : ""), c.error);
            EXPECT_EQ(TIDB_BookExists(m_library, "Spot"), 0) << c.ink;
        } else {
            ASSERT_EQ(imported, 0) << (error_get() ? error_get() : "");
            ASSERT_EQ(TCMS_ColTransfSave(strategy, "Spot again", nullptr), 0);
            // The book keeps its own name, although the strategy was saved as "Spot again".
            EXPECT_EQ(TIDB_BookExists(m_library, "Spot"), 1);
        }
        TCMS_ColTransfKill(strategy);
    }
}

// A profile the package brings comes with the measurements it was made
// from (a package without them, as the set-up's, imports as before).
TEST_F(StrategyPackagesTest, APackagedProfileComesWithItsMeasurements)
{
    const fs::path profiles = m_dir / "cms" / "profiles";
    // A copy under a new name can be removed later without touching the profiles the other
    // strategies use.
    ASSERT_EQ(TCMSDB_ProcCopy(m_library, "Proof Paper", "Measured Paper"), 0);
    const std::string measurements = "CGATS.17\nthe measured patches\n";
    // Measurements lie beside the profile under its name plus ".meas.txt". Binary mode keeps the
    // line ends as given for the exact comparison at the end.
    std::ofstream(profiles / "Measured Paper.meas.txt", std::ios::binary) << measurements;
    std::ofstream(m_dir / "cms" / "strategies" / "Measured.ini")
        << "type=3\nsource=Offset CMYK\ndestination=Measured Paper\n";
    TColTransf* measured = TCMS_ColTransfDBNew(m_library, "Measured");
    ASSERT_TRUE(measured);
    const std::string package = (m_dir / "Measured.fp").string();
    ASSERT_EQ(TCMS_ColTransfExport(measured, package.c_str(), nullptr, nullptr), 0);
    TCMS_ColTransfKill(measured);
    ASSERT_EQ(TCMSDB_ColTransfRemove(m_library, "Measured"), 0);
    ASSERT_EQ(TCMSDB_ProcRem(m_library, "Measured Paper"), 0);
    // Removing the profile must take its measurements along; a file left over here would let the
    // final check pass without any import.
    ASSERT_FALSE(fs::exists(profiles / "Measured Paper.meas.txt"));

    TColTransf* strategy = TCMS_ColTransfNew(m_library, 3);
    ASSERT_EQ(TCMS_ColTransfImport(strategy, package.c_str(), nullptr, nullptr), 0);
    ASSERT_EQ(TCMS_ColTransfSave(strategy, "Measured", nullptr), 0);
    TCMS_ColTransfKill(strategy);
    EXPECT_EQ(FileText(profiles / "Measured Paper.meas.txt"), measurements);
    // Finding the file is not enough: the library must also link it to the profile.
    EXPECT_EQ(TCMSDB_ProcMeasurementPath(m_library, "Measured Paper"), (profiles / "Measured Paper.meas.txt").string());
}

// A package's profile whose name ends in ".icc" is stored with the
// extension once, beside its sidecar; while a profile of the name without
// the extension holds that file, the package's profile is not brought in.
TEST_F(StrategyPackagesTest, APackagedProfileWithTheExtensionIsStoredWithItOnce)
{
    const fs::path profiles = m_dir / "cms" / "profiles";
    ASSERT_EQ(TCMSDB_ProcCopy(m_library, "Offset CMYK", "Press.icc"), 0);
    // "Press.icc" was copied from "Offset CMYK", so that profile's bytes are what a correct import
    // must store.
    const std::string icc = FileText(profiles / "Offset CMYK.icc");
    // The sidecar appends ".ini" to the full file name, giving "Press.icc.ini".
    const std::string sidecar = FileText(profiles / "Press.icc.ini");
    std::ofstream(m_dir / "cms" / "strategies" / "Travelling.ini")
        << "type=3\nsource=Press.icc\ndestination=Proof Paper\n";
    TColTransf* travelling = TCMS_ColTransfDBNew(m_library, "Travelling");
    ASSERT_TRUE(travelling);
    const std::string package = (m_dir / "Travelling.fp").string();
    ASSERT_EQ(TCMS_ColTransfExport(travelling, package.c_str(), nullptr, nullptr), 0);
    TCMS_ColTransfKill(travelling);
    ASSERT_EQ(TCMSDB_ColTransfRemove(m_library, "Travelling"), 0);
    // Leaves the first case with no profile in the way; the package still carries it.
    ASSERT_EQ(TCMSDB_ProcRem(m_library, "Press.icc"), 0);

    const struct
    {
        const char* stored; // a profile there before the import
        // 0 means the name is free. 2 means its file is taken by another profile: "Press" is
        // stored as "Press.icc", the very file the package's profile would need.
        int state;
        bool broughtIn;
    } cases[] = {{nullptr, 0, true}, {"Press", 2, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "none");
        if (c.stored)
            ASSERT_EQ(TCMSDB_ProcCopy(m_library, "Proof Paper", c.stored), 0);
        const auto info = TCMS_ColTransfGetImportInfo(m_library, package, 3);
        ASSERT_TRUE(info);
        ASSERT_EQ(info->profiles.size(), 2u);
        EXPECT_EQ(info->profiles[0].name, "Press.icc");
        EXPECT_EQ(info->profiles[0].state, c.state);
        // In the second case the file holds the copy of "Proof Paper", and the import must leave
        // those bytes alone.
        const std::string before = c.stored ? FileText(profiles / "Press.icc") : std::string();
        TColTransf* strategy = TCMS_ColTransfNew(m_library, 3);
        // Import and save succeed in both cases; a profile that is not brought in does not stop
        // the strategy from being stored.
        ASSERT_EQ(TCMS_ColTransfImport(strategy, package.c_str(), nullptr, nullptr), 0);
        ASSERT_EQ(TCMS_ColTransfSave(strategy, "Travelled", nullptr), 0);
        TCMS_ColTransfKill(strategy);
        EXPECT_FALSE(fs::exists(profiles / "Press.icc.icc"));
        EXPECT_EQ(fs::exists(profiles / "Press.icc.ini"), c.broughtIn);
        EXPECT_EQ(FileText(profiles / "Press.icc"), c.broughtIn ? icc : before);
        if (c.broughtIn)
            EXPECT_EQ(FileText(profiles / "Press.icc.ini"), sidecar);
        // An empty path means the library knows no profile of that name, even though a file called
        // "Press.icc" exists in the second case.
        EXPECT_EQ(TCMSDB_ProcGetFilePath(m_library, "Press.icc").empty(), !c.broughtIn);
        // Undoes what this case stored so that the next one starts from the same library.
        ASSERT_EQ(TCMSDB_ColTransfRemove(m_library, "Travelled"), 0);
        if (c.broughtIn)
            ASSERT_EQ(TCMSDB_ProcRem(m_library, "Press.icc"), 0);
    }
}

} // namespace
