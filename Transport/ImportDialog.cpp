/*
 * Runs the import window, from listing archive files to importing, renaming and undoing them. Each
 * path becomes an importer in m_importBatch and a row in m_importModel; selecting a single row
 * loads its preview, and the import buttons lead through importRows, importItem and runImport, one
 * item at a time. All of this happens on the GUI thread, where runImport waits in a nested event
 * loop, so clicks and calls can arrive in the middle of an import. m_importing is the guard for
 * that: while it is set, closing is refused, new files are queued and the controls are locked. The
 * logging pane follows one progress at a time, attached before a step and detached after it.
 */
#include "ImportDialog.h"

#include "AppServices/PostedCalls.h"
#include "AppServices/SignalForwarding.h"
#include "ImportButtonWidget.h"
#include "ImportList.h"
#include "SignallerQObject.h"
#include "AppServices/ProgressSequence.h"
#include "Imported/UiExtrasShared/BusyIndicator.h"
#include "Models/StrategiesModel.h"
#include "Models/StrategyModel.h"
#include "Preferences/GeneralPreferences.h"
#include "View/ProgressDialog.h"
#include "View/ProgressQObject.h"
#include "View/TranslatedTexts.h"
#include "Widgets/ColumnDelegate.h"
#include "Widgets/ScopedConnection.h"
#include "Widgets/WarningWidget.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedLayout>
#include <QTabWidget>
#include <QTextEdit>
#include <QThread>
#include <QVBoxLayout>

#include <boost/make_shared.hpp>

#include <algorithm>
#include <functional>
#include <memory>

