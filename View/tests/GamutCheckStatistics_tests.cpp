/*
 * Tests how the gamut check picks the best colour strategy and fills the statistics of its rows. A
 * table of cases drives the plain selection function, which works on numbers alone. The fixture
 * tests then go the whole way: addInk converts an ink for chosen strategies and appends it to the
 * ink list, run passes both lists to computeStatistics, and the results are read back from the
 * strategy rows. Expected values are composed separately from the models' own calls, with the same
 * delta E formula. Conversion has to come before run, because an ink that was not converted for a
 * strategy is skipped there.
 */
#include "View/GamutCheckItems.h"
#include "View/GamutCheckStrategyModel.h"

#include "GamutCheckStrategiesFixture.h"

#include "Models/ColorLibraryContext.h"
#include "Models/InkModel.h"
#include "Models/StrategyModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// clang-format off
const struct BestCase {
    // Printed when the case fails, since the loop gives no other hint which one it was.
    const char* what;
    double tolerance;
    // One inner list per row. deltaEs[r], separations[r] and surpluses[r] describe the same row r,
    // so the three lists must have equal length.
    std::vector<std::vector<double>> deltaEs;
    std::vector<int> separations;
    std::vector<int> surpluses;
    // Index of the winning row, or -1 without rows. If no row is wholly within the tolerance, the
    // count of values strictly below it decides: for tolerance 2, {1, 5, 6} scores 1 and {1, 1.5,
    // 7} scores 2, so the second row wins although it needs more separations.
    int best;
} kBestCases[] = {
    {"no rows", 2.0, {}, {}, {}, -1},
    {"fewer separations wins among those within", 2.0, {{1.0, 1.5}, {0.5}}, {4, 3}, {0, 0}, 1},
    {"equal separations: smaller surplus", 2.0, {{1.0}, {1.0}}, {3, 3}, {2, 1}, 1},
    {"equal separations and surplus: upper row", 2.0, {{1.0}, {0.2}}, {3, 3}, {1, 1}, 0},
    {"delta E equal to the tolerance is within", 2.0, {{2.0}, {3.0}}, {5, 1}, {0, 0}, 0},
    {"an empty list qualifies", 2.0, {{3.0}, {}}, {1, 6}, {0, 0}, 1},
    {"one row that fails is still the result", 2.0, {{9.0}}, {1}, {0}, 0},
    {"none within: most strictly below", 2.0, {{1.0, 5.0, 6.0}, {1.0, 1.5, 7.0}}, {1, 2}, {0, 0}, 1},
    {"equal to the tolerance does not score", 2.0, {{2.0, 2.0, 9.0}, {1.0, 9.0, 9.0}}, {1, 2}, {0, 0}, 1},
    {"equal scores: earlier in the order", 2.0, {{1.0, 9.0}, {1.0, 9.0}}, {4, 2}, {0, 0}, 1},
    {"negative surplus sorts first", 2.0, {{1.0}, {1.0}}, {3, 3}, {0, -1}, 1},
};
// clang-format on

TEST(GamutCheckBestStrategy, FollowsSeparationsSurplusRowAndTolerance)
{
    // EXPECT rather than ASSERT lets the remaining cases run after one has failed.
    for (const BestCase& c : kBestCases)
        EXPECT_EQ(GamutCheckStatistics::bestStrategyIndex(c.tolerance, c.deltaEs, c.separations, c.surpluses), c.best)
            << c.what;
}

// The strategy pointer is null here, so the constructor and showsSourceProfile() must both cope
// with a row that has no strategy.
TEST(GamutCheckStrategyModel, StartsUncheckedUndisplayedAndWithoutColours)
{
    const GamutCheckStrategyModel row(StrategyModelPtr(), 0, 0, 0, 0, QString());
    EXPECT_FALSE(row.checked);
    EXPECT_FALSE(row.shownAlone);
    EXPECT_FALSE(row.displayed);
    EXPECT_FALSE(row.best);
    // A default-built QColor is invalid, which tells a row without assigned colours from one that
    // was given black.
    EXPECT_FALSE(row.sourceProfileColor.isValid());
    EXPECT_FALSE(row.destinationProfileColor.isValid());
    EXPECT_FALSE(row.showsSourceProfile());
}

