/*
 * Exercises the gamut check tool through its real widget: the conversion table, the details view,
 * the jump, the menus and the import of inks from PDF jobs. The fixture supplies two strategies
 * and two inks, and a timer that closes message boxes and records what they said. The widget tests
 * build an instance of their own from these, act on it through the selection model, the mapping
 * buttons or direct calls, and read the result from the list model, the ink list or labels found
 * by object name. Modal dialogs other than message boxes need an answer queued before the call
 * that opens them, because that call blocks.
 */
#include "Strategies/StrategyGamutCheckController.h"
#include "Strategies/StrategyGamutCheckWidget.h"
#include "Strategies/tests/StrategiesFixture.h"

#include "Imported/HueKernelShared/LabSpace.h"
#include "Models/InkBookModel.h"
#include "Models/InkModel.h"
#include "Preferences/GeneralPreferences.h"
#include "View/GamutCheckItems.h"
#include "View/GamutCheckStrategiesList.h"
#include "View/GamutCheckStrategiesView.h"
#include "View/TwoDViewer.h"
#include "View/TranslatedTexts.h"
#include "Widgets/ListView.h"
#include "Widgets/Style.h"
#include "Widgets/PopupMenu.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QPushButton>
#include <QToolButton>
#include <QItemSelectionModel>
#include <QMessageBox>
#include <QProgressBar>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace {

class GamutCheckToolTest : public StrategiesTest::StrategiesTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first, since the look-ups below work on what it prepares.
        StrategiesTest::StrategiesTest::SetUp();
        digital = strategy("Offset Simulation");
        classic = strategy("Offset to Proof");
        sky = findOrCreateInkModel("Spot", "Sky Blue", false);
        red = findOrCreateInkModel("Spot", "Deep Red", false);
        // A failure here returns from SetUp, and the test body is then skipped. TearDown still
        // runs; stopping the idle timer and resetting empty pointers does no harm there.
        ASSERT_TRUE(digital && classic && sky && red);
        // A conversion warning must never block a test: it is noted and closed.
        m_boxCloser.setInterval(20);
        // A message box that blocks its caller runs an event loop of its own, so this timer goes
        // on firing and finds the box as the active modal widget. The cast leaves other modal
        // dialogs alone, such as the ink confirmation, which answerConfirmation handles.
        QObject::connect(&m_boxCloser, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                // The texts are read before the box is closed, as the blocked caller may destroy
                // it once it goes on. Both lists grow together, so warnings[i] and reasons[i]
                // belong to the same box.
                warnings.push_back(box->text());
                reasons.push_back(box->informativeText());
                box->reject();
            }
        });
        m_boxCloser.start();
    }
    void TearDown() override
    {
        // The timer stops first, so it cannot touch a box during the rest of the tear-down. The
        // models are released next, so this fixture no longer holds them when the base class
        // clears up.
        m_boxCloser.stop();
        digital.reset();
        classic.reset();
        sky.reset();
        red.reset();
        StrategiesTest::StrategiesTest::TearDown();
    }
    // Goes through the selection model, so whatever the tool has tied to a change of selection
    // runs just as after a click. The flags replace an earlier selection and take in the full row,
    // not just column 0.
    void selectRow(StrategyGamutCheckWidget& tool, int row)
    {
        ListView* table = tool.conversionTable();
        table->selectionModel()->select(table->model()->index(row, 0),
                                        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }

    // Empty until SetUp has looked them up, and checked there, so the tests use them without
    // asking again.
    StrategyModelPtr digital, classic;
    InkModelPtr sky, red;
    // The main text of each box the timer closed, oldest first. Tests also check that it stays
    // empty where no box may come up.
    std::vector<QString> warnings;
    // What each box tells under its text.
    std::vector<QString> reasons;

private:
    QTimer m_boxCloser;
};

} // namespace

// An ink is passed on purpose: with the inks in order, the empty strategy list is what the
// constructor has to object to.
TEST_F(GamutCheckToolTest, RefusesAnEmptyStrategyList)
{
    try {
        StrategyGamutCheckWidget tool(nullptr, {}, {sky});
        // Reached when the constructor returns normally. An exception of another type passes the
        // handler below and is reported by the test framework as a failure.
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Gamut Check opened with empty strategy set");
    }
}