ProgressLoggingPane::ProgressLoggingPane(QWidget* parent) : QWidget(parent)
{
    m_text = new QTextEdit(this);
    m_text->setReadOnly(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(15, 15, 15, 15);
    layout->addWidget(m_text);
}

ProgressLoggingPane::~ProgressLoggingPane() { m_connection.reset(); }

void ProgressLoggingPane::clear() { m_text->clear(); }

QString ProgressLoggingPane::text() const { return m_text->toPlainText(); }

// Appends one message as UTF-8 text in the colour of its type; a type other than the three tested
// below stays grey. A line break is added only when the text lacks one, so "done" and "done\n"
// both take one line.
void ProgressLoggingPane::appendLog(int type, const std::string& text)
{
    QColor colour = Qt::gray;
    if (type == Progress::Information)
        colour = Qt::black;
    else if (type == Progress::Warning)
        colour = Qt::darkYellow;
    else if (type == Progress::Error)
        colour = Qt::red;
    QString line = QString::fromUtf8(text.c_str());
    if (!line.endsWith('\n'))
        line += '\n';
    // textCursor() returns a copy that is not set back on the widget, so moving it to the end
    // leaves the user's selection alone.
    QTextCursor cursor = m_text->textCursor();
    cursor.movePosition(QTextCursor::End);
    QTextCharFormat format;
    format.setForeground(colour);
    cursor.insertText(line, format);
}

// The old connection goes first, so the pane follows one progress at a time and null simply leaves
// it detached. The callers here attach before a step and pass null after it. Detaching stops new
// messages, but a line that a worker has already queued still arrives afterwards.
void ProgressLoggingPane::watchProgress(Progress* progress)
{
    m_connection.reset();
    // Every message of a chain is logged on its root, so a child progress
    // is watched there.
    if (progress)
        m_connection = makeScopedConnection(
            progress->root()->connectMessageLogged([this](Progress::LogMessageType type, const std::string& text) {
                // An import step logs on its worker thread; the text widget
                // is only touched on the GUI thread, in arrival order.
                if (QThread::currentThread() == thread())
                    appendLog(type, text);
                else
                    sigfwd::invokeMethod(
                        this, [this, type, text] { appendLog(type, text); }, Qt::QueuedConnection);
            }));
}

int ProgressLoggingPane::showLog(const std::vector<ImporterTaskResult::LogEntry>& log)
{
    clear();
    for (const auto& entry : log)
        appendLog(entry.type, entry.text);
    return int(log.size());
}

namespace {

// The dialog constructed last, or null; set in the constructor and cleared in the destructor.
ImportDialog* g_currentImportDialog = nullptr;
ImportDialog::FilesChooser g_filesChooser;

QStringList chooseFiles(QWidget* parent, const QString& caption, const QString& start, const QString& filter)
{
    if (g_filesChooser)
        return g_filesChooser(parent, caption, start, filter);
    return QFileDialog::getOpenFileNames(parent, caption, start, filter);
}

// Runs a synchronous step of renaming or undoing with a progress that
// carries its text; its dialog shows only when the step takes more than a
// second, and the step does not wait for it. Events flow on every update,
// so a second step asked for meanwhile is refused rather than run inside
// the first.
bool runWithProgress(QWidget* parent, const char* textKey, const std::function<bool(Progress*)>& step)
{
    // Shared by every caller, so a rename and a removal exclude each other as well. This is a
    // plain flag without locking and relies on all calls coming from the GUI thread.
    static bool running = false;
    if (running)
        return false;
    running = true;
    // Used as a scope guard: the deleter frees nothing, it only sets the flag back to false,
    // whether the step returns or throws. Being declared before the progress and its dialog, it is
    // released after both are gone.
    const std::unique_ptr<bool, void (*)(bool*)> done(&running, [](bool* flag) { *flag = false; });
    ProgressQObject progress(static_cast<QObject*>(nullptr));
    progress.setText(translateToQString(textKey).toUtf8().toStdString());
    // The dialog refers to the progress, so it is declared after it and destroyed before it.
    ProgressDialog dialog(&progress, parent);
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setProcessEvents(true);
    dialog.showAfterDelay(1000);
    // A refusal above also returns false, so callers can't tell it from a failed step by this
    // value alone; they look at the importer's own result for a message.
    return step(&progress);
}

} // namespace

void ImportDialog::setFilesChooser(FilesChooser chooser) { g_filesChooser = std::move(chooser); }

ImportDialog* ImportDialog::currentInstance() { return g_currentImportDialog; }

// The order matters here. The button bar, count label, batch and model must exist before addFiles,
// because it ends by refreshing all of them. The signals are connected after that, and the first
// row is selected last, so that this selection already reaches onSelectionChanged and brings up
// its details.
ImportDialog::ImportDialog(QWidget* parent, const QStringList& files) : QDialog(parent), m_files(files)
{
    g_currentImportDialog = this;
    m_countLabel = new QLabel(this);
    m_countLabel->setObjectName("FILES COUNT");
    setWindowTitle(translateToQString("IMPORT"));
    // Created without a parent; the dialog takes ownership when the bar is added to its layout
    // further down.
    m_buttonBar = new ImportButtonWidget;
    m_closeButton = new QPushButton(translateToQString("CLOSE"), this);
    m_closeButton->setObjectName("CLOSE");

    m_importList = new ImportList(this);
    m_importList->setObjectName("IMPORTABLES LIST VIEW");
    m_importList->setPointingCursorEnabled(true);

    m_detailsTabs = new QTabWidget(this);
    m_detailsTabs->setObjectName("DETAILS AND LOGGING");
    m_detailsTabs->setMinimumHeight(225);
    m_detailsHolder = new QWidget(m_detailsTabs);
    m_detailsLayout = new QVBoxLayout(m_detailsHolder);
    m_detailsLayout->setContentsMargins(0, 0, 0, 0);
    m_loggingPane = new ProgressLoggingPane(m_detailsTabs);
    m_detailsTabs->addTab(m_detailsHolder, translateToQString("DETAILS"));
    m_detailsTabs->addTab(m_loggingPane, translateToQString("LOGGING"));

    m_importBatch = ImportBatch::create(m_detailsHolder);
    m_importModel = boost::make_shared<ImportModel>();
    m_nameColumn = createNameImportColumnDelegate();
    m_nameColumn->setClickAreas({HotSpotInfo(0, QRect(), 0)});
    // The name column calls back into the dialog twice for an edit: validateItemName judges the
    // text, and renameItem carries it out.
    m_nameColumn->setEditValidator(
        [this](const QModelIndex& index, const QVariant& value) { return validateItemName(index, value); });
    m_nameColumn->setDataSetter(
        [this](const QModelIndex& index, const QVariant& value) { return renameItem(index, value); });
    m_importModel->setColumns({createFileImportColumnDelegate(), createTypeImportExportColumnDelegate(), m_nameColumn,
                               createPushProgressImportColumnDelegate()});
    m_importList->setModel(m_importModel);

    addFiles(m_files);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(translateToQString("FILES:"), this), 0, Qt::AlignLeft);
    layout->addWidget(m_importList, 1);
    layout->addWidget(m_buttonBar, 0);
    layout->addWidget(m_detailsTabs, 1);
    auto* bottom = new QWidget(this);
    auto* bottomLayout = new QHBoxLayout(bottom);
    bottomLayout->setContentsMargins(0, 0, 0, 0);
    bottomLayout->addWidget(m_countLabel);
    bottomLayout->addStretch();
    bottomLayout->addWidget(m_closeButton);
    layout->addWidget(bottom);

    connectSignals();
    m_importList->fitWidthToColumns(0);
    adjustSize();
    updateImportAllButton();
    // Disabled until something is selected; the selectRows call below enables it again through
    // onSelectionChanged when there is a first row.
    m_buttonBar->importSelectionButton->setEnabled(false);
    updateFilesLabel();
    if (m_importModel->rowCount() > 0)
        selectRows({0});
}

