/*
 * Drives the import dialog from end to end with fake importers in place of real ones. Each test
 * builds a dialog from test archives, hooks into an importer's step through duringStep or
 * stepAnswer, clicks the real buttons and then reads the row states, the count label, the tabs and
 * the log. A click on the import button returns once the batch is over, while events keep flowing
 * during it, so whatever must happen in the middle is arranged beforehand by a hook or a timer.
 * The same holds for message boxes, which block their caller until they are answered.
 */
#include "ImporterTestSupport.h"

#include "AppServices/PostToGuiThread.h"

#include "Transport/DummyImporter.h"
#include "Transport/ImportButtonWidget.h"
#include "Transport/ImportDialog.h"
#include "Transport/ImportList.h"
#include "View/ProgressDialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedLayout>
#include <QStyle>
#include <QTabWidget>
#include <QTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <boost/make_shared.hpp>

namespace {

// Keeps the fake importer kinds in place for the length of a test. They belong to the fixture and
// so outlive the dialogs that the test bodies create on their stacks.
struct ImportDialogFixture : ::testing::Test
{
    QString countText(ImportDialog& dialog) { return dialog.findChild<QLabel*>("FILES COUNT")->text(); }

    // The cast is unchecked and relies on the fake kinds having made the row's importer. The plain
    // pointer owns nothing: a test that removes the row must hold the shared pointer as well.
    FakeImporter* importerOfRow(ImportDialog& dialog, int row)
    {
        return static_cast<FakeImporter*>(importItemFromIndex(dialog.importModel()->index(row, 0))->importer().get());
    }

    ImportItemModel::State stateOfRow(ImportDialog& dialog, int row)
    {
        return importItemFromIndex(dialog.importModel()->index(row, 0))->state();
    }

    // The code is padded to two digits, so 4 gives archive-04.prc.
    QString archive(int code) { return testDataPath(QString::asprintf("archive-%02d.prc", code).toUtf8().constData()); }

    // Answers the next modal message box with the given button, once it is
    // up (the steps of the dialog let events flow before it comes).
    void answerNextBox(QMessageBox::StandardButton button, QString* text = nullptr)
    {
        // The timer lives on the heap because the box comes up after this function has returned.
        // The lambda copies the text pointer, so the string it points to must still exist when the
        // box is answered.
        auto* timer = new QTimer;
        QObject::connect(timer, &QTimer::timeout, [=] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            // Stopped before the click, since the click ends the box and lets its caller go on; a
            // timer still running could answer a later box too.
            timer->stop();
            timer->deleteLater();
            if (text)
                *text = box->text();
            box->button(button)->click();
        });
        // An interval of 0 looks for the box on each pass of the event loop, including the loop
        // that the box itself runs.
        timer->start(0);
    }

    FakeImporterKinds kinds;
};

} // namespace

TEST(ImportOrder, PutsInkBooksThenProfilesThenTheRest)
{
    // row -> kind: 0 strategy, 1 profile, 2 ink book, 3 layout, 4 ink book, 5 ICC
    const std::vector<int> kinds = {1, 2, 0, 4, 0, 3};
    // Rows 2 and 4 are the ink books and row 1 is the profile, so they lead. Rows 0, 3 and 5
    // follow in list order, not by kind number: row 3 of kind 4 stays ahead of row 5 of kind 3.
    const auto ordered = ImportDialog::orderForImport({0, 1, 2, 3, 4, 5}, [&](int row) { return kinds[row]; });
    EXPECT_EQ(ordered, (std::vector<int>{2, 4, 1, 0, 3, 5}));
    EXPECT_TRUE(ImportDialog::orderForImport({}, [&](int row) { return kinds[row]; }).empty());
}

TEST_F(ImportDialogFixture, WithoutFilesShowsNoFilesAndDisabledButtons)
{
    ImportDialog dialog(nullptr, {});
    // The instance is registered by construction alone; the dialog has not been shown.
    EXPECT_EQ(ImportDialog::currentInstance(), &dialog);
    EXPECT_EQ(countText(dialog), "NO FILES");
    auto* bar = dialog.buttonBar();
    ASSERT_TRUE(bar);
    EXPECT_FALSE(bar->importAllButton->isEnabled());
    EXPECT_FALSE(bar->importSelectionButton->isEnabled());
    EXPECT_TRUE(dialog.importList()->selectionModel()->selectedRows().isEmpty());
}

