/*
 * Drives the import of chart layout packages against a layout folder of the test's own that starts
 * with one layout, "Chart A". Tests export that chart or write a package by hand, let an
 * ImportBatch choose the importer, and then compare the folder, the layout models and the
 * importer's messages with what they expect. Most finish by listing the folder, because a refused,
 * previewed or unimported package must leave just the two files of "Chart A". Later tests follow
 * the print files that travel inside a package as numbered entries.
 */
#include "Transport/LayoutImporter.h"

#include "Imported/HueCoreShared/ArchiveTypes.h"
#include "Imported/HueCoreShared/Packages.h"
#include "Imported/KestrixShared/Kestrix.h"
#include "Imported/HueKernelShared/Cgats.h"
#include "Imported/HueMeasureShared/LayoutStore.h"
#include "Imported/HueMeasureShared/Layouts.h"
#include "Models/LayoutModel.h"
#include "Models/tests/ColourSettingsFixture.h"
#include "Transport/ColorObjectExporters.h"
#include "Transport/ImportBatch.h"
#include "Transport/ModuleInitialisers.h"

#include "View/TranslatedTexts.h"

#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace {

class LayoutImporterTest : public ModelsTest::ColourSettingsTest
{
protected:
    // The layout folder is redirected before "Chart A" is added, so the chart lands in the test's
    // folder, and the chart is there before the database model is built. A failed ASSERT ends
    // SetUp early and GoogleTest skips the test body, but TearDown still runs.
    void SetUp() override
    {
        ColourSettingsTest::SetUp();
        std::filesystem::create_directories(m_dir / "layouts");
        huemeasure::setLayoutFolder((m_dir / "layouts").string());
        const TCgats chart((std::string(ZQ_TEST_DATA_DIR) + "/chart.it8").c_str());
        ASSERT_EQ(TCMS_LayoutAddFromCgats("Chart A", chart, "Meter One", {}, false), 0);
        ASSERT_TRUE(createColorObjectDatabaseModel(true));
        ASSERT_TRUE(ZQ_INITIALIZATION_FUNCTION_Chromaplan_Transport());
        m_batch = ImportBatch::create(nullptr);
    }
    void TearDown() override
    {
        // The folder was set through a free function, not held by the fixture, so it is reset here
        // before the base class clears up.
        huemeasure::setLayoutFolder(std::string());
        ColourSettingsTest::TearDown();
    }

    // Uses EXPECT_ because ASSERT_ macros do not compile in a function that returns a value;
    // "exporter &&" keeps a failed creation from being called through. The file name given here
    // becomes the base of the name the import suggests.
    std::string exportChartA(const char* fileName)
    {
        std::string error;
        const AbstractExporterPtr exporter = createColorObjectExporter(findOrCreateLayoutModel("Chart A"), error);
        EXPECT_TRUE(exporter) << error;
        const std::string path = (m_dir / fileName).string();
        EXPECT_TRUE(exporter && exporter->exportTo(QString::fromStdString(path), nullptr));
        return path;
    }

    std::string fileText(const std::filesystem::path& path) const
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Directory iteration has no defined order, so the names are sorted before tests compare them
    // with a fixed list. Subfolders are listed by name too, without their contents, so a leftover
    // folder would show up as well.
    std::vector<std::string> layoutFiles() const
    {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(m_dir / "layouts"))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    boost::shared_ptr<ImportBatch> m_batch;
};

