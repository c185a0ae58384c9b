#include "ImporterTestSupport.h"

#include "Controller/ImportExportService.h"
#include "Preferences/GeneralPreferences.h"
#include "Transport/ImportDialog.h"
#include "Transport/ImportExportCommands.h"
#include "Transport/ImportList.h"
#include "Transport/ModuleInitialisers.h"

#include <QApplication>
#include <QDialog>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

QString archive(int code) { return testDataPath(QString::asprintf("archive-%02d.prc", code).toUtf8().constData()); }

// Closes the import dialog once it is up and notes how many rows it had.
void closeImportDialogNoting(int* rows)
{
    QTimer::singleShot(0, [rows] {
        ImportDialog* dialog = ImportDialog::currentInstance();
        ASSERT_TRUE(dialog);
        *rows = dialog->importModel()->rowCount();
        dialog->reject();
    });
}

} // namespace

TEST(ImportCommands, ChosenFilesOpenTheDialogAndKeepTheirFolder)
{
    QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    FakeImporterKinds kinds;
    TransportImportCommands commands;
    QString caption, filter;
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
    EXPECT_EQ(QString::fromStdString(GeneralPreferences::instance()->importFolderPath()),
              QString::fromUtf8(ZQ_TEST_DATA_DIR));

    // A cancelled choice changes nothing.
    GeneralPreferences::instance()->setImportFolderPath("/unchanged");
    ImportDialog::setFilesChooser(
        [](QWidget*, const QString&, const QString&, const QString&) { return QStringList(); });
    commands.chooseFilesToImport(nullptr);
    ImportDialog::setFilesChooser(nullptr);
    EXPECT_EQ(GeneralPreferences::instance()->importFolderPath(), "/unchanged");
}

TEST(ImportCommands, FilesJoinAnOpenDialogAndAreDroppedUnderAnotherModal)
{
    FakeImporterKinds kinds;
    TransportImportCommands commands;
    {
        ImportDialog open(nullptr, {archive(4)});
        commands.importFiles(nullptr, {archive(16)});
        EXPECT_EQ(open.importModel()->rowCount(), 2);
    }
    QDialog other;
    bool dropped = false;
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
    ASSERT_TRUE(__ZQ_INITIALIZATION_FUNCTION_Chromaplan_Transport__());
    EXPECT_TRUE(dynamic_cast<TransportImportCommands*>(importExportService()));
}
