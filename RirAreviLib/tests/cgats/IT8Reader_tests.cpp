/*
 * Checks how a CGATS text file becomes an IT8Data record, and how IT8Row packs the cells of one
 * row. The record tests write a text into a TempFolder, call readFile() and compare keywords,
 * columns and cells; a failed read shows as an eColorCtrlErrors code or, for some malformed
 * declarations, a standard exception. getCell() throws on bad coordinates, while the value getters
 * return negative sentinels. The row tests follow a fixed order: bytesFor() gives the size,
 * layOut() fills memory of that size, and an IT8Row reads it back.
 */
#include "RirAreviLib/core/ColorCtrlErrors.h"
#include "RirAreviLib/cgats/IT8Data.h"
#include "RirAreviLib/tests/support/ChartDataTestFiles.h"

#include <gtest/gtest.h>

#include <array>
#include <clocale>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <stdexcept>
#include <vector>

using chartdata_test::TempFolder;
using chartdata_test::withLineEnds;

namespace {

// Two sets of three fields, with LAB_B left out so that a missing column can be tested.
const char* const kSmallFile = "CGATS.17\n"
                               "ORIGINATOR \"test\"\n"
                               "NUMBER_OF_FIELDS 3\n"
                               "BEGIN_DATA_FORMAT\n"
                               "SAMPLE_ID LAB_L LAB_A\n"
                               "END_DATA_FORMAT\n"
                               "NUMBER_OF_SETS 2\n"
                               "BEGIN_DATA\n"
                               "1 50.5 -3\n"
                               "2 60 4.25\n"
                               "END_DATA\n";

// Gives 0 for a read that succeeds. Only eColorCtrlErrors is caught, so files that end in a
// standard exception need EXPECT_THROW instead.
int readError(const std::string& path)
{
    IT8Data record;
    try {
        record.readFile(path.c_str());
    } catch (eColorCtrlErrors code) {
        return int(code);
    }
    return 0;
}

TEST(IT8Data, NewRecordHoldsTheDefaults)
{
    // In a new record -1 stands for a value not given, but the first five members start at 0; a
    // read resets device, borderPatches and verticalMeas to -1.
    IT8Data record;
    EXPECT_EQ(record.borderPatches, 0);
    EXPECT_EQ(record.device, 0);
    EXPECT_EQ(record.verticalMeas, 0);
    EXPECT_EQ(record.measureOrientation, 0);
    EXPECT_EQ(record.useRandomizedReferenceFile, 0);
    for (int value :
         {record.numberOfCols, record.numberOfFields, record.numberOfSets, record.numberOfStrips, record.patchesPerPage,
          record.patchSizeX, record.patchSizeY, record.gapSize, record.uvCutMode, record.zebraRulerMode, record.lowRes,
          record.isisXlFormat, record.apertureSize, record.randomizedPatches, record.printerId, record.drgbColumn})
        EXPECT_EQ(value, -1);
    for (int c : record.cmykColumn)
        EXPECT_EQ(c, -1);
    for (int c : record.channelColumn)
        EXPECT_EQ(c, -1);
    for (int c : record.labColumn)
        EXPECT_EQ(c, -1);
    EXPECT_EQ(record.spectralScale, 1.0);
    EXPECT_FALSE(record.proofJobFound);
}

TEST(IT8Reader, ReadsTheSameWithEveryLineEnd)
{
    TempFolder folder;
    // The last entry puts empty lines between the lines, data rows included. These are skipped,
    // whereas a row made of blanks and tabs is an error.
    for (const char* end : {"\n", "\r\n", "\r", "\n\n\r\n"}) {
        const std::string path = folder.write("small.it8", withLineEnds(kSmallFile, end));
        IT8Data record;
        ASSERT_EQ(record.readFile(path.c_str()), 0);
        EXPECT_EQ(record.numberOfSets, 2);
        EXPECT_EQ(record.numberOfFields, 3);
        ASSERT_EQ(record.sets.size(), 2u);
        EXPECT_STREQ(record.getCell(1, 2), "4.25");
        // Set -1 addresses the line of field names, so names are read through the same call as
        // cells.
        EXPECT_STREQ(record.getCell(-1, 1), "LAB_L");
        EXPECT_DOUBLE_EQ(record.getLabValue(0, 0), 50.5);
        EXPECT_DOUBLE_EQ(record.getLabValue(0, 1), -3.0);
        // The file has no LAB_B, and -255 reports the missing column; it lies outside the clamped
        // Lab range, so it can't be mistaken for a measured value.
        EXPECT_EQ(record.getLabValue(0, 2), -255.0);
    }
}

TEST(IT8Reader, UpperCasesOutsideQuotesOnly)
{
    TempFolder folder;
    const std::string path = folder.write("case.it8", "number_of_sets 1\n"
                                                      "begin_data_format\n"
                                                      "Lab_l \"Lab_a\" lab_B\n"
                                                      "end_data_format\n"
                                                      "Begin_Data\n"
                                                      "1,5 \"x,Y\" abc\n"
                                                      "End_Data\n");
    IT8Data record;
    ASSERT_EQ(record.readFile(path.c_str()), 0);
    EXPECT_EQ(record.numberOfSets, 1);
    EXPECT_EQ(record.labColumn[0], 0);
    EXPECT_EQ(record.labColumn[1], -1); // quoted name keeps its case and quotes
    EXPECT_EQ(record.labColumn[2], 2);
    // The map's key includes the quotes, which is why the quoted name doesn't match the Lab
    // column.
    EXPECT_EQ(record.fieldColumn.count("\"Lab_a\""), 1u);
    EXPECT_STREQ(record.getCell(0, 0), "1.5");
    // Quotes protect the case of a text but not its comma.
    EXPECT_STREQ(record.getCell(0, 1), "\"x.Y\"");
    EXPECT_STREQ(record.getCell(0, 2), "ABC");
}

TEST(IT8Reader, ReportsEachStructuralErrorWithItsCode)
{
    // Declares two sets of three fields; most cases below append their own data section to it.
    const std::string header = "NUMBER_OF_SETS 2\nBEGIN_DATA_FORMAT\nA B C\nEND_DATA_FORMAT\n";
    // After the declared number of rows the next line must be END_DATA, so a third row gives
    // eEndDataNotFound, while END_DATA after one row gives eTooFewSets. The end of the file in
    // place of a row counts as an empty row. A zero set count fails at its own keyword, whatever
    // follows, and "none" reads as zero. A section left open swallows the rest of the file, so
    // BEGIN_DATA is never found.
    const struct
    {
        const char* name;
        std::string text;
        int code;
    } cases[] = {
        {"complete", header + "BEGIN_DATA\n1 2 3\n4 5 6\nEND_DATA\n", 0},
        {"no newline at end", header + "BEGIN_DATA\n1 2 3\n4 5 6\nEND_DATA", 0},
        {"no begin data", header, eBeginDataNotFound},
        {"empty file", "", eBeginDataNotFound},
        {"begin data without format", "NUMBER_OF_SETS 2\nBEGIN_DATA\n1 2 3\n", eNoDataFormat},
        {"empty format line", "BEGIN_DATA_FORMAT\nEND_DATA_FORMAT\nBEGIN_DATA\n", eNoDataFormat},
        {"format at end of file", "NUMBER_OF_SETS 2\nBEGIN_DATA_FORMAT\n", eNoDataFormat},
        {"zero sets", "NUMBER_OF_SETS 0\n" + header, eNumberOfSetsZero},
        {"zero sets as text", "NUMBER_OF_SETS none\n", eNumberOfSetsZero},
        {"end data early", header + "BEGIN_DATA\n1 2 3\nEND_DATA\n", eTooFewSets},
        {"extra row", header + "BEGIN_DATA\n1 2 3\n4 5 6\n7 8 9\nEND_DATA\n", eEndDataNotFound},
        {"short row", header + "BEGIN_DATA\n1 2 3\n4 5\nEND_DATA\n", eWrongNumberOfDataInRow},
        {"long row", header + "BEGIN_DATA\n1 2 3 4\n", eWrongNumberOfDataInRow},
        {"rows missing at end", header + "BEGIN_DATA\n1 2 3\n", eEmptyRowAfterBeginData},
        {"blank row", header + "BEGIN_DATA\n1 2 3\n \t \n", eEmptyRowAfterBeginData},
        {"no end data", header + "BEGIN_DATA\n1 2 3\n4 5 6\n", eEmptyRowAfterBeginData},
        {"0xFF line", "\xff\xfeN\n" + header + "BEGIN_DATA\n1 2 3\n4 5 6\nEND_DATA\n", eBeginDataNotFound},
        {"unclosed target section", "BEGIN_TARGET_FORMAT\nA\n" + header + "BEGIN_DATA\n", eBeginDataNotFound},
        {"unclosed reporting section", "BEGIN_REPORTING_FORMAT\n" + header, eBeginDataNotFound},
    };
    TempFolder folder;
    for (const auto& c : cases) {
        const std::string path = folder.write("case.it8", c.text);
        EXPECT_EQ(readError(path), c.code) << c.name;
    }
}

TEST(IT8Reader, MissingFileCannotBeOpened)
{
    TempFolder folder;
    EXPECT_EQ(readError(folder.path("absent.it8")), eCannotOpenData);
    EXPECT_EQ(readError(folder.path("")), eCannotOpenData); // a folder
    IT8Data record;
    // A null path is refused with the record's own error type.
    EXPECT_THROW(record.readFile(nullptr), eColorCtrlErrors);
}

TEST(IT8Reader, StandardLibraryErrorsForMalformedDeclarations)
{
    TempFolder folder;
    // One record serves all three reads, so a failed read must leave it fit for the next.
    IT8Data record;
    // One word after the keyword is too few for this declaration and throws; two words are
    // accepted and change nothing, as a later test shows.
    const std::string shortId = folder.write("id.it8", "PROCESSCOLOR_ID 1\n");
    EXPECT_THROW(record.readFile(shortId.c_str()), std::out_of_range);
    // Without NUMBER_OF_SETS the count is negative, and ends in the same length_error as the
    // explicit -5 below; only a count of zero has its own code.
    const std::string noSets = folder.write("sets.it8", "BEGIN_DATA_FORMAT\nA\nBEGIN_DATA\n1\nEND_DATA\n");
    EXPECT_THROW(record.readFile(noSets.c_str()), std::length_error);
    const std::string negative = folder.write("neg.it8", "NUMBER_OF_SETS -5\nBEGIN_DATA_FORMAT\nA\nBEGIN_DATA\n");
    EXPECT_THROW(record.readFile(negative.c_str()), std::length_error);
}

TEST(IT8Reader, HugeSetCountWithoutRowsFailsWithoutReservingMemory)
{
    TempFolder folder;
    // The count is INT_MAX, but the file holds a single row.
    const std::string path = folder.write(
        "bomb.it8", "NUMBER_OF_SETS 2147483647\nBEGIN_DATA_FORMAT\nA B C D E F G H\nBEGIN_DATA\n1 2 3 4 5 6 7 8\n");
    IT8Data record;
    try {
        record.readFile(path.c_str());
        FAIL() << "read succeeded";
    } catch (eColorCtrlErrors code) {
        EXPECT_EQ(code, eEmptyRowAfterBeginData);
    }
    // The row read before the failure stays in the record.
    EXPECT_EQ(record.sets.size(), 1u);
    // Memory has to follow the rows found and not the declared count, or a tiny file could demand
    // gigabytes.
    EXPECT_LT(record.sets.capacity(), 1000u);
}

TEST(IT8Reader, ReadsKeywordValues)
{
    TempFolder folder;
    // The list includes a decimal comma, a second GAP_SIZE without a value, and lines after
    // END_DATA that must not be read.
    const std::string path = folder.write("keys.it8", "NUMBER_OF_COLS 12\n"
                                                      "NUMBER_OF_STRIPS 3\n"
                                                      "PATCHES_PER_PAGE 99\n"
                                                      "DEVICE 4\n"
                                                      "BORDER_PATCHES 2\n"
                                                      "VERTICAL_MEAS 1\n"
                                                      "PATCH_SIZE_X 60\n"
                                                      "PATCH_SIZE_Y 7,9\n"
                                                      "GAP_SIZE 15\n"
                                                      "MEASURE_ORIENTATION 1\n"
                                                      "UV_CUT_MODE 2\n"
                                                      "ZEBRA_RULER_MODE 5\n"
                                                      "LOWRES 1\n"
                                                      "ISIS_XL_FORMAT 1\n"
                                                      "APERTURESIZE 3\n"
                                                      "RANDOMIZED_PATCHES 1\n"
                                                      "PRINTERID 17\n"
                                                      "USE_RANDOMIZED_REFERENCEFILE 1\n"
                                                      "GAP_SIZE\n"
                                                      "TARGET_ID \"T 1\"\n"
                                                      "TARGET  my target\n"
                                                      "LAYOUT_ID L7\n"
                                                      "NUMBER_OF_SETS 1\n"
                                                      "BEGIN_DATA_FORMAT\nA\nEND_DATA_FORMAT\n"
                                                      "BEGIN_DATA\n1\nEND_DATA\n"
                                                      "NUMBER_OF_COLS 99\n"
                                                      "garbage after end\n");
    IT8Data record;
    ASSERT_EQ(record.readFile(path.c_str()), 0);
    // Still 12, because reading stops at END_DATA and the later 99 is not seen.
    EXPECT_EQ(record.numberOfCols, 12);
    EXPECT_EQ(record.numberOfStrips, 3);
    EXPECT_EQ(record.patchesPerPage, 99);
    EXPECT_EQ(record.device, 4);
    EXPECT_EQ(record.borderPatches, 2);
    EXPECT_EQ(record.verticalMeas, 1);
    EXPECT_EQ(record.patchSizeX, 60);
    // "7,9" becomes "7.9" and is cut to 7, not rounded.
    EXPECT_EQ(record.patchSizeY, 7);
    EXPECT_EQ(record.gapSize, 15); // a keyword without value changes nothing
    EXPECT_EQ(record.measureOrientation, 1);
    EXPECT_EQ(record.uvCutMode, 2);
    EXPECT_EQ(record.zebraRulerMode, 5);
    EXPECT_EQ(record.lowRes, 1);
    EXPECT_EQ(record.isisXlFormat, 1);
    EXPECT_EQ(record.apertureSize, 3);
    EXPECT_EQ(record.randomizedPatches, 1);
    EXPECT_EQ(record.printerId, 17);
    EXPECT_EQ(record.useRandomizedReferenceFile, 1);
    // The value is the first word after the keyword, and a blank splits even inside quotes, so the
    // opening quote stays and the rest is lost.
    EXPECT_EQ(record.targetId, "\"T");
    // This keyword takes the rest of its line as it stands, both leading blanks included, in upper
    // case.
    EXPECT_EQ(record.target, "  MY TARGET");
    EXPECT_EQ(record.layoutId, "L7");
}

TEST(IT8Reader, ASecondReadResetsKeywordsButKeepsColumnsAndSpots)
{
    TempFolder folder;
    // The format section has no END_DATA_FORMAT; the reader accepts BEGIN_DATA without it.
    const std::string first = folder.write("a.it8", "SPOT_ID \"12 'Red'\"\nDEVICE 3\nNUMBER_OF_SETS 1\n"
                                                    "BEGIN_DATA_FORMAT\nLAB_L CMYK_C\nBEGIN_DATA\n1 2\nEND_DATA\n");
    const std::string second =
        folder.write("b.it8", "NUMBER_OF_SETS 1\nBEGIN_DATA_FORMAT\nX\nBEGIN_DATA\n1\nEND_DATA\n");
    IT8Data record;
    record.readFile(first.c_str());
    record.readFile(second.c_str());
    // The reset value is -1, although a new record starts these three at 0.
    EXPECT_EQ(record.device, -1);
    EXPECT_EQ(record.borderPatches, -1);
    EXPECT_EQ(record.verticalMeas, -1);
    // The second file has no Lab or CMYK field, so these columns are still those of the first
    // file.
    EXPECT_EQ(record.labColumn[0], 0);
    EXPECT_EQ(record.cmykColumn[0], 1);
    EXPECT_EQ(record.spotIds.size(), 1u);
    // Unlike the columns, the map of names is rebuilt and holds only X.
    EXPECT_EQ(record.fieldColumn.size(), 1u);
    // Stale columns index the new rows: inside the row they read its cell,
    // beyond it they read as absent.
    EXPECT_EQ(record.getLabValue(0, 0), 1.0);
    EXPECT_EQ(record.getChartColor(0).C, 0);
}

TEST(IT8Reader, ReadsSpotAndProcessColourDeclarations)
{
    TempFolder folder;
    const std::string path =
        folder.write("spots.it8", "PROOFJOB \"Job, one\"  \n"
                                  "KEYWORD \"SPOT_1 'Pantone 485'\"\n"
                                  "KEYWORD \"SPOT_2\" 'Reflex Blue'\n"
                                  "KEYWORD \"OTHER\" x\n"
                                  "SPOT_ID \"7 'Warm Red'\"\n"
                                  "SPOT_ID nothing\n"
                                  "DEVICEN_CMYK_CLR_2 10 20 30 40 MAGENTA\n"
                                  "DEVICEN_CMYK_CLR_3 1,9 2 3 4\n"
                                  "DEVICEN_CMYK_CLR_9 1 2 3 4\n"
                                  "PROCESSCOLOR_ID X 3 CYAN,\n"
                                  "PROCESSCOLOR_ID X 9 NINE\n"
                                  "NUMBER_OF_SETS 1\nBEGIN_DATA_FORMAT\nA\nBEGIN_DATA\n1\nEND_DATA\n");
    IT8Data record;
    ASSERT_EQ(record.readFile(path.c_str()), 0);
    EXPECT_TRUE(record.proofJobFound);
    EXPECT_EQ(record.proofJob, "Job. one");
    // The KEYWORD line with "OTHER" adds nothing, but the SPOT_ID line it can't parse still adds
    // an empty pair. Ids and names share their index, so both lists grow together.
    ASSERT_EQ(record.spotIds.size(), 4u);
    EXPECT_EQ(record.spotIds[0], "SPOT_1");
    EXPECT_EQ(record.spotNames[0], "Pantone 485");
    // With the closing quote before the name, the quote stays in the id and the name, now outside
    // the quotes, is upper-cased.
    EXPECT_EQ(record.spotIds[1], "SPOT_2\"");
    EXPECT_EQ(record.spotNames[1], "REFLEX BLUE");
    // SPOT_ID gives only the number; the prefix is added so that its ids look like those from
    // KEYWORD lines.
    EXPECT_EQ(record.spotIds[2], "SPOT_7");
    EXPECT_EQ(record.spotNames[2], "Warm Red");
    EXPECT_EQ(record.spotIds[3], "");
    EXPECT_EQ(record.spotNames[3], "");
    // The list has eight entries, so the line for colour 9 has no place and is dropped.
    ASSERT_EQ(record.deviceNCmyk.size(), 8u);
    // The four values are stored in reverse order: 10 20 30 40 becomes 40, 30, 20, 10. Entry 1
    // belongs to colour 2, as the file counts from 1.
    EXPECT_EQ(record.deviceNCmyk[1], (std::array<int, 4>{40, 30, 20, 10}));
    EXPECT_EQ(record.deviceNCmyk[2], (std::array<int, 4>{4, 3, 2, 1}));
    EXPECT_EQ(record.deviceNCmyk[0], (std::array<int, 4>{-1, -1, -1, -1}));
    ASSERT_EQ(record.processColorNames.size(), 8u);
    // Names from DEVICEN lines get a capital first letter and lower case after it.
    EXPECT_EQ(record.processColorNames[1], "Magenta");
    // Names from PROCESSCOLOR_ID lines keep their upper case and lose their last character, here
    // the comma.
    EXPECT_EQ(record.processColorNames[2], "CYAN");
}

TEST(IT8Reader, ClassifiesFieldNames)
{
    TempFolder folder;
    const std::string path =
        folder.write("fields.it8", "NUMBER_OF_SETS 1\n"
                                   "BEGIN_DATA_FORMAT\n"
                                   "CMY_C CMYK_M CMYK_Y CMYK_K RED D_VIS XYZ_Y RGB_B DRGB GREEN 8CLR_8\n"
                                   "END_DATA_FORMAT\n"
                                   "BEGIN_DATA\n1 2 3 4 5 6 7 8 9 10 11\nEND_DATA\n");
    IT8Data record;
    ASSERT_EQ(record.readFile(path.c_str()), 0);
    // CMY_C fills the same column as CMYK_C would.
    EXPECT_EQ(record.cmykColumn, (std::array<int, 4>{0, 1, 2, 3}));
    // The first four channels repeat the CMYK columns, RED and GREEN take channels 4 and 5, and
    // 8CLR_8 takes channel 7. Channel 6 has no field and stays at -1.
    EXPECT_EQ(record.channelColumn, (std::array<int, 8>{0, 1, 2, 3, 4, 9, -1, 10}));
    EXPECT_EQ(record.densityColumn[3], 5);
    EXPECT_EQ(record.xyzColumn[1], 6);
    EXPECT_EQ(record.rgbColumn[2], 7);
    EXPECT_EQ(record.drgbColumn, 8);
    EXPECT_EQ(record.fields.size(), 11u);
    EXPECT_DOUBLE_EQ(record.getChannelValue(0, 7), 11.0);
    // Three sentinels tell the failures apart: -255 for a channel without a column, -2 for a
    // channel number out of range and -1 for a set that doesn't exist.
    EXPECT_EQ(record.getChannelValue(0, 6), -255.0);
    EXPECT_EQ(record.getChannelValue(0, 8), -2.0);
    EXPECT_EQ(record.getChannelValue(1, 0), -1.0);
}

TEST(IT8Reader, DuplicateFieldNamesNeverReadOutsideARow)
{
    TempFolder folder;
    // LAB_L twice: two distinct names, so rows have two cells, but the later
    // LAB_L sits in column 2.
    const std::string path = folder.write("dup.it8", "NUMBER_OF_SETS 1\n"
                                                     "BEGIN_DATA_FORMAT\nLAB_L RGB_R LAB_L\n"
                                                     "BEGIN_DATA\n10 20\nEND_DATA\n");
    IT8Data record;
    ASSERT_EQ(record.readFile(path.c_str()), 0);
    // numberOfFields counts the names as written, but a row must have as many cells as there are
    // distinct names, here two.
    EXPECT_EQ(record.numberOfFields, 3);
    EXPECT_EQ(record.fieldColumn.size(), 2u);
    // The later of two equal names wins, which puts the column at 2, one past the end of the row.
    EXPECT_EQ(record.labColumn[0], 2);
    EXPECT_EQ(record.getLabValue(0, 0), -255.0);
    EXPECT_STREQ(record.getCell(0, 1), "20");
    // The limit is the length of the row and not numberOfFields, which would allow column 2.
    EXPECT_THROW(record.getCell(0, 2), eColorCtrlErrors);
}

TEST(IT8Reader, ReadsOnlyTheFirstLineOfTheDataFormat)
{
    TempFolder folder;
    const std::string sameLine = folder.write("a.it8", "NUMBER_OF_SETS 1\nBEGIN_DATA_FORMAT A B\nC\nEND_DATA_FORMAT\n"
                                                       "BEGIN_DATA\n1\nEND_DATA\n");
    IT8Data record;
    ASSERT_EQ(record.readFile(sameLine.c_str()), 0);
    // Names on the BEGIN_DATA_FORMAT line itself are ignored; the line after it is the format, so
    // C is the only field.
    EXPECT_EQ(record.numberOfFields, 1);
    EXPECT_STREQ(record.getCell(-1, 0), "C");
    const std::string multiLine =
        folder.write("b.it8", "NUMBER_OF_SETS 1\nBEGIN_DATA_FORMAT\nA B\nC D\nEND_DATA_FORMAT\n"
                              "BEGIN_DATA\n1 2 3 4\nEND_DATA\n");
    // Only "A B" counts as the format, so a row of four cells doesn't match two fields.
    EXPECT_EQ(readError(multiLine), eWrongNumberOfDataInRow);
}

TEST(IT8Reader, EntersSpectralFieldsByWavelength)
{
    TempFolder folder;
    const std::string path =
        folder.write("spectral.it8", "NUMBER_OF_SETS 1\nBEGIN_DATA_FORMAT\n"
                                     "SPECTRAL_NM_400 SPECTRAL_NM380 NM390 SP_420 SPECTRAL_410 NMX\n"
                                     "BEGIN_DATA\n1 2 3 4 5 6\nEND_DATA\n");
    IT8Data record;
    ASSERT_EQ(record.readFile(path.c_str()), 0);
    EXPECT_EQ(record.spectralScale, 1.0); // the last spectral field decides
    EXPECT_EQ(record.wavelengthColumn.at(400), 0);
    // The column map finds 380 in SPECTRAL_NM380, while the list of spectral fields checked below
    // holds 0 for the same name.
    EXPECT_EQ(record.wavelengthColumn.at(380), 1);
    EXPECT_EQ(record.wavelengthColumn.at(390), 2);
    EXPECT_EQ(record.wavelengthColumn.at(410), 4);
    EXPECT_EQ(record.wavelengthColumn.at(0), 5); // "NMX" reads as 0
    // SP_420 enters the list of spectral fields but not the column map.
    EXPECT_EQ(record.wavelengthColumn.count(420), 0u);
    ASSERT_EQ(record.spectralFields.size(), 6u);
    // Copied into plain pairs to compare name and wavelength together; the list is ordered by
    // wavelength and not by column.
    std::vector<std::pair<std::string, int>> order;
    for (const auto& f : record.spectralFields)
        order.emplace_back(f.name, f.wavelength);
    // SPECTRAL_NM380 is accepted by "SPECTRAL_" and reads 0 from "NM380".
    EXPECT_EQ(order[0].second, 0);
    // SPECTRAL_NM380 and NMX both have wavelength 0, so their names are left unchecked in these
    // two places.
    EXPECT_EQ(order[1].second, 0);
    EXPECT_EQ(order[2], (std::pair<std::string, int>{"NM390", 390}));
    EXPECT_EQ(order[3], (std::pair<std::string, int>{"SPECTRAL_NM_400", 400}));
    EXPECT_EQ(order[4], (std::pair<std::string, int>{"SPECTRAL_410", 410}));
    EXPECT_EQ(order[5], (std::pair<std::string, int>{"SP_420", 420}));
}

TEST(IT8Reader, SpectralScaleFollowsTheLastSpectralField)
{
    TempFolder folder;
    const std::string scaled = folder.write("a.it8", "NUMBER_OF_SETS 1\nBEGIN_DATA_FORMAT\nSPECTRAL_NM_400\n"
                                                     "BEGIN_DATA\n1\nEND_DATA\n");
    IT8Data record;
    record.readFile(scaled.c_str());
    // A name that begins with SPECTRAL_NM_ sets the scale to 100.
    EXPECT_EQ(record.spectralScale, 100.0);
    const std::string both = folder.write("b.it8", "NUMBER_OF_SETS 1\nBEGIN_DATA_FORMAT\nSPECTRAL_NM_400 NM410\n"
                                                   "BEGIN_DATA\n1 2\nEND_DATA\n");
    IT8Data second;
    second.readFile(both.c_str());
    // NM410 comes last and sets the scale back to 1, for the column of SPECTRAL_NM_400 as well.
    EXPECT_EQ(second.spectralScale, 1.0);
}

TEST(IT8Reader, SkipsTargetAndReportingSections)
{
    TempFolder folder;
    // The keywords inside the first two sections must not count, and the reporting section ends
    // although text follows its end mark. The spot colour section has no end mark: one line of
    // names is taken and normal reading goes on.
    const std::string path =
        folder.write("sections.it8", "BEGIN_TARGET_FORMAT\nNUMBER_OF_SETS 5\nEND_TARGET_FORMAT\n"
                                     "BEGIN_REPORTING_FORMAT\nDEVICE 9\n\nEND_REPORTING_FORMAT x\n"
                                     "BEGIN_SPOTCOLOR_FORMAT\nspotA SpotB\n"
                                     "NUMBER_OF_SETS 1\nBEGIN_DATA_FORMAT\nA\nBEGIN_DATA\n1\nEND_DATA\n");
    IT8Data record;
    ASSERT_EQ(record.readFile(path.c_str()), 0);
    EXPECT_EQ(record.numberOfSets, 1);
    EXPECT_EQ(record.device, -1);
    EXPECT_EQ(record.spotColorFormat, (std::vector<std::string>{"SPOTA", "SPOTB"}));
}

TEST(IT8Reader, CellAccessChecksCoordinates)
{
    TempFolder folder;
    const std::string path = folder.write("small.it8", kSmallFile);
    IT8Data record;
    record.readFile(path.c_str());
    EXPECT_STREQ(record.getCell(-1, 2), "LAB_A");
    // Valid sets run from -1, the names, to 1, and valid fields from 0 to 2; each pair steps just
    // past one of these limits.
    for (auto [set, field] : {std::pair{2, 0}, {-2, 0}, {0, 3}, {0, -1}})
        EXPECT_THROW(record.getCell(set, field), eColorCtrlErrors) << set << "," << field;
}

TEST(IT8Reader, LabValuesAreClampedAndSentinelsReported)
{
    TempFolder folder;
    const std::string path = folder.write("lab.it8", "NUMBER_OF_SETS 1\nBEGIN_DATA_FORMAT\nLAB_L LAB_A LAB_B\n"
                                                     "BEGIN_DATA\n120 -200 300\nEND_DATA\n");
    IT8Data record;
    record.readFile(path.c_str());
    // Lightness is held to at most 100, and the other two components to -128 and 127.
    EXPECT_EQ(record.getLabValue(0, 0), 100.0);
    EXPECT_EQ(record.getLabValue(0, 1), -128.0);
    EXPECT_EQ(record.getLabValue(0, 2), 127.0);
    // With one set in the file, set 1 gives -1; a component index of 3 gives -2, and an RGB value
    // without a column gives -255.
    EXPECT_EQ(record.getLabValue(1, 0), -1.0);
    EXPECT_EQ(record.getLabValue(0, 3), -2.0);
    EXPECT_EQ(record.getRGBValue(0, 0), -255.0);
}

TEST(IT8Reader, SplitsAndTrimsAsTheFileFormatExpects)
{
    // Quotes don't hold a token together: "c d" is split into two tokens, each keeping its own
    // quote.
    EXPECT_EQ(IT8Data::splitLine("  a\t\tb  \"c d\" "), (std::vector<std::string>{"a", "b", "\"c", "d\""}));
    EXPECT_TRUE(IT8Data::splitLine(" \t ").empty());
    // The value loses the blanks around it but keeps those inside.
    EXPECT_EQ(IT8Data::splitKeyValue("\tKEY   some value \t"),
              (std::pair<std::string, std::string>{"KEY", "some value"}));
    EXPECT_EQ(IT8Data::trimLeft("\r\n\t x "), "x ");
    EXPECT_EQ(IT8Data::trimRight(" x \r\n"), " x");
    // A KEYWORD line without a spot gives a pair of empty texts and no error.
    EXPECT_EQ(IT8Data::parseSpotKeyword("KEYWORD x"), (std::pair<std::string, std::string>{}));
    EXPECT_EQ(IT8Data::parseSpotId("SPOT_ID \"3 Name\""), (std::pair<std::string, std::string>{"SPOT_3", "Name"}));
}

TEST(IT8Reader, SplitsLongLinesAtEveryBlankWhereverTokensFall)
{
    // Tokens of every length across sixteen-byte boundaries, blanks and tabs
    // in runs, checked against splitting one character at a time.
    std::mt19937 rng(7);
    // The fixed seed produces the same 200 lines on each run with a given library, so a failure
    // can be repeated.
    for (int round = 0; round < 200; ++round) {
        std::string line;
        // Up to 90 characters, so that a line can span five blocks of sixteen and leave a
        // remainder.
        const int length = std::uniform_int_distribution<int>(0, 90)(rng);
        for (int i = 0; i < length; ++i) {
            // On average one character in ten is a tab and three are blanks; the rest are the
            // letters E to J. Short tokens and runs of separators are therefore frequent.
            const int pick = std::uniform_int_distribution<int>(0, 9)(rng);
            line.push_back(pick == 0 ? '\t' : pick <= 3 ? ' ' : char('A' + pick));
        }
        std::vector<std::string> expected;
        std::string token;
        for (char c : line) {
            // The reference splitter: a separator ends a token, and the check for an empty one
            // makes a run of separators count once.
            if (c == ' ' || c == '\t') {
                if (!token.empty())
                    expected.push_back(token);
                token.clear();
            } else {
                token.push_back(c);
            }
        }
        // A line that doesn't end in a separator leaves its last token open; without this step it
        // would be lost.
        if (!token.empty())
            expected.push_back(token);
        EXPECT_EQ(IT8Data::splitLine(line), expected) << "[" << line << "]";
    }
}

TEST(IT8Reader, ReadsWideRowsAndFilesBeyondOneRowBlock)
{
    // Commas, lower case and quotes far into long lines; a first row larger
    // than the first block of row memory; enough rows to need several blocks.
    std::string file = "NUMBER_OF_SETS 3001\nBEGIN_DATA_FORMAT\nSAMPLE_ID";
    for (int c = 1; c < 40; ++c)
        file += " F" + std::to_string(c);
    file += "\nEND_DATA_FORMAT\nBEGIN_DATA\n1";
    // Longer than 65535 bytes, so this row also needs the widest offsets an IT8Row has.
    const std::string longCell(70000, 'x');
    file += " " + longCell;
    for (int c = 2; c < 40; ++c)
        file += " 0,5";
    file += "\n";
    // Row 1 was written above, so these 3000 rows complete the declared 3001.
    for (int r = 2; r <= 3001; ++r) {
        file += std::to_string(r);
        // Column 37 holds a quoted comma and column 38 lower-case text; the others name their own
        // place, so row 500 has "500,36" in column 36 and a mixed-up cell shows at once.
        for (int c = 1; c < 40; ++c)
            file += c == 37 ? " \"a,b\"" : c == 38 ? " abc" : " " + std::to_string(r) + "," + std::to_string(c);
        file += "\n";
    }
    file += "END_DATA\n";
    TempFolder folder;
    const std::string path = folder.write("wide.it8", file);
    IT8Data record;
    ASSERT_EQ(record.readFile(path.c_str()), 0);
    ASSERT_EQ(record.sets.size(), 3001u);
    EXPECT_EQ(std::string(record.getCell(0, 1)), std::string(70000, 'X'));
    // The last cell of the huge row shows that the cells after the long one are still found.
    EXPECT_STREQ(record.getCell(0, 39), "0.5");
    // Early, middle and last rows, so that cells from different blocks are read after all blocks
    // exist. Row r is set r - 1.
    for (int r : {2, 500, 1777, 3001}) {
        EXPECT_STREQ(record.getCell(r - 1, 0), std::to_string(r).c_str());
        EXPECT_EQ(std::string(record.getCell(r - 1, 36)), std::to_string(r) + ".36");
        EXPECT_STREQ(record.getCell(r - 1, 37), "\"a.b\"");
        EXPECT_STREQ(record.getCell(r - 1, 38), "ABC");
        EXPECT_EQ(std::string(record.getCell(r - 1, 39)), std::to_string(r) + ".39");
    }
}

} // namespace

