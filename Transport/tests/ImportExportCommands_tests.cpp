/*
 * Runs the import and export commands as a user would, with the file, folder and save dialogs
 * replaced by scripted functions. A command usually blocks in a dialog's own event loop, so each
 * test first queues a timer that inspects and closes the dialog, then makes the call, then checks
 * what the timer noted. The exports write small files into temporary folders, and the tests
 * compare contents, leftover files and the remembered folder. The scripted choosers are global and
 * capture local variables, so they are taken out again before those variables end.
 */
#include "ImporterTestSupport.h"

#include "AppServices/tests/WriteFailures.h"
#include "Controller/ImportExportService.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/StrategyModel.h"
#include "Models/tests/ColourSettingsFixture.h"
#include "Preferences/GeneralPreferences.h"
#include "Transport/ExportDialog.h"
#include "Transport/ImportDialog.h"
#include "Transport/ImportExportCommands.h"
#include "Transport/ImportList.h"
#include "Transport/ModuleInitialisers.h"
#include "Strategies/ProofToDigitalConversionDialog.h"
#include "View/SaveFileNames.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QStandardPaths>
#include <QFile>
#include <QMessageBox>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <cstring>

namespace {

QString archive(int code) { return testDataPath(QString::asprintf("archive-%02d.prc", code).toUtf8().constData()); }

// Closes the import dialog once it is up and notes how many rows it had.
void closeImportDialogNoting(int* rows)
{
    // Queued before the command is called; it fires in the event loop that the dialog runs. The
    // counter must outlive that loop, and it keeps its starting value if no dialog came up.
    QTimer::singleShot(0, [rows] {
        ImportDialog* dialog = ImportDialog::currentInstance();
        ASSERT_TRUE(dialog);
        *rows = dialog->importModel()->rowCount();
        // Closing the dialog is what lets the blocked command return to the test.
        dialog->reject();
    });
}

} // namespace

TEST(ImportCommands, ChosenFilesOpenTheDialogAndKeepTheirFolder)
{
    QTemporaryDir settings;
    // Redirected before the preferences are used, so the folders set here go into the temporary
    // folder.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    FakeImporterKinds kinds;
    TransportImportCommands commands;
    QString caption, filter;
    // Notes the caption and the filter and answers with two files, so no real file dialog opens.
    ImportDialog::setFilesChooser([&](QWidget*, const QString& c, const QString&, const QString& f) {
        caption = c;
        filter = f;
        return QStringList{archive(4), archive(12)};
    });
    int rows = -1;
    closeImportDialogNoting(&rows);
    commands.chooseFilesToImport(nullptr);
    EXPECT_EQ(caption, "SELECT FILES TO IMPORT");
    EXPECT_EQ(filter, "ALL FILES (*.*);;PARCELOR FILES (*.prc);;ICC PROFILES (*.icc *.icm)");
    EXPECT_EQ(rows, 2);
    // The folder remembered is the one that holds the chosen files, not a path to one of them.
    EXPECT_EQ(QString::fromStdString(GeneralPreferences::instance()->importFolderPath()),
              QString::fromUtf8(ZQ_TEST_DATA_DIR));

    // A cancelled choice changes nothing.
    GeneralPreferences::instance()->setImportFolderPath("/unchanged");
    ImportDialog::setFilesChooser(
        [](QWidget*, const QString&, const QString&, const QString&) { return QStringList(); });
    // No timer is queued for this call: an empty choice must return without opening the import
    // dialog.
    commands.chooseFilesToImport(nullptr);
    ImportDialog::setFilesChooser(nullptr);
    EXPECT_EQ(GeneralPreferences::instance()->importFolderPath(), "/unchanged");
}

TEST(ImportCommands, FilesJoinAnOpenDialogAndAreDroppedUnderAnotherModal)
{
    FakeImporterKinds kinds;
    TransportImportCommands commands;
    {
        // Constructing the dialog is enough to make it the current one. The block destroys it
        // again, so the second half starts with no import dialog in being.
        ImportDialog open(nullptr, {archive(4)});
        commands.importFiles(nullptr, {archive(16)});
        EXPECT_EQ(open.importModel()->rowCount(), 2);
    }
    QDialog other;
    bool dropped = false;
    // Runs while the other dialog is modal. The import must return without a dialog of its own,
    // and its files are not kept for later.
    QTimer::singleShot(0, [&] {
        commands.importFiles(nullptr, {archive(4)});
        dropped = ImportDialog::currentInstance() == nullptr;
        other.reject();
    });
    other.exec();
    EXPECT_TRUE(dropped);
}

