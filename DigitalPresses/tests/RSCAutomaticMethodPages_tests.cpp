/*
 * Checks two wizard pages: the choice of out-of-gamut spot colours (id 109) and the number of
 * chart pages (id 110). Most tests place both in the dialog of a small fake run, where they share
 * one data model. choose() fills the model's colour lists, the pages read them, and validating or
 * editing a page writes back. For resuming, a saved record is put into the model and the page is
 * asked whether it moves on by itself. Tests of ids and of the quit-later button use the pages
 * that the real wizard registers.
 */
#include "DigitalPresses/RSCAutomaticMethodPages.h"

#include "DigitalPresses/RSCRefineSpotColorsModel.h"
#include "DigitalPresses/tests/FakeRSCRun.h"
#include "DigitalPresses/tests/RefineWizardFixture.h"

#include "IncompleteWork/RefineSpotColorsRecord.h"
#include "Models/InkModel.h"
#include "Models/StrategyModel.h"
#include "View/ColorObjectListView.h"
#include "View/TranslatedTexts.h"
#include "Widgets/ItemLists.h"
#include "Widgets/ListQtModel.h"
#include "WizardParts/InkRefinementModel.h"
#include "WizardParts/InksRefinement.h"

#include <boost/make_shared.hpp>

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QSpinBox>

#include <gtest/gtest.h>

namespace {

using namespace PressSessionsTest;
using InkList = InksRefinementWizardModel::InkList;

// The two pages on a small run of their own, over the press fixture's
// configuration WS-1 and its "Offset to Proof" strategy.
class RSCAutomaticPagesTest : public SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        const auto strategy = findStrategyByName("Offset to Proof");
        // Ends SetUp before the run exists. TearDown then resets an empty pointer, which does
        // nothing.
        ASSERT_TRUE(strategy);
        run = std::make_unique<FakeRSCRun>(configuration("WS-1", 1), strategy);
        data = run->wizardData();
        // The ids must agree with those in outOfGamutPage() and chartPagesPage(), which fetch the
        // pages again from the dialog.
        run->dialog()->setPage(109, new RSCSelectOutOfGamutColorsPage(run.get()));
        run->dialog()->setPage(110, new RSCChooseNumberOfChartPagesPage(run.get()));
        // These four colours get refinement data. A test that chooses another one has to add its
        // data first.
        for (const char* name : {"Deep Red", "Leaf", "Sky Blue", "Graded Grey"}) {
            const auto ink = spot(name);
            data->setInkData(ink, boost::make_shared<InkRefinementModel>(data.get(), ink, 0));
        }
    }
    void TearDown() override
    {
        // The run goes while the stores and folders it was built on still exist, as the base class
        // takes them down next.
        run.reset();
        SessionTest::TearDown();
    }
    static InkModelPtr spot(const std::string& name)
    {
        auto found = findInk("Spot", name);
        // Not fatal, so a missing ink comes back as null. names() shows it as "<null>" rather than
        // dereferencing it.
        EXPECT_TRUE(found) << name;
        return found;
    }
    static InkList spots(const std::vector<std::string>& names)
    {
        InkList inks;
        for (const auto& name : names)
            inks.push_back(spot(name));
        return inks;
    }
    // chosen on the method page, of which candidates are out of gamut and ticked are ticked.
    void choose(const std::vector<std::string>& chosen, const std::vector<std::string>& candidates,
                const std::vector<std::string>& ticked)
    {
        // Example: choose({"Deep Red", "Leaf"}, {"Leaf"}, {}) leaves Deep Red in gamut, and Leaf
        // out of gamut and unticked.
        data->setCycleSpotColors(spots(chosen));
        data->setSpotColors(spots(candidates));
        data->setOutOfGamutColors(spots(ticked));
    }
    RSCSelectOutOfGamutColorsPage* outOfGamutPage() const
    {
        // Null if another kind of page stands under the id.
        return dynamic_cast<RSCSelectOutOfGamutColorsPage*>(run->dialog()->page(109));
    }
    RSCChooseNumberOfChartPagesPage* chartPagesPage() const
    {
        return dynamic_cast<RSCChooseNumberOfChartPagesPage*>(run->dialog()->page(110));
    }
    boost::shared_ptr<AutomaticRefineSpotColorsRecord>
    automaticRecord(int pageId, const std::vector<std::pair<std::string, int>>& flags)
    {
        // Builds a saved task as the automatic method stores it. pageId is the stage at which the
        // user left, and each flag belongs to the ink named beside it. In the tests below 2 and 3
        // count as ticked, 0 and 1 don't.
        auto record = boost::make_shared<AutomaticRefineSpotColorsRecord>(-1, 3, Keywords::DateTime(2026, 5, 6, 0));
        record->PageId = pageId;
        // Differs from the 10 that tests put into the model, so a restored value can be told from
        // one left alone.
        record->NumPatchesPerInk = 17;
        for (const auto& [name, f] : flags) {
            auto entry = boost::make_shared<AutomaticRefineSpotColorRecord>();
            entry->InkBookName = "Spot";
            entry->InkName = name;
            entry->Flags = f;
            record->SpotColors.push_back(entry);
        }
        return record;
    }
    static std::vector<std::string> names(const InkList& inks)
    {
        std::vector<std::string> out;
        for (const auto& ink : inks)
            out.push_back(ink ? ink->inkName() : "<null>");
        return out;
    }

    std::unique_ptr<FakeRSCRun> run;
    // The run's own model, not a copy: what a test sets here is what the pages see.
    boost::shared_ptr<RSCRefineSpotColorsModel> data;
};

