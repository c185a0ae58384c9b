// The number form of CGATS cells, as the kernel's chart reader takes it: every
// valid form is its value, every other cell of a number field refuses the
// chart with its file and line.
#include "Imported/HueKernelShared/Cgats.h"
#include "Imported/HueKernelShared/CgatsCells.h"

#include <gtest/gtest.h>
#include <lcms2.h>

#include <clocale>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

// A cell text and the number it must read as; used both for ReadNumber alone and for whole charts.
struct NumberForm
{
    const char* text;
    double value;
};

// Includes the edges of double: 1e-400 is too small to represent and counts as a valid 0, while
// 1.7e308 lies just below the largest finite value.
const NumberForm kValid[] = {
    {"0", 0.0},       {"95", 95.0},        {"95.0683", 95.0683}, {"-3.25", -3.25}, {"+2.5", 2.5},        {".5", 0.5},
    {"5.", 5.0},      {"1e-1", 0.1},       {"1E-1", 0.1},        {"5e-3", 0.005},  {"1e+1", 10.0},       {"1e1", 10.0},
    {"1e-10", 1e-10}, {"-2.5E+2", -250.0}, {"0.0000", 0.0},      {"1e-400", 0.0},  {"1.7e308", 1.7e308},
};

// Several of these would pass strtod, such as nan, inf and 0x10, so a reader built on it alone
// fails here. 1e400 is well formed but overflows, and a quoted number counts as text. The entries
// hold no blanks, because chartWith puts each one into a row as a single cell.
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
        // A start value that is in no table entry, so a ReadNumber that returns true without
        // storing anything is noticed.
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
    // Empty text and a leading blank are checked apart from the table, since neither could stand
    // as a cell in a chart row. strtod would skip the blank and read 1.
    EXPECT_FALSE(CgatsCells::ReadNumber("", value));
    EXPECT_FALSE(CgatsCells::ReadNumber(" 1", value)) << "a cell holds no blanks";
}

TEST(CgatsCells, ReadsTheSameUnderACommaLocale)
{
    // With a null locale setlocale only asks for the current name. It is copied because the next
    // call may overwrite the returned string.
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    const bool comma = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    double value = 0.0;
    EXPECT_TRUE(CgatsCells::ReadNumber("95.0683", value));
    EXPECT_DOUBLE_EQ(value, 95.0683);
    EXPECT_FALSE(CgatsCells::ReadNumber("95,0683", value));
    // Put back before the assertion below, which leaves the test when it fails; otherwise later
    // tests in this process would run under the comma locale.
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
    // There are two rows, 0 and 1; asking for a cell of row 2 gives null.
    EXPECT_EQ(cells.at(2, 0), nullptr);
    // Without a data section the result is marked as not found, although the format was there.
    EXPECT_FALSE(CgatsCells::ReadDataCells("CGATS.17\nBEGIN_DATA_FORMAT\nLAB_L\nEND_DATA_FORMAT\n").found);
}

