// Strip geometry of the EyeOnePro2 pages against the worked example and its
// variations (positions in 0.1 mm).
#include <gtest/gtest.h>

#include <vector>

#include "RirAreviLib/layout/EyeOnePro2Strips.h"

namespace {
using K = StripElement::Kind;

// Left margin 25 mm, patch 10 x 8 mm, gaps 2 mm, chart 210 mm wide, 10 columns.
EyeOnePro2Form example(bool lowResolution = false, bool zebra = false)
{
    // Lengths are in tenths of a millimetre, so a patch plus its gap makes a pitch of 120. Many
    // expected numbers below derive from that.
    EyeOnePro2Form f;
    f.lowResolution = lowResolution;
    f.zebra = zebra;
    f.patchWidth = 100;
    f.patchHeight = 80;
    f.gapX = 20;
    f.marginLeft = 250;
    f.frameLeft = 100;
    f.chartWidth = 2100;
    // Equal to the chart width, so the page adds no sideways shift unless a case changes it.
    f.pageWidth = 2100;
    return f;
}

// Holds what is compared for an element. The column is left out and checked separately.
struct Expected
{
    K kind;
    int32_t x, width;
};

void expectBody(const std::vector<StripElement>& body, const std::vector<Expected>& expected)
{
    // Ends this helper on a size mismatch, so the loop cannot index past the shorter list.
    ASSERT_EQ(body.size(), expected.size());
    for (std::size_t i = 0; i < body.size(); ++i) {
        EXPECT_EQ(body[i].kind, expected[i].kind) << i;
        EXPECT_EQ(body[i].x, expected[i].x) << i;
        EXPECT_EQ(body[i].width, expected[i].width) << i;
    }
}

// Collects the columns of the colour patches in drawing order, passing over bars, separators and
// the border patches.
std::vector<int32_t> patchColumns(const std::vector<StripElement>& body)
{
    std::vector<int32_t> c;
    for (const auto& e : body)
        if (e.kind == K::Patch)
            c.push_back(e.column);
    return c;
}
} // namespace

TEST(EyeOnePro2Strips, NumberPlacementOfTheWorkedExample)
{
    // In the plain case the number stands 200 left of the margin: 250 - 200 = 50. A result that is
    // negative, zero or above 500 is replaced by 10, and the body then starts at 210.
    const struct
    {
        EyeOnePro2Form form;
        int32_t x;
        uint32_t box;
        int32_t start;
    } cases[] = {
        {example(), 50, 40, 250},
        {example(true), 30, 40, 280},
        {[] {
             // The lambda is called on the spot, so a case can change single fields of a fresh
             // example.
             auto f = example();
             f.orientation = 3;
             return f;
         }(),
         15, 26, 24},
        // Narrow chart: half of (1300 - 1200) is not above 200, so E = 150.
        {[] {
             // The ten columns take 10 * 120 = 1200, which leaves half of 100 at each side. With
             // 150 in place of 200 the number lands at 250 - 150 = 100.
             auto f = example();
             f.chartWidth = f.pageWidth = 1300;
             return f;
         }(),
         100, 40, 250},
        // Number would fall left of the page (negative: too large unsigned).
        {[] {
             auto f = example();
             f.marginLeft = 100;
             return f;
         }(),
         10, 40, 210},
        // Above 500.
        {[] {
             auto f = example();
             f.marginLeft = 800;
             return f;
         }(),
         10, 40, 210},
        // Full page: the number moves left by half the page's extra width.
        {[] {
             // Half the extra page width is 200, so 50 - 200 is negative and the fallback applies.
             auto f = example();
             f.pageWidth = 2500;
             return f;
         }(),
         10, 40, 210},
        {[] {
             // The shift of 50 brings the number to exactly 0, which shows that zero also takes
             // the fallback.
             auto f = example();
             f.pageWidth = 2200;
             return f;
         }(),
         0 + 10, 40, 210},
        {[] {
             // Both values move by the same 50: 350 - 200 - 50 = 100 for the number and 350 - 50 =
             // 300 for the body.
             auto f = example();
             f.marginLeft = 350;
             f.pageWidth = 2200;
             return f;
         }(),
         100, 40, 300},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const StripNumberPlacement p = placeStripNumber(cases[i].form, 10);
        EXPECT_EQ(p.x, cases[i].x) << i;
        EXPECT_EQ(p.boxHeight, cases[i].box) << i;
        EXPECT_EQ(p.bodyStart, cases[i].start) << i;
    }
}

TEST(EyeOnePro2Strips, StandardBorderBodyOfTheWorkedExample)
{
    // The black patch ends at 350. Half the gap of 20 stays blank and the other half is the bar at
    // 360, so the first colour patch starts at 370.
    std::vector<Expected> e{{K::BlackPatch, 250, 100}};
    for (int j = 0; j < 10; ++j) {
        e.push_back({K::BlackBar, 360 + 120 * j, 10});
        e.push_back({K::Patch, 370 + 120 * j, 100});
    }
    e.push_back({K::BlackBar, 1560, 10});
    e.push_back({K::YellowPatch, 1570, 100});
    expectBody(stripBody(example(), 250, 10), e);
}