// The wizard's part: the pages under their ids, its quit-later button.
class RSCAutomaticPagesInWizardTest : public RefineWizardTest
{
protected:
    void SetUp() override
    {
        // Calls the session fixture's set-up by name and then makes the wizard. The wrapper is
        // needed because a fatal failure inside a helper ends just the helper, and SetUp would go
        // on without a wizard.
        SessionTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(makeWizard());
    }
    RSCSelectOutOfGamutColorsPage* outOfGamutPage() const
    {
        return dynamic_cast<RSCSelectOutOfGamutColorsPage*>(wizard->page(109));
    }
    RSCChooseNumberOfChartPagesPage* chartPagesPage() const
    {
        return dynamic_cast<RSCChooseNumberOfChartPagesPage*>(wizard->page(110));
    }
};

TEST_F(RSCAutomaticPagesInWizardTest, WizardHasBothPagesUnderTheirIds)
{
    // Fatal, because the lines below dereference both pages.
    ASSERT_TRUE(outOfGamutPage());
    ASSERT_TRUE(chartPagesPage());
    EXPECT_EQ(outOfGamutPage()->title(), translateToQString("SELECT OUT OF GAMUT SPOT COLORS TO REFINE"));
    EXPECT_EQ(chartPagesPage()->nextId(), 111);
    // The page isn't on screen, so isVisible() would be false in any case. isVisibleTo() asks
    // whether the box would show along with its page. It is hidden and yet checked.
    EXPECT_FALSE(chartPagesPage()->fillPageBox()->isVisibleTo(chartPagesPage()));
    EXPECT_TRUE(chartPagesPage()->fillPageBox()->isChecked());
}

TEST_F(RSCAutomaticPagesTest, OutOfGamutListTicksTheSelectedCandidates)
{
    // Deep Red is chosen but is no candidate, so it must not be listed: two rows for three chosen
    // colours.
    choose({"Deep Red", "Leaf", "Sky Blue"}, {"Leaf", "Sky Blue"}, {"Sky Blue"});
    auto* page = outOfGamutPage();
    page->initializePage();
    EXPECT_EQ(page->nextId(), 110);
    const auto model = page->listModel();
    ASSERT_EQ(model->size(), 2);
    // clang-format off
    const struct { int row; const char* ink; bool ticked; } cases[] = {
        {0, "Leaf",     false},
        {1, "Sky Blue", true},
    };
    // clang-format on
    for (const auto& c : cases) {
        auto item = boost::dynamic_pointer_cast<SpotConversionItem>(model->itemAt(c.row));
        // Fatal, since a row of another item class leaves a null pointer.
        ASSERT_TRUE(item);
        EXPECT_EQ(item->refinementItem()->ink()->inkName(), c.ink);
        EXPECT_EQ(item->isChecked(), c.ticked) << c.ink;
    }
}