// A header keyword's value is the word after its last mention on that line,
// as written (quotes kept), the keyword in any case; the fields keep their
// lines too.
TEST(CgatsCells, ReadsAKeywordsValueAsWrittenWithItsLine)
{
    const auto cells =
        CgatsCells::ReadDataCells("CGATS.17\nMAX_DEVICE_VALUE 0x10 # a comment\n"
                                  "KEYWORD \"MAX_DEVICE_VALUE\"\nORIGINATOR \"MAX_DEVICE_VALUE 7\"\n"
                                  "BEGIN_DATA_FORMAT\nSAMPLE_ID\nLAB_L MAX_DEVICE_VALUE\nEND_DATA_FORMAT\n"
                                  "max_device_value \"255\"\nLONE\nNUMBER_OF_SETS 1\nBEGIN_DATA\n"
                                  "MAX_DEVICE_VALUE 1 2\nEND_DATA\nMAX_DEVICE_VALUE 9\n");
    ASSERT_TRUE(cells.found);
    EXPECT_EQ(cells.fieldLines, (std::vector<int>{6, 7, 7}));
    const CgatsCells::KeywordValue named = CgatsCells::FindKeyword(cells, "MAX_DEVICE_VALUE");
    ASSERT_TRUE(named.found);
    EXPECT_EQ(named.value.text, "\"255\"");
    EXPECT_EQ(named.value.line, 9);
    // A keyword alone on its line is found with an empty value and its own line; the
    // NUMBER_OF_SETS on the next line is not taken as its value.
    const CgatsCells::KeywordValue lone = CgatsCells::FindKeyword(cells, "LONE");
    EXPECT_TRUE(lone.found);
    EXPECT_EQ(lone.value.text, "");
    EXPECT_EQ(lone.value.line, 10);
    EXPECT_FALSE(CgatsCells::FindKeyword(cells, "INSTRUMENT").found);
    // With a single mention the value is the word itself, and the comment after it is left out.
    const auto first = CgatsCells::ReadDataCells("CGATS.17\nMAX_DEVICE_VALUE 0x10 # a comment\nBEGIN_DATA_FORMAT\n"
                                                 "LAB_L\nEND_DATA_FORMAT\nBEGIN_DATA\n1\nEND_DATA\n");
    EXPECT_EQ(CgatsCells::FindKeyword(first, "MAX_DEVICE_VALUE").value.text, "0x10");
    EXPECT_EQ(CgatsCells::FindKeyword(first, "MAX_DEVICE_VALUE").value.line, 2);
}

TEST(CgatsCells, NamesTheFileLineAndFieldOfTheFirstBadCell)
{
    // A decimal comma has its own message, which names no field; other bad cells are reported with
    // their field.
    const auto cells = CgatsCells::ReadDataCells(chartWith("95,0683"));
    EXPECT_EQ(CgatsCells::FirstBadCell(cells, "/x/chart0.cgats"),
              "/x/chart0.cgats line 9: the value '95,0683' has a decimal comma; the numbers of a CGATS file "
              "have a decimal point");
    // Without a file name the message starts at "line", with no blank before it.
    EXPECT_EQ(CgatsCells::FirstBadCell(CgatsCells::ReadDataCells(chartWith("nan")), ""),
              "line 9: the value 'nan' of field LAB_L is no number");
    EXPECT_EQ(CgatsCells::FirstBadCell(CgatsCells::ReadDataCells(chartWith("1e-1")), "f"), "");
    // Sample ids and names are texts.
    EXPECT_EQ(
        CgatsCells::FirstBadCell(CgatsCells::ReadDataCells("CGATS.17\nBEGIN_DATA_FORMAT\nSAMPLE_ID SAMPLE_NAME LAB_L\n"
                                                           "END_DATA_FORMAT\nBEGIN_DATA\nA1 \"x,y\" 50\nEND_DATA\n"),
                                 "f"),
        "");
}

// A chart of the fields SAMPLE_ID SAMPLE_NAME LAB_L whose data lines are the
// given ones; its first data line is line 8.
std::string threeFieldChart(const std::string& data, int sets)
{
    // The data must end with a line break, because END_DATA follows it directly. The set count is
    // a separate argument and is written as given, whatever number of rows the data holds.
    return "CGATS.17\nNUMBER_OF_FIELDS 3\nBEGIN_DATA_FORMAT\nSAMPLE_ID SAMPLE_NAME LAB_L\nEND_DATA_FORMAT\n"
           "NUMBER_OF_SETS "
           + std::to_string(sets) + "\nBEGIN_DATA\n" + data + "END_DATA\n";
}

std::string unquoted(const std::string& cell)
{
    // Removes one pair of quotes only when both ends match, so "it's" in double quotes keeps its
    // apostrophe. The length check keeps a lone quote from being taken as both ends.
    return cell.size() >= 2 && (cell[0] == '"' || cell[0] == '\'') && cell.back() == cell[0]
               ? cell.substr(1, cell.size() - 2)
               : cell;
}

