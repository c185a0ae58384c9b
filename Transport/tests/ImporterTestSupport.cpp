/*
 * Gives the importer tests a fake importer with adjustable behaviour, registers it for a set of
 * archive codes, and adds helpers for waiting, data paths and ink books. Import, rename and
 * unimport of the fake all run the same step, whose outcome is set through fields beforehand. The
 * registration lasts as long as the FakeImporterKinds object that made it.
 */
#include "ImporterTestSupport.h"

#include "AppServices/tests/EventLoop.h"
#include "Imported/HueCoreShared/InkBooks.h"
#include "Transport/DummyImporter.h"

#include <QCoreApplication>
#include <QLabel>

#include <boost/make_shared.hpp>

#include <stdexcept>
#include <string>

FakeImporter::FakeImporter(ImportBatch* batch, const QString& path, int kind)
    : AbstractImporter(batch, path), kindValue(kind)
{}

void FakeImporter::setImportable(bool value)
{
    // Stored before the notice goes out, so that a listener asking again sees the new value.
    importable = value;
    importabilityChanged();
}

QString FakeImporter::doUniqueName(const std::string& baseName, const std::vector<QString>& namesInUse) const
{
    return uniqueNameAmong(QString::fromStdString(baseName), namesInUse);
}

QPixmap FakeImporter::doIcon() const
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::blue);
    return pixmap;
}

// Logs two messages, runs the hook, then throws or finishes. A throw leaves the progress short of
// 100 and message untouched; a false stepAnswer still sets 100 and fills message with failureText.
bool FakeImporter::step(Progress* progress, QString& message)
{
    stepThread = QThread::currentThread();
    if (progress) {
        progress->log(Progress::Information, "first");
        progress->log(Progress::Warning, "second");
    }
    if (duringStep)
        duringStep();
    if (throwInStep)
        throw std::runtime_error("thrown from the step");
    if (progress)
        progress->setValue(100);
    if (!stepAnswer)
        message = failureText;
    return stepAnswer;
}

bool FakeImporter::doImport(Progress* progress, QString& message) { return step(progress, message); }

void FakeImporter::doAfterImport()
{
    ++afterImportCalls;
    // Kept apart from stepThread, so that a test can compare the two threads.
    afterImportThread = QThread::currentThread();
}

bool FakeImporter::doRenameAfterImport(const QString&, Progress* progress, QString& message)
{
    return step(progress, message);
}

bool FakeImporter::doUnimport(Progress* progress, QString& message) { return step(progress, message); }

QWidget* FakeImporter::doCreateImportPane(QWidget* parent)
{
    auto* pane = new QLabel("IMPORTED", parent);
    pane->setObjectName("FAKE IMPORT PANE");
    return pane;
}

namespace {
// clang-format off
const std::pair<int, int> kCodeKinds[] = {
    {2, 0}, {4, 2}, {5, 3}, {12, 1}, {13, 1}, {14, 1}, {16, 4},
};
// clang-format on
} // namespace

FakeImporterKinds::FakeImporterKinds()
{
    for (const auto& [code, kind] : kCodeKinds) {
        // A plain copy, since lambdas cannot capture structured bindings before C++20. Codes may
        // share a kind: 12, 13 and 14 all create importers of kind 1.
        const int importerKind = kind;
        registerArchiveImporter(
            code,
            [importerKind](ImportBatch* batch, const QString& path, const ArchiveDescription&) -> AbstractImporterPtr {
                return boost::make_shared<FakeImporter>(batch, path, importerKind);
            });
    }
}

FakeImporterKinds::~FakeImporterKinds()
{
    for (const auto& codeKind : kCodeKinds)
        unregisterArchiveImporter(codeKind.first);
}

bool waitUntil(const std::function<bool()>& done, int milliseconds)
{
    // The shared wait, named by its template argument so that this overload
    // does not call itself.
    return waitUntil<const std::function<bool()>&>(done, milliseconds);
}

const char* testDataPath(const char* name)
{
    // The returned pointer refers to this buffer and is valid only until the next call on the same
    // thread; copy the text to keep two paths.
    static thread_local std::string path;
    path = std::string(ZQ_TEST_DATA_DIR) + "/" + name;
    return path.c_str();
}

bool removeInkFromBook(const TCMSLibraryPtr& library, const char* book, const char* ink)
{
    int page = 0, column = 0, row = 0;
    // Both calls report success as 0, and nothing is removed unless the ink was found. The
    // argument order differs: the lookup fills page, column, row, while the removal takes page,
    // row, column.
    return TIDB_GetPositionOfInk(library, book, &page, &column, &row, ink) == 0
           && TIDB_RemoveInkFromBookAtPos(library, book, page, row, column) == 0;
}
