#include "DigitalPresses/ManualRefineSpotColorsDialog.h"

#include "DigitalPresses/ManualRefineSpotConversionWidget.h"
#include "DigitalPresses/RSCOpenWizard.h"
#include "DigitalPresses/RSCSpotConversions.h"
#include "DigitalPresses/RSCSpotConversionsSummaryWidget.h"
#include "DigitalPresses/tests/PressSessionFixture.h"

#include "Controller/tests/MessageBoxAnswerer.h"
#include "Models/InkModel.h"
#include "Models/StrategyModel.h"
#include "View/ColorObjectItem.h"
#include "View/ColorObjectListView.h"
#include "View/ViewHelpers.h"
#include "View/TranslatedTexts.h"
#include "Widgets/NumberEntry.h"
#include "WizardParts/InkRefinementModel.h"
#include "WizardParts/InksRefinement.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QItemSelectionModel>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <gtest/gtest.h>

namespace {

using namespace PressSessionsTest;

class ManualRefineSpotColorsDialogTest : public SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        strategy = findStrategyByName("Offset to Proof");
        ASSERT_TRUE(strategy);
        inks = {findInk("Spot", "Deep Red"), findInk("Spot", "Leaf")};
        ASSERT_TRUE(inks[0] && inks[1]);
    }
    // Selects item k's spot colour, so that its conversion is the one shown.
    static void showItem(ManualRefineSpotColorsDialog& dialog, int k)
    {
        ColorObjectListView* list = dialog.summaryWidget()->listView();
        QAbstractItemModel* shown = list->QTableView::model();
        for (int row = 0; row < shown->rowCount(); ++row)
            if (colorObjectFromIndex(shown->index(row, 0)) == dialog.items()[std::size_t(k)]->ink()) {
                list->selectionModel()->select(shown->index(row, 0),
                                               QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
                return;
            }
        ADD_FAILURE() << "no row for item " << k;
    }
    // The column of the channel in the conversion widget's table.
    static int channelColumn(ManualRefineSpotColorsDialog& dialog, int channel)
    {
        const auto& columns = dialog.conversionWidget()->tableModel()->columns();
        for (std::size_t i = 0; i < columns.size(); ++i) {
            auto c = boost::dynamic_pointer_cast<RSCSpotConversionChannelColumnDelegate>(columns[i]);
            if (c && (channel < 0 || c->channelIndex() == channel))
                return int(i);
        }
        return -1;
    }
    // Types percent into a channel of the "NEW VALUES" row of item k.
    static void editNewValue(ManualRefineSpotColorsDialog& dialog, int k, int channel, double percent)
    {
        showItem(dialog, k);
        ASSERT_EQ(dialog.conversionWidget()->spotConversion(), dialog.items()[std::size_t(k)]);
        const int column = channelColumn(dialog, channel);
        ASSERT_GE(column, 0);
        QAbstractItemModel* shown = dialog.conversionWidget()->listView()->QTableView::model();
        // The new values are the last row.
        ASSERT_TRUE(shown->setData(shown->index(shown->rowCount() - 1, column), percent, Qt::EditRole));
    }
    int exceptionCount() const
    {
        int n = 0;
        for (const auto& ink : inks)
            n += strategy->exceptionInkIndex(ink) >= 0 ? 1 : 0;
        return n;
    }

    StrategyModelPtr strategy;
    std::vector<InkModelPtr> inks;
};

TEST_F(ManualRefineSpotColorsDialogTest, ShowsEachConversionWithItsThreeValueSets)
{
    ManualRefineSpotColorsDialog dialog(strategy, inks, nullptr, Qt::WindowFlags());
    EXPECT_EQ(dialog.windowTitle(), translateToQString("REFINE SPOT COLORS"));
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowContextHelpButtonHint);
    const auto* label = dialog.findChild<QLabel*>(QStringLiteral("INSTRUCTION"));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), translateReplacingToQString(
                                 "TO REFINE A SPOT COLOR MANUALLY, CLICK A VALUE IN THE ROW '%1' AND CHANGE IT.",
                                 {"%1", translateToQString("NEW VALUES").toStdString()}, std::string()));
    ASSERT_EQ(dialog.items().size(), 2u);
    for (std::size_t k = 0; k < 2; ++k) {
        std::vector<double> converted;
        strategy->convertSpotColor(inks[k], converted, nullptr);
        const auto solid = dialog.items()[k]->solidModel();
        ASSERT_TRUE(solid);
        for (const int set : {0, 1, 2}) {
            EXPECT_EQ(solid->values(set).values, converted) << k << " set " << set;
            EXPECT_FALSE(solid->values(set).unset);
        }
    }
    // The spot colours on the left, the first one's conversion beside them:
    // its original and new values (no cycle has passed).
    EXPECT_EQ(dialog.summaryWidget()->listView()->model()->rowCount(), 2);
    EXPECT_EQ(dialog.summaryWidget()->conversionWidget(), dialog.conversionWidget());
    EXPECT_EQ(dialog.conversionWidget()->spotConversion(), dialog.items()[0]);
    EXPECT_EQ(dialog.conversionWidget()->listView()->model()->rowCount(), 2);
    showItem(dialog, 1);
    EXPECT_EQ(dialog.conversionWidget()->spotConversion(), dialog.items()[1]);
}

