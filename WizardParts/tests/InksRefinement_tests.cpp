/*
 * Drives the refinement engine through whole cycles on a simulated proofer: make builds an engine
 * for named inks, measure yields readings for its current chart, and processMeasurements takes
 * them, updates the entries and prepares the next chart. The engine keeps one library state for
 * the start and one more per processed iteration; undo, restoring from stored states and the round
 * trip through files all rest on that list. Further tests cover ink masks, pausing, error texts
 * and the report. The last group checks the model of a single solid ink, which holds initial,
 * applied and current values side by side.
 */
#include "WizardParts/InkRefinementHolder.h"
#include "WizardParts/InkRefinementModel.h"
#include "WizardParts/InksRefinement.h"
#include "WizardParts/tests/RefinementFixture.h"

#include "AppServices/Progress.h"
#include "Imported/HueCoreShared/InkRefinement.h"
#include "Imported/HueCoreShared/StrategyInks.h"
#include "Imported/HueCoreShared/TintRefinement.h"
#include "Imported/HueMeasureUiShared/MeasureController.h"
#include "Models/ColorLibraryContext.h"
#include "Models/StrategyModel.h"
#include "Models/VariationChartSettings.h"

#include <boost/make_shared.hpp>

#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

using RefinementTest::RefinementModelTest;
using RefinementTest::TestWizardModel;

using InksRefinementTest = RefinementTest::SimulatedProoferTest;

