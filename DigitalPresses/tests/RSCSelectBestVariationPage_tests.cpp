#include "DigitalPresses/RSCSelectBestVariationPage.h"

#include "DigitalPresses/DigitalPressRefineSpotColorsWizard.h"
#include "DigitalPresses/RSCRefineSpotColorsModel.h"
#include "DigitalPresses/RSCSelectRefiningMethodPage.h"
#include "DigitalPresses/RSCVariationsChart.h"
#include "DigitalPresses/RSCVariationsView.h"
#include "DigitalPresses/tests/RefineWizardFixture.h"

#include "IncompleteWork/RefineSpotColorsRecord.h"
#include "Models/InkModel.h"
#include "Models/StrategyModel.h"
#include "Models/VariationChartSettings.h"
#include "View/TranslatedTexts.h"
#include "Widgets/LineFrame.h"
#include "WizardParts/InkRefinementModel.h"
#include "WizardParts/InksRefinement.h"

#include <boost/make_shared.hpp>

#include <QAbstractButton>
#include <QLabel>
#include <QSpinBox>
#include <QStackedLayout>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using namespace PressSessionsTest;

TEST(BestVariationValues, ClickedValuesLandOnTheirChannels)
{
    // clang-format off
    const struct { std::vector<double> clicked; std::vector<int> channels; std::size_t outputs; std::vector<double> expected; } cases[] = {
        {{0.4, 0.7}, {0, 2}, 4, {0.4, 0.0, 0.7, 0.0}},    // two of four, the others for multicolour
        {{0.4, 0.7, 0.9}, {1, 3}, 4, {0.0, 0.4, 0.0, 0.7}}, // the shorter list counts
        {{0.4}, {0, 1, 2}, 3, {0.4, 0.0, 0.0}},
        {{1.05, 0.2}, {0, 5}, 2, {1.05, 0.0}},              // a channel beyond the outputs is dropped
        {{}, {0, 1}, 2, {0.0, 0.0}},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(variationValuesForOutputs(c.clicked, c.channels, c.outputs), c.expected);
    EXPECT_EQ(clampToOne({1.05, 0.5, 2.0, 1.0}), (std::vector<double>{1.0, 0.5, 1.0, 1.0}));
    EXPECT_EQ(chartChannelValues({0.1, 0.2, 0.3, 0.4}, {0, 2, 7}), (std::vector<double>{0.1, 0.3}));
}

class RSCSelectBestTest : public RefineWizardTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(makeWizard());
        ASSERT_NO_FATAL_FAILURE(chooseCycleSpotColors({"Deep Red", "Leaf", "Sky Blue"}, 5));
        // The cycle's variations chart went to the press.
        data->setVariationsPrinted(true);
        page = dynamic_cast<RSCSelectBestVariationPage*>(wizard->page(107));
        ASSERT_TRUE(page);
    }
    boost::shared_ptr<RefineSolidModel> solid(int index) const
    {
        return data->inkData(data->cycleSpotColors()[std::size_t(index)])->solidModel();
    }

    RSCSelectBestVariationPage* page = nullptr;
};

TEST_F(RSCSelectBestTest, IsTheWizardsPageAndTheMethodPagesMaker)
{
    EXPECT_EQ(page->nextId(), 107);
    ASSERT_TRUE(rscMethodHooks().makeSelectBestPage);
    std::unique_ptr<QWizardPage> fixed(rscMethodHooks().makeSelectBestPage(wizard.get(), 9, 1));
    auto* best = dynamic_cast<RSCSelectBestVariationPage*>(fixed.get());
    ASSERT_TRUE(best);
    EXPECT_EQ(best->nextId(), 9);
    EXPECT_FALSE(best->continueResumeOnSamePage());
    EXPECT_TRUE(page->continueResumeOnSamePage());
    EXPECT_EQ(page->pageSpinBox()->objectName(), "PRINT PAGE SPINBOX");
    EXPECT_EQ(page->variationsView()->objectName(), "CHART PREVIEW");
    EXPECT_EQ(page->pageSpinBox()->minimum(), 1);
    EXPECT_EQ(page->progressLabel()->alignment(), Qt::AlignCenter);
    EXPECT_TRUE(page->updateTimer()->isSingleShot());
}

