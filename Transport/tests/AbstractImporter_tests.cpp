/*
 * Runs the importer base through a fake subclass, first directly on the calling thread and then on
 * a worker, and checks what it leaves behind. An operation such as load, import, rename or
 * unimport stores a result, and the getters, the panes and the later operations read that state: a
 * rename needs a successful import, and an unimport clears the other three results. The worker
 * tests start an operation, wait for its signal and then look at the result. Where a test must
 * look while the import is still going, HeldImport stops the step halfway and has to be let go
 * before the test ends. The name checks at the end go through a batch and a modal message box.
 */
#include "ImporterTestSupport.h"

#include "Transport/ImportPanes.h"
#include "View/ProgressQObject.h"
#include "View/TranslatedTexts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <atomic>
#include <memory>

namespace {

struct ImporterFixture : ::testing::Test
{
    ImportBatchPtr batch = ImportBatch::create(nullptr);
    // The importer gets the batch as a raw pointer. Members are destroyed in reverse order, so
    // with the batch declared first the fixture drops its importer before its batch.
    boost::shared_ptr<FakeImporter> importer = boost::make_shared<FakeImporter>(batch.get(), "/tmp/a.prc", 1);
};

using LogList = std::vector<std::pair<Progress::LogMessageType, std::string>>;

// Reduces a result's log to pairs of type and text, so that a whole log can be compared in one
// expectation and a mismatch in order, number or type shows. The result must not be null, as it is
// read without a check.
LogList logOf(const ImporterTaskResultPtr& result)
{
    LogList entries;
    for (const auto& entry : result->log)
        entries.emplace_back(entry.type, entry.text);
    return entries;
}

// What an import or rename of the fake is expected to log. The comparison is element by element,
// so a swapped, missing or extra entry fails too.
const LogList kFakeLog = {{Progress::Information, "first"}, {Progress::Warning, "second"}};

// An import started on a worker whose step waits until it is released.
struct HeldImport
{
    // Connects before it starts, so that a quick completion cannot slip past the handler. Both
    // lambdas hold this object's address: it must stay until the step has passed the wait, which
    // is why the tests call letGo and wait for finished or the importer's end before leaving.
    explicit HeldImport(FakeImporter& importer)
    {
        // The atomic wait blocks only while the value is still false. If letGo comes before the
        // worker gets here, the step runs straight through and no wake-up is lost.
        importer.duringStep = [this] { release.wait(false); };
        connection = importer.importFinished.connect([this] { finished = true; });
        importer.startImport(&progress);
    }

    void letGo()
    {
        // The store has to come before the notification: a woken waiter looks at the value again
        // and would go back to sleep if it were still false.
        release = true;
        release.notify_all();
    }

    std::atomic<bool> release{false};
    bool finished = false;
    ProgressQObject progress{static_cast<QObject*>(nullptr)};
    // Declared last and so destroyed first, which disconnects the handler before the members it
    // writes to are gone.
    boost::signals2::scoped_connection connection;
};

} // namespace

TEST(ImporterDefaults, AnswersTheBaseTextsAndValues)
{
    auto batch = ImportBatch::create(nullptr);
    FakeImporter importer(batch.get(), "/tmp/x.prc", 1);
    // The base hooks, reached through a subclass that keeps them.
    EXPECT_EQ(importer.notImportableText(), "ITEM CANNOT BE IMPORTED");
    EXPECT_EQ(importer.archiveNotImportableText(), "THIS ARCHIVE CANNOT BE IMPORTED");
    EXPECT_EQ(importer.mergeText(), "THE ITEMS IN THIS ARCHIVE WILL BE MERGED WITH EXISTING ITEMS IN THE DATABASE.");
    EXPECT_EQ(importer.mergedText(), "THE ITEMS IN THIS ARCHIVE HAVE BEEN MERGED WITH EXISTING ITEMS IN THE DATABASE.");
    EXPECT_TRUE(importer.importWarning().isEmpty());
    EXPECT_DOUBLE_EQ(importer.progressWeight(), 1.0);
    EXPECT_TRUE(importer.importName().isEmpty());
    EXPECT_EQ(importer.archivePath(), "/tmp/x.prc");
    EXPECT_EQ(importer.batch(), batch.get());
    // With no operation run, a getter answers an empty pointer, not a result marked as unfinished.
    EXPECT_FALSE(importer.loadResult());
    EXPECT_FALSE(importer.importResult());
    EXPECT_FALSE(importer.renameResult());
    EXPECT_FALSE(importer.unimportResult());
}

