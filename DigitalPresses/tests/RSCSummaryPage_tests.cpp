/*
 * Checks what the summary page does when it is initialised: it writes the accepted spot colour
 * conversions into the strategy, saves the strategy's file, chooses its texts and sets the
 * dialog's result. A test first puts inks into the wizard data with refine(), then calls
 * page->initializePage() by hand and reads the labels, the warning, the strategy in memory and the
 * file on disk. The strategy, the wizard data and the page belong to one fake run, so what
 * refine() stores is what the page reads. Success fills the result text and accepts the dialog; a
 * failure leaves that text empty, shows a warning and keeps the earlier result.
 */
#include "DigitalPresses/RSCSummaryPage.h"

#include "DigitalPresses/RSCRefineSpotColorsModel.h"
#include "DigitalPresses/tests/FakeRSCRun.h"
#include "DigitalPresses/tests/PressSessionFixture.h"

#include "Models/InkModel.h"
#include "Models/StrategiesModel.h"
#include "Models/StrategyModel.h"
#include "View/TranslatedTexts.h"
#include "Widgets/WarningWidget.h"
#include "WizardParts/InkRefinementModel.h"
#include "WizardParts/InksRefinement.h"

#include <boost/make_shared.hpp>

#include <QLabel>

#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

namespace {

using namespace PressSessionsTest;

// The summary page on a small run of its own for configuration WS-1 and
// the "Offset to Proof" strategy.
class RSCSummaryPageTest : public SessionTest
{
protected:
    void SetUp() override
    {
        // The base session comes first, since the strategy lookup, the configuration and m_dir
        // below rely on it.
        SessionTest::SetUp();
        strategy = findStrategyByName("Offset to Proof");
        ASSERT_TRUE(strategy);
        run = std::make_unique<FakeRSCRun>(configuration("WS-1", 1), strategy);
        data = run->wizardData();
        // Tests start with no selected ink, so the counts on the page come just from what refine()
        // adds.
        data->selectedInks().clear();
        run->dialog()->setPage(215, new RSCSummaryPage(run.get()));
        // A plain pointer into the run's dialog, which holds the page; it must not be used once
        // run is reset.
        page = dynamic_cast<RSCSummaryPage*>(run->dialog()->page(215));
        ASSERT_TRUE(page);
        file = m_dir / "cms" / "strategies" / "Offset to Proof.ini";
    }
    void TearDown() override
    {
        // The run goes before the session whose strategy and configuration it was built on.
        run.reset();
        SessionTest::TearDown();
    }
    // The ink's conversion, accepted with the option unless it is 8.
    void refine(const std::string& name, const std::vector<double>& values, int option)
    {
        const auto ink = findInk("Spot", name);
        ASSERT_TRUE(ink) << name;
        auto item = boost::make_shared<InkRefinementModel>(data.get(), ink, 0);
        item->solidModel()->setCurrentValues(ColorValues{values, false});
        data->setInkData(ink, item);
        data->selectedInks().push_back(ink);
        // With NoOption the ink is selected and has values, but nothing is committed. That is how
        // the tests make a spot colour that was looked at and left unchanged.
        if (option != RefineSolidModel::NoOption)
            data->commitNewValues({ink}, option);
    }

