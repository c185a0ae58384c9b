// Attribute rows through the exports, and user-interface rows picked and
// relabelled by the list file.
#include "ttessalinconfig/ConfigLibrary.h"
#include "ttessalinconfig/tests/TestSupport.h"

#include <algorithm>
#include <array>
#include <vector>

using namespace ttc;
using namespace ttctest;

namespace {

// Each test starts from one configuration named Tiff, whose output type and compression are set
// directly on the shared library state and then read back through the exported calls. Those calls
// fill buffers owned by the caller: an even slot takes a label and the slot after it takes the
// value. The tests write the list file after the library is initialised and rewrite it between
// calls, so they rely on each call following the file as it is at that moment.
class AttributeRows : public ConfigTest
{
protected:
    void SetUp() override
    {
        ConfigTest::SetUp();
        ASSERT_EQ(TTESSALIN_Config_Init_NoConnect(), 0);
        TTESSALIN_Create_Config("Tiff");
        TConfig& c = state().list->configs[0];
        c.outputType = "Tiff (Screened)";
        c.compression = "LZW";
    }
    // Sixteen buffers of 64 characters give room for eight pairs. The returned count is checked
    // against the expected one, and a negative expected count, which stands for an error, gives
    // back an empty list.
    std::vector<std::pair<std::string, std::string>> uiRows(int expected)
    {
        std::vector<std::array<char, 64>> buffers(16);
        std::vector<char*> rows;
        for (auto& b : buffers) {
            b.fill('\0');
            rows.push_back(b.data());
        }
        EXPECT_EQ(TTESSALIN_Get_List_Of_UI_Attributes("tiff", rows.data(), 64), expected);
        std::vector<std::pair<std::string, std::string>> out;
        for (int i = 0; i < expected && expected > 0; ++i)
            out.emplace_back(rows[static_cast<std::size_t>(2 * i)], rows[static_cast<std::size_t>(2 * i + 1)]);
        return out;
    }
};

} // namespace

TEST_F(AttributeRows, PlainRowsThroughTheExports)
{
    const int n = TTESSALIN_Get_Number_Of_Attributes("TIFF");
    EXPECT_GT(n, 3);
    // Each attribute takes two slots, name then value, so n attributes need 2 * n buffers.
    std::vector<std::array<char, 32>> buffers(static_cast<std::size_t>(2 * n));
    std::vector<char*> rows;
    for (auto& b : buffers) {
        b.fill('\0');
        rows.push_back(b.data());
    }
    EXPECT_EQ(TTESSALIN_Get_List_Of_Attributes("tiff", rows.data(), 32), n);
    EXPECT_STREQ(rows[0], "ConfigName");
    EXPECT_STREQ(rows[1], "Tiff");
    EXPECT_EQ(TTESSALIN_Get_Number_Of_Attributes("missing"), -9);
}

TEST_F(AttributeRows, ListFilePicksAndRelabelsRows)
{
    // The section is chosen by output type, here in lower case, and not by configuration name. The
    // row without a matching attribute is counted, giving 3, but is not listed, giving 2.
    spit(dir / "vexaconfigui.lst", "#RDB 1\n[_internal_]\n[Unused]\nConfigName = x\n[tiff (screened)]\n"
                                   "Compression = Packing:\nNot a row = Never\nConfigName = Name:\n");
    EXPECT_EQ(TTESSALIN_Get_Number_Of_UI_List_Attributes("Tiff"), 3);
    const auto rows = uiRows(2);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (std::pair<std::string, std::string>{"Packing:", "LZW"}));
    EXPECT_EQ(rows[1], (std::pair<std::string, std::string>{"Name:", "Tiff"}));
}

TEST_F(AttributeRows, MissingListFileOrTopic)
{
    EXPECT_EQ(TTESSALIN_Get_Number_Of_UI_List_Attributes("Tiff"), 0);
    uiRows(-1);
    // A readable file without a section for this output type gives -2, while an absent or damaged
    // file gives -1. The count is 0 for both the absent file and the absent section.
    spit(dir / "vexaconfigui.lst", "#RDB 1\n[_internal_]\n[RTL file]\nConfigName = Name\n");
    EXPECT_EQ(TTESSALIN_Get_Number_Of_UI_List_Attributes("Tiff"), 0);
    uiRows(-2);
    spit(dir / "vexaconfigui.lst", "#RDB 1\n[_internal_\n");
    uiRows(-1);
}

TEST_F(AttributeRows, DigitalPressShowsItsPlainRows)
{
    state().list->configs[0].outputType = "Digital Press";
    EXPECT_EQ(TTESSALIN_Get_Number_Of_UI_List_Attributes("Tiff"), state().list->configs[0].Get_Number_Of_Attributes());
}

TEST_F(AttributeRows, BoundedListWritesNoMorePairsThanItIsGiven)
{
    spit(dir / "vexaconfigui.lst", "#RDB 1\n[_internal_]\n[tiff (screened)]\nCompression = Packing:\n"
                                   "ConfigName = Name:\n");
    for (int maxPairs : {0, 1, 2, 5}) {
        std::vector<std::array<char, 64>> buffers(10);
        std::vector<char*> rows;
        for (auto& b : buffers) {
            // The filler shows which buffers were touched. With maxPairs 1 only slots 0 and 1 may
            // change, so slots 2 to 9 must still begin with the filler.
            b.fill('#');
            rows.push_back(b.data());
        }
        const int written = std::min(maxPairs, 2);
        ASSERT_EQ(TTESSALIN_Get_List_Of_UI_Attributes_Bounded("tiff", rows.data(), 64, maxPairs), written);
        if (written > 0) {
            EXPECT_STREQ(rows[0], "Packing:");
            EXPECT_STREQ(rows[1], "LZW");
        }
        for (int k = 2 * written; k < 10; ++k)
            EXPECT_EQ(rows[size_t(k)][0], '#') << "row " << k << " of " << maxPairs << " untouched";
    }
    EXPECT_LT(TTESSALIN_Get_List_Of_UI_Attributes_Bounded("tiff", nullptr, 64, -1), 0);
}