namespace {

TEST(IT8Reader, LeavesTheProcessLocaleAlone)
{
    // Reading must neither depend on nor change the numeric locale of the
    // process: a host that set its own keeps it.
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    // A decimal-comma locale where the machine has one, else another locale.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr)
        std::setlocale(LC_NUMERIC, "C.UTF-8");
    // Notes which locale is really in force, since neither of the two may be installed.
    const std::string during = std::setlocale(LC_NUMERIC, nullptr);
    TempFolder folder;
    const std::string path = folder.write("lab.it8", "NUMBER_OF_SETS 1\nBEGIN_DATA_FORMAT\nLAB_L LAB_A LAB_B\n"
                                                     "BEGIN_DATA\n12.5 -3,25 7e1\nEND_DATA\n");
    {
        IT8Data record;
        ASSERT_EQ(record.readFile(path.c_str()), 0);
        // Under a decimal-comma locale strtod would stop at the dot and give 12.
        EXPECT_DOUBLE_EQ(record.getLabValue(0, 0), 12.5);
        EXPECT_DOUBLE_EQ(record.getLabValue(0, 1), -3.25);
        EXPECT_DOUBLE_EQ(record.getLabValue(0, 2), 70.0);
    }
    EXPECT_EQ(std::string(std::setlocale(LC_NUMERIC, nullptr)), during);
    std::setlocale(LC_NUMERIC, before.c_str());
}

} // namespace

