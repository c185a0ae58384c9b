/*
 * Builds small charts in memory, gives them layout information through AddLayoutInfo and checks
 * which of them TCgatsIsVantrelLayout accepts. Each case parses its text afresh, so no row sees
 * keywords that an earlier one wrote.
 */
#include "Imported/HueKernelShared/CgatsLayoutKind.h"

#include "Imported/HueKernelShared/Cgats.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const char* const kChart = "CGATS.17\nNUMBER_OF_FIELDS 2\nBEGIN_DATA_FORMAT\nSAMPLE_ID CMYK_C\n"
                           "END_DATA_FORMAT\nNUMBER_OF_SETS 2\nBEGIN_DATA\n1 0\n2 100\nEND_DATA\n";

// The row with 11 guards against comparing only the start of the value: it begins with the digit
// that marks the layout, yet has to be refused.
TEST(CgatsLayoutKind, OnlyAnInstrumentValueOfOneMarksTheMakersLayout)
{
    // clang-format off
    const struct { int instrument; bool expected; } table[] = {
        {1, true},
        {0, false},
        {2, false},
        {11, false},
    };
    // clang-format on
    for (const auto& row : table) {
        TCgats chart = TCgats::FromText(kChart);
        ASSERT_EQ(chart.AddLayoutInfo(5, 40, 1, row.instrument, 6.0, 7.0, 6.0, 7.0, 0, -1, -1, 0, nullptr), 0);
        EXPECT_EQ(TCgatsIsVantrelLayout(chart), row.expected) << row.instrument;
    }
}

TEST(CgatsLayoutKind, ChartsWithoutLayoutInformationAreNotTheMakers)
{
    EXPECT_FALSE(TCgatsIsVantrelLayout(TCgats::FromText(kChart)));
    // Text that cannot be read as a chart has to give a plain false as well, not an error.
    EXPECT_FALSE(TCgatsIsVantrelLayout(TCgats::FromText("not a chart")));
    // A sample named like the keyword inside the data is no layout record.
    const std::string inData = "CGATS.17\nNUMBER_OF_FIELDS 2\nBEGIN_DATA_FORMAT\nSAMPLE_ID SAMPLE_NAME\n"
                               "END_DATA_FORMAT\nNUMBER_OF_SETS 1\nBEGIN_DATA\nLAYOUT_INSTRUMENT 1\nEND_DATA\n";
    EXPECT_FALSE(TCgatsIsVantrelLayout(TCgats::FromText(inData)));
}

} // namespace
