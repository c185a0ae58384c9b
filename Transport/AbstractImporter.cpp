/*
 * Drives the four operations of an importer through one pattern: beginOperation puts a fresh
 * result into the operation's slot, runStep calls the matching do... hook, and the after-hook
 * follows. The direct forms do this on the caller's thread and emit no ...Finished signal; the
 * start... forms run the hook on a worker and leave the rest to finishOnGuiThread. The stored
 * results are also the importer's state: a rename needs a successful import result, and the panes
 * are chosen from the load and import results. Unimport clears those three and keeps only its own.
 */
#include "AbstractImporter.h"

#include "ImportBatch.h"
#include "ImportPanes.h"
#include "SignallerQObject.h"
#include "AppServices/PathHelpers.h"
#include "View/ProgressQObject.h"
#include "View/TranslatedTexts.h"
#include "Widgets/ScopedConnection.h"

#include <QLabel>
#include <QMessageBox>

#include <boost/make_shared.hpp>

#include <exception>

AbstractImporter::AbstractImporter(ImportBatch* batch, const QString& archivePath)
    : m_batch(batch), m_archivePath(archivePath)
{}

AbstractImporter::~AbstractImporter() = default;

void AbstractImporter::setImportName(const QString& name)
{
    m_importName = name;
    // The hook comes after the assignment, so an override that calls importName() gets the new
    // name.
    doImportNameChanged(m_importName);
}

// Takes the file name out of the archive path, decodes it and lets the subclass make it unique
// among the batch's names of the same kind. Without a batch the list of names in use stays empty.
// Nothing is stored here; the name takes effect only through setImportName.
QString AbstractImporter::suggestedImportName() const
{
    std::vector<QString> namesInUse;
    if (m_batch)
        m_batch->namesOfKind(doKind(), namesInUse);
    std::string fileName;
    fileNameOfPath(m_archivePath.toStdString(), fileName);
    return doUniqueName(decodeIllegalFileNameCharacters(fileName), namesInUse);
}

int AbstractImporter::checkImportName(const QString& name, QWidget* parent)
{
    // The batch is asked first, so doValidateName is reached only by names that no other importer
    // of this kind in the batch has taken.
    if (m_batch && m_batch->isNameTakenByOther(this, doKind(), name)) {
        const auto answer = QMessageBox::warning(
            parent, translateToQString("MESSAGE"),
            translateToQString("THIS NAME IS ALREADY TAKEN. PLEASE CHOOSE ANOTHER NAME."), QMessageBox::Ok);
        // Both values reject the name, since only 0 accepts it.
        return answer == QMessageBox::Ok ? 1 : 2;
    }
    return doValidateName(name, parent);
}

// Returns a reference, so that beginOperation and the refused rename can replace the pointer in
// its slot. Unimport leaves the switch and shares the final return.
ImporterTaskResultPtr& AbstractImporter::resultSlot(Operation operation)
{
    switch (operation) {
    case Operation::Load: return m_loadResult;
    case Operation::Import: return m_importResult;
    case Operation::Rename: return m_renameResult;
    case Operation::Unimport: break;
    }
    return m_unimportResult;
}

ImporterTaskResultPtr AbstractImporter::beginOperation(Operation operation, Progress* progress)
{
    auto result = boost::make_shared<ImporterTaskResult>();
    // A run that still holds the previous result keeps it alive; the accessors give the new one
    // from here on.
    resultSlot(operation) = result;
    // Unimport collects no log, so it leaves m_logConnection untouched.
    if (operation == Operation::Unimport)
        return result;
    // The earlier connection goes first, so messages of this run cannot end up in the previous
    // run's log.
    m_logConnection.reset();
    if (progress) {
        // The entries arrive on the GUI thread (a ProgressQObject re-emits
        // there), so the log needs no lock.
        m_logConnection = makeScopedConnection(
            progress->connectMessageLogged([result](Progress::LogMessageType type, const std::string& text) {
                // The slot holds its own share of the result, so entries reach the log of the run
                // they belong to even if the member has been replaced.
                result->log.push_back({type, text});
            }));
    }
    return result;
}

