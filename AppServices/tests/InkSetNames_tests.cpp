#include "AppServices/InkSetNames.h"

#include "Imported/FaultJournal/ErrorLogger.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class CapturingLogger : public FaultJournal::ErrorLogger
{
public:
    void writeError(const std::string& message) override { errors += message; }
    std::string errors;
};

} // namespace

// No catalogue is installed in the tests, so every key comes back as itself.
TEST(InkSetNames, NamesColourDifferenceMethodsByNumber)
{
    const char* const names[] = {"CIELabDE", "DE94", "DE2000", "CMC11", "CMC21"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(deltaEMethodName(i), names[i]);
    EXPECT_EQ(deltaEMethodName(5), "");
    EXPECT_EQ(deltaEMethodName(-1), "");
}

TEST(InkSetNames, AbbreviatesInkLettersOfEitherCase)
{
    // clang-format off
    const std::pair<const char*, const char*> cases[] = {
        {"c", "C (CYAN ABBREVIATION)"},  {"M", "M (MAGENTA ABBREVIATION)"}, {"y", "Y (YELLOW ABBREVIATION)"},
        {"K", "K (BLACK ABBREVIATION)"}, {"k", "K (BLACK ABBREVIATION)"},   {"R", "R (RED ABBREVIATION)"},
        {"g", "G (GREEN ABBREVIATION)"}, {"B", "B (BLUE ABBREVIATION)"},    {"o", "O (ORANGE ABBREVIATION)"},
        {"V", "V (VIOLET ABBREVIATION)"}, {"X", "X"},                       {"cm", "cm"},
        {"", ""},
    };
    // clang-format on
    for (const auto& [letter, text] : cases)
        EXPECT_EQ(localizedInkAbbreviation(letter), text) << letter;
}

TEST(InkSetNames, NamesInkSetsByLettersOrName)
{
    EXPECT_EQ(inkSetName(0, 0), "C (CYAN ABBREVIATION)M (MAGENTA ABBREVIATION)Y (YELLOW ABBREVIATION)"
                                "K (BLACK ABBREVIATION)");
    EXPECT_EQ(inkSetName(0, 1), "CMYK");
    EXPECT_EQ(inkSetName(2, 1), "CMYK + RED");
    EXPECT_EQ(inkSetName(3, 1), "CMYK + ORANGE");
    EXPECT_EQ(inkSetName(18, 1), "CMYK + ORANGE + GREEN + VIOLET");
    EXPECT_EQ(inkSetName(15, 1), "CMYK + RED + GREEN + BLUE");
    for (int style : {0, 1, 2})
        EXPECT_EQ(inkSetName(-1, style), "<UNKNOWN>") << style;
    EXPECT_EQ(inkSetName(0, 2), "<UNKNOWN>");
    EXPECT_EQ(inkSetName(19, 1), "<UNKNOWN>");
    EXPECT_EQ(nameOrDefault(""), "<DEFAULT>");
    EXPECT_EQ(nameOrDefault("Gloss"), "Gloss");
}

TEST(InkSetNames, ListsInksByLetterOrBySpacedName)
{
    EXPECT_EQ(inkListText({}, false), "");
    EXPECT_EQ(inkListText({}, true), "");
    EXPECT_EQ(inkListText({0, 3}, false), "C (CYAN ABBREVIATION)K (BLACK ABBREVIATION)");
    const std::string names = inkListText({0, 1, 5}, true);
    EXPECT_EQ(names, "CYAN MAGENTA ORANGE");
    EXPECT_EQ(inkListText({4, 7, 8}, true), "RED BLUE VIOLET");
    EXPECT_EQ(std::count(names.begin(), names.end(), ' '), 2);
    // Orange stands for red and violet for blue.
    EXPECT_EQ(standardizedInkSetInks({0, 4, 5, 6, 7, 8, 9, -3}), (std::vector<int>{0, 4, 4, 6, 7, 7, -1, -1}));
}

TEST(InkSetNames, RelatesInkSetsByTheFixedTables)
{
    struct Case
    {
        int set;
        std::vector<int> inks, containedIn, containing;
    };
    // clang-format off
    const Case cases[] = {
        {0,  {0, 1, 2, 3},          {0, 1},                          {0, 2, 4, 5, 7, 8, 13, 15}},
        {1,  {0, 1, 2},             {1},                             {1, 0, 2, 4, 5, 7, 8, 13, 15}},
        {2,  {0, 1, 2, 3, 4},       {2, 1, 0},                       {2, 7, 8, 13, 15}},
        {4,  {0, 1, 2, 3, 5},       {4, 1, 0},                       {4, 7, 8, 13, 15}},
        {5,  {0, 1, 2, 3, 6},       {5, 1, 0},                       {5, 7, 8, 13, 15}},
        {7,  {0, 1, 2, 3, 4, 5},    {7, 1, 0, 2, 4},                 {7, 15}},
        {8,  {0, 1, 2, 3, 4, 6},    {8, 1, 0, 2, 5},                 {8, 15}},
        {13, {0, 1, 2, 3, 5, 6},    {13, 1, 0, 4, 5},                {13, 15}},
        {15, {0, 1, 2, 3, 4, 5, 6}, {15, 1, 0, 2, 4, 5, 7, 8, 13},   {15}},
        // The other sets are standardized first: orange counts as red,
        // violet as blue.
        {3,  {0, 1, 2, 3, 4},       {2, 1, 0},                       {2, 7, 8, 13, 15}},
        {6,  {0, 1, 2, 3, 6},       {5, 1, 0},                       {5, 7, 8, 13, 15}},
        {10, {0, 1, 2, 3, 4, 5},    {7, 1, 0, 2, 4},                 {7, 15}},
        {12, {0, 1, 2, 3, 4, 6},    {8, 1, 0, 2, 5},                 {8, 15}},
        {14, {0, 1, 2, 3, 5, 6},    {13, 1, 0, 4, 5},                {13, 15}},
        {18, {0, 1, 2, 3, 4, 5, 6}, {15, 1, 0, 2, 4, 5, 7, 8, 13},   {15}},
        {19, {},                    {19},                            {19}},
    };
    // clang-format on
    for (const Case& c : cases) {
        EXPECT_EQ(inkSetInkList(c.set), c.inks) << c.set;
        EXPECT_EQ(inkSetsContainedIn(c.set), c.containedIn) << c.set;
        EXPECT_EQ(inkSetsContaining(c.set), c.containing) << c.set;
    }
}

TEST(InkSetNames, GivesDisplayColoursPerInkAndReportsUnknownSets)
{
    auto* logger = new CapturingLogger;
    FaultJournal::ErrorLogger::install(logger);
    const auto cmyk = inkDisplayColors(0);
    ASSERT_EQ(cmyk.size(), 4u);
    EXPECT_EQ(cmyk[0], (std::array<double, 3>{0, 0.635, 0.769}));
    EXPECT_EQ(cmyk[1], (std::array<double, 3>{0.91, 0.137, 0.447}));
    EXPECT_EQ(cmyk[2], (std::array<double, 3>{1, 0.933, 0}));
    EXPECT_EQ(cmyk[3], (std::array<double, 3>{0.196, 0.165, 0.161}));
    const auto rgb = inkDisplayColors(15);
    ASSERT_EQ(rgb.size(), 7u);
    EXPECT_EQ(rgb[4], (std::array<double, 3>{0.965, 0.122, 0.176}));
    EXPECT_EQ(rgb[5], (std::array<double, 3>{0, 0.733, 0.267}));
    EXPECT_EQ(rgb[6], (std::array<double, 3>{0.161, 0.094, 0.58}));
    const auto all = inkDisplayColors(18);
    ASSERT_EQ(all.size(), 7u);
    EXPECT_EQ(all[4], (std::array<double, 3>{1, 0.459, 0}));
    EXPECT_EQ(all[5], (std::array<double, 3>{0, 0.733, 0.267}));
    EXPECT_EQ(all[6], (std::array<double, 3>{0.455, 0.277, 0.686}));
    EXPECT_TRUE(logger->errors.empty());
    EXPECT_TRUE(inkDisplayColors(99).empty());
    EXPECT_EQ(logger->errors, "Could not get ink abreviations for ink set number: 99\n");
    FaultJournal::ErrorLogger::install(nullptr);
}
