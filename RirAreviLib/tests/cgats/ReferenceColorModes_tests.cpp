#include "RirAreviLib/cgats/IT8Data.h"
#include "RirAreviLib/cgats/ReferenceColorModes.h"
#include "RirAreviLib/tests/support/ChartDataTestFiles.h"

#include <gtest/gtest.h>

#include <array>
#include <sstream>

using chartdata_test::TempFolder;

namespace {

// Flags by colour mode, in the order 0..7, 100..107.
using Flags = std::array<bool, 16>;

Flags modesOf(const std::string& names, Flags flags = {})
{
    TempFolder folder;
    std::istringstream in(names);
    std::string name;
    std::string row;
    while (in >> name)
        row += "1 ";
    const std::string path = folder.write("modes.it8", "NUMBER_OF_SETS 1\nBEGIN_DATA_FORMAT\n" + names
                                                           + "\nBEGIN_DATA\n" + row + "\nEND_DATA\n");
    IT8Data record;
    record.readFile(path.c_str());
    findReferenceColorModes(record, &flags[0], &flags[1], &flags[2], &flags[3], &flags[4], &flags[5], &flags[6],
                            &flags[7], &flags[8], &flags[9], &flags[10], &flags[11], &flags[12], &flags[13], &flags[14],
                            &flags[15]);
    return flags;
}

Flags set(std::initializer_list<int> modes)
{
    Flags flags{};
    for (int mode : modes)
        flags[std::size_t(mode >= 100 ? mode - 100 + 8 : mode)] = true;
    return flags;
}

TEST(ReferenceColorModes, RaisesOneFlagPerReadableMode)
{
    const std::string cmyk = "CMYK_C CMYK_M CMYK_Y CMYK_K ";
    const struct
    {
        std::string names;
        Flags expected;
    } cases[] = {
        {cmyk, set({0})},
        {cmyk + "ORANGE GREEN BLUE", set({0, 1})},
        {cmyk + "ORANGE GREEN BLUE RED", set({0, 1, 2})},
        {cmyk + "ORANGE", set({0, 5})},
        {cmyk + "ORANGE BLUE", set({0, 6})},
        {cmyk + "ORANGE VIOLET", set({0, 7})},
        {"ORANGE GREEN", set({})},
        {"5CLR_1 5CLR_2 5CLR_3 5CLR_4 5CLR_5", set({104})},
        {"6CLR_1 6CLR_2 6CLR_3 6CLR_4 6CLR_5 6CLR_6", set({105, 1})},
        {"7CLR_1 7CLR_2 7CLR_3 7CLR_4 7CLR_5 7CLR_6 7CLR_7", set({106, 2})},
        {"8CLR_1 8CLR_2 8CLR_3 8CLR_4 8CLR_5 8CLR_6 8CLR_7 8CLR_8", set({107})},
        {"1CLR_1 2CLR_1 2CLR_2 3CLR_1 3CLR_2", set({100, 101})},
        {"LAB_L LAB_A LAB_B", set({3})},
        {"Lab_L Lab_a Lab_b", set({3})},
        {"\"Lab_L\" \"Lab_a\" \"LAB_B\"", set({})},
        {"RGB_R RGB_G RGB_B", set({4})},
        {"RGB_R RGB_G", set({})},
    };
    for (const auto& c : cases)
        EXPECT_EQ(modesOf(c.names), c.expected) << c.names;
}

TEST(ReferenceColorModes, NeverClearsAFlagAndHonoursAPresetCMYKFlag)
{
    EXPECT_EQ(modesOf("A", set({4, 107})), set({4, 107}));
    // A caller that already knows the file is CMYK gets the orange modes.
    EXPECT_EQ(modesOf("ORANGE", set({0})), set({0, 5}));
}

} // namespace

namespace {

TEST(ReferenceColorModes, TwoLabSpellingsAreNotMixed)
{
    IT8Data record;
    record.fieldColumn = {{"Lab_L", 0}, {"Lab_a", 1}, {"LAB_B", 2}};
    Flags flags{};
    findReferenceColorModes(record, &flags[0], &flags[1], &flags[2], &flags[3], &flags[4], &flags[5], &flags[6],
                            &flags[7], &flags[8], &flags[9], &flags[10], &flags[11], &flags[12], &flags[13], &flags[14],
                            &flags[15]);
    EXPECT_EQ(flags, Flags{});
    record.fieldColumn["Lab_b"] = 3;
    findReferenceColorModes(record, &flags[0], &flags[1], &flags[2], &flags[3], &flags[4], &flags[5], &flags[6],
                            &flags[7], &flags[8], &flags[9], &flags[10], &flags[11], &flags[12], &flags[13], &flags[14],
                            &flags[15]);
    EXPECT_EQ(flags, set({3}));
}

} // namespace