// A value typed as a user types it: the cell's editor opens, takes the
// value and closes; the row must take edits for the editor to open.
TEST_F(ManualRefineSpotColorsDialogTest, TakesAValueTypedIntoTheNewValuesRow)
{
    ManualRefineSpotColorsDialog dialog(strategy, inks, nullptr, Qt::WindowFlags());
    dialog.show();
    QAbstractItemView* view = dialog.conversionWidget()->listView();
    const int column = channelColumn(dialog, -1);
    ASSERT_GE(column, 0);
    const int channel = boost::dynamic_pointer_cast<RSCSpotConversionChannelColumnDelegate>(
                            dialog.conversionWidget()->tableModel()->columns()[std::size_t(column)])
                            ->channelIndex();
    QAbstractItemModel* shown = view->model();
    // Original and new values; only the new ones take edits.
    ASSERT_EQ(shown->rowCount(), 2);
    EXPECT_FALSE(shown->index(0, column).flags() & Qt::ItemIsEditable);
    EXPECT_TRUE(shown->index(1, column).flags() & Qt::ItemIsEditable);
    const QModelIndex cell = shown->index(1, column);
    view->setCurrentIndex(cell);
    view->edit(cell);
    auto* editor = view->viewport()->findChild<QDoubleSpinBox*>();
    ASSERT_TRUE(editor);
    editor->setValue(37.5);
    view->setCurrentIndex(QModelIndex());
    EXPECT_DOUBLE_EQ(dialog.items()[0]->solidModel()->values(2).values[std::size_t(channel)], 0.375);
    dialog.accept();
    ASSERT_GE(strategy->exceptionInkIndex(inks[0]), 0);
    EXPECT_LT(strategy->exceptionInkIndex(inks[1]), 0);
}

// The new values' cell as a user reaches it: by a click, by F2, by Tab
// from the cell before; what is typed goes through the program's number
// reading in each locale. A refused text is told, the cell keeps its value
// and the predicted difference follows only values taken; Escape cancels
// the edit and leaves the dialog open.
class ManualTableTyping : public ManualRefineSpotColorsDialogTest
{
protected:
    void SetUp() override
    {
        ManualRefineSpotColorsDialogTest::SetUp();
        dialog = std::make_unique<ManualRefineSpotColorsDialog>(strategy, inks, nullptr, Qt::WindowFlags());
        QObject::connect(dialog.get(), &QDialog::finished, [this](int r) { finished = r; });
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get(), 60000));
        view = dialog->conversionWidget()->listView();
        column = channelColumn(*dialog, -1);
        ASSERT_GE(column, 0);
        channel = boost::dynamic_pointer_cast<RSCSpotConversionChannelColumnDelegate>(
                      dialog->conversionWidget()->tableModel()->columns()[std::size_t(column)])
                      ->channelIndex();
        cell = view->model()->index(view->model()->rowCount() - 1, column);
        deltaE = dialog->findChild<QLabel*>(QStringLiteral("NEW DELTA E VALUE"));
        ASSERT_TRUE(deltaE);
    }
    void TearDown() override
    {
        dialog.reset();
        QLocale::setDefault(QLocale::c());
        ManualRefineSpotColorsDialogTest::TearDown();
    }
    QDoubleSpinBox* editor() const
    {
        for (auto* box : view->viewport()->findChildren<QDoubleSpinBox*>())
            if (box->isVisible())
                return box;
        return nullptr;
    }
    void click()
    {
        const QPoint at = view->visualRect(cell).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }
    double percent() const { return dialog->items()[0]->solidModel()->values(2).values[std::size_t(channel)] * 100.0; }

    std::unique_ptr<ManualRefineSpotColorsDialog> dialog;
    QAbstractItemView* view = nullptr;
    int column = -1;
    int channel = -1;
    QModelIndex cell;
    QLabel* deltaE = nullptr;
    int finished = -1;
};

