// The main window's import and export commands and the module's start-up,
// which installs them and the explorers' export hooks.
#pragma once

#include "AbstractExporter.h"
#include "Controller/ImportExportService.h"

#include <vector>

class TransportImportCommands : public ImportExportService
{
public:
    void importFiles(QWidget* mainWindow, const QStringList& files) override;
    void chooseFilesToImport(QWidget* mainWindow) override;
    bool canExportColorObject(const boost::shared_ptr<ColorObjectModel>& object, std::string& error) override;
    void exportColorObjects(QWidget* mainWindow,
                            const std::vector<boost::shared_ptr<ColorObjectModel>>& objects) override;
};

// Hands the exporters to the open export dialog, or runs a new one over the
// export folder of the preferences.
void exportWithDialog(QWidget* mainWindow, const std::vector<AbstractExporterPtr>& exporters);
