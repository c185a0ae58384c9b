#include "DigitalPresses/RSCSummaryPage.h"

#include "DigitalPresses/DigitalPressRefineSpotColorsWizard.h"
#include "DigitalPresses/RSCRefineSpotColorsModel.h"
#include "DigitalPresses/tests/RefineWizardFixture.h"

#include "Models/InkModel.h"
#include "Models/StrategyModel.h"
#include "View/TranslatedTexts.h"
#include "Widgets/WarningWidget.h"
#include "WizardParts/InkRefinementModel.h"
#include "WizardParts/InksRefinement.h"

#include <boost/make_shared.hpp>

#include <QLabel>

#include <filesystem>

#include <gtest/gtest.h>

namespace {

using namespace PressSessionsTest;

class RSCSummaryPageTest : public RefineWizardTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(makeWizard());
        data->selectedInks().clear();
        page = dynamic_cast<RSCSummaryPage*>(wizard->page(215));
        ASSERT_TRUE(page);
        file = m_dir / "cms" / "strategies" / "Offset to Proof.ini";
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
        if (option != RefineSolidModel::NoOption)
            data->commitNewValues({ink}, option);
    }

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
    std::filesystem::remove(file);
    wizard->setResult(0);
    page->initializePage();
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(page->resultLabel()->text(),
              translateToQString("CONGRATULATIONS! YOUR SPOT COLORS HAVE BEEN REFINED SUCCESSFULLY!"));
    EXPECT_EQ(page->strategyLabel()->text(), translateToQString("THE COLOR STRATEGY '%s' HAS BEEN UPDATED.")
                                                 .replace("%s", QString::fromStdString(strategy->name())));
    EXPECT_FALSE(page->warning()->hasWarning());
    EXPECT_EQ(wizard->result(), int(QDialog::Accepted));
    EXPECT_GE(strategy->exceptionInkIndex(findInk("Spot", "Deep Red")), 0);
    EXPECT_LT(strategy->exceptionInkIndex(findInk("Spot", "Leaf")), 0);
}

TEST_F(RSCSummaryPageTest, NothingAcceptedStillSavesAndCongratulates)
{
    refine("Leaf", {0.5, 0.5, 0.5, 0.5}, RefineSolidModel::NoOption);
    const int before = strategy->numExceptions();
    std::filesystem::remove(file);
    page->initializePage();
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(strategy->numExceptions(), before);
    EXPECT_FALSE(page->resultLabel()->text().isEmpty());
    EXPECT_EQ(wizard->result(), int(QDialog::Accepted));
}

TEST_F(RSCSummaryPageTest, AFailedSaveShowsOnlyTheWarningAndKeepsTheResult)
{
    refine("Deep Red", {0.1, 0.2, 0.3, 0.4}, 0);
    // A folder in the strategy file's place makes the save fail.
    std::filesystem::remove(file);
    std::filesystem::create_directory(file);
    wizard->setResult(0);
    page->initializePage();
    EXPECT_TRUE(page->resultLabel()->text().isEmpty());
    EXPECT_TRUE(page->strategyLabel()->text().isEmpty());
    EXPECT_TRUE(page->warning()->hasWarning());
    const QString prefix = translateReplacingToQString("ERROR UPDATING COLOR STRATEGY (%1)", {"%1", "@"}, std::string())
                               .section('@', 0, 0);
    EXPECT_TRUE(page->warning()->label()->text().startsWith(prefix)) << page->warning()->label()->text().toStdString();
    EXPECT_EQ(wizard->result(), 0);
    // The exception set in memory stays.
    EXPECT_GE(strategy->exceptionInkIndex(findInk("Spot", "Deep Red")), 0);
    std::filesystem::remove(file);
}

TEST_F(RSCSummaryPageTest, AnExceptionThatCannotBeSetIsNotReportedAsSuccess)
{
    refine("Deep Red", {0.1, 0.2, 0.3, 0.4}, 0);
    // Custom values without any values cannot be written.
    refine("Sky Blue", {}, 0);
    std::filesystem::remove(file);
    wizard->setResult(0);
    page->initializePage();
    EXPECT_TRUE(std::filesystem::exists(file)) << "the others are still saved";
    EXPECT_GE(strategy->exceptionInkIndex(findInk("Spot", "Deep Red")), 0);
    EXPECT_TRUE(page->resultLabel()->text().isEmpty());
    EXPECT_TRUE(page->warning()->hasWarning());
    EXPECT_EQ(page->warning()->label()->text(),
              translateReplacingToQString("ERROR UPDATING COLOR STRATEGY (%1)",
                                          {"%1", findInk("Spot", "Sky Blue")->name()}, std::string()));
    EXPECT_EQ(wizard->result(), 0);
}

} // namespace