// The pass over real strategies of the colour-settings folder and the spot
// inks of its "Spot" book.
class GamutCheckStatisticsTest : public GamutCheckStrategiesFixture
{
protected:
    // The base class has to run first, because it looks up offset and spot, which everything below
    // builds on.
    void SetUp() override
    {
        GamutCheckStrategiesFixture::SetUp();
        ASSERT_TRUE(offset->handle() && spot->handle());
        // The tests address these inks by position, from inks[0] for "Deep Red" to inks[3] for
        // "Screen Green". Changing the order changes what they check.
        for (const char* name : {"Deep Red", "Sky Blue", "Leaf", "Screen Green"})
            inks.push_back(findOrCreateInkModel("Spot", name, false));
        inkList.reset(new GamutCheckListModel(offset));
        strategyRows.reset(new ListModel);
        // Row 0 is the offset strategy and row 1 the spot strategy. The tests rely on these
        // positions.
        for (const StrategyModelPtr& s : {offset, spot})
            strategyRows->appendItem(ItemModelPtr(new GamutCheckStrategyModel(s, 0, 0, 0, 0, QString())));
    }
    // Rows, ink items and inks are released before the base class drops the strategies and takes
    // down the settings they came from.
    void TearDown() override
    {
        strategyRows.reset();
        inkList.reset();
        inks.clear();
        GamutCheckStrategiesFixture::TearDown();
    }

    // Converts the ink for the given strategies and appends it to the list. A strategy left out
    // has no conversion in the item, which is how the tests set up a skipped ink; an empty vector
    // leaves the item unconverted for both.
    GamutCheckItemModelPtr addInk(const InkModelPtr& ink, const std::vector<StrategyModelPtr>& strategies)
    {
        GamutCheckItemModelPtr item(new GamutCheckItemModel(inkList.get(), ink));
        EXPECT_TRUE(item->computeConversions(strategies, nullptr));
        inkList->appendItem(item);
        return item;
    }
    // The unchecked cast holds because SetUp puts nothing but GamutCheckStrategyModel objects into
    // strategyRows.
    GamutCheckStrategyModel& row(int r) const
    {
        return *boost::static_pointer_cast<GamutCheckStrategyModel>(strategyRows->at(r));
    }
    // Returns the tolerance that was applied, or no value when the ink list is empty. The default
    // formula 0 is the one expectedDeltaE uses, so the two can be compared only for runs that
    // leave it unchanged.
    std::optional<double> run(const QString& tolerance, int formula = 0)
    {
        return GamutCheckStatistics::computeStatistics(*strategyRows, *inkList, formula, tolerance);
    }
    // Compares with isSameObject instead of the pointers, so two models of the same ink match. A
    // null on either side counts as no match.
    static bool isOwnOutputInk(const StrategyModelPtr& strategy, const InkModelPtr& ink)
    {
        for (const InkModelPtr& own : strategy->extraOutputInks())
            if (own && ink && own->isSameObject(*ink))
                return true;
        return false;
    }
    // The delta E the row should count, composed from the model's calls.
    static double expectedDeltaE(const GamutCheckItemModel& item, const StrategyModelPtr& strategy)
    {
        const auto reference = item.referenceLab(strategy);
        double lab[3] = {100, 0, 0};
        // Turns the separation values of the conversion back into the Lab colour they give with
        // this strategy. A failure is reported here, and lab then keeps its starting value.
        EXPECT_TRUE(strategy->exceptionLab(item.conversion(strategy).values, lab, item.ink()));
        return ColorLibraryContext::instance().deltaE(reference.data(), lab, 0);
    }

    // Spot inks in the order set by SetUp.
    std::vector<InkModelPtr> inks;
    // Items keep a raw pointer to this list, so it has to outlive them.
    boost::shared_ptr<GamutCheckListModel> inkList;
    boost::shared_ptr<ListModel> strategyRows;
};

