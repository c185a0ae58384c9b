/*
 * Drives recalibration sessions through the loop of chart, measurement and statistics, with
 * measure() taking the place of the instrument at a chosen ink strength. A chart from
 * generateChart stays current until processMeasurements takes its measured copy, which completes a
 * cycle. Statistics, highlights, channel figures and reports then read the processed cycles, and
 * the next chart prints through the correction learnt so far. Further tests cover creating
 * sessions, tolerances, saving the refinement and the wizard's own record of cycles. The
 * relinearisation tests follow a separate path from a wedge to curves, a verdict and advice texts.
 */
#include "Proofers/ProoferRecalibrationSession.h"

#include "Proofers/tests/RecalibrationFixture.h"

#include "AppServices/Progress.h"
#include "AppServices/TextLookup.h"
#include "Models/ColorLibraryContext.h"

#include "Imported/HueCoreShared/ProcessColours.h"
#include "Imported/HueCoreShared/ProcessProfiles.h"
#include "Imported/HueCoreShared/ProcessRefinement.h"
#include "Imported/HueDeviceRegistryUi_RecalShared/RecalSetup.h"
#include "Imported/HueKernelShared/Cgats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

using RefinementTest::makeProofer;

// A proofer whose inks print weaker than its profile says: what a
// recalibration must correct.
class ProoferRecalibrationSessionTest : public RecalibrationTest::RecalibrationFixture
{
protected:
    // Each call builds a new session on a new proofer with default tolerances, so two sessions in
    // one test share no cycles. The default of 30 patches is the number that the tests expect
    // again in charts, statistics and histories.
    boost::shared_ptr<ProoferRecalibrationSession> wizardSession(int patches = 30)
    {
        return ProoferRecalibrationSession::createForWizard(makeProofer([](auto&) {}), CAndRTolerances(), patches,
                                                            true);
    }
};

// All three factories get the same proofer without a profile. A null error in the table means that
// creation must succeed, which holds for the linearisation session alone.
TEST_F(ProoferRecalibrationSessionTest, SessionsWithoutProfileFailExceptForLinearization)
{
    const auto proofer = makeProofer([](auto& c) { c.profile = ""; });
    // clang-format off
    const struct { int mode; const char* error; } cases[] = {
        {ProoferRecalibrationSession::WizardSession, "Cannot recalibrate proofer without profile"},
        {ProoferRecalibrationSession::InlineSession, "Cannot recalibrate proofer without profile"},
        {ProoferRecalibrationSession::LinearizationSession, nullptr},
    };
    // clang-format on
    for (const auto& c : cases) {
        try {
            if (c.mode == ProoferRecalibrationSession::LinearizationSession)
                ProoferRecalibrationSession::createForLinearization(proofer, CAndRTolerances(), {3.0, 3.0}, 20);
            else if (c.mode == ProoferRecalibrationSession::InlineSession)
                ProoferRecalibrationSession::createForInline(proofer, CAndRTolerances(), true, true);
            else
                ProoferRecalibrationSession::createForWizard(proofer, CAndRTolerances(), 20, true);
            // Reached when the factory did not throw, which is right only for the row without an
            // error text.
            EXPECT_FALSE(c.error) << c.mode;
        } catch (const std::runtime_error& e) {
            // An exception in the row that expects none ends the test here and shows the message.
            ASSERT_TRUE(c.error) << c.mode << ": " << e.what();
            EXPECT_STREQ(e.what(), c.error);
        }
    }
}

// An impossible limit is refused in two ways: the factory throws, while setTolerances on an
// existing session returns false and leaves it to the caller to notice.
TEST_F(ProoferRecalibrationSessionTest, RefusesThresholdsThatCannotBe)
{
    CAndRTolerances bad;
    bad.maximumDE = -1.0;
    try {
        ProoferRecalibrationSession::createForWizard(makeProofer([](auto&) {}), bad, 20, true);
        // Without this line a factory that accepted the negative limit would pass unnoticed,
        // because the catch block would simply not run.
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Could not set recalibration thresholds");
    }
    auto session = wizardSession();
    EXPECT_FALSE(session->setTolerances(bad));
    CAndRTolerances good;
    good.averageDE = 1.5;
    EXPECT_TRUE(session->setTolerances(good));
    EXPECT_EQ(session->tolerances().averageDE, 1.5);
}

