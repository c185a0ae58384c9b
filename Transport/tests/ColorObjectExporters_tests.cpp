/*
 * Exports colour objects to files and reads the files back to see that kind, content and error
 * texts are right. The fixture makes ink books in the library of its base class, a factory turns
 * them into exporters, and exportTo leaves a result with the message for the user. An ink book
 * passes through a scratch book named _tmp_, so several tests check that it is gone after success
 * and failure alike. The last test runs the start-up function first, because the services it then
 * uses are filled by it, and reaches the same exporters through the dialogs.
 */
#include "Transport/ColorObjectExporters.h"
#include "Transport/ProfileImporter.h"

#include "AppServices/Progress.h"
#include "AppServices/tests/WriteFailures.h"
#include "Imported/HueCoreShared/ArchiveTypes.h"
#include "Imported/HueCoreShared/InkBooks.h"
#include "Imported/HueCoreShared/Packages.h"
#include "Models/InkBookModel.h"
#include "Models/tests/ColourSettingsFixture.h"
#include "View/TranslatedTexts.h"

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

namespace {

class ColorObjectExportersTest : public ModelsTest::ColourSettingsTest
{
protected:
    // Creates and flushes a book in the fixture's library and returns a model for it. The checks
    // are EXPECT and not ASSERT, since ASSERT returns without a value and cannot be used in a
    // function that returns one; after a failure the model is still handed out.
    boost::shared_ptr<InkBookModel> makeBook(const char* name)
    {
        EXPECT_EQ(TIDB_CreateInkBook(m_library, name, TPITDB_ListPit(m_library, nullptr), 1, 2, 2, 1), 0);
        EXPECT_EQ(TIDB_FlushBook(m_library, name, nullptr, nullptr), 0);
        return boost::make_shared<InkBookModel>(makeInkBookKey(name, 1), 1);
    }
    // Gives a path below the fixture's folder without creating anything. The name may contain
    // subfolders, which one test uses to get a path whose folder is missing.
    std::string target(const char* name) const { return (m_dir / name).string(); }
};

TEST_F(ColorObjectExportersTest, InkBookBecomesPackageOfItsKindAndLeavesNoScratchBook)
{
    const auto book = makeBook("Spot Book");
    std::string error;
    const AbstractExporterPtr exporter = createColorObjectExporter(book, error);
    ASSERT_TRUE(exporter) << error;
    EXPECT_EQ(exporter->name(), QString("Spot Book"));
    EXPECT_EQ(exporter->kindText(), QString::fromUtf8(book->typeName().c_str()));
    EXPECT_EQ(exporter->fileExtensions(), QStringList{".prc"});
    EXPECT_FALSE(exporter->isCancellable());

    Progress progress;
    ASSERT_TRUE(exporter->exportTo(QString::fromStdString(target("book.prc")), &progress))
        << exporter->exportResult()->message.toStdString();
    // Reads the kind back from the written file, so the check does not rest on the exporter's own
    // answer.
    EXPECT_EQ(TCMSDB_GetArchiveType(target("book.prc").c_str()), TCMS::ArchiveInkBook);
    EXPECT_DOUBLE_EQ(progress.value(), 100.0);
    EXPECT_EQ(TIDB_BookExists(m_library, "_tmp_"), 0);
}

TEST_F(ColorObjectExportersTest, InkBookExportIntoMissingFolderFailsWithReason)
{
    const auto book = makeBook("Spot Book");
    std::string error;
    const AbstractExporterPtr exporter = createInkBookExporter(book, &error);
    ASSERT_TRUE(exporter);
    EXPECT_FALSE(exporter->exportTo(QString::fromStdString(target("no/such/folder/book.prc")), nullptr));
    EXPECT_FALSE(exporter->exportResult()->message.isEmpty());
    EXPECT_FALSE(std::filesystem::exists(target("no/such/folder/book.prc")));
    // The scratch book must be cleared away on this path too, where the target could not be
    // written.
    EXPECT_EQ(TIDB_BookExists(m_library, "_tmp_"), 0);
}

// The book is written out under a scratch name into the library's ink-book
// folder first: a folder that takes no file, or a full disk, is told with
// that file, its folder and the system's reason, and leaves no scratch book;
// with room the package is written.
TEST_F(ColorObjectExportersTest, AScratchBookThatCannotBeWrittenIsToldWithFileFolderAndReason)
{
    namespace fs = std::filesystem;
    // Room is the counterpart to the two failures: the same steps with nothing in the way must
    // write the package.
    enum Case {
        ReadOnly,
        Full,
        Room
    };
    for (const Case c : {ReadOnly, Full, Room}) {
        SCOPED_TRACE(int(c));
        // The rounds share one library, so each needs a book name of its own: Book 0, Book 1 and
        // Book 2.
        const std::string name = "Book " + std::to_string(int(c));
        // Asked before the book exists, because the disk has to be mounted over its folder first.
        const fs::path folder = fs::path(TIDB_BookFile(m_library, name.c_str())).parent_path();
        // The disk is mounted before the book is made, so that it holds it.
        FullDisk disk(c == Full ? folder.string() : std::string("/nonexistent/folder"));
        // Leaves out the round if no such disk can be had here; the other two rounds do not ask
        // for it.
        if (c == Full && !disk.available())
            continue;
        const auto book = makeBook(name.c_str());
        // Held by pointer so that the folder can be given back in the middle of the round, before
        // the checks.
        std::unique_ptr<ReadOnlyFolder> readOnly;
        int error = 0;
        if (c == Full) {
            // Filled after the book was made, otherwise the book itself could not be stored and
            // the failure would come too early.
            ASSERT_TRUE(disk.fill());
            error = disk.errorNumber;
        } else if (c == ReadOnly) {
            // Locked after makeBook for the same reason: the book is written into this folder.
            readOnly = std::make_unique<ReadOnlyFolder>(folder.string());
            error = readOnly->errorNumber;
            // Zero means that writing was not refused, so there would be no reason to compare
            // with. The round is recorded as failed and left.
            if (error == 0) {
                ADD_FAILURE() << "no read-only folder can be made here";
                continue;
            }
        }
        std::string refused;
        const AbstractExporterPtr exporter = createInkBookExporter(book, &refused);
        ASSERT_TRUE(exporter) << refused;
        const std::string package = target(("book" + std::to_string(int(c)) + ".prc").c_str());
        const bool exported = exporter->exportTo(QString::fromStdString(package), nullptr);
        // Lifts the lock before the library and the folder are looked at. In the other rounds the
        // pointer is empty and this does nothing.
        readOnly.reset();
        EXPECT_EQ(TIDB_BookExists(m_library, "_tmp_"), 0);
        if (c == Room) {
            EXPECT_TRUE(exported) << exporter->exportResult()->message.toStdString();
            EXPECT_EQ(TCMSDB_GetArchiveType(package.c_str()), TCMS::ArchiveInkBook);
            continue;
        }
        EXPECT_FALSE(exported);
        // The expected text is put together from the library's own scratch file name, the folder
        // and the error number noted above, so it holds whatever reason the system gives.
        EXPECT_EQ(exporter->exportResult()->message.toStdString(),
                  "COULD NOT CREATE TEMPORARY INK BOOK. THE FILE "
                      + fs::path(TIDB_BookFile(m_library, "_tmp_")).filename().string()
                      + " COULD NOT BE WRITTEN IN THE FOLDER " + folder.string() + " (" + std::strerror(error) + ").");
        EXPECT_FALSE(fs::exists(package));
        // Looks at the folder itself as well: a leftover file that the library does not count as a
        // book would pass the check by name.
        for (const auto& entry : fs::directory_iterator(folder))
            EXPECT_EQ(entry.path().filename().string().find("_tmp_"), std::string::npos) << entry.path();
    }
}

TEST_F(ColorObjectExportersTest, ObjectsWithoutExporterAreRefused)
{
    std::string error;
    EXPECT_FALSE(createColorObjectExporter(nullptr, error));
    EXPECT_EQ(error, translateToQString("COLOR OBJECT CANNOT BE EXPORTED").toStdString());
    const auto book = makeBook("Other");
    // The loop over a braced list works because the factories share one signature; one with other
    // parameters would not compile here.
    for (auto make : {&createStrategyExporter, &createLayoutExporter}) {
        // Cleared in each round, so that the text of the round before cannot satisfy the check.
        error.clear();
        EXPECT_FALSE(make(book, &error));
        EXPECT_EQ(error, translateToQString("COLOR OBJECT CANNOT BE EXPORTED").toStdString());
    }
    // A caller that does not ask for the reason gets the empty exporter only.
    for (auto make : {&createStrategyExporter, &createLayoutExporter, &createInkBookExporter, &createProfileExporter})
        EXPECT_FALSE(make(nullptr, nullptr));
}

TEST_F(ColorObjectExportersTest, IccExporterOffersIccFilesAndReportsMissingProfile)
{
    // An ink book is enough here, as the exporter takes just the name from it and no profile is
    // called that.
    const auto book = makeBook("Stand In");
    // The ICC exporter looks the object up by name among the profiles.
    ICCProfileExporter exporter(book);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(exporter.fileExtensions(), (QStringList{".icc", ".icm"}));
    EXPECT_EQ(exporter.fileFilter(), translateToQString("ICC PROFILES (*.icc *.icm)"));
    Progress progress;
    EXPECT_FALSE(exporter.exportTo(QString::fromStdString(target("x.icc")), &progress));
    EXPECT_EQ(exporter.exportResult()->message, translateToQString("COULD NOT FIND ICC PROFILE WITHIN DATABASE"));
    // A failed export brings the progress to its end as well.
    EXPECT_DOUBLE_EQ(progress.value(), 100.0);
}

TEST_F(ColorObjectExportersTest, IccExporterCopiesTheProfileFileExactly)
{
    const std::string source = TCMSDB_ProcGetFilePath(m_library, "sRGB");
    ASSERT_FALSE(source.empty());
    // The book carries the name of a profile in the library, and that is how the exporter finds
    // the file to copy.
    const auto book = makeBook("sRGB");
    ICCProfileExporter exporter(book);
    ASSERT_TRUE(exporter.exportTo(QString::fromStdString(target("copy.icc")), nullptr));
    std::ifstream a(source, std::ios::binary), b(target("copy.icc"), std::ios::binary);
    // The empty braces stand for the end-of-stream iterator, so each string takes the whole file.
    // Binary mode keeps the bytes unchanged.
    const std::string left((std::istreambuf_iterator<char>(a)), {}), right((std::istreambuf_iterator<char>(b)), {});
    // Two files that could not be read would both give an empty string and compare equal; this
    // rules that out.
    EXPECT_FALSE(left.empty());
    EXPECT_EQ(left, right);
}

TEST_F(ColorObjectExportersTest, UnknownLayoutFailsWithTranslatedTextAndErrorLine)
{
    const auto book = makeBook("Chart");
    // No layout named Chart was created, so the export fails inside the library and its reason has
    // to reach the message.
    LayoutExporter exporter(book);
    EXPECT_TRUE(exporter.isCancellable());
    EXPECT_FALSE(exporter.exportTo(QString::fromStdString(target("chart.prc")), nullptr));
    // The library's reason follows, as a sentence of its own.
    const QString message = exporter.exportResult()->message;
    EXPECT_TRUE(message.startsWith(translateToQString("ERROR EXPORTING OVERPRINT CHART.") + " "))
        << message.toStdString();
    EXPECT_TRUE(message.contains("overprint chart Chart") && message.endsWith(".")) << message.toStdString();
    EXPECT_TRUE(logged("Exporting Overprint chart Chart failed."));
}

TEST(ExportProgressCallback, ReportsPercentAndAsksToStopWhenCancelled)
{
    // Without a progress there is nothing to ask, and the answer 0 lets the export go on.
    EXPECT_EQ(exportProgressCallback(nullptr, 40.0f), 0);
    Progress progress;
    EXPECT_EQ(exportProgressCallback(&progress, 40.0f), 0);
    EXPECT_DOUBLE_EQ(progress.value(), 40.0);
    progress.cancel();
    // After a cancel the answer turns to 1, which asks the library to stop. The same call with 40
    // gave 0 before.
    EXPECT_EQ(exportProgressCallback(&progress, 60.0f), 1);
}

TEST(PackageWriter, WritesManifestThatNamesTheKind)
{
    // The process number in the name keeps test runs going on at the same time out of each other's
    // file.
    const auto path = std::filesystem::temp_directory_path() / ("package-" + std::to_string(::getpid()) + ".prc");
    // clang-format off
    const struct { int type; } cases[] = {{TCMS::ArchiveInkBook}, {TCMS::ArchiveProfile}, {TCMS::ArchiveChartLayout}};
    // clang-format on
    for (const auto& c : cases) {
        // The rounds write to one path, so from the second on this also covers replacing an
        // existing package.
        ASSERT_EQ(TCMSDB_WritePackage(path.c_str(), c.type, "Name", {{"data", "bytes"}}), 0);
        EXPECT_EQ(TCMSDB_GetArchiveType(path.c_str()), c.type);
    }
    // The writer makes the manifest entry itself and refuses one from the caller, which could
    // otherwise contradict the kind.
    EXPECT_NE(TCMSDB_WritePackage(path.c_str(), TCMS::ArchiveInkBook, "Name", {{"manifest", "forged"}}), 0);
    // The loop above left a package at this path, so the refused call must not leave even the
    // older file there.
    EXPECT_FALSE(std::filesystem::exists(path));
}

} // namespace