TEST_F(ManualTableTyping, ARefusedTextIsToldAndTheCellKeepsItsValueInEveryLocale)
{
    const QLocale german(QLocale::German, QLocale::Germany);
    const QLocale french(QLocale::French, QLocale::France);
    // clang-format off
    const struct { QLocale locale; QString typed; bool refused; double percent; } cases[] = {
        {QLocale::c(), "4x",      true,  0},
        {QLocale::c(), "40x",     true,  0},
        {QLocale::c(), "1,000.5", true,  0},
        {QLocale::c(), "7.55",    true,  0},
        {german,       "4x",      true,  0},
        {german,       "1.000,5", true,  0},
        {german,       "4 5",     true,  0},
        {french,       "40x",     true,  0},
        {french,       "1" + french.groupSeparator() + "000,5", true, 0},
        // Just past each refusal.
        {QLocale::c(), "40",      false, 40},
        {QLocale::c(), "100.5",   false, 100.5},
        {QLocale::c(), "7.5",     false, 7.5},
        {german,       "4",       false, 4},
        {german,       "100,5",   false, 100.5},
        {german,       "11.5",    false, 11.5},
        {french,       "40,5",    false, 40.5},
        {french,       "40.5",    false, 40.5},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString() + " " + c.typed.toStdString());
        QLocale::setDefault(c.locale);
        dialog->items()[0]->solidModel()->resetToInitialValues();
        const double before = percent();
        const QString shownDeltaE = deltaE->text();
        click();
        QDoubleSpinBox* box = editor();
        ASSERT_TRUE(box) << "a click opens the cell's editor";
        box->selectAll();
        // Key by key; a sign beyond ASCII (a French group separator) as its text.
        for (const QChar ch : c.typed) {
            if (ch.unicode() < 128) {
                QTest::keyClick(box, char(ch.unicode()));
                continue;
            }
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(box, &press);
        }
        EXPECT_EQ(box->text(), c.typed) << "kept as typed";
        if (c.refused) {
            const QString word = dynamic_cast<NumberSpinBox*>(box)->refusal();
            EXPECT_FALSE(word.isEmpty());
            EXPECT_EQ(QToolTip::text(), word);
            EXPECT_NEAR(percent(), before, 1e-9) << "nothing follows a refused text";
            EXPECT_EQ(deltaE->text(), shownDeltaE);
            QTest::keyClick(box, Qt::Key_Tab);
            EXPECT_FALSE(editor());
            EXPECT_NEAR(percent(), before, 1e-9);
            EXPECT_EQ(deltaE->text(), shownDeltaE);
            // Once the focus has left the closed editor, the word is still there.
            QCoreApplication::processEvents();
            EXPECT_EQ(QToolTip::text(), word) << "told beside the cell";
            EXPECT_TRUE(QToolTip::isVisible()) << "and seen";
        } else {
            QTest::keyClick(box, Qt::Key_Tab);
            EXPECT_FALSE(editor());
            EXPECT_NEAR(percent(), c.percent, 1e-9);
        }
        EXPECT_EQ(finished, -1);
    }
}

// A typed value is the cell's however the editor closes, short of Escape:
// by Tab, by moving the current cell (as Next and Finish do), by a click
// on another cell; a refused one never is.
TEST_F(ManualTableTyping, ATypedValueIsTakenWhenTheEditorClosesAnyWay)
{
    const QModelIndex other = view->model()->index(cell.row(), column + 1);
    ASSERT_TRUE(other.flags() & Qt::ItemIsEditable);
    // clang-format off
    const struct { const char* how; const char* typed; double percent; } cases[] = {
        {"tab",     "25",   25},
        {"current", "26.5", 26.5},
        {"click",   "27",   27},
        {"current", "27x",  27},
        {"click",   "1,000.5", 27},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.how) + " " + c.typed);
        click();
        QDoubleSpinBox* box = editor();
        ASSERT_TRUE(box);
        box->selectAll();
        QTest::keyClicks(box, c.typed);
        if (std::string(c.how) == "tab")
            QTest::keyClick(box, Qt::Key_Tab);
        else if (std::string(c.how) == "current")
            view->setCurrentIndex(QModelIndex());
        else
            QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(other).center());
        EXPECT_NEAR(percent(), c.percent, 1e-9);
        if (QDoubleSpinBox* open = editor())
            QTest::keyClick(open, Qt::Key_Escape);
        ASSERT_FALSE(editor());
    }
}

