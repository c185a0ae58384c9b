// Neighbour-contrast order of randomized patches.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <tuple>
#include <typeinfo>
#include <stdexcept>
#include <vector>

#include "RirAreviLib/layout/instruments/Dtp70.h"
#include "RirAreviLib/layout/instruments/EyeOneRev1.h"
#include "RirAreviLib/tests/support/TestLayoutBase.h"

namespace {

// The common strip ends: paper white before and after every strip.
template <class W>
class PlainLayout : public TestLayoutBase<W>
{
public:
    PlainLayout() : TestLayoutBase<W>("plain") {}
};

// White is no ink at all and black is the K channel alone at full strength, so the two differ in a
// single channel.
const CMYKColor kWhite(0, 0, 0, 0);
const CMYKColor kBlack(0, 0, 0, 255);

// The starting order, in which position p shows sample p. Comparing with it later tells whether
// anything was exchanged.
std::vector<int32_t> identity(std::size_t n)
{
    std::vector<int32_t> v(n);
    for (std::size_t i = 0; i < n; ++i)
        v[i] = static_cast<int32_t>(i);
    return v;
}

// Draws n patches from a small palette, so that equal colours turn up often. The tests use at most
// 7 entries; the largest k is then 6, and 6 * 40 = 240 still fits a byte, which keeps the entries
// distinct in C.
std::vector<CMYKColor> randomColors(std::mt19937& rng, std::size_t n, int palette)
{
    std::uniform_int_distribution<int> pick(0, palette - 1);
    std::vector<CMYKColor> v;
    for (std::size_t i = 0; i < n; ++i) {
        const int k = pick(rng);
        v.emplace_back(static_cast<uint8_t>(k * 40), static_cast<uint8_t>((k * 97) % 256), static_cast<uint8_t>(k * 13),
                       static_cast<uint8_t>((k * 71) % 256));
    }
    return v;
}

// An arbitrary but strict order over the four channels. It exists only so that two colour lists
// can be sorted and compared regardless of position.
bool lessColor(const CMYKColor& x, const CMYKColor& y)
{
    return std::tie(x.C, x.M, x.Y, x.K) < std::tie(y.C, y.M, y.Y, y.K);
}

// Both lists are permuted together: position p still shows the sample named
// at p, and every sample appears once.
void expectPermutedInStep(const std::vector<CMYKColor>& before, const std::vector<CMYKColor>& after,
                          const std::vector<int32_t>& order)
{
    ASSERT_EQ(before.size(), after.size());
    ASSERT_EQ(order.size(), after.size());
    for (std::size_t p = 0; p < after.size(); ++p) {
        // Both bounds are asserted before the index is used on the next lines. A failed ASSERT
        // leaves only this helper; the calling test goes on with its next round.
        ASSERT_GE(order[p], 0);
        ASSERT_LT(static_cast<std::size_t>(order[p]), before.size());
        EXPECT_EQ(after[p], before[static_cast<std::size_t>(order[p])]) << "position " << p;
    }
    // The range check alone would accept a repeated index such as 0, 0, 2. Sorted, the order must
    // be 0, 1, 2 and so on without a gap.
    std::vector<int32_t> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, identity(order.size()));
    std::vector<CMYKColor> a = before, b = after;
    std::sort(a.begin(), a.end(), lessColor);
    std::sort(b.begin(), b.end(), lessColor);
    EXPECT_EQ(a, b);
}

} // namespace

TEST(NeighbourContrast, SeparatesARunOfBlackFromARunOfWhite)
{
    // One strip K K K W W W between white strip ends: position 1 and 4 are
    // exchanged (every earlier pair only ties), giving alternating patches.
    PlainLayout<WriteCMYK> layout;
    std::vector<CMYKColor> colors{kBlack, kBlack, kBlack, kWhite, kWhite, kWhite};
    std::vector<int32_t> order = identity(6);
    // With the white ends the strip has seven neighbour pairs. Before the call two of them differ,
    // W-K at the start and K-W in the middle; after exchanging positions 1 and 4 six differ, and
    // only the last white patch still touches white.
    layout.raiseNeighbourContrast(6, colors, order, 6);
    EXPECT_EQ(colors, (std::vector<CMYKColor>{kBlack, kWhite, kBlack, kWhite, kBlack, kWhite}));
    EXPECT_EQ(order, (std::vector<int32_t>{0, 4, 2, 3, 1, 5}));
}

