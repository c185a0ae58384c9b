/*
 * Drives the spot colour refining wizard through choosing a method, refining by hand, automatic
 * iterations, and saving and resuming a task. The fixture gives each of its tests a wizard with
 * two spot colours. A test mostly calls initializePage, changes a widget or the shared wizard
 * data, calls validatePage and reads the data back. An ink's solid model carries its values:
 * values(2) holds the proposed ones, and closing a manual cycle makes them values(1). Navigation
 * tests show the wizard and go by next and back. Resume tests save a task, drop the first wizard
 * and steer a second one from a timer.
 */
#include "DigitalPresses/RSCSelectRefiningMethodPage.h"

#include "DigitalPresses/DigitalPressRefineSpotColorsWizard.h"
#include "DigitalPresses/RSCIterationResultPage.h"
#include "DigitalPresses/RSCOpenWizard.h"
#include "DigitalPresses/RSCQuitLater.h"
#include "DigitalPresses/ManualRefineSpotConversionWidget.h"
#include "DigitalPresses/RSCRefineManuallyPage.h"
#include "DigitalPresses/RSCRefineSpotColorsModel.h"
#include "DigitalPresses/RSCSpotConversions.h"
#include "DigitalPresses/RSCSpotConversionsSummaryWidget.h"
#include "DigitalPresses/RSCPageSupport.h"
#include "DigitalPresses/RSCPrintTargetPage.h"
#include "DigitalPresses/tests/RefineWizardFixture.h"

#include "AppServices/tests/WriteFailures.h"

#include "Controller/tests/MessageBoxAnswerer.h"
#include "Imported/HueCoreShared/ProfileQueries.h"
#include "Imported/HueMeasureUiShared/Meter.h"
#include "Imported/PrintWorld/PrintWorld.h"
#include "Preferences/SpectroPreferences.h"
#include "IncompleteWork/RefineSpotColorsRecord.h"
#include "Models/InkModel.h"
#include "Models/PrintingPreferences.h"
#include "Models/ProfileModel.h"
#include "Models/StrategyModel.h"
#include "View/ColorObjectListView.h"
#include "View/TranslatedTexts.h"
#include "Widgets/ExtendedHeaderView.h"
#include "Widgets/WarningWidget.h"
#include "WizardParts/InkRefinementModel.h"
#include "WizardParts/InksRefinement.h"

#include <QAbstractButton>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>

namespace {

using namespace PressSessionsTest;

// Turns a text key into its translation, so that expectations name keys and do not depend on the
// wording of one language.
QString tr(const char* key) { return translateToQString(key); }

// Stored documents keep values to their own precision.
void expectNear(const std::vector<double>& actual, const std::vector<double>& expected, const char* what)
{
    // The loop below indexes expected by the size of actual, so a difference in size has to end
    // the helper here. ASSERT leaves this function only: the calling test records the failure and
    // goes on.
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (std::size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-6) << what << " " << i;
}

// With three colours the choose pages take ids 4 to 6, the print page 7 and the best-variation
// pages 8 to 10. Colour i therefore has choose page 4 + i and best page 4 + 3 + 1 + i: colour 2
// has 6 and 10. The last best page leaves the chain for page 108.
TEST(RSCVariationPagePlan, ChainsChooseThenPrintThenBestPagesForThreeSpotColours)
{
    // Starts at 0 so that the -1 expected at the end proves that the plan function wrote to it.
    int printNext = 0;
    const auto plan = visualVariationPagePlan(3, &printNext);
    using P = RSCVariationPagePlan;
    // clang-format off
    const std::vector<std::array<int, 4>> expected = {
        {4, P::Choose, 5, 0}, {5, P::Choose, 6, 1}, {6, P::Choose, 7, 2},
        {7, P::Print, 8, -1},
        {8, P::SelectBest, 9, 0}, {9, P::SelectBest, 10, 1}, {10, P::SelectBest, 108, 2},
    };
    // clang-format on
    ASSERT_EQ(plan.size(), expected.size());
    for (std::size_t i = 0; i < plan.size(); ++i) {
        // Each expected row reads id, kind, next id, colour index. The print page serves all the
        // colours at once, which is why its index is -1.
        EXPECT_EQ(plan[i].id, expected[i][0]) << i;
        EXPECT_EQ(plan[i].kind, expected[i][1]) << i;
        EXPECT_EQ(plan[i].nextId, expected[i][2]) << i;
        EXPECT_EQ(plan[i].index, expected[i][3]) << i;
    }
    // Three colours fit into the plan, and there the print page's successor, 8, stands in its own
    // entry. The separate output then holds -1; with forty colours it holds a page id instead.
    EXPECT_EQ(printNext, -1);
}

// Forty colours are more than the plan holds: it stops at 32 pages of each kind, so colours from
// index 32 on get no page of their own here. The last planned choose page then leads to 105
// instead of the print page 36, and the last best page to 107 instead of the 108 that ends a short
// plan.
TEST(RSCVariationPagePlan, HandsOverToTheLoopPagesBeyondThirtyTwoSpotColours)
{
    int printNext = 0;
    const auto plan = visualVariationPagePlan(40, &printNext);
    // 32 choose pages, one print page and 32 best pages make 65. It has to be an ASSERT, since the
    // cases below index the plan up to 64.
    ASSERT_EQ(plan.size(), 65u);
    // clang-format off
    const struct { std::size_t at; int id; int kind; int next; int index; } cases[] = {
        {0,  4,  RSCVariationPagePlan::Choose,     5,   0},
        {31, 35, RSCVariationPagePlan::Choose,     105, 31},
        {32, 36, RSCVariationPagePlan::Print,      37,  -1},
        {33, 37, RSCVariationPagePlan::SelectBest, 38,  0},
        {64, 68, RSCVariationPagePlan::SelectBest, 107, 31},
    };
    // clang-format on
    for (const auto& c : cases) {
        // The ids have no gap, so each case's id is its position plus 4: position 33 is page 37,
        // the first best page.
        EXPECT_EQ(plan[c.at].id, c.id) << c.at;
        EXPECT_EQ(plan[c.at].kind, c.kind) << c.at;
        EXPECT_EQ(plan[c.at].nextId, c.next) << c.at;
        EXPECT_EQ(plan[c.at].index, c.index) << c.at;
    }
    // The wizard's print page continues with the first best-variation page.
    EXPECT_EQ(printNext, 37);
}

// Builds the two-colour wizard for each test and reaches its pages by their ids. The page getters
// cast dynamically, so a missing page or one of another type comes back as null; tests that first
// want to know check the pointer before using it.
class RSCMethodPagesTest : public RefineWizardTest
{
protected:
    void SetUp() override
    {
        // Names SessionTest's set-up directly, past RefineWizardTest, because the wizard is built
        // by the next call.
        SessionTest::SetUp();
        // A fatal failure inside the helper would end just the helper. Wrapped like this it ends
        // SetUp too, and the test framework then does not run the test body on a half-built
        // wizard.
        ASSERT_NO_FATAL_FAILURE(makeWizardForTwoSpotColors());
    }
    RSCSelectRefiningMethodPage* methodPage() const
    {
        return dynamic_cast<RSCSelectRefiningMethodPage*>(wizard->page(2));
    }
    RSCRefineManuallyPage* manualPage() const { return dynamic_cast<RSCRefineManuallyPage*>(wizard->page(3)); }
    // Checks or unchecks a colour through the model the list shows, as a click on its check box
    // would. The row counts in the shown order, sorted by column 1: row 0 is inks[0], Deep Red,
    // and row 1 is inks[1], Leaf.
    void setChecked(int row, bool checked)
    {
        QAbstractItemModel* shown = methodPage()->spotColorModel();
        ASSERT_TRUE(shown->setData(shown->index(row, 0), checked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole));
    }
    bool headerChecked() const
    {
        // A header of another class also answers false. An expectation of false therefore means
        // something only next to one of true on the same page, as the first-entry test has it.
        auto* header = dynamic_cast<ExtendedHeaderView*>(methodPage()->spotColorList()->horizontalHeader());
        return header && header->isSectionChecked(0);
    }
};

TEST_F(RSCMethodPagesTest, WizardHasItsMethodPagesUnderTheirIds)
{
    // clang-format off
    const struct { int id; const char* objectName; } cases[] = {
        {2, "RSCSelectRefiningMethodPage"},
        {3, "RSCRefineManuallyPage"},
        {213, "RSCIterationResultPage"},
    };
    // clang-format on
    for (const auto& c : cases) {
        // The next line dereferences the page, so a missing id has to end the test here.
        ASSERT_TRUE(wizard->page(c.id)) << c.id;
        EXPECT_EQ(wizard->page(c.id)->objectName().toStdString(), c.objectName);
    }
}

TEST_F(RSCMethodPagesTest, MethodButtonsCarryTheirKeysAndStartWithManual)
{
    auto* page = methodPage();
    ASSERT_TRUE(page);
    // clang-format off
    const struct { int method; const char* key; } cases[] = {
        {Visual, "VISUALLY, BY PRINTING A NUMBER OF VARIATIONS"},
        {MeasureSample, "AUTOMATICALLY, BY MEASURING A PRINTED SAMPLE"},
        {Automatic, "AUTOMATICALLY, BY MEASURING TEST CHART ITERATIONS"},
        {Manual, "MANUALLY"},
    };
    // clang-format on
    for (const auto& c : cases) {
        // The object name is the untranslated key and the text its translation, so a button can be
        // found by name in any language. Exactly one of the four, Manual, may start out checked.
        QRadioButton* button = page->methodButton(c.method);
        ASSERT_TRUE(button) << c.key;
        EXPECT_EQ(button->objectName().toStdString(), c.key);
        EXPECT_EQ(button->text(), tr(c.key));
        EXPECT_EQ(button->isChecked(), c.method == Manual) << c.key;
    }
    EXPECT_EQ(page->refiningMethod(), int(Manual));
    // The next page follows the checked method: Manual leads to page 3, the manual page.
    EXPECT_EQ(page->nextId(), 3);
    EXPECT_EQ(page->spotColorList()->objectName(), QStringLiteral("SPOT COLORS LIST VIEW"));
    const QHeaderView* header = page->spotColorList()->horizontalHeader();
    EXPECT_TRUE(header->isSortIndicatorShown());
    // Section 0 holds the check boxes, so the sorting starts on section 1.
    EXPECT_EQ(header->sortIndicatorSection(), 1);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder);
}

