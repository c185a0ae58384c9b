/*
 * Drives ink book import end to end: a test exports the book "Spot" or writes a package by hand,
 * lets an ImportBatch pick the importer for the file, then imports and inspects the outcome.
 * Results are checked on two sides: in the library, through the TIDB calls and the book's own
 * file, and in the importer's answers and summary pane. The file name matters as much as the
 * contents, because the suggested name follows it and decides between a new book and a merge. The
 * fixture builds the database model and initialises the transport module before it creates the
 * batch.
 */
#include "Transport/InkBookImporter.h"

#include "Imported/HueCoreShared/ArchiveTypes.h"
#include "Imported/HueCoreShared/InkBooks.h"
#include "Imported/HueCoreShared/Packages.h"
#include "Models/InkBookModel.h"
#include "Models/tests/ColourSettingsFixture.h"
#include "Transport/ColorObjectExporters.h"
#include "Transport/ImportBatch.h"
#include "Transport/ModuleInitialisers.h"
#include "View/TranslatedTexts.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

class InkBookImporterTest : public ModelsTest::ColourSettingsTest
{
protected:
    // A failed ASSERT ends SetUp early, and GoogleTest then skips the test body, so no test runs
    // against an m_batch that was not created.
    void SetUp() override
    {
        ColourSettingsTest::SetUp();
        ASSERT_TRUE(createColorObjectDatabaseModel(true));
        ASSERT_TRUE(ZQ_INITIALIZATION_FUNCTION_Chromaplan_Transport());
        m_batch = ImportBatch::create(nullptr);
    }

    // Returns the path of the written package. ASSERT_ macros compile only in functions returning
    // void, so this helper uses EXPECT_ and guards the export with "exporter &&" to avoid calling
    // through a null pointer. The argument also chooses the name a later import suggests: "Spot
    // Copy.fp" leads to "Spot Copy".
    std::string exportSpot(const char* fileName)
    {
        std::string error;
        const AbstractExporterPtr exporter = createColorObjectExporter(findInkBook("Spot"), error);
        EXPECT_TRUE(exporter) << error;
        const std::string path = (m_dir / fileName).string();
        EXPECT_TRUE(exporter && exporter->exportTo(QString::fromStdString(path), nullptr));
        return path;
    }

    // The cast makes this a check too: the batch must have chosen an ink book importer. Packages
    // with bad entries but a readable type pass here and fail later in import(). A file expected
    // to get another importer has to go through createImporterForArchive directly, or the check
    // records a failure.
    boost::shared_ptr<InkBookImporter> importerFor(const std::string& path)
    {
        const auto importer = boost::dynamic_pointer_cast<InkBookImporter>(
            m_batch->createImporterForArchive(QString::fromStdString(path), false));
        EXPECT_TRUE(importer);
        return importer;
    }

    // The ink lines of a book's file: what the book holds, without its
    // settings.
    std::vector<std::string> inkLines(const char* book) const
    {
        // Reads the book's file rather than the model, so comparing two results covers what was
        // stored, including the order of the inks. rfind with position 0 can match only at the
        // start of a line, which makes it a prefix test.
        std::ifstream in(TIDB_BookFile(m_library, book));
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            if (line.rfind("ink=", 0) == 0)
                lines.push_back(line);
        return lines;
    }

    // Looks for the name prefixes of scratch books. Tests call it after successful imports as well
    // as refused ones, since either path could leave one behind.
    bool noTemporaryBook() const
    {
        for (const std::string& name : TIDB_GetBookNames(m_library))
            if (name.rfind("_import_", 0) == 0 || name.rfind("_tmp_", 0) == 0)
                return false;
        return true;
    }

    boost::shared_ptr<ImportBatch> m_batch;
};

TEST_F(InkBookImporterTest, ExportedBookImportsAsNewBookWithSameInksAndUnimportsAgain)
{
    const std::string path = exportSpot("Spot Copy.fp");
    const auto importer = importerFor(path);
    ASSERT_TRUE(importer);
    EXPECT_EQ(importer->kind(), 0);
    EXPECT_EQ(importer->importName(), QString("Spot Copy"));
    EXPECT_FALSE(importer->mergesWithExisting());
    EXPECT_TRUE(importer->importWarning().isEmpty());

    ASSERT_TRUE(importer->import(nullptr)) << importer->importResult()->message.toStdString();
    EXPECT_EQ(inkLines("Spot Copy"), inkLines("Spot"));
    EXPECT_EQ(TIDB_GetTypeOfBook(m_library, "Spot Copy"), 1);
    EXPECT_EQ(TIDB_BookIsWriteProt(m_library, "Spot Copy"), 0);
    // One key for each ink: "Spot" has five, as the count of its ink lines below confirms. The
    // batch must report each key as created, and unimport must leave none.
    EXPECT_EQ(importer->importedKeys().size(), 5u);
    EXPECT_TRUE(noTemporaryBook());
    for (const auto& key : importer->importedKeys())
        EXPECT_TRUE(m_batch->isCreatedObject(key));

    ASSERT_TRUE(importer->unimport(nullptr));
    EXPECT_EQ(TIDB_BookExists(m_library, "Spot Copy"), 0);
    EXPECT_EQ(inkLines("Spot").size(), 5u);
    EXPECT_TRUE(importer->importedKeys().empty());
}