// The two request states are shown as the state they lead to: a requested pause already reads as
// paused, a requested resume as could be improved. Numbers outside the known states give an empty
// text instead of failing.
TEST(InkRefinementStateTextTest, NamesEveryState)
{
    // clang-format off
    const struct { int state; const char* text; } cases[] = {
        {OnTarget, "ON TARGET"}, {CouldBeImproved, "COULD BE IMPROVED"},
        {CouldNotImproveFurther, "COULD NOT IMPROVE FURTHER"}, {Paused, "PAUSED"},
        {PauseRequested, "PAUSED"}, {ResumeRequested, "COULD BE IMPROVED"}, {6, ""}, {-1, ""},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(inkRefinementStateText(c.state), c.text) << c.state;
}

TEST_F(InksRefinementTest, StartsWithOneGroupOfPatchesPerInkInEntryOrder)
{
    const auto refinement = make(TintRefinementKind, {"Deep Red", "Sky Blue"}, 10);
    EXPECT_EQ(refinement->kind(), TintRefinementKind);
    EXPECT_EQ(refinement->iterationCount(), 0u);
    EXPECT_EQ(refinement->nrChannels(), m_strategy->numProfileInks());
    ASSERT_EQ(refinement->entryCount(), 2);
    // The list already holds the starting state, so its size is always the iteration count plus
    // one. Only the list that belongs to the engine's kind is filled; the other one stays empty.
    EXPECT_EQ(refinement->tintRefinements().size(), 1u);
    EXPECT_TRUE(refinement->spotColorRefinements().empty());
    const auto chart = refinement->chart();
    ASSERT_EQ(chart->groupCount(), 2);
    // The last argument of make limits the whole chart, not each ink: two inks together get at
    // most 10 patches.
    EXPECT_LE(chart->patchCount(), 10);
    int previousEntry = 0;
    for (int i = 0; i < chart->patchCount(); ++i) {
        const RefinementPatch& patch = chart->patch(i);
        // Patches of one ink stand together and follow the order of the entries, so the entry
        // index never falls along the chart.
        EXPECT_GE(patch.entryIndex, previousEntry);
        previousEntry = patch.entryIndex;
        // Patch and group refer to each other. Looking up the patch's group at its own position in
        // that group must lead back to the same patch index.
        EXPECT_EQ(chart->group(patch.group)[std::size_t(patch.indexInGroup)], i);
        EXPECT_TRUE(patch.measuredLab.unset);
        EXPECT_FALSE(patch.predictedLab.unset);
        EXPECT_EQ(patch.values.values.size(), std::size_t(refinement->nrChannels()));
    }
    for (int e = 0; e < 2; ++e) {
        const InkRefinementEntry& entry = refinement->entry(e);
        EXPECT_EQ(entry.state, CouldBeImproved);
        EXPECT_EQ(entry.owner, refinement.get());
        EXPECT_TRUE(entry.history.empty());
        EXPECT_TRUE(entry.firstLab.unset);
        // The first patch of the group is the start recipe, turned back from
        // the library's inverted values.
        const RefinementPatch& first = chart->patch(chart->group(e).front());
        for (std::size_t c = 0; c < first.values.values.size(); ++c)
            EXPECT_NEAR(first.values.values[c], entry.startValues.values[c], 1e-9);
    }
    // Before the first measurement there is no average, and -1.0 says so; 0.0 would read as a
    // perfect match.
    EXPECT_DOUBLE_EQ(refinement->averageDeltaE(0), -1.0);
    // Nothing to undo before the first iteration.
    refinement->undoLastIteration();
    EXPECT_EQ(refinement->iterationCount(), 0u);
    EXPECT_EQ(refinement->chart()->patchCount(), chart->patchCount());
}

TEST_F(InksRefinementTest, ConvergesOnTheDriftedProofer)
{
    // Sky Blue lies outside the proofer's gamut, the others inside.
    m_model.setOutOfGamutThreshold(2.0);
    const std::vector<std::string> names = {"Deep Red", "Sky Blue", "Graded Grey"};
    const auto refinement = make(TintRefinementKind, names, 21, 1.5);
    std::vector<double> averages;
    // An empty chart means that no ink needs further patches, which ends the run early. The limit
    // of 10 keeps the loop finite should the refinement not settle.
    for (int iteration = 0; iteration < 10 && refinement->chart()->patchCount() > 0; ++iteration) {
        Progress progress;
        refinement->processMeasurements(measure(*refinement), &progress);
        averages.push_back(refinement->averageDeltaE(unsigned(iteration)));
    }
    ASSERT_GE(averages.size(), 4u);
    // The average may stand still but must not rise from one iteration to the next; 1e-9 only
    // allows for rounding.
    for (std::size_t i = 1; i < averages.size(); ++i)
        EXPECT_LE(averages[i], averages[i - 1] + 1e-9) << i;
    // The first reading shows the drift; the refinement removes it.
    double firstAverage = 0;
    for (int e = 0; e < refinement->entryCount(); ++e) {
        const InkRefinementEntry& entry = refinement->entry(e);
        SCOPED_TRACE(names[std::size_t(e)]);
        ASSERT_FALSE(entry.firstLab.unset);
        EXPECT_EQ(entry.history.size(), refinement->iterationCount());
        firstAverage += refinement->deltaE(entry.targetLab.values.data(), entry.firstLab.values.data());
        // An ink whose target the proofer cannot reach never gets within the limit. It has to end
        // as not improvable, or the chart would never become empty.
        if (entry.outOfGamut) {
            EXPECT_EQ(entry.state, CouldNotImproveFurther);
            continue;
        }
        // Index 3 is the state after the fourth iteration. It exists because at least four
        // averages were required above and the history has one record per iteration.
        EXPECT_EQ(entry.history[3].state, OnTarget);
        EXPECT_EQ(entry.state, OnTarget);
        EXPECT_LE(refinement->deltaE(entry.targetLab.values.data(), entry.lastLab.values.data()), 1.5);
    }
    EXPECT_TRUE(refinement->entry(1).outOfGamut);
    EXPECT_FALSE(refinement->entry(0).outOfGamut);
    firstAverage /= refinement->entryCount();
    // The first readings must be clearly off, over 3.0 on average, so that the comparison after it
    // means something. With a first average of 4.0, the last one would have to be below 2.0.
    EXPECT_GT(firstAverage, 3.0);
    EXPECT_LT(averages.back(), firstAverage / 2);
    // Every ink is done: the next chart is empty.
    EXPECT_EQ(refinement->chart()->patchCount(), 0);
}

TEST_F(InksRefinementTest, RefusesTooFewMeasurementsAndKeepsItsState)
{
    const auto refinement = make(TintRefinementKind, {"Deep Red"});
    std::vector<double> labs = measure(*refinement);
    // Readings are a flat list of three Lab numbers per patch, so cutting three numbers takes away
    // exactly one patch.
    labs.resize(labs.size() - 3);
    Progress progress;
    // The refusal must come before anything is stored: afterwards the count is still 0 and the
    // list holds nothing but the starting state, so the caller can measure again and retry.
    EXPECT_THROW(refinement->processMeasurements(labs, &progress), std::runtime_error);
    EXPECT_EQ(refinement->iterationCount(), 0u);
    EXPECT_EQ(refinement->tintRefinements().size(), 1u);
}

TEST_F(InksRefinementTest, UndoReturnsToTheStateBeforeTheIteration)
{
    const auto refinement = make(TintRefinementKind, {"Deep Red", "Sky Blue"});
    const int patches = refinement->chart()->patchCount();
    Progress progress;
    refinement->processMeasurements(measure(*refinement), &progress);
    ASSERT_EQ(refinement->iterationCount(), 1u);
    EXPECT_GE(refinement->averageDeltaE(0), 0.0);
    // The starting state and the one made by the iteration. Undo drops the second, and chart,
    // entry states and histories must again match what the first one describes.
    EXPECT_EQ(refinement->tintRefinements().size(), 2u);
    refinement->undoLastIteration();
    EXPECT_EQ(refinement->iterationCount(), 0u);
    EXPECT_EQ(refinement->tintRefinements().size(), 1u);
    EXPECT_EQ(refinement->chart()->patchCount(), patches);
    for (int e = 0; e < refinement->entryCount(); ++e) {
        EXPECT_EQ(refinement->entry(e).state, CouldBeImproved);
        EXPECT_TRUE(refinement->entry(e).history.empty());
    }
}

TEST_F(InksRefinementTest, PausedSpotColourLeavesTheChartUntilResumed)
{
    // The on-target limit of 0.01 is so tight that no ink is finished during the test; changes of
    // state then come from pausing and resuming alone.
    const auto refinement = make(SpotColorRefinementKind, {"Deep Red", "Sky Blue"}, 10, 0.01);
    EXPECT_EQ(refinement->spotColorRefinements().size(), 1u);
    EXPECT_TRUE(refinement->tintRefinements().empty());
    ASSERT_TRUE(refinement->pauseInk(0));
    EXPECT_EQ(refinement->entry(0).state, PauseRequested);
    EXPECT_EQ(inkRefinementStateText(refinement->entry(0).state), "PAUSED");
    // Its patches are on the chart already and are processed once more.
    Progress progress;
    refinement->processMeasurements(measure(*refinement), &progress);
    EXPECT_EQ(refinement->entry(0).state, Paused);
    for (int i = 0; i < refinement->chart()->patchCount(); ++i)
        EXPECT_NE(refinement->chart()->patch(i).entryIndex, 0);
    ASSERT_TRUE(refinement->resumeInk(0));
    EXPECT_EQ(refinement->entry(0).state, ResumeRequested);
    // The resumed ink has no patches on the chart measured here. The request is carried out during
    // processing, and the chart made at the end of it contains the ink again.
    refinement->processMeasurements(measure(*refinement), &progress);
    EXPECT_EQ(refinement->entry(0).state, CouldBeImproved);
    // Charts follow entry order, so once ink 0 is back, the first patch must belong to it.
    EXPECT_EQ(refinement->chart()->patch(0).entryIndex, 0);
    // With two entries, index 5 names no ink. The call answers false and does not throw.
    EXPECT_FALSE(refinement->pauseInk(5));
}

TEST_F(InksRefinementTest, TintPauseOnlyShowsUntilTheNextInfoRead)
{
    const auto refinement = make(TintRefinementKind, {"Deep Red"}, 10, 0.01);
    ASSERT_TRUE(refinement->pauseInk(0));
    EXPECT_EQ(refinement->entry(0).state, PauseRequested);
    Progress progress;
    refinement->processMeasurements(measure(*refinement), &progress);
    // A spot colour would be Paused at this point. For tints the request is noted only in the
    // entry, and the next read of the library's state overwrites it, so the ink is refined on as
    // before.
    EXPECT_EQ(refinement->entry(0).state, CouldBeImproved);
    EXPECT_TRUE(refinement->resumeInk(0));
    EXPECT_EQ(refinement->entry(0).state, ResumeRequested);
}

TEST_F(InksRefinementTest, RestoresStatesAndChartFromTheStoredRefinements)
{
    const auto refinement = make(TintRefinementKind, {"Deep Red", "Sky Blue"});
    Progress progress;
    refinement->processMeasurements(measure(*refinement), &progress);
    const std::vector<double> second = measure(*refinement);
    refinement->processMeasurements(second, &progress);

    const auto stored = refinement->tintRefinements();
    // Three stored states stand for two iterations, since the first is the start. The items have
    // to be given in the same order as for the original engine, because entries and stored results
    // are matched by index.
    InksRefinement restored(m_strategy, items({"Deep Red", "Sky Blue"}), &progress, stored);
    EXPECT_EQ(restored.iterationCount(), 2u);
    // These settings were not passed to the constructor; they are read back from the stored
    // states, so a resumed run keeps the limits it began with.
    EXPECT_EQ(restored.differenceFunction(), 2);
    EXPECT_DOUBLE_EQ(restored.onTargetDeltaE(), 1.5);
    EXPECT_EQ(restored.maxNrPatches(), 20);
    EXPECT_EQ(restored.chart()->patchCount(), refinement->chart()->patchCount());
    for (int e = 0; e < 2; ++e) {
        EXPECT_EQ(restored.entry(e).state, refinement->entry(e).state);
        EXPECT_EQ(restored.entry(e).history.size(), 2u);
        EXPECT_EQ(restored.entry(e).refinedValues.values, refinement->entry(e).refinedValues.values);
        EXPECT_NEAR(restored.averageDeltaE(1), refinement->averageDeltaE(1), 1e-9);
    }

    // A stored iteration is applied as it was: no new refinement state.
    InksRefinement replayed(m_strategy, items({"Deep Red", "Sky Blue"}), &progress,
                            std::vector<boost::shared_ptr<TTintRefinement>>{stored[0], stored[1]});
    // The replayed engine knows the start and one iteration. It gets the second set of readings
    // together with the state that once resulted from them, and so reaches iteration 2 without
    // calculating it anew.
    replayed.applyStoredIteration(second, stored[2]);
    EXPECT_EQ(replayed.iterationCount(), 2u);
    // Shared pointers compare by address: the engine must take over the given state itself, not a
    // copy or a freshly computed one.
    EXPECT_EQ(replayed.tintRefinements()[2], stored[2]);
    EXPECT_EQ(replayed.entry(0).state, refinement->entry(0).state);
}

TEST_F(InksRefinementTest, RefinementFilesKeepTheRunningStateForAResume)
{
    const auto refinement = make(TintRefinementKind, {"Deep Red", "Sky Blue"});
    Progress progress;
    refinement->processMeasurements(measure(*refinement), &progress);
    // Each state goes through its file, as a task record keeps it.
    std::vector<boost::shared_ptr<TTintRefinement>> read;
    int index = 0;
    for (const auto& stored : refinement->tintRefinements()) {
        const std::string path = (m_dir / (std::to_string(index++) + ".txt")).string();
        // The library's write call reports success as 0.
        ASSERT_EQ(TCMS_TintRefinementWriteToFile(stored.get(), path.c_str()), 0);
        int status = 1, detail = 1;
        // The reader returns a raw pointer; adopting it at once into a shared pointer settles who
        // releases it. Status and detail start at 1 so that the failure message does not show a
        // misleading 0 if they are not written.
        read.push_back(adoptTintRefinement(TCMS_TintRefinementReadFromFile(m_library, path.c_str(), &status, &detail)));
        ASSERT_TRUE(read.back()) << status << " line " << detail;
    }
    InksRefinement restored(m_strategy, items({"Deep Red", "Sky Blue"}), &progress, read);
    ASSERT_EQ(restored.iterationCount(), 1u);
    ASSERT_EQ(restored.chart()->patchCount(), refinement->chart()->patchCount());
    // The comparison is exact on purpose. Recipes that lost digits in the file would make the
    // resumed run drift away from the original, which the last checks of this test would also
    // show.
    for (int i = 0; i < restored.chart()->patchCount(); ++i)
        EXPECT_EQ(restored.chart()->patch(i).values.values, refinement->chart()->patch(i).values.values) << i;
    // Both go on alike from the same measurements.
    const std::vector<double> labs = measure(*refinement);
    refinement->processMeasurements(labs, &progress);
    restored.processMeasurements(labs, &progress);
    for (int e = 0; e < 2; ++e) {
        EXPECT_EQ(restored.entry(e).state, refinement->entry(e).state);
        EXPECT_EQ(restored.entry(e).refinedValues.values, refinement->entry(e).refinedValues.values);
    }
}

TEST_F(InksRefinementTest, InkMaskLocksSwitchedOffInksAndUnderSecondCmykPolicyTwoTheInksPastTheFourth)
{
    // clang-format off
    const struct { const char* strategy; int secondPolicy; std::string mask; } cases[] = {
        {"Offset to Proof", 0, "++++++"},
        {"Offset to Proof", 1, "++++++"},
        {"Offset to Proof", 2, "++++--"},
        {"Offset to Proof", 3, "++++++"},
        {"Switched Off",    0, "+-++++"},
        {"Switched Off",    2, "+-++--"},
    };
    // clang-format on
    for (const auto& c : cases) {
        const StrategyModelPtr strategy = findStrategyByName(c.strategy);
        ASSERT_TRUE(strategy) << c.strategy;
        // The policy belongs to the strategy and is set before the engine is built, because the
        // mask is looked up in the engine's very first stored state.
        TCMS_ColTransfSetCMYKPolicy(strategy->handle(), 0, c.secondPolicy, 0.0);
        ASSERT_EQ(strategy->secondaryCmykPolicy(), c.secondPolicy);
        for (int kind : {SpotColorRefinementKind, TintRefinementKind}) {
            Progress progress;
            InksRefinement refinement(kind, strategy, items({"Deep Red"}), &progress, 2, 1.5, 20);
            const std::string path = (m_dir / "mask.txt").string();
            ASSERT_EQ(
                kind == SpotColorRefinementKind
                    ? TCMS_SpotColorRefinementWriteToFile(refinement.spotColorRefinements().front().get(), path.c_str())
                    : TCMS_TintRefinementWriteToFile(refinement.tintRefinements().front().get(), path.c_str()),
                0);
            std::ifstream in(path);
            std::string line, mask;
            // A search for the prefix limited to position 0 only matches at the start of a line.
            // The prefix is five characters long, so the mask itself begins at offset 5.
            while (std::getline(in, line))
                if (line.rfind("mask ", 0) == 0)
                    mask = line.substr(5);
            // Both reasons for a lock add up: a switched off second ink gives "+-++++", policy 2
            // gives "++++--", and together they give "+-++--". The result must be the same for
            // both kinds of refinement.
            EXPECT_EQ(mask, c.mask) << c.strategy << " policy " << c.secondPolicy << " kind " << kind;
            // No test patch moves a locked ink away from the start recipe.
            const auto chart = refinement.chart();
            const ColorValues& start = refinement.entry(0).startValues;
            for (int i = 0; i < chart->patchCount(); ++i)
                for (std::size_t k = 0; k < c.mask.size(); ++k)
                    if (c.mask[k] == '-')
                        EXPECT_NEAR(chart->patch(i).values.values[k], start.values[k], 1e-9)
                            << c.strategy << " patch " << i << " ink " << k;
        }
        // The strategy is used again by later rows of the table, so the policy goes back to 0
        // after each one.
        TCMS_ColTransfSetCMYKPolicy(strategy->handle(), 0, 0, 0.0);
    }
}

TEST_F(InksRefinementTest, FailsWithTheTextsCallersShow)
{
    Progress progress;
    // clang-format off
    const struct { const char* name; std::function<void()> run; const char* text; } cases[] = {
        {"no strategy", [&] { InksRefinement(TintRefinementKind, nullptr, items({"Leaf"}), &progress, 2, 1, 5); },
         "NULL strategy"},
        {"no refinements", [&] { InksRefinement(m_strategy, items({"Leaf"}), &progress,
                                                std::vector<boost::shared_ptr<TTintRefinement>>()); },
         "No refinements"},
        {"unknown kind", [&] { InksRefinement(7, m_strategy, items({"Leaf"}), &progress, 2, 1, 5); },
         "Could not create ink refinement"},
    };
    // clang-format on
    for (const auto& c : cases) {
        // Each row has its own try block, so a row that does not throw is recorded as a failure
        // and the remaining rows still run.
        try {
            c.run();
            ADD_FAILURE() << c.name;
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), c.text) << c.name;
        }
    }
    // The progress is cancelled before the work begins, so the constructor has to give up by
    // throwing; no half-built engine is left. Only the type of the exception is checked, not its
    // text.
    Progress cancelled;
    cancelled.cancel();
    EXPECT_THROW(InksRefinement(TintRefinementKind, m_strategy, items({"Leaf"}), &cancelled, 2, 1, 5),
                 std::runtime_error);
}

