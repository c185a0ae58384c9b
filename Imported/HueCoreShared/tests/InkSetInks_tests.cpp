// The inks of a numbered ink set follow its ink letters.
#include "Imported/HueCoreShared/InkSetInks.h"
#include "Imported/HueCoreShared/InkSets.h"

#include <gtest/gtest.h>

#include <string>

TEST(InkSetInks, NamesTheInksOfEachKnownSet)
{
    struct Case
    {
        int set;
        const char* inks; // names joined by ","
    };
    // clang-format off
    const Case cases[] = {
        {0, "Cyan,Magenta,Yellow,Black"},
        {1, "Cyan,Magenta,Yellow"},
        {7, "Cyan,Magenta,Yellow,Black,Orange,Green"},
        {15, "Cyan,Magenta,Yellow,Black,Orange,Green,Violet"},
        {99, ""},
        {-1, ""},
    };
    // clang-format on
    for (const Case& c : cases) {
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
    }
}

TEST(InkSetInks, NumbersLettersAndNamesOfTheProcessInks)
{
    struct Ink
    {
        int ink;
        int standard;
        const char* letter;
        const char* name;
    };
    // clang-format off
    const Ink inks[] = {
        {0, 0, "C", "cyan"},   {3, 3, "K", "black"},  {4, 4, "O", "orange"},
        {6, 6, "V", "violet"}, {7, -1, "", ""},       {-1, -1, "", ""},
    };
    // clang-format on
    for (const Ink& i : inks) {
        EXPECT_EQ(TIDB_StandardizeInkSetInk(TCMS::InkSetInk{i.ink}).ink, i.standard) << i.ink;
        EXPECT_EQ(TIDB_GetInkAbbreviationFromInkSetInk(TCMS::InkSetInk{i.ink}), i.letter) << i.ink;
        EXPECT_EQ(TIDB_GetInkNameFromInkSetInk(TCMS::InkSetInk{i.ink}), i.name) << i.ink;
    }
    EXPECT_EQ(TIDB_InkSetNumberToInkSetName(2), "CMYK + ORANGE");
    EXPECT_EQ(TIDB_InkSetNumberToInkSetName(15), "CMYK + ORANGE + GREEN + VIOLET");
    EXPECT_EQ(TIDB_InkSetNumberToInkSetName(3), "");
}