TEST_F(RSCMethodPagesTest, FirstEntryListsEverySpotColourCheckedAndUncheckingStoresTheCycle)
{
    auto* page = methodPage();
    // Entering the page is what creates the ink data entries and fills the list. Before this call
    // the expectations below would have nothing to read.
    page->initializePage();
    EXPECT_TRUE(page->messageWarning()->label()->text().isEmpty())
        << page->messageWarning()->label()->text().toStdString();
    EXPECT_EQ(page->title().toStdString(),
              cycleTitle(1, tr("SELECT SPOT COLORS AND REFINING METHOD"), QString()).toStdString());
    ASSERT_EQ(page->spotColorModel()->size(), 2);
    for (const auto& ink : inks) {
        const auto entry = data->inkData(ink);
        ASSERT_TRUE(entry);
        // The start values must be exactly what the strategy itself computes for the ink. No
        // stored document lies between the two results, so they are compared without a tolerance.
        std::vector<double> converted;
        strategy->convertSpotColor(ink, strategy->inksForMC(), converted, nullptr);
        EXPECT_EQ(entry->solidModel()->values(1).values, converted);
    }
    EXPECT_TRUE(headerChecked());
    // All colours start checked, yet the cycle in the data is still empty: it is written when a
    // check changes or when the page is validated. Code that reads the cycle before that finds no
    // colours.
    EXPECT_TRUE(data->cycleSpotColors().empty());
    // Unchecking row 0 stores what is left, the one colour inks[1], and clears the header's box,
    // since not all rows are checked any more. Checking it again brings both back to two colours
    // and a checked header.
    setChecked(0, false);
    EXPECT_FALSE(headerChecked());
    ASSERT_EQ(data->cycleSpotColors().size(), 1u);
    EXPECT_EQ(data->cycleSpotColors()[0], inks[1]);
    setChecked(0, true);
    EXPECT_TRUE(headerChecked());
    EXPECT_EQ(data->cycleSpotColors().size(), 2u);
    // Every method has its pages in this wizard.
    for (const int method : {int(Visual), int(MeasureSample), int(Automatic), int(Manual)})
        EXPECT_TRUE(page->methodButton(method)->isEnabled()) << method;
}

TEST_F(RSCMethodPagesTest, ReentryKeepsEditedValuesAndAStrategyExceptionIsTheStart)
{
    auto* page = methodPage();
    page->initializePage();
    // The same entry is expected again below by pointer, not by value: a second entry into the
    // page has to keep the object, because other holders of it would otherwise go on with stale
    // values.
    const auto entry = data->inkData(inks[0]);
    ColorValues edited = entry->solidModel()->values(2);
    edited.values[0] = 0.77;
    entry->solidModel()->setCurrentValues(edited);
    page->initializePage();
    EXPECT_EQ(data->inkData(inks[0]), entry);
    EXPECT_EQ(entry->solidModel()->values(2).values[0], 0.77);

    // A strategy exception gives the ink fixed values, here 0.25 for each output ink. When one
    // exists it replaces the computed conversion as the start.
    std::vector<double> stored(std::size_t(strategy->numOutputInks()), 0.25);
    ASSERT_TRUE(strategy->setException(inks[1], stored.data(), 0, nullptr));
    // The page keeps entries it finds, as the first half of this test shows. Without emptying the
    // map the entry for inks[1] would stay and the new exception would not be read.
    data->inkDataMap().clear();
    page->initializePage();
    const auto& start = data->inkData(inks[1])->solidModel()->values(1).values;
    ASSERT_EQ(start.size(), stored.size());
    for (std::size_t c = 0; c < start.size(); ++c)
        EXPECT_NEAR(start[c], 0.25, 1e-6) << c;
}

TEST_F(RSCMethodPagesTest, ValidationStoresTheManualCycleOrRefusesWithoutSpotColours)
{
    auto* page = methodPage();
    page->initializePage();
    // With both rows unchecked the page refuses to go on and says why. Checking one row makes the
    // same call succeed, and the message must then be gone.
    setChecked(0, false);
    setChecked(1, false);
    EXPECT_FALSE(page->validatePage());
    EXPECT_EQ(page->messageWarning()->label()->text(), tr("NO SPOT COLORS WERE SELECTED."));
    setChecked(1, true);
    // Index 5 lies outside the cycle of one colour. It is planted so that the 0 expected below
    // shows that validation starts the new cycle at its first colour.
    data->setCurrentSpotColorIndex(5);
    EXPECT_TRUE(page->validatePage());
    EXPECT_EQ(data->refiningMethod(), Manual);
    EXPECT_EQ(data->cycleSpotColors(), (std::vector<InkModelPtr>{inks[1]}));
    EXPECT_EQ(data->currentSpotColorIndex(), 0);
    EXPECT_TRUE(page->messageWarning()->label()->text().isEmpty());
}

TEST_F(RSCMethodPagesTest, FinishIsOfferedFromTheSecondCycleAndSkipsTheMethodSetUp)
{
    auto* page = methodPage();
    QAbstractButton* finish = wizard->finishButton();
    page->initializePage();
    // A wizard button may not exist yet at this point, and a missing Finish button is as good as a
    // hidden one in the first cycle.
    EXPECT_TRUE(!finish || finish->isHidden());
    // The cycle in the data counts from 0, while titles count from 1: setCycle(1) means the second
    // cycle.
    data->setCycle(1);
    page->initializePage();
    ASSERT_TRUE(wizard->finishButton());
    // The wizard is not shown in this test, so isVisible would be false for every button. isHidden
    // tells whether the button itself was hidden, which is what matters here.
    EXPECT_FALSE(wizard->finishButton()->isHidden());
    EXPECT_EQ(wizard->finishButton()->text(), tr("FINISH"));
    // The method goes into the data directly, with no button clicked, and the next id is set by
    // hand. After validation the data must still say Visual, although the page started on Manual.
    // Leaving the page also takes Finish away again.
    data->setRefiningMethod(Visual);
    page->setNextId(215);
    EXPECT_TRUE(page->validatePage());
    EXPECT_EQ(data->refiningMethod(), Visual);
    EXPECT_TRUE(wizard->finishButton()->isHidden());
}

TEST_F(RSCMethodPagesTest, ManualPageCommitsTheNewValuesAndClosesTheCycle)
{
    auto* methods = methodPage();
    methods->initializePage();
    // Validating the method page is what stores the cycle's colours. The manual page lists those,
    // so skipping this step would leave it without rows.
    ASSERT_TRUE(methods->validatePage());
    auto* page = manualPage();
    ASSERT_TRUE(page);
    page->initializePage();
    // The manual page leads back to page 2, the method page: refining by hand is a loop in which
    // each pass is one cycle.
    EXPECT_EQ(page->nextId(), 2);
    EXPECT_EQ(page->title(), cycleTitle(1, tr("REFINE MANUALLY"), QString()));
    // Both spot colours listed, the table of the first beside them.
    EXPECT_EQ(page->summaryWidget()->listView()->model()->rowCount(), 2);
    EXPECT_EQ(page->summaryWidget()->conversionWidget(), page->conversionWidget());
    EXPECT_EQ(page->conversionWidget()->spotConversion(), data->inkData(inks[0]));
    EXPECT_EQ(page->finishLabel()->text(),
              translateReplacingToQString("TO FINALIZE REFINING OF THE SPOT COLORS CLICK %1.",
                                          {"%1", tr("FINISH").toStdString()}, std::string()));
    ASSERT_TRUE(wizard->finishButton());
    EXPECT_FALSE(wizard->finishButton()->isHidden());
    // The quit-later button appears when the page is shown, not when it is initialized. The manual
    // page gives the stage -1, where other pages give a number that is saved as the page to return
    // to.
    page->onShown();
    EXPECT_EQ(wizard->quitLaterStage(), -1);
    ASSERT_TRUE(wizard->quitLaterButton());
    EXPECT_FALSE(wizard->quitLaterButton()->isHidden());

    const auto solid = data->inkData(inks[0])->solidModel();
    ColorValues proposed = solid->values(2);
    proposed.values[2] = 0.5;
    solid->setCurrentValues(proposed);
    // A leftover resume record is planted here to show that closing the cycle drops it. If it
    // stayed, a later page could take the old task for one still being resumed.
    data->setResumeRecord(boost::make_shared<ManualRefineSpotColorsRecord>(-1, 3, Keywords::DateTime()));
    EXPECT_TRUE(page->validatePage());
    EXPECT_EQ(data->cycle(), 1);
    EXPECT_FALSE(data->resumeRecord());
    // Closing the cycle turns the proposed values into the current ones. Option 0 and an unset
    // measured Lab go with it, because values entered by hand come without a measurement.
    EXPECT_EQ(solid->values(1).values, proposed.values);
    EXPECT_EQ(solid->conversionOption(), 0);
    EXPECT_TRUE(solid->measuredLab().unset);
    EXPECT_TRUE(wizard->finishButton()->isHidden());
}

