/*
 * Drives the conversion dialog through its real buttons, list model and public calls, then
 * compares three results: the names it chose, the classic strategies it offers for removal, and
 * what the strategy database holds. A test starts from strategies built by the base fixture, sets
 * flags or names on rows, and runs the conversion by click or directly. Modal windows block the
 * call that opens them, so a timer is armed beforehand and does its work inside the nested event
 * loop. Chosen names and stored strategies are checked separately, because a save can fail after
 * its name was chosen.
 */
#include "Strategies/ProofToDigitalConversionDialog.h"
#include "Strategies/ConversionCompatibilityWidget.h"
#include "Strategies/ConvertItemModel.h"
#include "Strategies/tests/ConversionFixture.h"

#include "AppServices/Progress.h"
#include "Imported/HueCoreShared/StrategyDatabase.h"
#include "Models/ColorLibraryContext.h"
#include "View/ColorObjectErrorItems.h"
#include "View/TranslatedTexts.h"
#include "Widgets/ListQtModel.h"
#include "Widgets/ListView.h"
#include "Widgets/MultipleErrorsDialog.h"
#include "Widgets/SortFilterProxyQtModel.h"
#include "Widgets/WidgetHolder.h"

#include <QCheckBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QStackedLayout>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using StrategiesTest::answerNextMessageBox;
using StrategiesTest::SeenBox;

// The helpers are static and keep nothing between calls, so a test can use them on any dialog it
// builds.
class ConversionDialogTest : public StrategiesTest::ConversionTest
{
protected:
    // Makes the given rows the whole selection. The numbers are rows of the view's model, and
    // tests use them next to dialog.row(i), which matches only while the view shows the rows in
    // the order they were given.
    static void select(ProofToDigitalConversionDialog& dialog, const std::vector<int>& rows)
    {
        // Rows are added one at a time after the clear, so the dialog sees each step: {0, 1, 2}
        // passes through nothing, {0} and {0, 1}. A test of several rows therefore also runs the
        // handling of a single row.
        QItemSelectionModel* selection = dialog.listView()->selectionModel();
        selection->clearSelection();
        for (const int row : rows)
            selection->select(dialog.listView()->model()->index(row, 0),
                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // Uses EXPECT because the ASSERT macros need a function that returns void; the name goes into
    // the message so that a renamed widget is easy to find. Names can repeat within the dialog, so
    // widgets of the button row are looked up with the row as parent.
    template <class T>
    static T* child(QWidget& parent, const char* name)
    {
        T* found = parent.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // Runs CONVERT ALL, closing the failure report and keeping its rows.
    static std::vector<QString> convertAll(ProofToDigitalConversionDialog& dialog, QString* reportTitle = nullptr)
    {
        // Stays empty when no row fails, because then no report opens and the click simply
        // returns.
        std::vector<QString> rows;
        QTimer watch;
        // Polls instead of firing once: the report opens only after the rows were tried, at a
        // moment the test cannot know.
        watch.setInterval(20);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            // Another modal window, such as the progress dialog, can be active first; the cast
            // then gives null and the next tick tries again.
            auto* report = dynamic_cast<MultipleErrorsDialog*>(QApplication::activeModalWidget());
            if (!report)
                return;
            if (reportTitle)
                *reportTitle = report->windowTitle();
            // Each row becomes one string of the form "name | message", so a test can check with
            // startsWith which strategy failed and still search the message behind it.
            const QAbstractItemModel* model = report->view()->model().get();
            for (int row = 0; row < model->rowCount(); ++row)
                rows.push_back(model->index(row, 0).data().toString() + QStringLiteral(" | ")
                               + model->index(row, 1).data().toString());
            // Ends the report's event loop. Without it the click below would never return.
            report->reject();
        });
        // Must run before the click, which does not return until the conversion and its report are
        // over.
        watch.start();
        // Two buttons carry this name; the lookup through the dialog gives its own one, not the
        // hidden copy in the button row.
        child<QPushButton>(dialog, "CONVERT ALL BUTTON")->click();
        watch.stop();
        return rows;
    }
    // Asks the database and not the dialog, so a name that was chosen but never saved gives false.
    // Type 3 is the type the tests also write into their own digital strategies, while an
    // unconverted classic one reads as 1.
    static bool stored(const std::string& name) { return TCMSDB_ColTransfGetType(colorLibrary(), name.c_str()) == 3; }
};

} // namespace