TEST_F(ManualTableTyping, TheNextClickAfterTabAndF2OpenAnEditorAndEscapeCancelsTheEdit)
{
    const double before = percent();
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        click();
        QDoubleSpinBox* box = editor();
        ASSERT_TRUE(box) << "a click after a commit by Tab opens an editor";
        box->selectAll();
        QTest::keyClicks(box, QString::number(20 + round));
        QTest::keyClick(box, Qt::Key_Tab);
        EXPECT_FALSE(editor());
        EXPECT_NEAR(percent(), 20 + round, 1e-9);
    }
    view->setFocus();
    view->setCurrentIndex(cell);
    if (QDoubleSpinBox* open = editor())
        QTest::keyClick(open, Qt::Key_Tab);
    ASSERT_FALSE(editor());
    QTest::keyClick(view, Qt::Key_F2);
    QDoubleSpinBox* box = editor();
    ASSERT_TRUE(box) << "F2 opens the current cell's editor";
    box->selectAll();
    QTest::keyClicks(box, "33");
    EXPECT_NEAR(percent(), 22, 1e-9) << "a typed text is taken when the editor closes";
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_FALSE(editor()) << "Escape closes the editor";
    EXPECT_NEAR(percent(), 22, 1e-9) << "and cancels the edit";
    EXPECT_EQ(finished, -1) << "the dialog stays open";
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_NE(before, 22);
}

// A cell emptied, or left with a sign alone, holds no number: however the
// editor is left (Tab, Return, a click elsewhere) the cell keeps its value
// and says so; Return leaves the editor open for a number. A number typed
// after it, just past the refusal, is taken. Return never ends the dialog.
TEST_F(ManualTableTyping, AnEmptiedCellKeepsItsValueAndSaysSoAndReturnNeverEndsTheDialog)
{
    const QString word = translateToQString("NO NUMBER TYPED: THE CELL KEEPS ITS VALUE.");
    const QModelIndex other = view->model()->index(cell.row(), column + 1);
    ASSERT_TRUE(other.flags() & Qt::ItemIsEditable);
    // clang-format off
    const struct { const char* how; const char* typed; bool emptied; double percent; } cases[] = {
        {"tab",    "",   true,  0},
        {"return", "",   true,  0},
        {"click",  "",   true,  0},
        {"tab",    "-",  true,  0},
        {"return", "-",  true,  0},
        // Just past the refusal: a number.
        {"tab",    "0",  false, 0},
        {"return", "31", false, 31},
        {"click",  "32", false, 32},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.how) + " \"" + c.typed + "\"");
        dialog->items()[0]->solidModel()->resetToInitialValues();
        const double before = percent();
        click();
        QDoubleSpinBox* box = editor();
        ASSERT_TRUE(box);
        // Emptied key by key, as a user clears a cell.
        QTest::keyClick(box, Qt::Key_End);
        while (!box->text().isEmpty())
            QTest::keyClick(box, Qt::Key_Backspace);
        for (const char* ch = c.typed; *ch; ++ch)
            QTest::keyClick(box, *ch);
        QToolTip::hideText();
        if (std::string(c.how) == "tab") {
            QTest::keyClick(box, Qt::Key_Tab);
        } else if (std::string(c.how) == "return") {
            QTest::keyClick(box, Qt::Key_Return);
            QCoreApplication::processEvents();
        } else {
            QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(other).center());
        }
        QCoreApplication::processEvents();
        if (c.emptied) {
            EXPECT_EQ(QToolTip::text().toStdString(), word.toStdString());
            EXPECT_TRUE(QToolTip::isVisible()) << "the word is seen once the editor is left";
            EXPECT_NEAR(percent(), before, 1e-9) << "the cell keeps its value";
            if (std::string(c.how) != "click")
                EXPECT_EQ(bool(editor()), std::string(c.how) == "return") << "Return keeps the editor for a number";
        } else {
            EXPECT_NEAR(percent(), c.percent, 1e-9);
        }
        if (QDoubleSpinBox* open = editor())
            QTest::keyClick(open, Qt::Key_Escape);
        ASSERT_FALSE(editor());
        EXPECT_EQ(finished, -1) << "the dialog stays open";
    }
    // Return on the table with no editor open commits nothing and is the
    // table's: the dialog stays open.
    view->setFocus();
    view->setCurrentIndex(view->model()->index(0, column));
    QTest::keyClick(view, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(finished, -1);
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(ManualRefineSpotColorsDialogTest, WritesOnlyChangedConversionsAsCustomValues)
{
    // clang-format off
    const struct { const char* name; std::function<void(ManualRefineSpotColorsDialog&)> edit; std::vector<bool> written; } cases[] = {
        {"no edit", [](ManualRefineSpotColorsDialog&) {}, {false, false}},
        {"second edited", [](ManualRefineSpotColorsDialog& d) { editNewValue(d, 1, 0, 33.0); }, {false, true}},
        {"edited and changed back", [](ManualRefineSpotColorsDialog& d) {
             const double before = d.items()[0]->solidModel()->values(2).values[1] * 100.0;
             editNewValue(d, 0, 1, before + 10.0);
             ColorValues back = d.items()[0]->solidModel()->values(2);
             back.values[1] = d.items()[0]->solidModel()->values(0).values[1];
             d.items()[0]->solidModel()->setCurrentValues(back); }, {false, false}},
        {"kind byte only", [](ManualRefineSpotColorsDialog& d) {
             ColorValues same = d.items()[0]->solidModel()->values(0);
             same.unset = true;
             d.items()[0]->solidModel()->setCurrentValues(same); }, {true, false}},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& ink : inks)
            if (const int index = strategy->exceptionInkIndex(ink); index >= 0)
                strategy->removeException(index);
        ManualRefineSpotColorsDialog dialog(strategy, inks, nullptr, Qt::WindowFlags());
        c.edit(dialog);
        MessageBoxAnswerer answerer;
        dialog.accept();
        EXPECT_TRUE(answerer.texts().isEmpty());
        EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
        for (std::size_t k = 0; k < inks.size(); ++k) {
            const int index = strategy->exceptionInkIndex(inks[k]);
            EXPECT_EQ(index >= 0, bool(c.written[k])) << k;
            if (index < 0)
                continue;
            EXPECT_EQ(strategy->exceptionOption(index), 0);
            std::vector<double> stored(std::size_t(strategy->numOutputInks()), -1.0);
            ASSERT_TRUE(strategy->exceptionValues(index, stored.data(), nullptr));
            const auto& edited = dialog.items()[k]->solidModel()->values(2).values;
            for (std::size_t ch = 0; ch < edited.size() && ch < stored.size(); ++ch)
                EXPECT_NEAR(stored[ch], edited[ch], 1e-6) << k << " channel " << ch;
        }
    }
}

