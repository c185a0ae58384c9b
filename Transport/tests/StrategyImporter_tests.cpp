/*
 * Exercises the import of colour strategy packages from end to end: a strategy is written to a .fp
 * file, an importer reads it back, and the tests look at the database models, the files on disk
 * and the widgets. The usual path is to export, take the exported objects out of the database,
 * import, check and unimport. Importers made through the fixture share one batch, which remembers
 * what was imported, so the order of imports and removals matters. Several tests compare the list
 * of database files with a snapshot, to show that a removed, failed or cancelled import leaves no
 * file behind. Other tests write packages by hand to get contents that an export would not give.
 */
#include "Transport/StrategyImporter.h"

#include "Imported/HueCoreShared/ArchiveTypes.h"
#include "Imported/HueCoreShared/CallControl.h"
#include "Imported/HueCoreShared/Packages.h"
#include "Imported/HueCoreShared/StrategyPackages.h"
#include "Imported/ToneCurveShared/ToneCurve.h"
#include "AppServices/ProcessHandles.h"
#include "Models/CurveModel.h"
#include "Models/InkModel.h"
#include "Models/PlaceholderModels.h"
#include "Models/ProfileModel.h"
#include "Models/ProfilesModel.h"
#include "Models/StrategyModel.h"
#include "Models/tests/ColourSettingsFixture.h"
#include "Transport/ColorObjectExporters.h"
#include "Transport/ImportBatch.h"
#include "Transport/ImportDialog.h"
#include "Transport/ModuleInitialisers.h"
#include "Transport/StrategyImportPane.h"
#include "View/ColorObjectItemListModel.h"
#include "View/ColorObjectListView.h"
#include "View/ColorObjectNameColumn.h"
#include "View/ProgressQObject.h"
#include "View/TranslatedTexts.h"

#include <QComboBox>
#include <QLabel>

#include "cmake/testmain/ZqScratchFolders.h"

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace fs = std::filesystem;

namespace {

using zq_test_scratch::FileText;

// Binary mode keeps "\n" as one byte on every platform, so the text on disk is byte for byte the
// string passed in. An existing file is replaced, which the conversion table test relies on when
// it rewrites Travel.ini.
void writeText(const fs::path& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// Every file below a folder, relative to it, sorted.
std::vector<std::string> filesBelow(const fs::path& folder)
{
    std::vector<std::string> names;
    // The generic form has forward slashes on every platform; the prefix checks for "cms/" and
    // "dgc/" depend on that.
    for (const auto& e : fs::recursive_directory_iterator(folder))
        if (e.is_regular_file())
            names.push_back(fs::relative(e.path(), folder).generic_string());
    // The directory iterator gives no fixed order. Without the sort, two lists of the same files
    // could compare unequal.
    std::sort(names.begin(), names.end());
    return names;
}

// Sets up a database with two strategies of its own, "Travel" and "Travel Too", and offers the
// steps that the tests combine: export, forget, open an importer, list files.
class StrategyImporterTest : public ModelsTest::ColourSettingsTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first, because the lines below copy "Proof Paper" files that must
        // already be in the database folder.
        ColourSettingsTest::SetUp();
        // A strategy whose profile and ink book exist only here, so that its
        // package carries them.
        fs::copy_file(cms() / "profiles" / "Proof Paper.icc", cms() / "profiles" / "Travel Paper.icc");
        writeText(cms() / "profiles" / "Travel Paper.ini", FileText(cms() / "profiles" / "Proof Paper.ini"));
        // The strategies refer to these inks as book/ink, for example "Travel Book/Sky Blue". The
        // two inks sit side by side on one page with one row, as columns 0 and 1.
        writeText(cms() / "idb" / "idb_Travel Book_col.res",
                  "type=1\nguiname=Travel Book\npages=1\nrows=1\ncolumns=2\n"
                  "ink=0 0 0|Sky Blue|single|SB|70 -12 -35\nink=0 0 1|Leaf|solidsubstrate||60 -45 40\n");
        writeText(cms() / "strategies" / "Travel.ini",
                  "type=2\nsource=\ndestination=Travel Paper\ninks=Travel Book/Sky Blue;Travel Book/Leaf\n");
        // Shares the profile and "Sky Blue" with "Travel" but leaves out "Leaf". The shared
        // profile test needs exactly this overlap: one ink that must stay and one that must go.
        writeText(cms() / "strategies" / "Travel Too.ini",
                  "type=2\nsource=\ndestination=Travel Paper\ninks=Travel Book/Sky Blue\n");
        ASSERT_TRUE(ZQ_INITIALIZATION_FUNCTION_Chromaplan_Transport());
        // The models start only after the files above are written, so that they find them. Files
        // added or removed later need a release and a new start, as in forgetTravellers().
        ASSERT_TRUE(createColorObjectDatabaseModel(true));
        m_batch = ImportBatch::create(nullptr);
    }