// The DEVICEN_CMYK_CLR_k and PROCESSCOLOR_ID lines, one per file: which
// entries of deviceNCmyk (t5, t4, t3, t2, truncated) and processColorNames
// each fills, and which forms leave them as they were.
TEST(IT8Reader, DeviceNAndProcessColorLinesFillTheirEntries)
{
    struct Case
    {
        const char* line;
        // An entry missing from this map or the next must keep its default, so an empty map states
        // that the line changes nothing.
        std::map<int, std::array<int, 4>> cmyk; // entry (from 1) -> values
        std::map<int, std::string> names;       // entry (from 1) -> name
    };
    // The number after CLR_ must be a single digit from 1 to 8: 0, 9 and 01 are ignored. A name is
    // taken only when exactly one word follows the four values, so "BLACK EXTRA" sets none. In
    // PROCESSCOLOR_ID lines the last character goes whatever it is: "MAGENTA" becomes "MAGENT" and
    // "K" becomes empty.
    const Case cases[] = {
        {"DEVICEN_CMYK_CLR_1 10 20 30 40", {{1, {40, 30, 20, 10}}}, {}},
        {"DEVICEN_CMYK_CLR_8 1 2 3 4 YELLOW", {{8, {4, 3, 2, 1}}}, {{8, "Yellow"}}},
        {"devicen_cmyk_clr_6 1 2 3 4 orange", {{6, {4, 3, 2, 1}}}, {{6, "Orange"}}},
        {"DEVICEN_CMYK_CLR_7 1 2 3 4 \"Spot\"", {{7, {4, 3, 2, 1}}}, {{7, "\"spot\""}}},
        {"DEVICEN_CMYK_CLR_4 1 2 3 4 BLACK EXTRA", {{4, {4, 3, 2, 1}}}, {}},
        {"DEVICEN_CMYK_CLR_5 1.9 -2.7 3 99.99", {{5, {99, 3, -2, 1}}}, {}},
        {"DEVICEN_CMYK_CLR_2 1 2 3", {}, {}},
        {"DEVICEN_CMYK_CLR_0 1 2 3 4 ZERO", {}, {}},
        {"DEVICEN_CMYK_CLR_9 1 2 3 4 NINE", {}, {}},
        {"DEVICEN_CMYK_CLR_01 1 2 3 4 LEADING", {}, {}},
        {"DEVICEN_CMYK_CLR 1 2 3 4 NONE", {}, {}},
        {"PROCESSCOLOR_ID X 3 CYAN,", {}, {{3, "CYAN"}}},
        {"PROCESSCOLOR_ID anything 1 MAGENTA", {}, {{1, "MAGENT"}}},
        {"PROCESSCOLOR_ID X 8 K", {}, {{8, ""}}},
        {"PROCESSCOLOR_ID X 9 NINE", {}, {}},
        {"PROCESSCOLOR_ID X 03 LEADING", {}, {}},
        {"PROCESSCOLOR_ID X 3", {}, {}},
        {"PROCESSCOLOR_ID X 3 CYAN, MORE", {}, {}},
    };
    TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The rest is the smallest file that reads without error, so the line under test alone
        // decides the result.
        const std::string path = folder.write(
            "line.it8", std::string(c.line) + "\nNUMBER_OF_SETS 1\nBEGIN_DATA_FORMAT\nA\nBEGIN_DATA\n1\nEND_DATA\n");
        IT8Data record;
        ASSERT_EQ(record.readFile(path.c_str()), 0);
        ASSERT_EQ(record.deviceNCmyk.size(), 8u);
        ASSERT_EQ(record.processColorNames.size(), 8u);
        // All eight entries are compared, so a value stored in the wrong entry fails twice: where
        // it is missing and where it landed.
        for (int k = 1; k <= 8; ++k) {
            const auto cmyk = c.cmyk.find(k);
            EXPECT_EQ(record.deviceNCmyk[std::size_t(k - 1)],
                      cmyk == c.cmyk.end() ? (std::array<int, 4>{-1, -1, -1, -1}) : cmyk->second)
                << "entry " << k;
            const auto name = c.names.find(k);
            EXPECT_EQ(record.processColorNames[std::size_t(k - 1)], name == c.names.end() ? "" : name->second)
                << "entry " << k;
        }
    }
}

