// The base of every exporter: one colour object written into one archive
// file, on a worker thread, with an outcome that a new start replaces. The
// work runs in protected do... hooks; callers use the public operations.
#pragma once

#include <QPixmap>
#include <QString>
#include <QStringList>

#include <boost/enable_shared_from_this.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/signals2/signal.hpp>

#include <atomic>

class Progress;
class ProgressQObject;

// The flags are atomic because the GUI may look at them while a worker runs.
struct ExporterTaskResult
{
    std::atomic<bool> finished{false};
    std::atomic<bool> success{false};
    QString message;
    // The system's reason (errno) when the file could not be written; 0
    // when the export failed for another reason or did not fail.
    int systemError = 0;
};

using ExporterTaskResultPtr = boost::shared_ptr<ExporterTaskResult>;

class AbstractExporter : public boost::enable_shared_from_this<AbstractExporter>
{
public:
    AbstractExporter();
    virtual ~AbstractExporter();
    AbstractExporter(const AbstractExporter&) = delete;
    AbstractExporter& operator=(const AbstractExporter&) = delete;

    // Emitted on the GUI thread when a worker-thread export has completed.
    boost::signals2::signal<void()> exportFinished;

    QStringList fileExtensions() const { return doFileExtensions(); }
    QString fileFilter() const { return doFileFilter(); }
    double progressWeight() const { return doProgressWeight(); }
    bool isCancellable() const { return doIsCancellable(); }
    QString name() const { return doName(); }
    QPixmap icon() const { return doIcon(); }
    QString kindText() const { return doKindText(); }
    // What the exporter says when its file cannot be written, before the
    // file and the reason (empty when it has nothing of its own to say).
    QString writeFailureText() const { return doWriteFailureText(); }

    bool exportTo(const QString& path, Progress* progress);
    // Returns at once; exportFinished follows on the GUI thread. The
    // exporter keeps itself alive until then, so it must be held by a
    // boost::shared_ptr.
    void startExport(const QString& path, ProgressQObject* progress);
    ExporterTaskResultPtr exportResult() const { return m_result; }

protected:
    virtual QStringList doFileExtensions() const;
    virtual QString doFileFilter() const;
    virtual double doProgressWeight() const;
    virtual bool doIsCancellable() const;
    virtual QString doName() const = 0;
    virtual QPixmap doIcon() const = 0;
    virtual QString doKindText() const = 0;
    virtual QString doWriteFailureText() const;
    virtual bool doExport(const QString& path, Progress* progress, QString& message) = 0;
    // Called by doExport, on its thread, when the file could not be written.
    void setSystemError(int error);

private:
    bool runExport(const QString& path, Progress* progress, QString& message) noexcept;

    ExporterTaskResultPtr m_result;
};

using AbstractExporterPtr = boost::shared_ptr<AbstractExporter>;

// A suggested file name completed with the exporter's first extension (or
// ".prc" when it lists none), unless it already ends in one of them,
// compared without regard to case.
QString completeExportFileName(const QString& name, const QStringList& extensions);