    fs::path cms() const { return m_dir / "cms"; }

    // Writes the named strategy to a package of the same name directly below m_dir, "Travel" to
    // Travel.fp. The file name matters, since the importer suggests its import name from it. The
    // checks are EXPECT and not ASSERT because ASSERT returns without a value and cannot be used
    // in a function that returns one; the path therefore comes back even after a failure.
    std::string exportStrategy(const std::string& name)
    {
        std::string error;
        const AbstractExporterPtr exporter = createColorObjectExporter(findStrategyByName(name), error);
        EXPECT_TRUE(exporter) << error;
        const std::string path = (m_dir / (name + ".fp")).string();
        // The test for the exporter is repeated because a failed EXPECT above does not stop the
        // function, and a null exporter must not be called.
        EXPECT_TRUE(exporter && exporter->exportTo(QString::fromStdString(path), nullptr));
        return path;
    }

    // Takes the travelling objects out of the database, as on another
    // machine, and starts the models again.
    void forgetTravellers()
    {
        // The models are released before their files disappear and are started again afterwards.
        // Exports must be made before this call, as the strategies can no longer be found after
        // it.
        releaseColorObjectDatabaseModel();
        for (const char* file : {"strategies/Travel.ini", "strategies/Travel Too.ini", "profiles/Travel Paper.icc",
                                 "profiles/Travel Paper.ini", "idb/idb_Travel Book_col.res"})
            fs::remove(cms() / file);
        ASSERT_TRUE(createColorObjectDatabaseModel(true));
        // Taken after the restart, so that any file the start itself writes counts as present
        // before the import.
        m_before = databaseFiles();
    }

    // The files of the database folders an import may change.
    std::vector<std::string> databaseFiles() const
    {
        // Holds names and not contents: a changed file goes unnoticed here, an added or missing
        // one does not. The folders come in a fixed order and are sorted inside, so two results
        // can be compared directly.
        std::vector<std::string> files;
        for (const char* folder : {"cms/strategies", "cms/profiles", "cms/idb", "dgc"}) {
            // The directory iterator throws on a folder that does not exist, so an absent one
            // counts as empty.
            if (!fs::exists(m_dir / folder))
                continue;
            for (const std::string& file : filesBelow(m_dir / folder))
                files.push_back(std::string(folder) + "/" + file);
        }
        return files;
    }

    // Adds the package to the fixture's batch and returns its importer. The result is null when
    // the batch gives no importer or one of another type, so tests check it before use.
    boost::shared_ptr<StrategyImporter> importerFor(const std::string& path)
    {
        return boost::dynamic_pointer_cast<StrategyImporter>(
            m_batch->createImporterForArchive(QString::fromStdString(path), false));
    }

    // Shared by the importers of one test. It knows which objects were created by an import and
    // which classic strategies came in, also across several importers.
    boost::shared_ptr<ImportBatch> m_batch;
    // The database files as they were after forgetTravellers(); empty in tests that do not call
    // it.
    std::vector<std::string> m_before;
};

