/*
 * Takes profile packages through export, opening, import, rename and undo against a scratch
 * database and record store, and checks what is left behind in both. The fixture gives "Octavane
 * Press" a record under the identifier OCT-7, so opening a package exported from it meets a clash.
 * importerFor opens a package through the batch, which already restores its record; import then
 * stores the profile and unimport takes the profile away again while the record stays. Altered
 * packages come from rewriting the entries of a good one or from placing a hand-made zip in its
 * record tag.
 */
#include "Transport/ProfileImporter.h"

#include "AppServices/FolderArchive.h"
#include "AppServices/TextUtilities.h"
#include "Imported/HueCoreShared/ArchiveTypes.h"
#include "Imported/HueCoreShared/Packages.h"
#include "Imported/HueCoreShared/ProfilePackages.h"
#include "Imported/HueCoreShared/ProfileQueries.h"
#include "Imported/HueCoreShared/ProcessProfiles.h"
#include "IncompleteWork/IncompleteWorkModel.h"
#include "IncompleteWork/OctavaneProfileRecord.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/ProfileModel.h"
#include "Models/ProfilesModel.h"
#include "Models/tests/ColourSettingsFixture.h"
#include "Transport/ColorObjectExporters.h"
#include "Transport/ImportBatch.h"
#include "Transport/ModuleInitialisers.h"
#include "Transport/tests/ImporterTestSupport.h"
#include "View/TranslatedTexts.h"
#include "View/ViewHelpers.h"
#include "WizardParts/InksListWidget.h"
#include "Widgets/WarningWidget.h"

#include <QHeaderView>
#include <QLabel>

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <unzip.h>
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Gives paths relative to the folder, with forward slashes. A folder that cannot be opened yields
// an empty list, because the error_code overload returns the end iterator where the other one
// throws.
std::vector<std::string> filesBelow(const fs::path& folder)
{
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(folder, ec))
        if (e.is_regular_file())
            names.push_back(fs::relative(e.path(), folder).generic_string());
    // Directory order is unspecified; sorting lets two listings be compared with ==.
    std::sort(names.begin(), names.end());
    return names;
}

