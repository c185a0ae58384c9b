/*
 * Runs the program's import and export commands and plugs them into the services that other
 * modules call. An import goes through a single ImportDialog, and the classic strategies it
 * brought in are then offered for digital conversion. An export turns colour objects into
 * exporters, which go to an export dialog that is already open, to a save dialog when there is
 * one, or to a new export dialog when there are several. The start-up function at the end must run
 * first: it registers the command service, the explorers' export hooks and the importer factory of
 * each archive kind.
 */
#include "ImportExportCommands.h"

#include "ColorObjectExporters.h"
#include "ExportDialog.h"
#include "ImportBatch.h"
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
#include "AppServices/PathHelpers.h"
#include "Controller/ContextArea.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/InkBookModel.h"
#include "Models/StrategiesModel.h"
#include "Models/StrategyModel.h"
#include "Preferences/GeneralPreferences.h"
#include "Strategies/ProofToDigitalConversionDialog.h"
#include "Strategies/StrategiesExplorerController.h"
#include "View/ProgressDialog.h"
#include "View/ProgressQObject.h"
#include "View/SaveFileNames.h"
#include "View/TranslatedTexts.h"
#include "View/ViewHelpers.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>

#include <boost/make_shared.hpp>

extern "C" bool __ZQ_INITIALIZATION_FUNCTION_Chromaplan_Controller__();

void TransportImportCommands::importFiles(QWidget* mainWindow, const QStringList& files)
{
    if (mainWindow)
        bringWindowToFront(mainWindow, true);
    // This test has to come before the one for a modal widget: a dialog run with exec() is modal
    // itself, so later files would be dropped instead of joining its list. The conversion offer is
    // left to the call that opened the dialog, which is still waiting in exec().
    if (ImportDialog* open = ImportDialog::currentInstance()) {
        open->addFiles(files);
        return;
    }
    // Files that come in while another dialog holds the program are dropped.
    if (QApplication::activeModalWidget())
        return;
    std::vector<StrategyModelPtr> imported;
    {
        // The inner scope destroys the import dialog before the conversion dialog opens. The
        // strategies outlive it because the outer vector shares their ownership.
        ImportDialog dialog(mainWindow, files);
        dialog.exec();
        imported = dialog.importedClassicStrategies();
    }
    // The conversion is about what the context on screen shows: it opens
    // over that context's page.
    QWidget* parent = mainWindow;
    // findChild searches the whole widget tree below the window. Without a window, a context area
    // or a current page, the main window stays the parent.
    if (const ContextArea* area = mainWindow ? mainWindow->findChild<ContextArea*>() : nullptr)
        if (QWidget* page = area->currentWidget())
            parent = page;
    offerDigitalConversion(parent, imported);
}

// Looks the names up and passes the models found to the overload below. A name without a strategy
// is skipped, and the set keeps a name from being offered twice.
void offerDigitalConversion(QWidget* parent, const std::set<std::string>& strategyNames)
{
    std::vector<StrategyModelPtr> strategies;
    for (const std::string& name : strategyNames)
        if (const StrategyModelPtr strategy = findStrategyByName(name))
            strategies.push_back(strategy);
    offerDigitalConversion(parent, strategies);
}

// Shows the conversion dialog for the given strategies, then applies its two results: the new
// strategies are refreshed in the database model, and the classic ones given up are removed. With
// no database, no strategies model or an empty list it returns before a dialog appears.
void offerDigitalConversion(QWidget* parent, const std::vector<StrategyModelPtr>& imported)
{
    const ColorObjectDatabaseModelPtr& database = colorObjectDatabaseModel();
    if (!database || !database->strategies())
        return;
    // The dialog takes base class pointers. A vector of derived pointers does not convert to that
    // type, so the elements are converted one by one.
    const std::vector<ColorObjectModelPtr> strategies(imported.begin(), imported.end());
    if (strategies.empty())
        return;

    std::vector<std::string> created;
    std::vector<ColorObjectModelPtr> toRemove;
    {
        ProofToDigitalConversionDialog dialog(parent, strategies);
        dialog.exec();
        created = dialog.targetStrategyNames();
        toRemove = dialog.classicStrategiesToRemove();
    }
    for (const std::string& name : created)
        database->strategies()->refreshStrategy(name);
    for (const ColorObjectModelPtr& object : toRemove) {
        // The dialog returns plain colour objects, while removal is called on a strategy. A null
        // pointer or an object of another type fails the cast and is skipped.
        const StrategyModelPtr strategy = boost::dynamic_pointer_cast<StrategyModel>(object);
        if (!strategy)
            continue;
        // A strategy that cannot go stays; the others still follow.
        try {
            strategy->remove(true);
        } catch (const std::exception&) {
        }
    }
}