// The package names the exported book in its manifest, not the scratch
// copy the export writes first, and holds the book's inks.
TEST_F(InkBookImporterTest, APackageNamesTheBookItHolds)
{
    const std::string path = exportSpot("Spot.fp");
    int type = 0;
    std::string name;
    std::vector<std::pair<std::string, std::string>> entries;
    char error[1024] = {};
    ASSERT_EQ(TCMSDB_ReadPackage(path.c_str(), &type, name, entries, error), 0) << error;
    EXPECT_EQ(type, TCMS::ArchiveInkBook);
    EXPECT_EQ(name, "Spot");
    EXPECT_TRUE(noTemporaryBook());
    // Named by the caller, or by the book itself when the caller names none.
    const std::string direct = (m_dir / "direct.fp").string();
    // The file is called direct.fp, yet the name read back has to be "Spot", so this shows that
    // the manifest name does not come from the file name.
    ASSERT_EQ(TIDB_ExportInkBook(m_library, "Spot", direct.c_str(), error), 0) << error;
    ASSERT_EQ(TCMSDB_ReadPackage(direct.c_str(), &type, name, entries, error), 0) << error;
    EXPECT_EQ(name, "Spot");
}

// An exported book with bytes after the package's end, within what a ZIP
// reader searches for the end, imports as it would without them; cut short,
// it is refused with the reason and nothing is brought in.
TEST_F(InkBookImporterTest, ABookWithBytesAfterItsEndImportsAndOneCutShortIsRefused)
{
    const std::string path = exportSpot("Spot Copy.fp");
    std::string bytes;
    {
        // The untouched bytes stay in memory because the cut file further down is made from them,
        // not from the padded file. The block closes the stream before the same path is opened for
        // writing.
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        // A ZIP archive may end in a comment of up to 65535 bytes, so readers look that far back
        // for the end record, and 4096 extra bytes stay within reach. Leaving the block flushes
        // and closes the file before the import reads it.
        out << bytes << std::string(4096, '\n');
    }
    const auto importer = importerFor(path);
    ASSERT_TRUE(importer);
    ASSERT_TRUE(importer->import(nullptr)) << importer->importResult()->message.toStdString();
    EXPECT_EQ(inkLines("Spot Copy"), inkLines("Spot"));
    ASSERT_TRUE(importer->unimport(nullptr));

    const std::string cut = (m_dir / "Spot Cut.fp").string();
    {
        std::ofstream out(cut, std::ios::binary | std::ios::trunc);
        // A ZIP end record takes at least 22 bytes, so without an archive comment the loss of 30
        // bytes removes it whole. The refusal names the size that remains, which is why the
        // expected text is built from the same subtraction.
        out << bytes.substr(0, bytes.size() - 30);
    }
    // An unreadable archive still yields an importer, not a null pointer, but one of another type:
    // it carries the reason as text and answers import() with false. importerFor would record a
    // failure for it.
    const AbstractImporterPtr refused = m_batch->createImporterForArchive(QString::fromStdString(cut), false);
    ASSERT_TRUE(refused);
    EXPECT_FALSE(boost::dynamic_pointer_cast<InkBookImporter>(refused));
    EXPECT_EQ(refused->kindText(), translateToQString("INVALID ARCHIVE"));
    EXPECT_EQ(refused->notImportableText(),
              translateToQString("CANNOT IMPORT (ERROR READING ARCHIVE)") + ' '
                  + translateToQString("THE FILE HOLDS %1 BYTES AND ENDS BEFORE THE ARCHIVE'S TABLE OF CONTENTS: IT "
                                       "IS CUT SHORT OR DAMAGED.")
                        .arg(bytes.size() - 30));
    EXPECT_FALSE(refused->import(nullptr));
    EXPECT_EQ(TIDB_BookExists(m_library, "Spot Cut"), 0);
    EXPECT_TRUE(noTemporaryBook());
}