// The user types a value into the "NEW VALUES" row as in any table: the
// cell's editor opens, takes the value, and Next makes it the current one.
TEST_F(RSCMethodPagesTest, ManualPageTakesAValueTypedIntoTheNewValuesRow)
{
    methodPage()->initializePage();
    ASSERT_TRUE(methodPage()->validatePage());
    auto* page = manualPage();
    wizard->show();
    page->initializePage();
    QAbstractItemView* view = page->conversionWidget()->listView();
    QAbstractItemModel* table = view->model();
    // Original and new values before any cycle; only the new ones take edits.
    ASSERT_EQ(table->rowCount(), 2);
    // The first column is the label and the last one the delta E, so the loop covers the channel
    // columns between them.
    for (int column = 1; column < table->columnCount() - 1; ++column) {
        EXPECT_FALSE(table->index(0, column).flags() & Qt::ItemIsEditable) << column;
        EXPECT_TRUE(table->index(1, column).flags() & Qt::ItemIsEditable) << column;
    }
    const auto solid = data->inkData(inks[0])->solidModel();
    const std::vector<double> before = solid->values(2).values;
    const QModelIndex cell = table->index(1, 1);
    view->setCurrentIndex(cell);
    view->edit(cell);
    // The editor is a child of the viewport, not of the view itself, and it exists only after edit
    // has opened the cell.
    auto* editor = view->viewport()->findChild<QDoubleSpinBox*>();
    ASSERT_TRUE(editor);
    editor->setValue(42.5);
    // Next closes the open editor and the cycle.
    ASSERT_TRUE(page->validatePage());
    std::vector<double> expected = before;
    // Which channel column 1 stands for is not assumed but searched for. The size of the vector
    // means that nothing changed, which the assertion after the loop catches.
    std::size_t changed = before.size();
    for (std::size_t i = 0; i < before.size(); ++i)
        if (solid->values(1).values[i] != before[i])
            changed = i;
    ASSERT_LT(changed, before.size());
    // The table shows percentages while the model holds fractions, so 42.5 typed becomes 0.425.
    // The other channels must keep their values exactly.
    expected[changed] = 0.425;
    EXPECT_EQ(solid->values(1).values, expected);
    EXPECT_EQ(solid->conversionOption(), 0);
    // The next cycle shows the previous values beside the original ones.
    page->initializePage();
    EXPECT_EQ(view->model()->rowCount(), 3);
}

// Escape in an open cell editor of the manual page ends the edit, as in
// any table: the typed text is dropped and the wizard asks nothing.
TEST_F(RSCMethodPagesTest, EscapeInTheManualTablesEditorCancelsTheEditNotTheWizard)
{
    wizard->setStartId(DigitalPressRefineSpotColorsWizard::SelectRefiningMethodPageId);
    wizard->show();
    // Key events and focus need an active window. Without this the view might not get the focus it
    // is given below.
    QApplication::setActiveWindow(wizard.get());
    wizard->restart();
    ASSERT_EQ(wizard->currentPage(), methodPage());
    wizard->next();
    ASSERT_EQ(wizard->currentPage(), manualPage());
    QAbstractItemView* view = manualPage()->conversionWidget()->listView();
    // The new values are the last row. Counting from the end finds them whether or not a row of
    // previous values stands above.
    const QModelIndex cell = view->model()->index(view->model()->rowCount() - 1, 1);
    const auto solid = data->inkData(inks[0])->solidModel();
    const std::vector<double> before = solid->values(2).values;
    // Collects the text of each message box that opens. An Escape that got past the editor to the
    // wizard would leave its question here, so the list has to stay empty.
    MessageBoxAnswerer answerer;
    view->setFocus();
    view->setCurrentIndex(cell);
    QTest::keyClick(view, Qt::Key_F2);
    QDoubleSpinBox* editor = nullptr;
    // An editor that was closed can remain a hidden child until its deferred deletion runs, so
    // just a visible one counts as the open editor.
    for (auto* box : view->viewport()->findChildren<QDoubleSpinBox*>())
        if (box->isVisible())
            editor = box;
    ASSERT_TRUE(editor);
    editor->selectAll();
    QTest::keyClicks(editor, "55");
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_TRUE(answerer.texts().isEmpty()) << answerer.texts().join(" | ").toStdString();
    EXPECT_TRUE(wizard->isVisible());
    EXPECT_EQ(wizard->currentPage(), manualPage());
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(solid->values(2).values, before);
}

// Cycles of any method each end on the method page of the next one: an
// automatic cycle ends on its iteration result, a manual one on its table.
// The method page of every later cycle offers Finish, and Back from it
// leads to the page before the cycles (the strategy page), never to the
// result of an earlier cycle, which Next would close once more.
TEST_F(RSCMethodPagesTest, BackFromALaterCyclesMethodPageLeavesTheClosedCyclesBehind)
{
    wizard->setStartId(DigitalPressRefineSpotColorsWizard::SelectStrategyPageId);
    wizard->show();
    QApplication::setActiveWindow(wizard.get());
    wizard->restart();
    // Answers No to any question, so that a stray message box cannot block the test.
    MessageBoxAnswerer answerer(QMessageBox::No);
    // Handling one event can queue another, for example a page change that posts a focus change,
    // so the queue is emptied several times.
    const auto settle = [] {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    };
    // Checks that the wizard stands on the method page of the given cycle, counted from 1 as in
    // the title. Finish has to be visible from cycle 2 on and must be absent or hidden in cycle 1.
    // Here the wizard is shown, so isVisible can be used.
    const auto methodPageOfCycle = [&](int cycle) {
        EXPECT_EQ(wizard->currentId(), int(DigitalPressRefineSpotColorsWizard::SelectRefiningMethodPageId));
        EXPECT_EQ(wizard->currentPage()->title().toStdString(),
                  cycleTitle(cycle, tr("SELECT SPOT COLORS AND REFINING METHOD"), QString()).toStdString());
        QAbstractButton* finish = wizard->finishButton();
        EXPECT_EQ(cycle > 1, finish && finish->isVisible()) << "Finish on the method page of cycle " << cycle;
    };
    settle();
    wizard->next();
    settle();
    methodPageOfCycle(1);
    // Cycle 1, automatic: its iteration result closes it.
    wizard->setForcedNextId(DigitalPressRefineSpotColorsWizard::IterationResultPageId);
    wizard->next();
    settle();
    ASSERT_EQ(wizard->currentId(), int(DigitalPressRefineSpotColorsWizard::IterationResultPageId));
    wizard->next();
    settle();
    methodPageOfCycle(2);
    // Cycles 2 to 4, manual.
    for (int cycle = 2; cycle <= 4; ++cycle) {
        wizard->next();
        settle();
        ASSERT_EQ(wizard->currentId(), int(DigitalPressRefineSpotColorsWizard::RefineManuallyPageId)) << cycle;
        wizard->next();
        settle();
        methodPageOfCycle(cycle + 1);
    }
    // After four closed cycles the history holds two pages only. Each closed cycle has to leave
    // it, or Back would reach a result page whose Next counts the cycle a second time.
    EXPECT_EQ(wizard->visitedIds(), (QList<int>{DigitalPressRefineSpotColorsWizard::SelectStrategyPageId,
                                                DigitalPressRefineSpotColorsWizard::SelectRefiningMethodPageId}));
    wizard->back();
    settle();
    EXPECT_EQ(wizard->currentId(), int(DigitalPressRefineSpotColorsWizard::SelectStrategyPageId));
    wizard->next();
    settle();
    methodPageOfCycle(5);
    // Cycle 5 in the title is 4 in the data. Going back to the strategy page and forward again
    // must not count as a cycle.
    EXPECT_EQ(data->cycle(), 4);
}