TEST_F(StrategyImporterTest, ExportedStrategyImportsWithWhatItCarriesAndUnimportRemovesIt)
{
    // Read before forgetTravellers() deletes both files, to compare with what the import writes.
    const std::string originalProfile = FileText(cms() / "profiles" / "Travel Paper.icc");
    const std::string originalBook = FileText(cms() / "idb" / "idb_Travel Book_col.res");
    const std::string path = exportStrategy("Travel");
    EXPECT_EQ(TCMSDB_GetArchiveType(path.c_str()), TCMS::ArchiveExtendedGamutStrategy);
    forgetTravellers();

    const auto importer = importerFor(path);
    ASSERT_TRUE(importer);
    EXPECT_EQ(importer->importName(), "Travel");
    EXPECT_EQ(importer->kindText(), translateToQString("OCTAVANE COLOR STRATEGY"));
    EXPECT_EQ(importer->kind(), 1);
    EXPECT_TRUE(importer->isImportable());
    const auto info = importer->importInfo(false);
    ASSERT_TRUE(info);
    ASSERT_EQ(info->profiles.size(), 1u);
    EXPECT_EQ(info->profiles[0].name, "Travel Paper");
    // State 0 marks an object that the import will bring in, 1 one that the database already
    // holds, and 2 one that cannot be stored. The tests below show the other two.
    EXPECT_EQ(info->profiles[0].state, 0);
    ASSERT_EQ(info->inkBooks.size(), 1u);
    EXPECT_EQ(info->inkBooks[0].state, 0);
    // One book and two inks: the inks are listed one by one, in the order of the strategy's inks
    // line.
    ASSERT_EQ(info->inks.size(), 2u);
    EXPECT_EQ(info->inks[0].inkName, "Sky Blue");
    EXPECT_EQ(info->inks[0].state, 0);
    EXPECT_EQ(info->inks[1].inkName, "Leaf");

    ASSERT_TRUE(importer->import(nullptr)) << importer->importResult()->message.toStdString();
    EXPECT_EQ(FileText(cms() / "profiles" / "Travel Paper.icc"), originalProfile);
    EXPECT_EQ(FileText(cms() / "idb" / "idb_Travel Book_col.res"), originalBook);
    const StrategyModelPtr imported = findStrategyByName("Travel");
    ASSERT_TRUE(imported);
    EXPECT_EQ(imported->strategyType(), 2);
    ASSERT_TRUE(imported->destinationProfile());
    EXPECT_EQ(imported->destinationProfile()->profileName(), "Travel Paper");
    const ProfileModelPtr profile = findProfile("Travel Paper");
    ASSERT_TRUE(profile);
    // The profile counts as created by this batch, in contrast to the next test, where it was
    // there before and unimport leaves it.
    EXPECT_TRUE(m_batch->isCreatedObject(profile->key()));
    // An extended-gamut strategy never enters the classic set.
    EXPECT_TRUE(m_batch->importedStrategyNames().empty());

    ASSERT_TRUE(importer->unimport(nullptr)) << importer->unimportResult()->message.toStdString();
    EXPECT_FALSE(findStrategyByName("Travel"));
    EXPECT_FALSE(findProfile("Travel Paper"));
    EXPECT_EQ(databaseFiles(), m_before);
}

TEST_F(StrategyImporterTest, ObjectAlreadyInDatabaseIsOnlyCountedAndStays)
{
    const std::string path = exportStrategy("Travel");
    releaseColorObjectDatabaseModel();
    // Only the strategy goes; its profile and ink book stay, so the package now carries objects
    // that the database already has.
    fs::remove(cms() / "strategies" / "Travel.ini");
    ASSERT_TRUE(createColorObjectDatabaseModel(true));
    const auto importer = importerFor(path);
    ASSERT_TRUE(importer);
    const auto info = importer->importInfo(false);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->profiles.at(0).state, 1);
    EXPECT_EQ(info->inks.at(0).state, 1);
    ASSERT_TRUE(importer->import(nullptr));
    const ProfileModelPtr profile = findProfile("Travel Paper");
    ASSERT_TRUE(profile);
    // Found and not created, so the unimport below has to leave the profile alone although the
    // package carried it.
    EXPECT_FALSE(m_batch->isCreatedObject(profile->key()));
    ASSERT_TRUE(importer->unimport(nullptr));
    EXPECT_TRUE(findProfile("Travel Paper"));
    EXPECT_TRUE(fs::exists(cms() / "idb" / "idb_Travel Book_col.res"));
}

TEST_F(StrategyImporterTest, SharedProfileStaysUntilTheLastStrategyUsingItIsRemoved)
{
    const std::string first = exportStrategy("Travel");
    const std::string second = exportStrategy("Travel Too");
    forgetTravellers();
    const auto a = importerFor(first);
    ASSERT_TRUE(a);
    ASSERT_TRUE(a->import(nullptr));
    // Opened in the same batch as the first. That is what lets the second unimport remove a
    // profile which the first import created.
    const auto b = importerFor(second);
    ASSERT_TRUE(b);
    // Imported by the first: the second finds it in the database.
    EXPECT_EQ(b->importInfo(true)->profiles.at(0).state, 1);
    ASSERT_TRUE(b->import(nullptr));

    // The first strategy goes; its profile is still needed by the second,
    // which the database also says by refusing the removal.
    ASSERT_TRUE(a->unimport(nullptr));
    EXPECT_FALSE(findStrategyByName("Travel"));
    EXPECT_TRUE(findProfile("Travel Paper"));
    // Only the second strategy's ink is left in the book it came in.
    EXPECT_TRUE(findInk("Travel Book", "Sky Blue"));
    // "Travel Too" uses "Sky Blue" only, so "Leaf" has no user left and is taken out of the book
    // while the book itself remains.
    EXPECT_FALSE(findInk("Travel Book", "Leaf"));
    ASSERT_TRUE(b->unimport(nullptr)) << b->unimportResult()->message.toStdString();
    // With the last user gone the profile goes too, although the second importer had only found it
    // in the database.
    EXPECT_FALSE(findProfile("Travel Paper"));
    EXPECT_EQ(databaseFiles(), m_before);
}