TEST_F(GamutCheckToolTest, ConstructionLoadsTheInitialInksAndEndsTheProgressAtItsMaximum)
{
    // A third ink beside the fixture's two gives three rows, converted for two strategies each.
    const InkModelPtr third = findOrCreateInkModel("Spot", "Leaf", false);
    StrategyGamutCheckWidget tool(nullptr, {digital, classic}, {sky, red, third});
    EXPECT_TRUE(tool.isInitialized());
    EXPECT_EQ(tool.progressBar()->minimum(), 0);
    // 8 is the maximum expected for this set of two strategies and three inks. The value has to
    // equal it, which shows that the load counted its steps through to the end.
    EXPECT_EQ(tool.progressBar()->maximum(), 8);
    EXPECT_EQ(tool.progressBar()->value(), 8);
    EXPECT_EQ(tool.listModel()->count(), 3);
    // The initial load does not fill the ink list; only later additions do.
    EXPECT_TRUE(tool.inks().empty());
    // Every row holds a conversion for both strategies.
    for (int row = 0; row < 3; ++row) {
        // Conversions are asked for by strategy, so a row must keep the results of both side by
        // side. The assertion stops the test before an empty item is used.
        const GamutCheckItemModelPtr item = gamutCheckItemFromIndex(tool.listModel()->index(row, 0));
        ASSERT_TRUE(item);
        EXPECT_FALSE(item->conversion(digital).values.empty()) << row;
        EXPECT_FALSE(item->conversion(classic).values.empty()) << row;
    }
    // Nothing is selected yet, so the details view has no name to show, although the rows are
    // loaded.
    EXPECT_EQ(tool.findChild<QLabel*>(QStringLiteral("COLOR NAME"))->text(), QString());
    EXPECT_TRUE(warnings.empty());
}

// At its least size the tool still shows every column of the strategies
// list and the viewer with the room its profile boxes ask for.
TEST_F(GamutCheckToolTest, AtItsLeastSizeTheStrategyColumnsAndTheViewerBoxesFit)
{
    StrategyGamutCheckWidget tool(nullptr, {digital, classic}, {sky, red});
    // The size is set before the tool is shown, and the pending events are handled before
    // measuring. Without that the layout might not have been applied, and the widths read below
    // could be stale.
    tool.resize(tool.minimumSizeHint());
    tool.show();
    QApplication::processEvents();
    QTableView* list = tool.strategiesView()->listView();
    int columns = 0;
    for (int c = 0; c < list->model()->columnCount(); ++c)
        columns += list->columnWidth(c);
    // If the viewport is at least as wide as the columns together, no column has to be scrolled
    // into view.
    EXPECT_GE(list->viewport()->width(), columns);
    TwoDViewer* viewer = tool.viewer();
    EXPECT_GE(viewer->width(), viewer->minimumSizeHint().width());
}

TEST_F(GamutCheckToolTest, AddingInksSkipsRowsOfTheSameInkAndBook)
{
    // One tool serves the whole table below, so the row counts add up from case to case: 1 at the
    // start, then 1 + 0 = 1, 1 + 1 = 2 and 2 + 2 = 4. Moving or adding a case changes the numbers
    // after it.
    StrategyGamutCheckWidget tool(nullptr, {digital}, {sky});
    // Shares its name with sky but comes from another book, so a comparison by name alone would
    // wrongly skip it.
    const InkModelPtr otherBook = findOrCreateInkModel("Other", "Sky Blue", false);
    // clang-format off
    const struct { std::vector<InkModelPtr> added; int rows; } table[] = {
        {{sky},             1}, // same ink and book: nothing
        {{otherBook},       2}, // same name from another book
        {{red, red},        4}, // one call does not compare with itself
    };
    // clang-format on
    for (const auto& row : table) {
        tool.addInks(row.added);
        EXPECT_EQ(tool.listModel()->count(), row.rows);
        // The ink list is empty after construction, yet must have one entry after the first case,
        // which adds no row. So a call brings the list in step with the rows even when it finds
        // nothing new.
        EXPECT_EQ(int(tool.inks().size()), row.rows);
    }
}