TEST_F(InkBookImporterTest, RenameAfterImportMovesTheBook)
{
    const auto importer = importerFor(exportSpot("Spot Copy.fp"));
    ASSERT_TRUE(importer && importer->import(nullptr));
    ASSERT_TRUE(importer->renameAfterImport("Renamed Spot", nullptr));
    // The dialog stores the new name once the rename succeeded.
    importer->setImportName("Renamed Spot");
    EXPECT_EQ(TIDB_BookExists(m_library, "Spot Copy"), 0);
    EXPECT_EQ(inkLines("Renamed Spot"), inkLines("Spot"));
    EXPECT_EQ(importer->importName(), QString("Renamed Spot"));
    // The book now exists under the new name only, so unimport has to remove "Renamed Spot" and
    // not look for the name it was imported under.
    ASSERT_TRUE(importer->unimport(nullptr));
    EXPECT_EQ(TIDB_BookExists(m_library, "Renamed Spot"), 0);
}

TEST_F(InkBookImporterTest, PackageNamedLikeWritableBookMergesOnlyMissingInks)
{
    const std::string path = exportSpot("Spot.fp");
    int page = 0, column = 0, row = 0;
    // The position comes back as page, column, row but is passed on as page, row, column. Mixing
    // up the last two would address another cell unless both numbers are equal.
    ASSERT_EQ(TIDB_GetPositionOfInk(m_library, "Spot", &page, &column, &row, "Leaf"), 0);
    ASSERT_EQ(TIDB_RemoveInkFromBookAtPos(m_library, "Spot", page, row, column), 0);
    bool created = false;
    // The ink was removed through the library, past the model, so the model is refreshed for
    // "Leaf" before an importer is created.
    findInkBook("Spot")->refreshInk("Leaf", created);
    // Taken after the removal, so it holds four lines and lacks "Leaf". The merge must add one
    // line and keep these four unchanged, and unimport must restore exactly this list instead of
    // deleting a book that existed before the import.
    const std::vector<std::string> before = inkLines("Spot");

    const auto importer = importerFor(path);
    ASSERT_TRUE(importer);
    EXPECT_EQ(importer->importName(), QString("Spot"));
    EXPECT_TRUE(importer->mergesWithExisting());
    EXPECT_FALSE(importer->importWarning().isEmpty());
    ASSERT_TRUE(importer->import(nullptr)) << importer->importResult()->message.toStdString();
    ASSERT_TRUE(importer->newInks());
    EXPECT_EQ(*importer->newInks(), std::set<std::string>{"Leaf"});
    const std::vector<std::string> after = inkLines("Spot");
    EXPECT_EQ(after.size(), before.size() + 1);
    for (const std::string& line : before)
        EXPECT_NE(std::find(after.begin(), after.end(), line), after.end()) << line;
    EXPECT_TRUE(importer->mergedText().contains("1"));
    EXPECT_TRUE(noTemporaryBook());

    {
        // The inner scope destroys the pane before unimport takes away the ink its list shows.
        std::unique_ptr<QWidget> pane(importer->createImportPane());
        EXPECT_EQ(pane->findChild<QLabel*>("SUMMARY LABEL")->text(),
                  translateToQString("THE INK BOOK WAS SUCCESSFULLY MERGED"));
        auto* view = pane->findChild<QAbstractItemView*>("SUMMARY PANE INKBOOK: INKS LIST");
        auto* show = pane->findChild<QComboBox*>();
        ASSERT_TRUE(view && show);
        // The view filters again only while it is shown.
        pane->show();
        const struct
        {
            int filter;
            int rows;
        } filters[] = {{0, 5}, {1, 1}, {2, 4}};
        // Filter 0 shows all five inks, filter 1 the single imported one and filter 2 the four
        // that were already there, so the last two counts add up to the first.
        for (const auto& f : filters) {
            show->setCurrentIndex(f.filter);
            EXPECT_EQ(view->model()->rowCount(), f.rows) << f.filter;
        }
        show->setCurrentIndex(1);
        EXPECT_EQ(view->model()->index(0, 2).data().toString(), translateToQString("IMPORTED"));
        show->setCurrentIndex(2);
        EXPECT_EQ(view->model()->index(0, 2).data().toString(), translateToQString("ALREADY EXISTS IN DATABASE"));
    }

    ASSERT_TRUE(importer->unimport(nullptr));
    EXPECT_EQ(inkLines("Spot"), before);
}

TEST_F(InkBookImporterTest, WriteProtectedNameIsNotSuggested)
{
    const std::string path = exportSpot("Spot.fp");
    ASSERT_EQ(TIDB_BookSetWriteProt(m_library, "Spot", true), 0);
    // The protection was set directly in the library. The model is released and built anew so that
    // it reads the changed state, which the next assertion confirms before the name is tested.
    releaseColorObjectDatabaseModel();
    ASSERT_TRUE(createColorObjectDatabaseModel(true));
    ASSERT_TRUE(findInkBook("Spot")->isWriteProtected());
    const auto importer = importerFor(path);
    ASSERT_TRUE(importer);
    EXPECT_EQ(importer->importName(), QString("Spot_(2)"));
    EXPECT_FALSE(importer->mergesWithExisting());
}