TEST_F(StrategyImporterTest, FailedSaveLeavesNothingBehind)
{
    const std::string path = exportStrategy("Travel");
    forgetTravellers();
    const auto importer = importerFor(path);
    ASSERT_TRUE(importer);
    // Makes the save of the strategy fail. The switch is global to the library, so it is set back
    // straight after the import; the check between is an EXPECT because an ASSERT would return
    // with the failure still switched on.
    TCMS_FailCall("TCMS_ColTransfSave", 1);
    EXPECT_FALSE(importer->import(nullptr));
    TCMS_FailCall("TCMS_ColTransfSave", 0);
    // Putting an empty string in place of %1 leaves just the fixed beginning of the message, so
    // the test does not depend on the reason that follows it.
    EXPECT_TRUE(importer->importResult()->message.startsWith(
        translateToQString("COULD NOT IMPORT COLOR STRATEGY: %1").arg(QString())));
    EXPECT_EQ(databaseFiles(), m_before);
    EXPECT_FALSE(findStrategyByName("Travel"));
}

TEST_F(StrategyImporterTest, CancelledImportLeavesNothingBehind)
{
    const std::string path = exportStrategy("Travel");
    forgetTravellers();
    const auto importer = importerFor(path);
    ASSERT_TRUE(importer);
    Progress progress;
    // Cancelled before the import begins, so the import meets the cancellation from the start and
    // must return false.
    progress.cancel();
    EXPECT_FALSE(importer->import(&progress));
    EXPECT_EQ(databaseFiles(), m_before);
}

TEST_F(StrategyImporterTest, ClassicImportEntersAndLeavesTheClassicSet)
{
    const std::string path = exportStrategy("Offset to Proof");
    EXPECT_EQ(TCMSDB_GetArchiveType(path.c_str()), TCMS::ArchiveClassicStrategy);
    const auto importer = importerFor(path);
    ASSERT_TRUE(importer);
    // This test does not call forgetTravellers() and the exported strategy is still in the
    // database, so its name is taken and the suggestion moves on to "_(2)".
    EXPECT_EQ(importer->importName(), "Offset to Proof_(2)");
    ASSERT_TRUE(importer->import(nullptr));
    // The set holds the name the strategy was stored under, not the one it had when exported.
    EXPECT_EQ(m_batch->importedStrategyNames(), (std::set<std::string>{"Offset to Proof_(2)"}));
    ASSERT_TRUE(importer->unimport(nullptr));
    EXPECT_TRUE(m_batch->importedStrategyNames().empty());
    // The profiles were there before: they stay.
    EXPECT_TRUE(findProfile("Offset CMYK"));
    EXPECT_TRUE(findProfile("Proof Paper"));
}

TEST_F(StrategyImporterTest, RenameAfterImportMovesTheStrategy)
{
    const std::string path = exportStrategy("Travel");
    forgetTravellers();
    const auto importer = importerFor(path);
    ASSERT_TRUE(importer && importer->import(nullptr));
    // The stored strategy is renamed while the importer still carries the old name;
    // setImportName() then brings the importer into line.
    ASSERT_TRUE(importer->renameAfterImport("Journey", nullptr));
    importer->setImportName("Journey");
    EXPECT_FALSE(findStrategyByName("Travel"));
    EXPECT_TRUE(findStrategyByName("Journey"));
}

