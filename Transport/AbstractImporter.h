// The base of every importer: one archive file, the name under which its
// object is created, and four operations (load, import, rename after import,
// unimport), each with an outcome that a new start replaces. The work runs
// in protected do... hooks; callers use the public operations only.
#pragma once

#include "AppServices/Progress.h"

#include <QPixmap>
#include <QString>

#include <boost/enable_shared_from_this.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/signals2/signal.hpp>

#include <atomic>
#include <string>
#include <vector>

class ImportBatch;
class ProgressQObject;
class ScopedConnection;
class QWidget;

// The outcome of one run of one operation, shared with its worker thread.
// The flags are atomic because the GUI may look at them while a worker runs.
struct ImporterTaskResult
{
    struct LogEntry
    {
        Progress::LogMessageType type;
        std::string text;
    };

    std::atomic<bool> finished{false};
    std::atomic<bool> success{false};
    QString message;
    std::vector<LogEntry> log;
};

using ImporterTaskResultPtr = boost::shared_ptr<ImporterTaskResult>;

class AbstractImporter : public boost::enable_shared_from_this<AbstractImporter>
{
public:
    AbstractImporter(ImportBatch* batch, const QString& archivePath);
    virtual ~AbstractImporter();
    AbstractImporter(const AbstractImporter&) = delete;
    AbstractImporter& operator=(const AbstractImporter&) = delete;

    // Emitted on the GUI thread when the worker-thread form completes.
    boost::signals2::signal<void()> loadFinished;
    boost::signals2::signal<void()> importFinished;
    boost::signals2::signal<void()> renameFinished;
    boost::signals2::signal<void()> unimportFinished;
    // A subclass emits it whenever isImportable may answer differently.
    boost::signals2::signal<void()> importabilityChanged;

    bool isImportable() const { return doIsImportable(); }
    QString notImportableText() const { return doNotImportableText(); }
    QPixmap statusPixmap() const { return doStatusPixmap(); }
    QString archiveNotImportableText() const { return doArchiveNotImportableText(); }
    bool mergesWithExisting() const { return doMergesWithExisting(); }
    QString importWarning() const { return doImportWarning(); }
    QString mergeText() const { return doMergeText(); }
    QString mergedText() const { return doMergedText(); }
    int kind() const { return doKind(); }
    QString kindText() const { return doKindText(); }
    QPixmap icon() const { return doIcon(); }
    double progressWeight() const { return doProgressWeight(); }
    void afterOtherImport() { doAfterOtherImport(); }

    ImportBatch* batch() const { return m_batch; }
    QString archivePath() const { return m_archivePath; }
    QString importName() const { return m_importName; }
    void setImportName(const QString& name);
    QString suggestedImportName() const;
    // 0 for an acceptable name; any other answer rejects it.
    int checkImportName(const QString& name, QWidget* parent);

    bool load(Progress* progress);
    bool import(Progress* progress);
    bool renameAfterImport(const QString& newName, Progress* progress);
    bool unimport(Progress* progress);

    // Worker-thread forms: they return at once; the matching ...Finished
    // signal follows on the GUI thread. The importer keeps itself alive
    // until then, so it must be held by a boost::shared_ptr.
    void startLoad(ProgressQObject* progress);
    void startImport(ProgressQObject* progress);
    void startRenameAfterImport(const QString& newName, ProgressQObject* progress);
    void startUnimport(ProgressQObject* progress);

    ImporterTaskResultPtr loadResult() const { return m_loadResult; }
    ImporterTaskResultPtr importResult() const { return m_importResult; }
    ImporterTaskResultPtr renameResult() const { return m_renameResult; }
    ImporterTaskResultPtr unimportResult() const { return m_unimportResult; }
    void reset();

    // The caller owns the pane.
    QWidget* createPreviewPane();
    QWidget* createImportPane();

protected:
    friend class ImportBatch;

    virtual void doReset();
    virtual bool doIsImportable() const;
    virtual QString doNotImportableText() const;
    virtual QPixmap doStatusPixmap() const;
    virtual QString doArchiveNotImportableText() const;
    virtual void doInitialize();
    virtual bool doMergesWithExisting() const;
    virtual QString doImportWarning() const;
    virtual QString doMergeText() const;
    virtual QString doMergedText() const;
    virtual int doValidateName(const QString& name, QWidget* parent) = 0;
    virtual QString doUniqueName(const std::string& baseName, const std::vector<QString>& namesInUse) const = 0;
    virtual int doKind() const = 0;
    virtual QString doKindText() const = 0;
    virtual QPixmap doIcon() const = 0;
    virtual bool doLoad(Progress* progress, QString& message);
    virtual double doProgressWeight() const;
    virtual void doAfterOtherImport();
    virtual void doImportNameChanged(const QString& name);
    virtual bool doImport(Progress* progress, QString& message) = 0;
    virtual void doAfterImport();
    virtual bool doRenameAfterImport(const QString& newName, Progress* progress, QString& message) = 0;
    virtual void doAfterRename(const QString& newName);
    virtual bool doUnimport(Progress* progress, QString& message) = 0;
    virtual void doAfterUnimport();
    virtual QWidget* doCreateImportPane(QWidget* parent) = 0;
    virtual QWidget* doCreatePreviewPane(QWidget* parent);

private:
    enum class Operation {
        Load,
        Import,
        Rename,
        Unimport
    };

    ImporterTaskResultPtr& resultSlot(Operation operation);
    ImporterTaskResultPtr beginOperation(Operation operation, Progress* progress);
    bool runStep(Operation operation, const QString& newName, Progress* progress, QString& message) noexcept;
    bool renameAllowed() const;
    void finishOnGuiThread(Operation operation, const QString& newName);
    void startOperation(Operation operation, const QString& newName, ProgressQObject* progress);

    ImportBatch* m_batch;
    const QString m_archivePath;
    QString m_importName;
    ImporterTaskResultPtr m_loadResult;
    ImporterTaskResultPtr m_importResult;
    ImporterTaskResultPtr m_renameResult;
    ImporterTaskResultPtr m_unimportResult;
    boost::shared_ptr<ScopedConnection> m_logConnection;
};

using AbstractImporterPtr = boost::shared_ptr<AbstractImporter>;