TEST(NeighbourContrast, KeepsTheColoursAndMovesTheIndicesInStep)
{
    // A fixed seed repeats the same rounds on every run with the same standard library, so a
    // failing round can be reproduced.
    std::mt19937 rng(20261216);
    PlainLayout<WriteCMYK> plain;
    Dtp70<WriteCMYK> alternating("DTP70");
    for (int round = 0; round < 40; ++round) {
        // Strip lengths run from 1 to 7 and n is one to five whole strips, 35 patches at most. The
        // last strip thus never reaches past the lists, which would be refused.
        const int32_t strip = 1 + round % 7;
        const std::size_t n = static_cast<std::size_t>(strip) * (1 + static_cast<std::size_t>(round % 5));
        const std::vector<CMYKColor> before = randomColors(rng, n, 2 + round % 6);
        // The casts give both pointers one type, without which the braced list could not be
        // deduced. Both layouts start from the same colours.
        for (MeasureInstrument<WriteCMYK>* layout : {static_cast<MeasureInstrument<WriteCMYK>*>(&plain),
                                                     static_cast<MeasureInstrument<WriteCMYK>*>(&alternating)}) {
            std::vector<CMYKColor> colors = before;
            std::vector<int32_t> order = identity(n);
            layout->raiseNeighbourContrast(strip, colors, order, static_cast<int32_t>(n));
            expectPermutedInStep(before, colors, order);
        }
    }
}

TEST(NeighbourContrast, EqualColoursAreNeverExchanged)
{
    PlainLayout<WriteCMYK> plain;
    Dtp70<WriteCMYK> alternating("DTP70");
    for (int32_t strip : {1, 2, 5}) {
        for (MeasureInstrument<WriteCMYK>* layout : {static_cast<MeasureInstrument<WriteCMYK>*>(&plain),
                                                     static_cast<MeasureInstrument<WriteCMYK>*>(&alternating)}) {
            // The strip lengths 1, 2 and 5 all divide 10, so no call is refused. Exchanging equal
            // patches gains nothing, and a tie must leave the order alone.
            std::vector<CMYKColor> colors(10, CMYKColor(30, 60, 90, 10));
            std::vector<int32_t> order = identity(10);
            layout->raiseNeighbourContrast(strip, colors, order, 10);
            EXPECT_EQ(order, identity(10)) << "strip length " << strip;
        }
    }
}

TEST(NeighbourContrast, StripLengthOneWithFixedStripEndsExchangesNothing)
{
    std::mt19937 rng(7);
    PlainLayout<WriteCMYK> plain;
    EyeOneRev1<WriteCMYK> blackYellow("EyeOne");
    for (MeasureInstrument<WriteCMYK>* layout : {static_cast<MeasureInstrument<WriteCMYK>*>(&plain),
                                                 static_cast<MeasureInstrument<WriteCMYK>*>(&blackYellow)}) {
        // With one patch in a strip, its only neighbours are the strip ends. If these are the same
        // for every strip, two exchanged patches just swap their distances and the total stays
        // equal, so no exchange is worth making.
        std::vector<CMYKColor> colors = randomColors(rng, 25, 6);
        const std::vector<CMYKColor> before = colors;
        std::vector<int32_t> order = identity(25);
        layout->raiseNeighbourContrast(1, colors, order, 25);
        EXPECT_EQ(colors, before);
        EXPECT_EQ(order, identity(25));
    }
}

TEST(NeighbourContrast, CountLimitsThePositionsTakenIntoAccount)
{
    PlainLayout<WriteCMYK> layout;
    {
        std::vector<CMYKColor> colors{kBlack, kBlack};
        std::vector<int32_t> order = identity(2);
        layout.raiseNeighbourContrast(2, colors, order, 0); // count 0: nothing
        EXPECT_EQ(order, identity(2));
        std::vector<CMYKColor> none;
        std::vector<int32_t> noOrder;
        // An empty list is no error, even though count and strip length are both above zero.
        layout.raiseNeighbourContrast(4, none, noOrder, 10); // empty list
        EXPECT_TRUE(none.empty());
    }
    {
        // count above the list: only the list's own positions, same result as
        // the exact count.
        std::vector<CMYKColor> colors{kBlack, kBlack, kBlack, kWhite, kWhite, kWhite};
        std::vector<int32_t> order = identity(6);
        layout.raiseNeighbourContrast(6, colors, order, 100);
        EXPECT_EQ(order, (std::vector<int32_t>{0, 4, 2, 3, 1, 5}));
    }
    {
        // Positions from count on never move.
        std::mt19937 rng(99);
        const std::vector<CMYKColor> before = randomColors(rng, 24, 5);
        std::vector<CMYKColor> colors = before;
        std::vector<int32_t> order = identity(24);
        // 13 positions end one patch into the third strip, which covers 12 to 17. The call is
        // still accepted, because the list of 24 holds that strip completely.
        layout.raiseNeighbourContrast(6, colors, order, 13);
        for (std::size_t p = 13; p < 24; ++p) {
            EXPECT_EQ(order[p], static_cast<int32_t>(p));
            EXPECT_EQ(colors[p], before[p]);
        }
        expectPermutedInStep(before, colors, order);
    }
}