TEST_F(LayoutImporterTest, ExportedLayoutImportsUnderFreeNameWithSameChartAndUnimports)
{
    const std::string path = exportChartA("Chart A.fp");
    const AbstractImporterPtr importer = m_batch->createImporterForArchive(QString::fromStdString(path), false);
    ASSERT_TRUE(boost::dynamic_pointer_cast<LayoutImporter>(importer))
        << importer->kindText().toStdString() << " " << TCMSDB_GetArchiveType(path.c_str());
    EXPECT_EQ(importer->kind(), 4);
    // The file is named like a layout that exists. Instead of merging, the importer suggests the
    // first free numbered name: "Chart A" is taken, so it offers "Chart A_(2)".
    EXPECT_EQ(importer->importName(), QString("Chart A_(2)"));
    ASSERT_TRUE(importer->import(nullptr)) << importer->importResult()->message.toStdString();

    EXPECT_EQ(fileText(m_dir / "layouts" / "Chart A_(2).it8"), fileText(m_dir / "layouts" / "Chart A.it8"));
    const LayoutModelPtr original = findOrCreateLayoutModel("Chart A");
    const LayoutModelPtr imported = findOrCreateLayoutModel("Chart A_(2)");
    // The lookup may create a model, so a non-null result alone proves little; exists() tells
    // whether there is a layout behind it.
    ASSERT_TRUE(imported && imported->exists());
    EXPECT_EQ(imported->spectrophotometer(), original->spectrophotometer());
    EXPECT_EQ(imported->inkSet(), original->inkSet());
    EXPECT_EQ(imported->numPatches(), original->numPatches());
    EXPECT_EQ(imported->numPages(), original->numPages());

    ASSERT_TRUE(importer->renameAfterImport("Chart B", nullptr));
    importer->setImportName("Chart B");
    EXPECT_TRUE(findLayout("Chart B"));
    // Unimport comes after the rename and must remove the files under the new name. The exact
    // folder listing that follows would reveal leftovers of either "Chart A_(2)" or "Chart B".
    ASSERT_TRUE(importer->unimport(nullptr)) << importer->unimportResult()->message.toStdString();
    EXPECT_EQ(layoutFiles(), (std::vector<std::string>{"Chart A.it8", "Chart A.layout"}));
}

TEST_F(LayoutImporterTest, UnreadablePackageFailsWithTranslatedTextAndLeavesNothing)
{
    const std::string big(kMaxPackageEntryBytes + 1, 'x');
    const struct
    {
        // Each package breaks one rule: the first has no chart, the second has a chart one byte
        // over the entry limit, and the third uses entry names that lead out of the package, one
        // by "../" and one by a leading slash.
        const char* file;
        std::vector<std::pair<std::string, std::string>> entries;
    } cases[] = {
        {"nochart.fp", {{"layout", "spectro = M\n"}}},
        {"big.fp", {{"layout", "spectro = M\n"}, {"chart.it8", big}}},
        {"escape.fp", {{"../layout", "x"}, {"/chart.it8", "y"}}},
    };
    for (const auto& c : cases) {
        const std::string path = (m_dir / c.file).string();
        ASSERT_EQ(TCMSDB_WritePackage(path.c_str(), TCMS::ArchiveChartLayout, "../../Evil", c.entries), 0);
        const AbstractImporterPtr importer = m_batch->createImporterForArchive(QString::fromStdString(path), false);
        // The archive type is still readable, so the batch picks the layout importer, and the
        // fault shows only once import() runs.
        ASSERT_TRUE(boost::dynamic_pointer_cast<LayoutImporter>(importer)) << c.file;
        EXPECT_FALSE(importer->import(nullptr)) << c.file;
        // section('%', 0, 0) keeps the text before the first placeholder, so the check holds
        // whatever reason the importer fills in.
        EXPECT_TRUE(importer->importResult()->message.startsWith(
            translateToQString("ERROR IMPORTING OVERPRINT CHART.").section('%', 0, 0)))
            << c.file;
        EXPECT_TRUE(logged("TCMS_LayoutImportFP() failed when importing overprint chart file: " + path)) << c.file;
        EXPECT_EQ(layoutFiles(), (std::vector<std::string>{"Chart A.it8", "Chart A.layout"})) << c.file;
        EXPECT_FALSE(std::filesystem::exists(m_dir / "Evil")) << c.file;
    }
}