// The list shows books by their shown names: an archive named like one is
// offered a numbered name, one named just apart its own.
TEST_F(InkBookImporterTest, ANameAnotherBookShowsIsNotSuggested)
{
    // clang-format off
    const struct { const char* file; const char* suggested; } cases[] = {
        {"Process Colours.fp", "Process Colours_(2)"},
        {"spot colours.fp",    "spot colours_(2)"},
        {"Process Colour.fp",  "Process Colour"},
    };
    // clang-format on
    for (const auto& c : cases) {
        // Nothing is imported here, so the cases do not influence each other. A suggestion keeps
        // the file's own spelling and at most gains a suffix: "spot colours" stays in lower case
        // and becomes "spot colours_(2)".
        const auto importer = importerFor(exportSpot(c.file));
        ASSERT_TRUE(importer) << c.file;
        EXPECT_EQ(importer->importName().toStdString(), c.suggested) << c.file;
        EXPECT_FALSE(importer->mergesWithExisting()) << c.file;
    }
}

TEST_F(InkBookImporterTest, DamagedOrOversizedPackagesFailWithoutLeavingBooks)
{
    // One byte over the limit for a single entry, the smallest size that has to be refused.
    const std::string big(kMaxPackageEntryBytes + 1, 'a');
    std::vector<std::pair<std::string, std::string>> many;
    // The loop runs up to and including the limit, so it alone adds one entry too many. The valid
    // "book" entry added afterwards rules out a missing book as the cause of the failure.
    for (int i = 0; i <= kMaxPackageEntries; ++i)
        many.emplace_back("entry" + std::to_string(i), "x");
    many.emplace_back("book", "type=1\npages=1\nrows=1\ncolumns=1\n");
    const struct
    {
        const char* file;
        std::vector<std::pair<std::string, std::string>> entries;
    } cases[] = {
        {"garbage.fp", {{"book", "type=1\npages=1\nrows=1\ncolumns=1\nink=5 5 5|X|lab|X|1 2 3\n"}}},
        {"nobook.fp", {{"other", "x"}}},
        {"big.fp", {{"book", big}}},
        {"escape.fp", {{"../../outside", "x"}}},
        {"many.fp", many},
    };
    for (const auto& c : cases) {
        const std::string path = (m_dir / c.file).string();
        // The writer accepts all these packages, oversized entries and climbing names included, so
        // the refusal has to come from the import. The manifest name "../Evil" is the same in each
        // case and must not turn into a file.
        ASSERT_EQ(TCMSDB_WritePackage(path.c_str(), TCMS::ArchiveInkBook, "../Evil", c.entries), 0);
        const auto importer = importerFor(path);
        ASSERT_TRUE(importer) << c.file;
        EXPECT_FALSE(importer->import(nullptr)) << c.file;
        EXPECT_FALSE(importer->importResult()->message.isEmpty()) << c.file;
        EXPECT_TRUE(noTemporaryBook()) << c.file;
        EXPECT_FALSE(std::filesystem::exists(m_dir / "outside")) << c.file;
        EXPECT_FALSE(std::filesystem::exists(m_dir / "Evil")) << c.file;
    }
}

TEST_F(InkBookImporterTest, SummaryPaneTellsOutcome)
{
    const auto importer = importerFor(exportSpot("Spot Copy.fp"));
    ASSERT_TRUE(importer && importer->import(nullptr));
    std::unique_ptr<QWidget> pane(importer->createImportPane());
    ASSERT_TRUE(pane);
    EXPECT_EQ(pane->objectName(), QString("INK BOOK SUMMARY PANE"));
    auto* label = pane->findChild<QLabel*>("SUMMARY LABEL");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), translateToQString("THE INK BOOK WAS SUCCESSFULLY IMPORTED"));

    const std::string broken = (m_dir / "broken.fp").string();
    ASSERT_EQ(TCMSDB_WritePackage(broken.c_str(), TCMS::ArchiveInkBook, "Broken", {{"other", "x"}}), 0);
    const auto failing = importerFor(broken);
    ASSERT_TRUE(failing);
    EXPECT_FALSE(failing->import(nullptr));
    // The pane is given a raw pointer to the importer. It is declared after the importer, so it is
    // destroyed first.
    InkBookImportSummaryPane errorPane(nullptr, failing.get());
    auto* errorLabel = errorPane.findChild<QLabel*>("SUMMARY LABEL");
    ASSERT_TRUE(errorLabel);
    EXPECT_EQ(errorLabel->text(),
              translateToQString("ERROR IMPORTING INK BOOK: %1").arg(failing->importResult()->message));
    // A failed import has no inks to list, so the pane holds the error text without any item view.
    EXPECT_FALSE(errorPane.findChild<QAbstractItemView*>());
}

} // namespace
