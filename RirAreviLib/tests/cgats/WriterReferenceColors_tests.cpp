// Reference colours read straight into the writers' colour values.
#include "RirAreviLib/core/ColorCtrlErrors.h"
#include "RirAreviLib/cgats/WriterReferenceColors.h"
#include "RirAreviLib/tests/support/ChartDataTestFiles.h"

#include <gtest/gtest.h>

using chartdata_test::TempFolder;

namespace {

// Builds the text of a small CGATS chart: the column names, then one data line per row. The set
// count comes from rows.size(), so header and data agree for whatever rows a test passes. The
// fields of a row must stand in the same order as the names.
std::string file(const std::string& names, const std::vector<std::string>& rows)
{
    std::string text = "NUMBER_OF_SETS " + std::to_string(rows.size()) + "\nBEGIN_DATA_FORMAT\n" + names
                       + "\nEND_DATA_FORMAT\nBEGIN_DATA\n";
    for (const std::string& row : rows)
        text += row + "\n";
    return text + "END_DATA\n";
}

TEST(WriterReferenceColors, ProcessWritersGetTheReaderBytes)
{
    TempFolder folder;
    const std::string path = folder.write(
        "cmykog.it8", file("CMYK_C CMYK_M CMYK_Y CMYK_K ORANGE GREEN RED BLUE", {"100 50 0 10 20 0 100 40"}));
    IT8Data record;
    std::vector<CMYKColor> cmyk;
    record.readReferenceColors<WriteCMYK>(path.c_str(), cmyk);
    ASSERT_EQ(cmyk.size(), 1u);
    // Percentages become bytes rounded to nearest: 50 gives 127.5 and so 128, 10 gives 25.5 and so
    // 26.
    EXPECT_EQ(cmyk[0], CMYKColor(255, 128, 0, 26));

    std::vector<CMYKOGColor> og;
    record.readReferenceColors<WriteCMYKOG>(path.c_str(), og);
    ASSERT_EQ(og.size(), 1u);
    // Extra inks are held inverted, unlike C, M, Y and K: 20 per cent is 51 of 255 and is stored
    // as 204, and an ink of 0 is stored as 255.
    EXPECT_EQ(og[0].O, 255 - 51);
    EXPECT_EQ(og[0].G, 255);

    std::vector<CMYKRGBColor> rgb;
    record.readReferenceColors<WriteCMYKRGB>(path.c_str(), rgb);
    ASSERT_EQ(rgb.size(), 1u);
    EXPECT_EQ(rgb[0].R, 0);
    // BLUE 40 is 102 of 255, stored as 153. RED 100 above becomes 0 by the same inversion.
    EXPECT_EQ(rgb[0].B, 255 - 102);

    std::vector<CMYKOColor> o;
    record.readReferenceColors<WriteCMYKO>(path.c_str(), o);
    EXPECT_EQ(o.at(0).O, 255 - 51);
}

TEST(WriterReferenceColors, TheSecondExtraInkIsGreenBlueOrViolet)
{
    // Orange with violet or blue charts go through the orange-green writer;
    // their second extra ink must reach it, green first when both are there.
    const struct
    {
        const char* names;
        const char* row;
        uint8_t g;
    } cases[] = {
        {"CMYK_C CMYK_M CMYK_Y CMYK_K ORANGE VIOLET", "0 0 0 0 20 40", 255 - 102},
        {"CMYK_C CMYK_M CMYK_Y CMYK_K ORANGE BLUE", "0 0 0 0 20 40", 255 - 102},
        {"CMYK_C CMYK_M CMYK_Y CMYK_K ORANGE BLUE GREEN", "0 0 0 0 20 40 60", 255 - 153},
        {"CMYK_C CMYK_M CMYK_Y CMYK_K ORANGE", "0 0 0 0 20", 255},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.names);
        TempFolder folder;
        const std::string path = folder.write("og.it8", file(c.names, {c.row}));
        IT8Data record;
        std::vector<CMYKOGColor> og;
        record.readReferenceColors<WriteCMYKOG>(path.c_str(), og);
        ASSERT_EQ(og.size(), 1u);
        EXPECT_EQ(og[0].O, 255 - 51);
        EXPECT_EQ(og[0].G, c.g);
    }
}