TEST_F(ImporterFixture, LoadWithoutProgressSucceedsAndCapturesNoLog)
{
    EXPECT_TRUE(importer->load(nullptr));
    ASSERT_TRUE(importer->loadResult());
    EXPECT_TRUE(importer->loadResult()->finished);
    EXPECT_TRUE(importer->loadResult()->success);
    EXPECT_TRUE(importer->loadResult()->log.empty());

    // A second load on the same importer is allowed, and it leaves the given progress at its end
    // value.
    Progress progress;
    EXPECT_TRUE(importer->load(&progress));
    EXPECT_DOUBLE_EQ(progress.value(), 100.0);
}

TEST_F(ImporterFixture, ImportKeepsTheLogInOrderAndRunsItsAfterHook)
{
    Progress progress;
    EXPECT_TRUE(importer->import(&progress));
    // The expected log has exactly two entries, so anything else logged to this progress during
    // the import would show up here.
    EXPECT_EQ(logOf(importer->importResult()), kFakeLog);
    EXPECT_EQ(importer->afterImportCalls, 1);
    // The capture ends with the operation.
    progress.log(Progress::Error, "later");
    EXPECT_EQ(logOf(importer->importResult()), kFakeLog);
}

TEST_F(ImporterFixture, FailingAndThrowingStepsReportTheirText)
{
    // The second row lets the step answer true, so its failure can come from the exception alone.
    struct Case
    {
        bool answer;
        bool throws;
        const char* message;
    };
    // clang-format off
    const Case cases[] = {
        {false, false, "STEP FAILED"},
        {true,  true,  "thrown from the step"},
    };
    // clang-format on
    for (const Case& c : cases) {
        importer->stepAnswer = c.answer;
        importer->throwInStep = c.throws;
        Progress progress;
        EXPECT_FALSE(importer->import(&progress)) << c.message;
        // An import that ran and failed counts as finished; a rename that was refused does not, as
        // the rename test below shows.
        EXPECT_TRUE(importer->importResult()->finished);
        EXPECT_FALSE(importer->importResult()->success);
        // Both rounds use one importer, so the second also proves that a new run replaces the old
        // result: its message is the thrown text, and its log holds two entries again, not four.
        EXPECT_EQ(importer->importResult()->message, c.message);
        // The log of the failed run stays for the dialog's log tab.
        EXPECT_EQ(logOf(importer->importResult()), kFakeLog);
    }
}

TEST_F(ImporterFixture, RenameWithoutSuccessfulImportFailsAtOnce)
{
    // The first round has no import result at all, the second has one that failed. Both must be
    // refused in the same way.
    for (bool importFirst : {false, true}) {
        if (importFirst) {
            importer->stepAnswer = false;
            importer->import(nullptr);
        }
        Progress progress;
        EXPECT_FALSE(importer->renameAfterImport("NEW", &progress));
        // The progress reaches its end even though nothing ran, so a display that follows it does
        // not stay open at zero.
        EXPECT_DOUBLE_EQ(progress.value(), 100.0);
        ASSERT_TRUE(importer->renameResult());
        // Unfinished together with unsuccessful is how a refused rename differs from one whose
        // step ran and failed.
        EXPECT_FALSE(importer->renameResult()->finished);
        EXPECT_FALSE(importer->renameResult()->success);
        EXPECT_TRUE(importer->lastRenamedTo.isEmpty());
    }
}

TEST_F(ImporterFixture, RenameAfterImportRunsItsStepAndAfterHook)
{
    ASSERT_TRUE(importer->import(nullptr));
    Progress progress;
    EXPECT_TRUE(importer->renameAfterImport("RENAMED", &progress));
    EXPECT_TRUE(importer->renameResult()->finished);
    EXPECT_EQ(importer->lastRenamedTo, "RENAMED");
    EXPECT_EQ(logOf(importer->renameResult()), kFakeLog);
}

TEST_F(ImporterFixture, UnimportClearsTheOtherResultsAndCapturesNoLog)
{
    // Fills the three results that unimport has to clear; without these the checks for empty
    // pointers below would pass on a fresh importer.
    ASSERT_TRUE(importer->load(nullptr));
    ASSERT_TRUE(importer->import(nullptr));
    ASSERT_TRUE(importer->renameAfterImport("R", nullptr));
    Progress progress;
    EXPECT_TRUE(importer->unimport(&progress));
    EXPECT_FALSE(importer->loadResult());
    EXPECT_FALSE(importer->importResult());
    EXPECT_FALSE(importer->renameResult());
    ASSERT_TRUE(importer->unimportResult());
    EXPECT_TRUE(importer->unimportResult()->finished);
    // The log is empty although a progress was passed, unlike after an import or a rename.
    EXPECT_TRUE(importer->unimportResult()->log.empty());
    EXPECT_EQ(importer->afterUnimportCalls, 1);

    // This calls the importer's own reset through the arrow and clears its results. The shared
    // pointer's reset, used further down with a dot, would drop the importer itself.
    importer->reset();
    EXPECT_FALSE(importer->unimportResult());
}