// The manual table of a cycle after an earlier one (original, previous and
// new values), as a user types into it: each cell reached by a click or by
// the arrow keys, "28" typed, the cell left by Tab or by Return. A key on a
// channel's cell of any row edits that channel's new value with the whole
// number typed; one on another column changes nothing and says why.
// Return commits the cell, and the wizard stays on the page.
TEST_F(RSCMethodPagesTest, EveryCellOfTheManualTableTakesATypedNumberForItsChannelOrSaysWhyNot)
{
    wizard->setStartId(DigitalPressRefineSpotColorsWizard::SelectRefiningMethodPageId);
    wizard->show();
    QApplication::setActiveWindow(wizard.get());
    // Keys are sent to whichever widget has the focus, and there is none until the window is
    // active. The long limit allows for slow machines; the call returns as soon as the window is
    // active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(wizard.get(), 60000));
    wizard->restart();
    MessageBoxAnswerer answerer;
    wizard->next();
    ASSERT_EQ(wizard->currentPage(), manualPage());
    const auto solid = data->inkData(inks[0])->solidModel();
    // The first cycle has to change something, so that previous and original values differ. Each
    // channel goes up by 0.03 and stops at 1.0, so 0.99 becomes 1.0 and not 1.02.
    ColorValues earlier = solid->values(2);
    for (double& v : earlier.values)
        v = std::min(1.0, v + 0.03);
    solid->setCurrentValues(earlier);
    wizard->next();
    ASSERT_EQ(wizard->currentPage(), methodPage());
    wizard->next();
    ASSERT_EQ(wizard->currentPage(), manualPage());
    const int cycle = data->cycle();
    ASSERT_EQ(cycle, 1);

    ManualRefineSpotConversionWidget* table = manualPage()->conversionWidget();
    ASSERT_EQ(table->spotConversion(), data->inkData(inks[0]));
    QAbstractItemView* view = table->listView();
    QAbstractItemModel* cells = view->QTableView::model();
    ASSERT_EQ(cells->rowCount(), 3) << "original, previous and new values";
    // Maps a column of the view to the channel it edits, taken from the column delegates instead
    // of assumed positions. Columns missing from the map are those where typing must be refused
    // with an explanation.
    std::map<int, int> channelOfColumn;
    const auto& columns = table->tableModel()->columns();
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (const auto c = boost::dynamic_pointer_cast<RSCSpotConversionChannelColumnDelegate>(columns[i]))
            channelOfColumn[int(i)] = c->channelIndex();
    ASSERT_GE(channelOfColumn.size(), 2u);
    ASSERT_GT(cells->columnCount(), int(channelOfColumn.size()) + 1) << "a label and a delta E column besides";

    // The page's own instruction says where values are typed.
    const QString why =
        translateReplacingToQString("TO REFINE A SPOT COLOR MANUALLY, CLICK A VALUE IN THE ROW '%1' AND CHANGE IT.",
                                    {"%1", tr("NEW VALUES").toStdString()}, std::string());
    // Returns the visible editor or null. It is asked anew each time, because Tab and the arrow
    // keys can close one editor and open another.
    const auto openEditor = [&]() -> QDoubleSpinBox* {
        for (auto* box : view->viewport()->findChildren<QDoubleSpinBox*>())
            if (box->isVisible())
                return box;
        return nullptr;
    };
    const auto key = [](Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); };
    const auto click = [&](int row, int column) {
        // The user sees the cell first.
        view->scrollTo(cells->index(row, column));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                          view->visualRect(cells->index(row, column)).center());
    };
    // Makes a cell current by mouse or by keyboard. An editor left open by the previous round, as
    // Tab can leave one, is cancelled first, or its text would be committed when the cell changes.
    const auto reach = [&](bool byArrows, int row, int column) {
        if (QDoubleSpinBox* open = openEditor())
            QTest::keyClick(open, Qt::Key_Escape);
        if (!byArrows) {
            click(row, column);
            return;
        }
        // From the row's first cell, one Right at a time; an editor the
        // way opens is left with Escape.
        click(row, 0);
        // Starting from column 0 this takes exactly as many steps as the column number: three for
        // column 3 and none for column 0.
        for (int c = 1; c <= column; ++c) {
            if (openEditor())
                key(Qt::Key_Escape);
            key(Qt::Key_Right);
        }
    };
    for (const bool byArrows : {false, true})
        for (const bool byReturn : {false, true})
            for (int row = 0; row < cells->rowCount(); ++row)
                for (int column = 0; column < cells->columnCount(); ++column) {
                    SCOPED_TRACE(std::string(byArrows ? "arrows" : "click") + (byReturn ? ", Return" : ", Tab")
                                 + ", row " + std::to_string(row) + ", column " + std::to_string(column));
                    // Puts the proposed values back to the applied ones, so that a 0.28 typed in
                    // the round before can neither pass for this round's result nor spoil its
                    // starting point.
                    solid->resetToAppliedValues();
                    // The tooltip is shared by the whole application. Hiding the old one makes
                    // sure that a text found later belongs to this cell.
                    QToolTip::hideText();
                    const std::vector<double> before = solid->values(2).values;
                    reach(byArrows, row, column);
                    // If the cell was not reached, the digits would go to another one and the
                    // checks below would blame the wrong column.
                    ASSERT_EQ(view->currentIndex(), cells->index(row, column));
                    // Key by key to the focus, as a keyboard types.
                    for (const char ch : {'2', '8'})
                        QTest::keyClick(QApplication::focusWidget(), ch);
                    // The explanation is read before Return or Tab, since the next key can hide
                    // the tooltip.
                    const QString told = QToolTip::text();
                    key(byReturn ? Qt::Key_Return : Qt::Key_Tab);
                    QCoreApplication::processEvents();
                    std::vector<double> expected = before;
                    const auto channel = channelOfColumn.find(column);
                    if (channel != channelOfColumn.end()) {
                        // The expected value is the same for each row: typing on the original or
                        // previous row changes the new value of that channel. The first digit both
                        // opens the editor and has to arrive in it; if it were lost, 0.08 would be
                        // stored instead of 0.28.
                        expected[std::size_t(channel->second)] = 0.28;
                        EXPECT_FALSE(openEditor()) << "the cell is committed and closed";
                    } else {
                        EXPECT_EQ(told.toStdString(), why.toStdString());
                    }
                    const std::vector<double>& now = solid->values(2).values;
                    ASSERT_EQ(now.size(), expected.size());
                    for (std::size_t i = 0; i < now.size(); ++i)
                        EXPECT_NEAR(now[i], expected[i], 1e-9) << "channel " << i;
                    // Return is also the key for a dialog's default button. If the table let it
                    // through, the wizard would move on and count a cycle, which this line and the
                    // next would show.
                    EXPECT_EQ(wizard->currentPage(), manualPage()) << "the wizard stays on the page";
                    EXPECT_EQ(data->cycle(), cycle);
                }
    EXPECT_TRUE(answerer.texts().isEmpty()) << answerer.texts().join(" | ").toStdString();
}

TEST_F(RSCMethodPagesTest, ResumingAManualTaskRestoresItsNewValuesAndStopsThere)
{
    methodPage()->initializePage();
    ASSERT_TRUE(methodPage()->validatePage());
    auto* page = manualPage();
    auto record = boost::make_shared<ManualRefineSpotColorsRecord>(-1, 3, Keywords::DateTime());
    const std::vector<double> saved{0.1, 0.2, 0.3, 0.4};
    const std::vector<double> before = data->inkData(inks[1])->solidModel()->values(2).values;
    // Three colours for three cases: Deep Red has saved new values and gets them back, Leaf has
    // none and keeps what it has, and Gone is not in this wizard and is passed over without an
    // error.
    record->SpotColors = {boost::make_shared<ManualRefineSpotColorRecord>("Spot", "Deep Red", std::array<double, 3>{},
                                                                          std::vector<double>{}, saved),
                          boost::make_shared<ManualRefineSpotColorRecord>("Spot", "Leaf", std::array<double, 3>{},
                                                                          std::vector<double>{}, std::vector<double>{}),
                          boost::make_shared<ManualRefineSpotColorRecord>("Spot", "Gone", std::array<double, 3>{},
                                                                          std::vector<double>{}, saved)};
    data->setResumeRecord(record);
    // The manual page is where such a task goes on, so the replay stops here and the record is
    // dropped as used up. A record of another method, set further below, lets the replay pass.
    EXPECT_FALSE(page->autoAdvanceOnResume());
    EXPECT_EQ(data->inkData(inks[0])->solidModel()->values(2).values, saved);
    EXPECT_EQ(data->inkData(inks[1])->solidModel()->values(2).values, before);
    EXPECT_FALSE(data->resumeRecord());
    data->setResumeRecord(boost::make_shared<MeasureSampleRefineSpotColorsRecord>(-1, 3, Keywords::DateTime()));
    EXPECT_TRUE(page->autoAdvanceOnResume());
}

TEST_F(RSCMethodPagesTest, ResumingChecksTheSavedMethodOnTheMethodPage)
{
    auto* page = methodPage();
    page->initializePage();
    const Keywords::DateTime date(2026, 5, 6, 0);
    // clang-format off
    const struct { const char* name; boost::shared_ptr<RefineSpotColorsRecord> record; int method; bool advance; } cases[] = {
        {"visual", boost::make_shared<VisualRefineSpotColorsRecord>(-1, 3, date), Visual, true},
        {"automatic", boost::make_shared<AutomaticRefineSpotColorsRecord>(-1, 3, date), Automatic, true},
        {"manual", boost::make_shared<ManualRefineSpotColorsRecord>(-1, 3, date), Manual, true},
    };
    // clang-format on
    for (const auto& c : cases) {
        // The method page reads the method from the type of the record, checks its button and lets
        // the replay go on to the page that was saved.
        data->setResumeRecord(c.record);
        EXPECT_EQ(page->autoAdvanceOnResume(), c.advance) << c.name;
        EXPECT_EQ(page->refiningMethod(), c.method) << c.name;
    }
    auto sample = boost::make_shared<MeasureSampleRefineSpotColorsRecord>(-1, 3, date);
    sample->CurrentSpotColorIndex = 1;
    sample->SpotColors = {boost::make_shared<MeasureSampleRefineSpotColorRecord>(
        "Spot", "Leaf", std::array<double, 3>{}, std::vector<double>{}, std::vector<double>{0.4, 0.3, 0.2, 0.1},
        std::vector<double>{51.0, 2.0, 3.0})};
    // A saved page id of 0 means that the task was quit before it got past this page, so the
    // replay stops; 1 lets it go on. In both cases the method, the current colour, the new values
    // and the sample's Lab are restored.
    for (const int pageId : {0, 1}) {
        sample->PageId = pageId;
        data->setResumeRecord(sample);
        EXPECT_EQ(page->autoAdvanceOnResume(), pageId != 0) << pageId;
        EXPECT_EQ(page->refiningMethod(), int(MeasureSample));
        EXPECT_EQ(data->currentSpotColorIndex(), 1);
        const auto solid = data->inkData(inks[1])->solidModel();
        EXPECT_EQ(solid->values(2).values, (std::vector<double>{0.4, 0.3, 0.2, 0.1}));
        EXPECT_FALSE(solid->sampleLab().unset);
        EXPECT_EQ(solid->sampleLab().values, (std::vector<double>{51.0, 2.0, 3.0}));
    }
    // The page id is still 1, which advanced a moment ago, so the refusal comes from the unknown
    // ink alone. Unlike the manual page, which ignores such a colour, this page stops and names
    // it.
    sample->SpotColors.push_back(boost::make_shared<MeasureSampleRefineSpotColorRecord>(
        "Spot", "Gone", std::array<double, 3>{}, std::vector<double>{}, std::vector<double>{}, std::vector<double>{}));
    EXPECT_FALSE(page->autoAdvanceOnResume());
    EXPECT_EQ(page->errorMessage(),
              translateReplacingToQString("COULD NOT FIND INK: %1 %2", {"%1", "Spot"}, {"%2", "Gone"}, std::string()));
}