std::vector<boost::shared_ptr<StrategyModel>> ImportDialog::importedClassicStrategies() const
{
    std::vector<boost::shared_ptr<StrategyModel>> strategies;
    for (const std::string& name : m_importBatch->importedStrategyNames())
        if (StrategyModelPtr strategy = findStrategyByName(name))
            strategies.push_back(strategy);
    return strategies;
}

ImportDialog::~ImportDialog()
{
    // Cleared only if it still points here. If dialog A is followed by dialog B and A is destroyed
    // first, B stays the current instance.
    if (g_currentImportDialog == this)
        g_currentImportDialog = nullptr;
}

// Must run after the list has its model, since the selection model connected here belongs to that
// model.
void ImportDialog::connectSignals()
{
    sigfwd::connect(m_closeButton, &QPushButton::clicked, this, [this] { accept(); });
    sigfwd::connect(m_importList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                    [this] { onSelectionChanged(); });
    sigfwd::connect(m_buttonBar->importAllButton, &QPushButton::clicked, this, [this] { importAll(); });
    sigfwd::connect(m_buttonBar->importSelectionButton, &QPushButton::clicked, this, [this] { importSelection(); });
    sigfwd::connect(m_buttonBar->cancelButton, &QPushButton::clicked, this, [this] { cancelImport(); });
    m_buttonBar->plusMinusButton->plusClicked.connect([this] { addFilesFromDialog(); });
    m_buttonBar->plusMinusButton->minusClicked.connect([this] { removeSelectedFiles(); });
}

// Ignored during an import, because runImport is then still on the stack with references to this
// dialog and its items. The same holds for reject(), which is also where Escape and the window's
// close button end up.
void ImportDialog::accept()
{
    if (!m_importing)
        QDialog::accept();
}

void ImportDialog::reject()
{
    if (!m_importing)
        QDialog::reject();
}

// Callers use the result without testing it for null, so each row of the model has to hold an
// ImportItemModel and the row has to be in range.
ImportItemModel* ImportDialog::itemAt(int row) const
{
    return dynamic_cast<ImportItemModel*>(m_importModel->rawItemAt(row));
}

