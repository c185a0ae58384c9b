/*
 * Drives the exceptions list of the spot colour section through its widget, menus and list model,
 * and compares the strategy, the shown rows, the modified flag and the library's call journal
 * afterwards. A test opens an editor on a strategy text, arms the answer to a coming dialog and
 * then triggers the action, because a modal dialog blocks the test until something answers it. The
 * strategy can change without the list being told; several tests write to it first and then send
 * the announcement or reload that brings the rows up to date. The journal and the failure switches
 * belong to the library, not to a test, so they are reset around the calls being observed.
 */
#include "Strategies/ExceptionsWidget.h"
#include "Strategies/RefineSpotColorsRunners.h"
#include "Strategies/SEConvertSpotColorsSection.h"
#include "Strategies/StrategyEditorModel.h"
#include "Strategies/tests/SectionEditorFixture.h"

#include "Imported/HueCoreShared/CallControl.h"
#include "Imported/HueCoreShared/InkBooks.h"
#include "Imported/HueCoreShared/StabilizedBuilds.h"
#include "Imported/HueCoreShared/StrategyInks.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/InkBookModel.h"
#include "Models/InkBooksModel.h"
#include "Models/InkModel.h"
#include "Models/ProfileModel.h"
#include "Models/StrategyModel.h"
#include "View/ColorObjectsSelectorDialog.h"
#include "View/ColorObjectsSelectorView.h"
#include "Widgets/SearchWidget.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <fstream>

namespace {

// The four numbers are ink values in percent, which the models hand out as fractions: 50.5 for Sky
// Blue is read back as 0.505. Sky Blue's leading 4 shows up as the option CUSTOM VALUES. Tests
// count on these two inks in this order, as rows 0 and 1.
const char* const kExceptions = "exception.0=4|Spot|Sky Blue|100 50.5 0 0|\n"
                                "exception.1=10|Spot|Deep Red|150 0 0 0|50 10 10\n";

// Opens the editor with the exceptions tab in front and gives the tests short ways to read the
// list, the strategy and the journal.
class ExceptionsChangesTest : public StrategiesTest::SectionEditorTest
{
protected:
    void SetUp() override
    {
        SectionEditorTest::SetUp();
        // Cleared after the base set-up, so that library calls made there are not counted by a
        // test.
        TCMS_ClearCallJournal();
    }
    ExceptionsWidget* open(const std::string& text, bool editing = true)
    {
        // The 4 passed here and the index into sections() below must name the same section. The
        // static_cast checks nothing, so a change in the order of the sections has to be followed
        // in both places.
        openEditor("Offset CMYK", text, editing, 4);
        auto* section = static_cast<SEConvertSpotColorsSection*>(m_editor->sections()[4]);
        section->tabWidget()->setCurrentIndex(1);
        return section->exceptions();
    }
    StrategyModelPtr strategy() const { return m_editor->model()->strategy(); }
    static QStringList names(ExceptionsWidget* widget)
    {
        // Reads column 1 of the whole list model, not of the filtered view. The row for adding an
        // ink is included, which is why expected lists end with CLICK HERE TO ADD INK.
        QStringList out;
        for (int row = 0; row < widget->listModel()->rowCount(); ++row)
            out << widget->listModel()->index(row, 1).data().toString();
        return out;
    }
    // The journal lines of the named call.
    static std::vector<std::string> calls(const std::string& function)
    {
        // The name must fill the line or be followed by a space. TCMS_ColTransfAdvItemUpdate is
        // also the beginning of TCMS_ColTransfAdvItemUpdateAll, so a bare prefix test would count
        // calls of the second as calls of the first.
        std::vector<std::string> out;
        for (const std::string& line : TCMS_CallJournal())
            if (line.rfind(function + " ", 0) == 0 || line == function)
                out.push_back(line);
        return out;
    }
    static InkModelPtr spotInk(const char* name) { return findOrCreateInkModel("Spot", name, false); }
};

// Clicks the button of the next modal message box whose object name is
// given, keeping the text it showed.
void clickNamedButton(QString& text, const QString& name)
{
    // The zero timer fires once events run again, which is inside the modal box's own event loop.
    // This helper must therefore be called before the action that opens the box, and text must
    // outlive that action because it is captured by reference.
    QTimer::singleShot(0, [&text, name] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            ADD_FAILURE() << "no message box";
            return;
        }
        text = box->text();
        for (QAbstractButton* button : box->buttons())
            if (button->objectName() == name) {
                button->click();
                return;
            }
        ADD_FAILURE() << "no button " << name.toStdString();
        // Closes the box even when the wanted button is absent; otherwise its event loop would go
        // on and the test would hang instead of failing.
        box->reject();
    });
}