// The page refuses if no colour would be left to refine. In the first case Deep Red is in gamut
// and remains, in the second nothing does, and in the third the ticked Leaf does.
TEST_F(RSCAutomaticPagesTest, RefusesWhenEveryChosenColourIsOutOfGamutAndNoneTicked)
{
    // clang-format off
    const struct {
        std::vector<std::string> chosen, candidates, ticked;
        bool accepted;
    } cases[] = {
        {{"Deep Red", "Leaf", "Sky Blue"}, {"Leaf", "Sky Blue"}, {},         true},
        {{"Leaf", "Sky Blue"},             {"Leaf", "Sky Blue"}, {},         false},
        {{"Leaf", "Sky Blue"},             {"Leaf", "Sky Blue"}, {"Leaf"},   true},
    };
    // clang-format on
    for (const auto& c : cases) {
        choose(c.chosen, c.candidates, c.ticked);
        auto* page = outOfGamutPage();
        // Every case uses the same page, so this has to rebuild the list from the model. The third
        // case also shows that the warning of the refused second one has gone.
        page->initializePage();
        EXPECT_EQ(page->validatePage(), c.accepted) << c.chosen.size() << " " << c.ticked.size();
        EXPECT_EQ(names(data->outOfGamutColors()), c.ticked);
        QLabel* warning = nullptr;
        // The label has no accessor used here, so it is found by its translated text among the
        // page's children.
        for (auto* label : page->findChildren<QLabel*>())
            if (label->text() == translateToQString("ALL OF THE SPOT COLORS ARE OUT OF GAMUT AND NONE ARE SELECTED."))
                warning = label;
        EXPECT_EQ(bool(warning), !c.accepted);
        if (c.accepted)
            EXPECT_EQ(page->nextId(), 110);
    }
}

// A prepared refinement was made for the colours ticked until then, so storing other ticks must
// discard it. Kept, it would refine the old set.
TEST_F(RSCAutomaticPagesTest, StoringTheTicksDropsAPreparedRefinement)
{
    choose({"Deep Red", "Leaf"}, {"Leaf"}, {});
    boost::shared_ptr<InksRefinement> refinement;
    // Assigned inside the macro so that a throwing constructor is reported as a failure, while the
    // pointer stays usable afterwards.
    ASSERT_NO_THROW(refinement = boost::make_shared<InksRefinement>(
                        0, boost::dynamic_pointer_cast<StrategyModel>(data->strategy()),
                        InksRefinement::ItemList{data->inkData(spot("Deep Red"))}, nullptr, 0, 1.0, 10));
    data->setRefinement(refinement);
    // Called directly, without showing the page first. The ticks go from none to Leaf.
    outOfGamutPage()->storeCheckedColors(spots({"Leaf"}));
    EXPECT_FALSE(data->refinement());
    EXPECT_EQ(names(data->outOfGamutColors()), (std::vector<std::string>{"Leaf"}));
}