// Fixes the object names as well as the texts, since the other tests find their widgets by these
// names.
TEST_F(ConversionDialogTest, BuildsItsLayoutColumnsAndButtonRow)
{
    ProofToDigitalConversionDialog dialog(nullptr, {classic("Foil")});
    EXPECT_EQ(dialog.windowTitle(), translateToQString("CONVERT TO DIGITAL PRINTING COLOR STRATEGY"));
    // clang-format off
    const struct { const char* name; const char* text; } buttons[] = {
        {"OPEN CONVERSION PREFERENCES BUTTON", "CONVERSION PREFERENCES..."},
        {"CANCEL",                             "CANCEL"},
        {"CONVERT SELECTION BUTTON",           "CONVERT SELECTION"},
        {"CANCEL BUTTON",                      "CANCEL"},
    };
    // clang-format on
    for (const auto& button : buttons)
        EXPECT_EQ(child<QPushButton>(dialog, button.name)->text(), translateToQString(button.text)) << button.name;
    // The dialog's own CONVERT ALL comes first; the row's copy stays hidden.
    const QList<QPushButton*> convertAllButtons =
        dialog.findChildren<QPushButton*>(QStringLiteral("CONVERT ALL BUTTON"));
    // The size is checked because a lookup by this name depends on which of the two comes first.
    ASSERT_EQ(convertAllButtons.size(), 2);

    QTabWidget* tabs = child<QTabWidget>(dialog, "OPTIONS AND COMPATIBILITY");
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(0), translateToQString("CONVERSION OPTIONS"));
    EXPECT_EQ(tabs->tabText(1), translateToQString("COMPATIBILITY"));
    EXPECT_EQ(child<ListView>(dialog, "CONVERTABLES LIST VIEW"), dialog.listView());
    EXPECT_TRUE(dialog.listView()->alternatingRowColors());
    EXPECT_TRUE(dialog.listView()->isPointingCursorEnabled());

    // The column order is a contract: the other tests read the classic name from column 0, the new
    // name from 1 and the compatibility text from 2.
    const auto& columns = dialog.listModel()->columns();
    ASSERT_EQ(columns.size(), 3u);
    const char* titles[] = {"CLASSIC COLOR STRATEGY", "NAME AFTER CONVERSION", "COMPATIBILITY"};
    for (std::size_t i = 0; i < columns.size(); ++i) {
        EXPECT_EQ(columns[i]->title(), translateToQString(titles[i])) << i;
        EXPECT_EQ(columns[i]->width(), 250) << i;
        EXPECT_EQ(columns[i]->headerPixmapMargin(), 7) << i;
        EXPECT_FALSE(columns[i]->isHeaderPixmapRightAligned()) << i;
    }
    EXPECT_EQ(columns[1]->editTriggers(), 6);
    ASSERT_EQ(columns[1]->clickAreas(dialog.listModel()->index(0, 1)).size(), 1u);

    ConvertButtonWidget* row = dialog.buttonRow();
    // Enabled state can be read before the window is shown, unlike the visibility checked further
    // down.
    EXPECT_FALSE(row->convertSelectionButton()->isEnabled());
    // isVisible() is false for every child of a window that is not shown. Before this call the
    // checks for hidden widgets would prove nothing and the one for the remove button would fail.
    dialog.show();
    EXPECT_FALSE(child<QProgressBar>(*row, "PROGRESS BAR")->isVisible());
    EXPECT_FALSE(row->convertSelectionButton()->isVisible());
    EXPECT_FALSE(child<QPushButton>(*row, "CANCEL BUTTON")->isVisible());
    QToolButton* remove = child<QToolButton>(*row, "MAPPING ACTION BUTTON: MINUS BUTTON");
    EXPECT_TRUE(remove->isVisible());
    EXPECT_EQ(remove->toolTip(), translateToQString("REMOVE FILE"));
    // Equal minimum and maximum mean that the user cannot change the dialog's width.
    EXPECT_EQ(dialog.minimumWidth(), dialog.maximumWidth());
}