#include "Controller/ImportExportService.h"
#include "InkBooks/InkBookExport.h"
#include "Layouts/LayoutsExplorerController.h"
#include "Strategies/StrategiesExplorerController.h"
#include "Transport/ExportDialog.h"
#include "Preferences/GeneralPreferences.h"
#include "Transport/ModuleInitialisers.h"
#include "View/SaveFileNames.h"
#include "Widgets/ListQtModel.h"

#include <QTimer>

namespace {

TEST_F(ColorObjectExportersTest, StartUpFillsEveryExportHookAndServiceOpensTheExportDialog)
{
    // Has to run first: the hooks and services checked below are filled by this call.
    ASSERT_TRUE(ZQ_INITIALIZATION_FUNCTION_Chromaplan_Transport());
    EXPECT_TRUE(layoutsExplorerServices().createLayoutExporter);
    EXPECT_TRUE(layoutsExplorerServices().exportColorObjects);
    EXPECT_TRUE(strategyExportServices().createStrategyExporter);
    EXPECT_TRUE(strategyExportServices().exportColorObjects);
    // ASSERT, because the pointers are used further down.
    ASSERT_TRUE(inkBookExportService());
    ASSERT_TRUE(importExportService());

    const auto book = makeBook("Dialog Book");
    std::string error;
    EXPECT_TRUE(importExportService()->canExportColorObject(book, error));
    EXPECT_FALSE(importExportService()->canExportColorObject(nullptr, error));
    EXPECT_TRUE(inkBookExportService()->makeExporter(book, error));

    // Several objects go to the export dialog over the last export folder.
    GeneralPreferences::instance()->setExportFolderPath(m_dir.string());
    const auto second = makeBook("Second Book");
    // A row count cannot be negative, so -1 left over would show that the timer never reached the
    // dialog.
    int rows = -1;
    // Runs inside the dialog's event loop, while the export call below is blocked, and closes the
    // dialog so that the call can return.
    QTimer::singleShot(0, [&rows] {
        ExportDialog* dialog = ExportDialog::currentInstance();
        ASSERT_TRUE(dialog);
        rows = dialog->exportModel()->rowCount();
        dialog->reject();
    });
    importExportService()->exportColorObjects(nullptr, {book, nullptr, second});
    // Three entries went in and the null one was dropped, leaving two rows.
    EXPECT_EQ(rows, 2);

    // One object goes to the file the save dialog names.
    setSaveFileDialogFunction([this](QWidget*, const QString&, const QString&, const QString&, QString*,
                                     QFileDialog::Options) { return QString::fromStdString(target("one.prc")); });
    importExportService()->exportColorObjects(nullptr, {book});
    // The function set above holds the fixture's address, so it must be taken out before the test
    // ends.
    setSaveFileDialogFunction(nullptr);
    EXPECT_EQ(TCMSDB_GetArchiveType(target("one.prc").c_str()), TCMS::ArchiveInkBook);
}

} // namespace