TEST_F(ImporterFixture, WorkerImportCompletesOnTheGuiThreadAfterItsLog)
{
    ProgressQObject progress(static_cast<QObject*>(nullptr));
    bool finished = false;
    std::size_t logSizeAtFinish = 0;
    // The handler reads the result while the signal is being sent, which shows that the log is
    // complete by then and not filled in afterwards.
    importer->importFinished.connect([&] {
        finished = true;
        logSizeAtFinish = importer->importResult()->log.size();
    });
    importer->startImport(&progress);
    // The result exists as soon as the start call returns, before completion, so panes can tell a
    // running import from none.
    ASSERT_TRUE(importer->importResult());
    ASSERT_TRUE(waitUntil([&] { return finished; }));
    // The thread is kept in an atomic because the worker writes it and this thread reads it.
    EXPECT_NE(importer->stepThread.load(), QThread::currentThread());
    EXPECT_EQ(importer->afterImportThread, QThread::currentThread());
    EXPECT_TRUE(importer->importResult()->finished);
    EXPECT_TRUE(importer->importResult()->success);
    EXPECT_EQ(logSizeAtFinish, 2u);
    EXPECT_EQ(logOf(importer->importResult()), kFakeLog);
}

TEST_F(ImporterFixture, WorkerOperationsEachSignalTheirCompletion)
{
    ProgressQObject progress(static_cast<QObject*>(nullptr));
    int loads = 0, renames = 0, unimports = 0, imports = 0;
    importer->loadFinished.connect([&] { ++loads; });
    importer->importFinished.connect([&] { ++imports; });
    importer->renameFinished.connect([&] { ++renames; });
    importer->unimportFinished.connect([&] { ++unimports; });

    importer->startRenameAfterImport("EARLY", &progress); // no import yet: fails at once
    // A refused rename signals its completion as well, so a caller waiting for the signal does not
    // hang.
    ASSERT_TRUE(waitUntil([&] { return renames == 1; }));
    EXPECT_FALSE(importer->renameResult()->finished);
    EXPECT_TRUE(importer->lastRenamedTo.isEmpty());

    importer->startLoad(nullptr);
    // The waits between the starts matter: the next operation depends on the result of the one
    // before, and a rename begun before the import had ended would be refused.
    ASSERT_TRUE(waitUntil([&] { return loads == 1; }));
    importer->startImport(&progress);
    ASSERT_TRUE(waitUntil([&] { return imports == 1; }));
    importer->startRenameAfterImport("LATER", &progress);
    ASSERT_TRUE(waitUntil([&] { return renames == 2; }));
    EXPECT_EQ(importer->lastRenamedTo, "LATER");
    importer->startUnimport(&progress);
    ASSERT_TRUE(waitUntil([&] { return unimports == 1; }));
    EXPECT_FALSE(importer->loadResult());
    EXPECT_FALSE(importer->importResult());
    EXPECT_FALSE(importer->renameResult());
    EXPECT_TRUE(importer->unimportResult()->success);
}

TEST_F(ImporterFixture, WorkerKeepsTheImporterAliveWhenItsOwnerLetsGo)
{
    HeldImport held(*importer);
    boost::weak_ptr<FakeImporter> watch = importer;
    // Drops the one strong reference the test holds. The weak pointer does not count, so if it is
    // still valid now, the running worker is what keeps the importer.
    importer.reset();
    EXPECT_FALSE(watch.expired());
    held.letGo();
    ASSERT_TRUE(waitUntil([&] { return held.finished; }));
    // A separate wait, since the worker may still hold its reference at the moment the completion
    // signal arrives.
    ASSERT_TRUE(waitUntil([&] { return watch.expired(); }));
}

