// The ICColor column order: a page's colour list from columns into rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RirAreviLib/layout/instruments/ICColor.h"

namespace {

// Colours named by one letter in C; paper white (C = 0) prints as 'W'.
std::vector<CMYKColor> fromLetters(const std::string& letters)
{
    // M, Y and K are set to 1, 2 and 3 so that no letter can equal paper white, whatever its code.
    std::vector<CMYKColor> out;
    for (char c : letters)
        out.emplace_back(static_cast<uint8_t>(c), 1, 2, 3);
    return out;
}

// White is recognised by comparing the whole colour, not C alone, so a filler with a stray value
// in another channel would not print as 'W' and its case would fail.
std::string toLetters(const std::vector<CMYKColor>& colors)
{
    std::string out;
    for (const auto& c : colors) {
        if (c == whiteColor<WriteCMYK>())
            out += 'W';
        else
            out += static_cast<char>(c.C);
    }
    return out;
}

// Only the column count is filled in. The row count stays 0, so the tests show that the number of
// rows is worked out from the length of the list.
PageLayout columns(int32_t m) { return PageLayout{0, 0, m, 0}; }

// One list in column order, the column count, and the row order it must turn into.
struct RowOrderCase
{
    std::string input;
    int32_t columns;
    std::string expected;
};

} // namespace

TEST(ICColorColumnOrder, ReordersColumnsIntoRows)
{
    // For "abcdefghij" on four columns the list grows to 12 and the columns are abc, def, ghi and
    // jWW. Reading across gives adgj, behW, cfiW, so the white ends up inside the result and not
    // just at its end.
    const RowOrderCase cases[] = {
        {"abcdefg", 3, "adgbeWcfW"},       // worked example: last column completed with white
        {"", 3, ""},                       // empty list stays empty
        {"abcdef", 3, "acebdf"},           // whole columns: no filler
        {"abcdef", 1, "abcdef"},           // one column: order unchanged
        {"ab", 5, "abWWW"},                // more columns than colours: one row
        {"abcdefgh", 2, "aebfcgdh"},       // two columns of four
        {"abcdefghij", 4, "adgjbehWcfiW"}, // 10 -> 12, r = 3
    };
    for (const auto& c : cases) {
        std::vector<CMYKColor> list = fromLetters(c.input);
        ICColor<WriteCMYK>::arrangeByColumns(columns(c.columns), list);
        EXPECT_EQ(toLetters(list), c.expected) << c.input << " on " << c.columns << " columns";
    }
}

TEST(ICColorColumnOrder, LengthBecomesSmallestMultipleOfTheColumns)
{
    // The expected length is a rounding up in whole numbers: 7 colours on 3 columns give (7 + 2) /
    // 3 * 3 = 9. An empty list gives (m - 1) / m = 0 and must stay empty.
    for (int32_t m = 1; m <= 9; ++m) {
        for (std::size_t n = 0; n <= 30; ++n) {
            std::vector<CMYKColor> list(n, CMYKColor(7, 7, 7, 7));
            ICColor<WriteCMYK>::arrangeByColumns(columns(m), list);
            const std::size_t expected =
                (n + static_cast<std::size_t>(m) - 1) / static_cast<std::size_t>(m) * static_cast<std::size_t>(m);
            EXPECT_EQ(list.size(), expected) << n << " colours on " << m << " columns";
        }
    }
}

TEST(ICColorColumnOrder, ColumnEntriesLandInTheirRowsForEveryShape)
{
    // Entry j*r + i of the (filled) column order must show at row i, column j.
    for (int32_t m = 1; m <= 6; ++m) {
        for (int n = 1; n <= 20; ++n) {
            std::vector<CMYKColor> list;
            // Values start at 1 so that C = 0 is left to mark the filler.
            for (int k = 0; k < n; ++k)
                list.emplace_back(static_cast<uint8_t>(k + 1), 0, 0, 0);
            ICColor<WriteCMYK>::arrangeByColumns(columns(m), list);
            // The row count comes from the returned list, so a list that was not extended would
            // merely shorten these loops. The length test above is what catches that.
            const std::size_t total = list.size(), r = total / static_cast<std::size_t>(m);
            for (std::size_t i = 0; i < r; ++i) {
                for (std::size_t j = 0; j < static_cast<std::size_t>(m); ++j) {
                    // With n = 7 and m = 3, r is 3. Row 1, column 2 takes entry 2 * 3 + 1 = 7,
                    // which lies past the seven colours, so list[5] must be filler.
                    const std::size_t source = j * r + i;
                    const uint8_t want = source < static_cast<std::size_t>(n) ? static_cast<uint8_t>(source + 1) : 0;
                    EXPECT_EQ(list[i * static_cast<std::size_t>(m) + j].C, want) << "n=" << n << " m=" << m;
                }
            }
        }
    }
}

TEST(ICColorColumnOrder, FillerIsTheWritersPaperWhite)
{
    std::vector<LabColor> lab{LabColor(10, 1, 1)};
    ICColor<WriteLAB>::arrangeByColumns(columns(2), lab);
    ASSERT_EQ(lab.size(), 2u);
    EXPECT_EQ(lab[1].L, 255);
    EXPECT_EQ(lab[1].a, 0);
    EXPECT_EQ(lab[1].b, 0);

    // The list holds a six-channel colour, yet the filler must come back with four channels and no
    // channel list. It is the writer's own white and not a blanked copy of a neighbour.
    SpotColor six(1, 2, 3, 4);
    six.count = 6;
    six.channels = {1, 2, 3, 4, 5, 6};
    std::vector<SpotColor> spot{six};
    ICColor<WriteSpotColor>::arrangeByColumns(columns(2), spot);
    ASSERT_EQ(spot.size(), 2u);
    EXPECT_EQ(spot[1].count, 4);
    EXPECT_TRUE(spot[1].channels.empty());
    EXPECT_EQ(spot[1].C + spot[1].M + spot[1].Y + spot[1].K, 0);

    std::vector<CMYKRGBColor> seven{CMYKRGBColor(9, 9, 9, 9, 0, 0, 0)};
    ICColor<WriteCMYKRGB>::arrangeByColumns(columns(3), seven);
    ASSERT_EQ(seven.size(), 3u);
    // White is not zero in every channel here: the process inks are 0 while R, G and B are 255.
    EXPECT_EQ(seven[2].C, 0);
    EXPECT_EQ(seven[2].R, 255);
    EXPECT_EQ(seven[2].G, 255);
    EXPECT_EQ(seven[2].B, 255);
}

TEST(ICColorColumnOrder, LayoutWithoutColumnsIsRefusedAndTheListKept)
{
    std::vector<CMYKColor> list = fromLetters("abc");
    // Zero and negative counts end in the same error code. The list is shared by both rounds, so
    // the second one also depends on the first having left it alone.
    for (int32_t m : {0, -2}) {
        try {
            ICColor<WriteCMYK>::arrangeByColumns(columns(m), list);
            // Without this line a call that returned normally would pass unnoticed.
            ADD_FAILURE() << "no refusal for " << m << " columns";
        } catch (eColorCtrlErrors code) {
            EXPECT_EQ(code, eDivisionByZero);
        }
        EXPECT_EQ(toLetters(list), "abc");
    }
}
