#include "DigitalPresses/RSCOpenWizard.h"

#include "DigitalPresses/DigitalPressRefineSpotColorsWizard.h"
#include "DigitalPresses/tests/PressSessionFixture.h"
#include "DigitalPresses/tests/RefineTaskFixture.h"

#include "IncompleteWork/RefineSpotColorsRecord.h"
#include "Models/DigitalPressCalibrationModel.h"
#include "Models/InkModel.h"
#include "Models/StrategyModel.h"
#include "View/TranslatedTexts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <set>
#include <string>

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

// The profile of configuration 2 holds green, which the configuration's ink
// set does not print: a strategy made for it converts without green.
TEST_F(RSCOpenTest, AStrategyMadeForTheConfigurationLeavesOutTheInksItDoesNotPrint)
{
    const auto pressConfiguration = configuration("WS-1", 2);
    ASSERT_TRUE(pressConfiguration && pressConfiguration->profile());
    QString created;
    QStringList questions;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            questions << box->text();
            for (QAbstractButton* b : box->buttons())
                if (b->text() == translateToQString("YES"))
                    return b->click();
            return box->reject();
        }
        if (auto* edit = modal->findChild<QLineEdit*>(QStringLiteral("COLOR STRATEGY NAME"))) {
            created = edit->text();
            if (auto* ok = modal->findChild<QPushButton*>(QStringLiteral("OK")))
                return ok->click();
        }
        // The wizard that opens then: closed without its cancel question.
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->QDialog::reject();
    });
    timer.start(5);
    const auto result = refineSpotColorsFromConfiguration(nullptr, pressConfiguration);
    timer.stop();
    EXPECT_EQ(result.status, 0);
    ASSERT_FALSE(questions.isEmpty());
    EXPECT_EQ(questions.front(), translateToQString("THERE ARE NO APPROPRIATE COLOR STRATEGIES AVAILABLE FOR THIS "
                                                    "PRESS CONFIGURATION, DO YOU WANT TO CREATE ONE?"));
    ASSERT_FALSE(created.isEmpty());
    const auto strategy = findStrategyByName(created.toStdString());
    ASSERT_TRUE(strategy);
    std::set<std::string> switchedOff;
    for (const auto& ink : strategy->inksForMC())
        switchedOff.insert(ink->inkName());
    EXPECT_EQ(switchedOff, std::set<std::string>{"green"});
}

// YES to making a strategy for a configuration without a profile: there is
// nothing to make it of, so nothing opens.
TEST_F(RSCOpenTest, YesToANewStrategyWithoutAProfileOpensNothing)
{
    DigitalPressCalibrationModelPtr bare;
    for (int cms = 1; cms <= 6 && !bare; ++cms)
        if (const auto each = configuration("WS-1", cms); each && !each->profile())
            bare = each;
    ASSERT_TRUE(bare) << "a configuration without a profile";
    QStringList questions;
    int otherDialogs = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            questions << box->text();
            for (QAbstractButton* b : box->buttons())
                if (b->text() == translateToQString("YES"))
                    return b->click();
            return box->reject();
        }
        ++otherDialogs;
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->QDialog::reject();
    });
    timer.start(5);
    const auto result = refineSpotColorsFromConfiguration(nullptr, bare);
    timer.stop();
    EXPECT_EQ(result.status, 0);
    EXPECT_TRUE(result.inks.empty());
    ASSERT_EQ(questions.size(), 1);
    EXPECT_EQ(questions.front(), translateToQString("THERE ARE NO APPROPRIATE COLOR STRATEGIES AVAILABLE FOR THIS "
                                                    "PRESS CONFIGURATION, DO YOU WANT TO CREATE ONE?"));
    EXPECT_EQ(otherDialogs, 0);
}

} // namespace
