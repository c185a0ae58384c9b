// The numbered ink sets and ink-set inks, and how stored numbers of the
// first numbering read.
#include "Imported/HueCoreShared/InkSetInks.h"
#include "Imported/HueCoreShared/InkSets.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One row of expected answers for a set number. The rows numbered 19 and -1 lie just outside the
// known range 0 to 18 and pin what the functions give for a number no set has.
struct SetCase
{
    int set;
    const char* letters;
    const char* inks; // names joined by ","
    const char* nameKey;
    // The set this one is folded onto when orange counts as red and violet as blue. Set 12,
    // CMYKOV, becomes 8, CMYKRB; set 18, CMYKOGV, becomes 15, CMYKRGB. A set with neither ink
    // keeps its own number.
    int standard;
};

// clang-format off
const SetCase kSets[] = {
    {0,  "CMYK",    "Cyan,Magenta,Yellow,Black",                    "CMYK",                           0},
    {1,  "CMY",     "Cyan,Magenta,Yellow",                          "CMY",                            1},
    {2,  "CMYKR",   "Cyan,Magenta,Yellow,Black,Red",                "CMYK + RED",                     2},
    {3,  "CMYKO",   "Cyan,Magenta,Yellow,Black,Orange",             "CMYK + ORANGE",                  2},
    {4,  "CMYKG",   "Cyan,Magenta,Yellow,Black,Green",              "CMYK + GREEN",                   4},
    {5,  "CMYKB",   "Cyan,Magenta,Yellow,Black,Blue",               "CMYK + BLUE",                    5},
    {6,  "CMYKV",   "Cyan,Magenta,Yellow,Black,Violet",             "CMYK + VIOLET",                  5},
    {7,  "CMYKRG",  "Cyan,Magenta,Yellow,Black,Red,Green",          "CMYK + RED + GREEN",             7},
    {8,  "CMYKRB",  "Cyan,Magenta,Yellow,Black,Red,Blue",           "CMYK + RED + BLUE",              8},
    {9,  "CMYKRV",  "Cyan,Magenta,Yellow,Black,Red,Violet",         "CMYK + RED + VIOLET",            8},
    {10, "CMYKOG",  "Cyan,Magenta,Yellow,Black,Orange,Green",       "CMYK + ORANGE + GREEN",          7},
    {11, "CMYKOB",  "Cyan,Magenta,Yellow,Black,Orange,Blue",        "CMYK + ORANGE + BLUE",           8},
    {12, "CMYKOV",  "Cyan,Magenta,Yellow,Black,Orange,Violet",      "CMYK + ORANGE + VIOLET",         8},
    {13, "CMYKGB",  "Cyan,Magenta,Yellow,Black,Green,Blue",         "CMYK + GREEN + BLUE",            13},
    {14, "CMYKGV",  "Cyan,Magenta,Yellow,Black,Green,Violet",       "CMYK + GREEN + VIOLET",          13},
    {15, "CMYKRGB", "Cyan,Magenta,Yellow,Black,Red,Green,Blue",     "CMYK + RED + GREEN + BLUE",      15},
    {16, "CMYKRGV", "Cyan,Magenta,Yellow,Black,Red,Green,Violet",   "CMYK + RED + GREEN + VIOLET",    15},
    {17, "CMYKOGB", "Cyan,Magenta,Yellow,Black,Orange,Green,Blue",  "CMYK + ORANGE + GREEN + BLUE",   15},
    {18, "CMYKOGV", "Cyan,Magenta,Yellow,Black,Orange,Green,Violet", "CMYK + ORANGE + GREEN + VIOLET", 15},
    {19, "",        "",                                             "",                               -1},
    {-1, "",        "",                                             "",                               -1},
};
// clang-format on

} // namespace

TEST(InkSetInks, NumbersTheSetsOfTheProcessInksAndTheExtraGroups)
{
    for (const SetCase& c : kSets) {
        // With -1 and null pointers to begin with, a call that wrote nothing would give the loop
        // below no pass to make, so the pointers would not be followed.
        int count = -1;
        const char* const* names = nullptr;
        const char* const* books = nullptr;
        const int known = TIDB_GetInksInInkSet(c.set, &count, &names, &books);
        std::string joined;
        for (int i = 0; i < count; ++i) {
            joined += (i ? "," : "") + std::string(names[i]);
            EXPECT_STREQ(books[i], "Process") << c.set;
        }
        EXPECT_EQ(joined, c.inks) << c.set;
        EXPECT_EQ(known, *c.inks ? 1 : 0) << c.set;
        EXPECT_EQ(TIDB_GetNrInksInInkSet(c.set), count) << c.set;
        EXPECT_STREQ(TIDB_GetInkAbbreviationsInInkSet(c.set), c.letters) << c.set;
        EXPECT_EQ(TIDB_InkSetNumberToInkSetName(c.set), c.nameKey) << c.set;
        EXPECT_EQ(TIDB_StandardizeInkSetNumber(c.set), c.standard) << c.set;
    }
}

