#include "DigitalPresses/RSCRefineVisuallySummaryPage.h"

#include "DigitalPresses/DigitalPressRefineSpotColorsWizard.h"
#include "DigitalPresses/RSCRefineSpotColorsModel.h"
#include "DigitalPresses/RSCSpotConversions.h"
#include "DigitalPresses/tests/RefineWizardFixture.h"

#include "IncompleteWork/RefineSpotColorsRecord.h"
#include "Models/InkModel.h"
#include "Models/StrategyModel.h"
#include "View/ColorObjectListView.h"
#include "View/TranslatedTexts.h"
#include "WizardParts/InkRefinementModel.h"
#include "WizardParts/InksRefinement.h"

#include <boost/make_shared.hpp>

#include <QAbstractButton>
#include <QLabel>

#include <gtest/gtest.h>

namespace {

using namespace PressSessionsTest;

class RSCVisualSummaryTest : public RefineWizardTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(makeWizard());
        InksRefinementWizardModel::InkList chosen;
        for (const char* name : {"Deep Red", "Leaf"}) {
            const auto ink = findInk("Spot", name);
            ASSERT_TRUE(ink);
            auto item = boost::make_shared<InkRefinementModel>(data.get(), ink, 0);
            item->solidModel()->setCurrentValues(ColorValues{{0.1, 0.2, 0.3, 0.4}, false});
            data->setInkData(ink, item);
            chosen.push_back(ink);
        }
        data->setCycleSpotColors(chosen);
        page = dynamic_cast<RSCRefineVisuallySummaryPage*>(wizard->page(108));
        ASSERT_TRUE(page);
    }

    RSCRefineVisuallySummaryPage* page = nullptr;
};

TEST_F(RSCVisualSummaryTest, ListsTheNewValuesOfTheChosenSpotColours)
{
    wizard->show();
    page->initializePage();
    const auto model = page->listModel();
    ASSERT_EQ(model->size(), 2);
    for (int row = 0; row < 2; ++row) {
        auto item = boost::dynamic_pointer_cast<RSCSpotConversionItem>(model->itemAt(row));
        ASSERT_TRUE(item);
        EXPECT_EQ(item->valuesKind(), RSCSpotConversionItem::New);
    }
    EXPECT_FALSE(model->isCheckable());
    EXPECT_FALSE(model->hasChannelDropDowns());
    EXPECT_EQ(page->listView()->objectName().toStdString(), "SPOT CONVERSIONS LIST VIEW");
    EXPECT_EQ(page->cycleLabel()->text(),
              translateReplacingToQString("REFINING CYCLE %1 HAS BEEN COMPLETED.", {"%1", "1"}, std::string()));
    EXPECT_EQ(
        page->title(),
        RSCPage::makeTitle(1, translateToQString("REFINE VISUALLY BY PRINTING A NUMBER OF VARIATIONS"), QString()));
    EXPECT_EQ(page->nextId(), 2);
    ASSERT_TRUE(page->finishButton());
    EXPECT_TRUE(page->finishButton()->isVisible());
    EXPECT_EQ(page->finishButton()->text(), translateToQString("FINISH"));

    page->cleanupPage();
    EXPECT_FALSE(page->finishButton()->isVisible()) << "Back hides the finish button";
}

TEST_F(RSCVisualSummaryTest, LeavingForwardAcceptsTheCycle)
{
    data->setResumeRecord(boost::make_shared<VisualRefineSpotColorsRecord>(-1, 3, Keywords::DateTime(2026, 5, 6, 0)));
    page->initializePage();
    ASSERT_TRUE(page->validatePage());
    EXPECT_EQ(data->cycle(), 1);
    EXPECT_FALSE(data->resumeRecord());
    for (const auto& ink : data->cycleSpotColors()) {
        const auto solid = data->inkData(ink)->solidModel();
        EXPECT_EQ(solid->values(1).values, (std::vector<double>{0.1, 0.2, 0.3, 0.4}));
        EXPECT_EQ(solid->conversionOption(), 0);
        EXPECT_TRUE(solid->measuredLab().unset);
    }
    EXPECT_FALSE(page->finishButton()->isVisible());
    EXPECT_TRUE(page->autoAdvanceOnResume());
}

TEST_F(RSCVisualSummaryTest, FinishLeadsToTheSummaryPage)
{
    page->initializePage();
    EXPECT_EQ(page->nextId(), 2);
    page->onFinishClicked();
    EXPECT_EQ(page->nextId(), 215);
}

} // namespace