    StrategyModelPtr strategy;
    std::unique_ptr<FakeRSCRun> run;
    boost::shared_ptr<RSCRefineSpotColorsModel> data;
    RSCSummaryPage* page = nullptr;
    std::filesystem::path file;
};

TEST_F(RSCSummaryPageTest, IsTheLastPageTitledSummary)
{
    EXPECT_EQ(page->title(), translateToQString("SUMMARY"));
    EXPECT_EQ(page->nextId(), -1);
}

TEST_F(RSCSummaryPageTest, WritesTheAcceptedConversionsSavesAndAccepts)
{
    refine("Deep Red", {0.1, 0.2, 0.3, 0.4}, 0);
    refine("Leaf", {0.5, 0.5, 0.5, 0.5}, RefineSolidModel::NoOption);
    // The file is removed first, so that finding it afterwards proves that initializePage() saved
    // it.
    std::filesystem::remove(file);
    // Zero is QDialog::Rejected, so an Accepted result further down can only have been set after
    // this line.
    run->dialog()->setResult(0);
    page->initializePage();
    EXPECT_TRUE(std::filesystem::exists(file));
    // Accepted as typed, the values were never printed and measured.
    EXPECT_EQ(page->resultLabel()->text(), RSCSummaryPage::resultText(1, 0, 1));
    EXPECT_EQ(page->strategyLabel()->text(), translateToQString("THE COLOR STRATEGY '%s' HAS BEEN UPDATED.")
                                                 .replace("%s", QString::fromStdString(strategy->name())));
    EXPECT_FALSE(page->warning()->hasWarning());
    EXPECT_EQ(run->dialog()->result(), int(QDialog::Accepted));
    // A negative index means that the strategy has no exception for the ink. Deep Red was
    // committed and gets one; Leaf was selected without a commit and gets none.
    EXPECT_GE(strategy->exceptionInkIndex(findInk("Spot", "Deep Red")), 0);
    EXPECT_LT(strategy->exceptionInkIndex(findInk("Spot", "Leaf")), 0);
}

// The summary follows how each refined spot colour was last checked: only a
// run whose every changed colour was measured on target, or chosen on its
// print, is congratulated.
TEST_F(RSCSummaryPageTest, TheResultFollowsHowEachSpotColourWasLastChecked)
{
    const auto notChecked = [](int notChecked, int refined) {
        return translateReplacingToQString("THE VALUES OF %1 OF %2 REFINED SPOT COLORS HAVE NOT BEEN PRINTED AND "
                                           "MEASURED SINCE THEY LAST CHANGED. PRINT AND MEASURE THEM TO CHECK THEM.",
                                           {"%1", std::to_string(notChecked)}, {"%2", std::to_string(refined)},
                                           std::string());
    };
    const auto offTarget = [](int onTarget, int refined) {
        return translateReplacingToQString("THE REFINEMENT HAS FINISHED WITH %1 OF %2 SPOT COLORS ON TARGET.",
                                           {"%1", std::to_string(onTarget)}, {"%2", std::to_string(refined)},
                                           std::string());
    };
    const QString congratulation =
        translateToQString("CONGRATULATIONS! YOUR SPOT COLORS HAVE BEEN REFINED SUCCESSFULLY!");
    // clang-format off
    const struct { std::vector<SpotColorCheck> checks; QString text; } cases[] = {
        {{MeasuredOnTarget},                    congratulation},
        {{ChosenOnPrint, MeasuredOnTarget},     congratulation},
        {{NotChecked},                          notChecked(1, 1)},
        {{MeasuredOnTarget, NotChecked},        notChecked(1, 2)},
        {{MeasuredOffTarget, MeasuredOnTarget}, offTarget(1, 2)},
        {{MeasuredOffTarget, NotChecked},       notChecked(1, 2)},
    };
    // clang-format on
    const char* const names[] = {"Deep Red", "Sky Blue"};
    // The rows also fix which text wins. One NotChecked colour decides it, even beside
    // MeasuredOffTarget, which gives 1 of 2 not checked. Without a NotChecked colour, one
    // MeasuredOffTarget beside one MeasuredOnTarget gives 1 of 2 on target. MeasuredOnTarget and
    // ChosenOnPrint together still congratulate.
    for (const auto& c : cases) {
        // Without this the inks of the previous row would stay selected and be counted again. A
        // row with one check uses Deep Red alone.
        data->selectedInks().clear();
        for (std::size_t i = 0; i < c.checks.size(); ++i) {
            refine(names[i], {0.1, 0.2, 0.3, 0.4}, 2);
            data->setSpotColorCheck(findInk("Spot", names[i]), c.checks[i]);
        }
        // The same page is initialised once per row, so its result text has to be replaced, not
        // kept from the row before.
        page->initializePage();
        EXPECT_EQ(page->resultLabel()->text(), c.text) << c.text.toStdString();
        EXPECT_FALSE(page->warning()->hasWarning());
    }
    // A spot colour a cycle never changed is not counted.
    data->selectedInks().clear();
    refine("Deep Red", {0.1, 0.2, 0.3, 0.4}, 2);
    data->setSpotColorCheck(findInk("Spot", "Deep Red"), MeasuredOnTarget);
    // Leaf gets neither a commit nor a check. If it were counted, the text would speak of 1 of 2
    // colours not checked instead of congratulating.
    refine("Leaf", {0.5, 0.5, 0.5, 0.5}, RefineSolidModel::NoOption);
    page->initializePage();
    EXPECT_EQ(page->resultLabel()->text(), congratulation);
}

TEST_F(RSCSummaryPageTest, NothingAcceptedStillSavesAndCongratulates)
{
    refine("Leaf", {0.5, 0.5, 0.5, 0.5}, RefineSolidModel::NoOption);
    // Taken after refine(), so the comparison covers just what the page does to the strategy's
    // exceptions.
    const int before = strategy->numExceptions();
    std::filesystem::remove(file);
    page->initializePage();
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(strategy->numExceptions(), before);
    EXPECT_FALSE(page->resultLabel()->text().isEmpty());
    EXPECT_EQ(run->dialog()->result(), int(QDialog::Accepted));
}

TEST_F(RSCSummaryPageTest, AFailedSaveShowsOnlyTheWarningAndKeepsTheResult)
{
    refine("Deep Red", {0.1, 0.2, 0.3, 0.4}, 0);
    // A folder in the strategy file's place makes the save fail.
    std::filesystem::remove(file);
    // The path has to be free before a folder can take it, hence the removal just above.
    std::filesystem::create_directory(file);
    run->dialog()->setResult(0);
    page->initializePage();
    EXPECT_TRUE(page->resultLabel()->text().isEmpty());
    EXPECT_TRUE(page->strategyLabel()->text().isEmpty());
    EXPECT_TRUE(page->warning()->hasWarning());
    // The reason for the failed save is not fixed, so only the text before it is compared. The @
    // stands in for the reason, and section() keeps what precedes it: the translated message up to
    // and including the opening bracket.
    const QString prefix = translateReplacingToQString("ERROR UPDATING COLOR STRATEGY (%1)", {"%1", "@"}, std::string())
                               .section('@', 0, 0);
    EXPECT_TRUE(page->warning()->label()->text().startsWith(prefix)) << page->warning()->label()->text().toStdString();
    // The result is still the 0 set before the call, so a failed save does not accept the dialog.
    EXPECT_EQ(run->dialog()->result(), 0);
    // The exception set in memory stays.
    EXPECT_GE(strategy->exceptionInkIndex(findInk("Spot", "Deep Red")), 0);
    // Removes the folder, which is empty, so that it does not stay in the place of the strategy
    // file.
    std::filesystem::remove(file);
}

TEST_F(RSCSummaryPageTest, AnExceptionThatCannotBeSetIsNotReportedAsSuccess)
{
    // One ink that can be written and one that cannot: the failure of the second must not undo the
    // first or stop the save.
    refine("Deep Red", {0.1, 0.2, 0.3, 0.4}, 0);
    // Custom values without any values cannot be written.
    refine("Sky Blue", {}, 0);
    std::filesystem::remove(file);
    run->dialog()->setResult(0);
    page->initializePage();
    EXPECT_TRUE(std::filesystem::exists(file)) << "the others are still saved";
    EXPECT_GE(strategy->exceptionInkIndex(findInk("Spot", "Deep Red")), 0);
    EXPECT_TRUE(page->resultLabel()->text().isEmpty());
    EXPECT_TRUE(page->warning()->hasWarning());
    // Here the whole text is known, because the bracket holds the name of the ink that could not
    // be set.
    EXPECT_EQ(page->warning()->label()->text(),
              translateReplacingToQString("ERROR UPDATING COLOR STRATEGY (%1)",
                                          {"%1", findInk("Spot", "Sky Blue")->name()}, std::string()));
    EXPECT_EQ(run->dialog()->result(), 0);
}

} // namespace
