#include "DigitalPresses/RSCPage.h"

#include "DigitalPresses/DigitalPressRefineSpotColorsWizard.h"
#include "DigitalPresses/RSCRefineSpotColorsModel.h"
#include "DigitalPresses/tests/RefineWizardFixture.h"

#include "Models/StrategyModel.h"
#include "View/TranslatedTexts.h"

#include <QAbstractButton>

#include <gtest/gtest.h>

namespace {

using namespace PressSessionsTest;

TEST(RSCPageTitle, NamesTheCycleAndLinesTheSubtitleUp)
{
    const QString prefix = translateReplacingToQString("CYCLE %1:", {"%1", "2"}, std::string());
    // clang-format off
    const struct { const char* subtitle; QString expected; } cases[] = {
        {"",  prefix + " A"},
        {"B", prefix + " A<br><font color=\"transparent\">" + prefix + " </font>B"},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(RSCPage::makeTitle(2, "A", c.subtitle), c.expected) << c.subtitle;
}

class RSCPageTest : public RefineWizardTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(makeWizard());
    }
};

TEST_F(RSCPageTest, ReachesTheWizardAndItsData)
{
    auto* page = new RSCPage(wizard.get());
    EXPECT_EQ(page->parentWidget(), nullptr);
    wizard->setPage(300, page);
    EXPECT_EQ(page->wizard(), wizard.get());
    EXPECT_EQ(page->model(), wizard->wizardData().get());
    EXPECT_FALSE(page->autoAdvanceOnResume());
    EXPECT_EQ(page->finishButton(), wizard->button(QWizard::CustomButton3));
}

TEST_F(RSCPageTest, FinishButtonTakesItsTextOrFinishAndKeepsItWhenHidden)
{
    auto* page = new RSCPage(wizard.get());
    wizard->setPage(300, page);
    wizard->show();
    ASSERT_TRUE(page->finishButton());
    // clang-format off
    const struct { bool show; const char* text; QString shown; } cases[] = {
        {true,  "",     translateToQString("FINISH")},
        {true,  "DONE", "DONE"},
        {false, "",     "DONE"},
        {false, "LATER", "DONE"},
        {true,  "",     translateToQString("FINISH")},
    };
    // clang-format on
    for (const auto& c : cases) {
        page->showFinishButton(c.show, c.text);
        EXPECT_EQ(page->finishButton()->isVisible(), c.show) << c.text;
        EXPECT_EQ(page->finishButton()->text(), c.shown) << c.text;
    }
}

} // namespace