TEST_F(GamutCheckStatisticsTest, FillsEachRowFromTheInksItReproduces)
{
    std::vector<GamutCheckItemModelPtr> items;
    for (const InkModelPtr& ink : inks)
        items.push_back(addInk(ink, {offset, spot}));
    // A tolerance of 1000 is meant to lie above any difference that occurs here, so the shares and
    // the best row do not hinge on the colours.
    EXPECT_EQ(run(QStringLiteral("1000")), 1000.0);

    for (int r = 0; r < 2; ++r) {
        const StrategyModelPtr strategy = row(r).strategy();
        double sum = 0, maximum = 0;
        int counted = 0;
        std::string maximumName;
        // One flag per output ink, raised once any counted ink has a value above 0 there. Inks
        // with {0, 0.3} and {0.5, 0} together use two separations, although each needs just one.
        std::vector<bool> used(strategy->outputInks().size(), false);
        for (const auto& item : items) {
            // An output ink of the strategy's own is printed as itself.
            if (isOwnOutputInk(strategy, item->ink()))
                continue;
            ++counted;
            const double d = expectedDeltaE(*item, strategy);
            sum += d;
            // The strict comparison keeps the first ink when two share the maximum, and with it
            // the name expected below.
            if (d > maximum) {
                maximum = d;
                maximumName = item->ink()->name();
            }
            const auto& values = item->conversion(strategy).values;
            // Has to be fatal, because the loop below indexes used by the positions in values.
            ASSERT_EQ(values.size(), used.size());
            for (std::size_t k = 0; k < values.size(); ++k)
                used[k] = used[k] || values[k] > 0;
            EXPECT_FALSE(item->isAboveTolerance(strategy));
        }
        // The offset row counts all four inks. The spot row counts three, as one of them is an
        // output ink of its own.
        EXPECT_EQ(counted, r == 0 ? 4 : 3) << r;
        EXPECT_NEAR(row(r).averageDeltaE, sum / counted, 1e-9) << r;
        EXPECT_NEAR(row(r).maximumDeltaE, maximum, 1e-9) << r;
        EXPECT_GT(row(r).maximumDeltaE, 0.0);
        EXPECT_EQ(row(r).maximumDeltaEInkName().toStdString(), maximumName) << r;
        EXPECT_EQ(row(r).inksUnderTolerancePercent, 100.0) << r;
        EXPECT_EQ(row(r).separationsUsed, int(std::count(used.begin(), used.end(), true))) << r;
    }
    // Both keep every ink within: the one that needs fewer separations wins.
    const int expectedBest = row(1).separationsUsed < row(0).separationsUsed ? 1 : 0;
    EXPECT_TRUE(row(expectedBest).best);
    EXPECT_FALSE(row(1 - expectedBest).best);
}

TEST_F(GamutCheckStatisticsTest, AToleranceThatIsNoNumberIsZeroAndMarksEveryInkAbove)
{
    const auto item = addInk(inks[2], {offset, spot});
    // Text that does not parse is taken as 0, and the result still holds a value, unlike that of
    // an empty list. With a tolerance of 0 an ink with any difference lies above.
    EXPECT_EQ(run(QStringLiteral("close")), 0.0);
    for (int r = 0; r < 2; ++r) {
        EXPECT_EQ(row(r).inksUnderTolerancePercent, 0.0);
        EXPECT_TRUE(item->isAboveTolerance(row(r).strategy()));
    }
    // A tolerance between the two rows' values splits them: an ink farther
    // off, converted for the offset strategy only, raises its maximum.
    GamutCheckItemModelPtr farther;
    for (const InkModelPtr& ink : {inks[0], inks[3]}) {
        GamutCheckItemModel candidate(inkList.get(), ink);
        ASSERT_TRUE(candidate.computeConversions({offset}, nullptr));
        // Takes the first ink that qualifies. The margin of 0.1 keeps the two differences clearly
        // apart, so that a tolerance fits between them.
        if (!farther && expectedDeltaE(candidate, offset) > expectedDeltaE(*item, offset) + 0.1)
            farther = addInk(ink, {offset});
    }
    ASSERT_TRUE(farther);
    // Runs again because the maxima from the first run do not include the added ink.
    run(QStringLiteral("close"));
    const double low = std::min(row(0).maximumDeltaE, row(1).maximumDeltaE);
    const double high = std::max(row(0).maximumDeltaE, row(1).maximumDeltaE);
    ASSERT_LT(low, high);
    // Halfway between the maxima, for example 5 for maxima of 4 and 6: one row is wholly within
    // and the other is not.
    run(QString::number((low + high) / 2));
    EXPECT_LT(row(1).maximumDeltaE, row(0).maximumDeltaE);
    EXPECT_EQ(row(1).inksUnderTolerancePercent, 100.0);
    // Two inks count for the offset strategy and one is within, so 1 of 2 gives 50 %.
    EXPECT_EQ(row(0).inksUnderTolerancePercent, 50.0);
    EXPECT_FALSE(item->isAboveTolerance(spot));
    EXPECT_FALSE(item->isAboveTolerance(offset));
    EXPECT_TRUE(farther->isAboveTolerance(offset));
    // The spot row is the only one with every counted ink within, so it wins whatever the
    // separations are.
    EXPECT_TRUE(row(1).best);
}

