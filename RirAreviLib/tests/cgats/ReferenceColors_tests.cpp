#include "RirAreviLib/core/ColorCtrlErrors.h"
#include "RirAreviLib/cgats/IT8Data.h"
#include "RirAreviLib/tests/support/ChartDataTestFiles.h"

#include <gtest/gtest.h>

#include <functional>

using chartdata_test::TempFolder;
using namespace RirAreviLib::ref;

namespace {

std::string file(const std::string& names, const std::vector<std::string>& rows, const std::string& extra = "")
{
    std::string text = extra + "NUMBER_OF_SETS " + std::to_string(rows.size()) + "\nBEGIN_DATA_FORMAT\n" + names
                       + "\nEND_DATA_FORMAT\nBEGIN_DATA\n";
    for (const std::string& row : rows)
        text += row + "\n";
    return text + "END_DATA\n";
}

template <class Writer>
int readError(const std::string& path, std::vector<typename Writer::Value>& list)
{
    IT8Data record;
    try {
        record.readReferenceColors<Writer>(path.c_str(), list);
    } catch (eColorCtrlErrors code) {
        return int(code);
    }
    return 0;
}

TEST(ReferenceColors, PercentagesBecomeInkBytes)
{
    const std::pair<double, int> cases[] = {{0, 0},  {0.1, 0},   {0.2, 1},     {50, 128},   {100, 255},
                                            {-3, 0}, {130, 255}, {1e300, 255}, {-1e300, 0}, {49.9, 127}};
    for (auto [percent, byte] : cases) {
        EXPECT_EQ(inkByteFromPercent(percent), byte) << percent;
    }
}

TEST(ReferenceColors, LabAndRGBBytes)
{
    const std::pair<double, int> lCases[] = {{10, 26}, {50, 127}, {90, 229}, {100, 255}, {-5, 0}, {120, 255}};
    for (auto [l, byte] : lCases)
        EXPECT_EQ(labLByte(l), byte) << l;
    const std::pair<double, int> abCases[] = {{-0.5, 0}, {-0.6, -1}, {127.6, 127}, {200, 127}, {-200, -128}, {0, 0}};
    for (auto [v, byte] : abCases)
        EXPECT_EQ(labABByte(v), byte) << v;
    const std::pair<double, int> rgbCases[] = {{254.9, 254}, {256, 0}, {-1, 255}, {0, 0}, {513.7, 1}, {1e300, 0}};
    for (auto [v, byte] : rgbCases)
        EXPECT_EQ(rgbByte(v), byte) << v;
}

TEST(ReferenceColors, ReadsCMYKInFileOrder)
{
    TempFolder folder;
    const std::string path = folder.write(
        "cmyk.it8", file("ID CMYK_C CMYK_M CMYK_Y CMYK_K", {"1 0 50 100 0,2", "2 130 -3 0.1 49.9", "3 x 0 0 0"}));
    std::vector<CMYKValue> list{{1, 1, 1, 1}};
    ASSERT_EQ(readError<CMYKWriter>(path, list), 0);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0], (CMYKValue{0, 128, 255, 1}));
    EXPECT_EQ(list[1], (CMYKValue{255, 0, 0, 127}));
    EXPECT_EQ(list[2], (CMYKValue{0, 0, 0, 0}));
}

TEST(ReferenceColors, ExtendedGamutWritersPreferTheirNumberedFields)
{
    TempFolder folder;
    const std::string both =
        folder.write("both.it8", file("CMYK_C CMYK_M CMYK_Y CMYK_K 5CLR_1 5CLR_2 5CLR_3 5CLR_4 5CLR_5 ORANGE",
                                      {"10 10 10 10 100 50 0 0 50 100"}));
    std::vector<CMYKOValue> list;
    ASSERT_EQ(readError<CMYKOWriter>(both, list), 0);
    EXPECT_EQ(list.at(0), (CMYKOValue{255, 128, 0, 0, 127}));

    const std::string threeNumbered = folder.write(
        "three.it8", file("CMYK_C CMYK_M CMYK_Y CMYK_K 5CLR_1 5CLR_2 5CLR_3 ORANGE", {"100 0 0 0 50 50 50 100"}));
    ASSERT_EQ(readError<CMYKOWriter>(threeNumbered, list), 0);
    EXPECT_EQ(list.at(0), (CMYKOValue{255, 0, 0, 0, 0}));

    const std::string withoutCMYK = folder.write("none.it8", file("5CLR_1 5CLR_2 5CLR_3 ORANGE", {"1 2 3 4"}));
    EXPECT_EQ(readError<CMYKOWriter>(withoutCMYK, list), eNoCMYKData);
    EXPECT_TRUE(list.empty());
}

