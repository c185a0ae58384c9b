#include "DigitalPresses/DigitalPressRefineSpotColorsWizard.h"

#include "DigitalPresses/RSCRefineSpotColorsModel.h"
#include "DigitalPresses/RSCSelectionPages.h"
#include "DigitalPresses/RSCPageSupport.h"
#include "DigitalPresses/tests/PressSessionFixture.h"
#include "DigitalPresses/tests/RefineTaskFixture.h"

#include "Controller/tests/MessageBoxAnswerer.h"
#include "IncompleteWork/RefineSpotColorsRecord.h"
#include "Models/DigitalPressModel.h"
#include "Models/InkModel.h"
#include "Imported/HueCoreShared/InkSets.h"
#include "Models/ProfileModel.h"
#include "Models/ProfilesModel.h"
#include "Models/StrategyModel.h"
#include "View/TranslatedTexts.h"
#include "Widgets/WizardSteps.h"
#include "WizardParts/InkRefinementModel.h"
#include "WizardParts/InksRefinement.h"
#include "WizardParts/MeasureChartWizardPages.h"
#include "WizardParts/tests/MeasurePagesTestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include <fstream>
#include <iterator>
#include <type_traits>

#include <gtest/gtest.h>

namespace {

using namespace PressSessionsTest;

QString tr(const char* key) { return translateToQString(key); }

class RSCWizardTest : public SessionTest
{
protected:
    static InkModelPtr spot(const std::string& name)
    {
        auto found = findInk("Spot", name);
        EXPECT_TRUE(found) << name;
        return found;
    }
    std::unique_ptr<DigitalPressRefineSpotColorsWizard> makeWizard(bool withStrategy,
                                                                   const std::vector<InkModelPtr>& inks = {})
    {
        auto wizard = std::make_unique<DigitalPressRefineSpotColorsWizard>(
            nullptr, configuration("WS-1", 1), withStrategy ? findStrategyByName("Offset to Proof") : nullptr, inks);
        wizard->setUpRefineSpotColorsPages();
        return wizard;
    }
    static void storeTask(const std::string& inkName, const std::string& sessionKey = std::string())
    {
        RefineTaskTest::storeRefineTask(findPressCalibration("WS-1", 1), sessionKey, {inkName});
    }
    // The ink gets a solid item whose new values became current.
    static void refine(DigitalPressRefineSpotColorsWizard& wizard, const InkModelPtr& ink)
    {
        const auto data = wizard.wizardData();
        auto item = boost::make_shared<InkRefinementModel>(data.get(), ink, 0);
        item->solidModel()->setCurrentValues(ColorValues{{0.1, 0.2, 0.3, 0.4}, false});
        data->setInkData(ink, item);
        data->commitNewValues({ink}, RefineSolidModel::AutomaticCycleOption);
    }
};

// The wizard numbers its pages with the task records' enum; the values are
// stored by version-0 records and the quit-later stages: they never move.
TEST(RSCPageIds, AreTheTaskRecordsOwnIdsWithTheirStoredValues)
{
    static_assert(std::is_same_v<DigitalPressRefineSpotColorsWizard::PageIds, RefineSpotColorsRecord::Page>);
    using W = DigitalPressRefineSpotColorsWizard;
    using R = RefineSpotColorsRecord;
    // clang-format off
    const struct { W::PageIds wizard; R::Page record; int stored; } cases[] = {
        {W::SelectSpotColorsPageId,         R::SelectSpotColorsPageId,         0},
        {W::SelectStrategyPageId,           R::SelectStrategyPageId,           1},
        {W::SelectRefiningMethodPageId,     R::SelectRefiningMethodPageId,     2},
        {W::RefineManuallyPageId,           R::RefineManuallyPageId,           3},
        {W::FirstVariationPageId,           R::FirstVariationPageId,           4},
        {W::ChooseVariationsPageId,         R::ChooseVariationsPageId,         105},
        {W::PrintVariationsPageId,          R::PrintVariationsPageId,          106},
        {W::SelectBestVariationPageId,      R::SelectBestVariationPageId,      107},
        {W::RefineVisuallySummaryPageId,    R::RefineVisuallySummaryPageId,    108},
        {W::SelectOutOfGamutColorsPageId,   R::SelectOutOfGamutColorsPageId,   109},
        {W::ChooseNumberOfChartPagesPageId, R::ChooseNumberOfChartPagesPageId, 110},
        {W::PrintTargetPageId,              R::PrintTargetPageId,              111},
        {W::FirstMeasurePageId,             R::FirstMeasurePageId,             112},
        {W::IterationResultPageId,          R::IterationResultPageId,          213},
        {W::MeasureSampleSummaryPageId,     R::MeasureSampleSummaryPageId,     214},
        {W::SummaryPageId,                  R::SummaryPageId,                  215},
    };
    // clang-format on
    for (const auto& c : cases) {
        EXPECT_EQ(c.wizard, c.record) << c.stored;
        EXPECT_EQ(int(c.wizard), c.stored);
    }
    EXPECT_EQ(int(W::FirstMeasurePageId) + int(W::MeasurePageIdRange), int(W::IterationResultPageId));
}

TEST(RSCCycleTitle, LinesTheSubtitleUpUnderTheTitle)
{
    const QString label = translateReplacingToQString("CYCLE %1:", {"%1", "2"}, std::string());
    // clang-format off
    const struct { const char* subtitle; QString expected; } cases[] = {
        {"", label + " T"},
        {"S", label + " T<br><font color=\"transparent\">" + label + "</font> S"},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(cycleTitle(2, "T", c.subtitle), c.expected);
}

TEST_F(RSCWizardTest, ConstructionRecordsWhatTheRunWasGiven)
{
    // clang-format off
    const struct { bool strategy; bool inks; int flags; } cases[] = {
        {false, false, 0},
        {true, false, StrategyGiven},
        {false, true, SpotColorsGiven},
        {true, true, StrategyGiven | SpotColorsGiven},
    };
    // clang-format on
    for (const auto& c : cases) {
        const auto wizard =
            makeWizard(c.strategy, c.inks ? std::vector<InkModelPtr>{spot("Deep Red")} : std::vector<InkModelPtr>{});
        EXPECT_EQ(wizard->wizardData()->startFlags(), c.flags);
        EXPECT_EQ(wizard->windowTitle(), tr("REFINE SPOT COLORS"));
        EXPECT_EQ(wizard->defaultSize(), QSize(1300, 900));
        EXPECT_EQ(wizard->secondSize(), QSize(800, 600));
        EXPECT_EQ(wizard->wizardData()->pressConfiguration(), configuration("WS-1", 1));
        EXPECT_TRUE(wizard->printingPreferences());
        EXPECT_EQ(wizard->quitLaterStage(), -1);
        EXPECT_FALSE(wizard->isTaskFlagSet());
        const auto params = wizard->wizardData()->measureParams();
        ASSERT_TRUE(params);
        EXPECT_EQ(params->firstPageId(), 112);
        EXPECT_EQ(params->pageIdRange(), 101);
    }
}

TEST_F(RSCWizardTest, SidePanelHasTheGroupsOfTheRun)
{
    const auto wizard = makeWizard(true);
    const auto& groups = wizard->stepGroups();
    ASSERT_EQ(groups.size(), 3u);
    const std::vector<std::vector<QString>> expected = {
        {tr("SELECT SPOT COLORS"), tr("SELECT A COLOR STRATEGY")},
        {tr("SELECT REFINING METHOD"), tr("REFINE")},
        {tr("SUMMARY")},
    };
    const QString titles[] = {tr("GET STARTED"), tr("REFINE CYCLES(S)"), tr("FINISH")};
    for (std::size_t g = 0; g < groups.size(); ++g) {
        EXPECT_EQ(groups[g]->title(), titles[g]);
        std::vector<QString> steps;
        for (int s = 0; s < groups[g]->stepCount(); ++s)
            steps.push_back(groups[g]->stepAt(s)->title());
        EXPECT_EQ(steps, expected[g]);
    }
    EXPECT_EQ(groups[1], wizard->refineCyclesGroup());
}

TEST_F(RSCWizardTest, MeasurePageTextsNameCycleIterationAndStrategy)
{
    const auto wizard = makeWizard(true);
    wizard->wizardData()->setCycle(1);
    wizard->wizardData()->setIteration(0);
    const QString title = wizard->measurePageTitle(2, 5);
    EXPECT_TRUE(title.startsWith(translateReplacingToQString("CYCLE %1:", {"%1", "2"}, std::string()) + " "));
    EXPECT_TRUE(title.contains(tr("REFINE AUTOMATICALLY BY MEASURING TEST CHART ITERATIONS")));
    EXPECT_TRUE(title.contains(translateReplacingToQString("(ITERATION %1)", {"%1", "1"}, std::string())));
    EXPECT_TRUE(
        title.endsWith(translateReplacingToQString("MEASURE PAGE %1 OF %2", {"%1", "2"}, {"%2", "5"}, std::string())));
    EXPECT_EQ(wizard->measurementFileBaseName(), "Offset to Proof_it1");
    wizard->wizardData()->setIteration(2);
    EXPECT_EQ(wizard->measurementFileBaseName(), "Offset to Proof_it3");
}

TEST_F(RSCWizardTest, QuitLaterButtonFollowsTheMeasurePages)
{
    const auto wizard = makeWizard(true);
    // clang-format off
    const struct { int id; bool shown; int stage; } cases[] = {
        {112, true, 3}, {212, true, 3}, {213, false, -1}, {111, false, -1}, {2, false, -1},
    };
    // clang-format on
    for (const auto& c : cases) {
        wizard->onPageChanged(c.id);
        EXPECT_EQ(wizard->quitLaterStage(), c.stage) << c.id;
        ASSERT_TRUE(wizard->quitLaterButton());
        EXPECT_EQ(!wizard->quitLaterButton()->isHidden(), c.shown) << c.id;
        if (c.shown)
            EXPECT_EQ(wizard->quitLaterButton()->text(), tr("QUIT NOW AND CONTINUE LATER"));
    }
    wizard->showQuitLaterButton(true, 4, "LATER");
    EXPECT_EQ(wizard->quitLaterStage(), 4);
    EXPECT_EQ(wizard->quitLaterButton()->text(), "LATER");
    wizard->showFinishButton(true, QString());
    ASSERT_TRUE(wizard->finishButton());
    EXPECT_EQ(wizard->finishButton()->text(), tr("FINISH"));
    EXPECT_FALSE(wizard->finishButton()->isHidden());
    wizard->showFinishButton(false, QString());
    EXPECT_TRUE(wizard->finishButton()->isHidden());
}

TEST_F(RSCWizardTest, InformationPanelShowsOnlyWhatTheRunHas)
{
    for (const bool withStrategy : {false, true}) {
        const auto wizard = makeWizard(withStrategy);
        wizard->onPageChanged(0);
        auto* info = wizard->findChild<QWidget*>("RSCExtraInfoWidget");
        ASSERT_TRUE(info);
        const auto value = [&](const char* caption) -> QLabel* {
            auto* box = info->findChild<QWidget*>(caption);
            const auto labels = box ? box->findChildren<QLabel*>() : QList<QLabel*>();
            return labels.size() == 2 ? labels[1] : nullptr;
        };
        const auto config = configuration("WS-1", 1);
        ASSERT_TRUE(value("DIGITAL PRESS:") && value("CONFIGURATION:") && value("COLOR STRATEGY:"));
        EXPECT_EQ(value("DIGITAL PRESS:")->text().toStdString(), config->press()->pressName());
        EXPECT_EQ(value("CONFIGURATION:")->text().toStdString(), config->name() + ", " + config->inkSetName());
        EXPECT_TRUE(value("DIGITAL PRESS:")->font().bold());
        // A name longer than the narrow panel goes on over lines, whole.
        for (const char* caption : {"DIGITAL PRESS:", "CONFIGURATION:", "COLOR STRATEGY:"})
            EXPECT_TRUE(value(caption)->wordWrap()) << caption;
        EXPECT_EQ(info->findChild<QWidget*>("COLOR STRATEGY:")->isHidden(), !withStrategy);
        if (withStrategy)
            EXPECT_EQ(value("COLOR STRATEGY:")->text(), "Offset to Proof");
    }
}

TEST_F(RSCWizardTest, CancelAsksAndEndsTheSessionOnlyOnYes)
{
    for (const auto answer : {QMessageBox::No, QMessageBox::Yes}) {
        const auto wizard = makeWizard(true);
        const auto session = waitingSession();
        wizard->wizardData()->setInlineSession(session);
        wizard->setResult(-1);
        MessageBoxAnswerer answerer(answer);
        wizard->reject();
        ASSERT_EQ(answerer.texts().size(), 1);
        EXPECT_EQ(answerer.texts().front(),
                  tr("ANY REFINED SPOT COLORS WILL NOT BE SAVED. ARE YOU SURE YOU WANT TO EXIT THE WIZARD?"));
        ASSERT_EQ(answerer.defaultButtons().size(), 1u);
        EXPECT_EQ(answerer.defaultButtons().front(), QMessageBox::Yes);
        const bool yes = answer == QMessageBox::Yes;
        EXPECT_EQ(wizard->result(), yes ? int(QDialog::Rejected) : -1);
        EXPECT_EQ(session->state() == InlineMeasurementSessionModel::CancelledByUser, yes);
        inlineMeasurementSessionSignal().removeSession(session);
    }
}

TEST_F(RSCWizardTest, AcceptKeepsATaskOfOtherInksAndSaysSo)
{
    storeTask("Leaf");
    const auto wizard = makeWizard(true);
    refine(*wizard, spot("Deep Red"));
    MessageBoxAnswerer answerer(QMessageBox::Ok);
    wizard->done(QDialog::Accepted);
    ASSERT_EQ(answerer.texts().size(), 1);
    EXPECT_EQ(answerer.texts().front(), tr("THE EXISTING UNFINISHED REFINE SPOT COLORS TASK WAS NOT REMOVED BECAUSE "
                                           "DIFFERENT INKS WERE REFINED."));
    EXPECT_EQ(wizard->result(), int(QDialog::Accepted));
    EXPECT_TRUE(incompleteWorkModel()->findRefineSpotColorsRecord(configuration("WS-1", 1)));
}

// A spot colour the task kept outside its quit cycle is one of its own: a
// run that refines it ends the task.
TEST_F(RSCWizardTest, AcceptRemovesATaskWhoseSpotColourOutsideItsCycleWasRefined)
{
    const auto configurationModel = configuration("WS-1", 1);
    auto record = RefineTaskTest::storeRefineTask(findPressCalibration("WS-1", 1), std::string(), {"Leaf"});
    auto other = boost::make_shared<ManualRefineSpotColorRecord>();
    other->InkBookName = "Spot";
    other->InkName = "Deep Red";
    record->OtherSpotColors.push_back(other);
    incompleteWorkModel()->storeRefineSpotColorsRecord(configurationModel, record);
    ASSERT_EQ(incompleteWorkModel()->findRefineSpotColorsRecord(configurationModel)->OtherSpotColors.size(), 1u);
    const auto wizard = makeWizard(true);
    refine(*wizard, spot("Deep Red"));
    MessageBoxAnswerer answerer(QMessageBox::Ok);
    wizard->done(QDialog::Accepted);
    EXPECT_TRUE(answerer.texts().isEmpty()) << answerer.texts().join("\n").toStdString();
    EXPECT_EQ(wizard->result(), int(QDialog::Accepted));
    EXPECT_FALSE(incompleteWorkModel()->findRefineSpotColorsRecord(configurationModel));
}

TEST_F(RSCWizardTest, AcceptRemovesTheTaskOfARefinedInkUnlessDeclined)
{
    // A task without a running measurement goes without a question; one
    // whose press still owes measurements asks first.
    // clang-format off
    const struct { const char* name; bool automatic; QMessageBox::StandardButton answer; int boxes; bool closed; }
        cases[] = {
        {"manual task", false, QMessageBox::No, 0, true},
        {"running measurement declined", true, QMessageBox::No, 1, false},
        {"running measurement removed", true, QMessageBox::Yes, 1, true},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PressInlineMeasurementSessionPtr session;
        if (c.automatic)
            session = waitingSession();
        storeTask("Deep Red", session ? session->sessionKey() : std::string());
        const auto wizard = makeWizard(true);
        refine(*wizard, spot("Deep Red"));
        wizard->setResult(-1);
        MessageBoxAnswerer answerer(c.answer);
        wizard->done(QDialog::Accepted);
        EXPECT_EQ(answerer.texts().size(), c.boxes);
        EXPECT_EQ(wizard->result(), c.closed ? int(QDialog::Accepted) : -1);
        EXPECT_EQ(bool(incompleteWorkModel()->findRefineSpotColorsRecord(configuration("WS-1", 1))), !c.closed);
        incompleteWorkModel()->removeRefineSpotColorsRecord(configuration("WS-1", 1));
        if (session)
            inlineMeasurementSessionSignal().removeSession(session);
    }
}

// The chart is made in the strategy's inks: the measure pages take what the
// strategy's profile says of its patches, for inks no ink book knows.
// Without a strategy the configuration's profile would, and this one has
// none.
TEST_F(RSCWizardTest, TheMeasurePagesPredictTheChartByTheStrategysProfile)
{
    chart({{0, 0, 0, 0}, {100, 0, 0, 0}, {0, 100, 0, 0}});
    const std::string path = (m_dir / "chart.txt").string();
    const auto wizard = makeWizard(true);
    const auto strategy = boost::dynamic_pointer_cast<StrategyModel>(wizard->wizardData()->strategy());
    ASSERT_TRUE(strategy);
    const auto profile = strategy->effectiveProfile();
    ASSERT_TRUE(profile);
    wizard->wizardData()->chartFileChanged(path);
    ASSERT_TRUE(wizard->wizardData()->measureParams()->model());
    EXPECT_TRUE(predictsAsProfile(wizard->wizardData()->measureParams()->patchPrediction(), profile));

    ASSERT_FALSE(configuration("WS-1", 1)->profile());
    const auto without = makeWizard(false);
    without->wizardData()->chartFileChanged(path);
    EXPECT_FALSE(without->wizardData()->measureParams()->patchPrediction());
}

TEST_F(RSCWizardTest, ChartWithoutFileRemovesTheIterationResultStep)
{
    const auto wizard = makeWizard(true);
    const int steps = wizard->refineCyclesGroup()->stepCount();
    wizard->wizardData()->chartFileChanged(std::string());
    EXPECT_EQ(wizard->refineCyclesGroup()->stepCount(), steps);
    EXPECT_FALSE(wizard->wizardData()->measureParams()->model());
    EXPECT_TRUE(wizard->keepPageOnHistoryJump(213));
    EXPECT_FALSE(wizard->keepPageOnHistoryJump(2));
}

TEST_F(RSCWizardTest, StrategiesFitAConfigurationByProfileAndInkSet)
{
    // WS-1 2 gets the ink set of "Proof Paper", the profile of the digital
    // strategy "Offset Simulation".
    const int proofSet = TIDB_StandardizeInkSetNumber(findProfile("Proof Paper")->inkSetNumber());
    std::ifstream in(m_dir / "cms" / "dfe" / "frontend.ini");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string from = "[configuration WS-1 2]\ninkset = 2";
    text.replace(text.find(from), from.size(), "[configuration WS-1 2]\ninkset = " + std::to_string(proofSet));
    std::ofstream(m_dir / "cms" / "dfe" / "frontend.ini") << text;
    openFrontEnd();
    // clang-format off
    const struct { const char* strategy; int cms; bool usable; } cases[] = {
        {"Offset Simulation", 2, true},
        {"Offset Simulation", 1, false},
        {"Offset to Proof", 2, false},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(isStrategyUsableForConfiguration(findStrategyByName(c.strategy), configuration("WS-1", c.cms)),
                  c.usable)
            << c.strategy << " " << c.cms;
    EXPECT_FALSE(isStrategyUsableForConfiguration(nullptr, configuration("WS-1", 2)));
    EXPECT_FALSE(isStrategyUsableForConfiguration(findStrategyByName("Offset Simulation"), nullptr));
}

TEST_F(RSCWizardTest, FirstPageListsTheGivenSpotColors)
{
    const auto wizard = makeWizard(false, {spot("Deep Red"), spot("Leaf")});
    wizard->restart();
    auto* page = dynamic_cast<RSCSelectSpotColorsPage*>(wizard->page(0));
    ASSERT_TRUE(page);
    EXPECT_EQ(wizard->currentId(), 0);
    std::vector<std::string> names;
    for (const auto& ink : page->inks())
        names.push_back(ink->inkName());
    EXPECT_EQ(names, (std::vector<std::string>{"Deep Red", "Leaf"}));
    EXPECT_EQ(page->title(), tr("SELECT SPOT COLORS"));
    ASSERT_TRUE(wizard->button(QWizard::NextButton));
    EXPECT_EQ(wizard->button(QWizard::NextButton)->objectName(), "NEXT BUTTON");
    EXPECT_TRUE(dynamic_cast<RSCSelectStrategyAndInkSetPage*>(wizard->page(1)));
    EXPECT_EQ(wizard->stepGroups()[0]->stepAt(0)->pageIdAt(0), 0);
}

TEST_F(RSCWizardTest, ReplayStopsOnAMissingInkOrStrategy)
{
    // clang-format off
    const struct { const char* ink; const char* strategy; bool inksFound; bool strategyFound; } cases[] = {
        {"Deep Red", "Offset to Proof", true, true},
        {"Nowhere", "Missing", false, false},
    };
    // clang-format on
    for (const auto& c : cases) {
        const auto wizard = makeWizard(false);
        auto record = boost::make_shared<ManualRefineSpotColorsRecord>(-1, 3, Keywords::DateTime(2026, 5, 6, 0));
        record->StrategyName = c.strategy;
        auto entry = boost::make_shared<ManualRefineSpotColorRecord>();
        entry->InkBookName = "Spot";
        entry->InkName = c.ink;
        record->SpotColors.push_back(entry);
        wizard->wizardData()->setResumeRecord(record);
        auto* inks = dynamic_cast<RSCSelectSpotColorsPage*>(wizard->page(0));
        auto* strategy = dynamic_cast<RSCSelectStrategyAndInkSetPage*>(wizard->page(1));
        ASSERT_TRUE(inks && strategy);
        EXPECT_EQ(inks->autoAdvanceOnResume(), c.inksFound) << c.ink;
        EXPECT_EQ(strategy->autoAdvanceOnResume(), c.strategyFound) << c.strategy;
        if (!c.inksFound) {
            EXPECT_EQ(inks->errorMessage(), translateReplacingToQString("COULD NOT FIND INK: %1 %2", {"%1", "Spot"},
                                                                        {"%2", c.ink}, std::string()));
            EXPECT_EQ(strategy->errorMessage(), translateReplacingToQString("COULD NOT FIND COLOR STRATEGY: %1",
                                                                            {"%1", c.strategy}, std::string()));
        } else {
            ASSERT_EQ(wizard->wizardData()->inks().size(), 1u);
            EXPECT_EQ(wizard->wizardData()->inks()[0]->inkName(), c.ink);
            EXPECT_EQ(strategy->selectedStrategy(), findStrategyByName(c.strategy));
        }
    }
}

TEST_F(RSCWizardTest, StrategyPageOffersAllThreeLinksAndCreatesAFittingStrategy)
{
    // WS-1 2 prints through a profile, which the new strategy takes.
    const auto press = configuration("WS-1", 2);
    ASSERT_TRUE(press && press->profile());
    const auto wizard = std::make_unique<DigitalPressRefineSpotColorsWizard>(
        nullptr, press, nullptr, std::vector<InkModelPtr>{spot("Deep Red")});
    wizard->setUpRefineSpotColorsPages();
    wizard->show();
    wizard->restart();
    wizard->next();
    ASSERT_EQ(wizard->currentId(), 1);
    auto* page = dynamic_cast<RSCSelectStrategyAndInkSetPage*>(wizard->currentPage());
    ASSERT_TRUE(page);
    for (const char* key : {"CREATE COLOR STRATEGY...", "SHOW COLOR STRATEGY INFO...", "FIND COLOR STRATEGY..."}) {
        auto* link = page->findChild<QLabel*>(QString::fromLatin1(key));
        ASSERT_TRUE(link) << key;
        EXPECT_TRUE(link->isVisible()) << key;
    }

    // The create link asks for a name and selects the new strategy, which
    // fits the press configuration.
    QStringList titles;
    QTimer answerer;
    QObject::connect(&answerer, &QTimer::timeout, [&titles] {
        auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!modal)
            return;
        titles << modal->windowTitle();
        if (auto* name = modal->findChild<QLineEdit*>(QStringLiteral("COLOR STRATEGY NAME"))) {
            name->setText(QStringLiteral("Fresh Press Strategy"));
            modal->accept();
        } else {
            modal->reject();
        }
    });
    answerer.start(20);
    Q_EMIT page->findChild<QLabel*>(QStringLiteral("CREATE COLOR STRATEGY..."))->linkActivated(QString());
    answerer.stop();
    ASSERT_FALSE(titles.isEmpty());
    const auto created = findStrategyByName("Fresh Press Strategy");
    ASSERT_TRUE(created) << titles.join('|').toStdString();
    ASSERT_TRUE(page->selectedStrategy());
    EXPECT_EQ(page->selectedStrategy()->name(), "Fresh Press Strategy");
    ASSERT_TRUE(created->effectiveProfile());
    EXPECT_EQ(created->effectiveProfile()->name(), press->profile()->name());
}

} // namespace