TEST_F(ImporterFixture, PanesFollowTheResults)
{
    // The pane has no parent, so the unique pointer owns it; resetting it deletes the previous
    // pane.
    std::unique_ptr<QWidget> pane(importer->createPreviewPane());
    EXPECT_TRUE(qobject_cast<QLabel*>(pane.get()));

    importer->load(nullptr);
    pane.reset(importer->createPreviewPane());
    EXPECT_EQ(pane->objectName(), "NO PREVIEW AVAILABLE PANE");

    pane.reset(importer->createImportPane());
    EXPECT_TRUE(qobject_cast<QLabel*>(pane.get()));
    // The same importer now goes from failure to success, so the pane is seen to follow the latest
    // result and not the first one.
    importer->stepAnswer = false;
    importer->import(nullptr);
    pane.reset(importer->createImportPane());
    EXPECT_TRUE(dynamic_cast<ImportErrorPane*>(pane.get()));
    ASSERT_TRUE(pane->findChild<QLabel*>("PANE TEXT"));
    EXPECT_EQ(pane->findChild<QLabel*>("PANE TEXT")->text(),
              translateToQString("AN ERROR OCCURED DURING IMPORT: %1").arg("STEP FAILED"));

    importer->stepAnswer = true;
    importer->import(nullptr);
    pane.reset(importer->createImportPane());
    EXPECT_EQ(pane->objectName(), "FAKE IMPORT PANE");

    importer->unimport(nullptr);
    pane.reset(importer->createPreviewPane());
    EXPECT_TRUE(qobject_cast<QLabel*>(pane.get()));
    // The missing object name tells the plain label from the pane named for a loaded archive
    // without preview: the cleared load result counts as never loaded.
    EXPECT_TRUE(pane->objectName().isEmpty());
}

TEST_F(ImporterFixture, ImportPaneIsEmptyWhileTheWorkerRuns)
{
    HeldImport held(*importer);
    std::unique_ptr<QWidget> pane(importer->createImportPane());
    EXPECT_TRUE(qobject_cast<QLabel*>(pane.get()));
    EXPECT_TRUE(pane->objectName().isEmpty());
    // Needed before held goes out of scope, as the worker is still waiting on its flag.
    held.letGo();
    ASSERT_TRUE(waitUntil([&] { return held.finished; }));
}

TEST_F(ImporterFixture, FailedLoadShowsItsMessageInThePreview)
{
    struct FailingLoad : FakeImporter
    {
        using FakeImporter::FakeImporter;
        // The text set here has to travel through the load result into the preview pane's label.
        bool doLoad(Progress*, QString& message) override
        {
            message = "CANNOT READ";
            return false;
        }
    };
    auto failing = boost::make_shared<FailingLoad>(batch.get(), "/tmp/b.prc", 1);
    EXPECT_FALSE(failing->load(nullptr));
    std::unique_ptr<QWidget> pane(failing->createPreviewPane());
    EXPECT_TRUE(dynamic_cast<PreviewErrorPane*>(pane.get()));
    EXPECT_EQ(pane->findChild<QLabel*>("PANE TEXT")->text(),
              translateToQString("AN ERROR OCCURED GENERATING THE PREVIEW: %1").arg("CANNOT READ"));
}

TEST(ImporterNames, NameTakenByAnotherOfTheKindWarnsAndRejects)
{
    FakeImporterKinds kinds;
    auto batch = ImportBatch::create(nullptr);
    auto first = batch->createImporterForArchive(testDataPath("archive-12.prc"), false);
    auto second = batch->createImporterForArchive(testDataPath("archive-13.prc"), false);
    auto* fake = static_cast<FakeImporter*>(second.get());
    // A value that the base's rejection, 1, cannot be mistaken for, so the answer tells who
    // decided.
    fake->validateAnswer = 7;

    QString shownText, shownTitle;
    // The name check blocks in the message box. The timer fires inside the box's own event loop,
    // reads it and clicks OK, without which the call would not return.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_TRUE(box);
        shownText = box->text();
        shownTitle = box->windowTitle();
        box->button(QMessageBox::Ok)->click();
    });
    EXPECT_EQ(second->checkImportName(first->importName(), nullptr), 1);
    EXPECT_EQ(shownText, "THIS NAME IS ALREADY TAKEN. PLEASE CHOOSE ANOTHER NAME.");
    EXPECT_EQ(shownTitle, "MESSAGE");

    // Its own name never blocks it: the subclass decides.
    EXPECT_EQ(second->checkImportName(second->importName(), nullptr), 7);
}

TEST(ImporterNames, SetImportNameTellsTheSubclass)
{
    auto batch = ImportBatch::create(nullptr);
    FakeImporter importer(batch.get(), "/tmp/x.prc", 1);
    importer.setImportName("ONE");
    EXPECT_EQ(importer.importName(), "ONE");
    // One entry means that the hook ran once for the one change, with the new name.
    EXPECT_EQ(importer.nameChanges, std::vector<QString>{"ONE"});
}