TEST_F(GamutCheckStatisticsTest, AnEmptyInkListZeroesEveryRowWithoutReadingTheTolerance)
{
    addInk(inks[1], {offset, spot});
    run(QStringLiteral("1000"));
    // Makes sure that a best mark was set, as otherwise its absence after the second run would
    // prove nothing.
    ASSERT_TRUE(row(0).best || row(1).best);
    inkList->clear();
    // The text is a valid number, yet no value comes back: the empty list ends the pass before the
    // tolerance is used.
    EXPECT_FALSE(run(QStringLiteral("1000")).has_value());
    for (int r = 0; r < 2; ++r) {
        EXPECT_EQ(row(r).averageDeltaE, 0.0);
        EXPECT_EQ(row(r).maximumDeltaE, 0.0);
        EXPECT_EQ(row(r).inksUnderTolerancePercent, 0.0);
        EXPECT_EQ(row(r).separationsUsed, 0);
        EXPECT_TRUE(row(r).maximumDeltaEInkName().isEmpty());
        EXPECT_FALSE(row(r).best);
    }
}

TEST_F(GamutCheckStatisticsTest, SkipsMissingKeptAndUnconvertedInksForTheirStrategyOnly)
{
    // Converted for the offset strategy only: skipped by the spot strategy.
    const auto offsetOnly = addInk(inks[0], {offset});
    // Missing everywhere.
    const auto missing = addInk(missingInkModel("Spot", "Nowhere"), {});
    // Kept in output by the spot strategy only.
    const auto kept = addInk(inks[2], {offset, spot});
    // Set after the ink was converted for both strategies, so the pass has to skip it in spite of
    // the existing conversion.
    ASSERT_TRUE(spot->setException(inks[2], nullptr, 1, nullptr));
    ASSERT_EQ(spot->exceptionOption(spot->exceptionInkIndex(inks[2])), 1);
    // An output ink of the spot strategy's own, printed as itself there.
    ASSERT_TRUE(isOwnOutputInk(spot, inks[1]));
    // The ink must belong to one strategy's output and not to the other's, or the skip could not
    // be told apart by row.
    ASSERT_FALSE(isOwnOutputInk(offset, inks[1]));
    const auto own = addInk(inks[1], {offset, spot});
    // No exception was set for this ink: being an output ink of the strategy is enough to count as
    // kept.
    EXPECT_TRUE(own->isKeptInOutput(spot));
    EXPECT_FALSE(own->isKeptInOutput(offset));

    run(QStringLiteral("1000"));
    // Offset: three of four inks counted; the average is over those three.
    const double offsetMean =
        (expectedDeltaE(*offsetOnly, offset) + expectedDeltaE(*kept, offset) + expectedDeltaE(*own, offset)) / 3;
    // The missing ink is left out of the divisor as well as the sum; dividing by four would give
    // too low a mean.
    EXPECT_NEAR(row(0).averageDeltaE, offsetMean, 1e-9);
    // The share refers to counted inks, so it is 3 of 3 and not 3 of 4.
    EXPECT_EQ(row(0).inksUnderTolerancePercent, 100.0);
    // Spot: every ink skipped, so nothing counted and the empty list qualifies.
    EXPECT_EQ(row(1).averageDeltaE, 0.0);
    EXPECT_EQ(row(1).maximumDeltaE, 0.0);
    // With nothing counted the share is set to 0 and no division by zero takes place.
    EXPECT_EQ(row(1).inksUnderTolerancePercent, 0.0);
    EXPECT_EQ(row(1).separationsUsed, 0);
    EXPECT_TRUE(row(1).maximumDeltaEInkName().isEmpty());
    // Both rows qualify, and 0 separations beat those of the offset strategy. The row wins
    // although it shows 0 %.
    EXPECT_TRUE(row(1).best);
    EXPECT_FALSE(row(0).best);
}

TEST_F(GamutCheckStatisticsTest, ADifferenceTheLibraryCannotComputeCountsNoInk)
{
    // This ink is an output ink of the spot strategy and is skipped there anyway, so the offset
    // row is the one that meets the failing calculation.
    const auto item = addInk(inks[1], {offset, spot});
    // Formula 5 is none the library knows.
    run(QStringLiteral("1000"), 5);
    for (int r = 0; r < 2; ++r) {
        EXPECT_EQ(row(r).averageDeltaE, 0.0) << r;
        EXPECT_EQ(row(r).maximumDeltaE, 0.0) << r;
        EXPECT_EQ(row(r).inksUnderTolerancePercent, 0.0) << r;
        EXPECT_EQ(row(r).separationsUsed, 0) << r;
        // An ink without a computed difference is not marked as above the tolerance.
        EXPECT_FALSE(item->isAboveTolerance(row(r).strategy()));
    }
    EXPECT_TRUE(logged("Could not calculate delta E"));
}