// The cells of every row as Little CMS splits them.
std::vector<std::string> littleCmsCells(const std::string& text)
{
    std::vector<std::string> cells;
    cmsHANDLE it8 = cmsIT8LoadFromMem(nullptr, text.data(), cmsUInt32Number(text.size()));
    // A text Little CMS cannot load gives no cells, which fails the comparison in the test instead
    // of ending the run.
    if (!it8)
        return cells;
    const int sets = int(cmsIT8GetPropertyDbl(it8, "NUMBER_OF_SETS"));
    // The names belong to the handle and go with it, so they are not freed here.
    char** names = nullptr;
    const int fields = cmsIT8EnumDataFormat(it8, &names);
    for (int row = 0; row < sets; ++row)
        for (int field = 0; field < fields; ++field) {
            const char* cell = cmsIT8GetDataRowCol(it8, row, field);
            // Copied into a string before cmsIT8Free releases the handle's memory; a missing cell
            // becomes a visible "(none)".
            cells.push_back(cell ? cell : "(none)");
        }
    cmsIT8Free(it8);
    return cells;
}

TEST(CgatsCells, SplitsTheCellsOfARowAsLittleCmsDoes)
{
    // Each line is split twice: by CgatsCells, which keeps the quotes, and by Little CMS, which
    // drops them. The rows cover a hash inside quotes (text) and outside (a comment), one kind of
    // quote within the other, and a quote that starts a new cell without a blank before it, as in
    // A"1 n".
    struct Row
    {
        const char* line;
        std::vector<std::string> cells; // as written, quotes kept
    };
    // clang-format off
    const Row rows[] = {
        {"1 \"a b\" 50",       {"1", "\"a b\"", "50"}},
        {"1 'Patch one' 50",   {"1", "'Patch one'", "50"}},
        {"1 'x#' 50",          {"1", "'x#'", "50"}},
        {"1 'a # b' 50 # c",   {"1", "'a # b'", "50"}},
        {"1 \"it's\" 50",      {"1", "\"it's\"", "50"}},
        {"1 'say \"hi\"' 50",  {"1", "'say \"hi\"'", "50"}},
        {"1 '' 50",            {"1", "''", "50"}},
        {"1 n 50#c",           {"1", "n", "50"}},
        {"A\"1 n\" 50",        {"A", "\"1 n\"", "50"}},
        {"A'1 n' 50",          {"A", "'1 n'", "50"}},
        {"1\t'tab\there'\t50", {"1", "'tab\there'", "50"}},
    };
    // clang-format on
    for (const Row& row : rows) {
        // The declared count is 1 for each line, so both readers expect exactly one row of three
        // cells.
        const std::string text = threeFieldChart(std::string(row.line) + "\n", 1);
        const auto cells = CgatsCells::ReadDataCells(text);
        ASSERT_TRUE(cells.found) << row.line;
        std::vector<std::string> written;
        for (const CgatsCells::Cell& cell : cells.cells)
            written.push_back(cell.text);
        EXPECT_EQ(written, row.cells) << row.line;
        std::vector<std::string> bare;
        for (const std::string& cell : row.cells)
            bare.push_back(unquoted(cell));
        EXPECT_EQ(littleCmsCells(text), bare) << row.line;
        // The split must also satisfy the row and number checks: three cells, the last a plain 50.
        EXPECT_EQ(CgatsCells::FirstBadCell(cells, "f"), "") << row.line;
    }
}

TEST(CgatsCells, AnUnclosedTextEndsAtItsLine)
{
    const auto cells = CgatsCells::ReadDataCells(threeFieldChart("1 'abc 50\n2 n 60\n", 2));
    ASSERT_EQ(cells.cells.size(), 5u);
    EXPECT_EQ(cells.cells[1].text, "'abc 50");
    EXPECT_EQ(cells.cells[2].text, "2");
    EXPECT_EQ(cells.cells[2].line, 9);
}

