#include "DigitalPresses/RSCOpenWizard.h"

#include "DigitalPresses/DigitalPressRefineSpotColorsWizard.h"
#include "DigitalPresses/tests/PressSessionFixture.h"
#include "DigitalPresses/tests/RefineTaskFixture.h"

#include "IncompleteWork/RefineSpotColorsRecord.h"
#include "View/TranslatedTexts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using namespace PressSessionsTest;

TEST(RSCResumeSteps, CountsTheNextPressesOfEachKindOfTask)
{
    const Keywords::DateTime date(2026, 5, 6, 0);
    const auto manual = boost::make_shared<ManualRefineSpotColorsRecord>(-1, 3, date);
    const auto sample = boost::make_shared<MeasureSampleRefineSpotColorsRecord>(-1, 3, date);
    const auto visual = boost::make_shared<VisualRefineSpotColorsRecord>(-1, 3, date);
    visual->SpotColors.resize(3);
    visual->PageId = 1;
    const auto automatic = [&](int page) {
        auto a = boost::make_shared<AutomaticRefineSpotColorsRecord>(-1, 3, date);
        a->PageId = page;
        a->SpotColorRefinementFileNames = {"r1"};
        a->IterationCgatsFileNames = {{"c1"}, {"c2"}};
        return a;
    };
    // clang-format off
    const struct { const char* name; boost::shared_ptr<RefineSpotColorsRecord> record; int steps; } cases[] = {
        {"none", nullptr, 0},
        {"manual", manual, 4},
        {"measure sample", sample, 3},
        {"visual at page 1 with three colours", visual, 7},
        {"automatic at page 0", automatic(0), 4},
        {"automatic at page 1", automatic(1), 5},
        {"automatic at page 3", automatic(3), 18},
        {"automatic at page 4", automatic(4), 17},
        {"automatic at page -1", automatic(-1), 3},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(DigitalPresses::resumeStepCount(c.record), c.steps) << c.name;
    // clang-format off
    const struct { int page; int index; int steps; } visualCases[] = {
        {0, 1, 2}, {1, 1, 4}, {2, 1, 6}, {5, 1, 0},
    };
    // clang-format on
    for (const auto& c : visualCases) {
        visual->PageId = c.page;
        visual->CurrentSpotColorIndex = c.index;
        EXPECT_EQ(DigitalPresses::visualResumeStepCount(*visual), c.steps) << c.page;
    }
}

TEST(RSCReplyText, IsEmptyWithoutSession) { EXPECT_TRUE(inlineMeasurementReplyText(nullptr).isEmpty()); }

class RSCOpenTest : public SessionTest
{};

TEST_F(RSCOpenTest, CancelOnTheResumeOfferShowsNoWizard)
{
    RefineTaskTest::storeRefineTask(configuration("WS-1", 1), std::string());
    DigitalPressRefineSpotColorsWizard wizard(nullptr, configuration("WS-1", 1), nullptr, {});
    QStringList texts;
    bool wizardShown = false;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        wizardShown = wizardShown || wizard.isVisible();
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        texts << box->text();
        for (QAbstractButton* b : box->buttons())
            if (b->text() == translateToQString("CANCEL"))
                return b->click();
    });
    timer.start(5);
    const auto result = openRefineSpotColorsWizard(wizard, configuration("WS-1", 1));
    EXPECT_EQ(result.status, 0);
    EXPECT_TRUE(result.inks.empty());
    EXPECT_FALSE(wizardShown);
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts.front().startsWith(translateToQString(
        "THERE IS AN UNFINISHED SPOT COLOR REFINEMENT TASK FOR THIS CONFIGURATION, DO YOU WANT TO RESUME IT OR "
        "START A NEW ONE?")));
    EXPECT_TRUE(incompleteWorkModel()->findRefineSpotColorsRecord(configuration("WS-1", 1)));
}

} // namespace