TEST(ImportCommands, ModuleStartUpInstallsThem)
{
    ASSERT_TRUE(ZQ_INITIALIZATION_FUNCTION_Chromaplan_Transport());
    // A pointer cast that gives null for another type, so it checks both that a service is
    // installed and that it is this one.
    EXPECT_TRUE(dynamic_cast<TransportImportCommands*>(importExportService()));
}

namespace {

// Writes "new" to where it is asked, or fails after writing half a file.
class OneFileExporter : public AbstractExporter
{
public:
    OneFileExporter(QString name, QStringList extensions, bool fail = false)
        : m_name(std::move(name)), m_extensions(std::move(extensions)), m_fail(fail)
    {}

protected:
    QString doName() const override { return m_name; }
    // The order matters: the first extension is the one added to a name that has none of them.
    QStringList doFileExtensions() const override { return m_extensions; }
    QPixmap doIcon() const override { return QPixmap(); }
    QString doKindText() const override { return "PROFILE"; }
    bool doExport(const QString& path, Progress*, QString& message) override
    {
        QFile file(path);
        // A failed open returns false and leaves the message as it was; only the scripted failure
        // below sets a reason.
        if (!file.open(QIODevice::WriteOnly))
            return false;
        // The failing case leaves a partial file behind on purpose, so the tests can check that it
        // never reaches the user's target.
        file.write(m_fail ? "ha" : "new");
        if (m_fail)
            message = "DISK FULL";
        return !m_fail;
    }

private:
    QString m_name;
    QStringList m_extensions;
    bool m_fail;
};

// Gives the same empty result for an empty file and for one that cannot be opened, so it is only
// compared with contents that are not empty.
QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Settings in a folder of their own and the save dialog scripted: it notes
// what it was offered and answers with the name in the answer folder (or
// cancels when answer is empty).
class SingleExport : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
        GeneralPreferences::instance()->setExportFolderPath(exportFolder.path().toStdString());
        // The function captures the fixture itself, which is why TearDown has to take it out
        // before the fixture is destroyed.
        setSaveFileDialogFunction(
            [this](QWidget*, const QString& c, const QString& path, const QString&, QString*, QFileDialog::Options) {
                caption = c;
                offered = path;
                return answer.isEmpty() ? QString() : QDir(answerFolder.path()).filePath(answer);
            });
    }
    void TearDown() override { setSaveFileDialogFunction(nullptr); }

    QTemporaryDir m_settings;
    QTemporaryDir exportFolder;
    QTemporaryDir answerFolder;
    QString caption;
    QString offered;
    QString answer = "out.icc";
};

} // namespace

TEST_F(SingleExport, ProposesTheNameWithTheExportersExtensionInTheLastFolder)
{
    // An extension of the exporter is accepted in any letter case, so Proof.ICM stays as it is. A
    // foreign one is kept as part of the name, so Press.icc becomes Press.icc.prc, and an exporter
    // without extensions gets .prc.
    struct Case
    {
        QString name;
        QStringList extensions;
        QString proposed;
    };
    // clang-format off
    const Case cases[] = {
        {"Proof",       {".icc", ".icm"}, "Proof.icc"},
        {"Proof.ICM",   {".icc", ".icm"}, "Proof.ICM"},
        {"Ink book",    {},               "Ink book.prc"},
        {"Press.icc",   {".prc"},         "Press.icc.prc"},
    };
    // clang-format on
    answer.clear();
    for (const Case& c : cases) {
        exportColorObjects(nullptr, {boost::make_shared<OneFileExporter>(c.name, c.extensions)});
        // The proposal is seen even though the dialog is cancelled, because the scripted function
        // notes the path before it answers.
        EXPECT_EQ(offered, QDir(exportFolder.path()).absoluteFilePath(c.proposed)) << c.name.toStdString();
        EXPECT_EQ(caption, "EXPORT AS");
    }
    // A cancelled dialog keeps the last folder.
    EXPECT_EQ(GeneralPreferences::instance()->exportFolderPath(), exportFolder.path().toStdString());

    // Without an existing last folder the name is offered in the user's
    // documents folder (else the home folder), never alone, where the dialog
    // would open in the folder the program was started from.
    GeneralPreferences::instance()->setExportFolderPath("/no/such/folder");
    exportColorObjects(nullptr, {boost::make_shared<OneFileExporter>("Proof", QStringList{".icc"})});
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Works out the expected folder by the same rule, so the test holds on a machine with or
    // without a documents folder.
    const QString userFolder = QFileInfo(documents).isDir() ? documents : QDir::homePath();
    EXPECT_EQ(offered, QDir(userFolder).absoluteFilePath("Proof.icc"));
}