// A zip made by hand, with entry names no folder walk would give: a new
// archive at scratch, or the entries added to the archive already there.
std::vector<char> zipOf(const std::vector<std::pair<std::string, std::string>>& entries, const fs::path& scratch,
                        int append = APPEND_STATUS_CREATE)
{
    zipFile zip = zipOpen64(scratch.c_str(), append);
    EXPECT_TRUE(zip);
    for (const auto& [name, bytes] : entries) {
        zip_fileinfo info = {};
        // minizip stores the entry name as given, without checking or normalising it, so names
        // such as "../escaped.txt" reach the archive unchanged.
        zipOpenNewFileInZip(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                            Z_DEFAULT_COMPRESSION);
        zipWriteInFileInZip(zip, bytes.data(), unsigned(bytes.size()));
        zipCloseFileInZip(zip);
    }
    // zipClose writes the central directory, so the file is a complete zip from here on and must
    // not be read earlier.
    zipClose(zip, nullptr);
    std::ifstream in(scratch, std::ios::binary);
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration.
    std::vector<char> out((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    fs::remove(scratch);
    return out;
}

// Starts a test with a record store under m_dir/tasks, an import batch and one recorded profile.
// The record's values, such as curve set "Set A" and workflow 2, serve as marks to recognise it by
// after a restore.
class ProfileImporterTest : public ModelsTest::ColourSettingsTest
{
protected:
    void SetUp() override
    {
        ColourSettingsTest::SetUp();
        fs::create_directories(m_dir / "tasks" / "w");
        ASSERT_TRUE(initIncompleteWorkModel((m_dir / "tasks").string(), nullptr));
        ASSERT_TRUE(ZQ_INITIALIZATION_FUNCTION_Chromaplan_Transport());
        ASSERT_TRUE(createColorObjectDatabaseModel(true));
        m_batch = ImportBatch::create(nullptr);
        m_press = findProfile("Octavane Press");
        ASSERT_TRUE(m_press);
        // The clash tests rest on this identifier being in use, so a changed fixture profile is
        // caught here and not in their later checks.
        ASSERT_EQ(m_press->octavaneId(), "OCT-7");
        auto record = boost::make_shared<OctavaneProfileRecord>(1, 1, Keywords::DateTime(2014, 3, 7, 45296));
        record->octavaneId = "OCT-7";
        record->named = true;
        record->inkSet = 10;
        record->curveSet = "Set A";
        record->workflow = 2;
        incompleteWorkModel()->storeOctavaneProfileRecord(m_press, record);
    }
    void TearDown() override
    {
        // The store is reached through a global accessor, so it has to be reset here for the next
        // test to start with a store of its own.
        resetIncompleteWorkModel();
        ColourSettingsTest::TearDown();
    }

    // Goes through the application's exporter, which adds the record tag; the tests that call
    // TCMS_ProcExport themselves choose the tags. The file is named after the profile, so
    // exporting the same profile twice writes to the same path.
    std::string exportProfile(const std::string& name)
    {
        std::string error;
        const AbstractExporterPtr exporter = createColorObjectExporter(findProfile(name), error);
        EXPECT_TRUE(boost::dynamic_pointer_cast<ProfileExporter>(exporter)) << error;
        const std::string path = (m_dir / (name + ".fp")).string();
        EXPECT_TRUE(exporter && exporter->exportTo(QString::fromStdString(path), nullptr));
        return path;
    }

    // Reads the private tags through the library without making an importer, so looking at a
    // package restores no record. The profile handle opened for this belongs to the caller and is
    // killed before returning.
    TCMSPrivateTags tagsOf(const std::string& path)
    {
        TCMSPrivateTags tags;
        TProc* proc = TCMS_ProcNewImport(m_library, path.c_str(), 1, "", &tags);
        EXPECT_TRUE(proc);
        TCMS_ProcKill(proc);
        return tags;
    }

    // A package of the press profile whose record tag holds the bytes given.
    std::string packageWithRecord(const std::vector<char>& zip)
    {
        // The file is crafted.fp on each call, so the loops remove their importer before the next
        // package takes its place.
        TProc* proc = TCMS_ProcDBNew(m_library, "Octavane Press");
        const std::string path = (m_dir / "crafted.fp").string();
        EXPECT_EQ(TCMS_ProcExport(proc, path.c_str(), {{"OctavanePrivateTag", zip}}), 0);
        TCMS_ProcKill(proc);
        return path;
    }

    // The result is null when the batch makes no importer or one of another type, so callers check
    // it first. The batch holds the importer as well: dropping this pointer does not end it,
    // removeImporter does.
    boost::shared_ptr<ProfileImporter> importerFor(const std::string& path)
    {
        return boost::dynamic_pointer_cast<ProfileImporter>(
            m_batch->createImporterForArchive(QString::fromStdString(path), false));
    }

    bool hasStagingFolder() const
    {
        // rfind with position 0 can match at the start of the name and nowhere else: ".staging-1"
        // counts, "old.staging-1" does not.
        for (const auto& e : fs::recursive_directory_iterator(m_dir / "tasks"))
            if (e.path().filename().string().rfind(".staging-", 0) == 0)
                return true;
        return false;
    }

    // One batch serves the whole test. A test may reset it early to show that restored records
    // outlive it.
    boost::shared_ptr<ImportBatch> m_batch;
    ProfileModelPtr m_press;
};

TEST_F(ProfileImporterTest, ExportedPackageCarriesTheZippedRecord)
{
    const std::string path = exportProfile("Octavane Press");
    EXPECT_EQ(TCMSDB_GetArchiveType(path.c_str()), TCMS::ArchiveProfile);
    const TCMSPrivateTags tags = tagsOf(path);
    ASSERT_EQ(tags.size(), 1u);
    const auto& zip = tags.at("OctavanePrivateTag");
    ASSERT_GT(zip.size(), 4u);
    // A zip with entries starts with the letters PK, which tells an archive from some other
    // content in the tag.
    EXPECT_EQ(std::string(zip.data(), 2), "PK");
    // The temporary archive is gone, and never lay in the record folder.
    const auto record = incompleteWorkModel()->findOctavaneProfileRecord(m_press);
    ASSERT_TRUE(record);
    for (const auto& file : filesBelow(record->folder()))
        EXPECT_EQ(file.find("record.zip"), std::string::npos) << file;

    // A profile without a record: a package without the tag.
    const TCMSPrivateTags none = tagsOf(exportProfile("Proof Paper"));
    EXPECT_TRUE(none.empty());
}

// Opening the package restores its record at once, under a new identifier
// since the exported profile's record is still here; the import saves the
// profile with that identifier, and undoing the import leaves the record.
TEST_F(ProfileImporterTest, OpeningAPackageRestoresItsRecordUnderANewIdentifierOnAClash)
{
    const std::string path = exportProfile("Octavane Press");
    const std::size_t recordsBefore = incompleteWorkModel()->records().size();
    const auto importer = importerFor(path);
    ASSERT_TRUE(importer);
    // The package's own name is taken by the profile it was exported from, so the import gets the
    // first free name with a number.
    EXPECT_EQ(importer->importName(), "Octavane Press_(2)");
    EXPECT_EQ(importer->kind(), 2);
    // The tests pin three states: 1 lets the package be imported, 2 means inks are missing, and 3
    // means they were still missing after a second check, which is then not repeated.
    EXPECT_EQ(importer->inkState(), 1);
    EXPECT_TRUE(importer->carriesRecord());
    const std::string id = importer->restoredRecordId();
    EXPECT_EQ(id.size(), 36u);
    EXPECT_NE(id, "OCT-7");
    EXPECT_EQ(importer->openedProfile()->octavaneId(), id);
    // Opening alone adds the record. The count is the same after import and after unimport, so
    // neither adds a second record nor takes this one away.
    EXPECT_EQ(incompleteWorkModel()->records().size(), recordsBefore + 1);
    // No staging folder stays behind.
    EXPECT_FALSE(hasStagingFolder());

    ASSERT_TRUE(importer->import(nullptr)) << importer->importResult()->message.toStdString();
    const ProfileModelPtr imported = findProfile("Octavane Press_(2)");
    ASSERT_TRUE(imported);
    EXPECT_EQ(imported->octavaneId(), id);
    EXPECT_EQ(imported->numInks(), m_press->numInks());
    const auto restored = incompleteWorkModel()->findOctavaneProfileRecord(imported);
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->octavaneId, id);
    EXPECT_EQ(restored->curveSet, "Set A");
    EXPECT_EQ(restored->workflow, 2);
    EXPECT_EQ(restored->inkSet, 10);
    EXPECT_TRUE(restored->named);
    // The original keeps its identifier and record.
    ASSERT_TRUE(incompleteWorkModel()->findOctavaneProfileRecord(m_press));
    EXPECT_EQ(m_press->octavaneId(), "OCT-7");
    EXPECT_EQ(incompleteWorkModel()->records().size(), recordsBefore + 1);

    ASSERT_TRUE(importer->unimport(nullptr));
    EXPECT_FALSE(findProfile("Octavane Press_(2)"));
    EXPECT_EQ(incompleteWorkModel()->records().size(), recordsBefore + 1);
}

// A package that is listed and never imported still leaves the record it
// brought registered; the same package listed again clashes with that
// record, so its record and profile get a new identifier of their own.
TEST_F(ProfileImporterTest, AListedPackageLeavesItsRecordAndASecondListingTakesAnotherIdentifier)
{
    const std::string path = exportProfile("Octavane Press");
    const std::size_t records = incompleteWorkModel()->records().size();
    std::string first;
    {
        // The inner scope ends the local pointer and removeImporter the batch's hold on it, so the
        // record is counted with the first importer let go. The identifier is copied out for the
        // comparison below.
        const auto importer = importerFor(path);
        ASSERT_TRUE(importer);
        first = importer->restoredRecordId();
        m_batch->removeImporter(importer);
    }
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(incompleteWorkModel()->records().size(), records + 1);
    const auto second = importerFor(path);
    ASSERT_TRUE(second);
    EXPECT_FALSE(second->restoredRecordId().empty());
    EXPECT_NE(second->restoredRecordId(), first);
    EXPECT_NE(second->restoredRecordId(), "OCT-7");
    EXPECT_EQ(incompleteWorkModel()->records().size(), records + 2);
    // Dropping the batch with the second package still listed must not withdraw its record either.
    m_batch.reset();
    EXPECT_EQ(incompleteWorkModel()->records().size(), records + 2);
    EXPECT_FALSE(hasStagingFolder());
}

// The tag on a package of a profile without an extended-gamut identifier
// restores nothing.
TEST_F(ProfileImporterTest, ARecordOnAProfileWithoutAnExtendedGamutIdentifierIsNotRestored)
{
    // The tag comes from a package that has one and is then written by a direct library export.
    // The application's exporter adds no tag for "Proof Paper", which has no record.
    const std::vector<char> zip = tagsOf(exportProfile("Octavane Press")).at("OctavanePrivateTag");
    TProc* proc = TCMS_ProcDBNew(m_library, "Proof Paper");
    ASSERT_TRUE(proc);
    const std::string path = (m_dir / "plain.fp").string();
    ASSERT_EQ(TCMS_ProcExport(proc, path.c_str(), {{"OctavanePrivateTag", zip}}), 0);
    TCMS_ProcKill(proc);
    const std::size_t records = incompleteWorkModel()->records().size();
    const auto importer = importerFor(path);
    ASSERT_TRUE(importer);
    EXPECT_TRUE(importer->restoredRecordId().empty());
    EXPECT_EQ(incompleteWorkModel()->records().size(), records);
    EXPECT_FALSE(hasStagingFolder());
}

// Unusable entry names cost a package its record but not its profile: the import and its undoing
// both succeed. The names cover backslashes, an absolute path, a drive letter and parent folders.
TEST_F(ProfileImporterTest, HostileRecordArchivesRestoreNothingOutsideTheStore)
{
    // clang-format off
    const std::vector<std::string> names = {
        "..\\escaped.txt", "/abs-escaped.txt", "C:\\escaped.txt", "a\\..\\..\\escaped.txt", "../escaped.txt",
    };
    // clang-format on
    for (const std::string& name : names) {
        const auto zip = zipOf({{name, "outside"}}, m_dir / "scratch.zip");
        const auto importer = importerFor(packageWithRecord(zip));
        ASSERT_TRUE(importer) << name;
        ASSERT_TRUE(importer->import(nullptr)) << name;
        EXPECT_TRUE(importer->restoredRecordId().empty()) << name;
        // "../escaped.txt" unpacked directly in m_dir/tasks would land in m_dir, and unpacked one
        // folder deeper it would land in m_dir/tasks. Both places are checked.
        EXPECT_FALSE(fs::exists(m_dir / "escaped.txt")) << name;
        EXPECT_FALSE(fs::exists(m_dir / "tasks" / "escaped.txt")) << name;
        EXPECT_FALSE(fs::exists("/abs-escaped.txt")) << name;
        ASSERT_TRUE(importer->unimport(nullptr)) << name;
        m_batch->removeImporter(importer);
    }
    // Undoing those imports left the original profile's record alone.
    EXPECT_TRUE(incompleteWorkModel()->findOctavaneProfileRecord(m_press));
    EXPECT_FALSE(hasStagingFolder());
}

// The exported record archive with more entries added: its first entry once
// more, or many small files.
std::vector<char> recordZipWith(const std::vector<char>& exported, bool firstAgain, int extraFiles,
                                const fs::path& scratch)
{
    {
        // The enclosing block closes the stream, so the bytes are on disk before minizip opens the
        // same file.
        std::ofstream out(scratch, std::ios::binary | std::ios::trunc);
        out.write(exported.data(), std::streamsize(exported.size()));
    }
    std::string firstName, firstBytes;
    if (unzFile unzip = unzOpen64(scratch.c_str())) {
        // The buffer is zeroed and its last byte is withheld from the call below, so the name is
        // terminated even if it fills the space.
        char name[1024] = {};
        unz_file_info64 info{};
        if (unzGoToFirstFile(unzip) == UNZ_OK
            && unzGetCurrentFileInfo64(unzip, &info, name, sizeof name - 1, nullptr, 0, nullptr, 0) == UNZ_OK
            && unzOpenCurrentFile(unzip) == UNZ_OK) {
            firstName = name;
            char buffer[4096];
            // unzReadCurrentFile returns the number of bytes read, 0 at the end and a negative
            // value on an error; the loop stops at either of the last two.
            for (int got; (got = unzReadCurrentFile(unzip, buffer, sizeof buffer)) > 0;)
                firstBytes.append(buffer, std::size_t(got));
            unzCloseCurrentFile(unzip);
        }
        unzClose(unzip);
    }
    EXPECT_FALSE(firstName.empty());
    std::vector<std::pair<std::string, std::string>> added;
    if (firstAgain)
        added.emplace_back(firstName, firstBytes);
    for (int i = 0; i < extraFiles; ++i)
        added.emplace_back("extra" + std::to_string(i) + ".txt", "x");
    // Adding keeps the entries already present, and minizip accepts a name that is there already,
    // which is how the duplicate arises. With nothing to add, the archive keeps the entries it
    // had.
    return zipOf(added, scratch, APPEND_STATUS_ADDINZIP);
}

// A record archive that names a file twice, or holds far more files than a
// record has, restores nothing; the same archive without them restores.
TEST_F(ProfileImporterTest, RecordArchiveWithDuplicatesOrTooManyEntriesIsNotRestored)
{
    const std::vector<char> exported = tagsOf(exportProfile("Octavane Press")).at("OctavanePrivateTag");
    // The first two cases are controls: the archive unchanged, and with 10 extra files, still
    // restore. In the last, kMaxRecordEntries extra files come on top of at least one entry of the
    // record's own, so the total is over the bound.
    const struct
    {
        bool firstAgain;
        int extraFiles;
        bool restores;
    } cases[] = {{false, 0, true}, {false, 10, true}, {true, 0, false}, {false, int(kMaxRecordEntries), false}};
    for (const auto& c : cases) {
        const auto zip = recordZipWith(exported, c.firstAgain, c.extraFiles, m_dir / "scratch.zip");
        const auto importer = importerFor(packageWithRecord(zip));
        ASSERT_TRUE(importer) << c.extraFiles;
        ASSERT_TRUE(importer->import(nullptr)) << c.extraFiles;
        EXPECT_EQ(importer->restoredRecordId().empty(), !c.restores) << c.firstAgain << " " << c.extraFiles;
        ASSERT_TRUE(importer->unimport(nullptr));
        m_batch->removeImporter(importer);
        EXPECT_FALSE(hasStagingFolder());
    }
}

// The archive is small but inflates past the limit for one entry. The record is given up and the
// staging folder removed, while the profile itself is still imported.
TEST_F(ProfileImporterTest, InflatingRecordIsStoppedAtItsBound)
{
    // Deflate turns 300 MiB of zeros into well under a megabyte.
    const fs::path scratch = m_dir / "bomb.zip";
    zipFile zip = zipOpen64(scratch.c_str(), APPEND_STATUS_CREATE);
    zip_fileinfo info = {};
    ASSERT_EQ(zipOpenNewFileInZip(zip, "record.xml", &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 9), ZIP_OK);
    const std::string block(1 << 20, '\0');
    // The <= makes the entry exceed the bound: if that were 4 MiB, blocks would be written at 0,
    // 1, 2, 3 and 4 MiB, five in all.
    for (unsigned long long written = 0; written <= kMaxRecordEntryBytes; written += block.size())
        zipWriteInFileInZip(zip, block.data(), unsigned(block.size()));
    zipCloseFileInZip(zip);
    zipClose(zip, nullptr);
    std::ifstream in(scratch, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The packed bytes must stay below the limit for a package entry. Otherwise the tag could be
    // refused for its own size and the inflating bound would not be tested.
    ASSERT_LT(bytes.size(), std::size_t(kMaxPackageEntryBytes));
    const auto importer = importerFor(packageWithRecord(bytes));
    ASSERT_TRUE(importer);
    ASSERT_TRUE(importer->import(nullptr));
    EXPECT_TRUE(importer->restoredRecordId().empty());
    EXPECT_FALSE(hasStagingFolder());
}

// Exports a good package and renames one ink inside it, so the database stays whole and just the
// package refers to an ink that does not exist.
TEST_F(ProfileImporterTest, PackageWithMissingInkIsNotImportableUntilTheInkExists)
{
    TProc* proc = TCMS_ProcDBNew(m_library, "Octavane Press");
    ASSERT_TRUE(proc);
    const std::string path = (m_dir / "Press.fp").string();
    ASSERT_EQ(TCMS_ProcExport(proc, path.c_str(), {}), 0);
    TCMS_ProcKill(proc);
    // The package names an ink this database lacks.
    {
        int kind = 0;
        std::string name;
        std::vector<std::pair<std::string, std::string>> entries;
        char error[1024] = {};
        ASSERT_EQ(TCMSDB_ReadPackage(path.c_str(), &kind, name, entries, error), 0) << error;
        for (auto& entry : entries)
            if (entry.first == "sidecar") {
                const std::size_t at = entry.second.find("Deep Red");
                ASSERT_NE(at, std::string::npos);
                // Replaces 8 characters by 7, so the sidecar gets one shorter. The ASSERT above
                // must come first, since replace at npos would throw.
                entry.second.replace(at, 8, "Far Red");
            }
        ASSERT_EQ(TCMSDB_WritePackage(path.c_str(), kind, name.c_str(), entries), 0);
    }
    const auto importer = importerFor(path);
    ASSERT_TRUE(importer);
    EXPECT_EQ(importer->inkState(), 2);
    EXPECT_FALSE(importer->isImportable());
    EXPECT_EQ(importer->notImportableText(), translateToQString("CANNOT IMPORT (MISSING INKS)"));
    // import refuses by itself, so a caller that did not ask isImportable first still gets false
    // and a result with the reason.
    EXPECT_FALSE(importer->import(nullptr));
    // The refusal says why.
    EXPECT_EQ(importer->importResult()->message.toStdString(),
              translateToQString("COULD NOT IMPORT PROFILE: %1")
                  .arg(translateToQString("THE PROFILE REFERS TO VANTREL INKS WHICH ARE NOT IN THE DATABASE, IT CANNOT "
                                          "BE IMPORTED."))
                  .toStdString());
    EXPECT_FALSE(findProfile("Press"));

    // Loading succeeds although the import is refused, so the preview pane can be made and can
    // tell the reason.
    ASSERT_TRUE(importer->load(nullptr));
    std::unique_ptr<QWidget> preview(importer->createPreviewPane());
    const auto* label = preview->findChild<QLabel*>("SUMMARY LABEL");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), translateToQString("THE PROFILE REFERS TO VANTREL INKS WHICH ARE NOT IN THE DATABASE, "
                                                "IT CANNOT BE IMPORTED."));
}

