/*
 * Runs the doExport hook of a concrete exporter and leaves its outcome in a result object, either
 * directly (exportTo) or on a worker (startExport). Both put a fresh result into m_result before
 * the hook starts, because setSystemError writes through that member from inside doExport. The
 * finished flag is set last, so a reader that sees it set can also read the message and the error
 * number.
 */
#include "AbstractExporter.h"

#include "SignallerQObject.h"
#include "View/ProgressQObject.h"
#include "View/TranslatedTexts.h"

#include <boost/make_shared.hpp>

#include <exception>

AbstractExporter::AbstractExporter() = default;
AbstractExporter::~AbstractExporter() = default;

QStringList AbstractExporter::doFileExtensions() const { return {".prc"}; }
QString AbstractExporter::doFileFilter() const { return translateToQString("PARCELOR FILES (*.prc)"); }
double AbstractExporter::doProgressWeight() const { return 1.0; }
bool AbstractExporter::doIsCancellable() const { return false; }
QString AbstractExporter::doWriteFailureText() const { return QString(); }

void AbstractExporter::setSystemError(int error)
{
    // Before the first export there is no result, and the error is dropped.
    if (m_result)
        m_result->systemError = error;
}

// An exception that left this noexcept method would end the program, so both handlers turn it into
// a message and a false return.
bool AbstractExporter::runExport(const QString& path, Progress* progress, QString& message) noexcept
{
    try {
        return doExport(path, progress, message);
    } catch (const std::exception& e) {
        message = QString::fromUtf8(e.what());
    } catch (...) {
        message = translateToQString("UNKNOWN ERROR");
    }
    return false;
}

bool AbstractExporter::exportTo(const QString& path, Progress* progress)
{
    auto result = boost::make_shared<ExporterTaskResult>();
    m_result = result;
    result->success = runExport(path, progress, result->message);
    result->finished = true;
    return result->success;
}

void AbstractExporter::startExport(const QString& path, ProgressQObject* progress)
{
    auto result = boost::make_shared<ExporterTaskResult>();
    m_result = result;
    // The completion holds the exporter until it has run on the GUI thread,
    // so a row removed meanwhile cannot leave the worker with a dangling one.
    boost::shared_ptr<AbstractExporter> self = shared_from_this();
    AbstractExporter* exporter = this;
    Progress* stepProgress = progress;
    runOnWorkerThenOnGuiThread(
        [exporter, result, path, stepProgress] {
            // The worker shares ownership of the result, so a later start that replaces m_result
            // does not free the one written here.
            result->success = exporter->runExport(path, stepProgress, result->message);
            result->finished = true;
        },
        [self] { self->exportFinished(); });
}

// With {".icc", ".icm"}, "press.ICM" stays as it is, "press" becomes "press.icc" and "press.v2"
// becomes "press.v2.icc", since only listed endings count.
QString completeExportFileName(const QString& name, const QStringList& extensions)
{
    for (const QString& extension : extensions)
        if (name.endsWith(extension, Qt::CaseInsensitive))
            return name;
    return name + (extensions.isEmpty() ? QStringLiteral(".prc") : extensions.front());
}
