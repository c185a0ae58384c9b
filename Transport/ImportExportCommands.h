// The main window's import commands and the module's start-up, which
// installs them into the window controllers.
#pragma once

#include "Controller/ImportExportService.h"

#include <functional>

class TransportImportCommands : public ImportExportService
{
public:
    void importFiles(QWidget* mainWindow, const QStringList& files) override;
    void chooseFilesToImport(QWidget* mainWindow) override;

    // Test seam: the open-files dialog (parent, caption, start folder,
    // filter) -> chosen files. Null restores the real dialog.
    using FilesChooser = std::function<QStringList(QWidget*, const QString&, const QString&, const QString&)>;
    static void setFilesChooser(FilesChooser chooser);
};