TEST_F(GamutCheckToolTest, SelectionFillsAndClearsTheDetailsView)
{
    StrategyGamutCheckWidget tool(nullptr, {digital}, {sky, red});
    // The labels are looked up by object name, so a renamed label ends the test at the assertion
    // below, before it is used.
    QLabel* name = tool.findChild<QLabel*>(QStringLiteral("COLOR NAME"));
    QLabel* hue = tool.findChild<QLabel*>(QStringLiteral("ORIGINAL H"));
    QLabel* lightness = tool.findChild<QLabel*>(QStringLiteral("CONVERTED L"));
    QLabel* deltaE = tool.findChild<QLabel*>(QStringLiteral("DELTA E FOR DETAILED COLOR"));
    ASSERT_TRUE(name && hue && lightness && deltaE);
    selectRow(tool, 1);
    EXPECT_EQ(name->text().toStdString(), red->name());
    // The prefixes alone are compared, since the numbers after them depend on the profiles.
    EXPECT_TRUE(hue->text().startsWith(QStringLiteral("h: ")));
    EXPECT_TRUE(lightness->text().startsWith(QStringLiteral("L: ")));
    // Cuts the text before the number goes in: with an unchanged translation the five characters
    // are "DELTA".
    EXPECT_TRUE(deltaE->text().startsWith(translateToQString("DELTA E: %1").left(5)));
    EXPECT_FALSE(tool.detailsView()->swatch()->pixmap().isNull());
    // Emptying the selection must take back the texts and the swatch, so that the view does not go
    // on showing a row that is no longer chosen.
    tool.conversionTable()->selectionModel()->clearSelection();
    EXPECT_TRUE(name->text().isEmpty());
    EXPECT_TRUE(hue->text().isEmpty());
    EXPECT_TRUE(tool.detailsView()->swatch()->pixmap().isNull());
}

TEST_F(GamutCheckToolTest, ADeltaEThatCannotBeComputedReadsMinusOneInTheDetailsAndTheTable)
{
    StrategyGamutCheckWidget tool(nullptr, {digital}, {sky, red});
    QLabel* deltaE = tool.findChild<QLabel*>(QStringLiteral("DELTA E FOR DETAILED COLOR"));
    ASSERT_TRUE(deltaE);
    const QModelIndex row = tool.listModel()->index(1, 0);
    const int column = tool.listModel()->columnCount() - 3; // delta E, info, the empty last column
    const QString computed = tool.listModel()->index(1, column).data(Qt::DisplayRole).toString();
    // There must be a real number here first. Otherwise the -1 below could come from a missing
    // conversion and would say nothing about the formula.
    ASSERT_FALSE(computed.isEmpty());
    bool isNumber = false;
    computed.toDouble(&isNumber);
    ASSERT_TRUE(isNumber) << computed.toStdString();

    // Formula 5 is none the colour library knows.
    tool.detailsView()->showItem(row, digital, 5);
    // The expected text is built with formatDouble, for the table below as well, so the check does
    // not depend on how -1 is written out.
    EXPECT_EQ(deltaE->text(), translateToQString("DELTA E: %1").arg(formatDouble(-1.0, 1, 0)));
    tool.listModel()->setDeltaEFormula(5);
    EXPECT_EQ(tool.listModel()->index(1, column).data(Qt::DisplayRole).toString(), formatDouble(-1.0, 1, 0));
}