void ImportDialog::addFiles(const QStringList& paths)
{
    // Queuing keeps the row numbers and item pointers that importRows holds valid while it runs.
    // It adds the queued paths itself at its end, once m_importing is false again.
    if (m_importing) {
        m_pendingFiles += paths;
        return;
    }
    std::vector<ItemModelPtr> items;
    for (const QString& path : paths)
        items.push_back(createImportItemModel(m_importModel.get(), m_importList,
                                              m_importBatch->createImporterForArchive(path, false)));
    if (!items.empty())
        m_importModel->append(items);
    updateImportAllButton();
    updateFilesLabel();
    updateWarning();
}

QStringList chooseArchiveFiles(QWidget* parent, const QString& caption)
{
    GeneralPreferences* preferences = GeneralPreferences::instance();
    const QString filter = translateToQString("ALL FILES (*.*)") + ";;" + translateToQString("PARCELOR FILES (*.prc)")
                           + ";;" + translateToQString("ICC PROFILES (*.icc *.icm)");
    // The preference holds the folder as UTF-8, so it is converted on the way in and on the way
    // out.
    const QStringList chosen =
        chooseFiles(parent, caption, QString::fromUtf8(preferences->importFolderPath().c_str()), filter);
    if (!chosen.isEmpty()) {
        preferences->setImportFolderPath(QFileInfo(chosen.front()).absolutePath().toUtf8().toStdString());
        GeneralPreferences::save();
    }
    return chosen;
}

void ImportDialog::addFilesFromDialog()
{
    const QStringList chosen = chooseArchiveFiles(this, translateToQString("IMPORT"));
    if (!chosen.isEmpty())
        addFiles(chosen);
}

// A stable grouping: kind 0, then kind 2, then everything else, each group in the order given. For
// rows {0, 1, 2, 3} with the kinds {1, 2, 0, 2} the result is {2, 1, 3, 0}. No row is lost or
// doubled, as the last loop takes exactly the kinds that the first one leaves out.
std::vector<int> ImportDialog::orderForImport(const std::vector<int>& rows, const std::function<int(int)>& kindOfRow)
{
    std::vector<int> ordered;
    for (int kind : {0, 2})
        for (int row : rows)
            if (kindOfRow(row) == kind)
                ordered.push_back(row);
    for (int row : rows)
        if (kindOfRow(row) != 0 && kindOfRow(row) != 2)
            ordered.push_back(row);
    return ordered;
}

// The rows come in the selection model's order, which need not be ascending; code that needs the
// topmost row has to look for the minimum.
std::vector<int> ImportDialog::selectedRows() const
{
    std::vector<int> rows;
    for (const QModelIndex& index : m_importList->selectionModel()->selectedRows(0))
        rows.push_back(index.row());
    return rows;
}