// Answers the first message box that comes up with OK, keeping its text;
// events run before it (a progress dialog) are let through.
void answerWhenABoxComesUp(QString& text)
{
    // A repeating timer is used because a single shot could fire while a progress dialog is the
    // active modal widget and would then miss the message box. Each tick without a message box
    // simply waits for the next one, 10 ms later.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, &text] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        text = box->text();
        // Stopped before the click, so that events run by the click cannot bring this handler in a
        // second time. The timer is deleted later, not here, because the code running is a slot of
        // its own signal.
        timer->stop();
        timer->deleteLater();
        box->button(QMessageBox::Ok) ? box->button(QMessageBox::Ok)->click() : box->reject();
    });
    timer->start();
}

// Cancels the ink selector that the next event opens, keeping its message.
void cancelTheNextSelector(QString& message)
{
    // Like the message box helper, this has to be armed before the action that opens the dialog.
    // Rejecting the dialog leaves the caller with no chosen ink.
    QTimer::singleShot(0, [&message] {
        auto* dialog = dynamic_cast<ColorObjectsSelectorDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            ADD_FAILURE() << "no selector dialog";
            return;
        }
        message = dialog->messageLabel()->text();
        dialog->reject();
    });
}

TEST_F(ExceptionsChangesTest, RecalculatingEverySelectedExceptionRecalculatesThemAll)
{
    struct Case
    {
        std::vector<int> rows;
        const char* call;
    };
    // The list holds two exceptions, so rows 0 and 1 are the full selection and go to the library
    // as one call for all. Row 1 alone goes through the call for a single item.
    const Case cases[] = {{{0, 1}, "TCMS_ColTransfAdvItemUpdateAll"}, {{1}, "TCMS_ColTransfAdvItemUpdate"}};
    for (const Case& c : cases) {
        ExceptionsWidget* widget = open(kExceptions);
        // Opening the editor may have called the library too; from here on the journal holds just
        // what the action causes.
        TCMS_ClearCallJournal();
        QAbstractItemView* view = widget->listView();
        // Starts from an empty selection, since a row left selected by the opening would turn the
        // single-row case into the case for all rows.
        view->selectionModel()->clearSelection();
        for (int row : c.rows)
            view->selectionModel()->select(view->model()->index(row, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
        widget->menus().recalculateSelectedAction()->trigger();
        EXPECT_EQ(calls(c.call).size(), 1u) << c.call;
        // The other function must stay unused. Without this check, a recalculation of everything
        // followed by one of the single row would pass unnoticed.
        EXPECT_EQ(calls(c.call == std::string("TCMS_ColTransfAdvItemUpdate") ? "TCMS_ColTransfAdvItemUpdateAll"
                                                                             : "TCMS_ColTransfAdvItemUpdate")
                      .size(),
                  0u);
        EXPECT_TRUE(m_editor->model()->isModified());
    }
}

TEST_F(ExceptionsChangesTest, AFailedRecalculationWarnsAndChangesNothing)
{
    // Every road to the library's recalculation: the failure the library
    // answers is the user's warning, never a reload marked as a change.
    enum class Road {
        SelectedRow,
        EverySelectedRow,
        OutputProfile
    };
    struct Case
    {
        Road road;
        const char* call;
    };
    // The first two roads go through the selection and differ in the number of selected rows. The
    // third needs no selection and ends in the same library call as the second.
    const Case cases[] = {{Road::SelectedRow, "TCMS_ColTransfAdvItemUpdate"},
                          {Road::EverySelectedRow, "TCMS_ColTransfAdvItemUpdateAll"},
                          {Road::OutputProfile, "TCMS_ColTransfAdvItemUpdateAll"}};
    for (const Case& c : cases) {
        ExceptionsWidget* widget = open(kExceptions);
        TCMS_ClearCallJournal();
        // Makes the named library call fail until it is set back to 0 below. That must happen
        // before the next pass, or the failure would carry over into another road.
        TCMS_FailCall(c.call, 1);
        ::StrategiesTest::SeenBox box;
        ::StrategiesTest::answerNextMessageBox(box, QMessageBox::Ok);
        switch (c.road) {
        case Road::SelectedRow:
            ::StrategiesTest::selectShownRows(widget->listView(), {1});
            widget->recalculateSelected();
            break;
        case Road::EverySelectedRow:
            ::StrategiesTest::selectShownRows(widget->listView(), {0, 1});
            widget->recalculateSelected();
            break;
        case Road::OutputProfile: widget->recalculateOutputProfileExceptions(); break;
        }
        TCMS_FailCall(c.call, 0);
        // A failed call is journalled as well. One line proves that the library was asked and that
        // the warning comes from its answer, not from an earlier refusal in the widget.
        EXPECT_EQ(calls(c.call).size(), 1u) << int(c.road);
        EXPECT_EQ(box.title, QStringLiteral("CHROMAPLAN")) << int(c.road);
        EXPECT_EQ(box.text, QStringLiteral("THERE WAS AN ERROR WHEN RECALCULATING THE EXCEPTIONS.")) << int(c.road);
        EXPECT_FALSE(m_editor->model()->isModified()) << int(c.road);
    }
}

TEST_F(ExceptionsChangesTest, RecalculatingAllWithValuesAsksFirst)
{
    struct Case
    {
        const char* button;
        std::size_t calls;
    };
    // CANCEL must leave the journal without a call and the strategy unmodified; CONTINUE must give
    // one call and mark it modified. The expected flag is derived from the call count, so the two
    // cannot disagree.
    const Case cases[] = {{"CANCEL", 0}, {"CONTINUE", 1}};
    for (const Case& c : cases) {
        ExceptionsWidget* widget = open(kExceptions);
        TCMS_ClearCallJournal();
        QString text;
        // Armed before the trigger, because trigger() does not return until the question has been
        // answered.
        clickNamedButton(text, QString::fromLatin1(c.button));
        widget->menus().recalculateAllAction()->trigger();
        EXPECT_EQ(text, QStringLiteral("ALL EXCEPTIONS WITH CONVERSION VALUES WILL BE RECALCULATED, INCLUDING THOSE "
                                       "WHICH ARE 'Custom Values' AND 'Refined Destination Profile Values'.\n\n"
                                       "DO YOU WANT TO CONTINUE?"));
        EXPECT_EQ(calls("TCMS_ColTransfAdvItemUpdateAll").size(), c.calls) << c.button;
        EXPECT_EQ(m_editor->model()->isModified(), c.calls > 0) << c.button;
    }
    // The exceptions that follow the output profile go without a question.
    ExceptionsWidget* widget = open(kExceptions);
    TCMS_ClearCallJournal();
    // No answer is armed here. A question box would keep this call from returning, so reaching the
    // next line is part of the check.
    widget->recalculateOutputProfileExceptions();
    EXPECT_EQ(calls("TCMS_ColTransfAdvItemUpdateAll").size(), 1u);
    EXPECT_TRUE(m_editor->model()->isModified());
}

TEST_F(ExceptionsChangesTest, AnOptionTheExceptionDoesNotOfferIsReported)
{
    ExceptionsWidget* widget = open(kExceptions);
    ::StrategiesTest::SeenBox box;
    ::StrategiesTest::answerNextMessageBox(box, QMessageBox::Ok);
    // The option is given by name for the row of Sky Blue. A name that the exception does not
    // offer leads to the message, and the option it had before stays in force.
    widget->changeExceptionOption(widget->listModel()->index(0, 3), "NO SUCH OPTION");
    EXPECT_EQ(box.title, QStringLiteral("MESSAGE"));
    EXPECT_TRUE(box.text.startsWith(QStringLiteral("ERROR MODIFYING EXCEPTION: "))) << box.text.toStdString();
    EXPECT_EQ(strategy()->exceptionOptionName(0), "CUSTOM VALUES");
    EXPECT_FALSE(m_editor->model()->isModified());
}

TEST_F(ExceptionsChangesTest, TypingAnotherInkNameMovesTheException)
{
    ExceptionsWidget* widget = open(kExceptions);
    QAbstractItemModel* list = widget->listModel().get();
    // The same name changes nothing.
    EXPECT_FALSE(list->setData(list->index(0, 1), QStringLiteral("Sky Blue"), Qt::EditRole));
    EXPECT_FALSE(m_editor->model()->isModified());
    // setData answers false although the ink does change, just as it did when nothing changed. The
    // return value says nothing about the outcome here, so the list and the strategy are looked at
    // instead.
    EXPECT_FALSE(list->setData(list->index(0, 1), QStringLiteral("Leaf"), Qt::EditRole));
    // Leaf takes over row 0 from Sky Blue: the exception moves to another ink in place, and the
    // count below stays at two.
    EXPECT_EQ(names(widget), (QStringList{"Leaf", "Deep Red", "CLICK HERE TO ADD INK"}));
    EXPECT_LT(strategy()->exceptionInkIndex(spotInk("Sky Blue")), 0);
    EXPECT_GE(strategy()->exceptionInkIndex(spotInk("Leaf")), 0);
    EXPECT_EQ(strategy()->numExceptions(), 2);
    EXPECT_TRUE(m_editor->model()->isModified());
}

// A name two books share gives the spot book's ink, the one every lookup of
// an ink by name prefers, whatever the collection's order.
TEST_F(ExceptionsChangesTest, TypedInkNameTakesTheSpotBooksInkBeforeAUsersBook)
{
    // Both books hold a Warm Red C with slightly different Lab values. The user's book has the
    // name that sorts first, so taking the first match by book name would pick the wrong ink.
    for (const auto& [book, text] : {
             std::pair<const char*, const char*>{"A Spots", "type=1\npages=1\nrows=1\ncolumns=2\n"
                                                            "ink=0 0 0|Warm Red C|lab|MWR|54 70 55\n"},
             std::pair<const char*, const char*>{"pms1000c",
                                                 "type=1\nprotected=1\npages=1\nrows=1\ncolumns=2\n"
                                                 "ink=0 0 0|Warm Red C|lab|WR|55 71 56|PANTONE Warm Red C\n"},
         })
        std::ofstream(TIDB_BookFile(m_library, book)) << text;
    // The books are written as files, so the database model has to be created anew before the
    // editor opens; an earlier model would not know them.
    ASSERT_TRUE(createColorObjectDatabaseModel(true));
    ExceptionsWidget* widget = open(kExceptions);
    QAbstractItemModel* list = widget->listModel().get();
    // The last row is the one for adding an ink. Setting a name in its column 1 creates an
    // exception, so the count goes from 2 to 3.
    const int addRow = list->rowCount() - 1;
    EXPECT_FALSE(list->setData(list->index(addRow, 1), QStringLiteral("Warm Red C"), Qt::EditRole));
    ASSERT_EQ(strategy()->numExceptions(), 3);
    // A non-negative index means that the strategy has an exception for the ink, a negative one
    // that it has none. Asking for both inks shows which of the two books was used.
    EXPECT_GE(strategy()->exceptionInkIndex(findOrCreateInkModel("pms1000c", "Warm Red C", false)), 0);
    EXPECT_LT(strategy()->exceptionInkIndex(findOrCreateInkModel("A Spots", "Warm Red C", false)), 0);
}

TEST_F(ExceptionsChangesTest, ExtraInksForCustomValuesAreSwitchedOrReported)
{
    // The strategy has two extra inks, and the empty custom list means that neither is used for
    // custom values yet.
    ExceptionsWidget* widget = open(std::string(kExceptions) + "inks=Spot/Leaf;Spot/Screen Green\ncustom=\n");
    EXPECT_TRUE(strategy()->extraOutputInksForCustomValues().empty());
    // Switching Screen Green on makes five channel columns: the four inks of the output profile
    // and this one. With the 4 columns before them and the 3 after them the list has 12.
    widget->setExtraInkForCustomValues(spotInk("Screen Green"), true);
    ASSERT_EQ(strategy()->extraOutputInksForCustomValues().size(), 1u);
    EXPECT_EQ(strategy()->extraOutputInksForCustomValues()[0]->inkName(), "Screen Green");
    EXPECT_TRUE(m_editor->model()->isModified());
    // The channel column of the used extra ink follows.
    EXPECT_EQ(widget->listModel()->columnCount(), 4 + 5 + 3);
    widget->setExtraInkForCustomValues(spotInk("Screen Green"), false);
    EXPECT_TRUE(strategy()->extraOutputInksForCustomValues().empty());

    // Opened again with Leaf as the single extra ink, so Deep Red is an ink with an exception but
    // not an extra output ink. Even switching it off is then reported, and neither the rows nor
    // the modified flag change.
    widget = open(std::string(kExceptions) + "inks=Spot/Leaf\n");
    ::StrategiesTest::SeenBox box;
    ::StrategiesTest::answerNextMessageBox(box, QMessageBox::Ok);
    widget->setExtraInkForCustomValues(spotInk("Deep Red"), false);
    EXPECT_TRUE(box.text.startsWith(QStringLiteral("ERROR CHANGING EXCEPTION INKS: "))) << box.text.toStdString();
    EXPECT_EQ(names(widget), (QStringList{"Sky Blue", "Deep Red", "CLICK HERE TO ADD INK"}));
    EXPECT_FALSE(m_editor->model()->isModified());
}

TEST_F(ExceptionsChangesTest, AnInkBookAddsExceptionsOnlyForItsInksWithoutOne)
{
    ExceptionsWidget* widget = open(kExceptions);
    InkBookModelPtr book;
    const auto& books = colorObjectDatabaseModel()->inkBooks();
    for (int b = 0; b < books->childCount(); ++b) {
        // The cast gives null for a child that is not an ink book, so the name is asked for only
        // after the pointer has been tested.
        const auto candidate = boost::dynamic_pointer_cast<InkBookModel>(books->childAt(b));
        if (candidate && candidate->bookName() == "Spot")
            book = candidate;
    }
    ASSERT_TRUE(book);
    const int before = strategy()->numExceptions();
    widget->createExceptionsForInkBook(book);
    const int added = strategy()->numExceptions() - before;
    // Two less than the entries of the book, because Sky Blue and Deep Red already have exceptions
    // and are passed over rather than replaced.
    EXPECT_EQ(added, book->numEntries() - 2);
    // The two earlier rows, the added ones and the row for adding an ink.
    EXPECT_EQ(widget->listModel()->rowCount(), 2 + added + 1);
    // The new rows, and not the two old ones, form the selection afterwards.
    EXPECT_EQ(widget->listView()->selectionModel()->selectedRows().size(), added);
    EXPECT_TRUE(m_editor->model()->isModified());

    // Again: nothing new, but still marked modified.
    m_editor->model()->setModified(false);
    widget->createExceptionsForInkBook(book);
    EXPECT_EQ(strategy()->numExceptions(), before + added);
    EXPECT_EQ(widget->listModel()->rowCount(), 2 + added + 1);
    EXPECT_TRUE(m_editor->model()->isModified());
}

TEST_F(ExceptionsChangesTest, RemovingInksOfWhichOneHasNoExceptionWarnsAfterRemovingTheOthers)
{
    ExceptionsWidget* widget = open(kExceptions);
    QString text;
    // The polling helper is used because a progress dialog may be up before the warning, and a
    // single shot could meet that one instead.
    answerWhenABoxComesUp(text);
    // Leaf has no exception and stands between two inks that have one. Deep Red must still be
    // removed after it, which shows that the job goes on past a failure and warns once at the end.
    widget->removeExceptions({spotInk("Sky Blue"), spotInk("Leaf"), spotInk("Deep Red")});
    EXPECT_EQ(text, QStringLiteral("SOME OF THE EXCEPTIONS COULD NOT BE REMOVED"));
    EXPECT_EQ(names(widget), QStringList{"CLICK HERE TO ADD INK"});
    EXPECT_EQ(strategy()->numExceptions(), 0);
    EXPECT_TRUE(m_editor->model()->isModified());
}

TEST_F(ExceptionsChangesTest, AnnouncedExtraInksAppendOrRefreshTheirRows)
{
    ExceptionsWidget* widget = open(kExceptions);
    // Written straight to the strategy, past the widget, so the list does not show Leaf until the
    // announcement in the next line.
    ASSERT_TRUE(strategy()->setException(spotInk("Leaf"), nullptr, -1, nullptr));
    // Leaf gets a row because the strategy now holds an exception for it. Screen Green has none,
    // so announcing it adds nothing.
    m_editor->model()->extraInksAdded({spotInk("Leaf"), spotInk("Screen Green")});
    EXPECT_EQ(names(widget), (QStringList{"Sky Blue", "Deep Red", "Leaf", "CLICK HERE TO ADD INK"}));
    int changed = 0;
    // Connected after the append, so that the counter sees just the refresh caused by the removal
    // of an extra ink. One announced ink that has a row gives one dataChanged.
    QObject::connect(widget->listModel().get(), &QAbstractItemModel::dataChanged, [&changed] { ++changed; });
    m_editor->model()->extraInksRemoved({spotInk("Deep Red")});
    EXPECT_EQ(changed, 1);
}

TEST_F(ExceptionsChangesTest, LoadingValuesReadsOnlySelectedRowsWithoutThem)
{
    // Opened without editing: loading values reads from the strategy and must be possible there
    // too.
    ExceptionsWidget* widget = open(kExceptions, false);
    const ExceptionItemPtr item = widget->listModel()->itemAt(0);
    // Marks the row as not loaded by hand. The item is shared with the list, so the flag set by
    // the action can be read back through the same pointer.
    item->valuesLoaded = false;
    ::StrategiesTest::selectShownRows(widget->listView(), {0, 1});
    // The enabled state is worked out in updateActions, so that call has to come after the
    // selection and before the state is read or the action triggered.
    widget->menus().updateActions();
    ASSERT_TRUE(widget->menus().loadConversionValuesAction()->isEnabled());
    widget->menus().loadConversionValuesAction()->trigger();
    EXPECT_TRUE(item->valuesLoaded);
    EXPECT_DOUBLE_EQ(item->conversionValues().at(1), 0.505);
}

TEST_F(ExceptionsChangesTest, ARefinedInkTheSearchHidesIsReloadedNotListedAgain)
{
    ExceptionsWidget* widget = open(kExceptions);
    m_editor->show();
    widget->onSearchTextChanged(QStringLiteral("red"));
    QCoreApplication::processEvents();
    // The qualified call reaches the model the table really shows, here the filtered one: Deep Red
    // and the row for adding an ink. Sky Blue is hidden there but still present in listModel().
    ASSERT_EQ(widget->listView()->QTableView::model()->rowCount(), 2);
    const double values[] = {0.0, 0.25, 0.0, 0.0};
    // Puts the new values into the strategy first. The result passed to the widget names the ink
    // but carries no values set here, so the widget has to read them from the strategy.
    ASSERT_TRUE(strategy()->setException(spotInk("Sky Blue"), values, 0, nullptr));
    RefineSpotColorsResult result;
    result.status = 1;
    result.inks = {spotInk("Sky Blue")};
    widget->applyRefinementResult(result);
    // Sky Blue must keep its single row. If the widget looked for it among the shown rows, it
    // would miss it and append it a second time.
    EXPECT_EQ(names(widget), (QStringList{"Sky Blue", "Deep Red", "CLICK HERE TO ADD INK"}));
    EXPECT_DOUBLE_EQ(widget->listModel()->itemAt(0)->conversionValues().at(1), 0.25);
}

TEST_F(ExceptionsChangesTest, AddInkByNameEditsTheAddRowAlsoWhileSearching)
{
    ExceptionsWidget* widget = open(kExceptions);
    m_editor->show();
    widget->onSearchTextChanged(QStringLiteral("red"));
    QCoreApplication::processEvents();
    widget->menus().addInkByNameAction()->trigger();
    // The inline editor of a table cell is a child of the viewport, so finding one line edit there
    // means that one cell is being edited.
    const auto editors = widget->listView()->viewport()->findChildren<QLineEdit*>();
    ASSERT_EQ(editors.size(), 1);
    QAbstractItemModel* shown = widget->listView()->QTableView::model();
    // Taken from the filtered model, where the row for adding an ink has a different number than
    // in the full list: two shown rows give row 1, while the full list has it at row 2.
    const QModelIndex addRow = shown->index(shown->rowCount() - 1, 1);
    EXPECT_EQ(addRow.data().toString(), QStringLiteral("CLICK HERE TO ADD INK"));
    // The centre of the editor must lie in that row's cell. Editing with the unfiltered row number
    // would miss the shown row.
    EXPECT_TRUE(widget->listView()->visualRect(addRow).contains(editors.front()->geometry().center()));
}

TEST_F(ExceptionsChangesTest, AddingInksOffersUsedOnesOnlyDisabled)
{
    ExceptionsWidget* widget = open(kExceptions);
    QString message;
    // Both flags start as false, so the test also fails when the dialog does not come up or has no
    // filter.
    bool usedRefused = false;
    bool freeOffered = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = dynamic_cast<ColorObjectsSelectorDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            ADD_FAILURE() << "no selector dialog";
            return;
        }
        message = dialog->messageLabel()->text();
        // The filter answers true for an ink that must not be chosen. Sky Blue has an exception
        // and is refused; Leaf has none and must give false.
        usedRefused = dialog->itemFilter() && dialog->itemFilter()(spotInk("Sky Blue"));
        freeOffered = dialog->itemFilter() && !dialog->itemFilter()(spotInk("Leaf"));
        dialog->reject();
    });
    widget->menus().addInkAction()->trigger();
    EXPECT_EQ(message, QStringLiteral("SELECT AN INK TO ADD AS AN EXCEPTION:"));
    EXPECT_TRUE(usedRefused);
    EXPECT_TRUE(freeOffered);
    EXPECT_EQ(strategy()->numExceptions(), 2);
    EXPECT_FALSE(m_editor->model()->isModified());
}