TEST_F(ProoferRecalibrationSessionTest, GeneratedChartIsKeptUntilProcessed)
{
    auto session = wizardSession();
    Progress first, second;
    const TCgats* chart = session->generateChart(&first);
    ASSERT_TRUE(chart);
    EXPECT_EQ(chart->GetNrSamples(0), 30);
    EXPECT_EQ(chart->GetNrProcessColors(0), 6);
    // The same pointer comes back because the first chart has not been processed yet. The second
    // progress still has to reach 100, although no new chart is made, so that a display waiting on
    // it finishes.
    EXPECT_EQ(session->generateChart(&second), chart);
    EXPECT_EQ(second.value(), 100.0);
    EXPECT_EQ(session->processedCount(), 0);
    // Nothing measured yet: a zero record.
    const auto none = session->statistics(0, true);
    EXPECT_EQ(none->patchCount, 0);
    EXPECT_FALSE(none->allOnTarget);
}

TEST_F(ProoferRecalibrationSessionTest, ProgressShowsTheLibrarysStatusAndCancelsItOnce)
{
    auto session = wizardSession();
    Progress progress;
    ASSERT_TRUE(session->generateChart(&progress));
    EXPECT_EQ(progress.text(), localizeKey("GENERATING CHART"));
    EXPECT_EQ(progress.value(), 100.0);

    // A cancelled progress stops the next library call.
    Progress cancelled;
    cancelled.cancel();
    const TCgats m = measure(*session->generateChart(nullptr), 0.8);
    // The exception does not mean that nothing happened: the measurements are recorded first, then
    // the cancelled progress stops the work on the next chart. A caller that catches it finds the
    // cycle counted.
    EXPECT_THROW(session->processMeasurements(&m, &cancelled), std::runtime_error);
    // The measurements were taken; only the next chart was stopped.
    EXPECT_EQ(session->processedCount(), 1);
    EXPECT_EQ(session->statistics(0, true)->patchCount, 30);
    auto other = wizardSession();
    // A session that has no cycle yet is stopped by the same cancelled progress, already at its
    // first chart.
    EXPECT_THROW(other->generateChart(&cancelled), std::runtime_error);
    // Cancelling belongs to the Progress object and not to the session, so the session that was
    // stopped above works again with a new one.
    Progress fresh;
    EXPECT_TRUE(session->generateChart(&fresh)) << "a later operation runs again";
}