TEST_F(StrategyImporterTest, SuggestedNamesAvoidStrategiesAndOtherItems)
{
    // clang-format off
    const struct { const char* file; const char* expected; } cases[] = {
        {"Proof.fp",                "Proof"},
        {"Offset to Proof.fp",      "Offset to Proof_(2)"},
        {"Proof_(3).fp",            "Proof"},
    };
    // clang-format on
    const std::string path = exportStrategy("Travel");
    // Each case is the same "Travel" package under another file name, so the suggestion comes from
    // the file name and not from the contents. "Proof" is free and stays. "Offset to Proof" is a
    // strategy in the database and becomes "Offset to Proof_(2)". "Proof_(3)" loses its number
    // first, and the bare "Proof" is free.
    for (const auto& c : cases) {
        const fs::path copy = m_dir / c.file;
        fs::copy_file(path, copy, fs::copy_options::overwrite_existing);
        const auto importer = importerFor(copy.string());
        ASSERT_TRUE(importer) << c.file;
        EXPECT_EQ(importer->importName().toStdString(), c.expected) << c.file;
        // Takes the item out of the batch, because its name would count as taken. With the first
        // case left in, "Proof_(3).fp" would no longer get "Proof".
        m_batch->removeImporter(importer);
    }
    // Another item of the same batch holds "proof": the next one steps on.
    fs::copy_file(path, m_dir / "Proof.fp", fs::copy_options::overwrite_existing);
    const auto first = importerFor((m_dir / "Proof.fp").string());
    // Lower case on purpose: "Proof" for the next item still collides, so names are compared
    // without regard to case.
    first->setImportName("proof");
    const auto second = importerFor((m_dir / "Proof.fp").string());
    EXPECT_EQ(second->importName(), "Proof_(2)");
}

TEST_F(StrategyImporterTest, ACurveThatCannotBeDeletedFailsTheUnimportWithTheFileSystemsMessage)
{
    const std::string path = (m_dir / "curvy.fp").string();
    // The strategy's dgcs line names the curve that the entry "curve/Trip" carries. The
    // destination "Proof Paper" is not in the package; the database has it already.
    ASSERT_EQ(TCMSDB_WritePackage(
                  path.c_str(), TCMS::ArchiveDigitalStrategy, "Curvy",
                  {{"strategy", "type=3\nsource=\ndestination=Proof Paper\ndgcs=Trip\n"},
                   {"curve/Trip", "#RDB 1\n[_internal_]\ntype = dgc\n[curve]\npoints = 0:0 50:60 100:100\n"}}),
              0);
    // The curve library the program opens on the curve store.
    curveLibraryHandle() = CCurveInitByRootDir((m_dir / "dgc").c_str());
    ASSERT_NE(curveLibraryHandle(), nullptr);
    // Closes the library however the test ends, also when an ASSERT returns early. The exchange
    // clears the shared handle before the library is closed, so no later code finds a closed one
    // in it.
    struct CloseCurves
    {
        ~CloseCurves() { CCurveExit(std::exchange(curveLibraryHandle(), nullptr)); }
    } closeCurves;
    const auto importer = importerFor(path);
    ASSERT_TRUE(importer);
    ASSERT_TRUE(importer->import(nullptr)) << importer->importResult()->message.toStdString();
    ASSERT_TRUE(findCurve("Trip"));
    const fs::path curveFile = m_dir / "dgc" / "Trip.dgc";
    ASSERT_TRUE(fs::exists(curveFile));
    // Unimported as it came, the curve's file goes with the strategy.
    ASSERT_TRUE(importer->unimport(nullptr)) << importer->unimportResult()->message.toStdString();
    EXPECT_FALSE(fs::exists(curveFile));
    EXPECT_FALSE(findCurve("Trip"));

    // The same importer can import again after its unimport, which gives the second half of the
    // test a fresh curve to fail on.
    ASSERT_TRUE(importer->import(nullptr)) << importer->importResult()->message.toStdString();
    ASSERT_TRUE(findCurve("Trip"));
    // A file the store cannot delete: a folder that is not empty.
    fs::remove(curveFile);
    // A folder with something in it now has the curve file's name, so a plain delete of that path
    // fails with "directory not empty".
    fs::create_directories(curveFile / "inside");

    EXPECT_FALSE(importer->unimport(nullptr));
    const std::string message = importer->unimportResult()->message.toStdString();
    EXPECT_NE(message.find("Trip.dgc"), std::string::npos) << message;
    // The expected text is taken from the standard library and not spelled out, as its wording
    // differs between platforms.
    EXPECT_NE(message.find(std::make_error_code(std::errc::directory_not_empty).message()), std::string::npos)
        << message;
    // The strategy is gone all the same.
    EXPECT_FALSE(findStrategyByName("Curvy"));
    fs::remove_all(curveFile);
}