TEST_F(LayoutImporterTest, UnimportOfLayoutRemovedElsewhereSucceeds)
{
    const AbstractImporterPtr importer =
        m_batch->createImporterForArchive(QString::fromStdString(exportChartA("Chart A.fp")), false);
    ASSERT_TRUE(importer && importer->import(nullptr));
    // Removes the layout behind the importer's back. Unimport still counts as a success, since the
    // layout is gone as wanted, and only the log tells that it was not found.
    ASSERT_EQ(TCMS_LayoutRemove("Chart A_(2)"), 0);
    EXPECT_TRUE(importer->unimport(nullptr));
    EXPECT_TRUE(logged("Could not find layout Chart A_(2)"));
}

TEST_F(LayoutImporterTest, SummaryPaneShowsPackageLayoutAndLeavesNoTemporaryLayout)
{
    const AbstractImporterPtr importer =
        m_batch->createImporterForArchive(QString::fromStdString(exportChartA("Package.fp")), false);
    ASSERT_TRUE(importer);
    const LayoutModelPtr original = findOrCreateLayoutModel("Chart A");
    // The package is loaded but not imported, so what the pane shows has to come from the package,
    // while the folder stays as it was.
    ASSERT_TRUE(importer->load(nullptr));
    // The second round builds a new pane after the first was destroyed, which shows that a preview
    // can be repeated and that neither round leaves files behind.
    for (int round = 0; round < 2; ++round) {
        std::unique_ptr<QWidget> pane(importer->createPreviewPane());
        ASSERT_TRUE(pane);
        EXPECT_EQ(pane->findChild<QLabel*>("LAYOUTIMPORT_METER")->text(),
                  QString::fromStdString(original->spectrophotometer()));
        EXPECT_EQ(pane->findChild<QLabel*>("LAYOUTIMPORT_PATCHES")->text(), QString::number(original->numPatches()));
        const auto* preview = pane->findChild<QFrame*>("LAYOUTIMPORT_PREVIEW");
        ASSERT_TRUE(preview);
        EXPECT_EQ(preview->frameStyle(), 0); // the preview stands on the pane without a frame
        EXPECT_EQ(layoutFiles(), (std::vector<std::string>{"Chart A.it8", "Chart A.layout"}));
    }
}

// An English catalogue in a folder of the test's own, for the scope's life.
class TestCatalogue : public Kestrix::Packages::Package
{
public:
    explicit TestCatalogue(std::u16string folder) : m_folder(std::move(folder)) {}
    Kestrix::FileSpec GetFolder() const override { return Kestrix::FileSpec(m_folder); }

private:
    std::u16string m_folder;
};