// A package whose profile is cut short: told as a profile that cannot be
// loaded (not as one that lacks inks), with the reason, and nothing is
// stored.
TEST_F(ProfileImporterTest, DamagedPackageIsRefusedWithItsReason)
{
    TProc* proc = TCMS_ProcDBNew(m_library, "Octavane Press");
    ASSERT_TRUE(proc);
    const std::string path = (m_dir / "Press.fp").string();
    ASSERT_EQ(TCMS_ProcExport(proc, path.c_str(), {}), 0);
    TCMS_ProcKill(proc);
    int kind = 0;
    std::string name;
    std::vector<std::pair<std::string, std::string>> entries;
    char error[1024] = {};
    ASSERT_EQ(TCMSDB_ReadPackage(path.c_str(), &kind, name, entries, error), 0) << error;
    std::size_t wholeSize = 0;
    for (auto& entry : entries)
        if (entry.first == "profile") {
            wholeSize = entry.second.size();
            // Without this check resize could lengthen a shorter entry with zero bytes, and the
            // profile would not be cut at all.
            ASSERT_GT(wholeSize, 2000u);
            // The cut leaves the profile's header as it was, so it still states the old length.
            // That difference, 2000 bytes against wholeSize, is what the message reports.
            entry.second.resize(2000);
        }
    const std::string cut = (m_dir / "Cut.fp").string();
    ASSERT_EQ(TCMSDB_WritePackage(cut.c_str(), kind, name.c_str(), entries), 0);
    // Taken before the package is opened, so a file left behind by opening it would show up as
    // well as one left by the refused import.
    const auto before = filesBelow(m_dir / "cms");
    const auto importer = importerFor(cut);
    ASSERT_TRUE(importer);
    EXPECT_FALSE(importer->isImportable());
    EXPECT_EQ(importer->notImportableText(), translateToQString("CANNOT IMPORT (ERROR LOADING PROFILE)"));
    EXPECT_EQ(importer->archiveNotImportableText(),
              translateToQString("THE ARCHIVE IS CORRUPT")
                  + QString::fromStdString(": the package's profile is damaged: the file holds 2000 bytes but its "
                                           "header gives "
                                           + std::to_string(wholeSize) + ": it is cut short or damaged"));
    EXPECT_FALSE(importer->import(nullptr));
    EXPECT_EQ(filesBelow(m_dir / "cms"), before);
}