TEST_F(GamutCheckToolTest, JumpRoundsHueAndLightnessOfTheConvertedColour)
{
    StrategyGamutCheckWidget tool(nullptr, {digital}, {sky});
    int hue = -1, lightness = -1;
    // The -1 start values are no hue or lightness a jump would give. Without a selected row the
    // call has to report false.
    EXPECT_FALSE(tool.jumpTarget(false, hue, lightness)) << "no row chosen yet";
    selectRow(tool, 0);
    // With true as first argument the target must match the converted colour, which is worked out
    // again below from the row's own conversion.
    ASSERT_TRUE(tool.jumpTarget(true, hue, lightness));
    const GamutCheckItemModelPtr item = gamutCheckItemFromIndex(tool.listModel()->index(0, 0));
    double lab[3] = {0, 0, 0};
    ASSERT_TRUE(digital->exceptionLab(item->currentConversion().values, lab, sky));
    double lhc[3];
    TLabSpace::LabToLHC(lab, lhc);
    // LabToLHC gives lightness, hue and chroma in that order, with the hue in radians. Multiplying
    // by 360 / 2π makes degrees, and adding 0.5 before floor rounds halves up: 1.5708 becomes
    // 90.0002, then 90, and a lightness of 62.5 becomes 63.
    EXPECT_EQ(hue, int(std::floor(lhc[1] * 360.0 / 6.283185307179586 + 0.5)));
    EXPECT_EQ(lightness, int(std::floor(lhc[0] + 0.5)));
}

// A strategy that prints the ink on a channel of its own: its 100 % of that
// channel read through the output profile, which has no such ink, is the
// bare paper. The jump and the details take the ink's own colour instead, as
// for an ink an exception keeps in the output.
TEST_F(GamutCheckToolTest, AnInkTheStrategyPrintsAsItselfJumpsToAndShowsItsOwnColour)
{
    const StrategyModelPtr own = strategy("Spot to Proof");
    ASSERT_TRUE(own);
    StrategyGamutCheckWidget tool(nullptr, {own}, {sky});
    selectRow(tool, 0);
    const GamutCheckItemModelPtr item = gamutCheckItemFromIndex(tool.listModel()->index(0, 0));
    ASSERT_TRUE(item);
    // Six channels at zero and the seventh at 100 % show that the ink was put on its own channel.
    // If it were mixed from the others, the test would check a different path.
    ASSERT_EQ(item->currentConversion().values, (std::vector<double>{0, 0, 0, 0, 0, 0, 1.0}));
    // A negative index means that no exception holds this ink, which rules out the other route to
    // the ink's own colour.
    ASSERT_LT(own->exceptionInkIndex(sky), 0) << "no exception keeps it";
    double reference[3] = {0, 0, 0};
    ASSERT_TRUE(own->referenceLab(sky, reference));
    double paper[3] = {0, 0, 0};
    // Reads the same values through the output profile, which gives the colour the tool must not
    // use here.
    own->exceptionLab(item->currentConversion().values, paper, sky);
    // Rounds as the jump does and returns hue and lightness as a pair, so that two colours can be
    // compared as jump targets.
    const auto rounded = [](const double* lab) {
        double lhc[3];
        TLabSpace::LabToLHC(lab, lhc);
        return std::make_pair(int(std::floor(lhc[1] * 360.0 / 6.283185307179586 + 0.5)), int(std::floor(lhc[0] + 0.5)));
    };
    // If both colours rounded to the same target, the jump check below would pass whichever of
    // them the tool took.
    ASSERT_NE(rounded(reference), rounded(paper)) << "the case tells nothing";

    int hue = -1, lightness = -1;
    ASSERT_TRUE(tool.jumpTarget(true, hue, lightness));
    EXPECT_EQ(std::make_pair(hue, lightness), rounded(reference));

    tool.detailsView()->showItem(tool.listModel()->index(0, 0), own, 0);
    // Each converted label is found by swapping the word in the original's name, so "ORIGINAL L"
    // is compared with "CONVERTED L".
    for (const char* name : {"ORIGINAL L", "ORIGINAL A", "ORIGINAL B"}) {
        const QString converted =
            QString::fromLatin1(name).replace(QStringLiteral("ORIGINAL"), QStringLiteral("CONVERTED"));
        const QLabel* original = tool.detailsView()->findChild<QLabel*>(QString::fromLatin1(name));
        const QLabel* shown = tool.detailsView()->findChild<QLabel*>(converted);
        ASSERT_TRUE(original && shown) << name;
        EXPECT_EQ(shown->text(), original->text()) << name;
    }
    // The loop above would also pass if both sides were empty or equally wrong. This ties the
    // lightness to the reference colour itself.
    EXPECT_EQ(tool.detailsView()->findChild<QLabel*>(QStringLiteral("CONVERTED L"))->text(),
              QStringLiteral("L: %1").arg(formatDouble(reference[0], 1, 0)));
}