TEST_F(RSCMethodPagesTest, VisualTaskRoundTripsThroughTheTaskStore)
{
    methodPage()->initializePage();
    data->setRefiningMethod(Visual);
    data->setCycleSpotColors(inks);
    data->setCurrentSpotColorIndex(1);
    data->setCombinedPreviewPageIndex(2);
    // The record below is expected to hold 0 all the same, so this setting does not travel with
    // the task.
    data->setDifferenceFunction(3);
    auto settings = boost::make_shared<VariationChartSettings>();
    settings->NumInks = 2;
    settings->Ink1Settings.ChannelIndex = 1;
    settings->Ink1Settings.StepPercent = 3.5;
    settings->AllowDoubleStrike = true;
    const auto first = data->inkData(inks[0])->solidModel();
    first->setVariationSettings(settings);
    first->setVariationsChoice(2);
    first->setBestVariation(4);
    ColorValues proposed = first->values(2);
    proposed.values[0] += 0.1;
    first->setCurrentValues(proposed);
    // The second's new values equal its current ones but for the kind.
    const auto second = data->inkData(inks[1])->solidModel();
    // The second colour's proposal has the same numbers and differs in the unset flag alone. That
    // is enough to count as a change, and its values are saved as selected ones. A colour with no
    // difference at all is saved with an empty list.
    ColorValues unsetCopy = second->values(1);
    unsetCopy.unset = true;
    second->setCurrentValues(unsetCopy);
    // The stage given here, 2, is what the record keeps as PageId; saving takes it from the
    // wizard.
    wizard->showQuitLaterButton(true, 2, QString());
    ASSERT_TRUE(saveVisualRefineTask(wizard.get()));
    // Saving must not give the second colour variation settings as a side effect. Its record gets
    // default ones instead, which the last lines of this test check.
    EXPECT_FALSE(second->variationSettings());

    const auto stored = incompleteWorkModel()->findRefineSpotColorsRecord(configuration("WS-1", 2));
    ASSERT_TRUE(stored);
    // Written and read back as the store's document.
    const std::string path = (m_dir / "visual-record.xml").string();
    // The record in memory could be right while its document loses something, so the checks below
    // read a copy that went through a file. Its values are compared with a tolerance for that
    // reason.
    saveRefineSpotColorsRecord(path, stored);
    const auto record = boost::dynamic_pointer_cast<VisualRefineSpotColorsRecord>(loadRefineSpotColorsRecord(path));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->StrategyName, "Offset to Proof");
    EXPECT_EQ(record->StrategyInkSet, strategy->inkSetNumber());
    EXPECT_EQ(record->ProfileName, strategy->effectiveProfile()->profileName());
    EXPECT_EQ(record->DigitalPressId, "WS-1");
    EXPECT_EQ(record->CmsId, 2);
    EXPECT_EQ(record->DifferenceFunction, 0);
    EXPECT_EQ(record->PageId, 2);
    EXPECT_EQ(record->CurrentSpotColorIndex, 1);
    EXPECT_EQ(record->CombinedPreviewPageIndex, 2);
    EXPECT_TRUE(record->PrintPreferences);
    ASSERT_EQ(record->SpotColors.size(), 2u);
    const auto a = boost::dynamic_pointer_cast<VisualRefineSpotColorRecord>(record->SpotColors[0]);
    const auto b = boost::dynamic_pointer_cast<VisualRefineSpotColorRecord>(record->SpotColors[1]);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->InkName, "Deep Red");
    expectNear(a->InitialValues, first->values(1).values, "initial");
    expectNear(a->SelectedValues, proposed.values, "selected");
    EXPECT_EQ(a->ChoosePreviewPageIndex, 2);
    EXPECT_EQ(a->SelectPreviewPageIndex, 4);
    EXPECT_EQ(a->VariationChartSettings.NumInks, 2);
    EXPECT_EQ(a->VariationChartSettings.Ink1Settings.ChannelIndex, 1);
    EXPECT_EQ(a->VariationChartSettings.Ink1Settings.StepPercent, 3.5);
    EXPECT_TRUE(a->VariationChartSettings.AllowDoubleStrike);
    double lab[3] = {0.0, 0.0, 0.0};
    ASSERT_TRUE(strategy->referenceLab(inks[0], lab));
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(a->SpotLabValues[std::size_t(c)], lab[c], 1e-9) << c;
    expectNear(b->SelectedValues, second->values(1).values, "second selected");
    // These are the defaults for a colour without variation settings: no inks, patch size 1,
    // channel -1 and a start at 50 percent. The preview index -1 says that nothing was chosen.
    EXPECT_EQ(b->VariationChartSettings.NumInks, 0);
    EXPECT_EQ(b->VariationChartSettings.PatchSize, 1);
    EXPECT_EQ(b->VariationChartSettings.Ink1Settings.ChannelIndex, -1);
    EXPECT_EQ(b->VariationChartSettings.Ink1Settings.StartAtPercent, 50.0);
    EXPECT_EQ(b->ChoosePreviewPageIndex, -1);
}

TEST_F(RSCMethodPagesTest, VisualTaskWithoutEditsCarriesNoSelectedValues)
{
    methodPage()->initializePage();
    data->setRefiningMethod(Visual);
    data->setCycleSpotColors({inks[0]});
    data->setDifferenceFunction(2);
    saveRefineTaskAndQuit(wizard.get());
    // Saving for later closes the wizard as rejected, not accepted, so that the caller does not
    // take the task for finished.
    EXPECT_EQ(wizard->result(), int(QDialog::Rejected));
    const auto record = boost::dynamic_pointer_cast<VisualRefineSpotColorsRecord>(
        incompleteWorkModel()->findRefineSpotColorsRecord(configuration("WS-1", 2)));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->DifferenceFunction, 0);
    ASSERT_EQ(record->SpotColors.size(), 1u);
    EXPECT_TRUE(
        boost::dynamic_pointer_cast<VisualRefineSpotColorRecord>(record->SpotColors[0])->SelectedValues.empty());
}

// In a print world the iteration takes what the chart's sheet measured; a
// host without one takes the dummy instrument's simulated values, unless
// the press measured inline for real.
TEST_F(RSCMethodPagesTest, IterationResultsWithoutAPrintWorldComeFromTheDummyInstrumentUnlessMeasuredInline)
{
    auto* page = dynamic_cast<RSCIterationResultPage*>(wizard->page(213));
    ASSERT_TRUE(page);
    data->setCycleSpotColors({inks[0], inks[1]});
    boost::shared_ptr<InksRefinement> refinement;
    ASSERT_NO_THROW(
        refinement = boost::make_shared<InksRefinement>(0, boost::dynamic_pointer_cast<StrategyModel>(data->strategy()),
                                                        spotColorsToRefine(*data), nullptr, 0, 1.0, 10));
    data->setRefinement(refinement);
    ASSERT_TRUE(refinement->chart());
    // An empty chart would make the sample checks below meaningless, so one patch with 0.3 of each
    // output ink is added when the chart has none.
    if (refinement->chart()->patchCount() == 0) {
        const auto strategy = boost::dynamic_pointer_cast<StrategyModel>(data->strategy());
        refinement->chart()->addPatch(ColorValues{std::vector<double>(strategy->outputInks().size(), 0.3), false}, 0);
    }
    page->initializePage();
    const int patches = refinement->chart()->patchCount();
    ASSERT_GT(patches, 0);
    SpectroPreferences::instance()->setUseDummySpectro(true);
    std::vector<double> samples;
    // With a print world present the result has to stay empty even though the dummy instrument is
    // switched on: the world comes first, and nothing was measured in it.
    page->measuredSamples(patches, samples);
    EXPECT_TRUE(samples.empty()) << "the world's sheet: no chart was measured";

    const char* set = std::getenv("ZQ_PRINT_WORLD");
    // Copied into a string, since the pointer from getenv may no longer be valid once the variable
    // is unset.
    const std::string saved = set ? set : "";
    ::unsetenv("ZQ_PRINT_WORLD");
    // The world can be named by the environment variable or by this folder. Both have to be
    // cleared before the page takes the host for one without a world.
    printworld::setFolder(std::string());
    page->measuredSamples(patches, samples);
    ASSERT_EQ(int(samples.size()), 3 * patches);
    double lab[3] = {0.0, 0.0, 0.0};
    boost::dynamic_pointer_cast<StrategyModel>(data->strategy())
        ->exceptionLab(refinement->chart()->patch(0).values.values, lab, nullptr);
    // The dummy instrument answers the strategy's Lab for the patch shifted by +2, -2 and +2. A
    // patch at 50, 10, -5 would read 52, 8, -3, so the offsets show where a sample came from.
    EXPECT_DOUBLE_EQ(samples[0], lab[0] + 2.0);
    EXPECT_DOUBLE_EQ(samples[1], lab[1] - 2.0);
    EXPECT_DOUBLE_EQ(samples[2], lab[2] + 2.0);
    data->setUseInlineSpectro(true);
    // The vector still holds the samples of the call before. It has to come back empty, so the
    // page must clear it and not just leave it alone.
    page->measuredSamples(patches, samples);
    EXPECT_TRUE(samples.empty()) << "measured inline";
    data->setUseDummyMeasurementsForInline(true);
    page->measuredSamples(patches, samples);
    EXPECT_EQ(int(samples.size()), 3 * patches);
    // The dummy setting, the environment variable and the world's folder belong to the whole
    // process. They are put back so that later tests find the print world again.
    SpectroPreferences::instance()->setUseDummySpectro(false);
    if (set)
        ::setenv("ZQ_PRINT_WORLD", saved.c_str(), 1);
    printworld::setFolder((m_dir / "world").string());
}