TEST(InkSetInks, NumbersTheInksOfEachSetInTheSetsOrder)
{
    for (const SetCase& c : kSets) {
        std::string joined;
        for (const TCMS::InkSetInk& ink : TIDB_GetInkSetInksInInkSet(c.set)) {
            std::string name = TIDB_GetInkNameFromInkSetInk(ink);
            // The ink names come back in lower case while the table has them capitalised, so the
            // first letter is raised before joining: 'c' - 'a' + 'A' is 'C'.
            name[0] = char(name[0] - 'a' + 'A');
            joined += (joined.empty() ? "" : ",") + name;
        }
        EXPECT_EQ(joined, c.inks) << c.set;
    }
    EXPECT_EQ(TIDB_GetInkSetInksInInkSet(18).size(), 7u);
    // Set 18 is CMYKOGV. Its fifth ink is orange, number 5 and not red's 4, and its seventh is
    // violet, number 8 and not blue's 7: the listing keeps the inks apart and does not fold them
    // onto their standard ones.
    EXPECT_EQ(TIDB_GetInkSetInksInInkSet(18)[4].ink, 5);
    EXPECT_EQ(TIDB_GetInkSetInksInInkSet(18)[6].ink, 8);
}

TEST(InkSetInks, NumbersLettersAndNamesOfTheProcessInks)
{
    struct Ink
    {
        int ink;
        // The same folding as for sets, one ink at a time: orange 5 goes to red 4 and violet 8 to
        // blue 7. The numbers 9 and -1, outside the range, give -1.
        int standard;
        const char* letter;
        const char* name;
    };
    // clang-format off
    const Ink inks[] = {
        {0, 0, "C", "cyan"},   {1, 1, "M", "magenta"}, {2, 2, "Y", "yellow"},
        {3, 3, "K", "black"},  {4, 4, "R", "red"},     {5, 4, "O", "orange"},
        {6, 6, "G", "green"},  {7, 7, "B", "blue"},    {8, 7, "V", "violet"},
        {9, -1, "", ""},       {-1, -1, "", ""},
    };
    // clang-format on
    for (const Ink& i : inks) {
        EXPECT_EQ(TIDB_StandardizeInkSetInk(TCMS::InkSetInk{i.ink}).ink, i.standard) << i.ink;
        EXPECT_EQ(TIDB_GetInkAbbreviationFromInkSetInk(TCMS::InkSetInk{i.ink}), i.letter) << i.ink;
        EXPECT_EQ(TIDB_GetInkNameFromInkSetInk(TCMS::InkSetInk{i.ink}), i.name) << i.ink;
        // The book is spelt in lower case here, whereas the listing by set number gives "Process";
        // a comparison of the two has to allow for that.
        EXPECT_EQ(TIDB_GetInkBookFromInkSetInk(TCMS::InkSetInk{i.ink}), *i.name ? "process" : "") << i.ink;
    }
}

// A stored number of the first numbering names the orange and violet sets: 2 reads as 3, CMYKO,
// and 15 as 18, CMYKOGV. Where there is an answer, standardizing it leads back to the stored
// number, as 18 goes to 15. Numbers that are not standard ones, such as 3 or 16, read as -1.
TEST(InkSetInks, ReadsNumbersOfTheFirstNumberingAsTheSetsTheyNamed)
{
    struct Stored
    {
        int stored;
        int first; // what a form without the numbering mark names
    };
    // clang-format off
    const Stored cases[] = {
        {0, 0}, {1, 1}, {2, 3}, {4, 4}, {5, 6}, {7, 10}, {8, 12}, {13, 14}, {15, 18},
        {3, -1}, {6, -1}, {9, -1}, {14, -1}, {16, -1}, {18, -1}, {-1, -1},
    };
    // clang-format on
    for (const Stored& c : cases) {
        EXPECT_EQ(TIDB_InkSetOfFirstNumbering(c.stored), c.first) << c.stored;
        EXPECT_EQ(TIDB_InkSetOfStoredNumber(c.stored, 0), c.first) << c.stored;
        EXPECT_EQ(TIDB_InkSetOfStoredNumber(c.stored, 1), c.first) << c.stored;
        // Under the mark a number is today's.
        EXPECT_EQ(TIDB_InkSetOfStoredNumber(c.stored, TIDB_INKSET_NUMBERING), c.stored) << c.stored;
    }
    // Pins the mark itself: the checks above use the constant by name and would not notice a
    // change to 3, say.
    EXPECT_EQ(TIDB_INKSET_NUMBERING, 2);
}
