#include "ImportExportCommands.h"

#include "ImportDialog.h"
#include "ModuleInitialisers.h"
#include "View/TranslatedTexts.h"
#include "View/ViewHelpers.h"

#include <QApplication>

extern "C" bool __ZQ_INITIALIZATION_FUNCTION_Chromaplan_Controller__();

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
    const QStringList files = chooseArchiveFiles(mainWindow, translateToQString("SELECT FILES TO IMPORT"));
    if (!files.isEmpty())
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