TEST_F(RSCMethodPagesTest, IterationPageStopsTheReplayOnTheSavedIteration)
{
    auto* page = dynamic_cast<RSCIterationResultPage*>(wizard->page(213));
    ASSERT_TRUE(page);
    auto record = boost::make_shared<AutomaticRefineSpotColorsRecord>(-1, 3, Keywords::DateTime());
    // clang-format off
    const struct { int pageId; int files; int iteration; bool advance; } cases[] = {
        {4, 2, 0, false},
        {4, 3, 0, true},
        {4, 3, 1, false},
        {3, 1, 0, true},
        {2, 5, 3, true},
    };
    // clang-format on
    for (const auto& c : cases) {
        record->PageId = c.pageId;
        record->SpotColorRefinementFileNames.assign(std::size_t(c.files), "r");
        data->setResumeRecord(record);
        data->setIteration(c.iteration);
        EXPECT_EQ(page->autoAdvanceOnResume(), c.advance) << c.pageId << " " << c.files << " " << c.iteration;
    }
}

} // namespace

namespace {

TEST_F(RSCMethodPagesTest, SavedManualTaskResumesOnTheManualPageWithItsValues)
{
    methodPage()->initializePage();
    ASSERT_TRUE(methodPage()->validatePage());
    manualPage()->initializePage();
    const auto solid = data->inkData(inks[1])->solidModel();
    ColorValues proposed = solid->values(2);
    proposed.values[0] = 0.625;
    solid->setCurrentValues(proposed);
    // Showing the page sets the stage that the save reads, so it has to come before quitting.
    manualPage()->onShown();
    saveRefineTaskAndQuit(wizard.get());
    ASSERT_EQ(wizard->result(), int(QDialog::Rejected));
    // The first wizard goes away with its data, so whatever the second one shows can only have
    // come from the saved task.
    wizard.reset();

    // Built without a strategy and without inks: both have to be filled in from the record.
    DigitalPressRefineSpotColorsWizard resumed(nullptr, configuration("WS-1", 2), nullptr, {});
    int landedOn = -1;
    std::vector<double> shown;
    QStringList boxes;
    QTimer timer;
    // Opening the wizard below blocks in modal event loops, and this timer runs inside them. Each
    // tick looks at the topmost modal widget: a message box gets Resume, or its first button if it
    // has none.
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            boxes << box->text();
            for (QAbstractButton* b : box->buttons())
                if (b->text() == translateToQString("RESUME"))
                    return b->click();
            return box->buttons().value(0)->click();
        }
        // While the replay runs, pages change quickly and their values are incomplete. The state
        // is read once resuming is over and a page is current; then the wizard is closed, which
        // lets the blocking call return.
        if (modal == &resumed && !resumed.isResuming() && resumed.currentId() >= 0) {
            landedOn = resumed.currentId();
            const auto item = resumed.wizardData()->inkData(findInk("Spot", "Leaf"));
            if (item)
                shown = item->solidModel()->values(2).values;
            resumed.done(QDialog::Rejected);
        }
    });
    timer.start(10);
    openRefineSpotColorsWizard(resumed, configuration("WS-1", 2));
    ASSERT_GE(boxes.size(), 1);
    EXPECT_TRUE(boxes.front().startsWith(translateToQString(
        "THERE IS AN UNFINISHED SPOT COLOR REFINEMENT TASK FOR THIS CONFIGURATION, DO YOU WANT TO RESUME IT OR START A "
        "NEW ONE?")));
    EXPECT_EQ(landedOn, int(DigitalPressRefineSpotColorsWizard::RefineManuallyPageId));
    EXPECT_EQ(shown, proposed.values);
}

} // namespace

namespace {

TEST_F(RSCMethodPagesTest, ResumingAnAutomaticTaskWithoutAnInstrumentAsksForOneOverTheResumeProgress)
{
    // A task of the automatic method, measured with the table instrument,
    // saved after its method was chosen.
    methodPage()->initializePage();
    ASSERT_TRUE(methodPage()->validatePage());
    manualPage()->initializePage();
    manualPage()->onShown();
    saveRefineTaskAndQuit(wizard.get());
    wizard.reset();
    const auto configurationModel = configuration("WS-1", 2);
    const auto saved = incompleteWorkModel()->findRefineSpotColorsRecord(configurationModel);
    ASSERT_TRUE(saved);
    // The manual task was saved just for its identity: strategy, ink set, profile, press and print
    // preferences have to match for the task to be found and opened. They are copied into a record
    // of the automatic method, which takes its place.
    auto automatic = boost::make_shared<AutomaticRefineSpotColorsRecord>(-1, 3, Keywords::DateTime(2026, 5, 6, 0));
    automatic->StrategyName = saved->StrategyName;
    automatic->StrategyInkSet = saved->StrategyInkSet;
    automatic->ProfileName = saved->ProfileName;
    automatic->DigitalPressId = saved->DigitalPressId;
    automatic->CmsId = saved->CmsId;
    automatic->PrintPreferences = saved->PrintPreferences;
    // The saved page lies behind the method page, so the replay has to pass the method page, and
    // that is where the instrument is asked for.
    automatic->PageId = int(DigitalPressRefineSpotColorsWizard::ChooseNumberOfChartPagesPageId);
    automatic->NumPatchesPerInk = 17;
    // So large a limit puts no colour out of gamut, which keeps the out-of-gamut page out of the
    // way.
    automatic->OutOfGamutDeltaE = 1e9;
    automatic->UseInlineSpectro = false;
    automatic->MeasurementCondtion = -1;
    for (const auto& entry : saved->SpotColors) {
        auto flagged = boost::make_shared<AutomaticRefineSpotColorRecord>();
        flagged->InkBookName = entry->InkBookName;
        flagged->InkName = entry->InkName;
        flagged->SpotLabValues = entry->SpotLabValues;
        automatic->SpotColors.push_back(flagged);
    }
    incompleteWorkModel()->storeRefineSpotColorsRecord(configurationModel, automatic);

    DigitalPressRefineSpotColorsWizard resumed(nullptr, configurationModel, nullptr, {});
    int landedOn = -1;
    QString warning;
    int instrumentDialogs = 0;
    bool overTheProgress = false;
    QStringList boxes;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            boxes << box->text();
            for (QAbstractButton* b : box->buttons())
                if (b->text() == translateToQString("RESUME"))
                    return b->click();
            return box->buttons().value(0)->click();
        }
        if (modal && modal->objectName() == QLatin1String("DETECT SPECTROPHOTOMETER")) {
            ++instrumentDialogs;
            // The parent is read before the dialog is rejected. It has to be the resume progress
            // dialog: with another parent the question could open behind the progress and wait
            // there unseen.
            overTheProgress = modal->parentWidget() && modal->parentWidget() == resumed.resumeDialog();
            return static_cast<QDialog*>(modal)->reject();
        }
        if (modal == &resumed && !resumed.isResuming() && resumed.currentId() >= 0) {
            landedOn = resumed.currentId();
            if (auto* page = dynamic_cast<RSCSelectRefiningMethodPage*>(resumed.currentPage()))
                warning = page->messageWarning()->label()->text();
            resumed.done(QDialog::Rejected);
        }
    });
    timer.start(10);
    openRefineSpotColorsWizard(resumed, configurationModel);
    // Turning the dialog down once must end the replay on the method page with its warning, not
    // ask again.
    EXPECT_EQ(instrumentDialogs, 1) << boxes.join("\n").toStdString();
    EXPECT_TRUE(overTheProgress);
    EXPECT_EQ(landedOn, int(DigitalPressRefineSpotColorsWizard::SelectRefiningMethodPageId));
    EXPECT_EQ(warning, tr("NO SPECTROPHOTOMETER CONNECTED"));
}