TEST(NeighbourContrast, RefusesCallsThatWouldReadPastTheListsBeforeChangingThem)
{
    PlainLayout<WriteCMYK> layout;
    const std::vector<CMYKColor> before{kBlack, kBlack, kBlack, kWhite, kWhite, kWhite};
    {
        std::vector<CMYKColor> colors = before;
        std::vector<int32_t> order = identity(6);
        // Strips of 4 over 6 patches: the second one covers positions 4 to 7, but the list ends at
        // 5. Both lists must come back unchanged, so the check has to precede the first exchange.
        EXPECT_THROW(layout.raiseNeighbourContrast(4, colors, order, 6), std::out_of_range); // strip ends at 8
        EXPECT_EQ(colors, before);
        EXPECT_EQ(order, identity(6));
    }
    {
        std::vector<CMYKColor> colors = before;
        // Three indices for six colours: the order list is checked for its length as well, not
        // only the colours.
        std::vector<int32_t> order = identity(3);
        EXPECT_THROW(layout.raiseNeighbourContrast(6, colors, order, 6), std::out_of_range);
        EXPECT_EQ(colors, before);
    }
    {
        std::vector<CMYKColor> colors = before;
        std::vector<int32_t> order = identity(6);
        try {
            layout.raiseNeighbourContrast(0, colors, order, 6);
            ADD_FAILURE() << "strip length 0 accepted";
        } catch (eColorCtrlErrors code) {
            // A zero strip length is reported with an error code, unlike the std::out_of_range of
            // the cases above.
            EXPECT_EQ(code, eDivisionByZero);
        }
        EXPECT_EQ(colors, before);
    }
}

TEST(NeighbourContrast, JudgesNeighboursByTheEuclideanLabDistance)
{
    // Four Lab patches between mid-grey strip ends, chosen so that the order
    // after the pass tells CIE 1976 from CIE 1994, CMC and CIEDE2000: under
    // each of those the pass keeps a different order.
    class GreyEnds : public TestLayoutBase<WriteLAB>
    {
    public:
        // Every strip gets the same grey ends whatever the arguments, so the result depends only
        // on the four patches and the distance formula.
        GreyEnds() : TestLayoutBase<WriteLAB>("grey ends") {}
        LabColor getStripStartColor(int32_t, int32_t) override { return LabColor(128, 0, 0); }
        LabColor getStripEndColor(int32_t, int32_t) override { return LabColor(128, 0, 0); }
    };
    GreyEnds layout;
    std::vector<LabColor> colors{LabColor(55, -40, 20), LabColor(95, -95, 15), LabColor(130, -50, -55),
                                 LabColor(80, -80, 5)};
    std::vector<int32_t> order = identity(4);
    layout.raiseNeighbourContrast(4, colors, order, 4);
    // Positions 1 and 3 were exchanged, so the strip now reads patch 0, 3, 2, 1 of the list above.
    EXPECT_EQ(order, (std::vector<int32_t>{0, 3, 2, 1}));
}

TEST(NeighbourContrast, WorksForEveryWriter)
{
    // A black run and a white run of each writer are pulled apart the same way.
    auto check = [](auto writer) {
        using W = decltype(writer);
        PlainLayout<W> layout;
        const auto k = blackColor<W>(), w = whiteColor<W>();
        std::vector<typename W::Color> colors{k, k, k, w, w, w};
        std::vector<int32_t> order = identity(6);
        layout.raiseNeighbourContrast(6, colors, order, 6);
        EXPECT_EQ(order, (std::vector<int32_t>{0, 4, 2, 3, 1, 5})) << typeid(W).name();
    };
    // The writers are listed by hand here, so a new writer type needs its own line. The type name
    // in the message above tells which one failed.
    check(WriteCMYK{});
    check(WriteCMYKO{});
    check(WriteCMYKOG{});
    check(WriteCMYKRGB{});
    check(WriteLAB{});
    check(WriteRGB{});
    check(WriteSpotColor{});
}