// The text counts issues, not listed features: "0 1 2 19" gives three issues and a remark, "4 14
// 19" gives one issue and a remark, and 17 alone gives the dash of a strategy without issues. A
// missing ink replaces the count with its own message and locks the name, even though feature 0 is
// listed too.
TEST_F(ConversionDialogTest, CompatibilityColumnCountsIssuesAndTheRemark)
{
    // clang-format off
    const struct { const char* name; const char* extra; QString text; bool editable; } table[] = {
        {"None",        "",                                 QStringLiteral("-"),                                          true},
        {"One",         "features=0\n",                     translateToQString("1 CONVERSION ISSUE"),                     true},
        {"Two",         "features=0 1\n",                   translateToQString("%1 CONVERSION ISSUES").arg(2),            true},
        {"Remark",      "features=19\n",                    translateToQString("1 REMARK"),                               true},
        {"OneRemark",   "features=4 14 19\n",               translateToQString("1 CONVERSION ISSUE AND 1 REMARK"),        true},
        {"ManyRemark",  "features=0 1 2 19\n",              translateToQString("%1 CONVERSION ISSUES AND 1 REMARK").arg(3), true},
        {"MatchOnly",   "features=17\n",                    QStringLiteral("-"),                                          true},
        {"Blocked",     "features=0\ninks=Nowhere/Ghost\n",
         translateToQString("THE INK '%1' IN BOOK '%2' WAS NOT FOUND IN THE DATABASE.")
             .arg(QStringLiteral("Ghost"), QStringLiteral("Nowhere")),                                                    false},
    };
    // clang-format on
    std::vector<ColorObjectModelPtr> strategies;
    // Adds the strategies in table order, so row i of the model can be compared with entry i of
    // the table.
    for (const auto& row : table)
        strategies.push_back(classic(row.name, row.extra));
    ProofToDigitalConversionDialog dialog(nullptr, strategies);
    const QAbstractItemModel* model = dialog.listModel().get();
    ASSERT_EQ(model->rowCount(), int(std::size(table)));
    for (int i = 0; i < model->rowCount(); ++i) {
        const auto& row = table[i];
        EXPECT_EQ(model->index(i, 0).data().toString(), QString::fromLatin1(row.name));
        // Default name of a row without a custom one: classic name plus suffix, such as
        // "One_Digital".
        EXPECT_EQ(model->index(i, 1).data().toString(), QString::fromLatin1(row.name) + QStringLiteral("_Digital"));
        EXPECT_EQ(model->index(i, 2).data().toString(), row.text) << row.name;
        // flags() is a bit set, so the editable bit is masked out and turned into a bool before
        // comparing.
        EXPECT_EQ(bool(model->flags(model->index(i, 1)) & Qt::ItemIsEditable), row.editable) << row.name;
        // Only the blocked row repeats its text as tool tip. For the others the tool tip has to
        // differ from the short count, and this one comparison checks both cases.
        EXPECT_EQ(model->index(i, 2).data(Qt::ToolTipRole).toString() == row.text, !row.editable) << row.name;
    }
}

