/*
 * Checks the defaults of AbstractExporter, the completion of export file names and the outcome of
 * a run, both on the calling thread and on a worker. A fake exporter writes a small file or fails
 * on demand, and a flag can hold it inside its export step so that the unfinished state can be
 * observed.
 */
#include "ImporterTestSupport.h"

#include "Transport/AbstractExporter.h"
#include "View/ProgressQObject.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <atomic>
#include <stdexcept>

namespace {

class FileExporter : public AbstractExporter
{
public:
    bool fail = false;
    bool throws = false;
    std::atomic<bool>* hold = nullptr;
    std::atomic<QThread*> stepThread{nullptr};

protected:
    QString doName() const override { return "Sheet A"; }
    QPixmap doIcon() const override { return QPixmap(); }
    QString doKindText() const override { return "FAKE EXPORT"; }
    bool doExport(const QString& path, Progress* progress, QString& message) override
    {
        stepThread = QThread::currentThread();
        // Blocks for as long as the flag is false. With no flag set the export runs straight
        // through, as the tests on the calling thread need.
        if (hold)
            hold->wait(false);
        // Leaves doExport() by an exception, which the base class has to turn into a failed result
        // carrying this text.
        if (throws)
            throw std::runtime_error("disk gone");
        if (fail) {
            message = "CANNOT WRITE";
            return false;
        }
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        file.write("archive");
        if (progress)
            progress->setValue(100);
        return true;
    }
};

class IccLikeExporter : public FileExporter
{
protected:
    // The order matters: the first extension is the one added to a bare name, while either is
    // accepted if already there.
    QStringList doFileExtensions() const override { return {".icc", ".icm"}; }
};

} // namespace

TEST(ExporterDefaults, AnswerTheArchiveFormat)
{
    FileExporter exporter;
    EXPECT_EQ(exporter.fileExtensions(), QStringList{".prc"});
    EXPECT_EQ(exporter.fileFilter(), "PARCELOR FILES (*.prc)");
    EXPECT_DOUBLE_EQ(exporter.progressWeight(), 1.0);
    EXPECT_FALSE(exporter.isCancellable());
    EXPECT_EQ(exporter.name(), "Sheet A");
    EXPECT_EQ(exporter.kindText(), "FAKE EXPORT");
    // No result exists until a run has been started.
    EXPECT_FALSE(exporter.exportResult());
}

TEST(ExporterFileNames, AreCompletedWithTheFirstExtension)
{
    // A name is left alone if it ends in one of the extensions, whatever the case. Another ending
    // does not count, so "Press.v2" becomes "Press.v2.prc", and an empty list falls back to
    // ".prc".
    struct Case
    {
        const char* name;
        QStringList extensions;
        const char* expected;
    };
    // clang-format off
    const Case cases[] = {
        {"Press",     {".prc"},         "Press.prc"},
        {"Press.PRC", {".prc"},         "Press.PRC"},
        {"Press.v2",  {".prc"},         "Press.v2.prc"},
        {"Proof",     {".icc", ".icm"}, "Proof.icc"},
        {"Proof.ICM", {".icc", ".icm"}, "Proof.ICM"},
        {"Plain",     {},               "Plain.prc"},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(completeExportFileName(c.name, c.extensions), c.expected) << c.name;
    IccLikeExporter icc;
    EXPECT_EQ(completeExportFileName("Proof", icc.fileExtensions()), "Proof.icc");
}

TEST(ExporterRuns, OnTheCallingThreadStoreTheirOutcome)
{
    QTemporaryDir folder;
    struct Case
    {
        bool fail;
        bool throws;
        bool success;
        const char* message;
    };
    // clang-format off
    const Case cases[] = {
        {false, false, true,  ""},
        {true,  false, false, "CANNOT WRITE"},
        {false, true,  false, "disk gone"},
    };
    // clang-format on
    for (const Case& c : cases) {
        // A new exporter for each case, so that no result can be left over from the one before.
        FileExporter exporter;
        exporter.fail = c.fail;
        exporter.throws = c.throws;
        EXPECT_EQ(exporter.exportTo(folder.filePath("a.prc"), nullptr), c.success);
        ASSERT_TRUE(exporter.exportResult());
        EXPECT_TRUE(exporter.exportResult()->finished);
        EXPECT_EQ(exporter.exportResult()->success, c.success);
        EXPECT_EQ(exporter.exportResult()->message, c.message);
    }
}

TEST(ExporterRuns, OnAWorkerCompleteOnTheGuiThread)
{
    QTemporaryDir folder;
    auto exporter = boost::make_shared<FileExporter>();
    std::atomic<bool> hold{false};
    exporter->hold = &hold;
    QThread* finishedOn = nullptr;
    exporter->exportFinished.connect([&] { finishedOn = QThread::currentThread(); });
    ProgressQObject progress(static_cast<QObject*>(nullptr));
    exporter->startExport(folder.filePath("b.prc"), &progress);
    // Held separately, because the exporter itself is let go below while its result is still to be
    // checked.
    const ExporterTaskResultPtr first = exporter->exportResult();
    ASSERT_TRUE(first);
    // Certain rather than a matter of timing: the flag is still false, so the worker cannot have
    // left its export step.
    EXPECT_FALSE(first->finished);
    // The caller may let go: the run keeps the exporter.
    boost::weak_ptr<FileExporter> watch = exporter;
    exporter.reset();
    // The value has to change before the notification, since a woken waiter looks at it again and
    // would go back to sleep. If the worker has not begun to wait yet, it finds true and passes.
    hold = true;
    hold.notify_all();
    ASSERT_TRUE(waitUntil([&] { return finishedOn != nullptr; }));
    // The signal has to arrive on the test's own thread, not on the worker that did the export.
    EXPECT_EQ(finishedOn, QThread::currentThread());
    EXPECT_TRUE(first->finished);
    EXPECT_TRUE(first->success);
    EXPECT_TRUE(QFile::exists(folder.filePath("b.prc")));
    // Once the run is over nothing may keep the exporter alive. Waiting for this also keeps the
    // local flag in place until the exporter pointing at it is gone.
    ASSERT_TRUE(waitUntil([&] { return watch.expired(); }));
}