TEST(EyeOnePro2Strips, LowResolutionBorderBodyOfTheWorkedExample)
{
    std::vector<Expected> e{{K::BlackPatch, 280, 100}};
    for (int j = 0; j < 10; ++j) {
        e.push_back({K::Patch, 400 + 120 * j, 100});
        // Here the separator fills the whole gap. The last one runs from 1580 to 1600, where the
        // yellow patch begins.
        e.push_back({K::Separator, 500 + 120 * j, 20});
    }
    e.push_back({K::YellowPatch, 1600, 100});
    const auto body = stripBody(example(true), 280, 10);
    expectBody(body, e);
    // Element 0 is the black patch and element 1 the first colour patch, so index 2 + 2 * j is the
    // separator behind patch j. It must carry that patch's column.
    for (int j = 0; j < 10; ++j)
        EXPECT_EQ(body[2 + 2 * j].column, j);
}

TEST(EyeOnePro2Strips, ZebraBodiesOfTheWorkedExample)
{
    std::vector<Expected> standard;
    for (int j = 0; j < 10; ++j) {
        // Zebra bodies have no black or yellow border patch, so the first bar comes half a gap
        // after the start, at 260.
        standard.push_back({K::BlackBar, 260 + 120 * j, 10});
        standard.push_back({K::Patch, 270 + 120 * j, 100});
    }
    standard.push_back({K::BlackBar, 1460, 10});
    expectBody(stripBody(example(false, true), 250, 10), standard);

    // The first patch has no white bar before it, which is why it stands outside the loop.
    std::vector<Expected> low{{K::BlackBar, 280, 10}, {K::Patch, 290, 100}};
    for (int j = 1; j < 10; ++j) {
        // For j = 1 the white bar is at 390, right where the first patch ends, and the black bar
        // follows at 400. The gap is therefore filled completely.
        low.push_back({K::WhiteBar, 270 + 120 * j, 10});
        low.push_back({K::BlackBar, 280 + 120 * j, 10});
        low.push_back({K::Patch, 290 + 120 * j, 100});
    }
    low.push_back({K::BlackBar, 1470, 10});
    expectBody(stripBody(example(true, true), 280, 10), low);
}

TEST(EyeOnePro2Strips, OddGapGivesHalfGapPitchOrFullGapPitch)
{
    for (bool low : {false, true})
        for (bool zebra : {false, true}) {
            EyeOnePro2Form f = example(low, zebra);
            f.gapX = 25;
            std::vector<int32_t> xs;
            for (const auto& e : stripBody(f, 0, 4))
                if (e.kind == K::Patch)
                    xs.push_back(e.x);
            ASSERT_EQ(xs.size(), 4u);
            // Half of 25 is 12 in integer arithmetic, and using it twice gives a pitch of 100 + 24
            // = 124. The low-resolution form without zebra uses the gap undivided and keeps 125.
            const int32_t pitch = low && !zebra ? 125 : 124;
            for (std::size_t i = 1; i < xs.size(); ++i)
                EXPECT_EQ(xs[i] - xs[i - 1], pitch) << low << zebra;
        }
}

TEST(EyeOnePro2Strips, EveryFormHasOnePatchPerColumnInOrderAndNoOverlap)
{
    // Zero columns must work as well: no colour patch is drawn, yet the border patches are still
    // expected when zebra is off.
    for (bool low : {false, true})
        for (bool zebra : {false, true})
            for (int32_t columns : {0, 1, 2, 7, 33}) {
                const auto body = stripBody(example(low, zebra), 123, columns);
                std::vector<int32_t> expected;
                for (int32_t c = 0; c < columns; ++c)
                    expected.push_back(c);
                EXPECT_EQ(patchColumns(body), expected);
                // Neighbours may touch, since an element can start exactly where the previous one
                // ends.
                for (std::size_t i = 1; i < body.size(); ++i)
                    EXPECT_GE(body[i].x, body[i - 1].x + body[i - 1].width) << low << zebra << columns << " " << i;
                const int borderPatches = zebra ? 0 : 2;
                int blackOrYellow = 0;
                for (const auto& e : body)
                    blackOrYellow += e.kind == K::BlackPatch || e.kind == K::YellowPatch;
                EXPECT_EQ(blackOrYellow, borderPatches);
            }
}

TEST(EyeOnePro2Strips, PagesDrawnPerCall)
{
    // The end is exclusive. Modes 0 and 2 draw the whole list whatever the index, while mode 1
    // draws the page at the index. An index outside the list falls back to the first page, as does
    // mode 4.
    const struct
    {
        int32_t mode, index;
        std::size_t layouts, first, end;
    } cases[] = {
        {0, -1, 3, 0, 3}, {2, 1, 3, 0, 3}, {1, 0, 3, 0, 1}, {1, 2, 3, 2, 3},
        {1, -1, 3, 0, 1}, {1, 3, 3, 0, 1}, {4, 2, 3, 0, 1},
    };
    for (const auto& c : cases) {
        const PageRange r = pagesToDraw(c.mode, c.index, c.layouts);
        EXPECT_EQ(r.first, c.first) << c.mode << " " << c.index;
        EXPECT_EQ(r.end, c.end) << c.mode << " " << c.index;
    }
}

TEST(EyeOnePro2Strips, StripNumbersRunOnFromPageToPage)
{
    // The fourth value of the earlier layouts is added up and numbering starts at 1: page three
    // begins with 1 + 4 + 4 = 9.
    const std::vector<PageLayout> layouts{{0, 0, 10, 4}, {0, 0, 10, 4}, {0, 0, 10, 2}};
    EXPECT_EQ(firstStripNumber(layouts, 0), 1);
    EXPECT_EQ(firstStripNumber(layouts, 1), 5);
    EXPECT_EQ(firstStripNumber(layouts, 2), 9);
}