TEST_F(RSCAutomaticPagesTest, ResumeRestoresTheTicksAndStopsWhereTheTaskWasSaved)
{
    // clang-format off
    const struct { int pageId; bool advances; } cases[] = {
        {0, false},
        {1, true},
        {2, true},
    };
    // clang-format on
    for (const auto& c : cases) {
        // Clears the ticks before each case, so Sky Blue can only come from the record.
        choose({"Deep Red", "Leaf", "Sky Blue"}, {"Leaf", "Sky Blue"}, {});
        data->setResumeRecord(automaticRecord(c.pageId, {{"Deep Red", 0}, {"Leaf", 1}, {"Sky Blue", 3}}));
        // This page is stage 0. A task saved there stops here for the user, while one saved at
        // stage 1 or 2 passes through.
        EXPECT_EQ(outOfGamutPage()->autoAdvanceOnResume(), c.advances) << c.pageId;
        // Of the flags 0, 1 and 3 only the last counts as ticked. The ticks are restored whether
        // or not the page moves on.
        EXPECT_EQ(names(data->outOfGamutColors()), (std::vector<std::string>{"Sky Blue"}));
        EXPECT_EQ(outOfGamutPage()->listModel()->size(), 2);
    }
}

TEST_F(RSCAutomaticPagesTest, ResumeStopsOnAMissingInkOrAnotherMethod)
{
    // The task was saved past this page, yet a ticked ink that can't be found stops it, with a
    // message naming book and ink.
    data->setResumeRecord(automaticRecord(2, {{"Nowhere", 2}}));
    EXPECT_FALSE(outOfGamutPage()->autoAdvanceOnResume());
    EXPECT_EQ(outOfGamutPage()->errorMessage(), translateReplacingToQString("COULD NOT FIND INK: %1 %2", {"%1", "Spot"},
                                                                            {"%2", "Nowhere"}, std::string()));
    // An unticked missing ink is not looked for.
    data->setResumeRecord(automaticRecord(2, {{"Nowhere", 1}}));
    EXPECT_TRUE(outOfGamutPage()->autoAdvanceOnResume());

    // A record of the manual method. Its stage 5 lies beyond both pages, so a comparison of
    // numbers alone would let them advance. The record's type has to be checked too.
    auto manual = boost::make_shared<ManualRefineSpotColorsRecord>(-1, 3, Keywords::DateTime(2026, 5, 6, 0));
    manual->PageId = 5;
    data->setResumeRecord(manual);
    EXPECT_FALSE(outOfGamutPage()->autoAdvanceOnResume());
    EXPECT_FALSE(chartPagesPage()->autoAdvanceOnResume());
}

TEST_F(RSCAutomaticPagesInWizardTest, ShowingEitherPageOffersQuitLaterWithItsStage)
{
    // clang-format off
    const struct { int page; int stage; } cases[] = {
        {109, 0},
        {110, 1},
    };
    // clang-format on
    for (const auto& c : cases) {
        // onShown() is called by hand, so the wizard need not be on screen. The stages are the
        // ones the resume tests use as PageId: a task left on page 110 is saved as 1 and stops
        // there again.
        dynamic_cast<WizardWithHistoryPage*>(wizard->page(c.page))->onShown();
        EXPECT_EQ(wizard->quitLaterStage(), c.stage);
        ASSERT_TRUE(wizard->quitLaterButton());
        EXPECT_EQ(wizard->quitLaterButton()->text(), translateToQString("QUIT NOW AND CONTINUE LATER"));
    }
}

// The count is the chosen colours less the candidates plus the ticked ones. In the second case 4 -
// 2 + 1 = 3, in the last 1 - 1 + 1 = 1.
TEST_F(RSCAutomaticPagesTest, CountsInGamutAndTickedSpotColours)
{
    // clang-format off
    const struct {
        std::vector<std::string> chosen, candidates, ticked;
        int inks;
    } cases[] = {
        {{"Deep Red", "Leaf", "Sky Blue", "Graded Grey"}, {"Leaf"},             {},       3},
        {{"Deep Red", "Leaf", "Sky Blue", "Graded Grey"}, {"Leaf", "Sky Blue"}, {"Leaf"}, 3},
        {{"Deep Red", "Leaf"},                            {},                   {},       2},
        {{"Leaf"},                                        {"Leaf"},             {"Leaf"}, 1},
    };
    // clang-format on
    for (const auto& c : cases) {
        choose(c.chosen, c.candidates, c.ticked);
        // Asked without initializePage(), so the count has to follow the model as it stands at the
        // call.
        EXPECT_EQ(chartPagesPage()->inkCount(), c.inks);
    }
}

