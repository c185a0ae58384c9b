// The number form of CGATS cells, as the kernel's chart reader takes it: every
// valid form is its value, every other cell of a number field refuses the
// chart with its file and line.
#include "Imported/HueKernelShared/Cgats.h"
#include "Imported/HueKernelShared/CgatsCells.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

struct NumberForm
{
    const char* text;
    double value;
};

const NumberForm kValid[] = {
    {"0", 0.0},       {"95", 95.0},        {"95.0683", 95.0683}, {"-3.25", -3.25}, {"+2.5", 2.5},        {".5", 0.5},
    {"5.", 5.0},      {"1e-1", 0.1},       {"1E-1", 0.1},        {"5e-3", 0.005},  {"1e+1", 10.0},       {"1e1", 10.0},
    {"1e-10", 1e-10}, {"-2.5E+2", -250.0}, {"0.0000", 0.0},      {"1e-400", 0.0},  {"1.7e308", 1.7e308},
};

const char* const kInvalid[] = {"95,0683", "-3,25", "nan",   "NAN",   "inf", "-Infinity", "1e400",
                                "-1e400",  "0x10",  "1,2,3", "1.2.3", "e5",  "1e",        "1e+",
                                "+",       "-",     ".",     "12a",   "--1", "1e1.5",     "\"1\""};

// A chart whose LAB_L cell of its second row (line 9) is the given text.
std::string chartWith(const std::string& cell)
{
    return "CGATS.17\nNUMBER_OF_FIELDS 4\nBEGIN_DATA_FORMAT\nSAMPLE_ID LAB_L LAB_A LAB_B\nEND_DATA_FORMAT\n"
           "NUMBER_OF_SETS 2\nBEGIN_DATA\n1 95 0 -2\n2 "
           + cell + " 60 -10\nEND_DATA\n";
}

TEST(CgatsCells, ReadsEveryValidNumberFormAsItsValue)
{
    for (const NumberForm& form : kValid) {
        double value = -99.0;
        EXPECT_TRUE(CgatsCells::ReadNumber(form.text, value)) << form.text;
        EXPECT_DOUBLE_EQ(value, form.value) << form.text;
    }
}

TEST(CgatsCells, RefusesWhatIsNoNumber)
{
    for (const char* text : kInvalid) {
        double value = -99.0;
        EXPECT_FALSE(CgatsCells::ReadNumber(text, value)) << text;
    }
    double value = 0.0;
    EXPECT_FALSE(CgatsCells::ReadNumber("", value));
    EXPECT_FALSE(CgatsCells::ReadNumber(" 1", value)) << "a cell holds no blanks";
}

TEST(CgatsCells, ReadsTheSameUnderACommaLocale)
{
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    const bool comma = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    double value = 0.0;
    EXPECT_TRUE(CgatsCells::ReadNumber("95.0683", value));
    EXPECT_DOUBLE_EQ(value, 95.0683);
    EXPECT_FALSE(CgatsCells::ReadNumber("95,0683", value));
    std::setlocale(LC_NUMERIC, before.c_str());
    ASSERT_TRUE(comma) << "de_DE.UTF-8 is missing (scripts/install-deps makes it)";
}

TEST(CgatsCells, ReadsTheDataCellsWithTheirLines)
{
    const auto cells = CgatsCells::ReadDataCells("CGATS.17\nBEGIN_DATA_FORMAT\nSAMPLE_ID SAMPLE_NAME LAB_L\n"
                                                 "END_DATA_FORMAT\nNUMBER_OF_SETS 2\nBEGIN_DATA\n"
                                                 "1 \"a b\" 50 # comment 7\n2 \"c\"\n 60\nEND_DATA\n");
    ASSERT_TRUE(cells.found);
    EXPECT_EQ(cells.fields, (std::vector<std::string>{"SAMPLE_ID", "SAMPLE_NAME", "LAB_L"}));
    ASSERT_EQ(cells.cells.size(), 6u);
    EXPECT_EQ(cells.cells[1].text, "\"a b\"");
    EXPECT_EQ(cells.at(1, 2)->text, "60");
    EXPECT_EQ(cells.at(1, 2)->line, 9);
    EXPECT_EQ(cells.at(2, 0), nullptr);
    EXPECT_FALSE(CgatsCells::ReadDataCells("CGATS.17\nBEGIN_DATA_FORMAT\nLAB_L\nEND_DATA_FORMAT\n").found);
}

TEST(CgatsCells, NamesTheFileLineAndFieldOfTheFirstBadCell)
{
    const auto cells = CgatsCells::ReadDataCells(chartWith("95,0683"));
    EXPECT_EQ(CgatsCells::FirstBadNumber(cells, "/x/chart0.cgats"),
              "/x/chart0.cgats line 9: the value '95,0683' has a decimal comma; the numbers of a CGATS file "
              "have a decimal point");
    EXPECT_EQ(CgatsCells::FirstBadNumber(CgatsCells::ReadDataCells(chartWith("nan")), ""),
              "line 9: the value 'nan' of field LAB_L is no number");
    EXPECT_EQ(CgatsCells::FirstBadNumber(CgatsCells::ReadDataCells(chartWith("1e-1")), "f"), "");
    // Sample ids and names are texts.
    EXPECT_EQ(CgatsCells::FirstBadNumber(
                  CgatsCells::ReadDataCells("CGATS.17\nBEGIN_DATA_FORMAT\nSAMPLE_ID SAMPLE_NAME LAB_L\n"
                                            "END_DATA_FORMAT\nBEGIN_DATA\nA1 \"x,y\" 50\nEND_DATA\n"),
                  "f"),
              "");
}

TEST(CgatsCells, TheKernelReaderTakesEveryValidFormAsItsValue)
{
    for (const NumberForm& form : kValid) {
        const TCgats chart = TCgats::FromText(chartWith(form.text));
        ASSERT_TRUE(chart.IsValid()) << form.text << ": " << chart.GetErrorText();
        double lab[3] = {};
        ASSERT_EQ(chart.GetLab(0, 1, lab), 0) << form.text;
        EXPECT_DOUBLE_EQ(lab[0], form.value) << form.text;
        EXPECT_DOUBLE_EQ(lab[1], 60.0) << form.text;
    }
}

TEST(CgatsCells, TheKernelReaderRefusesACellThatIsNoNumberWithItsFileAndLine)
{
    const auto folder = std::filesystem::temp_directory_path() / ("cgatscells-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "chart0.cgats").string();
    for (const char* text : kInvalid) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << chartWith(text);
        const TCgats chart(path.c_str());
        EXPECT_FALSE(chart.IsValid()) << text;
        const std::string comma = std::string(text) == "95,0683" || std::string(text) == "-3,25"
                                      ? "' has a decimal comma; the numbers of a CGATS file have a decimal point"
                                      : "' of field LAB_L is no number";
        EXPECT_EQ(chart.GetErrorText(), path + " line 9: the value '" + text + comma) << text;
    }
    std::filesystem::remove_all(folder);
}

} // namespace