void TransportImportCommands::chooseFilesToImport(QWidget* mainWindow)
{
    const QStringList files = chooseArchiveFiles(mainWindow, translateToQString("SELECT FILES TO IMPORT"));
    if (!files.isEmpty())
        importFiles(mainWindow, files);
}

// Answers by building an exporter and throwing it away. The export itself uses the same factory,
// so both apply the same conditions; the factory receives error to report why it refused.
bool TransportImportCommands::canExportColorObject(const boost::shared_ptr<ColorObjectModel>& object,
                                                   std::string& error)
{
    return createColorObjectExporter(object, error) != nullptr;
}

// Objects that get no exporter are left out without a message. The number that remains decides the
// dialog: of three objects with one refused, two go to the export dialog; with two refused, the
// last one goes to a save dialog. The leading :: on the final call is needed because this method
// hides the free function of the same name.
void TransportImportCommands::exportColorObjects(QWidget* mainWindow,
                                                 const std::vector<boost::shared_ptr<ColorObjectModel>>& objects)
{
    std::vector<AbstractExporterPtr> exporters;
    for (const boost::shared_ptr<ColorObjectModel>& object : objects) {
        std::string error;
        if (AbstractExporterPtr exporter = createColorObjectExporter(object, error))
            exporters.push_back(exporter);
    }
    ::exportColorObjects(mainWindow, exporters);
}

namespace {

void exportOne(QWidget* mainWindow, const AbstractExporterPtr& exporter)
{
    GeneralPreferences* preferences = GeneralPreferences::instance();
    // A bare name would be proposed in the folder the program was started
    // from: the file goes to the last export's folder, else a user folder.
    const QString folder = existingUserFolder(QString::fromUtf8(preferences->exportFolderPath().c_str()));
    const QString fileName = completeExportFileName(
        QString::fromUtf8(encodeIllegalFileNameCharacters(exporter->name().toUtf8().toStdString()).c_str()),
        exporter->fileExtensions());
    const QString proposed = QDir(folder).absoluteFilePath(fileName);
    // The save dialog writes a typed name as it stands, so the file gets the
    // exporter's extension here. A completed name that would replace a file
    // goes back to the dialog, which asks before it replaces one.
    QString offered = proposed;
    QString target;
    // Example: "book" is typed and completed to a name that already exists. The completed name
    // differs from the typed one, so it is offered again; once the dialog returns it unchanged,
    // target equals chosen and the loop ends. A completed name that does not exist yet is taken at
    // once.
    for (;;) {
        const QString chosen = getSaveFileNameWithValidName(mainWindow, translateToQString("EXPORT AS"), offered,
                                                            exporter->fileFilter(), nullptr);
        // An empty name means that nothing was chosen. The remembered export folder has not been
        // touched at this point.
        if (chosen.isEmpty())
            return;
        target = completeExportFileName(chosen, exporter->fileExtensions());
        if (target == chosen || !QFileInfo::exists(target))
            break;
        offered = target;
    }
    // The folder is remembered before the export runs, so it is kept even when the export fails.
    preferences->setExportFolderPath(QFileInfo(target).absolutePath().toUtf8().toStdString());
    GeneralPreferences::save();

    // The progress object lives on the stack and has no parent. It must be declared before the
    // dialog, which holds its address and is therefore destroyed first.
    ProgressQObject progress(static_cast<QObject*>(nullptr));
    progress.setText(translateToQString("EXPORTING ITEM: %1").arg(exporter->name()).toUtf8().toStdString());
    ProgressDialog dialog(&progress, translateToQString("EXPORTING ITEMS"),
                          exporter->isCancellable() ? translateToQString("CANCEL") : QString(), mainWindow);
    // Qt applies a change of modality only to a hidden window, so it is set before show().
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    const ExporterTaskResultPtr result = exportReplacingFile(exporter, target, &progress);
    dialog.closeFinished();
    // Only an export that ran to its end and failed is reported. A missing result or an unfinished
    // one closes without a message.
    if (result && result->finished && !result->success)
        QMessageBox::warning(mainWindow, translateToQString("CHROMAPLAN"),
                             translateToQString("AN ERROR OCCURED DURING EXPORT: %1").arg(result->message),
                             QMessageBox::Ok);
}

} // namespace