TEST_F(RSCAutomaticPagesTest, ChartPagesTitleNamesCycleAndIteration)
{
    choose({"Deep Red"}, {}, {});
    // The model counts cycles from 0 and the title from 1: 0 reads as "1", and 2 further down as
    // "3".
    data->setCycle(0);
    auto* page = chartPagesPage();
    page->initializePage();
    const QString expected = translateReplacingToQString("CYCLE %1:", {"%1", "1"}, std::string()) + " "
                             + translateToQString("REFINE AUTOMATICALLY BY MEASURING TEST CHART ITERATIONS") + " "
                             + translateReplacingToQString("(ITERATION %1)", {"%1", "1"}, std::string());
    EXPECT_EQ(page->title(), expected);
    data->setCycle(2);
    // The title is made when the page is initialised, so it is renewed here after the change of
    // cycle.
    page->initializePage();
    EXPECT_TRUE(page->title().startsWith(translateReplacingToQString("CYCLE %1:", {"%1", "3"}, std::string())));
}

TEST_F(RSCAutomaticPagesTest, InlineMeasuringHidesTheCountsYetStoresThePages)
{
    // Leaf is out of gamut and unticked, which leaves three inks. At 10 patches each the label
    // must say 30.
    choose({"Deep Red", "Leaf", "Sky Blue", "Graded Grey"}, {"Leaf"}, {});
    data->setPatchesPerInk(10);
    data->setUseInlineSpectro(true);
    auto* page = chartPagesPage();
    page->initializePage();
    EXPECT_EQ(page->numPatchesPerInk(), 10);
    EXPECT_EQ(page->resultLabel()->text(), translateToQString("NUMBER OF PATCHES:") + " 30");
    // A number no layout can give, so that the comparison below proves that validatePage() stored
    // the page count.
    data->setNumChartPages(-5);
    ASSERT_TRUE(page->validatePage());
    EXPECT_EQ(data->numChartPages(), page->chartPages());
    EXPECT_EQ(data->patchesPerInk(), 10);

    data->setUseInlineSpectro(false);
    // With inline measuring off, the same label is rebuilt in its other form, which opens with a
    // parenthesis.
    page->initializePage();
    EXPECT_TRUE(page->resultLabel()->text().startsWith("(")) << page->resultLabel()->text().toStdString();
}

TEST_F(RSCAutomaticPagesTest, SpinBoxUpdatesThePatchesPerInkAtOnce)
{
    choose({"Deep Red"}, {}, {});
    data->setPatchesPerInk(10);
    auto* page = chartPagesPage();
    page->initializePage();
    // The model must follow the spin box without validatePage(). 24 differs from the current 10,
    // as Qt sends no change signal for an equal value.
    page->spinBox()->setValue(24);
    EXPECT_EQ(data->patchesPerInk(), 24);
}

TEST_F(RSCAutomaticPagesTest, ResumeRestoresPatchesPerInkAndStopsOnlyWhereSaved)
{
    // clang-format off
    const struct { int pageId; bool advances; } cases[] = {
        {0, true},
        {1, false},
        {2, true},
    };
    // clang-format on
    for (const auto& c : cases) {
        choose({"Deep Red"}, {}, {});
        // Put back for each case, so that 17 must come from the record each time.
        data->setPatchesPerInk(10);
        data->setResumeRecord(automaticRecord(c.pageId, {{"Deep Red", 0}}));
        // This page is stage 1 and stops there alone. Stage 0 passes as well, and the patches per
        // ink are restored even where the page stops.
        EXPECT_EQ(chartPagesPage()->autoAdvanceOnResume(), c.advances) << c.pageId;
        EXPECT_EQ(chartPagesPage()->numPatchesPerInk(), 17);
        EXPECT_EQ(data->patchesPerInk(), 17);
    }
}

} // namespace