TEST_F(ManualRefineSpotColorsDialogTest, OutcomeListsEveryInkWhateverTheAnswer)
{
    for (const int answer : {int(QDialog::Accepted), int(QDialog::Rejected)}) {
        ManualRefineSpotColorsDialog dialog(strategy, inks, nullptr, Qt::WindowFlags());
        MessageBoxAnswerer answerer;
        if (answer == QDialog::Accepted)
            dialog.accept();
        else
            dialog.reject();
        const ManualRefineSpotColorsOutcome outcome = dialog.outcome();
        EXPECT_EQ(outcome.result, answer);
        EXPECT_EQ(outcome.inks, inks);
    }
    ManualRefineSpotColorsDialog empty(strategy, {}, nullptr, Qt::WindowFlags());
    EXPECT_EQ(empty.summaryWidget()->listView()->model()->rowCount(), 0);
    empty.accept();
    EXPECT_TRUE(empty.outcome().inks.empty());
    EXPECT_EQ(exceptionCount(), 0);
}

TEST_F(ManualRefineSpotColorsDialogTest, RunnerShowsAConversionErrorAndGivesTheEmptyOutcome)
{
    MessageBoxAnswerer answerer;
    const auto outcome = refineSpotColorsManually(nullptr, strategy, {missingInkModel("Spot", "Gone")});
    EXPECT_EQ(outcome.result, 0);
    EXPECT_TRUE(outcome.inks.empty());
    ASSERT_EQ(answerer.texts().size(), 1);
    EXPECT_EQ(answerer.texts().front(),
              translateReplacingToQString("ERROR CONVERTING SPOT COLORS (%1)",
                                          {"%1", "Could not convert missing spot color: Gone"}, std::string()));
}

TEST_F(ManualRefineSpotColorsDialogTest, StrategyEditorRunnersReachTheDialogAndTheConfigurationChooser)
{
    registerRefineSpotColorsRunners();
    RefineSpotColorsResult result;
    result.status = 5;
    // Cancel whatever modal window opens: the dialog, or the chooser.
    QTimer timer;
    QStringList titles;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            titles << dialog->metaObject()->className();
            dialog->reject();
        }
    });
    timer.start(5);
    runManualRefineSpotColors(result, nullptr, strategy, inks);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.inks, inks);
    result.status = 5;
    runRefineSpotColorsWizard(result, nullptr, strategy, inks);
    EXPECT_EQ(result.status, 0);
    EXPECT_TRUE(result.inks.empty());
    EXPECT_EQ(titles.size(), 2);
    setManualRefineSpotColorsRunner(nullptr);
    setRefineSpotColorsWizardRunner(nullptr);
}

} // namespace