TEST(IT8Row, CellsReadBackAtEveryOffsetWidth)
{
    // A row's offsets take one, two or four bytes, the narrowest that
    // reaches the row's last byte: rows on both sides of each limit.
    const struct
    {
        // At 244 the texts take 252 bytes; with one-byte offsets the row would have 257 bytes, and
        // its last byte, at 256, would be out of reach.
        std::size_t longCell; // length of the second cell
        std::size_t bytes;    // the row's bytes
    } cases[] = {
        // Texts "1", the long cell and "-2.5" take its length + 8 bytes.
        {242, 255},     // one byte each: 1 + 4 + 250
        {243, 256},     // last byte 255: still one byte
        {244, 261},     // two bytes each: 1 + 8 + 252
        {65518, 65535}, // 1 + 8 + 65526
        {65519, 65536}, // last byte 65535: still two bytes
        {65520, 65545}, // four bytes each: 1 + 16 + 65528
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.longCell);
        const std::string longCell(c.longCell, 'X');
        const std::vector<std::string_view> cells = {"1", longCell, "-2.5"};
        const std::size_t bytes = IT8Row::bytesFor(cells);
        EXPECT_EQ(bytes, c.bytes);
        // The fill is not zero, so a terminator that layOut() fails to write can't pass by luck.
        std::vector<char> memory(bytes, '\x7f');
        IT8Row::layOut(memory.data(), cells);
        const IT8Row row(memory.data());
        ASSERT_EQ(row.size(), 3u);
        EXPECT_STREQ(row.c_str(0), "1");
        EXPECT_EQ(row[1], longCell);
        EXPECT_STREQ(row.c_str(2), "-2.5");
        EXPECT_EQ(memory.back(), '\0');
    }
    // A row made without memory must report no cells.
    EXPECT_EQ(IT8Row().size(), 0u);
}