// Both spot colours refined by hand in the first cycle, Leaf's first value
// typed; the second cycle refines Deep Red alone, automatically, and is quit
// on its chart-pages page. The resumed task is in its second cycle, with
// Deep Red its cycle and Leaf back in the run with the value typed.
TEST_F(RSCMethodPagesTest, ATaskQuitInTheSecondCycleResumesThereWithTheSpotColoursOutsideIt)
{
    // Connects a dummy strip instrument for the length of the test, so that the automatic method
    // gets past its instrument check on resuming. The meter is shared by the process, and the
    // destructor resets it even when an assertion ends the test early.
    struct ConnectedStripReader
    {
        ConnectedStripReader()
        {
            Measure::Meter::instance()->setDummy(Measure::Meter::Strip);
            Measure::Meter::instance()->reconnect(true);
        }
        ~ConnectedStripReader()
        {
            Measure::Meter::instance()->setDummy(0);
            Measure::Meter::instance()->reconnect(true);
        }
    } reader;
    methodPage()->initializePage();
    ASSERT_TRUE(methodPage()->validatePage());
    manualPage()->initializePage();
    const auto leaf = data->inkData(inks[1])->solidModel();
    ColorValues typed = leaf->values(2);
    typed.values[0] = 0.625;
    leaf->setCurrentValues(typed);
    ASSERT_TRUE(manualPage()->validatePage());
    ASSERT_EQ(data->cycle(), 1);
    ASSERT_EQ(leaf->values(1).values, typed.values);

    methodPage()->initializePage();
    // Leaf leaves the second cycle but stays in the run. Its typed value was already committed by
    // the first cycle, so it now stands in values(1).
    setChecked(1, false);
    ASSERT_EQ(data->cycleSpotColors(), (std::vector<InkModelPtr>{inks[0]}));
    data->setRefiningMethod(Automatic);
    wizard->showQuitLaterButton(true, 1, QString());
    saveRefineTaskAndQuit(wizard.get());
    ASSERT_EQ(wizard->result(), int(QDialog::Rejected));
    wizard.reset();
    const auto configurationModel = configuration("WS-1", 2);
    const auto saved = incompleteWorkModel()->findRefineSpotColorsRecord(configurationModel);
    ASSERT_TRUE(saved);
    // Saved as counted from 0, so the second cycle is 1; the resumed page's title says 2.
    EXPECT_EQ(saved->Cycle, 1);
    ASSERT_EQ(saved->SpotColors.size(), 1u);
    EXPECT_EQ(saved->SpotColors[0]->InkName, "Deep Red");
    // The colours of the cycle and the remaining ones are saved in separate lists. Without the
    // second list a resumed task would forget Leaf and the value typed for it.
    ASSERT_EQ(saved->OtherSpotColors.size(), 1u);
    EXPECT_EQ(saved->OtherSpotColors[0]->InkName, "Leaf");
    expectNear(saved->OtherSpotColors[0]->InitialValues, typed.values, "saved Leaf");

    DigitalPressRefineSpotColorsWizard resumed(nullptr, configurationModel, nullptr, {});
    int landedOn = -1;
    QString title;
    int cycle = -1;
    std::vector<InkModelPtr> cycleInks, selected;
    std::vector<double> leafValues;
    QStringList boxes;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            boxes << box->text();
            for (QAbstractButton* b : box->buttons())
                if (b->text() == translateToQString("RESUME"))
                    return b->click();
            return box->buttons().value(0)->click();
        }
        if (modal == &resumed && !resumed.isResuming() && resumed.currentId() >= 0) {
            landedOn = resumed.currentId();
            title = resumed.currentPage()->title();
            const auto resumedData = resumed.wizardData();
            cycle = resumedData->cycle();
            cycleInks = resumedData->cycleSpotColors();
            selected = resumedData->selectedInks();
            // Reads values(1), unlike the resumed manual task, which reads values(2): Leaf's value
            // was applied before the task was saved and is no longer a proposal.
            if (const auto item = resumedData->inkData(findInk("Spot", "Leaf")))
                leafValues = item->solidModel()->values(1).values;
            resumed.done(QDialog::Rejected);
        }
    });
    timer.start(10);
    openRefineSpotColorsWizard(resumed, configurationModel);
    EXPECT_EQ(landedOn, int(DigitalPressRefineSpotColorsWizard::ChooseNumberOfChartPagesPageId))
        << boxes.join("\n").toStdString();
    EXPECT_TRUE(title.startsWith(translateReplacingToQString("CYCLE %1:", {"%1", "2"}, std::string())))
        << title.toStdString();
    EXPECT_EQ(cycle, 1);
    EXPECT_EQ(cycleInks, (std::vector<InkModelPtr>{findInk("Spot", "Deep Red")}));
    EXPECT_EQ(selected.size(), 2u);
    expectNear(leafValues, typed.values, "resumed Leaf");
}

// The measured sample takes the digit of the profile's condition text; the
// test chart only a condition name the instrument knows.
TEST_F(RSCMethodPagesTest, MeasurementConditionWarningReadsTheProfilesConditionByMethod)
{
    const auto profile = strategy->effectiveProfile();
    ASSERT_TRUE(profile && profile->handle());
    // The instrument's condition is M0, so a profile measured with M0 gives no warning and one
    // with a 2 in its condition can give one.
    Measure::Meter::instance()->setPreferredMeasurementCondition(Measure::Meter::M0);
    const QString warning = translateToQString("THE MEASUREMENT CONDITION OF THE ATTATCHED SPECTROPHOTOMETER IS "
                                               "CURRENTLY M%1 WHILE IT WAS M%2 WHEN THE OUTPUT PROFILE OF THE "
                                               "STRATEGY WAS MEASURED.")
                                .arg(0)
                                .arg(2);
    // clang-format off
    const struct { const char* condition; int method; bool warns; } cases[] = {
        {"M2 (UV cut)", MeasureSample, true},
        {"M2 (UV cut)", Automatic,     true},
        {"M2",          Automatic,     true},
        {"X2",          MeasureSample, true},
        {"X2",          Automatic,     false},
        {"M0 (no filter)", Automatic,  false},
    };
    // clang-format on
    auto* page = methodPage();
    // X2 tells the two methods apart: the measured sample takes the digit 2 and warns, while the
    // test chart does not know the name and stays silent. The longer text with M2 in front is
    // understood by both.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.condition) + " " + std::to_string(c.method));
        ASSERT_EQ(TCMS_ProcSetMeasurementCondition(profile->handle(), c.condition), 0);
        page->initializePage();
        // Two cases in a row use Automatic, and checking a button that is already checked changes
        // nothing. Going by Manual first makes each case a real change of method, so the warning
        // is worked out again.
        page->methodButton(Manual)->setChecked(true);
        page->methodButton(c.method)->setChecked(true);
        EXPECT_EQ(page->messageWarning()->label()->text(), c.warns ? warning : QString());
    }
}

TEST_F(RSCMethodPagesTest, WarnsAboutDoubleStrikeOnlyWhereThePressCannotPrintIt)
{
    const QString warning = translateToQString("SOME OF THE CONVERSIONS HAVE VALUES GREATER THAN 100% (DOUBLE STRIKE). "
                                               "THE SELECTED PRESS DOES NOT SUPPORT DOUBLE STRIKE.");
    // clang-format off
    const struct { const char* press; int cms; double value; bool warns; } cases[] = {
        {"OTHER-2", 5, 1.2, true},
        {"OTHER-2", 5, 1.0, false},
        {"WS-1", 2, 1.2, false},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.press) + " " + std::to_string(c.value));
        DigitalPressRefineSpotColorsWizard other(nullptr, configuration(c.press, c.cms), strategy, inks);
        // This wizard is not the fixture's, so its pages have to be set up here before page 2 can
        // be asked for.
        other.setUpRefineSpotColorsPages();
        auto* page = dynamic_cast<RSCSelectRefiningMethodPage*>(other.page(2));
        ASSERT_TRUE(page);
        // The page is entered twice: this first time creates the ink entries, so that there is a
        // model to change, and the second time looks at the changed values.
        page->initializePage();
        const auto solid = other.wizardData()->inkData(inks[1])->solidModel();
        ColorValues values = solid->values(1);
        // 1.0 is exactly 100% and gives no warning; 1.2 is 120% and gives one on OTHER-2. WS-1
        // prints double strike, so the same 1.2 passes there.
        values.values[0] = c.value;
        solid->setCurrentValues(values);
        // Applying makes the edited values the colour's current conversion instead of a mere
        // proposal.
        solid->applyCurrentValues(0, ColorValues{});
        page->initializePage();
        EXPECT_EQ(page->doubleStrikeWarning()->label()->text(), c.warns ? warning : QString());
    }
}

} // namespace