// A package whose inks are missing is closed again; the next finished
// import of another item opens it once more, and when the inks are still
// missing it stays closed and is not checked again.
TEST_F(ProfileImporterTest, APackageStillMissingInksAfterAnotherImportIsCheckedNoMore)
{
    ASSERT_TRUE(removeInkFromBook(m_library, "Spot", "Deep Red"));
    TProc* proc = TCMS_ProcDBNew(m_library, "Octavane Press");
    ASSERT_TRUE(proc);
    const std::string path = (m_dir / "missing.fp").string();
    ASSERT_EQ(TCMS_ProcExport(proc, path.c_str(), {}), 0);
    TCMS_ProcKill(proc);
    const auto importer = importerFor(path);
    ASSERT_TRUE(importer);
    EXPECT_EQ(importer->inkState(), 2);
    EXPECT_FALSE(importer->openedProfile());
    // The four inks can still be listed after the profile is closed, so the list does not depend
    // on openedProfile().
    EXPECT_EQ(importer->inks().size(), 4u);
    // Counts the log lines about unregistered inks. One ink is missing here, so a check of the
    // package logs one line and the count tells how many checks ran.
    const auto unregistered = [this] {
        return std::count_if(m_errors.begin(), m_errors.end(), [](const std::string& line) {
            return line.find("that we're trying to import, is unregistered") != std::string::npos;
        });
    };
    // Drops the lines logged while the package was first opened, so that the count below covers
    // the second check alone.
    m_errors.clear();
    importer->afterOtherImport();
    EXPECT_EQ(importer->inkState(), 3);
    EXPECT_FALSE(importer->openedProfile());
    EXPECT_EQ(unregistered(), 1);
    EXPECT_FALSE(importer->isImportable());
    EXPECT_EQ(importer->notImportableText(), translateToQString("CANNOT IMPORT (MISSING INKS)"));
    m_errors.clear();
    importer->afterOtherImport();
    EXPECT_EQ(importer->inkState(), 3);
    EXPECT_EQ(unregistered(), 0);
    m_batch->removeImporter(importer);
}