TEST(WriterReferenceColors, LabAndRGBWriters)
{
    TempFolder folder;
    const std::string path =
        folder.write("lab.it8", file("LAB_L LAB_A LAB_B RGB_R RGB_G RGB_B", {"50 -10.4 20 12 34 56"}));
    IT8Data record;
    std::vector<LabColor> lab;
    record.readReferenceColors<WriteLAB>(path.c_str(), lab);
    ASSERT_EQ(lab.size(), 1u);
    // L is scaled from 0..100 to 0..255 and cut, not rounded: 50 gives 127.5 and so 127, where an
    // ink of 50 gives 128. The a value -10.4 becomes -10.
    EXPECT_EQ(lab[0].L, 127);
    EXPECT_EQ(lab[0].a, -10);
    EXPECT_EQ(lab[0].b, 20);
    std::vector<RGBColor> rgb;
    record.readReferenceColors<WriteRGB>(path.c_str(), rgb);
    ASSERT_EQ(rgb.size(), 1u);
    EXPECT_EQ(rgb[0].R, 12);
    EXPECT_EQ(rgb[0].G, 34);
    EXPECT_EQ(rgb[0].B, 56);
}

// A two-channel spot chart draws its spot inks, not the CMYK columns beside
// them; five or more channels go into the channel list.
TEST(WriterReferenceColors, SpotChannelsLandWhereTheWriterDrawsThem)
{
    TempFolder folder;
    const std::string two =
        folder.write("spot2.it8", file("CMYK_C CMYK_M CMYK_Y CMYK_K 2CLR_1 2CLR_2", {"10 10 10 10 100 50"}));
    IT8Data record;
    std::vector<SpotColor> spots;
    record.readReferenceColors<WriteSpotColor>(two.c_str(), spots);
    ASSERT_EQ(spots.size(), 1u);
    EXPECT_EQ(spots[0].count, 2);
    // The spot columns 100 and 50 give 255 and 128. Had the CMYK columns been used, the four
    // fields would each be 26.
    EXPECT_EQ(spots[0].C, 255);
    EXPECT_EQ(spots[0].M, 128);
    EXPECT_EQ(spots[0].Y, 0);
    EXPECT_EQ(spots[0].K, 0);
    // With two channels the values live in C and M and the list stays empty, so channelBytes has
    // to fetch them from there.
    EXPECT_TRUE(spots[0].channels.empty());
    uint8_t bytes[2];
    spots[0].channelBytes(2, bytes);
    EXPECT_EQ(bytes[0], 255);
    EXPECT_EQ(bytes[1], 128);

    const std::string five = folder.write("spot5.it8", file("5CLR_1 5CLR_2 5CLR_3 5CLR_4 5CLR_5", {"100 0 0 0 100"}));
    // The vector still holds the two-channel colour; a size of 1 afterwards shows that the read
    // replaces the old content and does not append.
    record.readReferenceColors<WriteSpotColor>(five.c_str(), spots);
    ASSERT_EQ(spots.size(), 1u);
    EXPECT_EQ(spots[0].count, 5);
    ASSERT_EQ(spots[0].channels.size(), 5u);
    EXPECT_EQ(spots[0].channels[0], 255);
    // The first and fifth columns both hold 100, yet the first is stored as 255 and the fifth as
    // 0, the inverted form that the extra inks have above.
    EXPECT_EQ(spots[0].channels[4], 0);
}

TEST(WriterReferenceColors, MissingColumnsKeepTheReaderCodes)
{
    TempFolder folder;
    const std::string path = folder.write("rgb.it8", file("RGB_R RGB_G RGB_B", {"1 2 3"}));
    IT8Data record;
    std::vector<CMYKColor> cmyk;
    EXPECT_THROW(record.readReferenceColors<WriteCMYK>(path.c_str(), cmyk), eColorCtrlErrors);
    std::vector<LabColor> lab;
    // A plain try block is used because the code itself is compared, not just the type thrown.
    // FAIL catches the case where nothing is thrown.
    try {
        record.readReferenceColors<WriteLAB>(path.c_str(), lab);
        FAIL();
    } catch (eColorCtrlErrors code) {
        EXPECT_EQ(code, eNoLabData);
    }
}

} // namespace