TEST_F(SingleExport, WritesTheFileAndRemembersItsFolder)
{
    exportColorObjects(nullptr, {boost::make_shared<OneFileExporter>("Proof", QStringList{".icc"})});
    EXPECT_EQ(contentOf(QDir(answerFolder.path()).filePath("out.icc")), "new");
    EXPECT_EQ(GeneralPreferences::instance()->exportFolderPath(), answerFolder.path().toStdString());
    // The chosen file is the only one in the folder: no working file of the export is left next to
    // it.
    EXPECT_EQ(QDir(answerFolder.path()).entryList(QDir::Files), QStringList{"out.icc"});
}

TEST_F(SingleExport, ATypedNameGetsTheExportersExtensionOnce)
{
    // Only the exporter's own extensions count as one. The .2 in Press v1.2 is not among them, so
    // the name becomes Press v1.2.icc instead of losing or keeping .2 as its ending.
    struct Case
    {
        QString typed;
        QStringList extensions;
        QString written;
    };
    // clang-format off
    const Case cases[] = {
        {"Designer Colours export", {".prc"},         "Designer Colours export.prc"},
        {"Exported CMYK",           {".icc", ".icm"}, "Exported CMYK.icc"},
        {"Exported CMYK.icc",       {".icc", ".icm"}, "Exported CMYK.icc"},
        {"Exported CMYK.ICM",       {".icc", ".icm"}, "Exported CMYK.ICM"},
        {"Press v1.2",              {".icc", ".icm"}, "Press v1.2.icc"},
    };
    // clang-format on
    for (const Case& c : cases) {
        answer = c.typed;
        exportColorObjects(nullptr, {boost::make_shared<OneFileExporter>("Proof", c.extensions)});
        EXPECT_EQ(QDir(answerFolder.path()).entryList(QDir::Files), QStringList{c.written}) << c.typed.toStdString();
        // Removed so that the next case again finds a single file in the folder.
        QFile::remove(QDir(answerFolder.path()).filePath(c.written));
    }
}