TEST_F(ExceptionsChangesTest, AssigningAnInkKeepsTypeAndValues)
{
    // Adds a third exception for Nowhere Ink, the row for which the assign action is expected to
    // be enabled.
    ExceptionsWidget* widget = open(std::string(kExceptions) + "exception.2=4|Spot|Nowhere Ink|10 20 30 40|\n");
    ::StrategiesTest::selectShownRows(widget->listView(), {2});
    widget->menus().updateActions();
    ASSERT_TRUE(widget->menus().assignInkAction()->isEnabled());
    QString message;
    // The first half covers the way through the menu and ends in a cancelled selector. The second
    // half calls assignInkTo directly, so no ink has to be picked in the dialog.
    cancelTheNextSelector(message);
    widget->menus().assignInkAction()->trigger();
    EXPECT_EQ(message, QStringLiteral("SELECT AN INK TO ASSIGN TO THIS EXCEPTION:"));
    // Cancelled: nothing changed.
    EXPECT_EQ(names(widget), (QStringList{"Sky Blue", "Deep Red", "Nowhere Ink", "CLICK HERE TO ADD INK"}));
    EXPECT_FALSE(m_editor->model()->isModified());

    widget->assignInkTo(widget->listModel()->itemAt(2), spotInk("Leaf"));
    // The position is looked up by ink rather than taken from the list row, since the assignment
    // might store the exception at another place in the strategy.
    const int index = strategy()->exceptionInkIndex(spotInk("Leaf"));
    ASSERT_GE(index, 0);
    EXPECT_EQ(strategy()->numExceptions(), 3);
    EXPECT_EQ(strategy()->exceptionOption(index), 0);
    // The buffer must have room for the four inks of the profile before its address is passed on.
    // The text's 10 20 30 40 percent come back as 0.1 to 0.4.
    std::vector<double> values(4, 0.0);
    ASSERT_TRUE(strategy()->exceptionValues(index, values.data(), nullptr));
    EXPECT_EQ(values, (std::vector<double>{0.1, 0.2, 0.3, 0.4}));
    EXPECT_EQ(names(widget), (QStringList{"Sky Blue", "Deep Red", "Leaf", "CLICK HERE TO ADD INK"}));
}