TEST_F(GamutCheckToolTest, ContextMenuOffersTheJumpOnlyOnASelectedConvertedRow)
{
    StrategyGamutCheckWidget tool(nullptr, {digital}, {sky});
    // The point to click is taken from the row's rectangle, so the table has to be laid out and
    // shown first. The height also leaves free space under the single row for the last check.
    tool.resize(1200, 800);
    tool.show();
    ListView* table = tool.conversionTable();
    const QPoint onRow = table->visualRect(table->model()->index(0, 0)).center();
    // The point lies on a valid row, so the missing selection is what must keep the menu back.
    EXPECT_FALSE(tool.fillContextMenu(onRow)) << "nothing selected";
    selectRow(tool, 0);
    ASSERT_TRUE(tool.fillContextMenu(onRow));
    EXPECT_EQ(tool.contextMenu()->actions().front()->text(), translateToQString("JUMP TO PLANE (ACTION)"));
    // Two pixels above the lower edge of the viewport there is no row. The menu is refused there
    // although row 0 is still selected, so both the point and the selection count.
    EXPECT_FALSE(tool.fillContextMenu(QPoint(5, table->viewport()->height() - 2)));
}

TEST_F(GamutCheckToolTest, ControllerWithoutStrategiesHasNoTitleAndTheStrategyIcon)
{
    StrategyGamutCheckController controller(nullptr);
    EXPECT_EQ(controller.title(), "");
    // QPixmap has no comparison of its own; as images the two icons are compared by their pixels.
    EXPECT_EQ(controller.smallIcon().toImage(), QPixmap(QStringLiteral(":/SmallStrategyIcon.png")).toImage());
    controller.setStrategies({digital});
    controller.setInks({sky, red});
    // The same controller now gives its title, so the empty one before was due to the missing
    // strategies and inks and not kept from then on.
    EXPECT_EQ(controller.title(), translateToQString("GAMUT CHECK").toStdString());
    EXPECT_EQ(controller.inks().size(), 2u);
}

namespace {

// A job file as the chart reader takes it: the named inks of Spot.
std::string writeJob(const std::filesystem::path& path, const std::vector<std::string>& inks)
{
    // The numbering in the file starts at 1: for "Deep Red" and "Leaf" it holds a count of 2, then
    // INK_1 and INK_2 entries. An empty list writes a count of 0 and no entries, which serves as a
    // job without spot colours. The stream closes on return, so the caller finds the file
    // complete.
    std::ofstream out(path.string());
    out << "NUMBER_OF_INKS " << inks.size() << "\n";
    for (std::size_t i = 0; i < inks.size(); ++i)
        out << "INK_" << i + 1 << "_BOOK \"Spot\"\nINK_" << i + 1 << "_INK \"" << inks[i] << "\"\n";
    out << "BEGIN_DATA\n";
    return path.string();
}

// Answers the next ink confirmation dialog: removes the first offered ink
// when asked, then accepts; keeps the label texts it showed.
void answerConfirmation(std::vector<QString>& labels, bool removeFirst, bool accept)
{
    // Runs when events are next handled, which is inside the dialog's own modal loop. It must
    // therefore be called before the dialog is opened, and the label list has to live until the
    // dialog is closed, since it is captured by reference.
    QTimer::singleShot(0, [&labels, removeFirst, accept] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // A failure here leaves the lambda, not the test that queued it.
        ASSERT_NE(dialog, nullptr);
        for (QLabel* label : dialog->findChildren<QLabel*>())
            labels.push_back(label->text());
        if (removeFirst) {
            auto* list = dialog->findChild<QAbstractItemView*>();
            // The remove button acts on the selection, so the first row is selected before the
            // click.
            list->selectionModel()->select(list->model()->index(0, 0),
                                           QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            dialog->findChild<QToolButton*>(QStringLiteral("REMOVE INKS FROM JOB BUTTON"))->click();
        }
        // The click ends the modal loop and lets the blocked caller go on. Object names are
        // matched letter by letter, so both must stay exactly as the dialog spells them.
        dialog
            ->findChild<QPushButton*>(accept ? QStringLiteral("OK BUTTON INK FROM JOB CONIRMATION DIALOG")
                                             : QStringLiteral("CANCEL BUTTON INK FROM JOB CONFIRMATION DIALOG"))
            ->click();
    });
}

} // namespace