// Besides the state, each ink's own mark is compared by channel, and the log must hold one line
// for each missing ink: for "Deep Red" in the third channel that makes one.
TEST_F(ProfileImporterTest, InkCheckListsEveryInkAndMarksThoseTheLibraryLacks)
{
    struct Case
    {
        const char* profile;
        bool removeDeepRed; // take the spot ink out of its book first
        int state;
        std::vector<bool> missing; // per ink, in channel order
    };
    // Order matters: the ink removed for the last case stays out of the shared database, so a case
    // placed after it with the same profile would find it missing too.
    const Case cases[] = {
        {"Offset CMYK", false, 1, {false, false, false, false}},
        {"Octavane Press", false, 1, {false, false, false, false}},
        // An unnamed channel is a placeholder to assign, not a missing ink.
        {"Mixed Press", false, 1, {false, false, false, false}},
        {"Octavane Press", true, 2, {false, false, true, false}},
    };
    for (const Case& c : cases) {
        // The log collects over the whole test, so lines from an earlier case would be counted
        // again without this.
        m_errors.clear();
        if (c.removeDeepRed) {
            ASSERT_TRUE(removeInkFromBook(m_library, "Spot", "Deep Red"));
        }
        TProc* proc = TCMS_ProcDBNew(m_library, c.profile);
        ASSERT_TRUE(proc) << c.profile;
        const std::string path = (m_dir / "checked.fp").string();
        ASSERT_EQ(TCMS_ProcExport(proc, path.c_str(), {}), 0);
        TCMS_ProcKill(proc);
        const auto importer = importerFor(path);
        ASSERT_TRUE(importer) << c.profile;
        EXPECT_EQ(importer->inkState(), c.state) << c.profile;
        EXPECT_EQ(importer->isImportable(), c.state == 1) << c.profile;
        ASSERT_EQ(importer->inks().size(), c.missing.size()) << c.profile;
        int unregistered = 0;
        for (std::size_t i = 0; i < c.missing.size(); ++i)
            EXPECT_EQ(importer->inks()[i]->isMissing(), c.missing[i]) << c.profile << " ink " << i;
        for (const std::string& line : m_errors) {
            // The package's profile is open under its import name, so the
            // library answers for it.
            EXPECT_EQ(line.find("TCMSDB_ProcMissingNameInfo() failed"), std::string::npos) << line;
            if (line.find("that we're trying to import, is unregistered") != std::string::npos)
                ++unregistered;
        }
        EXPECT_EQ(unregistered, int(std::count(c.missing.begin(), c.missing.end(), true))) << c.profile;
        m_batch->removeImporter(importer);
    }
}

