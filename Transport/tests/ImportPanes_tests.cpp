/*
 * Checks the panes that show previews, errors and logs, and an importer that refuses its work.
 * Messages reach the logging pane in three ways: one by one, as the stored log of a result, or
 * live from a watched Progress, which may be fed by another thread. The importer's failing steps
 * are run with and without a Progress, and their error text, log entry and final progress value
 * are compared. The last test follows such a failure into the pane created for the import.
 */
#include "ImporterTestSupport.h"

#include "AppServices/Progress.h"
#include "Transport/DummyImporter.h"
#include "Transport/ImportDialog.h"
#include "Transport/ImportPanes.h"
#include "View/TranslatedTexts.h"

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QPixmap>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <functional>
#include <memory>
#include <thread>

namespace {

QString tr(const char* key) { return translateToQString(key); }

TEST(ImportPanes, FixedPanesCentreTheirText)
{
    const struct
    {
        // A factory and not a finished pane, so that each widget is created inside the loop and
        // owned by the unique_ptr there.
        std::function<QWidget*()> make;
        // The object name by which the label is found, not its text; the two error panes share one
        // name.
        const char* label;
        QString text;
    } rows[] = {
        {[] { return new NoPreviewAvailablePane(nullptr); }, "NO PREVIEW AVAILABLE", tr("NO PREVIEW AVAILABLE")},
        {[] { return new PreviewErrorPane(nullptr, "bad file"); }, "PANE TEXT",
         tr("AN ERROR OCCURED GENERATING THE PREVIEW: %1").arg("bad file")},
        {[] { return new ImportErrorPane(nullptr, "disk full"); }, "PANE TEXT",
         tr("AN ERROR OCCURED DURING IMPORT: %1").arg("disk full")},
    };
    for (const auto& row : rows) {
        std::unique_ptr<QWidget> pane(row.make());
        auto* label = pane->findChild<QLabel*>(row.label);
        // Has to stop the test, since the lines below dereference the label.
        ASSERT_NE(label, nullptr) << row.label;
        EXPECT_EQ(label->text(), row.text);
        EXPECT_EQ(label->alignment(), Qt::AlignCenter);
        EXPECT_EQ(pane->layout()->contentsMargins(), QMargins(0, 0, 0, 0));
    }
    NoPreviewAvailablePane pane(nullptr);
    EXPECT_EQ(pane.findChild<QLabel*>("NO PREVIEW AVAILABLE")->palette().color(QPalette::WindowText), QColor(Qt::gray));
}

struct LoggingPaneFixture : ::testing::Test
{
    ProgressLoggingPane pane{nullptr};