namespace {

TEST_F(RSCMethodPagesTest, AutomaticMethodListsOutOfGamutColoursAndNeedsAnInstrument)
{
    auto* page = methodPage();
    page->initializePage();
    page->methodButton(Automatic)->setChecked(true);
    // Whatever asks for an instrument is turned down.
    QTimer timer;
    int dialogs = 0;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            ++dialogs;
            dialog->reject();
        }
    });
    // Started before validatePage, which opens its dialog modally and would otherwise wait for a
    // user.
    timer.start(5);
    // clang-format off
    const struct { double threshold; int next; std::size_t outOfGamut; } cases[] = {
        {1e9, 110, 0},
        {0.0, 109, 2},
    };
    // clang-format on
    for (const auto& c : cases) {
        // With a limit of 1e9 no colour is out of gamut and the next page is 110. With 0.0 both
        // are, and page 109 comes first to list them. The list and the next page are set even
        // though validation then refuses for want of an instrument.
        data->setOutOfGamutThreshold(c.threshold);
        EXPECT_FALSE(page->validatePage()) << c.threshold;
        EXPECT_EQ(page->messageWarning()->label()->text(), tr("NO SPECTROPHOTOMETER CONNECTED"));
        EXPECT_EQ(page->nextId(), c.next) << c.threshold;
        EXPECT_EQ(data->spotColors().size(), c.outOfGamut) << c.threshold;
        EXPECT_EQ(data->refiningMethod(), Automatic);
        // The press has no inline instrument: nothing asks about it.
        EXPECT_FALSE(data->useInlineSpectro());
    }
}

} // namespace

namespace {

// A manual task saved, resumed and quit again while the task folder takes
// no new record: the task it was resumed from stays listed and readable,
// the user is told why, and the wizard stays open; quit once more after
// the folder takes files again, the earlier task is replaced by exactly one.
class RSCResumedQuitTest : public RSCMethodPagesTest
{
protected:
    // refuse keeps the kind folder of the saved task from taking files and
    // answers the error a write then meets (0: not possible here); allow
    // undoes it.
    void quitTheResumedTaskWhileSavingFails(const std::function<int(const std::string& kindFolder)>& refuse,
                                            const std::function<void()>& allow)
    {
        methodPage()->initializePage();
        ASSERT_TRUE(methodPage()->validatePage());
        manualPage()->initializePage();
        manualPage()->onShown();
        saveRefineTaskAndQuit(wizard.get());
        ASSERT_EQ(wizard->result(), int(QDialog::Rejected));
        wizard.reset();
        const auto configurationModel = configuration("WS-1", 2);
        const auto earlier = incompleteWorkModel()->findRefineSpotColorsRecord(configurationModel);
        ASSERT_TRUE(earlier);
        // Kept as a string, because the folder is looked for once more after the second quit has
        // replaced the record.
        const std::string earlierFolder = earlier->folder();

        DigitalPressRefineSpotColorsWizard resumed(nullptr, configurationModel, nullptr, {});
        bool quit = false;
        int error = 0;
        QStringList told;
        bool resumedFlag = false;
        bool openAfterFailure = false;
        bool closedBySecondQuit = false;
        boost::shared_ptr<RefineSpotColorsRecord> listedAfterFailure;
        boost::shared_ptr<RefineSpotColorsRecord> readAfterFailure;
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                for (QAbstractButton* b : box->buttons())
                    if (b->text() == translateToQString("RESUME"))
                        return b->click();
                return box->buttons().value(0)->click();
            }
            // The timer keeps ticking while the block below opens message boxes of its own. The
            // flag is set before anything else happens, so a nested tick cannot start the quitting
            // a second time.
            if (quit || modal != &resumed || resumed.isResuming() || resumed.currentId() < 0)
                return;
            quit = true;
            resumedFlag = resumed.wasResumed();
            // The task's own folder lies in the folder of its kind. The parent is the one to
            // close, since a new task needs a new folder beside the old one.
            error = refuse(fs::path(earlierFolder).parent_path().string());
            if (error != 0) {
                MessageBoxAnswerer answerer(QMessageBox::Ok);
                saveRefineTaskAndQuit(&resumed);
                told = answerer.texts();
                openAfterFailure = resumed.isVisible();
                listedAfterFailure = incompleteWorkModel()->findRefineSpotColorsRecord(configurationModel);
                // An exception must not leave a slot and travel through Qt's event loop, so it is
                // turned into a test failure here.
                try {
                    readAfterFailure = loadRefineSpotColorsRecord((fs::path(earlierFolder) / "record.xml").string());
                } catch (const std::exception& e) {
                    ADD_FAILURE() << "the earlier task cannot be read: " << e.what();
                }
                allow();
                saveRefineTaskAndQuit(&resumed);
                closedBySecondQuit = !resumed.isVisible();
            }
            // If the second quit did not close the wizard, or no failure could be arranged, it is
            // closed here. Otherwise the blocking call below would not return.
            if (resumed.isVisible())
                resumed.done(QDialog::Rejected);
        });
        timer.start(10);
        openRefineSpotColorsWizard(resumed, configurationModel);
        ASSERT_TRUE(quit);
        if (error == 0)
            GTEST_SKIP() << "the task folder cannot be kept from taking files here";
        EXPECT_TRUE(resumedFlag);
        ASSERT_EQ(told.size(), 1);
        EXPECT_TRUE(told[0].startsWith(tr("COULD NOT SAVE REFINE SPOT COLORS TASK."))) << told[0].toStdString();
        // The message has to end with the system's text for the error that refuse reported, so the
        // user learns the actual cause and not just that saving failed.
        EXPECT_TRUE(told[0].endsWith(QString(" CANNOT BE WRITTEN (") + std::strerror(error) + ")."))
            << told[0].toStdString();
        EXPECT_TRUE(openAfterFailure);
        // Compared by pointer: after the failed save the model still lists the very same record,
        // not a reloaded or half-written one.
        EXPECT_EQ(listedAfterFailure, earlier);
        EXPECT_TRUE(earlier->isResumable());
        ASSERT_TRUE(readAfterFailure);
        EXPECT_EQ(readAfterFailure->type(), earlier->type());
        EXPECT_EQ(readAfterFailure->StrategyName, earlier->StrategyName);

        // The second quit replaced the earlier task with one new task.
        EXPECT_TRUE(closedBySecondQuit);
        std::vector<IncompleteWorkRecordPtr> tasks;
        // Records of kinds beyond IncompleteProfileRecord are left out of the count, so that one
        // remaining entry means one task.
        for (const auto& record : incompleteWorkModel()->records())
            if (record->type() <= IncompleteWorkRecord::IncompleteProfileRecord)
                tasks.push_back(record);
        ASSERT_EQ(tasks.size(), 1u);
        EXPECT_NE(tasks[0], earlier);
        EXPECT_EQ(incompleteWorkModel()->findRefineSpotColorsRecord(configurationModel), tasks[0]);
        // The old folder has to be gone from the disk as well as from the list, or the earlier
        // task could turn up again when the store is next read.
        EXPECT_FALSE(fs::exists(earlierFolder));
        EXPECT_TRUE(loadRefineSpotColorsRecord((fs::path(tasks[0]->folder()) / "record.xml").string()));
    }
};

TEST_F(RSCResumedQuitTest, AResumedTaskQuitIntoAFolderThatTakesNoFileKeepsTheTaskItCameFrom)
{
    // Lives outside both callbacks: the first creates the read-only folder while the wizard runs,
    // and the second ends it by destroying the object.
    std::unique_ptr<ReadOnlyFolder> readOnly;
    quitTheResumedTaskWhileSavingFails(
        [&](const std::string& kindFolder) {
            readOnly = std::make_unique<ReadOnlyFolder>(kindFolder);
            return readOnly->errorNumber;
        },
        [&] { readOnly.reset(); });
}

TEST_F(RSCResumedQuitTest, AResumedTaskQuitOnAFullDiskKeepsTheTaskItCameFrom)
{
    const fs::path tasks = m_dir / "tasks" / "w" / "iwr";
    // The small disk takes the place of this folder, so the folder has to exist first, and both
    // have to be there before the first task is saved. That task then lies on the same disk that
    // is filled later.
    fs::create_directories(tasks);
    FullDisk disk(tasks.string());
    if (!disk.available())
        GTEST_SKIP() << "no small file system can be mounted here";
    // The kind folder passed in is ignored, since a full disk refuses writes in each of its
    // folders. Removing the filler file gives the space back for the second quit.
    quitTheResumedTaskWhileSavingFails([&](const std::string&) { return disk.fill() ? disk.errorNumber : 0; },
                                       [&] { fs::remove(tasks / FullDisk::kFiller); });
}

} // namespace

namespace {

// The method page opens with the keyboard on the method that is checked,
// not on the first of them: Space there keeps the method the page shows,
// and the arrow keys move from it.
TEST_F(RSCMethodPagesTest, TheMethodPageOpensOnTheCheckedMethod)
{
    wizard->setStartId(DigitalPressRefineSpotColorsWizard::SelectRefiningMethodPageId);
    wizard->show();
    QApplication::setActiveWindow(wizard.get());
    wizard->restart();
    // The focus may be set by an event queued while the page opens, so the queue is worked off
    // before it is read.
    QCoreApplication::processEvents();
    ASSERT_EQ(wizard->currentPage(), methodPage());
    QRadioButton* manual = methodPage()->methodButton(Manual);
    ASSERT_TRUE(manual && manual->isChecked());
    ASSERT_FALSE(methodPage()->methodButton(Visual)->isChecked());
    // Where the platform does not activate the window, the application reports no focus widget.
    // The wizard still knows which of its children would have it.
    QWidget* keyboard = QApplication::focusWidget() ? QApplication::focusWidget() : wizard->focusWidget();
    EXPECT_EQ(keyboard, manual);
    // Space checks the radio button that has the focus. With the keyboard on another method this
    // key would silently change the choice.
    QTest::keyClick(keyboard, Qt::Key_Space);
    EXPECT_TRUE(manual->isChecked());
    EXPECT_EQ(methodPage()->refiningMethod(), int(Manual));
}

} // namespace
