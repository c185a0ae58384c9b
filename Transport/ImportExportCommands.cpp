#include "ImportExportCommands.h"

#include "ColorObjectExporters.h"
#include "ExportDialog.h"
#include "ImportDialog.h"
#include "Imported/HueCoreShared/ArchiveTypes.h"
#include "InkBookImporter.h"
#include "LayoutImporter.h"
#include "ICCProfileImporter.h"
#include "ProfileImporter.h"
#include "StrategyImporter.h"
#include "InkBooks/InkBookExport.h"
#include "Layouts/LayoutsExplorerController.h"
#include "ModuleInitialisers.h"
#include "Models/InkBookModel.h"
#include "Preferences/GeneralPreferences.h"
#include "Strategies/StrategiesExplorerController.h"
#include "View/TranslatedTexts.h"
#include "View/ViewHelpers.h"

#include <QApplication>
#include <QDir>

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

bool TransportImportCommands::canExportColorObject(const boost::shared_ptr<ColorObjectModel>& object,
                                                   std::string& error)
{
    return createColorObjectExporter(object, error) != nullptr;
}

void TransportImportCommands::exportColorObjects(QWidget* mainWindow,
                                                 const std::vector<boost::shared_ptr<ColorObjectModel>>& objects)
{
    std::vector<AbstractExporterPtr> exporters;
    for (const boost::shared_ptr<ColorObjectModel>& object : objects) {
        std::string error;
        if (AbstractExporterPtr exporter = createColorObjectExporter(object, error))
            exporters.push_back(exporter);
    }
    if (!exporters.empty())
        exportWithDialog(mainWindow, exporters);
}

void exportWithDialog(QWidget* mainWindow, const std::vector<AbstractExporterPtr>& exporters)
{
    if (exporters.empty())
        return;
    if (ExportDialog* open = ExportDialog::currentInstance()) {
        open->addExporters(exporters);
        return;
    }
    std::string folder = GeneralPreferences::instance()->exportFolderPath();
    if (folder.empty())
        folder = QDir::homePath().toUtf8().toStdString();
    ExportDialog dialog(mainWindow, folder, exporters);
    dialog.exec();
}

namespace {

// The ink-book explorers hold their exporters without knowing their type.
class TransportInkBookExports : public InkBookExportService
{
public:
    std::shared_ptr<void> makeExporter(const boost::shared_ptr<InkBookModel>& book, std::string& error) override
    {
        AbstractExporterPtr exporter = createInkBookExporter(book, error);
        if (!exporter)
            return nullptr;
        return std::make_shared<AbstractExporterPtr>(exporter);
    }

    void exportAll(QWidget* window, const std::vector<std::shared_ptr<void>>& exporters) override
    {
        std::vector<AbstractExporterPtr> held;
        for (const std::shared_ptr<void>& exporter : exporters)
            if (exporter)
                held.push_back(*static_cast<AbstractExporterPtr*>(exporter.get()));
        exportWithDialog(window, held);
    }
};

void installExportHooks()
{
    registerInkBookExportService(std::make_shared<TransportInkBookExports>());
    LayoutsExplorerServices layouts = layoutsExplorerServices();
    layouts.createLayoutExporter = &createLayoutExporter;
    layouts.exportColorObjects = &exportWithDialog;
    setLayoutsExplorerServices(layouts);
    StrategyExportServices strategies;
    strategies.createStrategyExporter = &createStrategyExporter;
    strategies.exportColorObjects = &exportWithDialog;
    setStrategyExportServices(strategies);
}

void registerImporterKinds()
{
    // clang-format off
    static const struct { int code; AbstractImporterPtr (*make)(ImportBatch*, const QString&); } kKinds[] = {
        {TCMS::ArchiveInkBook,     &makeInkBookImporter},
        {TCMS::ArchiveChartLayout, &makeLayoutImporter},
        {TCMS::ArchiveProfile,     &makeProfileImporter},
        {TCMS::ArchiveIccProfile,  &makeICCProfileImporter},
    };
    // clang-format on
    for (const auto& kind : kKinds)
        registerArchiveImporter(kind.code, [make = kind.make](ImportBatch* batch, const QString& path,
                                                              const ArchiveDescription&) { return make(batch, path); });
    for (const int code :
         {TCMS::ArchiveClassicStrategy, TCMS::ArchiveExtendedGamutStrategy, TCMS::ArchiveDigitalStrategy})
        registerArchiveImporter(code, [](ImportBatch* batch, const QString& path, const ArchiveDescription& archive) {
            return makeStrategyImporter(batch, path, archive.kindText, archive.strategyKind);
        });
}

} // namespace

bool __ZQ_INITIALIZATION_FUNCTION_Chromaplan_Transport__()
{
    static bool initialised = false;
    if (initialised)
        return true;
    if (!__ZQ_INITIALIZATION_FUNCTION_Chromaplan_Controller__())
        return false;
    registerImportExportService(std::make_shared<TransportImportCommands>());
    installExportHooks();
    registerImporterKinds();
    initialised = true;
    return true;
}