TEST(ReferenceColors, ExtraChannelsAreComplementedAndAbsentOnesCarryNoInk)
{
    TempFolder folder;
    const std::string og = folder.write("og.it8", file("CMYK_C CMYK_M CMYK_Y CMYK_K ORANGE", {"0 0 0 0 100"}));
    std::vector<CMYKOGValue> ogList;
    ASSERT_EQ(readError<CMYKOGWriter>(og, ogList), 0);
    EXPECT_EQ(ogList.at(0), (CMYKOGValue{0, 0, 0, 0, 0, 255}));

    const std::string rgb7 =
        folder.write("rgb7.it8", file("7CLR_1 7CLR_2 7CLR_3 7CLR_4 7CLR_5 7CLR_6 7CLR_7", {"100 0 0 0 100 50 0"}));
    std::vector<CMYKRGBValue> rgbList;
    ASSERT_EQ(readError<CMYKRGBWriter>(rgb7, rgbList), 0);
    EXPECT_EQ(rgbList.at(0), (CMYKRGBValue{255, 0, 0, 0, 0, 127, 255}));

    const std::string og6 = folder.write("og6.it8", file("6CLR_1 6CLR_2 6CLR_3 6CLR_4", {"0 100 0 0"}));
    ASSERT_EQ(readError<CMYKOGWriter>(og6, ogList), 0);
    EXPECT_EQ(ogList.at(0), (CMYKOGValue{0, 255, 0, 0, 255, 255}));
}

TEST(ReferenceColors, LabWriterReadsAnySpellingAndReportsMissingFields)
{
    TempFolder folder;
    const std::string lab = folder.write("lab.it8", file("Lab_L Lab_a Lab_b", {"50 -0.6 127.6", "100 0 -200"}));
    std::vector<LabValue> list;
    ASSERT_EQ(readError<LabWriter>(lab, list), 0);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0], (LabValue{127, -1, 127}));
    EXPECT_EQ(list[1], (LabValue{255, 0, -128}));

    const std::string noB = folder.write("nob.it8", file("LAB_L LAB_A", {"1 2"}));
    EXPECT_EQ(readError<LabWriter>(noB, list), eNoLabData);
    EXPECT_TRUE(list.empty());
}

TEST(ReferenceColors, RGBWriterKeepsTheLowBits)
{
    TempFolder folder;
    const std::string rgb = folder.write("rgb.it8", file("RGB_R RGB_G RGB_B", {"254.9 256 -1", "x 1e400 7"}));
    std::vector<RGBValue> list;
    ASSERT_EQ(readError<RGBWriter>(rgb, list), 0);
    EXPECT_EQ(list.at(0), (RGBValue{254, 0, 255}));
    EXPECT_EQ(list.at(1).r, 0);
    EXPECT_EQ(list.at(1).b, 7);
    const std::string noRGB = folder.write("no.it8", file("RGB_R RGB_G", {"1 2"}));
    EXPECT_EQ(readError<RGBWriter>(noRGB, list), eNoRGBData);
}