TEST(IT8Row, ShortRowsKeepEachCellsLengthInFourBits)
{
    // Up to 16 cells of at most 15 bytes: a tag byte, the lengths two to a
    // byte and the texts, 9 bytes at least. Past either limit the row keeps
    // its offsets (one byte each here: 1 + count + one per cell + texts).
    const std::string fifteen(15, '7'), sixteen(16, '7');
    // Three cells need two length bytes, the second half used: with a 15-byte cell that makes 1 +
    // 2 + 21 = 24 bytes. One more character in that cell changes the form, and the row takes 27.
    const struct
    {
        std::vector<std::string> cells;
        std::size_t bytes;
    } cases[] = {
        {{"1"}, 9},                                                                         // 1 + 1 + 2, padded
        {{"", "", ""}, 9},                                                                  // 1 + 2 + 3, padded
        {{"1", "12.34", "56.78", "90.12", "34.56", "50.123", "-12.345", "67.890"}, 5 + 48}, // 1 + 4
        {{"12", fifteen, "3"}, 1 + 2 + 21},
        {{"12", sixteen, "3"}, 1 + 4 + 22}, // a cell of 16: offsets
        {std::vector<std::string>(16, "-1.5"), 1 + 8 + 80},
        {std::vector<std::string>(17, "-1.5"), 1 + 18 + 85}, // 17 cells: offsets
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cells.size());
        // The views point into the strings of the table, which outlive the row.
        const std::vector<std::string_view> cells(c.cells.begin(), c.cells.end());
        const std::size_t bytes = IT8Row::bytesFor(cells);
        EXPECT_EQ(bytes, c.bytes);
        std::vector<char> memory(bytes, '\x7f');
        IT8Row::layOut(memory.data(), cells);
        const IT8Row row(memory.data());
        ASSERT_EQ(row.size(), cells.size());
        for (std::size_t i = 0; i < cells.size(); ++i)
            EXPECT_EQ(row[i], cells[i]) << "cell " << i;
        // This holds for the padded rows too: {"1"} needs four bytes, yet the last of its nine
        // must be 0 and not the fill.
        EXPECT_EQ(memory.back(), '\0');
    }
}