// Only Rename uses newName; the other operations pass an empty string. Being noexcept, the method
// must catch whatever a hook throws, and the exception's text becomes the message of the failed
// result.
bool AbstractImporter::runStep(Operation operation, const QString& newName, Progress* progress,
                               QString& message) noexcept
{
    try {
        switch (operation) {
        case Operation::Load: return doLoad(progress, message);
        case Operation::Import: return doImport(progress, message);
        case Operation::Rename: return doRenameAfterImport(newName, progress, message);
        case Operation::Unimport: return doUnimport(progress, message);
        }
    } catch (const std::exception& e) {
        message = QString::fromUtf8(e.what());
    } catch (...) {
        message = translateToQString("UNKNOWN ERROR");
    }
    // Reached after a caught exception, which thus counts as a failed step.
    return false;
}

// A running import still has success false, and unimport drops the import result, so in both cases
// a rename is refused.
bool AbstractImporter::renameAllowed() const { return m_importResult && m_importResult->success; }

void AbstractImporter::finishOnGuiThread(Operation operation, const QString& newName)
{
    switch (operation) {
    case Operation::Load:
        // The log connection is dropped before the signal: a slot that starts the next operation
        // would otherwise have its new connection removed here. The import and rename cases keep
        // the same order.
        m_logConnection.reset();
        loadFinished();
        break;
    case Operation::Import:
        m_logConnection.reset();
        // Runs before the signal, so listeners find the subclass already updated. It also runs
        // after a failed import, so an override that cares must look at importResult().
        doAfterImport();
        importFinished();
        break;
    case Operation::Rename:
        m_logConnection.reset();
        // A refused rename left a result whose finished flag is false, and the hook is skipped for
        // it. A rename that ran and failed does get the hook.
        if (m_renameResult && m_renameResult->finished)
            doAfterRename(newName);
        renameFinished();
        break;
    case Operation::Unimport:
        // The earlier outcomes go before the hook and the signal, so both meet an importer that
        // has only its unimport outcome left.
        m_loadResult.reset();
        m_importResult.reset();
        m_renameResult.reset();
        doAfterUnimport();
        unimportFinished();
        break;
    }
}

bool AbstractImporter::load(Progress* progress)
{
    auto result = beginOperation(Operation::Load, progress);
    result->success = runStep(Operation::Load, QString(), progress, result->message);
    // A file that cannot be imported says why in its log too, where a user
    // looks for the reason of a row that cannot be imported.
    if (progress && !isImportable())
        progress->log(Progress::Error, archiveNotImportableText().toUtf8().toStdString());
    // Set after the log entry above, so a finished load already has its refusal logged.
    result->finished = true;
    // The connection has to last until here, or the refusal logged above would not be recorded.
    m_logConnection.reset();
    return result->success;
}

bool AbstractImporter::import(Progress* progress)
{
    auto result = beginOperation(Operation::Import, progress);
    result->success = runStep(Operation::Import, QString(), progress, result->message);
    result->finished = true;
    m_logConnection.reset();
    doAfterImport();
    return result->success;
}

bool AbstractImporter::renameAfterImport(const QString& newName, Progress* progress)
{
    if (!renameAllowed()) {
        // The refusal replaces any older rename outcome with an unfinished, unsuccessful one, and
        // the progress is still taken to 100 so that a caller's bar does not stay open.
        resultSlot(Operation::Rename) = boost::make_shared<ImporterTaskResult>();
        if (progress)
            progress->setValue(100);
        return false;
    }
    auto result = beginOperation(Operation::Rename, progress);
    result->success = runStep(Operation::Rename, newName, progress, result->message);
    result->finished = true;
    m_logConnection.reset();
    doAfterRename(newName);
    return result->success;
}

bool AbstractImporter::unimport(Progress* progress)
{
    auto result = beginOperation(Operation::Unimport, progress);
    result->success = runStep(Operation::Unimport, QString(), progress, result->message);
    result->finished = true;
    m_loadResult.reset();
    m_importResult.reset();
    m_renameResult.reset();
    doAfterUnimport();
    return result->success;
}