TEST_F(RSCSelectBestTest, DynamicModeFollowsItselfOncePerSpotColour)
{
    const std::vector<int> nextIds = {107, 107, 108};
    const std::vector<int> indexAfter = {1, 2, 2};
    for (int k = 0; k < 3; ++k) {
        page->initializePage();
        EXPECT_EQ(page->nextId(), nextIds[std::size_t(k)]) << k;
        const std::string name = data->cycleSpotColors()[std::size_t(k)]->name();
        EXPECT_EQ(page->questionLabel()->text(),
                  translateReplacingToQString("WHICH OF THE SPOT COLOR VARIATIONS OF '%s' IS THE BEST MATCH?",
                                              {"%s", name}, std::string())
                      + " "
                      + translateToQString("YOU CAN MOVE THE MOUSE POINTER OVER A PATCH TO SEE THE CHANNEL VALUES."));
        EXPECT_TRUE(page->validatePage());
        EXPECT_EQ(data->currentSpotColorIndex(), indexAfter[std::size_t(k)]) << k;
    }
    EXPECT_EQ(
        page->title(),
        RSCPage::makeTitle(1, translateToQString("REFINE VISUALLY BY PRINTING A NUMBER OF VARIATIONS"), QString()));
    EXPECT_EQ(page->instructionLabel()->text(),
              translateToQString("SELECT THE BEST MATCHING SPOT COLOR VARIATION AND CLICK %1.")
                  .arg(wizardButtonName(wizard.get(), QWizard::NextButton)));
}

TEST_F(RSCSelectBestTest, ChartPagesFillTheSpinBoxAndASavedPageIsRestored)
{
    page->initializePage();
    ASSERT_TRUE(page->chart());
    const int n = int(page->chart()->shownPages().size());
    ASSERT_GE(n, 1);
    EXPECT_EQ(page->pageSpinBox()->maximum(), n);
    EXPECT_EQ(page->pageSpinBox()->isEnabled(), n > 1);
    EXPECT_EQ(page->pageCountLabel()->text(), "   " + translateToQString("OF %1").arg(n));
    for (int saved : {0, n + 1, -1}) {
        solid(0)->setBestVariation(saved);
        page->initializePage();
        EXPECT_EQ(page->pageSpinBox()->value(), 1) << saved;
    }
    solid(0)->setBestVariation(n);
    page->initializePage();
    EXPECT_EQ(page->pageSpinBox()->value(), n);
}

TEST_F(RSCSelectBestTest, PageChangesWaitForTheTimerAndAreKept)
{
    page->initializePage();
    page->onPageNumberChanged(3);
    EXPECT_EQ(solid(0)->bestVariation(), 3);
    EXPECT_EQ(page->progressLabel()->text(), translateToQString("UPDATING..."));
    EXPECT_EQ(page->stack()->currentWidget(), page->progressLabel());
    EXPECT_TRUE(page->updateTimer()->isActive());
    EXPECT_EQ(page->updateTimer()->interval(), 500);
    // Not the wizard's current page: nothing is drawn.
    page->updatePreview();
    EXPECT_EQ(page->stack()->currentWidget(), page->progressLabel());
    // Chart and progress text sit in one frame of lines.
    EXPECT_TRUE(dynamic_cast<LineFrame*>(page->stack()->parentWidget()));
}

