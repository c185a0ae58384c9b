/*
 * Checks the wizard's model and the ink items that belong to it: defaults taken from the
 * preferences, mapping of the selected inks through a strategy, the channel mask, the ink filter,
 * and the values a refinement starts from. The tests build a TestWizardModel, hand it strategies
 * found by name and read the results back. Items keep a pointer to the model and ask it for the
 * strategy when they are called, so a later setStrategy changes their answers, except for values
 * they have cached. Preferences and strategies live outside the single model, so tests that change
 * them put back what others depend on.
 */
#include "WizardParts/InkRefinementModel.h"
#include "WizardParts/InksRefinement.h"
#include "WizardParts/InksRefinementWizardModel.h"
#include "WizardParts/tests/RefinementFixture.h"

#include "AppServices/Progress.h"
#include "Models/InkModel.h"
#include "Models/StrategyModel.h"
#include "Preferences/ColorSettingsPreferences.h"
#include "Preferences/GeneralPreferences.h"

#include <boost/make_shared.hpp>

namespace {

using RefinementTest::RefinementModelTest;
using RefinementTest::TestWizardModel;

TEST_F(RefinementModelTest, TakesItsDefaultsFromThePreferencesOnce)
{
    auto* general = GeneralPreferences::instance();
    general->setRscOutOfGamutDeltaE(4.5);
    general->setRscOnTargetDeltaE(1.25);
    general->setFillPage(false);
    ColorSettingsPreferences::instance()->setDifferenceFunction(3);
    // Built between two rounds of preference writes. The getters below must answer 4.5 and false,
    // not the 9.0 and true written afterwards, which shows that the model copies the preferences
    // when it is constructed and does not read them live.
    TestWizardModel model;
    general->setRscOutOfGamutDeltaE(9.0);
    general->setFillPage(true);
    EXPECT_DOUBLE_EQ(model.outOfGamutThreshold(), 4.5);
    EXPECT_DOUBLE_EQ(model.secondDeltaELimit(), 1.25);
    EXPECT_FALSE(model.fillPage());
    EXPECT_EQ(model.differenceFunction(), 3);
    EXPECT_EQ(model.patchesPerInk(), 10);
    EXPECT_EQ(model.numChartPages(), 0);
    EXPECT_EQ(model.iteration(), 0);
    EXPECT_DOUBLE_EQ(model.averageDeltaE(), 0.0);
    // Iterations need not be filled in order: number 7 can be read before anything was stored and
    // answers 0.0, and it can then be set without any earlier one.
    EXPECT_DOUBLE_EQ(model.iterationDeltaE(7), 0.0);
    model.setIterationDeltaE(7, 2.5);
    EXPECT_DOUBLE_EQ(model.iterationDeltaE(7), 2.5);
    EXPECT_FALSE(model.chartModel());
    EXPECT_FALSE(model.inkData(ink("Leaf")));
    // The preferences are one shared instance, so the 3 set above would otherwise still be in
    // force for whatever runs next.
    ColorSettingsPreferences::instance()->setDifferenceFunction(0);
}

TEST_F(RefinementModelTest, CopiesTheInksUnchangedWithoutAppliedStrategy)
{
    // Two ways to have no applied strategy are run: no strategy at all, and a strategy set with
    // the apply flag false. Both must hand the list through in the same order.
    const std::vector<InkModelPtr> inks = {ink("Sky Blue"), ink("Deep Red")};
    for (bool withStrategy : {false, true}) {
        TestWizardModel model;
        if (withStrategy)
            model.setStrategy(findStrategyByName("Map Test"), false, nullptr, nullptr, nullptr);
        // Both flags start as true because the calls are expected to leave them alone here.
        // Starting from false, an untouched flag could not be told from one that was reset.
        bool mapped = true, skipped = true;
        model.setInks(inks, false, nullptr, &mapped, &skipped);
        EXPECT_EQ(model.selectedInks(), inks);
        EXPECT_TRUE(mapped);
        EXPECT_TRUE(skipped);
        // Asking to apply is not enough: with a null strategy there is nothing to map, so the list
        // and both flags stay as they are.
        model.setStrategy(nullptr, true, nullptr, &mapped, &skipped);
        EXPECT_EQ(model.selectedInks(), inks);
        EXPECT_TRUE(mapped && skipped);
    }
}

TEST_F(RefinementModelTest, MapsInksAndLeavesOutTheStrategysOwnInks)
{
    TestWizardModel model;
    // The inks go in first and unmapped, so that setStrategy below has to map the list the model
    // already holds. The other order, with the strategy in place and setInks doing the mapping,
    // follows further down.
    model.setInks({ink("Sky Blue"), ink("Screen Green"), ink("Deep Red"), ink("Graded Grey"), ink("Leaf")}, false,
                  nullptr, nullptr, nullptr);
    Progress progress;
    std::vector<double> values;
    auto connection = progress.connectValueSet([&](double v) { values.push_back(v); });
    bool mapped = false, skipped = false;
    model.setStrategy(findStrategyByName("Map Test"), true, &progress, &mapped, &skipped);
    // Sky Blue becomes Leaf; Screen Green maps onto an ink the books lack
    // and stays; Deep Red is an output ink, also when reached by mapping.
    EXPECT_EQ(names(model.selectedInks()), (std::vector<std::string>{"Leaf", "Screen Green", "Leaf"}));
    EXPECT_TRUE(mapped);
    EXPECT_TRUE(skipped);
    // Progress is reported before each ink as its index times 100 divided by the count, then once
    // as 100 at the end. Five inks give steps of 20.
    EXPECT_EQ(values, (std::vector<double>{0.0, 20.0, 40.0, 60.0, 80.0, 100.0}));
    // The mapped result is kept apart from the input: inks() still holds all five, while
    // selectedInks() has three. Leaf appears twice in it, once from Sky Blue and once as itself,
    // so duplicates made by mapping are not merged.
    EXPECT_EQ(model.inks().size(), 5u);

    // Both flags are still true from the call above, so this also shows that a mapping run writes
    // false when nothing applied. An ink whose mapping target is not found counts neither as
    // mapped nor as skipped.
    model.setInks({ink("Screen Green")}, true, nullptr, &mapped, &skipped);
    EXPECT_FALSE(mapped);
    EXPECT_FALSE(skipped);
    values.clear();
    model.setInks({}, true, &progress, &mapped, &skipped);
    EXPECT_TRUE(model.selectedInks().empty());
    // An empty list has no per-ink step and must not divide by its count; only the closing 100 is
    // reported.
    EXPECT_EQ(values, std::vector<double>{100.0});
    EXPECT_FALSE(mapped || skipped);
}

TEST_F(RefinementModelTest, ChannelMaskMarksSwitchedOffInksOfTheEffectiveProfile)
{
    // clang-format off
    const struct { const char* strategy; std::string mask; } cases[] = {
        {"",             ""},
        {"Map Test",     ""},   // nothing switched off: no mask at all
        {"Switched Off", "+-++++"},
    };
    // clang-format on
    for (const auto& c : cases) {
        TestWizardModel model;
        if (*c.strategy)
            model.setStrategy(findStrategyByName(c.strategy), false, nullptr, nullptr, nullptr);
        // The mask has one character per ink, '+' for usable and '-' for switched off, so "+-++++"
        // switches off the second of six. An empty mask can mean either no strategy or nothing
        // switched off, and callers must read it as no restriction.
        EXPECT_EQ(model.channelMask(), c.mask) << c.strategy;
    }
}

TEST_F(RefinementModelTest, InkFilterRejectsOnlyTheStrategysInputAndOutputInks)
{
    TestWizardModel model;
    auto filter = model.inkFilter();
    EXPECT_TRUE(filter(ink("Deep Red")));
    EXPECT_TRUE(filter(findInk("process", "cyan")));
    model.setStrategy(findStrategyByName("Map Test"), false, nullptr, nullptr, nullptr);
    // The filter is fetched again after the strategy changed; nothing here relies on the earlier
    // filter object following the model.
    filter = model.inkFilter();
    EXPECT_FALSE(filter(ink("Deep Red")));
    EXPECT_FALSE(filter(findInk("process", "cyan")));
    EXPECT_TRUE(filter(ink("Sky Blue")));
    // The filter works by exclusion: it turns down only what it recognises as one of the
    // strategy's inks. A model that is not an ink, or a null pointer, therefore passes, and
    // callers that need a real ink have to check that themselves.
    EXPECT_TRUE(filter(findStrategyByName("Map Test")));
    EXPECT_TRUE(filter(nullptr));
}

TEST_F(RefinementModelTest, ReportFileNameFollowsTheStrategy)
{
    TestWizardModel model;
    EXPECT_EQ(model.reportFileName(), "report.txt");
    model.setStrategy(findStrategyByName("Map Test"), false, nullptr, nullptr, nullptr);
    EXPECT_EQ(model.reportFileName(), "Map Test.txt");
}

TEST_F(RefinementModelTest, RoundTripIsComputedOnceAProfileExistsAndThenCached)
{
    TestWizardModel model;
    model.setStrategy(findStrategyByName("No Profile"), false, nullptr, nullptr, nullptr);
    // The item receives the model, not a strategy. That is why the setStrategy calls further down
    // take effect on an item that already exists.
    auto item = boost::make_shared<InkRefinementModel>(&model, ink("Screen Green"));
    EXPECT_EQ(item->kind(), InkRefinementModel::Tint);
    EXPECT_TRUE(item->tintsModel());
    EXPECT_EQ(item->tintsModel()->item(), item.get());
    EXPECT_FALSE(item->solidModel());
    // The value -1.0 means that no round trip could be computed. It must not count as a distance:
    // with the limit at 0.0 just below, the item still is not out of gamut. It is not cached
    // either, since the same item gets a real value once a strategy with a profile is set.
    EXPECT_DOUBLE_EQ(item->roundTripDeltaE(), -1.0);
    model.setOutOfGamutThreshold(0.0);
    EXPECT_FALSE(item->isOutOfGamut());

    model.setStrategy(findStrategyByName("Map Test"), false, nullptr, nullptr, nullptr);
    const double dE = item->roundTripDeltaE();
    ASSERT_GE(dE, 0.0);
    // The limit itself counts as out of gamut: a delta E equal to the threshold answers true, and
    // raising the threshold by 0.01 turns the answer to false.
    model.setOutOfGamutThreshold(dE);
    EXPECT_TRUE(item->isOutOfGamut());
    model.setOutOfGamutThreshold(dE + 0.01);
    EXPECT_FALSE(item->isOutOfGamut());
    // The cache survives a change of strategy.
    model.setStrategy(findStrategyByName("No Profile"), false, nullptr, nullptr, nullptr);
    EXPECT_DOUBLE_EQ(item->roundTripDeltaE(), dE);
}

TEST_F(RefinementModelTest, InitialValuesOfTintAndSolidItems)
{
    TestWizardModel model;
    const auto strategy = findStrategyByName("Map Test");
    model.setStrategy(strategy, false, nullptr, nullptr, nullptr);
    const int outputs = strategy->numOutputInks();
    ASSERT_GT(outputs, 0);
    // The conversion writes into a buffer that the caller has sized to the number of output inks
    // beforehand.
    std::vector<double> expected(std::size_t(outputs), 0.0);
    ASSERT_TRUE(strategy->colorimetricConversion(ink("Sky Blue"), expected, nullptr));

    auto tint = boost::make_shared<InkRefinementModel>(&model, ink("Sky Blue"));
    EXPECT_FALSE(tint->hasStrategyException());
    const InkInitialValues fromTint = tint->initialValues();
    EXPECT_EQ(fromTint.values, expected);
    EXPECT_TRUE(fromTint.flag);

    auto solid = boost::make_shared<InkRefinementModel>(&model, ink("Sky Blue"), 42);
    EXPECT_EQ(solid->kind(), InkRefinementModel::Solid);
    ASSERT_TRUE(solid->solidModel());
    EXPECT_EQ(solid->solidModel()->extra(), 42);
    EXPECT_FALSE(solid->tintsModel());
    // A solid item fresh from the strategy starts where the strategy
    // converts the ink, whatever values it shows.
    InkInitialValues fromSolid = solid->initialValues();
    EXPECT_EQ(fromSolid.values, expected);
    EXPECT_FALSE(solid->solidModel()->hasOwnValues());
    EXPECT_EQ(solid->solidModel()->state(), 0);
    auto shown =
        boost::make_shared<InkRefinementModel>(&model, ink("Sky Blue"), std::vector<double>(std::size_t(outputs), 0.4));
    // The 0.4 values are only shown. Until they are applied or marked as coming from a task, the
    // item does not own them and the strategy's conversion wins.
    EXPECT_EQ(shown->initialValues().values, expected);
    // Values a cycle applied, under any option (the automatic cycle's 2,
    // a manual or visual cycle's 0, ...), are the start of the next one.
    for (const int option : {int(RefineSolidModel::AutomaticCycleOption), 0, 1}) {
        // Each round applies a different value, 0.2 for option 2, then 0.1 for option 0 and 0.15
        // for option 1, so a result left over from the round before would be noticed.
        const std::vector<double> applied(std::size_t(outputs), 0.1 + 0.05 * option);
        // The second member of ColorValues is its unset mark. It is true here, and initialValues
        // answers the opposite in its flag, hence the false below. The mark also travels on into
        // entry 1 of the engine built at the end.
        solid->solidModel()->setCurrentValues(ColorValues{applied, true});
        solid->solidModel()->applyCurrentValues(option, ColorValues{});
        fromSolid = solid->initialValues();
        EXPECT_EQ(fromSolid.values, applied) << option;
        EXPECT_FALSE(fromSolid.flag) << option;
        EXPECT_EQ(solid->solidModel()->state(), 2) << option;
    }
    // So are the values read back from a saved task.
    shown->solidModel()->setValuesFromTask();
    EXPECT_EQ(shown->solidModel()->state(), 2);
    EXPECT_EQ(shown->initialValues().values, std::vector<double>(std::size_t(outputs), 0.4));
    EXPECT_TRUE(shown->initialValues().flag);
    // The addresses are compared, not the contents: selector 7 must yield the very object that
    // selector 2 yields.
    EXPECT_EQ(&solid->solidModel()->values(2), &solid->solidModel()->values(7));

    // The engine reads every item's starting values when it is built.
    // It keeps the values of the profile's inks, and the unset flag.
    Progress progress;
    InksRefinement refinement(TintRefinementKind, strategy, {tint, solid}, &progress, 2, 1.0, 10);
    ASSERT_EQ(refinement.entryCount(), 2);
    // The engine counts in profile inks, while the conversion above filled one value per output
    // ink. Resizing cuts the list or pads it with zeros to the engine's length.
    expected.resize(std::size_t(strategy->numProfileInks()));
    EXPECT_EQ(refinement.entry(0).startValues.values, expected);
    EXPECT_FALSE(refinement.entry(0).startValues.unset);
    EXPECT_TRUE(refinement.entry(1).startValues.unset);
    model.setInkData(ink("Sky Blue"), tint);
    EXPECT_EQ(model.inkData(ink("Sky Blue")), tint);
}

// A spot colour an earlier run refined is held by the strategy as an
// exception with values of its own: a solid item fresh from the strategy
// starts from those values. An exception that carries no values (the
// colour converted another way, or left out) leaves the start to the
// strategy's conversion, as a colour without an exception.
TEST_F(RefinementModelTest, ASolidItemFreshFromTheStrategyStartsFromTheValuesTheStrategyHoldsForTheColour)
{
    TestWizardModel model;
    const auto strategy = findStrategyByName("Map Test");
    model.setStrategy(strategy, false, nullptr, nullptr, nullptr);
    const auto skyBlue = ink("Sky Blue");
    const std::size_t outputs = std::size_t(strategy->numOutputInks());
    // The stored recipe below writes to the first two channels.
    ASSERT_GE(outputs, 2u);
    std::vector<double> converted(outputs, 0.0);
    ASSERT_TRUE(strategy->colorimetricConversion(skyBlue, converted, nullptr));
    std::vector<double> stored(outputs, 0.0);
    stored[0] = 0.125;
    stored[1] = 0.5;
    // clang-format off
    const struct { const char* what; int type; bool heldValues; } cases[] = {
        {"no exception",              -2, false},
        {"custom values",              0, true},
        {"an automatic cycle's",       2, true},
        {"converted another way",      1, false},
        {"left out of the output",     4, false},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share one strategy, so the exception left by the case before has to go first.
        // Otherwise the "no exception" case would depend on its place in the table.
        if (const int index = strategy->exceptionInkIndex(skyBlue); index >= 0)
            strategy->removeException(index);
        if (c.type != -2)
            ASSERT_TRUE(strategy->setException(skyBlue, stored.data(), c.type, nullptr));
        ASSERT_EQ(strategy->exceptionInkIndex(skyBlue) >= 0, c.type != -2);
        // What the method page shows of the colour; not the item's own yet.
        auto item = boost::make_shared<InkRefinementModel>(&model, skyBlue, std::vector<double>(outputs, 0.4));
        ASSERT_FALSE(item->solidModel()->hasOwnValues());
        const InkInitialValues start = item->initialValues();
        ASSERT_EQ(start.values.size(), outputs);
        // The stored recipe is passed to setException for types 1 and 4 too, yet only types 0 and
        // 2 count as holding values. The type decides, not whether numbers were handed over.
        const std::vector<double>& expected = c.heldValues ? stored : converted;
        for (std::size_t i = 0; i < outputs; ++i)
            EXPECT_NEAR(start.values[i], expected[i], 1e-9) << i;
        EXPECT_TRUE(start.flag);
    }
    // The last case leaves an exception behind; it is removed so that the strategy goes back
    // without one.
    if (const int index = strategy->exceptionInkIndex(skyBlue); index >= 0)
        strategy->removeException(index);
}

TEST_F(RefinementModelTest, ItemsWithoutStrategyAnswerEmptyValues)
{
    TestWizardModel model;
    InkRefinementModel item(&model, ink("Leaf"));
    EXPECT_TRUE(item.initialValues().values.empty());
    EXPECT_FALSE(item.hasStrategyException());
    // The temporary vectors live until the end of the full expression, so the pointers from data()
    // stay valid for the call.
    EXPECT_DOUBLE_EQ(item.deltaE(std::vector<double>{50, 0, 0}.data(), std::vector<double>{50, 0, 0}.data()), 0.0);
}

} // namespace