// Common path of the four start... methods. Everything up to the hand-over runs on the caller's
// thread; only runStep and the setting of the flags happen on the worker.
void AbstractImporter::startOperation(Operation operation, const QString& newName, ProgressQObject* progress)
{
    // The completion holds the importer, so a row removed meanwhile cannot
    // leave the worker with a dangling importer; it lets go on the GUI thread.
    boost::shared_ptr<AbstractImporter> self = shared_from_this();
    auto completion = [self, operation, newName] { self->finishOnGuiThread(operation, newName); };
    if (operation == Operation::Rename && !renameAllowed()) {
        resultSlot(Operation::Rename) = boost::make_shared<ImporterTaskResult>();
        if (progress)
            progress->setValue(100);
        // The empty job sends a refused rename the same way as a real one, so renameFinished still
        // arrives through the completion and not from inside this call.
        runOnWorkerThenOnGuiThread([] {}, completion);
        return;
    }
    // Done before the worker starts, so the result accessor already gives the new outcome while
    // the step runs.
    auto result = beginOperation(operation, progress);
    Progress* stepProgress = progress;
    AbstractImporter* importer = this;
    runOnWorkerThenOnGuiThread(
        [importer, result, operation, newName, stepProgress] {
            // The worker writes to its own share of the result, which stays valid even if the
            // member is reset meanwhile.
            result->success = importer->runStep(operation, newName, stepProgress, result->message);
            result->finished = true;
        },
        completion);
}

void AbstractImporter::startLoad(ProgressQObject* progress) { startOperation(Operation::Load, QString(), progress); }

void AbstractImporter::startImport(ProgressQObject* progress)
{
    startOperation(Operation::Import, QString(), progress);
}

void AbstractImporter::startRenameAfterImport(const QString& newName, ProgressQObject* progress)
{
    startOperation(Operation::Rename, newName, progress);
}

void AbstractImporter::startUnimport(ProgressQObject* progress)
{
    startOperation(Operation::Unimport, QString(), progress);
}

void AbstractImporter::reset()
{
    m_loadResult.reset();
    m_importResult.reset();
    m_unimportResult.reset();
    doReset();
}

QWidget* AbstractImporter::createPreviewPane()
{
    // Without a load outcome, as after reset or unimport, the caller gets an empty label instead
    // of null.
    if (!m_loadResult)
        return new QLabel;
    if (!m_loadResult->success)
        return new PreviewErrorPane(m_batch ? m_batch->parentWidget() : nullptr, m_loadResult->message);
    return doCreatePreviewPane(m_batch ? m_batch->parentWidget() : nullptr);
}

QWidget* AbstractImporter::createImportPane()
{
    // The finished flag is tested too, because success is also false while the import runs and
    // would bring up the error pane too early.
    if (!m_importResult || !m_importResult->finished)
        return new QLabel;
    if (!m_importResult->success)
        return new ImportErrorPane(m_batch ? m_batch->parentWidget() : nullptr, m_importResult->message);
    return doCreateImportPane(m_batch ? m_batch->parentWidget() : nullptr);
}

void AbstractImporter::doReset() {}
bool AbstractImporter::doIsImportable() const { return true; }
QString AbstractImporter::doNotImportableText() const { return translateToQString("ITEM CANNOT BE IMPORTED"); }
QPixmap AbstractImporter::doStatusPixmap() const { return QPixmap(":/status-new-16h.png"); }
QString AbstractImporter::doArchiveNotImportableText() const
{
    return translateToQString("THIS ARCHIVE CANNOT BE IMPORTED");
}
void AbstractImporter::doInitialize() {}
bool AbstractImporter::doMergesWithExisting() const { return false; }
QString AbstractImporter::doImportWarning() const { return QString(); }
QString AbstractImporter::doMergeText() const
{
    return translateToQString("THE ITEMS IN THIS ARCHIVE WILL BE MERGED WITH EXISTING ITEMS IN THE DATABASE.");
}
QString AbstractImporter::doMergedText() const
{
    return translateToQString("THE ITEMS IN THIS ARCHIVE HAVE BEEN MERGED WITH EXISTING ITEMS IN THE DATABASE.");
}
// For importers with nothing to read in advance: the load succeeds at once and takes its progress
// to 100, after which createPreviewPane can go on to doCreatePreviewPane.
bool AbstractImporter::doLoad(Progress* progress, QString&)
{
    if (progress)
        progress->setValue(100);
    return true;
}
double AbstractImporter::doProgressWeight() const { return 1.0; }
void AbstractImporter::doAfterOtherImport() {}
void AbstractImporter::doImportNameChanged(const QString&) {}
void AbstractImporter::doAfterImport() {}
void AbstractImporter::doAfterRename(const QString&) {}
void AbstractImporter::doAfterUnimport() {}
QWidget* AbstractImporter::doCreatePreviewPane(QWidget* parent) { return new NoPreviewAvailablePane(parent); }