TEST_F(GamutCheckToolTest, MappingButtonHasItsThreeButtonsAndMenu)
{
    StrategyGamutCheckWidget tool(nullptr, {digital}, {sky});
    GamutCheckMappingActionButton* button = tool.mappingButton();
    // clang-format off
    const struct { const char* name; const char* tip; } table[] = {
        {"MAPPING ACTION BUTTON: PLUS INK BUTTON", "ADD INK"},
        {"MAPPING ACTION BUTTON: MINUS BUTTON",    "DELETE INK"},
        {"IMPORTING INKS FROM A JOB",              "ACTIONS"},
    };
    // clang-format on
    for (int i = 0; i < 3; ++i) {
        // The table's order is the order of buttonAt: 0 adds, 1 deletes and 2 opens the actions.
        EXPECT_EQ(button->buttonAt(i)->objectName(), QString::fromLatin1(table[i].name));
        EXPECT_EQ(button->buttonAt(i)->toolTip(), translateToQString(table[i].tip));
    }
    // Deleting needs a selected row, so the button is off until one is chosen.
    EXPECT_FALSE(button->buttonAt(1)->isEnabled());
    selectRow(tool, 0);
    EXPECT_TRUE(button->buttonAt(1)->isEnabled());
    button->fillActionsMenu();
    // Comparing the whole list fixes the order of the menu and rules out further entries.
    EXPECT_EQ(button->actionsMenu()->actions(),
              (QList<QAction*>{button->addInkBookAction(), button->addInksFromPdfAction(), button->clearAllAction()}));
    EXPECT_EQ(button->addInksFromPdfAction()->text(), translateToQString("ADD INKS FROM A PDF file..."));
}

TEST_F(GamutCheckToolTest, DeleteAndClearTakeRowsOut)
{
    StrategyGamutCheckWidget tool(nullptr, {digital}, {sky});
    // Added by a call and not at construction, so that the ink list is filled as well and can be
    // checked after the deletion.
    tool.addInks({red});
    ASSERT_EQ(tool.listModel()->count(), 2);
    selectRow(tool, 0);
    // The request is raised on the button and its effect read from the tool, so the link between
    // the two is tested along with the deletion.
    tool.mappingButton()->deleteInksRequested();
    ASSERT_EQ(tool.listModel()->count(), 1);
    EXPECT_EQ(tool.inks(), std::vector<InkModelPtr>{red});
    tool.mappingButton()->clearAllRequested();
    EXPECT_EQ(tool.listModel()->count(), 0);
    EXPECT_TRUE(tool.inks().empty());
}

TEST_F(GamutCheckToolTest, DroppedInkBooksBecomeTheirInksAndOtherObjectsNothing)
{
    const InkBookModelPtr book = findInkBook("Spot");
    ASSERT_TRUE(book);
    const std::vector<InkModelPtr> fromBook = GamutCheckListView::inksOf({book});
    ASSERT_FALSE(fromBook.empty());
    // An upper bound and not an equality, which allows for book entries that yield no ink.
    EXPECT_LE(int(fromBook.size()), book->numEntries());
    EXPECT_EQ(fromBook.front()->bookName(), "Spot");
    // An ink passes as it is, while a strategy among the dropped objects is left out without an
    // error.
    EXPECT_EQ(GamutCheckListView::inksOf({sky, digital}), std::vector<InkModelPtr>{sky});

    StrategyGamutCheckWidget tool(nullptr, {digital}, {sky});
    tool.conversionTable()->inksDropped(GamutCheckListView::inksOf({book}));
    // Sky Blue was there already.
    EXPECT_EQ(tool.listModel()->count(), int(fromBook.size()));
}