TEST_F(StrategyImporterTest, UnreadableOrHostilePackagesAreNotImportable)
{
    // An entry past what a package may hold: the read stops at the bound.
    const std::string bomb = (m_dir / "bomb.fp").string();
    // One byte over the limit, the smallest entry that must be refused. The batch still returns an
    // importer for it, one that is not importable and whose import fails.
    ASSERT_EQ(TCMSDB_WritePackage(bomb.c_str(), TCMS::ArchiveDigitalStrategy, "bomb",
                                  {{"strategy", std::string(kMaxPackageEntryBytes + 1, 'a')}}),
              0);
    const auto bombImporter = importerFor(bomb);
    ASSERT_TRUE(bombImporter);
    EXPECT_FALSE(bombImporter->isImportable());
    EXPECT_FALSE(bombImporter->import(nullptr));

    // Names that reach outside the database's folders.
    const std::string slip = (m_dir / "slip.fp").string();
    // What follows the first slash of an entry is the object's name. Seen from cms/profiles,
    // "../../../escaped" leads to the folder above m_dir; seen from dgc, "../curve" leads to m_dir
    // itself.
    ASSERT_EQ(TCMSDB_WritePackage(slip.c_str(), TCMS::ArchiveDigitalStrategy, "slip",
                                  {{"strategy", "type=3\nsource=\ndestination=../../../escaped\ndgcs=../curve\n"
                                                "inks=../../book/ink\n"},
                                   {"profile/../../../escaped", "not a profile"},
                                   {"curve/../curve", "x"},
                                   {"inkbook/../../book", "y"}}),
              0);
    const auto slipImporter = importerFor(slip);
    ASSERT_TRUE(slipImporter);
    const auto info = slipImporter->importInfo(false);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->curves.at(0).state, 2);
    // Not a profile Little CMS reads: never stored.
    EXPECT_EQ(info->profiles.at(0).state, 2);
    // The result is left unchecked on purpose of this test: what counts is where files lie
    // afterwards, whether the import succeeds or not.
    slipImporter->import(nullptr);
    // Names without a slash are files directly in m_dir, such as the packages, and are allowed.
    // The loop can therefore notice neither m_dir/curve.dgc nor anything above m_dir, which is why
    // both are checked separately below.
    for (const auto& file : filesBelow(m_dir))
        EXPECT_TRUE(file.rfind("cms/", 0) == 0 || file.rfind("dgc/", 0) == 0 || file.find('/') == std::string::npos)
            << file;
    EXPECT_FALSE(fs::exists(m_dir.parent_path() / "escaped.icc"));
    EXPECT_FALSE(fs::exists(m_dir / "curve.dgc"));

    // A profile cut short, which Little CMS opens with the tags it cannot
    // reach dropped: never stored either.
    const std::string whole = FileText(cms() / "profiles" / "Proof Paper.icc");
    // With 20000 bytes or fewer, the substr below would return the whole profile and nothing would
    // be cut.
    ASSERT_GT(whole.size(), 20000u);
    const std::string cut = (m_dir / "cut.fp").string();
    ASSERT_EQ(TCMSDB_WritePackage(cut.c_str(), TCMS::ArchiveDigitalStrategy, "cut",
                                  {{"strategy", "type=3\nsource=\ndestination=Cut Paper\n"},
                                   {"profile/Cut Paper", whole.substr(0, 20000)}}),
              0);
    const auto cutImporter = importerFor(cut);
    ASSERT_TRUE(cutImporter);
    const auto cutInfo = cutImporter->importInfo(false);
    ASSERT_TRUE(cutInfo);
    ASSERT_EQ(cutInfo->profiles.size(), 1u);
    EXPECT_EQ(cutInfo->profiles.at(0).state, 2);
    cutImporter->import(nullptr);
    EXPECT_FALSE(fs::exists(cms() / "profiles" / "Cut Paper.icc"));

    // A package with no profile at all is corrupt.
    const std::string empty = (m_dir / "empty.fp").string();
    // The strategy has no destination line and the package no profile entry. "Curvy" above carries
    // no profile either, but it names one that the database has, and so it can be imported.
    ASSERT_EQ(TCMSDB_WritePackage(empty.c_str(), TCMS::ArchiveDigitalStrategy, "empty", {{"strategy", "type=3\n"}}), 0);
    const auto emptyImporter = importerFor(empty);
    ASSERT_TRUE(emptyImporter);
    EXPECT_FALSE(emptyImporter->isImportable());
    EXPECT_EQ(emptyImporter->archiveNotImportableText(), translateToQString("THE ARCHIVE IS CORRUPT"));
}