// Replaces the selection through the selection model. Each change emits selectionChanged, so
// onSelectionChanged may run several times before this returns.
void ImportDialog::selectRows(const std::vector<int>& rows)
{
    QItemSelectionModel* selection = m_importList->selectionModel();
    selection->clearSelection();
    for (int row : rows)
        selection->select(m_importList->model()->index(row, 0),
                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// Leaves only Cancel usable during an import and brings the log to the front. Unlocking does not
// switch the tab back; importRows does that, and only when no import failed, so that after a
// failure the log stays in view.
void ImportDialog::setLocked(bool locked)
{
    m_importList->horizontalHeader()->setSectionsClickable(!locked);
    m_importList->setSelectionMode(locked ? QAbstractItemView::NoSelection : QAbstractItemView::ExtendedSelection);
    m_buttonBar->plusMinusButton->setEnabled(!locked);
    m_closeButton->setEnabled(!locked);
    m_buttonBar->importSelectionButton->setVisible(!locked);
    m_detailsTabs->setTabEnabled(0, !locked);
    if (locked)
        m_detailsTabs->setCurrentIndex(1);
}

void ImportDialog::importAll() { importRows(false); }

void ImportDialog::importSelection() { importRows(true); }

// Imports the selected rows or all of them, one after another, and returns only when the batch has
// ended. Events are handled meanwhile, so the name column is locked first and the selection is
// remembered, to be restored at the end.
void ImportDialog::importRows(bool selectionOnly)
{
    m_nameColumn->setEditingLocked(true);
    const std::vector<int> remembered = selectedRows();
    std::vector<int> rows;
    if (selectionOnly) {
        rows = remembered;
    } else {
        for (int row = 0; row < m_importModel->rowCount(); ++row)
            rows.push_back(row);
    }
    rows = orderForImport(rows, [this](int row) { return itemAt(row)->importer()->kind(); });
    std::vector<ImportItemModel*> batch;
    std::vector<double> weights;
    for (int row : rows) {
        ImportItemModel* item = itemAt(row);
        // For a selection only Ready items join. Importing everything also takes items that are
        // not Ready yet, since an earlier import in the batch can make a NotImportable one Ready.
        // With the states Ready, NotImportable and Imported, the first two join here, while a
        // selection of the same rows gives just the first.
        const bool joins =
            selectionOnly ? item->state() == ImportItemModel::Ready : item->state() != ImportItemModel::Imported;
        if (joins) {
            batch.push_back(item);
            weights.push_back(item->importer()->progressWeight());
        }
    }
    if (!batch.empty()) {
        m_importing = true;
        setLocked(true);
        // One weight per batch item, in the order of the batch, so that the single bar covers all
        // the imports.
        m_batchProgress = boost::make_shared<ProgressSequence>(weights, true);
        m_buttonBar->setProgress(m_batchProgress.get());
        m_buttonBar->busyIndicator->Stop();
        m_buttonBar->buttonStack->setCurrentWidget(m_buttonBar->cancelButton);
        bool allSucceeded = true;
        for (ImportItemModel* item : batch) {
            // The state is read again when the item's turn comes: in a full import, an item that
            // has not become Ready by now is passed over without counting as a failure.
            if (selectionOnly || item->state() == ImportItemModel::Ready) {
                m_batchProgress->beginStep(item->progress().get());
                if (!importItem(*item))
                    allSucceeded = false;
            }
            // The application's exit ended the wait: the rest is not for a
            // run that is ending.
            if (m_batchProgress->isCancelled() || m_endedByExit)
                break;
        }
        // Ends the last step while its item still exists, before the sequence itself is released.
        m_batchProgress->beginStep(nullptr);
        m_batchProgress.reset();
        m_buttonBar->setProgress(nullptr);
        m_buttonBar->busyIndicator->Stop();
        m_buttonBar->buttonStack->setCurrentWidget(m_buttonBar->importAllButton);
        if (allSucceeded)
            m_detailsTabs->setCurrentIndex(0);
        // Unlocking and reselecting happen while m_importing is still true. showDetails therefore
        // loads no archive and does not replace the live log with an importer's stored import log.
        setLocked(false);
        selectRows(remembered);
        onSelectionChanged();
        m_importing = false;
    }
    m_nameColumn->setEditingLocked(false);
    updateFilesLabel();
    updateWarning();
    if (!m_pendingFiles.isEmpty() && !m_endedByExit) {
        // Copied and cleared before the call, so the queue is empty when addFiles runs.
        // m_importing has to be false by now, or addFiles would only queue the same paths again.
        // When the application is exiting, the queue is left as it is.
        const QStringList pending = m_pendingFiles;
        m_pendingFiles.clear();
        addFiles(pending);
    }
}

// Wraps runImport with the logging: a separator and the file's path are written directly, then the
// item's progress is followed until the import has ended.
bool ImportDialog::importItem(ImportItemModel& item)
{
    m_loggingPane->appendLog(Progress::Information, std::string(64, '-'));
    m_loggingPane->appendLog(
        Progress::Information,
        translateToQString("IMPORTING FILE: %1").arg(item.importer()->archivePath()).toUtf8().toStdString());
    m_loggingPane->watchProgress(item.progress().get());
    const bool success = runImport(item);
    m_loggingPane->watchProgress(nullptr);
    updateFilesLabel();
    updateWarning();
    return success;
}

// Starts the importer and waits for its importFinished signal. An item that is not Ready is left
// untouched and gives false. Only the Failed state is set here at the end; on success this method
// leaves the state alone.
bool ImportDialog::runImport(ImportItemModel& item)
{
    bool success = false;
    if (item.state() == ImportItemModel::Ready) {
        item.setState(ImportItemModel::Importing);
        m_importList->viewport()->update();
        item.progress()->setValue(0);
        item.progress()->setText(std::string());
        const AbstractImporterPtr importer = item.importer();
        // A local loop instead of spinning: no processor time while waiting,
        // and the wait ends exactly with the import's completion. The dialog
        // is modal and locked but for its Cancel meanwhile.
        StepWait wait;
        // Connected before startImport, so that even a very quick import can't finish unnoticed.
        // The handler refers to locals; as the connection is declared after the wait, it is cut
        // before the wait is destroyed.
        boost::signals2::scoped_connection waitConnection = importer->importFinished.connect([&] {
            if (!importer->importResult() || !importer->importResult()->success)
                item.setState(ImportItemModel::Failed);
            wait.ended();
        });
        importer->startImport(item.progress().get());
        // A false return means that the wait ended without the import's completion. There may be
        // no result then, which is why it is tested for null below.
        if (!wait.wait())
            m_endedByExit = true;
        success = importer->importResult() && importer->importResult()->success;
        // An import can supply what other files in the batch were lacking. The importers are told
        // first and asked afterwards, and those that are now importable change from NotImportable
        // to Ready; other states are not touched. This is what lets importRows pick them up later
        // in the same run.
        m_importBatch->notifyOtherImporters(importer.get());
        for (int row = 0; row < m_importModel->rowCount(); ++row) {
            ImportItemModel* other = itemAt(row);
            if (other->state() == ImportItemModel::NotImportable && other->importer()->isImportable())
                other->setState(ImportItemModel::Ready);
        }
    }
    updateFilesLabel();
    updateWarning();
    return success;
}

// Only requests the end. It runs from within the event loop of runImport's wait, and importRows
// leaves its loop once the current import has returned. The cancelling page stays up until then.
// Without a running batch there is no progress, and nothing happens.
void ImportDialog::cancelImport()
{
    if (!m_batchProgress)
        return;
    m_batchProgress->cancel();
    m_buttonBar->busyIndicator->Start();
    m_buttonBar->buttonStack->setCurrentWidget(m_buttonBar->cancellingPage);
}

// Removes the selected rows and undoes the imports among them. The question is asked once for the
// whole selection. Answering No spares just the imported rows: with row 1 Imported and row 3
// Ready, only row 3 goes.
void ImportDialog::removeSelectedFiles()
{
    const std::vector<int> selected = selectedRows();
    const bool anyImported = std::any_of(selected.begin(), selected.end(),
                                         [this](int row) { return itemAt(row)->state() == ImportItemModel::Imported; });
    bool confirmed = false;
    if (anyImported)
        confirmed = QMessageBox::question(this, translateToQString("CHROMAPLAN"),
                                          translateToQString("ONE OR MORE OF THE SELECTED FILES HAS ALREADY BEEN "
                                                             "IMPORTED, AREA YOU SURE YOU WANT TO REMOVE THESE FILES?"),
                                          QMessageBox::Yes | QMessageBox::No)
                    == QMessageBox::Yes;
    std::vector<int> rows;
    for (int row : selected)
        if (!anyImported || confirmed || itemAt(row)->state() != ImportItemModel::Imported)
            rows.push_back(row);
    if (!rows.empty()) {
        m_loggingPane->clear();
        std::vector<ItemModelPtr> items;
        for (int row : rows) {
            ImportItemModel* item = itemAt(row);
            // Holding the items keeps them and their importers alive until the batch and the model
            // have both let go of them.
            items.push_back(m_importModel->at(row));
            m_loggingPane->watchProgress(item->progress().get());
            const bool removed = removeImportedItem(*item);
            m_loggingPane->watchProgress(nullptr);
            // removeImportedItem also returns false for an item that was not imported, so a
            // warning additionally needs an undo result to report.
            if (!removed && item->importer()->unimportResult())
                QMessageBox::warning(this, translateToQString("CHROMAPLAN"),
                                     translateToQString("THERE WAS AN ERROR REMOVING THE IMPORTED FILE: %1")
                                         .arg(item->importer()->unimportResult()->message),
                                     QMessageBox::Ok);
        }
        for (const ItemModelPtr& item : items)
            m_importBatch->removeImporter(static_cast<ImportItemModel*>(item.get())->importer());
        // The rows above the topmost removed one keep their numbers, so top - 1 still exists
        // afterwards. Removing rows {4, 2} gives top 2 and selects row 1; if row 0 was among them,
        // the new first row is selected, if there is one.
        const int top = *std::min_element(rows.begin(), rows.end());
        // Each item is looked up by identity, because every removal shifts the rows below it and
        // the numbers collected earlier no longer fit.
        for (const ItemModelPtr& item : items)
            for (int row = 0; row < m_importModel->size(); ++row)
                if (m_importModel->at(row) == item) {
                    m_importModel->removeAt(row);
                    break;
                }
        if (top >= 1)
            selectRows({top - 1});
        else if (m_importModel->rowCount() > 0)
            selectRows({0});
    }
    updateImportAllButton();
    updateFilesLabel();
    updateWarning();
}

bool ImportDialog::removeImportedItem(ImportItemModel& item)
{
    if (item.state() != ImportItemModel::Imported)
        return false;
    const AbstractImporterPtr importer = item.importer();
    const bool success = runWithProgress(this, "REMOVING IMPORTED ITEM...",
                                         [&](Progress* progress) { return importer->unimport(progress); });
    updateFilesLabel();
    updateWarning();
    return success;
}

// Returns 0 for an unchanged name without asking the importer, 1 for an index without an item, and
// otherwise whatever the importer's check gives.
int ImportDialog::validateItemName(const QModelIndex& index, const QVariant& value)
{
    ImportItemModel* item = importItemFromIndex(index);
    if (!item)
        return 1;
    const QString text = value.toString();
    if (text == item->importer()->importName())
        return 0;
    return item->importer()->checkImportName(text, this);
}

// Before the import a new name is only noted in the importer. After it, the imported object is
// renamed first and the importer's name follows only on success, so a failed rename leaves the old
// name in the list.
bool ImportDialog::renameItem(const QModelIndex& index, const QVariant& value)
{
    ImportItemModel* item = importItemFromIndex(index);
    if (!item)
        return false;
    const QString text = value.toString();
    const AbstractImporterPtr importer = item->importer();
    if (text == importer->importName())
        return true;
    if (item->state() == ImportItemModel::Imported) {
        const bool renamed = runWithProgress(this, "RENAMING IMPORTED ITEM...", [&](Progress* progress) {
            return importer->renameAfterImport(text, progress);
        });
        if (!renamed) {
            const QString message = importer->renameResult() ? importer->renameResult()->message : QString();
            QMessageBox::warning(this, translateToQString("CHROMAPLAN"),
                                 translateToQString("FAILED TO RENAME IMPORTED ITEM: %1").arg(message),
                                 QMessageBox::Ok);
            return false;
        }
    }
    importer->setImportName(text);
    return true;
}

// Takes ownership of the pane and deletes the previous one at once. Each call needs a newly made
// pane, since passing the current one would delete it before it is used; null leaves the details
// empty.
void ImportDialog::setDetails(QWidget* pane)
{
    if (m_detailsPane) {
        m_detailsLayout->removeWidget(m_detailsPane);
        delete m_detailsPane;
    }
    m_detailsPane = pane;
    if (pane) {
        pane->setParent(m_detailsHolder);
        m_detailsLayout->addWidget(pane);
    }
}

// Details are shown for exactly one selected row; none or several empty both the details and the
// log. Removing and importing need at least one row.
void ImportDialog::onSelectionChanged()
{
    const std::vector<int> rows = selectedRows();
    if (rows.size() == 1) {
        showDetails(*itemAt(rows.front())->importer());
    } else {
        m_loggingPane->clear();
        setDetails(nullptr);
    }
    m_buttonBar->plusMinusButton->setButtonEnabled(1, !rows.empty());
    m_buttonBar->importSelectionButton->setEnabled(!rows.empty());
}

// Picks the latest stage the importer has reached: the import's result, then the loaded preview,
// and otherwise the archive is loaded now, on its first showing. Loading runs synchronously and is
// logged live. During an import nothing is loaded, and the details stay empty.
void ImportDialog::showDetails(AbstractImporter& importer)
{
    if (importer.importResult()) {
        setDetails(importer.createImportPane());
        if (!m_importing)
            m_loggingPane->showLog(importer.importResult()->log);
    } else if (importer.loadResult()) {
        setDetails(importer.createPreviewPane());
        m_loggingPane->showLog(importer.loadResult()->log);
    } else if (!m_importing) {
        m_loggingPane->clear();
        ProgressQObject progress(static_cast<QObject*>(nullptr));
        m_loggingPane->watchProgress(&progress);
        importer.load(&progress);
        // The progress is a local object, so the pane lets go of it before it goes out of scope.
        m_loggingPane->watchProgress(nullptr);
        setDetails(importer.createPreviewPane());
    } else {
        setDetails(nullptr);
    }
}

void ImportDialog::updateImportAllButton()
{
    bool anyReady = false;
    for (int row = 0; row < m_importModel->rowCount(); ++row)
        anyReady = anyReady || itemAt(row)->state() == ImportItemModel::Ready;
    m_buttonBar->importAllButton->setEnabled(anyReady);
}

// Any imported file decides the wording before the total does: a single imported file reads as 1
// of 1 rather than as one file, and 2 imported out of 5 as 2 of 5.
void ImportDialog::updateFilesLabel()
{
    const int total = m_importModel->rowCount();
    int imported = 0;
    for (int row = 0; row < total; ++row)
        imported += itemAt(row)->state() == ImportItemModel::Imported ? 1 : 0;
    if (imported >= 1)
        m_countLabel->setText(translateToQString("%1 OF %2 FILES IMPORTED.").arg(imported).arg(total));
    else if (total == 0)
        m_countLabel->setText(translateToQString("NO FILES"));
    else if (total == 1)
        m_countLabel->setText(translateToQString("ONE FILE"));
    else
        m_countLabel->setText(translateToQString("%1 FILES").arg(total));
}

// Shows one warning at most, the last non-empty one in batch order: if the first and third
// importers have one, the third's is shown. An importer with an import result drops out, except
// for strategies, whose warning still counts after their import.
void ImportDialog::updateWarning()
{
    QString warning;
    for (std::size_t i = 0; i < m_importBatch->importerCount(); ++i) {
        const AbstractImporterPtr importer = m_importBatch->importerAt(i);
        // Strategy importers by their kind, not by a translated text that
        // another language might share with some other kind.
        const bool strategy = importer->kind() == 1;
        if (!importer->importResult() || strategy) {
            const QString text = importer->importWarning();
            if (!text.isEmpty())
                warning = text;
        }
    }
    m_buttonBar->warningWidget->setWarning(warning);
}