TEST_F(ImportDialogFixture, CountsFilesAndSelectsTheFirstRow)
{
    ImportDialog dialog(nullptr, {archive(12)});
    EXPECT_EQ(countText(dialog), "ONE FILE");
    EXPECT_EQ(dialog.importList()->selectionModel()->selectedRows().size(), 1);
    EXPECT_TRUE(importerOfRow(dialog, 0)->loadResult()); // previewed at once
    // Archive 12 is given a second time and still gets a row of its own, which makes 3 rows. The
    // two rows of the same file must end up with different import names.
    dialog.addFiles({archive(12), archive(1)});
    EXPECT_EQ(countText(dialog), "3 FILES");
    EXPECT_NE(importerOfRow(dialog, 0)->importName(), importerOfRow(dialog, 1)->importName());
}

TEST_F(ImportDialogFixture, ImportAllImportsInOrderAndReports)
{
    std::vector<QString> order;
    ImportDialog dialog(nullptr, {archive(12), archive(4), archive(2), archive(6)});
    // Only the first three rows are hooked; the fourth, archive 6, turns out not importable. The
    // importer pointer is captured by value because it ends with each turn of the loop, while the
    // order vector is shared.
    for (int row = 0; row < 3; ++row) {
        FakeImporter* importer = importerOfRow(dialog, row);
        importer->duringStep = [&order, importer] { order.push_back(importer->archivePath()); };
    }
    // The first row fails its step. Its path is still noted, so the order checked below holds all
    // three files that were tried.
    importerOfRow(dialog, 0)->stepAnswer = false;
    dialog.buttonBar()->importAllButton->click();
    EXPECT_EQ(order, (std::vector<QString>{archive(2), archive(4), archive(12)}));
    EXPECT_EQ(stateOfRow(dialog, 0), ImportItemModel::Failed);
    EXPECT_EQ(stateOfRow(dialog, 1), ImportItemModel::Imported);
    EXPECT_EQ(stateOfRow(dialog, 2), ImportItemModel::Imported);
    EXPECT_EQ(stateOfRow(dialog, 3), ImportItemModel::NotImportable);
    // The total counts every row, the failed and the not importable one included; the first number
    // counts only rows that were imported.
    EXPECT_EQ(countText(dialog), "2 OF 4 FILES IMPORTED.");
    EXPECT_FALSE(dialog.isImporting());
    auto* tabs = dialog.findChild<QTabWidget*>("DETAILS AND LOGGING");
    EXPECT_EQ(tabs->currentIndex(), 1); // a failure keeps the log in front
    EXPECT_TRUE(tabs->isTabEnabled(0));
    EXPECT_TRUE(dialog.findChild<QPushButton*>("CLOSE")->isEnabled());
}

TEST_F(ImportDialogFixture, SuccessfulBatchBringsTheDetailsToTheFront)
{
    ImportDialog dialog(nullptr, {archive(4)});
    dialog.buttonBar()->importAllButton->click();
    EXPECT_EQ(dialog.findChild<QTabWidget*>("DETAILS AND LOGGING")->currentIndex(), 0);
    EXPECT_EQ(countText(dialog), "1 OF 1 FILES IMPORTED.");
}

TEST_F(ImportDialogFixture, FilesAddedDuringAnImportJoinAfterIt)
{
    ImportDialog dialog(nullptr, {archive(4)});
    bool closedDuringImport = false;
    // The step only queues this call for the dialog and does not wait for it, so the files are
    // added and the close is tried while the batch is handling events.
    importerOfRow(dialog, 0)->duringStep = [&] {
        QMetaObject::invokeMethod(
            &dialog,
            [&] {
                dialog.addFiles({archive(16)});
                dialog.reject();
                // QDialog::Rejected is 0, which is also the result of a dialog that was never
                // closed, so it is the visibility that decides here.
                closedDuringImport = dialog.result() == QDialog::Rejected && !dialog.isVisible();
            },
            Qt::QueuedConnection);
    };
    // Shown first, because a dialog that was never visible could not prove that it stayed open.
    dialog.show();
    dialog.buttonBar()->importAllButton->click();
    EXPECT_FALSE(closedDuringImport);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.importModel()->rowCount(), 2);
    // Ready, not Imported: the new row joined the list but not the batch that was under way.
    EXPECT_EQ(stateOfRow(dialog, 1), ImportItemModel::Ready);
}