TEST_F(GamutCheckToolTest, PdfInksAreOfferedOnceAndConfirmedBeforeTheyAreAdded)
{
    const auto folder = m_dir / "jobs";
    std::filesystem::create_directories(folder);
    const std::string first = writeJob(folder / "first.pdf", {"Deep Red", "Leaf"});
    const std::string second = writeJob(folder / "second.pdf", {"Leaf"});
    const std::string none = writeJob(folder / "none.pdf", {});
    const std::string broken = (folder / "broken.pdf").string();
    // The unnamed stream is closed at the end of this statement, so the file is complete before it
    // is read.
    std::ofstream(broken) << "INK_1_NAME \"x\"\n";
    // The files name three inks together, but "Leaf" is in both, so two remain.
    EXPECT_EQ(StrategyGamutCheckWidget::inksOfPdfFiles({QString::fromStdString(first), QString::fromStdString(second)})
                  .size(),
              2u);

    StrategyGamutCheckWidget tool(nullptr, {digital}, {sky});
    QStringList chosen;
    // Takes the place of the file dialog, which would block the test. It captures the list by
    // reference, so each new value given to it below is the answer to the next call.
    StrategyGamutCheckWidget::setPdfFileChooser([&chosen](QWidget*, const QString&) { return chosen; });

    // Cancelled file dialog, files without spot colours, unreadable files.
    chosen = {};
    tool.addInksFromPdf();
    EXPECT_TRUE(warnings.empty());
    chosen = {QString::fromStdString(none)};
    tool.addInksFromPdf();
    chosen = {QString::fromStdString(broken)};
    tool.addInksFromPdf();
    // The two boxes come from the last two files; the cancelled choice must stay silent. The
    // assertion guards the indexed reads that follow.
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[0], translateToQString("THERE WERE NO SPOT COLORS FOUND IN THE PDF FILE."));
    EXPECT_EQ(warnings[1], translateToQString("THERE WAS AN ERROR RETRIEVING INKS FROM THE JOB."));
    // The reason the file was refused, naming it, under the box's text.
    EXPECT_TRUE(reasons[0].isEmpty()) << reasons[0].toStdString();
    EXPECT_TRUE(reasons[1].startsWith(QString::fromStdString(broken + ":"))) << reasons[1].toStdString();
    EXPECT_EQ(tool.listModel()->count(), 1);

    // Two files: the label names the first; removing the first ink keeps the other.
    std::vector<QString> labels;
    chosen = {QString::fromStdString(first), QString::fromStdString(second)};
    // "Deep Red" comes first and is removed, so "Leaf" alone is added: 1 + 1 = 2 rows.
    answerConfirmation(labels, true, true);
    tool.addInksFromPdf();
    EXPECT_TRUE(std::count(labels.begin(), labels.end(),
                           translateToQString("THE FOLLOWING INKS WERE FOUND IN FILE '%1':").arg("first.pdf")));
    EXPECT_EQ(tool.listModel()->count(), 2);
    // The folder of the chosen files is kept as the preference. The expected path goes through
    // QDir so that both sides are written alike.
    EXPECT_EQ(GeneralPreferences::instance()->jobFolderPath(),
              QDir(QString::fromStdString(folder.string())).absolutePath().toStdString());

    // One file: no file name; a cancel adds nothing.
    labels.clear();
    chosen = {QString::fromStdString(first)};
    answerConfirmation(labels, false, false);
    tool.addInksFromPdf();
    EXPECT_TRUE(
        std::count(labels.begin(), labels.end(), translateToQString("THE FOLLOWING INKS WERE FOUND IN THE JOB:")));
    // "Leaf" is there already but "Deep Red" is not, so a cancel that was ignored would show as 3
    // rows.
    EXPECT_EQ(tool.listModel()->count(), 2);
    // The chooser is static and outlives this test, while the list it refers to does not, so it is
    // taken out again here.
    StrategyGamutCheckWidget::setPdfFileChooser({});
}