// The page index follows the size of the selection: 0 for several rows, 1 for one, 2 for none.
TEST_F(ConversionDialogTest, SelectionChoosesTheOptionPageAndKeepFlags)
{
    // The four rows stand for the cases that matter: A has two issues, B has none, C is
    // write-protected and D cannot be converted because its ink is missing.
    ProofToDigitalConversionDialog dialog(nullptr,
                                          {classic("A", "features=0 1\n"), classic("B"), classic("C", "protected=1\n"),
                                           classic("D", "inks=Nowhere/Ghost\n")});
    QTabWidget* tabs = dialog.tabs();
    QToolButton* remove = child<QToolButton>(dialog, "MAPPING ACTION BUTTON: MINUS BUTTON");
    EXPECT_EQ(dialog.optionPages()->currentIndex(), 2);
    EXPECT_FALSE(tabs->isTabEnabled(1));
    EXPECT_FALSE(remove->isEnabled());

    select(dialog, {0});
    EXPECT_EQ(dialog.optionPages()->currentIndex(), 1);
    EXPECT_TRUE(tabs->isTabEnabled(1));
    EXPECT_TRUE(remove->isEnabled());
    EXPECT_EQ(child<QLabel>(dialog, "SINGLE SELECTION ORIGINAL STRATEGY LABEL")->text(), QStringLiteral("A"));
    EXPECT_EQ(child<QLineEdit>(dialog, "SINGLE SELECTION NEW STRATEGY NAME LABEL")->text(),
              QStringLiteral("A_Digital"));
    auto* compatibility = dialog.findChild<ConversionCompatibilityWidget*>();
    ASSERT_NE(compatibility, nullptr);
    // One item for each of the two features listed for A.
    EXPECT_EQ(compatibility->items().size(), 2u);
    EXPECT_GE(tabs->maximumHeight(), 100);

    QCheckBox* singleKeep = child<QCheckBox>(dialog, "SINGLE SELECTION KEEP COPY OF ORIGINAL");
    // The box writes straight into the selected row; there is no apply step.
    singleKeep->setChecked(false);
    EXPECT_FALSE(dialog.row(0)->keepClassic);
    // A write-protected classic strategy is always kept.
    dialog.row(2)->keepClassic = false;
    // Selecting the protected row alone turns its flag, cleared just before, back to true and
    // locks the box.
    select(dialog, {2});
    EXPECT_TRUE(singleKeep->isChecked());
    EXPECT_FALSE(singleKeep->isEnabled());
    EXPECT_TRUE(dialog.row(2)->keepClassic);
    // The lock must not stay behind when the selection moves on to a strategy that is not
    // protected.
    select(dialog, {1});
    EXPECT_TRUE(singleKeep->isEnabled());
    select(dialog, {3});
    // D is a single selected row, yet its compatibility page stays off, unlike that of A.
    EXPECT_FALSE(tabs->isTabEnabled(1));

    // Several rows take the first row's flag when the box showed another
    // state.
    QCheckBox* multipleKeep = child<QCheckBox>(dialog, "MULTIPLE SELECTION KEEP COPY OF ORIGINAL");
    // Guards the setup: the box has to start unchecked, because setting a check box to the state
    // it already has emits no signal and the flag of row 0 would not reach row 1.
    ASSERT_FALSE(multipleKeep->isChecked());
    dialog.row(0)->keepClassic = true;
    dialog.row(1)->keepClassic = false;
    // Row 0 holds true and row 1 false; after this selection both hold true.
    select(dialog, {0, 1, 2});
    EXPECT_EQ(dialog.optionPages()->currentIndex(), 0);
    EXPECT_FALSE(tabs->isTabEnabled(1));
    EXPECT_EQ(child<QLabel>(dialog, "MULTIPLE SELECTION CURRENT POSTFIX")->text(),
              translateToQString("%1 CLASSIC COLOR STRATEGIES").arg(3));
    EXPECT_EQ(child<QLineEdit>(dialog, "MULTIPLE SELECTION NEW POSTFIX")->text(), QStringLiteral("_Digital"));
    EXPECT_TRUE(dialog.row(1)->keepClassic);
    // A real change from checked to unchecked, so it is written to all selected rows.
    multipleKeep->setChecked(false);
    for (int i : {0, 1, 2})
        EXPECT_FALSE(dialog.row(i)->keepClassic) << i;

    // Removes the whole selection, three rows of four. D moves up from row 3 to row 0, so row
    // numbers taken earlier no longer hold, and the now empty selection brings back page 2.
    remove->click();
    ASSERT_EQ(dialog.listModel()->size(), 1);
    EXPECT_EQ(dialog.row(0)->classicName(), QStringLiteral("D"));
    EXPECT_EQ(dialog.optionPages()->currentIndex(), 2);
}