TEST_F(RSCSelectBestTest, AClickedPatchBecomesTheNewValues)
{
    page->initializePage();
    const std::vector<int> channels = solid(0)->freeChannels();
    // Every output ink separates here; the conversion keeps four values.
    ASSERT_EQ(channels, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    page->onVariationSelected({0.15, 0.25, 0.3, 0.45, 0.5, 0.6});
    EXPECT_EQ(solid(0)->values(2).values, (std::vector<double>{0.15, 0.25, 0.3, 0.45}));
    EXPECT_EQ(solid(0)->values(1).values, (std::vector<double>{0.1, 0.2, 0.3, 0.4}));
}

// No variation is chosen from a chart that never went to the press, in this
// cycle or a later one: the page says so and how to print it, a clicked
// patch moves nothing and Next stays; once printed, the choice is taken.
TEST_F(RSCSelectBestTest, AChartNeverPrintedOffersNoChoiceAndTellsHowToPrintIt)
{
    const QString notPrinted = translateReplacingToQString(
        "THE VARIATIONS CHART OF THIS CYCLE WAS NOT PRINTED, SO NO VARIATION CAN BE CHOSEN FROM IT. TO PRINT IT, "
        "CLICK %1 UNTIL THE CHART IS SHOWN, THEN CLICK %2.",
        {"%1", wizardButtonName(wizard.get(), QWizard::BackButton).toStdString()},
        {"%2", translateToQString("PRINT VARIATIONS CHARTS").toStdString()}, std::string());
    // clang-format off
    const struct { const char* what; bool printed; int cycle; bool chosen; } cases[] = {
        {"not printed",                      false, 0, false},
        {"printed in the cycle before",      true,  1, false},
        {"printed in this cycle",            true,  0, true},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        data->setCycle(0);
        data->setVariationsPrinted(c.printed);
        data->setCycle(c.cycle);
        data->setCurrentSpotColorIndex(0);
        solid(0)->setCurrentValues(solid(0)->values(1));
        page->initializePage();
        EXPECT_EQ(page->instructionLabel()->text() == notPrinted, !c.chosen)
            << page->instructionLabel()->text().toStdString();
        page->onVariationSelected({0.15, 0.25, 0.3, 0.45, 0.5, 0.6});
        EXPECT_EQ(solid(0)->values(2).values == (std::vector<double>{0.15, 0.25, 0.3, 0.45}), c.chosen);
        EXPECT_EQ(page->validatePage(), c.chosen);
        EXPECT_EQ(data->currentSpotColorIndex(), c.chosen ? 1 : 0);
    }
}

TEST_F(RSCSelectBestTest, FixedModeServesItsIndex)
{
    std::unique_ptr<QWizardPage> made(rscMethodHooks().makeSelectBestPage(wizard.get(), 9, 1));
    auto* fixed = static_cast<RSCSelectBestVariationPage*>(made.get());
    fixed->onShown();
    EXPECT_EQ(data->currentSpotColorIndex(), 1);
    EXPECT_EQ(wizard->quitLaterStage(), 2);
    fixed->initializePage();
    EXPECT_EQ(fixed->nextId(), 9);
    EXPECT_TRUE(fixed->validatePage());
    EXPECT_EQ(data->currentSpotColorIndex(), 2);
}

TEST_F(RSCSelectBestTest, ResumingRestoresEachSpotColourAndStopsWhereTheUserLeft)
{
    auto record = boost::make_shared<VisualRefineSpotColorsRecord>(-1, 3, Keywords::DateTime(2026, 5, 6, 0));
    for (const auto& ink : data->cycleSpotColors())
        record->SpotColors.push_back(boost::make_shared<VisualRefineSpotColorRecord>(
            ink->bookName(), ink->inkName(), std::array<double, 3>{50, 0, 0}, std::vector<double>{0.1, 0.2, 0.3, 0.4},
            VariationChartSettings(), std::vector<double>{0.12, 0.2, 0.3, 0.4}, -1, 1));
    record->PageId = 2;
    record->CurrentSpotColorIndex = 2;
    data->setResumeRecord(record);
    const std::vector<bool> advances = {true, true, false};
    for (int k = 0; k < 3; ++k) {
        data->setCurrentSpotColorIndex(k);
        page->initializePage();
        EXPECT_EQ(page->autoAdvanceOnResume(), advances[std::size_t(k)]) << k;
        EXPECT_EQ(solid(k)->values(2).values, (std::vector<double>{0.12, 0.2, 0.3, 0.4})) << k;
    }
    // A task whose chart had not gone to the press keeps no choice.
    data->setVariationsPrinted(false);
    solid(0)->setCurrentValues(solid(0)->values(1));
    data->setCurrentSpotColorIndex(0);
    page->initializePage();
    page->autoAdvanceOnResume();
    EXPECT_EQ(solid(0)->values(2).values, solid(0)->values(1).values);
    data->setVariationsPrinted(true);
    data->setCurrentSpotColorIndex(2);
    record->PageId = 3; // saved at another stage: every spot colour passes
    EXPECT_TRUE(page->autoAdvanceOnResume());

    record->SpotColors.resize(2);
    EXPECT_FALSE(page->autoAdvanceOnResume());
    EXPECT_EQ(page->errorMessage(), translateToQString("WRONG NUMBER OF SPOT COLORS FOUND"));

    data->setResumeRecord(boost::make_shared<ManualRefineSpotColorsRecord>(-1, 3, Keywords::DateTime(2026, 5, 6, 0)));
    EXPECT_FALSE(page->autoAdvanceOnResume());
}

} // namespace