TEST_F(ImportDialogFixture, RemovingAnImportedRowAsksAndUndoes)
{
    ImportDialog dialog(nullptr, {archive(4), archive(16), archive(2)});
    dialog.buttonBar()->importAllButton->click();
    FakeImporter* first = importerOfRow(dialog, 0);
    // Holding the importer keeps the plain pointer above valid after its row is removed, so that
    // its call count can still be read.
    auto keep = importItemFromIndex(dialog.importModel()->index(0, 0))->importer();

    auto select = [&](std::vector<int> rows) {
        auto* selection = dialog.importList()->selectionModel();
        // Cleared first so that exactly the given rows are selected, whatever the dialog had
        // selected itself.
        selection->clearSelection();
        for (int row : rows)
            selection->select(dialog.importList()->model()->index(row, 0),
                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
    };
    select({0});
    QString question;
    // Arranged before the minus signal, which does not return until the question is answered.
    answerNextBox(QMessageBox::No, &question);
    dialog.buttonBar()->plusMinusButton->minusClicked();
    EXPECT_EQ(question, "ONE OR MORE OF THE SELECTED FILES HAS ALREADY BEEN IMPORTED, AREA YOU SURE YOU WANT TO "
                        "REMOVE THESE FILES?");
    EXPECT_EQ(dialog.importModel()->rowCount(), 3);

    select({0});
    answerNextBox(QMessageBox::Yes);
    dialog.buttonBar()->plusMinusButton->minusClicked();
    EXPECT_EQ(dialog.importModel()->rowCount(), 2);
    // Removing the row after a Yes also undoes its import, exactly once, and the batch lets go of
    // the importer: 2 of 3 remain.
    EXPECT_EQ(first->afterUnimportCalls, 1);
    EXPECT_EQ(dialog.importBatch()->importerCount(), 2u);
    // The row that moved up into the freed place is selected, so the list is not left without a
    // selection.
    const auto selected = dialog.importList()->selectionModel()->selectedRows();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.front().row(), 0);
}

// Renaming an imported row runs under a progress dialog of the import
// dialog; events flow meanwhile, and a second rename asked for then is
// refused rather than run inside the first.
TEST_F(ImportDialogFixture, RenamingAnImportedRowRunsUnderAProgressDialogAndRefusesASecondMeanwhile)
{
    ImportDialog dialog(nullptr, {archive(4), archive(16)});
    // The rows must be imported first: the rename then has to go through the importer's steps.
    dialog.buttonBar()->importAllButton->click();
    FakeImporter* first = importerOfRow(dialog, 0);
    FakeImporter* second = importerOfRow(dialog, 1);
    auto model = dialog.importModel();
    bool progressShown = false;
    // Starts true so that only a nested rename that really ran and was refused can turn it false.
    bool nested = true;
    int steps = 0;
    first->duringStep = [&] {
        // The rename may take several steps; the second rename is tried in the first one only, so
        // a single warning is expected.
        if (steps++ > 0)
            return;
        progressShown = dialog.findChild<ProgressDialog*>() != nullptr;
        nested = model->setData(model->index(1, 2), QString("Nested"), Qt::EditRole);
    };
    QStringList shown;
    QTimer answerer;
    // Unlike answerNextBox, this timer goes on after a box and collects each text, which lets the
    // test check that exactly one warning came up. It has to run before setData, because the
    // warning appears inside that call.
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shown << box->text();
            box->button(QMessageBox::Ok)->click();
        }
    });
    answerer.start(5);
    EXPECT_TRUE(model->setData(model->index(0, 2), QString("Renamed"), Qt::EditRole));
    answerer.stop();
    EXPECT_TRUE(progressShown);
    // An assertion that ends the test, since the next check reads the first element of the list.
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.front().startsWith(QStringLiteral("FAILED TO RENAME IMPORTED ITEM: ")))
        << shown.front().toStdString();
    EXPECT_FALSE(nested);
    EXPECT_EQ(first->lastRenamedTo, "Renamed");
    EXPECT_TRUE(second->lastRenamedTo.isEmpty());
    EXPECT_NE(second->importName(), "Nested");
    // The progress dialog must be gone as well, not just hidden: findChild would still find a
    // hidden one.
    EXPECT_FALSE(dialog.findChild<ProgressDialog*>());
}