// Two kinds of taken names are refused: the name another row will get, and the name of a stored
// strategy. The first is compared with case, so "b_digital" passes beside "B_Digital"; the second
// is not, so "taken" collides with "Taken".
TEST_F(ConversionDialogTest, NameEditsRefuseAnotherRowsNameAndStoreCustomNames)
{
    addStrategy("Taken", "type=3\nsource=Offset CMYK\ndestination=Proof Paper\n");
    ProofToDigitalConversionDialog dialog(nullptr, {classic("A"), classic("B")});
    // Points at the new name of A, taken from the list model itself, so that sorting in the view
    // cannot move it.
    const QModelIndex name = dialog.listModel()->index(0, 1);
    // clang-format off
    const struct { QString text; QMessageBox::StandardButton answer; int result; const char* warning; } table[] = {
        {QStringLiteral("B_Digital"), QMessageBox::Ok,     1, "THIS NAME IS ALREADY TAKEN. PLEASE CHOOSE ANOTHER NAME."},
        {QStringLiteral("B_Digital"), QMessageBox::Cancel, 2, "THIS NAME IS ALREADY TAKEN. PLEASE CHOOSE ANOTHER NAME."},
        {QStringLiteral("b_digital"), QMessageBox::Ok,     0, nullptr},
        {QStringLiteral("New Name"),  QMessageBox::Ok,     0, nullptr},
        {QStringLiteral("taken"),     QMessageBox::Ok,     1, "x"},
    };
    // clang-format on
    for (const auto& row : table) {
        // A fresh record for each entry, so a box seen for one name cannot count for the next.
        SeenBox seen;
        if (row.warning)
            answerNextMessageBox(seen, row.answer);
        // The result tells the editor how to go on: 0 accepts the text, 1 refuses it after OK and
        // 2 refuses it after CANCEL.
        EXPECT_EQ(dialog.validateConvertedName(name, row.text), row.result) << row.text.toStdString();
        EXPECT_EQ(seen.shown, row.warning != nullptr) << row.text.toStdString();
        // The entry "x" asks for a box without fixing its wording.
        if (row.warning && std::string(row.warning) != "x") {
            EXPECT_EQ(seen.title, translateToQString("CREATE COLOR STRATEGY"));
            EXPECT_EQ(seen.text, translateToQString(row.warning));
        }
    }
    // The unchanged name stores nothing: the row keeps following its suffix.
    EXPECT_TRUE(dialog.setConvertedName(name, QStringLiteral("A_Digital")));
    EXPECT_TRUE(dialog.row(0)->customName.isEmpty());
    // Goes through the model as an editor in the view would, and has to end in the same custom
    // name as a direct call.
    EXPECT_TRUE(dialog.listModel()->setData(name, QStringLiteral("Mine"), Qt::EditRole));
    EXPECT_EQ(dialog.row(0)->customName, QStringLiteral("Mine"));
    EXPECT_EQ(name.data().toString(), QStringLiteral("Mine"));
}

TEST_F(ConversionDialogTest, ApplyToAllFromThePreferencesChangesEveryRowButCustomNames)
{
    ProofToDigitalConversionDialog dialog(nullptr, {classic("A"), classic("B")});
    // A custom name set beforehand has to survive the new suffix, while the keep flag still
    // changes for this row.
    dialog.row(1)->customName = QStringLiteral("Own");
    // Fires as soon as an event loop runs, which is inside the preferences dialog opened by the
    // click below.
    QTimer::singleShot(0, [] {
        auto* preferences = dynamic_cast<ConversionPreferencesDialog*>(QApplication::activeModalWidget());
        if (!preferences) {
            ADD_FAILURE() << "no preferences dialog";
            return;
        }
        preferences->suffixEdit()->setText(QStringLiteral("_Print"));
        preferences->keepBox()->setChecked(false);
        // Applies the edited values to the rows; the reject after it closes the dialog without
        // storing them as preferences.
        preferences->onApplyToAll();
        preferences->reject();
    });
    child<QPushButton>(dialog, "OPEN CONVERSION PREFERENCES BUTTON")->click();
    EXPECT_EQ(dialog.row(0)->nameAfterConversion(), QStringLiteral("A_Print"));
    EXPECT_EQ(dialog.row(1)->nameAfterConversion(), QStringLiteral("Own"));
    EXPECT_FALSE(dialog.row(0)->keepClassic);
    EXPECT_FALSE(dialog.row(1)->keepClassic);
    // The stored preferences still hold the old suffix and flag, so a dialog opened later starts
    // from them and not from this one-time change.
    EXPECT_EQ(GeneralPreferences::instance()->conversionPostfix(), "_Digital");
    EXPECT_TRUE(GeneralPreferences::instance()->conversionCopy());
}