// A package that cannot be imported says why, in its row as in its tool
// tip, and in the log of its load: one without a profile is corrupt, one
// that cannot be read gives the reason.
TEST_F(StrategyImporterTest, APackageThatCannotBeImportedSaysWhyInItsRowItsToolTipAndItsLog)
{
    // clang-format off
    const struct { const char* name; std::vector<std::pair<std::string, std::string>> entries; QString state; QString tip; } cases[] = {
        {"no profile",  {{"strategy", "type=3\n"}},
         "ITEM CANNOT BE IMPORTED: THE ARCHIVE IS CORRUPT", "THE ARCHIVE IS CORRUPT"},
        {"no strategy", {{"profile/Travel Paper", "not read"}},
         "ITEM CANNOT BE IMPORTED: package holds no strategy",
         "THIS ARCHIVE CANNOT BE IMPORTED: package holds no strategy"},
    };
    // clang-format on
    for (const auto& c : cases) {
        // Adds the case's name to each failure message, as the checks are the same for both cases.
        SCOPED_TRACE(c.name);
        const std::string path = (m_dir / (std::string(c.name) + ".fp")).string();
        ASSERT_EQ(TCMSDB_WritePackage(path.c_str(), TCMS::ArchiveDigitalStrategy, c.name, c.entries), 0);
        const auto importer = importerFor(path);
        ASSERT_TRUE(importer);
        EXPECT_FALSE(importer->isImportable());
        // The row puts its own beginning before the reason. The tool tip shows the corrupt archive
        // text alone, and adds a beginning of its own only when the package could not be read.
        EXPECT_EQ(importer->notImportableText(), c.state);
        EXPECT_EQ(importer->archiveNotImportableText(), c.tip);
        ProgressQObject progress(static_cast<QObject*>(nullptr));
        importer->load(&progress);
        ASSERT_TRUE(importer->loadResult());
        // Exactly one entry, an error with the tool tip's text, so the log does not report the
        // same reason twice.
        ASSERT_EQ(importer->loadResult()->log.size(), 1u);
        EXPECT_EQ(importer->loadResult()->log[0].type, Progress::Error);
        EXPECT_EQ(importer->loadResult()->log[0].text, c.tip.toStdString());
    }
}

TEST_F(StrategyImporterTest, UnknownConversionTableGivesTheWarning)
{
    // Written straight to the file while the models are running; the warning checked below shows
    // that the export picks up the added line.
    writeText(cms() / "strategies" / "Travel.ini", "type=2\nsource=\ndestination=Travel Paper\n"
                                                   "inks=Travel Book/Sky Blue\nconversiontables=Nowhere Book\n");
    const std::string path = exportStrategy("Travel");
    forgetTravellers();
    const auto importer = importerFor(path);
    ASSERT_TRUE(importer);
    // The warning is a result of the import, so there is none before it has run.
    EXPECT_TRUE(importer->importWarning().isEmpty());
    ASSERT_TRUE(importer->import(nullptr));
    EXPECT_EQ(importer->importWarning(), translateToQString("THE COLOR STRATEGY REFERS TO AN UNKNOWN CONVERSION "
                                                            "TABLE FOR INK BOOK %1. THE CONVERSION TABLE WILL BE "
                                                            "RESET TO DEFAULT.")
                                             .arg("Nowhere Book"));
    // The reference is dropped from the stored strategy and not merely reported.
    EXPECT_EQ(FileText(cms() / "strategies" / "Travel.ini").find("conversiontables"), std::string::npos);
    // A book the database knows keeps its table without a warning.
    const auto again = importerFor(exportStrategy("Offset to Proof"));
    ASSERT_TRUE(again && again->import(nullptr));
    EXPECT_TRUE(again->importWarning().isEmpty());
}