TEST_F(ProfileImporterTest, PanesTellTheStateKindAndInksOfThePackage)
{
    // Returns the inks a pane lists, in row order, and checks in passing that the list can be
    // neither sorted by its header nor selected from. It uses ADD_FAILURE because the ASSERT
    // macros return without a value and do not fit in a function that returns one.
    const auto inkRows = [](QWidget* pane) -> std::vector<ColorObjectModelPtr> {
        auto* list = pane->findChild<InksListWidget*>("PROFILE INFO INKS SELECTOR WIDGET");
        std::vector<ColorObjectModelPtr> rows;
        if (!list) {
            ADD_FAILURE() << "no inks list";
            return rows;
        }
        EXPECT_FALSE(list->horizontalHeader()->sectionsClickable());
        EXPECT_EQ(list->selectionMode(), QAbstractItemView::NoSelection);
        const QAbstractItemModel* model = list->QTableView::model();
        for (int row = 0; row < model->rowCount(); ++row)
            rows.push_back(colorObjectFromIndex(model->index(row, 0)));
        return rows;
    };
    const QString missingText =
        translateToQString("THE PROFILE REFERS TO VANTREL INKS WHICH ARE NOT IN THE DATABASE, IT CANNOT BE IMPORTED.");
    const auto typeText = [](QWidget* pane) {
        const auto* label = pane->findChild<QLabel*>("PROFILE TYPE LABEL");
        EXPECT_TRUE(label) << pane->metaObject()->className() << " " << pane->objectName().toStdString();
        return label ? label->text() : QString("<none>");
    };

    // Ready: the message in grey, the kind, all inks.
    {
        const auto importer = importerFor(exportProfile("Proof Paper"));
        ASSERT_TRUE(importer && importer->load(nullptr));
        std::unique_ptr<QWidget> preview(importer->createPreviewPane());
        EXPECT_EQ(preview->objectName(), "PROFILE SUMMARY PANE");
        const auto* label = preview->findChild<QLabel*>("SUMMARY LABEL");
        EXPECT_EQ(label->text(), translateToQString("THE PROFILE IS READY FOR IMPORT"));
        EXPECT_EQ(label->palette().color(QPalette::Active, QPalette::WindowText), QColor(Qt::gray));
        // A palette keeps its colours per group, so a grey set for the active group alone would
        // not carry over to a disabled label.
        EXPECT_EQ(label->palette().color(QPalette::Disabled, QPalette::WindowText), QColor(Qt::gray));
        EXPECT_EQ(typeText(preview.get()), translateToQString("PROFILE TYPE: %1").arg(importer->kindText()));
        EXPECT_FALSE(importer->kindText().isEmpty());
        EXPECT_EQ(inkRows(preview.get()).size(), 6u);

        // Imported, then the profile vanished: success and no inks.
        ASSERT_TRUE(importer->import(nullptr));
        std::unique_ptr<QWidget> summary(importer->createImportPane());
        EXPECT_EQ(summary->findChild<QLabel*>("SUMMARY LABEL")->text(),
                  translateToQString("THE PROFILE WAS SUCCESSFULLY IMPORTED"));
        EXPECT_EQ(inkRows(summary.get()).size(), 6u);
        const std::string name = importer->importName().toStdString();
        // Removes the profile behind the model's back, so refreshProfile has to follow for the
        // model to notice.
        ASSERT_EQ(TCMSDB_ProcRem(m_library, name.c_str()), 0);
        colorObjectDatabaseModel()->profiles()->refreshProfile(name);
        // The two parts of the pane have different sources: the message follows the result of the
        // import and still says success, while the inks come from the profile, which is gone.
        std::unique_ptr<QWidget> gone(importer->createImportPane());
        EXPECT_EQ(gone->findChild<QLabel*>("SUMMARY LABEL")->text(),
                  translateToQString("THE PROFILE WAS SUCCESSFULLY IMPORTED"));
        EXPECT_TRUE(inkRows(gone.get()).empty());
    }

    // An ink the books lack: the warning, and every ink still listed.
    {
        // Done after the first block, because the removal lasts for the rest of the test.
        ASSERT_TRUE(removeInkFromBook(m_library, "Spot", "Deep Red"));
        const auto importer = importerFor(exportProfile("Octavane Press"));
        ASSERT_TRUE(importer && importer->load(nullptr));
        std::unique_ptr<QWidget> preview(importer->createPreviewPane());
        EXPECT_EQ(preview->findChild<QLabel*>("SUMMARY LABEL")->text(), missingText);
        const auto rows = inkRows(preview.get());
        ASSERT_EQ(rows.size(), 4u);
        EXPECT_TRUE(rows[2] && rows[2]->isMissing());
        EXPECT_FALSE(rows[0]->isMissing());
    }

    // A package whose profile never opened: no kind.
    {
        const std::string path = (m_dir / "broken.fp").string();
        // The package has a sidecar but no "profile" entry, so there is nothing to open and
        // neither a kind nor inks to show.
        ASSERT_EQ(TCMSDB_WritePackage(path.c_str(), TCMS::ArchiveProfile, "Broken", {{"sidecar", "type=print\n"}}), 0);
        const auto importer = importerFor(path);
        ASSERT_TRUE(importer);
        EXPECT_FALSE(importer->isImportable());
        // The pane is built directly, without load and createPreviewPane, so it must cope with an
        // importer that holds no opened profile.
        std::unique_ptr<QWidget> preview(new ProfileImportSummaryPane(nullptr, importer.get(), true));
        EXPECT_EQ(typeText(preview.get()), translateToQString("PROFILE TYPE: %1").arg(QString()));
        EXPECT_EQ(preview->findChild<QLabel*>("SUMMARY LABEL")->text(), missingText);
        EXPECT_TRUE(inkRows(preview.get()).empty());
    }
}