TEST_F(ExceptionsChangesTest, StabilizedBuildsAndCustomValueInksOfTheLibrary)
{
    // The number after custom= is an index into the extra inks, so Screen Green, at index 1, is in
    // use at the start.
    open(std::string(kExceptions) + "inks=Spot/Leaf;Spot/Screen Green\ncustom=1\n");
    TColTransf* handle = strategy()->handle();
    // clang-format off
    const struct { bool add; int index; int result; std::vector<std::string> used; } cases[] = {
        {true,  0,  1, {"Screen Green", "Leaf"}},
        {true,  0,  1, {"Screen Green", "Leaf"}},
        {false, 1,  0, {"Leaf"}},
        {false, 1,  0, {"Leaf"}},
        {true,  2, -1, {"Leaf"}},
        {false, -1, 1, {"Leaf"}},
    };
    // clang-format on
    for (const auto& c : cases) {
        // The used list keeps the order of adding: Leaf, index 0, comes after Screen Green.
        // Repeating an add or a removal gives the same result as the first time and leaves no
        // duplicate. With two extra inks, adding index 2 answers -1, while removing index -1
        // answers 1; the list stays as it was in both cases.
        EXPECT_EQ(c.add ? TCMS_ColTransfAddExtraOutputInkToCustomValues(handle, c.index)
                        : TCMS_ColTransfRemoveExtraOutputInkFromCustomValues(handle, c.index),
                  c.result)
            << c.add << " " << c.index;
        std::vector<std::string> used;
        for (const InkModelPtr& ink : strategy()->extraOutputInksForCustomValues())
            used.push_back(ink->inkName());
        EXPECT_EQ(used, c.used) << c.add << " " << c.index;
    }

    const ProfileModelPtr profile = strategy()->destinationProfileOrNull();
    ASSERT_TRUE(profile);
    const double lab[3] = {55.0, -37.0, -50.0};
    struct Build
    {
        const char* mask;
        double ceiling;
        bool noCyan;
    };
    for (const Build& b : {Build{"", 1.0, false}, Build{"-+++", 1.0, true}, Build{"", 0.0, true}}) {
        // The array works in both directions: it goes in with the highest amount allowed for each
        // ink and comes out with the build. A ceiling of 0.0 therefore forces the first ink to
        // zero without a mask, as the minus in first place of -+++ does.
        std::vector<double> values(4, b.ceiling);
        // Starts at a value that cannot be a count, so a library that leaves it untouched fails
        // the comparison below.
        int count = -1;
        ASSERT_EQ(TCMS_ProcGenerateStabilizedColorBuild(profile->handle(), nullptr, lab, values.data(), &count, b.mask,
                                                        0, 0.0),
                  0);
        EXPECT_EQ(count, int(std::count_if(values.begin(), values.end(), [](double v) { return v > 0.0; })));
        EXPECT_EQ(values[0] == 0.0, b.noCyan) << b.mask << " " << b.ceiling;
    }
    int count = 0;
    std::vector<double> values(4, 1.0);
    // A missing profile must be answered with an error code other than 0, the value for success
    // above.
    EXPECT_NE(TCMS_ProcGenerateStabilizedColorBuild(nullptr, nullptr, lab, values.data(), &count, "", 0, 0.0), 0);
}

} // namespace