// One run mixes the possible outcomes: Zeta and Alpha convert plainly, Exists meets a taken name,
// Protected converts but must be kept, and Blocked cannot be converted.
TEST_F(ConversionDialogTest, ConvertsRowsInTheGivenOrderAndReportsTheOnesNotConverted)
{
    addStrategy("Exists_Digital", "type=3\nsource=Offset CMYK\ndestination=Proof Paper\n");
    const std::vector<ColorObjectModelPtr> given = {classic("Zeta"), classic("Blocked", "inks=Nowhere/Ghost\n"),
                                                    classic("Exists"), classic("Protected", "protected=1\n"),
                                                    classic("Alpha")};
    ProofToDigitalConversionDialog dialog(nullptr, given);
    // Clears the keep flags, since a strategy is offered for removal only when its row does not
    // keep it. The suffix stays as it was.
    dialog.applyToAll(QString(), false);
    // The view's sort order does not change the run order.
    dialog.listView()->sortByColumn(0, Qt::AscendingOrder);
    QString title;
    const std::vector<QString> report = convertAll(dialog, &title);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // A run in the view's order would begin with Alpha; the list begins with Zeta, as given.
    // Blocked has no entry, because no name is chosen for a row that cannot be converted.
    EXPECT_EQ(dialog.targetStrategyNames(),
              (std::vector<std::string>{"Zeta_Digital", "Exists_Digital_(1)", "Protected_Digital", "Alpha_Digital"}));
    // Row 2 took a numbered name because Exists_Digital was there already.
    for (const char* name : {"Zeta_Digital", "Exists_Digital_(1)", "Protected_Digital", "Alpha_Digital"})
        EXPECT_TRUE(stored(name)) << name;
    EXPECT_FALSE(stored("Blocked_Digital"));
    // The classic strategy is still in the database after the run: the dialog only lists what to
    // remove and leaves the removal to its caller.
    EXPECT_EQ(TCMSDB_ColTransfGetType(colorLibrary(), "Zeta"), 1);
    // Index 1 is missing because it was not converted, and index 3 because a write-protected
    // strategy is kept although the flags were cleared.
    EXPECT_EQ(dialog.classicStrategiesToRemove(), (std::vector<ColorObjectModelPtr>{given[0], given[2], given[4]}));
    EXPECT_EQ(title, translateToQString("CONVERT TO DIGITAL PRINTING COLOR STRATEGY"));
    ASSERT_EQ(report.size(), 1u);
    EXPECT_TRUE(report[0].startsWith(QStringLiteral("Blocked | "))) << report[0].toStdString();
    EXPECT_TRUE(report[0].contains(QStringLiteral("Ghost")));
}

TEST_F(ConversionDialogTest, AFailedSaveIsReportedAndTheClassicStrategyStays)
{
    ProofToDigitalConversionDialog dialog(nullptr, {classic("First"), classic("Second")});
    dialog.applyToAll(QString(), false);
    // Makes one save fail, which hits the first row; the run has to go on with the second.
    TCMS_FailCall("TCMS_ColTransfSave", 1);
    const std::vector<QString> report = convertAll(dialog);
    // The name of the failed row is listed too, so this list tells which names were chosen and not
    // which strategies exist.
    EXPECT_EQ(dialog.targetStrategyNames(), (std::vector<std::string>{"First_Digital", "Second_Digital"}));
    EXPECT_FALSE(stored("First_Digital"));
    EXPECT_TRUE(stored("Second_Digital"));
    // Neither row keeps its classic strategy, yet only Second is offered: removing First would
    // lose it, as its converted form was never stored.
    ASSERT_EQ(dialog.classicStrategiesToRemove().size(), 1u);
    EXPECT_EQ(dialog.classicStrategiesToRemove()[0]->name(), "Second");
    ASSERT_EQ(report.size(), 1u);
    EXPECT_TRUE(report[0].startsWith(QStringLiteral("First | "))) << report[0].toStdString();
    // Longer than the prefix alone means that the failure came with a message.
    EXPECT_GT(report[0].size(), QStringLiteral("First | ").size());
}