TEST_F(StrategyImporterTest, PreviewAndSummaryPanesListRowsWithStates)
{
    const std::string path = exportStrategy("Travel");
    forgetTravellers();
    const auto importer = importerFor(path);
    ASSERT_TRUE(importer);

    const auto rows = makeStrategyImportItems(nullptr, importer->importInfo(false), true);
    // One profile and two inks. The ink book gets no row of its own; its name appears in the rows
    // of its inks.
    ASSERT_EQ(rows.size(), 3u);
    // These point into the items held by rows and stay valid only as long as it does.
    const auto* profileRow = dynamic_cast<StrategyImportColorObjectItem*>(rows[0].get());
    const auto* inkRow = dynamic_cast<StrategyImportColorObjectItem*>(rows[1].get());
    ASSERT_TRUE(profileRow && inkRow);
    EXPECT_EQ(profileRow->group, 0);
    EXPECT_EQ(profileRow->state, 0);
    EXPECT_EQ(profileRow->nameString(), "Travel Paper");
    EXPECT_EQ(inkRow->group, 2);
    EXPECT_EQ(inkRow->inkBookName, "Travel Book");

    // clang-format off
    const struct { bool preview; const char* second; const char* third; } combos[] = {
        {true,  "READY FOR IMPORT", "ALREADY IN DATABASE"},
        {false, "IMPORTED",         "NOT IMPORTED"},
    };
    // clang-format on
    for (const auto& c : combos) {
        // The same information is shown both times. The preview flag changes the wording of the
        // second and third choice, while "ALL" stays first.
        StrategyImportPane pane(nullptr, nullptr, importer->importInfo(false), c.preview, false, QString());
        EXPECT_EQ(pane.objectName(), "STRATEGY SUMMARY PANE");
        const auto* combo = pane.findChild<QComboBox*>();
        ASSERT_TRUE(combo);
        ASSERT_EQ(combo->count(), 3);
        EXPECT_EQ(combo->itemText(0), translateToQString("ALL"));
        EXPECT_EQ(combo->itemText(1), translateToQString(c.second));
        EXPECT_EQ(combo->itemText(2), translateToQString(c.third));
    }

    StrategyImportPane failed(nullptr, nullptr, importer->importInfo(false), false, true, "BAD");
    const auto labels = failed.findChildren<QLabel*>();
    // The search covers all labels at any depth, so the error message is the only label in a
    // failed pane.
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels[0]->text(), translateToQString("ERROR WHILE IMPORTING STRATEGY: %1").arg("BAD"));

    // After the import the summary pane shows the database's objects.
    ASSERT_TRUE(importer->import(nullptr));
    // The pane comes back without a parent that would delete it, so the caller has to own it.
    std::unique_ptr<QWidget> summary(importer->createImportPane());
    EXPECT_EQ(summary->objectName(), "STRATEGY SUMMARY PANE");
}

// Index 0 lets every state through, 1 only state 0, and 2 the states 1 and 2, so an object that
// cannot be stored is listed with those not imported. An index past the three choices accepts
// nothing. No database is needed, so this is a plain TEST.
TEST(StrategyImportFilter, AcceptsRowsByChosenState)
{
    // clang-format off
    const struct { int index; int state; bool accepted; } cases[] = {
        {0, 0, true}, {0, 2, true},
        {1, 0, true}, {1, 1, false}, {1, 2, false},
        {2, 0, false}, {2, 1, true}, {2, 2, true},
        {3, 0, false},
    };
    // clang-format on
    for (const auto& c : cases) {
        const auto item = boost::make_shared<StrategyImportColorObjectItem>(
            boost::make_shared<DummyColorObjectModel>("x", "PROFILE", "", ""), 0, c.state);
        auto source = boost::make_shared<ColorObjectItemListModel>();
        source->insert(0, {item});
        // The filter reads the state through the Qt model, so the item has to pass through the
        // list and the model as it does in the view.
        ColorObjectListQtModel model(0);
        model.setSourceListModel(source);
        model.setColumns({createColorObjectNameColumnDelegate()});
        StrategyImportFilterDelegate filter;
        filter.index = c.index;
        // The invalid index stands for the root in Qt, and row 0 is the one item inserted above.
        EXPECT_EQ(filter.acceptsRow(&model, 0, QModelIndex()), c.accepted) << c.index << " " << c.state;
    }
}

} // namespace

// What the dialog hands back for the conversion offer: the strategies the
// import brought in that the library holds, by the byte order of their names.
TEST_F(StrategyImporterTest, ImportDialogHandsBackTheImportedStrategiesTheLibraryHolds)
{
    // The dialog brings its own batch, so the names go in through importBatch() and not through
    // the fixture's m_batch.
    ImportDialog dialog(nullptr, {});
    EXPECT_TRUE(dialog.importedClassicStrategies().empty());
    for (const char* name : {"Travel Too", "Gone", "Travel"})
        dialog.importBatch()->addImportedStrategyName(name);
    std::vector<std::string> names;
    for (const auto& strategy : dialog.importedClassicStrategies())
        names.push_back(strategy->name());
    // "Gone" is dropped because the library has no such strategy. "Travel" comes before "Travel
    // Too" although it was added last, since a name sorts before a longer one that begins with it.
    EXPECT_EQ(names, (std::vector<std::string>{"Travel", "Travel Too"}));
}