// The measurements a profile was made from go with its package and come
// back with the imported profile ("View Measurements" reads them), also
// through a rename after the import; a package without them (as every
// package written before) imports as it did.
TEST_F(ProfileImporterTest, APackageKeepsTheProfilesMeasurements)
{
    // This package stands for one made without measurements and is imported at the end of the
    // test.
    const std::string before = (m_dir / "written before.fp").string();
    // Exported while no measurement file exists, then moved aside because the next export of
    // "Proof Paper" writes to the same path.
    fs::rename(exportProfile("Proof Paper"), before);
    // The library names the path whether or not a file is there, so the test can put one in place
    // itself.
    const fs::path measurements = TCMSDB_ProcMeasurementPath(m_library, "Proof Paper");
    ASSERT_FALSE(measurements.empty());
    ASSERT_FALSE(fs::exists(measurements));
    const std::string text = "CGATS.17\nNUMBER_OF_FIELDS 4\nBEGIN_DATA_FORMAT\nSAMPLE_ID\tLAB_L\tLAB_A\tLAB_B\n"
                             "END_DATA_FORMAT\nNUMBER_OF_SETS 1\nBEGIN_DATA\n1\t95.00\t0.50\t-2.00\nEND_DATA\n";
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // export reads it. Binary mode keeps the line ends as they are for the exact comparison.
    std::ofstream(measurements, std::ios::binary) << text;
    const std::string path = exportProfile("Proof Paper");
    {
        int type = 0;
        std::string name;
        std::vector<std::pair<std::string, std::string>> entries;
        char error[1024] = {};
        ASSERT_EQ(TCMSDB_ReadPackage(path.c_str(), &type, name, entries, error), 0) << error;
        const std::map<std::string, std::string> byName(entries.begin(), entries.end());
        ASSERT_TRUE(byName.count("measurements"));
        EXPECT_EQ(byName.at("measurements"), text);
    }
    // An absent file reads as an empty string, so the comparisons with the text fail when the
    // measurements were not carried over.
    const auto readText = [](const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const auto importer = importerFor(path);
    ASSERT_TRUE(importer);
    ASSERT_EQ(importer->importName(), "Proof Paper_(2)");
    ASSERT_TRUE(importer->import(nullptr)) << importer->importResult()->message.toStdString();
    const fs::path imported = TCMSDB_ProcMeasurementPath(m_library, "Proof Paper_(2)");
    EXPECT_EQ(readText(imported), text);
    ASSERT_TRUE(importer->renameAfterImport("Paper Copy", nullptr));
    importer->setImportName("Paper Copy");
    EXPECT_EQ(readText(TCMSDB_ProcMeasurementPath(m_library, "Paper Copy")), text);
    // The measurements move with the rename and leave no copy under the old name, where a later
    // import of that name would find them.
    EXPECT_FALSE(fs::exists(imported));
    ASSERT_TRUE(importer->unimport(nullptr));

    // The package written without measurements.
    const auto old = importerFor(before);
    ASSERT_TRUE(old);
    ASSERT_TRUE(old->import(nullptr)) << old->importResult()->message.toStdString();
    const std::string name = old->importName().toStdString();
    EXPECT_TRUE(findProfile(name));
    EXPECT_FALSE(fs::exists(TCMSDB_ProcMeasurementPath(m_library, name.c_str())));
}

// Measurements that cannot be read are not left out of the package: the
// export fails and says why.
TEST_F(ProfileImporterTest, MeasurementsThatCannotBeReadFailTheExport)
{
    const fs::path measurements = TCMSDB_ProcMeasurementPath(m_library, "Proof Paper");
    // A folder where the file belongs makes a path that exists but cannot be read as a file. This
    // differs from having no measurements, with which an export succeeds.
    fs::create_directories(measurements);
    TProc* proc = TCMS_ProcDBNew(m_library, "Proof Paper");
    ASSERT_TRUE(proc);
    const std::string path = (m_dir / "refused.fp").string();
    EXPECT_NE(TCMS_ProcExport(proc, path.c_str(), {}), 0);
    TCMS_ProcKill(proc);
    EXPECT_NE(lastErrorText().find("the measurements of the profile Proof Paper"), std::string::npos)
        << lastErrorText();
    // A failed export leaves no file behind that could be taken for a complete package.
    EXPECT_FALSE(fs::exists(path));
}

TEST_F(ProfileImporterTest, RenameAfterImportMovesTheProfile)
{
    const std::string path = exportProfile("Proof Paper");
    const auto importer = importerFor(path);
    ASSERT_TRUE(importer);
    EXPECT_EQ(importer->importName(), "Proof Paper_(2)");
    ASSERT_TRUE(importer->import(nullptr));
    std::unique_ptr<QWidget> summary(importer->createImportPane());
    EXPECT_EQ(summary->findChild<QLabel*>("SUMMARY LABEL")->text(),
              translateToQString("THE PROFILE WAS SUCCESSFULLY IMPORTED"));
    ASSERT_TRUE(importer->renameAfterImport("Paper Copy", nullptr));
    // The importer is told its new name in a step of its own after the rename. The undo below has
    // to find the profile under "Paper Copy" and not under "Proof Paper_(2)".
    importer->setImportName("Paper Copy");
    EXPECT_FALSE(findProfile("Proof Paper_(2)"));
    EXPECT_TRUE(findProfile("Paper Copy"));
    ASSERT_TRUE(importer->unimport(nullptr));
    EXPECT_FALSE(findProfile("Paper Copy"));
    // The undo removes the copy, while the profile it was exported from keeps its name and place.
    EXPECT_TRUE(findProfile("Proof Paper"));
}

} // namespace