TEST_F(SingleExport, ACompletedNameOfAnExistingFileIsOfferedAgainBeforeItIsReplaced)
{
    const QString existing = QDir(answerFolder.path()).filePath("Kept.icc");
    {
        QFile old(existing);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    QStringList asked;
    // Kept has no extension and is completed to Kept.icc, a file that already exists. The user has
    // not yet agreed to replace that one, hence the second question.
    QStringList answers = {"Kept", "Kept.icc"};
    setSaveFileDialogFunction(
        [&](QWidget*, const QString&, const QString& path, const QString&, QString*, QFileDialog::Options) {
            asked.push_back(QFileInfo(path).fileName());
            // When the answers run out the function cancels, so a question too many ends the
            // export instead of repeating for ever.
            return answers.isEmpty() ? QString() : QDir(answerFolder.path()).filePath(answers.takeFirst());
        });
    exportColorObjects(nullptr, {boost::make_shared<OneFileExporter>("Proof", QStringList{".icc"})});
    // The dialog was asked again with the completed name, and only the
    // answer given to it replaced the file.
    EXPECT_EQ(asked, (QStringList{"Proof.icc", "Kept.icc"}));
    EXPECT_EQ(contentOf(existing), "new");

    // Cancelled on the second question: the file stays.
    asked.clear();
    // With one answer only, the second question is cancelled.
    answers = QStringList{"Kept"};
    {
        QFile old(existing);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    exportColorObjects(nullptr, {boost::make_shared<OneFileExporter>("Proof", QStringList{".icc"})});
    EXPECT_EQ(asked, (QStringList{"Proof.icc", "Kept.icc"}));
    EXPECT_EQ(contentOf(existing), "old");
    EXPECT_EQ(QDir(answerFolder.path()).entryList(QDir::Files), QStringList{"Kept.icc"});
}

TEST_F(SingleExport, AFailedExportWarnsAndKeepsTheFileThatWasThere)
{
    const QString target = QDir(answerFolder.path()).filePath("out.icc");
    {
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    QString title, text;
    // The warning comes up once the export has reported back: look for it
    // until it is there.
    auto* watcher = new QTimer(qApp);
    QObject::connect(watcher, &QTimer::timeout, [&, watcher] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            title = box->windowTitle();
            text = box->text();
            // Deleted later and not at once, because this code runs inside the timer's own signal.
            watcher->deleteLater();
            box->accept();
        }
    });
    watcher->start(10);
    // The exporter writes half of its content, then reports failure with a reason, which the
    // warning must carry.
    exportColorObjects(nullptr, {boost::make_shared<OneFileExporter>("Proof", QStringList{".icc"}, true)});
    EXPECT_EQ(title, "CHROMAPLAN");
    EXPECT_EQ(text, "AN ERROR OCCURED DURING EXPORT: DISK FULL");
    // The half-written content has not touched the target: the old file is whole and nothing lies
    // beside it.
    EXPECT_EQ(contentOf(target), "old");
    EXPECT_EQ(QDir(answerFolder.path()).entryList(QDir::Files), QStringList{"out.icc"});
}

// The save dialog's folder takes no file: the warning names the file the
// user chose, its folder and the reason, not the export's private file.
TEST_F(SingleExport, AFolderThatTakesNoFileIsToldByTheChosenFileAndTheReason)
{
    const QString target = QDir(answerFolder.path()).filePath("out.icc");
    {
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    QString text;
    auto* watcher = new QTimer(qApp);
    QObject::connect(watcher, &QTimer::timeout, [&, watcher] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            text = box->text();
            watcher->deleteLater();
            box->accept();
        }
    });
    int error = 0;
    {
        // The folder is read-only only while this object lives, so the inner scope limits that to
        // the export. The error number is copied out because the expected text needs it
        // afterwards.
        const ReadOnlyFolder readOnly(answerFolder.path().toStdString());
        error = readOnly.errorNumber;
        if (error == 0) {
            // The timer has not been started, so it would never get to delete itself; the skip
            // below leaves the test at once.
            delete watcher;
            GTEST_SKIP() << "no folder can be made read-only here";
        }
        watcher->start(10);
        exportColorObjects(nullptr, {boost::make_shared<OneFileExporter>("Proof", QStringList{".icc"})});
    }
    EXPECT_EQ(text, "AN ERROR OCCURED DURING EXPORT: THE FILE out.icc COULD NOT BE WRITTEN IN THE FOLDER "
                        + answerFolder.path() + " (" + QString::fromLocal8Bit(std::strerror(error)) + ").");
    EXPECT_EQ(contentOf(target), "old");
    // Hidden files are listed too, so a working file with a hidden name would also be noticed.
    EXPECT_EQ(QDir(answerFolder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"out.icc"});
}

