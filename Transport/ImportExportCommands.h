// The main window's import and export commands and the module's start-up,
// which installs them and the explorers' export hooks.
#pragma once

#include "AbstractExporter.h"
#include "Controller/ImportExportService.h"

#include <boost/shared_ptr.hpp>

#include <set>
#include <string>
#include <vector>

class StrategyModel;

class TransportImportCommands : public ImportExportService
{
public:
    void importFiles(QWidget* mainWindow, const QStringList& files) override;
    void chooseFilesToImport(QWidget* mainWindow) override;
    bool canExportColorObject(const boost::shared_ptr<ColorObjectModel>& object, std::string& error) override;
    void exportColorObjects(QWidget* mainWindow,
                            const std::vector<boost::shared_ptr<ColorObjectModel>>& objects) override;
};

// Hands the exporters to the open export dialog; otherwise one object goes
// to a file chosen in a save dialog, several to the export dialog over the
// last export folder (asked for when there is none).
void exportColorObjects(QWidget* mainWindow, const std::vector<AbstractExporterPtr>& exporters);
// Offers to convert the named strategies, as an import brought them in, for
// digital printing; registers the strategies made and removes the classic
// ones the user let go (one that cannot be removed stays).
void offerDigitalConversion(QWidget* parent, const std::set<std::string>& strategyNames);
void offerDigitalConversion(QWidget* parent, const std::vector<boost::shared_ptr<StrategyModel>>& strategies);