void exportColorObjects(QWidget* mainWindow, const std::vector<AbstractExporterPtr>& exporters)
{
    if (mainWindow)
        bringWindowToFront(mainWindow, false);
    // An open export dialog takes the exporters before their number is looked at, so even a single
    // one joins its list instead of asking for a file name.
    if (ExportDialog* open = ExportDialog::currentInstance()) {
        open->addExporters(exporters);
        return;
    }
    if (exporters.empty())
        return;
    if (exporters.size() == 1) {
        exportOne(mainWindow, exporters.front());
        return;
    }
    GeneralPreferences* preferences = GeneralPreferences::instance();
    QString folder = QString::fromUtf8(preferences->exportFolderPath().c_str());
    // The empty test is needed beside exists(): QDir treats an empty path as the current
    // directory, which would pass as a valid folder. A remembered folder that has since
    // disappeared is asked for again.
    if (folder.isEmpty() || !QDir(folder).exists()) {
        folder = chooseExportFolder(mainWindow, translateToQString("SELECT THE PATH YOU WANT TO EXPORT TO"), QString());
        if (folder.isEmpty())
            return;
        preferences->setExportFolderPath(folder.toUtf8().toStdString());
        GeneralPreferences::save();
    }
    ExportDialog dialog(mainWindow, folder.toUtf8().toStdString(), exporters);
    dialog.exec();
}

namespace {

// The ink-book explorers hold their exporters without knowing their type.
class TransportInkBookExports : public InkBookExportService
{
public:
    boost::shared_ptr<void> makeExporter(const boost::shared_ptr<InkBookModel>& book, std::string& error) override
    {
        AbstractExporterPtr exporter = createInkBookExporter(book, &error);
        if (!exporter)
            return nullptr;
        // The handle is a shared pointer to a heap copy of the exporter pointer, not to the
        // exporter. exportAll casts it back to exactly AbstractExporterPtr*, so the two methods
        // must change together.
        return boost::make_shared<AbstractExporterPtr>(exporter);
    }

    // Accepts only handles made by makeExporter, since the cast from void cannot check the type.
    // Null handles are skipped.
    void exportAll(QWidget* window, const std::vector<boost::shared_ptr<void>>& exporters) override
    {
        std::vector<AbstractExporterPtr> held;
        for (const boost::shared_ptr<void>& exporter : exporters)
            if (exporter)
                held.push_back(*static_cast<AbstractExporterPtr*>(exporter.get()));
        exportColorObjects(window, held);
    }
};

void installExportHooks()
{
    registerInkBookExportService(boost::make_shared<TransportInkBookExports>());
    // The layout services are read, changed in two fields and written back, so that their other
    // fields keep what was installed before. The strategy services below start from a fresh
    // structure.
    LayoutsExplorerServices layouts = layoutsExplorerServices();
    layouts.createLayoutExporter = [](const boost::shared_ptr<ColorObjectModel>& layout, std::string& error) {
        return createLayoutExporter(layout, &error);
    };
    layouts.exportColorObjects = &exportColorObjects;
    setLayoutsExplorerServices(layouts);
    StrategyExportServices strategies;
    strategies.createStrategyExporter = [](const boost::shared_ptr<ColorObjectModel>& strategy, std::string& error) {
        return createStrategyExporter(strategy, &error);
    };
    strategies.exportColorObjects = &exportColorObjects;
    setStrategyExportServices(strategies);
}

// Tells the import which factory builds the importer for each archive kind. The factories in the
// table need only batch and path, so a small wrapper drops the archive description; it captures
// the function pointer by value because it outlives the loop.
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
    // The three strategy kinds share one factory, which also needs the kind text and strategy kind
    // from the archive description.
    for (const int code :
         {TCMS::ArchiveClassicStrategy, TCMS::ArchiveExtendedGamutStrategy, TCMS::ArchiveDigitalStrategy})
        registerArchiveImporter(code, [](ImportBatch* batch, const QString& path, const ArchiveDescription& archive) {
            return makeStrategyImporter(batch, path, archive.kindText, archive.strategyKind);
        });
}

} // namespace

bool ZQ_INITIALIZATION_FUNCTION_Chromaplan_Transport()
{
    static bool initialised = false;
    if (initialised)
        return true;
    // The controller module has to be up before anything is registered. If it fails, the flag
    // stays false and a later call tries again; after a success, further calls return true without
    // registering twice.
    if (!__ZQ_INITIALIZATION_FUNCTION_Chromaplan_Controller__())
        return false;
    registerImportExportService(boost::make_shared<TransportImportCommands>());
    installExportHooks();
    registerImporterKinds();
    initialised = true;
    return true;
}
