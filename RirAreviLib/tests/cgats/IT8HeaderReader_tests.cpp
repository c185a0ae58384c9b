/*
 * Checks readHeader(), which returns the header lines of a reference file as one text and appends
 * the values of declared keywords to the caller's list. The tests write small files into a
 * TempFolder, read them with an IT8Data record and compare the returned text, the list or the
 * error code. The last test alternates readHeader() and readFile() on one record to show that
 * neither disturbs the other.
 */
#include "RirAreviLib/core/ColorCtrlErrors.h"
#include "RirAreviLib/cgats/IT8Data.h"
#include "RirAreviLib/tests/support/ChartDataTestFiles.h"

#include <gtest/gtest.h>

using chartdata_test::TempFolder;

namespace {

TEST(IT8HeaderReader, KeepsTheTextAsWrittenUpToTheDataFormat)
{
    TempFolder folder;
    const std::string path = folder.write("ref.it8", "CGATS.17\r\n"
                                                     "ORIGINATOR \"Mixed Case, text\"\r\n"
                                                     "x\r\n"
                                                     "NUMBER_OF_FIELDS 4\r\n"
                                                     "\r\n"
                                                     "KEYWORD\tMY_KEY\r\n"
                                                     "MY_KEY 1,5\r\n"
                                                     "MY_KEY 2\r\n"
                                                     "KEYWORD OTHER\r\n"
                                                     "OTHER 3\r\n"
                                                     "BEGIN_DATA_FORMAT\r\n"
                                                     "SAMPLE_ID\r\n");
    IT8Data record;
    // A list that already holds an entry shows that readHeader() appends and doesn't clear it.
    std::vector<std::string> custom{"kept"};
    const std::string header = record.readHeader(path.c_str(), custom);
    // Case is kept, but commas become dots even inside quotes. The lone "x", the field count and
    // the empty line are left out.
    EXPECT_EQ(header, "CGATS.17\n"
                      "ORIGINATOR \"Mixed Case. text\"\n"
                      "KEYWORD\tMY_KEY\n"
                      "MY_KEY 1.5\n"
                      "MY_KEY 2\n"
                      "KEYWORD OTHER\n"
                      "OTHER 3\n");
    // Only the first value after the declaration with a tab is collected: "MY_KEY 2" is not, nor
    // is OTHER, which was declared with a blank.
    EXPECT_EQ(custom, (std::vector<std::string>{"kept", "MY_KEY 1.5"}));
    EXPECT_EQ(record.numberOfSets, -1); // nothing else of the record changes
}

TEST(IT8HeaderReader, RepeatedDeclarationCollectsAgain)
{
    TempFolder folder;
    const std::string path = folder.write("ref.it8", "KEYWORD\tA_KEY\nA_KEY 1\nKEYWORD\tA_KEY\nA_KEY 2\n");
    IT8Data record;
    std::vector<std::string> custom;
    const std::string header = record.readHeader(path.c_str(), custom);
    // The second declaration makes the next A_KEY line count again, so both values arrive.
    EXPECT_EQ(custom, (std::vector<std::string>{"A_KEY 1", "A_KEY 2"}));
    EXPECT_EQ(header, "KEYWORD\tA_KEY\nA_KEY 1\nKEYWORD\tA_KEY\nA_KEY 2\n");
}

TEST(IT8HeaderReader, EmptyFileGivesAnEmptyHeader)
{
    TempFolder folder;
    const std::string path = folder.write("empty.it8", "");
    IT8Data record;
    std::vector<std::string> custom;
    // An empty file is no error here, whereas readFile() reports eBeginDataNotFound for one.
    EXPECT_EQ(record.readHeader(path.c_str(), custom), "");
    EXPECT_TRUE(custom.empty());
}

TEST(IT8HeaderReader, MissingFileThrowsCannotOpenData)
{
    TempFolder folder;
    IT8Data record;
    std::vector<std::string> custom;
    try {
        record.readHeader(folder.path("absent.it8").c_str(), custom);
        // FAIL() returns from the test and throws nothing, so the handler below can't hide it.
        FAIL() << "no error";
    } catch (eColorCtrlErrors code) {
        EXPECT_EQ(code, eCannotOpenData);
    }
}

TEST(IT8HeaderReader, HeaderAndDataOfOneRecordCanBeReadInTurn)
{
    TempFolder folder;
    const std::string path =
        folder.write("ref.it8", "CGATS.17\nNUMBER_OF_SETS 1\nBEGIN_DATA_FORMAT\nA\nBEGIN_DATA\n1\nEND_DATA\n");
    IT8Data record;
    std::vector<std::string> custom;
    EXPECT_EQ(record.readHeader(path.c_str(), custom), "CGATS.17\nNUMBER_OF_SETS 1\n");
    EXPECT_EQ(record.readFile(path.c_str()), 0);
    // The same text as before the full read.
    EXPECT_EQ(record.readHeader(path.c_str(), custom), "CGATS.17\nNUMBER_OF_SETS 1\n");
}

} // namespace