// The pane names the chart's instrument as the program's texts name it,
// never by the key the chart stores.
TEST_F(LayoutImporterTest, SummaryPaneNamesTheInstrumentByItsText)
{
    const TCgats chart((std::string(ZQ_TEST_DATA_DIR) + "/chart.it8").c_str());
    // The instrument name given here is also the key of the catalogue line written below. The two
    // must match exactly for the lookup to find the text.
    ASSERT_EQ(TCMS_LayoutAddFromCgats("Chart T", chart, "TABLE SPECTROPHOTOMETER", {}, false), 0);
    std::string error;
    const AbstractExporterPtr exporter = createColorObjectExporter(findOrCreateLayoutModel("Chart T"), error);
    ASSERT_TRUE(exporter) << error;
    const std::string path = (m_dir / "Table.fp").string();
    ASSERT_TRUE(exporter->exportTo(QString::fromStdString(path), nullptr));

    QTemporaryDir catalogue;
    QDir(catalogue.path()).mkpath("Localization/en");
    // The stream is a temporary, so the file is complete and closed at the end of this statement,
    // before the reload reads it. A tab separates the key from its text.
    std::ofstream(QDir(catalogue.path()).filePath("Localization/en/Chromaplan.strings").toStdString())
        << "TABLE SPECTROPHOTOMETER\tTable spectrophotometer\n";
    const char* locale = std::getenv("LC_ALL");
    // The value is copied because setenv may invalidate the pointer that getenv returned.
    // Afterwards the pointer serves only to tell whether the variable was set at all.
    const std::string oldLocale = locale ? locale : "";
    ::setenv("LC_ALL", "en_US.UTF-8", 1);
    // The catalogue is added and the locale set before Reload(), so that the reload can pick up
    // both.
    Kestrix::Packages::GetInstance().PushPackage(new TestCatalogue(catalogue.path().toStdU16String()));
    Kestrix::Localization::Reload();

    const AbstractImporterPtr importer = m_batch->createImporterForArchive(QString::fromStdString(path), false);
    ASSERT_TRUE(importer);
    ASSERT_TRUE(importer->load(nullptr));
    std::unique_ptr<QWidget> pane(importer->createPreviewPane());
    ASSERT_TRUE(pane);
    // The text is copied out here and compared in the last line, after the catalogue and the
    // locale have been put back.
    const QString shown = pane->findChild<QLabel*>("LAYOUTIMPORT_METER")->text();

    Kestrix::Packages::GetInstance().Clear();
    // A variable that was unset is removed again, not set to an empty value, which would be a
    // different state. The reload comes last so that it sees the restored locale and no test
    // catalogue.
    if (locale)
        ::setenv("LC_ALL", oldLocale.c_str(), 1);
    else
        ::unsetenv("LC_ALL");
    Kestrix::Localization::Reload();
    EXPECT_EQ(shown, QString("Table spectrophotometer"));
}

} // namespace

namespace {

namespace fs = std::filesystem;

// Starts with the "%PDF-" signature, which the refused "notpdf.fp" content further down lacks.
const std::string kPrintBytes = "%PDF-1.4\n% the chart's one page\n%%EOF\n";

// The print files a layout records, as full paths.
std::vector<fs::path> printFiles(const char* layout)
{
    std::string folder;
    std::vector<fs::path> files;
    // The call is evaluated once, before the first pass of the loop, so folder is already filled
    // when the body joins it with each name.
    for (const std::string& name : TCMS_GetPdfFileNames(layout, &folder))
        files.push_back(fs::path(folder) / name);
    return files;
}

// Turns the entry list into a map for lookup by name, so the order of the entries is lost and a
// repeated name would appear once.
std::map<std::string, std::string> packageEntries(const std::string& path)
{
    int type = 0;
    std::string name;
    std::vector<std::pair<std::string, std::string>> entries;
    char error[1024] = {};
    EXPECT_EQ(TCMSDB_ReadPackage(path.c_str(), &type, name, entries, error), 0) << error;
    return std::map<std::string, std::string>(entries.begin(), entries.end());
}

} // namespace

// An exported chart takes its print file along; the chart imported from the
// package prints from a file of its own in the library, which goes with it.
TEST_F(LayoutImporterTest, APrintFileTravelsWithTheChartAndComesBackAsTheImportsOwn)
{
    // Lies outside the layout folder, so the test can tell the original print file from the copy
    // that the import makes in "layouts/pdf".
    const fs::path elsewhere = m_dir / "printed";
    fs::create_directories(elsewhere);
    std::ofstream(elsewhere / "Chart A.pdf", std::ios::binary) << kPrintBytes;
    ASSERT_EQ(TCMS_SetPdfFileNames("Chart A", elsewhere.string(), {"Chart A.pdf"}), 0);

    const std::string path = exportChartA("Chart A.fp");
    const auto entries = packageEntries(path);
    // Print files are numbered from 1 inside the package and do not keep their own names there:
    // "Chart A.pdf" travels as "pdf/1".
    ASSERT_TRUE(entries.count("pdf/1"));
    EXPECT_EQ(entries.at("pdf/1"), kPrintBytes);

    const AbstractImporterPtr importer = m_batch->createImporterForArchive(QString::fromStdString(path), false);
    ASSERT_TRUE(importer);
    ASSERT_TRUE(importer->import(nullptr)) << importer->importResult()->message.toStdString();
    const std::vector<fs::path> imported = printFiles("Chart A_(2)");
    ASSERT_EQ(imported.size(), 1u);
    EXPECT_EQ(imported.front().parent_path(), m_dir / "layouts" / "pdf");
    EXPECT_EQ(fileText(imported.front()), kPrintBytes);

    // Taken out again, the import's print file goes; the original's stays.
    ASSERT_TRUE(importer->unimport(nullptr)) << importer->unimportResult()->message.toStdString();
    EXPECT_FALSE(fs::exists(imported.front()));
    EXPECT_EQ(fileText(elsewhere / "Chart A.pdf"), kPrintBytes);
    EXPECT_EQ(printFiles("Chart A"), std::vector<fs::path>{elsewhere / "Chart A.pdf"});
}