TEST_F(GamutCheckStatisticsTest, RoundsTheShareWithinToleranceHalfDown)
{
    // Eight inks: the four process inks of the offset profile and the spots.
    std::vector<GamutCheckItemModelPtr> items;
    for (const InkModelPtr& ink : offset->sourceProfileOrNull()->inks())
        items.push_back(addInk(ink, {offset}));
    for (const InkModelPtr& ink : inks)
        items.push_back(addInk(ink, {offset}));
    // The percentages below are worked out for exactly eight inks.
    ASSERT_EQ(items.size(), 8u);
    std::vector<double> deltaEs;
    for (const auto& item : items)
        deltaEs.push_back(expectedDeltaE(*item, offset));
    std::sort(deltaEs.begin(), deltaEs.end());
    // Without a gap between the fifth and sixth value, no tolerance would have exactly five inks
    // within.
    ASSERT_LT(deltaEs[4], deltaEs[5]);
    // Five of eight within: 62.5 % shows as 62.
    run(QString::number((deltaEs[4] + deltaEs[5]) / 2, 'g', 17));
    EXPECT_EQ(row(0).inksUnderTolerancePercent, 62.0);
    // Exactly on the tolerance counts as within: six of eight, 75 %.
    run(QString::number(deltaEs[5], 'g', 17));
    // Seventeen significant digits bring a double back unchanged from text. With fewer, the
    // tolerance could end up just below the sixth value and leave five inks within.
    EXPECT_EQ(row(0).inksUnderTolerancePercent, 75.0);
}

TEST_F(GamutCheckStatisticsTest, DoubleStrikeIsAboveFullInkOnlyAndShowsSourceOnlyWhenAlone)
{
    GamutCheckItemModel item(inkList.get(), inks[0]);
    // Before any conversion the item still answers: it reports no double strike and flags its
    // conversion as missing.
    EXPECT_FALSE(item.isDoubleStrike(offset));
    EXPECT_EQ(item.conversion(offset).missing, 1);
    ASSERT_TRUE(item.computeConversions({offset}, nullptr));
    EXPECT_EQ(item.conversion(offset).missing, 0);
    // One value per output ink, including those the ink does not need.
    EXPECT_EQ(item.conversion(offset).values.size(), offset->outputInks().size());
    EXPECT_EQ(item.currentStrategy(), offset);

    GamutCheckStrategyModel alone(offset, 0, 0, 0, 0, QString());
    EXPECT_FALSE(alone.showsSourceProfile());
    alone.shownAlone = true;
    // Being shown alone is what turns the source profile on; the strategy itself has not changed.
    EXPECT_TRUE(alone.showsSourceProfile());
    // Without a source profile there is nothing besides the destination.
    GamutCheckStrategyModel spotAlone(spot, 0, 0, 0, 0, QString());
    spotAlone.shownAlone = true;
    EXPECT_FALSE(spotAlone.showsSourceProfile());
}

TEST_F(GamutCheckStatisticsTest, TheReferenceOfAProcessInkIsItsSolid)
{
    const std::vector<InkModelPtr> process = offset->sourceProfileOrNull()->inks();
    ASSERT_FALSE(process.empty());
    GamutCheckItemModel cyan(inkList.get(), process[0]);
    const auto lab = cyan.referenceLab(offset);
    double solid[3] = {};
    // Full ink on the first channel and none on the other three is the solid of process[0].
    ASSERT_TRUE(offset->profileInkValuesToLab({1.0, 0.0, 0.0, 0.0}, solid));
    EXPECT_NEAR(lab[0], solid[0], 1e-9);
    EXPECT_NEAR(lab[1], solid[1], 1e-9);
    EXPECT_LT(lab[2], 0.0); // cyan is blue-ish
    GamutCheckItemModel deepRed(inkList.get(), inks[0]);
    double reference[3] = {};
    ASSERT_TRUE(offset->referenceLab(inks[0], reference));
    // Compared exactly, because the item is expected to hand on the strategy's own reference for a
    // spot ink without further calculation.
    EXPECT_EQ(deepRed.referenceLab(offset), (std::array<double, 3>{reference[0], reference[1], reference[2]}));
}

} // namespace
