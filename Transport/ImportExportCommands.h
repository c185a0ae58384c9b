// The main window's import commands and the module's start-up, which
// installs them into the window controllers.
#pragma once

#include "Controller/ImportExportService.h"

class TransportImportCommands : public ImportExportService
{
public:
    void importFiles(QWidget* mainWindow, const QStringList& files) override;
    void chooseFilesToImport(QWidget* mainWindow) override;
};