TEST_F(InksRefinementTest, InkThatCouldNotImproveFurtherKeepsThatState)
{
    const auto refinement = make(TintRefinementKind, {"Deep Red"});
    const auto stored = refinement->tintRefinements().front();
    // The holder is used directly, without an engine, so that an entry can be given a state the
    // library itself does not report for this ink.
    TintRefinementHolder holder(stored);
    std::vector<InkRefinementEntry> entries(1);
    entries[0].state = CouldNotImproveFurther;
    PatchRecipes recipes;
    Progress progress;
    // The read must respect the state already in the entry. If it took over the library's view, an
    // ink given up earlier would come back as improvable. The preset state also goes into the new
    // history record.
    EXPECT_EQ(holder.getInfo(true, &progress, unsigned(refinement->nrChannels()), recipes, entries), 0);
    EXPECT_EQ(entries[0].state, CouldNotImproveFurther);
    ASSERT_EQ(entries[0].history.size(), 1u);
    EXPECT_EQ(entries[0].history[0].state, CouldNotImproveFurther);
    // The library still refines the ink, so it hands out its patches.
    EXPECT_EQ(recipes.count(0u), 1u);
    // Tint holders cannot pause and say so by doing nothing successfully.
    EXPECT_EQ(holder.pauseRefinement(0), 0);
    EXPECT_EQ(holder.resumeRefinement(0), 0);
    EXPECT_EQ(holder.generateGridCharts(nullptr, nullptr), 0);
    // A copy needs a library refinement of its own; sharing the pointer would let a change through
    // one holder show in the other.
    const auto copy = holder.copy();
    ASSERT_TRUE(copy);
    EXPECT_NE(static_cast<TintRefinementHolder&>(*copy).refinement(), stored);
}