TEST_F(ConversionDialogTest, EmptyListAndCancelConvertNothing)
{
    {
        // Lives in its own block, so this dialog is gone before the next one is built.
        ProofToDigitalConversionDialog dialog(nullptr, {});
        EXPECT_EQ(dialog.optionPages()->currentIndex(), 2);
        EXPECT_TRUE(convertAll(dialog).empty());
        // Converting an empty list is a success without results, not a cancel.
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_TRUE(dialog.targetStrategyNames().empty());
    }
    ProofToDigitalConversionDialog dialog(nullptr, {classic("A")});
    // This is the dialog's own button; the one named "CANCEL BUTTON" belongs to the button row.
    child<QPushButton>(dialog, "CANCEL")->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(dialog.targetStrategyNames().empty());
    EXPECT_FALSE(stored("A_Digital"));
}

TEST_F(ConversionDialogTest, ACancelledRunStopsTheSaveOfEveryRowAndReportsEach)
{
    ProofToDigitalConversionDialog dialog(nullptr, {classic("A"), classic("B")});
    // No run: the callback has nothing to report to.
    EXPECT_EQ(conversionProgressCallback(nullptr, 5, 1), 0);
    Progress progress;
    // Cancel while the first save reports its first step.
    auto connection = progress.connectValueSet([&progress](double value) {
        // Cancels only once a step above zero is reported, so a reset to 0 before the first save
        // does not end the run too early.
        if (value > 0)
            progress.cancel();
    });
    // Called directly and not by click, so the errors come back as objects and no report has to be
    // closed.
    const auto errors = dialog.convertStrategies(&progress);
    connection.disconnect();
    // The row after the cancel is still tried; the library stops its save.
    EXPECT_EQ(dialog.targetStrategyNames(), (std::vector<std::string>{"A_Digital", "B_Digital"}));
    EXPECT_FALSE(stored("A_Digital"));
    EXPECT_FALSE(stored("B_Digital"));
    // One error per row: the cancel is reported for A, where it happened, and for B, which was
    // tried afterwards.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0]->colorObject()->name(), "A");
    EXPECT_EQ(errors[1]->colorObject()->name(), "B");
}

TEST_F(ConversionDialogTest, ASlowRunShowsItsProgressDialogWhoseCancelStopsTheRun)
{
    ProofToDigitalConversionDialog dialog(nullptr, {classic("A"), classic("B")});
    // Each save takes 2.5 s; the progress dialog shows after 1 s.
    ::setenv("HUECORE_SAVE_STEP_DELAY_MS", "500", 1);
    // With 500 ms a step, five steps make up one save, so the dialog appears during the first of
    // the two. The title stays empty if it never appears, which makes the later comparison a check
    // for that as well.
    QString progressTitle;
    QTimer cancelWatch;
    cancelWatch.setInterval(20);
    // Two timers run side by side here: this one reacts to the progress dialog alone, and the one
    // in convertAll to the report alone, so they cannot close each other's window.
    QObject::connect(&cancelWatch, &QTimer::timeout, [&] {
        if (auto* progress = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget())) {
            progressTitle = progress->windowTitle();
            QPushButton* cancel = progress->findChild<QPushButton*>();
            // ASSERT leaves only this callback, not the test; the timer then keeps ticking.
            ASSERT_NE(cancel, nullptr);
            EXPECT_EQ(cancel->text(), translateToQString("CANCEL"));
            cancel->click();
            cancelWatch.stop();
        }
    });
    cancelWatch.start();
    const std::vector<QString> report = convertAll(dialog);
    ::unsetenv("HUECORE_SAVE_STEP_DELAY_MS");
    EXPECT_EQ(progressTitle, translateToQString("CONVERTING COLOR STRATEGIES"));
    // Cancelling the run does not cancel the dialog: it still closes as accepted, with both rows
    // reported and neither stored.
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.targetStrategyNames(), (std::vector<std::string>{"A_Digital", "B_Digital"}));
    EXPECT_FALSE(stored("A_Digital"));
    EXPECT_FALSE(stored("B_Digital"));
    ASSERT_EQ(report.size(), 2u);
    EXPECT_TRUE(report[0].startsWith(QStringLiteral("A | "))) << report[0].toStdString();
    EXPECT_TRUE(report[1].startsWith(QStringLiteral("B | "))) << report[1].toStdString();
}