TEST(ReferenceColors, SpotReaderFindsTheHighestChannelGroup)
{
    TempFolder folder;
    const std::string four =
        folder.write("four.it8", file("2CLR_1 2CLR_2 4CLR_1 4CLR_2 4CLR_3 4CLR_4", {"100 100 100 50 0 0"}));
    std::vector<SpotValue> list;
    ASSERT_EQ(readError<SpotColorWriter>(four, list), 0);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].channelCount, 4);
    EXPECT_EQ(list[0].channels, (std::vector<std::uint8_t>{255, 128, 0, 0}));
    EXPECT_EQ(list[0].c, 0); // no CMYK fields: no process ink

    const std::string five = folder.write(
        "five.it8", file("CMYK_C CMYK_M CMYK_Y CMYK_K PC5_1 PC5_2 PC5_3 PC5_4 PC5_5", {"100 0 0 0 10 20 30 40 100"}));
    ASSERT_EQ(readError<SpotColorWriter>(five, list), 0);
    EXPECT_EQ(list[0].c, 255);
    EXPECT_EQ(list[0].channels, (std::vector<std::uint8_t>{26, 51, 77, 102, 0}));

    const struct
    {
        const char* names;
        const char* row;
    } failing[] = {{"3CLR_1 3CLR_2", "1 2"}, {"9CLR_1", "1"}, {"CMYK_C CMYK_M CMYK_Y CMYK_K", "1 2 3 4"}};
    for (const auto& c : failing) {
        const std::string path = folder.write("bad.it8", file(c.names, {c.row}));
        EXPECT_EQ(readError<SpotColorWriter>(path, list), eNoCMYKData) << c.names;
        EXPECT_TRUE(list.empty());
    }
}

TEST(ReferenceColors, ChartColorsCarryTheSpotColourFormat)
{
    TempFolder folder;
    const std::string path =
        folder.write("chart.it8", file("CMYK_C CMYK_M CMYK_Y CMYK_K INK1 INK2", {"100 0 0 0 50 0", "0 0 0 100 100 25"},
                                       "BEGIN_SPOTCOLOR_FORMAT\nink1 INK2 MISSING\n"));
    std::vector<ChartColor> list;
    IT8Data record;
    record.readReferenceChartColors(path.c_str(), list);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].C, 255);
    EXPECT_EQ(list[0].extraInks, (std::map<std::string, std::uint8_t>{{"INK1", 127}, {"INK2", 255}, {"MISSING", 255}}));
    EXPECT_EQ(list[1].K, 255);
    EXPECT_EQ(list[1].extraInks.at("INK2"), 191);
    EXPECT_EQ(record.getExtraChannel(1, "INK1"), 0);
    EXPECT_EQ(record.getExtraChannel(1, "NOT_THERE"), 255);
}

TEST(ReferenceColors, SetIndexesOutsideTheDataThrowTheirCodes)
{
    TempFolder folder;
    const std::string path = folder.write("cmyk.it8", file("CMYK_C CMYK_M CMYK_Y CMYK_K LAB_L", {"1 2 3 4 5"}));
    IT8Data record;
    record.readFile(path.c_str());
    const struct
    {
        int code;
        std::function<void()> call;
    } cases[] = {
        {eCMYKIndexOutOfRange, [&] { record.getChartColor(1); }},
        {eCMYKIndexOutOfRange, [&] { record.getChartColor(-1); }},
        {eLabIndexOutOfRange, [&] { record.getLabColor(1, 4, 4, 4); }},
        {eRGBIndexOutOfRange, [&] { record.getRGBColor(-1, 0, 1, 2); }},
    };
    for (const auto& c : cases) {
        try {
            c.call();
            ADD_FAILURE() << "no error for " << c.code;
        } catch (eColorCtrlErrors code) {
            EXPECT_EQ(code, c.code);
        }
    }
}

TEST(ReferenceColors, ReadErrorsLeaveTheCallersListAsItWas)
{
    TempFolder folder;
    std::vector<CMYKValue> list{{1, 2, 3, 4}};
    EXPECT_EQ(readError<CMYKWriter>(folder.path("absent.it8"), list), eCannotOpenData);
    EXPECT_EQ(list.size(), 1u);
    const std::string noCMYK = folder.write("lab.it8", file("LAB_L", {"1"}));
    EXPECT_EQ(readError<CMYKWriter>(noCMYK, list), eNoCMYKData);
    EXPECT_TRUE(list.empty());
}

} // namespace