TEST_F(ImportDialogFixture, FailedRenameOfAnImportedRowKeepsTheName)
{
    ImportDialog dialog(nullptr, {archive(4)});
    dialog.buttonBar()->importAllButton->click();
    FakeImporter* importer = importerOfRow(dialog, 0);
    const QString before = importer->importName();
    auto model = dialog.importModel();
    // No answer is arranged for this call, so a message box here would leave the test waiting.
    EXPECT_TRUE(model->setData(model->index(0, 2), before, Qt::EditRole)); // same text: nothing to do

    importer->stepAnswer = false;
    QString shown;
    answerNextBox(QMessageBox::Ok, &shown);
    EXPECT_FALSE(model->setData(model->index(0, 2), QString("Other"), Qt::EditRole));
    EXPECT_EQ(shown, "FAILED TO RENAME IMPORTED ITEM: STEP FAILED");
    // The failed step leaves the old name in the importer, so the list and the imported item still
    // agree.
    EXPECT_EQ(importer->importName(), before);

    // A failure does not lock the row: the same new name goes through once the step succeeds.
    importer->stepAnswer = true;
    EXPECT_TRUE(model->setData(model->index(0, 2), QString("Other"), Qt::EditRole));
    EXPECT_EQ(importer->importName(), "Other");
    EXPECT_EQ(importer->lastRenamedTo, "Other");
}

