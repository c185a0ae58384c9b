// Matching reference colours against a sorted reference chart.
#include <gtest/gtest.h>

#include <sstream>

#include "RirAreviLib/core/ColorCtrlErrors.h"
#include "RirAreviLib/layout/instruments/Io.h"
#include "RirAreviLib/cgats/IT8Data.h"
#include "RirAreviLib/layout/SortedReferenceMatch.h"
#include "RirAreviLib/tests/support/ChartDataTestFiles.h"

using chartdata_test::TempFolder;

namespace {

// The set count is taken from the rows, so header and data always agree.
std::string file(const std::string& names, const std::vector<std::string>& rows)
{
    std::string text = "NUMBER_OF_SETS " + std::to_string(rows.size()) + "\nBEGIN_DATA_FORMAT\n" + names
                       + "\nEND_DATA_FORMAT\nBEGIN_DATA\n";
    for (const std::string& row : rows)
        text += row + "\n";
    return text + "END_DATA\n";
}

// The fifth column lets the cases tell modes that compare ORANGE from modes that ignore it.
const char* kCMYK = "CMYK_C CMYK_M CMYK_Y CMYK_K ORANGE";

struct Matched
{
    std::vector<int32_t> positions;
    std::string log;
};

// Both charts go through real files and IT8Data, so number parsing is part of what is tested. The
// folder exists only during the call; positions and log are copied out before it goes.
Matched match(int32_t mode, const std::vector<std::string>& reference, const std::vector<std::string>& sorted,
              const char* names = kCMYK)
{
    TempFolder folder;
    IT8Data a, b;
    a.readFile(folder.write("ref.it8", file(names, reference)).c_str());
    b.readFile(folder.write("sorted.it8", file(names, sorted)).c_str());
    std::ostringstream log;
    Matched m;
    m.positions = matchSortedReference(mode, a, int32_t(reference.size()), b, int32_t(sorted.size()), log);
    m.log = log.str();
    return m;
}

TEST(SortedReferenceMatch, Cases)
{
    const std::vector<std::string> abcd{"10 0 0 0 0", "20 0 0 0 0", "30 0 0 0 0", "40 0 0 0 0"};
    const std::vector<std::string> dcba{"40 0 0 0 0", "30 0 0 0 0", "20 0 0 0 0", "10 0 0 0 0"};
    // Entry i is the place of reference colour i in the sorted chart: the first colour, 10, is
    // last there and gets 3.
    EXPECT_EQ(match(0, abcd, dcba).positions, (std::vector<int32_t>{3, 2, 1, 0}));
    EXPECT_EQ(match(0, abcd, dcba).log, "");

    // Twice in both files, at sorted positions 3 and 7.
    std::vector<std::string> sorted8(8, "0 0 0 0 0");
    // The fillers run from 50 to 57 in cyan, so they cannot match the colours looked for.
    for (int i = 0; i < 8; ++i)
        sorted8[i] = std::to_string(i + 50) + " 0 0 0 0";
    sorted8[3] = sorted8[7] = "5 5 5 5 0";
    Matched twice = match(0, {"5 5 5 5 0", "5 5 5 5 0"}, sorted8);
    // Each sorted position is used once: the first copy takes 3 and the second the next free one,
    // 7. The log names only the first position, and only once.
    EXPECT_EQ(twice.positions, (std::vector<int32_t>{3, 7}));
    EXPECT_EQ(twice.log, "duplicate color found on sorted reference chart position: 3\n");

    // Twice in the reference, once in the sorted chart; a missing colour.
    sorted8[7] = "1 2 3 4 0";
    Matched once = match(0, {"5 5 5 5 0", "5 5 5 5 0", "9 9 9 9 0", "8 8 8 8 0"}, sorted8);
    // The second copy finds no free position left. Unmatched colours are numbered on from the end
    // of the sorted chart, here 8, 9 and 10, so no position is given twice.
    EXPECT_EQ(once.positions, (std::vector<int32_t>{3, 8, 9, 10}));
    EXPECT_EQ(once.log, "duplicate color found on sorted reference chart position: 3\n");

    // Equal as single-precision numbers; extra inks outside the mode's fields are ignored.
    EXPECT_EQ(match(0, {"100 50 0 0 7"}, {"100.000001 50.0 0 0 99"}).positions, (std::vector<int32_t>{0}));
    // ORANGE counts in mode 5.
    EXPECT_EQ(match(5, {"100 50 0 0 7"}, {"100 50 0 0 99"}).positions, (std::vector<int32_t>{1}));

    // Lab and spot modes make no entries.
    for (int mode : {3, 100, 107, 42})
        EXPECT_TRUE(match(mode, abcd, dcba).positions.empty()) << mode;

    // RGB mode.
    EXPECT_EQ(match(4, {"1 2 3", "4 5 6"}, {"4 5 6", "1 2 3"}, "RGB_R RGB_G RGB_B").positions,
              (std::vector<int32_t>{1, 0}));
}

TEST(SortedReferenceMatch, ThroughTheInstrument)
{
    TempFolder folder;
    ChartParams params;
    params.colorMode = 0;
    params.refDataName = folder.write("ref.it8", file(kCMYK, {"10 0 0 0 0", "20 0 0 0 0"}));
    params.sortedRefDataName = folder.write("sorted.it8", file(kCMYK, {"20 0 0 0 0", "10 0 0 0 0"}));
    Io<WriteCMYK> io("");
    // A value that matching these two rows cannot produce, so an untouched list is easy to
    // recognise.
    io.referenceOrder = {42};
    io.sortReferenceChart(params); // flag off: nothing changes
    EXPECT_EQ(io.referenceOrder, (std::vector<int32_t>{42}));
    params.useRandomizedReference = true;
    io.sortReferenceChart(params);
    EXPECT_EQ(io.referenceOrder, (std::vector<int32_t>{1, 0}));

    // A reading error leaves the list as it was.
    params.sortedRefDataName = folder.path("missing.it8");
    // The list may be replaced only after both files have been read; otherwise a failed read would
    // lose the previous order.
    EXPECT_THROW(io.sortReferenceChart(params), eColorCtrlErrors);
    EXPECT_EQ(io.referenceOrder, (std::vector<int32_t>{1, 0}));
}

// A few thousand patches, reversed, with repeated colours: linear matching
// keeps the first-free-position rule.
TEST(SortedReferenceMatch, LargeChartsKeepTheRule)
{
    const int n = 6000;
    std::vector<std::string> reference, sorted;
    // The first field repeats every 1500 rows and the second counts the blocks, so row 1501 is "1
    // 1". Comparing the first field alone would give wrong matches.
    for (int i = 0; i < n; ++i)
        reference.push_back(std::to_string(i % 1500) + " " + std::to_string(i / 1500) + " 0 0 0");
    for (int i = n - 1; i >= 0; --i)
        sorted.push_back(reference[i]);
    const Matched m = match(0, reference, sorted);
    ASSERT_EQ(m.positions.size(), std::size_t(n));
    // The sorted chart is the reference reversed, so row 0 must be found at 5999 and row 5999 at
    // 0.
    for (int i = 0; i < n; ++i)
        EXPECT_EQ(m.positions[i], n - 1 - i) << i;
    EXPECT_EQ(m.log, "");
}

} // namespace