TEST_F(InksRefinementTest, ProgressCallbackAnswersTheCancelOfAnyAncestor)
{
    // The callback answers 0 to go on and 1 to stop. Only the root is cancelled below, so the
    // child it is called with has to look up through its parents.
    Progress root;
    Progress child(&root);
    double seen = -1;
    auto connection = child.connectValueSet([&](double v) { seen = v; });
    EXPECT_EQ(InksRefinement::refinementProgressCallback(&child, 40.0), 0);
    EXPECT_DOUBLE_EQ(seen, 40.0);
    root.cancel();
    EXPECT_EQ(InksRefinement::refinementProgressCallback(&child, 50.0), 1);
}

TEST_F(InksRefinementTest, ReportTabulatesEveryInkAndSummarisesTheRun)
{
    auto refinement = make(1, {"Deep Red"});
    Progress progress;
    refinement->processMeasurements(measure(*refinement), &progress);
    // A reference into the engine: the loop below writes states and readings straight into the
    // entry, and the report is then worked out from them without another measurement.
    InkRefinementEntry& e = refinement->entry(0);
    const std::vector<double> target = e.targetLab.values;
    ASSERT_EQ(target.size(), 3u);
    // clang-format off
    const struct { int state; double firstShift; double lastShift; const char* onTarget; bool worse; } cases[] = {
        {OnTarget, 3.0, 0.5, "NUMBER OF COLORS ON TARGET = 1 --> 100.0%", false},
        {CouldNotImproveFurther, 0.0, 2.0, "NUMBER OF COLORS ON TARGET = 0 --> 0.0%", true},
    };
    // clang-format on
    for (const auto& c : cases) {
        e.state = c.state;
        // Only the lightness is shifted. In the first row the distance shrinks from a shift of 3.0
        // to 0.5, so the improvement is positive; in the second it grows from 0.0 to 2.0 and the
        // improvement must carry a minus sign.
        e.firstLab = ColorValues{{target[0] + c.firstShift, target[1], target[2]}, false};
        e.lastLab = ColorValues{{target[0] + c.lastShift, target[1], target[2]}, false};
        std::ostringstream out;
        refinement->writeReport(out);
        const std::string text = out.str();
        std::istringstream lines(text);
        // The report opens with a header line, then an empty line, then one row per ink.
        std::string header, empty, row;
        std::getline(lines, header);
        std::getline(lines, empty);
        std::getline(lines, row);
        EXPECT_EQ(header.rfind("INK BOOK NAME", 0), 0u) << header;
        EXPECT_NE(header.find("L-INK (LOWERCASE)"), std::string::npos);
        EXPECT_NE(header.find("1ST DELTA E"), std::string::npos);
        EXPECT_TRUE(empty.empty());
        EXPECT_NE(row.find(e.ink->displayName()), std::string::npos);
        EXPECT_NE(row.find(inkRefinementStateText(c.state)), std::string::npos);
        // One cell per column: book, ink, 3 target, channels, 3 last, 3 delta E, state.
        const std::size_t cells = std::size_t(std::count(row.begin(), row.end(), '\t')) + 1;
        // Tabs stand between cells and not after the last one, so a row has one cell more than
        // tabs. With 6 channels that makes 2 + 3 + 6 + 3 + 3 + 1 = 18 cells and 17 tabs.
        EXPECT_EQ(cells, std::size_t(2 + 3 + refinement->nrChannels() + 3 + 3 + 1));
        EXPECT_NE(text.find(c.onTarget), std::string::npos) << text;
        EXPECT_NE(text.find("NUMBER OF COLORS = 1\n"), std::string::npos);
        EXPECT_NE(text.find("ON TARGET DELTA E = 1.50\n"), std::string::npos);
        const std::size_t improvement = text.find("AVERAGE DELTA E IMPROVEMENT = ");
        ASSERT_NE(improvement, std::string::npos);
        // The label is 30 characters long including the blank after the equals sign, so this is
        // the first character of the number. Changing the label means changing the 30.
        EXPECT_EQ(text[improvement + 30] == '-', c.worse) << text.substr(improvement);
    }
    std::ostringstream failed;
    // A stream that is already broken swallows output silently; the report has to turn that into
    // an exception or the caller would believe it was written.
    failed.setstate(std::ios::badbit);
    EXPECT_THROW(refinement->writeReport(failed), std::runtime_error);
}