TEST(CgatsCells, RefusesARowWhoseCellsAreNotTheFieldCount)
{
    // A data section, its declared number of rows, and the start of the message expected for it.
    struct Case
    {
        const char* data;
        int sets;
        const char* refusal; // "" for a chart that reads
    };
    const std::string count = " values where the data format has 3 fields";
    // clang-format off
    const Case cases[] = {
        {"1 n 50\n2 60\n3 n 70\n",          3, "line 9: the row holds 2"},
        {"1 n 50\n2 n 60\n3 n 70\n",        3, ""},
        {"1 n 50\n2 n\n",                   2, "line 9: the row holds 2"},
        {"1 n 50\n2 n 60\n",                2, ""},
        {"1 n 50 9\n2 n 60\n3 n 70\n",      3, "line 8: the row holds 4"},
        {"1 n 50 2 n 60\n3 n\n",            3, "line 9: the row holds 2"},
        {"1 n 50 2 n 60\n3 n 70\n",         3, ""},
        {"1 n\n 50\n2 n\n3 n\n 70\n",       3, "line 10: the row holds 2"},
        {"1 n\n 50\n2 n\n 60\n3 n\n 70\n",  3, ""},
        {"1 'Patch one' 50\n2 'x' 60\n",    2, ""},
        {"1 Patch one 50\n2 'x' 60\n",      2, "line 8: the row holds 4"},
        {"1 n 50 # a comment\n2 60\n",      2, "line 9: the row holds 2"},
        {"1 n 50 # a comment 7\n2 n 60\n",  2, ""},
        {"\n1 n 50\n\n2 n 60\n",            2, ""},
    };
    // clang-format on
    for (const Case& k : cases) {
        const auto cells = CgatsCells::ReadDataCells(threeFieldChart(k.data, k.sets));
        // The common end is added only where a refusal is expected; a chart that reads must give
        // an empty text.
        const std::string refusal = *k.refusal ? k.refusal + count : std::string();
        EXPECT_EQ(CgatsCells::FirstBadCell(cells, ""), refusal) << k.data;
    }
    // The row's fault comes before the cells it shifts.
    EXPECT_EQ(CgatsCells::FirstBadCell(CgatsCells::ReadDataCells(threeFieldChart("1 n\n2 n 60\n", 2)), "/x/c"),
              "/x/c line 8: the row holds 2" + count);
}

TEST(CgatsCells, ANumberAfterASingleQuotedHashIsStillChecked)
{
    // If the hash inside the single quotes started a comment, the rest of the line would be
    // dropped and its comma number never seen.
    EXPECT_EQ(CgatsCells::FirstBadCell(CgatsCells::ReadDataCells(threeFieldChart("1 'x#' 95,0683\n", 1)), ""),
              "line 8: the value '95,0683' has a decimal comma; the numbers of a CGATS file have a decimal point");
    EXPECT_EQ(CgatsCells::FirstBadCell(CgatsCells::ReadDataCells(threeFieldChart("1 'x#' 95.0683\n", 1)), ""), "");
    std::string value;
    // Returns the line of the first number with a decimal comma and stores its text through the
    // pointer.
    EXPECT_EQ(TCgats::CommaDecimalLine(threeFieldChart("1 'x#' 95,0683\n", 1), &value), 8);
    EXPECT_EQ(value, "95,0683");
    EXPECT_EQ(TCgats::CommaDecimalLine(threeFieldChart("1 'x, #' 95.0683\n2 \"a,5\" 1,5\n", 2), &value), 9);
    EXPECT_EQ(value, "1,5");
    // The same chart with 1.5 has no such number and gives 0; the pointer may be left out.
    EXPECT_EQ(TCgats::CommaDecimalLine(threeFieldChart("1 'x, #' 95.0683\n2 \"a,5\" 1.5\n", 2)), 0);
}