// A package written before print files travelled imports as it did, without
// taking over the print files its settings name on the computer that wrote
// it; print files that are no PDF files, or not numbered page by page, are
// refused and leave nothing.
TEST_F(LayoutImporterTest, APackageWithoutPrintFilesImportsAndBadPrintFilesAreRefused)
{
    // The settings name a print folder and a file, but the package carries no such entry. After
    // the import the layout must record no print files, so these two lines must not be taken over.
    const std::string settings = "gui = Chart A\ninks = 4\ninkset = 0\nspectro = Meter One\n"
                                 "pdffolder = /elsewhere/pdf\npdf = Chart A.pdf\n";
    // Taking the chart from "Chart A" keeps layout and chart valid in all three cases, so the
    // print entries alone decide the outcome: none at all, one with the wrong content, and one
    // numbered 2 with no number 1.
    const std::string chart = fileText(m_dir / "layouts" / "Chart A.it8");
    const struct
    {
        const char* file;
        std::vector<std::pair<std::string, std::string>> entries;
        bool imports;
    } cases[] = {
        {"before.fp", {{"layout", settings}, {"chart.it8", chart}}, true},
        {"notpdf.fp", {{"layout", settings}, {"chart.it8", chart}, {"pdf/1", "<html>no PDF</html>"}}, false},
        {"gap.fp", {{"layout", settings}, {"chart.it8", chart}, {"pdf/2", kPrintBytes}}, false},
    };
    for (const auto& c : cases) {
        const std::string path = (m_dir / c.file).string();
        ASSERT_EQ(TCMSDB_WritePackage(path.c_str(), TCMS::ArchiveChartLayout, "Chart A", c.entries), 0);
        const AbstractImporterPtr importer = m_batch->createImporterForArchive(QString::fromStdString(path), false);
        ASSERT_TRUE(boost::dynamic_pointer_cast<LayoutImporter>(importer)) << c.file;
        // Asked of the importer and not written out in the table, since the suggestion depends on
        // the file name of each case.
        const std::string name = importer->importName().toStdString();
        EXPECT_EQ(importer->import(nullptr), c.imports) << c.file;
        if (c.imports) {
            EXPECT_TRUE(TCMS_LayoutExists(name.c_str())) << c.file;
            EXPECT_TRUE(printFiles(name.c_str()).empty()) << c.file;
            // Has to succeed before the next case, because the folder listing is compared after
            // each one and an import left behind would spoil the later comparisons.
            ASSERT_TRUE(importer->unimport(nullptr)) << c.file;
        } else {
            EXPECT_TRUE(importer->importResult()->message.startsWith(
                translateToQString("ERROR IMPORTING OVERPRINT CHART.").section('%', 0, 0)))
                << c.file;
        }
        EXPECT_EQ(layoutFiles(), (std::vector<std::string>{"Chart A.it8", "Chart A.layout"})) << c.file;
    }
}