namespace {

TEST_F(ExceptionsChangesTest, ACreatingJobThatFailsLaterLeavesTheListUntilTheNextLoad)
{
    ExceptionsWidget* widget = open(kExceptions);
    QString text;
    // Creating may show a progress dialog before the error, so the helper that waits for a message
    // box is used.
    answerWhenABoxComesUp(text);
    // A name the strategy cannot store ends the job after Leaf was written.
    widget->createExceptions({spotInk("Leaf"), spotInk("Bad|Name")});
    EXPECT_TRUE(text.startsWith(QStringLiteral("ERROR ADDING EXCEPTION: "))) << text.toStdString();
    // The job does not undo what it wrote: Leaf is in the strategy, yet the list and the modified
    // flag still show the state before the job. Loading the exceptions again brings the row in.
    EXPECT_GE(strategy()->exceptionInkIndex(spotInk("Leaf")), 0);
    EXPECT_EQ(names(widget), (QStringList{"Sky Blue", "Deep Red", "CLICK HERE TO ADD INK"}));
    EXPECT_FALSE(m_editor->model()->isModified());
    widget->loadExceptions();
    EXPECT_EQ(names(widget), (QStringList{"Sky Blue", "Deep Red", "Leaf", "CLICK HERE TO ADD INK"}));
}

} // namespace

namespace {

TEST_F(ExceptionsChangesTest, AddingAnInkBookAsksForOneAndCancellingChangesNothing)
{
    ExceptionsWidget* widget = open(kExceptions);
    QString message;
    // Armed before the trigger. The helper fits here too, because the book is chosen in the same
    // kind of selector dialog as an ink.
    cancelTheNextSelector(message);
    widget->menus().addInkBookAction()->trigger();
    EXPECT_EQ(message, QStringLiteral("SELECT AN INK BOOK TO ADD EXCEPTIONS FOR:"));
    EXPECT_EQ(strategy()->numExceptions(), 2);
    EXPECT_FALSE(m_editor->model()->isModified());
}

} // namespace
