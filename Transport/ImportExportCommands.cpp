#include "ImportExportCommands.h"

#include "ImportDialog.h"
#include "ModuleInitialisers.h"
#include "Preferences/GeneralPreferences.h"
#include "View/TranslatedTexts.h"
#include "View/ViewHelpers.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>

extern "C" bool __ZQ_INITIALIZATION_FUNCTION_Chromaplan_Controller__();

namespace {
TransportImportCommands::FilesChooser g_filesChooser;
}

void TransportImportCommands::setFilesChooser(FilesChooser chooser) { g_filesChooser = std::move(chooser); }

void TransportImportCommands::importFiles(QWidget* mainWindow, const QStringList& files)
{
    if (mainWindow)
        bringWindowToFront(mainWindow, true);
    if (ImportDialog* open = ImportDialog::currentInstance()) {
        open->addFiles(files);
        return;
    }
    // Files that come in while another dialog holds the program are dropped.
    if (QApplication::activeModalWidget())
        return;
    ImportDialog dialog(mainWindow, files);
    dialog.exec();
}

void TransportImportCommands::chooseFilesToImport(QWidget* mainWindow)
{
    GeneralPreferences* preferences = GeneralPreferences::instance();
    const QString caption = translateToQString("SELECT FILES TO IMPORT");
    const QString start = QString::fromUtf8(preferences->importFolderPath().c_str());
    const QString filter = translateToQString("ALL FILES (*.*)") + ";;" + translateToQString("PARCELOR FILES (*.prc)")
                           + ";;" + translateToQString("ICC PROFILES (*.icc *.icm)");
    const QStringList files = g_filesChooser ? g_filesChooser(mainWindow, caption, start, filter)
                                             : QFileDialog::getOpenFileNames(mainWindow, caption, start, filter);
    if (files.isEmpty())
        return;
    preferences->setImportFolderPath(QFileInfo(files.front()).absolutePath().toUtf8().toStdString());
    GeneralPreferences::save();
    importFiles(mainWindow, files);
}

bool __ZQ_INITIALIZATION_FUNCTION_Chromaplan_Transport__()
{
    static bool initialised = false;
    if (initialised)
        return true;
    if (!__ZQ_INITIALIZATION_FUNCTION_Chromaplan_Controller__())
        return false;
    registerImportExportService(std::make_shared<TransportImportCommands>());
    initialised = true;
    return true;
}
