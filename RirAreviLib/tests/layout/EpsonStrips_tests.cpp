// Strip capacity and strip/block layout of the Epson layouts, against the
// published examples.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "RirAreviLib/core/ColorCtrlErrors.h"
#include "RirAreviLib/layout/instruments/Epson.h"
#include "RirAreviLib/layout/instruments/EpsonILS30.h"

namespace {

TEST(EpsonStrips, PatchesPerStrip)
{
    struct Case
    {
        bool ils30;
        double length;
        int32_t limit;
        int32_t patches;
    };
    // The limit caps the result: 1000 mm gives 50 patches under a limit of 50, but 121 under 200.
    // Lengths too short for a patch, negative ones included, give 0 and not a negative count.
    const Case cases[] = {
        {false, 300, 50, 31},
        {false, 437.2, 50, 50},
        {false, 500, 50, 50},
        {false, 1000, 200, 121},
        {true, 300, 50, 32},
        // clang-format off
      {true, 1000, 50, 50}, {true, 1000, 200, 129}, {false, 100, 50, 2},  {false, 150, 50, 9},     {true, 100, 50, 3},
      {true, 150, 50, 10},  {false, 50, 50, 0},     {true, 10, 50, 0},    {false, -1e9, 50, 0},    {true, 60, 200, 0},
        // clang-format on
        // Lengths just past a whole patch after the fixed bands: one millimetre
        // more in the first step's bands loses a patch here.
        {false, 290.7, 50, 30},
        {true, 283.7, 200, 30},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(epson_strips::countPatchesPerStrip(c.length, c.limit, c.ils30), c.patches)
            << (c.ils30 ? "ILS30 " : "Epson ") << c.length << " / " << c.limit;
    }
    // The member functions must agree with the free function when they pass their own column
    // limit.
    Epson<WriteCMYK> epson("");
    EXPECT_EQ(epson.countPatchesPerStrip(300, epson.maxColumns), 31);
    EpsonILS30<WriteRGB> ils("");
    EXPECT_EQ(ils.countPatchesPerStrip(300, ils.maxColumns), 32);
    // Lengths beyond the integer range are refused, not converted.
    EXPECT_THROW(epson_strips::countPatchesPerStrip(1e300, 50, false), eColorCtrlErrors);
    // Infinity has to be caught before the conversion, because turning an out-of-range double into
    // an integer is undefined behaviour in C++.
    EXPECT_THROW(epson_strips::countPatchesPerStrip(std::numeric_limits<double>::infinity(), 50, true),
                 eColorCtrlErrors);
}

TEST(EpsonStrips, PrinterTypes)
{
    struct Case
    {
        int32_t type;
        int32_t epson;
        int32_t ils30;
    };
    // clang-format off
  const Case cases[] = {{144, 55, 61},  {3202, 55, 61}, {145, 122, 129}, {3205, 122, 129},
                        {3206, 50, 50}, {148, 50, 50},  {149, 50, 50},   {-1, 50, 50}};
    // clang-format on
    for (const auto& c : cases) {
        Epson<WriteCMYK> epson("");
        EpsonILS30<WriteCMYK> ils("");
        // A value that no row expects, so the 50 for an unlisted type proves that this class
        // resets the limit.
        ils.maxColumns = 99;
        epson.applyPrinterType(c.type);
        ils.applyPrinterType(c.type);
        EXPECT_EQ(epson.maxColumns, c.epson) << c.type;
        EXPECT_EQ(ils.maxColumns, c.ils30) << c.type;
    }
    Epson<WriteCMYK> epson("");
    // Unlike the ILS30 class, this one keeps its current limit for an unlisted type, so 77
    // survives.
    epson.maxColumns = 77;
    epson.applyPrinterType(148);
    EXPECT_EQ(epson.maxColumns, 77);
}

TEST(EpsonStrips, Blocks)
{
    struct Case
    {
        bool ils30;
        int32_t n;
        std::vector<int32_t> blocks;
    };
    // Full blocks hold 50 patches, or 75 for the ILS30, and the remainder comes first: 123 gives
    // 23, 50, 50. A small remainder is raised to 8 at the cost of the next block: 52 would leave
    // 2, so the blocks become 8 and 44.
    const Case cases[] = {
        // clang-format off
      {false, 30, {30}},         {false, 100, {50, 50}}, {false, 123, {23, 50, 50}}, {false, 52, {8, 44}},
      {false, 103, {8, 45, 50}}, {false, 50, {50}},      {true, 80, {8, 72}},        {true, 150, {75, 75}},
      {true, 151, {8, 68, 75}},  {true, 75, {75}},
        // clang-format on
    };
    for (const auto& c : cases) {
        std::vector<int32_t> blocks;
        epson_strips::splitIntoBlocks(blocks, c.n, c.ils30);
        EXPECT_EQ(blocks, c.blocks) << c.n;
    }
    // Blocks are appended to what the list holds.
    std::vector<int32_t> held{5};
    epson_strips::splitIntoBlocks(held, 30, false);
    EXPECT_EQ(held, (std::vector<int32_t>{5, 30}));

    std::vector<double> positions;
    epson_strips::computeBlockPositions(positions, {23, 50, 50});
    ASSERT_EQ(positions.size(), 3u);
    // Each later position adds the previous block at 7 mm a patch plus 36.5 mm: 34.7 + 23 * 7 +
    // 36.5 = 232.2, then 232.2 + 50 * 7 + 36.5 = 618.7.
    EXPECT_NEAR(positions[0], 34.7, 1e-9);
    EXPECT_NEAR(positions[1], 232.2, 1e-9);
    EXPECT_NEAR(positions[2], 618.7, 1e-9);

    // Fifty patches of 7 mm take 350 mm, and the fixed parts add 68.2 mm. The ILS30 total below
    // comes to 411.2, which is 7 mm less.
    EXPECT_NEAR(epson_strips::totalStripLength(50, 1, false), 418.2, 1e-9);
    EXPECT_NEAR(epson_strips::totalStripLength(50, 1, true), 22.5 + 12.2 + 22.5 - 3 + 7 + 350, 1e-9);

    // The count is rounded up, so patch 51 opens a second block, and a negative number gives no
    // block.
    for (auto [n, blocks] : {std::pair{0, 0}, {1, 1}, {50, 1}, {51, 2}, {-5, 0}})
        EXPECT_EQ(epson_strips::blocksForPatches(n, false), blocks) << n;
    EXPECT_EQ(epson_strips::blocksForPatches(76, true), 2);
}

TEST(EpsonStrips, BalancingAndHeight)
{
    // The count is passed by reference: it goes in as the most a strip can hold and comes back as
    // the balanced number. Here 130 patches need 3 strips, and 130 / 3 rounded up is 44.
    int32_t perStrip = 50;
    EXPECT_EQ(epson_strips::balanceStrips(130, perStrip), 3);
    EXPECT_EQ(perStrip, 44);
    perStrip = 50;
    EXPECT_EQ(epson_strips::balanceStrips(100, perStrip), 2);
    EXPECT_EQ(perStrip, 50);
    // A page that holds no patch and an empty chart are codes, not a signal.
    perStrip = 0;
    // Catching by hand allows the thrown code itself to be compared; EXPECT_THROW would check just
    // its type.
    try {
        epson_strips::balanceStrips(130, perStrip);
        FAIL();
    } catch (eColorCtrlErrors code) {
        EXPECT_EQ(code, eInvalidPageSize);
    }
    perStrip = 50;
    try {
        epson_strips::balanceStrips(0, perStrip);
        FAIL();
    } catch (eColorCtrlErrors code) {
        EXPECT_EQ(code, eDivisionByZero);
    }

    EpsonILS30<WriteCMYK> ils("");
    // The call also stores the patch height that it chose, so the member is read after it: 37 + 17
    // * 15 = 292, whereas 16 strips use 12 mm and give 37 + 16 * 12 = 229.
    EXPECT_EQ(ils.chartHeightForStrips(17), 292);
    EXPECT_EQ(ils.fixedPatchHeight, 15.0);
    EXPECT_EQ(ils.chartHeightForStrips(16), 229);
    EXPECT_EQ(ils.fixedPatchHeight, 12.0);
    Epson<WriteCMYK> epson("");
    // 37 + 2 * 15 = 67, so two strips keep the 15 mm patch here.
    EXPECT_EQ(epson.chartHeightForStrips(2), 67);
}

} // namespace