TEST_F(ImportDialogFixture, KeepsItsWidthThroughAnImport)
{
    ImportDialog dialog(nullptr, {archive(12), archive(4), archive(2), archive(6)});
    // One row that fails and one that cannot be imported bring longer state texts into the list,
    // which could push the dialog wider.
    importerOfRow(dialog, 0)->stepAnswer = false;
    dialog.show();
    // Lets the layout settle, so the width noted next is the final one.
    QApplication::processEvents();
    const int width = dialog.width();
    dialog.buttonBar()->importAllButton->click();
    // Handling an event can post further layout requests, so several rounds are run before the
    // width is compared.
    for (int round = 0; round < 3; ++round)
        QApplication::processEvents();
    EXPECT_EQ(dialog.width(), width);
    // Each row's details in turn leave the width as it was.
    for (int row = 0; row < 4; ++row) {
        dialog.importList()->selectionModel()->select(dialog.importModel()->index(row, 0),
                                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        for (int round = 0; round < 3; ++round)
            QApplication::processEvents();
        EXPECT_EQ(dialog.width(), width) << "row " << row;
    }
}

// A file that cannot be imported tells why where the user looks for it: its
// whole reason in its row, which grows to hold the text, and in the Logging
// tab when the row is chosen. A row that can be imported keeps its height.
TEST_F(ImportDialogFixture, ARowThatCannotBeImportedShowsItsWholeReasonInTheListAndInTheLog)
{
    QTemporaryDir folder;
    QFile source(archive(12));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QByteArray whole = source.readAll();
    const QString cut = folder.filePath("cut short.prc");
    {
        // The inner scope closes the file, which flushes it, before the dialog reads it.
        QFile file(cut);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(whole.left(whole.size() / 2));
    }
    ImportDialog dialog(nullptr, {cut, archive(2)});
    // At the size it asks for, as the desktop gives it.
    dialog.resize(dialog.sizeHint());
    dialog.show();
    QCoreApplication::processEvents();
    auto* list = dialog.findChild<ImportList*>("IMPORTABLES LIST VIEW");
    ASSERT_TRUE(list);
    // Files added in the open dialog, as its plus button adds them: enough
    // for the list to need its scroll bar. The state column is seen whole
    // beside the bar.
    dialog.addFiles(QStringList(6, cut));
    QCoreApplication::processEvents();
    // Two files at the start and six more make eight rows; a maximum above 0 means that they no
    // longer fit the viewport.
    EXPECT_GT(list->verticalScrollBar()->maximum(), 0);
    // The viewport leaves out the scroll bar, so a right edge of the state column within its width
    // is not covered by the bar.
    EXPECT_LE(list->columnViewportPosition(3) + list->columnWidth(3), list->viewport()->width());
    // The same whole-number division as when the file was written, so an odd size gives the same
    // count in both places.
    const QString bytes = QString::number(whole.size() / 2);
    const QModelIndex state = list->model()->index(0, 3);
    EXPECT_EQ(state.data().toString(), "CANNOT IMPORT (ERROR READING ARCHIVE) THE FILE HOLDS " + bytes
                                           + " BYTES AND ENDS BEFORE THE ARCHIVE'S TABLE OF CONTENTS: IT IS CUT SHORT "
                                             "OR DAMAGED.");
    // The text is laid out beside the state icon, in the column's room.
    const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1;
    // The great height puts no limit on the text; only the width forces it to wrap, and the height
    // it then takes is the least the row must offer.
    const QRect room(0, 0, list->columnWidth(3) - 20 - 2 * margin, 100000);
    const int needed = list->fontMetrics().boundingRect(room, Qt::TextWordWrap, state.data().toString()).height();
    EXPECT_GT(needed, list->fontMetrics().height()) << "the reason takes more than one line";
    EXPECT_GE(list->rowHeight(0), needed);
    // The importable row keeps the default height, so only rows with a long reason grow.
    EXPECT_EQ(list->rowHeight(1), list->verticalHeader()->defaultSectionSize());

    // The first row is chosen as the dialog opens: its log says why.
    auto* tabs = dialog.findChild<QTabWidget*>("DETAILS AND LOGGING");
    ASSERT_TRUE(tabs);
    // Page 1 is the Logging tab; its text widget is looked up by type below that page.
    auto* log = tabs->widget(1)->findChild<QTextEdit*>();
    ASSERT_TRUE(log);
    const QString reason = "IT WAS NOT POSSIBLE TO READ THE ARCHIVE. IT CANNOT BE IMPORTED. THE FILE HOLDS " + bytes
                           + " BYTES AND ENDS BEFORE THE ARCHIVE'S TABLE OF CONTENTS: IT IS CUT SHORT OR DAMAGED.";
    EXPECT_EQ(log->toPlainText(), reason + "\n");
    // Chosen again after another row, it says so again.
    const auto choose = [&](int row) {
        list->selectionModel()->select(dialog.importModel()->index(row, 0),
                                       QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    };
    // Moving to the other row must take the reason out of the log. Coming back must show it once,
    // not appended to an earlier copy.
    choose(1);
    EXPECT_FALSE(log->toPlainText().contains("IT CANNOT BE IMPORTED")) << log->toPlainText().toStdString();
    choose(0);
    EXPECT_EQ(log->toPlainText(), reason + "\n");
}

// The application's exit asked while a batch's first import runs: the wait
// ends once that import has ended and its completion was taken (its row
// reads imported), and the batch's next import never starts.
TEST_F(ImportDialogFixture, AnExitAskedDuringAnImportEndsTheWaitOnceItHasEndedAndStartsNoOther)
{
    std::vector<QString> order;
    ImportItemModel::State first = ImportItemModel::Ready, second = ImportItemModel::Ready;
    // Starts true, so the final check also fails if the lambda below never gets to its end.
    bool importing = true;
    // Runs as soon as exec() below starts its loop, so the dialog and its batch live inside the
    // application's main loop and the exit applies to it. The states are copied to outer variables
    // because the dialog ends with the lambda.
    QTimer::singleShot(0, qApp, [&] {
        ImportDialog dialog(nullptr, {archive(2), archive(4)});
        // Atomic, because the step that waits for the flag may run on another thread than the call
        // that sets it.
        std::atomic<bool> exited{false};
        FakeImporter* importer = importerOfRow(dialog, 0);
        importer->duringStep = [&, importer] {
            runOnGuiThread(
                [&] {
                    QCoreApplication::exit(6);
                    // Set after exit(), so once the step goes on, the exit has certainly been
                    // asked for.
                    exited = true;
                },
                false);
            // Bounded at 60000 naps of at least 1 ms, so an exit that never arrives lets the step
            // end after a minute or more instead of holding it for good.
            for (int i = 0; i < 60000 && !exited; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            // Noted after the exit was asked, which shows that the import under way still ran to
            // its end.
            order.push_back(importer->archivePath());
        };
        FakeImporter* next = importerOfRow(dialog, 1);
        next->duringStep = [&order, next] { order.push_back(next->archivePath()); };
        dialog.show();
        dialog.buttonBar()->importAllButton->click();
        first = stateOfRow(dialog, 0);
        second = stateOfRow(dialog, 1);
        importing = dialog.isImporting();
    });
    // Returning 6 shows that the loop ended through the exit asked in the step, not in some other
    // way.
    EXPECT_EQ(QCoreApplication::exec(), 6);
    EXPECT_EQ(order, std::vector<QString>{archive(2)});
    EXPECT_EQ(first, ImportItemModel::Imported) << "the wait ended before the import did";
    EXPECT_EQ(second, ImportItemModel::Ready) << "the next import was started";
    EXPECT_FALSE(importing);
}

// During an import, as the window system gives input: the import's own
// Cancel, clicked or pressed by keys, is taken at once and the batch stops
// after the item under way; an Escape on the dialog does not close it; a
// click on the window behind, which the dialog's modality blocks, runs
// nothing, then or after.
TEST_F(ImportDialogFixture, DuringAnImportItsCancelIsTakenAndTheWindowBehindGetsNothing)
{
    struct Case
    {
        const char* what;
        std::function<void(ImportDialog&, QPushButton& cancel)> cancelBy;
    };
    const std::vector<Case> cases{
        {"a click on Cancel",
         [](ImportDialog& dialog, QPushButton& cancel) {
             // Sent to the native window, not to the button, so that the click passes through the
             // application's modality check as real input does. Its position is therefore in the
             // dialog's coordinates.
             QTest::mouseClick(dialog.windowHandle(), Qt::LeftButton, {},
                               cancel.mapTo(&dialog, cancel.rect().center()));
         }},
        {"Space on Cancel",
         [](ImportDialog& dialog, QPushButton& cancel) {
             // A key sent to the window goes to the widget with the focus, so Cancel has to take
             // it first.
             cancel.setFocus();
             QTest::keyClick(dialog.windowHandle(), Qt::Key_Space);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget behind;
        behind.resize(200, 100);
        auto* button = new QPushButton("Behind", &behind);
        button->setGeometry(10, 10, 100, 30);
        int behindRan = 0;
        QObject::connect(button, &QPushButton::clicked, [&] { ++behindRan; });
        behind.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&behind));
        // A control click without any dialog: it proves that the position hits the button, so a
        // count of 0 later means that the click was blocked and not that it missed.
        QTest::mouseClick(behind.windowHandle(), Qt::LeftButton, {}, button->geometry().center());
        ASSERT_EQ(behindRan, 1) << "without a dialog the click does not reach the window";
        behindRan = 0;

        // Declared after its parent window, the dialog is destroyed first and takes itself off the
        // parent's children, so it is not deleted twice.
        ImportDialog dialog(&behind, {archive(2), archive(4)});
        // Set before show(), since a change of modality does not take effect on a visible window.
        dialog.setWindowModality(Qt::ApplicationModal); // as its exec() makes it
        bool cancelledDuring = false, openDuring = false;
        FakeImporter* first = importerOfRow(dialog, 0);
        first->duringStep = [&] {
            runOnGuiThread(
                [&] {
                    QTest::mouseClick(behind.windowHandle(), Qt::LeftButton, {}, button->geometry().center());
                    QTest::keyClick(dialog.windowHandle(), Qt::Key_Escape);
                    // Read before Cancel is pressed, so it tells what the Escape alone did.
                    openDuring = dialog.isVisible();
                    c.cancelBy(dialog, *dialog.buttonBar()->cancelButton);
                    // The cancelling page coming to the front inside the step shows that Cancel
                    // was taken while the import was still running.
                    cancelledDuring =
                        dialog.buttonBar()->buttonStack->currentWidget() == dialog.buttonBar()->cancellingPage;
                },
                true);
        };
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        dialog.buttonBar()->importAllButton->click();
        EXPECT_TRUE(openDuring) << "an Escape closed the dialog during its import";
        EXPECT_TRUE(cancelledDuring) << "the import's Cancel was not taken during it";
        // Cancel lets the item under way finish, so the first row reads imported and only the
        // second is left out.
        EXPECT_EQ(stateOfRow(dialog, 0), ImportItemModel::Imported);
        EXPECT_EQ(stateOfRow(dialog, 1), ImportItemModel::Ready) << "the batch went on after its Cancel";
        EXPECT_TRUE(dialog.isVisible());
        // Gives a click that was merely held back the chance to arrive before the count is read.
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents();
        EXPECT_EQ(behindRan, 0);
    }
}