// Adds items tied to the fixture's model, and through it to its strategy. The solid models under
// test get a raw pointer to such an item, so each test keeps the item in a local variable that
// outlives the model.
class RefineSolidModelTest : public InksRefinementTest
{
protected:
    boost::shared_ptr<InkRefinementModel> item(const std::string& name)
    {
        return boost::make_shared<InkRefinementModel>(&m_model, ink(name));
    }
};

TEST_F(RefineSolidModelTest, KeepsInitialAppliedAndCurrentValues)
{
    auto owner = item("Deep Red");
    int changes = 0;
    // Declared after the counter it refers to, so it disconnects before the counter goes out of
    // scope.
    boost::signals2::scoped_connection counted = owner->changed.connect([&changes] { ++changes; });
    RefineSolidModel model(owner.get(), ColorValues{{0.2, 0.4}, false});
    EXPECT_EQ(model.conversionOption(), 8);
    EXPECT_FALSE(model.isModified());
    EXPECT_TRUE(model.measuredLab().unset);
    EXPECT_EQ(model.measuredLab().values, std::vector<double>(3, 0.0));
    // Selector 0 is the initial recipe, 1 the applied one and 2 the current one. All start out
    // equal, and the unknown selector 7 answers as well instead of failing.
    for (int which : {0, 1, 2, 7})
        EXPECT_EQ(model.values(which).values, (std::vector<double>{0.2, 0.4})) << which;

    model.setCurrentValues(ColorValues{{0.5, 1.2}, false});
    EXPECT_EQ(changes, 1);
    // A channel is over the limit above 1.0, that is above full ink. Of 0.5 and 1.2 only the
    // second is, and the set names it by its index 1. The applied values are untouched so far and
    // stay within the limit.
    EXPECT_EQ(model.channelsOverLimit(2, false), std::set<int>{1});
    EXPECT_TRUE(model.hasChannelsOverLimit(2, false));
    EXPECT_FALSE(model.hasChannelsOverLimit(1, false));
    EXPECT_EQ(model.values(1).values, (std::vector<double>{0.2, 0.4}));

    const ColorValues measured{{50.0, 10.0, -5.0}, false};
    model.applyCurrentValues(2, measured);
    // Applying copies the current values into the applied ones and does not alter what is shown,
    // so no further change is signalled.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(model.values(1).values, (std::vector<double>{0.5, 1.2}));
    EXPECT_TRUE(model.isModified());
    double lab[3] = {-1.0, -1.0, -1.0};
    model.labOf(1, lab);
    EXPECT_EQ(std::vector<double>(lab, lab + 3), measured.values);
    double untouched[3] = {-1.0, -1.0, -1.0};
    // A selector without a colour must leave the caller's array alone. The array is filled with
    // -1.0 beforehand so that a stray write would be seen.
    model.labOf(5, untouched);
    EXPECT_EQ(untouched[0], -1.0);

    // This reset reaches only the current values. The applied recipe and option 2 stay, which is
    // what lets resetToAppliedValues bring 0.5 and 1.2 back afterwards.
    model.resetToInitialValues();
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(model.values(2).values, (std::vector<double>{0.2, 0.4}));
    EXPECT_EQ(model.values(1).values, (std::vector<double>{0.5, 1.2}));
    EXPECT_EQ(model.conversionOption(), 2);
    model.resetToAppliedValues();
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(model.values(2).values, (std::vector<double>{0.5, 1.2}));
}