TEST_F(ProoferRecalibrationSessionTest, ProfileReadingIsOnTargetAndDriftIsReportedAndReduced)
{
    auto session = wizardSession();
    Progress progress;
    // The proofer as its profile says: every metric on target.
    auto exact = wizardSession();
    // The chart belongs to a second session, so this perfect reading adds no cycle to the one that
    // is checked for drift below.
    const TCgats* chart = exact->generateChart(&progress);
    const TCgats asProfiled = measure(*chart, 1.0);
    exact->processMeasurements(&asProfiled, &progress);
    const auto onTarget = exact->statistics(0, true);
    EXPECT_TRUE(onTarget->allOnTarget);
    EXPECT_LT(onTarget->values[0], 0.5);

    // Inks at 80 % strength: the check reports the deviation.
    const TCgats check = measure(*session->generateChart(&progress), 0.8);
    session->processMeasurements(&check, &progress);
    EXPECT_EQ(session->processedCount(), 1);
    // Copied out of the returned record, since its figures are compared again after another cycle
    // has been processed and the statistics refreshed.
    const auto first = *session->statistics(0, true);
    EXPECT_EQ(first.cycle, 0);
    EXPECT_EQ(first.patchCount, 30);
    EXPECT_FALSE(first.allOnTarget);
    // Index 0 is the average deviation, the figure that the report test finds as AVERAGE_DE. In
    // onTarget, index 2 stands for the paper and 3 for the solids.
    EXPECT_GT(first.values[0], 2.0);
    EXPECT_GE(first.values[1], first.values[0]);
    EXPECT_FALSE(first.onTarget[3]) << "solids of weaker inks change hue and chroma";
    EXPECT_TRUE(first.onTarget[2]) << "the paper prints as profiled";

    std::set<unsigned> above, worst, substrate, primaries, greys, maximum;
    // The sets receive patch indices of the chart. Patch 0 is the bare paper and patches 1 to 6
    // are the solids of the six inks, an order that code reading the chart by index relies on.
    EXPECT_EQ(session->highlights(false, above, worst, substrate, primaries, greys, maximum, -1), 30);
    EXPECT_EQ(substrate, (std::set<unsigned>{0}));
    EXPECT_EQ(primaries, (std::set<unsigned>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(greys.size(), 3u);
    EXPECT_EQ(maximum.size(), 1u);
    EXPECT_EQ(worst.size(), 3u);
    std::vector<double> maxima, averages;
    session->channels(-1, &maxima, &averages);
    // One entry per ink, whatever the number of patches. Within an ink the maximum can never be
    // below the average.
    ASSERT_EQ(maxima.size(), 6u);
    for (std::size_t k = 0; k < 6; ++k)
        EXPECT_GE(maxima[k], averages[k]);

    // The next chart prints through what was learnt: the same drift now
    // lands closer to the profile.
    const TCgats recalibrated = measure(*session->generateChart(&progress), 0.8);
    session->processMeasurements(&recalibrated, &progress);
    const auto second = *session->statistics(1, true);
    // Cycles count from 0, so the second processed chart is cycle 1.
    EXPECT_EQ(second.cycle, 1);
    EXPECT_LT(second.values[0], first.values[0]);

    // One history per patch, and in it one step per processed cycle: 30 histories with two steps
    // each after the check and one recalibration.
    const auto histories = session->sampleHistories();
    ASSERT_EQ(histories.size(), 30u);
    EXPECT_EQ(histories[0].steps.size(), 2u);
    // Patch 1 is the solid of the first ink. Library values run the other way round from ink
    // amounts, so the full ink is the 0 and the five unused inks are the 1s.
    EXPECT_EQ(histories[1].channels, (std::vector<double>{0, 1, 1, 1, 1, 1})) << "library values: 1 is no ink";
}

// Every measured cycle leaves its report in the check-and-recalibrate log
// folder: what was printed, promised and measured, and the cycle's figures
// against the tolerances.
TEST_F(ProoferRecalibrationSessionTest, EachMeasuredCycleWritesItsReportIntoTheLogFolder)
{
    const std::filesystem::path folder = m_dir / "logs" / "checkandrecalibrate";
    std::filesystem::create_directories(folder);
    // The folder must be made known before measurements are processed, because each report is
    // written during processMeasurements. A return value of 0 means success.
    ASSERT_EQ(TRECAL_Setup(folder.c_str()), 0);
    auto session = wizardSession();
    Progress progress;
    std::vector<double> averages;
    for (int cycle = 0; cycle < 2; ++cycle) {
        const TCgats measured = measure(*session->generateChart(&progress), 0.8);
        session->processMeasurements(&measured, &progress);
        // Kept so that the figure in each file can be compared with what the session itself
        // reported for that cycle.
        averages.push_back(session->statistics(cycle, true)->values[0]);
    }
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // Directory iteration has no defined order. After sorting, the check comes before cycle 2
    // where the text in front is equal, because "Ch" sorts before "Cy".
    std::sort(names.begin(), names.end());
    ASSERT_EQ(names.size(), 2u);
    // The check's report is named as the wizard names it; later cycles
    // by their number.
    const char* const endings[] = {" Check.txt", " Cycle 2.txt"};
    for (int cycle = 0; cycle < 2; ++cycle) {
        const std::string& name = names[std::size_t(cycle)];
        // Searching backwards from position 0 can match only at the very start, so this tests the
        // prefix and lets other text stand between it and the ending.
        EXPECT_EQ(name.rfind("Proofer One ", 0), 0u) << name;
        const std::string ending = endings[cycle];
        // Must stop the test on a short name, since the subtraction in the next line is unsigned
        // and would wrap round to a huge position.
        ASSERT_GE(name.size(), ending.size()) << name;
        EXPECT_EQ(name.substr(name.size() - ending.size()), ending) << name;
        std::ifstream in(folder / name);
        std::stringstream text;
        text << in.rdbuf();
        const std::string report = text.str();
        // The report numbers cycles from 1 while the session counts from 0, so cycle 0 is written
        // as CYCLE 1.
        EXPECT_NE(report.find("\nCYCLE " + std::to_string(cycle + 1) + "\n"), std::string::npos) << report;
        EXPECT_NE(report.find("\nPROOFER \"Proofer One\"\n"), std::string::npos) << report;
        EXPECT_NE(report.find("\nNUMBER_OF_SETS 30\n"), std::string::npos) << report;
        char average[32];
        // The text stops after the word limit and leaves the quote open, so the average is
        // compared to six decimals but the tolerance printed behind it is not.
        std::snprintf(average, sizeof average, "\nAVERAGE_DE \"%.6f limit", averages[std::size_t(cycle)]);
        EXPECT_NE(report.find(average), std::string::npos) << average << "\n" << report;
        // Holds for the second report too: one recalibration brings the drift closer to the
        // profile but not yet within the default tolerances.
        EXPECT_NE(report.find("\nWITHIN_TOLERANCES \"no\"\n"), std::string::npos) << report;
        EXPECT_NE(report.find("LAB_L LAB_A LAB_B REFERENCE_L REFERENCE_A REFERENCE_B DELTA_E"), std::string::npos);
    }
}

TEST_F(ProoferRecalibrationSessionTest, StatisticsStayCachedUntilRefreshedOrProcessed)
{
    auto session = wizardSession();
    Progress progress;
    // Two cycles are needed, because the cache can only be told from a fresh reading when another
    // cycle could be asked for.
    for (double strength : {0.8, 0.9}) {
        const TCgats m = measure(*session->generateChart(&progress), strength);
        session->processMeasurements(&m, &progress);
    }
    const auto cycle0 = session->statistics(0, true);
    // With false the cached record comes back whatever cycle is named: cycle 1 is asked for, but
    // the record of cycle 0 is returned. Passing true makes the session read cycle 1. A caller
    // that needs a certain cycle must therefore pass true or use cycleStatistics.
    EXPECT_EQ(session->statistics(1, false), cycle0);
    EXPECT_EQ(session->statistics(1, false)->cycle, 0);
    EXPECT_EQ(session->statistics(1, true)->cycle, 1);
    session->setTolerances(CAndRTolerances());
    EXPECT_NE(session->statistics(0, false), cycle0);
    // The views' reading by cycle always gives that cycle.
    EXPECT_EQ(session->cycleStatistics(0, false)->cycle, 0);
    // Here -1 means the latest cycle, which is 1 after two readings. A cycle past the end gives a
    // null pointer and no exception, so callers have to test the result.
    EXPECT_EQ(session->cycleStatistics(-1, false)->cycle, 1);
    EXPECT_EQ(session->cycleStatistics(2, false), nullptr);
}

TEST_F(ProoferRecalibrationSessionTest, WizardDataRecordsEachCycleOfTheSession)
{
    CRWizardData data(nullptr, CRWizardData::ExplorerMode);
    // Without a session there is nothing to refresh, and the call must cope with that and leave
    // the list empty.
    data.refreshCycleStatistics(-1);
    EXPECT_TRUE(data.cycleStatistics.empty()) << "nothing recorded yet";
    auto session = wizardSession();
    data.setRecalibration(session);
    Progress progress;
    for (double strength : {0.8, 0.8}) {
        const TCgats m = measure(*session->generateChart(&progress), strength);
        session->processMeasurements(&m, &progress);
        // Processing alone does not fill the wizard's list. recordCycle follows each
        // processMeasurements and appends that cycle, so two rounds give two entries and a
        // currentCycle of 1.
        data.recordCycle();
    }
    ASSERT_EQ(data.cycleStatistics.size(), 2u);
    EXPECT_EQ(data.currentCycle, 1);
    EXPECT_EQ(data.cycleStatistics[0].cycle, 0);
    EXPECT_EQ(data.cycleStatistics[1].cycle, 1);
    EXPECT_LT(data.cycleStatistics[1].values[0], data.cycleStatistics[0].values[0]);
    // Looser tolerances judge the recorded cycle again.
    CAndRTolerances loose;
    for (double* limit : {&loose.averageDE, &loose.maximumDE, &loose.substrateDE, &loose.primariesDE, &loose.greyDE})
        *limit = 100.0;
    // The recorded entries are copies. New tolerances on the session do not touch them, so entry 0
    // stays off target until refreshCycleStatistics(0) judges it against the limit of 100.
    session->setTolerances(loose);
    EXPECT_FALSE(data.cycleStatistics[0].allOnTarget);
    data.refreshCycleStatistics(0);
    EXPECT_TRUE(data.cycleStatistics[0].allOnTarget);
    // An index beyond the recorded cycles is ignored and must not add entries: the list keeps its
    // size of two.
    data.refreshCycleStatistics(5);
    EXPECT_EQ(data.cycleStatistics.size(), 2u);
}

// The same session is finalised four times, so a successful save does not end it, and the refused
// names come after two good ones. Both refusals have to be exceptions, with revert set as well as
// without.
TEST_F(ProoferRecalibrationSessionTest, SavesTheRefinementUnderABareNameOnly)
{
    auto session = wizardSession();
    Progress progress;
    const TCgats m = measure(*session->generateChart(&progress), 0.8);
    session->processMeasurements(&m, &progress);
    // clang-format off
    const struct { const char* name; bool revert; bool saved; } cases[] = {
        {"Proofer One 1", false, true},
        {"Proofer One 2", true, true},
        {"../outside", false, false},
        {"", true, false},
    };
    // clang-format on
    for (const auto& c : cases) {
        bool threw = false;
        try {
            session->finalize(c.name, &progress, c.revert, false);
        } catch (const std::runtime_error&) {
            threw = true;
        }
        EXPECT_EQ(threw, !c.saved) << c.name;
        if (c.saved) {
            // Opening the refinement by name through the library proves that it was really stored.
            // The returned object belongs to the caller, hence the kill two lines below.
            TProcRefinement* saved = TCMS_ProcRefinementDBNew(colorLibrary(), c.name);
            EXPECT_TRUE(saved) << c.name;
            TCMS_ProcRefinementKill(saved);
        }
    }
    // Refinements lie in cms/refinements, so joining "../outside" to that folder would end at
    // cms/outside.ini. The refusal must leave no file there.
    EXPECT_FALSE(std::filesystem::exists(m_dir / "cms" / "outside.ini"));
}

// The ranking does not follow the numbers: 0 wins over 1 and 3, 3 wins over 4, 4 over 2, and 2
// over 1. So {1, 4, 3} gives 3 but {2, 4} gives 4, and neither the largest nor the smallest state
// would do. The position in the list does not matter, and an empty list counts as on target with
// 1.
TEST_F(ProoferRecalibrationSessionTest, VerdictRanksDensityOverHueOverCorrected)
{
    // clang-format off
    const struct { std::vector<int> states; int verdict; } cases[] = {
        {{}, 1}, {{1, 1}, 1}, {{1, 2}, 2}, {{1, 4, 3}, 3}, {{3, 4}, 3}, {{2, 4}, 4}, {{4, 2}, 4},
        {{1, 0, 3}, 0}, {{3, 0}, 0},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(crRelinearizationVerdict(c.states), c.verdict) << ::testing::PrintToString(c.states);
}

// The advice flag adds the sentence about continuing to verdicts 1 and 2. Verdict 4 brings its
// steps even without advice. Verdict 5, about the paper, is not among the results of the ranking
// test above, and 0 yields the text for an invalid recommendation.
TEST_F(ProoferRecalibrationSessionTest, RecommendationTextsPerVerdict)
{
    // The expected texts go through the same lookup as the real ones, so the test does not depend
    // on the language. Each sentence is its own key, and only the numbering and line breaks are
    // spelled out here.
    const auto tr = [](const char* k) { return localizeKey(k); };
    const std::string cont = "\n\n" + tr("YOU SHOULD CONTINUE WITH RECALIBRATION.");
    const std::string please = "\n\n" + tr("PLEASE EXIT THE WIZARD AND TAKE THE FOLLOWING STEPS: ") + "\n";
    const std::string should = "\n\n" + tr("YOU SHOULD EXIT THE WIZARD AND TAKE THE FOLLOWING STEPS: ") + "\n";
    const std::string density = tr("COULD NOT ACHIEVE THE REQUIRED DENSITY FOR ONE OR MORE SOLIDS.") + please + "1) "
                                + tr("CHECK INK LEVELS.") + "\n2) " + tr("PERFORM A NOZZLE CHECK.") + "\n3) "
                                + tr("CHECK THE EXPIRATION DATE OF THE INKS ON THE PROOFER.") + "\n4) "
                                + tr("ENSURE THAT THE PROOFER IS IN A ROOM WITH CONSTANT TEMPERATURE AND HUMIDITY.")
                                + "\n";
    // clang-format off
    const struct { int verdict; bool advice; std::string text; } cases[] = {
        {1, false, tr("ALL CHANNELS WERE ON TARGET.") + "\n" + tr("HOWEVER THE DIFFERENCES CAN STILL BE REDUCED.")},
        {1, true, tr("ALL CHANNELS WERE ON TARGET.") + "\n" + tr("HOWEVER THE DIFFERENCES CAN STILL BE REDUCED.") + cont},
        {2, false, tr("ONE OR MORE CHANNELS WERE NOT ON TARGET.")},
        {2, true, tr("ONE OR MORE CHANNELS WERE NOT ON TARGET.") + cont},
        {3, true, density},
        {4, false, tr("THE HUE IS WRONG FOR ONE OR MORE INKS.") + should + "1) " + tr("CONTACT YOUR INK VENDOR.")},
        {5, true, tr("MEASUREMENT FOR SUBSTRATE IS NOT WITHIN TOLERANCE.") + please + "1) "
                  + tr("CHECK THAT THE CORRECT PAPER IS LOADED.") + "\n2) "
                  + tr("MANUALLY REMEASURE TO ENSURE THERE IS NO SPECTROPHOTOMETER ERROR.") + "\n3) "
                  + tr("CONTACT YOUR SUBSTRATE VENDOR.")},
        {0, true, tr("INVALID RECOMMENDATION")},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(crRecommendation(c.verdict, c.advice), c.text) << c.verdict << ' ' << c.advice;
}

TEST_F(ProoferRecalibrationSessionTest, LinearizationCurvesInvertTheMeasuredWedge)
{
    auto session =
        ProoferRecalibrationSession::createForWizard(makeProofer([](auto&) {}), CAndRTolerances(), 20, false);
    const TCgats* wedge = session->createRelinearizationChart(5);
    ASSERT_TRUE(wedge);
    // One patch of bare paper is shared by all inks, so five steps need only four patches of each
    // ink's own: 1 + 6 * 4 = 25.
    EXPECT_EQ(wedge->GetNrSamples(0), 1 + 6 * 4);
    const TCgats measured = measure(*wedge, 1.0);
    // The list holds one reduction per ink. With six zeros no solid is lowered, which is why each
    // curve below has to end at 100.
    ASSERT_TRUE(session->setRelinearizationCurves(&measured, {0, 0, 0, 0, 0, 0}, true));
    const auto curves = session->relinearizationCurves();
    ASSERT_EQ(curves.size(), 6u);
    for (const auto& c : curves) {
        // One point for each whole percent from 0 to 100, both ends included.
        ASSERT_EQ(c.size(), 101u);
        EXPECT_NEAR(c.front(), 0.0, 1e-9);
        EXPECT_NEAR(c.back(), 100.0, 1e-9);
        // A curve must never fall, or a darker tone would be printed with less ink than a lighter
        // one.
        for (std::size_t i = 1; i < c.size(); ++i)
            EXPECT_GE(c[i], c[i - 1]);
    }
    // A reduction lowers the solid.
    ASSERT_TRUE(session->setRelinearizationCurves(&measured, {20, 0, 0, 0, 0, 0}, true));
    // Only the first ink got a reduction, of 20, so its curve must now end below 100.
    EXPECT_LT(session->relinearizationCurves()[0].back(), 100.0);
    // Setting curves again moves the previous ones to the old set. The local variable is a copy
    // taken before the second call and so still holds the first result.
    EXPECT_EQ(session->oldRelinearizationCurves(), curves);
    EXPECT_EQ(session->relinearizationChannelStates(), std::vector<int>(6, 1));
    // Six channels in state 1 give verdict 1, and with that the session may continue.
    EXPECT_EQ(session->relinearizationVerdict(), 1);
    EXPECT_TRUE(session->shouldContinue());
    // A chart of another size is refused.
    const TCgats other = measure(*wizardSession()->generateChart(nullptr), 1.0);
    EXPECT_FALSE(session->setRelinearizationCurves(&other, {}, true));
}

} // namespace