TEST(IT8Row, EveryLengthAtEveryPositionOfAShortRowReadsBack)
{
    // Each cell length 0 to 15 at each of 16 positions, the other cells of
    // mixed lengths, so that every nibble's sum is exercised.
    for (std::size_t position = 0; position < 16; ++position) {
        // 15 is the largest length four bits can hold, and 0 checks that an empty cell doesn't
        // shift the ones after it.
        for (std::size_t length = 0; length <= 15; ++length) {
            std::vector<std::string> texts;
            // As 7 and 16 share no factor, (i * 7 + 3) % 16 gives each length from 0 to 15 once:
            // 3, 10, 1, 8 and so on. A wrong sum of the earlier lengths then lands on a different
            // letter.
            for (std::size_t i = 0; i < 16; ++i)
                texts.push_back(i == position ? std::string(length, 'A')
                                              : std::string((i * 7 + 3) % 16, char('a' + i)));
            // The views are taken only once the list is full; growing it later could move the
            // short strings and leave the views dangling.
            const std::vector<std::string_view> cells(texts.begin(), texts.end());
            std::vector<char> memory(IT8Row::bytesFor(cells));
            IT8Row::layOut(memory.data(), cells);
            const IT8Row row(memory.data());
            // Sixteen cells are the most the short form takes, so each length is read from the
            // fullest row possible.
            ASSERT_EQ(row.size(), 16u);
            for (std::size_t i = 0; i < 16; ++i)
                ASSERT_EQ(row[i], texts[i]) << "cell " << i << ", length " << length << " at " << position;
        }
    }
}