    QTextEdit* edit() const { return pane.findChild<QTextEdit*>(); }
    // The colour of the text at the start of each block.
    std::vector<QColor> colours() const
    {
        std::vector<QColor> result;
        for (QTextBlock block = edit()->document()->begin(); block.isValid(); block = block.next()) {
            // The newline after the last message leaves an empty block behind, and an empty
            // message adds another. "info\nwarn\nerr\nother\n\n" has six blocks but must give four
            // colours.
            if (block.text().isEmpty())
                continue;
            QTextCursor cursor(block);
            // charFormat() describes the character before the cursor, so the cursor steps over the
            // first character to read its format.
            cursor.movePosition(QTextCursor::NextCharacter);
            result.push_back(cursor.charFormat().foreground().color());
        }
        return result;
    }
};

TEST_F(LoggingPaneFixture, ColoursMessagesByTypeAndEndsEachLine)
{
    pane.appendLog(Progress::Information, "info");
    // This message brings its own newline and must not get a second one, while the empty message
    // below still takes up a line.
    pane.appendLog(Progress::Warning, "warn\n");
    pane.appendLog(Progress::Error, "err");
    // A type other than the three named ones is still shown, in gray.
    pane.appendLog(7, "other");
    pane.appendLog(Progress::Information, "");
    EXPECT_EQ(pane.text(), "info\nwarn\nerr\nother\n\n");
    const std::vector<QColor> expected = {QColor(Qt::black), QColor(Qt::darkYellow), QColor(Qt::red), QColor(Qt::gray)};
    EXPECT_EQ(colours(), expected);
    EXPECT_TRUE(edit()->isReadOnly());
}

TEST_F(LoggingPaneFixture, ShowLogReplacesTheTextAndCountsTheMessages)
{
    pane.appendLog(Progress::Error, "old");
    ImporterTaskResult result;
    // An empty log is not ignored: it clears the earlier text and counts 0 messages.
    EXPECT_EQ(pane.showLog(result.log), 0);
    EXPECT_TRUE(pane.text().isEmpty());
    result.log = {{Progress::Information, "one"}, {Progress::Error, "two"}};
    EXPECT_EQ(pane.showLog(result.log), 2);
    EXPECT_EQ(pane.text(), "one\ntwo\n");
}

TEST_F(LoggingPaneFixture, WatchingAChildProgressShowsEveryMessageOfItsChain)
{
    Progress root;
    Progress child(&root);
    // Only the child is watched, yet messages logged on its parent must appear as well, in the
    // order of logging.
    pane.watchProgress(&child);
    root.log(Progress::Information, "from the root");
    child.log(Progress::Warning, "from the child");
    EXPECT_EQ(pane.text(), "from the root\nfrom the child\n");
    // The pane belongs to the fixture and outlives both local Progress objects, so the watch ends
    // while they still exist.
    pane.watchProgress(nullptr);
}

TEST_F(LoggingPaneFixture, MessagesOfAWorkerThreadArriveOnTheGuiThreadInOrder)
{
    Progress progress;
    pane.watchProgress(&progress);
    progress.log(Progress::Information, "gui");
    std::thread worker([&progress] {
        progress.log(Progress::Information, "first");
        progress.log(Progress::Error, "second");
    });
    // Joining first proves that the worker has logged everything. Its messages are nevertheless
    // absent from the pane until the event loop runs, whereas "gui", logged on the pane's own
    // thread, is there at once.
    worker.join();
    EXPECT_EQ(pane.text(), "gui\n");
    QApplication::processEvents();
    EXPECT_EQ(pane.text(), "gui\nfirst\nsecond\n");
    pane.watchProgress(nullptr);
    // Events are processed once more after this message, so that a late delivery would be noticed
    // as well.
    progress.log(Progress::Information, "ignored");
    QApplication::processEvents();
    EXPECT_EQ(pane.text(), "gui\nfirst\nsecond\n");
}

// Opens the rename step, which the framework only runs after an import.
struct OpenDummyImporter : DummyImporter
{
    using DummyImporter::doCreateImportPane;
    using DummyImporter::doRenameAfterImport;
    using DummyImporter::DummyImporter;
};

struct DummyImporterFixture : ::testing::Test
{
    // Declared before the importer, which gets the batch as a raw pointer, so that the batch is
    // destroyed after it. The icon has to precede the importer too, because the importer's
    // initialiser uses it.
    boost::shared_ptr<ImportBatch> batch = ImportBatch::create(nullptr);
    QPixmap icon{QSize(4, 4)};
    boost::shared_ptr<OpenDummyImporter> importer =
        boost::make_shared<OpenDummyImporter>(batch.get(), "/tmp/x.zip", "STRANGE KIND", icon);
    // The rename step hands its error out through a parameter, unlike import and unimport, whose
    // results can be asked for later. It is kept here between a row's run and message calls.
    QString m_renameError;
};

TEST_F(DummyImporterFixture, ListsItsKindButRefusesEveryName)
{
    EXPECT_FALSE(importer->isImportable());
    EXPECT_EQ(importer->kind(), 5);
    EXPECT_EQ(importer->kindText(), "STRANGE KIND");
    EXPECT_EQ(importer->icon().size(), QSize(4, 4));
    EXPECT_EQ(importer->notImportableText(), "ITEM CANNOT BE IMPORTED");
    EXPECT_EQ(importer->archiveNotImportableText(), "THIS ARCHIVE CANNOT BE IMPORTED");
    // An ordinary name, a null string and a name with a space all get the same answer, so the
    // refusal does not depend on the name.
    for (const QString& name : {QString("x"), QString(), QString("Fine name")})
        EXPECT_EQ(importer->checkImportName(name, nullptr), 2) << name.toStdString();
    EXPECT_TRUE(importer->suggestedImportName().isEmpty());
    // Loading succeeds, even without a Progress; only the steps in the next test fail.
    EXPECT_TRUE(importer->load(nullptr));
    std::unique_ptr<QWidget> preview(importer->createPreviewPane());
    EXPECT_NE(dynamic_cast<NoPreviewAvailablePane*>(preview.get()), nullptr);
}

TEST_F(DummyImporterFixture, EveryStepFailsWithOneLoggedError)
{
    const struct
    {
        const char* step;
        std::function<bool(Progress*)> run;
        // A function, because the message exists only after run has been called.
        std::function<QString()> message;
        QString error;
        // Separate from error because the rename row expects a literal text in the log but the
        // translated one as its message.
        std::string logged;
    } rows[] = {
        {"import", [this](Progress* p) { return importer->import(p); },
         [this] { return importer->importResult()->message; }, tr("IMPORT OF THIS OBJECT TYPE IS NOT SUPPORTED."),
         tr("IMPORT OF THIS OBJECT TYPE IS NOT SUPPORTED.").toStdString()},
        {"rename",
         [this](Progress* p) {
             QString error;
             const bool done = importer->doRenameAfterImport("n", p, error);
             m_renameError = error;
             return done;
         },
         [this] { return m_renameError; }, tr("IMPORT OF THIS OBJECT TYPE IS NOT SUPPORTED."),
         "Import of this object type is not supported."},
        {"unimport", [this](Progress* p) { return importer->unimport(p); },
         [this] { return importer->unimportResult()->message; }, tr("UNIMPORT OF THIS OBJECT TYPE IS NOT SUPPORTED."),
         tr("UNIMPORT OF THIS OBJECT TYPE IS NOT SUPPORTED.").toStdString()},
    };
    for (const auto& row : rows) {
        // A new Progress and log for each row, so that the count of one entry covers this step
        // alone.
        Progress progress;
        std::vector<std::pair<Progress::LogMessageType, std::string>> log;
        auto connection = progress.connectMessageLogged(
            [&log](Progress::LogMessageType type, const std::string& text) { log.emplace_back(type, text); });
        EXPECT_FALSE(row.run(&progress)) << row.step;
        EXPECT_EQ(row.message(), row.error) << row.step;
        ASSERT_EQ(log.size(), 1u) << row.step;
        EXPECT_EQ(log[0].first, Progress::Error) << row.step;
        EXPECT_EQ(log[0].second, row.logged) << row.step;
        // A refused step still finishes its progress, so nobody waiting for 100 is left hanging.
        EXPECT_DOUBLE_EQ(progress.value(), 100.0) << row.step;
        // The slot writes to log, which is destroyed before progress, so the connection is cut
        // while both are alive.
        connection.disconnect();
        // Without a progress the step fails just the same.
        EXPECT_FALSE(row.run(nullptr)) << row.step;
    }
}

TEST_F(DummyImporterFixture, SummaryPaneSaysTheKindIsNotSupported)
{
    // Calls the importer's own pane function directly. createImportPane() further down gives the
    // error pane instead, once an import has failed.
    std::unique_ptr<QWidget> own(importer->doCreateImportPane(nullptr));
    auto* label = own->findChild<QLabel*>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), tr("IMPORT OF THIS OBJECT TYPE IS NOT SUPPORTED."));
    EXPECT_EQ(label->alignment(), Qt::AlignCenter);
    EXPECT_EQ(own->layout()->contentsMargins(), QMargins(0, 0, 0, 0));

    // After the refused import the dialog's details show the failure.
    importer->import(nullptr);
    std::unique_ptr<QWidget> failed(importer->createImportPane());
    EXPECT_EQ(failed->findChild<QLabel*>("PANE TEXT")->text(),
              tr("AN ERROR OCCURED DURING IMPORT: %1").arg(tr("IMPORT OF THIS OBJECT TYPE IS NOT SUPPORTED.")));
}

} // namespace