TEST_F(RefineSolidModelTest, ChartViewsSeeTheStrategyOfItsItem)
{
    auto owner = item("Deep Red");
    auto model = boost::make_shared<RefineSolidModel>(owner.get(), ColorValues{{0.2, 0.4}, false});
    const boost::shared_ptr<ChartRefinementItem> seen = model;
    EXPECT_EQ(seen->strategy(), m_strategy);
    // A model without an owning item has no way to a strategy and answers null.
    EXPECT_EQ(RefineSolidModel(nullptr, 0).strategy(), nullptr);
}

TEST_F(RefineSolidModelTest, VariationsCountOnlyWhenSwitchedOn)
{
    auto owner = item("Deep Red");
    const std::size_t outputs = m_strategy->outputInks().size();
    ASSERT_GE(outputs, 2u);
    std::vector<double> values(outputs, 0.0);
    // Chosen just below the limit: two steps of 2 percent upwards take 0.97 past 1.0, while a
    // single step stays under it.
    values[1] = 0.97;
    RefineSolidModel model(owner.get(), ColorValues{values, false});
    ASSERT_FALSE(model.freeChannels().empty());
    auto settings = boost::make_shared<VariationChartSettings>();
    settings->Ink1Settings.ChannelIndex = 1;
    settings->Ink1Settings.StepPercent = 2.0;
    settings->Ink1Settings.NumStepsUp = 2;
    // The model holds on to the shared settings object, so the later edits made through this
    // pointer take effect without setting it again.
    model.setVariationSettings(settings);
    // The steps would already go over the limit, but variations are left out of the check as long
    // as AllowDoubleStrike is off.
    EXPECT_TRUE(model.channelsOverLimit(1, true).empty());
    settings->AllowDoubleStrike = true;
    EXPECT_EQ(model.channelsOverLimit(1, true), std::set<int>{1});
    // The second argument decides whether variations are looked at. Without them only the recipe's
    // own 0.97 is judged.
    EXPECT_TRUE(model.channelsOverLimit(1, false).empty());
    settings->Ink1Settings.NumStepsUp = 1;
    EXPECT_TRUE(model.channelsOverLimit(1, true).empty());
    // The third axis counts as well.
    ASSERT_GE(model.freeChannels().size(), 3u);
    // The first axis stays at its single harmless step, so the channel can be reported here only
    // because of the third axis.
    settings->Ink3Settings.ChannelIndex = 1;
    settings->Ink3Settings.StepPercent = 2.0;
    settings->Ink3Settings.NumStepsUp = 2;
    EXPECT_EQ(model.channelsOverLimit(1, true), std::set<int>{1});
}

TEST_F(RefineSolidModelTest, DeltaEComparesWithTheStrategysTarget)
{
    auto owner = item("Deep Red");
    std::vector<double> values(m_strategy->outputInks().size(), 0.0);
    RefineSolidModel model(owner.get(), ColorValues{values, false});
    double target[3];
    ASSERT_TRUE(m_strategy->referenceLab(ink("Deep Red"), target));
    // The target itself is passed as the measured colour, so the distance for the applied values
    // has to vanish.
    model.applyCurrentValues(2, ColorValues{{target[0], target[1], target[2]}, false});
    EXPECT_NEAR(model.deltaE(1), 0.0, 1e-9);
    // Applied and current recipe are the same here, yet the answers differ: the measured colour
    // counts for selector 1 only, and the all-zero recipe behind selector 2 is judged by a colour
    // of its own, far from Deep Red.
    EXPECT_GT(model.deltaE(2), 1.0);
}

} // namespace