TEST(CgatsCells, TheKernelReaderTakesSingleQuotedNamesWithTheirValues)
{
    const TCgats chart =
        TCgats::FromText("CGATS.17\nNUMBER_OF_FIELDS 5\nBEGIN_DATA_FORMAT\nSAMPLE_ID SAMPLE_NAME LAB_L LAB_A LAB_B\n"
                         "END_DATA_FORMAT\nNUMBER_OF_SETS 3\nBEGIN_DATA\n1 'Patch one' 95 1 -2\n2 'x#' 60 -10 20\n"
                         "3 \"it's\" 40 5 6\nEND_DATA\n");
    // Stops here on a refused chart, with the reader's own message, before any row is read.
    ASSERT_TRUE(chart.IsValid()) << chart.GetErrorText();
    const double expected[3][3] = {{95, 1, -2}, {60, -10, 20}, {40, 5, 6}};
    for (int row = 0; row < 3; ++row) {
        double lab[3] = {};
        // GetLab returns 0 on success. Row 1 has the name 'x#', so its values arrive only if the
        // hash is kept as text.
        ASSERT_EQ(chart.GetLab(0, row, lab), 0) << row;
        for (int i = 0; i < 3; ++i)
            EXPECT_DOUBLE_EQ(lab[i], expected[row][i]) << row << " " << i;
    }
}

// The broken charts of tests/data/bad, each refused where it is wrong.
TEST(CgatsCells, TheKernelReaderRefusesEveryBadChartWithItsLine)
{
    const std::filesystem::path folder = std::filesystem::path(ZQ_TEST_DATA_DIR) / "bad";
    std::ifstream list(folder / "expected.txt");
    std::map<std::string, std::string> expected;
    // Each line is a chart's file name, a blank and the rest of its message; empty lines and lines
    // starting with # are skipped.
    for (std::string line; std::getline(list, line);)
        if (!line.empty() && line[0] != '#')
            expected[line.substr(0, line.find(' '))] = line.substr(line.find(' ') + 1);
    std::size_t charts = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".cgats")
            continue;
        ++charts;
        const std::string name = entry.path().filename().string();
        // Together with the count after the loop this ties folder and list both ways: no chart
        // without a line, and no line without a chart.
        ASSERT_EQ(expected.count(name), 1u) << name << " has no line in expected.txt";
        const TCgats chart(entry.path().c_str());
        EXPECT_FALSE(chart.IsValid()) << name;
        // The list leaves the folder out, so the expected text is the path of this run, a blank
        // and the listed rest.
        EXPECT_EQ(chart.GetErrorText(), entry.path().string() + " " + expected[name]) << name;
    }
    EXPECT_EQ(charts, expected.size());
}

TEST(CgatsCells, TheKernelReaderTakesEveryValidFormAsItsValue)
{
    for (const NumberForm& form : kValid) {
        const TCgats chart = TCgats::FromText(chartWith(form.text));
        ASSERT_TRUE(chart.IsValid()) << form.text << ": " << chart.GetErrorText();
        double lab[3] = {};
        // Row 1, counted from 0, is the second row, where chartWith puts the tested cell.
        ASSERT_EQ(chart.GetLab(0, 1, lab), 0) << form.text;
        EXPECT_DOUBLE_EQ(lab[0], form.value) << form.text;
        // The following cell must still be 60, which shows that the tested text was taken as
        // exactly one cell.
        EXPECT_DOUBLE_EQ(lab[1], 60.0) << form.text;
    }
}

TEST(CgatsCells, TheKernelReaderRefusesACellThatIsNoNumberWithItsFileAndLine)
{
    // The process id in the folder name keeps test runs going on at the same time from overwriting
    // each other's chart.
    const auto folder = std::filesystem::temp_directory_path() / ("cgatscells-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "chart0.cgats").string();
    for (const char* text : kInvalid) {
        // The unnamed stream closes at the end of this statement, so the chart is completely
        // written before TCgats opens it.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << chartWith(text);
        const TCgats chart(path.c_str());
        EXPECT_FALSE(chart.IsValid()) << text;
        // Only the two texts with a single comma between digits get the comma message; 1,2,3 is
        // reported as no number.
        const std::string comma = std::string(text) == "95,0683" || std::string(text) == "-3,25"
                                      ? "' has a decimal comma; the numbers of a CGATS file have a decimal point"
                                      : "' of field LAB_L is no number";
        EXPECT_EQ(chart.GetErrorText(), path + " line 9: the value '" + text + comma) << text;
    }
    // The loop uses EXPECT only, so a failed check does not leave the test before the folder is
    // removed.
    std::filesystem::remove_all(folder);
}

} // namespace