TEST(SeveralExports, UseTheLastFolderOrAskForOne)
{
    QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    QTemporaryDir last, chosen;
    // More than one exporter leads to the export dialog with a folder, where a single one leads to
    // the save dialog.
    const std::vector<AbstractExporterPtr> three = {boost::make_shared<OneFileExporter>("A", QStringList{".prc"}),
                                                    boost::make_shared<OneFileExporter>("B", QStringList{".prc"}),
                                                    boost::make_shared<OneFileExporter>("C", QStringList{".prc"})};
    int asked = 0;
    ExportDialog::setFolderChooser([&](QWidget*, const QString& caption, const QString&) {
        ++asked;
        EXPECT_EQ(caption, "SELECT THE PATH YOU WANT TO EXPORT TO");
        return chosen.path();
    });
    struct Case
    {
        std::string lastFolder;
        int asks;
        QString dialogFolder;
    };
    // An existing last folder is used without asking. An empty one and one that does not exist
    // both ask once and take the folder chosen.
    const Case cases[] = {
        {last.path().toStdString(), 0, last.path()},
        {"", 1, chosen.path()},
        {"/no/such/folder", 1, chosen.path()},
    };
    for (const Case& c : cases) {
        GeneralPreferences::instance()->setExportFolderPath(c.lastFolder);
        asked = 0;
        QString dialogFolder;
        int rows = -1;
        // Fires inside the export dialog's loop, while the call further down is still blocked, and
        // closes the dialog at its end.
        QTimer::singleShot(0, [&] {
            ExportDialog* dialog = ExportDialog::currentInstance();
            ASSERT_TRUE(dialog);
            dialogFolder = QString::fromStdString(dialog->folder());
            rows = dialog->exportModel()->rowCount();
            // A further export while the dialog is up joins it.
            exportColorObjects(nullptr, {boost::make_shared<OneFileExporter>("D", QStringList{".prc"})});
            // The three exporters listed first and the one added now make 4; no second dialog
            // opens for it.
            EXPECT_EQ(dialog->exportModel()->rowCount(), 4);
            dialog->reject();
        });
        exportColorObjects(nullptr, three);
        EXPECT_EQ(asked, c.asks) << c.lastFolder;
        EXPECT_EQ(dialogFolder, c.dialogFolder) << c.lastFolder;
        EXPECT_EQ(rows, 3);
    }
    // The folder chosen in the last case has replaced the missing one in the preferences.
    EXPECT_EQ(GeneralPreferences::instance()->exportFolderPath(), chosen.path().toStdString());

    // A cancelled folder choice opens nothing and keeps the setting.
    GeneralPreferences::instance()->setExportFolderPath("");
    // An empty path stands for a cancelled choice.
    ExportDialog::setFolderChooser([](QWidget*, const QString&, const QString&) { return QString(); });
    bool opened = false;
    QTimer::singleShot(0, [&] {
        if (ExportDialog* dialog = ExportDialog::currentInstance()) {
            opened = true;
            dialog->reject();
        }
    });
    exportColorObjects(nullptr, three);
    // With no dialog there was no event loop to run the queued timer. It has to fire here, while
    // the variable it refers to still exists and before the check.
    QApplication::processEvents();
    EXPECT_FALSE(opened);
    EXPECT_EQ(GeneralPreferences::instance()->exportFolderPath(), "");
    ExportDialog::setFolderChooser(nullptr);
}

namespace {

// Adds a colour object database model to the settings of the base fixture, which is set up first.
// If the model cannot be created, the assertion in SetUp keeps the test body from running.
class ConversionAfterImport : public ModelsTest::ColourSettingsTest
{
protected:
    void SetUp() override
    {
        ColourSettingsTest::SetUp();
        ASSERT_TRUE(createColorObjectDatabaseModel(true));
    }
};

} // namespace

TEST_F(ConversionAfterImport, OffersTheImportedStrategiesThatExist)
{
    // Names that match no stored strategy are left out: of three names with one unknown, 2 rows
    // remain. If none remains, as with an empty set or only an unknown name, no dialog opens and
    // the count stays at -1.
    struct Case
    {
        std::set<std::string> imported;
        int rows; // -1: no dialog
    };
    const Case cases[] = {
        {{}, -1},
        {{"No such strategy"}, -1},
        {{"Offset to Proof"}, 1},
        {{"Offset to Proof", "Spot to Proof", "No such strategy"}, 2},
    };
    for (const Case& c : cases) {
        int rows = -1;
        QTimer::singleShot(0, [&] {
            // The cast gives null when there is no modal widget or another kind of dialog, so the
            // timer does nothing in the cases without an offer.
            if (auto* dialog = dynamic_cast<ProofToDigitalConversionDialog*>(QApplication::activeModalWidget())) {
                rows = dialog->listModel()->rowCount();
                dialog->reject();
            }
        });
        offerDigitalConversion(nullptr, c.imported);
        // Runs the timer in the cases where no dialog did, before the row count it refers to goes
        // out of scope.
        QApplication::processEvents();
        EXPECT_EQ(rows, c.rows) << c.imported.size();
    }
    // Closing without converting removes nothing.
    EXPECT_TRUE(colorObjectDatabaseModel()->strategies()->findStrategy("Offset to Proof"));
}
